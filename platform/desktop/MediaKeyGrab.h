#pragma once

#include "platform/desktop/PlayerRemote.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

// The keyboard's media keys (play, pause, stop, next, previous, mute, volume up and down) for the
// player wherever the focus is: on X11 a grab of each key on the root window, its presses turned
// into the remote's actions. Keys another program holds stay with it (a desktop that owns the
// volume keys sets the volume through the MPRIS path then); on other platforms (Wayland,
// offscreen) it does nothing.
// Made and destroyed on the GUI thread while the QGuiApplication lives.
class MediaKeyGrab : public QAbstractNativeEventFilter {
public:
    explicit MediaKeyGrab(PlayerRemote& remote);
    ~MediaKeyGrab() override;

    MediaKeyGrab(const MediaKeyGrab&) = delete;
    MediaKeyGrab& operator=(const MediaKeyGrab&) = delete;

    // The keycodes held, each under every lock-modifier combination.
    std::vector<std::uint8_t> GrabbedKeycodes() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        std::uint8_t keycode;
        void (PlayerRemote::*action)();
    };

    void GrabKeys();

    PlayerRemote& remote_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::vector<Grab> grabs_;
};
