/*
 * Tests the base reference clock through two clocks. ManualClock, whose time the test sets, gives
 * exact advise times. SteadyClock reads the steady system clock, for real waits and to compare
 * clocks that say they follow the system time with clocks that do not. Advises signal
 * WaitableEvents; kGrace is how long an event must stay unset to count as not firing, and
 * kPatience how long it may take to fire.
 */
#include "tests/dshow_base/ManualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {
constexpr std::chrono::milliseconds kPatience{5000};
constexpr std::chrono::milliseconds kGrace{50};
constexpr REFERENCE_TIME kMs = kUnitsPerMillisecond;

// A clock on the system's monotonic time, as the graph's default clock is; it counts the times it
// was read, and says that it follows the system time or not.
class SteadyClock final : public TBCBaseReferenceClock {
public:
    explicit SteadyClock(bool saysSo = true) : saysSo_(saysSo) {}
    // Atomic because the test reads it while the clock may call GetPrivateTime from another
    // thread.
    std::atomic<int> reads{0};

protected:
    REFERENCE_TIME GetPrivateTime() override
    {
        ++reads;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // Nanoseconds divided by 100 give the clock's 100-nanosecond units.
        return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    }
    bool FollowsSystemTime() const override { return saysSo_; }

private:
    const bool saysSo_;
};
}  // namespace

TEST(ReferenceClock, AdviseTimeFiresWhenTheClockReachesBasePlusStreamTime)
{
    ComPtr<ManualClock> clock = MakeCom<ManualClock>();
    WaitableEvent event(true);
    uintptr_t cookie = 0;
    // Due at base 100 ms plus stream time 50 ms, so at 150 ms.
    ASSERT_EQ(clock->AdviseTime(100 * kMs, 50 * kMs, &event, &cookie), S_OK);
    clock->Set(149 * kMs);
    EXPECT_FALSE(event.Wait(kGrace));
    clock->Set(150 * kMs);
    EXPECT_TRUE(event.Wait(kPatience));
    // Once fired, the cookie is unknown and Unadvise answers S_FALSE.
    EXPECT_EQ(clock->Unadvise(cookie), S_FALSE);  // a one-shot advise is gone once fired
}

TEST(ReferenceClock, APassedTimeFiresAtOnce)
{
    ComPtr<ManualClock> clock = MakeCom<ManualClock>();
    clock->Set(1000 * kMs);
    WaitableEvent event;
    uintptr_t cookie = 0;
    // Due at 10 ms while the clock already reads 1000 ms, so it must fire without another Set.
    ASSERT_EQ(clock->AdviseTime(0, 10 * kMs, &event, &cookie), S_OK);
    EXPECT_TRUE(event.Wait(kPatience));
}

TEST(ReferenceClock, PeriodicAdvisesFireEachPeriodUntilUnadvised)
{
    ComPtr<ManualClock> clock = MakeCom<ManualClock>();
    WaitableEvent event;  // automatic reset: one Wait per firing
    uintptr_t cookie = 0;
    // Fires at 40, 80, 120 and 160 ms; nothing is due at 0, hence the first check.
    ASSERT_EQ(clock->AdvisePeriodic(40 * kMs, 40 * kMs, &event, &cookie), S_OK);
    EXPECT_FALSE(event.Wait(kGrace));
    for (REFERENCE_TIME t = 40; t <= 160; t += 40) {
        clock->Set(t * kMs);
        // With an automatic-reset event, each step must bring its own firing.
        EXPECT_TRUE(event.Wait(kPatience)) << t;
    }
    ASSERT_EQ(clock->Unadvise(cookie), S_OK);
    // The jump to 400 ms would pass several periods, so silence here shows the advise is gone.
    clock->Set(400 * kMs);
    EXPECT_FALSE(event.Wait(kGrace));
}

TEST(ReferenceClock, UnadviseBeforeTheTimeMeansNeverFiring)
{
    ComPtr<ManualClock> clock = MakeCom<ManualClock>();
    WaitableEvent event;
    uintptr_t cookie = 0;
    ASSERT_EQ(clock->AdviseTime(0, 10 * kMs, &event, &cookie), S_OK);
    EXPECT_EQ(clock->Unadvise(cookie), S_OK);
    clock->Set(20 * kMs);
    EXPECT_FALSE(event.Wait(kGrace));
    // A cookie that was never issued is also answered with S_FALSE.
    EXPECT_EQ(clock->Unadvise(cookie + 1000), S_FALSE);
}

TEST(ReferenceClock, RefusesBadArguments)
{
    ComPtr<ManualClock> clock = MakeCom<ManualClock>();
    WaitableEvent event;
    uintptr_t cookie = 0;
    EXPECT_EQ(clock->AdviseTime(0, 0, nullptr, &cookie), E_POINTER);
    EXPECT_EQ(clock->AdviseTime(0, 0, &event, nullptr), E_POINTER);
    // A negative stream time is refused, and so is a zero period below.
    EXPECT_EQ(clock->AdviseTime(0, -1, &event, &cookie), E_INVALIDARG);
    EXPECT_EQ(clock->AdvisePeriodic(0, 0, &event, &cookie), E_INVALIDARG);
    EXPECT_EQ(clock->GetTime(nullptr), E_POINTER);
}

TEST(ReferenceClock, TimeNeverGoesBackwards)
{
    ComPtr<ManualClock> clock = MakeCom<ManualClock>();
    REFERENCE_TIME time = 0;
    clock->Set(500);
    clock->GetTime(&time);
    EXPECT_EQ(time, 500);
    clock->Set(200);
    clock->GetTime(&time);
    // Setting 200 after 500 does not move the reported time back; it stays at 500.
    EXPECT_EQ(time, 500);
}

TEST(ReferenceClock, ASteadyClockFiresAndShutsDownWithAdvisesPending)
{
    ComPtr<SteadyClock> clock = MakeCom<SteadyClock>();
    REFERENCE_TIME now = 0;
    clock->GetTime(&now);
    WaitableEvent soon, never;
    uintptr_t a = 0, b = 0;
    ASSERT_EQ(clock->AdviseTime(now, 20 * kMs, &soon, &a), S_OK);
    // One advise is due in 20 ms and the other in an hour.
    ASSERT_EQ(clock->AdviseTime(now, 3600 * kUnitsPerSecond, &never, &b), S_OK);
    EXPECT_TRUE(soon.Wait(kPatience));
    REFERENCE_TIME fired = 0;
    clock->GetTime(&fired);
    // The advise must not fire before its due time.
    EXPECT_GE(fired, now + 20 * kMs);
    clock = nullptr;  // the worker stops although an advise is pending
    EXPECT_FALSE(never.IsSet());
}

// A clock on the system time sleeps until its advise is due, and fires it on time; any other
// clock looks at its time every few milliseconds meanwhile.
TEST(ReferenceClock, OnlyAClockOffTheSystemTimePollsWhileWaiting)
{
    for (const bool follows : {true, false}) {
        ComPtr<SteadyClock> clock = MakeCom<SteadyClock>(follows);
        REFERENCE_TIME now = 0;
        clock->GetTime(&now);
        WaitableEvent due;
        uintptr_t cookie = 0;
        // Reads taken by the GetTime above are excluded by starting the count here.
        const int before = clock->reads;
        ASSERT_EQ(clock->AdviseTime(now, 300 * kMs, &due, &cookie), S_OK);
        ASSERT_TRUE(due.Wait(kPatience));
        REFERENCE_TIME fired = 0;
        clock->GetTime(&fired);
        EXPECT_GE(fired, now + 300 * kMs);
        // Firing must land within kGrace, 50 ms, after the due time in clock units.
        EXPECT_LT(fired, now + 300 * kMs + kGrace.count() * kMs);
        // The one read removed is the GetTime call at the fired check; the threshold is at most 3
        // reads for a clock on the system time and at least 10 over the 300 ms for one off it.
        const int reads = clock->reads - before - 1;  // less the one just above
        if (follows) EXPECT_LE(reads, 3);
        else EXPECT_GE(reads, 10);
    }
}
