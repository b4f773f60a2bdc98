// The audio track menu with the test sound server: it ticks the track heard, from the start (the
// "AudioLanguages" setting) and through quick switches. audio_tracks.mkv: audio 1 Russian
// 1000 Hz, audio 2 English 440 Hz flagged default.
#include "app/settings/Settings.h"
#include "app/settings/SettingsStore.h"
#include "platform/registry/RegistryStore.h"
#include "tests/audio_out/HeardTone.h"
#include "tests/main_window/StartedWindow.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace {

constexpr double kTones[] = {1000, 440};  // by menu item

double HeardTone(int ms)
{
    return HeardToneWhile([&] { Pump(ms); });
}

testing::AssertionResult Hears(double heard, int item)
{
    return HearsTone(heard, kTones[item]) << " (menu item " << item << ")";
}

void StoreAudioLanguages(const std::string& languages)
{
    ASSERT_TRUE(SettingsStore());
    ASSERT_TRUE(SettingsStore()->WriteString(kAudioKey, "AudioLanguages", languages));
}

class AudioTrackMenuTest : public StartedWindow {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StoreAudioLanguages("rus"));
        StartedWindow::SetUp();
        ASSERT_TRUE(Player().HasSoundOutput()) << "is the test sound server running?";
        Player().SetVolume(100);  // another test may leave the stored volume muted
    }
    void TearDown() override { SettingsStore()->DeleteValue(kAudioKey, "AudioLanguages"); }

    QList<QAction*> AudioItems()
    {
        for (QAction* action : window.PopMenu()->actions())
            if (action->objectName() == "N1") return action->menu()->actions();
        return {};
    }
    // The ticked item; -1 unless exactly one is.
    int Ticked()
    {
        const auto items = AudioItems();
        int ticked = -1;
        for (int i = 0; i < items.size(); ++i) {
            if (!items[i]->isChecked()) continue;
            if (ticked >= 0) return -1;
            ticked = i;
        }
        return ticked;
    }
};

TEST_F(AudioTrackMenuTest, TicksTheTrackHeardThroughQuickSwitches)
{
    OpenAndPlay("audio_tracks.mkv");
    ASSERT_EQ(AudioItems().size(), 2);
    EXPECT_EQ(Ticked(), 0) << "the preferred language, over the default flag";
    EXPECT_TRUE(Hears(HeardTone(1000), 0));

    int item = 0;
    for (int i = 0; i < 10; ++i) {
        item = 1 - item;
        AudioItems()[item]->trigger();
        EXPECT_EQ(Ticked(), item) << "switch " << i + 1;
        Pump(150 + 50 * (i % 3));
        ASSERT_TRUE(Playing()) << "stopped after switch " << i + 1;
    }
    EXPECT_TRUE(Hears(HeardTone(1000), item));
    EXPECT_EQ(Ticked(), item);

    AudioItems()[item]->trigger();  // the one playing again
    EXPECT_EQ(Ticked(), item);
    EXPECT_TRUE(Playing());
}

}  // namespace
