// The control bar at every width the window can take, at the scale factor this run was given
// (QT_SCALE_FACTOR): no two controls overlap, each click lands on the control under it, and the
// buttons that gave way are offered in the context menu.
#include "playlist/frPlaylist.h"
#include "ui/main/ControlBarFit.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowMetrics.h"
#include "tests/main_window/StartedWindow.h"
#include "tests/main_window/WindowHarness.h"

#include <QAbstractButton>
#include <QMenu>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(ControlsThatFitTest, TheFirstToGiveWayGoUntilTheRestFit)
{
    const std::vector<BarControl> controls = {
        {30, 1}, {30, 0}, {60, 2}, {40, BarControl::kKeep}, {40, BarControl::kKeep}};
    const struct {
        int available;
        std::vector<bool> visible;
    } cases[] = {
        {216, {true, true, true, true, true}},   // all, with four spacings of 4
        {215, {true, false, true, true, true}},  // the first to give way
        {160, {false, false, true, true, true}}, {100, {false, false, false, true, true}},
        {10, {false, false, false, true, true}},  // the kept stay, whatever the width
    };
    for (const auto& c : cases) EXPECT_EQ(ControlsThatFit(controls, c.available, 4), c.visible) << c.available;
}

class ControlBarTest : public StartedWindow {
protected:
    // Every visible control of the bar lies inside it, apart from the others, and is what a click on
    // its middle reaches.
    void ExpectNoOverlap(const std::string& how)
    {
        QWidget* bar = window.findChild<QWidget*>("Bottom");
        std::vector<QWidget*> shown;
        for (QWidget* control : bar->findChildren<QWidget*>())
            if (control->isVisibleTo(&window) &&
                (qobject_cast<QAbstractButton*>(control) || control->objectName() == "volume_gauge"))
                shown.push_back(control);
        const QRect inside(QPoint(0, 0), bar->size());
        for (QWidget* control : shown) {
            const QRect at(control->mapTo(bar, QPoint(0, 0)), control->size());
            EXPECT_TRUE(inside.contains(at)) << how << ": " << control->objectName().toStdString() << " leaves the bar";
            for (QWidget* other : shown) {
                if (other == control) continue;
                const QRect there(other->mapTo(bar, QPoint(0, 0)), other->size());
                EXPECT_FALSE(at.intersects(there)) << how << ": " << control->objectName().toStdString() << " on "
                                                   << other->objectName().toStdString();
            }
            EXPECT_EQ(window.childAt(control->mapTo(&window, control->rect().center())), control)
                << how << ": a click on " << control->objectName().toStdString();
        }
        for (const char* kept : {"backward_button", "play_button", "forward_button", "volume_button"})
            EXPECT_TRUE(window.findChild<QWidget*>(kept)->isVisibleTo(&window)) << how << ": " << kept;
    }
    // The hints of the buttons that gave way, which the context menu must offer.
    void ExpectGivenWayInTheMenu(const std::string& how)
    {
        QMenu* menu = window.PopMenu();
        emit menu->aboutToShow();
        QStringList offered;
        for (QAction* action : menu->actions())
            if (action->isVisible()) offered << action->text();
        for (auto* button : window.findChild<QWidget*>("Bottom")->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(&window)) continue;
            EXPECT_TRUE(offered.contains(button->toolTip()))
                << how << ": " << button->objectName().toStdString() << " is neither shown nor offered";
        }
    }
};

TEST_F(ControlBarTest, NoControlLiesOnAnotherAtAnyWidth)
{
    const int screenWidth = window.screen()->availableGeometry().width();
    const struct {
        int width;
        bool playlist;
    } cases[] = {{kMinimumWidth, false}, {kMinimumWidth, true}, {800, true}, {screenWidth, true}, {screenWidth, false}};
    for (const auto& c : cases) {
        const std::string how = std::to_string(c.width) + (c.playlist ? " with the playlist" : "");
        window.Playlist()->setVisible(c.playlist);
        window.resize(c.width, 400);
        ASSERT_TRUE(PumpUntil([&] { return window.width() == std::max(c.width, window.minimumWidth()); })) << how;
        QCoreApplication::processEvents();
        ExpectNoOverlap(how);
        ExpectGivenWayInTheMenu(how);
    }
}

}  // namespace
