#pragma once
// A panel drawn from a skin element ("panel", "Bottom", ...), stretched over its whole size.
#include <QString>
#include <QWidget>

class SkinPanel : public QWidget {
public:
    SkinPanel(const QString& element, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString element_;
};
