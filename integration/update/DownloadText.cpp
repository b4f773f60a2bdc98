/*
 * Fetches a small text over plain HTTP using an event loop of its own. The address comes from the
 * host setting and the path, and is rejected if the host setting brings more than a host and a
 * port. The request turns off caching, compression, HTTP/2 and redirects. The body is read in
 * pieces and aborted as soon as its declared length or the bytes read pass maxBytes. The loop ends
 * when the reply finishes, when the total time runs out, or when the thread is told to quit.
 */
#include "integration/update/DownloadText.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// The host setting may not bring a user, a path or a query of its own.
QUrl AddressOn(const QString& host, const QString& path)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // StrictMode makes a malformed authority leave the URL invalid instead of having it repaired.
    url.setAuthority(host, QUrl::StrictMode);
    url.setPath(path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return {};
    return url;
}

QNetworkRequest PlainRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("open support"));
    // Asks for the body uncompressed, so the size limit applies to the text itself.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A 3xx reply is not followed and later fails the status check.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

}  // namespace

QByteArray DownloadText(const QString& host, const QString& path, const DownloadLimits& limits)
{
    const QUrl url = AddressOn(host, path);
    if (!url.isValid() || QThread::currentThread()->isInterruptionRequested()) return {};

    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    network.setTransferTimeout(int(limits.timeout.count()));
    const std::unique_ptr<QNetworkReply> reply(network.get(PlainRequest(url)));
    // The buffer holds one byte more than the limit, just enough to notice an oversized body while
    // keeping memory bounded.
    reply->setReadBufferSize(limits.maxBytes + 1);

    QByteArray body;
    bool tooLarge = false;
    const auto take = [&] {
        // Reads at most enough to reach maxBytes + 1. For example, with maxBytes 65536 and 65000
        // bytes already held, at most 537 more are read; a total of 65537 marks the body too
        // large.
        body += reply->read(limits.maxBytes + 1 - body.size());
        if (body.size() > limits.maxBytes) tooLarge = true;
    };
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        // A declared length above the limit aborts the reply before the body arrives. A missing
        // header reads as 0 and passes.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limits.maxBytes) tooLarge = true;
        if (tooLarge) reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        take();
        if (tooLarge) reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(limits.total, &loop, &QEventLoop::quit);
    loop.exec();

    // When the timer or a quit ended the loop, the reply is unfinished, so it is aborted before it
    // is destroyed.
    if (!reply->isFinished()) {  // told to quit, or out of time
        reply->abort();
        return {};
    }
    // Takes whatever is still buffered after the reply finished.
    if (!tooLarge) take();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An abort shows up as an error here. A 200 reply with an empty body also returns empty, which
    // the caller cannot tell apart from a failure.
    if (tooLarge || reply->error() != QNetworkReply::NoError || status != 200) return {};
    return body;
}
