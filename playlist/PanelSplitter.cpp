/*
 * The drag grip that sets the panel's width. A press records the pointer's screen x and the
 * panel's width, and each move while the left button is held sets a new fixed width from the
 * distance travelled.
 */
#include "playlist/PanelSplitter.h"

#include <QMouseEvent>
#include <QPainter>

TPanelSplitter::TPanelSplitter(QWidget* panel, QWidget* parent) : QWidget(parent), panel_(panel)
{
    setFixedWidth(kWidth);
    setCursor(Qt::SizeHorCursor);
}

void TPanelSplitter::mousePressEvent(QMouseEvent* event)
{
    // Screen coordinates, because the grip moves with the panel's edge while it is being dragged.
    pressX_ = event->globalPosition().toPoint().x();
    pressWidth_ = panel_->width();
    // A fixed width replaces the panel's minimum, so it is remembered at the first drag.
    if (minimumWidth_ == 0) minimumWidth_ = panel_->minimumWidth();
}

void TPanelSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) return;
    // The grip is on the panel's left edge, so moving left widens it: pressed at x 500 with width
    // 300, then moved to 470, gives 330.
    const int width = pressWidth_ + pressX_ - event->globalPosition().toPoint().x();
    // Never below the width remembered at the first press.
    panel_->setFixedWidth(std::max(width, minimumWidth_));
}

void TPanelSplitter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(30, 30, 32));
    painter.fillRect(QRect(width() / 2 - 1, height() / 2 - 12, 2, 24), QColor(90, 90, 94));
}
