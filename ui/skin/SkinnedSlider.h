#pragma once
// A track bar drawn with the skin: "htrackbar" when horizontal, "eqtrackbar" when vertical. The
// groove picture spans the track, "<bar>.fill" covers it from the minimum end to the thumb and
// "<bar>.thumb" sits where the style puts the handle, so clicks and drags behave as on a QSlider.
// Disabled, it is faded. GUI thread.
#include <QSlider>

class SkinnedSlider : public QSlider {
    Q_OBJECT

public:
    explicit SkinnedSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The skin element of the track bar: "htrackbar" or "eqtrackbar", after the orientation.
    QString element() const;

    // Across the track: as thick as the thumb picture.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Marks across the groove at these values (a loop's ends, chapter starts), over the thumb.
    void SetMarks(QList<int> values);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize thickAsThumb(QSize size) const;

    QList<int> marks_;
};
