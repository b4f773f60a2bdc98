#pragma once
// Process-wide FFTW plans for every transform size, made once (the planner is not thread-safe,
// executing a plan is). Plans are out-of-place for real data and in-place for complex data and
// run on any arrays of the same kind allocated with fftwf_malloc.
#include <fftw3.h>

#include <array>

inline constexpr int kFFTSizeCount = 13;  // 2 .. 8192 points
inline constexpr int kMaxFFTPoints = 8192;

class TDCFFTWPlans {
public:
    static const TDCFFTWPlans& Instance();

    // Complex, exponent +1 (the forward direction of TDCFFT).
    fftwf_plan PositiveExponent(int sizeIndex) const { return positive_[sizeIndex]; }
    // Complex, exponent -1.
    fftwf_plan NegativeExponent(int sizeIndex) const { return negative_[sizeIndex]; }
    // Real to half spectrum and back, unscaled.
    fftwf_plan RealToHalfSpectrum(int sizeIndex) const { return realForward_[sizeIndex]; }
    fftwf_plan HalfSpectrumToReal(int sizeIndex) const { return realInverse_[sizeIndex]; }

    TDCFFTWPlans(const TDCFFTWPlans&) = delete;
    TDCFFTWPlans& operator=(const TDCFFTWPlans&) = delete;

private:
    TDCFFTWPlans();
    ~TDCFFTWPlans();

    std::array<fftwf_plan, kFFTSizeCount> positive_{};
    std::array<fftwf_plan, kFFTSizeCount> negative_{};
    std::array<fftwf_plan, kFFTSizeCount> realForward_{};
    std::array<fftwf_plan, kFFTSizeCount> realInverse_{};
};
