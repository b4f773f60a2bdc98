/*
 * Toggles a tool window: hides it when visible, else centres it over the main window when given,
 * then shows and raises it.
 */
#include "ui/windows/ToolWindow.h"

#include <QWidget>

void ToggleOverWindow(QWidget& window, const QWidget* mainWindow)
{
    if (window.isVisible()) {
        window.hide();
        return;
    }
    if (mainWindow) {
        const QRect over = mainWindow->frameGeometry();
        window.move(over.center() - QPoint(window.width() / 2, window.height() / 2));
    }
    window.show();
    window.raise();
}
