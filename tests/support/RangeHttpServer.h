#pragma once
// A local HTTP server on 127.0.0.1 that serves one file with byte ranges, as a web server serves a
// film: a seekable network source. Each connection is served on a thread of its own, since a
// client that seeks opens the next connection before it drops the last. The other answers imitate
// simple servers (the whole file to every request, no Accept-Ranges), live feeds (no length
// either) and a source that promises much and sends little (Trickle: it declares a 10 GB file,
// sends the asked bytes up to `trickleFrom` at once and from there a byte every 2 s, slower than
// any read time-out notices).
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RangeHttpServer {
public:
    enum class Answer { Ranges, WholeFile, Live, Trickle };
    // Served at every path.
    explicit RangeHttpServer(const std::string& file, Answer answer = Answer::Ranges, size_t trickleFrom = 0);
    ~RangeHttpServer();
    RangeHttpServer(const RangeHttpServer&) = delete;
    RangeHttpServer& operator=(const RangeHttpServer&) = delete;

    std::string Url(const std::string& path) const;
    // Where a Matroska file's index (its Cues element, written last) begins: the first seek
    // reads it, so trickling from here holds a seek and nothing before.
    static size_t MatroskaIndexOffset(const std::string& file);

private:
    void Accept();
    void Serve(int client);
    void Trickle(int client, size_t from);

    std::string body_;
    Answer answer_;
    size_t trickleFrom_;
    std::condition_variable stopped_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex lock_;
    std::vector<int> clients_;
    std::vector<std::thread> servers_;
    std::thread acceptor_;
};
