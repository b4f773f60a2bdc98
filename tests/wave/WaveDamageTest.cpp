#include "WaveTestFiles.h"
#include "audio/WaveError.h"
#include "audio/WaveReader.h"

#include <random>

namespace {

const char* const kSources[] = {
    "valid/stereo_pcm_16_44100.wav",
    "valid/extensible_stereo_float_32_44100.wav",
    "valid/with_smpl_chunk_before_data_chunk.wav",
    "valid/mono_pcm_16_44100_junk_chunk_with_padding_byte.wav",
};

std::vector<uint8_t> Source(const char* name) { return FileBytes(std::string(ORBISK_WAVE_TESTDATA) + "/" + name); }

// Reads the bytes in both modes; a failure must be the reader's own, never a crash or a stray
// exception, and whatever is read must be whole frames taken from the file.
void ReadOrRefuse(std::span<const uint8_t> bytes)
{
    for (TWaveReadMode mode : {TWaveReadMode::Strict, TWaveReadMode::Tolerant}) {
        try {
            const TWaveAudio audio = ParseWave(bytes, mode);
            ASSERT_NE(audio.Format.BytesPerFrame(), 0u);
            ASSERT_EQ(audio.Samples.size() % audio.Format.BytesPerFrame(), 0u);
            ASSERT_LE(audio.Samples.size(), bytes.size());
        } catch (const TWaveError& e) {
            ASSERT_NE(e.Kind(), TWaveErrorKind::Io) << e.what();
        }
    }
}

class DamagedWave : public testing::TestWithParam<const char*> {};

TEST_P(DamagedWave, EveryPrefixIsReadOrRefused)
{
    const std::vector<uint8_t> file = Source(GetParam());
    for (size_t size = 0; size <= file.size(); ++size) {
        ReadOrRefuse(std::span(file).first(size));
        if (HasFatalFailure()) FAIL() << "prefix of " << size << " bytes";
    }
}

TEST_P(DamagedWave, CorruptedHeadersAreReadOrRefused)
{
    const std::vector<uint8_t> original = Source(GetParam());
    std::mt19937 random(12345);
    const size_t headerBytes = std::min<size_t>(original.size(), 128);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> file = original;
        for (int flips = 1 + int(random() % 4); flips > 0; --flips) file[random() % headerBytes] = uint8_t(random());
        ReadOrRefuse(file);
        if (HasFatalFailure()) FAIL() << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, DamagedWave, testing::ValuesIn(kSources));

// A recorder that stopped before fixing up its sizes leaves the largest size in the data chunk.
TEST(DamagedWave, UnfinishedRecordingIsReadToTheEndOnlyWhenTolerated)
{
    std::vector<uint8_t> file = Source(kSources[0]);
    constexpr size_t kDataSizeAt = 40, kDataAt = 44;
    std::fill_n(file.begin() + kDataSizeAt, 4, uint8_t(0xFF));
    file.resize(file.size() - 3);  // and the last frame incomplete

    EXPECT_THROW(ParseWave(file, TWaveReadMode::Strict), TWaveError);
    const TWaveAudio audio = ParseWave(file, TWaveReadMode::Tolerant);
    EXPECT_EQ(audio.Samples.size(), (file.size() - kDataAt) / 4 * 4);
    EXPECT_TRUE(std::equal(audio.Samples.begin(), audio.Samples.end(), file.begin() + kDataAt));
}

}  // namespace
