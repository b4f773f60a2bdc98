// The association operations on the user's XDG folders, with the real MIME database and tools.
#include "Sandbox.h"

#include "integration/associations/ExtensionMimeTypes.h"
#include "integration/associations/FileAssociations.h"
#include "integration/associations/MimeAppsList.h"
#include "integration/associations/OwnMimePackage.h"
#include "playlist/MediaTypes.h"

#include <QRegularExpression>

#include <algorithm>

#include <QProcess>
#include <QStandardPaths>

namespace {

// DefaultFor reads the user's mimeapps.list back and returns the first id under Default
// Applications for type, or an empty string when there is none.
class Associations : public Sandbox {
protected:
    QString DefaultFor(const QString& type) const
    {
        return ::MimeAppsList(FileBytes(MimeAppsList())).Entries(kDefaultApplications, type).value(0);
    }
};

TEST_F(Associations, AssociateMakesOurEntryTheDefaultAndKeepsTheOthersAfterIt)
{
    // At the start another entry is the default, and our entry sits in Removed Associations beside
    // a second id.
    PutFile(MimeAppsList(),
            "[Default Applications]\nvideo/x-matroska=vlc.desktop;\n"
            "[Removed Associations]\nvideo/x-matroska=Orbisk.Video.desktop;mpv.desktop;\n");
    FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
    EXPECT_FALSE(associations.IsAssociated(".mkv", kVideoProgId));
    ASSERT_TRUE(associations.Associate(".mkv", kVideoProgId));
    EXPECT_TRUE(associations.IsAssociated(".mkv", kVideoProgId));
    EXPECT_FALSE(associations.IsAssociated(".mkv", kAudioProgId));
    // Associate puts our entry in front of the old default and removes it from Removed
    // Associations, keeping the other id there. The group Added Associations was missing, so it is
    // appended after a blank line.
    EXPECT_EQ(FileBytes(MimeAppsList()).toStdString(),
              "[Default Applications]\nvideo/x-matroska=Orbisk.Video.desktop;vlc.desktop;\n"
              "[Removed Associations]\nvideo/x-matroska=mpv.desktop;\n"
              "\n[Added Associations]\nvideo/x-matroska=Orbisk.Video.desktop;\n");
}

TEST_F(Associations, ClearTakesOnlyOurDefaultAway)
{
    PutFile(MimeAppsList(),
            "[Default Applications]\nvideo/x-msvideo=Orbisk.Video.desktop;vlc.desktop;\n"
            "video/mp4=mpv.desktop;\n");
    FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
    // The extension is given without its dot here.
    associations.ClearUserAssociation("avi");
    associations.ClearUserAssociation("mp4");
    // In the avi line our entry came first, so after clearing, the next id becomes the default.
    // The mp4 line never named us and stays as it was.
    EXPECT_EQ(DefaultFor("video/x-msvideo"), "vlc.desktop");
    EXPECT_EQ(DefaultFor("video/mp4"), "mpv.desktop");
}

TEST_F(Associations, ATypeBothTablesHoldIsOursWithEitherEntry)
{
    FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
    // By the test's name, .3gp and .3gpp map to a type both tables hold, so either entry counts as
    // the owner.
    ASSERT_TRUE(associations.Associate(".3gp", kVideoProgId));
    ASSERT_TRUE(associations.Associate(".3gpp", kAudioProgId));
    EXPECT_TRUE(associations.IsAssociated(".3gp", kVideoProgId));
    EXPECT_TRUE(associations.IsAssociated(".3gpp", kAudioProgId));
    // A type only the video table holds is not the audio entry's.
    ASSERT_TRUE(associations.Associate(".mkv", kAudioProgId));
    // Associate succeeds for the audio entry, and the default for .mkv then names that entry, so
    // the video entry no longer holds .mkv.
    EXPECT_FALSE(associations.IsAssociated(".mkv", kVideoProgId));
}

// .avchd has no type in the MIME database. Associate installs our package into the user's mime
// folder and makes our own avchd type default to the video entry.
TEST_F(Associations, AnExtensionTheDatabaseLacksGetsOurMimePackage)
{
    FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
    ASSERT_TRUE(associations.Associate(".avchd", kVideoProgId));
    const QString mime = Path("home/.local/share/mime");
    EXPECT_TRUE(QFile::exists(mime + "/packages/orbisk-media.xml"));
    EXPECT_TRUE(QFile::exists(mime + "/mime.cache"));
    EXPECT_EQ(DefaultFor("video/x-orbisk-avchd"), "Orbisk.Video.desktop");
    // The package is installed once.
    ASSERT_TRUE(associations.Associate(".caf", kAudioProgId));
    int updates = 0;
    // runner_ records every started process. A second extension that also needs the package must
    // not run update-mime-database again.
    for (const StartedProcess& process : runner_.started) updates += process.program == "update-mime-database";
    EXPECT_EQ(updates, 1);
}

TEST_F(Associations, ProgIdIsCurrentOnlyForTheEntryOfThisProgram)
{
    FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
    // No entry exists before CreateProgId. A FileAssociations for another program path reads the
    // same file as not current, because its Exec names a different program.
    EXPECT_FALSE(associations.ProgIdIsCurrent(kVideoProgId));
    associations.CreateProgId(kVideoProgId);
    EXPECT_TRUE(associations.ProgIdIsCurrent(kVideoProgId));
    FileAssociations moved(UserPlaces(), "/elsewhere/orbisk", runner_, lists_);
    EXPECT_FALSE(moved.ProgIdIsCurrent(kVideoProgId));
    const QByteArray entry = FileBytes(Path("home/.local/share/applications/Orbisk.Video.desktop"));
    // The Exec check expects Program() bare, so the sandbox's program path must hold no character
    // that needs quoting.
    EXPECT_TRUE(entry.contains("\nExec=" + Program().toUtf8() + " %F\n"));
    EXPECT_TRUE(entry.contains(";video/x-matroska;"));
}

TEST_F(Associations, AllAssociatedNeedsRememberedTypesThatAreStillOurs)
{
    FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
    // Construction has already written the audio entry's file, yet with no remembered extensions
    // AllAssociated is false.
    EXPECT_FALSE(associations.AllAssociated());  // nothing remembered
    EXPECT_TRUE(QFile::exists(Path("home/.local/share/applications/Orbisk.Audio.desktop")));
    associations.RegisteredVideo = {"avi", "mkv"};
    associations.SaveRegisteredLists();
    ASSERT_TRUE(associations.Associate(".avi", kVideoProgId));
    // Only one of the two remembered extensions is ours so far. After the second, all are.
    // Associate leaves the remembered list as it was.
    EXPECT_FALSE(associations.AllAssociated());
    ASSERT_TRUE(associations.Associate(".mkv", kVideoProgId));
    EXPECT_TRUE(associations.AllAssociated());
    EXPECT_EQ(associations.RegisteredVideo, (QStringList{"avi", "mkv"}));
}

// mimeapps.list is a link to a file outside the user's folders. Associate fails, Clear writes
// nothing, the target keeps its bytes and the link stays a link.
TEST_F(Associations, ALinkOutOfTheUsersFoldersIsNotFollowed)
{
    const QByteArray outside = "[Default Applications]\nvideo/x-matroska=vlc.desktop;\n";
    PutFile(Path("elsewhere/mimeapps.list"), outside);
    ASSERT_TRUE(QFile::link(Path("elsewhere/mimeapps.list"), MimeAppsList()));
    FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
    EXPECT_FALSE(associations.Associate(".mkv", kVideoProgId));
    associations.ClearUserAssociation("mkv");
    EXPECT_FALSE(associations.IsAssociated(".mkv", kVideoProgId));
    EXPECT_EQ(FileBytes(Path("elsewhere/mimeapps.list")), outside);
    EXPECT_TRUE(QFileInfo(MimeAppsList()).isSymLink());
}

// A link whose target is inside the home is written through. The link stays, and the target's
// earlier text is kept at its start.
TEST_F(Associations, ALinkInsideTheUsersFoldersIsFollowed)
{
    PutFile(Path("home/dotfiles/mimeapps.list"), "# kept\n");
    ASSERT_TRUE(QFile::link(Path("home/dotfiles/mimeapps.list"), MimeAppsList()));
    FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
    ASSERT_TRUE(associations.Associate(".mkv", kVideoProgId));
    EXPECT_TRUE(QFileInfo(MimeAppsList()).isSymLink());
    EXPECT_TRUE(FileBytes(Path("home/dotfiles/mimeapps.list")).startsWith("# kept\n"));
    EXPECT_TRUE(associations.IsAssociated(".mkv", kVideoProgId));
}

TEST_F(Associations, XdgMimeNamesOurEntryAfterAssociate)
{
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    if (xdgMime.isEmpty()) GTEST_SKIP() << "xdg-mime is not installed (xdg-utils)";
    FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
    associations.CreateProgId(kVideoProgId);
    ASSERT_TRUE(associations.Associate(".mkv", kVideoProgId));
    QProcess query;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The generic lookup, whatever desktop the test runs on.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "MATE_DESKTOP_SESSION_ID", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    query.setProcessEnvironment(environment);
    query.start(xdgMime, {"query", "default", "video/x-matroska"});
    // The query may be slow on a loaded machine, so it gets 20 s.
    ASSERT_TRUE(query.waitForFinished(20000));
    EXPECT_EQ(query.readAllStandardOutput().trimmed().toStdString(), "Orbisk.Video.desktop");
}

TEST(ExtensionMimeTypes, EveryTableTypeHasOne)
{
    const auto check = [](const auto& table) {
        // Each extension of both tables must map to at least one MIME type; the extension is
        // printed on failure.
        for (const MediaType& type : table) EXPECT_FALSE(MimeTypesOfExtension(type.Ext).isEmpty()) << type.Ext;
    };
    check(VideoTypes);
    check(AudioTypes);
}

TEST(ExtensionMimeTypes, OurPackageTypesOnlyExtensionsOfOurTables)
{
    const auto inTables = [](const QString& ext) {
        const auto named = [&](const MediaType& type) { return ext == type.Ext; };
        return std::any_of(VideoTypes.begin(), VideoTypes.end(), named) ||
               std::any_of(AudioTypes.begin(), AudioTypes.end(), named);
    };
    // Captures the extension after "*." in each glob of our package.
    const QRegularExpression glob(R"re(<glob pattern="\*\.([^"]+)"/>)re");
    int globs = 0;
    for (const auto& match : glob.globalMatch(QString::fromUtf8(OwnMimePackage()))) {
        ++globs;
        EXPECT_TRUE(inTables(match.captured(1))) << match.captured(1).toStdString();
        // Each glob names an extension of the tables, and its type is one of our own video or
        // audio types.
        EXPECT_TRUE(OwnMimeTypeOf(match.captured(1)).startsWith("video/x-orbisk-") ||
                    OwnMimeTypeOf(match.captured(1)).startsWith("audio/x-orbisk-"));
    }
    // Without this, an empty package would pass because the loop never ran.
    EXPECT_GT(globs, 0);
}

TEST(ExtensionMimeTypes, MediaTypesWinOverOtherMeanings)
{
    // Where an extension has more than one meaning, the media type is the only one returned. An
    // extension outside the database gets our own type; one nobody knows gets an empty list.
    EXPECT_EQ(MimeTypesOfExtension("ts"), QStringList{"video/mp2t"});
    EXPECT_EQ(MimeTypesOfExtension("mkv"), QStringList{"video/x-matroska"});
    EXPECT_EQ(MimeTypesOfExtension("avchd"), QStringList{"video/x-orbisk-avchd"});
    EXPECT_TRUE(MimeTypesOfExtension("no-such-extension").isEmpty());
}

}  // namespace
