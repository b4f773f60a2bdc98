// What the splitter makes of a stream's declared picture size, which a file may set to anything.
#include "filters/splitter/StreamDescription.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Declared width and height, then the expected pixel count and initial buffer size.
struct SizeCase {
    const char* name;
    int width, height;
    int64_t pixels;
    int32_t buffer;
};

void PrintTo(const SizeCase& size, std::ostream* os) { *os << size.name; }

// Pixels are width times height in 64 bits: 46341 squared is 2147488281, past INT32_MAX. The
// buffer is the pixel count kept between 1 << 20 and 32 << 20. Hd's 2073600 stays as it is,
// Small's 76800 rises to the floor, and larger sizes stop at the cap. A non-positive side gives 0
// pixels.
const SizeCase kSizeCases[] = {
    {"Hd", 1920, 1080, 2073600, 2073600},
    {"Small", 320, 240, 76800, 1 << 20},
    {"ProductPastInt", 46341, 46341, 2147488281, 32 << 20},
    {"JustBelowInt", 46340, 46340, 2147395600, 32 << 20},
    {"Largest", 2147483647, 2147483647, 4611686014132420609, 32 << 20},
    {"ZeroWidth", 0, 1080, 0, 1 << 20},
    {"NegativeHeight", 1920, -1, 0, 1 << 20},
    {"BothNegative", -65536, -65536, 0, 1 << 20},
};

class DeclaredSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(DeclaredSizeTest, CountsPixelsIn64BitsAndBoundsTheBuffer)
{
    // avformat_free_context also frees the stream added below.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> context(avformat_alloc_context(),
                                                                         avformat_free_context);
    AVStream* stream = avformat_new_stream(context.get(), nullptr);
    ASSERT_NE(stream, nullptr);
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = AV_CODEC_ID_H264;
    stream->codecpar->width = GetParam().width;
    stream->codecpar->height = GetParam().height;
    const StreamRecord record = DescribeStream(*stream, true);
    EXPECT_EQ(record.facts.pixels, GetParam().pixels);
    EXPECT_EQ(InitialBufferSize(record.facts), GetParam().buffer);
}

// Uses each case's name as the test name suffix.
INSTANTIATE_TEST_SUITE_P(Cases, DeclaredSizeTest, testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
