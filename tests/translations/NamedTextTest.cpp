/*
 * Checks the text lookup functions in both languages. Named strings must read exactly through
 * NamedText, and unknown names must read empty. Languages other than the two must be refused.
 * TextIn and TableText must choose between an entry's Russian and English texts, and NameFilters
 * must turn pipe-separated pairs into Qt filter strings. Every fixture's TearDown sets Russian
 * again, because the active language carries over from one test to the next and StartsInRussian
 * depends on it.
 */
#include "ui/translations/ApplyTable.h"
#include "ui/translations/Translations.h"

#include <gtest/gtest.h>

namespace {

// id is the key given to NamedText, and both texts are UTF-8 literals, compared after
// QString::fromUtf8.
struct Named {
    const char* id;
    const char* russian;
    const char* english;
};

// The exact texts the code composes with.
const Named kNamed[] = {
    {"IDS_5", "Недоступно OpenGL ускорение. Функции аппаратной обработки видео не доступны.",
     "Warning! OpenGL is not available: the picture adjustments are off. Please update the graphics drivers."},
    {"IDS_7", "Медиафайлы|", "Mediafiles|"},
    {"IDS_8", "Видеофайлы|", "Video|"},
    {"IDS_9", "Аудиофайлы|", "Audio|"},
    {"IDS_10", "Без субтитров", "No subtitles"},
    {"IDS_13", "Открыть в интернете", "Open WEB Link"},
    {"IDS_14", "Введите адрес потока", "Insert stream url"},
    {"IDS_42", "Вывыести на ТВ", "Show on TV"},
    {"IDS_44", "Вернуться с ТВ", "Return from TV"},
    {"strPlaylistNotSaved", "Плейлист не сохранён", "The playlist was not saved"},
    {"strLineBreakInPath", "Путь содержит перевод строки, а в M3U каждый путь занимает одну строку:\n%1",
     "A path holds a line break, while each path of an M3U file takes one line:\n%1"},
    {"strRedSave",
     "Внимание! Некоторые типы файлов теперь не открываются в Orbisk! Чтобы исправить, нажмите кнопку "
     "\"Сохранить\"",
     "Warning! Some file types no longer open in Orbisk! To mend this, press \"Save\""},
    {"strNoNewerVersion", "Новых версий программы не обнаружено!", "No newer version was found!"},
};

// One test instance runs for each row of kNamed.
class NamedTextTest : public ::testing::TestWithParam<Named> {
protected:
    void TearDown() override { SetActiveLanguage(kRussian); }
};

TEST_P(NamedTextTest, ReadsInBothLanguages)
{
    const Named& named = GetParam();
    // These are ASSERTs, so a refused switch stops the test before texts are compared against the
    // wrong language.
    ASSERT_TRUE(SetActiveLanguage(kRussian));
    EXPECT_EQ(NamedText(named.id), QString::fromUtf8(named.russian));
    ASSERT_TRUE(SetActiveLanguage(kEnglish));
    EXPECT_EQ(NamedText(named.id), QString::fromUtf8(named.english));
}

// The id becomes the test name, so two rows with the same id would clash.
INSTANTIATE_TEST_SUITE_P(Strings, NamedTextTest, ::testing::ValuesIn(kNamed),
                         [](const auto& info) { return std::string(info.param.id); });

class FallbackTest : public ::testing::Test {
protected:
    void TearDown() override { SetActiveLanguage(kRussian); }
};

TEST_F(FallbackTest, StartsInRussian) { EXPECT_EQ(ActiveLanguage(), kRussian); }

TEST_F(FallbackTest, UnknownNameIsEmptyInEitherLanguage)
{
    for (int language : {kRussian, kEnglish}) {
        SetActiveLanguage(language);
        // IDS_6 has no row here, and N18 exists only as a window caption, so NamedText finds
        // neither in either language.
        EXPECT_TRUE(NamedText("IDS_6").isEmpty());
        EXPECT_TRUE(NamedText("N18").isEmpty()) << "a caption is not a named string";
    }
}

TEST_F(FallbackTest, LanguagesOtherThanRussianAndEnglishAreRefused)
{
    ASSERT_TRUE(SetActiveLanguage(kEnglish));
    // Each refusal must leave English active, so a rejected value does not change the state.
    for (int language : {0, 3, -1}) {
        EXPECT_FALSE(SetActiveLanguage(language));
        EXPECT_EQ(ActiveLanguage(), kEnglish);
    }
}

TEST_F(FallbackTest, EmptyEnglishOrMissingLanguageGivesRussian)
{
    // An empty English text falls back to the Russian one, and so do languages 0 and 3.
    const TranslationEntry kept{"x", Property::Named, "Русский", ""};
    const TranslationEntry both{"y", Property::Named, "Русский", "English"};
    EXPECT_EQ(TextIn(kept, kEnglish), QString::fromUtf8("Русский"));
    EXPECT_EQ(TextIn(both, kEnglish), "English");
    EXPECT_EQ(TextIn(both, kRussian), QString::fromUtf8("Русский"));
    EXPECT_EQ(TextIn(both, 0), QString::fromUtf8("Русский"));
    EXPECT_EQ(TextIn(both, 3), QString::fromUtf8("Русский"));
}

TEST_F(FallbackTest, TableTextFollowsTheActiveLanguage)
{
    // The lookup is keyed on form, control and property: the same control gives a filter but no
    // caption, and an unknown form gives empty.
    EXPECT_EQ(TableText("TfrmMain", "SaveDialog", Property::Filter), QString::fromUtf8("M3U плейлист|*.m3u"));
    SetActiveLanguage(kEnglish);
    EXPECT_EQ(TableText("TfrmMain", "SaveDialog", Property::Filter), "M3U playlist|*.m3u");
    // The Russian language's own name reads the same in English.
    EXPECT_EQ(TableText("TfrmMain", "mnLang1", Property::Caption), QString::fromUtf8("Русский"));
    EXPECT_TRUE(TableText("TfrmMain", "SaveDialog", Property::Caption).isEmpty());
    EXPECT_TRUE(TableText("TNoSuchForm", "SaveDialog", Property::Filter).isEmpty());
}

TEST(NameFiltersTest, PipePairsBecomeQtFilters)
{
    EXPECT_EQ(NameFilters("M3U playlist|*.m3u"), QStringList{"M3U playlist (*.m3u)"});
    // Pairs split at every second pipe, and semicolons between patterns become spaces: *.a;*.b
    // turns into (*.a *.b).
    EXPECT_EQ(NameFilters("A|*.a;*.b|All|*.*"), (QStringList{"A (*.a *.b)", "All (*.*)"}));
    EXPECT_TRUE(NameFilters("").isEmpty());
}

}  // namespace
