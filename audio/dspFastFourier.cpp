/*
 * Runs complex transforms in place on fCplx, using the shared plan for the current size. Each
 * TDCFFT owns two 8192-point arrays, allocated with fftwf so their alignment suits the plans. When
 * fReOrder is clear, FFT leaves its result in bit-reversed order using tables built once per size,
 * and IFFT applies the same permutation before transforming.
 */
#include "audio/dspFastFourier.h"

#include "audio/dspFFTWPlans.h"

#include <algorithm>
#include <array>
#include <vector>

static_assert(sizeof(TComplex) == sizeof(fftwf_complex));

namespace {

// Bit-reversal permutations of every size, built once.
class BitReversalTables {
public:
    static const BitReversalTables& Instance()
    {
        static const BitReversalTables tables;
        return tables;
    }
    const uint16_t* Of(TDCFFTSize size) const { return tables_[size].data(); }

private:
    BitReversalTables()
    {
        for (int s = 0; s < kFFTSizeCount; ++s) {
            // Size index s has s + 1 address bits and 2^(s+1) points. For fts8 (s = 2), i = 1
            // (001) maps to 4 (100). uint16_t holds every index up to 8191.
            const int bits = s + 1;
            const int n = 1 << bits;
            tables_[s].resize(n);
            for (int i = 0; i < n; ++i) {
                int reversed = 0;
                for (int b = 0; b < bits; ++b) reversed |= ((i >> b) & 1) << (bits - 1 - b);
                tables_[s][i] = static_cast<uint16_t>(reversed);
            }
        }
    }
    std::array<std::vector<uint16_t>, kFFTSizeCount> tables_;
};

fftwf_complex* AsFFTW(TComplex* data) { return reinterpret_cast<fftwf_complex*>(data); }

}  // namespace

TDCFFT::TDCFFT()
    : fCplx(reinterpret_cast<TComplex*>(fftwf_alloc_complex(kMaxFFTPoints))),
      fSwapBuffer(reinterpret_cast<TComplex*>(fftwf_alloc_complex(kMaxFFTPoints)))
{
    // Made here so that no transform waits for the planner.
    TDCFFTWPlans::Instance();
    BitReversalTables::Instance();
    Flush();
}

TDCFFT::~TDCFFT()
{
    fftwf_free(fSwapBuffer);
    fftwf_free(fCplx);
}

// Sizes above fts8192 are clamped, because no plan or table exists past 8192 points.
void TDCFFT::SetFFTSize(TDCFFTSize size) { fFFTSize = std::min(size, fts8192); }

// All 8192 entries are zeroed, not just Points(), so a later switch to a larger size starts from
// silence too.
void TDCFFT::Flush() { std::fill_n(fCplx, kMaxFFTPoints, TComplex{0.0f, 0.0f}); }

void TDCFFT::SwapToBitReversedOrder()
{
    const int32_t n = Points();
    const uint16_t* reversed = BitReversalTables::Instance().Of(fFFTSize);
    // The copy is needed because permuting in place would overwrite entries before they are read.
    std::copy_n(fCplx, n, fSwapBuffer);
    for (int32_t i = 0; i < n; ++i) fCplx[i] = fSwapBuffer[reversed[i]];
}

void TDCFFT::FFT()
{
    const fftwf_plan plan = TDCFFTWPlans::Instance().PositiveExponent(fFFTSize);
    fftwf_execute_dft(plan, AsFFTW(fCplx), AsFFTW(fCplx));
    if (!fReOrder) SwapToBitReversedOrder();
}

void TDCFFT::IFFT()
{
    // The permutation is its own inverse: it brings bit-reversed input back to natural order.
    if (!fReOrder) SwapToBitReversedOrder();
    const fftwf_plan plan = TDCFFTWPlans::Instance().NegativeExponent(fFFTSize);
    fftwf_execute_dft(plan, AsFFTW(fCplx), AsFFTW(fCplx));
    if (!fScale) return;
    // Only the inverse is scaled, so an FFT followed by an IFFT returns the original data.
    const float scale = 1.0f / static_cast<float>(Points());
    for (int32_t i = 0; i < Points(); ++i) {
        fCplx[i].re *= scale;
        fCplx[i].im *= scale;
    }
}
