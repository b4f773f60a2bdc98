// The sound output's sample formats as floats and back.
#include "platform/dshow/audio/SampleFloats.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// `bytes` holds four little-endian samples. The most positive integer sample lies one step below
// 1.0, so `step` is the tolerance for that fourth value.
struct FormatCase {
    const char* name;
    pa_sample_format_t format;
    std::vector<uint8_t> bytes;  // full scale negative, zero, half, full scale positive
    double step;                 // one step of the format, in floats
};

// Lets gtest name a failing case by `name` rather than by printing its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class SampleFloats : public testing::TestWithParam<FormatCase> {};

TEST_P(SampleFloats, ReadFullScaleAsOneAndWriteBackTheSameBytes)
{
    const FormatCase& c = GetParam();
    std::vector<float> floats;
    AppendFloats(c.format, c.bytes, floats);
    ASSERT_EQ(floats.size(), 4u);
    EXPECT_EQ(floats[0], -1.0f);
    EXPECT_EQ(floats[1], 0.0f);
    EXPECT_EQ(floats[2], 0.5f);
    // For example, S16 0x7FFF reads as 32767/32768, about 0.99997, which is within one step of 1.
    EXPECT_NEAR(floats[3], 1.0, c.step);
    std::vector<uint8_t> back;
    AppendSamples(c.format, floats, back);
    // Converting back must reproduce every byte exactly.
    EXPECT_EQ(back, c.bytes);
}

TEST_P(SampleFloats, OutOfRangeFloatsAreClippedToIntegers)
{
    const FormatCase& c = GetParam();
    const std::vector<float> loud{-3.0f, 0.0f, 0.5f, 2.5f};
    std::vector<uint8_t> written;
    AppendSamples(c.format, loud, written);
    // The integer formats clip -3 to full-scale negative and 2.5 to full-scale positive, giving
    // the case's own bytes; float is stored unclipped.
    if (c.format != PA_SAMPLE_FLOAT32LE) {
        EXPECT_EQ(written, c.bytes);
        return;
    }
    std::vector<float> read;
    AppendFloats(c.format, written, read);
    EXPECT_EQ(read, loud) << "floats pass as they are";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SampleFloats,
    testing::Values(
        FormatCase{"S16", PA_SAMPLE_S16LE, {0x00, 0x80, 0, 0, 0x00, 0x40, 0xFF, 0x7F}, 1.0 / 32768},
        FormatCase{"S24",
                   PA_SAMPLE_S24LE,
                   {0x00, 0x00, 0x80, 0, 0, 0, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0x7F},
                   1.0 / 8388608},
        FormatCase{"S32",
                   PA_SAMPLE_S32LE,
                   {0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0xFF, 0xFF, 0x7F},
                   1.0 / 2147483648.0},
        FormatCase{"Float", PA_SAMPLE_FLOAT32LE, {0, 0, 0x80, 0xBF, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0, 0, 0x80, 0x3F}, 0}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

}  // namespace
