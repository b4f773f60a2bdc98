#include "bench/ToneAnalysis.h"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// The notch around the fundamental: wider than the window's main lobe at any length analysed here,
// narrow enough that a splice's sidebands (tens of hertz away) count as noise.
constexpr double kNotchHz = 10;
constexpr double kLowestHz = 20, kHighestHz = 20000;
constexpr size_t kLongestTransform = size_t(1) << 19;

// 4-term Blackman-Harris: its side lobes (-92 dB) stay below what is measured.
double BlackmanHarris(size_t i, size_t n)
{
    const double x = 2 * std::numbers::pi * double(i) / double(n);
    return 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
}

struct PlanDeleter {
    void operator()(fftw_plan plan) const { fftw_destroy_plan(plan); }
};

}  // namespace

ToneFigures AnalyseTone(std::span<const float> samples, int channels, int channel, int rate)
{
    const size_t frames = samples.size() / size_t(channels);
    if (frames < 1024) return {};
    // The middle of the span, a power of two long.
    const size_t n = std::min(std::bit_floor(frames), kLongestTransform);
    const size_t first = (frames - n) / 2;
    std::vector<double> input(n);
    for (size_t i = 0; i < n; ++i)
        input[i] = samples[(first + i) * size_t(channels) + size_t(channel)] * BlackmanHarris(i, n);
    std::vector<fftw_complex> spectrum(n / 2 + 1);
    const std::unique_ptr<fftw_plan_s, PlanDeleter> plan(
        fftw_plan_dft_r2c_1d(int(n), input.data(), spectrum.data(), FFTW_ESTIMATE));
    fftw_execute(plan.get());

    const double binHz = double(rate) / double(n);
    std::vector<double> power(spectrum.size());
    for (size_t k = 0; k < power.size(); ++k)
        power[k] = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
    const size_t low = size_t(std::ceil(kLowestHz / binHz));
    const size_t high = std::min(power.size() - 2, size_t(kHighestHz / binHz));
    size_t peak = low;
    for (size_t k = low; k <= high; ++k)
        if (power[k] > power[peak]) peak = k;
    if (power[peak] <= 0) return {};

    // A parabola through the log magnitudes of the peak and its neighbours.
    const double a = std::log(power[peak - 1] + 1e-300), b = std::log(power[peak]),
                 c = std::log(power[peak + 1] + 1e-300);
    const double denominator = a - 2 * b + c;
    const double offset = denominator < 0 ? 0.5 * (a - c) / denominator : 0;
    ToneFigures figures;
    figures.frequency = (double(peak) + offset) * binHz;

    double total = 0, fundamental = 0;
    for (size_t k = low; k <= high; ++k) {
        total += power[k];
        if (std::abs(double(k) * binHz - figures.frequency) <= kNotchHz) fundamental += power[k];
    }
    figures.thdPlusNoiseDb = 10 * std::log10(std::max(total - fundamental, total * 1e-15) / total);
    return figures;
}
