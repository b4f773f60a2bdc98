/*
 * Applies flags to the existing native window directly, or through setWindowFlags before one
 * exists.
 */
#include "ui/main/WindowFlags.h"

#include <QWindow>

void ChangeWindowFlags(QWidget* window, Qt::WindowFlags flags)
{
    QWindow* native = window->windowHandle();
    if (!native) {
        window->setWindowFlags(flags);
        return;
    }
    window->overrideWindowFlags(flags);
    native->setFlags(flags);
}
