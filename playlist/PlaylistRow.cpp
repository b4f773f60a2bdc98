/*
 * Paints one playlist row and formats durations. PaintPlaylistRow picks a background strip,
 * drawing it from the skin picture or from its own colours, then draws the title line and, when
 * the duration is known, the second line. FormatDuration turns days into the locale's time text.
 */
#include "playlist/PlaylistRow.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace {

constexpr int kStripHeight = 36;
const QColor kExtColour(79, 79, 79);
const QColor kCurrentTimeColour(79, 207, 254);

int StripTop(qsizetype index, bool current)
{
    if (current) return 0;
    // The current row takes the strip at 0; index 0, shown as "1.", takes the even strip at 38.
    return index % 2 == 0 ? 38 : 76;
}

// The strips of the skin picture, for when it is missing: dark, the current one darkest with
// an inner shadow.
void PaintStrip(QPainter& painter, const QRect& cell, int stripTop)
{
    static const QColor colours[] = {QColor(22, 22, 24), QColor(44, 44, 47), QColor(52, 52, 55)};
    // Divides 0, 38 and 76 down to indexes 0, 1 and 2.
    painter.fillRect(cell, colours[stripTop / 38]);
    if (stripTop == 0) {
        painter.setPen(QColor(0, 0, 0, 160));
        // Two outlines, the outer more opaque, drawn one pixel apart.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(QColor(0, 0, 0, 80));
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
    }
}

QFont RowFont(int pointSize)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(pointSize);
    return font;
}

void DrawLine(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment align, const QColor& colour)
{
    painter.setPen(colour);
    // Cut to the rectangle's width with an ellipsis, so long names stay on their line.
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, int(align | Qt::AlignTop | Qt::TextSingleLine), shown);
}

}  // namespace

void PaintPlaylistRow(QPainter& painter, const QRect& cell, qsizetype index, const TPlayListItem& item, bool current,
                      const QPixmap& panels)
{
    const int stripTop = StripTop(index, current);
    if (panels.isNull()) {
        PaintStrip(painter, cell, stripTop);
    } else {
        const qreal ratio = panels.devicePixelRatio();
        // The strip positions are in logical pixels and the picture's size is in device pixels: at
        // ratio 2 the odd strip is read from y 152 with height 72, then stretched over the cell.
        painter.drawPixmap(QRectF(cell), panels, QRectF(0, stripTop * ratio, panels.width(), kStripHeight * ratio));
    }

    painter.setFont(RowFont(8));
    // The right 20 pixels are kept clear of the title.
    const QRect title(QPoint(cell.left() + 6, cell.top() + 2), QPoint(cell.right() - 20, cell.bottom()));
    DrawLine(painter, title, QString::number(index + 1) + QStringLiteral(".  ") + item.name, Qt::AlignLeft, Qt::white);

    // The second line is left out while the duration is 0 or unknown.
    if (item.duration > 0) {
        painter.setFont(RowFont(10));
        // The extension and the duration share one rectangle, told apart only by alignment.
        const QRect second(QPoint(cell.left() + 6, cell.top() + 19), QPoint(cell.right() - 6, cell.bottom()));
        DrawLine(painter, second, item.ext, Qt::AlignLeft, kExtColour);
        DrawLine(painter, second, FormatDuration(item.duration), Qt::AlignRight,
                 current ? kCurrentTimeColour : QColor(Qt::white));
    }
}

QString FormatDuration(double days, const QLocale& locale)
{
    // Removes every run of "t" (the zone field) and the whitespace before it.
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    const QString format = locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
    // Days to rounded milliseconds: 0.5 / 24 days gives 1,800,000 ms, shown as 0:30:00 in a format
    // such as H:mm:ss.
    const auto ms = std::llround(days * 86'400'000.0);
    // The remainder keeps the value inside one day, as QTime takes it: 25 hours shows as 1:00:00.
    return locale.toString(QTime::fromMSecsSinceStartOfDay(int(ms % 86'400'000)), format);
}
