/*
 * Serves scripted HTTP answers from a background thread. The constructor starts the thread, which
 * listens on the loopback address on a port the system picks and publishes that port before the
 * constructor returns. The thread takes one connection at a time, reads and records its request
 * head, and then either sends the current answer or keeps quiet. It copies the answer and the
 * silent flag under the mutex, because Answer and AnswerNothing set them from the test's thread.
 * The destructor sets stopping_ and joins the thread.
 */
#include "ScriptedHttpServer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <future>
#include <memory>
#include <vector>

namespace {

// Reads until the blank line that ends the head, giving up after 2 seconds without new data. The
// blank line and anything after it are dropped.
QByteArray ReadHead(QTcpSocket& socket)
{
    QByteArray head;
    while (!head.contains("\r\n\r\n") && socket.waitForReadyRead(2000)) head += socket.readAll();
    return head.left(head.indexOf("\r\n\r\n"));
}

void SendAll(QTcpSocket& socket, const QByteArray& bytes)
{
    socket.write(bytes);
    // A client that hangs up early ends the sending.
    while (socket.bytesToWrite() > 0 && socket.state() == QAbstractSocket::ConnectedState)
        if (!socket.waitForBytesWritten(2000)) break;
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(2000);
}

}  // namespace

ScriptedHttpServer::ScriptedHttpServer()
{
    std::promise<void> listening;
    thread_ = std::thread([this, &listening] {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port_ = server.serverPort();
        listening.set_value();
        std::vector<std::unique_ptr<QTcpSocket>> silentOnes;
        while (!stopping_) {
            // The short wait lets the loop notice stopping_ within about 20 ms of the destructor
            // setting it.
            if (!server.waitForNewConnection(20)) continue;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            const QByteArray head = ReadHead(*socket);
            QByteArray response;
            bool silent;
            {
                std::lock_guard lock(mutex_);
                heads_ << head;
                response = response_;
                silent = silent_;
            }
            // Keeping the socket alive holds the connection open with no reply until the thread
            // ends.
            if (silent) silentOnes.push_back(std::move(socket));
            else SendAll(*socket, response);
        }
    });
    // Waiting keeps the promise on this stack alive until it is set, and makes Host() valid once
    // construction ends.
    listening.get_future().wait();
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    stopping_ = true;
    thread_.join();
}

QByteArray ScriptedHttpServer::Response(int status, const QByteArray& body)
{
    return "HTTP/1.1 " + QByteArray::number(status) +
           " Scripted\r\nContent-Type: text/plain; charset=utf-8\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void ScriptedHttpServer::Answer(const QByteArray& response)
{
    std::lock_guard lock(mutex_);
    response_ = response;
    silent_ = false;
}

void ScriptedHttpServer::AnswerNothing()
{
    std::lock_guard lock(mutex_);
    silent_ = true;
}

QString ScriptedHttpServer::Host() const { return QStringLiteral("127.0.0.1:%1").arg(port_.load()); }

int ScriptedHttpServer::Requests() const
{
    std::lock_guard lock(mutex_);
    return int(heads_.size());
}

QByteArrayList ScriptedHttpServer::RequestHeads() const
{
    std::lock_guard lock(mutex_);
    return heads_;
}
