/*
 * Renders an on-screen message into a premultiplied ARGB image. The text size follows the window
 * height within 14 to 72 pixels. The text is cut, simplified and elided to one line, then drawn
 * white with a dark outline over a translucent rounded box, a margin from the top left.
 */
#include "video/MessagePicture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// A twenty-fifth of the window's height: 43 pixels in full HD; legible in a small window, not
// shouting on a large screen.
constexpr double kHeightShare = 1.0 / 25;
constexpr int kSmallestText = 14;
constexpr int kLargestText = 72;
// Texts longer than this are cut before they are laid out: only a line's worth can show anyway.
constexpr int kLongestText = 200;

}  // namespace

QFont MessageFont(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

int MessageTextSize(int height)
{
    // A 480-pixel window gives round(19.2) = 19; a 2160-pixel window gives 86, clamped to 72.
    return std::clamp(int(std::lround(height * kHeightShare)), kSmallestText, kLargestText);
}

MessagePicture DrawMessagePicture(const QString& text, QSize window)
{
    const int size = MessageTextSize(window.height());
    const int margin = size * 2 / 3, padding = size / 3;
    const qreal outline = std::max(1.5, size / 10.0);
    const QFont font = MessageFont(size);
    const QFontMetricsF metrics(font);
    const qreal room = window.width() - 2 * (margin + padding);
    // Returns an empty picture when the window is too narrow for one average character or too
    // short for the box and its margins; the null image then means nothing to show.
    if (room <= metrics.averageCharWidth() || window.height() < size + 2 * (margin + padding)) return {};
    const QString line = metrics.elidedText(text.left(kLongestText).simplified(), Qt::ElideRight, room);
    if (line.isEmpty()) return {};

    const int width = int(std::ceil(metrics.horizontalAdvance(line) + 2 * padding));
    const int height = int(std::ceil(metrics.height() + 2 * padding));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawRoundedRect(QRectF(image.rect()), padding, padding);
    QPainterPath path;
    path.addText(padding, padding + metrics.ascent(), font, line);
    // The stroke is twice the outline width and is drawn before the white fill, so only its outer
    // half stays visible around the glyphs.
    painter.strokePath(path, QPen(QColor(0, 0, 0, 220), outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, Qt::white);
    return {std::move(image), QPoint(margin, margin)};
}
