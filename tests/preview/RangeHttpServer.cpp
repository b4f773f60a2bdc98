/*
 * Serves one file's bytes over HTTP on a loopback port chosen by the kernel, answering a Range
 * request with 206 and the file from the asked offset to its end. The constructor reads the file,
 * binds, listens and starts an acceptor thread that polls in 50 ms steps so that it notices
 * stopping_. Each accepted connection gets its own serving thread, recorded with its socket under
 * lock_. The destructor stops the acceptor first, then shuts the client sockets down to wake
 * blocked senders, joins the serving threads and closes every socket.
 */
#include "tests/preview/RangeHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace {

// The request head, or empty when the client goes or says nothing for a while.
std::string ReadHead(int fd)
{
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // Each wait is 2000 ms, so a silent client holds its serving thread at most that long
        // between reads.
        if (poll(&p, 1, 2000) <= 0) return {};
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got <= 0) return {};
        head.append(buffer, size_t(got));
    }
    return head;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a peer that has gone into an error return instead of SIGPIPE.
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

RangeHttpServer::RangeHttpServer(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    body_.assign(std::istreambuf_iterator<char>(in), {});
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed port lets the kernel pick a free one, which getsockname then reads back.
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(listener_, 16);
    acceptor_ = std::thread(&RangeHttpServer::Accept, this);
}

RangeHttpServer::~RangeHttpServer()
{
    // The acceptor is joined before clients_ is walked, so no connection or thread is added during
    // the shutdown.
    stopping_ = true;
    acceptor_.join();
    {
        std::lock_guard lock(lock_);
        for (int fd : clients_) shutdown(fd, SHUT_RDWR);  // releases a server blocked in send
    }
    for (std::thread& server : servers_) server.join();
    for (int fd : clients_) close(fd);
    close(listener_);
}

std::string RangeHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void RangeHttpServer::Accept()
{
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard lock(lock_);
        clients_.push_back(client);
        servers_.emplace_back(&RangeHttpServer::Serve, this, client);
    }
}

void RangeHttpServer::Serve(int client)
{
    const std::string head = ReadHead(client);
    if (head.empty()) return;
    const size_t size = body_.size();
    size_t first = 0;
    std::smatch range;
    // Only the start of the range is read; an end, if one is sent, is ignored and the reply runs
    // to the end of the file.
    const bool partial = std::regex_search(head, range, std::regex("Range: *bytes=([0-9]+)-", std::regex::icase));
    // A start past the end is clamped to the size, which gives Content-Length 0.
    if (partial) first = std::min<size_t>(std::stoull(range[1]), size);
    std::string reply = partial ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    reply += "Content-Type: video/mp4\r\nAccept-Ranges: bytes\r\nConnection: close\r\n";
    reply += "Content-Length: " + std::to_string(size - first) + "\r\n";
    if (partial)
        reply += "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(size - 1) + "/" +
                 std::to_string(size) + "\r\n";
    reply += "\r\n";
    if (!WriteAll(client, reply.data(), reply.size())) return;
    constexpr size_t kChunk = 64 * 1024;
    // Sending in 64 KiB chunks lets stopping_ end a long transfer between writes.
    for (size_t at = first; at < size && !stopping_; at += kChunk)
        if (!WriteAll(client, body_.data() + at, std::min(kChunk, size - at))) return;
}
