#pragma once
// The audio effects in the order and with the settings the player gives them when it builds its
// graph: a 2048-point equalizer, the dynamic amplifier (maximum amplification 22000) and the
// compressor (-22 dB threshold, +8 dB gain), all switched off until asked for.
#include "audio/DCDSPTypes.h"
#include "audio/dspCompressor.h"
#include "audio/dspDynamicAmplify.h"
#include "audio/dspEqualizer.h"
#include "engine/EqualizerBands.h"
#include "platform/com/ComPtr.h"

#include <cstdint>

class TPlayerAudioChain {
public:
    static constexpr int kUserBands = ::kUserBands;

    TPlayerAudioChain();

    void EnableEqualizer(bool on);
    // The player's sound amplification: the dynamic amplifier and the compressor together.
    void EnableAmplification(bool on);
    // Sets every equalizer bin of the user band to the value's gain, as the player's sliders do.
    void SetUserBand(int band, int value);

    // Runs the chain in place over interleaved PCM of the stream's format.
    void Process(uint8_t* buffer, int32_t size, const TDSStream& stream);

private:
    ComPtr<TDCEqualizer> equalizer_;
    ComPtr<TDCDynamicAmplify> dynamicAmplify_;
    ComPtr<TDCCompressor> compressor_;
};
