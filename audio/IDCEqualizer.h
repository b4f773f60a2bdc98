#pragma once
// The graphic equalizer's control interface. Booleans are kDCTrue/kDCFalse; every method
// answers S_OK, except E_POINTER for a missing out pointer.
#include "audio/DCDSPTypes.h"
#include "audio/dspFastFourier.h"
#include "platform/com/Unknown.h"

#include <cstdint>

struct IDCEqualizer : IUnknown {
    static constexpr IID iid = MakeGuid("{14D4A709-77ED-459B-B1E9-E4E4C84261BD}");
    virtual HRESULT get_Enabled(int32_t* enabled) = 0;
    virtual HRESULT set_Enabled(int32_t enabled) = 0;
    virtual HRESULT get_Seperate(int32_t* seperate) = 0;
    virtual HRESULT set_Seperate(int32_t seperate) = 0;
    virtual HRESULT get_FFTSize(TDCFFTSize* size) = 0;
    virtual HRESULT set_FFTSize(TDCFFTSize size) = 0;
    // Amplitude in fifths of a decibel (100 = +20 dB).
    virtual HRESULT get_Band(uint32_t channel, uint32_t index, int8_t* amplitude) = 0;
    virtual HRESULT set_Band(uint32_t channel, uint32_t index, int32_t amplitude) = 0;

protected:
    ~IDCEqualizer() = default;
};
