// Track languages: the ISO 639-2 table, locale names, the naming rules and their sources.
#include "audio/dspAviStreamLanguages.h"
#include "audio/dspGraphTrackLanguages.h"
#include "audio/dspISO6392Table.h"
#include "audio/dspLocaleLanguage.h"
#include "audio/dspNumberedLanguages.h"
#include "audio/dspPropertyBagLanguages.h"
#include "audio/dspSideFileLanguages.h"
#include "audio/dspStreamSelectLanguages.h"
#include "audio/dspTrackInfoLanguages.h"
#include "audio/dspTrackNames.h"
#include "engine/FilterLoader.h"
#include "filters/splitter/LavSplitterSettings.h"
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/GraphInterfaces.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <map>

namespace {

// Turns UTF-16 results into UTF-8 through QString, so the expectations can be plain narrow
// literals, including the Cyrillic ones.
std::string Utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

// Converts the other way, to feed narrow literals to functions that take UTF-16 text.
std::u16string Utf16(const std::string& text) { return QString::fromStdString(text).toStdU16String(); }

// Compares an entry list pair by pair with the expected identifiers and UTF-8 texts, and tags each
// failure with its index.
void ExpectEntries(const std::vector<TDCLanguageEntry>& actual,
                   const std::vector<std::pair<uint32_t, std::string>>& expected)
{
    // ASSERT returns from the helper on a size mismatch, so the loop below never indexes past
    // either vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].languageId, expected[i].first);
        EXPECT_EQ(Utf8(actual[i].text), expected[i].second);
    }
}

// The lookup returns a pointer into the table itself, so the row after "fre" can be read as
// french[1], and the test expects the terminologic "fra" row there.
TEST(ISO6392Table, HoldsEveryLanguageInNameOrderWithTerminologicRowsAfter)
{
    const auto rows = ISO6392Languages();
    // Only a lower bound: the exact row count is not fixed by this test.
    EXPECT_GE(rows.size(), 500u);
    EXPECT_EQ(rows.front().code, u"abk");  // "Abkhazian"
    const auto french = FindISO6392Language("fre");
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(french[1].code, u"fra");
    EXPECT_EQ(french[1].englishName, "Unknown fra");
}

// "ENG" and "Gre" find their rows despite mixed case, two-letter "en" and the absent "xyz" find
// none, and rows such as "aar" and "fra" exist with language id 0.
TEST(ISO6392Table, LooksCodesUpWithoutRegardToCase)
{
    struct Case {
        const char* code;
        const char* name;  // null: not in the table
        uint32_t id;
    };
    const Case cases[] = {
        {"rus", "Russian", 0x19}, {"ENG", "English", 0x09},  {"Gre", "Greek, Modern (1453-)", 0x08},
        {"scc", "Serbian", 0x1A}, {"fra", "Unknown fra", 0}, {"aar", "Afar", 0},
        {"zul", "Zulu", 0x35},    {"xyz", nullptr, 0},       {"en", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const TISO5392LANG* row = FindISO6392Language(c.code);
        // Presence is asserted first, so a missing row stops the test before its fields are read.
        ASSERT_EQ(row != nullptr, c.name != nullptr);
        if (!row) continue;
        EXPECT_EQ(row->englishName, c.name);
        EXPECT_EQ(row->languageId, c.id);
    }
}

// 0x419 gives the same name as 0x19, while 0 and 0x3FE give an empty name.
TEST(LocaleLanguage, NamesIdentifiersFromQtLocaleData)
{
    const std::pair<uint32_t, const char*> cases[] = {
        {0x19, "Russian"}, {0x419, "Russian"}, {0x09, "English"}, {0x08, "Greek"},
        {0x3C, "Irish"},   {0x07, "German"},   {0, ""},           {0x3FE, ""},
    };
    for (const auto& [id, name] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Utf8(LocaleLanguageName(id)), name);
    }
}

// The cut ends one character before the first '(': in "Serbian (Latin)" the '(' is at index 8, so
// 7 characters "Serbian" remain. In "A(b) (c)" the '(' is at index 1, which leaves nothing. Text
// without a parenthesis is returned whole.
TEST(LocaleLanguage, CutsAtTheCharacterBeforeTheFirstParenthesis)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Serbian (Latin)", "Serbian"}, {"German", "German"}, {"(x)", ""}, {"A(b) (c)", ""}, {"", ""},
    };
    for (const auto& [name, cut] : cases) EXPECT_EQ(Utf8(CutAtParenthesis(Utf16(name))), cut) << name;
}

// A code found in the table with a locale id gets the locale's name. A row with id 0 gives the
// table's own name, such as "Afar" or "Unknown deu". A code missing from the table becomes
// "Unknown (code)", and the empty code becomes "Unknown ()".
TEST(TrackLanguageNames, CodesAreNamedFromLocaleTableOrAsUnknown)
{
    struct Case {
        const char* code;
        const char* name;
        uint32_t id;
    };
    const Case cases[] = {
        {"rus", "Russian", 0x19},  {"eng", "English", 0x09},    {"aar", "Afar", 0},
        {"deu", "Unknown deu", 0}, {"xyz", "Unknown (xyz)", 0}, {"", "Unknown ()", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Preset to 99 so the test proves the function writes the id, including 0 for the unknown
        // codes.
        uint32_t id = 99;
        EXPECT_EQ(Utf8(LanguageNameOfCode(c.code, &id)), c.name);
        EXPECT_EQ(id, c.id);
    }
}

// An entry with text names the track. An empty entry leaves the display name empty but numbers the
// pin. An index past the list numbers both one-based, so index 9 gives "Audio Track 10". Pin names
// are cut to 127 code units, so the 300-character text yields 127 'x'.
TEST(TrackNames, NumberedWithoutAnEntryAndPinNamesCut)
{
    const std::vector<TDCLanguageEntry> entries = {
        {0x19, u"Russian [Русский]"}, {0, u""}, {0, std::u16string(300, u'x')}};
    struct Case {
        size_t index;
        std::u16string display;
        std::u16string pin;
    };
    const Case cases[] = {
        {0, u"Russian [Русский]", u"Russian [Русский]"},
        {1, u"", u"Audio Track 2"},
        {2, std::u16string(300, u'x'), std::u16string(127, u'x')},
        {3, u"Audio Track 4", u"Audio Track 4"},
        {9, u"Audio Track 10", u"Audio Track 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(TrackDisplayName(entries, c.index), c.display);
        EXPECT_EQ(InputPinName(entries, c.index), c.pin);
    }
    // An empty entry list still numbers pins: index 1 gives "Audio Track 2".
    EXPECT_EQ(InputPinName({}, 1), u"Audio Track 2");
}

// The constructor truncates the text, so 2000 code units become 1023.
TEST(LanguageEntry, TextIsCutTo1023CodeUnits)
{
    EXPECT_EQ(TDCLanguageEntry(0, std::u16string(2000, u'a')).text.size(), 1023u);
}

// A "0x" or "0X" prefix followed by hex digits in either case becomes a language id whose locale
// name is the text; "0x0c" gives 0x0C and "French". A bare "0x", or "1x19" with the wrong prefix,
// keeps the value as text with id 0.
TEST(NumberedLanguages, HexadecimalValuesAreIdentifiersOtherValuesText)
{
    struct Case {
        const char* value;
        uint32_t id;
        const char* text;
    };
    const Case cases[] = {
        {"0x19", 0x19, "Russian"}, {"0X409", 0x409, "English"}, {"0x0c", 0x0C, "French"}, {"Deutsch", 0, "Deutsch"},
        {"0x", 0, "0x"},           {"1x19", 0, "1x19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const TDCLanguageEntry entry = LanguageEntryFromValue(Utf16(c.value));
        EXPECT_EQ(entry.languageId, c.id);
        EXPECT_EQ(Utf8(entry.text), c.text);
    }
}

// A default of 0 picks the entry in the default locale's language: Russian is value 2, so index 1.
// Without a default, nothing is preferred (-1). A nonzero default is one-based, so 1 gives index
// 0.
TEST(NumberedLanguages, DefaultTrackZeroPrefersTheLocalesLanguage)
{
    // The default locale is saved and restored at the end, so the Russian default set here does
    // not reach other tests; EXPECT failures do not return early.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const TDCNumberedValue values[] = {{1, u"0x09"}, {2, u"0x19"}};
    EXPECT_EQ(LanguagesFromNumberedValues(0, values).preferedStream, 1);
    EXPECT_EQ(LanguagesFromNumberedValues(std::nullopt, values).preferedStream, -1);
    EXPECT_EQ(LanguagesFromNumberedValues(1, values).preferedStream, 0);
    QLocale::setDefault(saved);
}

// Each test gets its own temporary folder, removed with the fixture, so side files from one test
// never reach another.
class SideFile : public testing::Test {
protected:
    // The ofstream is a temporary, closed at the end of its statement, so the file is complete
    // when the path is returned.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path) << text;
        return path;
    }
    QTemporaryDir dir_;
};

// Only the [MSS] section counts, so the "wrong" value under [Other] is ignored. "audio_def = 2"
// matches despite lower case and spaces, and gives index 1. The empty Audio_3 ends the list, so
// Audio_4 is never read. Quotes stay in the text.
TEST_F(SideFile, NamesTracksAndPrefersAudioDef)
{
    const std::string movie = Write("movie.avi", "");
    Write("movie.mss",
          "[Other]\nAudio_1=wrong\n[MSS]\naudio_def = 2\nAudio_1=0x19\nAudio_2=Director \"cut\"\n"
          "Audio_3=\nAudio_4=unreached\n");
    const auto languages = ReadSideFileLanguages(movie);
    ASSERT_TRUE(languages);
    EXPECT_EQ(languages->preferedStream, 1);
    ExpectEntries(languages->entries, {{0x19, "Russian"}, {0, "Director \"cut\""}});
}

// Without the .mss file the result is empty rather than an empty list; once it exists without
// audio_def, no track is preferred.
TEST_F(SideFile, WithoutAudioDefNothingIsPreferedAndWithoutFileNothingIsFound)
{
    // With the double extension, only ".avi" is replaced, so the side file must be "film.en.mss".
    const std::string movie = Write("film.en.avi", "");
    EXPECT_FALSE(ReadSideFileLanguages(movie));
    Write("film.en.mss", "[MSS]\nAudio_1=English\n");
    const auto languages = ReadSideFileLanguages(movie);
    ASSERT_TRUE(languages);
    EXPECT_EQ(languages->preferedStream, -1);
    ExpectEntries(languages->entries, {{0, "English"}});
}

// The last extension of the file name is replaced. A dot in a directory name does not count, so
// "/m.d/a" gets ".mss" appended.
TEST(SideFileName, ReplacesTheExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/m/a.avi", "/m/a.mss"}, {"/m.d/a", "/m.d/a.mss"}, {"a.b.mkv", "a.b.mss"}};
    for (const auto& [source, side] : cases) EXPECT_EQ(SideFileName(source), side);
}

// The lookup returns nullopt for an absent key, which differs from an empty value. A missing
// INFO/IAS2 is skipped, so IAS3 still appears in case two. An empty IAS2 ends the list, so "Three"
// is dropped in case three. INFO/ICAS is one-based: "2" gives index 1. ICAS with no streams counts
// as nothing found.
TEST(PropertyBag, ReadsDefaultTrackAndNumberedStreams)
{
    struct Case {
        std::map<std::string, std::u16string> bag;
        bool found;
        int32_t prefered;
        std::vector<std::pair<uint32_t, std::string>> entries;
    };
    const Case cases[] = {
        {{}, false, -1, {}},
        {{{"INFO/ICAS", u"2"}, {"INFO/IAS1", u"0x09"}, {"INFO/IAS3", u"Commentary"}},
         true,
         1,
         {{0x09, "English"}, {0, "Commentary"}}},
        {{{"INFO/IAS1", u"One"}, {"INFO/IAS2", u""}, {"INFO/IAS3", u"Three"}}, true, -1, {{0, "One"}}},
        {{{"INFO/ICAS", u"2"}}, false, -1, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& bag = cases[i].bag;
        // The lambda captures the case's map by reference, which stays valid for the single call
        // made within this iteration.
        const auto languages = PropertyBagLanguages([&](const std::string& name) -> std::optional<std::u16string> {
            const auto found = bag.find(name);
            return found == bag.end() ? std::nullopt : std::optional(found->second);
        });
        ASSERT_EQ(languages.has_value(), cases[i].found);
        if (!languages) continue;
        EXPECT_EQ(languages->preferedStream, cases[i].prefered);
        ExpectEntries(languages->entries, cases[i].entries);
    }
}

// Builds a 64-byte chunk with "strh" at offset 0, the four-character stream type at offset 8, and
// the 16-bit language little-endian at bytes 22 and 23; the other bytes stay zero.
std::vector<uint8_t> StreamHeader(const char* type, uint16_t language)
{
    std::vector<uint8_t> chunk(64, 0);
    std::copy_n("strh", 4, chunk.begin());
    std::copy_n(type, 4, chunk.begin() + 8);
    chunk[22] = uint8_t(language);
    chunk[23] = uint8_t(language >> 8);
    return chunk;
}

// After 100 filler bytes come four headers. The "vids" header is ignored despite its language, the
// "auds" header with language 0 makes no entry, and the other two are named in file order.
TEST(AviHeaders, AudioStreamHeadersWithALanguageMakeEntries)
{
    std::vector<uint8_t> file(100, 'x');
    for (const auto& [type, language] :
         {std::pair{"vids", uint16_t(0x19)}, {"auds", 0x419}, {"auds", 0}, {"auds", 0x09}}) {
        const auto chunk = StreamHeader(type, language);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    ExpectEntries(AviAudioStreamLanguages(file), {{0x419, "Russian"}, {0x09, "English"}});

    // The header starts 10 bytes before kAviLanguageScanBytes, so its language bytes lie beyond
    // that limit and no entry is expected.
    std::vector<uint8_t> late(kAviLanguageScanBytes - 10, 0);
    const auto chunk = StreamHeader("auds", 0x09);
    late.insert(late.end(), chunk.begin(), chunk.end());
    EXPECT_TRUE(AviAudioStreamLanguages(late).empty());
    EXPECT_TRUE(AviAudioStreamLanguages({}).empty());
}

// A nonzero LCID is named from the locale and the reported name is ignored. With LCID 0, "Ton:
// Deutsch" yields "Deutsch", "Stereo" is kept, and an empty name becomes "Unknown Language". The
// LCID passes through unchanged in every case.
TEST(StreamSelectEntries, LocaleNameReportedNameOrUnknown)
{
    struct Case {
        uint32_t lcid;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {0x409, "ignored", "English"},
        {0, "Ton: Deutsch", "Deutsch"},
        {0, "Stereo", "Stereo"},
        {0, "", "Unknown Language"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDCLanguageEntry entry = StreamSelectEntry(c.lcid, c.name);
        EXPECT_EQ(entry.languageId, c.lcid);
        EXPECT_EQ(Utf8(entry.text), c.text);
    }
}

// Loads the LAV splitter binary from ORBISK_FILTERS_DIR and the fixture from ORBISK_FIXTURES; the
// fixture's default track is its second audio track, hence index 1.
TEST(SplitterTrackInfo, MatroskaAudioTracksNameTheirLanguagesAndTheDefaultIsPrefered)
{
    ComPtr<IBaseFilter> splitter;
    ASSERT_EQ(LoadFilterFromFile(std::string(ORBISK_FILTERS_DIR) + "LAVSplitter.ax", CLSID_LAVSplitterSource, splitter),
              S_OK);
    ComPtr<IFilterGraph2> graph;
    ASSERT_EQ(CreateFilterGraph(graph.Put()), S_OK);
    graph->AddFilter(splitter.Get(), "LAV source");
    const std::string file = std::string(std::getenv("ORBISK_FIXTURES")) + "/tracks.mkv";
    ASSERT_EQ(splitter.As<IFileSourceFilter>()->Load(file, nullptr), S_OK);

    const TDCTrackLanguages languages = GraphTrackLanguages(*graph);
    EXPECT_EQ(languages.preferedStream, 1);
    ExpectEntries(languages.entries, {{0x19, "Russian [Русский]"}, {0x09, "English"}});
    // Takes the splitter out of the graph before both references are released at scope end.
    graph->RemoveFilter(splitter.Get());
}

// A fresh graph with no filters yields no entries and no preferred stream.
TEST(GraphLanguages, AGraphWithoutSplittersHasNone)
{
    ComPtr<IFilterGraph2> graph;
    ASSERT_EQ(CreateFilterGraph(graph.Put()), S_OK);
    const TDCTrackLanguages languages = GraphTrackLanguages(*graph);
    EXPECT_TRUE(languages.entries.empty());
    EXPECT_EQ(languages.preferedStream, -1);
}

}  // namespace
