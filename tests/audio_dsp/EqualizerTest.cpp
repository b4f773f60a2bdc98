/*
 * Tests the equalizer through its interface: default settings, storing bands, the filter's delay
 * and frequency response, independence from how the stream is split into buffers, how enabling,
 * disabling and Flush treat the filter tail, per-format conversion, separate channel bands, and
 * what it leaves alone. Most tests run an impulse or noise through Encode, Process and Decode, and
 * compare with taps from EqualizerTaps or with a differently split run.
 */
#include "EqualizerHarness.h"
#include "ReferenceEqualizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <thread>

namespace {

constexpr StreamFormat kFloat{32, true, "float"};
constexpr StreamFormat kPcm16{16, false, "16-bit"};

std::vector<double> Noise(size_t count, double amplitude, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> value(-amplitude, amplitude);
    std::vector<double> out(count);
    // Rounded so the same noise is exact in integer formats.
    for (auto& v : out) v = std::round(value(rng));
    return out;
}

// Response of the taps at a frequency given as a fraction of the sampling rate, in decibels.
double ResponseDB(const std::vector<double>& h, double frequency)
{
    std::complex<double> sum = 0;
    for (size_t m = 0; m < h.size(); ++m) sum += h[m] * std::polar(1.0, -2.0 * std::numbers::pi * frequency * m);
    // Magnitude of the taps' discrete-time Fourier transform at that frequency; a gain of 1 gives
    // 0 dB.
    return 20.0 * std::log10(std::abs(sum));
}

double MaxDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    double worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

// The equalizer's impulse response on a mono float stream.
std::vector<double> ImpulseResponse(TDCEqualizer& eq, size_t frames)
{
    std::vector<double> impulse(frames, 0.0);
    impulse[0] = 1.0;
    std::vector<uint8_t> bytes = Encode(impulse, kFloat);
    // One Process call on the whole buffer, so the result holds only as many frames of the
    // response as were asked for.
    eq.Process(bytes.data(), static_cast<int32_t>(bytes.size()), true, 1, 32);
    return Decode(bytes, kFloat);
}

}  // namespace

// A fresh equalizer is disabled, not in separate mode and at fts1024. Setting a flag with 1 reads
// back as kDCTrue, and QueryInterface works for both IDCEqualizer and IUnknown.
TEST(Equalizer, InterfaceDefaultsAndIdentity)
{
    ComPtr<TDCEqualizer> eq = MakeCom<TDCEqualizer>();
    int32_t flag = 1;
    TDCFFTSize size = fts2;
    EXPECT_EQ(eq->get_Enabled(&flag), S_OK);
    EXPECT_EQ(flag, kDCFalse);
    EXPECT_EQ(eq->get_Seperate(&flag), S_OK);
    EXPECT_EQ(flag, kDCFalse);
    EXPECT_EQ(eq->get_FFTSize(&size), S_OK);
    EXPECT_EQ(size, fts1024);

    EXPECT_EQ(eq->set_Enabled(1), S_OK);
    EXPECT_EQ(eq->set_Seperate(1), S_OK);
    EXPECT_EQ(eq->set_FFTSize(fts2048), S_OK);
    eq->get_Enabled(&flag);
    EXPECT_EQ(flag, kDCTrue);
    eq->get_Seperate(&flag);
    EXPECT_EQ(flag, kDCTrue);
    eq->get_FFTSize(&size);
    EXPECT_EQ(size, fts2048);

    void* asEqualizer = nullptr;
    void* asUnknown = nullptr;
    ASSERT_EQ(eq->QueryInterface(IDCEqualizer::iid, &asEqualizer), S_OK);
    ASSERT_EQ(eq->QueryInterface(IUnknown::iid, &asUnknown), S_OK);
    EXPECT_EQ(asEqualizer, static_cast<IDCEqualizer*>(eq.Get()));
    // Each successful QueryInterface added a reference under COM rules, so each is released here.
    static_cast<IDCEqualizer*>(asEqualizer)->Release();
    static_cast<IUnknown*>(asUnknown)->Release();
}

TEST(Equalizer, BandsRoundTripThroughTheInterface)
{
    struct Case {
        uint32_t setChannel, setIndex;
        int32_t amplitude;
        uint32_t getChannel, getIndex;
        int8_t expected;
    };
    // Only the low eight bits of an amplitude are kept, as a signed byte: 0x1FF reads -1 and 0x17F
    // reads 127. Channel 10 or index 8192 reads back 0 rather than the 55 the variable held.
    // Setting channel 0 and reading channel 1 gives 0, so each channel keeps its own bands.
    const Case cases[] = {
        {0, 5, 100, 0, 5, 100}, {0, 5, -100, 0, 5, -100},  {9, 8191, -128, 9, 8191, -128},
        {3, 0, 127, 3, 0, 127}, {0, 7, 0x1FF, 0, 7, -1},   {0, 8, 0x17F, 0, 8, 127},
        {10, 0, 50, 10, 0, 0},  {0, 8192, 50, 0, 8192, 0}, {0, 9, 37, 1, 9, 0},
    };
    for (const Case& c : cases) {
        ComPtr<TDCEqualizer> eq = MakeCom<TDCEqualizer>();
        EXPECT_EQ(eq->set_Band(c.setChannel, c.setIndex, c.amplitude), S_OK);
        int8_t amplitude = 55;
        EXPECT_EQ(eq->get_Band(c.getChannel, c.getIndex, &amplitude), S_OK);
        EXPECT_EQ(amplitude, c.expected) << c.setChannel << "/" << c.setIndex << " = " << c.amplitude;
    }
    ComPtr<TDCEqualizer> eq = MakeCom<TDCEqualizer>();
    // Every int8_t value comes back unchanged.
    for (int a = -128; a <= 127; ++a) {
        eq->set_Band(2, 100, a);
        int8_t back = 0;
        eq->get_Band(2, 100, &back);
        ASSERT_EQ(back, a);
    }
}

TEST(Equalizer, OutOfRangeBandsChangeNothing)
{
    ComPtr<TDCEqualizer> plain = MakeEqualizer();
    ComPtr<TDCEqualizer> touched = MakeEqualizer();
    // Writes out of range must not land in any band that affects channel 0's filter.
    touched->set_Band(0, 8192, 50);
    touched->set_Band(10, 3, 50);
    const std::vector<double> plainOut = ImpulseResponse(*plain, 2048);
    EXPECT_EQ(ImpulseResponse(*touched, 2048), plainOut);
}

TEST(Equalizer, FlatGainsDelayByAnEighthOfTheTransform)
{
    ComPtr<TDCEqualizer> eq = MakeEqualizer();
    const std::vector<double> h = ImpulseResponse(*eq, 4096);
    const auto peak =
        std::max_element(h.begin(), h.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
    // With flat gains the impulse comes out 256 frames late, an eighth of the 2048-point
    // transform, and the response is zero after frame 512.
    EXPECT_EQ(peak - h.begin(), 256);
    EXPECT_NEAR(*peak, 1.0, 0.01);
    for (size_t i = 513; i < h.size(); ++i) ASSERT_NEAR(h[i], 0.0, 1e-6) << i;

    // About +1 dB at zero frequency and -1 dB just below half the rate, and flat within 0.05 dB in
    // between.
    EXPECT_NEAR(ResponseDB(h, 0.0), 1.0, 0.3);
    EXPECT_NEAR(ResponseDB(h, 0.4995), -1.0, 0.3);
    for (double f = 0.02; f < 0.48; f += 0.01) EXPECT_NEAR(ResponseDB(h, f), 0.0, 0.05) << f;

    // Flat gains on 16-bit audio: the delayed input, within the ripple of the window.
    ComPtr<TDCEqualizer> pcm = MakeEqualizer();
    std::vector<double> tone(8000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = std::round(10000 * std::sin(2 * std::numbers::pi * 1000 * i / 44100.0));
    std::vector<uint8_t> bytes = Encode(tone, kPcm16);
    ProcessInBuffers(*pcm, bytes, kPcm16, 1, {1000});
    const std::vector<double> out = Decode(bytes, kPcm16);
    // From frame 512 on, the output follows the input 256 frames earlier, within 60 of a 10000
    // amplitude.
    for (size_t i = 512; i < out.size(); ++i) ASSERT_NEAR(out[i], tone[i - 256], 60.0) << i;
}

TEST(Equalizer, EveryTransformSizeDelaysByAnEighthOfIt)
{
    // For each other size, the peak falls at points/8 and the response matches EqualizerTaps with
    // all-zero amplitudes tap by tap.
    for (TDCFFTSize size : {fts64, fts512, fts1024, fts4096, fts8192}) {
        ComPtr<TDCEqualizer> eq = MakeEqualizer();
        eq->set_FFTSize(size);
        const int32_t points = PointsOf(size);
        const std::vector<double> h = ImpulseResponse(*eq, static_cast<size_t>(points));
        const auto peak = std::max_element(h.begin(), h.end());
        EXPECT_EQ(peak - h.begin(), points / 8) << points;
        const std::vector<double> taps = EqualizerTaps(DoubledGains(std::vector<int>(points / 2, 0)), points);
        for (size_t i = 0; i < h.size(); ++i)
            ASSERT_NEAR(h[i], i < taps.size() ? taps[i] : 0.0, 1e-6) << points << " tap " << i;
    }
}

TEST(Equalizer, BandChangesTakeEffectAtTheNextBuffer)
{
    ComPtr<TDCEqualizer> eq = MakeEqualizer();
    const std::vector<double> flat = ImpulseResponse(*eq, 2048);
    // Flush drops what was left of the first impulse, so the second response starts from silence.
    eq->Flush();
    SetAmplitudes(*eq, 0, std::vector<int>(1024, -100));
    const std::vector<double> lowered = ImpulseResponse(*eq, 2048);
    // Amplitude -100 on every band scales the response to a tenth, -20 dB.
    for (size_t i = 0; i < flat.size(); ++i) ASSERT_NEAR(lowered[i], flat[i] / 10, 1e-5) << i;
}

TEST(Equalizer, GainsShapeTheResponse)
{
    ComPtr<TDCEqualizer> eq = MakeEqualizer();
    std::vector<int> amplitudes(1024, 0);
    // Bands 200 to 399 are raised and 600 to 799 lowered; the test reads band b at b/2048 of the
    // rate, giving +20 dB at 300, -20 dB at 700 and 0 dB at 100.
    for (int b = 200; b < 400; ++b) amplitudes[b] = 100;
    for (int b = 600; b < 800; ++b) amplitudes[b] = -100;
    SetAmplitudes(*eq, 0, amplitudes);
    const std::vector<double> h = ImpulseResponse(*eq, 1024);
    EXPECT_NEAR(ResponseDB(h, 300.0 / 2048), 20.0, 0.2);
    EXPECT_NEAR(ResponseDB(h, 700.0 / 2048), -20.0, 0.5);
    EXPECT_NEAR(ResponseDB(h, 100.0 / 2048), 0.0, 0.1);
}

TEST(Equalizer, SameOutputWhateverTheBufferSplit)
{
    const int channels = 2;
    const std::vector<double> signal = Noise(30000 * channels, 20000, 3);
    // The splits include single frames, sizes around 1536, a first buffer larger than 8192 and a
    // small size repeated to the end.
    const std::vector<std::vector<int>> splits = {{1000}, {1, 7, 1535, 1536, 1537, 3000}, {8193, 5, 20000}, {333}};
    for (const StreamFormat& format : {kFloat, kPcm16}) {
        std::vector<double> stored = signal;
        if (format.isFloat)
            for (auto& v : stored) v /= 32768;
        ComPtr<TDCEqualizer> whole = MakeEqualizer();
        SetAmplitudes(*whole, 0, AmplitudesFromSliders({150, 80, 120, 100, 60, 140, 100, 90, 110, 70}));
        std::vector<uint8_t> expected = Encode(stored, format);
        ProcessInBuffers(*whole, expected, format, channels, {30000});
        const std::vector<double> expectedValues = Decode(expected, format);

        for (const std::vector<int>& split : splits) {
            ComPtr<TDCEqualizer> eq = MakeEqualizer();
            SetAmplitudes(*eq, 0, AmplitudesFromSliders({150, 80, 120, 100, 60, 140, 100, 90, 110, 70}));
            std::vector<uint8_t> bytes = Encode(stored, format);
            ProcessInBuffers(*eq, bytes, format, channels, split);
            // Float results may differ only by rounding; 16-bit results by at most one step.
            EXPECT_LE(MaxDifference(Decode(bytes, format), expectedValues), format.isFloat ? 2e-5 : 1.0)
                << format.name << ", first buffer " << split[0];
        }
    }
}

TEST(Equalizer, TailsSurviveTheSwitchAndGoWithAFlush)
{
    const int first = 100;
    const int second = 600;
    ComPtr<TDCEqualizer> reference = MakeEqualizer();
    const std::vector<double> h = ImpulseResponse(*reference, first + second);

    // Three ways through a disabled stretch: set_Enabled off and on, the same with Flush in
    // between, or the Enable operation.
    enum class Between { InterfaceOffOn, FlushToo, EnableOperation };
    for (Between between : {Between::InterfaceOffOn, Between::FlushToo, Between::EnableOperation}) {
        ComPtr<TDCEqualizer> eq = MakeEqualizer();
        const std::vector<double> head = ImpulseResponse(*eq, first);

        // Disabled: the buffer is left as it is, and so is the tail.
        std::vector<uint8_t> untouched = Encode(std::vector<double>(second, 0.25), kFloat);
        const std::vector<uint8_t> before = untouched;
        if (between == Between::EnableOperation) {
            eq->Enable(false);
        } else {
            eq->set_Enabled(kDCFalse);
        }
        eq->Process(untouched.data(), static_cast<int32_t>(untouched.size()), true, 1, 32);
        EXPECT_EQ(untouched, before);

        if (between == Between::FlushToo) eq->Flush();
        if (between == Between::EnableOperation) {
            eq->Enable(true);
        } else {
            eq->set_Enabled(kDCTrue);
        }
        std::vector<uint8_t> silence = Encode(std::vector<double>(second, 0.0), kFloat);
        eq->Process(silence.data(), static_cast<int32_t>(silence.size()), true, 1, 32);
        const std::vector<double> out = Decode(silence, kFloat);
        for (int i = 0; i < second; ++i) {
            // Only the plain off-and-on switch keeps the first impulse's tail, which appears in
            // the first 512 frames of silence; Flush or Enable leaves silence.
            const double expected = between == Between::InterfaceOffOn && i < 512 ? h[first + i] : 0.0;
            ASSERT_NEAR(out[i], expected, 1e-6) << static_cast<int>(between) << " frame " << i;
        }
        // Checked last, to show that the first buffer was filtered normally before the switch.
        for (int i = 0; i < first; ++i) ASSERT_NEAR(head[i], h[i], 1e-6);
    }
}

TEST(Equalizer, FloatStreamsKeepValuesAboveOne)
{
    ComPtr<TDCEqualizer> eq = MakeEqualizer();
    // Amplitude 100 on every band is +20 dB, ten times, so the 0.5 sine should peak near 5.0, and
    // float output is not clamped at 1.
    SetAmplitudes(*eq, 0, std::vector<int>(1024, 100));
    std::vector<double> tone(6000);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5 * std::sin(2 * std::numbers::pi * 440 * i / 48000.0);
    std::vector<uint8_t> bytes = Encode(tone, kFloat);
    ProcessInBuffers(*eq, bytes, kFloat, 1, {6000});
    const std::vector<double> out = Decode(bytes, kFloat);
    // Frames before 1000 are skipped because the output is still delayed and rising there.
    const double peak = *std::max_element(out.begin() + 1000, out.end());
    EXPECT_NEAR(peak, 5.0, 0.1);
}

TEST(Equalizer, EveryFormatFollowsItsConversionRule)
{
    const StreamFormat formats[] = {
        {8, false, "8-bit"}, {16, false, "16-bit"}, {24, false, "24-bit"}, {32, false, "32-bit"}, kFloat,
    };
    const std::vector<int> amplitudes = AmplitudesFromSliders({130, 100, 90, 100, 70, 100, 120, 100, 100, 60});
    const std::vector<double> taps = EqualizerTaps(DoubledGains(amplitudes), 2048);
    const int channels = 3;
    const int frames = 5000;
    for (const StreamFormat& format : formats) {
        // Full-scale noise, so that the raised bands reach the clamps of the integer formats.
        const double full = format.isFloat ? 1.0 : std::ldexp(1.0, format.bits - 1) - 1;
        std::vector<double> stored = Noise(static_cast<size_t>(frames) * channels, full, 5);
        if (format.isFloat)
            for (auto& v : stored) v = v * 0.75;
        if (format.bits == 8 && !format.isFloat)
            for (auto& v : stored) v += 128;

        std::vector<double> expected(stored.size());
        for (int c = 0; c < channels; ++c) {
            std::vector<double> x = ChannelOf(stored, channels, c);
            for (auto& v : x) v = EqualizerInput(v, format);
            std::vector<double> y = Convolve(x, taps);
            for (auto& v : y) v = EqualizerOutput(v, format);
            SetChannel(expected, channels, c, y);
        }

        ComPtr<TDCEqualizer> eq = MakeEqualizer();
        SetAmplitudes(*eq, 0, amplitudes);
        std::vector<uint8_t> bytes = Encode(stored, format);
        ProcessInBuffers(*eq, bytes, format, channels, {1234});
        const std::vector<double> out = Decode(bytes, format);

        // One output step, or single-precision rounding of full scale where that is coarser.
        const double step = format.isFloat ? 0.0 : format.bits == 32 ? 32768 : 1;
        EXPECT_LE(MaxDifference(out, expected), step + 4e-6 * full) << format.name;
        if (format.bits == 32 && !format.isFloat) {
            for (double v : out) ASSERT_TRUE(static_cast<int64_t>(v) % 32768 == 0 || std::abs(v) == 2147483647) << v;
        }
    }
}

TEST(Equalizer, TrailingPartialFrameIsFilteredForTheSamplesItHolds)
{
    ComPtr<TDCEqualizer> eq = MakeEqualizer();
    const std::vector<double> impulseResponse = ImpulseResponse(*MakeEqualizer(), 400);
    // Stereo 16-bit, 300 frames and the left sample of a 301st; an impulse on the left.
    std::vector<double> stored(601, 0.0);
    stored[0] = 10000;
    std::vector<uint8_t> bytes = Encode(stored, kPcm16);
    eq->Process(bytes.data(), static_cast<int32_t>(bytes.size()), false, 2, 16);
    const std::vector<double> out = Decode(bytes, kPcm16);
    // The left channel follows the scaled impulse response for all 301 frames, the partial one
    // included.
    for (int f = 0; f <= 300; ++f) ASSERT_NEAR(out[2 * f], std::nearbyint(10000 * impulseResponse[f]), 1.0) << f;
    // The right channel only received zeros, so it stays exactly zero.
    for (int f = 0; f < 300; ++f) ASSERT_EQ(out[2 * f + 1], 0.0) << f;
}

TEST(Equalizer, SeperateModeFiltersEachChannelWithItsOwnBands)
{
    const int channels = 2;
    // left is never passed to SetAmplitudes; the comparison expects ten sliders at 100 to filter
    // the same as the untouched bands of channel 0.
    const std::vector<int> left = AmplitudesFromSliders({100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    const std::vector<int> right = AmplitudesFromSliders({40, 60, 80, 100, 120, 140, 160, 180, 100, 20});
    const std::vector<double> stored = Noise(8000 * channels, 3000, 9);

    ComPtr<TDCEqualizer> eq = MakeEqualizer();
    // Separate mode is switched on before any processing, so channel 1 is filtered with its own
    // bands.
    eq->set_Seperate(kDCTrue);
    SetAmplitudes(*eq, 1, right);
    std::vector<uint8_t> bytes = Encode(stored, kPcm16);
    ProcessInBuffers(*eq, bytes, kPcm16, channels, {2500});
    const std::vector<double> out = Decode(bytes, kPcm16);

    const std::vector<int>* bands[] = {&left, &right};
    for (int c = 0; c < channels; ++c) {
        std::vector<double> y = Convolve(ChannelOf(stored, channels, c), EqualizerTaps(DoubledGains(*bands[c]), 2048));
        for (auto& v : y) v = EqualizerOutput(v, kPcm16);
        EXPECT_LE(MaxDifference(ChannelOf(out, channels, c), y), 1.0) << "channel " << c;
    }
}

TEST(Equalizer, LeavesWhatItCannotFilterAlone)
{
    // Channels past the tenth, a disabled effect and an unknown bit depth.
    const std::vector<double> stored = Noise(12 * 3000, 8000, 4);
    ComPtr<TDCEqualizer> eq = MakeEqualizer();
    SetAmplitudes(*eq, 0, std::vector<int>(1024, -50));
    std::vector<uint8_t> bytes = Encode(stored, kPcm16);
    eq->Process(bytes.data(), static_cast<int32_t>(bytes.size()), false, 12, 16);
    const std::vector<double> out = Decode(bytes, kPcm16);
    // Channel 9, the tenth, is filtered, while channels 10 and 11 come out unchanged.
    EXPECT_NE(ChannelOf(out, 12, 9), ChannelOf(stored, 12, 9));
    EXPECT_EQ(ChannelOf(out, 12, 10), ChannelOf(stored, 12, 10));
    EXPECT_EQ(ChannelOf(out, 12, 11), ChannelOf(stored, 12, 11));

    std::vector<uint8_t> other = Encode(stored, kPcm16);
    const std::vector<uint8_t> before = other;
    // A 20-bit depth is not handled, so the bytes are left untouched; so is a disabled equalizer.
    eq->Process(other.data(), static_cast<int32_t>(other.size()), false, 2, 20);
    EXPECT_EQ(other, before);
    eq->set_Enabled(kDCFalse);
    eq->Process(other.data(), static_cast<int32_t>(other.size()), false, 2, 16);
    EXPECT_EQ(other, before);
}

TEST(Equalizer, ControlsMayChangeWhileAnotherThreadProcesses)
{
    ComPtr<TDCEqualizer> eq = MakeEqualizer();
    std::vector<double> stored = Noise(2 * 20000, 16000, 6);
    for (auto& v : stored) v /= 32768;
    // While processing runs on this thread, the control thread keeps changing bands and the
    // separate flag; each output value must stay finite.
    std::thread control([&] {
        for (int round = 0; round < 200; ++round) {
            eq->set_Band(0, static_cast<uint32_t>(round % 1024), round % 2 ? 60 : -60);
            eq->set_Seperate(round % 3 == 0);
        }
    });
    for (int pass = 0; pass < 20; ++pass) {
        std::vector<uint8_t> bytes = Encode(stored, kFloat);
        ProcessInBuffers(*eq, bytes, kFloat, 2, {4096});
        for (double v : Decode(bytes, kFloat)) ASSERT_TRUE(std::isfinite(v));
    }
    // Joined before eq goes out of scope, so the control thread never uses a released equalizer.
    control.join();
}
