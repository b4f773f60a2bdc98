#pragma once
// TDCEqualizer: graphic equalizer of the audio chain. One linear gain per FFT bin makes an FIR
// filter of N/4 + 1 taps (a delay of N/8 frames), applied by overlap-add block convolution.
#include "audio/IDCEqualizer.h"
#include "audio/dspFastFourier.h"
#include "audio/dspSampleFormat.h"
#include "platform/com/RefCounted.h"

#include <atomic>
#include <cstdint>

class TDCEqualizer final : public IDCEqualizer {
public:
    static constexpr int32_t kMaxChannels = 10;
    static constexpr int32_t kMaxBands = 8192;

    TDCEqualizer();

    HRESULT QueryInterface(const IID& riid, void** out) override;

    HRESULT get_Enabled(int32_t* enabled) override;
    HRESULT set_Enabled(int32_t enabled) override;
    HRESULT get_Seperate(int32_t* seperate) override;
    HRESULT set_Seperate(int32_t seperate) override;
    HRESULT get_FFTSize(TDCFFTSize* size) override;
    HRESULT set_FFTSize(TDCFFTSize size) override;
    HRESULT get_Band(uint32_t channel, uint32_t index, int8_t* amplitude) override;
    HRESULT set_Band(uint32_t channel, uint32_t index, int32_t amplitude) override;

    // Filters the interleaved buffer in place; nothing happens while disabled. Channels past
    // the tenth are left as they are.
    void Process(uint8_t* buffer, int32_t size, bool isFloat, int32_t channels, int32_t bits);
    // Forgets the overlap tails (seek, new stream).
    void Flush();
    // Switching on starts from silence; the interface's set_Enabled keeps the tails instead.
    void Enable(bool enabled);

    ORBISK_COM_REFCOUNT(TDCEqualizer)

private:
    ~TDCEqualizer();

    // The size and mode one Process call works with, read once at its start.
    struct Pass;

    void BuildFilterSpectrum(int32_t channel, const Pass& pass);
    template <TDCSampleFormat Format>
    void ProcessChunk(uint8_t* chunk, int32_t bytes, int32_t channels, const Pass& pass);
    template <TDCSampleFormat Format>
    void FilterChannel(uint8_t* first, int32_t stride, int32_t frames, int32_t channel, const Pass& pass);

    std::atomic<bool> fEnabled{false};
    std::atomic<bool> fSeperate{false};
    std::atomic<bool> fNeedCoeff{true};
    std::atomic<TDCFFTSize> fFFTSize{fts1024};
    int32_t fSampleSize = 8192;
    // Channels whose filter spectrum matches the current bands and size.
    int32_t fCoeffChannels = 0;

    // Gains stored doubled, since the filter is built from the positive half of the spectrum only.
    std::atomic<float> (*fBands)[kMaxBands];
    float (*fPreviousOutput)[2048];
    // Per channel, the half spectrum (N/2 + 1 bins) of the filter, scaled by 1/N.
    TComplex (*fCoeff)[kMaxBands / 2 + 1];
    // FFTW-aligned work arrays.
    float* fWork;
    TComplex* fSpectrum;
};
