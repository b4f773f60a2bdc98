// The association window on the user's folders: install mode, saving, lost types, Cancel, and the
// elevation request when the user's files cannot take the association.
#include "Sandbox.h"

#include "integration/associations/FileAssociations.h"
#include "integration/associations/MimeAppsList.h"
#include "playlist/MediaTypes.h"
#include "ui/associations/formRegisterFiles.h"
#include "ui/translations/Translations.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// Fixture for the association window: it finds the table rows and buttons by object name, saves a
// chosen set of rows, opens the window through ChangeFileRegs, and reads back the default
// application that the sandbox's mimeapps.list gives a type.
class AssociationWindow : public Sandbox {
protected:
    // Scans column 0 of the table named "lv" for the extension text. With no match it records a
    // non-fatal failure and returns null, and callers use the result at once.
    static QTableWidgetItem* Row(TForm_RegisterFiles* window, const QString& ext)
    {
        auto* lv = window->findChild<QTableWidget*>("lv");
        for (int row = 0; row < lv->rowCount(); ++row) {
            if (lv->item(row, 0)->text() == ext) return lv->item(row, 0);
        }
        ADD_FAILURE() << "no row " << ext.toStdString();
        return nullptr;
    }
    // Extension texts of the checked rows in table order, so the tests compare against lists
    // written in that order.
    static QStringList CheckedRows(TForm_RegisterFiles* window)
    {
        auto* lv = window->findChild<QTableWidget*>("lv");
        QStringList checked;
        for (int row = 0; row < lv->rowCount(); ++row) {
            if (lv->item(row, 0)->checkState() == Qt::Checked) checked << lv->item(row, 0)->text();
        }
        return checked;
    }
    // Looks the button up by object name; a name the window lacks makes findChild return null.
    static void Click(TForm_RegisterFiles* window, const char* button)
    {
        window->findChild<QPushButton*>(button)->click();
    }

    // Saves exactly these rows checked, as a user would in a window opened from the menu of the
    // program.
    void SaveChecked(const QStringList& extensions, const QString& program = Program())
    {
        // AllAssociated is called and its result ignored before the window is built, as in the
        // other places here that construct the window directly.
        FileAssociations associations(UserPlaces(), program, runner_, lists_);
        associations.AllAssociated();
        TForm_RegisterFiles window(associations);
        auto* lv = window.findChild<QTableWidget*>("lv");
        for (int row = 0; row < lv->rowCount(); ++row) {
            QTableWidgetItem* ext = lv->item(row, 0);
            // Every row is set, so rows the window checked on opening are cleared unless they are
            // listed.
            ext->setCheckState(extensions.contains(ext->text()) ? Qt::Checked : Qt::Unchecked);
        }
        // btn_ok accepts the dialog; the tests then read what the save left in the settings store,
        // mimeapps.list and the runner's record.
        Click(&window, "btn_ok");
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }

    // Opens the window through ChangeFileRegs, hands it to check and closes it with Cancel; false
    // when no window opened. The look-out ends with the call, so it never outlives the test.
    bool OpenThroughEntry(QObject* sender, const std::function<void(TForm_RegisterFiles*)>& check)
    {
        // Set from the timer's lambda and read after ChangeFileRegs returns; it stays false if no
        // window ever became visible.
        bool shown = false;
        QTimer lookOut;
        // A QTimer only fires inside a running event loop, so the look-out can see the window only
        // while ChangeFileRegs has an event loop going for it.
        QObject::connect(&lookOut, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<TForm_RegisterFiles*>(widget);
                if (!window || !window->isVisible()) continue;
                // Stopped before check runs, so a window still visible on the next tick is not
                // checked or cancelled a second time.
                lookOut.stop();
                shown = true;
                check(window);
                // Cancel closes the window, which is what lets ChangeFileRegs return.
                Click(window, "btn_cancel");
                return;
            }
        });
        // Polls every 10 ms for a visible TForm_RegisterFiles among the top-level widgets.
        lookOut.start(10);
        FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
        // The tests pass nullptr for install mode and &menuItem_ for a call from the menu.
        ChangeFileRegs(sender, nullptr, associations);
        return shown;
    }

    QString DefaultFor(const QString& type) const
    {
        // The leading :: selects the MimeAppsList class rather than this fixture's path method.
        // value(0) returns an empty string when the type has no entry in the Default Applications
        // group.
        return ::MimeAppsList(FileBytes(MimeAppsList())).Entries(kDefaultApplications, type).value(0);
    }

    // Only its address is used, to tell ChangeFileRegs apart from the install-mode call with
    // nullptr.
    QObject menuItem_;  // the sender of the menu's calls
};

// On a first install every video and audio row starts checked, without the lost-type flag, at a
// fixed size and with the Russian title and column headers.
TEST_F(AssociationWindow, FirstInstallOpensWithEveryRowChecked)
{
    const bool shown = OpenThroughEntry(nullptr, [](TForm_RegisterFiles* window) {
        EXPECT_EQ(CheckedRows(window).size(), qsizetype(VideoTypes.size() + AudioTypes.size()));
        EXPECT_FALSE(window->extchanged());
        EXPECT_EQ(window->size(), QSize(356, 353));
        EXPECT_EQ(window->windowTitle(), "Orbisk  -  Ассоциация файлов");
        auto* lv = window->findChild<QTableWidget*>("lv");
        EXPECT_EQ(lv->model()->headerData(0, Qt::Horizontal).toString(), "Тип");
        EXPECT_EQ(lv->model()->headerData(1, Qt::Horizontal).toString(), "Описание");
        EXPECT_EQ(lv->item(0, 1)->text(), "3GP контейнер");
    });
    EXPECT_TRUE(shown);
}

// The rows are passed as mkv then avi, but the stored value reads "avi|mkv", joined by '|' in
// table order. Audio is stored as an empty string rather than left absent.
TEST_F(AssociationWindow, SavingMkvAndAviRemembersThemInTableOrder)
{
    SaveChecked({"mkv", "avi"});
    EXPECT_EQ(Registered(kVideoProgId), "avi|mkv");
    EXPECT_EQ(Registered(kAudioProgId), "");
    EXPECT_EQ(DefaultFor("video/x-matroska"), "Orbisk.Video.desktop");
    EXPECT_EQ(DefaultFor("video/x-msvideo"), "Orbisk.Video.desktop");
    EXPECT_TRUE(DefaultFor("video/mp4").isEmpty());
    FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
    EXPECT_TRUE(associations.AllAssociated());
    // Everything was written per user: no elevation, the desktop told instead.
    ASSERT_FALSE(runner_.started.empty());
    // When everything was written per user, the last tool run is update-desktop-database and
    // nothing is started detached.
    EXPECT_EQ(runner_.started.back().program, "update-desktop-database");
    for (const StartedProcess& process : runner_.started) EXPECT_FALSE(process.detached);
}

// Once both saved types still point at us, install mode shows no window, while the menu still
// opens it with exactly those rows checked.
TEST_F(AssociationWindow, InstallModeAfterEverythingStayedOursOpensNothing)
{
    SaveChecked({"mkv", "mp3"});
    EXPECT_FALSE(OpenThroughEntry(nullptr, [](TForm_RegisterFiles*) {}));
    // From the menu it always opens, showing what is ours.
    EXPECT_TRUE(OpenThroughEntry(&menuItem_, [](TForm_RegisterFiles* window) {
        EXPECT_EQ(CheckedRows(window), (QStringList{"mkv", "mp3"}));
    }));
}

// The mkv default is pointed at vlc.desktop before the window opens, so mkv has been lost to
// another application.
TEST_F(AssociationWindow, ATypeAnotherApplicationTookComesBackCheckedWithTheWarning)
{
    SaveChecked({"mkv", "avi"});
    ::MimeAppsList list(FileBytes(MimeAppsList()));
    list.SetEntries(kDefaultApplications, "video/x-matroska", {"vlc.desktop"});
    PutFile(MimeAppsList(), list.text());

    const auto lost = [](TForm_RegisterFiles* window) {
        EXPECT_TRUE(window->extchanged());
        // divx shares avi's type, so it is ours as well.
        EXPECT_EQ(CheckedRows(window), (QStringList{"avi", "divx", "mkv"}));
        EXPECT_FALSE(Row(window, "mkv")->icon().isNull());
        EXPECT_TRUE(Row(window, "avi")->icon().isNull());
        auto* hello = window->findChild<QLabel*>("lbl_hello");
        EXPECT_EQ(hello->text(), NamedText("strRedSave"));
        EXPECT_EQ(hello->palette().color(QPalette::WindowText), QColor(255, 185, 185));
    };
    EXPECT_TRUE(OpenThroughEntry(&menuItem_, lost));
    // Install mode opens it too, and does not check the other rows.
    EXPECT_TRUE(OpenThroughEntry(nullptr, lost));
}

// btn_allAudio adds the audio rows to the single checked mkv row, so AudioTypes.size() + 1 rows
// are checked. mkv's warning icon goes only when btn_all_video rechecks the video rows.
TEST_F(AssociationWindow, CheckButtonsTakeTheWarningOff)
{
    SaveChecked({"mkv"});
    PutFile(MimeAppsList(), "[Default Applications]\nvideo/x-matroska=vlc.desktop;\n");
    FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
    associations.AllAssociated();
    TForm_RegisterFiles window(associations);
    ASSERT_FALSE(Row(&window, "mkv")->icon().isNull());
    Click(&window, "btn_allAudio");
    EXPECT_EQ(CheckedRows(&window).size(), qsizetype(AudioTypes.size() + 1));
    EXPECT_FALSE(Row(&window, "mkv")->icon().isNull());
    Click(&window, "btn_all_video");
    EXPECT_EQ(CheckedRows(&window).size(), qsizetype(VideoTypes.size() + AudioTypes.size()));
    EXPECT_TRUE(Row(&window, "mkv")->icon().isNull());
}

// A second save without avi removes both avi's entry in the stored value and our default for
// video/x-msvideo, while mkv keeps its default.
TEST_F(AssociationWindow, UncheckingAviTakesOurDefaultAndItsNameAway)
{
    SaveChecked({"mkv", "avi"});
    SaveChecked({"mkv"});
    EXPECT_EQ(Registered(kVideoProgId), "mkv");
    EXPECT_TRUE(DefaultFor("video/x-msvideo").isEmpty());
    EXPECT_EQ(DefaultFor("video/x-matroska"), "Orbisk.Video.desktop");
}

// Only avi is checked, yet video/x-msvideo stays ours even though divx, which shares that type, is
// unchecked, and AllAssociated still holds.
TEST_F(AssociationWindow, AnUncheckedRowLeavesATypeACheckedRowShares)
{
    // avi and divx are both video/x-msvideo.
    SaveChecked({"avi"});
    EXPECT_EQ(DefaultFor("video/x-msvideo"), "Orbisk.Video.desktop");
    FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
    EXPECT_TRUE(associations.AllAssociated());
}

// After btn_all and then Cancel, every place a save would touch is compared with its state before
// the window opened.
TEST_F(AssociationWindow, CancelWritesNothing)
{
    const QByteArray before = "# mine\n[Default Applications]\nvideo/mp4=vlc.desktop;\n";
    PutFile(MimeAppsList(), before);
    FileAssociations associations(UserPlaces(), Program(), runner_, lists_);
    associations.AllAssociated();
    const QStringList entries = QDir(Path("home/.local/share/applications")).entryList(QDir::Files);
    TForm_RegisterFiles window(associations);
    Click(&window, "btn_all");
    Click(&window, "btn_cancel");
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(FileBytes(MimeAppsList()), before);
    EXPECT_FALSE(Registered(kVideoProgId).has_value());
    EXPECT_FALSE(Registered(kAudioProgId).has_value());
    EXPECT_EQ(QDir(Path("home/.local/share/applications")).entryList(QDir::Files), entries);
    EXPECT_FALSE(QDir(Path("home/.local/share/mime")).exists());
    EXPECT_TRUE(runner_.started.empty());
}

// CRLF lines, spacing around '=', the blank line, other types and the custom group keep their
// bytes. Our desktop file is put in front of an existing list, new lines are appended to their
// group with LF, and only the Default and Added groups change.
TEST_F(AssociationWindow, TheUsersOtherLinesSurviveByteForByte)
{
    const QByteArray mine =
        "# my associations\r\n"
        "[Default Applications]\r\n"
        "text/plain = gedit.desktop\r\n"
        "video/x-msvideo=vlc.desktop;\r\n"
        "\r\n"
        "[Added Associations]\n"
        "image/png=eog.desktop;gimp.desktop;\n"
        "[X-Custom Group]\n"
        "video/x-matroska=keep me exactly;;\n";
    PutFile(MimeAppsList(), mine);
    SaveChecked({"mkv", "avi"});
    EXPECT_EQ(FileBytes(MimeAppsList()).toStdString(),
              "# my associations\r\n"
              "[Default Applications]\r\n"
              "text/plain = gedit.desktop\r\n"
              "video/x-msvideo=Orbisk.Video.desktop;vlc.desktop;\r\n"
              "video/x-matroska=Orbisk.Video.desktop;\n"
              "\r\n"
              "[Added Associations]\n"
              "image/png=eog.desktop;gimp.desktop;\n"
              "video/x-msvideo=Orbisk.Video.desktop;\n"
              "video/x-matroska=Orbisk.Video.desktop;\n"
              "[X-Custom Group]\n"
              "video/x-matroska=keep me exactly;;\n");
}

// mimeapps.list is a symlink to a file outside the home folder, and that file must stay byte for
// byte. The settings store still records the saved types, and for a program only root can change,
// the last step is a detached pkexec call with -REGREPAIR and the extensions in table order.
TEST_F(AssociationWindow, WhatTheUsersFilesCannotTakeGoesToTheElevatedRepair)
{
    const QByteArray outside = "[Default Applications]\n";
    PutFile(Path("elsewhere/mimeapps.list"), outside);
    ASSERT_TRUE(QFile::link(Path("elsewhere/mimeapps.list"), MimeAppsList()));
    SaveChecked({"mkv", "avi", "mp3"}, SystemProgram());
    EXPECT_EQ(FileBytes(Path("elsewhere/mimeapps.list")), outside);
    EXPECT_EQ(Registered(kVideoProgId), "avi|mkv");
    EXPECT_EQ(Registered(kAudioProgId), "mp3");
    ASSERT_FALSE(runner_.started.empty());
    const StartedProcess& elevated = runner_.started.back();
    EXPECT_TRUE(elevated.detached);
    EXPECT_EQ(elevated.program, "pkexec");
    EXPECT_EQ(elevated.arguments, (QStringList{SystemProgram(), "-REGREPAIR", "avi", "mkv", "mp3"}));
}

// The symlink points at a target that does not exist in this test's folder. With a program the
// user can write, the save still records mkv but never starts pkexec.
TEST_F(AssociationWindow, AProgramAUserCanChangeIsNeverOfferedToTheRepair)
{
    PutFile(Path("bin/orbisk"), "");
    ASSERT_TRUE(QFile::link(Path("elsewhere/mimeapps.list"), MimeAppsList()));
    SaveChecked({"mkv"}, Path("bin/orbisk"));
    EXPECT_EQ(Registered(kVideoProgId), "mkv");
    for (const StartedProcess& started : runner_.started) EXPECT_NE(started.program, "pkexec");
}

}  // namespace
