#pragma once
// A source filter for the renderer tests: one output pin "Out" offering one PCM type, from which
// the test delivers samples on a thread of its own.
#include "platform/dshow/base/BaseFilter.h"
#include "platform/dshow/base/BaseOutputPin.h"

#include <memory>
#include <span>

class ToneSource final : public TBCBaseFilter {
public:
    // 48 kHz stereo float unless another format block is given.
    static ComPtr<ToneSource> Create(const AM_MEDIA_TYPE& type);
    static AM_MEDIA_TYPE FloatStereo();

    int GetPinCount() override { return 1; }
    TBCBasePin* GetPin(int index) override;
    TBCBaseOutputPin* Output();

    // Delivers the interleaved frames as one sample stamped [start, start + duration).
    // Returns the renderer's Receive result.
    HRESULT Deliver(std::span<const uint8_t> bytes, REFERENCE_TIME start);
    HRESULT Deliver(std::span<const float> samples, REFERENCE_TIME start);

private:
    class Pin;
    explicit ToneSource(const AM_MEDIA_TYPE& type);
    ~ToneSource() override;

    const AM_MEDIA_TYPE type_;
    std::unique_ptr<Pin> pin_;
};
