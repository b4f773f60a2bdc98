#include "tests/engine_player/PlayerHarness.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdlib>

ScreenWindow::ScreenWindow()
    : target_([this](uint32_t message, WPARAM wParam, LPARAM lParam) {
          received_.push_back({message, wParam, lParam});
      })
{
}

std::vector<uintptr_t> ScreenWindow::States() const
{
    std::vector<uintptr_t> states;
    for (const PostedMessage& m : received_)
        if (m.message == WM_PLAYER_STATE) states.push_back(m.wParam);
    return states;
}

std::vector<PostedMessage> ScreenWindow::Of(uint32_t message) const
{
    std::vector<PostedMessage> found;
    for (const PostedMessage& m : received_)
        if (m.message == message) found.push_back(m);
    return found;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void PumpFor(std::chrono::milliseconds period)
{
    PumpUntil([] { return false; }, period);
}

void PumpPending()
{
    // Twice: a handler may post again.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

std::string Fixture(const std::string& name)
{
    const char* folder = std::getenv("ORBISK_FIXTURES");
    return std::string(folder ? folder : "") + "/" + name;
}

std::string FiltersDir() { return ORBISK_FILTERS_DIR; }

testing::AssertionResult OpenAndSettle(PlayerSetup& setup, const std::string& name)
{
    setup.screen.Clear();
    if (!setup.player.OpenFile(Fixture(name)))
        return testing::AssertionFailure() << name << " did not open: " << setup.player.ErrorMessage;
    const bool settled =
        PumpUntil([&] { return !setup.screen.Of(WM_PLAYER_OPENED).empty() && !setup.screen.States().empty(); });
    if (!settled) return testing::AssertionFailure() << name << ": no WM_PLAYER_OPENED and WM_PLAYER_STATE";
    return testing::AssertionSuccess();
}
