/*
 * Runs the desktop tools as real child processes and resolves a bare program name through PATH.
 * Run waits up to 20 seconds, throws away standard output, passes standard error through, and
 * kills a tool that runs too long. StartDetached only reports whether the process started.
 */
#include "integration/associations/ProcessRunner.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// A tool that hangs must not hold the window for long.
constexpr int kToolTimeoutMs = 20000;

QString Executable(const QString& program)
{
    // A name that contains a slash is used as given. Otherwise the PATH lookup yields empty when
    // nothing is found, and both callers then fail without starting anything.
    return program.contains('/') ? program : QStandardPaths::findExecutable(program);
}

}  // namespace

bool SystemProcessRunner::Run(const QString& program, const QStringList& arguments)
{
    const QString executable = Executable(program);
    if (executable.isEmpty()) return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(executable, arguments);
    if (!process.waitForFinished(kToolTimeoutMs)) {
        // After the kill comes a second wait, so the child is reaped before QProcess goes out of
        // scope. A tool that timed out counts as a failure.
        process.kill();
        process.waitForFinished();
        return false;
    }
    // A crash or a nonzero exit code counts as a failure.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool SystemProcessRunner::StartDetached(const QString& program, const QStringList& arguments)
{
    const QString executable = Executable(program);
    return !executable.isEmpty() && QProcess::startDetached(executable, arguments);
}
