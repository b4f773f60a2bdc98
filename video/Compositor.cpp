/*
 * Detects on the GUI thread whether a compositing manager runs. A Wayland platform always counts
 * as one. On X11, xcb is asked whether the compositor selection of screen 0 has an owner. Both
 * checks answer false when no QGuiApplication exists.
 */
#include "video/Compositor.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace {

bool X11SelectionOwned(xcb_connection_t* connection, int screen)
{
    // The only_if_exists flag of 1 keeps the atom from being created, so an unknown name yields
    // XCB_ATOM_NONE and the check answers false.
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.c_str()), nullptr);
    if (!atom) return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner) return false;
    const bool owned = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

}  // namespace

bool DesktopCompositorRunning()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return false;
    if (CompositorSizesWindows()) return true;
    if (auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>())
        return X11SelectionOwned(x11->connection(), 0);
    return false;
}

bool CompositorSizesWindows()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
