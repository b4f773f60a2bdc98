#pragma once
// TDSP_Form: the always-on-top equalizer window. Ten vertical bars set the engine's bands as they
// are dragged; Save stores them, Cancel puts back the bands seen when the window was shown. The
// auto-leveler group lies beyond the window's width. GUI thread.
#include <QWidget>

#include <array>

class QCheckBox;
class QPushButton;
class QSlider;
class TDSPlayer;

class TDSP_Form : public QWidget {
    Q_OBJECT

public:
    TDSP_Form(TDSPlayer& player, QWidget* mainWindow);

    // Shows the window centred over the main window, or hides it.
    void Toggle();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PlaceButtons();
    void FormShow();
    void btn_resetClick();
    void btn_saveClick();
    void btn_cancelClick();
    void chk_eqClick();
    void chk_AMPClick();
    void pbEQMouseMove(QSlider* bar, int y);
    void pbAMPMouse(QSlider* bar, int x);

    TDSPlayer& player_;
    QWidget* mainWindow_;
    QCheckBox* chk_eq;
    QPushButton* btn_reset;
    QPushButton* btn_save;
    QPushButton* btn_cancel;
    std::array<QSlider*, 10> bars_{};
    QWidget* grp_amp;
    QCheckBox* chk_AMP;
    std::array<QSlider*, 3> ampBars_{};
    std::array<int, 10> oldval{};
};
