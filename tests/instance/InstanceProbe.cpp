// A stand-in player for the handshake tests. Its arguments are the command line it forwards; it
// is set up through the environment:
//   PROBE_NAME       the instance name given to Claim
//   PROBE_RECORDS    as first instance, end after this many command lines (default: never)
//   PROBE_APPLY_MS   how long applying one command line takes (default 0)
// Output, one line each: "forwarded" (a later process, exit 0) or "first", then for each
// command line received "received <JSON array>" when the handler starts and "applied" when it
// ends, just before the sender gets its answer.
#include "platform/instance/SingleInstance.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <cstdio>

namespace {

void Say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::unique_ptr<SingleInstance> first;
    const auto outcome = SingleInstance::Claim(qEnvironmentVariable("PROBE_NAME"), app.arguments(), &first);
    if (outcome == SingleInstance::Outcome::Forwarded) {
        Say("forwarded");
        return 0;
    }
    const int records = qEnvironmentVariableIsSet("PROBE_RECORDS") ? qEnvironmentVariableIntValue("PROBE_RECORDS") : -1;
    const int applyMs = qEnvironmentVariableIntValue("PROBE_APPLY_MS");
    int received = 0;
    QObject::connect(first.get(), &SingleInstance::CommandLineReceived, [&](const QStringList& arguments) {
        Say("received " + QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact));
        QThread::msleep(applyMs);
        Say("applied");
        if (++received == records) app.quit();
    });
    Say("first");
    return app.exec();
}
