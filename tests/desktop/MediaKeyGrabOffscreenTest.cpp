/*
 * Checks that on the offscreen platform, where there is no X display, constructing MediaKeyGrab
 * grabs no keycodes at all.
 */
#include "platform/desktop/MediaKeyGrab.h"
#include "tests/desktop/FakePlayerRemote.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(MediaKeyGrabOffscreen, DoesNothing)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    FakePlayerRemote remote;
    MediaKeyGrab grab(remote);
    EXPECT_TRUE(grab.GrabbedKeycodes().empty());
}

}  // namespace
