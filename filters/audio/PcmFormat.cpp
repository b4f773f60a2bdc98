/*
 * Maps between the four PcmKind values, the sample formats libswresample writes and DirectShow
 * audio media types. kKinds is the one table of bit depth and float flag per kind; it is used both
 * to build an output type and to recognise a type read back from a peer. NativeKindOf and
 * OfferedKinds choose which kinds to offer, while MakeAudioOutputType and PcmFormatOfType convert
 * in the two directions.
 */
#include "filters/audio/PcmFormat.h"

#include <algorithm>

namespace {

// Speaker bits outside this mask are cleared before they go into dwChannelMask.
constexpr uint32_t kSpeakerBits = 0x3FFFF;  // the speaker positions both sides define alike

struct KindInfo {
    PcmKind kind;
    uint16_t bits;
    bool isFloat;
};
constexpr KindInfo kKinds[] = {
    {PcmKind::Int16, 16, false},
    {PcmKind::Int24, 24, false},
    {PcmKind::Int32, 32, false},
    {PcmKind::Float32, 32, true},
};

const KindInfo& InfoOf(PcmKind kind)
{
    // Each of the four PcmKind values has a row in kKinds, so the search finds one and the result
    // is dereferenced with no end check; a new kind needs a new row.
    return *std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindInfo& k) { return k.kind == kind; });
}

}  // namespace

// Int24 gives 24 / 8 = 3 bytes, matching its packed layout; Int16 gives 2, and Int32 and Float32
// give 4.
int32_t PcmFormat::BytesPerSample() const { return InfoOf(kind).bits / 8; }

AVSampleFormat PcmFormat::ConverterFormat() const
{
    switch (kind) {
    case PcmKind::Int16: return AV_SAMPLE_FMT_S16;
    case PcmKind::Int24:
    case PcmKind::Int32: return AV_SAMPLE_FMT_S32;
    case PcmKind::Float32: return AV_SAMPLE_FMT_FLT;
    }
    // Reached only with a value outside the four enumerators.
    return AV_SAMPLE_FMT_FLT;
}

PcmKind NativeKindOf(AVSampleFormat format, int bitsPerRawSample)
{
    // Planar and interleaved forms map alike because the packed form is compared; e.g.
    // AV_SAMPLE_FMT_S16P gives Int16.
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_S16: return PcmKind::Int16;
    case AV_SAMPLE_FMT_S32:
    // e.g. s32 with 24 raw bits gives Int24, while s32 with 0 or 32 raw bits gives Int32; s64
    // follows the same rule.
    case AV_SAMPLE_FMT_S64: return bitsPerRawSample > 16 && bitsPerRawSample <= 24 ? PcmKind::Int24 : PcmKind::Int32;
    // Float, double, their planar forms and any other format give Float32.
    default: return PcmKind::Float32;
    }
}

std::vector<PcmKind> OfferedKinds(PcmKind native)
{
    std::vector<PcmKind> kinds{native};
    // No kind appears twice: a native Float32 yields {Float32, Int16}, and a native Int24 yields
    // {Int24, Float32, Int16}.
    for (PcmKind fallback : {PcmKind::Float32, PcmKind::Int16})
        if (fallback != native) kinds.push_back(fallback);
    return kinds;
}

AM_MEDIA_TYPE MakeAudioOutputType(const PcmFormat& format)
{
    const KindInfo& info = InfoOf(format.kind);
    WAVEFORMATEXTENSIBLE wave{};
    WAVEFORMATEX& ex = wave.Format;
    ex.wFormatTag = info.isFloat ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
    ex.nChannels = uint16_t(format.channels);
    ex.nSamplesPerSec = uint32_t(format.sampleRate);
    ex.nBlockAlign = uint16_t(format.BlockAlign());
    // e.g. 6 channels of Int24 at 48000 Hz give block align 18 and 864000 bytes per second.
    ex.nAvgBytesPerSec = ex.nSamplesPerSec * ex.nBlockAlign;
    ex.wBitsPerSample = info.bits;

    AM_MEDIA_TYPE type;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = info.isFloat ? MEDIASUBTYPE_IEEE_FLOAT : MEDIASUBTYPE_PCM;
    type.bFixedSizeSamples = true;
    type.bTemporalCompression = false;
    type.lSampleSize = ex.nBlockAlign;
    // Mono or stereo of at most 16 bits keeps the plain WAVEFORMATEX, with no channel mask; stereo
    // float (32 bits) or 24-bit stereo take the extensible form.
    if (format.channels <= 2 && info.bits <= 16) {
        type.SetFormat(FORMAT_WaveFormatEx, ex);
        return type;
    }
    ex.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    // cbSize counts the extension bytes that follow the WAVEFORMATEX part.
    ex.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
    wave.wValidBitsPerSample = info.bits;
    wave.dwChannelMask = format.channelMask & kSpeakerBits;
    wave.SubFormat = info.isFloat ? KSDATAFORMAT_SUBTYPE_IEEE_FLOAT : KSDATAFORMAT_SUBTYPE_PCM;
    type.SetFormat(FORMAT_WaveFormatEx, wave);
    return type;
}

std::optional<PcmFormat> PcmFormatOfType(const AM_MEDIA_TYPE& type)
{
    if (type.majortype != MEDIATYPE_Audio || type.formattype != FORMAT_WaveFormatEx) return std::nullopt;
    const WAVEFORMATEX* ex = type.FormatAs<WAVEFORMATEX>();
    // Zero channels or a zero rate is refused before the block align is compared.
    if (!ex || ex->nChannels == 0 || ex->nSamplesPerSec == 0) return std::nullopt;
    bool isFloat = ex->wFormatTag == WAVE_FORMAT_IEEE_FLOAT;
    uint32_t mask = 0;
    // In the extensible form the SubFormat, not wFormatTag, decides between float and integer.
    if (ex->wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        const WAVEFORMATEXTENSIBLE* wave = type.FormatAs<WAVEFORMATEXTENSIBLE>();
        if (!wave) return std::nullopt;
        if (wave->SubFormat != KSDATAFORMAT_SUBTYPE_PCM && wave->SubFormat != KSDATAFORMAT_SUBTYPE_IEEE_FLOAT)
            return std::nullopt;
        isFloat = wave->SubFormat == KSDATAFORMAT_SUBTYPE_IEEE_FLOAT;
        mask = wave->dwChannelMask;
    } else if (ex->wFormatTag != WAVE_FORMAT_PCM && !isFloat) {
        return std::nullopt;
    }
    // Bits and the float flag must match one kKinds row: 32-bit PCM gives Int32 and 32-bit float
    // gives Float32, while 8-bit or 64-bit samples are refused.
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindInfo& k) {
        return k.bits == ex->wBitsPerSample && k.isFloat == isFloat;
    });
    if (kind == std::end(kKinds)) return std::nullopt;
    PcmFormat format{kind->kind, ex->nChannels, int32_t(ex->nSamplesPerSec), mask};
    // A block align other than channels × bytes per sample is refused; e.g. stereo Int24 needs 6,
    // so a padded 8 fails.
    if (ex->nBlockAlign != format.BlockAlign()) return std::nullopt;
    return format;
}
