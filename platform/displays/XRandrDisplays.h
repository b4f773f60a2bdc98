#pragma once
// Display outputs through XRandR (1.2 or later) on a connection of its own. A dark output is a
// connected output without a CRTC; attaching gives it its preferred mode on a free CRTC right of
// the desktop, growing the screen as needed; detaching switches its CRTC off and shrinks the
// screen to what stays lit. RandR notices arrive through a socket notifier.
#include "platform/displays/DisplayBackend.h"

#include <map>
#include <memory>

class QSocketNotifier;
typedef struct _XDisplay Display;  // Xlib's own declaration: its macros stay out of Qt code

class XRandrDisplays : public DisplayBackend {
public:
    // Null when the display cannot be opened or has no RandR 1.2. displayName null: $DISPLAY.
    static std::unique_ptr<XRandrDisplays> Open(const char* displayName);
    ~XRandrDisplays() override;

    std::vector<std::string> DarkOutputs() override;
    bool Attach(const std::string& output) override;
    void Detach(const std::string& output) override;

private:
    XRandrDisplays(Display* display, int eventBase);
    void ReadEvents();
    void ReadEventsSoon();  // events Xlib queued while waiting for our own replies
    void ShrinkScreenToCrtcs();

    Display* display_;
    unsigned long root_;  // Window
    int eventBase_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<unsigned long, int> connections_;  // output -> last known connection state
};
