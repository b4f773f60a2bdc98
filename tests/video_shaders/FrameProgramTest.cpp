// The stretch pass's colour conversion in both builds against the textbook Y'CbCr equations.
#include "Builds.h"
#include "Image.h"
#include "OffscreenGl.h"

#include "video/gl/FrameProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using Matrix = VideoColors::Matrix;

// One pixel as 8-bit Y'CbCr codes; the chroma codes are centred on 128.
struct YCbCr {
    int y, cb, cr;
};

// Applies the textbook equations on the CPU. Limited range subtracts 16 from luma and divides it
// by 219, and divides chroma by 224. Full range divides both by 255. For example, limited white
// {235, 128, 128} gives y = 219 / 219 = 1 and cb = cr = 0, so r = b = 1 and g = (1 - kr - kb) / (1
// - kr - kb) = 1. Nothing is clamped, so saturated codes may come out beyond 0..1.
Rgba ReferenceRgb(YCbCr code, Matrix matrix, bool fullRange)
{
    const float kr = matrix == Matrix::BT709 ? 0.2126f : 0.299f;
    const float kb = matrix == Matrix::BT709 ? 0.0722f : 0.114f;
    const float lumaRange = fullRange ? 255 : 219, chromaRange = fullRange ? 255 : 224;
    const float y = (code.y - (fullRange ? 0 : 16)) / lumaRange;
    const float cb = (code.cb - 128) / chromaRange, cr = (code.cr - 128) / chromaRange;
    const float r = y + 2 * (1 - kr) * cr;
    const float b = y + 2 * (1 - kb) * cb;
    // Green is solved from Y = kr R + kg B... more precisely Y = kr R + kg G + kb B, with kg = 1 -
    // kr - kb.
    const float g = (y - kr * r - kb * b) / (1 - kr - kb);
    return {r, g, b, 1};
}

class FrameRun : public testing::Test {
protected:
    // Every test needs a current context, so a test stops here when none could be made.
    void SetUp() override { ASSERT_TRUE(gl_.Valid()); }

    // A 2x2 frame of one colour.
    Image RunNV12(ShaderModel model, YCbCr code, const VideoColors& colors, int height)
    {
        // The luma plane is full size at 2x2, and one interleaved Cb, Cr texel on unit 1 serves
        // all four pixels. On a failed build this returns an empty Image, which then fails
        // ExpectNear's size check.
        FrameProgram program;
        if (!program.Create(model, FrameLayout::NV12) || !program.Bind()) {
            ADD_FAILURE() << "the NV12 program does not build";
            return {};
        }
        // The height goes in with the colours because an Unknown matrix is decided from it. The
        // cases pin this: 720 rows give BT.709 and 719 rows give BT.601.
        program.SetColors(colors, height);
        const std::vector<uint8_t> luma(4, uint8_t(code.y));
        const uint8_t chroma[] = {uint8_t(code.cb), uint8_t(code.cr)};
        gl_.Texture(0, 2, 2, GL_R8, GL_RED, luma.data());
        gl_.Texture(1, 1, 1, GL_RG8, GL_RG, chroma);
        return Image::FromBottomUp(2, 2, gl_.Draw(2, 2, program.PositionLocation(), program.TexCoordLocation()));
    }

    OffscreenGl gl_;
};

struct Nv12Case {
    const char* name;
    YCbCr code;
    VideoColors colors;
    int height;
    Matrix expectedMatrix;  // what the colours and height come to
};

constexpr VideoColors kLimited709{Matrix::BT709, false};
constexpr VideoColors kLimited601{Matrix::BT601, false};
constexpr VideoColors kFull709{Matrix::BT709, true};
constexpr VideoColors kFull601{Matrix::BT601, true};
constexpr VideoColors kUnknownLimited{Matrix::Unknown, false};
// The chroma codes lie far from 128, so the choice of matrix shows clearly in the result.
constexpr YCbCr kSaturated{81, 90, 240};

const Nv12Case kNv12Cases[] = {
    {"LimitedBlack", {16, 128, 128}, kLimited709, 480, Matrix::BT709},
    {"LimitedWhite", {235, 128, 128}, kLimited709, 480, Matrix::BT709},
    {"LimitedWhite601", {235, 128, 128}, kLimited601, 1080, Matrix::BT601},
    {"FullBlack", {0, 128, 128}, kFull709, 1080, Matrix::BT709},
    {"FullWhite", {255, 128, 128}, kFull601, 1080, Matrix::BT601},
    {"Saturated709", kSaturated, kLimited709, 1080, Matrix::BT709},
    {"Saturated601", kSaturated, kLimited601, 1080, Matrix::BT601},
    {"SaturatedFull709", kSaturated, kFull709, 576, Matrix::BT709},
    {"SaturatedFull601", kSaturated, kFull601, 576, Matrix::BT601},
    {"UnknownHdIs709", {170, 60, 200}, kUnknownLimited, 720, Matrix::BT709},
    {"UnknownSdIs601", {170, 60, 200}, kUnknownLimited, 719, Matrix::BT601},
};

class Nv12Test : public FrameRun, public testing::WithParamInterface<std::tuple<ShaderModel, Nv12Case>> {};

TEST_P(Nv12Test, MatchesTheReference)
{
    const ShaderModel model = std::get<0>(GetParam());
    const Nv12Case& c = std::get<1>(GetParam());
    const Image out = RunNV12(model, c.code, c.colors, c.height);
    // The expected colour uses the matrix the case says the program should pick, but the range the
    // colours carry.
    const Rgba expected = ReferenceRgb(c.code, c.expectedMatrix, c.colors.fullRange);
    ExpectNear(out, Image::Filled(2, 2, expected), "reference");
}

// Each case runs in both builds, and Builds.h names it like "PS3_LimitedBlack".
INSTANTIATE_TEST_SUITE_P(Builds, Nv12Test, testing::Combine(BothBuilds(), testing::ValuesIn(kNv12Cases)));

class FrameProgramTest : public FrameRun, public testing::WithParamInterface<ShaderModel> {};

TEST_P(FrameProgramTest, BlackAndWhiteAreExact)
{
    const struct {
        YCbCr code;
        VideoColors colors;
        float grey;
    } cases[] = {{{16, 128, 128}, kLimited709, 0},
                 {{235, 128, 128}, kLimited709, 1},
                 {{0, 128, 128}, kFull601, 0},
                 {{255, 128, 128}, kFull601, 1}};
    // With chroma at 128 every matrix gives the same grey, so exact black and white test only the
    // range handling.
    for (const auto& c : cases) {
        ExpectNear(RunNV12(GetParam(), c.code, c.colors, 1080), Image::Filled(2, 2, {c.grey, c.grey, c.grey, 1}),
                   "grey " + std::to_string(c.grey));
    }
}

TEST_P(FrameProgramTest, TheMatricesGiveDifferentColours)
{
    const Rgba a = RunNV12(GetParam(), kSaturated, kLimited709, 1080).At(0, 0);
    const Rgba b = RunNV12(GetParam(), kSaturated, kLimited601, 1080).At(0, 0);
    // A gap above 0.05 in some channel shows that the matrix really switched, and that it is not
    // lost in rounding.
    EXPECT_GT(std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}), 0.05f);
}

TEST_P(FrameProgramTest, BgraPassesThroughWithOpaqueAlpha)
{
    FrameProgram program;
    ASSERT_TRUE(program.Create(GetParam(), FrameLayout::RGB));
    ASSERT_TRUE(program.Bind());
    const Image input =
        Image::Row({Code(200, 20, 10, 0), Code(0, 128, 255, 77), Code(255, 255, 255, 255), Code(3, 250, 90, 128)});
    // Bottom-up is top-down for one row; the bytes go in as B, G, R, A.
    std::vector<uint8_t> texels = input.Rgba8BottomUp();
    // The program is fed GL_BGRA, so R and B are swapped in the bytes. The output must then come
    // back in the input's RGB order.
    for (size_t i = 0; i < texels.size(); i += 4) std::swap(texels[i], texels[i + 2]);
    gl_.Texture(0, input.width, 1, GL_RGBA8, GL_BGRA, texels.data());
    const Image out = Image::FromBottomUp(
        input.width, 1, gl_.Draw(input.width, 1, program.PositionLocation(), program.TexCoordLocation()));
    // The input alphas vary but the output alpha must be 1: this layout ignores the texture's
    // alpha.
    ExpectNear(out, input.Map([](const Rgba& p) { return Rgba{p.r, p.g, p.b, 1}; }), "input");
}

INSTANTIATE_TEST_SUITE_P(Builds, FrameProgramTest, BothBuilds());

}  // namespace
