#include "ui/videoproc/formVideo.h"

#include "engine/DSPlayer.h"
#include "ui/skin/SkinPanel.h"
#include "ui/skin/SkinPicture.h"
#include "ui/skin/SkinnedSlider.h"
#include "ui/translations/Translations.h"
#include "ui/windows/ToolWindow.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int kNeutral = 100;

// A background drawn with one skin picture stretched over it.
}  // namespace

TForm_Video::TForm_Video(TDSPlayer& player, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      player_(player), mainWindow_(mainWindow)
{
    setObjectName("TForm_Video");
    setFixedSize(266, 194);
    setWindowOpacity(200.0 / 255.0);

    auto* panel = new SkinPanel("panel", this);
    panel->setObjectName("panel");
    panel->setGeometry(0, 0, 266, 156);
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
    pb_Brightness = slider("lbl2", "pb_Brightness", 32, 1);
    pb_Contrast = slider("lbl3", "pb_Contrast", 78, 2);
    pb_Saturation = slider("lbl5", "pb_Saturation", 120, 4);

    auto* bottom = new SkinPanel("Bottom", this);
    bottom->setObjectName("Bottom");
    bottom->setGeometry(0, 156, 266, 38);
    const auto button = [bottom](const char* name, QRect place, void (TForm_Video::*handler)(), TForm_Video* form) {
        auto* b = new QPushButton(bottom);
        b->setObjectName(name);
        b->setGeometry(place);
        connect(b, &QPushButton::clicked, form, handler);
        return b;
    };
    button("btn_reset", {11, 9, 69, 22}, &TForm_Video::btn_resetClick, this)->setFlat(true);
    button("btn_save", {95, 9, 81, 22}, &TForm_Video::btn_saveClick, this);
    button("btn_cancel", {182, 9, 81, 22}, &TForm_Video::btn_cancelClick, this);

    RegisterWindowTexts(this, "TForm_Video");
}

void TForm_Video::Toggle()
{
    ToggleOverWindow(*this, mainWindow_);
}

void TForm_Video::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TForm_Video::FormShow()
{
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
    if (!bar) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool left = event->type() == QEvent::MouseButtonPress ? mouse->button() == Qt::LeftButton
                                                                    : bool(mouse->buttons() & Qt::LeftButton);
        if (left) Change(bar, mouse->position().toPoint().x());
        return true;  // the sliders never move by themselves
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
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
    for (QSlider* slider : {pb_Brightness, pb_Contrast, pb_Saturation}) slider->setValue(kNeutral);
    player_.SetBrightness(0);
    player_.SetContrast(0);
    player_.SetSaturation(0);
}

void TForm_Video::btn_saveClick()
{
    hide();
}

void TForm_Video::btn_cancelClick()
{
    player_.SetBrightness(b);
    player_.SetContrast(c);
    player_.SetSaturation(s);
    hide();
}
