#pragma once
// Finds where a block of sound fits best in a stretch of sound: the offset whose frames are most
// like the block, by cross-correlation over all channels normalised by each candidate's energy.
// Every offset is tried; the correlations come from FFTs, so the cost does not grow with the
// number of candidates.
#include <cstddef>
#include <cstdint>
#include <memory>

class BlockMatcher {
public:
    // blockFrames: the length of the block; candidates: the most offsets one search tries.
    BlockMatcher(uint32_t channels, size_t blockFrames, size_t candidates);
    ~BlockMatcher();
    BlockMatcher(const BlockMatcher&) = delete;
    BlockMatcher& operator=(const BlockMatcher&) = delete;

    // block: blockFrames interleaved frames; region: candidates + blockFrames - 1 of them, the
    // candidate at offset i starting at frame i. A silent block matches anywhere, and `fallback`
    // is taken.
    size_t BestOffset(const float* block, const float* region, size_t candidates, size_t fallback);

private:
    struct Transforms;
    std::unique_ptr<Transforms> transforms_;
    uint32_t channels_;
    size_t blockFrames_;
};
