// The on-screen message over the video, read back from the window: over a playing and over a
// paused picture, gone once its time is up, replaced by a later one, and never in the seek-bar
// preview's picture of the same moment. The 4:3 fixture in a wide window leaves a black bar at
// the left: the message's white text is all the white there is.
#include "engine/PlaybackGraph.h"
#include "platform/dshow/ControlInterfaces.h"
#include "tests/video/TestWindow.h"
#include "ui/preview/BMPOut.h"
#include "video/Letterbox.h"
#include "video/MessagePicture.h"
#include "video/VidRenderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kFixture = "h264_aac.mp4";
constexpr int kWidth = 640, kHeight = 180;
// White pixels that make a message shown: a few letters' worth.
constexpr int kShown = 20;

std::string Fixture(const std::string& name) { return std::string(std::getenv("ORBISK_FIXTURES")) + "/" + name; }

int WhiteIn(const QImage& shown, const QRect& region)
{
    int count = 0;
    const QRect clipped = region & shown.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x) count += qGray(shown.pixel(x, y)) > 200;
    return count;
}

class MessageWindowTest : public testing::Test {
protected:
    TestWindow window{kWidth, kHeight};
    ComPtr<TVideoRenderer> renderer = MakeCom<TVideoRenderer>(window.Handle());
    ComPtr<ID2R2> control = renderer.As<ID2R2>();  // the engine's way in

    // Plays the fixture until its picture shows, and pauses it there when `paused`.
    bool Play(PlaybackGraph& graph, bool paused)
    {
        PlaybackGraphOptions options;
        options.videoRenderer = renderer;
        std::string error;
        if (!PlaybackGraph::Build(ORBISK_FILTERS_DIR, Fixture(kFixture), options, &graph, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        graph.graph->SetDefaultSyncSource();
        if (FAILED(graph.Control()->Run())) return false;
        if (!WaitUntil([&] { return !Near(window.Grab().pixelColor(kWidth / 2, kHeight / 2), Qt::black, 10); }))
            return false;
        FILTER_STATE state{};
        return !paused || (SUCCEEDED(graph.Control()->Pause()) && graph.Control()->GetState(3000, &state) == S_OK);
    }

    // Where `text` shows: its box, in the black bar at the left.
    static QRect Box(const char* text)
    {
        const MessagePicture picture = DrawMessagePicture(QString::fromUtf8(text), QSize(kWidth, kHeight));
        const QRect box(picture.at, picture.image.size());
        EXPECT_LT(box.right(), LetterboxRect(kWidth, kHeight, 4.0 / 3.0).left) << text;
        return box;
    }
    bool Shows(const QRect& region)
    {
        return WaitUntil([&] { return WhiteIn(window.Grab(), region) >= kShown; });
    }
    bool ShowsNothingIn(const QRect& region)
    {
        return WaitUntil([&] { return WhiteIn(window.Grab(), region) == 0; });
    }
};

TEST_F(MessageWindowTest, AppearsOverTheVideoAndGoesWhenItsTimeIsUp)
{
    const struct {
        const char* name;
        bool paused;
    } cases[] = {{"playing", false}, {"paused", true}};
    constexpr const char* kText = "Громкость 40 %";
    const QRect box = Box(kText);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackGraph graph;
        ASSERT_TRUE(Play(graph, c.paused));
        EXPECT_EQ(WhiteIn(window.Grab(), box), 0) << "nothing before the message";
        const auto shown = Clock::now();
        control->ShowMessage(kText, 1500ms);
        EXPECT_TRUE(Shows(box));
        EXPECT_TRUE(ShowsNothingIn(box));
        EXPECT_GE(Clock::now() - shown, 1500ms);
        graph.Control()->Stop();
    }
}

TEST_F(MessageWindowTest, ALaterMessageTakesThePlaceAndTheTimeOfTheShownOne)
{
    PlaybackGraph graph;
    ASSERT_TRUE(Play(graph, true));
    const QRect first = Box("Speed 1.50x"), later = Box("Mute");
    // What the first message covers and the later, shorter one does not.
    const QRect beyond(later.right() + 1, first.top(), first.right() - later.right(), first.height());
    control->ShowMessage("Speed 1.50x", 1500ms);
    ASSERT_TRUE(Shows(beyond));

    const auto replaced = Clock::now();
    control->ShowMessage("Mute", 3000ms);
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shown = window.Grab();
        return WhiteIn(shown, beyond) == 0 && WhiteIn(shown, later) >= kShown;
    }));
    EXPECT_TRUE(ShowsNothingIn(later));
    EXPECT_GE(Clock::now() - replaced, 3000ms) << "the later message keeps its own time";
    graph.Control()->Stop();
}

// The preview is made by a graph of its own: a message on the screen is not in its picture.
TEST_F(MessageWindowTest, IsNotInTheSeekBarPreviewPicture)
{
    constexpr int32_t kAt = 2000;
    PlaybackGraph graph;
    ASSERT_TRUE(Play(graph, true));
    TBMPOut grabber(Fixture(kFixture), 0, ORBISK_FILTERS_DIR);
    const auto preview = [&] {
        const uint64_t before = grabber.fBitmap().serial;
        grabber.make(kAt);
        EXPECT_TRUE(WaitUntil([&] { return grabber.fBitmap().serial > before; }));
        return grabber.fBitmap().image;
    };
    ASSERT_TRUE(WaitUntil([&] { return grabber.fBitmap().serial > 0; }));
    const QImage without = preview();
    ASSERT_FALSE(without.isNull());

    control->ShowMessage("Speed 1.50x", 30s);
    ASSERT_TRUE(Shows(Box("Speed 1.50x")));
    EXPECT_EQ(preview(), without);
    graph.Control()->Stop();
}

}  // namespace
