/*
 * Builds the player's equalizer, dynamic amplifier and compressor with fixed settings, all
 * switched off. The benchmark then switches them on and sets equalizer bands before it feeds PCM
 * to Process, which runs the equalizer and then the compressor in place.
 */
#include "bench/PlayerAudioChain.h"

#include "engine/EqualizerBands.h"

TPlayerAudioChain::TPlayerAudioChain()
    : equalizer_(MakeCom<TDCEqualizer>()),
      dynamicAmplify_(MakeCom<TDCDynamicAmplify>()),
      compressor_(MakeCom<TDCCompressor>())
{
    equalizer_->set_FFTSize(fts2048);
    equalizer_->set_Enabled(kDCFalse);
    dynamicAmplify_->set_MaxAmplification(22000);
    dynamicAmplify_->set_Enabled(kDCFalse);
    compressor_->set_ThresholdDB(-22.0f);
    compressor_->set_GainDB(8.0f);
    compressor_->set_Enabled(kDCFalse);
}

void TPlayerAudioChain::EnableEqualizer(bool on) { equalizer_->set_Enabled(on ? kDCTrue : kDCFalse); }

void TPlayerAudioChain::EnableAmplification(bool on)
{
    dynamicAmplify_->set_Enabled(on ? kDCTrue : kDCFalse);
    compressor_->set_Enabled(on ? kDCTrue : kDCFalse);
}

void TPlayerAudioChain::SetUserBand(int band, int value)
{
    // A user band covers the bins from its edge up to, but not including, the next band's edge.
    // Each bin gets value minus kFlatBandValue, so the flat value means zero gain. band must be
    // below kUserBands, because the edge table is read at band + 1.
    for (int bin = kEqualizerBandEdges[size_t(band)]; bin < kEqualizerBandEdges[size_t(band) + 1]; ++bin)
        equalizer_->set_Band(0, uint32_t(bin), value - kFlatBandValue);
}

// The dynamic amplifier has no signal path of its own: audio passes it untouched.
void TPlayerAudioChain::Process(uint8_t* buffer, int32_t size, const TDSStream& stream)
{
    equalizer_->Process(buffer, size, stream.Float != 0, stream.Channels, stream.Bits);
    compressor_->Process(buffer, size, stream.Float != 0, stream.Channels, stream.Bits, stream.Frequency);
}
