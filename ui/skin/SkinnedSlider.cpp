#include "ui/skin/SkinnedSlider.h"

#include "ui/skin/SkinPicture.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

SkinnedSlider::SkinnedSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

QString SkinnedSlider::element() const
{
    return orientation() == Qt::Horizontal ? QStringLiteral("htrackbar") : QStringLiteral("eqtrackbar");
}

QSize SkinnedSlider::sizeHint() const { return thickAsThumb(QSlider::sizeHint()); }

QSize SkinnedSlider::minimumSizeHint() const { return thickAsThumb(QSlider::minimumSizeHint()); }

QSize SkinnedSlider::thickAsThumb(QSize size) const
{
    const QSize thumb = SkinElementSize(element() + QStringLiteral(".thumb"));
    if (orientation() == Qt::Horizontal) size.setHeight(thumb.height());
    else size.setWidth(thumb.width());
    return size;
}

void SkinnedSlider::paintEvent(QPaintEvent*)
{
    const bool horizontal = orientation() == Qt::Horizontal;
    const QString bar = element();
    const QSize thumbSize = SkinElementSize(bar + QStringLiteral(".thumb"));
    const QSize grooveSize = SkinElementSize(bar);

    QStyleOptionSlider option;
    initStyleOption(&option);
    // The thumb goes where the style hit-tests its handle.
    const QPoint centre = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).center();

    // The groove runs between the thumb's centres at both ends, so the thumb covers its ends.
    QRect groove;
    if (horizontal)
        groove = QRect(thumbSize.width() / 2, (height() - grooveSize.height()) / 2, width() - thumbSize.width(),
                       grooveSize.height());
    else
        groove = QRect((width() - grooveSize.width()) / 2, thumbSize.height() / 2, grooveSize.width(),
                       height() - thumbSize.height());
    if (groove.isEmpty()) return;

    // upsideDown: the minimum is at the right (horizontal) or at the bottom (vertical).
    QRect fill = groove;
    if (horizontal && option.upsideDown) fill.setLeft(centre.x());
    else if (horizontal) fill.setRight(centre.x());
    else if (option.upsideDown) fill.setTop(centre.y());
    else fill.setBottom(centre.y());

    const qreal ratio = devicePixelRatioF();
    QPainter painter(this);
    if (!isEnabled()) painter.setOpacity(0.45);
    painter.drawPixmap(groove.topLeft(), SkinPicture(bar, groove.size(), ratio));
    // Drawn at the groove's size and cut, so moving the thumb renders nothing new.
    if (!fill.isEmpty()) {
        painter.save();
        painter.setClipRect(fill);
        painter.drawPixmap(groove.topLeft(), SkinPicture(bar + QStringLiteral(".fill"), groove.size(), ratio));
        painter.restore();
    }
    const QRect thumb(centre - QPoint(thumbSize.width() / 2, thumbSize.height() / 2), thumbSize);
    painter.drawPixmap(thumb.topLeft(), SkinPicture(bar + QStringLiteral(".thumb"), thumbSize, ratio));
    if (!marks_.isEmpty() && maximum() > minimum()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 170, 0));
        for (const int value : marks_) {
            const int at = QStyle::sliderPositionFromValue(
                minimum(), maximum(), value, horizontal ? groove.width() : groove.height(), option.upsideDown);
            // Across the groove and a little beyond it, over the thumb, so a mark always shows.
            if (horizontal) painter.drawRect(groove.left() + at - 1, groove.top() - 2, 2, groove.height() + 4);
            else painter.drawRect(groove.left() - 2, groove.top() + at - 1, groove.width() + 4, 2);
        }
    }
}

void SkinnedSlider::SetMarks(QList<int> values)
{
    if (values == marks_) return;
    marks_ = std::move(values);
    update();
}
