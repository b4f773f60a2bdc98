// The DSP chain's equalizer, dynamic amplifier and compressor as the windows set them; each call
// does nothing while the chain is not built.
#include "engine/DSPlayer.h"

#include "engine/EqualizerBands.h"

void TDSPlayer::SetEQBand(int32_t band, int32_t value)
{
    // A band outside 0..9 is ignored.
    if (!EQ || band < 0 || band >= kUserBands) return;
    // The gain is relative to flat: a value of 150 gives +50, 100 gives 0 and 0 gives -100.
    const int8_t gain = int8_t(value - kFlatBandValue);
    // Every bin of the band gets the same gain; for example, band 1 covers bins 3 to 8.
    for (int bin = kEqualizerBandEdges[size_t(band)]; bin < kEqualizerBandEdges[size_t(band) + 1]; ++bin)
        EQ->set_Band(0, uint32_t(bin), gain);
}

int32_t TDSPlayer::getEQBand(int32_t band)
{
    if (!EQ || band < 0 || band >= kUserBands) return 0;
    int8_t gain = 0;
    // Reading the band's first bin is enough because SetEQBand writes the same gain to all its
    // bins; for example, band 2 reads bin 9.
    EQ->get_Band(0, uint32_t(kEqualizerBandEdges[size_t(band)]), &gain);
    return gain + kFlatBandValue;
}

void TDSPlayer::SetEQEnable(bool on)
{
    // On is passed as -1 and off as 0; EQEnable treats any non-zero value as on.
    if (EQ) EQ->set_Enabled(on ? -1 : 0);
}

bool TDSPlayer::EQEnable()
{
    int32_t enabled = 0;
    if (EQ) EQ->get_Enabled(&enabled);
    return enabled != 0;
}

void TDSPlayer::SetAMPEnable(bool on)
{
    // One switch drives both the amplifier and the compressor, while AMPEnable reports only the
    // amplifier's state.
    if (AMP) AMP->set_Enabled(on ? -1 : 0);
    if (COMP) COMP->set_Enabled(on ? -1 : 0);
}

bool TDSPlayer::AMPEnable()
{
    int32_t enabled = 0;
    if (AMP) AMP->get_Enabled(&enabled);
    return enabled != 0;
}

void TDSPlayer::SetAMPAttack(uint32_t ms)
{
    if (AMP) AMP->set_AttackTime(ms);
}

uint32_t TDSPlayer::AMPAttack()
{
    uint32_t value = 0;
    if (AMP) AMP->get_AttackTime(&value);
    return value;
}

void TDSPlayer::SetAMPRelease(uint32_t ms)
{
    if (AMP) AMP->set_ReleaseTime(ms);
}

uint32_t TDSPlayer::AMPRelease()
{
    uint32_t value = 0;
    if (AMP) AMP->get_ReleaseTime(&value);
    return value;
}

void TDSPlayer::SetAMPMAX(uint32_t value)
{
    if (AMP) AMP->set_MaxAmplification(value);
}

uint32_t TDSPlayer::AMPMAX()
{
    uint32_t value = 0;
    if (AMP) AMP->get_MaxAmplification(&value);
    return value;
}
