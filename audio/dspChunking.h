#pragma once
// How an effect walks a buffer: consecutive chunks of a fixed number of frames, the last taking
// what is left, and how many samples of each channel a chunk holds when it ends in a partial frame.
#include <cstdint>

inline constexpr int32_t kDefaultChunkFrames = 8192;

// Bytes per chunk, or 0 when the whole buffer is one chunk (chunkFrames 0).
int32_t ChunkBytes(int32_t chunkFrames, int32_t bytesPerSample, int32_t channels);

// Samples of `channel` in a run of `bytes` bytes starting at a frame boundary: a trailing
// partial frame counts for the channels whose samples it holds completely.
int32_t SamplesOfChannel(int32_t bytes, int32_t bytesPerSample, int32_t channels, int32_t channel);

// Calls visit(chunkStart, chunkBytes) for each chunk of the buffer, in order.
template <class Visit>
void ForEachChunk(uint8_t* buffer, int32_t size, int32_t chunkFrames, int32_t bytesPerSample, int32_t channels,
                  Visit&& visit)
{
    const int32_t step = ChunkBytes(chunkFrames, bytesPerSample, channels);
    if (size <= 0) return;
    if (step <= 0) {
        visit(buffer, size);
        return;
    }
    for (int32_t offset = 0; offset < size; offset += step) {
        const int32_t left = size - offset;
        visit(buffer + offset, left < step ? left : step);
    }
}
