/*
 * Tests how the program's argument list becomes switches and paths: case rules for switch words,
 * numbers after TOP and LEFT, an argument that ends reading, names of existing files that look
 * like switches, the "--" separator, and help or version requests. It also covers rewriting
 * arguments for forwarding to an earlier start, turning argv entries that are not valid UTF-8 into
 * usable paths, and the exact check for a repair run.
 */
#include "app/commandline/ArgvNames.h"
#include "app/commandline/CommandLine.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Kind = CommandLineSwitch::Kind;

// Lets gtest print a CommandLine in failure messages: each switch as its kind's integer and value,
// then the quoted paths.
void PrintTo(const CommandLine& line, std::ostream* os)
{
    *os << "switches {";
    for (const auto& s : line.switches) *os << " " << static_cast<int>(s.kind) << ":" << s.value;
    *os << " } paths {";
    for (const auto& p : line.paths) *os << " \"" << p.toStdString() << "\"";
    *os << " }";
}

namespace {

// Prepended as the first element of every case; the readers look at what follows it.
const QString kProgram = QStringLiteral("/usr/bin/orbisk");

// name becomes the gtest test name, so it must stay letters, digits and underscores.
struct ReadCase {
    const char* name;
    QStringList arguments;  // after the program path
    CommandLine expected;
};

class ReadCommandLineTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadCommandLineTest, GivesSwitchesAndPaths)
{
    const ReadCase& c = GetParam();
    // The number is read from the argument's fifth character wherever the word stands: in
    // "-TOP120" that gives "120", but in "/A-TOP7" it gives "OP7", so that switch is dropped.
    const auto line = ReadCommandLine(QStringList{kProgram} + c.arguments);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(*line, c.expected);
}

// The cases fix these rules: switch words match in any case after a hyphen; TOP and LEFT need a
// whole, possibly negative, number or the switch is dropped; one argument gives at most one
// switch, FULLSCREEN tried before TOP; an argument starting with a slash yields a switch only
// through a hyphenated word inside it; INSTALL ends reading; blanks are trimmed and empty
// arguments skipped.
const ReadCase kReadCases[] = {
    {"OnePath", {"/media/a b.mkv"}, {{}, {"/media/a b.mkv"}}},
    {"TopWithNumber", {"-TOP120"}, {{{Kind::Top, 120}}, {}}},
    {"TopWithoutNumberIsLeftOut", {"-TOPabc"}, {{}, {}}},
    {"TopBare", {"-TOP"}, {{}, {}}},
    {"LowerCaseSwitch", {"-top120"}, {{{Kind::Top, 120}}, {}}},
    {"NegativeLeft", {"-LEFT-30"}, {{{Kind::Left, -30}}, {}}},
    {"LeftWithoutNumberIsLeftOut", {"-left1x"}, {{}, {}}},
    {"FullScreen", {"-fullscreen"}, {{{Kind::FullScreen}}, {}}},
    {"SlashFullScreenIsNeitherSwitchNorPath", {"/FULLSCREEN"}, {{}, {}}},
    {"SlashStartWithHyphenInside", {"/-FULLSCREEN"}, {{{Kind::FullScreen}}, {}}},
    {"AbsolutePathWithSwitchWordsIsAPath", {"/srv/-FULLSCREEN/-TOP1.mkv"}, {{}, {"/srv/-FULLSCREEN/-TOP1.mkv"}}},
    {"RepairIsIgnored", {"-REGREPAIR", "x.avi"}, {{}, {"x.avi"}}},
    {"UnknownSwitchIsIgnored", {"-VERBOSE", "/S"}, {{}, {}}},
    {"InstallStopsReading", {"a.mp3", "-INSTALL", "b.mp3", "-FULLSCREEN"}, {{{Kind::Install}}, {"a.mp3"}}},
    {"InstallContained", {"/X-INSTALLY", "b.mp3"}, {{{Kind::Install}}, {}}},
    {"FullScreenTestedBeforeTop", {"-TOP5-FULLSCREEN"}, {{{Kind::FullScreen}}, {}}},
    {"ContainedTopReadsFromTheFifthCharacter", {"/A-TOP7"}, {{}, {}}},
    {"BlanksTrimmed", {"  movie.mkv \t", " -TOP40  "}, {{{Kind::Top, 40}}, {"movie.mkv"}}},
    {"EmptyArgumentsSkipped", {"", "   ", "b.ogg"}, {{}, {"b.ogg"}}},
    {"OnlyEmptyArguments", {"", " "}, {{}, {}}},
    {"SwitchesInTheOrderMet",
     {"-LEFT10", "a.mp4", "-FULLSCREEN", "-TOP20", "b.mp4", "-LEFT30"},
     {{{Kind::Left, 10}, {Kind::FullScreen}, {Kind::Top, 20}, {Kind::Left, 30}}, {"a.mp4", "b.mp4"}}},
    {"UrlIsAPath", {"http://host/stream"}, {{}, {"http://host/stream"}}},
};

// The fourth argument turns each case's name into the name gtest shows.
INSTANTIATE_TEST_SUITE_P(Cases, ReadCommandLineTest, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a switch may stand: names of existing files and folders, and whatever follows "--", are
// paths however they look; "--help" and "--version" follow the same rule.
TEST(ReadCommandLine, SwitchesOnlyWhereTheyMayStand)
{
    // Three files named like switches are made in a scratch folder; reading is given this folder,
    // so these names count as existing files.
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QDir folder(temporary.path());
    for (const char* name : {"-FULLSCREEN.mkv", "--help", "-TOP5"})
        ASSERT_TRUE(QFile(folder.filePath(name)).open(QIODevice::WriteOnly));
    // info is what ReadInfoRequest must find in the same arguments. The existing "-TOP5" stays a
    // path while the missing "-LEFT7" is a switch; only the first "--" ends switch reading, later
    // ones become paths; "--version" before it is a request, "--help" after it a path.
    const struct {
        const char* name;
        QStringList arguments;
        CommandLine expected;
        InfoRequest info;
    } cases[] = {
        {"FilesLikeSwitches",
         {"-FULLSCREEN.mkv", "-TOP5", "-LEFT7"},
         {{{Kind::Left, 7}}, {"-FULLSCREEN.mkv", "-TOP5"}},
         InfoRequest::None},
        {"FileNamedHelp", {"--help"}, {{}, {"--help"}}, InfoRequest::None},
        {"FolderAtTheRoot", {"/tmp", "/FULLSCREEN"}, {{}, {"/tmp"}}, InfoRequest::None},
        {"AfterDashes",
         {"-FULLSCREEN", "--", "-INSTALL", "--version", "--", "a.mkv"},
         {{{Kind::FullScreen}}, {"-INSTALL", "--version", "--", "a.mkv"}},
         InfoRequest::None},
        {"HelpBeforeDashes", {"a.mkv", "--version", "--", "--help"}, {{}, {"a.mkv", "--help"}}, InfoRequest::Version},
        {"MissingFileLikeASwitch", {"-INSTALL.mkv"}, {{{Kind::Install}}, {}}, InfoRequest::None},
    };
    // SCOPED_TRACE tags each failure with the case's name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList arguments = QStringList{kProgram} + c.arguments;
        EXPECT_EQ(ReadCommandLine(arguments, folder), c.expected);
        EXPECT_EQ(ReadInfoRequest(arguments, folder), c.info);
    }
    // Forwarding makes the existing file's name and every argument after "--" absolute against the
    // folder, even "-x.mkv", which does not exist, but leaves the switch "-FULLSCREEN" as it is.
    EXPECT_EQ(
        ForwardedArguments({kProgram, "-FULLSCREEN.mkv", "-FULLSCREEN", "--", "-x.mkv"}, folder),
        (QStringList{kProgram, folder.filePath("-FULLSCREEN.mkv"), "-FULLSCREEN", "--", folder.filePath("-x.mkv")}));
}

// Qt reads a name that is not valid UTF-8 (a Latin-1 "ç" here) as one of no file: the player gets
// a link to the very file instead, named by what can be read of it; other names stay as they are.
TEST(ArgumentsFromArgv, NamesThatAreNotUtf8ReachTheirFiles)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QByteArray folder = QFile::encodeName(temporary.path());
    const QByteArray latin1 = folder + "/Fran\xe7ois.mkv";
    // Created through POSIX with the raw bytes, since a Qt call would take an already decoded
    // name.
    const int fd = ::open(latin1.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Precondition: Qt's decoding of these bytes must not find the file, or the test would prove
    // nothing.
    ASSERT_FALSE(QFileInfo::exists(QString::fromLocal8Bit(latin1))) << "Qt's own reading";
    const QByteArray missing = folder + "/gone\xff.mkv";
    const QByteArray plain = folder + "/plain.mkv";
    const QString links = temporary.filePath("links");
    const QString before = QDir::currentPath();
    // The bare relative name in argv resolves against this folder; the old folder is restored
    // straight after the call, before any assertion can return early.
    ASSERT_TRUE(QDir::setCurrent(temporary.path()));
    const char* argv[] = {"/usr/bin/orbisk",   latin1.constData(), "Fran\xe7ois.mkv",
                          missing.constData(), plain.constData(),  "-FULLSCREEN"};
    // Six arguments: the program, the unreadable name as absolute and as relative path, a missing
    // unreadable name, a valid UTF-8 name and a switch.
    const QStringList arguments = ArgumentsFromArgv(6, argv, links);
    QDir::setCurrent(before);
    ASSERT_EQ(arguments.size(), 6);
    struct stat file {};
    ASSERT_EQ(::stat(latin1.constData(), &file), 0);
    // stat follows the link, so an equal inode means both arguments reach the file created above;
    // the link's name keeps the readable letters and shows U+FFFD for the byte that cannot be
    // read.
    for (const QString& link : {arguments[1], arguments[2]}) {
        struct stat linked {};
        ASSERT_EQ(::stat(QFile::encodeName(link).constData(), &linked), 0) << link.toStdString();
        EXPECT_EQ(linked.st_ino, file.st_ino);
        EXPECT_TRUE(link.startsWith(links + "/")) << link.toStdString();
        EXPECT_EQ(QFileInfo(link).fileName(), QStringLiteral("Fran\uFFFDois.mkv"));
    }
    EXPECT_NE(arguments[1], arguments[2]) << "a folder of links each";
    EXPECT_EQ(arguments[0], "/usr/bin/orbisk");
    // The missing name has no file to link to, so it is left as Qt's local 8-bit decoding.
    EXPECT_EQ(arguments[3], QString::fromLocal8Bit(missing));
    EXPECT_EQ(arguments[4], QString::fromUtf8(plain));
    EXPECT_EQ(arguments[5], "-FULLSCREEN");
}

TEST(ReadCommandLine, NeedsMoreThanTheProgramPath)
{
    // An empty list and a program path alone both give no value, not an empty CommandLine.
    EXPECT_FALSE(ReadCommandLine({}).has_value());
    EXPECT_FALSE(ReadCommandLine({kProgram}).has_value());
}

// A later start's names reach the first as it meant them: relative paths against its own folder.
TEST(ForwardedArguments, ResolveRelativePathsAgainstTheStartsFolder)
{
    // Relative names are joined to the folder without normalising, so ".." and "." remain; blanks
    // are trimmed; absolute paths, URLs with any case of scheme, switch words, "/S" and the empty
    // string pass through unchanged.
    const QDir folder(QStringLiteral("/home/u/Videos"));
    const struct {
        QString argument;
        QString forwarded;
    } cases[] = {
        {"film.mkv", "/home/u/Videos/film.mkv"},
        {"sub/clip one.mp4", "/home/u/Videos/sub/clip one.mp4"},
        {"../up.ogv", "/home/u/Videos/../up.ogv"},
        {" padded.opus ", "/home/u/Videos/padded.opus"},
        {".", "/home/u/Videos/."},
        {"/media/abs.mkv", "/media/abs.mkv"},
        {"http://host/film.webm", "http://host/film.webm"},
        {"RTSP://host/live", "RTSP://host/live"},
        {"file:///media/a%20b.mkv", "file:///media/a%20b.mkv"},
        {"-FULLSCREEN", "-FULLSCREEN"},
        {"-TOP120", "-TOP120"},
        {"/S", "/S"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QStringList forwarded = ForwardedArguments({kProgram, c.argument}, folder);
        ASSERT_EQ(forwarded.size(), 2);
        EXPECT_EQ(forwarded[0], kProgram);
        EXPECT_EQ(forwarded[1], c.forwarded) << '"' << c.argument.toStdString() << '"';
    }
    // A one-element list comes back unchanged, since the first element is never resolved.
    EXPECT_EQ(ForwardedArguments({"orbisk"}, folder), QStringList{"orbisk"}) << "the program path stays";
}

struct RepairCase {
    const char* name;
    QStringList arguments;
    bool repair;
};

class IsRepairRunTest : public testing::TestWithParam<RepairCase> {};

TEST_P(IsRepairRunTest, LooksForTheExactArgumentAfterTheProgram)
{
    // Element 0 is skipped and "-REGREPAIR" must match a whole argument exactly: another case,
    // blanks or extra letters all fail.
    EXPECT_EQ(IsRepairRun(GetParam().arguments), GetParam().repair);
}

const RepairCase kRepairCases[] = {
    {"Alone", {kProgram, "-REGREPAIR"}, true},
    {"AmongOthers", {kProgram, "a.mp4", "-REGREPAIR", "-FULLSCREEN"}, true},
    {"LowerCase", {kProgram, "-regrepair"}, false},
    {"WithBlanks", {kProgram, " -REGREPAIR"}, false},
    {"Contained", {kProgram, "-REGREPAIRX"}, false},
    {"ProgramPathOnly", {"-REGREPAIR"}, false},
    {"NoArguments", {}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, IsRepairRunTest, testing::ValuesIn(kRepairCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
