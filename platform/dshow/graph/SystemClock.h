#pragma once
// The graph's clock when no filter offers one: the monotonic system time.
#include "platform/dshow/base/BaseReferenceClock.h"

class SystemClock final : public TBCBaseReferenceClock {
protected:
    REFERENCE_TIME GetPrivateTime() override;
    bool FollowsSystemTime() const override { return true; }
};
