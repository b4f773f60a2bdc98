#pragma once
// Catches the X errors of one connection for the life of the object instead of letting Xlib's
// handler end the process; errors of other connections go on to the handler that was installed.
// GUI thread only.
#include <X11/Xlib.h>

class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has answered every request so far; true when one of them failed.
    bool Failed();

private:
    static int Handle(Display* display, XErrorEvent* error);

    Display* display_;
    XErrorHandler previous_;
    XErrorTrap* outer_;
    bool failed_ = false;
    static XErrorTrap* active_;
};
