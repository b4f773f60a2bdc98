#pragma once
// Samples as doubles of nominal range -1 .. 1, the conversion of the compressor and the
// parametric equalizer: integers are divided by their full scale on the way in, multiplied,
// rounded (ties to even) and clamped on the way out; floats pass unscaled and leave clamped.
#include "audio/dspSampleFormat.h"

#include <cstdint>

double ReadScaledSample(const uint8_t* p, TDCSampleFormat format);
void WriteScaledSample(uint8_t* p, TDCSampleFormat format, double x);

// `count` consecutive samples of a buffer.
void ReadScaledSamples(const uint8_t* bytes, TDCSampleFormat format, int32_t count, double* out);
void WriteScaledSamples(uint8_t* bytes, TDCSampleFormat format, int32_t count, const double* in);
