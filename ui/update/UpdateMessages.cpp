/*
 * Both messages come from one builder: a parentless box with only OK, kept above other windows,
 * deleted on close and showing its text literally. The returned pointer is valid only until the
 * user closes the box.
 */
#include "ui/update/UpdateMessages.h"

#include "ui/translations/Translations.h"
#include "ui/update/ShowCentredOnTop.h"

#include <QMessageBox>

namespace {

QMessageBox* ShowMessage(QMessageBox::Icon icon, const QString& caption, const QString& text, QScreen* screen)
{
    auto* box = new QMessageBox(icon, caption, text, QMessageBox::Ok, nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    ShowCentredOnTop(*box, screen);
    return box;
}

}  // namespace

QMessageBox* ShowUpdateFailure(QScreen* screen)
{
    return ShowMessage(QMessageBox::Critical, QString(), NamedText("strUpdateFailed"), screen);
}

QMessageBox* ShowNoNewerVersion(QScreen* screen)
{
    return ShowMessage(QMessageBox::NoIcon, QStringLiteral(" "), NamedText("strNoNewerVersion"), screen);
}
