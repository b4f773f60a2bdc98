/*
 * Copies the server's keyboard mapping once into a flat table holding perKeycode_ keysyms per
 * keycode, starting at keycode first_. Keycodes then scans only the first column of each row, the
 * keysym a key gives without modifiers.
 */
#include "platform/desktop/XcbKeymap.h"

#include <cstdlib>

XcbKeymap::XcbKeymap(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    first_ = setup->min_keycode;
    // Example: min_keycode 8 and max_keycode 255 give 248 keycodes.
    const auto count = std::uint8_t(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, first_, count), nullptr);
    // Without a reply the table stays empty and every Keycodes call returns an empty list.
    if (!reply) return;
    perKeycode_ = reply->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    keysyms_.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply));
    std::free(reply);
}

std::vector<xcb_keycode_t> XcbKeymap::Keycodes(std::uint32_t keysym) const
{
    std::vector<xcb_keycode_t> codes;
    // Index i is column 0 of keycode first_ + i / perKeycode_; with 4 per keycode, i = 8 is
    // keycode first_ + 2.
    for (std::size_t i = 0; i < keysyms_.size(); i += std::size_t(perKeycode_)) {
        if (keysyms_[i] == keysym) codes.push_back(xcb_keycode_t(first_ + i / std::size_t(perKeycode_)));
    }
    return codes;
}
