// The display modes' pieces that stand alone: the TV monitor choice and the pointer's rest.
#include "ui/fullscreen/TvTarget.h"
#include "ui/main/PointerRest.h"

#include <gtest/gtest.h>

namespace {

// The monitor holding the corner, or else the nearest one, decides the target: 1 for monitor 0 and
// 0 for any other. Fewer than two monitors give -1.
TEST(TvTargetTest, TheOtherMonitorThanTheWindowsOne)
{
    const QList<QRect> two = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
    const QList<QRect> three = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080), QRect(3840, 0, 1280, 720)};
    // Index 1 lies at negative x, left of index 0.
    const QList<QRect> leftOfPrimary = {QRect(0, 0, 1920, 1080), QRect(-1280, 100, 1280, 1024)};
    const struct {
        const char* name;
        QList<QRect> monitors;
        QPoint corner;
        int target;
    } cases[] = {
        {"on monitor 0: to 1", two, {100, 100}, 1},
        {"on monitor 1: to 0", two, {2000, 50}, 0},
        {"on monitor 2 of 3: to 0", three, {3900, 10}, 0},
        {"on monitor 1 of 3: to 0", three, {1925, 500}, 0},
        {"above monitor 0, off the desktop: nearest is 0, to 1", two, {300, -40}, 1},
        {"right of all, nearest is 2: to 0", three, {6000, 300}, 0},
        {"on a monitor left of the primary: to 0", leftOfPrimary, {-1000, 300}, 0},
        {"one monitor: none", {QRect(0, 0, 1920, 1080)}, {10, 10}, -1},
        {"no monitor: none", {}, {10, 10}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(TvTargetMonitor(c.monitors, c.corner), c.target) << c.name;
}

TEST(TvTargetTest, NearestMonitorOfAPointOutsideAll)
{
    const QList<QRect> monitors = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)};
    EXPECT_EQ(NearestMonitor(monitors, {2500, 1000}), 1) << "280 below monitor 1, 580 right of monitor 0";
    // QRect's right and bottom are inclusive, so (1919, 1079) is inside monitor 0 and (1920, 0)
    // starts monitor 1.
    EXPECT_EQ(NearestMonitor(monitors, {1919, 1079}), 0) << "the last pixel belongs to monitor 0";
    EXPECT_EQ(NearestMonitor(monitors, {1920, 0}), 1);
}

TEST(PointerRestTest, ControlsStayThreeSecondsAfterTheLastCountedMove)
{
    int64_t now = 10'000;
    // The clock is a lambda over now, so time advances only when the test adds to it.
    PointerRest rest([&] { return now; });
    EXPECT_TRUE(rest.Rested()) << "nothing moved yet";
    rest.Wake();
    now += 3000;
    EXPECT_FALSE(rest.Rested()) << "at exactly 3 s the controls are still there";
    now += 1;
    EXPECT_TRUE(rest.Rested());

    // Moved returns whether the point entered a new 4-pixel cell, and only such a move restarts
    // the 3 s period. (100, 100) is cell (25, 25), and (103, 102) is still (25, 25).
    EXPECT_TRUE(rest.Moved({100, 100}));
    now += 2000;
    EXPECT_FALSE(rest.Moved({103, 102})) << "within the same 4-pixel cell";
    // 2000 + 1001 since the last counted move passes 3000.
    now += 1001;
    EXPECT_TRUE(rest.Rested()) << "the tremble did not extend the period";
    // 104 / 4 = 26 is a new column of cells.
    EXPECT_TRUE(rest.Moved({104, 102})) << "the next cell";
    now += 2999;
    EXPECT_FALSE(rest.Rested());
}

TEST(PointerRestTest, CellsAreCountedTowardZero)
{
    int64_t now = 0;
    PointerRest rest([&] { return now; });
    EXPECT_TRUE(rest.Moved({-3, 5}));  // cell (0, 1): -3 / 4 is 0 toward zero
    EXPECT_FALSE(rest.Moved({3, 7}));  // cell (0, 1) as well
    EXPECT_TRUE(rest.Moved({-4, 7}));  // cell (-1, 1)
}

}  // namespace
