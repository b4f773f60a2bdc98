// Subtitles in the main window: the subtitle menu chooses what is drawn, a subtitle file dropped
// during playback joins the menu and shows, full screen draws them at its own size, and the end
// of the medium takes them away. Read back from the screen (the fixtures draw on black: red is
// the ASS track, green the SubRip track, white the side files).
#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "tests/main_window/StartedWindow.h"
#include "tests/main_window/WindowHarness.h"
#include "ui/main/MainWindow.h"
#include "ui/translations/Translations.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace {

using PixelTest = std::function<bool(QRgb)>;
// Colour bands for the fixtures' drawing on black: red, green and white each need their own
// channels high and, for red and green, the others low.
const PixelTest kRed = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; };
const PixelTest kGreen = [](QRgb c) { return qGreen(c) > 180 && qRed(c) < 90 && qBlue(c) < 90; };
const PixelTest kWhite = [](QRgb c) { return qRed(c) > 220 && qGreen(c) > 220 && qBlue(c) > 220; };

// The matching pixel count and the first and last rows holding a match; the rows stay -1 when
// nothing matches, and their span gives the height of the drawn lines.
struct Found {
    int pixels = 0;
    int firstRow = -1, lastRow = -1;
};

// The screen's pixels passing `test` inside `area`.
Found OnScreen(const QRect& area, const PixelTest& test)
{
    const QImage shown =
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    Found found;
    const QRect clipped = area & shown.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        int inRow = 0;
        for (int x = clipped.left(); x <= clipped.right(); ++x) inRow += test(row[x]);
        // Rows without a match are skipped, so firstRow and lastRow bound only the rows that
        // matched.
        if (!inRow) continue;
        found.pixels += inRow;
        if (found.firstRow < 0) found.firstRow = y;
        found.lastRow = y;
    }
    return found;
}

class SubtitleMenuTest : public StartedWindow {
protected:
    // The subtitle submenu is the pop-up menu action named N2; an empty list if none has that
    // name.
    QList<QAction*> SubtitleItems()
    {
        for (QAction* action : window.PopMenu()->actions())
            if (action->objectName() == "N2") return action->menu()->actions();
        return {};
    }
    // The frame geometry is in global coordinates, like the screen grab.
    QRect Window() const { return window.frameGeometry(); }
    QRect Screen() const { return QGuiApplication::primaryScreen()->geometry(); }
};

TEST_F(SubtitleMenuTest, MenuHidesAndSwitchesTracksUntilTheEnd)
{
    OpenAndPlay("subtitles.mkv");
    auto items = SubtitleItems();
    // No subtitles, the default ASS track and the SubRip track.
    ASSERT_EQ(items.size(), 3);
    EXPECT_FALSE(items[0]->isChecked()) << "a default track shows at start";
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_TRUE(PumpUntil([&] { return OnScreen(Window(), kRed).pixels > 200; })) << "the default ASS track";

    items[0]->trigger();  // no subtitles
    // Choosing no subtitles makes the player report -1 as the shown track.
    EXPECT_EQ(Player().ShownSubtitles(), -1);
    // A 1000 ms limit: the red must be gone within a second.
    EXPECT_TRUE(PumpUntil([&] { return OnScreen(Window(), kRed).pixels == 0; }, 1000));

    items[2]->trigger();  // the SubRip track
    EXPECT_TRUE(PumpUntil([&] { return OnScreen(Window(), kGreen).pixels > 20; })) << "the switched track";
    EXPECT_EQ(OnScreen(Window(), kRed).pixels, 0);

    // The end of the medium is seen when the player's state no longer has psPlayed, within 15000
    // ms.
    ASSERT_TRUE(PumpUntil([&] { return !Player().fState.Contains(psPlayed); }, 15000)) << "the end of the medium";
    EXPECT_TRUE(PumpUntil([&] { return OnScreen(Window(), kGreen).pixels == 0; }, 1000)) << "gone with the medium";
}

TEST_F(SubtitleMenuTest, DroppedFileJoinsTheMenuAndFullScreenDrawsAtItsSize)
{
    OpenAndPlay("film.mkv");
    auto items = SubtitleItems();
    ASSERT_EQ(items.size(), 5) << "no subtitles, then the four side files";
    EXPECT_EQ(items[1]->text(), "film.bom.srt");
    EXPECT_TRUE(items[1]->isChecked()) << "without a default track, a side file shows";

    // What the window's drop handling does with a drop of files.
    EXPECT_FALSE(
        window.DropSubtitleFiles({QUrl::fromLocalFile(Fixture("other.srt")), QUrl::fromLocalFile(Fixture("film.mkv"))}))
        << "a drop with media goes to the playlist";
    ASSERT_TRUE(window.DropSubtitleFiles({QUrl::fromLocalFile(Fixture("other.srt"))}));
    items = SubtitleItems();
    // On failure the player's error message is printed.
    ASSERT_EQ(items.size(), 6) << Player().ErrorMessage;
    EXPECT_EQ(items.back()->text(), "other.srt");
    EXPECT_TRUE(items.back()->isChecked());
    EXPECT_EQ(Player().FPlayedFile, Fixture("film.mkv").toStdString()) << "the medium plays on";

    ASSERT_TRUE(PumpUntil([&] { return OnScreen(Window(), kWhite).pixels > 50; }));
    // The lines' pixel count and row span in the window, measured before switching to full screen.
    const Found small = OnScreen(Window(), kWhite);
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] {
        const Found big = OnScreen(Screen(), kWhite);
        // Full screen must be active, the lines must reach lower on the screen, and their row span
        // must be more than one and a half times the windowed span.
        return window.Out() == doFullScreen && big.lastRow > small.lastRow &&
               big.lastRow - big.firstRow > (small.lastRow - small.firstRow) * 3 / 2;
    })) << "the lines drawn at full-screen size";
    QTest::keyClick(&window, Qt::Key_Escape);
}

TEST_F(SubtitleMenuTest, ARefusedDropSaysWhyInTheWindowsLanguage)
{
    OpenAndPlay("film.mkv");
    const struct {
        int language;
        const char* text;
    } cases[] = {
        {kRussian, "Не удалось открыть broken.srt: это не файл субтитров"},
        {kEnglish, "broken.srt could not be opened: not a subtitle file"},
    };
    for (const auto& c : cases) {
        // The language is switched before each drop, and the refusal must be worded in that
        // language.
        SetActiveLanguage(c.language);
        ASSERT_TRUE(window.DropSubtitleFiles({QUrl::fromLocalFile(Fixture("broken.srt"))}));
        QMessageBox* box = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (box = window.findChild<QMessageBox*>()) != nullptr; }));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.text));
        box->close();  // deleted on closing
        // Waits until the closed box is gone, so the next round finds its own box and not this
        // one.
        ASSERT_TRUE(PumpUntil([&] { return !window.findChild<QMessageBox*>(); }));
    }
}

}  // namespace
