/*
 * Tests how playlist rows are painted, how a duration becomes text, what the panel's widgets are
 * named, and how the live view draws and responds to clicks. Panels builds a picture of three
 * coloured strips, so one sampled pixel shows which strip a row was drawn from. HasColour scans a
 * rectangle for any pixel passing a colour test. ViewPaintsEveryEntry checks the view three times:
 * with its default colours, then with the test picture after Play, then after a click plays the
 * clicked row.
 */
#include "playlist/PlaylistRow.h"
#include "playlist/frPlaylist.h"

#include "tests/playlist/QtPrinters.h"

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Distinct strips: current red, even rows green, odd rows blue.
QPixmap Panels()
{
    // Each strip is 36 pixels, the row height, with two white pixels between strips, so a sample
    // that misses a strip reads white rather than a neighbouring colour.
    QPixmap panels(240, 129);
    panels.fill(Qt::white);
    QPainter painter(&panels);
    painter.fillRect(0, 0, 240, 36, Qt::red);
    painter.fillRect(0, 38, 240, 36, Qt::green);
    painter.fillRect(0, 76, 240, 36, Qt::blue);
    return panels;
}

bool HasColour(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
{
    // QRect's bottom() and right() are inclusive, so every pixel of the area is tested and none
    // outside it.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(image.pixelColor(x, y))) return true;
        }
    }
    return false;
}

// Every channel above 200 accepts light text but rejects the pure strip colours, e.g. red (255, 0,
// 0).
bool Whitish(QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }

QImage PaintRow(const TPlayListItem& item, qsizetype index, bool current)
{
    // One 36-pixel row; the black fill keeps unpainted pixels from passing Whitish.
    QImage image(300, 36, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    PaintPlaylistRow(painter, image.rect(), index, item, current, Panels());
    return image;
}

TEST(PlaylistView, RowStripFollowsCurrentAndParity)
{
    const struct {
        qsizetype index;
        bool current;
        QColor strip;
    } cases[] = {{0, true, Qt::red}, {3, true, Qt::red}, {0, false, Qt::green}, {9, false, Qt::blue}};
    for (const auto& c : cases) {
        // A current row takes the red strip whatever its index; the others take green for an even
        // index and blue for an odd one.
        const QImage image = PaintRow({"/m/a.mp3", "a", "mp3"}, c.index, c.current);
        EXPECT_EQ(image.pixelColor(3, 30), c.strip) << c.index << (c.current ? " current" : "");
    }
}

// The second line (extension left, time right) appears only with a known duration.
TEST(PlaylistView, SecondLineOnlyWithDuration)
{
    TPlayListItem item{"/m/a.mp3", "a", "mp3"};
    // The second line spans y 20 to 34 and x 6 to 293.
    const QRect secondLine(6, 20, 288, 15);
    EXPECT_FALSE(HasColour(PaintRow(item, 1, false), secondLine, Whitish));
    // Durations are fractions of a day: 3723 s is 3723 / 86400.
    item.duration = 3723.0 / 86400;
    const QImage image = PaintRow(item, 1, false);
    // Only the right part, x 156 onward, is searched for the light time text.
    EXPECT_TRUE(HasColour(image, secondLine.adjusted(150, 0, 0, 0), Whitish));
    // The extension on the left is drawn with a red channel between 40 and 120.
    EXPECT_TRUE(HasColour(image, QRect(6, 20, 60, 15), [](QColor c) { return c.red() > 40 && c.red() < 120; }));
    // On the current row the time turns bluish: blue above 200 with red below 160.
    const QImage current = PaintRow(item, 1, true);
    EXPECT_TRUE(HasColour(current, secondLine.adjusted(150, 0, 0, 0),
                          [](QColor c) { return c.blue() > 200 && c.red() < 160; }));
}

TEST(PlaylistView, DurationAsTimeOfDay)
{
    const struct {
        QLocale locale;
        double seconds;
        const char* text;
    } cases[] = {
        {QLocale::c(), 3723, "01:02:03"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 3723, "1:02:03 AM"},
        {QLocale(QLocale::Russian, QLocale::Russia), 3723, "01:02:03"},
        {QLocale(QLocale::Russian, QLocale::Russia), 59.6, "00:00:59"},
        {QLocale(QLocale::German, QLocale::Germany), 45296, "12:34:56"},
    };
    // 3723 s is 1 h 2 min 3 s; 59.6 s gives 00:00:59, so part seconds are cut off, not rounded.
    for (const auto& c : cases)
        EXPECT_EQ(FormatDuration(c.seconds / 86400, c.locale), QString::fromUtf8(c.text))
            << c.locale.name().toStdString();
}

TEST(PlaylistView, ToolBarAndViewAsNamed)
{
    TfrPlaylist frame;
    EXPECT_EQ(frame.objectName(), "Playlist");
    EXPECT_EQ(frame.btn_open->objectName(), "btn_open");
    EXPECT_EQ(frame.btn_open->toolTip(), "открыть файлы");
    EXPECT_EQ(frame.btn_add->toolTip(), "Добавить в плейлист");
    EXPECT_EQ(frame.btn_save->toolTip(), "Сохранить плейлист");
    EXPECT_EQ(frame.VT->objectName(), "VT");
    EXPECT_GE(frame.minimumWidth(), 260);
}

// Rows of the view: one per entry, 36 pixels, painted from the panels picture, the current
// one from its own strip, and clicking one plays it.
TEST(PlaylistView, ViewPaintsEveryEntry)
{
    TfrPlaylist frame;
    QStringList opened;
    frame.openFile = [&opened](const QString& path) {
        opened.append(path);
        return true;
    };
    // At 320 pixels wide, the long names below have to be cut short.
    frame.resize(320, 440);
    for (int i = 1; i <= 4; ++i)
        frame.Add(QStringLiteral("/m/entry %1 with a rather long name to be cut short.mp3").arg(i));
    EXPECT_EQ(frame.VT->model()->rowCount(), 4);

    const auto check = [&frame](const std::function<QColor(int row)>& strip) {
        const QImage image = frame.grab().toImage();
        for (int row = 0; row < 4; ++row) {
            const QRect cell = frame.VT->visualRect(frame.VT->model()->index(row, 0));
            EXPECT_EQ(cell.height(), 36);
            const QPoint origin = frame.VT->viewport()->mapTo(&frame, cell.topLeft());
            EXPECT_EQ(image.pixelColor(origin + QPoint(3, 30)), strip(row)) << "row " << row;
            // The title band starts at x 6, is 14 pixels high, and must show light text up to 20
            // pixels from the right edge.
            EXPECT_TRUE(HasColour(image, QRect(origin + QPoint(6, 2), QSize(cell.width() - 26, 14)), Whitish))
                << "row " << row;
            // The right-hand 20 pixels stay clear of the cut title.
            EXPECT_FALSE(HasColour(image, QRect(origin + QPoint(cell.width() - 19, 2), QSize(18, 14)), Whitish))
                << "row " << row;
        }
    };
    // Without a panels picture, row 0 is the darkest grey and the other rows alternate between two
    // greys by parity.
    check([](int row) { return row == 0 ? QColor(22, 22, 24) : row % 2 ? QColor(52, 52, 55) : QColor(44, 44, 47); });

    frame.SetPanelsPicture(Panels());
    frame.Play(2);
    check([](int row) { return row == 2 ? QColor(Qt::red) : row % 2 ? QColor(Qt::blue) : QColor(Qt::green); });

    const QRect cell = frame.VT->visualRect(frame.VT->model()->index(3, 0));
    // The click is the second opening, after Play(2), and it moves the played item to row 3.
    QTest::mouseClick(frame.VT->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(frame.Playeditem(), 3);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.last().startsWith("/m/entry 4"));
}

}  // namespace
