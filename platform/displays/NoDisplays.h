#pragma once
// Where outputs cannot be configured (Wayland, a server without RandR): no dark output, nothing to
// attach, no notices (the desktop's own screen signals still reach the monitor component).
#include "platform/displays/DisplayBackend.h"

class NoDisplays : public DisplayBackend {
public:
    std::vector<std::string> DarkOutputs() override { return {}; }
    bool Attach(const std::string&) override { return false; }
    void Detach(const std::string&) override {}
};
