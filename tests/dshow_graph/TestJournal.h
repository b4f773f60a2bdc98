#pragma once
// An ordered record of what the test filters were asked to do, shared by the filters of one graph.
#include <mutex>
#include <utility>
#include <string>
#include <vector>

class TestJournal {
public:
    void Add(std::string entry)
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> Take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(entries_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
};
