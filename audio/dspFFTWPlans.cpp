/*
 * Builds one set of FFTW plans per size, from 2 to 8192 points, the first time Instance is called,
 * and keeps them for the life of the process. Each set has a complex plan for both exponents and a
 * real-to-half-spectrum pair. The arrays used for planning exist only inside the constructor.
 */
#include "audio/dspFFTWPlans.h"

const TDCFFTWPlans& TDCFFTWPlans::Instance()
{
    static const TDCFFTWPlans plans;
    return plans;
}

TDCFFTWPlans::TDCFFTWPlans()
{
    // Planning arrays only; FFTW_ESTIMATE leaves their contents alone.
    fftwf_complex* complexData = fftwf_alloc_complex(kMaxFFTPoints);
    float* realData = fftwf_alloc_real(kMaxFFTPoints);
    fftwf_complex* halfSpectrum = fftwf_alloc_complex(kMaxFFTPoints / 2 + 1);
    for (int i = 0; i < kFFTSizeCount; ++i) {
        // 2 << i gives 2 points at index 0 and 8192 at index 12, so arrays of kMaxFFTPoints are
        // large enough to plan every size.
        const int n = 2 << i;
        positive_[i] = fftwf_plan_dft_1d(n, complexData, complexData, FFTW_BACKWARD, FFTW_ESTIMATE);
        negative_[i] = fftwf_plan_dft_1d(n, complexData, complexData, FFTW_FORWARD, FFTW_ESTIMATE);
        realForward_[i] = fftwf_plan_dft_r2c_1d(n, realData, halfSpectrum, FFTW_ESTIMATE);
        realInverse_[i] = fftwf_plan_dft_c2r_1d(n, halfSpectrum, realData, FFTW_ESTIMATE);
    }
    // The plans are kept, but these arrays are not. Later calls run the plans on the caller's own
    // fftwf-allocated arrays through the new-array execute functions.
    fftwf_free(halfSpectrum);
    fftwf_free(realData);
    fftwf_free(complexData);
}

TDCFFTWPlans::~TDCFFTWPlans()
{
    for (int i = 0; i < kFFTSizeCount; ++i) {
        fftwf_destroy_plan(positive_[i]);
        fftwf_destroy_plan(negative_[i]);
        fftwf_destroy_plan(realForward_[i]);
        fftwf_destroy_plan(realInverse_[i]);
    }
}
