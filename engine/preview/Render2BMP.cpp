/*
 * A renderer that accepts only RGB24 video described by a VIDEOINFOHEADER2 and hands the first
 * sample of each pause to a callback with the frame's size, aspect and orientation. SetMediaType
 * records the format under formatLock_, and the streaming thread copies it out for each sample.
 * Pause and AbortCues share abortLock_, so that once aborted every pause ends the stream at once
 * instead of waiting for a frame.
 */
#include "engine/preview/Render2BMP.h"

#include <cstdlib>

TRender2BMP::TRender2BMP(TRenderShowEvent proc)
    : TBCBaseRenderer(CLSID_Render2BMP, "R2BMP  Renderer"), fProc(std::move(proc))
{
}

HRESULT TRender2BMP::CheckMediaType(const AM_MEDIA_TYPE* type)
{
    if (!type) return E_POINTER;
    const bool readable = type->majortype == MEDIATYPE_Video && type->subtype == MEDIASUBTYPE_RGB24 &&
                          type->formattype == FORMAT_VideoInfo2 && type->FormatAs<VIDEOINFOHEADER2>();
    return readable ? S_OK : E_INVALIDARG;
}

HRESULT TRender2BMP::SetMediaType(const AM_MEDIA_TYPE* type)
{
    if (!type) return E_POINTER;
    const auto* vih = type->FormatAs<VIDEOINFOHEADER2>();
    // A type without that header keeps the format already recorded.
    if (!vih) return S_OK;
    std::lock_guard lock(formatLock_);
    // Example: 720x576 stored with a 16:9 picture aspect gives ar 1.78; with no aspect stated it
    // gives 720/576 = 1.25, a negative (top-down) height counting by its size.
    dx = vih->bmiHeader.biWidth;
    dy = vih->bmiHeader.biHeight;
    // A stream that states no picture aspect has square pixels.
    if (vih->dwPictAspectRatioX && vih->dwPictAspectRatioY)
        ar = double(vih->dwPictAspectRatioX) / vih->dwPictAspectRatioY;
    else ar = dy ? double(dx) / std::abs(dy) : 0;
    orientation_ = PictureOrientation::Unpacked(vih->dwReserved2);
    return S_OK;
}

void TRender2BMP::OnReceiveFirstSample(IMediaSample* sample)
{
    // Copied under the lock so the callback runs without it and a type change cannot mix old and
    // new values.
    int32_t width = 0, height = 0;
    double aspect = 0;
    PictureOrientation orientation;
    {
        std::lock_guard lock(formatLock_);
        width = dx;
        height = dy;
        aspect = ar;
        orientation = orientation_;
    }
    try {
        if (fProc) fProc(sample, width, aspect, height, orientation);
    } catch (...) {
        // A frame that cannot be made into a picture gives none; the next cue tries again.
    }
}

HRESULT TRender2BMP::Pause()
{
    // Holding abortLock_ across the pause means AbortCues either sets the flag first, and this
    // pause ends the stream, or comes after and finds the renderer paused.
    std::lock_guard abort(abortLock_);
    const HRESULT hr = TBCBaseRenderer::Pause();
    if (aborted_) TBCBaseRenderer::EndOfStream();
    return hr;
}

void TRender2BMP::AbortCues()
{
    std::lock_guard abort(abortLock_);
    aborted_ = true;
    // Only a paused renderer is waiting for a frame; in any other state the flag makes the next
    // Pause end the stream.
    if (State() == State_Paused) TBCBaseRenderer::EndOfStream();
}
