#pragma once
// The ten bands of the equalizer window over the equalizer's 1024 bins: user band i covers bins
// kEqualizerBandEdges[i] up to kEqualizerBandEdges[i + 1] - 1. Values run 0 ... 200, 100 flat.
#include <array>

inline constexpr int kUserBands = 10;
inline constexpr int kFlatBandValue = 100;
inline constexpr std::array<int, kUserBands + 1> kEqualizerBandEdges{0, 3, 9, 16, 29, 48, 100, 141, 280, 559, 1024};
