#pragma once
// The sound renderer's path at a rate other than 1: the connection's samples become float frames,
// TimeStretch plays them faster or slower with their pitch kept, and they come back in the
// connection's format, each piece with the stream time it is due at. The stretch holds some input
// back, so a piece starts where the oldest input still held lies: (sample time - held) / rate.
// At rate 1 the renderer writes its samples as they are and leaves this alone.
//
// Threads: the streaming thread configures, processes and drains; Reset also comes from a flush
// or a start, so every call takes the lock of its own.
#include "platform/dshow/Types.h"
#include "platform/dshow/audio/PulseFormat.h"
#include "platform/dshow/audio/TimeStretch.h"

#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

class StretchedOutput {
public:
    // For samples of `format` in a segment of `rate`; another format starts afresh.
    void Configure(const PulseFormat& format, double rate);
    // Appends to `out` the sound that `samples` (whole frames whose first is at segment time
    // `start`) make now, in their format; the stream time of its first frame, none without a start.
    std::optional<REFERENCE_TIME> Process(std::span<const uint8_t> samples, std::optional<REFERENCE_TIME> start,
                                          std::vector<uint8_t>& out);
    // Appends what is held back, at the end of the stream: it follows the last piece.
    void Drain(std::vector<uint8_t>& out);
    // Forgets what is held back: a flush or a new run.
    void Reset();

private:
    std::mutex lock_;
    std::unique_ptr<TimeStretch> stretch_;   // lock_
    pa_sample_spec spec_{};                  // lock_
    double rate_ = 1.0;                      // lock_
    std::vector<float> floats_, stretched_;  // lock_
};
