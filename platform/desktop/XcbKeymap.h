#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

// The server's keyboard mapping, read once: which keycodes produce a keysym without Shift (the
// keys are grabbed without it).
class XcbKeymap {
public:
    explicit XcbKeymap(xcb_connection_t* connection);

    std::vector<xcb_keycode_t> Keycodes(std::uint32_t keysym) const;

private:
    xcb_keycode_t first_ = 0;
    int perKeycode_ = 0;
    std::vector<xcb_keysym_t> keysyms_;
};
