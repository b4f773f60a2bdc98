#pragma once
// The presenter's queue of subtitle lines. Nothing fills it (subtitles are never drawn); the
// subtitle pin empties it on every flush and media-type check.
#include <cstdint>
#include <memory>
#include <mutex>
#include <queue>
#include <string>

struct subtitle {
    std::string text;
    int64_t stime = 0;
    int64_t etime = 0;
};

class SubtitleQueue {
public:
    void Push(std::unique_ptr<subtitle> line)
    {
        std::lock_guard guard(lock_);
        lines_.push(std::move(line));
    }
    void Clear()
    {
        std::lock_guard guard(lock_);
        lines_ = {};
    }
    size_t Count()
    {
        std::lock_guard guard(lock_);
        return lines_.size();
    }

private:
    std::mutex lock_;
    std::queue<std::unique_ptr<subtitle>> lines_;
};
