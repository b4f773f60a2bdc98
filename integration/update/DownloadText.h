#pragma once
// One GET of a small text from the update host: HTTP/1.1, no proxy, no cache. For the update
// check's own thread: it runs an event loop of its own and blocks its caller until it is done.
#include <QByteArray>
#include <QString>

#include <chrono>

struct DownloadLimits {
    // The longest silence allowed: while connecting, and then between two pieces of the reply.
    std::chrono::milliseconds timeout{10000};
    // The whole exchange, against a server that trickles.
    std::chrono::milliseconds total{30000};
    qint64 maxBytes = 64 * 1024;
};

// GET http://<host><path>; host is a name or an address with an optional ":port" (80 without).
// The body, or empty when the host is malformed, on any network failure or time-out, a status
// other than 200, a body over maxBytes, or when the calling QThread is told to quit (QThread::quit
// ends the wait at once).
QByteArray DownloadText(const QString& host, const QString& path, const DownloadLimits& limits = {});
