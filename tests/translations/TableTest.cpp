#include "ui/translations/TranslationTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

TEST(TableTest, OneTablePerTranslatedWindow) {
    std::set<std::string> names;
    for (const TranslationTable* table : TranslationTables()) {
        names.insert(table->name);
        EXPECT_EQ(FindTranslationTable(table->name), table);
        EXPECT_FALSE(table->entries.empty()) << table->name;
    }
    const std::set<std::string> expected = {"TfrmMain",    "TDSP_Form", "TForm_Video",        "TEForm",
                                            "TfrFileInfo", "TfrmAbout", "TForm_RegisterFiles"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(FindTranslationTable("TfrPlaylist"), nullptr);
}

TEST(TableTest, ControlAndPropertyAreUniqueInEveryTable) {
    for (const TranslationTable* table : TranslationTables()) {
        std::set<std::pair<std::string, Property>> seen;
        for (const TranslationEntry& entry : table->entries) {
            EXPECT_TRUE(seen.emplace(entry.control, entry.property).second)
                << table->name << ": " << entry.control << " twice";
        }
    }
}

TEST(TableTest, NamedStringsAreUniqueAcrossTables) {
    std::set<std::string> seen;
    for (const TranslationTable* table : TranslationTables()) {
        for (const TranslationEntry& entry : table->entries) {
            if (entry.property == Property::Named) {
                EXPECT_TRUE(seen.insert(entry.control).second) << entry.control;
            }
        }
    }
    EXPECT_EQ(seen.size(), 25u);  // ten, the two of the playlist's failed save, the 13 of a refused subtitle file
}

TEST(TableTest, EveryEntryHasARussianText) {
    for (const TranslationTable* table : TranslationTables()) {
        for (const TranslationEntry& entry : table->entries) {
            EXPECT_NE(*entry.russian, '\0') << table->name << ": " << entry.control;
        }
    }
}

}  // namespace
