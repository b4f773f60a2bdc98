/*
 * Serves one in-memory file over HTTP. The constructor reads the file and starts an accept thread,
 * which gives each connection its own thread running Serve. Serve answers the request head
 * according to the chosen Answer, then either sends the body in 64 KiB chunks or hands over to
 * Trickle. stopping_, lock_ and stopped_ are shared with the destructor, which ends the accept
 * loop first, then unblocks and joins every connection thread.
 */
#include "tests/support/RangeHttpServer.h"

#include "tests/support/LoopbackSockets.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace {

// Trickle declares 10 << 30 bytes, far more than the body; bytes beyond the body are sent as zero.
constexpr size_t kTrickleDeclaredBytes = size_t(10) << 30;
constexpr auto kTrickleInterval = std::chrono::seconds(2);

}  // namespace

size_t RangeHttpServer::MatroskaIndexOffset(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Returns the position of the last match of the byte pattern, or npos when it is absent.
    return bytes.rfind("\x1C\x53\xBB\x6B");
}

RangeHttpServer::RangeHttpServer(const std::string& file, Answer answer, size_t trickleFrom)
    : answer_(answer), trickleFrom_(trickleFrom)
{
    std::ifstream in(file, std::ios::binary);
    body_.assign(std::istreambuf_iterator<char>(in), {});
    listener_ = BoundLoopbackSocket(&port_);
    listen(listener_, 16);
    acceptor_ = std::thread(&RangeHttpServer::Accept, this);
}

RangeHttpServer::~RangeHttpServer()
{
    {
        // Set under the lock and notified, so a Trickle waiting on stopped_ wakes at once.
        std::lock_guard lock(lock_);
        stopping_ = true;
        stopped_.notify_all();
    }
    // The acceptor is joined before clients_ and servers_ are walked, so no thread adds to them
    // meanwhile.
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
    const std::string head = ReadRequestHead(client);
    if (head.empty()) return;
    const bool trickle = answer_ == Answer::Trickle;
    const size_t size = trickle ? kTrickleDeclaredBytes : body_.size();
    size_t first = 0;
    std::smatch range;
    const bool partial = (answer_ == Answer::Ranges || trickle) &&
                         std::regex_search(head, range, std::regex("Range: *bytes=([0-9]+)-", std::regex::icase));
    // A start past the end is clamped to the size. For example, bytes=100- on a 1000-byte body
    // gives 206, Content-Length 900 and Content-Range bytes 100-999/1000.
    if (partial) first = std::min<size_t>(std::stoull(range[1]), size);
    std::string reply = partial ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    reply += "Content-Type: video/mp4\r\nConnection: close\r\n";
    if (answer_ == Answer::Ranges || trickle) reply += "Accept-Ranges: bytes\r\n";
    // Live sends neither a length nor ranges; WholeFile ignores any Range header and sends 200
    // with the whole body.
    if (answer_ != Answer::Live) reply += "Content-Length: " + std::to_string(size - first) + "\r\n";
    if (partial)
        reply += "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(size - 1) + "/" +
                 std::to_string(size) + "\r\n";
    reply += "\r\n";
    if (!WriteAll(client, reply.data(), reply.size())) return;
    if (trickle) return Trickle(client, first);
    constexpr size_t kChunk = 64 * 1024;
    for (size_t at = first; at < size && !stopping_; at += kChunk)
        if (!WriteAll(client, body_.data() + at, std::min(kChunk, size - at))) return;
}

void RangeHttpServer::Trickle(int client, size_t from)
{
    const auto byteAt = [this](size_t at) { return at < body_.size() ? body_[at] : '\0'; };
    size_t at = from;
    // Sends the bytes up to trickleFrom_ at once, but only when the request starts before it and
    // it lies within the body.
    if (at < trickleFrom_ && trickleFrom_ <= body_.size()) {
        if (!WriteAll(client, body_.data() + at, trickleFrom_ - at)) return;
        at = trickleFrom_;
    }
    std::unique_lock lock(lock_);
    while (!stopped_.wait_for(lock, kTrickleInterval, [this] { return stopping_.load(); })) {
        const char byte = byteAt(at++);
        // The lock is released during the send, so a blocked send does not hold up the destructor.
        lock.unlock();
        if (!WriteAll(client, &byte, 1)) return;
        lock.lock();
    }
}
