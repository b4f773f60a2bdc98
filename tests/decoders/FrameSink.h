#pragma once
// A renderer for tests: takes what its type rule allows and keeps a copy of every sample.
#include "platform/dshow/base/BaseFilter.h"
#include "platform/dshow/base/BaseInputPin.h"

#include <functional>
#include <optional>

struct KeptSample {
    std::optional<REFERENCE_TIME> start, stop;
    bool sync = false, discontinuity = false, preroll = false;
    std::optional<AM_MEDIA_TYPE> newType;
    std::vector<uint8_t> data;
};

class FrameSink;

class FrameSinkPin final : public TBCBaseInputPin {
public:
    explicit FrameSinkPin(FrameSink* sink);
    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;

private:
    FrameSink* const sink_;
};

// Used on one thread: everything arrives on the caller's thread through the decoder.
class FrameSink final : public TBCBaseFilter {
public:
    using TypeRule = std::function<bool(const AM_MEDIA_TYPE&)>;
    explicit FrameSink(TypeRule accepts = [](const AM_MEDIA_TYPE&) { return true; });

    int GetPinCount() override { return 1; }
    TBCBasePin* GetPin(int index) override { return index == 0 ? &pin_ : nullptr; }
    IPin* Pin() { return &pin_; }
    AM_MEDIA_TYPE ConnectedType() const { return pin_.CurrentMediaType(); }

    std::vector<KeptSample> samples;
    ComPtr<IMediaSample> first;  // held, as a renderer holds the picture it shows
    int endOfStreams = 0;

private:
    friend class FrameSinkPin;
    ~FrameSink() override = default;

    TypeRule accepts_;
    FrameSinkPin pin_;
};
