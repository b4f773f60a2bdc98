#pragma once
// What the engine tests share: a stand-in for the main window that records the engine's messages,
// event pumping with a generous bound, and the fixture and filter paths.
#include "engine/DSPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct PostedMessage {
    uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    friend bool operator==(const PostedMessage&, const PostedMessage&) = default;
};

// The main window's part: receives what the engine posts.
class ScreenWindow {
public:
    ScreenWindow();
    HWND Handle() const { return target_.Handle(); }
    const std::vector<PostedMessage>& Received() const { return received_; }
    // The received WM_PLAYER_STATE values, in order.
    std::vector<uintptr_t> States() const;
    std::vector<PostedMessage> Of(uint32_t message) const;
    void Clear() { received_.clear(); }

private:
    std::vector<PostedMessage> received_;
    MessageTarget target_;
};

// Runs the event loop until `done` holds or `bound` has passed; whether it held.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(10));
// Runs the event loop for `period` (lets posted messages arrive).
void PumpFor(std::chrono::milliseconds period);
// Delivers what is already queued.
void PumpPending();

std::string Fixture(const std::string& name);
// The filter modules' folder, ending with '/'.
std::string FiltersDir();

// The engine in the test's window: headless, no video panel, no subtitle window.
struct PlayerSetup {
    ScreenWindow screen;
    TDSPlayer player{screen.Handle(), 0, FiltersDir(), 0};
};

// Opens `name` from the fixtures and waits for WM_PLAYER_OPENED and WM_PLAYER_STATE(2) to arrive;
// the screen's record is cleared first.
testing::AssertionResult OpenAndSettle(PlayerSetup& setup, const std::string& name);
