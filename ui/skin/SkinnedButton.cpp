/*
 * Paints a QAbstractButton with a skin picture. currentElement picks the checked picture when the
 * button is checked and one is named, and the plain element otherwise. paintEvent renders that
 * element at its own size through SkinPicture, then alters the picture for the disabled, pressed
 * or hovered state. Element changes and toggles go through pictureChanged, which also refreshes
 * the geometry because the size hint follows the element.
 */
#include "ui/skin/SkinnedButton.h"

#include "ui/skin/SkinPicture.h"

#include <QImage>
#include <QPainter>

namespace {

// The picture with colour laid over its opaque parts.
QPixmap Tinted(const QPixmap& picture, const QColor& colour)
{
    QPixmap tinted = picture;
    QPainter painter(&tinted);
    // SourceAtop puts the colour only where the picture already has alpha, so transparent pixels
    // stay transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRectF(QPointF(), picture.deviceIndependentSize()), colour);
    return tinted;
}

QPixmap Greyed(const QPixmap& picture)
{
    // Unpremultiplied ARGB32 lets qGray see the true colour, and each pixel's alpha is copied
    // unchanged.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    QPixmap greyed = QPixmap::fromImage(image);
    // fromImage yields ratio 1; restoring the source ratio keeps the drawn size in logical pixels.
    greyed.setDevicePixelRatio(picture.devicePixelRatio());
    return greyed;
}

}  // namespace

SkinnedButton::SkinnedButton(const QString& element, QWidget* parent) : QAbstractButton(parent), element_(element)
{
    // Repaints on entering and leaving, for the hover look.
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::toggled, this, &SkinnedButton::pictureChanged);
}

void SkinnedButton::setElement(const QString& element)
{
    if (element == element_) return;
    element_ = element;
    pictureChanged();
}

void SkinnedButton::setCheckedElement(const QString& element)
{
    if (element == checkedElement_) return;
    checkedElement_ = element;
    pictureChanged();
}

QString SkinnedButton::currentElement() const
{
    return isChecked() && !checkedElement_.isEmpty() ? checkedElement_ : element_;
}

QSize SkinnedButton::sizeHint() const
{
    const QSize size = SkinElementSize(currentElement());
    // An unknown element still gets a 16 x 16 hint.
    return size.isEmpty() ? QSize(16, 16) : size;
}

void SkinnedButton::pictureChanged()
{
    updateGeometry();
    update();
}

void SkinnedButton::paintEvent(QPaintEvent*)
{
    QSize size = SkinElementSize(currentElement());
    if (size.isEmpty()) return;
    // For example, a 40 x 40 picture on a 30 x 20 button is scaled to 20 x 20.
    if (size.width() > width() || size.height() > height()) size.scale(this->size(), Qt::KeepAspectRatio);
    QPixmap picture = SkinPicture(currentElement(), size, devicePixelRatioF());
    if (picture.isNull()) return;

    QPoint at((width() - size.width()) / 2, (height() - size.height()) / 2);
    QPainter painter(this);
    // Disabled is checked first, so it wins over pressed and hover.
    if (!isEnabled()) {
        painter.setOpacity(0.45);
        picture = Greyed(picture);
    } else if (isDown()) {
        picture = Tinted(picture, QColor(0, 0, 0, 70));
        at.ry() += 1;
    } else if (underMouse()) {
        picture = Tinted(picture, QColor(255, 255, 255, 50));
    }
    painter.drawPixmap(at, picture);
}
