#include "video/SubPin.h"

#include "video/SubtitleQueue.h"
#include "video/VidRenderer.h"

TSubPin::TSubPin(TVideoRenderer* host, SubtitleQueue& subtitles)
    : TBCRenderedInputPin(host, "SubIn"), host(host), subtitles_(subtitles)
{
}

HRESULT TSubPin::CheckMediaType(const AM_MEDIA_TYPE*)
{
    subtitles_.Clear();
    return S_OK;
}

HRESULT TSubPin::Receive(IMediaSample* sample)
{
    const HRESULT hr = TBCRenderedInputPin::Receive(sample);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT TSubPin::BeginFlush()
{
    subtitles_.Clear();
    return TBCRenderedInputPin::BeginFlush();
}
