#pragma once
// IReferenceClock on a private time source that derived clocks supply (GetPrivateTime), with a
// worker thread that sets the advise events when their time comes.
#include "platform/com/RefCounted.h"
#include "platform/dshow/FilterInterfaces.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

// GetTime never goes backwards, even when the private time does.
// Threads: every method may be called from any thread. The worker thread starts with the first
// advise and, unless the private time is the system's monotonic time (FollowsSystemTime), polls
// it at least every kMaxWorkerSleep, so a clock whose time does not follow the system clock is
// still honoured; a clock whose time jumps calls TimeChanged().
// Unadvise guarantees that the event is not set after it returns.
// Lifetime: Release stops the worker before the derived part is destroyed. A derived clock that
// dies by other means (owned by a filter) calls Shutdown() first thing in its destructor.
class TBCBaseReferenceClock : public IReferenceClock {
public:
    static constexpr std::chrono::milliseconds kMaxWorkerSleep{10};

    TBCBaseReferenceClock() = default;
    TBCBaseReferenceClock(const TBCBaseReferenceClock&) = delete;
    TBCBaseReferenceClock& operator=(const TBCBaseReferenceClock&) = delete;

    // IUnknown: IUnknown and IReferenceClock; extend like filters do.
    HRESULT QueryInterface(const IID& riid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT GetTime(REFERENCE_TIME* time) override;
    // E_POINTER for a missing event or cookie; E_INVALIDARG for a negative sum or period <= 0.
    // A time already passed fires at once.
    HRESULT AdviseTime(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, WaitableEvent* event,
                       uintptr_t* cookie) override;
    HRESULT AdvisePeriodic(REFERENCE_TIME startTime, REFERENCE_TIME period, WaitableEvent* event,
                           uintptr_t* cookie) override;
    HRESULT Unadvise(uintptr_t cookie) override;  // S_FALSE for an unknown cookie

    // Stops the worker and drops every advise; later advises fail with E_UNEXPECTED. Idempotent.
    void Shutdown();

protected:
    virtual ~TBCBaseReferenceClock();
    // The clock's own time in 100 ns units; any thread, without the clock's lock held.
    virtual REFERENCE_TIME GetPrivateTime() = 0;
    // True when the private time is std::chrono::steady_clock's: the worker, whose waits run on
    // that clock, then sleeps until the next advise is due instead of waking to poll.
    virtual bool FollowsSystemTime() const { return false; }
    // Tells the worker to look at the time again now.
    void TimeChanged();

private:
    struct Advise {
        REFERENCE_TIME due = 0;
        REFERENCE_TIME period = 0;  // 0 for a one-shot advise
        WaitableEvent* event = nullptr;
    };
    HRESULT AddAdvise(const Advise& advise, uintptr_t* cookie);
    void WorkerLoop();
    REFERENCE_TIME FireDueLocked(REFERENCE_TIME now);  // returns the next due time or kMaxTime

    RefCount refs_;
    std::mutex timeLock_;
    REFERENCE_TIME lastTime_ = 0;  // timeLock_

    std::mutex lock_;
    std::condition_variable changed_;
    std::map<uintptr_t, Advise> advises_;  // lock_
    uintptr_t nextCookie_ = 1;             // lock_
    uint64_t pokes_ = 0;                   // bumped by new advises and TimeChanged, so the worker looks again
    bool stopping_ = false;                // lock_
    std::thread worker_;                   // owner: constructor and destructor
};
