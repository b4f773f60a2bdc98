#pragma once
// Counts EC_COMPLETE per renderer: the graph reports the end of the medium once, when every
// connected renderer has reached it in the current run. Thread-safe (renderers notify from their
// streaming threads).
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

class RendererCompletion {
public:
    // A run starts (from stopped) or restarts (a seek): none of `renderers` has finished yet.
    void Arm(std::vector<const void*> renderers);
    // Renderers that already reached the end report it again when they run: forget who reported,
    // keep whether the end was announced.
    void Recount();
    // Stopped: completions are ignored until the next Arm.
    void Disarm();
    // A renderer reported EC_COMPLETE; `sender` identifies it (its IBaseFilter pointer), or is
    // unknown and counts as one more anonymous renderer. True exactly once per run: when this
    // report completes the set.
    bool Report(const void* sender);

private:
    std::mutex mutex_;
    bool armed_ = false;
    bool reported_ = false;
    std::vector<const void*> expected_;
    std::set<const void*> finished_;
    size_t anonymous_ = 0;
};
