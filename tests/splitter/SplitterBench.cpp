/*
 * Loads the splitter filter from its module and connects each of its output pins to a SampleSink.
 * The pair is then run and stopped directly, without a filter graph. SinkBench owns the splitter
 * and its sinks, keyed by pin id, and its destructor stops and disconnects both sides.
 */
#include "SplitterBench.h"

const SplitterModule& Module()
{
    // Function-local static: created on first use and shared by every test.
    static const SplitterModule module;
    return module;
}

ComPtr<IBaseFilter> LoadSplitter(const std::string& url, HRESULT* hr,
                                 const std::function<void(ILAVFSettings&)>& configure)
{
    *hr = E_FAIL;
    ComPtr<IBaseFilter> splitter = Module().CreateSplitter();
    if (!splitter) return nullptr;
    // Settings are applied before Load is called.
    if (configure) configure(*splitter.As<ILAVFSettings>());
    *hr = splitter.As<IFileSourceFilter>()->Load(url, nullptr);
    return splitter;
}

std::vector<std::string> PinIds(IBaseFilter& filter)
{
    std::vector<ComPtr<IPin>> pins;
    filter.EnumPins(&pins);
    std::vector<std::string> ids;
    for (const auto& pin : pins) {
        std::string id;
        pin->QueryId(&id);
        ids.push_back(id);
    }
    return ids;
}

SinkBench::SinkBench(ComPtr<IBaseFilter> splitter, const std::vector<std::string>& only, int32_t bufferLimit)
    : splitter_(std::move(splitter))
{
    for (const std::string& id : PinIds(*splitter_)) {
        // An empty `only` takes every pin.
        if (!only.empty() && std::find(only.begin(), only.end(), id) == only.end()) continue;
        ComPtr<IPin> out;
        splitter_->FindPin(id, out.Put());
        auto sink = MakeCom<SampleSink>();
        sink->LimitBufferSize(bufferLimit);
        // Only pins that connect are kept, so sinks_ may hold fewer entries than the splitter has
        // pins.
        if (SUCCEEDED(out->Connect(sink->Pin(), nullptr))) sinks_[id] = sink;
    }
}

SinkBench::~SinkBench()
{
    Stop();
    for (const auto& [id, sink] : sinks_) {
        ComPtr<IPin> out;
        splitter_->FindPin(id, out.Put());
        out->Disconnect();
        sink->Pin()->Disconnect();
    }
}

HRESULT SinkBench::Run()
{
    // The sinks pause before the splitter, so they are ready when it starts delivering.
    for (const auto& [id, sink] : sinks_) sink->Pause();
    HRESULT hr = splitter_->Pause();
    if (FAILED(hr)) return hr;
    // Both sides run with a stream start time of zero.
    for (const auto& [id, sink] : sinks_) sink->Run(0);
    return splitter_->Run(0);
}

void SinkBench::Stop()
{
    splitter_->Stop();
    for (const auto& [id, sink] : sinks_) sink->Stop();
}

bool SinkBench::WaitForEndOfStream(std::chrono::milliseconds timeout)
{
    // Waits on each sink in turn, each with the full time-out, and stops at the first one that
    // does not reach its end.
    for (const auto& [id, sink] : sinks_)
        if (!sink->WaitFor([](const SampleSink& s) { return s.endOfStream; }, timeout)) return false;
    return true;
}
