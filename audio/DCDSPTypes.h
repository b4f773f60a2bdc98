#pragma once
// Types shared by the audio DSP filter and its effects.
#include <cstdint>

// The audio format the DSP filter accepted, handed to every effect. All fields are 32-bit;
// booleans are non-zero for true.
struct TDSStream {
    int32_t Size = 0;       // bytes in the current buffer
    int32_t Frequency = 0;  // samples per second
    int32_t Channels = 0;
    int32_t Bits = 0;   // 8, 16, 24 or 32
    int32_t Float = 0;  // samples are IEEE floats
    int32_t SPDIF = 0;  // AC-3 bit stream wrapped for S/PDIF
    int32_t DTS = 0;    // DTS bit stream
};
static_assert(sizeof(TDSStream) == 28);

// The effect kinds of the chain (one byte).
enum TDCFilterType : uint8_t {
    ftNone = 0,
    ftAmplify = 1,
    ftBandPass = 2,
    ftChannelOrder = 3,
    ftCompressor = 4,
    ftDownMix = 5,
    ftDynamicAmplify = 6,
    ftEchoDelay = 7,
    ftEqualizer = 8,
    ftFlanger = 9,
    ftHighPass = 10,
    ftLowPass = 11,
    ftNotch = 12,
    ftPhaseInvert = 13,
    ftPhaser = 14,
    ftPitchScale = 15,
    ftPitchShift = 16,
    ftSound3D = 17,
    ftTempo = 18,
    ftTrebleEnhancer = 19,
    ftTrueBass = 20,
    ftParametricEQ = 21,
};

// Boolean out-parameters of the DSP interfaces.
inline constexpr int32_t kDCTrue = -1;
inline constexpr int32_t kDCFalse = 0;
