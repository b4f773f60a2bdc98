/*
 * Builds the seek bar's popup as a top-level tool window holding two labels, the time caption and
 * a picture box above it. Show places it by its bottom centre, setImg grows it to fit a picture
 * while keeping that bottom centre, and resizeEvent lays the two labels out again on every size
 * change.
 */
#include "ui/preview/HintForm.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace {

// 220 of 255, as the fraction that setWindowOpacity takes.
constexpr double kOpacity = 220.0 / 255.0;
constexpr int kBorder = 1;
constexpr int kFontPixels = 13;
constexpr int kDesignWidth = 180;

}  // namespace

THintForm::THintForm(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      lbl_caption(new QLabel(this)),
      pb(new QLabel(this))
{
    setObjectName("HintForm");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(kOpacity);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    colors.setColor(QPalette::WindowText, Qt::white);
    setPalette(colors);

    lbl_caption->setObjectName("lbl_caption");
    lbl_caption->setAlignment(Qt::AlignCenter);
    lbl_caption->setAutoFillBackground(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(kFontPixels);
    lbl_caption->setFont(font);

    pb->setObjectName("pb");
    pb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Starts 182 x 20, picture width and border, caption high.
    resize(kDesignWidth + 2 * kBorder, kCaptionHeight);
}

void THintForm::Show(int x, int y, bool, const QString& caption)
{
    const bool hidden = !isVisible();
    // Only a hidden popup shrinks to the time-only size; a visible one keeps its size, so a
    // picture already shown stays while the caption changes.
    if (hidden) resize(kTimeOnlyWidth, kCaptionHeight);
    // Example: at (500, 700) with a 100 x 20 popup, the top-left goes to (450, 680).
    move(x - width() / 2, y - height());
    lbl_caption->setText(caption);
    if (hidden) show();
}

void THintForm::setImg(const QImage& picture)
{
    if (picture.isNull()) return;
    const int height = picture.height() + kCaptionHeight;
    // Example: a 180 x 101 picture needs 121; a 100 x 20 popup centred at 500 with bottom 700
    // becomes 182 x 121 at (409, 579).
    if (height != this->height()) {
        const QRect was = geometry();
        const int centre = was.x() + was.width() / 2;
        const int bottom = was.y() + was.height();
        setGeometry(centre - kPictureWidth / 2, bottom - height, kPictureWidth, height);
    }
    pb->setPixmap(QPixmap::fromImage(picture));
}

QString THintForm::Caption() const { return lbl_caption->text(); }

void THintForm::resizeEvent(QResizeEvent* event)
{
    // The caption keeps the bottom 20 pixels inside the border; the picture box takes the rest.
    const QRect inner = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    // The max keeps the caption inside a short popup: at height 20 the inner area is 18 high, the
    // caption takes all of it and the picture box gets 0.
    const int captionTop = std::max(inner.top(), inner.bottom() + 1 - kCaptionHeight);
    lbl_caption->setGeometry(inner.left(), captionTop, inner.width(), inner.bottom() + 1 - captionTop);
    pb->setGeometry(inner.left(), inner.top(), inner.width(), captionTop - inner.top());
    QWidget::resizeEvent(event);
}
