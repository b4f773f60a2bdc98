// The compressor's and parametric equalizer's sample conversion, byte by byte.
#include "audio/dspScaledSamples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The float's in-memory bytes, for comparing Float32 reads and writes byte for byte.
std::vector<uint8_t> FloatBytes(float value)
{
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// The raw little-endian bytes of one sample and the exact value the read must produce.
struct ReadCase {
    const char* name;
    TDCSampleFormat format;
    std::vector<uint8_t> bytes;
    double expected;
};

class ReadScaled : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadScaled, DividesByFullScale)
{
    const ReadCase& c = GetParam();
    // Exact equality holds because integer samples divided by 2^(bits−1) give exact binary
    // fractions.
    EXPECT_EQ(ReadScaledSample(c.bytes.data(), c.format), c.expected);
}

// Unsigned 8-bit is offset by 128: 0x00 gives -1, 0x80 gives 0, 0xFF gives 127/128. Signed formats
// run from exactly -1 to one step below 1. Float32 is passed through unscaled, so 1.5 stays 1.5.
INSTANTIATE_TEST_SUITE_P(
    Formats, ReadScaled,
    testing::Values(ReadCase{"U8Lowest", TDCSampleFormat::Unsigned8, {0x00}, -1.0},
                    ReadCase{"U8Silence", TDCSampleFormat::Unsigned8, {0x80}, 0.0},
                    ReadCase{"U8Highest", TDCSampleFormat::Unsigned8, {0xFF}, 127.0 / 128},
                    ReadCase{"S16Lowest", TDCSampleFormat::Signed16, {0x00, 0x80}, -1.0},
                    ReadCase{"S16Highest", TDCSampleFormat::Signed16, {0xFF, 0x7F}, 32767.0 / 32768},
                    ReadCase{"S24Highest", TDCSampleFormat::Signed24, {0xFF, 0xFF, 0x7F}, 8388607.0 / 8388608},
                    ReadCase{"S24Lowest", TDCSampleFormat::Signed24, {0x00, 0x00, 0x80}, -1.0},
                    ReadCase{"S32Lowest", TDCSampleFormat::Signed32, {0x00, 0x00, 0x00, 0x80}, -1.0},
                    ReadCase{"S32One", TDCSampleFormat::Signed32, {0x01, 0x00, 0x00, 0x00}, 1.0 / 2147483648.0},
                    ReadCase{"FloatUnscaled", TDCSampleFormat::Float32, FloatBytes(1.5f), 1.5}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    TDCSampleFormat format;
    double value;
    std::vector<uint8_t> expected;
};

class WriteScaled : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteScaled, RoundsToEvenAndSaturates)
{
    const WriteCase& c = GetParam();
    // The buffer is prefilled with 0xAA so that any byte the writer leaves untouched fails the
    // comparison.
    std::vector<uint8_t> bytes(c.expected.size(), 0xAA);
    WriteScaledSample(bytes.data(), c.format, c.value);
    EXPECT_EQ(bytes, c.expected);
}

// Rounding is half to even: 0.5 step gives 0 (0x80), 1.5 gives 2 (0x82), 16-bit 2.5 gives 2 and
// 3.5 gives 4. +1.0 saturates to the top code instead of wrapping, and so does 2.0. For 8, 16 and
// 24 bits, -1.0 gives the lowest code. For 32 bits, -1.0 gives 0x80000001, mirroring +1.0's
// 0x7FFFFFFF. Float is clamped to ±1.
INSTANTIATE_TEST_SUITE_P(
    Formats, WriteScaled,
    testing::Values(
        WriteCase{"U8Silence", TDCSampleFormat::Unsigned8, 0.0, {0x80}},
        WriteCase{"U8HalfStepToEven", TDCSampleFormat::Unsigned8, 0.5 / 128, {0x80}},
        WriteCase{"U8OneAndHalfStepToEven", TDCSampleFormat::Unsigned8, 1.5 / 128, {0x82}},
        WriteCase{"U8FullScale", TDCSampleFormat::Unsigned8, 1.0, {0xFF}},
        WriteCase{"U8NegativeFullScale", TDCSampleFormat::Unsigned8, -1.0, {0x00}},
        WriteCase{"S16TwoAndHalf", TDCSampleFormat::Signed16, 2.5 / 32768, {0x02, 0x00}},
        WriteCase{"S16ThreeAndHalf", TDCSampleFormat::Signed16, 3.5 / 32768, {0x04, 0x00}},
        WriteCase{"S16FullScale", TDCSampleFormat::Signed16, 1.0, {0xFF, 0x7F}},
        WriteCase{"S16BeyondFullScale", TDCSampleFormat::Signed16, 2.0, {0xFF, 0x7F}},
        WriteCase{"S16NegativeFullScale", TDCSampleFormat::Signed16, -1.0, {0x00, 0x80}},
        WriteCase{"S24FullScale", TDCSampleFormat::Signed24, 1.0, {0xFF, 0xFF, 0x7F}},
        WriteCase{"S24NegativeFullScale", TDCSampleFormat::Signed24, -1.0, {0x00, 0x00, 0x80}},
        WriteCase{"S32FullScale", TDCSampleFormat::Signed32, 1.0, {0xFF, 0xFF, 0xFF, 0x7F}},
        WriteCase{"S32NegativeFullScaleIsSymmetric", TDCSampleFormat::Signed32, -1.0, {0x01, 0x00, 0x00, 0x80}},
        WriteCase{"FloatInRange", TDCSampleFormat::Float32, 0.25, FloatBytes(0.25f)},
        WriteCase{"FloatClampedHigh", TDCSampleFormat::Float32, 1.5, FloatBytes(1.0f)},
        WriteCase{"FloatClampedLow", TDCSampleFormat::Float32, -2.0, FloatBytes(-1.0f)}),
    [](const auto& info) { return std::string(info.param.name); });

// Four 24-bit samples, 12 bytes, written and read back. Each value is exact in 24 bits, so the
// round trip must be exact, and a wrong stride would misplace them.
TEST(ScaledSamples, RunsWalkConsecutiveSamples)
{
    const std::vector<double> values{-1.0, -0.5, 0.0, 0.5};
    std::vector<uint8_t> bytes(values.size() * 3);
    WriteScaledSamples(bytes.data(), TDCSampleFormat::Signed24, 4, values.data());
    std::vector<double> back(values.size());
    ReadScaledSamples(bytes.data(), TDCSampleFormat::Signed24, 4, back.data());
    EXPECT_EQ(back, values);
}

}  // namespace
