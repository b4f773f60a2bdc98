#pragma once
// The small windows' rows of push buttons: each button as wide as its text needs in the active
// language, never narrower than designed, placed from a bar's right edge leftwards. Their texts
// change with the language, so a window places its row again on QEvent::LanguageChange.
#include <QRect>

#include <vector>

class QPushButton;

struct PlacedButton {
    QPushButton* button;
    int designWidth;
};

// Places `rightToLeft` in a row ending `rightMargin` before `right`, `gap` apart, at `top` with
// `height`; returns the left edge of the leftmost button.
int PlaceButtonsLeftwards(const std::vector<PlacedButton>& rightToLeft, int right, int rightMargin, int gap, int top,
                          int height);
