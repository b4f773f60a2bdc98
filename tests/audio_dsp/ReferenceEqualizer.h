#pragma once
// A straightforward model of the graphic equalizer for comparison: the windowed filter computed
// in double precision from the gains, applied by direct convolution.
#include <cstdint>
#include <vector>

// Doubled linear gains of the first points/2 bins, from amplitudes in fifths of a decibel.
std::vector<double> DoubledGains(const std::vector<int>& amplitudes);

// The engine's slider layout: user band i covers bins kSliderBins[i] .. kSliderBins[i + 1] - 1
// of a 2048-point transform; value 100 is flat.
std::vector<int> AmplitudesFromSliders(const std::vector<int>& sliderValues);

// The N/4 + 1 taps of the filter for the given doubled gains (N/2 of them).
std::vector<double> EqualizerTaps(const std::vector<double>& doubledGains, int points);

// y[t] = sum over m of taps[m] * x[t - m], starting from silence.
std::vector<double> Convolve(const std::vector<double>& x, const std::vector<double>& taps);
