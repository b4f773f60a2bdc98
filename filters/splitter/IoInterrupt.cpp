/*
 * The deadline is kept as a raw steady_clock tick count so it fits in an atomic; Check returns 1
 * to make libavformat's blocked call give up.
 */
#include "filters/splitter/IoInterrupt.h"

AVIOInterruptCB IoInterrupt::Callback() { return AVIOInterruptCB{&IoInterrupt::Check, this}; }

void IoInterrupt::Arm(std::chrono::milliseconds timeout)
{
    deadline_.store((Clock::now() + timeout).time_since_epoch().count());
}

int IoInterrupt::Check(void* opaque)
{
    const auto* self = static_cast<const IoInterrupt*>(opaque);
    if (self->aborted_.load()) return 1;
    return Clock::now().time_since_epoch().count() > self->deadline_.load() ? 1 : 0;
}
