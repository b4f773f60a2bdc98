#pragma once
// The graph's event queue behind IMediaEventEx: filled from any thread, drained by the
// application; each queued event posts the notify message to the notify target, if one is set.
#include "platform/com/HResult.h"
#include "platform/messages/Messages.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

class GraphEventQueue {
public:
    void Push(int32_t code, intptr_t param1, intptr_t param2);
    // Time-out in milliseconds, negative = no limit. E_ABORT when no event came in time.
    HRESULT Pop(int32_t* code, intptr_t* param1, intptr_t* param2, int32_t timeoutMs);
    // Waits for EC_COMPLETE, EC_USERABORT or EC_ERRORABORT queued since the last ForgetCompletion;
    // E_ABORT on time-out. The event stays in the queue.
    HRESULT WaitForCompletion(int32_t timeoutMs, int32_t* code);
    void ForgetCompletion();
    void SetNotifyTarget(HWND target, uint32_t message, intptr_t instanceData);

private:
    struct Event {
        int32_t code;
        intptr_t param1;
        intptr_t param2;
    };
    template <class Ready>
    bool WaitUntil(std::unique_lock<std::mutex>& lock, int32_t timeoutMs, Ready ready);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Event> events_;
    std::optional<int32_t> completion_;
    HWND target_ = 0;
    uint32_t message_ = 0;
    intptr_t instanceData_ = 0;
};
