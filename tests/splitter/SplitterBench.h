#pragma once
// The splitter loaded from its module, its pins connected to sample sinks, driven without a graph.
#include "SampleSink.h"
#include "SplitterModule.h"
#include "filters/splitter/LavSplitterSettings.h"
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/GraphInterfaces.h"

#include <functional>
#include <map>

// The module, loaded once for the whole test program.
const SplitterModule& Module();

// A new splitter, configured by `configure` (may be null) and loaded with `url`; `hr` gets Load's result.
ComPtr<IBaseFilter> LoadSplitter(const std::string& url, HRESULT* hr,
                                 const std::function<void(ILAVFSettings&)>& configure = nullptr);

// The ids of the filter's pins in enumeration order.
std::vector<std::string> PinIds(IBaseFilter& filter);

class SinkBench {
public:
    // Connects each output pin to a sink of its own (the ones named in `only`, when not empty).
    explicit SinkBench(ComPtr<IBaseFilter> splitter, const std::vector<std::string>& only = {},
                       int32_t bufferLimit = 0);
    ~SinkBench();

    HRESULT Run();  // sinks first, then the splitter
    void Stop();    // the splitter first, then the sinks
    bool WaitForEndOfStream(std::chrono::milliseconds timeout);

    SampleSink& Sink(const std::string& pinId) { return *sinks_.at(pinId); }
    const std::map<std::string, ComPtr<SampleSink>>& Sinks() const { return sinks_; }
    IBaseFilter& Splitter() { return *splitter_; }
    template <class I>
    ComPtr<I> Get() const
    {
        return splitter_.As<I>();
    }

private:
    ComPtr<IBaseFilter> splitter_;
    std::map<std::string, ComPtr<SampleSink>> sinks_;
};
