/*
 * Runs a loopback TCP listener whose accept loop, Serve, runs on its own thread. The constructor
 * binds and listens before it starts that thread. Serve polls, accepts, records and counts each
 * connection. When a reply is set, it reads the request head and writes the reply once, and it
 * closes no client itself. The destructor sets stopping_ and joins the thread before it closes the
 * sockets.
 */
#include "tests/support/StallingServer.h"

#include "tests/support/LoopbackSockets.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

StallingServer::StallingServer(std::optional<std::string> reply) : reply_(std::move(reply))
{
    listener_ = BoundLoopbackSocket(&port_);
    listen(listener_, 8);
    // The thread starts last so that Serve finds listener_ already listening and reply_ already
    // set.
    thread_ = std::thread(&StallingServer::Serve, this);
}

StallingServer::~StallingServer()
{
    stopping_ = true;
    // Serve appends to clients_ without a lock, so the sockets are closed only after the join.
    thread_.join();
    for (int fd : clients_) close(fd);
    close(listener_);
}

std::string StallingServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool StallingServer::WaitForConnections(int count, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (accepted_.load() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int StallingServer::ClosedPort()
{
    int port = 0;
    // Binding gives a port the kernel picked, and closing the socket at once leaves nothing
    // listening on it.
    close(BoundLoopbackSocket(&port));
    return port;
}

void StallingServer::Serve()
{
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // A timeout or a poll error goes back to the loop test, so stopping_ is read about every
        // 50 ms.
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        clients_.push_back(client);
        ++accepted_;
        // Without a reply the connection is only counted; nothing is read from it or written to
        // it.
        if (!reply_) continue;
        ReadRequestHead(client);
        WriteAll(client, *reply_);
    }
}
