/*
 * Tests MediaKeyGrab on a real X display, using a second xcb connection, OtherClient, to act as
 * another program. For each key, the parameterised test looks up the keycode through XcbKeymap and
 * checks that the grab holds it. It then injects a press and release with XTEST, optionally
 * between two Caps Lock taps, and spins the event loop until FakePlayerRemote records exactly the
 * expected command. Two further tests cover other clients. A key that another client grabbed first
 * is skipped while the remaining keys are still taken. Destroying the grab frees its keys so
 * another client can grab them.
 */
#include "platform/desktop/MediaKeyGrab.h"
#include "platform/desktop/XcbKeymap.h"
#include "tests/desktop/EventWait.h"
#include "tests/desktop/FakePlayerRemote.h"

#include <QGuiApplication>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#ifdef ORBISK_HAVE_XTEST
#include <xcb/xtest.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::uint32_t kCapsLock = 0xFFE5;

// A second client of the same display: another program, or the user's fingers through XTEST.
class OtherClient {
public:
    // With a null display name, xcb connects to the display named by the DISPLAY environment
    // variable.
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(connection_); }

    xcb_connection_t* Connection() const { return connection_; }
    // Takes the root window of the first screen listed in the connection setup.
    xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

    xcb_keycode_t Keycode(std::uint32_t keysym) const
    {
        const std::vector<xcb_keycode_t> codes = XcbKeymap(connection_).Keycodes(keysym);
        // Zero means the keymap has no code for the keysym, and every test asserts a non-zero code
        // before relying on it.
        return codes.empty() ? 0 : codes.front();
    }

    bool Grab(xcb_keycode_t code)
    {
        // The checked request plus xcb_request_check waits for the server's answer. A key already
        // grabbed by another client therefore shows up here as an error, not later as an
        // asynchronous event.
        xcb_generic_error_t* error = xcb_request_check(
            connection_,
            xcb_grab_key_checked(connection_, 0, Root(), 0, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        // Only whether error was null is used afterwards, so it is freed before that test.
        std::free(error);
        return !error;
    }

#ifdef ORBISK_HAVE_XTEST
    void Tap(xcb_keycode_t code)
    {
        xcb_test_fake_input(connection_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        // The round trip makes the server process both fake events before the test starts waiting
        // for the remote.
        xcb_aux_sync();
    }
#endif

private:
    void xcb_aux_sync()
    {
        // A request that needs a reply forces the server to handle every earlier request on this
        // connection. The reply itself is discarded.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
};

// One key to press. It holds its keysym, whether Caps Lock is toggled around the press, and the
// single call the remote should record.
struct KeyCase {
    const char* name;
    std::uint32_t keysym;
    bool capsLock;
    QString expected;
};

// Prints only the case name, so failing parameters show up readably in gtest output.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class MediaKeyGrabTest : public testing::TestWithParam<KeyCase> {
protected:
    // This suite needs a real X display. Under any other platform it fails here instead of passing
    // without testing anything.
    void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    FakePlayerRemote remote;
    OtherClient other;
};

TEST_P(MediaKeyGrabTest, KeyPressReachesTheRemote)
{
#ifndef ORBISK_HAVE_XTEST
    GTEST_SKIP() << "built without xcb-xtest: no synthetic key presses";
#else
    const xcb_keycode_t code = other.Keycode(GetParam().keysym);
    ASSERT_NE(code, 0) << "the display's keymap lacks the key";
    MediaKeyGrab grab(remote);
    const std::vector<std::uint8_t> held = grab.GrabbedKeycodes();
    // The grab must hold this exact keycode. Otherwise the injected press would go to the focused
    // window and never reach the remote.
    ASSERT_NE(std::find(held.begin(), held.end(), code), held.end());

    const xcb_keycode_t capsLock = other.Keycode(kCapsLock);
    // Tapping Caps Lock first turns the lock modifier on, so the press below arrives with that
    // modifier set.
    if (GetParam().capsLock) other.Tap(capsLock);
    other.Tap(code);
    const bool reached = SpinUntil([&] { return !remote.calls.isEmpty(); });
    // Caps Lock is turned back off before any assertion, so a failing case does not leave the
    // display locked for the cases after it.
    if (GetParam().capsLock) other.Tap(capsLock);
    ASSERT_TRUE(reached);
    // Exactly one call is expected: a key handled twice, or mapped to the wrong command, fails
    // here.
    EXPECT_EQ(remote.calls, QStringList{GetParam().expected});
#endif
}

// The Play key is expected to produce PlayPause, not Play, and Mute is expected to produce
// ToggleMute. The last two cases repeat keys with Caps Lock on.
INSTANTIATE_TEST_SUITE_P(Keys, MediaKeyGrabTest,
                         testing::Values(KeyCase{"Play", 0x1008FF14, false, "PlayPause"},
                                         KeyCase{"Pause", 0x1008FF31, false, "Pause"},
                                         KeyCase{"Stop", 0x1008FF15, false, "Stop"},
                                         KeyCase{"Next", 0x1008FF17, false, "Next"},
                                         KeyCase{"Previous", 0x1008FF16, false, "Previous"},
                                         KeyCase{"Mute", 0x1008FF12, false, "ToggleMute"},
                                         KeyCase{"VolumeUp", 0x1008FF13, false, "VolumeUp"},
                                         KeyCase{"VolumeDown", 0x1008FF11, false, "VolumeDown"},
                                         KeyCase{"PlayWithCapsLock", 0x1008FF14, true, "PlayPause"},
                                         KeyCase{"NextWithCapsLock", 0x1008FF17, true, "Next"}),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Another client grabs one key before MediaKeyGrab is built. The grab must skip that key and still
// take the other.
TEST(MediaKeyGrab, KeyHeldByAnotherProgramIsLeftToIt)
{
    OtherClient other;
    const xcb_keycode_t next = other.Keycode(0x1008FF17);
    const xcb_keycode_t play = other.Keycode(0x1008FF14);
    ASSERT_NE(next, 0);
    // Holding this keycode on the root window makes any later grab of it by MediaKeyGrab fail.
    ASSERT_TRUE(other.Grab(next));

    FakePlayerRemote remote;
    MediaKeyGrab grab(remote);
    const std::vector<std::uint8_t> held = grab.GrabbedKeycodes();
    EXPECT_EQ(std::find(held.begin(), held.end(), next), held.end());
    EXPECT_NE(std::find(held.begin(), held.end(), play), held.end());
}

TEST(MediaKeyGrab, KeysAreFreedWhenDestroyed)
{
    OtherClient other;
    const xcb_keycode_t play = other.Keycode(0x1008FF14);
    FakePlayerRemote remote;
    auto grab = std::make_unique<MediaKeyGrab>(remote);
    ASSERT_FALSE(grab->GrabbedKeycodes().empty());
    // While the grab is alive, another client's attempt to grab the same key is refused.
    EXPECT_FALSE(other.Grab(play));
    grab.reset();
    // Resetting the pointer destroys MediaKeyGrab, after which the key can be grabbed again.
    EXPECT_TRUE(other.Grab(play));
}

}  // namespace
