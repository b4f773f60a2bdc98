/*
 * Builds what a test feeds the renderer filter directly. It makes an RGB media type whose
 * VIDEOINFOHEADER2 aspect ratio equals the frame size, and a media sample copied from a byte
 * vector through a one-buffer allocator.
 */
#include "tests/video/Samples.h"

#include "platform/dshow/base/MemAllocator.h"

#include <cstring>

AM_MEDIA_TYPE RgbType(int32_t width, int32_t height, int bits)
{
    VIDEOINFOHEADER2 vih{};
    // An aspect of width:height makes every pixel square; for example, 32x18 gives 32:18.
    vih.dwPictAspectRatioX = uint32_t(width);
    vih.dwPictAspectRatioY = uint32_t(height);
    vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih.bmiHeader.biWidth = width;
    vih.bmiHeader.biHeight = height;
    vih.bmiHeader.biBitCount = uint16_t(bits);
    AM_MEDIA_TYPE type;
    type.majortype = MEDIATYPE_Video;
    // Any bit count other than 24 gets the RGB32 subtype.
    type.subtype = bits == 24 ? MEDIASUBTYPE_RGB24 : MEDIASUBTYPE_RGB32;
    type.SetFormat(FORMAT_VideoInfo2, vih);
    return type;
}

ComPtr<IMediaSample> SampleOf(const std::vector<uint8_t>& frame, REFERENCE_TIME start, REFERENCE_TIME stop)
{
    auto allocator = MakeCom<TBCMemAllocator>();
    // One buffer of exactly the frame's size, with alignment 1 and no prefix, so the copy below
    // fills it.
    ALLOCATOR_PROPERTIES request{1, int32_t(frame.size()), 1, 0}, actual{};
    allocator->SetProperties(&request, &actual);
    // The allocator must be committed before GetBuffer hands out a sample.
    allocator->Commit();
    ComPtr<IMediaSample> sample;
    allocator->GetBuffer(sample.Put(), nullptr, nullptr, 0);
    uint8_t* data = nullptr;
    sample->GetPointer(&data);
    std::memcpy(data, frame.data(), frame.size());
    sample->SetActualDataLength(int32_t(frame.size()));
    sample->SetTime(&start, &stop);
    return sample;
}
