#pragma once
// A display backend whose dark outputs the test chooses. It records what it was asked and can
// call the test back when an output is attached or detached (to add or remove a monitor).
#include "platform/displays/DisplayBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct FakeDisplayRecord {
    std::vector<std::string> dark;
    bool refuseAttach = false;
    std::vector<std::string> attached, detached;  // the calls, in order
    std::function<void(const std::string&)> onAttach, onDetach;
};

class FakeDisplays : public DisplayBackend {
public:
    // The record outlives the backend, so a test can read it after the window is gone.
    explicit FakeDisplays(std::shared_ptr<FakeDisplayRecord> record) : record_(std::move(record)) {}

    std::vector<std::string> DarkOutputs() override { return record_->dark; }
    bool Attach(const std::string& output) override;
    void Detach(const std::string& output) override;

    // As the server would: a notice of each kind, delivered later.
    void Announce(void (DisplayBackend::*notice)());

private:
    std::shared_ptr<FakeDisplayRecord> record_;
};
