/*
 * Builds the equalizer window and ties its controls to the player. It has ten vertical band bars,
 * two on/off boxes, Reset, Save and Cancel, plus auto-leveler bars placed outside the visible
 * area. The bars never respond through the slider's own handling. Instead the event filter takes
 * their mouse events, turns the pointer's position into a value, sets it on the bar and sends it
 * to the player at once. Each showing reads the bands and the on state from the player and
 * remembers the bands for Cancel. Save hides the window and writes the player's bands and on state
 * to the audio settings.
 */
#include "ui/equalizer/formDSP.h"

#include "app/settings/Settings.h"
#include "engine/DSPlayer.h"
#include "ui/skin/SkinPanel.h"
#include "ui/skin/SkinPicture.h"
#include "ui/skin/SkinnedSlider.h"
#include "ui/translations/Translations.h"
#include "ui/windows/ButtonRow.h"
#include "ui/windows/ToolWindow.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <string>

namespace {

constexpr int kClientWidth = 336;
constexpr int kClientHeight = 264;
constexpr int kBottomHeight = 38;
constexpr int kBarWidth = 22;
constexpr int kBarHeight = 177;
constexpr int kBarStep = 32;
// (336 - 9 * 32 - 22) / 2 = 13 centres the ten bars, placed 32 apart, across the window.
constexpr int kBarsLeft = (kClientWidth - 9 * kBarStep - kBarWidth) / 2;
constexpr int kBarsTop = 28;
// The middle of the band bars' 0..200 range; Reset sets every band to it.
constexpr int kFlat = 100;

// A background drawn with one skin picture stretched over it.
// Round as the bars' arithmetic wants it: halves to even.
int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

SkinnedSlider* MakeBar(Qt::Orientation orientation, int maximum, int tag, QWidget* parent)
{
    auto* bar = new SkinnedSlider(orientation, parent);
    bar->setRange(0, maximum);
    // Every bar starts at 50; FormShow then replaces the band bars' values with the player's.
    bar->setValue(50);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setCursor(Qt::PointingHandCursor);
    // The tag is the band or auto-leveler index that the mouse handlers hand to the player.
    bar->setProperty("tag", tag);
    return bar;
}

}  // namespace

TDSP_Form::TDSP_Form(TDSPlayer& player, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      player_(player),
      mainWindow_(mainWindow)
{
    setObjectName("TDSP_Form");
    setFixedSize(kClientWidth, kClientHeight);
    // 200 / 255 makes the window about 78 % opaque.
    setWindowOpacity(200.0 / 255.0);

    auto* grp_eq = new SkinPanel("panel", this);
    grp_eq->setObjectName("grp_eq");
    grp_eq->setGeometry(0, 0, kClientWidth, kClientHeight);

    chk_eq = new QCheckBox(grp_eq);
    chk_eq->setObjectName("chk_eq");
    chk_eq->setChecked(true);
    chk_eq->setGeometry(8, 4, 120, 20);
    connect(chk_eq, &QCheckBox::clicked, this, &TDSP_Form::chk_eqClick);
    // Watched so that a key release on the box calls the same handler as a click.
    chk_eq->installEventFilter(this);

    btn_reset = new QPushButton(grp_eq);
    btn_reset->setObjectName("btn_reset");
    btn_reset->setFlat(true);
    connect(btn_reset, &QPushButton::clicked, this, &TDSP_Form::btn_resetClick);

    for (int i = 0; i < 10; ++i) {
        QSlider* bar = MakeBar(Qt::Vertical, 200, i, grp_eq);
        bar->setObjectName(QStringLiteral("pb_%1").arg(i));
        const int x = kBarsLeft + i * kBarStep;
        bar->setGeometry(x, kBarsTop, kBarWidth, kBarHeight);
        bar->installEventFilter(this);
        bars_[size_t(i)] = bar;

        auto* label = new QLabel(grp_eq);
        label->setObjectName(QStringLiteral("lbl%1").arg(i + 1));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Centred under its bar: it starts at x + 11 - 16 and spans one 32-pixel step, 2 pixels
        // below the bar.
        label->setGeometry(x + kBarWidth / 2 - kBarStep / 2, kBarsTop + kBarHeight + 2, kBarStep, 16);
    }

    auto* bottom = new SkinPanel("Bottom", grp_eq);
    bottom->setObjectName("Bottom");
    bottom->setGeometry(0, kClientHeight - kBottomHeight, kClientWidth, kBottomHeight);
    btn_save = new QPushButton(bottom);
    btn_save->setObjectName("btn_save");
    connect(btn_save, &QPushButton::clicked, this, &TDSP_Form::btn_saveClick);
    btn_cancel = new QPushButton(bottom);
    btn_cancel->setObjectName("btn_cancel");
    connect(btn_cancel, &QPushButton::clicked, this, &TDSP_Form::btn_cancelClick);

    // Beyond the client width on purpose: the group is there but not seen at the window's size.
    auto* group = new QGroupBox(this);
    group->setObjectName("grp_amp");
    group->setGeometry(383, 8, 200, 190);
    grp_amp = group;
    chk_AMP = new QCheckBox(group);
    chk_AMP->setObjectName("chk_AMP");
    chk_AMP->setChecked(true);
    chk_AMP->setGeometry(10, 20, 180, 20);
    connect(chk_AMP, &QCheckBox::clicked, this, &TDSP_Form::chk_AMPClick);
    chk_AMP->installEventFilter(this);
    const char* labels[] = {"Label1", "lbl11", "Label2"};
    const char* names[] = {"pb_Attack", "pb_release", "pb_max"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(group);
        label->setObjectName(labels[i]);
        label->setGeometry(10, 46 + i * 46, 180, 16);
        QSlider* bar = MakeBar(Qt::Horizontal, 100, i, group);
        bar->setObjectName(names[i]);
        bar->setGeometry(10, 64 + i * 46, 180, 20);
        bar->installEventFilter(this);
        ampBars_[size_t(i)] = bar;
    }

    RegisterWindowTexts(this, "TDSP_Form");
    PlaceButtons();
}

void TDSP_Form::changeEvent(QEvent* event)
{
    // A language change runs the button placement again, as the constructor does after setting the
    // texts.
    if (event->type() == QEvent::LanguageChange) PlaceButtons();
    QWidget::changeEvent(event);
}

void TDSP_Form::PlaceButtons()
{
    PlaceButtonsLeftwards({{btn_reset, 81}}, kClientWidth, 8, 0, 3, 22);
    PlaceButtonsLeftwards({{btn_cancel, 81}, {btn_save, 81}}, kClientWidth, 6, 6, 8, 22);
}

void TDSP_Form::Toggle() { ToggleOverWindow(*this, mainWindow_); }

void TDSP_Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The base show runs first, then the player's values are loaded, on every showing.
    FormShow();
}

void TDSP_Form::FormShow()
{
    chk_eq->setChecked(player_.EQEnable());
    for (int i = 0; i < 10; ++i) {
        // Looks up pb_0..pb_9 by name; these are the same bars held in bars_.
        auto* bar = findChild<QSlider*>(QStringLiteral("pb_%1").arg(i));
        bar->setValue(player_.getEQBand(i));
        // Read back from the bar, so oldval holds the player's value as the 0..200 range clamped
        // it.
        oldval[size_t(i)] = bar->value();
    }
}

bool TDSP_Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == chk_eq || watched == chk_AMP) {
        // Returns false so the box still handles the key itself.
        if (event->type() == QEvent::KeyRelease) watched == chk_eq ? chk_eqClick() : chk_AMPClick();
        return false;
    }
    auto* bar = qobject_cast<QSlider*>(watched);
    // Watched objects that are neither boxes nor sliders pass through untouched.
    if (!bar) return false;
    // Orientation tells the two kinds apart: band bars are vertical and auto-leveler bars are
    // horizontal.
    const bool eqBar = bar->orientation() == Qt::Vertical;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A press sets an auto-leveler bar at once. A band bar changes only while the pointer
        // moves with the left button held.
        if (!eqBar) pbAMPMouse(bar, static_cast<QMouseEvent*>(event)->position().toPoint().x());
        return true;  // the bars never move by themselves
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        // Moves count only over the bar, as with the mouse capture released.
        if ((mouse->buttons() & Qt::LeftButton) && bar->rect().contains(at))
            eqBar ? pbEQMouseMove(bar, at.y()) : pbAMPMouse(bar, at.x());
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    // Swallowed so that a release, double click or wheel cannot step the slider.
    case QEvent::Wheel: return true;
    default: return false;
    }
}

void TDSP_Form::pbEQMouseMove(QSlider* bar, int y)
{
    // The top is 200 and the bottom 0. On a bar 177 high, y = 44 gives 44 * 200 / 177 = 49.7,
    // which rounds to 50, so v = 150. The tag picks the band.
    const int v = 200 - RoundHalfEven(double(y) * 200 / bar->height());
    bar->setValue(v);
    player_.SetEQBand(bar->property("tag").toInt(), v);
}

void TDSP_Form::pbAMPMouse(QSlider* bar, int x)
{
    // The left end is 0. On the 180-pixel bar with range 100, x = 90 gives 50.
    const int v = RoundHalfEven(double(x) * (bar->maximum() - bar->minimum()) / bar->width());
    bar->setValue(v);
    switch (bar->property("tag").toInt()) {
    case 0: player_.SetAMPAttack(uint32_t(v)); break;
    case 1: player_.SetAMPRelease(uint32_t(v)); break;
    // The maximum goes to the player times ten, so the bar's 0..100 becomes 0..1000.
    case 2: player_.SetAMPMAX(uint32_t(v * 10)); break;
    default: break;
    }
}

void TDSP_Form::chk_eqClick() { player_.SetEQEnable(chk_eq->isChecked()); }

void TDSP_Form::chk_AMPClick() { player_.SetAMPEnable(chk_AMP->isChecked()); }

void TDSP_Form::btn_resetClick()
{
    for (int i = 0; i < 10; ++i) {
        // Sets both the bar and the player. oldval is left alone, so Cancel still returns to the
        // bands seen at showing.
        bars_[size_t(i)]->setValue(kFlat);
        player_.SetEQBand(i, kFlat);
    }
}

void TDSP_Form::btn_saveClick()
{
    // The window is hidden first. The values written are the player's, read back band by band.
    hide();
    for (int i = 0; i < 10; ++i) WriteSetting(EqualizerBandValue(i), player_.getEQBand(i), SettingsKey::Audio);
    WriteSetting(kEqualizerOnValue, player_.EQEnable() ? 1 : 0, SettingsKey::Audio);
}

void TDSP_Form::btn_cancelClick()
{
    // Only the player's bands go back. The bars get them again when FormShow runs at the next
    // showing.
    for (int i = 0; i < 10; ++i) player_.SetEQBand(i, oldval[size_t(i)]);
    hide();
}
