// The playlist's save button: the dialog's default suffix, failures told in a message box, paths
// with line breaks refused.
#include "playlist/frPlaylist.h"
#include "ui/main/SavePlaylistDialog.h"
#include "ui/translations/Translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

// Answers the modal windows the save opens, in turn, while it runs.
class ModalAnswers {
public:
    explicit ModalAnswers(std::function<void(QWidget*)> answer) : answer_(std::move(answer))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last_) return;
            last_ = modal;
            answer_(modal);
        });
        timer_.start(20);
    }

private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    QWidget* last_ = nullptr;
};

class SavePlaylistTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetActiveLanguage(2);
        ASSERT_TRUE(folder.isValid());
    }

    // Saves through the dialog, typing `typed` into its name field; the message shown, if any.
    QString Save(const QString& typed)
    {
        QString message;
        ModalAnswers answers([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->setDirectory(folder.path());
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
                // The dialog's own accept takes the typed name; from the event loop, so the question
                // it may ask is answered by a later round of the timer.
                QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (QAbstractButton* replace = box->button(QMessageBox::Yes)) {
                    replace->click();  // the dialog asks before it replaces a file
                    return;
                }
                message = box->windowTitle() + " | " + box->text();
                box->accept();
            }
        });
        SavePlaylistThroughDialog(playlist, nullptr);
        return message;
    }
    QByteArray Read(const QString& name)
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    QTemporaryDir folder;
    TfrPlaylist playlist;
};

TEST_F(SavePlaylistTest, TheSuffixIsAddedToANameTypedWithoutOne)
{
    playlist.Add("/m/a.mp3");
    playlist.Add("http://host/live.webm");
    EXPECT_EQ(Save("mylist"), "");
    EXPECT_EQ(Read("mylist.m3u"), "#EXTM3U\r\n/m/a.mp3\r\nhttp://host/live.webm\r\n");
    EXPECT_EQ(Save("other.list"), "");
    EXPECT_EQ(Read("other.list"), "#EXTM3U\r\n/m/a.mp3\r\nhttp://host/live.webm\r\n") << "a typed suffix stays";
}

TEST_F(SavePlaylistTest, AFailedSaveSaysWhy)
{
    if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
    playlist.Add("/m/a.mp3");
    ASSERT_TRUE(QDir(folder.path()).mkdir("locked"));
    ASSERT_TRUE(QFile::setPermissions(folder.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner));
    const QString message = Save("locked/list.m3u");
    QFile::setPermissions(folder.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(message.startsWith("The playlist was not saved | ")) << message.toStdString();
    EXPECT_TRUE(message.contains("list.m3u")) << message.toStdString();
}

// Writing into a folder that is not there fails for every user, root too.
TEST_F(SavePlaylistTest, ASaveIntoAMissingFolderSaysWhy)
{
    playlist.Add("/m/a.mp3");
    QString message;
    ModalAnswers answers([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // The dialog has been shown the folder; it goes before the name is taken.
            dialog->setDirectory(folder.path());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("gone/list.m3u");
            ASSERT_TRUE(QDir(folder.path()).mkdir("gone"));
            QTimer::singleShot(0, dialog, [this, dialog] {
                static_cast<QDialog*>(dialog)->accept();
                EXPECT_TRUE(QDir(folder.path()).rmdir("gone"));
            });
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            message = box->windowTitle() + " | " + box->text();
            box->accept();
        }
    });
    SavePlaylistThroughDialog(playlist, nullptr);
    EXPECT_TRUE(message.startsWith("The playlist was not saved | ")) << message.toStdString();
    EXPECT_TRUE(message.contains(folder.filePath("gone/list.m3u"))) << message.toStdString();
}

TEST_F(SavePlaylistTest, APathWithALineBreakIsRefused)
{
    QFile old(folder.filePath("list.m3u"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("#EXTM3U\r\n/old.mp3\r\n");
    old.close();
    playlist.Add("/m/a.mp3");
    playlist.Add("/m/two\nlines.mp3");
    const QString message = Save("list.m3u");
    EXPECT_TRUE(message.contains("line break")) << message.toStdString();
    EXPECT_TRUE(message.contains("/m/two\nlines.mp3")) << message.toStdString();
    EXPECT_EQ(Read("list.m3u"), "#EXTM3U\r\n/old.mp3\r\n");
}

}  // namespace
