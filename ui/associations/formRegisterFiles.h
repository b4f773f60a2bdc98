#pragma once
// The association window: one checkable row per media type, checked where the type is ours;
// remembered types that another application took come back checked with a warning mark. Save
// associates the checked types and clears the others, Cancel writes nothing. Made anew for each
// showing and shown modally.
#include <QDialog>

class FileAssociations;
class QLabel;
class QTableWidget;

class TForm_RegisterFiles : public QDialog {
    Q_OBJECT
public:
    // Reads the rows' state at once; associations must hold the remembered lists (AllAssociated).
    TForm_RegisterFiles(FileAssociations& associations, QWidget* parent = nullptr);

    // At least one remembered type had lost its association when the window opened.
    bool extchanged() const { return extchanged_; }

    // The buttons' work: check every row (btn_all), or the rows of one kind (0 video, 1 audio),
    // taking the warning mark off the rows checked.
    void CheckRows(int kind);
    void CheckAllRows();

private:
    void FormCreate();
    void btn_okClick();
    void showEvent(QShowEvent* event) override;

    FileAssociations& associations_;
    QLabel* lbl_hello_;
    QTableWidget* lv_;
    bool extchanged_ = false;
};

// The entry of the main window's menu item (sender: the item), which always opens the window, and
// of "-INSTALL" (sender: nullptr), which opens it only when something remembered is missing, and
// with every row checked when nothing was lost. The associations are the user's, for the running
// program; the caller of "-INSTALL" ends the process afterwards.
void ChangeFileRegs(QObject* sender, QWidget* parent = nullptr);

// The same on the given associations.
void ChangeFileRegs(QObject* sender, QWidget* parent, FileAssociations& associations);
