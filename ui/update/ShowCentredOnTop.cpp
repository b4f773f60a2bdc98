/*
 * adjustSize comes before the move so the centre is worked out from the final size; with no screen
 * at all, the window shows wherever it already is.
 */
#include "ui/update/ShowCentredOnTop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void ShowCentredOnTop(QWidget& window, QScreen* screen)
{
    if (!screen) screen = QGuiApplication::primaryScreen();
    window.adjustSize();
    if (screen) window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    window.raise();
    window.activateWindow();
}
