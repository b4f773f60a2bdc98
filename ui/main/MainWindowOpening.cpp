// TfrmMain's ways in: the open dialog, a typed address, drops, and what a medium that cannot be
// opened leaves on the window.
#include "engine/DSPlayer.h"
#include "playlist/MediaLocation.h"
#include "playlist/OpenFilter.h"
#include "playlist/frPlaylist.h"
#include "ui/dialogs/formError.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SavePlaylistDialog.h"
#include "ui/main/TimeText.h"
#include "ui/skin/SkinnedSlider.h"
#include "ui/translations/ApplyTable.h"
#include "ui/translations/Translations.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

// A missing file goes to the engine too: it closes the medium before and says why, as for any
// medium it cannot open. The playlist's walk past failures tells them all at its end instead.
bool TfrmMain::OpenFile(const QString& path)
{
    PlayedFile = path;
    const bool walking = playlist_->WalkingOnAfterFailure();
    const bool opened = player_->OpenFile(path.toStdString());
    if (!opened) ShowOpenFailure(!walking);
    return opened;
}

// Nothing is open any more: the strip says so before the error window does.
void TfrmMain::ShowOpenFailure(bool tell)
{
    endShown_ = false;
    progress->setRange(0, 0);
    TimePos->setText(TimeText(0));
    TimeAll->setText(TimeText(0));
    if (tell) TEForm::ShowModal(this);
}

void TfrmMain::OpenDialog(bool replace)
{
    if (openFilter_.isEmpty())
        openFilter_ = NameFilters(BuildOpenFilter({NamedText("IDS_7"), NamedText("IDS_8"), NamedText("IDS_9"),
                                                   ActiveLanguage() == kEnglish}))
                          .join(";;");
    const QStringList files = QFileDialog::getOpenFileNames(this, QString(), QString(), openFilter_);
    if (!files.isEmpty()) playlist_->ParseList(files, replace);
}

void TfrmMain::SavePlaylist() { SavePlaylistThroughDialog(*playlist_, this); }

void TfrmMain::OpenUrl()
{
    bool ok = false;
    const QString url =
        QInputDialog::getText(this, NamedText("IDS_13"), NamedText("IDS_14"), QLineEdit::Normal, QString(), &ok);
    if (!ok) return;
    // Only what a player reads from reaches the engine: "pipe:0" names a file here.
    const QString name = OpenableName(url.trimmed(), QDir::current());
    if (name.isEmpty()) {
        ShowOpenFailure();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PlayedFile = name;
    const bool opened = player_->OpenFile(name.toStdString());
    QApplication::restoreOverrideCursor();
    if (!opened) ShowOpenFailure();
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event) { DropUrls(event->mimeData()->urls()); }

// Whatever part of the window a drop lands on, the picture's own surface included.
void TfrmMain::DropUrls(const QList<QUrl>& urls)
{
    if (urls.isEmpty() || DropSubtitleFiles(urls)) return;
    QStringList paths;
    for (const QUrl& url : urls) paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    playlist_->ParseList(paths, true);
}
