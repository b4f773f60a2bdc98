#include "integration/update/UpdateCheck.h"

#include "engine/VendorSite.h"
#include "integration/update/UpdateReply.h"
#include "integration/update/UpdateStamp.h"
#include "platform/registry/Hives.h"
#include "platform/registry/RegistryStore.h"
#include "ui/update/ShowUpdateOffer.h"
#include "ui/update/UpdateMessages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <string>

namespace {

const QString kReplyPath = QStringLiteral("/updates/1.txt");
constexpr int kAutomaticAttempts = 5;

// What a check's thread hands to the GUI thread.
struct CheckResult {
    enum class Kind { Nothing, Failed, Reply } kind = Kind::Nothing;
    QString reply;
};

// The running check, kept on the GUI thread only: the check's thread sees none of it.
struct ActiveCheck {
    bool manual;
    QPointer<QWidget> window;
    UpdateCheckSetup setup;
};
std::optional<ActiveCheck> active;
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

CheckResult Answer(const QByteArray& body)
{
    return {CheckResult::Kind::Reply, DecodeReply(body)};
}

// The check's thread.
CheckResult RunCheck(bool manual, const UpdateCheckSetup& setup)
{
    if (manual) {
        const QByteArray body = DownloadText(setup.host, kReplyPath, setup.limits);
        return body.isEmpty() ? CheckResult{CheckResult::Kind::Failed, {}} : Answer(body);
    }
    if (InstallerRun(setup.arguments) || !AutoCheckWanted(setup)) return {};
    for (int attempt = 1; attempt <= kAutomaticAttempts; ++attempt) {
        if (!Pause(attempt * setup.attemptPause)) return {};
        const QByteArray body = DownloadText(setup.host, kReplyPath, setup.limits);
        if (!body.isEmpty()) return Answer(body);
    }
    return {};
}

void EndCheck()
{
    active.reset();
}

void EndWhenClosed(QMessageBox* box)
{
    QObject::connect(box, &QObject::destroyed, [] { EndCheck(); });
}

// GUI thread: the offer or the manual check's message.
void Present(const CheckResult& result)
{
    if (!active) return;
    QScreen* screen = active->window ? active->window->screen() : nullptr;
    const bool manual = active->manual;
    if (result.kind == CheckResult::Kind::Reply) {
        const UpdateOfferContext context{active->setup.running, active->setup.todayUtc, screen};
        if (ShowUpdateOffer(result.reply, context, [] { EndCheck(); })) return;
        if (manual) return EndWhenClosed(ShowNoNewerVersion(screen));
    } else if (result.kind == CheckResult::Kind::Failed && manual) {
        return EndWhenClosed(ShowUpdateFailure(screen));
    }
    EndCheck();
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

bool StartUpdateCheck(bool manual, QWidget* window)
{
    return StartUpdateCheck(manual, window, DefaultUpdateCheckSetup());
}

bool StartUpdateCheck(bool manual, QWidget* window, UpdateCheckSetup setup)
{
    if (active || !QCoreApplication::instance()) return false;
    active = ActiveCheck{manual, window, setup};
    QThread* thread = QThread::create([manual, setup = std::move(setup)] {
        const CheckResult result = RunCheck(manual, setup);
        if (QThread::currentThread()->isInterruptionRequested()) return;
        QMetaObject::invokeMethod(qApp, [result] { Present(result); }, Qt::QueuedConnection);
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

bool UpdateCheckRunning()
{
    return active.has_value();
}
