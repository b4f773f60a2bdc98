#pragma once
// Modal windows block their caller: a callback finds the window once it is shown, inspects it and
// closes it, so that the modal call returns to the test.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

template <typename Window>
void WhenShown(std::function<void(Window*)> check, int triesLeft = 500)
{
    QTimer::singleShot(10, [check, triesLeft] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) {
                check(window);
                return;
            }
        }
        // Never shown: stop looking; the test fails on what it did not see.
        if (triesLeft > 0) WhenShown<Window>(check, triesLeft - 1);
    });
}
