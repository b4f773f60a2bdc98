/*
 * Builds and runs the association dialog. The constructor lays out a fixed-size window of skin
 * panels, a two-column table and buttons, then FormCreate fills one row per video and audio type
 * from the FileAssociations it was given. Each row's extension item stores its kind under
 * kKindRole, which the check buttons and the save path read back to tell video rows from audio
 * rows. Saving clears the unchecked extensions first, then associates the checked ones, rewrites
 * the remembered lists, and asks for a repair only when an association failed. ChangeFileRegs
 * decides whether the dialog opens at all and runs it modally.
 */
#include "ui/associations/formRegisterFiles.h"

#include "app/settings/RegisteredListsSetting.h"
#include "integration/associations/AssociationPlaces.h"
#include "integration/associations/FileAssociations.h"
#include "integration/associations/ProcessRunner.h"
#include "playlist/MediaTypes.h"
#include "ui/skin/SkinPanel.h"
#include "ui/skin/SkinResource.h"
#include "ui/translations/Translations.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QTableWidget>

namespace {

// These are kinds, not row numbers: each extension item stores one of them under kKindRole, and
// CheckRows and btn_okClick compare against it.
constexpr int kVideoRow = 0;
constexpr int kAudioRow = 1;
constexpr int kKindRole = Qt::UserRole;

// The hello text's colour once FormCreate finds a remembered type that lost its association.
const QColor kWarningText(255, 185, 185);
constexpr int kHelloTextPixels = 11;
constexpr int kRowHeight = 22;

// Renders the SVG into a transparent 16x16 pixmap. The icon marks rows that are checked only
// because they were remembered.
QIcon WarningMark()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QSvgRenderer(QStringLiteral(":/associations/warning.svg")).render(&painter);
    return QIcon(picture);
}

}  // namespace

TForm_RegisterFiles::TForm_RegisterFiles(FileAssociations& associations, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      associations_(associations)
{
    setObjectName("TForm_RegisterFiles");
    setFixedSize(356, 353);
    // The list's check boxes are the skin's; the buttons' texts need their narrow widths.
    setStyleSheet(QStringLiteral("QPushButton { padding: 3px 4px; }"
                                 "QTableWidget { gridline-color: #3a3f48; }"
                                 "QTableWidget::indicator { width: 16px; height: 16px; image: url(%1); }"
                                 "QTableWidget::indicator:checked { image: url(%2); }")
                      .arg(SkinFilePath("checkbox.svg"), SkinFilePath("checkbox.checked.svg")));

    // The three parts stack exactly to the fixed height of 353: the top panel from 0 to 81, the
    // list from 81 for 230 pixels to 311, and the bottom panel from 311 for 42 pixels to 353.
    auto* top = new SkinPanel("panel", this);
    top->setObjectName("pnl_top");
    top->setGeometry(0, 0, 356, 81);
    lbl_hello_ = new QLabel(top);
    lbl_hello_->setObjectName("lbl_hello");
    // The window's small type, so that either text fits above the buttons in three lines.
    lbl_hello_->setGeometry(6, 3, 344, 46);
    lbl_hello_->setWordWrap(true);
    QFont small = lbl_hello_->font();
    small.setPixelSize(kHelloTextPixels);
    lbl_hello_->setFont(small);
    QPalette white = lbl_hello_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    lbl_hello_->setPalette(white);

    // With auto-default off, a focused top button never becomes the default. Return therefore
    // stays on btn_ok, which is the only button made default.
    const auto button = [top](const char* name, QRect place) {
        auto* b = new QPushButton(top);
        b->setObjectName(name);
        b->setGeometry(place);
        b->setFlat(true);
        b->setAutoDefault(false);
        return b;
    };
    connect(button("btn_all", {4, 51, 150, 25}), &QPushButton::clicked, this, &TForm_RegisterFiles::CheckAllRows);
    connect(button("btn_all_video", {156, 51, 96, 25}), &QPushButton::clicked, this, [this] { CheckRows(kVideoRow); });
    connect(button("btn_allAudio", {254, 51, 98, 25}), &QPushButton::clicked, this, [this] { CheckRows(kAudioRow); });

    // The list starts with no rows; FormCreate adds them. Editing is off, but the check boxes
    // still toggle because the extension items are made user-checkable.
    lv_ = new QTableWidget(0, 2, this);
    lv_->setObjectName("lv");
    lv_->setGeometry(0, 81, 356, 230);
    lv_->setShowGrid(true);
    lv_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv_->setSelectionMode(QAbstractItemView::SingleSelection);
    lv_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv_->verticalHeader()->hide();
    lv_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lv_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Header items for the texts to land in.
    lv_->setHorizontalHeaderLabels({QString(), QString()});
    // The extension column is 100 pixels wide, and the description column takes the rest of the
    // 356.
    lv_->horizontalHeader()->resizeSection(0, 100);
    lv_->horizontalHeader()->setStretchLastSection(true);

    auto* bottom = new SkinPanel("Bottom", this);
    bottom->setObjectName("pnl_bottom");
    bottom->setGeometry(0, 311, 356, 42);
    auto* ok = new QPushButton(bottom);
    ok->setObjectName("btn_ok");
    ok->setGeometry(122, 9, 145, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TForm_RegisterFiles::btn_okClick);
    auto* cancel = new QPushButton(bottom);
    cancel->setObjectName("btn_cancel");
    cancel->setGeometry(273, 9, 75, 25);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // FormCreate runs last, so its warning text and red colour are set after everything above.
    RegisterWindowTexts(this, "TForm_RegisterFiles");
    FormCreate();
}

// Every type becomes a row: all video types first, then all audio types. A row is checked when the
// extension is associated with the kind's prog id. An extension found only in the remembered list
// is also checked, but it gets the warning mark and sets extchanged_. For example, a remembered
// extension that another application took comes back checked and marked.
void TForm_RegisterFiles::FormCreate()
{
    extchanged_ = false;
    const QIcon warning = WarningMark();
    const auto addRows = [&](const auto& table, int kind, const char* progid, const QStringList& registered) {
        for (const MediaType& type : table) {
            const int row = lv_->rowCount();
            lv_->insertRow(row);
            auto* ext = new QTableWidgetItem(QString::fromUtf8(type.Ext));
            ext->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            ext->setData(kKindRole, kind);
            // The association is looked up with a leading dot. The remembered lists hold the bare
            // extension, which is how btn_okClick writes them.
            bool checked = associations_.IsAssociated(QStringLiteral(".") + type.Ext, progid);
            if (!checked && registered.contains(QString::fromUtf8(type.Ext))) {
                checked = true;
                ext->setIcon(warning);
                extchanged_ = true;
            }
            ext->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            // English descriptions are shown only when English is active; every other language
            // gets the other description.
            auto* desc = new QTableWidgetItem(QString::fromUtf8(type.Description(ActiveLanguage() == kEnglish)));
            desc->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            lv_->setItem(row, 0, ext);
            lv_->setItem(row, 1, desc);
        }
    };
    addRows(VideoTypes, kVideoRow, kVideoProgId, associations_.RegisteredVideo);
    addRows(AudioTypes, kAudioRow, kAudioProgId, associations_.RegisteredAudio);

    // Only a lost remembered type changes the hello text, replacing it with the red save warning.
    if (extchanged_) {
        lbl_hello_->setText(NamedText("strRedSave"));
        QPalette red = lbl_hello_->palette();
        red.setColor(QPalette::WindowText, kWarningText);
        lbl_hello_->setPalette(red);
    }
}

// Scans every row and skips those of the other kind. It relies on every row having an item in
// column 0, as FormCreate sets.
void TForm_RegisterFiles::CheckRows(int kind)
{
    for (int row = 0; row < lv_->rowCount(); ++row) {
        QTableWidgetItem* ext = lv_->item(row, 0);
        if (ext->data(kKindRole).toInt() != kind) continue;
        ext->setCheckState(Qt::Checked);
        ext->setIcon(QIcon());
    }
}

void TForm_RegisterFiles::CheckAllRows()
{
    CheckRows(kVideoRow);
    CheckRows(kAudioRow);
}

// Rebuilds both remembered lists from scratch out of the checked rows, so an unchecked row drops
// out of them.
void TForm_RegisterFiles::btn_okClick()
{
    associations_.RegisteredVideo.clear();
    associations_.RegisteredAudio.clear();
    // Extensions may share a MIME type (avi and divx): the unchecked rows are cleared before the
    // checked ones are associated, so a type that a checked row shares stays ours.
    for (int row = 0; row < lv_->rowCount(); ++row) {
        const QTableWidgetItem* ext = lv_->item(row, 0);
        if (ext->checkState() != Qt::Checked) associations_.ClearUserAssociation(ext->text());
    }
    // Set when any Associate call returns false. The lists are still saved first.
    bool elevate = false;
    for (int row = 0; row < lv_->rowCount(); ++row) {
        const QTableWidgetItem* ext = lv_->item(row, 0);
        if (ext->checkState() != Qt::Checked) continue;
        const bool video = ext->data(kKindRole).toInt() == kVideoRow;
        (video ? associations_.RegisteredVideo : associations_.RegisteredAudio) << ext->text();
        if (!associations_.Associate('.' + ext->text(), video ? kVideoProgId : kAudioProgId)) elevate = true;
    }
    associations_.SaveRegisteredLists();
    // When an association failed and RequestRepair returns true, no change is announced here. In
    // every other case the change is announced.
    if (!elevate || !associations_.RequestRepair()) associations_.NotifyAssociationsChanged();
    accept();
}

void TForm_RegisterFiles::showEvent(QShowEvent* event)
{
    // Centres the dialog on its screen's available area before the base class shows it. For
    // example, with an available area of 1920x1040 at 0,0, the centre is (959,519); the rect's
    // centre is (177,176), so the dialog moves to (782,343). Without a screen, the position is
    // left as it is.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

// A null sender means install mode. In that mode, when everything is already associated, no window
// is made and nothing is written.
void ChangeFileRegs(QObject* sender, QWidget* parent, FileAssociations& associations)
{
    const bool allAssociated = associations.AllAssociated();
    const bool installMode = sender == nullptr;
    if (installMode && allAssociated) return;
    TForm_RegisterFiles window(associations, parent);
    // The rows are read in the constructor, so extchanged() is already known here. In install
    // mode, when nothing was lost, every row is checked before the window is shown.
    if (installMode && !window.extchanged()) window.CheckAllRows();
    window.exec();
}

void ChangeFileRegs(QObject* sender, QWidget* parent)
{
    // The runner, the settings and the associations live on this stack frame, which outlasts the
    // modal exec in the overload.
    SystemProcessRunner runner;
    RegisteredListsSetting lists;
    FileAssociations associations(UserPlaces(), QCoreApplication::applicationFilePath(), runner, lists);
    ChangeFileRegs(sender, parent, associations);
}
