#pragma once
// The RIFF/WAVE building blocks shared by the reader and the writer.
#include "platform/dshow/MediaType.h"

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kRiffChunkId = MakeFourCC('R', 'I', 'F', 'F');
inline constexpr uint32_t kWaveFormId = MakeFourCC('W', 'A', 'V', 'E');
inline constexpr uint32_t kFormatChunkId = MakeFourCC('f', 'm', 't', ' ');
inline constexpr uint32_t kDataChunkId = MakeFourCC('d', 'a', 't', 'a');
inline constexpr uint32_t kFactChunkId = MakeFourCC('f', 'a', 'c', 't');
inline constexpr uint32_t kSamplerChunkId = MakeFourCC('s', 'm', 'p', 'l');

inline constexpr size_t kChunkHeaderBytes = 8;
inline constexpr size_t kRiffHeaderBytes = 12;  // "RIFF", size, "WAVE"
// The format chunk: the fields every tag has, then (other tags than PCM) the extension size.
inline constexpr size_t kFormatBaseBytes = 16;
inline constexpr size_t kFormatWithSizeBytes = sizeof(WAVEFORMATEX);
inline constexpr uint16_t kExtensibleExtensionBytes = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
