// The sound renderer's stretched path: what comes out, and when it is due.
#include "platform/dshow/audio/StretchedOutput.h"

#include "platform/dshow/audio/SampleFloats.h"
#include "tests/audio_out/SignalMeasures.h"

#include <gtest/gtest.h>

namespace {

constexpr REFERENCE_TIME kMs = kUnitsPerMillisecond;
constexpr uint32_t kRate = 48000;
constexpr uint32_t kChannels = 2;
// 16-bit stereo: 4 bytes per frame.
constexpr size_t kFrameBytes = kChannels * sizeof(int16_t);

PulseFormat Stereo16()
{
    PulseFormat format;
    format.sampleSpec = {PA_SAMPLE_S16LE, kRate, uint8_t(kChannels)};
    pa_channel_map_init_stereo(&format.map);
    return format;
}

// A 440 Hz tone at half scale, converted to S16 bytes.
std::vector<uint8_t> Tone(size_t frames)
{
    std::vector<uint8_t> bytes;
    AppendSamples(PA_SAMPLE_S16LE, MakeTone(440, 0.5, int(kRate), int(kChannels), frames), bytes);
    return bytes;
}

// Turns a byte count into stream time: 192000 bytes are 48000 frames, which is one
// `kUnitsPerSecond`.
REFERENCE_TIME Duration(size_t bytes) { return REFERENCE_TIME(bytes / kFrameBytes) * kUnitsPerSecond / kRate; }

// Sample after sample, each piece that comes out is due where the one before ended, and the whole
// lasts the input's length over the rate.
TEST(StretchedOutput, PiecesFollowOnAtTheirStreamTimes)
{
    for (double rate : {0.5, 1.5, 2.0}) {
        SCOPED_TRACE(rate);
        StretchedOutput stretch;
        stretch.Configure(Stereo16(), rate);
        // At rate 2, a segment time of 600 ms puts the first output at 300 ms.
        const REFERENCE_TIME segmentStart = 600 * kMs;
        const size_t chunkFrames = kRate / 50;  // 20 ms samples
        const std::vector<uint8_t> chunk = Tone(chunkFrames);
        std::optional<REFERENCE_TIME> expected;
        size_t outBytes = 0;
        // 100 chunks of 20 ms give 2 s of input, so the output should last 2000/rate ms, within 30
        // ms.
        for (int i = 0; i < 100; ++i) {
            std::vector<uint8_t> out;
            const REFERENCE_TIME start = segmentStart + i * 20 * kMs;
            const auto due = stretch.Process(chunk, start, out);
            ASSERT_TRUE(due);
            ASSERT_EQ(out.size() % kFrameBytes, 0u);
            // A call may return no sound while the stretch holds input, yet it must still report a
            // due time.
            if (out.empty()) continue;
            if (!expected) EXPECT_NEAR(double(*due), segmentStart / rate, double(kMs)) << "the first piece";
            else EXPECT_NEAR(double(*due), double(*expected), double(kMs) / 10) << "piece " << i;
            expected = *due + Duration(out.size());
            outBytes += out.size();
        }
        std::vector<uint8_t> rest;
        stretch.Drain(rest);
        outBytes += rest.size();
        EXPECT_NEAR(double(Duration(outBytes)), 2000.0 * kMs / rate, 30.0 * kMs);
    }
}

TEST(StretchedOutput, ResetForgetsWhatIsHeld)
{
    StretchedOutput stretch;
    stretch.Configure(Stereo16(), 2.0);
    std::vector<uint8_t> out;
    stretch.Process(Tone(kRate / 10), 0, out);
    stretch.Reset();
    // At rate 2, 5000 ms maps to exactly 2500 ms; any input held from before the reset would move
    // that time.
    const auto due = stretch.Process(Tone(kRate / 10), 5000 * kMs, out);
    ASSERT_TRUE(due);
    EXPECT_EQ(*due, 2500 * kMs) << "nothing held from before the reset";
}

}  // namespace
