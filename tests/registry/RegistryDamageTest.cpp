/*
 * Writes damaged bytes where a registry file should be and checks that opening it fails with a
 * message in both access modes, with the file's bytes unchanged. Each case in kDamage builds its
 * bytes in the test's scratch folder; TruncatedHive first writes a real store and then cuts it
 * short.
 */
#include "platform/registry/RegistryStore.h"

#include "tests/registry/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

namespace {

std::string RandomBytes(size_t count)
{
    // A fixed seed gives the same 20000 bytes on every run, so a failure repeats.
    std::mt19937 generator(42);
    std::string bytes(count, '\0');
    for (char& b : bytes) b = static_cast<char>(generator());
    return bytes;
}

// A real hive with a few pages, cut to the given share of its length.
std::string TruncatedHive(const ScratchFolder& folder, double share)
{
    const std::string file = folder.File("whole.db");
    {
        std::string error;
        auto store = RegistryStore::Open(file, &error);
        EXPECT_TRUE(store) << error;
        // 300 values with 32-character data make the file long enough that half of it, or its
        // first 4096 bytes, is only part of a store.
        for (int i = 0; store && i < 300; ++i)
            store->WriteString("Software\\Classes\\Orbisk.Video\\Breaks", "/media/clip" + std::to_string(i) + ".mkv",
                               std::string(32, '0'));
    }
    const std::string bytes = ReadBytes(file);
    return bytes.substr(0, static_cast<size_t>(bytes.size() * share));
}

struct DamageCase {
    const char* what;
    std::function<std::string(const ScratchFolder&)> make;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class RegistryDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(RegistryDamage, OpenFailsWithAReasonAndLeavesTheFileAsItWas)
{
    ScratchFolder folder;
    const std::string file = folder.File("registry.db");
    const std::string damaged = GetParam().make(folder);
    ASSERT_FALSE(damaged.empty());
    WriteBytes(file, damaged);

    // Read-write first: it leaves no side files behind (a read-only connection cannot remove them).
    for (auto access : {RegistryStore::Access::ReadWrite, RegistryStore::Access::ReadOnly}) {
        std::string error;
        EXPECT_FALSE(RegistryStore::Open(file, &error, access));
        EXPECT_FALSE(error.empty());
        // The bytes must match exactly after each attempt, whichever access mode was used.
        EXPECT_EQ(ReadBytes(file), damaged);
        if (access == RegistryStore::Access::ReadWrite) {
            EXPECT_FALSE(std::filesystem::exists(file + "-wal"));
            EXPECT_FALSE(std::filesystem::exists(file + "-shm"));
        }
    }
}

const DamageCase kDamage[] = {
    {"RandomBytes", [](const ScratchFolder&) { return RandomBytes(20000); }},
    {"Text", [](const ScratchFolder&) { return std::string("[Orbisk]\nVolume=100\n"); }},
    {"TruncatedToHalf", [](const ScratchFolder& f) { return TruncatedHive(f, 0.5); }},
    {"TruncatedToTheFirstPage", [](const ScratchFolder& f) { return TruncatedHive(f, 1.0).substr(0, 4096); }},
};

// The last argument names each instance after its what field.
INSTANTIATE_TEST_SUITE_P(Files, RegistryDamage, testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
