/*
 * Checks that an unreadable hive, or a settings folder that cannot be made, leaves the player
 * running on defaults. Each case runs every setting operation in a child and expects exactly one
 * line on standard error, naming the hive file, while the file on disk keeps its bytes.
 */
#include "app/settings/Settings.h"
#include "app/settings/VendorSiteSetting.h"

#include "engine/VendorSite.h"
#include "tests/settings/SettingsChild.h"

#include <algorithm>
#include <filesystem>

namespace {

// Every operation once or more; reads must keep the caller's defaults and writes go nowhere.
void UseEverySetting()
{
    int32_t volume = 100;
    EXPECT_FALSE(ReadSetting("Volume", SettingsKey::Audio, volume));
    EXPECT_EQ(volume, 100);
    // A write followed by a read that still fails shows the write was not kept anywhere.
    WriteSetting("Volume", 40, SettingsKey::Audio);
    volume = 100;
    EXPECT_FALSE(ReadSetting("Volume", SettingsKey::Audio, volume));
    EXPECT_EQ(volume, 100);
    int32_t x = 3, y = 4;
    EXPECT_FALSE(ReadWindowPos(x, y));
    // The given 3 and 4 are replaced: only their sum is checked, and it must be zero.
    EXPECT_EQ(x + y, 0);
    SaveResumePoint("/media/clip.mkv", 1234);
    EXPECT_EQ(TakeResumePoint("/media/clip.mkv"), 0);
    const std::string site = VendorSiteUrl();
    ApplyStoredVendorSite();
    // Applying stored settings must leave the built-in site as it was.
    EXPECT_EQ(VendorSiteUrl(), site);
}

// Counts newlines, so a last line with no newline is not counted.
size_t Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// A case name and a function that builds the file's bytes when the test runs.
struct BadHive {
    const char* what;
    std::string (*make)();
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadHive& c, std::ostream* os) { *os << c.what; }

class SettingsOnABadHive : public SettingsTest, public testing::WithParamInterface<BadHive> {};

TEST_P(SettingsOnABadHive, RunOnDefaultsWithOneWarningAndLeaveTheFileAlone)
{
    // The bytes are kept to compare with the file after the child has run.
    const std::string bytes = GetParam().make();
    // The hive file lives in ConfigDir, which may not exist yet in a fresh scratch folder.
    std::filesystem::create_directories(ConfigDir());
    WriteBytes(HiveFile(), bytes);
    const std::string errors = InChild(UseEverySetting);
    EXPECT_EQ(Lines(errors), 1u) << errors;
    EXPECT_NE(errors.find("settings cannot be read"), std::string::npos) << errors;
    EXPECT_NE(errors.find(HiveFile()), std::string::npos) << errors;
    // Byte for byte the same: the bad file was neither repaired nor replaced.
    EXPECT_EQ(ReadBytes(HiveFile()), bytes);
}

// A hive cut after its first page: its header promises pages that are not there.
std::string TruncatedHive()
{
    ScratchFolder folder;
    const std::string file = folder.File("whole.db");
    {
        std::string error;
        auto store = RegistryStore::Open(file, &error);
        // 300 values so that the whole file needs more than the first 4096-byte page.
        for (int i = 0; store && i < 300; ++i)
            store->WriteInteger("Software\\Classes\\Orbisk.Audio", "V" + std::to_string(i), i);
    }
    return ReadBytes(file).substr(0, 4096);
}

std::string NoiseBytes()
{
    std::string bytes;
    // 8192 bytes from a fixed formula, so every run writes the same file.
    for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsOnABadHive,
                         testing::Values(BadHive{"RandomBytes", NoiseBytes}, BadHive{"Truncated", TruncatedHive}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SettingsTest, AFolderThatCannotBeMadeRunsOnDefaultsWithOneWarning)
{
    // A plain file stands where a parent folder must be, so the settings folder cannot be created.
    WriteBytes(folder_.File("plain-file"), "not a folder");
    const std::string configDir = folder_.File("plain-file/orbisk");
    // RunInChild directly, since InChild would point the child at ConfigDir instead.
    const ChildResult result = RunInChild(folder_.File("stderr.txt"), [&] {
        setenv("ORBISK_CONFIG_DIR", configDir.c_str(), 1);
        UseEverySetting();
    });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Lines(result.standardError), 1u) << result.standardError;
    // The warning names the hive path the player would have used.
    EXPECT_NE(result.standardError.find(configDir + "/registry.db"), std::string::npos) << result.standardError;
}

}  // namespace
