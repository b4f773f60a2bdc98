#pragma once
// The renderer's "SubIn" pin: lets the splitter's subtitle output connect, takes any type and
// consumes every sample without drawing it.
#include "platform/dshow/base/RenderedInputPin.h"

class TVideoRenderer;
class SubtitleQueue;

class TSubPin final : public TBCRenderedInputPin {
public:
    TSubPin(TVideoRenderer* host, SubtitleQueue& subtitles);

    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT BeginFlush() override;

private:
    TVideoRenderer* const host;
    SubtitleQueue& subtitles_;
};
