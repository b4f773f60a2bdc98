#pragma once
// Writes RIFF/WAVE files in the layout TWaveFormat describes: tag 1 (integer) or 3 (float),
// or WAVE_FORMAT_EXTENSIBLE when the format says so. Failures throw TWaveError.
#include "audio/WaveAudio.h"

#include <string>

void WriteWaveFile(const std::string& path, const TWaveAudio& audio);
