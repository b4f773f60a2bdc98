#pragma once
// TForm_Video: the always-on-top window whose three sliders set the engine's brightness, contrast
// and saturation at once. Nothing is stored: Cancel puts back the values seen when the window was
// shown. GUI thread.
#include <QWidget>

#include <cstdint>

class QPushButton;
class QSlider;
class TDSPlayer;

class TForm_Video : public QWidget
{
    Q_OBJECT

public:
    TForm_Video(TDSPlayer& player, QWidget* mainWindow);

    // Shows the window centred over the main window, or hides it.
    void Toggle();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Change(QSlider* slider, int x);
    void btn_resetClick();
    void btn_saveClick();
    void btn_cancelClick();

    TDSPlayer& player_;
    QWidget* mainWindow_;
    QSlider* pb_Brightness;
    QSlider* pb_Contrast;
    QSlider* pb_Saturation;
    int32_t b = 0, c = 0, s = 0;
};
