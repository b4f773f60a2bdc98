// TfrmMain: subtitle files dropped on the window during playback, and files that could not be
// read.
#include "engine/DSPlayer.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SubtitleFailure.h"
#include "video/subtitles/SideFiles.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

// Takes the drop only while an opened medium with video plays and every URL is a local file with a
// subtitle name; a mixed drop is refused whole, and false lets the caller hand the URLs to the
// playlist.
bool TfrmMain::DropSubtitleFiles(const QList<QUrl>& urls)
{
    if (!player_ || !player_->fState.Contains(psOpened) || player_->NOVIDEO || urls.isEmpty()) return false;
    for (const QUrl& url : urls)
        if (!url.isLocalFile() || !IsSubtitleFileName(url.toLocalFile().toStdString())) return false;
    QStringList failures;
    for (const QUrl& url : urls)
        if (!player_->AddSubtitleFile(url.toLocalFile().toStdString()))
            failures << SubtitleFailureText(url.fileName(), player_->ErrorMessage);
    // Rebuilt after every file was tried, so each added track appears; all failures then show in
    // one box.
    BuildTrackMenus();
    WarnOfSubtitleFailures(failures);
    return true;
}

void TfrmMain::ShowSubtitleFailures()
{
    QStringList failures;
    // Each failure's path is cut to its file name for the message.
    for (const SubtitleFileFailure& failure : player_->TakeSubtitleFailures())
        failures << SubtitleFailureText(QFileInfo(QString::fromStdString(failure.path)).fileName(), failure.reason);
    BuildTrackMenus();
    WarnOfSubtitleFailures(failures);
}

void TfrmMain::WarnOfSubtitleFailures(const QStringList& failures)
{
    if (failures.isEmpty()) return;
    // Not modal: playback and the window go on.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), failures.join('\n'), QMessageBox::Ok, this);
    // The box deletes itself when closed; open() returns at once.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
