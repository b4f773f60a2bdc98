/*
 * Writes random bytes in each sample format, channel count and header style to a temporary file.
 * The test checks the format tag at byte 20 and an even file length, then reads the file back
 * strictly and expects identical format and samples. Every valid fixture that strict reading
 * accepts is also rewritten and read back. The writer must refuse samples that end inside a frame
 * as malformed, and an unwritable path as an output error.
 */
#include "WaveTestFiles.h"
#include "audio/WaveError.h"
#include "audio/WaveLayout.h"
#include "audio/WaveReader.h"
#include "audio/WaveWriter.h"
#include "audio/dspSampleBytes.h"

#include <random>

#include <unistd.h>

namespace {

struct TRoundTripCase {
    TDCSampleFormat Sample;
    uint16_t Channels;
    bool Extensible;
    size_t Frames;
    // The 16-bit format tag the writer must store at byte offset 20 of the file.
    uint16_t ExpectedTag;
};

std::ostream& operator<<(std::ostream& out, const TRoundTripCase& c)
{
    return out << int(c.Sample) << " x" << c.Channels << (c.Extensible ? " extensible " : " plain ") << c.Frames;
}

// Data sizes are frames times channels times sample bytes: 1001*1 = 1001 and 999*3 = 2997 are odd,
// while 999*6*2 = 11988 is even.
constexpr TRoundTripCase kCases[] = {
    {TDCSampleFormat::Unsigned8, 1, false, 1001, WAVE_FORMAT_PCM},  // odd data size: padded
    {TDCSampleFormat::Unsigned8, 2, true, 1000, WAVE_FORMAT_EXTENSIBLE},
    {TDCSampleFormat::Signed16, 2, false, 1000, WAVE_FORMAT_PCM},
    {TDCSampleFormat::Signed16, 6, true, 999, WAVE_FORMAT_EXTENSIBLE},
    {TDCSampleFormat::Signed24, 1, false, 999, WAVE_FORMAT_PCM},  // odd data size: padded
    {TDCSampleFormat::Signed24, 3, true, 1000, WAVE_FORMAT_EXTENSIBLE},
    {TDCSampleFormat::Signed32, 2, false, 1000, WAVE_FORMAT_PCM},
    {TDCSampleFormat::Signed32, 8, true, 500, WAVE_FORMAT_EXTENSIBLE},
    {TDCSampleFormat::Float32, 2, false, 1000, WAVE_FORMAT_IEEE_FLOAT},
    {TDCSampleFormat::Float32, 1, true, 1000, WAVE_FORMAT_EXTENSIBLE},
    {TDCSampleFormat::Float32, 2, false, 0, WAVE_FORMAT_IEEE_FLOAT},
};

// One file per test case and process, since CTest runs the cases side by side.
std::string TempWavePath()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised names such as "Formats/WaveRoundTrip" and "ReadsBackWhatWasWritten/0" contain
    // '/', which would otherwise act as a path separator.
    std::replace(name.begin(), name.end(), '/', '_');
    return testing::TempDir() + "orbisk_" + std::to_string(getpid()) + "_" + name + ".wav";
}

TWaveAudio MakeAudio(const TRoundTripCase& c)
{
    TWaveAudio audio;
    audio.Format.Sample = c.Sample;
    audio.Format.Channels = c.Channels;
    audio.Format.SampleRate = 48000;
    audio.Format.Extensible = c.Extensible;
    audio.Format.ValidBits = audio.Format.ContainerBits();
    // The mask sets the lowest Channels bits: 6 channels give 0x3F.
    audio.Format.ChannelMask = c.Extensible ? (1u << c.Channels) - 1 : 0;
    audio.Samples.resize(c.Frames * audio.Format.BytesPerFrame());
    // The seed depends only on channels and sample format, so each case's bytes are the same on
    // every run.
    std::mt19937 random(c.Channels * 7919 + unsigned(c.Sample));
    for (uint8_t& byte : audio.Samples) byte = uint8_t(random());
    return audio;
}

class WaveRoundTrip : public testing::TestWithParam<TRoundTripCase> {};

TEST_P(WaveRoundTrip, ReadsBackWhatWasWritten)
{
    const TWaveAudio written = MakeAudio(GetParam());
    const std::string path = TempWavePath();
    WriteWaveFile(path, written);

    const std::vector<uint8_t> bytes = FileBytes(path);
    // At least 22 bytes are needed before the 2-byte tag at offset 20 can be read.
    ASSERT_GE(bytes.size(), 22u);
    EXPECT_EQ(LoadSample<uint16_t>(bytes.data() + 20), GetParam().ExpectedTag);
    EXPECT_EQ(bytes.size() % 2, 0u);

    const TWaveAudio read = ReadWaveFile(path, TWaveReadMode::Strict);
    EXPECT_EQ(read.Format, written.Format);
    EXPECT_EQ(read.Samples, written.Samples);
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Formats, WaveRoundTrip, testing::ValuesIn(kCases));

class FixtureRoundTrip : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(FixtureRoundTrip, WritesTheFormatItRead)
{
    TWaveAudio original;
    try {
        original = ReadWaveFile(GetParam(), TWaveReadMode::Strict);
    } catch (const TWaveError& e) {
        // Fixtures that strict reading refuses are skipped, with the reader's message as the
        // reason.
        GTEST_SKIP() << e.what();
    }
    const std::string path = TempWavePath();
    WriteWaveFile(path, original);
    const TWaveAudio read = ReadWaveFile(path, TWaveReadMode::Strict);
    EXPECT_EQ(read.Format, original.Format);
    EXPECT_EQ(read.Samples, original.Samples);
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureRoundTrip, testing::ValuesIn(WaveTestFiles("valid")), TestNameOf);

TEST(WaveWriter, RefusesSamplesThatEndInsideAFrame)
{
    // kCases[2] is 16-bit stereo with 4-byte frames, so dropping one byte leaves 3999 bytes, which
    // do not end on a frame.
    TWaveAudio audio = MakeAudio(kCases[2]);
    audio.Samples.pop_back();
    try {
        WriteWaveFile(TempWavePath(), audio);
        ADD_FAILURE() << "was written";
    } catch (const TWaveError& e) {
        EXPECT_EQ(e.Kind(), TWaveErrorKind::Malformed);
    }
}

TEST(WaveWriter, UnwritablePathIsAnOutputError)
{
    try {
        // The folder does not exist, so opening the output fails.
        WriteWaveFile(std::string(ORBISK_WAVE_TESTDATA) + "/no such folder/out.wav", MakeAudio(kCases[0]));
        ADD_FAILURE() << "was written";
    } catch (const TWaveError& e) {
        EXPECT_EQ(e.Kind(), TWaveErrorKind::Io);
    }
}

}  // namespace
