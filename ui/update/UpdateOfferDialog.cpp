/*
 * Builds a frameless, fixed-size dialog whose children sit at absolute pixel rectangles. Object
 * names are set before RegisterWindowTexts so the translation table can fill the title, the skip
 * caption and both buttons; the version and change texts come from the caller. Every button ends
 * the dialog through done() with a Button id, and reject maps Escape and window closing to Cancel.
 * paintEvent layers SVG pictures behind the children, and the three mouse handlers drag the window
 * from its top band, preferring the window system's own move.
 */
#include "ui/update/UpdateOfferDialog.h"

#include "ui/translations/Translations.h"
#include "ui/update/CloseButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

namespace {

// The painted layers assume this size: the header spans 400 pixels and the panel runs from x 8 to
// 392.
constexpr QSize kSize(400, 370);
// A left press with y below 41 starts a drag; for example y 40.5 drags and y 41 goes to QDialog.
constexpr int kDragBand = 41;  // the header and the border below it

// Black text on the pattern; flat buttons with a thin frame. The application's skin is dark, so
// this sheet replaces its rules inside the dialog.
constexpr const char* kStyle = R"(
QLabel, QCheckBox { color: #000000; background: transparent; }
QPushButton { color: #000000; background: transparent; border: 1px solid #6f7b8b; border-radius: 0; padding: 0; }
QPushButton:hover { background: rgba(255, 255, 255, 0.55); }
QPushButton:pressed { background: rgba(0, 0, 0, 0.08); }
QPushButton:focus { border-color: #1c62c4; }
QCheckBox::indicator { width: 12px; height: 12px; border: 1px solid #4a5563; background: #ffffff; image: none; }
QCheckBox::indicator:checked { image: url(:/update/tick.svg); }
)";

// The object name is what a table entry matches, so every label that takes a translated text needs
// one.
QLabel* AddLabel(QWidget* parent, const char* name, const QRect& where, Qt::Alignment alignment, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(where);
    label->setAlignment(alignment);
    label->setTextFormat(Qt::PlainText);  // the reply's text is never markup
    label->setText(text);
    return label;
}

}  // namespace

// Example: "2.1" gives "Version  2.1" in English, the two spaces coming from the named text.
QString VersionLabelText(const QString& versionText) { return NamedText("strUpdateVersion") + versionText; }

// Every item, the last included, ends with a newline: ["a", "b"] gives "●  a\n●  b\n", and an
// empty list gives an empty string.
QString ChangeListText(const QStringList& changes)
{
    QString text;
    for (const QString& change : changes) text += QStringLiteral("●  ") + change + u'\n';
    return text;
}

UpdateOfferDialog::UpdateOfferDialog(const QString& versionLabel, const QString& changeList)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      header_(QStringLiteral(":/update/header.svg")),
      background_(QStringLiteral(":/update/background.svg")),
      panelTop_(QStringLiteral(":/update/panel.top.svg")),
      panelLine_(QStringLiteral(":/update/panel.line.svg")),
      panelBottom_(QStringLiteral(":/update/panel.bottom.svg"))
{
    setObjectName("UpdateOfferDialog");
    setFixedSize(kSize);
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    // Sizing the font in pixels keeps the text in the same units as the fixed geometry below.
    font.setPixelSize(13);  // 10 points at 96 dots an inch
    setFont(font);
    // Set on the dialog, the sheet applies to every child created after it as well.
    setStyleSheet(kStyle);

    auto* close = new CloseButton(this);
    close->setObjectName("btnClose");
    close->setGeometry(370, 10, 19, 19);

    AddLabel(this, "lblTitle", QRect(64, 52, 280, 16), Qt::AlignHCenter | Qt::AlignTop, QString());
    AddLabel(this, "lblVersion", QRect(90, 76, 228, 16), Qt::AlignHCenter | Qt::AlignTop, versionLabel);
    AddLabel(this, "lblChanges", QRect(28, 110, 344, 164), Qt::AlignLeft | Qt::AlignTop, changeList)->setWordWrap(true);

    // The box has no text of its own; its caption is the separate label lblSkip beside it.
    skip_ = new QCheckBox(this);
    skip_->setObjectName("chkSkip");
    skip_->setGeometry(116, 288, 14, 14);
    AddLabel(this, "lblSkip", QRect(140, 286, 200, 20), Qt::AlignLeft | Qt::AlignTop, QString());

    auto* download = new QPushButton(this);
    download->setObjectName("btnDownload");
    download->setGeometry(36, 322, 220, 28);
    download->setDefault(true);  // Enter, as a dialog's OK
    auto* cancel = new QPushButton(this);
    cancel->setObjectName("btnCancel");
    cancel->setGeometry(266, 322, 100, 28);

    // Must follow the object names; the texts are set now and again at each language switch, until
    // the dialog is destroyed.
    RegisterWindowTexts(this, "UpdateOfferDialog");

    // The id passed to done() reaches ShowUpdateOffer's handler as the finished signal's argument.
    connect(download, &QPushButton::clicked, this, [this] { done(Download); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(Cancel); });
    connect(close, &QAbstractButton::clicked, this, [this] { done(Close); });
}

bool UpdateOfferDialog::SkipThisVersion() const { return skip_->isChecked(); }

// QDialog would end with Rejected (0), which matches no Button id; mapping it to Cancel keeps
// every ending among the three ids.
void UpdateOfferDialog::reject() { done(Cancel); }

void UpdateOfferDialog::paintEvent(QPaintEvent*)
{
    // Layers are painted back to front, so each picture covers the ones before it and the children
    // are drawn over all of them.
    QPainter painter(this);
    // The background tile is one line high: stretched down the window it is the tiled pattern.
    background_.render(&painter, QRectF(rect()));
    header_.render(&painter, QRectF(0, 0, 400, 40));
    panelTop_.render(&painter, QRectF(8, 46, 384, 4));
    panelLine_.render(&painter, QRectF(8, 50, 384, 258));
    panelBottom_.render(&painter, QRectF(8, 308, 384, 6));
    painter.setPen(QColor(0x45, 0x4f, 0x5c));  // the thin border of a window without a caption
    // A one-pixel pen outlines one pixel past the rectangle, so shrinking it by one keeps the
    // right and bottom edges at x 399 and y 369, inside the 400 x 370 window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void UpdateOfferDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || event->position().y() >= kDragBand) {
        QDialog::mousePressEvent(event);
        return;
    }
    // The window manager moves the window where it can; elsewhere (no manager) we move it.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    // Example: with the window at (100, 100) and a press at (150, 110), grab_ is (50, 10); the
    // pointer at (300, 200) then moves the window to (250, 190).
    grab_ = event->globalPosition().toPoint() - pos();
}

void UpdateOfferDialog::mouseMoveEvent(QMouseEvent* event)
{
    // Moves the window only during a manual drag with the left button still held.
    if (grab_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *grab_);
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void UpdateOfferDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // Clearing the grab on release keeps later moves from dragging.
    if (event->button() == Qt::LeftButton) grab_.reset();
    QDialog::mouseReleaseEvent(event);
}
