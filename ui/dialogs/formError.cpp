/*
 * Runs the error window modally. A single TEForm is kept in a guarded pointer and reparented when
 * a different owner asks for it. Its label gets the given text, or the table's caption for lbls
 * when the text is empty. Showing centres the window over the owner and starts tmr1_. The timeout
 * rejects the dialog, and done stops the timer however the dialog ends.
 */
#include "ui/dialogs/formError.h"

#include "ui/translations/Translations.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// Goes null if the window is destroyed along with its parent, so ShowModal then builds a new one.
QPointer<TEForm> instance;

}  // namespace

TEForm::TEForm(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("TEForm");
    setFixedSize(211, 111);
    // White text needs a dark ground even without the skin.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(32, 32, 36));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);

    auto* lbls = new QLabel(this);
    lbls->setObjectName("lbls");
    lbls->setGeometry(0, 0, 211, 81);
    lbls->setAlignment(Qt::AlignCenter);
    lbls->setWordWrap(true);
    QFont font("Tahoma");
    font.setPixelSize(11);
    lbls->setFont(font);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("btn_ok");
    // (211 - 75) / 2 = 68 centres the 75-pixel button under the 81-pixel label.
    ok->setGeometry((211 - 75) / 2, 81, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    tmr1_ = new QTimer(this);
    tmr1_->setObjectName("tmr1");
    tmr1_->setInterval(5000);
    // A coarse timer may fire up to 5 % early; the five seconds are a promise to the user.
    tmr1_->setTimerType(Qt::PreciseTimer);
    connect(tmr1_, &QTimer::timeout, this, [this] {
        tmr1_->stop();
        reject();
    });

    RegisterWindowTexts(this, "TEForm");
}

void TEForm::ShowModal(QWidget* parent, const QString& text)
{
    if (!instance) {
        instance = new TEForm(parent);
    } else if (instance->parentWidget() != parent) {
        // The window's own flags are passed again because setParent alone would reset them and
        // lose the tool window's title bar.
        instance->setParent(parent, instance->windowFlags());
    }
    // The label is found by its object name, so it must stay "lbls" in the constructor.
    instance->findChild<QLabel*>("lbls")->setText(text.isEmpty() ? TableText("TEForm", "lbls", Property::Caption)
                                                                 : text);
    instance->exec();
}

void TEForm::showEvent(QShowEvent* event)
{
    if (const QWidget* owner = parentWidget()) {
        move(owner->window()->frameGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
    // Started only once the base show has run, so the five seconds count from the window's
    // showing.
    tmr1_->start();
}

void TEForm::done(int result)
{
    // A later showing starts a fresh five seconds.
    tmr1_->stop();
    QDialog::done(result);
}
