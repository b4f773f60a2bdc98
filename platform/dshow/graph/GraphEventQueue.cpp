/*
 * Pushed events are appended under one mutex, and any event that ends playback is also remembered
 * in `completion_`, so WaitForCompletion can see it without taking the event off the queue. Each
 * Push wakes every waiter and, when a notify target is set, posts one message to it. Pop and
 * WaitForCompletion wait on the same condition variable.
 */
#include "platform/dshow/graph/GraphEventQueue.h"

#include "platform/dshow/Types.h"

#include <chrono>

namespace {
bool EndsPlayback(int32_t code) { return code == EC_COMPLETE || code == EC_USERABORT || code == EC_ERRORABORT; }
}  // namespace

template <class Ready>
bool GraphEventQueue::WaitUntil(std::unique_lock<std::mutex>& lock, int32_t timeoutMs, Ready ready)
{
    // A negative timeout waits without limit; with a limit, wait_for returns whether the predicate
    // held when it woke, so a timeout of 0 is a poll.
    if (timeoutMs < 0) {
        changed_.wait(lock, ready);
        return true;
    }
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

void GraphEventQueue::Push(int32_t code, intptr_t param1, intptr_t param2)
{
    HWND target;
    uint32_t message;
    intptr_t instanceData;
    {
        std::lock_guard lock(mutex_);
        events_.push_back({code, param1, param2});
        // A later ending code overwrites an earlier one until ForgetCompletion clears it.
        if (EndsPlayback(code)) completion_ = code;
        // The target, message and instance data are copied under the lock, so a concurrent
        // SetNotifyTarget cannot mix old and new values.
        target = target_;
        message = message_;
        instanceData = instanceData_;
    }
    changed_.notify_all();
    // Outside the lock: the target drains with Pop, possibly on another thread.
    if (target) PostMessage(target, message, 0, instanceData);
}

HRESULT GraphEventQueue::Pop(int32_t* code, intptr_t* param1, intptr_t* param2, int32_t timeoutMs)
{
    if (!code || !param1 || !param2) return E_POINTER;
    std::unique_lock lock(mutex_);
    // Events are removed in the order they were pushed; nothing is removed on a timeout.
    if (!WaitUntil(lock, timeoutMs, [&] { return !events_.empty(); })) return E_ABORT;
    const Event event = events_.front();
    events_.pop_front();
    *code = event.code;
    *param1 = event.param1;
    *param2 = event.param2;
    return S_OK;
}

HRESULT GraphEventQueue::WaitForCompletion(int32_t timeoutMs, int32_t* code)
{
    if (!code) return E_POINTER;
    std::unique_lock lock(mutex_);
    // Only `completion_` is read, so the ending event can still be popped by GetEvent afterwards.
    if (!WaitUntil(lock, timeoutMs, [&] { return completion_.has_value(); })) {
        *code = 0;
        return E_ABORT;
    }
    *code = *completion_;
    return S_OK;
}

void GraphEventQueue::ForgetCompletion()
{
    std::lock_guard lock(mutex_);
    completion_.reset();
}

void GraphEventQueue::SetNotifyTarget(HWND target, uint32_t message, intptr_t instanceData)
{
    std::lock_guard lock(mutex_);
    target_ = target;
    message_ = message;
    instanceData_ = instanceData;
}
