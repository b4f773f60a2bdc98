/*
 * Implements the subtitle input pin. When the media type is set, it collects the source filter's
 * font attachments and hands them, with the format, to the subtitle player. Each received sample
 * is shifted by the segment start and forwarded. Disconnecting and flushing drop the player's
 * stream data.
 */
#include "video/SubPin.h"

#include "platform/dshow/ControlInterfaces.h"
#include "video/VidRenderer.h"
#include "video/subtitles/SubtitlePlayer.h"

namespace {

// The fonts the source carries (Matroska attachments), for text subtitles that name them.
std::vector<FontAttachment> FontsOfSource(IPin* peer)
{
    std::vector<FontAttachment> fonts;
    PIN_INFO info;
    // Returns no fonts when unconnected, when the peer's pin info fails, when there is no filter,
    // or when the filter offers no font interface.
    if (!peer || FAILED(peer->QueryPinInfo(&info)) || !info.pFilter) return fonts;
    if (const auto attachments = info.pFilter.As<IFontAttachments>()) {
        for (uint32_t i = 0, count = attachments->FontCount(); i < count; ++i) {
            FontAttachment font;
            if (attachments->GetFont(i, &font.name, &font.data)) fonts.push_back(std::move(font));
        }
    }
    return fonts;
}

}  // namespace

TSubPin::TSubPin(TVideoRenderer* host, SubtitlePlayer& subtitles)
    : TBCRenderedInputPin(host, "SubIn"), host(host), subtitles_(subtitles)
{
}

HRESULT TSubPin::CheckMediaType(const AM_MEDIA_TYPE*) { return S_OK; }

HRESULT TSubPin::SetMediaType(const AM_MEDIA_TYPE* type)
{
    const HRESULT hr = TBCRenderedInputPin::SetMediaType(type);
    if (FAILED(hr)) return hr;
    fonts_ = FontsOfSource(ConnectedPin());
    subtitles_.SetStreamFormat(*type, fonts_);
    return hr;
}

HRESULT TSubPin::BreakConnect()
{
    subtitles_.DropStream();
    fonts_.clear();
    return TBCRenderedInputPin::BreakConnect();
}

HRESULT TSubPin::Receive(IMediaSample* sample)
{
    const HRESULT hr = TBCRenderedInputPin::Receive(sample);
    // Samples the base class rejects or skips never reach the player; a success other than S_OK is
    // answered with S_OK.
    if (hr != S_OK) return FAILED(hr) ? hr : S_OK;
    // A stream switch announces the new stream's format with its first sample.
    AM_MEDIA_TYPE type;
    if (sample->GetMediaType(&type) == S_OK) subtitles_.SetStreamFormat(type, fonts_);
    REFERENCE_TIME start = 0, stop = 0;
    const HRESULT timed = sample->GetTime(&start, &stop);
    uint8_t* data = nullptr;
    // Preroll lines ended before the seek's target; a line spanning it is kept.
    if (FAILED(timed) || sample->IsPreroll() == S_OK || FAILED(sample->GetPointer(&data)) || !data) return S_OK;
    // Adding the segment start turns the sample's stream time into a time in the medium, as the
    // video pin does for frames.
    const REFERENCE_TIME segment = SegmentStart();
    std::optional<REFERENCE_TIME> end;
    // Only S_OK carries a stop time; other successes pass no end.
    if (timed == S_OK) end = stop + segment;
    subtitles_.ReceiveStream(data, sample->GetActualDataLength(), start + segment, end);
    return S_OK;
}

HRESULT TSubPin::BeginFlush()
{
    subtitles_.FlushStream();
    return TBCRenderedInputPin::BeginFlush();
}
