#pragma once
// A local HTTP server on 127.0.0.1 that serves one file with byte ranges, as a web server serves a
// film: a seekable network source. Each connection is served on a thread of its own, since a
// client that seeks opens the next connection before it drops the last. The other answers imitate
// simple servers (the whole file to every request, no Accept-Ranges) and live feeds (no length
// either).
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RangeHttpServer {
public:
    enum class Answer { Ranges, WholeFile, Live };
    explicit RangeHttpServer(const std::string& file, Answer answer = Answer::Ranges);  // served at every path
    ~RangeHttpServer();
    RangeHttpServer(const RangeHttpServer&) = delete;
    RangeHttpServer& operator=(const RangeHttpServer&) = delete;

    std::string Url(const std::string& path) const;

private:
    void Accept();
    void Serve(int client);

    std::string body_;
    Answer answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex lock_;
    std::vector<int> clients_;
    std::vector<std::thread> servers_;
    std::thread acceptor_;
};
