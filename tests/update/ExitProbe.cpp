// A process that starts the automatic update check and ends soon, while the check still waits.
// Arguments: the update host, the pause before each attempt in ms, how long to live in ms, and
// "loop" (run the event loop that long) or "sleep" (never run it, as a second instance does).
// Exit code 0 when, once the application object is gone, the check's thread is gone too.
#include "integration/update/UpdateCheck.h"
#include "tests/support/ThreadCount.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

int Run(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) return 2;
    UpdateCheckSetup setup = DefaultUpdateCheckSetup();
    setup.host = QString::fromLocal8Bit(argv[1]);
    setup.attemptPause = std::chrono::milliseconds(atoi(argv[2]));
    setup.arguments = {QStringLiteral("orbisk")};
    setup.limits.timeout = setup.limits.total = std::chrono::minutes(1);
    if (!BeginUpdateCheck(false, setup, [](const UpdateVerdict&) { EndUpdateCheck(); })) return 3;
    const std::chrono::milliseconds life(atoi(argv[3]));
    if (QByteArray(argv[4]) == "sleep") {
        std::this_thread::sleep_for(life);
        return 0;
    }
    QTimer::singleShot(life, &app, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

// Qt's threads are detached: a joined one may take a moment to leave the task list. `before` is
// the count before the check started.
bool NoThreadLeftBeyond(std::ptrdiff_t before)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ThreadCount() > before) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // A sanitizer's runtime starts a thread of its own with the first thread: one started and
    // joined here puts it in the count taken before the check.
    std::thread([] {}).join();
    const std::ptrdiff_t before = ThreadCount();
    const int result = Run(argc, argv);
    if (result == 0 && !NoThreadLeftBeyond(before)) {
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream name(task.path() / "comm");
            std::cerr << "thread left: " << name.rdbuf();
        }
        return 4;
    }
    return result;
}
