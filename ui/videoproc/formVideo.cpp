/*
 * Builds a tool window with three captioned sliders in a top panel and Reset, Save and Cancel in a
 * bottom panel. The sliders never handle the mouse themselves: eventFilter turns the pointer's x
 * into a slider value and Change sends it to the player at once. b, c and s hold the player's
 * values read at each show, so Cancel can restore them. PlaceButtons lays out the button row after
 * the translated texts are set and again on a language change, widening the window when the texts
 * need room.
 */
#include "ui/videoproc/formVideo.h"

#include "engine/DSPlayer.h"
#include "ui/skin/SkinPanel.h"
#include "ui/skin/SkinPicture.h"
#include "ui/skin/SkinnedSlider.h"
#include "ui/translations/Translations.h"
#include "ui/windows/ButtonRow.h"
#include "ui/windows/ToolWindow.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Slider 0 to 200 maps to player values -100 to 100; slider 100 is player 0.
constexpr int kNeutral = 100;

// A background drawn with one skin picture stretched over it.
}  // namespace

TForm_Video::TForm_Video(TDSPlayer& player, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      player_(player),
      mainWindow_(mainWindow)
{
    setObjectName("TForm_Video");
    setFixedSize(kDesignWidth, 194);
    // 200/255 makes the window about 78 percent opaque.
    setWindowOpacity(200.0 / 255.0);

    panel_ = new SkinPanel("panel", this);
    auto* panel = panel_;
    panel->setObjectName("panel");
    panel->setGeometry(0, 0, kDesignWidth, 156);
    // The caption sits 19 pixels above its bar. The tag property, read back in Change, picks the
    // player setter, and the event filter routes each bar's mouse events to eventFilter.
    const auto slider = [this, panel](const char* label, const char* name, int top, int tag) {
        auto* caption = new QLabel(panel);
        caption->setObjectName(label);
        caption->setGeometry(32, top - 19, 200, 16);
        auto* bar = new SkinnedSlider(Qt::Horizontal, panel);
        bar->setObjectName(name);
        bar->setRange(0, 200);
        bar->setValue(kNeutral);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setGeometry(32, top, 209, 17);
        bar->setProperty("tag", tag);
        bar->installEventFilter(this);
        return bar;
    };
    // Tags 1, 2 and 4 select the brightness, contrast and saturation cases in Change.
    pb_Brightness = slider("lbl2", "pb_Brightness", 32, 1);
    pb_Contrast = slider("lbl3", "pb_Contrast", 78, 2);
    pb_Saturation = slider("lbl5", "pb_Saturation", 120, 4);

    bottom_ = new SkinPanel("Bottom", this);
    bottom_->setObjectName("Bottom");
    bottom_->setGeometry(0, 156, kDesignWidth, 38);
    const auto button = [this](const char* name, void (TForm_Video::*handler)()) {
        auto* b = new QPushButton(bottom_);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    btn_reset = button("btn_reset", &TForm_Video::btn_resetClick);
    btn_reset->setFlat(true);
    btn_save = button("btn_save", &TForm_Video::btn_saveClick);
    btn_cancel = button("btn_cancel", &TForm_Video::btn_cancelClick);

    // Registering before PlaceButtons lets the first layout measure the translated button texts.
    RegisterWindowTexts(this, "TForm_Video");
    PlaceButtons();
}

void TForm_Video::changeEvent(QEvent* event)
{
    // Button texts may have changed length, so the row is measured again.
    if (event->type() == QEvent::LanguageChange) PlaceButtons();
    QWidget::changeEvent(event);
}

// Reset at the left, Save and Cancel at the right; the window widens when longer texts would
// make them meet.
void TForm_Video::PlaceButtons()
{
    constexpr int kTop = 9, kHeight = 22, kGap = 6, kLeft = 11, kRightMargin = 3;
    const int resetWidth = std::max(69, btn_reset->sizeHint().width());
    const std::vector<PlacedButton> right = {{btn_cancel, 81}, {btn_save, 81}};
    // Laid out against the design width first, so the needed width never builds on an earlier
    // widening and the window can shrink back after shorter texts.
    const int rowLeft = PlaceButtonsLeftwards(right, kDesignWidth, kRightMargin, kGap, kTop, kHeight);
    // Example: with rowLeft 80 and Reset 69 wide, the window grows by 11 + 69 + 6 - 80 = 6, to
    // 272.
    const int width = kDesignWidth + std::max(0, kLeft + resetWidth + kGap - rowLeft);
    setFixedSize(width, height());
    panel_->resize(width, panel_->height());
    bottom_->resize(width, bottom_->height());
    btn_reset->setGeometry(kLeft, kTop, resetWidth, kHeight);
    // Second pass: the right-hand row is placed again against the final right edge.
    PlaceButtonsLeftwards(right, width, kRightMargin, kGap, kTop, kHeight);
}

void TForm_Video::Toggle() { ToggleOverWindow(*this, mainWindow_); }

void TForm_Video::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs after every show, so the sliders and the Cancel values always start from the player's
    // current settings.
    FormShow();
}

void TForm_Video::FormShow()
{
    // Kept for Cancel; Reset leaves them alone, so Cancel after Reset still restores the values
    // seen at show time.
    b = player_.Brightness();
    c = player_.Contrast();
    s = player_.Saturation();
    pb_Brightness->setValue(b + kNeutral);
    pb_Contrast->setValue(c + kNeutral);
    pb_Saturation->setValue(s + kNeutral);
}

bool TForm_Video::eventFilter(QObject* watched, QEvent* event)
{
    auto* bar = qobject_cast<QSlider*>(watched);
    // Only sliders are filtered; events for any other watched object pass through unchanged.
    if (!bar) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press names its own button, but a move carries only the buttons held, so each needs
        // its own test.
        const bool left = event->type() == QEvent::MouseButtonPress ? mouse->button() == Qt::LeftButton
                                                                    : bool(mouse->buttons() & Qt::LeftButton);
        if (left) Change(bar, mouse->position().toPoint().x());
        return true;  // the sliders never move by themselves
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    // Swallowed, so neither wheel, release nor double click can move a slider.
    case QEvent::Wheel: return true;
    default: return false;
    }
}

void TForm_Video::Change(QSlider* slider, int x)
{
    // Halves go to even, so a pointer at half a step lands on the even position.
    slider->setValue(int(std::nearbyint(double(x) * (slider->maximum() - slider->minimum()) / slider->width())));
    const int v = slider->value();
    switch (slider->property("tag").toInt()) {
    case 1: player_.SetBrightness(v - kNeutral); break;
    case 2: player_.SetContrast(v - kNeutral); break;
    case 3: player_.SetSharpness(v); break;
    case 4: player_.SetSaturation(v - kNeutral); break;
    case 5: player_.SetVibrance(v); break;
    default: break;
    }
}

void TForm_Video::btn_resetClick()
{
    // Puts the sliders and the player back to neutral at once, with no confirmation needed.
    for (QSlider* slider : {pb_Brightness, pb_Contrast, pb_Saturation}) slider->setValue(kNeutral);
    player_.SetBrightness(0);
    player_.SetContrast(0);
    player_.SetSaturation(0);
}

// The player already holds the slider values, so saving only hides the window.
void TForm_Video::btn_saveClick() { hide(); }

void TForm_Video::btn_cancelClick()
{
    // Restores the values read when the window was last shown, undoing every slider move and any
    // Reset since then.
    player_.SetBrightness(b);
    player_.SetContrast(c);
    player_.SetSaturation(s);
    hide();
}
