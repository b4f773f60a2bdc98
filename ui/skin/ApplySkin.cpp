/*
 * Gives the whole application one look: the Fusion style, a dark palette built here, and the style
 * sheet read from the skin resource. ApplySkin sets them in that order, so the sheet is applied
 * last.
 */
#include "ui/skin/ApplySkin.h"

#include "ui/skin/SkinResource.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyleFactory>

namespace {

QPalette DarkPalette()
{
    const QColor text(0xd8, 0xde, 0xe7);
    const QColor dimmed(0x6b, 0x73, 0x80);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x1e, 0x21, 0x26));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x15, 0x17, 0x1b));
    palette.setColor(QPalette::AlternateBase, QColor(0x1b, 0x1e, 0x23));
    palette.setColor(QPalette::ToolTipBase, QColor(0x2b, 0x2f, 0x36));
    palette.setColor(QPalette::ToolTipText, QColor(0xe6, 0xeb, 0xf2));
    palette.setColor(QPalette::PlaceholderText, dimmed);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x2a, 0x2e, 0x35));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, QColor(0x3a, 0x3f, 0x48));
    palette.setColor(QPalette::Midlight, QColor(0x30, 0x34, 0x3c));
    palette.setColor(QPalette::Mid, QColor(0x22, 0x25, 0x2a));
    palette.setColor(QPalette::Dark, QColor(0x12, 0x14, 0x18));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x2d, 0x8c, 0xf0));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x5c, 0xb9, 0xff));
    palette.setColor(QPalette::LinkVisited, QColor(0x9a, 0x8c, 0xf0));
    // setColor without a group sets every colour group, so only these three text roles differ when
    // disabled. Disabled controls keep their backgrounds and show dimmed text.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dimmed);
    return palette;
}

QString StyleSheet()
{
    QFile file(SkinFilePath(QStringLiteral("style.qss")));
    // A missing or unreadable style.qss gives an empty string, and setting an empty style sheet
    // leaves only the style and palette in effect.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

void ApplySkin(QApplication& app)
{
    // Fusion draws everything from the palette, so the dark colours reach every control.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(DarkPalette());
    app.setStyleSheet(StyleSheet());
}
