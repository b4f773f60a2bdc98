#pragma once
// The file information window: the media information library's full report on one file. One
// window for the program's life, so that it keeps its last report between showings.
#include <QDialog>

class QPlainTextEdit;
class QScrollBar;

class TfrFileInfo : public QDialog {
    Q_OBJECT
public:
    // The library could be loaded (the system's, by its soname, unless one is loaded already).
    static bool Available();
    // Replaces the text with "File:  " + path, two line breaks and the report when the library
    // opens the file, and shows the window modally either way. Nothing without the library.
    static void ShowFor(const QString& path, QWidget* parent);

private:
    explicit TfrFileInfo(QWidget* parent);
    void Fill(const QString& path);
    void showEvent(QShowEvent* event) override;

    QPlainTextEdit* mmo1_;
    QScrollBar* bsknscrlbr1_;
};
