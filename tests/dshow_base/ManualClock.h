#pragma once
// A reference clock whose time the test sets; advises fire as soon as the time reaches them.
#include "platform/dshow/base/BaseReferenceClock.h"

#include <atomic>

class ManualClock final : public TBCBaseReferenceClock {
public:
    void Set(REFERENCE_TIME time)
    {
        time_ = time;
        TimeChanged();
    }

protected:
    REFERENCE_TIME GetPrivateTime() override { return time_; }

private:
    std::atomic<REFERENCE_TIME> time_{0};
};
