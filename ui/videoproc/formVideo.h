#pragma once
// TForm_Video: the always-on-top window whose three sliders set the engine's brightness, contrast
// and saturation at once. Nothing is stored: Cancel puts back the values seen when the window was
// shown. GUI thread.
#include <QWidget>

#include <cstdint>

class QPushButton;
class QSlider;
class TDSPlayer;

class TForm_Video : public QWidget {
    Q_OBJECT

public:
    TForm_Video(TDSPlayer& player, QWidget* mainWindow);

    // Shows the window centred over the main window, or hides it.
    void Toggle();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr int kDesignWidth = 266;
    void PlaceButtons();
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
    QWidget* panel_;
    QWidget* bottom_;
    QPushButton* btn_reset;
    QPushButton* btn_save;
    QPushButton* btn_cancel;
    int32_t b = 0, c = 0, s = 0;
};
