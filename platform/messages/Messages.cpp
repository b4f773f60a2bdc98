/*
 * Posts window-style messages without windows: each MessageTarget registers a private QObject
 * under a new handle in a global map. PostMessage looks the handle up and queues a custom event,
 * which the receiver's event() turns back into a handler call on its own thread. One mutex guards
 * the map and the handle counter, so registration, removal and posting may happen on different
 * threads.
 */
#include "platform/messages/Messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <mutex>
#include <unordered_map>

namespace {

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct MessageEvent final : QEvent {
    MessageEvent(uint32_t m, WPARAM w, LPARAM l) : QEvent(kMessageEvent), message(m), wParam(w), lParam(l) {}
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
};

// Live targets by handle. Destruction takes the lock first, so a post that found its target
// can queue to it safely; Qt drops the events of a destroyed receiver.
std::mutex registryMutex;
std::unordered_map<HWND, QObject*> registry;
// Starts at 1 because 0 means no target; handles only count up, so a stale handle cannot reach a
// newer target.
HWND nextHandle = 1;

}  // namespace

class MessageTarget::Receiver final : public QObject {
public:
    explicit Receiver(Handler handler) : handler_(std::move(handler)) {}
    bool event(QEvent* e) override
    {
        // Every other event goes to the default QObject handling.
        if (e->type() != kMessageEvent) return QObject::event(e);
        const auto* m = static_cast<MessageEvent*>(e);
        handler_(m->message, m->wParam, m->lParam);
        return true;
    }

private:
    Handler handler_;
};

MessageTarget::MessageTarget(Handler handler) : receiver_(std::make_unique<Receiver>(std::move(handler)))
{
    std::lock_guard lock(registryMutex);
    // Handle assignment shares the map's lock because targets may be created on different threads.
    handle_ = nextHandle++;
    registry.emplace(handle_, receiver_.get());
}

MessageTarget::~MessageTarget()
{
    std::lock_guard lock(registryMutex);
    registry.erase(handle_);
    receiver_.reset();
}

bool PostMessage(HWND target, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard lock(registryMutex);
    const auto it = registry.find(target);
    if (it == registry.end()) return false;
    QCoreApplication::postEvent(it->second, new MessageEvent(message, wParam, lParam));
    return true;
}
