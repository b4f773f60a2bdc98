/*
 * Checks reading and writing of the integer settings across restarts, each restart being a fresh
 * child. The table gives each setting's key, the value start-up puts in before reading, and a
 * value to store; ReadWindowPos, which reads two values at once, has its own cases.
 */
#include "app/settings/Settings.h"

#include "tests/settings/SettingsChild.h"

#include <filesystem>

namespace {

// One stored integer setting as the tests drive it.
struct Setting {
    const char* name;
    SettingsKey key;
    int32_t startDefault;  // what start-up puts in before reading
    int32_t changed;       // a value the user may store
};

// Changed values include 0, the default itself (EQ3) and the ends 1 and 200 of the equaliser
// values used here.
const Setting kSettings[] = {
    {"Language", SettingsKey::Video, 0, 2},  {"Fill", SettingsKey::Video, 0, 3},
    {"StayOnTop", SettingsKey::Video, 0, 1}, {"HQ", SettingsKey::Video, 0, 1},
    {"EQ0", SettingsKey::Audio, 100, 0},     {"EQ1", SettingsKey::Audio, 100, 200},
    {"EQ2", SettingsKey::Audio, 100, 37},    {"EQ3", SettingsKey::Audio, 100, 100},
    {"EQ4", SettingsKey::Audio, 100, 150},   {"EQ5", SettingsKey::Audio, 100, 1},
    {"EQ6", SettingsKey::Audio, 100, 199},   {"EQ7", SettingsKey::Audio, 100, 99},
    {"EQ8", SettingsKey::Audio, 100, 101},   {"EQ9", SettingsKey::Audio, 100, 50},
    {"EQON", SettingsKey::Audio, 0, 1},      {"Volume", SettingsKey::Audio, 100, 1},
    {"AMP", SettingsKey::Audio, 0, 1},
};

// Maps the enum to the hive key so stored values can be checked directly.
const char* KeyOf(SettingsKey key) { return key == SettingsKey::Video ? kVideoKey : kAudioKey; }

TEST_F(SettingsTest, FirstStartOnAnEmptyFolderKeepsEveryDefault)
{
    const std::string errors = InChild([] {
        for (const auto& s : kSettings) {
            int32_t value = s.startDefault;
            // A missing value leaves the caller's default untouched.
            EXPECT_FALSE(ReadSetting(s.name, s.key, value)) << s.name;  // the key is not there yet
            EXPECT_EQ(value, s.startDefault) << s.name;
        }
        int32_t x = 5, y = 5;
        EXPECT_FALSE(ReadWindowPos(x, y));
        // Even on failure both coordinates are set to zero, not left at 5.
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(TakeResumePoint("/media/clip.mkv"), 0);
    });
    EXPECT_EQ(errors, "");
    // The hive file is created on a first start, although nothing was written.
    EXPECT_TRUE(std::filesystem::exists(HiveFile()));
}

TEST_F(SettingsTest, WrittenSettingsAreReadAfterARestart)
{
    InChild([] {
        for (const auto& s : kSettings) WriteSetting(s.name, s.changed, s.key);
    });
    InChild([] {
        for (const auto& s : kSettings) {
            int32_t value = s.startDefault;
            // The result is whether the stored value is nonzero: EQ0 is stored as 0, so the read
            // gives false yet still sets the value to 0.
            EXPECT_EQ(ReadSetting(s.name, s.key, value), s.changed != 0) << s.name;
            EXPECT_EQ(value, s.changed) << s.name;
        }
    });
    // Each value went to its own key as a 32-bit integer, and only there.
    auto hive = Hive();
    for (const auto& s : kSettings) {
        // The other key must not hold the name, so no setting is written to both.
        const SettingsKey other = s.key == SettingsKey::Video ? SettingsKey::Audio : SettingsKey::Video;
        EXPECT_EQ(hive->TypeOf(KeyOf(s.key), s.name), ValueType::Integer) << s.name;
        EXPECT_EQ(hive->TypeOf(KeyOf(other), s.name), std::nullopt) << s.name;
    }
}

TEST_F(SettingsTest, AMissingOrMistypedValueInAnExistingKeyKeepsTheDefault)
{
    auto hive = Hive();
    hive->WriteString(kAudioKey, "Volume", "50");
    hive->WriteInteger(kAudioKey, "EQON", 0);
    hive.reset();
    InChild([] {
        const struct {
            const char* name;
            int32_t start;
            bool result;
            int32_t after;
        } cases[] = {
            {"Volume", 100, true, 100},  // a string where an integer belongs
            {"AMP", 0, false, 0},        // missing
            {"EQ4", 100, true, 100},     // missing
            {"EQON", 1, false, 0},       // stored 0 replaces the default
        };
        for (const auto& c : cases) {
            int32_t value = c.start;
            EXPECT_EQ(ReadSetting(c.name, SettingsKey::Audio, value), c.result) << c.name;
            EXPECT_EQ(value, c.after) << c.name;
        }
    });
}

TEST_F(SettingsTest, ReadWindowPosTakesLastXAndLastYOfTheVideoKey)
{
    const struct {
        const char* what;
        std::optional<int32_t> lastX, lastY;
        int32_t x, y;
        bool stored;
    } cases[] = {
        {"both", 100, 200, 100, 200, true},    {"only LastX", 30, {}, 30, 0, true},
        {"only LastY", {}, -40, 0, -40, true}, {"zero sum", -100, 100, -100, 100, false},
        {"both zero", 0, 0, 0, 0, false},      {"neither", {}, {}, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto hive = Hive();
        // Deleted and made again so only this case's values are in the key.
        hive->DeleteKey(kVideoKey);
        hive->CreateKey(kVideoKey);
        if (c.lastX) hive->WriteInteger(kVideoKey, "LastX", *c.lastX);
        if (c.lastY) hive->WriteInteger(kVideoKey, "LastY", *c.lastY);
        hive.reset();
        InChild([&] {
            // 7 is never expected, so each case proves both outputs are written, a missing
            // coordinate as 0.
            int32_t x = 7, y = 7;
            EXPECT_EQ(ReadWindowPos(x, y), c.stored);
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        });
    }
}

}  // namespace
