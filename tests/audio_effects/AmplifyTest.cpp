// The fixed amplifier: integer scaling that truncates and saturates, float scaling unclamped,
// one volume for all channels or one per channel.
#include "audio/dspAmplify.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Lays the values' bytes end to end in host order, so the multi-byte cases use the host's byte
// order.
template <class T>
std::vector<uint8_t> Bytes(std::initializer_list<T> values)
{
    std::vector<uint8_t> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

// input and expected are the raw bytes of two-channel audio at the given width. volume is in units
// where 10000 leaves a sample unchanged, the default that the ten-channel test below reads back.
struct ScaleCase {
    const char* name;
    int32_t bits;
    bool isFloat;
    int32_t volume;
    std::vector<uint8_t> input;
    std::vector<uint8_t> expected;
};

class AmplifyScale : public testing::TestWithParam<ScaleCase> {};

// Only channel 0's volume is set, yet every sample scales by it, because the default mode shares
// one volume across all channels. The amplifier must be enabled, or Process leaves the buffer
// alone.
TEST_P(AmplifyScale, ScalesEverySampleByChannelZerosVolume)
{
    const ScaleCase& c = GetParam();
    ComPtr<TDCAmplify> amplify = MakeCom<TDCAmplify>();
    amplify->SetVolume(0, c.volume);
    amplify->Enable(true);
    std::vector<uint8_t> buffer = c.input;
    amplify->Process(buffer.data(), static_cast<int32_t>(buffer.size()), c.isFloat, 2, c.bits);
    EXPECT_EQ(buffer, c.expected);
}

// Unsigned 8-bit samples are offset by 128. So 140 becomes 12, doubles to 24 and gives 152, while
// 0 becomes -128, doubles to -256 and saturates to 0. Halving truncates toward zero: 125 gives
// -1.5, which becomes -1, i.e. 127. In the wrapping case, 32767 × 100000 = 3276700000 wraps to
// -1018267296, and dividing by 10000 saturates to -32768. The 24-bit bytes 0xFD 0xFF 0xFF are -3,
// and 0x100000 halves to 0x080000. Doubling INT32_MIN saturates to -2147483647. Float 0.5 × 3
// stays 1.5.
INSTANTIATE_TEST_SUITE_P(
    Formats, AmplifyScale,
    testing::Values(ScaleCase{"U8Saturates", 8, false, 20000, {0, 255, 128, 140}, {0, 255, 128, 152}},
                    ScaleCase{"U8TruncatesTowardZero", 8, false, 5000, {125, 131}, {127, 129}},
                    ScaleCase{"S16Saturates", 16, false, 20000, Bytes<int16_t>({32767, -32768, 100, -100}),
                              Bytes<int16_t>({32767, -32768, 200, -200})},
                    ScaleCase{"S16HalvesTowardZero", 16, false, 5000, Bytes<int16_t>({-3, 3, -4, 5}),
                              Bytes<int16_t>({-1, 1, -2, 2})},
                    // The product of a 16-bit sample is 32-bit arithmetic: it wraps before the division.
                    ScaleCase{"S16ProductWrapsIn32Bits", 16, false, 100000, Bytes<int16_t>({32767, 1}),
                              Bytes<int16_t>({-32768, 10})},
                    ScaleCase{"S24Saturates",
                              24,
                              false,
                              20000,
                              {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80},
                              {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80}},
                    ScaleCase{"S24HalvesTowardZero",
                              24,
                              false,
                              5000,
                              {0xFD, 0xFF, 0xFF, 0x00, 0x00, 0x10},
                              {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x08}},
                    ScaleCase{"S32Saturates", 32, false, 20000, Bytes<int32_t>({2147483647, -2147483647 - 1}),
                              Bytes<int32_t>({2147483647, -2147483647})},
                    ScaleCase{"S32HalvesTowardZero", 32, false, 5000, Bytes<int32_t>({-3, 2000000001}),
                              Bytes<int32_t>({-1, 1000000000})},
                    ScaleCase{"FloatIsNotClamped", 32, true, 30000, Bytes<float>({0.5f, -0.25f}),
                              Bytes<float>({1.5f, -0.75f})}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChannelCase {
    const char* name;
    // When true, each channel uses its own volume instead of channel 0's volume for all.
    bool seperate;
    int32_t channels;
    std::vector<int16_t> input;
    std::vector<int16_t> expected;
};

class AmplifyChannels : public testing::TestWithParam<ChannelCase> {};

// Channel c has volume 10000 × (c + 1) ÷ 2, so channel 0 halves and channel 1 keeps.
TEST_P(AmplifyChannels, SeperateGivesEachChannelItsOwnVolume)
{
    const ChannelCase& c = GetParam();
    ComPtr<TDCAmplify> amplify = MakeCom<TDCAmplify>();
    for (uint32_t channel = 0; channel < 10; ++channel)
        amplify->set_Volume(channel, static_cast<int32_t>(5000 * (channel + 1)));
    // Uses the interface setters that take kDCTrue or kDCFalse, while the scaling test uses Enable
    // and SetVolume.
    amplify->set_Seperate(c.seperate ? kDCTrue : kDCFalse);
    amplify->set_Enabled(kDCTrue);
    std::vector<int16_t> samples = c.input;
    amplify->Process(reinterpret_cast<uint8_t*>(samples.data()), static_cast<int32_t>(samples.size() * 2), false,
                     c.channels, 16);
    EXPECT_EQ(samples, c.expected);
}

// In shared mode, channel 0's volume of 5000 applies to all eleven channels. In separate mode, the
// eleventh channel (index 10) has volume 0, since no volume is stored past index 9, so it comes
// out silent.
INSTANTIATE_TEST_SUITE_P(
    Modes, AmplifyChannels,
    testing::Values(ChannelCase{"SharedStereo", false, 2, {100, 100, 100, 100}, {50, 50, 50, 50}},
                    ChannelCase{"SeperateStereo", true, 2, {100, 100, 100, 100}, {50, 100, 50, 100}},
                    ChannelCase{"SharedEleventhChannel", false, 11, std::vector<int16_t>(11, 100),
                                std::vector<int16_t>(11, 50)},
                    ChannelCase{"SeperateEleventhChannelIsSilenced",
                                true,
                                11,
                                std::vector<int16_t>(11, 100),
                                {50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Amplify, VolumesExistForTenChannels)
{
    ComPtr<TDCAmplify> amplify = MakeCom<TDCAmplify>();
    int32_t volume = -1;
    for (uint32_t channel = 0; channel < 10; ++channel) {
        ASSERT_EQ(amplify->get_Volume(channel, &volume), S_OK);
        EXPECT_EQ(volume, 10000) << channel;
    }
    // A negative volume is stored as given.
    EXPECT_EQ(amplify->set_Volume(3, -7), S_OK);
    EXPECT_EQ(amplify->GetVolume(3), -7);
    // Setting channel 10 reports S_OK but stores nothing, so reading it back gives 0.
    EXPECT_EQ(amplify->set_Volume(10, 5), S_OK);
    ASSERT_EQ(amplify->get_Volume(10, &volume), S_OK);
    EXPECT_EQ(volume, 0);
    // A null output pointer is refused with E_POINTER.
    EXPECT_EQ(amplify->get_Volume(0, nullptr), E_POINTER);
}

// Enable is never called, so the amplifier starts disabled and the doubling volume has no effect.
TEST(Amplify, DisabledLeavesTheBufferAlone)
{
    ComPtr<TDCAmplify> amplify = MakeCom<TDCAmplify>();
    amplify->SetVolume(0, 20000);
    std::vector<int16_t> samples{100, -100};
    amplify->Process(reinterpret_cast<uint8_t*>(samples.data()), 4, false, 2, 16);
    EXPECT_EQ(samples, (std::vector<int16_t>{100, -100}));
}

}  // namespace
