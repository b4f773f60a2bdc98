/*
 * Checks that a sleep inhibitor asks the screen saver and login services to inhibit while it
 * exists, and gives both back when it is destroyed. The fake services are exported on a separate
 * client connection of the same private session bus, so calls the inhibitor makes on the default
 * session connection reach them. The replies arrive asynchronously, so each test waits with
 * SpinUntil for Answered before reading the inhibited flags. With no services, or with no
 * connected bus, both flags stay false.
 */
#include "platform/desktop/SleepInhibitor.h"
#include "tests/desktop/BusClient.h"
#include "tests/desktop/EventWait.h"
#include "tests/desktop/FakeInhibitServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kReason = QStringLiteral("Playing a video");

// The inhibitor talks on the default session connection; the fakes answer on the client's. The
// private session bus stands in for the system bus as well.
class SleepInhibitorTest : public testing::Test {
protected:
    // Called before the inhibitor is built, so both service names are already owned when its first
    // calls arrive; an ASSERT failing here returns from Serve only, and the test then fails on the
    // fakes seeing no calls.
    void Serve()
    {
        QDBusConnection& bus = services.Connection();
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                                       QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        ASSERT_TRUE(
            bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &login, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.login1")));
    }

    BusClient services;
    FakeScreenSaver screenSaver;
    FakeLogin login;
};

TEST_F(SleepInhibitorTest, InhibitsWhileAliveAndReleasesAfter)
{
    Serve();
    // Held in a unique_ptr so the test can destroy it midway with reset and then watch the
    // release.
    auto inhibitor =
        std::make_unique<SleepInhibitor>(kReason, QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    ASSERT_TRUE(SpinUntil([&] { return inhibitor->Answered(); }));
    EXPECT_TRUE(inhibitor->ScreenSaverInhibited());
    EXPECT_TRUE(inhibitor->SleepInhibited());
    EXPECT_EQ(screenSaver.calls, QStringList{"Inhibit(Orbisk, Playing a video)"});
    EXPECT_EQ(login.calls, QStringList{"Inhibit(idle:sleep, Orbisk, Playing a video, block)"});
    EXPECT_FALSE(login.LockReleased());

    // Destroying the inhibitor releases the login lock at once, which is checked right after; the
    // screen saver's UnInhibit is awaited instead and must carry the cookie the fake handed out in
    // reply to Inhibit.
    inhibitor.reset();
    EXPECT_TRUE(login.LockReleased());
    ASSERT_TRUE(SpinUntil([&] { return screenSaver.calls.size() == 2; }));
    EXPECT_EQ(screenSaver.calls.last(), QStringLiteral("UnInhibit(%1)").arg(FakeScreenSaver::kCookie));
}

TEST_F(SleepInhibitorTest, WithoutTheServicesNothingIsInhibited)
{
    // No Serve call here, so neither name is owned on the bus; Answered must still turn true once
    // both calls fail.
    SleepInhibitor inhibitor(kReason, QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    ASSERT_TRUE(SpinUntil([&] { return inhibitor.Answered(); }));
    EXPECT_FALSE(inhibitor.ScreenSaverInhibited());
    EXPECT_FALSE(inhibitor.SleepInhibited());
}

TEST_F(SleepInhibitorTest, WithoutABusNothingIsInhibited)
{
    // A connection looked up by a name that was never opened is not connected; Answered is
    // expected true without any spinning, so the inhibitor settles in its constructor.
    const QDBusConnection none(QStringLiteral("no-such-connection"));
    SleepInhibitor inhibitor(kReason, none, none);
    EXPECT_TRUE(inhibitor.Answered());
    EXPECT_FALSE(inhibitor.ScreenSaverInhibited());
    EXPECT_FALSE(inhibitor.SleepInhibited());
}

}  // namespace
