#pragma once
// The player's name on the desktop: its menu entry is "<id>.desktop", its icon "<id>", its
// AppStream component "<id>" (resources/desktop/). Windows and the MPRIS2 service carry it so
// that the desktop shows them with the entry's name and icon.
inline constexpr char kApplicationId[] = "org.orbisk.Orbisk";
