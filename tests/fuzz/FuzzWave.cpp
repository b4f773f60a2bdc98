// The WAVE reader on any file, in both modes: it reads or throws its error, nothing else.
#include "audio/WaveError.h"
#include "audio/WaveReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const TWaveReadMode mode : {TWaveReadMode::Strict, TWaveReadMode::Tolerant}) {
        try {
            ParseWave(std::span<const uint8_t>(data, size), mode);
        } catch (const TWaveError&) {
        }
    }
    return 0;
}
