#pragma once
// Whether a click on the video toggles play and pause. A click acts on the qualification recorded
// by the release before it (so a click ending in the bottom strip of the video does not count for
// the next click), and a double click acts once more on what its first release recorded: two
// qualifying clicks of a double click cancel each other.
#include <Qt>

class VideoClickQualifier {
public:
    // A mouse button released over the video at height `y` of `panelHeight`. True when the click
    // of this release toggles play and pause.
    bool Release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int y, int panelHeight);
    // A double click: true when its extra click toggles play and pause.
    bool DoubleClick();

private:
    static constexpr int kQualified = 7;
    bool Click();

    int tag_ = 0;
    bool afterDoubleClick_ = false;  // the release ending a double click makes no click of its own
};
