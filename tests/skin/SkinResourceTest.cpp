// The resource comes with the static library alone: this program never initialises it.
#include "ui/skin/ApplySkin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QResource>

namespace {

TEST(SkinResource, IsFoundInAProgramLinkingTheLibrary)
{
    // Both files resolve although this program never initialises the resource.
    EXPECT_TRUE(QFile::exists(":/Orbisk3.skn/play.svg"));
    EXPECT_TRUE(QFile::exists(":/Orbisk3.skn/style.qss"));
}

TEST(SkinResource, EveryFileIsCompressed)
{
    const QStringList files = QDir(":/Orbisk3.skn").entryList(QDir::Files);
    // More than 30 files, so an empty or mostly missing folder fails here.
    ASSERT_GT(files.size(), 30);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // Checked file by file, so the name of any uncompressed one is reported.
        EXPECT_NE(QResource(":/Orbisk3.skn/" + file).compressionAlgorithm(), QResource::NoCompression);
    }
}

TEST(ApplySkin, GivesTheDarkPaletteAndTheStyleSheet)
{
    auto& app = *qApp;
    ApplySkin(app);
    EXPECT_TRUE(app.styleSheet().contains("QToolTip"));
    const QPalette palette = QApplication::palette();
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::ToolTipBase}) {
        SCOPED_TRACE(role);
        // Background roles are dark: lightness below 64 on Qt's 0 to 255 scale.
        EXPECT_LT(palette.color(role).lightness(), 64);
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ToolTipText}) {
        SCOPED_TRACE(role);
        // Text roles are light: lightness above 180.
        EXPECT_GT(palette.color(role).lightness(), 180);
    }
    // The style sheet is cleared so later tests in the same process paint without it.
    app.setStyleSheet({});
}

}  // namespace
