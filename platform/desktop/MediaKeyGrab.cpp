#include "platform/desktop/MediaKeyGrab.h"

#include "platform/desktop/XcbKeymap.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

struct MediaKey {
    std::uint32_t keysym;
    void (PlayerRemote::*action)();
};

// The XF86 audio keysyms. The play key toggles: most keyboards have one key for play and pause.
constexpr MediaKey kMediaKeys[] = {
    {0x1008FF14, &PlayerRemote::PlayPause},   // XF86AudioPlay
    {0x1008FF31, &PlayerRemote::Pause},       // XF86AudioPause
    {0x1008FF15, &PlayerRemote::Stop},        // XF86AudioStop
    {0x1008FF17, &PlayerRemote::Next},        // XF86AudioNext
    {0x1008FF16, &PlayerRemote::Previous},    // XF86AudioPrev
    {0x1008FF12, &PlayerRemote::ToggleMute},  // XF86AudioMute
    {0x1008FF13, &PlayerRemote::VolumeUp},    // XF86AudioRaiseVolume
    {0x1008FF11, &PlayerRemote::VolumeDown},  // XF86AudioLowerVolume
};

// A grab matches one exact modifier state, so the keys are grabbed again under each lock that
// must not disable them: CapsLock, NumLock (Mod2 on the usual layouts), both.
constexpr std::uint16_t kLockStates[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

}  // namespace

MediaKeyGrab::MediaKeyGrab(PlayerRemote& remote) : remote_(remote) { GrabKeys(); }

MediaKeyGrab::~MediaKeyGrab()
{
    if (grabs_.empty()) return;
    for (const Grab& grab : grabs_) xcb_ungrab_key(connection_, grab.keycode, root_, XCB_MOD_MASK_ANY);
    // A round trip, so the keys are free for the next program once we are gone, not once the
    // server gets round to our connection.
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

std::vector<std::uint8_t> MediaKeyGrab::GrabbedKeycodes() const
{
    std::vector<std::uint8_t> codes;
    for (const Grab& grab : grabs_) codes.push_back(grab.keycode);
    return codes;
}

void MediaKeyGrab::GrabKeys()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    connection_ = x11->connection();
    // The first screen's root: X servers with several screens went out of use with Xinerama.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;

    const XcbKeymap keymap(connection_);
    for (const MediaKey& key : kMediaKeys) {
        for (xcb_keycode_t code : keymap.Keycodes(key.keysym)) {
            xcb_void_cookie_t cookies[std::size(kLockStates)];
            for (std::size_t i = 0; i < std::size(kLockStates); ++i) {
                cookies[i] = xcb_grab_key_checked(connection_, 0, root_, kLockStates[i], code, XCB_GRAB_MODE_ASYNC,
                                                  XCB_GRAB_MODE_ASYNC);
            }
            bool held = true;
            for (xcb_void_cookie_t cookie : cookies) {
                if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
                    held = false;  // BadAccess: another program has the key
                    std::free(error);
                }
            }
            if (held) {
                grabs_.push_back({code, key.action});
            } else {
                // Half a grab would make the key work only with some locks on.
                xcb_ungrab_key(connection_, code, root_, XCB_MOD_MASK_ANY);
            }
        }
    }
    xcb_flush(connection_);
    if (!grabs_.empty()) app->installNativeEventFilter(this);
}

bool MediaKeyGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->event != root_) return false;
    for (const Grab& grab : grabs_) {
        if (grab.keycode == press->detail) {
            (remote_.*grab.action)();
            return true;
        }
    }
    return false;
}
