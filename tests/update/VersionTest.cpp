// Versions: reading the reply's first line, comparing as numbers, writing them back.
#include "integration/update/ProgramVersion.h"

#include "VersionPrinter.h"

#include <gtest/gtest.h>

namespace {

// A reply text and the version ParseVersion must read from it.
struct ParseCase {
    const char* text;
    ProgramVersion expected;
    // Prints only the quoted text, so each case is easy to find in the output.
    friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

class ParseVersionTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseVersionTest, ReadsFourNumbers)
{
    const ParseCase& c = GetParam();
    const ProgramVersion parsed = ParseVersion(QString::fromUtf8(c.text));
    EXPECT_EQ(parsed, c.expected) << "text: \"" << c.text << "\"";
}

// Each dot-separated part gives its leading digits after an optional sign, or 0 when there are
// none, kept to 16 bits: -1 gives 65535, 65537 gives 1, and 70000 gives 70000 - 65536 = 4464. A
// part starting with a letter reads as 0, and missing parts are 0.
INSTANTIATE_TEST_SUITE_P(Texts, ParseVersionTest,
                         testing::Values(ParseCase{"3.4.5.7", {3, 4, 5, 7}}, ParseCase{"3.10.0.0", {3, 10, 0, 0}},
                                         ParseCase{"", {0, 0, 0, 0}}, ParseCase{"3.4", {3, 4, 0, 0}},
                                         ParseCase{"1.2.3.4.5", {1, 2, 3, 4}},  // the fourth part is "4.5"
                                         ParseCase{"3.4.5.7 and the rest",
                                                   {3, 4, 5, 7}},  // digits up to the first other character
                                         ParseCase{"+5.-1.x.7b", {5, 65535, 0, 7}},      // signs; no digits gives 0
                                         ParseCase{"65537.70000.1.1", {1, 4464, 1, 1}},  // the low 16 bits
                                         ParseCase{"v3.4.5.6", {0, 4, 5, 6}}, ParseCase{"...", {0, 0, 0, 0}},
                                         ParseCase{"Обновление 4.0", {0, 0, 0, 0}}));

TEST(ProgramVersion, ComparesNumbersNotTexts)
{
    // As text 3.10 would sort first; as numbers, 10 beats 9.
    EXPECT_LT(ParseVersion("3.9.9.9"), ParseVersion("3.10.0.0"));
    EXPECT_LT(ParseVersion("3.4.5.6"), ParseVersion("3.4.5.7"));
    // The first differing part decides, however large the later parts are.
    EXPECT_LT(ParseVersion("3.65535.65535.65535"), ParseVersion("4.0.0.0"));
    EXPECT_LT(ParseVersion("3.4.5.65535"), ParseVersion("3.4.6.0"));
    EXPECT_EQ(ParseVersion("3.4.5.7"), ParseVersion("3.4.5.7"));
    EXPECT_FALSE(ParseVersion("3.4.5.7") < ParseVersion("3.4.5.7"));
}

TEST(ProgramVersion, FormatsAsFourDecimals)
{
    EXPECT_EQ(FormatVersion({3, 4, 5, 6}), "3.4.5.6");
    EXPECT_EQ(FormatVersion({0, 0, 0, 0}), "0.0.0.0");
    EXPECT_EQ(FormatVersion({65535, 10, 0, 1}), "65535.10.0.1");
    // Formatting and then parsing gives back the same version.
    EXPECT_EQ(ParseVersion(FormatVersion({1, 22, 333, 4444})), (ProgramVersion{1, 22, 333, 4444}));
}

TEST(ProgramVersion, OwnVersionIsTheBuildsVersion)
{
    // ORBISK_VERSION is a text macro; the running program reports what it parses to, and that is
    // never all zeros.
    EXPECT_EQ(GetOwnVersion(), ParseVersion(ORBISK_VERSION));
    EXPECT_NE(GetOwnVersion(), ProgramVersion{});
}

}  // namespace
