/*
 * Runs the save dialog modally and, when the write fails, explains why in a modal warning box.
 */
#include "ui/main/SavePlaylistDialog.h"

#include "playlist/M3u.h"
#include "playlist/frPlaylist.h"
#include "ui/translations/ApplyTable.h"
#include "ui/translations/Translations.h"

#include <QFileDialog>
#include <QMessageBox>

void SavePlaylistThroughDialog(const TfrPlaylist& playlist, QWidget* parent)
{
    if (playlist.Items().Count() == 0) return;
    QFileDialog SaveDialog(parent);
    SaveDialog.setObjectName("SaveDialog");
    SaveDialog.setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog.setDefaultSuffix("m3u");
    SaveDialog.setNameFilters(NameFilters(TableText("TfrmMain", "SaveDialog", Property::Filter)));
    SaveDialog.selectFile("playlist");
    // Cancelling, or accepting without a file, leaves without writing anything.
    if (SaveDialog.exec() != QDialog::Accepted || SaveDialog.selectedFiles().isEmpty()) return;

    const QString file = SaveDialog.selectedFiles().first();
    QString error;
    if (playlist.SavePlaylist(file, &error)) return;
    const QStringList paths = playlist.Paths();
    // When an entry's path holds a line break, a message naming that path replaces the writer's
    // own error text.
    const qsizetype broken = EntryWithLineBreak(paths);
    const QString reason = broken >= 0 ? NamedText("strLineBreakInPath").arg(paths[broken]) : error;
    QMessageBox box(QMessageBox::Warning, NamedText("strPlaylistNotSaved"), file + "\n\n" + reason, QMessageBox::Ok,
                    parent);
    box.setObjectName("SaveError");
    box.exec();
}
