// Audio track switching heard through the null sink: the track a medium starts with follows the
// preferred languages, and switches at any moment (playing, paused, just after a seek) keep
// playing the chosen track to the end. audio_tracks.mkv: audio 1 Russian 1000 Hz, audio 2
// English 440 Hz flagged default, 10 s.
#include "tests/audio_out/HeardTone.h"
#include "tests/engine_player/PlayerHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

using namespace std::chrono_literals;

constexpr double kTones[] = {1000, 440};  // by audio track
constexpr int kMediumMs = 10000;

// The audio entries of the stream table, in order.
std::vector<int32_t> AudioEntries(const TDSPlayer& player)
{
    std::vector<int32_t> entries;
    for (int32_t i = 0; i < player.StreamsCount; ++i)
        if (player.Streams[size_t(i)].mtype == kAudioGroup) entries.push_back(i);
    return entries;
}

// Which audio track the table marks active; -1 unless exactly one is.
int ActiveTrack(const TDSPlayer& player)
{
    const auto entries = AudioEntries(player);
    int active = -1;
    for (size_t track = 0; track < entries.size(); ++track) {
        if (!player.Streams[size_t(entries[track])].active) continue;
        if (active >= 0) return -1;
        active = int(track);
    }
    return active;
}

// The tone heard at the end of `span` of playback.
double HeardTone(std::chrono::milliseconds span)
{
    return HeardToneWhile([&] { PumpFor(span); });
}

testing::AssertionResult Hears(double heard, int track)
{
    return HearsTone(heard, kTones[track]) << " (track " << track << ")";
}

bool Ended(const ScreenWindow& screen)
{
    const auto states = screen.States();
    return std::find(states.begin(), states.end(), kStateEnded) != states.end();
}

class TrackSwitch : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(player.HasSoundOutput()) << "no sound renderer: is the test sound server running?";
    }

    void OpenAndPlay(const std::string& languages)
    {
        player.SetAudioLanguages(languages);
        ASSERT_TRUE(OpenAndSettle(setup, "audio_tracks.mkv"));
        ASSERT_EQ(AudioEntries(player).size(), 2u);
        player.Play();
        ASSERT_TRUE(PumpUntil([&] { return player.GetPosition() > 300; }));
    }

    // Switches to `track` and checks the table follows.
    void SwitchTo(int track)
    {
        player.SelectStream(AudioEntries(player)[size_t(track)]);
        EXPECT_EQ(ActiveTrack(player), track);
    }

    PlayerSetup setup;
    TDSPlayer& player = setup.player;
};

struct StartCase {
    const char* languages;
    int track;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << '"' << c.languages << '"'; }

class StartTrack : public TrackSwitch, public testing::WithParamInterface<StartCase> {};

TEST_P(StartTrack, FollowsThePreferredLanguagesThenTheDefaultFlag)
{
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(GetParam().languages));
    EXPECT_EQ(ActiveTrack(player), GetParam().track);
    EXPECT_TRUE(Hears(HeardTone(1s), GetParam().track));
}

INSTANTIATE_TEST_SUITE_P(Languages, StartTrack,
                         testing::Values(StartCase{"", 1}, StartCase{"rus", 0}, StartCase{"eng,rus", 1},
                                         StartCase{"ger, rus", 0}, StartCase{"ger", 1}),
                         [](const testing::TestParamInfo<StartCase>& info) {
                             const std::string languages = info.param.languages;
                             std::string name = languages.empty() ? "None" : "";
                             for (char c : languages)
                                 if (std::isalpha(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST_F(TrackSwitch, QuickSwitchesPauseAndSeekKeepPlayingTheChosenTrack)
{
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(""));
    int track = ActiveTrack(player);
    ASSERT_EQ(track, 1);

    for (int i = 0; i < 12; ++i) {
        SwitchTo(track = 1 - track);
        PumpFor(std::chrono::milliseconds(120 + 40 * (i % 4)));
        ASSERT_FALSE(Ended(setup.screen)) << "ended after switch " << i + 1 << " at " << player.GetPosition() << " ms";
    }
    EXPECT_TRUE(Hears(HeardTone(1s), track)) << "after quick switches";

    player.Pause();
    PumpFor(100ms);
    SwitchTo(track = 1 - track);
    player.Play();
    EXPECT_TRUE(Hears(HeardTone(1s), track)) << "switched while paused";

    player.SetPosition(2000);
    SwitchTo(track = 1 - track);
    const auto sought = std::chrono::steady_clock::now();
    EXPECT_TRUE(Hears(HeardTone(1s), track)) << "switched just after a seek";
    ASSERT_TRUE(PumpUntil([&] { return Ended(setup.screen); }, 20s));
    // The rest of the medium played in full: nothing was skipped.
    EXPECT_GE(std::chrono::steady_clock::now() - sought, std::chrono::milliseconds(kMediumMs - 2000 - 700));
    EXPECT_EQ(ActiveTrack(player), track);
}

}  // namespace
