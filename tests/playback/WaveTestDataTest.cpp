// The public WAVE test files through the whole graph: every valid file plays to its end; a broken
// or unusual one is refused at loading or plays what it has, never crashing or hanging.
#include "engine/PlaybackGraph.h"
#include "tests/playback/SampleLog.h"
#include "tests/wave/WaveTestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

// Plays `file` without a clock; false when it cannot be loaded.
bool PlayToEnd(const std::string& file, SampleLog& audio, bool* completed)
{
    PlaybackGraphOptions options;
    options.audioRenderer = audio.MakeAudioRenderer();
    PlaybackGraph g;
    std::string error;
    if (!PlaybackGraph::Build(ORBISK_FILTERS_DIR, file, options, &g, &error)) return false;
    *completed = g.RunToEnd(20'000);
    return true;
}

class ValidWave : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(ValidWave, PlaysToItsEnd)
{
    SampleLog audio;
    bool completed = false;
    ASSERT_TRUE(PlayToEnd(GetParam().string(), audio, &completed));
    EXPECT_TRUE(completed);
}

INSTANTIATE_TEST_SUITE_P(Files, ValidWave, testing::ValuesIn(WaveTestFiles("valid")), TestNameOf);

class DamagedWave : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(DamagedWave, IsRefusedOrPlaysWhatItHas)
{
    SampleLog audio;
    bool completed = false;
    if (PlayToEnd(GetParam().string(), audio, &completed)) {
        EXPECT_TRUE(completed);
    }
}

INSTANTIATE_TEST_SUITE_P(Invalid, DamagedWave, testing::ValuesIn(WaveTestFiles("invalid")), TestNameOf);
INSTANTIATE_TEST_SUITE_P(Unsupported, DamagedWave, testing::ValuesIn(WaveTestFiles("unsupported")), TestNameOf);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
