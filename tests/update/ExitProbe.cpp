// A process that starts the automatic update check and ends soon, while the check still waits.
// Arguments: the update host, the pause before each attempt in ms, how long to live in ms, and
// "loop" (run the event loop that long) or "sleep" (never run it, as a second instance does).
#include "integration/update/UpdateCheck.h"

#include <QCoreApplication>
#include <QTimer>

#include <thread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) return 2;
    UpdateCheckSetup setup = DefaultUpdateCheckSetup();
    setup.host = QString::fromLocal8Bit(argv[1]);
    setup.attemptPause = std::chrono::milliseconds(atoi(argv[2]));
    setup.arguments = {QStringLiteral("orbisk")};
    setup.limits.timeout = setup.limits.total = std::chrono::minutes(1);
    if (!StartUpdateCheck(false, nullptr, setup)) return 3;
    const std::chrono::milliseconds life(atoi(argv[3]));
    if (QByteArray(argv[4]) == "sleep") {
        std::this_thread::sleep_for(life);
        return 0;
    }
    QTimer::singleShot(life, &app, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
