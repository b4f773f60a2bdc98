#pragma once
// A grip on the left edge of a right-aligned panel: dragging it left widens the panel, dragging
// it right narrows it down to the panel's minimum width.
#include <QWidget>

class TPanelSplitter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 10;

    // panel: the widget whose width the grip sets (usually the grip's parent).
    TPanelSplitter(QWidget* panel, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* panel_;
    int pressX_ = 0;
    int pressWidth_ = 0;
    int minimumWidth_ = 0;
};
