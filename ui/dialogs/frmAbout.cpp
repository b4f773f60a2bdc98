/*
 * Builds and runs the About window. It is a frameless dialog whose picture fills it, with labels
 * stacked over it from the bottom up. The version is appended to lbl_ver once, on the first
 * activation or showing. The vendor address appears as a link-coloured label. Each ShowModal
 * deletes the previous window and runs a new one. A left click on the window or Escape accepts it.
 * The address label's event filter takes that label's clicks, so they open the address instead.
 */
#include "ui/dialogs/frmAbout.h"

#include "engine/VendorSite.h"
#include "ui/translations/Translations.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QUrl>

#ifndef ORBISK_VERSION
#define ORBISK_VERSION ""
#endif

namespace {

// Deleting the previous window before making the next keeps at most one alive. If that window was
// destroyed some other way, the pointer is null and the delete does nothing.
QPointer<TfrmAbout> previous;

constexpr int kWidth = 460;
constexpr int kHeight = 331;

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& where)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(where);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QString FourPartVersion(const QString& version)
{
    const QString zero = QStringLiteral("0.0.0.0");
    const QStringList parts = version.split(u'.');
    QStringList numbers;
    for (const QString& part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok);
        if (!ok) return zero;
        numbers << QString::number(value);
    }
    while (numbers.size() < 4) numbers << QStringLiteral("0");
    return numbers.mid(0, 4).join(u'.');
}

QString GetFileVersionText() { return FourPartVersion(QStringLiteral(ORBISK_VERSION)); }

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("TfrmAbout");
    setFixedSize(kWidth, kHeight);
    // The picture is dark: the texts are light.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(235, 240, 250));
    setPalette(colours);

    image1_ = new QLabel(this);
    image1_->setObjectName("Image1");
    image1_->setPixmap(QPixmap(":/about/About.png"));
    image1_->setScaledContents(true);
    image1_->setGeometry(rect());

    // The bottom 83 pixels hold lbl1 and the 72 above them hold lbl_ver. lbl2 runs from y 110 down
    // to lbl_ver: 331 - 83 - 72 - 110 = 66 pixels.
    MakeLabel(this, "lbl1", QRect(0, kHeight - 83, kWidth, 83))->setText("Orbisk is made by the Orbisk developers.");
    lblVer_ = MakeLabel(this, "lbl_ver", QRect(0, kHeight - 83 - 72, kWidth, 72));
    QFont tahoma("Tahoma");
    tahoma.setPixelSize(13);
    lblVer_->setFont(tahoma);
    MakeLabel(this, "lbl2", QRect(16, 110, kWidth - 32, kHeight - 83 - 72 - 110));

    lblWeb_ = MakeLabel(this, "lbl_web", QRect(16, 264, 428, 13));
    lblWeb_->setWordWrap(false);
    lblWeb_->setText(QString::fromStdString(VendorSiteUrl()));
    lblWeb_->setCursor(Qt::PointingHandCursor);
    QPalette link = lblWeb_->palette();
    // Link colour from the palette, since the label holds plain text rather than a rich-text link.
    link.setColor(QPalette::WindowText, link.color(QPalette::Link));
    lblWeb_->setPalette(link);
    lblWeb_->installEventFilter(this);
    lblWeb_->raise();

    RegisterWindowTexts(this, "TfrmAbout");
}

void TfrmAbout::ShowModal(QWidget* parent)
{
    delete previous;
    previous = new TfrmAbout(parent);
    previous->exec();
}

void TfrmAbout::ShowVersion()
{
    // Both activation and showing call this, and the flag keeps a later activation from appending
    // the version a second time.
    if (versionShown_) return;
    versionShown_ = true;
    lblVer_->setText(lblVer_->text() + ' ' + GetFileVersionText());
}

bool TfrmAbout::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) ShowVersion();
    return QDialog::event(event);
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    if (const QWidget* owner = parentWidget()) {
        move(owner->window()->frameGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
    // Where no window manager activates it, the version still appears.
    ShowVersion();
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblWeb_) {
        if (event->type() == QEvent::MouseButtonPress) return true;  // the window stays open
        // The address opens on the release of any button.
        if (event->type() == QEvent::MouseButtonRelease) {
            QDesktopServices::openUrl(QUrl(QString::fromStdString(VendorSiteUrl())));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::resizeEvent(QResizeEvent* event)
{
    // Keeps the picture stretched over the whole window.
    image1_->setGeometry(rect());
    QDialog::resizeEvent(event);
}

void TfrmAbout::mousePressEvent(QMouseEvent* event)
{
    // Only the left button closes the window; other buttons go to the base class.
    if (event->button() == Qt::LeftButton) {
        accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void TfrmAbout::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
