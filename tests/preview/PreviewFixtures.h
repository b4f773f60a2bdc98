#pragma once
// What the preview tests share: fixture paths, the filter modules, and a message target that
// counts the grabber's WM_PREVIEW_READY.
#include "engine/PlayerTypes.h"
#include "platform/messages/Messages.h"

#include <QDir>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <string>

inline std::string Fixture(const char* name)
{
    const char* dir = std::getenv("ORBISK_FIXTURES");
    return std::string(dir ? dir : ".") + "/" + name;
}

inline const std::string kFiltersDir = ORBISK_FILTERS_DIR "/";

// Runs the event loop until `done` holds or `ms` have passed; the result of `done`.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 10000) { return QTest::qWaitFor(done, ms); }

struct ReadyCounter {
    int count = 0;
    MessageTarget target{[this](uint32_t message, WPARAM, LPARAM) {
        if (message == WM_PREVIEW_READY) ++count;
    }};
};

// Threads of this process now.
inline int ThreadCount() { return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// Whether the process is back to `threads` threads. A joined thread can still be listed for a
// moment: the kernel wakes the joiner before it takes the thread off the list.
inline bool BackToThreads(int threads)
{
    return PumpUntil([threads] { return ThreadCount() == threads; }, 2000);
}
