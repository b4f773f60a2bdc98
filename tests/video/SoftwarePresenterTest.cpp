// The presenter without OpenGL: RGB24 frames scaled on the processor over the whole window.
#include "tests/video/Frames.h"
#include "tests/video/Samples.h"
#include "tests/video/TestWindow.h"
#include "platform/dshow/MediaType.h"
#include "video/MessagePicture.h"
#include "video/VidRenderer.h"
#include "video/formRenderer.h"
#include "video/software/SoftwareScaler.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

namespace {

// Without OpenGL the presenter reports drawing through GDI, and ResetDevice answers
// kStatusNoDevice.
TEST(SoftwarePresenterTest, ReportsSoftwareDrawing)
{
    TestWindow window(64, 64);
    TfrmRenderer presenter(window.Handle());
    EXPECT_TRUE(presenter.useGDI);
    EXPECT_EQ(presenter.ResetDevice(32, 32, 1.0, FrameLayout::RGB), TfrmRenderer::kStatusNoDevice);
}

// Software drawing takes RGB24: the renderer refuses 16-bit planes, which it would take for RGB.
TEST(SoftwarePresenterTest, TheRendererRefusesSixteenBitPlanes)
{
    TestWindow window(64, 64);
    const auto renderer = MakeCom<TVideoRenderer>(window.Handle());
    AM_MEDIA_TYPE type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = MEDIASUBTYPE_YUV420P10;
    // Only majortype and subtype are set, so the subtype alone decides the refusal.
    EXPECT_EQ(renderer->CheckMediaType(&type), E_INVALIDARG);
}

TEST(SoftwarePresenterTest, ScalesSmallFramesWithTheBilinearRule)
{
    // A 4x3 frame in a 7x5 window scales by 7/4 and 5/3. Neither is a whole number, so output
    // pixels blend their neighbours.
    TestWindow window(7, 5);
    TfrmRenderer presenter(window.Handle());
    QImage picture(4, 3, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0),    qRgb(0, 255, 0),    qRgb(0, 0, 255),
                            qRgb(250, 250, 10), qRgb(10, 200, 200), qRgb(90, 30, 160)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) picture.setPixel(x, y, colours[(x + 2 * y) % 6]);
    const auto frame = Rgb24Frame(picture);
    presenter.ResetDevice(4, 3, 4.0 / 3.0, FrameLayout::RGB);
    presenter.DoRenderSample(frame.data(), int32_t(frame.size()), 0, 1, false);

    // The reference: the same rule into a bottom-up bitmap, turned top-down for comparing.
    const int32_t stride = Bgr24Stride(7);
    // Five rows of the stride Bgr24Stride gives for a width of 7.
    std::vector<uint8_t> expected(size_t(stride) * 5);
    ScaleBgr24(frame.data(), 4, 3, Bgr24Stride(4), Bgr24Image{expected.data(), 7, 5, stride});
    // Drawing happens in the background, so the window is grabbed again until every pixel matches
    // exactly.
    ASSERT_TRUE(WaitUntil([&] {
        const QImage shown = window.Grab();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                // Window row y is reference row 4 - y because the reference is bottom-up; window
                // row 0 reads reference row 4. The bytes run B, G, R.
                const uint8_t* bgr = &expected[size_t((4 - y) * stride + x * 3)];
                if (shown.pixel(x, y) != qRgb(bgr[2], bgr[1], bgr[0])) return false;
            }
        return true;
    }));
}

TEST(SoftwarePresenterTest, FillsTheWindowWhateverTheAspect)
{
    TestWindow window(1280, 720);
    TfrmRenderer presenter(window.Handle());
    // Keeping the aspect still fills this window: the frame is shown at 16:9, which is the shape
    // of 1280x720.
    presenter.m_displayMode = dmKeepAspectRatio;
    QImage picture(720, 576, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The top half is red and the bottom white. Red top corners and white bottom corners then show
    // there are no bars on any side.
    QPainter(&picture).fillRect(0, 0, 720, 288, Qt::red);
    const auto frame = Rgb24Frame(picture);
    presenter.ResetDevice(720, 576, 16.0 / 9.0, FrameLayout::RGB);
    presenter.DoRenderSample(frame.data(), int32_t(frame.size()), 0, 1, false);
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shown = window.Grab();
        return Near(shown.pixelColor(0, 0), Qt::red) && Near(shown.pixelColor(1279, 0), Qt::red) &&
               Near(shown.pixelColor(0, 719), Qt::white) && Near(shown.pixelColor(1279, 719), Qt::white);
    }));
}

// A film stored on its side fills the window upright, and the renderer reports the upright size.
TEST(SoftwarePresenterTest, DrawsAPictureStoredOnItsSideUpright)
{
    TestWindow window(180, 320);
    const auto renderer = MakeCom<TVideoRenderer>(window.Handle());
    AM_MEDIA_TYPE type = RgbType(32, 18, 24);
    // The orientation travels in the format's dwReserved2 field, packed by PictureOrientation.
    type.FormatAs<VIDEOINFOHEADER2>()->dwReserved2 = PictureOrientation{3, false}.Packed();
    ASSERT_EQ(renderer->SetMediaType(&type), S_OK);
    // Stored: red left, blue right; a quarter turn counterclockwise puts blue above red.
    QImage stored = Picture(32, 18, Qt::blue);
    QPainter(&stored).fillRect(0, 0, 16, 18, Qt::red);
    renderer->DoRenderSample(SampleOf(Rgb24Frame(stored), 0, 1).Get());
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shown = window.Grab();
        // In the 180x320 window, (90, 40) lies near the top and (90, 280) near the bottom, so blue
        // above red shows the turn.
        return Near(shown.pixelColor(90, 40), Qt::blue) && Near(shown.pixelColor(90, 280), Qt::red);
    }));
    SIZE size{};
    // SetMediaType alone makes no input connection, so the size query fails here.
    ASSERT_EQ(renderer->GetVideoSize(&size), E_FAIL) << "no input connection in this test";
    double aspect = 0;
    ASSERT_EQ(renderer->GetAspectRatio(&aspect), S_OK);
    // The aspect is that of the upright picture: the 32x18 frame turned gives 18/32 = 0.5625.
    EXPECT_NEAR(aspect, 18.0 / 32, 1e-9);
    renderer->Stop();
}

// Subtitles are laid over the scaled picture, at the window's size.
TEST(SoftwarePresenterTest, DrawsSubtitlesOverThePicture)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("line.srt").toStdString();
    // One cue from 1 s to 3 s. The temporary stream closes the file at the end of this statement.
    std::ofstream(path) << "1\n00:00:01,000 --> 00:00:03,000\nA white line\n";
    TestWindow window(640, 360);
    TfrmRenderer presenter(window.Handle());
    std::string error;
    ASSERT_TRUE(presenter.Subtitles.ShowFile(path, &error)) << error;
    presenter.Subtitles.SetVideoShown(true);
    const auto frame = Rgb24Frame(Picture(64, 36, Qt::black));
    presenter.ResetDevice(64, 36, 16.0 / 9.0, FrameLayout::RGB);
    const auto whiteInLowerHalf = [&] {
        const QImage shown = window.Grab();
        int white = 0;
        // Only the lower half is counted, where this line should appear. Bright pixels over the
        // black frame there are taken as text.
        for (int y = 180; y < 360; ++y)
            for (int x = 0; x < 640; ++x) white += qGray(shown.pixel(x, y)) > 150;
        return white;
    };
    // Frames keep coming, as in playback: the file is read, and its lines drawn, in the background.
    const auto drawnUntil = [&](REFERENCE_TIME time, const std::function<bool()>& shown) {
        // Times are in 100 ns units, so 2 * 10'000'000 is 2 s, inside the cue, and 4 s is after
        // it.
        presenter.Subtitles.SetTime(time);
        return WaitUntil([&] {
            // A frame is rendered on every poll, as during playback.
            presenter.DoRenderSample(frame.data(), int32_t(frame.size()), 0, 1, false);
            return shown();
        });
    };
    EXPECT_TRUE(drawnUntil(2 * 10'000'000, [&] { return whiteInLowerHalf() > 30; }));
    EXPECT_TRUE(drawnUntil(4 * 10'000'000, [&] { return whiteInLowerHalf() == 0; })) << "the line has ended";
}

// The message is laid over the picture on screen without drawing that again: it appears and goes
// on time with no frame coming (paused).
TEST(SoftwarePresenterTest, DrawsTheMessageOverAStillPicture)
{
    using namespace std::chrono_literals;
    TestWindow window(640, 360);
    const auto renderer = MakeCom<TVideoRenderer>(window.Handle());
    const AM_MEDIA_TYPE type = RgbType(64, 36, 24);
    ASSERT_EQ(renderer->SetMediaType(&type), S_OK);
    renderer->DoRenderSample(SampleOf(Rgb24Frame(Picture(64, 36, Qt::darkBlue)), 0, 1).Get());
    // The frame must be on screen before pausing, so that the message lands over a drawn picture.
    ASSERT_TRUE(WaitUntil([&] { return Near(window.Grab().pixelColor(320, 180), Qt::darkBlue); }));
    renderer->Pause();

    // DrawMessagePicture gives the message's image and its position for a 640x360 window; only
    // pixels inside that box are counted.
    const MessagePicture expected = DrawMessagePicture("Пауза", QSize(640, 360));
    const QRect box(expected.at, expected.image.size());
    const auto white = [&] {
        const QImage shown = window.Grab();
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) count += qGray(shown.pixel(x, y)) > 200;
        return count;
    };
    // Timing starts just before ShowMessage, so the check below proves the message stayed for its
    // full 1.5 s.
    const auto shown = std::chrono::steady_clock::now();
    renderer->ShowMessage("Пауза", 1500ms);
    EXPECT_TRUE(WaitUntil([&] { return white() >= 20; }));
    // No frame arrives while paused, so the message can only come and go by drawing over the still
    // picture.
    EXPECT_TRUE(WaitUntil([&] { return white() == 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - shown, 1500ms);
    // At the box centre the dark blue picture shows again once the message is gone.
    EXPECT_TRUE(Near(window.Grab().pixelColor(box.center()), Qt::darkBlue)) << "the picture is back";
    renderer->Stop();
}

}  // namespace
