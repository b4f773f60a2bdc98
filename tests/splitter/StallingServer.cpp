/*
 * Runs a loopback TCP server on a background thread that accepts connections. Only when a reply
 * was given does it read each client's request header and send that reply once; otherwise it sends
 * nothing. Accepted sockets stay open until destruction, so clients are left waiting on them. The
 * test thread waits on accepted_, and stopping_ ends the serve loop before the destructor closes
 * the sockets.
 */
#include "StallingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The zeroed address leaves port 0, so the kernel picks a free port, and getsockname reads that
// choice back.
int BoundSocket(int* port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

// Reads what the client sends until the end of its request header (or a pause).
void ReadRequest(int fd)
{
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // A 2 s silence or an error ends reading, so a client that never sends a full header holds
        // the loop for 2 s at most.
        if (poll(&p, 1, 2000) <= 0) return;
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got <= 0) return;
        request.append(buffer, size_t(got));
    }
}

void WriteAll(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL makes a write to a closed client return an error instead of raising
        // SIGPIPE.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

}  // namespace

StallingServer::StallingServer(std::optional<std::string> reply) : reply_(std::move(reply))
{
    listener_ = BoundSocket(&port_);
    listen(listener_, 8);
    thread_ = std::thread(&StallingServer::Serve, this);
}

StallingServer::~StallingServer()
{
    // Serve polls in 50 ms steps, so join returns after about one step unless a read or write is
    // under way.
    stopping_ = true;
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
    // The socket is closed before returning, so nothing in this class listens on that port.
    close(BoundSocket(&port));
    return port;
}

void StallingServer::Serve()
{
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        clients_.push_back(client);
        ++accepted_;
        if (!reply_) continue;
        ReadRequest(client);
        WriteAll(client, *reply_);
    }
}
