/*
 * Tests the sample-level helpers. They cover reading and writing 24-bit little-endian values,
 * saturation at each integer width, rounding, and choosing a sample format from the bit depth and
 * float flag. They also cover cutting a buffer into chunks of whole frames and counting one
 * channel's samples when the buffer ends in a partial frame.
 */
#include "audio/dspChunking.h"
#include "audio/dspSampleFormat.h"
#include "audio/dspUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST(Int24, ReadsSignedLittleEndian)
{
    struct Case {
        std::array<uint8_t, 3> bytes;
        int32_t value;
    };
    // Bit 23 is the sign, so 0x7FFFFF is the largest value and 0x800000 the smallest. Bytes run
    // from low to high, so {0x56, 0x34, 0x12} reads as 0x123456.
    const Case cases[] = {
        {{0xFF, 0xFF, 0x7F}, 8388607}, {{0x00, 0x00, 0x80}, -8388608}, {{0xFF, 0xFF, 0xFF}, -1},
        {{0x01, 0x00, 0x00}, 1},       {{0x00, 0x01, 0x00}, 256},      {{0x56, 0x34, 0x12}, 0x123456},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadInt24(c.bytes.data()), c.value) << c.value;
}

TEST(Int24, WritesLowThreeBytesAndRoundTrips)
{
    // The fourth byte is a guard. WriteInt24 must keep only the low 24 bits of 0x12345678 and
    // leave 0xAA untouched.
    uint8_t bytes[4] = {0, 0, 0, 0xAA};
    WriteInt24(bytes, 0x12345678);
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[1], 0x56);
    EXPECT_EQ(bytes[2], 0x34);
    EXPECT_EQ(bytes[3], 0xAA);
    for (int32_t v : {-8388608, -65536, -1, 0, 1, 255, 256, 8388607}) {
        WriteInt24(bytes, v);
        EXPECT_EQ(ReadInt24(bytes), v);
    }
}

TEST(Clamp, SaturatesAtEachWidth)
{
    struct Case {
        int32_t (*clamp)(int64_t);
        int64_t in;
        int32_t out;
    };
    // Each width saturates at its signed limits, except Clamp32. Its lower limit is -2147483647,
    // one above INT32_MIN, so INT32_MIN and anything below map to it.
    const Case cases[] = {
        {Clamp8, 127, 127},
        {Clamp8, 128, 127},
        {Clamp8, -128, -128},
        {Clamp8, -129, -128},
        {Clamp16, 32767, 32767},
        {Clamp16, 40000, 32767},
        {Clamp16, -32768, -32768},
        {Clamp16, -32769, -32768},
        {Clamp24, 8388607, 8388607},
        {Clamp24, 8388608, 8388607},
        {Clamp24, -8388608, -8388608},
        {Clamp24, -8388609, -8388608},
        {Clamp32, 2147483647, 2147483647},
        {Clamp32, 2147483648LL, 2147483647},
        {Clamp32, -2147483647, -2147483647},
        {Clamp32, -2147483648LL, -2147483647},
        {Clamp32, INT64_MIN, -2147483647},
        {Clamp32, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.clamp(c.in), c.out) << c.in;
}

TEST(Clamp, FloatStaysWithinUnitRange)
{
    EXPECT_EQ(ClampFloat(1.5f), 1.0f);
    EXPECT_EQ(ClampFloat(-1.5f), -1.0f);
    EXPECT_EQ(ClampFloat(0.25f), 0.25f);
    EXPECT_EQ(ClampFloat(-1.0f), -1.0f);
}

TEST(Round, TiesGoToEven)
{
    // Exact halves round to the even neighbour for both signs. Values beyond the int64 range
    // saturate to its limits.
    const std::pair<double, int64_t> cases[] = {
        {2.5, 2},  {3.5, 4},    {-2.5, -2},    {-3.5, -4},        {0.5, 0},
        {-0.5, 0}, {1.4999, 1}, {-1.5001, -2}, {1e30, INT64_MAX}, {-1e30, INT64_MIN},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Round(in), out) << in;
}

TEST(SampleFormat, FollowsBitsAndFloatFlag)
{
    // Only the 8-bit format is unsigned, and float exists only at 32 bits. Any other pairing is
    // Unsupported, which takes 0 bytes per sample.
    EXPECT_EQ(SampleFormatOf(8, false), TDCSampleFormat::Unsigned8);
    EXPECT_EQ(SampleFormatOf(16, false), TDCSampleFormat::Signed16);
    EXPECT_EQ(SampleFormatOf(24, false), TDCSampleFormat::Signed24);
    EXPECT_EQ(SampleFormatOf(32, false), TDCSampleFormat::Signed32);
    EXPECT_EQ(SampleFormatOf(32, true), TDCSampleFormat::Float32);
    EXPECT_EQ(SampleFormatOf(16, true), TDCSampleFormat::Unsupported);
    EXPECT_EQ(SampleFormatOf(20, false), TDCSampleFormat::Unsupported);
    EXPECT_EQ(BytesPerSample(TDCSampleFormat::Unsigned8), 1);
    EXPECT_EQ(BytesPerSample(TDCSampleFormat::Signed24), 3);
    EXPECT_EQ(BytesPerSample(TDCSampleFormat::Float32), 4);
    EXPECT_EQ(BytesPerSample(TDCSampleFormat::Unsupported), 0);
}

namespace {

std::vector<std::pair<int32_t, int32_t>> ChunksOf(int32_t size, int32_t chunkFrames, int32_t bytesPerSample,
                                                  int32_t channels)
{
    // At least one byte is allocated so that data() is usable when size is 0. Each chunk is
    // recorded as its offset from the buffer start and its byte count.
    std::vector<uint8_t> buffer(size > 0 ? size : 1);
    std::vector<std::pair<int32_t, int32_t>> chunks;
    ForEachChunk(buffer.data(), size, chunkFrames, bytesPerSample, channels, [&](uint8_t* start, int32_t bytes) {
        chunks.emplace_back(static_cast<int32_t>(start - buffer.data()), bytes);
    });
    return chunks;
}

}  // namespace

TEST(Chunking, CutsBuffersIntoWholeChunksAndARemainder)
{
    struct Case {
        int32_t size, chunkFrames, bytesPerSample, channels;
        std::vector<std::pair<int32_t, int32_t>> chunks;
    };
    // A chunk holds chunkFrames × bytesPerSample × channels bytes. With 4 × 3 × 2 = 24, a 30-byte
    // buffer leaves a 6-byte remainder. chunkFrames 0 passes the whole buffer in one call, and an
    // empty buffer makes no call.
    const Case cases[] = {
        // 20,000 stereo 16-bit frames: 8192, 8192 and 3616 frames.
        {80000, 8192, 2, 2, {{0, 32768}, {32768, 32768}, {65536, 14464}}},
        {32768, 8192, 2, 2, {{0, 32768}}},
        {32772, 8192, 2, 2, {{0, 32768}, {32768, 4}}},
        {80000, 0, 2, 2, {{0, 80000}}},
        {30, 4, 3, 2, {{0, 24}, {24, 6}}},
        {0, 8192, 2, 2, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChunksOf(c.size, c.chunkFrames, c.bytesPerSample, c.channels), c.chunks) << c.size;
}

TEST(Chunking, TrailingPartialFrameCountsForTheChannelsItHolds)
{
    struct Case {
        int32_t bytes, bytesPerSample, channels, channel, samples;
    };
    // Whole frames count for every channel. A trailing partial frame adds one sample for each
    // channel whose full sample it holds. For example, 27 bytes of 3-byte, 6-channel audio are one
    // 18-byte frame plus 9 bytes, and those 9 bytes cover channels 0 to 2.
    const Case cases[] = {
        {12, 2, 2, 0, 3}, {12, 2, 2, 1, 3},  // whole frames
        {14, 2, 2, 0, 4}, {14, 2, 2, 1, 3},  // one sample into the next frame
        {15, 2, 2, 1, 3},                    // a partial sample counts for nothing
        {27, 3, 6, 0, 2}, {27, 3, 6, 2, 2}, {27, 3, 6, 3, 1},
        {8, 2, 2, 2, 0},  {8, 2, 2, -1, 0},  // channels outside the stream
    };
    for (const Case& c : cases)
        EXPECT_EQ(SamplesOfChannel(c.bytes, c.bytesPerSample, c.channels, c.channel), c.samples)
            << c.bytes << " bytes, channel " << c.channel;
}
