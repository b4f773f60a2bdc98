#pragma once
// TDCFFT: complex FFT of 2 to 8192 points, in place on its own array. The forward direction uses
// the positive exponent and is unscaled; the inverse is scaled by 1/N when fScale is set. With
// fReOrder clear the forward result is left in bit-reversed order and the inverse expects it so.
#include <cstdint>

enum TDCFFTSize : uint8_t {
    fts2 = 0,
    fts4,
    fts8,
    fts16,
    fts32,
    fts64,
    fts128,
    fts256,
    fts512,
    fts1024,
    fts2048,
    fts4096,
    fts8192,
};

constexpr int32_t PointsOf(TDCFFTSize size) { return int32_t{2} << size; }

struct TComplex {
    float re;
    float im;
};

class TDCFFT {
public:
    TDCFFT();
    ~TDCFFT();
    TDCFFT(const TDCFFT&) = delete;
    TDCFFT& operator=(const TDCFFT&) = delete;

    void FFT();
    void IFFT();
    void Flush();  // zeroes the whole array

    int32_t Points() const { return PointsOf(fFFTSize); }
    TDCFFTSize FFTSize() const { return fFFTSize; }
    void SetFFTSize(TDCFFTSize size);

    // The data transformed in place: Points() values are used, 8192 are held.
    TComplex* Cplx() { return fCplx; }
    const TComplex* Cplx() const { return fCplx; }

    bool fScale = true;
    bool fReOrder = true;

private:
    void SwapToBitReversedOrder();

    TComplex* fCplx;
    TComplex* fSwapBuffer;
    TDCFFTSize fFFTSize = fts512;
};
