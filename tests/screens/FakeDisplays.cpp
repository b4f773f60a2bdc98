/*
 * Attach and Detach log each call in the shared record, move the name out of or into dark, call
 * the test back if it asked, and queue a ConfigurationChanged.
 */
#include "tests/screens/FakeDisplays.h"

#include <algorithm>

bool FakeDisplays::Attach(const std::string& output)
{
    // Logged even when the attach is refused or the output is unknown.
    record_->attached.push_back(output);
    auto& dark = record_->dark;
    const auto found = std::find(dark.begin(), dark.end(), output);
    if (record_->refuseAttach || found == dark.end()) return false;
    dark.erase(found);
    if (record_->onAttach) record_->onAttach(output);
    Announce(&DisplayBackend::ConfigurationChanged);
    return true;
}

void FakeDisplays::Detach(const std::string& output)
{
    record_->detached.push_back(output);
    record_->dark.push_back(output);
    if (record_->onDetach) record_->onDetach(output);
    Announce(&DisplayBackend::ConfigurationChanged);
}

void FakeDisplays::Announce(void (DisplayBackend::*notice)())
{
    QMetaObject::invokeMethod(
        this, [this, notice] { (this->*notice)(); }, Qt::QueuedConnection);
}
