/*
 * Works out chunk sizes and per-channel sample counts for interleaved buffers.
 */
#include "audio/dspChunking.h"

int32_t ChunkBytes(int32_t chunkFrames, int32_t bytesPerSample, int32_t channels)
{
    if (chunkFrames <= 0 || bytesPerSample <= 0 || channels <= 0) return 0;
    return chunkFrames * bytesPerSample * channels;
}

int32_t SamplesOfChannel(int32_t bytes, int32_t bytesPerSample, int32_t channels, int32_t channel)
{
    if (bytes <= 0 || bytesPerSample <= 0 || channels <= 0 || channel < 0 || channel >= channels) return 0;
    const int32_t samples = bytes / bytesPerSample;
    // Example: 14 bytes of 2-byte samples over 3 channels make 7 samples, so channel 0 gets 3 and
    // channels 1 and 2 get 2.
    return samples / channels + (channel < samples % channels ? 1 : 0);
}
