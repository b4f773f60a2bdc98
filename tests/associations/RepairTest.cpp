// The elevated repair run, on system folders made parameters and pointed at a test folder.
#include "Sandbox.h"

#include "integration/associations/FileAssociations.h"
#include "integration/associations/MimeAppsList.h"
#include "integration/associations/RepairAssociations.h"
#include "integration/associations/RunElevated.h"

namespace {

class Repair : public Sandbox {
protected:
    AssociationPlaces Machine() const
    {
        return {Path("usr/local/share/applications"), Path("etc/xdg/mimeapps.list"), Path("usr/local/share/mime"),
                {Path("usr/local/share/applications"), Path("usr/local/share/mime"), Path("etc/xdg")}};
    }
};

TEST_F(Repair, WritesOnlyOurEntriesAndTheDefaultsOfOurTablesTypes)
{
    const QByteArray system = "[Default Applications]\ntext/html=firefox.desktop;\n";
    PutFile(Path("etc/xdg/mimeapps.list"), system);
    RepairAssociations(Machine(), Program(),
                       {"mkv", "avchd", "mp3", "../../etc/passwd", "text/html", "sh", "MKV", "x=y", "firefox"},
                       runner_);

    QStringList applications = QDir(Path("usr/local/share/applications")).entryList(QDir::Files);
    applications.sort();
    EXPECT_EQ(applications, (QStringList{"Orbisk.Audio.desktop", "Orbisk.Video.desktop", "mimeinfo.cache"}));
    EXPECT_EQ(QDir(Path("usr/local/share/mime/packages")).entryList(QDir::Files), QStringList{"orbisk-media.xml"});
    EXPECT_EQ(FileBytes(Path("etc/xdg/mimeapps.list")).toStdString(),
              system.toStdString() +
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
    EXPECT_EQ(runner_.started.back().program, "update-desktop-database");
    EXPECT_EQ(runner_.started.back().arguments, QStringList{Path("usr/local/share/applications")});
}

TEST_F(Repair, EntriesNameTheRunningProgram)
{
    RepairAssociations(Machine(), "/opt/orbisk/orbisk", {}, runner_);
    const QByteArray entry = FileBytes(Path("usr/local/share/applications/Orbisk.Audio.desktop"));
    EXPECT_TRUE(entry.contains("\nExec=/opt/orbisk/orbisk %F\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=video/3gpp;"));
}

TEST_F(Repair, ALinkedSystemListIsNotFollowedOutOfItsFolder)
{
    const QByteArray outside = "# not ours\n";
    PutFile(Path("elsewhere/file"), outside);
    QDir().mkpath(Path("etc/xdg"));
    ASSERT_TRUE(QFile::link(Path("elsewhere/file"), Path("etc/xdg/mimeapps.list")));
    RepairAssociations(Machine(), Program(), {"mkv"}, runner_);
    EXPECT_EQ(FileBytes(Path("elsewhere/file")), outside);
}

TEST(RepairRequest, ArgumentsCarryTheSavedExtensionsAfterTheSwitch)
{
    const QStringList request = RepairRequestArguments({"avi", "mkv"}, {"mp3"});
    EXPECT_EQ(request, (QStringList{"-REGREPAIR", "avi", "mkv", "mp3"}));
    EXPECT_EQ(RepairExtensions(QStringList{"/opt/orbisk"} + request), (QStringList{"avi", "mkv", "mp3"}));
    EXPECT_TRUE(RepairExtensions({"/opt/orbisk"}).isEmpty());
    // The program path itself is never read as the switch.
    EXPECT_TRUE(RepairExtensions({"-REGREPAIR", "mkv"}).isEmpty());
}

TEST(RepairRequest, PkexecStartsTheProgramWithItsArguments)
{
    RecordingRunner runner;
    EXPECT_TRUE(RunElevated(runner, "/opt/my player/orbisk", {"-REGREPAIR", "avi"}));
    ASSERT_EQ(runner.started.size(), 1u);
    EXPECT_TRUE(runner.started[0].detached);
    EXPECT_EQ(runner.started[0].program, "pkexec");
    EXPECT_EQ(runner.started[0].arguments, (QStringList{"/opt/my player/orbisk", "-REGREPAIR", "avi"}));
}

}  // namespace
