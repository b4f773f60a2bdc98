#pragma once
// Reads RIFF/WAVE files: integer PCM of 8, 16, 24 and 32 bits and 32-bit IEEE float, under the
// plain format tags or WAVE_FORMAT_EXTENSIBLE, any channel count. Chunks other than the format
// and data chunks are skipped (a sampler chunk is checked for consistency). Failures throw
// TWaveError; no input can make the reader touch bytes outside the file.
#include "audio/WaveAudio.h"

#include <cstdint>
#include <span>
#include <string>

enum class TWaveReadMode : uint8_t {
    // The data chunk must follow the format chunk and lie wholly inside the file.
    Strict,
    // Also takes a data chunk before the format chunk, and a data chunk cut short by the end of
    // the file (as far as it goes), as left by an interrupted recording.
    Tolerant,
};

TWaveAudio ParseWave(std::span<const uint8_t> file, TWaveReadMode mode = TWaveReadMode::Tolerant);
TWaveAudio ReadWaveFile(const std::string& path, TWaveReadMode mode = TWaveReadMode::Tolerant);
