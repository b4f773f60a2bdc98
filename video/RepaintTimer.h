#pragma once
// A periodic timer on a thread of its own: calls `tick` every `period` until destroyed. Ticks do
// not pile up: a tick that overruns delays the next one.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class RepaintTimer {
public:
    RepaintTimer(std::chrono::milliseconds period, std::function<void()> tick);
    ~RepaintTimer();  // waits for a running tick
    RepaintTimer(const RepaintTimer&) = delete;
    RepaintTimer& operator=(const RepaintTimer&) = delete;

private:
    void Loop();

    const std::chrono::milliseconds period_;
    const std::function<void()> tick_;
    std::mutex lock_;
    std::condition_variable stopRequested_;
    bool stopping_ = false;
    std::thread thread_;
};
