// The speed keys and menu, and the A-B loop, in the started window.
#include "tests/main_window/StartedWindow.h"
#include "ui/main/WindowCommands.h"
#include "ui/skin/SkinnedSlider.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class SpeedAndLoopTest : public StartedWindow {
protected:
    // The key goes to the window's native handle; processing events afterwards lets the command
    // run before the checks.
    void Key(Qt::Key key)
    {
        QTest::keyClick(window.windowHandle(), key);
        QCoreApplication::processEvents();
    }
    // The speed submenu is the pop-up menu action named mnSpeed; null if none has that name.
    QMenu* SpeedMenu()
    {
        for (QAction* action : window.PopMenu()->actions())
            if (action->objectName() == "mnSpeed") return action->menu();
        return nullptr;
    }
    // Empty when no speed item is checked, as happens for a rate the menu does not list.
    QString TickedSpeed()
    {
        for (QAction* item : SpeedMenu()->actions())
            if (item->isChecked()) return item->text();
        return {};
    }
    // Runs of columns of the bar holding the marks' colour.
    static int MarkColumns(QWidget& bar)
    {
        // Each maximal run of adjacent columns holding at least one pixel of exactly (255, 170, 0)
        // counts once, so two separate marks give 2.
        const QImage shown = bar.grab().toImage();
        int runs = 0;
        bool inRun = false;
        for (int x = 0; x < shown.width(); ++x) {
            bool marked = false;
            for (int y = 0; y < shown.height() && !marked; ++y) marked = shown.pixelColor(x, y) == QColor(255, 170, 0);
            runs += marked && !inRun;
            inRun = marked;
        }
        return runs;
    }
    // Rates are compared within 1e-6, since steps such as 1.0 + 0.1 + 0.1 need not land exactly on
    // 1.2.
    bool RateIs(double rate) { return std::abs(Player().Rate() - rate) < 1e-6; }
};

TEST_F(SpeedAndLoopTest, KeysAndTheMenuSetTheSpeedWhichTheNextEntryKeeps)
{
    OpenAndPlay("long_2h.mp4");
    ASSERT_TRUE(SpeedMenu());
    EXPECT_EQ(TickedSpeed(), "1x");
    // Two presses take 1.0 to 1.2, so each press adds 0.1.
    Key(Qt::Key_BracketRight);
    Key(Qt::Key_BracketRight);
    EXPECT_TRUE(RateIs(1.2)) << Player().Rate();
    EXPECT_TRUE(PumpUntil([&] { return TickedSpeed().isEmpty(); })) << "1.2 is not in the menu";
    Key(Qt::Key_BracketLeft);
    EXPECT_TRUE(RateIs(1.1)) << Player().Rate();
    // Backspace brings the rate back to 1.0 from 1.1.
    Key(Qt::Key_Backspace);
    EXPECT_TRUE(RateIs(1.0)) << Player().Rate();

    QAction* faster = nullptr;
    for (QAction* item : SpeedMenu()->actions())
        if (item->text() == "1.5x") faster = item;
    ASSERT_TRUE(faster);
    faster->trigger();
    EXPECT_TRUE(RateIs(1.5)) << Player().Rate();
    EXPECT_TRUE(PumpUntil([&] { return TickedSpeed() == "1.5x"; })) << TickedSpeed().toStdString();

    // The rate chosen on one medium carries over to the next one opened.
    OpenAndPlay("h264_aac.mp4");
    EXPECT_TRUE(RateIs(1.5)) << "the next medium plays at " << Player().Rate();
    window.Commands().Run("speed-reset");
}

TEST_F(SpeedAndLoopTest, TheLoopKeyMarksAThenBAndPlaybackComesBackToA)
{
    OpenAndPlay("long_2h.mp4");
    auto* bar = window.findChild<SkinnedSlider*>("progress");
    // The first press marks A at the current position, which is read right after.
    Key(Qt::Key_L);
    const int32_t a = Player().GetPosition();
    constexpr int32_t kHour = 3'600'000;
    // Seeks to the one-hour mark, given in milliseconds, so B lies far from A.
    window.Commands().Run("seek-to", double(kHour));
    ASSERT_TRUE(PumpUntil([&] { return Player().GetPosition() > kHour; }));
    // The second press marks B at the position just past the hour.
    Key(Qt::Key_L);
    const int32_t b = Player().GetPosition();
    // Past B, playback goes back to A (the exact seek lands at A or just after it) and plays on.
    EXPECT_TRUE(PumpUntil([&] {
        const int32_t now = Player().GetPosition();
        // A second's margin after A covers the seek landing just after A and the playing that
        // follows.
        return now >= a && now < a + 1000;
    })) << "A "
        << a << ", B " << b << ", now " << Player().GetPosition();
    EXPECT_TRUE(PumpUntil([&] { return MarkColumns(*bar) == 2; })) << "A and B marked: " << MarkColumns(*bar);

    // The third press clears the loop, so no marks remain.
    Key(Qt::Key_L);  // off
    EXPECT_TRUE(PumpUntil([&] { return MarkColumns(*bar) == 0; }));
    // Seeking one second past B must now play on past B + 1500 ms instead of returning to A.
    window.Commands().Run("seek-to", double(b + 1000));
    EXPECT_TRUE(PumpUntil([&] { return Player().GetPosition() > b + 1500; })) << "past B with no loop";
}

}  // namespace
