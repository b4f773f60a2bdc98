#pragma once
// A FIFO that nobody writes to keeps a reader in open() or read() beyond every time-out. So that a
// test of code that would wait on it fails instead of hanging, this opens the FIFO for writing once
// `after` has passed and closes it again, for every reader that comes: a waiting reader then sees
// the end of its data.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class LateFifoWriter {
public:
    LateFifoWriter(std::string path, std::chrono::milliseconds after)
        : path_(std::move(path)), thread_([this, after] { Run(after); })
    {
    }
    ~LateFifoWriter()
    {
        stopping_ = true;
        thread_.join();
    }
    LateFifoWriter(const LateFifoWriter&) = delete;
    LateFifoWriter& operator=(const LateFifoWriter&) = delete;

private:
    void Run(std::chrono::milliseconds after)
    {
        using namespace std::chrono_literals;
        const auto due = std::chrono::steady_clock::now() + after;
        while (!stopping_ && std::chrono::steady_clock::now() < due) std::this_thread::sleep_for(20ms);
        // Without a reader the open fails at once (ENXIO): try until the test ends.
        while (!stopping_) {
            if (const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) close(fd);
            std::this_thread::sleep_for(20ms);
        }
    }

    const std::string path_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
