/*
 * Checks TDCFFT against a direct DFT computed in double precision. Each test loads a complex
 * signal into the array returned by Cplx(), runs FFT or IFFT in place, and compares the result bin
 * by bin. fScale decides whether IFFT divides by the point count. fReOrder decides whether the
 * forward output is put back into natural order or left bit-reversed. The helpers above the tests
 * build the seeded input, the reference spectra and the bit-reversal permutation.
 */
#include "audio/dspFastFourier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Spectrum = std::vector<std::complex<double>>;

// sign +1 for the forward direction of TDCFFT, -1 for the inverse.
Spectrum DirectDFT(const Spectrum& x, int sign)
{
    const size_t n = x.size();
    Spectrum out(n);
    for (size_t k = 0; k < n; ++k) {
        std::complex<double> sum = 0;
        // The sign of the exponent picks the direction. Taking k·t modulo n keeps the angle below
        // 2π: with n = 8, k = 3 and t = 5 the angle uses 15 mod 8 = 7, so large products lose no
        // precision.
        for (size_t t = 0; t < n; ++t)
            sum += x[t] * std::polar(1.0, sign * 2.0 * std::numbers::pi * static_cast<double>((k * t) % n) / n);
        out[k] = sum;
    }
    return out;
}

// Reverses the low `bits` bits of i and drops any higher ones. With bits = 3, i = 1 (001) maps to
// 4 (100) and i = 6 (110) maps to 3 (011).
size_t BitReversed(size_t i, int bits)
{
    size_t r = 0;
    for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
    return r;
}

// Values are drawn as float, so Load's narrowing to float is exact and the double reference sees
// the same input as the transform. The fixed seed keeps each case repeatable.
Spectrum RandomSignal(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    Spectrum x(n);
    for (auto& v : x) v = {value(rng), value(rng)};
    return x;
}

void Load(TDCFFT& fft, const Spectrum& x)
{
    for (size_t i = 0; i < x.size(); ++i)
        fft.Cplx()[i] = {static_cast<float>(x[i].real()), static_cast<float>(x[i].imag())};
}

void ExpectNear(const TDCFFT& fft, const Spectrum& expected, double tolerance, const char* what)
{
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_NEAR(fft.Cplx()[i].re, expected[i].real(), tolerance) << what << " bin " << i;
        ASSERT_NEAR(fft.Cplx()[i].im, expected[i].imag(), tolerance) << what << " bin " << i;
    }
}

}  // namespace

TEST(FastFourier, DefaultsAndPoints)
{
    TDCFFT fft;
    EXPECT_EQ(fft.FFTSize(), fts512);
    EXPECT_EQ(fft.Points(), 512);
    EXPECT_TRUE(fft.fScale);
    EXPECT_TRUE(fft.fReOrder);
    const std::pair<TDCFFTSize, int32_t> sizes[] = {{fts2, 2}, {fts4, 4}, {fts2048, 2048}, {fts8192, 8192}};
    for (const auto& [size, points] : sizes) {
        fft.SetFFTSize(size);
        EXPECT_EQ(fft.Points(), points);
    }
}

TEST(FastFourier, MatchesDirectTransformInBothDirections)
{
    struct Case {
        TDCFFTSize size;
        bool scale;
    };
    const Case cases[] = {{fts2, true}, {fts8, false}, {fts64, true}, {fts1024, false}, {fts4096, true}};
    for (const Case& c : cases) {
        TDCFFT fft;
        fft.SetFFTSize(c.size);
        fft.fScale = c.scale;
        const size_t n = static_cast<size_t>(fft.Points());
        const Spectrum x = RandomSignal(n, 7 + c.size);
        // Float error grows with the size and with the number of stages, so the bound scales as
        // √n·log2 n. For n = 1024 that is 1e-5·32·10 + 1e-6 ≈ 3.2e-3; for n = 2 it is about
        // 1.5e-5.
        const double tolerance = 1e-5 * std::sqrt(static_cast<double>(n)) * std::log2(static_cast<double>(n)) + 1e-6;

        Load(fft, x);
        fft.FFT();
        ExpectNear(fft, DirectDFT(x, +1), tolerance, "forward");

        // The forward pass overwrote the input in place, so the input is loaded again before the
        // inverse.
        Load(fft, x);
        fft.IFFT();
        Spectrum inverse = DirectDFT(x, -1);
        // fScale only affects IFFT; the forward result is compared unscaled in both settings.
        if (c.scale)
            for (auto& v : inverse) v /= static_cast<double>(n);
        ExpectNear(fft, inverse, tolerance, "inverse");
    }
}

TEST(FastFourier, WithoutReorderingForwardLeavesBitReversedOrderAndRoundTrips)
{
    for (TDCFFTSize size : {fts4, fts256, fts2048}) {
        TDCFFT fft;
        fft.SetFFTSize(size);
        fft.fReOrder = false;
        const size_t n = static_cast<size_t>(fft.Points());
        const Spectrum x = RandomSignal(n, 11 + size);
        const Spectrum natural = DirectDFT(x, +1);
        Spectrum reversed(n);
        // Takes the enumerator's value plus one as log2 of the point count, so fts4 uses 2 bits.
        // Entry i of the unreordered output holds natural bin BitReversed(i).
        for (size_t i = 0; i < n; ++i) reversed[i] = natural[BitReversed(i, size + 1)];

        Load(fft, x);
        fft.FFT();
        ExpectNear(fft, reversed, 1e-3, "bit-reversed forward");
        // IFFT runs on the bit-reversed spectrum as it stands and must still return the signal in
        // natural order, scaled back by the default fScale.
        fft.IFFT();
        ExpectNear(fft, x, 1e-5, "round trip");
    }
}

// An impulse at t = 1 transforms to e^{+2πik/16}, which ties the forward direction to the positive
// exponent that DirectDFT(x, +1) uses.
TEST(FastFourier, ImpulseAtOneGivesPositiveExponentPhasor)
{
    TDCFFT fft;
    fft.SetFFTSize(fts16);
    fft.Flush();
    fft.Cplx()[1] = {1.0f, 0.0f};
    fft.FFT();
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(fft.Cplx()[k].re, std::cos(2 * std::numbers::pi * k / 16), 1e-6) << k;
        EXPECT_NEAR(fft.Cplx()[k].im, std::sin(2 * std::numbers::pi * k / 16), 1e-6) << k;
    }
    fft.IFFT();
    for (int t = 0; t < 16; ++t) {
        EXPECT_NEAR(fft.Cplx()[t].re, t == 1 ? 1.0 : 0.0, 1e-6) << t;
        EXPECT_NEAR(fft.Cplx()[t].im, 0.0, 1e-6) << t;
    }
}

TEST(FastFourier, FlushZeroesTheWholeArray)
{
    TDCFFT fft;
    fft.SetFFTSize(fts8);
    // Writes 8192 entries even though the size is fts8. The array holds the largest transform at
    // every size, and Flush must clear all of it, not only Points() entries.
    for (int i = 0; i < 8192; ++i) fft.Cplx()[i] = {1.0f, -1.0f};
    fft.Flush();
    for (int i = 0; i < 8192; ++i) ASSERT_EQ(fft.Cplx()[i].re, 0.0f);
    for (int i = 0; i < 8192; ++i) ASSERT_EQ(fft.Cplx()[i].im, 0.0f);
}
