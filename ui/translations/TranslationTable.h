#pragma once
// Per-window translation tables: each entry names a control of a window (or the window itself, by
// the table's name) and a property, with a Russian and an English text. The tables are constant
// data compiled into the program.
#include <QString>

#include <span>

// Language numbers, as the "Language" setting stores them; 0 there keeps the designed texts.
inline constexpr int kRussian = 1;
inline constexpr int kEnglish = 2;

// How a property reaches a Qt object:
//   Caption        the registered window itself: windowTitle; any other object: its "text"
//                  property (buttons, labels, QAction menu items), else its "title" (QMenu
//                  submenus, QGroupBox).
//   Hint           toolTip (widgets and QActions).
//   FontFamily     the family of the object's font, the rest of the font kept.
//   ColumnCaptions the horizontal header of an item view (QTreeWidget, QTableWidget or any view
//                  whose model takes header data): one line per column, from column 0.
//   Filter         a QFileDialog's name filters, written "description|patterns|..." with patterns
//                  separated by ';', e.g. "M3U playlist|*.m3u".
//   Named          not applied to a control: a string the code looks up by name.
// Character sets have no counterpart (Qt texts are Unicode), nor do the standard message-dialog
// buttons, which read the same in both languages.
enum class Property { Caption, Hint, FontFamily, ColumnCaptions, Filter, Named };

struct TranslationEntry {
    const char* control;  // object name; the table's name for the window itself
    Property property;
    const char* russian;  // UTF-8
    const char* english;  // UTF-8; empty keeps the Russian text
};

struct TranslationTable {
    const char* name;  // the window's form name, e.g. "TfrmMain"
    std::span<const TranslationEntry> entries;
};

// Every window's table.
std::span<const TranslationTable* const> TranslationTables();
// The table of that name, or null.
const TranslationTable* FindTranslationTable(const QString& name);
// The entry's text in a language: English when it has one, otherwise (Russian, an empty English
// text, or a language that does not exist) the Russian text.
QString TextIn(const TranslationEntry& entry, int language);
