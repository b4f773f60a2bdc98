/*
 * Runs fixture files through the audio decoder module in a DecoderChain and inspects what reaches
 * the sink: the negotiated PCM or float format, continuous timestamps, total length and a 440 Hz
 * sine on the first channel. Further tests refuse formats at the sink to force a fallback, flush
 * midway and check the discontinuity, reuse one decoder instance for two chains in turn, and check
 * that a disabled codec fails to connect. Data is pushed only after Pause.
 */
#include "DecoderChain.h"
#include "ModuleLoader.h"
#include "filters/audio/LavAudioSettings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each call makes a new decoder instance from the module by its class id.
ComPtr<IBaseFilter> MakeAudioDecoder() { return CreateFilterFromModule("LAVAudio.ax", CLSID_LAVAudio); }

struct WaveShape {
    GUID subtype;
    uint16_t tag;
    uint16_t bits;
    uint16_t channels;
    bool extensible;
};

// A missing WAVEFORMATEX records a failure but continues, returning a default shape.
WaveShape ShapeOf(const AM_MEDIA_TYPE& type)
{
    const auto* ex = type.FormatAs<WAVEFORMATEX>();
    EXPECT_NE(ex, nullptr);
    if (!ex) return {};
    return {type.subtype, ex->wFormatTag, ex->wBitsPerSample, ex->nChannels, ex->wFormatTag == WAVE_FORMAT_EXTENSIBLE};
}

// Channel 0 of interleaved PCM as numbers.
std::vector<double> FirstChannel(const std::vector<uint8_t>& pcm, const WaveShape& shape)
{
    // Bytes per sample and per frame; the loop ignores a trailing partial frame.
    const size_t bytes = shape.bits / 8, frame = bytes * shape.channels;
    std::vector<double> values;
    for (size_t at = 0; at + frame <= pcm.size(); at += frame) {
        const uint8_t* p = pcm.data() + at;
        if (shape.subtype == MEDIASUBTYPE_IEEE_FLOAT) {
            float f;
            std::memcpy(&f, p, 4);
            values.push_back(f);
        } else {
            int32_t v = 0;
            // Copying into the top bytes of an int32 on the little-endian host left-justifies any
            // width, so dividing by 2^31 maps to [-1, 1): 16-bit 0x8000 becomes 0x80000000, that
            // is -1.0.
            std::memcpy(reinterpret_cast<uint8_t*>(&v) + 4 - bytes, p, bytes);  // sign kept in the top byte
            values.push_back(double(v) / 2147483648.0);
        }
    }
    return values;
}

// From the zero crossings of the steady middle (lossy coders start and end with near-silence).
double FrequencyOf(const std::vector<double>& signal, int rate)
{
    // For 2 s at 44100 Hz, samples 8820 to 79379 are used, about 1.6 s; a 440 Hz sine crosses zero
    // 880 times a second, about 1408 times here, giving 1408 / 2 / 1.6 = 440.
    const size_t from = signal.size() / 10, to = signal.size() - from;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((signal[i - 1] < 0) != (signal[i] < 0)) ++crossings;
    return crossings / 2.0 / (double(to - from - 1) / rate);
}

struct AudioCase {
    const char* fixture;
    WaveShape expected;
    int rate;
    double seconds;
};

// Float output from the decoder is reported as an extensible wave format.
constexpr WaveShape kFloatStereo{MEDIASUBTYPE_IEEE_FLOAT, WAVE_FORMAT_EXTENSIBLE, 32, 2, true};

class AudioFormats : public ::testing::TestWithParam<AudioCase> {};

TEST_P(AudioFormats, NativePrecisionAndWholeSine)
{
    const AudioCase& c = GetParam();
    DecoderChain chain;
    chain.Build(c.fixture, AVMEDIA_TYPE_AUDIO, MakeAudioDecoder());
    ASSERT_EQ(chain.ConnectOutput(), S_OK);
    const AM_MEDIA_TYPE type = chain.sink->ConnectedType();
    const WaveShape got = ShapeOf(type);
    EXPECT_EQ(type.majortype, MEDIATYPE_Audio);
    EXPECT_EQ(type.formattype, FORMAT_WaveFormatEx);
    EXPECT_EQ(got.subtype, c.expected.subtype);
    EXPECT_EQ(got.tag, c.expected.tag);
    EXPECT_EQ(got.bits, c.expected.bits);
    EXPECT_EQ(got.channels, c.expected.channels);
    // Extensible output must repeat the subtype as SubFormat, mark all bits valid, and set one
    // mask bit per speaker: 0x3F for the six-channel case, 0x3 for stereo.
    if (got.extensible) {
        const auto* wave = type.FormatAs<WAVEFORMATEXTENSIBLE>();
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->SubFormat, c.expected.subtype);
        EXPECT_EQ(wave->wValidBitsPerSample, c.expected.bits);
        EXPECT_EQ(wave->dwChannelMask, c.expected.channels == 6 ? 0x3Fu : 0x3u);
    }

    chain.Pause();
    chain.DecodeAll();
    const auto& samples = chain.sink->samples;
    ASSERT_FALSE(samples.empty());
    // Exactly one end-of-stream notification.
    EXPECT_EQ(chain.sink->endOfStreams, 1);
    std::vector<uint8_t> pcm;
    for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_TRUE(samples[i].start && samples[i].stop);
        EXPECT_TRUE(samples[i].sync);
        if (i > 0) {
            // Each sample starts exactly where the previous one stopped: no gap or overlap.
            EXPECT_EQ(*samples[i].start, *samples[i - 1].stop) << "continuous at " << i;
        }
        pcm.insert(pcm.end(), samples[i].data.begin(), samples[i].data.end());
    }
    // Length is checked both by counted frames and by the last stop time, each within 0.1 s.
    const size_t frames = pcm.size() / (got.bits / 8 * got.channels);
    EXPECT_NEAR(double(frames) / c.rate, c.seconds, 0.1);
    EXPECT_NEAR(double(*samples.back().stop) / kUnitsPerSecond, c.seconds, 0.1);
    EXPECT_NEAR(FrequencyOf(FirstChannel(pcm, got), c.rate), 440.0, 3.0);
}

// 8-bit input is widened to 16-bit output, 24- and 32-bit integer output is extensible, and the
// lossy codecs decode to float stereo.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, AudioFormats,
    ::testing::Values(
        AudioCase{"pcm_s16.wav", {MEDIASUBTYPE_PCM, WAVE_FORMAT_PCM, 16, 2, false}, 44100, 2.0},
        AudioCase{"pcm_u8.wav", {MEDIASUBTYPE_PCM, WAVE_FORMAT_PCM, 16, 2, false}, 44100, 2.0},
        AudioCase{"pcm_s24.wav", {MEDIASUBTYPE_PCM, WAVE_FORMAT_EXTENSIBLE, 24, 2, true}, 44100, 2.0},
        AudioCase{"pcm_s32.wav", {MEDIASUBTYPE_PCM, WAVE_FORMAT_EXTENSIBLE, 32, 2, true}, 44100, 2.0},
        AudioCase{"pcm_f32.wav", kFloatStereo, 44100, 2.0},
        AudioCase{"pcm_f32_extensible.wav", kFloatStereo, 44100, 2.0},
        AudioCase{"pcm_s16_extensible.wav", {MEDIASUBTYPE_PCM, WAVE_FORMAT_EXTENSIBLE, 16, 6, true}, 44100, 2.0},
        AudioCase{"audio.flac", {MEDIASUBTYPE_PCM, WAVE_FORMAT_PCM, 16, 2, false}, 44100, 2.0},
        AudioCase{"audio.mp3", kFloatStereo, 44100, 2.0}, AudioCase{"audio.ogg", kFloatStereo, 44100, 2.0},
        AudioCase{"h264_aac.mp4", kFloatStereo, 48000, 5.0}, AudioCase{"vp9_opus.webm", kFloatStereo, 48000, 4.0}),
    [](const auto& info) {
        // Characters other than letters and digits become underscores, which gtest names allow:
        // "pcm_s16.wav" gives "pcm_s16_wav".
        std::string name = info.param.fixture;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

struct FallbackCase {
    const char* refused;  // "24" refuses 24-bit, "24+float" refuses both
    GUID subtype;
    uint16_t bits;
};

class AudioFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(AudioFallback, RefusedNativeFormatFallsBack)
{
    const FallbackCase& c = GetParam();
    const bool refuseFloat = std::string(c.refused) == "24+float";
    DecoderChain chain;
    // The sink accepts only types that have a wave format, are not 24-bit and, when float is
    // refused too, are not float; the decoder must then offer something else.
    chain.Build("pcm_s24.wav", AVMEDIA_TYPE_AUDIO, MakeAudioDecoder(), [&](const AM_MEDIA_TYPE& type) {
        const auto* ex = type.FormatAs<WAVEFORMATEX>();
        return ex && ex->wBitsPerSample != 24 && !(refuseFloat && type.subtype == MEDIASUBTYPE_IEEE_FLOAT);
    });
    ASSERT_EQ(chain.ConnectOutput(), S_OK);
    const WaveShape got = ShapeOf(chain.sink->ConnectedType());
    EXPECT_EQ(got.subtype, c.subtype);
    EXPECT_EQ(got.bits, c.bits);
    chain.Pause();
    chain.DecodeAll();
    std::vector<uint8_t> pcm;
    for (const auto& sample : chain.sink->samples) pcm.insert(pcm.end(), sample.data.begin(), sample.data.end());
    EXPECT_NEAR(FrequencyOf(FirstChannel(pcm, got), 44100), 440.0, 3.0);
}

// Refusing 24-bit gives 32-bit float; refusing float as well gives 16-bit PCM.
INSTANTIATE_TEST_SUITE_P(Refusals, AudioFallback,
                         ::testing::Values(FallbackCase{"24", MEDIASUBTYPE_IEEE_FLOAT, 32},
                                           FallbackCase{"24+float", MEDIASUBTYPE_PCM, 16}),
                         [](const auto& info) { return info.param.bits == 16 ? "ToInt16" : "ToFloat"; });

TEST(AudioStreaming, FlushStartsOverWithADiscontinuity)
{
    DecoderChain chain;
    chain.Build("audio.mp3", AVMEDIA_TYPE_AUDIO, MakeAudioDecoder());
    ASSERT_EQ(chain.ConnectOutput(), S_OK);
    chain.Pause();
    chain.source->Push(40);
    const size_t before = chain.sink->samples.size();
    ASSERT_GT(before, 0u);
    // The first sample after Restart must carry the discontinuity flag and start within 100 ms.
    chain.source->Restart();
    chain.source->Push(10);
    chain.source->EndOfStream();
    const auto& samples = chain.sink->samples;
    ASSERT_GT(samples.size(), before);
    EXPECT_TRUE(samples[before].discontinuity);
    EXPECT_LT(*samples[before].start, 100 * kUnitsPerMillisecond);
    // 10 MP3 frames of 1152 samples, less the decoder's start-up delay.
    int64_t bytes = 0;
    for (size_t i = before; i < samples.size(); ++i) bytes += int64_t(samples[i].data.size());
    // Output is float stereo at 8 bytes a frame, so bytes / 8 counts frames, which must fall
    // between 8 and 10 frames' worth.
    EXPECT_LE(bytes / 8, 10 * 1152);
    EXPECT_GE(bytes / 8, 8 * 1152);
}

TEST(AudioStreaming, ReconnectsForTheNextMedium)
{
    ComPtr<IBaseFilter> decoder = MakeAudioDecoder();
    ComPtr<ILAVAudioSettings> settings = decoder.As<ILAVAudioSettings>();
    ASSERT_TRUE(settings);
    settings->SetRuntimeConfig(true);
    // Every format index from 0 to 26 is enabled, and each call must succeed.
    for (int32_t i = 0; i < 27; ++i) EXPECT_EQ(settings->SetFormatConfiguration(i, true), S_OK);
    settings->SetAutoAVSync(true);
    settings->SetTrayIcon(false);
    EXPECT_TRUE(settings->GetAutoAVSync());
    EXPECT_FALSE(settings->GetTrayIcon());
    {
        // This chain ends at its closing brace, before the second is built on the same decoder,
        // whose output then changes from 16 to 24 bits.
        DecoderChain first;
        first.Build("audio.flac", AVMEDIA_TYPE_AUDIO, decoder);
        ASSERT_EQ(first.ConnectOutput(), S_OK);
        EXPECT_EQ(ShapeOf(first.sink->ConnectedType()).bits, 16);
    }
    DecoderChain second;
    second.Build("pcm_s24.wav", AVMEDIA_TYPE_AUDIO, decoder);
    ASSERT_EQ(second.ConnectOutput(), S_OK);
    EXPECT_EQ(ShapeOf(second.sink->ConnectedType()).bits, 24);
    second.Pause();
    second.DecodeAll();
    EXPECT_FALSE(second.sink->samples.empty());
}

TEST(AudioStreaming, DisabledCodecIsRefused)
{
    ComPtr<IBaseFilter> decoder = MakeAudioDecoder();
    decoder.As<ILAVAudioSettings>()->SetFormatConfiguration(5, false);  // MP3
    ComPtr<PacketSource> source = MakeCom<PacketSource>(FixturePath("audio.mp3"), AVMEDIA_TYPE_AUDIO);
    ComPtr<IPin> in;
    decoder->FindPin("In", in.Put());
    // Any result but S_OK passes; no particular failure code is demanded.
    EXPECT_NE(source->Pin()->Connect(in.Get(), nullptr), S_OK);
}

}  // namespace
