/*
 * Traps nest as a stack: active_ is the newest trap and outer_ links to the one before it. Each
 * trap installs Handle and restores the previous handler and stack top when it dies, so traps must
 * end in reverse order of creation.
 */
#include "platform/displays/XErrorTrap.h"

XErrorTrap* XErrorTrap::active_ = nullptr;

XErrorTrap::XErrorTrap(Display* display) : display_(display), outer_(active_)
{
    XSync(display_, False);  // earlier errors are not ours
    active_ = this;
    previous_ = XSetErrorHandler(&XErrorTrap::Handle);
}

XErrorTrap::~XErrorTrap()
{
    // Syncing first lets errors from this trap's requests arrive while Handle is still installed.
    XSync(display_, False);
    XSetErrorHandler(previous_);
    active_ = outer_;
}

bool XErrorTrap::Failed()
{
    XSync(display_, False);
    return failed_;
}

int XErrorTrap::Handle(Display* display, XErrorEvent* error)
{
    for (XErrorTrap* trap = active_; trap; trap = trap->outer_) {
        if (trap->display_ == display) {
            trap->failed_ = true;
            return 0;
        }
    }
    // The outermost trap's previous_ is the handler that was in place before any trap existed.
    XErrorTrap* outermost = active_;
    while (outermost && outermost->outer_) outermost = outermost->outer_;
    return outermost && outermost->previous_ ? outermost->previous_(display, error) : 0;
}
