/*
 * Picks one of three SVG pictures on each paint and stretches it over the whole button, so the
 * picture's size follows whatever geometry the owner gives the button.
 */
#include "ui/update/CloseButton.h"

#include <QPainter>

CloseButton::CloseButton(QWidget* parent)
    : QAbstractButton(parent),
      normal_(QStringLiteral(":/update/close.svg")),
      pressed_(QStringLiteral(":/update/close.pressed.svg")),
      hot_(QStringLiteral(":/update/close.hot.svg"))
{
    setAttribute(Qt::WA_Hover);  // repaint on entering and leaving
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

QSize CloseButton::sizeHint() const { return {19, 19}; }

void CloseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Held down beats hover: the pressed picture shows even while the pointer is over the button.
    QSvgRenderer& picture = isDown() ? pressed_ : underMouse() ? hot_ : normal_;
    picture.render(&painter, QRectF(rect()));
}
