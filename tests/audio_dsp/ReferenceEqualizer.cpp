/*
 * Builds the reference equalizer in double precision. Slider values become per-bin amplitudes, the
 * amplitudes become doubled linear gains, a direct cosine sum turns the gains into windowed filter
 * taps, and Convolve applies the taps sample by sample.
 */
#include "ReferenceEqualizer.h"

#include <cmath>
#include <numbers>

std::vector<double> DoubledGains(const std::vector<int>& amplitudes)
{
    std::vector<double> gains;
    gains.reserve(amplitudes.size());
    // Amplitude a is a/5 dB, so the linear gain is 10^(a/100). After doubling, a = 0 gives 2.0 and
    // a = -100 gives 0.2.
    for (int a : amplitudes) gains.push_back(2.0 * std::pow(10.0, a / 100.0));
    return gains;
}

std::vector<int> AmplitudesFromSliders(const std::vector<int>& sliderValues)
{
    static constexpr int kSliderBins[] = {0, 3, 9, 16, 29, 48, 100, 141, 280, 559, 1024};
    std::vector<int> amplitudes(1024, 0);
    // Amplitude is the slider value minus 100, so 100 is flat. Bins past the last given band stay
    // at 0. The eleven edges allow at most ten slider values.
    for (size_t band = 0; band < sliderValues.size(); ++band)
        for (int b = kSliderBins[band]; b < kSliderBins[band + 1]; ++b) amplitudes[b] = sliderValues[band] - 100;
    return amplitudes;
}

std::vector<double> EqualizerTaps(const std::vector<double>& doubledGains, int points)
{
    const int half = points / 2;
    const int count = points / 4 + 1;
    std::vector<double> taps(count);
    for (int m = 0; m < count; ++m) {
        // Shifts the taps so that tap points/8 falls on time 0. The double modulo keeps n
        // non-negative: points = 2048 and m = 0 give 1792.
        const int n = ((m - points / 8) % points + points) % points;
        // Real part of the scaled inverse transform of the positive half of the spectrum.
        double r = 0;
        for (int j = 0; j < half; ++j)
            r += doubledGains[j] *
                 std::cos(2.0 * std::numbers::pi * static_cast<double>((int64_t{j} * n) % points) / points);
        r /= points;
        // The Hann window spans points/4 + 2 steps, so it is zero at m = 0 but not at the last
        // tap, m = points/4.
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * m / (points / 4 + 2));
        taps[m] = r * window;
    }
    return taps;
}

std::vector<double> Convolve(const std::vector<double>& x, const std::vector<double>& taps)
{
    std::vector<double> y(x.size(), 0.0);
    for (size_t t = 0; t < x.size(); ++t) {
        // Early outputs use only the taps that reach back as far as t = 0, as if silence came
        // before the input.
        const size_t reach = std::min(taps.size(), t + 1);
        double sum = 0;
        for (size_t m = 0; m < reach; ++m) sum += taps[m] * x[t - m];
        y[t] = sum;
    }
    return y;
}
