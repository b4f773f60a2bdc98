#pragma once
// What a stretched sine sounds like: its frequency and how much else is in it. Shared by
// `orbisk-bench stretch` and the time stretch tests.
#include <cstddef>
#include <span>

struct ToneFigures {
    double frequency = 0;  // Hz, 0 when the span is too short to tell
    double thdPlusNoiseDb = 0;
};

// Channel `channel` of interleaved frames: the frequency of the spectrum's peak, interpolated
// between its bins, and THD+N, the power between 20 Hz and 20 kHz that lies more than 10 Hz from
// that peak, relative to all of it.
ToneFigures AnalyseTone(std::span<const float> samples, int channels, int channel, int rate);
