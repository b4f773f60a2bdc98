// The video renderer filter: its identity and negotiation, the pictures it shows in each state,
// and playing real media through it into a window.
#include "engine/PlaybackGraph.h"
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/sinks/NullRenderer.h"
#include "tests/video/Frames.h"
#include "tests/video/Samples.h"
#include "tests/video/TestWindow.h"
#include "video/Letterbox.h"
#include "video/StreamSwitch.h"
#include "video/VidRenderer.h"
#include "video/formRenderer.h"

#include <QPainter>
#include <QRasterWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

std::string Fixture(const std::string& name) { return std::string(std::getenv("ORBISK_FIXTURES")) + "/" + name; }

// A playback graph of the fixture `name` with its video into `renderer` and, when given, its sound
// into `sound`.
testing::AssertionResult BuildGraph(const std::string& name, const ComPtr<IBaseFilter>& renderer, PlaybackGraph& graph,
                                    const ComPtr<IBaseFilter>& sound = nullptr)
{
    PlaybackGraphOptions options;
    options.videoRenderer = renderer;
    options.audioRenderer = sound;
    std::string error;
    if (PlaybackGraph::Build(ORBISK_FILTERS_DIR, Fixture(name), options, &graph, &error))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << error;
}

TEST(VideoRendererTest, IdentityPinsAndUnconnectedQueries)
{
    auto renderer = MakeCom<TVideoRenderer>(0);
    EXPECT_EQ(renderer->GetPinCount(), 1);
    EXPECT_EQ(renderer->GetMiscFlags(), AM_FILTER_MISC_FLAGS_IS_RENDERER);
    EXPECT_TRUE(renderer.As<ID2R2>());
    EXPECT_TRUE(renderer.As<IQualProp>());
    EXPECT_TRUE(renderer.As<IAMFilterMiscFlags>());

    const std::pair<const char*, HRESULT> pins[] = {
        {"In", S_OK}, {"SubIn", S_OK}, {"Out", VFW_E_NOT_FOUND}, {"subin", VFW_E_NOT_FOUND}};
    for (const auto& [id, expected] : pins) {
        ComPtr<IPin> pin;
        EXPECT_EQ(renderer->FindPin(id, pin.Put()), expected) << id;
        if (expected == S_OK) {
            std::string found;
            pin->QueryId(&found);
            EXPECT_EQ(found, id);
        }
    }

    VIDEOINFOHEADER2 params{};
    params.dwBitRate = 77;
    SIZE size{5, 6};
    EXPECT_EQ(renderer->GetVideoParams(&params), E_FAIL);
    EXPECT_EQ(renderer->GetVideoSize(&size), E_FAIL);
    EXPECT_EQ(params.dwBitRate, 77u);  // untouched
    EXPECT_EQ(size.cx, 5);
    double aspect = 0;
    EXPECT_EQ(renderer->GetAspectRatio(&aspect), S_OK);
    EXPECT_NEAR(aspect, 16.0 / 9.0, 1e-9);
}

TEST(VideoRendererTest, MediaTypeAcceptanceAndConnectionFormat)
{
    auto renderer = MakeCom<TVideoRenderer>(0);
    auto typed = [](GUID major, GUID sub, GUID format) {
        AM_MEDIA_TYPE t;
        t.majortype = major;
        t.subtype = sub;
        t.formattype = format;
        return t;
    };
    const struct {
        AM_MEDIA_TYPE type;
        HRESULT expected;
    } cases[] = {
        {typed(MEDIATYPE_Video, GUID{}, GUID{}), S_OK},
        {typed(MEDIATYPE_Audio, GUID{}, FORMAT_VideoInfo2), S_OK},
        {typed(MEDIATYPE_Audio, MEDIASUBTYPE_RGB32, GUID{}), S_OK},
        {typed(MEDIATYPE_Audio, MEDIASUBTYPE_NV12, GUID{}), S_OK},                  // the presenter takes NV12
        {typed(MEDIATYPE_Video, MEDIASUBTYPE_YUV420P10, FORMAT_VideoInfo2), S_OK},  // and 16-bit planes
        {typed(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx), E_INVALIDARG},
        {typed(MEDIATYPE_Subtitle, MEDIASUBTYPE_RGB24, GUID{}), E_INVALIDARG},
    };
    for (const auto& c : cases) EXPECT_EQ(renderer->CheckMediaType(&c.type), c.expected);
    EXPECT_EQ(renderer->CheckMediaType(nullptr), E_POINTER);

    EXPECT_EQ(renderer->SetMediaType(nullptr), E_POINTER);
    AM_MEDIA_TYPE noFormat = typed(MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo2);
    EXPECT_EQ(renderer->SetMediaType(&noFormat), E_UNEXPECTED);
    const AM_MEDIA_TYPE rgb = RgbType(64, 48, 32);
    EXPECT_EQ(renderer->SetMediaType(&rgb), S_OK);
}

TEST(VideoRendererTest, ConnectedStreamGivesItsDisplaySize)
{
    struct Case {
        const char* file;
        SIZE size;
        double aspect;
    };
    // Anamorphic pixels; stored 320x180 on its side.
    for (const Case& c :
         {Case{"anamorphic.mkv", {1024, 576}, 16.0 / 9.0}, Case{"portrait.mp4", {180, 320}, 9.0 / 16.0}}) {
        SCOPED_TRACE(c.file);
        auto renderer = MakeCom<TVideoRenderer>(0);
        PlaybackGraph graph;
        ASSERT_TRUE(BuildGraph(c.file, renderer, graph));
        SIZE size{};
        ASSERT_EQ(renderer->GetVideoSize(&size), S_OK);
        EXPECT_EQ(size.cx, c.size.cx);
        EXPECT_EQ(size.cy, c.size.cy);
        VIDEOINFOHEADER2 params{};
        ASSERT_EQ(renderer->GetVideoParams(&params), S_OK);
        EXPECT_EQ(params.dwPictAspectRatioX * 9, params.dwPictAspectRatioY * 16) << "as stored";
        double aspect = 0;
        renderer->GetAspectRatio(&aspect);
        EXPECT_NEAR(aspect, c.aspect, 1e-9);
    }
}

// Whether the window shows a 4:3 frame of the fixtures' colour bars (red at the left to cyan at
// the right, each from the top to the bottom) filling the letterbox of its present size. The
// moving stripe and shapes of the picture may hide a probe or two.
bool ShowsBarsInLetterbox(const QImage& shown)
{
    const PictureRect rect = LetterboxRect(shown.width(), shown.height(), 4.0 / 3.0);
    const struct {
        double x, y;
        QColor colour;
    } probes[] = {{0.03, 0.1, Qt::red},     {0.03, 0.5, Qt::red},     {0.03, 0.9, Qt::red},
                  {0.97, 0.03, Qt::cyan},   {0.97, 0.5, Qt::cyan},    {0.97, 0.97, Qt::cyan},
                  {0.45, 0.03, Qt::yellow}, {0.45, 0.97, Qt::yellow}, {0.6, 0.97, Qt::blue}};
    const auto matching = std::count_if(std::begin(probes), std::end(probes), [&](const auto& probe) {
        const QPoint at(rect.left + int(probe.x * (rect.right - rect.left)),
                        rect.top + int(probe.y * (rect.bottom - rect.top)));
        return Near(shown.pixelColor(at), probe.colour, 40);
    });
    // The middle of each bar is black.
    const int cx = shown.width() / 2, cy = shown.height() / 2;
    const QPoint bars[] = {
        rect.left > 0 ? QPoint(rect.left / 2, cy) : QPoint(cx, rect.top / 2),
        rect.left > 0 ? QPoint((rect.right + shown.width()) / 2, cy) : QPoint(cx, (rect.bottom + shown.height()) / 2)};
    const auto black = [&](QPoint bar) { return Near(shown.pixelColor(bar), Qt::black); };
    return matching >= std::ssize(probes) - 2 && std::all_of(std::begin(bars), std::end(bars), black);
}

class RendererWindowTest : public testing::Test {
protected:
    TestWindow window{320, 180};
    ComPtr<TVideoRenderer> renderer = MakeCom<TVideoRenderer>(window.Handle());

    QColor Centre() { return window.Grab().pixelColor(160, 90); }

    // Plays the 4:3 fixture until its picture shows, then pauses it; false when it cannot play.
    bool PlayAndPause(PlaybackGraph& graph)
    {
        if (const testing::AssertionResult built = BuildGraph("h264_aac.mp4", renderer, graph); !built) {
            ADD_FAILURE() << built.message();
            return false;
        }
        graph.graph->SetDefaultSyncSource();
        if (FAILED(graph.Control()->Run())) return false;
        if (!WaitUntil([&] { return ShowsBarsInLetterbox(window.Grab()); })) return false;
        FILTER_STATE state{};
        return SUCCEEDED(graph.Control()->Pause()) && graph.Control()->GetState(3000, &state) == S_OK;
    }

    // Seeks the paused graph to 2 s; true once the frame there has come.
    static bool SeekWhilePaused(const PlaybackGraph& graph)
    {
        int64_t position = 2 * 10'000'000;
        FILTER_STATE state{};
        return SUCCEEDED(graph.Seeking()->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr,
                                                       AM_SEEKING_NoPositioning)) &&
               graph.Control()->GetState(3000, &state) == S_OK;
    }
};

TEST_F(RendererWindowTest, ClearShowsBlackAndSetLogoTheSplash)
{
    renderer->SetLogo();
    // Somewhere along the middle row the name is lit.
    const auto lit = [&] {
        const QImage shown = window.Grab();
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, 90)) > 100) return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(lit));
    renderer->Clear();
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QImage shown = window.Grab();
            return Near(shown.pixelColor(160, 90), Qt::black) && Near(shown.pixelColor(100, 90), Qt::black);
        },
        500));
}

TEST_F(RendererWindowTest, SetVideoWindowMovesTheDrawingToAnotherWindow)
{
    TestWindow other(320, 180, 400, 0);
    const auto shows = [](TestWindow& w, QColor colour) { return Near(w.Grab().pixelColor(160, 90), colour); };
    renderer->Clear();
    const AM_MEDIA_TYPE type = RgbType(32, 18, 32);
    renderer->SetMediaType(&type);
    renderer->DoRenderSample(SampleOf(Rgb32Frame(Picture(32, 18, Qt::green)), 0, 1).Get());
    ASSERT_TRUE(WaitUntil([&] { return shows(window, Qt::green); }));

    EXPECT_EQ(renderer->SetVideoWindow(other.Handle()), 0);
    renderer->DoRenderSample(SampleOf(Rgb32Frame(Picture(32, 18, Qt::blue)), 1, 2).Get());
    EXPECT_TRUE(WaitUntil([&] { return shows(other, Qt::blue); }));
    EXPECT_TRUE(shows(window, Qt::green)) << "the first window is left alone";
}

TEST_F(RendererWindowTest, OnlySamplesThatLastAreDrawnAndKept)
{
    renderer->Clear();
    const AM_MEDIA_TYPE type = RgbType(32, 18, 32);
    renderer->SetMediaType(&type);
    renderer->DoRenderSample(SampleOf(Rgb32Frame(Picture(32, 18, Qt::white)), 10, 10).Get());
    renderer->Pause();  // repaints the repaint source from now on
    WaitUntil([] { return false; }, 150);
    EXPECT_TRUE(Near(Centre(), Qt::black));
    renderer->DoRenderSample(SampleOf(Rgb32Frame(Picture(32, 18, Qt::green)), 10, 20).Get());
    EXPECT_TRUE(WaitUntil([&] { return Near(Centre(), Qt::green); }));
    renderer->Stop();
}

// A connection's geometry does not fit the picture shown before it: a resize before the first frame
// does not draw that picture (all zeros, green as NV12) in the new geometry.
TEST_F(RendererWindowTest, ResizeAfterAConnectionDrawsNoOldPicture)
{
    renderer->Clear();
    AM_MEDIA_TYPE type = RgbType(32, 18, 32);
    type.subtype = MEDIASUBTYPE_NV12;
    ASSERT_EQ(renderer->SetMediaType(&type), S_OK);
    window.Resize(400, 225);
    WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(Near(window.Grab().pixelColor(160, 135), Qt::black));
}

// A 10-bit stream reaches the window in its own 16-bit planes and shows its colours.
TEST_F(RendererWindowTest, TenBitVideoIsDrawnFromItsSixteenBitPlanes)
{
    PlaybackGraph graph;
    ASSERT_TRUE(BuildGraph("h264_10bit.mkv", renderer, graph));
    AM_MEDIA_TYPE type;
    ASSERT_EQ(renderer->GetPin(0)->ConnectionMediaType(&type), S_OK);
    EXPECT_EQ(type.subtype, MEDIASUBTYPE_YUV420P10);
    graph.graph->SetDefaultSyncSource();
    ASSERT_TRUE(SUCCEEDED(graph.Control()->Run()));
    EXPECT_TRUE(WaitUntil([&] { return ShowsBarsInLetterbox(window.Grab()); }));
    graph.Control()->Stop();
}

// A phone's portrait film (stored red left and blue right, on its side) plays upright in a
// portrait letterbox: blue above red, black bars left and right.
TEST_F(RendererWindowTest, APortraitFilmPlaysUprightBetweenBars)
{
    PlaybackGraph graph;
    ASSERT_TRUE(BuildGraph("portrait.mp4", renderer, graph));
    graph.graph->SetDefaultSyncSource();
    ASSERT_TRUE(SUCCEEDED(graph.Control()->Run()));
    const PictureRect rect = LetterboxRect(320, 180, 9.0 / 16.0);
    QImage shown;
    EXPECT_TRUE(WaitUntil([&] {
        shown = window.Grab();
        return Near(shown.pixelColor(160, 40), Qt::blue, 12) && Near(shown.pixelColor(160, 140), Qt::red, 12) &&
               Near(shown.pixelColor(rect.left / 2, 90), Qt::black) &&
               Near(shown.pixelColor((rect.right + 320) / 2, 90), Qt::black);
    })) << shown.pixelColor(160, 40).name().toStdString()
        << " over " << shown.pixelColor(160, 140).name().toStdString();
    graph.Control()->Stop();
}

TEST_F(RendererWindowTest, PlayingPausingStoppingAndSwitchingStreams)
{
    PlaybackGraph graph;
    ASSERT_TRUE(BuildGraph("h264_aac.mp4", renderer, graph));
    graph.graph->SetDefaultSyncSource();
    const auto control = graph.Control();
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    // 4:3 in 16:9: bars at the sides, a picture in the middle.
    ASSERT_TRUE(WaitUntil([&] {
        const QImage shown = window.Grab();
        return Near(shown.pixelColor(5, 90), Qt::black) && !Near(shown.pixelColor(160, 90), Qt::black, 10);
    }));

    ASSERT_TRUE(SUCCEEDED(control->Pause()));
    window.Resize(180, 320);  // the paused frame is repainted to the new shape: bars above and below
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shown = window.Grab();
        return Near(shown.pixelColor(90, 5), Qt::black) && !Near(shown.pixelColor(90, 160), Qt::black, 10);
    }));
    // The frame a pause holds may still arrive after the pause: wait until the picture settles.
    QColor paused = window.Grab().pixelColor(90, 160);
    WaitUntil([&] {
        WaitUntil([] { return false; }, 200);
        const QColor now = window.Grab().pixelColor(90, 160);
        return std::exchange(paused, now) == now;
    });

    gStreamSwitching = true;
    control->Stop();
    WaitUntil([] { return false; }, 150);
    EXPECT_TRUE(Near(window.Grab().pixelColor(90, 160), paused, 6))
        << "a stream switch keeps the picture: " << paused.name().toStdString() << " became "
        << window.Grab().pixelColor(90, 160).name().toStdString();
    gStreamSwitching = false;

    control->Pause();
    control->Stop();
    EXPECT_TRUE(WaitUntil([&] { return Near(window.Grab().pixelColor(90, 160), Qt::black); }));
    renderer->SetLogo();
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shown = window.Grab();
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, 160)) > 100) return true;
        return false;
    })) << "the splash";

    // Playing again brings the stream's frames back in place of the splash.
    const QImage splash = window.Grab();
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shown = window.Grab();
        return shown.pixel(90, 160) != splash.pixel(90, 160) && !Near(shown.pixelColor(90, 160), Qt::black, 10);
    }));
    control->Stop();
}

// The paused picture is drawn again at the window's new size, also once a seek while paused has
// cued a new frame (which ends the repainting of the pause).
TEST_F(RendererWindowTest, PausedPictureFollowsTheWindowsSize)
{
    const struct {
        const char* name;
        bool seekWhilePaused;
    } cases[] = {{"paused", false}, {"sought while paused", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.Resize(320, 180);
        PlaybackGraph graph;
        ASSERT_TRUE(PlayAndPause(graph));
        if (c.seekWhilePaused) {
            ASSERT_TRUE(SeekWhilePaused(graph));
        }

        window.Resize(640, 360);
        EXPECT_TRUE(WaitUntil([&] { return ShowsBarsInLetterbox(window.Grab()); }, 1000));
        window.Resize(300, 400);  // smaller and of another shape: bars above and below
        EXPECT_TRUE(WaitUntil([&] { return ShowsBarsInLetterbox(window.Grab()); }, 1000));
        if (c.seekWhilePaused) {
            // One redraw per change: a window left alone is not drawn again.
            WaitUntil([] { return false; }, 100);
            const auto spent = renderer->Presenter().RenderCpuTime();
            WaitUntil([] { return false; }, 300);
            EXPECT_EQ(renderer->Presenter().RenderCpuTime(), spent);
        }
        graph.Control()->Stop();
    }
}

// A window that covered the paused picture (the full-screen control strip) leaves no trace of itself.
TEST_F(RendererWindowTest, PausedPictureComesBackWhereACoveringWindowWas)
{
    PlaybackGraph graph;
    ASSERT_TRUE(PlayAndPause(graph));
    ASSERT_TRUE(SeekWhilePaused(graph));
    // Across the covered band: the six bars, one of which the moving shapes may hide.
    const PictureRect rect = LetterboxRect(320, 180, 4.0 / 3.0);
    const QColor bars[] = {Qt::red, Qt::green, Qt::yellow, Qt::blue, Qt::magenta, Qt::cyan};
    const auto barsShown = [&] {
        const QImage shown = window.Grab();
        int matching = 0;
        for (int i = 0; i < 6; ++i) {
            const int x = rect.left + (2 * i + 1) * (rect.right - rect.left) / 12;
            matching += Near(shown.pixelColor(x, 70), bars[i], 40);
        }
        return matching >= 5;
    };
    {
        class WhiteWindow : public QRasterWindow {
            void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::white); }
        } cover;
        cover.setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        cover.setGeometry(0, 60, 320, 60);
        cover.show();
        ASSERT_TRUE(WaitUntil([&] { return Near(window.Grab().pixelColor(160, 70), Qt::white); }));
    }
    EXPECT_TRUE(WaitUntil(barsShown, 1000));
    graph.Control()->Stop();
}

// A paused picture moved to another window (the TV output) is drawn there.
TEST_F(RendererWindowTest, PausedPictureMovesToAnotherWindow)
{
    PlaybackGraph graph;
    ASSERT_TRUE(PlayAndPause(graph));
    ASSERT_TRUE(SeekWhilePaused(graph));

    TestWindow other(480, 270, 400, 0);
    renderer->SetVideoWindow(other.Handle());
    EXPECT_TRUE(WaitUntil([&] { return ShowsBarsInLetterbox(other.Grab()); }, 1000));
    graph.Control()->Stop();
}

TEST_F(RendererWindowTest, SubtitleStreamConnectsAndPlaysToTheEnd)
{
    PlaybackGraph graph;
    ASSERT_TRUE(BuildGraph("tracks.mkv", renderer, graph, TNullRenderer::ForAudio()));
    ComPtr<IPin> subtitles, subIn;
    ASSERT_EQ(graph.splitter->FindPin("Subtitle", subtitles.Put()), S_OK);
    ASSERT_EQ(renderer->FindPin("SubIn", subIn.Put()), S_OK);
    ASSERT_EQ(graph.graph->Connect(subtitles.Get(), subIn.Get()), S_OK);
    EXPECT_TRUE(graph.RunToEnd(20000)) << "the end is reported once picture and subtitles have ended";
}

}  // namespace
