/*
 * Checks every fixture file under the valid, invalid and unsupported folders in both read modes.
 * For valid files, the format spelled in the file name is checked against what the reader reports,
 * as are the frame count (with a table of exceptions) and the sign pattern of a square wave in
 * every channel. Invalid files must be refused as malformed, except for listed ones the tolerant
 * mode reads. Unsupported files must be read as whole frames or refused with a non-input error.
 */
#include "WaveTestFiles.h"
#include "audio/WaveError.h"
#include "audio/WaveReader.h"
#include "audio/dspSampleBytes.h"
#include "audio/dspUtils.h"

#include <map>
#include <optional>
#include <span>
#include <sstream>

namespace {

// The frame count of every fixture not listed in kUnusualLengths.
constexpr size_t kFixtureFrames = 2240;
constexpr size_t kSquarePeriod = 8;  // the files carry a square wave: 4 frames low, 4 high

// What a file name such as "extensible_tri_pcm_24_44100" says about its format.
struct TNamedFormat {
    uint16_t Channels;
    bool Float;
    int Bits;
    bool Extensible;
};

std::vector<std::string> Words(const std::string& name)
{
    std::vector<std::string> words;
    std::istringstream in(name);
    // Splitting on '_' turns "mono_pcm_16_44100" into mono, pcm, 16 and 44100.
    for (std::string word; std::getline(in, word, '_');) words.push_back(word);
    return words;
}

// "extensible_tri_pcm_24_44100" loses its first word and yields 3 channels, PCM, 24 bits and
// extensible. Words after the rate are ignored, so "mono_pcm_8_44100_with_padding_byte" still
// parses. Names with fewer than four remaining words, or with an unknown layout or kind, give no
// format.
std::optional<TNamedFormat> FormatFromName(const std::string& name)
{
    std::vector<std::string> words = Words(name);
    const bool extensible = !words.empty() && words.front() == "extensible";
    if (extensible) words.erase(words.begin());
    if (words.size() < 4 || words[3] != "44100") return std::nullopt;
    const std::map<std::string, uint16_t> layouts = {{"mono", 1}, {"stereo", 2}, {"tri", 3}, {"20", 20}};
    const auto layout = layouts.find(words[0]);
    if (layout == layouts.end() || (words[1] != "pcm" && words[1] != "float")) return std::nullopt;
    return TNamedFormat{layout->second, words[1] == "float", std::stoi(words[2]), extensible};
}

// Sign of a sample around the format's silence.
int SignOf(const uint8_t* sample, TDCSampleFormat format)
{
    double value = 0;
    switch (format) {
    // 8-bit samples are unsigned and centred on 128.
    case TDCSampleFormat::Unsigned8: value = double(*sample) - 128; break;
    case TDCSampleFormat::Signed16: value = LoadSample<int16_t>(sample); break;
    case TDCSampleFormat::Signed24: value = ReadInt24(sample); break;
    case TDCSampleFormat::Signed32: value = LoadSample<int32_t>(sample); break;
    case TDCSampleFormat::Float32: value = LoadSample<float>(sample); break;
    case TDCSampleFormat::Unsupported: break;
    }
    // Yields -1, 0 or 1. An unsupported format stays 0 and so never matches the square wave's ±1.
    return (value > 0) - (value < 0);
}

void ExpectSquareWave(const TWaveAudio& audio)
{
    const size_t sampleBytes = size_t(BytesPerSample(audio.Format.Sample));
    for (size_t frame = 0; frame < audio.Frames(); ++frame) {
        // Frames 0 to 3 of each period of 8 must be negative and frames 4 to 7 positive, in every
        // channel.
        const int expected = frame % kSquarePeriod < kSquarePeriod / 2 ? -1 : 1;
        const uint8_t* first = audio.Samples.data() + frame * audio.Format.BytesPerFrame();
        for (size_t channel = 0; channel < audio.Format.Channels; ++channel)
            ASSERT_EQ(SignOf(first + channel * sampleBytes, audio.Format.Sample), expected)
                << "frame " << frame << " channel " << channel;
    }
}

// The valid files whose data chunk holds other than the usual number of frames.
struct TFrameCount {
    const char* Name;
    size_t Frames;
};
// Padded files hold one extra frame: 2241.
constexpr TFrameCount kUnusualLengths[] = {
    {"no_samples", 0},
    {"mono_pcm_8_44100_with_padding_byte", kFixtureFrames + 1},
    {"with_smpl_chunk_after_data_chunk_and_data_chunk_has_padding_byte", kFixtureFrames + 1},
};

// Linear search by exact name; returns null when the name is absent.
const TFrameCount* Find(std::span<const TFrameCount> table, const std::string& name)
{
    for (const TFrameCount& entry : table)
        if (name == entry.Name) return &entry;
    return nullptr;
}

size_t ExpectedFrames(const std::string& name)
{
    const TFrameCount* unusual = Find(kUnusualLengths, name);
    return unusual ? unusual->Frames : kFixtureFrames;
}

class ValidWaveFile : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(ValidWaveFile, IsReadInBothModesOrRefusedAsUnsupported)
{
    const std::string name = GetParam().stem().string();
    const std::optional<TNamedFormat> named = FormatFromName(name);
    for (TWaveReadMode mode : {TWaveReadMode::Strict, TWaveReadMode::Tolerant}) {
        // A file named as 64-bit float must be refused as unsupported in both modes, and nothing
        // more is checked for it.
        if (named && named->Float && named->Bits == 64) {
            try {
                ReadWaveFile(GetParam(), mode);
                ADD_FAILURE() << "64-bit float was read";
            } catch (const TWaveError& e) {
                EXPECT_EQ(e.Kind(), TWaveErrorKind::Unsupported) << e.what();
            }
            continue;
        }
        // Files whose names give no format are still checked for rate, frame count and the square
        // wave.
        const TWaveAudio audio = ReadWaveFile(GetParam(), mode);
        EXPECT_EQ(audio.Format.SampleRate, 44100u);
        EXPECT_EQ(audio.Frames(), ExpectedFrames(name));
        if (named) {
            EXPECT_EQ(audio.Format.Channels, named->Channels);
            EXPECT_EQ(audio.Format.Sample, SampleFormatOf(named->Bits, named->Float));
            EXPECT_EQ(audio.Format.Extensible, named->Extensible);
        }
        ExpectSquareWave(audio);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ValidWaveFile, testing::ValuesIn(WaveTestFiles("valid")), TestNameOf);

// Files the tolerant mode reads although they break the format's rules.
constexpr TFrameCount kTolerated[] = {
    {"data_chunk_truncated", kFixtureFrames},  // declares 100000 bytes
    {"format_chunk_after_data_chunk", kFixtureFrames},
};

// A successful read is a failure, and so is a refusal of any kind other than malformed.
void ExpectMalformed(const std::filesystem::path& path, TWaveReadMode mode)
{
    try {
        ReadWaveFile(path, mode);
        ADD_FAILURE() << "was read";
    } catch (const TWaveError& e) {
        EXPECT_EQ(e.Kind(), TWaveErrorKind::Malformed) << e.what();
    }
}

class InvalidWaveFile : public testing::TestWithParam<std::filesystem::path> {};

// Strict mode always refuses. Tolerant mode refuses too unless the file is listed in kTolerated,
// in which case it must read the listed frame count as a square wave.
TEST_P(InvalidWaveFile, IsRefusedAsMalformed)
{
    ExpectMalformed(GetParam(), TWaveReadMode::Strict);
    const TFrameCount* tolerated = Find(kTolerated, GetParam().stem().string());
    if (!tolerated) {
        ExpectMalformed(GetParam(), TWaveReadMode::Tolerant);
        return;
    }
    const TWaveAudio audio = ReadWaveFile(GetParam(), TWaveReadMode::Tolerant);
    EXPECT_EQ(audio.Frames(), tolerated->Frames);
    ExpectSquareWave(audio);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, InvalidWaveFile, testing::ValuesIn(WaveTestFiles("invalid")), TestNameOf);

class UnsupportedWaveFile : public testing::TestWithParam<std::filesystem::path> {};

// Either outcome passes, provided a read holds whole frames and a refusal is not an input error.
TEST_P(UnsupportedWaveFile, IsReadOrRefusedCleanly)
{
    for (TWaveReadMode mode : {TWaveReadMode::Strict, TWaveReadMode::Tolerant}) {
        try {
            const TWaveAudio audio = ReadWaveFile(GetParam(), mode);
            EXPECT_EQ(audio.Samples.size() % audio.Format.BytesPerFrame(), 0u);
        } catch (const TWaveError& e) {
            EXPECT_NE(e.Kind(), TWaveErrorKind::Io) << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, UnsupportedWaveFile, testing::ValuesIn(WaveTestFiles("unsupported")), TestNameOf);

// A path that does not exist must fail as an input error.
TEST(WaveFile, MissingFileIsAnInputError)
{
    try {
        ReadWaveFile(std::string(ORBISK_WAVE_TESTDATA) + "/no such file.wav");
        ADD_FAILURE() << "was read";
    } catch (const TWaveError& e) {
        EXPECT_EQ(e.Kind(), TWaveErrorKind::Io);
    }
}

}  // namespace
