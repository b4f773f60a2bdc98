#pragma once
// Window messages without windows: a message target receives (message, wParam, lParam) on the
// thread that created it (the GUI thread, or the thread running a QCoreApplication loop).
// Posting is allowed from any thread; a handle of a destroyed target is simply not delivered.
#include <cstdint>
#include <functional>
#include <memory>

using HWND = uintptr_t;  // 0 = no target
using WPARAM = uintptr_t;
using LPARAM = intptr_t;

class MessageTarget {
public:
    using Handler = std::function<void(uint32_t message, WPARAM wParam, LPARAM lParam)>;
    explicit MessageTarget(Handler handler);
    ~MessageTarget();  // messages still queued for it are dropped
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    HWND Handle() const { return handle_; }

private:
    class Receiver;
    std::unique_ptr<Receiver> receiver_;
    HWND handle_ = 0;
};

// Queues the message for `target`; false when no such target exists.
bool PostMessage(HWND target, uint32_t message, WPARAM wParam, LPARAM lParam);
