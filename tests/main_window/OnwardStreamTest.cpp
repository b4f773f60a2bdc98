// A stream that plays only onwards (a server without byte ranges, a live feed) plays in the
// window with the seek bar off, and its time label counts up.
#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "tests/main_window/WindowHarness.h"
#include "tests/support/RangeHttpServer.h"
#include "ui/main/MainWindow.h"
#include "ui/skin/SkinnedSlider.h"
#include "ui/translations/Translations.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

using Answer = RangeHttpServer::Answer;

// Each case pairs a fixture file with the way the test server answers for it, and gives the text
// the total-length label must show.
struct OnwardCase {
    const char* fixture;
    Answer answer;
    const char* length;  // the length label
};

class OnwardStreamWindow : public testing::TestWithParam<OnwardCase> {
protected:
    void SetUp() override
    {
        SetActiveLanguage(1);
        ASSERT_TRUE(window.Start());
    }
    // Reads the text of the window's label with this object name; the test reads TimePos for the
    // time played and TimeAll for the length.
    QString Label(const char* name) { return window.findChild<QLabel*>(name)->text(); }

    TfrmMain window{ORBISK_FILTERS_DIR};
};

TEST_P(OnwardStreamWindow, PlaysWithTheSeekBarOffAndTheTimeCountingUp)
{
    const OnwardCase& c = GetParam();
    // The server is local to the test body, so it keeps serving the fixture at the url until every
    // check below has run.
    RangeHttpServer server(Fixture(c.fixture).toStdString(), c.answer);
    const QString url = QString::fromStdString(server.Url("/feed"));
    window.Playlist()->ParseList({url}, true);
    TDSPlayer& player = *window.Player();
    // Waits up to 15000 ms for three things at once: the player holds this url, its state has
    // psPlayed, and the time label has reached one second. The label's text is printed if the wait
    // fails.
    ASSERT_TRUE(PumpUntil(
        [&] {
            return player.FPlayedFile == url.toStdString() && player.fState.Contains(psPlayed) &&
                   Label("TimePos") == "0:00:01";
        },
        15000))
        << Label("TimePos").toStdString();
    // An onward-only stream cannot seek, so the progress bar must be disabled while it plays.
    EXPECT_FALSE(window.findChild<SkinnedSlider*>("progress")->isEnabled());
    // One more second, allowed up to 5000 ms, shows that the label keeps counting rather than
    // standing at one second.
    EXPECT_TRUE(PumpUntil([&] { return Label("TimePos") == "0:00:02"; }, 5000)) << Label("TimePos").toStdString();
    // The whole-file answer still yields the fixture's length of 0:00:05, while the live answer
    // yields 0:00:00.
    EXPECT_EQ(Label("TimeAll"), c.length);
}

INSTANTIATE_TEST_SUITE_P(Servers, OnwardStreamWindow,
                         testing::Values(OnwardCase{"h264_aac.mp4", Answer::WholeFile, "0:00:05"},
                                         OnwardCase{"live.ts", Answer::Live, "0:00:00"}),
                         [](const testing::TestParamInfo<OnwardCase>& info) {
                             // Instances are named by the server's answer, giving the suffixes
                             // WholeFile and Live.
                             return std::string(info.param.answer == Answer::Live ? "Live" : "WholeFile");
                         });

}  // namespace
