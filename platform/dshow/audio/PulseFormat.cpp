/*
 * Turns a WAVEFORMATEX or WAVEFORMATEXTENSIBLE block into a PulseAudio sample spec and channel
 * map. It checks the block's size and tag and derives bytes per sample from nBlockAlign. It then
 * picks a little-endian sample format and the server validates the spec. The map comes from the
 * extensible channel mask, or from the WAVEEX default order when there is no usable mask.
 */
#include "platform/dshow/audio/PulseFormat.h"

#include <array>
#include <bit>

namespace {

// Speaker bits of a channel mask, lowest first, as they name the interleaved channels.
constexpr std::array<pa_channel_position_t, 18> kSpeakerPositions = {
    PA_CHANNEL_POSITION_FRONT_LEFT,
    PA_CHANNEL_POSITION_FRONT_RIGHT,
    PA_CHANNEL_POSITION_FRONT_CENTER,
    PA_CHANNEL_POSITION_LFE,
    PA_CHANNEL_POSITION_REAR_LEFT,
    PA_CHANNEL_POSITION_REAR_RIGHT,
    PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER,
    PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER,
    PA_CHANNEL_POSITION_REAR_CENTER,
    PA_CHANNEL_POSITION_SIDE_LEFT,
    PA_CHANNEL_POSITION_SIDE_RIGHT,
    PA_CHANNEL_POSITION_TOP_CENTER,
    PA_CHANNEL_POSITION_TOP_FRONT_LEFT,
    PA_CHANNEL_POSITION_TOP_FRONT_CENTER,
    PA_CHANNEL_POSITION_TOP_FRONT_RIGHT,
    PA_CHANNEL_POSITION_TOP_REAR_LEFT,
    PA_CHANNEL_POSITION_TOP_REAR_CENTER,
    PA_CHANNEL_POSITION_TOP_REAR_RIGHT,
};

// For integer PCM the container width alone chooses the format and bitsPerSample is not consulted.
// Float is accepted only as 32 bits in a 4-byte container.
std::optional<pa_sample_format_t> SampleFormat(bool isFloat, unsigned bitsPerSample, unsigned bytesPerSample)
{
    if (isFloat) {
        if (bitsPerSample == 32 && bytesPerSample == 4) return PA_SAMPLE_FLOAT32LE;
        return std::nullopt;
    }
    switch (bytesPerSample) {
    case 2: return PA_SAMPLE_S16LE;
    case 3: return PA_SAMPLE_S24LE;
    case 4: return PA_SAMPLE_S32LE;  // also 24 valid bits in a 32-bit container: the low bits are zero
    default: return std::nullopt;
    }
}

// Channels named by the mask first, then auxiliary channels for any the mask leaves unnamed.
pa_channel_map MapFromMask(uint32_t mask, unsigned channels)
{
    pa_channel_map map;
    pa_channel_map_init(&map);
    map.channels = uint8_t(channels);
    // Mask bits past the table's 18 entries are ignored. Bits stop being read once every channel
    // has a position.
    unsigned channel = 0;
    for (size_t bit = 0; bit < kSpeakerPositions.size() && channel < channels; ++bit)
        if (mask & (1u << bit)) map.map[channel++] = kSpeakerPositions[bit];
    // Example: mask 0x3 with 4 channels gives FRONT_LEFT, FRONT_RIGHT, AUX0, AUX1; mask 0x3F with
    // 6 channels gives the usual 5.1 order with no aux.
    for (unsigned aux = 0; channel < channels; ++aux)
        map.map[channel++] = pa_channel_position_t(PA_CHANNEL_POSITION_AUX0 + aux);
    return map;
}

}  // namespace

std::optional<PulseFormat> PulseFormatFromWave(const void* format, size_t formatBytes)
{
    if (!format || formatBytes < sizeof(WAVEFORMATEX)) return std::nullopt;
    const auto* wave = static_cast<const WAVEFORMATEX*>(format);
    const unsigned channels = wave->nChannels;
    // nBlockAlign must split evenly among the channels, e.g. 6 bytes over 2 channels is 3 bytes
    // per sample; 7 bytes over 2 is refused.
    if (channels == 0 || channels > PA_CHANNELS_MAX || wave->nBlockAlign % channels != 0) return std::nullopt;
    const unsigned bytesPerSample = wave->nBlockAlign / channels;

    bool isFloat = wave->wFormatTag == WAVE_FORMAT_IEEE_FLOAT;
    uint32_t mask = 0;
    if (wave->wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        // Both the caller's buffer and the block's own cbSize must cover the extensible fields
        // before SubFormat or the mask is read.
        if (formatBytes < sizeof(WAVEFORMATEXTENSIBLE) ||
            wave->cbSize < sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX))
            return std::nullopt;
        const auto* extensible = static_cast<const WAVEFORMATEXTENSIBLE*>(format);
        if (extensible->SubFormat == KSDATAFORMAT_SUBTYPE_IEEE_FLOAT) isFloat = true;
        else if (extensible->SubFormat != KSDATAFORMAT_SUBTYPE_PCM) return std::nullopt;
        mask = extensible->dwChannelMask;
    } else if (wave->wFormatTag != WAVE_FORMAT_PCM && !isFloat) {
        return std::nullopt;
    }

    const auto sampleFormat = SampleFormat(isFloat, wave->wBitsPerSample, bytesPerSample);
    if (!sampleFormat) return std::nullopt;

    PulseFormat result;
    result.sampleSpec = {*sampleFormat, wave->nSamplesPerSec, uint8_t(channels)};
    // pa_sample_spec_valid rejects a rate or channel count outside libpulse's limits, including a
    // zero rate.
    if (!pa_sample_spec_valid(&result.sampleSpec)) return std::nullopt;
    // A mask naming more speakers than there are channels is not trusted and the WAVEEX default
    // map is used instead. For example, 8 mask bits with 6 channels fall back, while 2 bits with 4
    // channels add aux positions.
    if (mask != 0 && unsigned(std::popcount(mask)) <= channels) result.map = MapFromMask(mask, channels);
    else if (!pa_channel_map_init_extend(&result.map, channels, PA_CHANNEL_MAP_WAVEEX)) return std::nullopt;
    return result;
}
