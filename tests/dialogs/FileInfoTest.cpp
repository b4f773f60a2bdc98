// The file information window: the library's report under a first line naming the file.
#include "playlist/MediaInfoLibrary.h"
#include "ui/dialogs/frFileInfo.h"
#include "ui/translations/Translations.h"
#include "tests/dialogs/WhenShown.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include <string>

namespace {

// The fixture folder comes from an environment variable; if it is unset, QDir on an empty path
// resolves names against the current folder.
QString Fixture(const char* name) { return QDir(qEnvironmentVariable("ORBISK_FIXTURES")).filePath(name); }

// The library's own report, asked for directly.
QString ReportOf(const QString& path)
{
    // Open returning 1 counts as success, and only then are Inform read and Close called; Delete
    // runs for every handle, and a file that fails to open yields an empty report.
    const MediaInfoFunctions* library = MediaInfoLibrary();
    MediaInfoFunctions::Handle handle = library->New();
    const std::wstring file = path.toStdWString();
    QString report;
    if (library->Open(handle, file.c_str()) == 1) {
        report = QString::fromWCharArray(library->Inform(handle, 0));
        library->Close(handle);
    }
    library->Delete(handle);
    return report;
}

// Shows the window for path and gives what it showed: the memo's text and the caption.
struct Shown {
    bool seen = false;
    QString text;
    QString caption;
    int scrollBarWidth = 0;
    QSize size;
};

// The callback records the caption, size, memo text and scroll bar width, then rejects the window
// so ShowFor returns; a missing child leaves its field at the default.
Shown ShowFor(const QString& path)
{
    Shown shown;
    WhenShown<TfrFileInfo>([&shown](TfrFileInfo* window) {
        shown.seen = true;
        shown.caption = window->windowTitle();
        shown.size = window->size();
        if (auto* memo = window->findChild<QPlainTextEdit*>("mmo1")) shown.text = memo->toPlainText();
        if (auto* bar = window->findChild<QScrollBar*>("bsknscrlbr1")) shown.scrollBarWidth = bar->width();
        window->reject();
    });
    TfrFileInfo::ShowFor(path, nullptr);
    return shown;
}

class FileInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests are skipped rather than failed when libmediainfo cannot be loaded.
        if (!LoadMediaInfoLibrary(kMediaInfoLibrary)) GTEST_SKIP() << "libmediainfo is not installed";
        SetActiveLanguage(kRussian);
    }
};

// Parameterised over the fixture file names listed in INSTANTIATE_TEST_SUITE_P below.
class FileInfoReportTest : public FileInfoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FileInfoReportTest, ShowsTheLibrarysReportUnderTheFileLine)
{
    const QString path = Fixture(GetParam());
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    const QString report = ReportOf(path);
    ASSERT_FALSE(report.isEmpty());

    const Shown shown = ShowFor(path);
    ASSERT_TRUE(shown.seen);
    const QStringList lines = shown.text.split(u'\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "File:  " + path);
    EXPECT_EQ(lines[1], "") << "two empty lines between the file's line and the report";
    EXPECT_EQ(lines[2], "");
    EXPECT_FALSE(lines[3].isEmpty());
    // The memo must be exactly the file line, three newlines and the report the library gives when
    // asked directly.
    EXPECT_EQ(shown.text, "File:  " + path + "\n\n\n" + report);
    EXPECT_TRUE(shown.text.contains("Format")) << shown.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FileInfoReportTest, ::testing::Values("h264_aac.mp4", "hevc.mkv", "tone_1khz.wav"));

TEST_F(FileInfoTest, TheSecondShowingReplacesTheText)
{
    const QString path = Fixture("h264_aac.mp4");
    const Shown first = ShowFor(path);
    const Shown second = ShowFor(path);
    ASSERT_TRUE(second.seen);
    EXPECT_EQ(first.text, second.text);
    // Only one file line after two showings, so the text is replaced each time rather than
    // appended.
    EXPECT_EQ(second.text.count("File:  "), 1);
}

TEST_F(FileInfoTest, ANonMediaFileStillShowsTheWindowWithItsFirstLine)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("notes.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a media file\n");
    file.close();

    const Shown shown = ShowFor(path);
    ASSERT_TRUE(shown.seen);
    // Only the first line and the blank lines are checked; what the library reports for a text
    // file is left open.
    EXPECT_TRUE(shown.text.startsWith("File:  " + path + "\n\n\n")) << shown.text.left(200).toStdString();
}

TEST_F(FileInfoTest, AFileTheLibraryCannotOpenKeepsThePreviousReport)
{
    const QString path = Fixture("hevc.mkv");
    const Shown before = ShowFor(path);
    // The library cannot open a missing path, so the memo must keep the earlier file's text,
    // including its file line.
    const Shown shown = ShowFor("/no/such/file.mp4");
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(shown.text, before.text);
}

TEST_F(FileInfoTest, WindowLayoutAndCaptionInBothLanguages)
{
    const QString path = Fixture("h264_aac.mp4");
    const Shown russian = ShowFor(path);
    EXPECT_EQ(russian.caption, QString("Информация о файле"));
    // The scroll bar width and the window size are checked in Russian only.
    EXPECT_EQ(russian.scrollBarWidth, 19);
    EXPECT_EQ(russian.size, QSize(478, 357));

    SetActiveLanguage(kEnglish);
    const Shown english = ShowFor(path);
    EXPECT_EQ(english.caption, QString("File information"));
}

TEST_F(FileInfoTest, AvailableOnceTheLibraryIsLoaded) { EXPECT_TRUE(TfrFileInfo::Available()); }

}  // namespace
