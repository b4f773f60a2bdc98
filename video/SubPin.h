#pragma once
// The renderer's "SubIn" pin: lets the splitter's subtitle output connect, takes any type and hands
// each sample, with its time in the medium, to the presenter's subtitle player, which decodes and
// draws it. A flush drops the bitmaps at once; text lines stay, for a line that spans the seek
// point.
#include "platform/dshow/base/RenderedInputPin.h"
#include "video/subtitles/TextSubtitles.h"

#include <vector>

class TVideoRenderer;
class SubtitlePlayer;

class TSubPin final : public TBCRenderedInputPin {
public:
    TSubPin(TVideoRenderer* host, SubtitlePlayer& subtitles);

    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT BreakConnect() override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT BeginFlush() override;

private:
    TVideoRenderer* const host;
    SubtitlePlayer& subtitles_;
    // The source's fonts, read once at connection: a stream switch keeps the same source.
    std::vector<FontAttachment> fonts_;
};
