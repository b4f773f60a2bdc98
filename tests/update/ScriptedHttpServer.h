#pragma once
// A local HTTP server on 127.0.0.1 for the update check's tests, serving on a thread of its own.
// Every connection gets the scripted answer: bytes sent in full before the connection closes, or
// silence (the connection stays open and nothing comes). It keeps the head of every request.
#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

class ScriptedHttpServer {
public:
    ScriptedHttpServer();
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    // A whole HTTP/1.1 response with Content-Length and "Connection: close".
    static QByteArray Response(int status, const QByteArray& body);

    void Answer(const QByteArray& response);
    void AnswerNothing();

    // The update host setting that reaches this server: "127.0.0.1:<port>".
    QString Host() const;
    int Requests() const;
    QByteArrayList RequestHeads() const;

private:
    void Serve();

    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<quint16> port_{0};
    mutable std::mutex mutex_;
    QByteArray response_;
    bool silent_ = false;
    QByteArrayList heads_;
};
