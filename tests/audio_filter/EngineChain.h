#pragma once
// The chain the playback engine builds right after creating the DSP filter.
#include "audio/DSFilter.h"

struct EngineChain {
    ComPtr<IDCEqualizer> EQ;
    ComPtr<IDCDynamicAmplify> AMP;
    ComPtr<IDCCompressor> COMP;

    // Equalizer, dynamic amplifier (22000), compressor (-22 dB, 8 dB), all disabled.
    static EngineChain Build(IDCDSPFilterInterface* dsp);
};
