#pragma once
// The one process-wide language switch: windows register with their translation table, get the
// active language's texts at once and again at every switch, until they are destroyed. It also
// answers the named strings the code composes texts from. Application thread only.
#include "ui/translations/TranslationTable.h"

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

class TextDispatcher : public QObject {
public:
    static TextDispatcher& Instance();

    // kRussian or kEnglish; other numbers are refused (false) and change nothing. Russian until
    // switched.
    bool SetActiveLanguage(int language);
    int ActiveLanguage() const { return language_; }

    // The named string ("IDS_5", "strRedSave", ...) in the active language; its Russian text when it
    // has no English one; an empty string for a name no table holds.
    QString NamedText(const QString& id) const;

    // A table's text in the active language, for texts composed when needed (the save dialog's
    // filter); empty when the table has no such entry.
    QString Text(const QString& tableName, const QString& control, Property property) const;

    // Applies the table of that name ("TfrmMain", "TDSP_Form", ...) to the window now and at every
    // switch. Registering again replaces the window's table. False, and nothing registered, for a
    // null window or an unknown table.
    bool RegisterWindow(QWidget* window, const QString& tableName);

private:
    TextDispatcher() = default;
    void Forget(QObject* window);

    struct Registered {
        QWidget* window;  // dropped by its destroyed signal before it dangles
        const TranslationTable* table;
    };
    QList<Registered> windows_;
    int language_ = kRussian;
};
