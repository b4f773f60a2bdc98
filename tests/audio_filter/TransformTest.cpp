// Buffers through TDCDSPFilter::Transform: copies, bit streams, times, delay, callback, effects.
#include "audio/DSFilter.h"
#include "tests/audio_filter/AudioTypes.h"
#include "tests/audio_filter/EngineChain.h"
#include "tests/audio_filter/PCMRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Times are in 100 ns units: the buffer runs from 1 s to 1.02 s.
constexpr REFERENCE_TIME kStart = 10'000'000;
constexpr REFERENCE_TIME kStop = 10'200'000;

// Sets up a filter with its engine chain, accepts the input type and starts streaming, so
// Transform can be called without a graph.
struct Dsp {
    ComPtr<TDCDSPFilter> filter = MakeCom<TDCDSPFilter>();
    // Relies on the declaration order: filter is constructed first, so filter.Get() is valid here.
    EngineChain chain = EngineChain::Build(filter.Get());

    explicit Dsp(const AudioFormat& format)
    {
        const AM_MEDIA_TYPE type = AudioType(format);
        EXPECT_EQ(filter->CheckInputType(&type), S_OK);
        EXPECT_EQ(filter->StartStreaming(), S_OK);
    }
    // Runs one buffer through; the input is not marked as a sync point.
    HRESULT Run(SamplePair& pair, const std::vector<uint8_t>& data)
    {
        pair.Load(data, kStart, kStop);
        // The input is left unmarked so the tests can show the output is marked as a sync point
        // regardless.
        pair.in->SetSyncPoint(false);
        return filter->Transform(pair.in.Get(), pair.out.Get());
    }
    // Every kind that has an effect, each enabled.
    void EnableEveryEffect()
    {
        // Adds an amplifier and a parametric equalizer to the chain, then enables every filter the
        // count reports, including the chain's own ones.
        filter->set_AddFilter(-1, ftAmplify);
        filter->set_AddFilter(-1, ftParametricEQ);
        int32_t count = 0;
        filter->get_FilterCount(&count);
        for (int32_t i = 0; i < count; ++i) filter->set_EnableFilter(i, 1);
    }
};

struct FormatCase {
    const char* name;
    AudioFormat format;
};

// Only the sample size, tag, subtype and extensible sub-format are set; every other field keeps
// AudioFormat's default. The compressor test overrides the rate afterwards.
AudioFormat Format(uint16_t bits, uint16_t tag = WAVE_FORMAT_PCM, GUID subtype = MEDIASUBTYPE_PCM,
                   GUID subFormat = GUID_NULL)
{
    AudioFormat f;
    f.bits = bits;
    f.tag = tag;
    f.subtype = subtype;
    f.extensibleSubFormat = subFormat;
    return f;
}

// The extensible float case sets both the subtype and the WAVEFORMATEXTENSIBLE sub-format to IEEE
// float.
const FormatCase kPcmFormats[] = {
    {"pcm8", Format(8)},
    {"pcm16", Format(16)},
    {"pcm24", Format(24)},
    {"pcm32", Format(32)},
    {"float", Format(32, WAVE_FORMAT_IEEE_FLOAT, MEDIASUBTYPE_IEEE_FLOAT)},
    {"extensible_float", Format(32, WAVE_FORMAT_EXTENSIBLE, MEDIASUBTYPE_IEEE_FLOAT, KSDATAFORMAT_SUBTYPE_IEEE_FLOAT)},
};

std::string CaseName(const testing::TestParamInfo<FormatCase>& info) { return info.param.name; }

// Float data must be finite numbers for a meaningful comparison: quiet floats in [-0.5, 0.5).
std::vector<uint8_t> TestSignal(const AudioFormat& format, size_t bytes)
{
    std::vector<uint8_t> data = NoiseBytes(bytes);
    // Each 4-byte group is rewritten from its first byte: 0 gives -0.5 and 255 gives 255/256 - 0.5
    // = 0.49609375. Bytes past the last whole group stay noise.
    if (format.subtype == MEDIASUBTYPE_IEEE_FLOAT)
        for (size_t i = 0; i + 4 <= bytes; i += 4) {
            const float value = float(data[i]) / 256.0f - 0.5f;
            std::memcpy(&data[i], &value, 4);
        }
    return data;
}

class DisabledChain : public testing::TestWithParam<FormatCase> {};

// With the chain disabled, three buffers in a row come out byte for byte equal to the input, with
// the same times and marked as a sync point, so nothing builds up between buffers.
TEST_P(DisabledChain, OutputEqualsInputWithTheSameTimesAsASyncPoint)
{
    Dsp dsp(GetParam().format);
    for (int buffer = 0; buffer < 3; ++buffer) {
        SamplePair pair;
        const auto data = TestSignal(GetParam().format, 9600);
        ASSERT_EQ(dsp.Run(pair, data), S_OK);
        EXPECT_EQ(pair.Output(), data);
        REFERENCE_TIME start = 0, stop = 0;
        ASSERT_EQ(pair.out->GetTime(&start, &stop), S_OK);
        EXPECT_EQ(start, kStart);
        EXPECT_EQ(stop, kStop);
        EXPECT_EQ(pair.out->IsSyncPoint(), S_OK);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DisabledChain, testing::ValuesIn(kPcmFormats), CaseName);

class EnabledChain : public testing::TestWithParam<FormatCase> {};

// The counterpart of the bit-stream cases: the same chain does change audio.
TEST_P(EnabledChain, ChangesAudio)
{
    // With every effect on, the length stays 9600 bytes but the content must differ.
    Dsp dsp(GetParam().format);
    dsp.EnableEveryEffect();
    SamplePair pair;
    const auto data = TestSignal(GetParam().format, 9600);
    ASSERT_EQ(dsp.Run(pair, data), S_OK);
    EXPECT_EQ(pair.out->GetActualDataLength(), int32_t(data.size()));
    EXPECT_NE(pair.Output(), data);
}

INSTANTIATE_TEST_SUITE_P(Table, EnabledChain, testing::ValuesIn(kPcmFormats), CaseName);

// Bit streams are recognized either by the AC-3 S/PDIF subtype or by one of four format tags on a
// plain PCM subtype.
const FormatCase kBitStreams[] = {
    {"ac3_spdif_subtype", Format(16, WAVE_FORMAT_PCM, MEDIASUBTYPE_DOLBY_AC3_SPDIF)},
    {"ac3_spdif_tag", Format(16, WAVE_FORMAT_DOLBY_AC3_SPDIF)},
    {"raw_ac3_tag", Format(16, WAVE_FORMAT_RAW_AC3)},
    {"dts_tag", Format(16, WAVE_FORMAT_DTS)},
    {"raw_dts_tag", Format(16, WAVE_FORMAT_RAW_DTS)},
};

class BitStreams : public testing::TestWithParam<FormatCase> {};

// With every effect on, bit-stream data passes unchanged, and the PCM callback never sees it.
TEST_P(BitStreams, PassUntouchedWithEveryEffectEnabled)
{
    Dsp dsp(GetParam().format);
    dsp.EnableEveryEffect();
    const auto recorder = MakeCom<PCMRecorder>();
    recorder->keepBytes = 0;
    dsp.filter->set_CallBackPCM(recorder.Get());
    SamplePair pair;
    const auto data = NoiseBytes(6144, 7);
    ASSERT_EQ(dsp.Run(pair, data), S_OK);
    EXPECT_EQ(pair.Output(), data);
    EXPECT_TRUE(recorder->seen.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, BitStreams, testing::ValuesIn(kBitStreams), CaseName);

// The shift is the delay in 100 ns units: -500 ms gives -5'000'000 and 250 ms gives 2'500'000.
struct DelayCase {
    const char* name;
    int32_t enabled;
    int32_t delayMs;
    REFERENCE_TIME shift;
};

class Delay : public testing::TestWithParam<DelayCase> {};

// Start and stop move by the same amount. A switched-off delay ignores its value, and a zero delay
// moves nothing.
TEST_P(Delay, ShiftsBothTimes)
{
    Dsp dsp(Format(16));
    dsp.filter->set_EnableDelay(GetParam().enabled);
    dsp.filter->set_Delay(GetParam().delayMs);
    SamplePair pair;
    ASSERT_EQ(dsp.Run(pair, NoiseBytes(4000)), S_OK);
    REFERENCE_TIME start = 0, stop = 0;
    ASSERT_EQ(pair.out->GetTime(&start, &stop), S_OK);
    EXPECT_EQ(start, kStart + GetParam().shift);
    EXPECT_EQ(stop, kStop + GetParam().shift);
}

INSTANTIATE_TEST_SUITE_P(Table, Delay,
                         testing::Values(DelayCase{"earlier", 1, -500, -5'000'000},
                                         DelayCase{"later", 1, 250, 2'500'000}, DelayCase{"switched_off", 0, -500, 0},
                                         DelayCase{"zero", 1, 0, 0}),
                         [](const testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

// The compressor is enabled so the output differs from the input; that makes it visible whether
// the callback saw the buffer before or after the chain.
TEST(Callback, BeforeTheChainSeesTheInputAfterItTheProcessedBuffer)
{
    for (const bool before : {true, false}) {
        Dsp dsp(Format(16));
        dsp.chain.COMP->set_Enabled(1);
        const auto recorder = MakeCom<PCMRecorder>();
        dsp.filter->set_CallBackPCM(recorder.Get());
        dsp.filter->set_PCMDataBeforeMainDSP(before ? 1 : 0);
        SamplePair pair;
        const auto data = NoiseBytes(4000);
        ASSERT_EQ(dsp.Run(pair, data), S_OK);
        if (before) EXPECT_EQ(recorder->seen, data);
        else EXPECT_EQ(recorder->seen, pair.Output());
        EXPECT_NE(pair.Output(), data);
    }
}

// The recorder keeps 1764 bytes, so the output shrinks to that length. The stop time becomes the
// start plus 10 ms (100'000 units), and the media stop is set to the media start plus the same
// 100'000.
TEST(Callback, AShorterBufferGetsAStopTimeOfItsLength)
{
    Dsp dsp(Format(16));
    const auto recorder = MakeCom<PCMRecorder>();
    recorder->keepBytes = 1764;  // 441 stereo frames: 10 ms at 44.1 kHz
    dsp.filter->set_CallBackPCM(recorder.Get());
    SamplePair pair;
    const int64_t mediaStart = 1000, mediaStop = 5000;
    pair.in->SetMediaTime(&mediaStart, &mediaStop);
    ASSERT_EQ(dsp.Run(pair, NoiseBytes(4000)), S_OK);
    EXPECT_EQ(pair.out->GetActualDataLength(), 1764);
    REFERENCE_TIME start = 0, stop = 0;
    pair.out->GetTime(&start, &stop);
    EXPECT_EQ(start, kStart);
    EXPECT_EQ(stop, kStart + 100'000);
    int64_t mediaOutStart = 0, mediaOutStop = 0;
    ASSERT_EQ(pair.out->GetMediaTime(&mediaOutStart, &mediaOutStop), S_OK);
    EXPECT_EQ(mediaOutStart, mediaStart);
    EXPECT_EQ(mediaOutStop, mediaStart + 100'000);
}

// Even with a maximum of 1'000'000 and an attack of 1, a constant quiet buffer comes out
// unchanged.
TEST(EngineChain, TheDynamicAmplifierLeavesAudioAsItIs)
{
    Dsp dsp(Format(16));
    dsp.filter->set_EnableFilter(1, 1);
    dsp.chain.AMP->set_MaxAmplification(1'000'000);
    dsp.chain.AMP->set_AttackTime(1);
    SamplePair pair;
    const auto quiet = std::vector<uint8_t>(8000, 0x01);
    ASSERT_EQ(dsp.Run(pair, quiet), S_OK);
    EXPECT_EQ(pair.Output(), quiet);
}

class Flush : public testing::TestWithParam<bool> {};

// The equalizer's overlap tail of one buffer reaches into the next unless a flush clears it.
TEST_P(Flush, ClearsTheEffectsState)
{
    // The test runs once with a flush between the buffers and once without.
    const bool flushed = GetParam();
    Dsp dsp(Format(16));
    dsp.chain.EQ->set_Enabled(1);
    dsp.filter->OutputPin();  // flushes arrive through the pins, which exist by then
    SamplePair loud;
    ASSERT_EQ(dsp.Run(loud, NoiseBytes(16384)), S_OK);
    // BeginFlush alone is called, between the loud buffer and the silent one.
    if (flushed) dsp.filter->BeginFlush();
    SamplePair silence;
    const std::vector<uint8_t> zeros(16384, 0);
    ASSERT_EQ(dsp.Run(silence, zeros), S_OK);
    // Silence stays silence only after a flush; without one, the second output differs from the
    // zeros.
    EXPECT_EQ(silence.Output() == zeros, flushed);
}

INSTANTIATE_TEST_SUITE_P(Table, Flush, testing::Bool());

// One BeginFlush gives the callback exactly one flush notice.
TEST(FlushCallback, FlushingTellsTheCallback)
{
    Dsp dsp(Format(16));
    const auto recorder = MakeCom<PCMRecorder>();
    dsp.filter->set_CallBackPCM(recorder.Get());
    dsp.filter->OutputPin();  // flushes arrive through the pins, which exist by then
    dsp.filter->BeginFlush();
    EXPECT_EQ(recorder->flushes, 1);
}

// The output sample carries the new 24-bit type on, and the filter's stream info switches to 24
// bits.
TEST(FormatChange, ASampleWithANewTypeCarriesItOn)
{
    Dsp dsp(Format(16));
    SamplePair pair;
    const AM_MEDIA_TYPE wider = AudioType(Format(24));
    pair.in->SetMediaType(&wider);
    ASSERT_EQ(dsp.Run(pair, NoiseBytes(3000)), S_OK);
    AM_MEDIA_TYPE carried;
    ASSERT_EQ(pair.out->GetMediaType(&carried), S_OK);
    EXPECT_EQ(carried, wider);
    TDSStream* stream = nullptr;
    dsp.filter->get_StreamInfo(&stream);
    EXPECT_EQ(stream->Bits, 24);
}

// A 20-bit type is refused, and Transform returns that refusal instead of processing the buffer.
TEST(FormatChange, ARefusedTypeEndsTheSampleWithTheRefusal)
{
    Dsp dsp(Format(16));
    SamplePair pair;
    const AM_MEDIA_TYPE odd = AudioType(Format(20));
    pair.in->SetMediaType(&odd);
    EXPECT_EQ(dsp.Run(pair, NoiseBytes(3000)), VFW_E_TYPE_NOT_ACCEPTED);
}

// 16-bit stereo sine at the given level (dBFS), whole buffer.
std::vector<uint8_t> Sine(double levelDB, int32_t frames, int32_t rate)
{
    // For -30 dB the amplitude is 32767 * 10^(-1.5), about 1036.
    const double amplitude = 32767.0 * std::pow(10.0, levelDB / 20.0);
    // Four bytes per frame: the same 16-bit value in the left and right channels.
    std::vector<uint8_t> data(size_t(frames) * 4);
    for (int32_t i = 0; i < frames; ++i) {
        // A 440 Hz tone at the given rate.
        const auto v = int16_t(std::lround(amplitude * std::sin(2.0 * M_PI * 440.0 * i / rate)));
        std::memcpy(&data[size_t(i) * 4], &v, 2);
        std::memcpy(&data[size_t(i) * 4 + 2], &v, 2);
    }
    return data;
}

// Root mean square of the 16-bit values from fromByte to the end, taking both channels alike.
double Rms(const std::vector<uint8_t>& data, size_t fromByte)
{
    double sum = 0;
    size_t count = 0;
    for (size_t i = fromByte; i + 2 <= data.size(); i += 2, ++count) {
        int16_t v = 0;
        std::memcpy(&v, &data[i], 2);
        sum += double(v) * v;
    }
    return std::sqrt(sum / double(count));
}

// The chain holds three filters, all disabled, with the amplifier's maximum at 22000. While all
// are off, the quiet sine passes unchanged.
TEST(EngineChain, IsBuiltDisabledAndTheCompressorLiftsAQuietSignal)
{
    AudioFormat format = Format(16);
    format.rate = 48000;
    Dsp dsp(format);
    int32_t count = 0;
    dsp.filter->get_FilterCount(&count);
    ASSERT_EQ(count, 3);
    for (int32_t i = 0; i < 3; ++i) {
        int32_t enabled = 1;
        dsp.filter->get_EnableFilter(i, &enabled);
        EXPECT_EQ(enabled, kDCFalse) << i;
    }
    uint32_t maxAmplification = 0;
    dsp.chain.AMP->get_MaxAmplification(&maxAmplification);
    EXPECT_EQ(maxAmplification, 22000u);

    const auto quiet = Sine(-30.0, 12000, 48000);  // below the -22 dB threshold
    SamplePair untouched;
    ASSERT_EQ(dsp.Run(untouched, quiet), S_OK);
    EXPECT_EQ(untouched.Output(), quiet);

    dsp.chain.COMP->set_Enabled(1);
    SamplePair lifted;
    ASSERT_EQ(dsp.Run(lifted, quiet), S_OK);
    // After the attack the make-up gain of 8 dB (x2.51) applies in full.
    const double ratio = Rms(lifted.Output(), quiet.size() / 2) / Rms(quiet, quiet.size() / 2);
    // Converts the ratio to decibels; 2.51 gives about 8 dB.
    EXPECT_NEAR(20.0 * std::log10(ratio), 8.0, 0.5);
}

}  // namespace
