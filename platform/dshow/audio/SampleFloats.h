#pragma once
// Interleaved samples of the sound output's formats (16-, 24- and 32-bit integers, 32-bit float,
// little-endian) as floats of full scale 1 and back, for the stages that work on floats.
#include <pulse/sample.h>

#include <cstdint>
#include <span>
#include <vector>

// Appends the samples of `bytes` (whole samples of `format`) to `out`.
void AppendFloats(pa_sample_format_t format, std::span<const uint8_t> bytes, std::vector<float>& out);
// Appends `floats` to `out` in `format`; integers are rounded and clipped to their range.
void AppendSamples(pa_sample_format_t format, std::span<const float> floats, std::vector<uint8_t>& out);
