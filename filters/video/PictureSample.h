#pragma once
// An output sample that carries a decoded picture as it is: the picture's planes stay in the
// decoder's frame (IPlanarSample) and the sample's properties and buffer are those of a sample of
// the output allocator, which it wraps. Holding that sample keeps the allocator's flow control:
// downstream holds no more pictures than before. The buffer is written, by one plane copy, only
// for a reader that asks for it (GetPointer).
#include "filters/decoding/FfmpegHandles.h"
#include "filters/video/PictureShape.h"
#include "platform/com/RefCounted.h"
#include "platform/dshow/PlanarSample.h"

// Threads: one holder at a time, as any sample.
class PictureSample final : public IMediaSample, public IPlanarSample {
public:
    // `frame`: a reference to the picture whose `planes` (PlanesInLayout) lie in it; `buffer` holds
    // ImageSize(layout) bytes.
    PictureSample(ComPtr<IMediaSample> buffer, FramePtr frame, const SamplePlanes& planes, const OutputLayout& layout);

    HRESULT QueryInterface(const IID& riid, void** out) override;

    // IPlanarSample.
    HRESULT GetPlanes(SamplePlanes* planes) override;

    // IMediaSample: the wrapped sample's, GetPointer after copying the planes into it.
    HRESULT GetPointer(uint8_t** buffer) override;
    int32_t GetSize() override { return buffer_->GetSize(); }
    HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override { return buffer_->GetTime(start, stop); }
    HRESULT SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* stop) override
    {
        return buffer_->SetTime(start, stop);
    }
    HRESULT IsSyncPoint() override { return buffer_->IsSyncPoint(); }
    HRESULT SetSyncPoint(bool sync) override { return buffer_->SetSyncPoint(sync); }
    HRESULT IsPreroll() override { return buffer_->IsPreroll(); }
    HRESULT SetPreroll(bool preroll) override { return buffer_->SetPreroll(preroll); }
    int32_t GetActualDataLength() override { return buffer_->GetActualDataLength(); }
    HRESULT SetActualDataLength(int32_t length) override { return buffer_->SetActualDataLength(length); }
    HRESULT GetMediaType(AM_MEDIA_TYPE* type) override { return buffer_->GetMediaType(type); }
    HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override { return buffer_->SetMediaType(type); }
    HRESULT IsDiscontinuity() override { return buffer_->IsDiscontinuity(); }
    HRESULT SetDiscontinuity(bool discontinuity) override { return buffer_->SetDiscontinuity(discontinuity); }
    HRESULT GetMediaTime(int64_t* start, int64_t* stop) override { return buffer_->GetMediaTime(start, stop); }
    HRESULT SetMediaTime(const int64_t* start, const int64_t* stop) override
    {
        return buffer_->SetMediaTime(start, stop);
    }

    ORBISK_COM_REFCOUNT(PictureSample)

private:
    ~PictureSample() = default;

    const ComPtr<IMediaSample> buffer_;
    const FramePtr frame_;
    const SamplePlanes planes_;
    const OutputLayout layout_;
    bool copied_ = false;
};
