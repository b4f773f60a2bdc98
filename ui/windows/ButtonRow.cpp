/*
 * Places buttons right to left, each as wide as the larger of its design width and its size hint.
 */
#include "ui/windows/ButtonRow.h"

#include <QPushButton>

#include <algorithm>

int PlaceButtonsLeftwards(const std::vector<PlacedButton>& rightToLeft, int right, int rightMargin, int gap, int top,
                          int height)
{
    int edge = right - rightMargin;
    for (const PlacedButton& placed : rightToLeft) {
        const int width = std::max(placed.designWidth, placed.button->sizeHint().width());
        edge -= width;
        placed.button->setGeometry(edge, top, width, height);
        edge -= gap;
    }
    // Adds back the gap taken after the last button; an empty row returns right - rightMargin.
    return edge + gap;
}
