/*
 * Decides when a left click on the video counts: a release can qualify the next click, and Click
 * consumes that qualification once.
 */
#include "ui/main/VideoClickQualifier.h"

bool VideoClickQualifier::Click()
{
    if (tag_ != kQualified) return false;
    tag_ = 0;
    return true;
}

bool VideoClickQualifier::Release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int y, int panelHeight)
{
    const bool clicks = button == Qt::LeftButton && !afterDoubleClick_;
    afterDoubleClick_ = false;
    const bool toggles = clicks && Click();
    // Qualifies only an unmodified left button above the panel's lowest fifteenth: with a
    // 600-pixel panel, y must be below 560.
    const bool qualifies = button == Qt::LeftButton && modifiers == Qt::NoModifier && y < panelHeight / 15.0 * 14;
    tag_ = qualifies ? kQualified : 0;
    return toggles;
}

bool VideoClickQualifier::DoubleClick()
{
    afterDoubleClick_ = true;
    return Click();
}
