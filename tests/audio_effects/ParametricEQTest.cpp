// The parametric equalizer: the set gain at the centre frequency, unity far from it, one section
// per channel or channel 0's for all.
#include "audio/dspParametricEQ.h"
#include "platform/com/ComPtr.h"
#include "tests/audio_effects/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The rate passed to every Process call and used to generate the sines.
constexpr int32_t kRate = 44100;
// Half a second: 22050 frames.
constexpr int32_t kFrames = kRate / 2;

// Sets one channel's section. The return codes are not checked.
void Configure(TDCParametricEQ& eq, uint32_t channel, float frequency, float gainDB, float q)
{
    eq.set_Frequency(channel, frequency);
    eq.set_Gain(channel, gainDB);
    eq.set_Q(channel, q);
}

// Process rewrites the buffer in place. The length is in bytes, and the float flag, bit depth and
// channel count describe how the bytes are laid out.
void Filter(TDCParametricEQ& eq, std::vector<uint8_t>& buffer, PcmFormat format, int32_t channels)
{
    eq.Process(buffer.data(), static_cast<int32_t>(buffer.size()), format.isFloat, channels, format.bits, kRate);
}

// Level change in dB of each channel for a sine at `probe`, measured over the last quarter.
std::vector<double> ChangeDB(TDCParametricEQ& eq, double probe, PcmFormat format, int32_t channels)
{
    // A peak of 0.2 keeps even the 9 dB boost at about 0.2 × 2.82 ≈ 0.56, below full scale. This
    // way saturation cannot bias the measured level.
    const std::vector<uint8_t> input = Encode(MakeSine(kFrames, channels, probe, kRate, 0.2), format);
    std::vector<uint8_t> output = input;
    Filter(eq, output, format, channels);
    const std::vector<double> in = Decode(input, format);
    const std::vector<double> out = Decode(output, format);
    std::vector<double> changes;
    // Levels are taken from frame 22050 × 3 / 4 = 16537 onward, which leaves out the start-up
    // transient. The output dB minus the input dB is the gain.
    for (int32_t c = 0; c < channels; ++c)
        changes.push_back(LevelDB(out, channels, c, kFrames * 3 / 4) - LevelDB(in, channels, c, kFrames * 3 / 4));
    return changes;
}

// One probe: a PCM format, a section gain and Q around a fixed 1 kHz centre, the sine frequency,
// and the expected change, allowed within 0.05 dB.
struct ResponseCase {
    const char* name;
    PcmFormat format;
    float gainDB;
    float q;
    double probe;
    double expectedDB;
};

class ParametricEQResponse : public testing::TestWithParam<ResponseCase> {};

TEST_P(ParametricEQResponse, GainAtTheCentreUnityFarAway)
{
    const ResponseCase& c = GetParam();
    ComPtr<TDCParametricEQ> eq = MakeCom<TDCParametricEQ>();
    // Only channel 0 is configured, yet both measured channels must change. With Seperate left at
    // its default of false, channel 1 uses channel 0's section.
    Configure(*eq, 0, 1000.0f, c.gainDB, c.q);
    eq->Enable(true);
    for (double change : ChangeDB(*eq, c.probe, c.format, 2)) EXPECT_NEAR(change, c.expectedDB, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Probes, ParametricEQResponse,
                         testing::Values(ResponseCase{"BoostAtCentreFloat", {32, true}, 6.0f, 2.0f, 1000.0, 6.0},
                                         ResponseCase{"CutAtCentre16", {16, false}, -12.0f, 2.0f, 1000.0, -12.0},
                                         ResponseCase{"BoostAtCentre24", {24, false}, 9.0f, 1.0f, 1000.0, 9.0},
                                         ResponseCase{"BoostAtCentre32", {32, false}, 3.0f, 0.7f, 1000.0, 3.0},
                                         ResponseCase{"BoostAtCentre8", {8, false}, 6.0f, 2.0f, 1000.0, 6.0},
                                         ResponseCase{"UnityFarBelow", {32, true}, 12.0f, 4.0f, 50.0, 0.0},
                                         ResponseCase{"UnityFarAbove", {16, false}, 12.0f, 4.0f, 15000.0, 0.0},
                                         ResponseCase{"FlatAtZeroGain", {24, false}, 0.0f, 2.0f, 1000.0, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Expected dB change per channel, indexed by channel number.
struct ChannelCase {
    const char* name;
    bool seperate;
    std::vector<double> expectedDB;
};

class ParametricEQChannels : public testing::TestWithParam<ChannelCase> {};

// Channel 0 boosts 1 kHz by 6 dB, channel 1 cuts it by 6 dB.
TEST_P(ParametricEQChannels, SeperateGivesEachChannelItsOwnSection)
{
    const ChannelCase& c = GetParam();
    ComPtr<TDCParametricEQ> eq = MakeCom<TDCParametricEQ>();
    Configure(*eq, 0, 1000.0f, 6.0f, 2.0f);
    Configure(*eq, 1, 1000.0f, -6.0f, 2.0f);
    // In shared mode both channels use channel 0's +6 dB. In separate mode channel 1 uses its own
    // -6 dB.
    eq->set_Seperate(c.seperate ? kDCTrue : kDCFalse);
    eq->set_Enabled(kDCTrue);
    const std::vector<double> changes = ChangeDB(*eq, 1000.0, {16, false}, 2);
    // Sizes are checked first so the indexed loop below stays in range.
    ASSERT_EQ(changes.size(), c.expectedDB.size());
    for (size_t i = 0; i < changes.size(); ++i) EXPECT_NEAR(changes[i], c.expectedDB[i], 0.05) << "channel " << i;
}

INSTANTIATE_TEST_SUITE_P(Modes, ParametricEQChannels,
                         testing::Values(ChannelCase{"Shared", false, {6.0, 6.0}},
                                         ChannelCase{"Seperate", true, {6.0, -6.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PassCase {
    const char* name;
    float frequency;
    float q;
};

class ParametricEQUnusable : public testing::TestWithParam<PassCase> {};

TEST_P(ParametricEQUnusable, SectionPassesTheSignalUnchanged)
{
    ComPtr<TDCParametricEQ> eq = MakeCom<TDCParametricEQ>();
    // A 12 dB gain would clearly alter the sine, so byte-exact equality shows that the section was
    // skipped entirely.
    Configure(*eq, 0, GetParam().frequency, 12.0f, GetParam().q);
    eq->Enable(true);
    // 4410 frames is 0.1 s at 44100 Hz.
    const std::vector<uint8_t> input = Encode(MakeSine(4410, 2, 1000.0, kRate, 0.5), {16, false});
    std::vector<uint8_t> buffer = input;
    Filter(*eq, buffer, {16, false}, 2);
    EXPECT_EQ(buffer, input);
}

INSTANTIATE_TEST_SUITE_P(Settings, ParametricEQUnusable,
                         testing::Values(PassCase{"AtHalfTheRate", 22050.0f, 1.0f},
                                         PassCase{"BeyondHalfTheRate", 30000.0f, 1.0f},
                                         PassCase{"ZeroFrequency", 0.0f, 1.0f}, PassCase{"ZeroQ", 1000.0f, 0.0f},
                                         PassCase{"NegativeQ", 1000.0f, -2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// An impulse filtered by a new object is the reference. The same impulse after a sine must differ,
// because history is carried over, and after Flush it must match exactly.
TEST(ParametricEQ, FlushForgetsTheHistory)
{
    const PcmFormat format{32, true};
    std::vector<double> impulse(64, 0.0);
    impulse[0] = 0.5;
    // Builds identically configured filters, so the fresh one and the used one differ only in what
    // they have processed.
    auto configured = [] {
        ComPtr<TDCParametricEQ> eq = MakeCom<TDCParametricEQ>();
        Configure(*eq, 0, 2000.0f, 9.0f, 3.0f);
        eq->Enable(true);
        return eq;
    };

    ComPtr<TDCParametricEQ> fresh = configured();
    std::vector<uint8_t> expected = Encode(impulse, format);
    Filter(*fresh, expected, format, 1);

    ComPtr<TDCParametricEQ> used = configured();
    std::vector<uint8_t> before = Encode(MakeSine(64, 1, 2000.0, kRate, 0.5), format);
    Filter(*used, before, format, 1);
    std::vector<uint8_t> unflushed = Encode(impulse, format);
    Filter(*used, unflushed, format, 1);
    // Without this difference, the later equality would say nothing about Flush.
    EXPECT_NE(unflushed, expected);

    // before was already filtered in place, so this feeds it through again. Only the state it
    // leaves behind matters.
    Filter(*used, before, format, 1);
    used->Flush();
    std::vector<uint8_t> flushed = Encode(impulse, format);
    Filter(*used, flushed, format, 1);
    EXPECT_EQ(flushed, expected);
}

TEST(ParametricEQ, FloatOutputStaysWithinFullScale)
{
    ComPtr<TDCParametricEQ> eq = MakeCom<TDCParametricEQ>();
    // A full-scale sine boosted by 12 dB at its centre would peak near 4, so the float output must
    // hit the clamp.
    Configure(*eq, 0, 1000.0f, 12.0f, 1.0f);
    eq->Enable(true);
    std::vector<uint8_t> buffer = Encode(MakeSine(4410, 1, 1000.0, kRate, 1.0), {32, true});
    Filter(*eq, buffer, {32, true}, 1);
    const std::vector<double> out = Decode(buffer, {32, true});
    // Exact equality: the peaks must land on exactly ±1, not merely near them.
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 1.0);
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), -1.0);
}

TEST(ParametricEQ, ChannelsAboveTheTenthPassUntouched)
{
    ComPtr<TDCParametricEQ> eq = MakeCom<TDCParametricEQ>();
    Configure(*eq, 0, 1000.0f, 12.0f, 1.0f);
    eq->Enable(true);
    // Eleven channels, so index 10 is the first one past the ten handled.
    constexpr int32_t kChannels = 11;
    const std::vector<uint8_t> input = Encode(MakeSine(1000, kChannels, 1000.0, kRate, 0.1), {16, false});
    std::vector<uint8_t> buffer = input;
    Filter(*eq, buffer, {16, false}, kChannels);
    for (size_t frame = 0; frame < 1000; ++frame) {
        // Byte offset of channel 10 in 16-bit interleaved frames: (frame × 11 + 10) × 2, so frame
        // 1 gives 42.
        const size_t at = (frame * kChannels + 10) * 2;
        EXPECT_TRUE(std::equal(&buffer[at], &buffer[at + 2], &input[at])) << frame;
    }
    // The whole buffer must still change, which shows the lower channels were processed.
    EXPECT_NE(buffer, input);
}

TEST(ParametricEQ, DisabledLeavesTheBufferAlone)
{
    // The section is configured but never enabled, and 8-bit data must come back byte for byte.
    ComPtr<TDCParametricEQ> eq = MakeCom<TDCParametricEQ>();
    Configure(*eq, 0, 1000.0f, 12.0f, 1.0f);
    const std::vector<uint8_t> input = Encode(MakeSine(1000, 2, 1000.0, kRate, 0.1), {8, false});
    std::vector<uint8_t> buffer = input;
    Filter(*eq, buffer, {8, false}, 2);
    EXPECT_EQ(buffer, input);
}

using Getter = HRESULT (IDCParametricEQ::*)(uint32_t, float*);
using Setter = HRESULT (IDCParametricEQ::*)(uint32_t, float);

// A per-channel float setting and the default every channel starts with.
struct SettingCase {
    const char* name;
    Getter get;
    Setter set;
    float initial;
};

class ParametricEQSetting : public testing::TestWithParam<SettingCase> {};

TEST_P(ParametricEQSetting, KeptPerChannelForTenChannels)
{
    const SettingCase& c = GetParam();
    ComPtr<TDCParametricEQ> eq = MakeCom<TDCParametricEQ>();
    // -1 matches no default, so it acts as a sentinel for an unwritten output.
    float value = -1.0f;
    // Each of channels 0–9 starts at the default and then gets its own value, 100 + channel, so
    // any crosstalk between channels shows up in the second loop.
    for (uint32_t channel = 0; channel < 10; ++channel) {
        ASSERT_EQ((eq.Get()->*c.get)(channel, &value), S_OK);
        EXPECT_EQ(value, c.initial);
        ASSERT_EQ((eq.Get()->*c.set)(channel, 100.0f + channel), S_OK);
    }
    for (uint32_t channel = 0; channel < 10; ++channel) {
        ASSERT_EQ((eq.Get()->*c.get)(channel, &value), S_OK);
        EXPECT_EQ(value, 100.0f + channel);
    }
    // Channel 10 is past the ten stored. The set still returns S_OK, and the get returns S_OK with
    // 0.0f rather than the 5 just written.
    ASSERT_EQ((eq.Get()->*c.set)(10, 5.0f), S_OK);
    ASSERT_EQ((eq.Get()->*c.get)(10, &value), S_OK);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ((eq.Get()->*c.get)(0, nullptr), E_POINTER);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ParametricEQSetting,
    testing::Values(SettingCase{"Frequency", &IDCParametricEQ::get_Frequency, &IDCParametricEQ::set_Frequency, 1000.0f},
                    SettingCase{"Gain", &IDCParametricEQ::get_Gain, &IDCParametricEQ::set_Gain, 0.0f},
                    SettingCase{"Q", &IDCParametricEQ::get_Q, &IDCParametricEQ::set_Q, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
