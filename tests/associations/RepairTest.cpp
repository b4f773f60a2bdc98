// The elevated repair run, on system folders made parameters and pointed at a test folder.
#include "Sandbox.h"

#include "integration/associations/FileAssociations.h"
#include "integration/associations/MimeAppsList.h"
#include "integration/associations/RepairAssociations.h"
#include "integration/associations/RootOnlyInstall.h"
#include "integration/associations/RunElevated.h"

#include <sys/stat.h>

namespace {

class Repair : public Sandbox {
protected:
    // All system places lie inside the sandbox: the applications folder, the system mimeapps.list,
    // the mime folder, and a list of the folders holding them.
    AssociationPlaces Machine() const
    {
        return {Path("usr/local/share/applications"),
                Path("etc/xdg/mimeapps.list"),
                Path("usr/local/share/mime"),
                {Path("usr/local/share/applications"), Path("usr/local/share/mime"), Path("etc/xdg")}};
    }
};

TEST_F(Repair, WritesOnlyOurEntriesAndTheDefaultsOfOurTablesTypes)
{
    const QByteArray system = "[Default Applications]\ntext/html=firefox.desktop;\n";
    PutFile(Path("etc/xdg/mimeapps.list"), system);
    // Among the extensions are path tricks, a MIME type, a non-media extension, upper case, an =
    // sign and a bare word. An empty result means success.
    EXPECT_EQ(RepairAssociations(
                  Machine(), SystemProgram(),
                  {"mkv", "avchd", "mp3", "../../etc/passwd", "text/html", "sh", "MKV", "x=y", "firefox"}, runner_),
              "");

    QStringList applications = QDir(Path("usr/local/share/applications")).entryList(QDir::Files);
    applications.sort();
    // Only our two entries and the cache are in the applications folder, and only our package is
    // in the mime packages folder.
    EXPECT_EQ(applications, (QStringList{"Orbisk.Audio.desktop", "Orbisk.Video.desktop", "mimeinfo.cache"}));
    EXPECT_EQ(QDir(Path("usr/local/share/mime/packages")).entryList(QDir::Files), QStringList{"orbisk-media.xml"});
    // The existing system list keeps its text. Only the types of mkv, avchd and mp3 are added
    // under Default Applications, then again under a new Added Associations group.
    EXPECT_EQ(FileBytes(Path("etc/xdg/mimeapps.list")).toStdString(), system.toStdString() +
                                                                          "video/x-matroska=Orbisk.Video.desktop;\n"
                                                                          "video/x-orbisk-avchd=Orbisk.Video.desktop;\n"
                                                                          "audio/mpeg=Orbisk.Audio.desktop;\n"
                                                                          "\n[Added Associations]\n"
                                                                          "video/x-matroska=Orbisk.Video.desktop;\n"
                                                                          "video/x-orbisk-avchd=Orbisk.Video.desktop;\n"
                                                                          "audio/mpeg=Orbisk.Audio.desktop;\n");
    // Nothing of the user's: no folder made in the home.
    EXPECT_FALSE(QDir(Path("home/.local")).exists());
    EXPECT_EQ(QDir(Path("home/.config")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    // The last process started refreshes the desktop database of the system applications folder.
    EXPECT_EQ(runner_.started.back().program, "update-desktop-database");
    EXPECT_EQ(runner_.started.back().arguments, QStringList{Path("usr/local/share/applications")});
}

TEST_F(Repair, EntriesNameTheRunningProgram)
{
    RepairAssociations(Machine(), SystemProgram(), {}, runner_);
    const QByteArray entry = FileBytes(Path("usr/local/share/applications/Orbisk.Audio.desktop"));
    // The entries name the program given to the repair, with %F. The audio entry's types begin
    // with video/3gpp, a type both tables hold.
    EXPECT_TRUE(entry.contains("\nExec=" + SystemProgram().toUtf8() + " %F\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=video/3gpp;"));
}

TEST_F(Repair, ALinkedSystemListIsNotFollowedOutOfItsFolder)
{
    const QByteArray outside = "# not ours\n";
    PutFile(Path("elsewhere/file"), outside);
    QDir().mkpath(Path("etc/xdg"));
    // The system list is a link to a file outside etc/xdg; the repair must leave that file's bytes
    // as they are.
    ASSERT_TRUE(QFile::link(Path("elsewhere/file"), Path("etc/xdg/mimeapps.list")));
    RepairAssociations(Machine(), SystemProgram(), {"mkv"}, runner_);
    EXPECT_EQ(FileBytes(Path("elsewhere/file")), outside);
}

// A program that a user can change would become what every user runs, and what pkexec runs as
// root: nothing is written for it.
TEST_F(Repair, RefusesAProgramThatAUserCanChange)
{
    // A plain file the test's user owns, and a link to the system program, are both refused: a
    // non-empty message, no system folder made, no process started.
    PutFile(Path("bin/orbisk"), "#!/bin/sh\n");
    ASSERT_TRUE(QFile::link(SystemProgram(), Path("bin/linked")));
    for (const QString& program : {Path("bin/orbisk"), Path("bin/linked")}) {
        SCOPED_TRACE(program.toStdString());
        EXPECT_NE(RepairAssociations(Machine(), program, {"mkv"}, runner_), "");
        EXPECT_FALSE(QFileInfo::exists(Path("usr")));
        EXPECT_FALSE(QFileInfo::exists(Path("etc")));
        EXPECT_TRUE(runner_.started.empty());
    }
}

// Returns the permission bits of path, setuid, setgid and sticky included, following links, or 0
// when stat fails.
mode_t Mode(const QString& path)
{
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Whatever umask the caller had, every user can read the system-wide files.
TEST_F(Repair, WhatItMakesEveryUserCanRead)
{
    // A umask of 077 would make new files private. umask(callers) returns the mask in force after
    // the repair, which must still be the caller's 077.
    const mode_t callers = umask(077);
    RepairAssociations(Machine(), SystemProgram(), {"mkv", "avchd"}, runner_);
    EXPECT_EQ(umask(callers), 077);
    for (const char* folder :
         {"usr/local/share/applications", "usr/local/share/mime", "usr/local/share/mime/packages", "etc/xdg"}) {
        // Folders come out 0755 and files 0644 despite the 077 mask.
        EXPECT_EQ(Mode(Path(folder)), 0755u) << folder;
    }
    for (const char* file : {"usr/local/share/applications/Orbisk.Video.desktop", "etc/xdg/mimeapps.list",
                             "usr/local/share/mime/packages/orbisk-media.xml", "usr/local/share/mime/mime.cache"}) {
        EXPECT_EQ(Mode(Path(file)), 0644u) << file;
    }
}

// A hand-made stat: owner and mode, and whether RootOnlyEntry must call it changeable only by
// root.
struct EntryCase {
    const char* name;
    uid_t owner;
    mode_t mode;
    bool rootOnly;
};

// Owned by root and writable by neither group nor others gives true, with or without read bits.
// Another owner gives false, even at 0700. A group or world write bit gives false, even with the
// sticky bit. A symlink gives false even when root owns it.
const EntryCase kEntryCases[] = {
    {"RootFolder", 0, S_IFDIR | 0755, true},
    {"RootProgram", 0, S_IFREG | 0755, true},
    {"RootReadOnlyProgram", 0, S_IFREG | 0500, true},
    {"UsersFolder", 1000, S_IFDIR | 0755, false},
    {"UsersProgram", 1000, S_IFREG | 0700, false},
    {"GroupWritableFolder", 0, S_IFDIR | 0775, false},
    {"WorldWritableProgram", 0, S_IFREG | 0757, false},
    {"StickyWorldWritableFolder", 0, S_IFDIR | 01777, false},
    {"Link", 0, S_IFLNK | 0777, false},
};

void PrintTo(const EntryCase& entry, std::ostream* os) { *os << entry.name; }

class RootOnlyEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(RootOnlyEntryTest, OnlyRootMayChangeIt)
{
    // Only the owner and mode are set; every other field stays zero.
    struct stat entry {};
    entry.st_uid = GetParam().owner;
    entry.st_mode = GetParam().mode;
    EXPECT_EQ(RootOnlyEntry(entry), GetParam().rootOnly);
}

INSTANTIATE_TEST_SUITE_P(Cases, RootOnlyEntryTest, testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RootOnlyInstall, WalksTheWholePath)
{
    // The system program passes. A file the test's user made, a relative path and a missing path
    // each get a fault message.
    EXPECT_EQ(RootOnlyInstallFault(SystemProgram()), "");
    QTemporaryDir folder;
    PutFile(folder.filePath("orbisk"), "");
    for (const QString& program : {folder.filePath("orbisk"), QString("bin/sh"), QString("/no/such/orbisk")}) {
        EXPECT_NE(RootOnlyInstallFault(program), "") << program.toStdString();
    }
}

TEST(RepairRequest, ArgumentsCarryTheSavedExtensionsAfterTheSwitch)
{
    // The switch comes first, then the video extensions and then the audio ones, in the order
    // given.
    const QStringList request = RepairRequestArguments({"avi", "mkv"}, {"mp3"});
    EXPECT_EQ(request, (QStringList{"-REGREPAIR", "avi", "mkv", "mp3"}));
    // RepairExtensions reads the words after the switch only when the switch follows the program
    // path; with no switch it returns nothing.
    EXPECT_EQ(RepairExtensions(QStringList{"/opt/orbisk"} + request), (QStringList{"avi", "mkv", "mp3"}));
    EXPECT_TRUE(RepairExtensions({"/opt/orbisk"}).isEmpty());
    // The program path itself is never read as the switch.
    EXPECT_TRUE(RepairExtensions({"-REGREPAIR", "mkv"}).isEmpty());
}

TEST(RepairRequest, PkexecStartsTheProgramWithItsArguments)
{
    RecordingRunner runner;
    // pkexec is started detached with the program path as its first argument, so the space stays
    // inside one argument.
    EXPECT_TRUE(RunElevated(runner, "/opt/my player/orbisk", {"-REGREPAIR", "avi"}));
    ASSERT_EQ(runner.started.size(), 1u);
    EXPECT_TRUE(runner.started[0].detached);
    EXPECT_EQ(runner.started[0].program, "pkexec");
    EXPECT_EQ(runner.started[0].arguments, (QStringList{"/opt/my player/orbisk", "-REGREPAIR", "avi"}));
}

}  // namespace
