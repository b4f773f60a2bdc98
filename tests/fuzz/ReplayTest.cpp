// Replays inputs through one fuzz harness, as a normal test: the committed ones of corpus/<name>/
// (seeds and every input that once made the harness fail) and, for media harnesses, the small
// media fixtures the fuzzer starts from. A failure is a crash or a sanitizer report.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Media fixtures up to this size: the short clips, not the long or high-definition ones.
constexpr std::uintmax_t kMaxFixtureBytes = 256 << 10;

int ReplayFolder(const std::filesystem::path& folder, std::uintmax_t maxBytes)
{
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.file_size() > maxBytes) continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++replayed;
    }
    return replayed;
}

// Media harnesses start from the fixtures, which are made at test time, never committed: their
// folder holds only inputs that once failed, and may not be there.
TEST(FuzzReplay, CommittedInputs)
{
    if (!std::filesystem::exists(ORBISK_FUZZ_CORPUS)) GTEST_SKIP() << "no committed inputs";
    EXPECT_GT(ReplayFolder(ORBISK_FUZZ_CORPUS, UINTMAX_MAX), 0);
}

#ifdef ORBISK_FUZZ_MEDIA
TEST(FuzzReplay, SmallMediaFixtures) { EXPECT_GT(ReplayFolder(std::getenv("ORBISK_FIXTURES"), kMaxFixtureBytes), 0); }
#endif

}  // namespace
