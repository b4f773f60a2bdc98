/*
 * Shows the media information library's report on one file in a read-only memo. ShowFor returns at
 * once when the library cannot be loaded. Otherwise it builds the single window on first need or
 * reparents the kept one, fills it, and runs it modally. Fill works through the library's function
 * table: New, Open and Inform; Close only after a successful Open; and Delete for any handle that
 * New made. The memo's own scroll bar stays hidden and is mirrored both ways by a separate bar
 * beside it.
 */
#include "ui/dialogs/frFileInfo.h"

#include "playlist/MediaInfoLibrary.h"
#include "ui/translations/Translations.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>

#include <string>

namespace {

QPointer<TfrFileInfo> instance;

// Without an owner the window stays where the system places it.
void CentreOn(QWidget* window, const QWidget* owner)
{
    if (!owner) return;
    const QWidget* top = owner->window();
    window->move(top->frameGeometry().center() - window->rect().center());
}

}  // namespace

TfrFileInfo::TfrFileInfo(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("TfrFileInfo");
    resize(478, 357);

    mmo1_ = new QPlainTextEdit(this);
    mmo1_->setObjectName("mmo1");
    mmo1_->setReadOnly(true);
    mmo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette colours = mmo1_->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    mmo1_->setPalette(colours);
    QFont font("Times New Roman");
    font.setPixelSize(13);
    mmo1_->setFont(font);

    // The window's own scroll bar drives the memo, whose built-in one stays hidden.
    bsknscrlbr1_ = new QScrollBar(Qt::Vertical, this);
    bsknscrlbr1_->setObjectName("bsknscrlbr1");
    bsknscrlbr1_->setFixedWidth(19);
    QScrollBar* inner = mmo1_->verticalScrollBar();
    // Range and value flow from the memo to the outer bar, and the outer bar's value flows back.
    // setValue emits valueChanged only on a real change, so the round trip stops after one pass.
    connect(inner, &QScrollBar::rangeChanged, bsknscrlbr1_, &QScrollBar::setRange);
    connect(inner, &QScrollBar::valueChanged, bsknscrlbr1_, &QScrollBar::setValue);
    connect(bsknscrlbr1_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mmo1_);
    layout->addWidget(bsknscrlbr1_);

    RegisterWindowTexts(this, "TfrFileInfo");
}

bool TfrFileInfo::Available() { return LoadMediaInfoLibrary(); }

void TfrFileInfo::ShowFor(const QString& path, QWidget* parent)
{
    if (!Available()) return;
    if (!instance) {
        instance = new TfrFileInfo(parent);
    } else if (instance->parentWidget() != parent) {
        instance->setParent(parent, instance->windowFlags());
    }
    instance->Fill(path);
    instance->exec();
}

void TfrFileInfo::Fill(const QString& path)
{
    const MediaInfoFunctions* library = MediaInfoLibrary();
    // Any missing required entry means no report, and the memo keeps its previous text.
    if (!library || !library->New || !library->Open || !library->Inform) return;
    MediaInfoFunctions::Handle handle = library->New();
    if (!handle) return;
    // The library takes a wide-character path, which `file` keeps alive through the call.
    const std::wstring file = path.toStdWString();
    // Only a result of 1 counts as opened. On any other result the old text stays and the handle
    // is only deleted.
    if (library->Open(handle, file.c_str()) == 1) {
        const wchar_t* report = library->Inform(handle, 0);
        // A null report leaves just the file line above empty lines.
        const QString text = report ? QString::fromWCharArray(report) : QString();
        // The file's line, then two empty lines above the report.
        mmo1_->setPlainText("File:  " + path + "\n\n\n" + text);
        if (library->Close) library->Close(handle);
    }
    if (library->Delete) library->Delete(handle);
}

void TfrFileInfo::showEvent(QShowEvent* event)
{
    CentreOn(this, parentWidget());
    QDialog::showEvent(event);
}
