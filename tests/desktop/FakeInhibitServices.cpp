/*
 * Records each inhibit request as a readable string and hands out a lock. FakeScreenSaver returns
 * a fixed cookie. FakeLogin returns the write end of a fresh pipe and keeps the read end, so
 * LockReleased can see, through POLLHUP, when every copy of the write end has been closed.
 */
#include "tests/desktop/FakeInhibitServices.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

uint FakeScreenSaver::Inhibit(const QString& application, const QString& reason)
{
    calls << QStringLiteral("Inhibit(%1, %2)").arg(application, reason);
    return kCookie;
}

void FakeScreenSaver::UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit(%1)").arg(cookie); }

FakeLogin::~FakeLogin()
{
    if (readEnd_ >= 0) ::close(readEnd_);
}

bool FakeLogin::LockReleased() const
{
    pollfd end{readEnd_, POLLIN, 0};
    // The zero timeout makes the check immediate. Before any Inhibit call readEnd_ is -1, so the
    // result is false.
    return readEnd_ >= 0 && ::poll(&end, 1, 0) == 1 && (end.revents & POLLHUP);
}

QDBusUnixFileDescriptor FakeLogin::Inhibit(const QString& what, const QString& who, const QString& why,
                                           const QString& mode)
{
    calls << QStringLiteral("Inhibit(%1, %2, %3, %4)").arg(what, who, why, mode);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    readEnd_ = ends[0];
    QDBusUnixFileDescriptor lock(ends[1]);  // holds a copy
    ::close(ends[1]);
    return lock;
}
