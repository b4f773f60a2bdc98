#pragma once
// A reference clock whose time the test sets, so that positions and render times are exact.
#include "platform/dshow/base/BaseReferenceClock.h"

#include <atomic>

class ManualClock final : public TBCBaseReferenceClock {
public:
    void Set(REFERENCE_TIME time) { time_ = time; }
    void Advance(REFERENCE_TIME delta) { time_ += delta; }

protected:
    REFERENCE_TIME GetPrivateTime() override { return time_; }

private:
    std::atomic<REFERENCE_TIME> time_{0};
};
