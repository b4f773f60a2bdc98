#pragma once
// A started main window in Russian (the user's stored choice) at the screen's corner, and playing one of the fixtures in it.
#include "app/settings/Settings.h"
#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "tests/main_window/WindowHarness.h"
#include "ui/main/MainWindow.h"
#include "ui/translations/Translations.h"

#include <gtest/gtest.h>

class StartedWindow : public testing::Test {
protected:
    void SetUp() override
    {
        WriteSetting("Language", kRussian, SettingsKey::Video);
        ASSERT_TRUE(window.Start());
        window.move(0, 0);
    }
    TDSPlayer& Player() { return *window.Player(); }
    bool Playing() { return Player().fState.Contains(psPlayed) && !Player().fState.Contains(psPaused); }
    void OpenAndPlay(const char* name)
    {
        window.Playlist()->ParseList({Fixture(name)}, true);
        ASSERT_TRUE(PumpUntil([&] { return Playing() && Player().GetPosition() > 100; })) << name;
    }

    TfrmMain window{ORBISK_FILTERS_DIR};
};
