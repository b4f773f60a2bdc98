/*
 * Wraps an allocator sample so that a decoded picture's planes can travel without a copy. The
 * planes are copied into the wrapped buffer the first time a reader asks for its pointer.
 */
#include "filters/video/PictureSample.h"

#include "filters/video/FrameWriter.h"

PictureSample::PictureSample(ComPtr<IMediaSample> buffer, FramePtr frame, const SamplePlanes& planes,
                             const OutputLayout& layout)
    : buffer_(std::move(buffer)), frame_(std::move(frame)), planes_(planes), layout_(layout)
{
}

HRESULT PictureSample::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    // IUnknown is answered through the IMediaSample base, so both interfaces report one identity.
    if (AnswerInterface<IMediaSample>(this, riid, out) || AnswerInterface<IPlanarSample>(this, riid, out) ||
        (riid == IUnknown::iid && AnswerInterface<IMediaSample>(this, IMediaSample::iid, out)))
        return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT PictureSample::GetPlanes(SamplePlanes* planes)
{
    if (!planes) return E_POINTER;
    *planes = planes_;
    return S_OK;
}

HRESULT PictureSample::GetPointer(uint8_t** buffer)
{
    if (const HRESULT hr = buffer_->GetPointer(buffer); FAILED(hr)) return hr;
    // copied_ makes later calls return the same pointer without copying again.
    if (!copied_) CopyPlanes(planes_, layout_, *buffer);
    copied_ = true;
    return S_OK;
}
