#pragma once
// Which key runs which command: the table's default keys, overridden by the user's keys file,
// $XDG_CONFIG_HOME/orbisk/keys.conf (~/.config without XDG_CONFIG_HOME; ORBISK_CONFIG_DIR instead
// when set). Each line of the file is "KEY command" or "KEY command VALUE" for a command given a
// value ("Ctrl+Right seek-by 10000"), KEY in QKeySequence portable text ("Space", "Ctrl+Right",
// "Num++" for the keypad's plus); '#' starts a comment. A line that cannot be read is skipped and
// said.
#include "ui/commands/CommandTable.h"

#include <QHash>
#include <QKeyCombination>
#include <QString>
#include <QStringList>

struct KeyBinding {
    const Command* command;
    CommandArgument argument;
};

class KeyBindings {
public:
    // The defaults only.
    KeyBindings();

    // Applies a keys file's text; what it could not apply, one line each ("keys.conf:3: ...").
    QStringList Apply(const QString& text, const QString& fileName = QStringLiteral("keys.conf"));
    // Applies the user's keys file when there is one, its problems written to the log.
    void ApplyUserFile();
    static QString UserFilePath();

    // The binding of a pressed key. Modifiers no binding names are let go of, as the keys always
    // worked with them: the keypad's first, then the others.
    const KeyBinding* Find(QKeyCombination key) const;

private:
    QHash<QKeyCombination, KeyBinding> bindings_;
};
