/*
 * Records a sink's monitor by spawning parec, which writes raw 48 kHz stereo float32 into a pipe.
 * A reader thread appends whole floats to samples_ under mutex_. Start returns once 20 ms of data
 * has arrived, because the monitor sends silence without pause. Stop ends parec, reaps it, joins
 * the reader and returns a copy of everything recorded. The destructor calls Stop, so a recorder
 * left running is still ended.
 */
#include "tests/audio_out/MonitorRecorder.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

MonitorRecorder::~MonitorRecorder() { Stop(); }

bool MonitorRecorder::Start()
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout becomes the pipe's write end, and both original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    const std::string device = "--device=" + sink_ + ".monitor";
    char* const argv[] = {const_cast<char*>("parec"),
                          const_cast<char*>(device.c_str()),
                          const_cast<char*>("--format=float32le"),
                          const_cast<char*>("--rate=48000"),
                          const_cast<char*>("--channels=2"),
                          const_cast<char*>("--latency-msec=20"),
                          const_cast<char*>("--raw"),
                          nullptr};
    // posix_spawnp searches PATH, and environ passes on the PULSE_SERVER a test has set, so parec
    // records from the same server.
    const int spawned = posix_spawnp(&child_, "parec", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        child_ = -1;
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    // The parent closes its write end, so read sees end of file once parec exits. Otherwise the
    // reader would block forever and Stop's join would hang.
    close(pipeFds[1]);
    reader_ = std::thread([this, fd = pipeFds[0]] { ReadLoop(fd); });

    // The monitor delivers silence continuously, so data flowing means the recording has begun.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(mutex_);
            // 48000 / 50 × 2 is 1920 floats, which is 20 ms of stereo.
            if (samples_.size() >= kRate / 50 * kChannels) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // On timeout the child and the reader keep running until Stop, which the destructor also
    // calls.
    return false;
}

void MonitorRecorder::ReadLoop(int fd)
{
    // A read can end partway through a float, so pending carries the leftover bytes. For example,
    // 8190 bytes give 2047 floats and 2 bytes kept.
    std::vector<char> pending;
    char buffer[8192];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // The loop ends at end of file, once parec has exited, or on a read error.
        if (got <= 0) break;
        pending.insert(pending.end(), buffer, buffer + got);
        const size_t whole = pending.size() / sizeof(float);
        std::lock_guard lock(mutex_);
        const size_t old = samples_.size();
        samples_.resize(old + whole);
        std::memcpy(samples_.data() + old, pending.data(), whole * sizeof(float));
        pending.erase(pending.begin(), pending.begin() + long(whole * sizeof(float)));
    }
    close(fd);
}

std::vector<float> MonitorRecorder::Stop()
{
    // After SIGTERM, waitpid reaps the child, and setting child_ to -1 makes a later Stop skip
    // this step.
    if (child_ > 0) {
        kill(child_, SIGTERM);
        waitpid(child_, nullptr, 0);
        child_ = -1;
    }
    // The join comes after the child exits, because only then does the pipe close and ReadLoop
    // return.
    if (reader_.joinable()) reader_.join();
    std::lock_guard lock(mutex_);
    return samples_;
}
