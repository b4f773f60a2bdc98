// The picture-adjustment program in both builds against a CPU reference of its formulas.
#include "Builds.h"
#include "Image.h"
#include "OffscreenGl.h"

#include "video/gl/PictureProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The defaults are the neutral settings: saturation 1 and everything else 0.
struct Adjustments {
    float brightness = 0;
    float contrast = 0;
    float hue = 0;
    float saturation = 1;
    float vibrance = 0;
    float sharpStrength = 0;
};

// The sharpening taps in steps of the tap unit, y running down the picture.
constexpr float kTaps[4][2] = {{0.24f, -0.72f}, {-0.72f, -0.24f}, {0.72f, 0.24f}, {-0.24f, 0.72f}};
// The runs make the tap unit this many pixels, so that every tap lands on a pixel centre.
constexpr float kTapStepPixels = 1 / 0.24f;

// These are the BT.709 luma weights.
float Luma(const Rgba& p) { return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b; }

// The spread is 0 for any grey and 1 for a pure primary.
float Spread(const Rgba& p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}); }

// Mirrors the program step by step, in this order: sharpening, hue, contrast with brightness,
// saturation, then vibrance.
Rgba ReferencePixel(const Image& in, int x, int y, const Adjustments& adj)
{
    Rgba p = in.At(x, y);
    // Sharpening takes the difference between the pixel and the mean of its four taps. It weights
    // that difference per channel and adds the same delta to every channel, alpha included. On a
    // flat image each tap equals the pixel, so d is 0.
    if (adj.sharpStrength > 0) {
        Rgba sum{0, 0, 0, 0};
        for (const auto& tap : kTaps) {
            // A tap of 0.24 units becomes 0.24 / 0.24 = 1 pixel, and 0.72 becomes 3. The taps fall
            // at (1, -3), (-3, -1), (3, 1) and (-1, 3). Clamped reads repeat the edge pixels.
            const Rgba& s = in.Clamped(x + int(std::lround(tap[0] * kTapStepPixels)),
                                       y + int(std::lround(tap[1] * kTapStepPixels)));
            sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b, sum.a + s.a};
        }
        const float d = adj.sharpStrength *
                        (0.325278f * (p.r - sum.r / 4) + 1.094256f * (p.g - sum.g / 4) + 0.110466f * (p.b - sum.b / 4));
        p = {p.r + d, p.g + d, p.b + d, p.a + d};
    }

    const float pi = std::numbers::pi_v<float>;
    // Theta is half the hue angle, wrapped into -pi..pi. For hue 120, fraction = 0.6667 and theta
    // = 2 pi * 0.6667 - pi = pi / 3.
    const float fraction = adj.hue / 720 + 0.5f;
    const float theta = 2 * pi * (fraction - std::floor(fraction)) - pi;
    const float s = std::sin(theta) * 0.57735f;
    const float c = std::cos(theta);
    // Each row and each column sums to e + a + b = 1, so greys and the sum r + g + b are kept. For
    // hue 120, s = sin(60°) * 0.57735 = 0.5 and c = 0.5, which gives a = 0, b = 1 and e = 0. The
    // result is (r, g, b) -> (b, r, g), as the Hue120 case expects.
    const float a = 2 * s * s - 2 * c * s, b = 2 * s * s + 2 * c * s, e = 1 - 4 * s * s;
    p = {e * p.r + a * p.g + b * p.b, b * p.r + e * p.g + a * p.b, a * p.r + b * p.g + e * p.b, p.a};

    // Contrast scales the distance from 0.5. At contrast -1 every channel becomes 0.5 +
    // brightness.
    const auto contrasted = [&](float v) { return (v - 0.5f) * (1 + adj.contrast) + adj.brightness + 0.5f; };
    p = {contrasted(p.r), contrasted(p.g), contrasted(p.b), p.a};

    float luma = Luma(p);
    // Saturation scales each channel's distance from luma, so 0 gives luma on all three channels.
    const auto saturated = [&](float v) { return luma + adj.saturation * (v - luma); };
    p = {saturated(p.r), saturated(p.g), saturated(p.b), p.a};

    // Vibrance applies only when positive. The gain is 1 + vibrance for grey, which still has no
    // distance to scale, and 1 for a spread of 1, such as pure red. Alpha is scaled about luma
    // too.
    if (adj.vibrance > 0) {
        const float gain = 1 + adj.vibrance * (1 - Spread(p));
        luma = Luma(p);
        const auto vibrant = [&](float v) { return luma + gain * (v - luma); };
        p = {vibrant(p.r), vibrant(p.g), vibrant(p.b), vibrant(p.a)};
    }
    return p;
}

Image Reference(const Image& in, const Adjustments& adj)
{
    return Image::Made(in.width, in.height, [&](int x, int y) { return ReferencePixel(in, x, y, adj); });
}

// Registers 3 to 8 carry the six adjustments in this order. OtherRegistersAreIgnored checks that
// the other registers have no effect.
void SetAll(PictureProgram& program, const Adjustments& adj)
{
    program.SetConstant(3, adj.brightness);
    program.SetConstant(4, adj.contrast);
    program.SetConstant(5, adj.hue);
    program.SetConstant(6, adj.saturation);
    program.SetConstant(7, adj.vibrance);
    program.SetConstant(8, adj.sharpStrength);
}

class PictureRun : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl_.Valid()); }

    Image Run(ShaderModel model, const Image& input, const std::function<void(PictureProgram&)>& setConstants)
    {
        PictureProgram program;
        if (!program.Create(model) || !program.Bind()) {
            ADD_FAILURE() << "the picture program does not build";
            return {};
        }
        setConstants(program);
        // A tap unit of kTapStepPixels pixels, given in texture coordinates, makes each 0.24-unit
        // tap step one whole pixel.
        program.SetTapUnit(kTapStepPixels / input.width, kTapStepPixels / input.height);
        const std::vector<uint8_t> texels = input.Rgba8BottomUp();
        gl_.Texture(0, input.width, input.height, GL_RGBA8, GL_RGBA, texels.data());
        return Image::FromBottomUp(
            input.width, input.height,
            gl_.Draw(input.width, input.height, program.PositionLocation(), program.TexCoordLocation()));
    }

    OffscreenGl gl_;
};

// A check of what a case is about, on its output.
using Check = std::function<void(const Image& in, const Image& out)>;

Check EachPixelBecomes(std::function<Rgba(const Rgba&)> expected)
{
    // Only RGB is compared here, and the full reference comparison in the test also covers alpha.
    return [expected](const Image& in, const Image& out) {
        // Alpha follows the colour through vibrance: only the reference states it.
        ExpectNear(out, in.Map(expected), "stated result", Channels::Rgb);
    };
}

Rgba Unchanged(const Rgba& p) { return p; }

Rgba Grey(float v) { return {v, v, v, 1}; }

struct PictureCase {
    const char* name;
    Adjustments adjustments;
    Image input;
    Check check;
};

// These cover black, white, the three primaries, two mixed colours and mid grey.
const std::vector<Rgba> kColours = {Code(0, 0, 0),   Code(255, 255, 255), Code(255, 0, 0),    Code(0, 255, 0),
                                    Code(0, 0, 255), Code(40, 120, 200),  Code(200, 180, 30), Code(128, 128, 128)};
// Far enough from black and white that doubling the saturation stays within 0..1.
const std::vector<Rgba> kMildColours = {Code(100, 128, 150), Code(140, 120, 110), Code(120, 140, 125),
                                        Code(128, 128, 128)};
// These have a small spread, so vibrance gives them a gain well above 1.
const std::vector<Rgba> kWeakColours = {Code(140, 120, 110), Code(100, 128, 150)};

Image Edge()
{
    // This is a vertical edge between x = 7 and x = 8. The 3-pixel taps reach across it from both
    // sides.
    return Image::Made(16, 16, [](int x, int) { return x < 8 ? Code(60, 60, 60) : Code(190, 190, 190); });
}

Image Dot()
{
    // The one bright pixel at (6, 5) is picked up by every tap of the pixels around it, which
    // exercises each tap offset.
    return Image::Made(16, 16, [](int x, int y) { return x == 6 && y == 5 ? Code(255, 200, 100) : Code(20, 20, 20); });
}

void EdgeIsSharpened(const Image& in, const Image& out)
{
    bool changed = false;
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            // The input is grey, so one channel stands for all three.
            const float delta = out.At(x, y).g - in.At(x, y).g;
            // The bright side only brightens, the dark side only darkens.
            if (x < 8) EXPECT_LE(delta, 1e-4f) << x << ", " << y;
            else EXPECT_GE(delta, -1e-4f) << x << ", " << y;
            // At least one pixel must move by more than one 8-bit code, or the sharpening did
            // nothing visible.
            changed = changed || std::abs(delta) > kTolerance;
        }
    }
    EXPECT_TRUE(changed);
}

const PictureCase kPictureCases[] = {
    {"NeutralGivesTheInput", {}, Image::Row(kColours), EachPixelBecomes(Unchanged)},
    {"BrightnessLiftsBlackToMidGrey",
     {.brightness = 0.5f},
     Image::Row({Code(0, 0, 0)}),
     EachPixelBecomes([](const Rgba&) { return Grey(0.5f); })},
    {"NoContrastLeavesMidGreyPlusBrightness",
     {.brightness = 0.2f, .contrast = -1},
     Image::Row(kColours),
     EachPixelBecomes([](const Rgba&) { return Grey(0.7f); })},
    {"NoSaturationGivesLuma", {.saturation = 0}, Image::Row(kColours), EachPixelBecomes([](const Rgba& p) {
         // With hue 0 the fraction is 0.5 and theta is 0, so the hue step is the identity and only
         // saturation acts.
         return Grey(Luma(p));
     })},
    {"DoubleSaturationDoublesTheDistanceFromLuma",
     {.saturation = 2},
     Image::Row(kMildColours),
     EachPixelBecomes([](const Rgba& p) {
         // Here luma + 2 (v - luma) = 2v - luma.
         const float l = Luma(p);
         return Rgba{2 * p.r - l, 2 * p.g - l, 2 * p.b - l, p.a};
     })},
    {"Hue120TurnsRedToGreen", {.hue = 120}, Image::Row(kColours), EachPixelBecomes([](const Rgba& p) {
         return Rgba{p.b, p.r, p.g, p.a};
     })},
    {"HueTurnsAboutTheGreyAxis",
     {.hue = -75},
     Image::Row(kColours),
     [](const Image& in, const Image& out) {
         for (size_t i = 0; i < in.pixels.size(); ++i) {
             const Rgba &p = in.pixels[i], &q = out.pixels[i];
             // A turn about the grey axis keeps r + g + b.
             EXPECT_NEAR(q.r + q.g + q.b, p.r + p.g + p.b, kTolerance) << i;
         }
         // The last colour is mid grey, and it must stay grey.
         EXPECT_NEAR(out.pixels.back().r, out.pixels.back().b, kTolerance);
     }},
    {"VibranceKeepsGreyAndPureRed",
     {.vibrance = 0.42f},
     Image::Row({Code(128, 128, 128), Code(255, 0, 0), Code(30, 30, 30)}),
     EachPixelBecomes(Unchanged)},
    {"VibranceSaturatesWeakColours",
     {.vibrance = 0.42f},
     Image::Row(kWeakColours),
     [](const Image& in, const Image& out) {
         for (size_t i = 0; i < in.pixels.size(); ++i) {
             const Rgba &p = in.pixels[i], &q = out.pixels[i];
             // Vibrance moves channels about luma. It should keep luma within one code while
             // widening the spread.
             EXPECT_NEAR(Luma(q), Luma(p), kTolerance) << i;
             EXPECT_GT(Spread(q), Spread(p) + kTolerance) << i;
         }
     }},
    {"NegativeVibranceChangesNothing", {.vibrance = -0.5f}, Image::Row(kColours), EachPixelBecomes(Unchanged)},
    {"SharpeningLeavesFlatColour",
     {.sharpStrength = 0.8f},
     Image::Filled(16, 16, Code(90, 150, 60)),
     EachPixelBecomes(Unchanged)},
    {"SharpeningRaisesAnEdge", {.sharpStrength = 0.8f}, Edge(), EdgeIsSharpened},
    {"SharpeningTapsAroundADot", {.sharpStrength = 0.5f}, Dot(), nullptr},
    {"AllTogether",
     {.brightness = 0.05f, .contrast = 0.2f, .hue = 30, .saturation = 1.3f, .vibrance = 0.3f, .sharpStrength = 0.4f},
     Dot(),
     nullptr},
};

class PictureCaseTest : public PictureRun, public testing::WithParamInterface<std::tuple<ShaderModel, PictureCase>> {};

TEST_P(PictureCaseTest, MatchesTheReference)
{
    const ShaderModel model = std::get<0>(GetParam());
    const PictureCase& c = std::get<1>(GetParam());
    const Image out = Run(model, c.input, [&](PictureProgram& p) { SetAll(p, c.adjustments); });
    // Every case must match the reference, and a case's own check then says what it is about.
    ExpectNear(out, Reference(c.input, c.adjustments), "reference");
    if (c.check) c.check(c.input, out);
}

INSTANTIATE_TEST_SUITE_P(Builds, PictureCaseTest, testing::Combine(BothBuilds(), testing::ValuesIn(kPictureCases)));

class PictureConstantsTest : public PictureRun, public testing::WithParamInterface<ShaderModel> {};

TEST_P(PictureConstantsTest, ConstantsNeverSetAreZero)
{
    // Only saturation needs a value for a neutral picture; the rest are neutral at 0.
    const Image input = Dot();
    // Only saturation is set. The rest must read 0, which is neutral for them.
    const Image out = Run(GetParam(), input, [](PictureProgram& p) { p.SetConstant(6, 1); });
    ExpectNear(out, input, "unchanged");
}

TEST_P(PictureConstantsTest, OtherRegistersAreIgnored)
{
    const Image input = Dot();
    const Image out = Run(GetParam(), input, [](PictureProgram& p) {
        SetAll(p, {});
        // These registers lie outside 3..8. Setting them to 0.7 must leave the picture as it was.
        for (int reg : {-1, 0, 1, 2, 9, 10}) p.SetConstant(reg, 0.7f);
    });
    ExpectNear(out, input, "unchanged");
}

INSTANTIATE_TEST_SUITE_P(Builds, PictureConstantsTest, BothBuilds());

}  // namespace
