#pragma once
// The offer's close button: a 19 x 19 picture, hot under the pointer, pressed while held down.
#include <QAbstractButton>
#include <QSvgRenderer>

class CloseButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CloseButton(QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer normal_;
    QSvgRenderer pressed_;
    QSvgRenderer hot_;
};
