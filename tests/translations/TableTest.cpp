#include "ui/translations/TranslationTable.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

TEST(TableTest, OneTablePerTranslatedWindow)
{
    std::set<std::string> names;
    for (const TranslationTable* table : TranslationTables()) {
        names.insert(table->name);
        EXPECT_EQ(FindTranslationTable(table->name), table);
        EXPECT_FALSE(table->entries.empty()) << table->name;
    }
    const std::set<std::string> expected = {"TfrmMain",    "TDSP_Form", "TForm_Video",         "TEForm",
                                            "TfrFileInfo", "TfrmAbout", "TForm_RegisterFiles", "UpdateOfferDialog"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(FindTranslationTable("TfrPlaylist"), nullptr);
}

TEST(TableTest, ControlAndPropertyAreUniqueInEveryTable)
{
    for (const TranslationTable* table : TranslationTables()) {
        std::set<std::pair<std::string, Property>> seen;
        for (const TranslationEntry& entry : table->entries) {
            EXPECT_TRUE(seen.emplace(entry.control, entry.property).second)
                << table->name << ": " << entry.control << " twice";
        }
    }
}

TEST(TableTest, NamedStringsAreUniqueAcrossTables)
{
    std::set<std::string> seen;
    for (const TranslationTable* table : TranslationTables()) {
        for (const TranslationEntry& entry : table->entries) {
            if (entry.property == Property::Named) {
                EXPECT_TRUE(seen.insert(entry.control).second) << entry.control;
            }
        }
    }
    // Ten, the playlist's three hints and two of its failed save, the count of its entries that
    // could not be played, the 13 of a refused subtitle file, the update check's three, the 11
    // on-screen messages of the window.
    EXPECT_EQ(seen.size(), 43u);
}

// English reads English: an entry without an English text of its own must be one that reads the
// same in both (numbers, names); only the Russian language's own name stays in Cyrillic.
TEST(TableTest, NoEnglishTextIsLeftInRussian)
{
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    for (const TranslationTable* table : TranslationTables()) {
        for (const TranslationEntry& entry : table->entries) {
            if (std::string(entry.control) == "mnLang1") continue;
            EXPECT_FALSE(TextIn(entry, kEnglish).contains(cyrillic)) << table->name << ": " << entry.control;
        }
    }
}

TEST(TableTest, EveryEntryHasARussianText)
{
    for (const TranslationTable* table : TranslationTables()) {
        for (const TranslationEntry& entry : table->entries) {
            EXPECT_NE(*entry.russian, '\0') << table->name << ": " << entry.control;
        }
    }
}

}  // namespace
