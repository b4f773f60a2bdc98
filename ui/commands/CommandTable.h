#pragma once
// Every user command once: its name (the keys file's word), its default keys, its context menu
// item and what it does. Keys, the menu and the desktop's remote control all run these entries,
// so a key, a menu item and a remote call do the same thing. A new command is a new entry.
#include <QAnyStringView>

#include <span>

class CommandTarget;

struct Command {
    const char* name;      // e.g. "play-pause"
    const char* keys;      // default keys in QKeySequence portable text, "; " between them; "" for none
    const char* menuItem;  // the menu item's object name, also its text id in TfrmMain's table; null: none
    void (*run)(CommandTarget& target);
};

std::span<const Command> Commands();
// The entry of that name, or null.
const Command* FindCommand(QAnyStringView name);
