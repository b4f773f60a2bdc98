/*
 * Checks how resume points go to and from the hive: saved as 32 upper-case hex digits in a string
 * value, looked up by the exact path text, and removed once taken. The last test shows which
 * stored texts convert and that only a converted nonzero value is removed.
 */
#include "app/settings/Settings.h"

#include "tests/settings/SettingsChild.h"

namespace {

// A path with a space, used both as the value name and as the lookup text.
const std::string kClip = "/media/Holiday Clip.mkv";

TEST_F(SettingsTest, AResumePointIsStoredAsHexTakenOnceAndThenGone)
{
    InChild([] { SaveResumePoint(kClip, 1234); });
    // 1234 is 0x4D2, padded with zeros to 32 digits.
    EXPECT_EQ(Hive()->ReadString(kResumeKey, kClip), "000000000000000000000000000004D2");
    EXPECT_EQ(Hive()->TypeOf(kResumeKey, kClip), ValueType::String);
    InChild([] {
        // The same file under other text is not found: the lookup does not normalise paths.
        EXPECT_EQ(TakeResumePoint("/media/./Holiday Clip.mkv"), 0);  // another path text
        EXPECT_EQ(TakeResumePoint(kClip), 1234);
        // The first take removed the value, so a second take finds nothing.
        EXPECT_EQ(TakeResumePoint(kClip), 0);
    });
    EXPECT_EQ(Hive()->ReadString(kResumeKey, kClip), std::nullopt);
}

TEST_F(SettingsTest, ResumePointsAreWrittenAsThirtyTwoUpperCaseHexDigits)
{
    const struct {
        int64_t position;
        const char* text;
    } cases[] = {
        {0, "00000000000000000000000000000000"},
        {1, "00000000000000000000000000000001"},
        {3600000, "0000000000000000000000000036EE80"},
        {0x7FFFFFFF, "0000000000000000000000007FFFFFFF"},
        {0x123456789AB, "000000000000000000000123456789AB"},
    };
    InChild([&] {
        // Each position gets its own value name from its decimal text, so the cases cannot
        // overwrite each other.
        for (const auto& c : cases) SaveResumePoint("/m/" + std::to_string(c.position), c.position);
    });
    auto hive = Hive();
    // E.g. 3600000 is 0x36EE80, and 0x123456789AB needs more than 32 bits yet is written in full.
    for (const auto& c : cases) EXPECT_EQ(hive->ReadString(kResumeKey, "/m/" + std::to_string(c.position)), c.text);
}

// What a stored text is taken as, and whether it stays stored.
TEST_F(SettingsTest, AStoredTextIsTakenAsAHexadecimal32BitInteger)
{
    const struct {
        const char* text;
        int64_t taken;
        bool stays;
    } cases[] = {
        {"000000000000000000000000000004D2", 1234, false},
        {"00000000000000000000000000000000", 0, true},
        {"4d2", 1234, false},
        {"7FFFFFFF", 0x7FFFFFFF, false},
        {"FFFFFFFF", -1, false},        // 32 bits taken as signed
        {"0000000100000000", 0, true},  // more than 32 bits does not convert
        {"1234 ms", 0, true},
        {"$4D2", 0, true},
        {"-4D2", 0, true},
        {"", 0, true},
    };
    auto hive = Hive();
    for (const auto& c : cases) hive->WriteString(kResumeKey, std::string("/m/") + c.text, c.text);
    hive->WriteInteger(kResumeKey, "/m/integer", 1234);  // not a string: no resume point
    hive.reset();
    InChild([&] {
        for (const auto& c : cases) EXPECT_EQ(TakeResumePoint(std::string("/m/") + c.text), c.taken) << c.text;
        EXPECT_EQ(TakeResumePoint("/m/integer"), 0);
    });
    hive = Hive();
    for (const auto& c : cases)
        EXPECT_EQ(hive->ReadString(kResumeKey, std::string("/m/") + c.text).has_value(), c.stays) << c.text;
    EXPECT_EQ(hive->ReadInteger(kResumeKey, "/m/integer"), 1234);
}

}  // namespace
