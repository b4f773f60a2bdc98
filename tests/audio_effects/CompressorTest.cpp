// The RMS compressor: settings, window length, steady-state levels in every sample format.
#include "audio/dspCompressor.h"
#include "platform/com/ComPtr.h"
#include "tests/audio_effects/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

namespace {

constexpr int32_t kRate = 44100;

// The engine's configuration: -22 dB threshold, 2:1, +8 dB make-up gain.
ComPtr<TDCCompressor> EngineCompressor()
{
    ComPtr<TDCCompressor> compressor = MakeCom<TDCCompressor>();
    compressor->set_ThresholdDB(-22.0f);
    compressor->set_GainDB(8.0f);
    compressor->set_Enabled(kDCTrue);
    return compressor;
}

using Getter = HRESULT (IDCCompressor::*)(float*);
using Setter = HRESULT (IDCCompressor::*)(float);

struct SettingCase {
    const char* name;
    Getter get;
    Setter set;
    float initial;
};

class CompressorSetting : public testing::TestWithParam<SettingCase> {};

TEST_P(CompressorSetting, StartsAtItsDefaultAndKeepsWhatIsSet)
{
    const SettingCase& c = GetParam();
    ComPtr<TDCCompressor> compressor = MakeCom<TDCCompressor>();
    float value = 0.0f;
    ASSERT_EQ((compressor.Get()->*c.get)(&value), S_OK);
    EXPECT_EQ(value, c.initial);
    // All four values are exact in binary, so the exact float comparison holds. Each setting
    // stores them as given, including 0 and negative values.
    for (float written : {-22.0f, 0.0f, 0.125f, 8.0f}) {
        ASSERT_EQ((compressor.Get()->*c.set)(written), S_OK);
        ASSERT_EQ((compressor.Get()->*c.get)(&value), S_OK);
        EXPECT_EQ(value, written);
    }
    EXPECT_EQ((compressor.Get()->*c.get)(nullptr), E_POINTER);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, CompressorSetting,
    testing::Values(SettingCase{"AttackTime", &IDCCompressor::get_AttackTime, &IDCCompressor::set_AttackTime, 0.05f},
                    SettingCase{"DecayTime", &IDCCompressor::get_DecayTime, &IDCCompressor::set_DecayTime, 0.5f},
                    SettingCase{"ThresholdDB", &IDCCompressor::get_ThresholdDB, &IDCCompressor::set_ThresholdDB,
                                -12.0f},
                    SettingCase{"Ratio", &IDCCompressor::get_Ratio, &IDCCompressor::set_Ratio, 2.0f},
                    SettingCase{"GainDB", &IDCCompressor::get_GainDB, &IDCCompressor::set_GainDB, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// peak is the sine's amplitude relative to full scale. expectedChangeDB is the output level minus
// the input level after settling.
struct LevelCase {
    const char* name;
    PcmFormat format;
    double peak;
    double expectedChangeDB;
};

class CompressorLevel : public testing::TestWithParam<LevelCase> {};

// Two seconds of a 1 kHz stereo sine; the level is measured over the last half second.
TEST_P(CompressorLevel, SettlesAtTheExpectedChange)
{
    const LevelCase& c = GetParam();
    constexpr int32_t kFrames = 2 * kRate;
    const std::vector<uint8_t> input = Encode(MakeSine(kFrames, 2, 1000.0, kRate, c.peak), c.format);
    // Process works in place on the copy, so the untouched input stays available for comparison.
    std::vector<uint8_t> output = input;
    EngineCompressor()->Process(output.data(), static_cast<int32_t>(output.size()), c.format.isFloat, 2, c.format.bits,
                                kRate);

    const std::vector<double> in = Decode(input, c.format);
    const std::vector<double> out = Decode(output, c.format);
    for (int32_t channel = 0; channel < 2; ++channel) {
        // Measurement starts at frame 66150 of 88200, i.e. kFrames × 3 / 4.
        const double change = LevelDB(out, 2, channel, kFrames * 3 / 4) - LevelDB(in, 2, channel, kFrames * 3 / 4);
        EXPECT_NEAR(change, c.expectedChangeDB, 0.1) << "channel " << channel;
    }
}

// Below the threshold the full +8 dB; at full scale 11 dB down and 8 dB up.
INSTANTIATE_TEST_SUITE_P(
    Formats, CompressorLevel,
    testing::Values(LevelCase{"Quiet16", {16, false}, 0.01, 8.0}, LevelCase{"Quiet24", {24, false}, 0.01, 8.0},
                    LevelCase{"Quiet32", {32, false}, 0.01, 8.0}, LevelCase{"QuietFloat", {32, true}, 0.01, 8.0},
                    LevelCase{"Full8", {8, false}, 1.0, -3.0}, LevelCase{"Full16", {16, false}, 1.0, -3.0},
                    LevelCase{"Full24", {24, false}, 1.0, -3.0}, LevelCase{"Full32", {32, false}, 1.0, -3.0},
                    LevelCase{"FullFloat", {32, true}, 1.0, -3.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Compressor, NothingLeavesAboveFullScale)
{
    ComPtr<TDCCompressor> compressor = MakeCom<TDCCompressor>();
    compressor->set_ThresholdDB(0.0f);
    compressor->set_GainDB(20.0f);
    compressor->set_Enabled(kDCTrue);
    // The 4410 stereo frames alternate -0.9 on the left and 1.5 on the right. With a 0 dB
    // threshold and +20 dB of gain they would go far past ±1, so the test shows that float output
    // is held within [-1, 1], unlike the fixed amplifier's float path.
    std::vector<float> samples(8820);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 2 ? 1.5f : -0.9f);
    compressor->Process(reinterpret_cast<uint8_t*>(samples.data()), static_cast<int32_t>(samples.size() * 4), true, 2,
                        32, kRate);
    EXPECT_LE(*std::max_element(samples.begin(), samples.end()), 1.0f);
    EXPECT_GE(*std::min_element(samples.begin(), samples.end()), -1.0f);
}

struct WindowCase {
    int32_t rate;
    int32_t length;
};

class CompressorWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(CompressorWindow, CoversTwoMillisecondsOfSamples)
{
    ComPtr<TDCCompressor> compressor = EngineCompressor();
    // Before the first Process the window holds 2 samples. The first call sizes it from the rate:
    // 44100 × 0.002 = 88.2 gives 88, 22050 gives 44.1 and so 44, and 100 Hz gives 0.2, which is
    // raised to 1.
    EXPECT_EQ(compressor->WindowLength(), 2);
    int16_t frame[2] = {1000, -1000};
    compressor->Process(reinterpret_cast<uint8_t*>(frame), sizeof frame, false, 2, 16, GetParam().rate);
    EXPECT_EQ(compressor->WindowLength(), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Rates, CompressorWindow,
                         testing::Values(WindowCase{44100, 88}, WindowCase{48000, 96}, WindowCase{22050, 44},
                                         WindowCase{96000, 192}, WindowCase{8000, 16}, WindowCase{100, 1}),
                         [](const auto& info) { return std::to_string(info.param.rate); });

// With instant attack and decay the output follows the RMS level alone, so it shows whether
// the loud samples of the previous rate are still in the ring.
ComPtr<TDCCompressor> InstantCompressor()
{
    ComPtr<TDCCompressor> compressor = MakeCom<TDCCompressor>();
    // A -40 dB threshold keeps both the 0.9 sine and the 0.05 sine above it, so both are
    // compressed.
    compressor->set_ThresholdDB(-40.0f);
    compressor->set_AttackTime(1e-9f);
    compressor->set_DecayTime(1e-9f);
    compressor->Enable(true);
    return compressor;
}

struct RateChangeCase {
    const char* name;
    int32_t nextRate;
    int32_t window;
    bool ringRestarts;
};

class CompressorRateChange : public testing::TestWithParam<RateChangeCase> {};

TEST_P(CompressorRateChange, NewWindowLengthRestartsTheRing)
{
    const RateChangeCase& c = GetParam();
    const PcmFormat format{16, false};
    ComPtr<TDCCompressor> used = InstantCompressor();
    // One tenth of a second of loud sine at 44100 Hz fills the 88-sample ring.
    std::vector<uint8_t> loud = Encode(MakeSine(4410, 2, 1000.0, 44100, 0.9), format);
    used->Process(loud.data(), static_cast<int32_t>(loud.size()), false, 2, 16, 44100);
    EXPECT_EQ(used->WindowLength(), 88);

    const std::vector<uint8_t> quiet = Encode(MakeSine(100, 2, 1000.0, c.nextRate, 0.05), format);
    std::vector<uint8_t> afterLoud = quiet;
    used->Process(afterLoud.data(), static_cast<int32_t>(afterLoud.size()), false, 2, 16, c.nextRate);
    EXPECT_EQ(used->WindowLength(), c.window);

    std::vector<uint8_t> fresh = quiet;
    InstantCompressor()->Process(fresh.data(), static_cast<int32_t>(fresh.size()), false, 2, 16, c.nextRate);
    // The output matches a fresh compressor only when the new rate changes the window length and
    // restarts the ring. At the same rate, the loud samples left in the ring make the output
    // differ.
    EXPECT_EQ(afterLoud == fresh, c.ringRestarts);
}

INSTANTIATE_TEST_SUITE_P(Rates, CompressorRateChange,
                         testing::Values(RateChangeCase{"To48000", 48000, 96, true},
                                         RateChangeCase{"Stays44100", 44100, 88, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The gain state and the RMS ring carry over, so the cut into buffers does not matter.
TEST(Compressor, BufferBoundariesDoNotChangeTheOutput)
{
    // 10000 quiet frames come before 10000 loud ones, so the gain moves across many piece
    // boundaries.
    std::vector<double> signal = MakeSine(10000, 2, 440.0, kRate, 0.02);
    const std::vector<double> loud = MakeSine(10000, 2, 440.0, kRate, 0.9);
    signal.insert(signal.end(), loud.begin(), loud.end());
    const std::vector<uint8_t> input = Encode(signal, {16, false});

    std::vector<uint8_t> whole = input;
    EngineCompressor()->Process(whole.data(), static_cast<int32_t>(whole.size()), false, 2, 16, kRate);

    std::vector<uint8_t> pieces = input;
    ComPtr<TDCCompressor> compressor = EngineCompressor();
    // 777 stereo 16-bit frames make 3108 bytes. The 80000-byte input splits into 25 full pieces
    // and a 2300-byte tail, each holding whole frames.
    constexpr int32_t kPiece = 777 * 2 * 2;
    for (int32_t offset = 0; offset < static_cast<int32_t>(pieces.size()); offset += kPiece) {
        const int32_t size = std::min<int32_t>(kPiece, static_cast<int32_t>(pieces.size()) - offset);
        compressor->Process(pieces.data() + offset, size, false, 2, 16, kRate);
    }
    EXPECT_EQ(pieces, whole);
    // Makes sure the match is not empty: the compressor must actually have changed the signal.
    EXPECT_NE(whole, input);
}

TEST(Compressor, UnityGainMakesTheLowest32BitSampleSymmetric)
{
    ComPtr<TDCCompressor> compressor = MakeCom<TDCCompressor>();
    compressor->Enable(true);
    int32_t sample = INT32_MIN;
    compressor->Process(reinterpret_cast<uint8_t*>(&sample), sizeof sample, false, 1, 32, kRate);
    // With default settings, a lone INT32_MIN sample leaves as -2147483647, the same lower bound
    // that the sample helpers' Clamp32 is tested for.
    EXPECT_EQ(sample, -2147483647);
}

TEST(Compressor, DisabledLeavesTheBufferAlone)
{
    ComPtr<TDCCompressor> compressor = EngineCompressor();
    // The settings stay configured, but set_Enabled(kDCFalse) turns processing off, so the 24-bit
    // buffer comes back unchanged byte for byte.
    compressor->set_Enabled(kDCFalse);
    const std::vector<uint8_t> input = Encode(MakeSine(1000, 2, 1000.0, kRate, 0.01), {24, false});
    std::vector<uint8_t> buffer = input;
    compressor->Process(buffer.data(), static_cast<int32_t>(buffer.size()), false, 2, 24, kRate);
    EXPECT_EQ(buffer, input);
}

// The control thread changes settings while the streaming thread processes, without a lock.
TEST(Compressor, SettingsChangeWhileProcessing)
{
    ComPtr<TDCCompressor> compressor = EngineCompressor();
    std::thread control([&] {
        // Cycles the threshold, gain, attack, decay and enabled flag, disabling on every third
        // iteration while the main thread keeps processing.
        for (int i = 0; i < 200; ++i) {
            compressor->set_ThresholdDB(-22.0f - i % 10);
            compressor->set_GainDB(8.0f + i % 4);
            compressor->set_AttackTime(0.01f + 0.001f * i);
            compressor->set_DecayTime(0.5f - 0.001f * i);
            compressor->set_Enabled(i % 3 ? kDCTrue : kDCFalse);
        }
    });
    std::vector<float> samples(1024);
    for (int pass = 0; pass < 200; ++pass) {
        // The buffer is refilled on each pass because Process rewrites it in place. The values
        // span -0.75 to 0.75.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 7) * 0.25f - 0.75f;
        compressor->Process(reinterpret_cast<uint8_t*>(samples.data()), static_cast<int32_t>(samples.size() * 4), true,
                            2, 32, kRate);
        // Only the upper bound is checked, whatever mix of settings the pass saw.
        EXPECT_LE(*std::max_element(samples.begin(), samples.end()), 1.0f);
    }
    // Joining before the test returns keeps the control thread from using the compressor after it
    // goes out of scope.
    control.join();
}

}  // namespace
