// Wave format blocks mapped onto PulseAudio sample specifications and channel maps.
#include "platform/dshow/audio/BasicAudioGains.h"
#include "platform/dshow/audio/PulseFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Block align and byte rate are derived from the other fields: 2 channels of 16 bits give
// `nBlockAlign` 4, and at 44100 Hz `nAvgBytesPerSec` 176400; `cbSize` stays 0.
WAVEFORMATEX Wave(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    WAVEFORMATEX wave{};
    wave.wFormatTag = tag;
    wave.nChannels = channels;
    wave.nSamplesPerSec = rate;
    wave.wBitsPerSample = bits;
    wave.nBlockAlign = uint16_t(channels * bits / 8);
    wave.nAvgBytesPerSec = rate * wave.nBlockAlign;
    return wave;
}

// Always 48000 Hz; `cbSize` announces the bytes that follow the plain header, so a reader knows
// the extension fields are present.
WAVEFORMATEXTENSIBLE Extensible(uint16_t channels, uint16_t bits, uint16_t validBits, uint32_t mask, const GUID& sub)
{
    WAVEFORMATEXTENSIBLE wave{};
    wave.Format = Wave(WAVE_FORMAT_EXTENSIBLE, channels, 48000, bits);
    wave.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
    wave.wValidBitsPerSample = validBits;
    wave.dwChannelMask = mask;
    wave.SubFormat = sub;
    return wave;
}

TEST(PulseFormat, MapsThePlainEncodings)
{
    const struct {
        uint16_t tag, bits;
        pa_sample_format_t expected;
    } cases[] = {{WAVE_FORMAT_PCM, 16, PA_SAMPLE_S16LE},
                 {WAVE_FORMAT_PCM, 24, PA_SAMPLE_S24LE},
                 {WAVE_FORMAT_PCM, 32, PA_SAMPLE_S32LE},
                 {WAVE_FORMAT_IEEE_FLOAT, 32, PA_SAMPLE_FLOAT32LE}};
    // Each case is stereo at 44100 Hz, and the frame size must equal the block align the wave
    // declares.
    for (const auto& c : cases) {
        const auto wave = Wave(c.tag, 2, 44100, c.bits);
        const auto format = PulseFormatFromWave(&wave, sizeof wave);
        ASSERT_TRUE(format) << c.bits;
        EXPECT_EQ(format->sampleSpec.format, c.expected);
        EXPECT_EQ(format->sampleSpec.rate, 44100u);
        EXPECT_EQ(format->sampleSpec.channels, 2);
        EXPECT_EQ(format->FrameBytes(), wave.nBlockAlign);
        EXPECT_EQ(format->map.map[0], PA_CHANNEL_POSITION_FRONT_LEFT);
        EXPECT_EQ(format->map.map[1], PA_CHANNEL_POSITION_FRONT_RIGHT);
    }
}

TEST(PulseFormat, RefusesWhatItCannotPlay)
{
    // Refused in turn: 8-bit PCM, 64-bit float, an unhandled tag, zero channels and a zero rate.
    const WAVEFORMATEX refused[] = {Wave(WAVE_FORMAT_PCM, 2, 44100, 8), Wave(WAVE_FORMAT_IEEE_FLOAT, 2, 44100, 64),
                                    Wave(0x0055, 2, 44100, 16), Wave(WAVE_FORMAT_PCM, 0, 44100, 16),
                                    Wave(WAVE_FORMAT_PCM, 2, 0, 16)};
    for (const auto& wave : refused) EXPECT_FALSE(PulseFormatFromWave(&wave, sizeof wave)) << wave.wFormatTag;
    const auto wave = Wave(WAVE_FORMAT_PCM, 2, 44100, 16);
    // A size one byte short of the header is refused, and so is a null pointer.
    EXPECT_FALSE(PulseFormatFromWave(&wave, sizeof wave - 1));
    EXPECT_FALSE(PulseFormatFromWave(nullptr, 0));
    const auto truncated = Extensible(2, 16, 16, 0x3, KSDATAFORMAT_SUBTYPE_PCM);
    // An extensible tag whose size covers only the plain header is refused, because the mask and
    // subformat cannot be read.
    EXPECT_FALSE(PulseFormatFromWave(&truncated, sizeof(WAVEFORMATEX)));
}

TEST(PulseFormat, FollowsTheChannelMaskOfAnExtensibleFormat)
{
    // 5.1 with side speakers: FL FR FC LFE SL SR.
    const auto wave = Extensible(6, 32, 32, 0x1 | 0x2 | 0x4 | 0x8 | 0x200 | 0x400, KSDATAFORMAT_SUBTYPE_IEEE_FLOAT);
    const auto format = PulseFormatFromWave(&wave, sizeof wave);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->sampleSpec.format, PA_SAMPLE_FLOAT32LE);
    const pa_channel_position_t expected[] = {PA_CHANNEL_POSITION_FRONT_LEFT,   PA_CHANNEL_POSITION_FRONT_RIGHT,
                                              PA_CHANNEL_POSITION_FRONT_CENTER, PA_CHANNEL_POSITION_LFE,
                                              PA_CHANNEL_POSITION_SIDE_LEFT,    PA_CHANNEL_POSITION_SIDE_RIGHT};
    ASSERT_EQ(format->map.channels, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(format->map.map[i], expected[i]) << i;
}

TEST(PulseFormat, NamesChannelsTheMaskLeavesOutAsAuxiliary)
{
    // The mask names only front centre for three channels, so the remaining two become `AUX0` and
    // `AUX1` in order.
    const auto wave = Extensible(3, 16, 16, 0x4, KSDATAFORMAT_SUBTYPE_PCM);
    const auto format = PulseFormatFromWave(&wave, sizeof wave);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->map.map[0], PA_CHANNEL_POSITION_FRONT_CENTER);
    EXPECT_EQ(format->map.map[1], PA_CHANNEL_POSITION_AUX0);
    EXPECT_EQ(format->map.map[2], PA_CHANNEL_POSITION_AUX1);
}

TEST(PulseFormat, TwentyFourValidBitsInThirtyTwoPlayAsThirtyTwo)
{
    // The 32-bit container decides the sample format; the 24 valid bits do not.
    const auto wave = Extensible(2, 32, 24, 0x3, KSDATAFORMAT_SUBTYPE_PCM);
    const auto format = PulseFormatFromWave(&wave, sizeof wave);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->sampleSpec.format, PA_SAMPLE_S32LE);
}

TEST(PulseFormat, UsesTheDefaultOrderWithoutAMask)
{
    // Plain PCM with no mask still gets eight positions, with centre third and LFE fourth.
    const auto wave = Wave(WAVE_FORMAT_PCM, 8, 48000, 16);
    const auto format = PulseFormatFromWave(&wave, sizeof wave);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->map.channels, 8);
    EXPECT_EQ(format->map.map[2], PA_CHANNEL_POSITION_FRONT_CENTER);
    EXPECT_EQ(format->map.map[3], PA_CHANNEL_POSITION_LFE);
}

TEST(BasicAudioGains, ConvertsHundredthsOfADecibelToAmplitude)
{
    // The gain is 10^(value/2000): -602 gives 10^-0.301, about 0.4999, and -2000 gives exactly
    // 0.1. At -10000 the result is exactly 0, not 10^-5.
    EXPECT_DOUBLE_EQ(GainsFromBasicAudio(0, 0).all, 1.0);
    EXPECT_NEAR(GainsFromBasicAudio(-602, 0).all, 0.5, 0.001);
    EXPECT_NEAR(GainsFromBasicAudio(-2000, 0).all, 0.1, 1e-9);
    EXPECT_EQ(GainsFromBasicAudio(-10000, 0).all, 0.0);
}

TEST(BasicAudioGains, BalanceAttenuatesOneSide)
{
    // A positive balance cuts the left side: 1000 gives 10^-0.5, about 0.316, while the right
    // stays at 1. A balance of -10000 silences the right side completely.
    const auto right = GainsFromBasicAudio(0, 1000);
    EXPECT_NEAR(right.left, std::pow(10.0, -0.5), 1e-9);
    EXPECT_EQ(right.right, 1.0);
    const auto leftOnly = GainsFromBasicAudio(0, -10000);
    EXPECT_EQ(leftOnly.left, 1.0);
    EXPECT_EQ(leftOnly.right, 0.0);
}

}  // namespace
