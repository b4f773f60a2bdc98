#pragma once
// The subtitle picture laid over the video: window-sized, transparent where no subtitle is, with
// the rectangles changed since the presenter last took it, so that only those are uploaded.
// Owned by the drawing thread.
#include <QImage>
#include <QRect>

#include <vector>

struct ass_image;

class SubtitleOverlay {
public:
    // A new size clears the picture and marks it changed as a whole.
    void Resize(QSize size);
    QSize Size() const { return picture_.size(); }
    const QImage& Picture() const { return picture_; }

    // Clears what is drawn (marking it changed).
    void Clear();
    // libass's images, blended over the cleared picture.
    void DrawAss(const ass_image* images);
    // Becomes `other`'s picture (resized to it), marking what differs as changed.
    void CopyFrom(const SubtitleOverlay& other);
    // A picture scaled into `target` (window pixels).
    void DrawPicture(const QImage& picture, const QRectF& target);

    bool Empty() const { return drawn_.empty(); }
    // The smallest rectangle holding everything drawn.
    QRect DrawnBounds() const;
    // The rectangles changed since the last call; the whole picture after a resize.
    std::vector<QRect> TakeChanges();
    bool Changed() const { return !changes_.empty(); }

private:
    void Touch(const QRect& rect);

    QImage picture_;  // ARGB32, premultiplied
    std::vector<QRect> drawn_;
    std::vector<QRect> changes_;
};
