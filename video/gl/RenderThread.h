#pragma once
// The presenter's render thread: the one thread that touches its OpenGL context. Callers hand it
// a job and wait for it, so a job may use the caller's data. It never waits for another thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class RenderThread {
public:
    RenderThread();
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // Runs `job` on the render thread and returns when it has run. Jobs from several callers run
    // one after another.
    void Run(const std::function<void()>& job);
    // The processor time the thread has used so far.
    std::chrono::nanoseconds CpuTime() const;

private:
    void Loop();

    std::mutex callers_;  // one job at a time
    std::mutex lock_;
    std::condition_variable changed_;
    const std::function<void()>* job_ = nullptr;
    bool stopping_ = false;
    std::thread thread_;
};
