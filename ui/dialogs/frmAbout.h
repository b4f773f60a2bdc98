#pragma once
// The About window: the picture, the program's version and the vendor's web address. A new one
// for each showing; the previous one is freed then.
#include <QDialog>

class QLabel;

// The program's version as major.minor.release.build ("0.0.0.0" when it is unknown).
QString GetFileVersionText();
// A dotted version padded or cut to four decimal numbers; "0.0.0.0" when it is not one.
QString FourPartVersion(const QString& version);

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    static void ShowModal(QWidget* parent);

private:
    explicit TfrmAbout(QWidget* parent);
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void ShowVersion();

    QLabel* image1_;
    QLabel* lblVer_;
    QLabel* lblWeb_;
    bool versionShown_ = false;
};
