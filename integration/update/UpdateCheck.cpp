#include "integration/update/UpdateCheck.h"

#include "engine/VendorSite.h"
#include "integration/update/UpdateStamp.h"
#include "platform/registry/Hives.h"
#include "platform/registry/RegistryStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <string>

namespace {

const QString kReplyPath = QStringLiteral("/updates/1.txt");
constexpr int kAutomaticAttempts = 5;

bool running = false;  // GUI thread only: the check's thread sees none of it
QPointer<QThread> worker;

// The installer starts the program with "-INSTALL"; the program's own path does not count.
bool InstallerRun(const QStringList& arguments)
{
    return std::any_of(arguments.begin() + std::min<qsizetype>(1, arguments.size()), arguments.end(),
                       [](const QString& argument) { return argument.contains(u"install", Qt::CaseInsensitive); });
}

bool AutoCheckWanted(const UpdateCheckSetup& setup)
{
    std::string error;
    const auto store = RegistryStore::Open(UserHivePath(), &error, RegistryStore::Access::ReadOnly);
    return ShouldAutoCheck(store.get(), setup.running, setup.todayUtc());
}

// Sleeps on the check's thread; false when the thread was told to stop (QThread::quit ends it).
bool Pause(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
    return !QThread::currentThread()->isInterruptionRequested();
}

// The check's thread.
UpdateVerdict RunCheck(bool manual, const UpdateCheckSetup& setup)
{
    const UpdateVerdict failed{UpdateVerdict::Kind::Failed, {}};
    if (manual) {
        const QByteArray body = DownloadText(setup.host, kReplyPath, setup.limits);
        return body.isEmpty() ? failed : JudgeReply(body, setup.running);
    }
    if (InstallerRun(setup.arguments) || !AutoCheckWanted(setup)) return {};
    for (int attempt = 1; attempt <= kAutomaticAttempts; ++attempt) {
        if (!Pause(attempt * setup.attemptPause)) return failed;
        const QByteArray body = DownloadText(setup.host, kReplyPath, setup.limits);
        if (!body.isEmpty()) return JudgeReply(body, setup.running);
    }
    return failed;
}

// Runs while the application object is destroyed: a check that still waits on the network or
// between attempts stops at once.
void StopWorker()
{
    if (!worker) return;
    worker->requestInterruption();
    worker->quit();
    worker->wait();
    delete worker;
}

}  // namespace

UpdateCheckSetup DefaultUpdateCheckSetup()
{
    UpdateCheckSetup setup;
    setup.host = QString::fromStdString(UpdateHost());
    setup.running = GetOwnVersion();
    setup.arguments = QCoreApplication::arguments();
    setup.todayUtc = [] { return QDateTime::currentDateTimeUtc().date(); };
    return setup;
}

bool BeginUpdateCheck(bool manual, UpdateCheckSetup setup, std::function<void(const UpdateVerdict&)> decided)
{
    if (running || !QCoreApplication::instance()) return false;
    running = true;
    QThread* thread = QThread::create([manual, setup = std::move(setup), decided = std::move(decided)] {
        const UpdateVerdict verdict = RunCheck(manual, setup);
        if (QThread::currentThread()->isInterruptionRequested()) return;
        QMetaObject::invokeMethod(
            qApp, [verdict, decided] { decided(verdict); }, Qt::QueuedConnection);
    });
    thread->setObjectName(QStringLiteral("update check"));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    worker = thread;
    // Once per application object: the routines run, and are forgotten, when it is destroyed.
    qRemovePostRoutine(StopWorker);
    qAddPostRoutine(StopWorker);
    thread->start();
    return true;
}

void EndUpdateCheck() { running = false; }

bool UpdateCheckRunning() { return running; }
