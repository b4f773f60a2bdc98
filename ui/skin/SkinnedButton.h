#pragma once
// A button drawn with a skin picture chosen by element name (see SkinPicture.h). The window
// shows state by switching names ("play" / "pause"); a checkable button may instead name a
// second picture for its checked state ("shuffle" / "shuffleOn").
//
// Looks: normal is the picture; under the mouse it is lighter; pressed it is darker and one
// pixel lower; disabled it is grey and faded. The picture keeps its size and is centred, shrunk
// (keeping its proportions) only when the button is smaller. GUI thread.
#include <QAbstractButton>
#include <QString>

class SkinnedButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit SkinnedButton(const QString& element = {}, QWidget* parent = nullptr);

    // The picture; for a checkable button the one shown while unchecked.
    void setElement(const QString& element);
    QString element() const { return element_; }

    // The picture shown while checked; empty (the default): the element.
    void setCheckedElement(const QString& element);
    QString checkedElement() const { return checkedElement_; }

    // The element painted now.
    QString currentElement() const;

    // The current element's own size.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pictureChanged();

    QString element_;
    QString checkedElement_;
};
