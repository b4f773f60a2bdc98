#pragma once
// Whether a window's push buttons show their whole texts: each at least as wide as its text
// needs, inside the window and clear of the others.
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

inline void ExpectButtonsFitTheirTexts(QWidget& window, const std::string& how)
{
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        const QRect at(button->mapTo(&window, QPoint(0, 0)), button->size());
        const std::string name = how + ": " + button->objectName().toStdString();
        EXPECT_GE(button->width(), button->sizeHint().width())
            << name << " cuts \"" << button->text().toStdString() << "\"";
        EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(at) || !button->isVisibleTo(&window)) << name;
        for (QPushButton* other : buttons)
            if (other != button && button->isVisibleTo(&window) && other->isVisibleTo(&window))
                EXPECT_FALSE(at.intersects(QRect(other->mapTo(&window, QPoint(0, 0)), other->size())))
                    << name << " on " << other->objectName().toStdString();
    }
}
