/*
 * Builds renderers that accept one major type and a fixed subtype list, and passes each sample
 * they render, or receive first while paused, to an optional observer.
 */
#include "platform/dshow/sinks/NullRenderer.h"

#include <algorithm>

TNullRenderer::TNullRenderer(const GUID& majortype, std::vector<GUID> subtypes, Observer observer)
    : TBCBaseVideoRenderer(CLSID_NullRenderer, "Null Renderer"),
      majortype_(majortype),
      subtypes_(std::move(subtypes)),
      observer_(std::move(observer))
{
}

ComPtr<TNullRenderer> TNullRenderer::ForVideo(Observer observer)
{
    return MakeCom<TNullRenderer>(
        MEDIATYPE_Video, std::vector{MEDIASUBTYPE_NV12, MEDIASUBTYPE_RGB32, MEDIASUBTYPE_RGB24}, std::move(observer));
}

ComPtr<TNullRenderer> TNullRenderer::ForAudio(Observer observer)
{
    return MakeCom<TNullRenderer>(MEDIATYPE_Audio, std::vector{MEDIASUBTYPE_PCM, MEDIASUBTYPE_IEEE_FLOAT},
                                  std::move(observer));
}

HRESULT TNullRenderer::CheckMediaType(const AM_MEDIA_TYPE* type)
{
    if (!type) return E_POINTER;
    if (type->majortype != majortype_) return VFW_E_TYPE_NOT_ACCEPTED;
    // A type passes when its major type matches and its subtype is in the list; the format block
    // is never examined, so any size or layout of an accepted subtype is taken.
    return std::find(subtypes_.begin(), subtypes_.end(), type->subtype) != subtypes_.end() ? S_OK
                                                                                           : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT TNullRenderer::DoRenderSample(IMediaSample* sample)
{
    // An empty observer simply drops the sample; S_OK is returned either way.
    if (observer_) observer_(sample, false);
    return S_OK;
}

void TNullRenderer::OnReceiveFirstSample(IMediaSample* sample)
{
    if (observer_) observer_(sample, true);
}
