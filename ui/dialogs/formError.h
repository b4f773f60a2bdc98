#pragma once
// The error window: a file could not be opened. It closes itself with Cancel after five seconds;
// OK closes it at once. One window, made on first need and kept.
#include <QDialog>

class QTimer;

class TEForm : public QDialog {
    Q_OBJECT
public:
    // Says that a file could not be opened, or `text` when given.
    static void ShowModal(QWidget* parent, const QString& text = {});

private:
    explicit TEForm(QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

    QTimer* tmr1_;
};
