#include "platform/displays/DisplayBackend.h"

#include "platform/displays/NoDisplays.h"
#include "platform/displays/XRandrDisplays.h"

#include <QGuiApplication>

// After Qt: Xlib's macros would break Qt's headers.
#include <X11/Xlib.h>

std::unique_ptr<DisplayBackend> MakeDisplayBackend()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app && QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
        // The server Qt talks to, also when it was chosen with -display.
        const char* name = x11 && x11->display() ? DisplayString(x11->display()) : nullptr;
        if (std::unique_ptr<XRandrDisplays> randr = XRandrDisplays::Open(name)) return randr;
    }
    return std::make_unique<NoDisplays>();
}
