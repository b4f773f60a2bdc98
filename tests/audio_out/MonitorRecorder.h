#pragma once
// Records the test server's null sink through its monitor with parec: 48 kHz stereo float.
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

class MonitorRecorder {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    explicit MonitorRecorder(std::string sink = "orbisk_null") : sink_(std::move(sink)) {}
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // Returns once the recording runs (false when parec could not start within a few seconds).
    bool Start();
    // Ends the recording; the interleaved samples recorded so far.
    std::vector<float> Stop();

private:
    void ReadLoop(int fd);

    const std::string sink_;
    pid_t child_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<float> samples_;
};
