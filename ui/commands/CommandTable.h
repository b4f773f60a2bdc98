#pragma once
// Every user command once: its name (the keys file's word), its default keys, its context menu
// item and what it does. Keys, the menu and the desktop's remote control all run these entries,
// so a key, a menu item and a remote call do the same thing. A new command is a new entry.
#include <QAnyStringView>
#include <QString>

#include <optional>
#include <span>
#include <variant>

class CommandTarget;

struct Command {
    const char* name;      // e.g. "play-pause"
    const char* keys;      // default keys in QKeySequence portable text, "; " between them; "" for none
    const char* menuItem;  // the menu item's object name, also its text id in TfrmMain's table; null: none
    void (*run)(CommandTarget& target);
    // A command given a value has one of these instead of run: a number in the command's unit,
    // or a text.
    void (*runWithNumber)(CommandTarget& target, double value) = nullptr;
    void (*runWithText)(CommandTarget& target, const QString& value) = nullptr;
};

// What a command is given: nothing, a number or a text.
using CommandArgument = std::variant<std::monostate, double, QString>;

std::span<const Command> Commands();
// The entry of that name, or null.
const Command* FindCommand(QAnyStringView name);
// Runs the command with its argument; false, doing nothing, when the argument is not the kind
// the command takes.
bool RunCommand(const Command& command, CommandTarget& target, const CommandArgument& argument = {});
// The argument a command takes from the text of a keys file: a number for a number command, the
// text for a text command, nothing for the others; none when the text does not fit.
std::optional<CommandArgument> ArgumentFromText(const Command& command, const QString& text);
