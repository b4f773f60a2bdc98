/*
 * Checks how a skinned button paints: its picture follows the element name, or the checked element
 * while checked, and its size hint is the picture's size. Each look (normal, hover, pressed,
 * disabled) must differ, and a button smaller than its picture still draws it shrunk.
 */
#include "ui/skin/SkinnedButton.h"

#include "SkinImages.h"
#include "ui/skin/SkinPicture.h"

#include <gtest/gtest.h>

namespace {

// A fresh button at its size hint, the reference a changed button must match.
QImage PaintedAs(const QString& element)
{
    SkinnedButton button(element);
    button.resize(button.sizeHint());
    return Painted(button);
}

struct Pair {
    const char* first;
    const char* second;
};

// The names the windows switch between to show state.
const Pair kStates[] = {{"play", "pause"},       {"shuffle", "shuffleOn"}, {"repeat", "repeatOn"},
                        {"hq", "hqOn"},          {"highVol", "highVolOn"}, {"toTv", "toTvOn"},
                        {"volume", "volumeOff"}, {"fullScrn", "minimize"}};

TEST(SkinnedButton, PictureFollowsTheElement)
{
    for (const auto& [first, second] : kStates) {
        SCOPED_TRACE(first);
        SkinnedButton button(first);
        button.resize(button.sizeHint());
        const QImage before = Painted(button);
        EXPECT_TRUE(HasVisiblePixel(before));
        // Equal images mean the button draws the same as a fresh one of that element.
        EXPECT_EQ(before, PaintedAs(first));

        button.setElement(second);
        EXPECT_EQ(button.element(), second);
        EXPECT_EQ(button.currentElement(), second);
        // Resized again because the second picture's size can differ from the first.
        button.resize(button.sizeHint());
        EXPECT_EQ(Painted(button), PaintedAs(second));
        EXPECT_NE(Painted(button), before);
    }
}

TEST(SkinnedButton, CheckedStateShowsTheCheckedElement)
{
    for (const auto& [first, second] : kStates) {
        SCOPED_TRACE(first);
        SkinnedButton button(first);
        button.setCheckable(true);
        button.setCheckedElement(second);
        button.resize(button.sizeHint());
        // Checkable alone does not change the picture until the button is checked.
        EXPECT_EQ(button.currentElement(), first);
        EXPECT_EQ(Painted(button), PaintedAs(first));

        button.setChecked(true);
        EXPECT_EQ(button.currentElement(), second);
        EXPECT_EQ(Painted(button), PaintedAs(second));

        // A click toggles the button off again, and the first picture comes back.
        button.click();
        EXPECT_FALSE(button.isChecked());
        EXPECT_EQ(Painted(button), PaintedAs(first));
    }
}

TEST(SkinnedButton, CheckedWithoutCheckedElementKeepsTheElement)
{
    SkinnedButton button("repeat");
    button.setCheckable(true);
    button.setChecked(true);
    // With no checked element set, checking keeps the normal element.
    EXPECT_EQ(button.currentElement(), "repeat");
}

TEST(SkinnedButton, SizeHintIsThePictureSize)
{
    for (const char* element : {"play", "prev", "shuffle", "openFile", "volume", "plsave"}) {
        SCOPED_TRACE(element);
        EXPECT_EQ(SkinnedButton(element).sizeHint(), SkinElementSize(element));
    }
}

// Each look differs from the normal one and from the others.
TEST(SkinnedButton, HoverPressedAndDisabledLooks)
{
    for (const char* element : {"play", "next", "shuffleOn", "hq", "plopenfile"}) {
        SCOPED_TRACE(element);
        SkinnedButton button(element);
        button.resize(button.sizeHint());
        const QImage normal = Painted(button);

        // Setting the attribute directly gives the hover look without moving a mouse.
        button.setAttribute(Qt::WA_UnderMouse, true);
        const QImage hover = Painted(button);
        button.setDown(true);
        const QImage pressed = Painted(button);
        button.setDown(false);
        button.setAttribute(Qt::WA_UnderMouse, false);
        // Hover and pressed are cleared first, so the disabled look is not mixed with them.
        button.setEnabled(false);
        const QImage disabled = Painted(button);

        EXPECT_TRUE(HasVisiblePixel(disabled));
        const QImage looks[] = {normal, hover, pressed, disabled};
        // Each of the six pairs of looks is compared, with the indices in the failure message.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) EXPECT_NE(looks[a], looks[b]) << a << " vs " << b;
    }
}

TEST(SkinnedButton, SmallerButtonShrinksThePicture)
{
    SkinnedButton button("play");
    button.resize(20, 20);
    const QImage image = Painted(button);
    EXPECT_EQ(image.size(), QSize(20, 20));
    // The centre pixel is drawn, so the picture was scaled into 20 x 20 and not clipped away.
    EXPECT_GT(qAlpha(image.pixel(10, 10)), 0);
}

}  // namespace
