/*
 * Implements a reference clock over a derived time source (GetPrivateTime), with one-shot and
 * periodic advises. GetTime never lets the reported time step back. Advises sit in a map keyed by
 * cookie. A worker thread, started on the first advise, sleeps until the earliest due time, sets
 * the events that are due and moves periodic ones forward. pokes_ counts changes so the worker
 * plans again after a new advise or TimeChanged. Shutdown stops and joins the worker and must run
 * while GetPrivateTime still works.
 */
#include "platform/dshow/base/BaseReferenceClock.h"

#include <algorithm>
#include <chrono>

// A second Shutdown after Release is harmless: the worker was already moved out and joined.
TBCBaseReferenceClock::~TBCBaseReferenceClock() { Shutdown(); }

HRESULT TBCBaseReferenceClock::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    if (AnswerInterface<IReferenceClock>(this, riid, out) ||
        (riid == IUnknown::iid && AnswerInterface<IReferenceClock>(this, IReferenceClock::iid, out)))
        return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t TBCBaseReferenceClock::AddRef() { return refs_.Increment(); }

uint32_t TBCBaseReferenceClock::Release()
{
    const uint32_t left = refs_.Decrement();
    if (left == 0) {
        Shutdown();  // while the derived part still answers GetPrivateTime
        delete this;
    }
    return left;
}

HRESULT TBCBaseReferenceClock::GetTime(REFERENCE_TIME* time)
{
    if (!time) return E_POINTER;
    const REFERENCE_TIME now = GetPrivateTime();
    std::lock_guard lock(timeLock_);
    // Clamped to the highest time seen: if the source reads 1000 and then 990, both callers get
    // 1000.
    lastTime_ = std::max(lastTime_, now);
    *time = lastTime_;
    return S_OK;
}

HRESULT TBCBaseReferenceClock::AdviseTime(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, WaitableEvent* event,
                                          uintptr_t* cookie)
{
    if (!event || !cookie) return E_POINTER;
    const REFERENCE_TIME due = baseTime + streamTime;
    // Rejects a due time below zero, such as a negative stream time larger than the base time.
    if (due < 0) return E_INVALIDARG;
    return AddAdvise({due, 0, event}, cookie);
}

HRESULT TBCBaseReferenceClock::AdvisePeriodic(REFERENCE_TIME startTime, REFERENCE_TIME period, WaitableEvent* event,
                                              uintptr_t* cookie)
{
    if (!event || !cookie) return E_POINTER;
    if (startTime < 0 || period <= 0) return E_INVALIDARG;
    return AddAdvise({startTime, period, event}, cookie);
}

HRESULT TBCBaseReferenceClock::AddAdvise(const Advise& advise, uintptr_t* cookie)
{
    {
        std::lock_guard lock(lock_);
        // After Shutdown, new advises are refused so that no worker starts again.
        if (stopping_) return E_UNEXPECTED;
        *cookie = nextCookie_++;
        advises_.emplace(*cookie, advise);
        // Bumping pokes_ ends the worker's current wait, so it plans with the new due time.
        ++pokes_;
        if (!worker_.joinable()) worker_ = std::thread(&TBCBaseReferenceClock::WorkerLoop, this);
    }
    changed_.notify_all();
    return S_OK;
}

HRESULT TBCBaseReferenceClock::Unadvise(uintptr_t cookie)
{
    std::lock_guard lock(lock_);
    // S_FALSE for an unknown cookie, which includes a one-shot that already fired, since fired
    // one-shots are erased.
    return advises_.erase(cookie) ? S_OK : S_FALSE;
}

void TBCBaseReferenceClock::TimeChanged()
{
    {
        std::lock_guard lock(lock_);
        ++pokes_;
    }
    changed_.notify_all();
}

void TBCBaseReferenceClock::Shutdown()
{
    std::thread worker;
    {
        std::lock_guard lock(lock_);
        stopping_ = true;
        advises_.clear();
        // Moved out under the lock and joined outside it, because the worker needs lock_ to see
        // stopping_ and leave.
        worker = std::move(worker_);
    }
    changed_.notify_all();
    if (worker.joinable()) worker.join();
}

void TBCBaseReferenceClock::WorkerLoop()
{
    std::unique_lock lock(lock_);
    while (!stopping_) {
        // The snapshot is taken before reading the time, so a change during GetTime ends the
        // coming wait at once.
        const uint64_t seen = pokes_;
        lock.unlock();
        REFERENCE_TIME now = 0;
        GetTime(&now);  // outside the lock: a derived time source may take locks of its own
        lock.lock();
        const REFERENCE_TIME next = FireDueLocked(now);
        const auto woken = [&] { return stopping_ || pokes_ != seen; };
        if (next == kMaxTime) {
            changed_.wait(lock, woken);
        } else {
            // Reference time counts 100 ns units: 25 units give (25 + 9) / 10 = 3 µs, so the
            // worker never wakes before the due time.
            const auto untilDue = std::chrono::microseconds((next - now + 9) / 10);  // rounded up
            // For a clock that does not follow system time, the sleep is capped at
            // kMaxWorkerSleep, so its time is read again at least that often.
            const auto sleep =
                FollowsSystemTime() ? untilDue : std::min<std::chrono::microseconds>(untilDue, kMaxWorkerSleep);
            changed_.wait_for(lock, sleep, woken);
        }
    }
}

REFERENCE_TIME TBCBaseReferenceClock::FireDueLocked(REFERENCE_TIME now)
{
    REFERENCE_TIME next = kMaxTime;
    for (auto it = advises_.begin(); it != advises_.end();) {
        Advise& advise = it->second;
        if (advise.due <= now) {
            // Events are set while lock_ is held.
            advise.event->Set();
            if (advise.period == 0) {
                it = advises_.erase(it);
                continue;
            }
            // Missed periods are skipped to the first due time after now: due 100, period 30 and
            // now 170 give (70 / 30 + 1) * 30 = 90, so the next due time is 190.
            advise.due += ((now - advise.due) / advise.period + 1) * advise.period;
        }
        // The earliest pending due time, or kMaxTime when none remain, which makes the worker wait
        // for a poke.
        next = std::min(next, advise.due);
        ++it;
    }
    return next;
}
