// The OpenGL presenter, drawing into a real window and read back from the display.
#include "tests/video/Frames.h"
#include "tests/video/TestWindow.h"
#include "video/formRenderer.h"

#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

constexpr double kWide = 16.0 / 9.0;

// The first and last row (or column) at `index` along a line through the window's centre whose
// colour is near `colour`; {-1, -1} when none.
std::pair<int, int> Span(const QImage& image, bool rows, QColor colour)
{
    int first = -1, last = -1;
    const int count = rows ? image.height() : image.width();
    for (int i = 0; i < count; ++i) {
        const QColor seen = rows ? image.pixelColor(image.width() / 2, i) : image.pixelColor(i, image.height() / 2);
        if (!Near(seen, colour, 8)) continue;
        if (first < 0) first = i;
        last = i;
    }
    return {first, last};
}

class PresenterTest : public testing::Test {
protected:
    void Draw(TfrmRenderer& presenter, const std::vector<uint8_t>& frame, bool repeats = false)
    {
        presenter.DoRenderSample(frame.data(), int32_t(frame.size()), 0, 1, repeats);
    }
};

TEST_F(PresenterTest, OpenGlPresenterReportsNv12Support)
{
    TestWindow window(64, 64);
    TfrmRenderer presenter(window.Handle());
    EXPECT_FALSE(presenter.useGDI);
    EXPECT_EQ(presenter.ResetDevice(16, 16, 1.0, FrameLayout::NV12), TfrmRenderer::kStatusReady);
}

// Made without a window, the presenter makes its device with the first one and draws into it.
TEST_F(PresenterTest, PresenterMadeWithoutAWindowDrawsIntoTheFirstOneGiven)
{
    TfrmRenderer presenter(0);
    EXPECT_FALSE(presenter.useGDI);
    EXPECT_EQ(presenter.ResetDevice(320, 180, kWide, FrameLayout::RGB), TfrmRenderer::kStatusReady);
    const auto green = Rgb32Frame(Picture(320, 180, Qt::green));
    EXPECT_TRUE(presenter.DoRenderSample(green.data(), int32_t(green.size()), 0, 1, false));  // nowhere to draw
    TestWindow window(320, 180);
    presenter.AttachWindow(window.Handle());
    EXPECT_FALSE(presenter.useGDI);
    Draw(presenter, green);
    EXPECT_TRUE(WaitUntil([&] { return Near(window.Grab().pixelColor(160, 90), Qt::green); }));
}

TEST_F(PresenterTest, LetterboxesThePictureWithItsAspectRatio)
{
    struct Case {
        int windowWidth, windowHeight, frameWidth, frameHeight;
        double aspect;
        bool rows;  // bars above and below, else left and right
        int first, last;
    };
    const Case cases[] = {
        {1000, 1000, 1920, 1080, kWide, true, 219, 780},
        {1600, 900, 640, 480, 4.0 / 3.0, false, 200, 1399},
    };
    for (const Case& c : cases) {
        TestWindow window(c.windowWidth, c.windowHeight);
        TfrmRenderer presenter(window.Handle());
        presenter.ResetDevice(c.frameWidth, c.frameHeight, c.aspect, FrameLayout::RGB);
        Draw(presenter, Rgb32Frame(Picture(c.frameWidth, c.frameHeight, Qt::white)));
        QImage shown;
        ASSERT_TRUE(WaitUntil([&] {
            shown = window.Grab();
            return Span(shown, c.rows, Qt::white) == std::pair(c.first, c.last);
        })) << c.windowWidth
            << "x" << c.windowHeight << ": " << Span(shown, c.rows, Qt::white).first << ".."
            << Span(shown, c.rows, Qt::white).second;
        EXPECT_TRUE(Near(shown.pixelColor(c.windowWidth / 2, 0), c.rows ? Qt::black : Qt::white));
        EXPECT_TRUE(Near(shown.pixelColor(0, c.windowHeight / 2), c.rows ? Qt::white : Qt::black));
    }
}

TEST_F(PresenterTest, ShowsFramesUprightInBothLayouts)
{
    TestWindow window(320, 180);
    TfrmRenderer presenter(window.Handle());

    QImage picture = Picture(320, 180, Qt::blue);
    QPainter(&picture).fillRect(0, 0, 320, 90, Qt::red);
    presenter.ResetDevice(320, 180, kWide, FrameLayout::RGB);
    Draw(presenter, Rgb32Frame(picture));
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shown = window.Grab();
        return Near(shown.pixelColor(160, 20), Qt::red) && Near(shown.pixelColor(160, 160), Qt::blue);
    }));

    // Limited-range BT.601 white over black.
    presenter.ResetDevice(320, 180, kWide, FrameLayout::NV12);
    Draw(presenter, Nv12Frame(320, 180, {235, 128, 128}, {16, 128, 128}));
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shown = window.Grab();
        return Near(shown.pixelColor(160, 20), Qt::white, 4) && Near(shown.pixelColor(160, 160), Qt::black, 4);
    }));
}

// A frame's planes copied apart, as a decoder leaves them: each row followed by bright padding
// that must never be read.
struct PlanesApart {
    std::vector<std::vector<uint8_t>> storage;
    FramePicture frame;
};
PlanesApart Apart(FrameLayout layout, int width, int height, const std::vector<uint8_t>& frame)
{
    const SamplePlanes packed = PlanesOf(layout, width, height, frame.data());
    PlanesApart apart;
    apart.frame.planes = packed;
    const size_t count = layout == FrameLayout::NV12 ? 2 : 3;
    apart.storage.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t rows = size_t(i ? (height + 1) / 2 : height), rowBytes = size_t(packed.strides[i]);
        const size_t stride = rowBytes + 64;
        std::vector<uint8_t>& plane = apart.storage[i];
        plane.assign(stride * rows, 0xFF);
        for (size_t r = 0; r < rows; ++r)
            std::memcpy(plane.data() + r * stride, packed.data[i] + r * rowBytes, rowBytes);
        apart.frame.planes.data[i] = plane.data();
        apart.frame.planes.strides[i] = int32_t(stride);
    }
    return apart;
}

// The decoder's own planes (YV12, and 10-bit in 16-bit planes) and the interleaved chroma (NV12) of
// the same colours draw the same picture: Cb and Cr neither swapped nor shifted, 10-bit codes
// scaled as the 8-bit ones; and each the same from one buffer as from planes apart with longer rows.
TEST_F(PresenterTest, FramesOfTheSameColoursLookTheSameInEveryYuvLayout)
{
    constexpr Ycc kRed{81, 90, 240}, kBlue{41, 240, 110};
    TestWindow window(320, 180);
    TfrmRenderer presenter(window.Handle());
    const std::pair<FrameLayout, std::vector<uint8_t>> frames[] = {
        {FrameLayout::NV12, Nv12Frame(320, 180, kRed, kBlue)},
        {FrameLayout::YV12, Yv12Frame(320, 180, kRed, kBlue)},
        {FrameLayout::YUV420P10, Yuv420p10Frame(320, 180, kRed, kBlue)}};
    std::vector<QImage> shown;
    for (const auto& [layout, buffer] : frames) {
        const PlanesApart apart = Apart(layout, 320, 180, buffer);
        for (const FramePicture& frame : {FramePicture{buffer.data(), int32_t(buffer.size()), {}}, apart.frame}) {
            presenter.ResetDevice(320, 180, kWide, layout);
            presenter.DoRenderSample(frame, 0, 1, false);
            ASSERT_TRUE(WaitUntil([&] {
                const QImage image = window.Grab();
                const QColor top = image.pixelColor(160, 20), bottom = image.pixelColor(160, 160);
                if (top.red() <= 200 || top.blue() >= 60 || bottom.blue() <= 200 || bottom.red() >= 60) return false;
                shown.push_back(image);
                return true;
            })) << shown.size();
        }
    }
    for (size_t i = 1; i < shown.size(); ++i)
        for (int y = 0; y < 180; y += 7)
            for (int x = 0; x < 320; x += 7)
                ASSERT_TRUE(Near(shown[0].pixelColor(x, y), shown[i].pixelColor(x, y), 2))
                    << i << ": " << x << "," << y;
}

TEST_F(PresenterTest, RepeatsRedrawTheLastUploadAfterAResize)
{
    TestWindow window(320, 180);
    TfrmRenderer presenter(window.Handle());
    presenter.ResetDevice(320, 180, kWide, FrameLayout::RGB);
    const auto green = Rgb32Frame(Picture(320, 180, Qt::green));
    Draw(presenter, green);
    window.Resize(400, 400);
    const auto red = Rgb32Frame(Picture(320, 180, Qt::red));
    // A repeat uploads nothing while the frame is still on the device.
    Draw(presenter, red, true);
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shown = window.Grab();
        return Near(shown.pixelColor(200, 200), Qt::green) && Near(shown.pixelColor(200, 10), Qt::black) &&
               Span(shown, true, Qt::green) == std::pair(88, 311);
    }));
}

TEST_F(PresenterTest, Forced16x9FillsTheWindowAndBendsNear4x3Frames)
{
    TestWindow window(640, 360);
    TfrmRenderer presenter(window.Handle());
    presenter.m_displayMode = dm16x9forced;
    // A 720 x 576 frame with a stripe at a quarter of its width.
    QImage picture = Picture(720, 576, Qt::white);
    QPainter(&picture).fillRect(176, 0, 8, 576, Qt::black);
    presenter.ResetDevice(720, 576, 4.0 / 3.0, FrameLayout::RGB);
    Draw(presenter, Rgb32Frame(picture));
    QImage shown;
    ASSERT_TRUE(WaitUntil([&] {
        shown = window.Grab();
        return Near(shown.pixelColor(5, 5), Qt::white) && Near(shown.pixelColor(634, 354), Qt::white);
    }));
    // Without the bend the stripe would sit at 25 % of the width; the bend moves it to about 30 %.
    const auto stripe = Span(shown, false, Qt::black);
    const double centre = (stripe.first + stripe.second) / 2.0 / 640;
    EXPECT_NEAR(centre, 0.3027, 0.01);
}

TEST_F(PresenterTest, ShaderConstantsReachThePictureIncludingTheBars)
{
    TestWindow window(400, 400);
    TfrmRenderer presenter(window.Handle());
    presenter.ResetDevice(320, 180, kWide, FrameLayout::RGB);
    const auto red = Rgb32Frame(Picture(320, 180, QColor(255, 0, 0)));
    presenter.SetPSConstant(3, 0.5f);  // brightness: black bars turn mid-grey
    presenter.SetPSConstant(6, 0.0f);  // saturation 0: red turns to its luma
    Draw(presenter, red);
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shown = window.Grab();
        const int luma = int(std::lround((0.2126 + 0.5) * 255));
        return Near(shown.pixelColor(200, 5), QColor(128, 128, 128), 3) &&
               Near(shown.pixelColor(200, 200), QColor(luma, luma, luma), 3);
    }));
}

// The same picture of red over blue in every layout the presenter takes.
struct LayoutCase {
    const char* name;
    FrameLayout layout;
    std::vector<uint8_t> frame;
};
std::vector<LayoutCase> RedOverBlueInEveryLayout()
{
    QImage picture = Picture(320, 180, Qt::blue);
    QPainter(&picture).fillRect(0, 0, 160, 90, Qt::red);
    std::vector<LayoutCase> cases;
    cases.push_back({"RGB32", FrameLayout::RGB, Rgb32Frame(picture)});
    cases.push_back({"NV12", FrameLayout::NV12, Nv12Frame(320, 180, {235, 128, 128}, {16, 128, 128})});
    cases.push_back({"YV12", FrameLayout::YV12, Yv12Frame(320, 180, {235, 128, 128}, {16, 128, 128})});
    cases.push_back({"YUV420P10", FrameLayout::YUV420P10, Yuv420p10Frame(320, 180, {235, 128, 128}, {16, 128, 128})});
    return cases;
}

// Draws `frame` in a square window (bars above and below) once, then again after `change`, which
// must not alter a pixel: the two drawings go through different passes.
void ExpectTheSamePictureAfter(const LayoutCase& c, const std::function<void(TfrmRenderer&)>& before,
                               const std::function<void(TfrmRenderer&)>& change)
{
    TestWindow window(300, 300);
    TfrmRenderer presenter(window.Handle());
    presenter.ResetDevice(320, 180, kWide, c.layout);
    before(presenter);
    QImage first;
    presenter.DoRenderSample(c.frame.data(), int32_t(c.frame.size()), 0, 1, false);
    ASSERT_TRUE(WaitUntil([&] {
        first = window.Grab();
        return !Near(first.pixelColor(150, 100), Qt::black);  // the picture's upper half
    })) << c.name;
    change(presenter);
    presenter.DoRenderSample(c.frame.data(), int32_t(c.frame.size()), 0, 1, false);
    int differing = 0;
    ASSERT_TRUE(WaitUntil([&] {
        const QImage second = window.Grab();
        differing = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                differing += !Near(first.pixelColor(x, y), second.pixelColor(x, y), 2);
        return differing == 0;
    })) << c.name
        << ": " << differing << " pixels differ";
}

// Without sharpening the frame goes straight into the window in one pass; with it, through the
// window-sized texture. A strength too small to change a pixel must leave the picture as it was,
// bars (grey here: the brightness is drawn by the shader there too) and orientation included.
TEST_F(PresenterTest, TheSinglePassAndTheSharpeningPassesDrawTheSamePicture)
{
    for (const LayoutCase& c : RedOverBlueInEveryLayout())
        ExpectTheSamePictureAfter(
            c,
            [](TfrmRenderer& presenter) {
                presenter.SetPSConstant(3, 0.1f);  // brightness
                presenter.SetPSConstant(6, 1.0f);
            },
            [](TfrmRenderer& presenter) { presenter.SetPSConstant(8, 1e-6f); });
}

// Without adjustments the conversion alone draws the picture into its letterbox; the slightest
// adjustment brings in the adjusting pass over the whole window, which must draw the same.
TEST_F(PresenterTest, ThePlainAndTheAdjustingPassDrawTheSamePicture)
{
    for (const LayoutCase& c : RedOverBlueInEveryLayout())
        ExpectTheSamePictureAfter(
            c, [](TfrmRenderer& presenter) { presenter.SetPSConstant(6, 1.0f); },
            [](TfrmRenderer& presenter) { presenter.SetPSConstant(3, 1e-6f); });
}

TEST_F(PresenterTest, NothingIsDrawnAfterKill)
{
    TestWindow window(200, 200);
    TfrmRenderer presenter(window.Handle());
    presenter.ResetDevice(32, 32, 1.0, FrameLayout::RGB);
    Draw(presenter, Rgb32Frame(Picture(32, 32, Qt::blue)));
    ASSERT_TRUE(WaitUntil([&] { return Near(window.Grab().pixelColor(100, 100), Qt::blue); }));
    presenter.killed = true;
    Draw(presenter, Rgb32Frame(Picture(32, 32, Qt::yellow)));
    WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(Near(window.Grab().pixelColor(100, 100), Qt::blue));
}

TEST_F(PresenterTest, ResetWithZerosKeepsAPendingChange)
{
    TestWindow window(200, 200);
    TfrmRenderer presenter(window.Handle());
    presenter.ResetDevice(64, 32, 2.0, FrameLayout::RGB);
    presenter.ResetDevice(0, 0, 0, FrameLayout::RGB);
    EXPECT_DOUBLE_EQ(presenter.NewAspect, 2.0);
    Draw(presenter, Rgb32Frame(Picture(64, 32, Qt::green)));
    EXPECT_TRUE(WaitUntil([&] { return Span(window.Grab(), true, Qt::green) == std::pair(50, 149); }));
}

}  // namespace

namespace {

// A stored picture whose quadrants tell every turn and mirror apart.
QImage Quadrants(int width, int height)
{
    QImage picture = Picture(width, height, Qt::white);
    QPainter painter(&picture);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    return picture;
}

}  // namespace

// A film stored on its side is drawn upright, in the letterbox of the upright picture, by the
// plain pass and by the adjusting pass alike.
TEST_F(PresenterTest, TurnsAndMirrorsThePictureUpright)
{
    const QImage stored = Quadrants(320, 180);
    const auto frame = Rgb32Frame(stored);
    for (const bool adjusted : {false, true})
        for (int turns = 0; turns < 4; ++turns)
            for (const bool mirrored : {false, true}) {
                const PictureOrientation orientation{turns, mirrored};
                SCOPED_TRACE(testing::Message()
                             << turns << " turns" << (mirrored ? ", mirrored" : "") << (adjusted ? ", adjusted" : ""));
                TestWindow window(400, 400);
                TfrmRenderer presenter(window.Handle());
                if (adjusted) presenter.SetPSConstant(3, 1e-6f);
                const double aspect = orientation.Transposed() ? 180.0 / 320 : 320.0 / 180;
                presenter.ResetDevice(320, 180, aspect, FrameLayout::RGB, {}, orientation);
                Draw(presenter, frame);
                const QImage upright = stored.mirrored(mirrored, false).transformed(QTransform().rotate(90 * turns));
                // 225 x 400 or 400 x 225, centred.
                const QRect box = orientation.Transposed() ? QRect(88, 0, 225, 400) : QRect(0, 88, 400, 225);
                QImage shown;
                const bool same = WaitUntil([&] {
                    shown = window.Grab();
                    for (const double fx : {0.25, 0.75})
                        for (const double fy : {0.25, 0.75}) {
                            const QColor want =
                                upright.pixelColor(int(fx * upright.width()), int(fy * upright.height()));
                            if (!Near(
                                    shown.pixelColor(box.x() + int(fx * box.width()), box.y() + int(fy * box.height())),
                                    want, 8))
                                return false;
                        }
                    const QPoint bar = orientation.Transposed() ? QPoint(20, 200) : QPoint(200, 20);
                    return Near(shown.pixelColor(bar), Qt::black, 8);
                });
                EXPECT_TRUE(same);
            }
}

// Top-down frames (YUV) turn the same way: white over black turned a quarter clockwise is black
// beside white, in a portrait letterbox.
TEST_F(PresenterTest, TurnsTopDownFramesToo)
{
    TestWindow window(400, 400);
    TfrmRenderer presenter(window.Handle());
    presenter.ResetDevice(320, 180, 180.0 / 320, FrameLayout::NV12, {}, PictureOrientation{1, false});
    Draw(presenter, Nv12Frame(320, 180, {235, 128, 128}, {16, 128, 128}));
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shown = window.Grab();
        return Near(shown.pixelColor(140, 200), Qt::black, 4) && Near(shown.pixelColor(260, 200), Qt::white, 4) &&
               Near(shown.pixelColor(330, 200), Qt::black, 4);
    }));
}
