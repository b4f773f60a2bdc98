#pragma once
// IBasicAudio's volume and balance (hundredths of a decibel) as amplitude factors.
#include "platform/dshow/audio/PulseOutput.h"

#include <cstdint>

inline constexpr int32_t kBasicAudioSilent = -10000;
inline constexpr int32_t kBasicAudioFull = 0;
inline constexpr int32_t kBalanceLeftOnly = -10000;
inline constexpr int32_t kBalanceRightOnly = 10000;

// volume in [-10000, 0], -10000 silent; balance in [-10000, 10000]: a positive balance attenuates
// the left side by that much, a negative one the right side, and ±10000 silences it.
PulseGains GainsFromBasicAudio(int32_t volume, int32_t balance);
