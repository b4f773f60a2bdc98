// The desktop entry of a file class: the Exec argument by the Desktop Entry rules, and a file that
// desktop-file-validate accepts.
#include "integration/associations/DesktopEntry.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// One quoting case: a program path and the Exec argument expected for it, written as it stands in
// the desktop file, where the file's own string escaping doubles every backslash the Exec quoting
// adds.
struct QuoteCase {
    const char* path;
    const char* quoted;
};

const QuoteCase kQuotes[] = {
    {"/usr/bin/orbisk", "/usr/bin/orbisk"},
    {"/home/a b/orbisk", R"("/home/a b/orbisk")"},
    {R"(/x/"q"/orbisk)", R"("/x/\\"q\\"/orbisk")"},
    {R"(/x/back\slash)", R"("/x/back\\\\slash")"},
    {"/x/$HOME/`id`", R"("/x/\\$HOME/\\`id\\`")"},
    {"/x/100%/orbisk", "/x/100%%/orbisk"},
    {"/x/it's", R"("/x/it's")"},
    {"/x/a;b", R"("/x/a;b")"},
    {"/x/new\nline", R"("/x/new\nline")"},
};

// gtest calls this to name a failing case, so it shows the path instead of a byte dump.
void PrintTo(const QuoteCase& quote, std::ostream* out) { *out << quote.path; }

class ExecQuoting : public testing::TestWithParam<QuoteCase> {};

TEST_P(ExecQuoting, QuotesReservedCharactersAndEscapesTheSpecialOnes)
{
    EXPECT_EQ(ExecArgument(GetParam().path).toStdString(), std::string(GetParam().quoted));
}

INSTANTIATE_TEST_SUITE_P(Paths, ExecQuoting, testing::ValuesIn(kQuotes));

TEST(DesktopEntry, HoldsTheClassFields)
{
    // The fields in order are Name, Icon, program path and MIME types; the path has a space, so
    // Exec quotes it.
    const QByteArray text =
        DesktopEntryText({"Orbisk", "video-x-generic", "/opt/my player/orbisk", {"video/mp4", "video/x-matroska"}});
    // %F lets the launcher pass several files as separate arguments, and the MimeType list ends
    // with a semicolon.
    EXPECT_EQ(text.toStdString(),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Orbisk\n"
              "Icon=video-x-generic\n"
              "Exec=\"/opt/my player/orbisk\" %F\n"
              "MimeType=video/mp4;video/x-matroska;\n"
              "Categories=AudioVideo;Player;\n");
}

TEST(DesktopEntry, PassesDesktopFileValidate)
{
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    if (validate.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    QTemporaryDir folder;
    const QString file = folder.filePath("Orbisk.Video.desktop");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The path holds a space, quotes, $, a backslash and %, so every escaping rule above reaches
    // the validator at once.
    out.write(DesktopEntryText({"Orbisk", "video-x-generic", R"(/a b/"c"/$d\e%f)", {"video/mp4"}}));
    out.close();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validate, {file});
    ASSERT_TRUE(process.waitForFinished(10000));
    // The merged output names the validator's complaints when it fails.
    EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
}

}  // namespace
