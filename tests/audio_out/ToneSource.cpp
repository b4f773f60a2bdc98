/*
 * Test source filter whose single output pin offers and accepts exactly the one media type given
 * at creation. Deliver copies caller bytes or floats into a buffer obtained through the pin,
 * stamps it with start and a stop computed from the filter's frame size and rate, and sends it
 * downstream. Deliver returns the first failure it meets, either from getting a buffer or from the
 * downstream pin.
 */
#include "tests/audio_out/ToneSource.h"

#include <algorithm>
#include <cstring>

namespace {

const CLSID kToneSourceClsid = MakeGuid("{8C1D1E55-6A0B-4F39-9E23-71B9C4A0D2E7}");
// 4 MiB; at FloatStereo's 8-byte frames and 48000 frames a second that is 524288 frames, about
// 10.9 seconds.
constexpr int32_t kBufferBytes = 4 << 20;  // a whole test sound fits in one sample

}  // namespace

class ToneSource::Pin final : public TBCBaseOutputPin {
public:
    Pin(ToneSource* source, const AM_MEDIA_TYPE& type) : TBCBaseOutputPin(source, "Out"), type_(type) {}

    // Accepts only a type equal to the one given at creation; any other type gets S_FALSE, which
    // refuses it.
    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override { return *type == type_ ? S_OK : S_FALSE; }
    HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override
    {
        if (position < 0) return E_INVALIDARG;
        // Only position 0 exists, so the type list has exactly one entry.
        if (position > 0) return VFW_S_NO_MORE_ITEMS;
        *type = type_;
        return S_OK;
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        // Raises the downstream request to at least two buffers of kBufferBytes each but keeps any
        // larger figure; what the allocator actually grants is not checked.
        request->cBuffers = std::max(request->cBuffers, 2);
        request->cbBuffer = std::max(request->cbBuffer, kBufferBytes);
        ALLOCATOR_PROPERTIES actual;
        return allocator->SetProperties(request, &actual);
    }

private:
    const AM_MEDIA_TYPE type_;
};

ComPtr<ToneSource> ToneSource::Create(const AM_MEDIA_TYPE& type)
{
    return ComPtr<ToneSource>::Attach(new ToneSource(type));
}

// A frame is 2 channels × 4 bytes = 8 bytes, so nBlockAlign, lSampleSize and the 48000 × 8 =
// 384000 average bytes per second all follow from it.
AM_MEDIA_TYPE ToneSource::FloatStereo()
{
    WAVEFORMATEX wave{};
    wave.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    wave.nChannels = 2;
    wave.nSamplesPerSec = 48000;
    wave.wBitsPerSample = 32;
    wave.nBlockAlign = 8;
    wave.nAvgBytesPerSec = 48000 * 8;
    AM_MEDIA_TYPE type;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_IEEE_FLOAT;
    type.lSampleSize = 8;
    type.SetFormat(FORMAT_WaveFormatEx, wave);
    return type;
}

// The pin gets its own copy of the type for CheckMediaType; type_ here is where Deliver reads the
// frame size and rate from.
ToneSource::ToneSource(const AM_MEDIA_TYPE& type)
    : TBCBaseFilter(kToneSourceClsid, "Tone source"), type_(type), pin_(std::make_unique<Pin>(this, type))
{
}

ToneSource::~ToneSource() = default;

// Only index 0 names a pin, matching GetPinCount's 1.
TBCBasePin* ToneSource::GetPin(int index) { return index == 0 ? pin_.get() : nullptr; }
TBCBaseOutputPin* ToneSource::Output() { return pin_.get(); }

HRESULT ToneSource::Deliver(std::span<const uint8_t> bytes, REFERENCE_TIME start)
{
    const auto* wave = type_.FormatAs<WAVEFORMATEX>();
    ComPtr<IMediaSample> sample;
    if (const HRESULT hr = pin_->GetDeliveryBuffer(sample.Put(), nullptr, nullptr, 0); FAILED(hr)) return hr;
    uint8_t* buffer = nullptr;
    sample->GetPointer(&buffer);
    // Input longer than the buffer is cut to the buffer's size; the rest is dropped, not sent in a
    // second sample.
    const size_t size = std::min(bytes.size(), size_t(sample->GetSize()));
    std::memcpy(buffer, bytes.data(), size);
    sample->SetActualDataLength(int32_t(size));
    // Whole frames only, multiplied before dividing to keep precision: 9600 bytes of FloatStereo
    // are 1200 frames, so stop lies 1200/48000 of a second, 25 ms, after start; a trailing partial
    // frame adds no time.
    REFERENCE_TIME stop = start + REFERENCE_TIME(size / wave->nBlockAlign) * kUnitsPerSecond / wave->nSamplesPerSec;
    sample->SetTime(&start, &stop);
    // The result is the downstream pin's answer for this one sample.
    return pin_->Deliver(sample.Get());
}

HRESULT ToneSource::Deliver(std::span<const float> samples, REFERENCE_TIME start)
{
    // Reinterprets the floats as their bytes, 4 per value, so a FloatStereo frame is two floats.
    return Deliver(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(samples.data()), samples.size_bytes()),
                   start);
}
