/*
 * Checks the command table for consistency: unique, well-formed names, exactly one handler each,
 * lookup by name returning the table's own entry, menu captions in both languages, and default
 * keys that are single chords with no two commands sharing one.
 */
#include "ui/commands/CommandTable.h"
#include "ui/translations/TranslationTable.h"

#include <QKeySequence>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Linear search of the TfrmMain translations for the Caption of the named control; null when there
// is none.
const TranslationEntry* MenuText(const char* item)
{
    for (const TranslationEntry& entry : FindTranslationTable("TfrmMain")->entries)
        if (entry.property == Property::Caption && std::string(entry.control) == item) return &entry;
    return nullptr;
}

TEST(CommandTableTest, EveryEntryHasAUniqueNameAnActionAndItsMenuTextsInBothLanguages)
{
    // Lower-case letters and digits in hyphen-joined words: "seek-by" passes, while "Seek",
    // "seek_by" and "a--b" fail.
    const QRegularExpression word(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
    std::set<std::string> names;
    for (const Command& command : Commands()) {
        ASSERT_TRUE(command.name);
        EXPECT_TRUE(word.match(QString::fromLatin1(command.name)).hasMatch()) << command.name;
        EXPECT_TRUE(names.insert(command.name).second) << command.name << " twice";
        // !! turns each handler into 0 or 1, so the sum demands exactly one of the three.
        EXPECT_EQ(!!command.run + !!command.runWithNumber + !!command.runWithText, 1) << command.name;
        // Compared by address: lookup must give a pointer into Commands(), not a copy.
        EXPECT_EQ(FindCommand(QString::fromLatin1(command.name)), &command);
        if (!command.menuItem) continue;
        const TranslationEntry* text = MenuText(command.menuItem);
        ASSERT_TRUE(text) << command.name << ": no text for " << command.menuItem;
        EXPECT_FALSE(TextIn(*text, kRussian).isEmpty()) << command.name;
        EXPECT_FALSE(TextIn(*text, kEnglish).isEmpty()) << command.name;
    }
    EXPECT_EQ(FindCommand(u"no-such-command"), nullptr);
}

TEST(CommandTableTest, DefaultKeysAreKeysAndNoTwoCollide)
{
    // emplace fails for a combination already taken, and the failure message names both commands.
    std::map<int, std::string> owner;  // QKeyCombination::toCombined()
    for (const Command& command : Commands()) {
        ASSERT_TRUE(command.keys) << command.name;
        for (const QKeySequence& keys : QKeySequence::listFromString(QString::fromLatin1(command.keys))) {
            if (keys.isEmpty()) continue;  // no default key
            ASSERT_EQ(keys.count(), 1) << command.name << ": " << command.keys;
            ASSERT_NE(keys[0].key(), Qt::Key_unknown) << command.name;
            const auto [at, added] = owner.emplace(keys[0].toCombined(), command.name);
            EXPECT_TRUE(added) << keys.toString().toStdString() << ": " << at->second << " and " << command.name;
        }
    }
    // Those of the player's first versions: Space, Return and Enter, Escape, the arrows, the
    // keypad's plus and minus, P; then the speed's ], [ and Backspace and the loop's L.
    EXPECT_EQ(owner.size(), 15u);
}

}  // namespace
