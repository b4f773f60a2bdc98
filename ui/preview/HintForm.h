#pragma once
// THintForm: the popup above the seek bar. Borderless, black, on top, 220/255 opaque, a border of
// one pixel; the time in a white 20-pixel label at the bottom, the preview picture above it.
// GUI thread only.
#include <QImage>
#include <QWidget>

class QLabel;

class THintForm : public QWidget {
public:
    static constexpr int kCaptionHeight = 20;
    static constexpr int kTimeOnlyWidth = 100;
    static constexpr int kPictureWidth = 182;  // the 180-pixel picture and the border

    explicit THintForm(QWidget* parent = nullptr);

    // Places the popup's bottom centre at the global point (x, y) and shows `caption`. A hidden
    // popup first becomes 100 x 20 (the time only) and is shown. `flag` is not used.
    void Show(int x, int y, bool flag, const QString& caption);
    // Shows `picture` above the caption (a null one is ignored). When its height + 20 differs from
    // the popup's height, the popup becomes 182 x (height + 20), keeping its bottom centre.
    void setImg(const QImage& picture);

    QString Caption() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* lbl_caption;
    QLabel* pb;
};
