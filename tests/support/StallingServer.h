#pragma once
// A local TCP server that imitates a dead network source: it accepts connections, answers each
// with a fixed reply (or nothing at all) and then keeps the connection open without sending more.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class StallingServer {
public:
    explicit StallingServer(std::optional<std::string> reply);
    ~StallingServer();
    StallingServer(const StallingServer&) = delete;
    StallingServer& operator=(const StallingServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const;

    // Whether `count` connections have been accepted, waiting at most `timeout` for them.
    bool WaitForConnections(int count, std::chrono::milliseconds timeout) const;
    int Connections() const { return accepted_.load(); }

    // A port on 127.0.0.1 that nothing listens on.
    static int ClosedPort();

private:
    void Serve();

    std::optional<std::string> reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::vector<int> clients_;
    std::thread thread_;
};
