/*
 * Builds a StreamRecord from an FFmpeg stream once, when the medium is opened. The record holds
 * the facts stream choice looks at, the DirectShow media type, the title and codec names, and the
 * display name assembled from these. InitialBufferSize then sizes a pin's first buffers from the
 * facts, by stream kind.
 */
#include "filters/splitter/StreamDescription.h"

#include "filters/common/CodecFormat.h"
#include "filters/common/DisplayOrientation.h"
#include "filters/splitter/LanguageNames.h"

extern "C" {
#include <libavcodec/codec_desc.h>
}

#include <algorithm>

namespace {

// The floor for video buffers, 1 MiB.
constexpr int32_t kMinVideoBuffer = 1 << 20;
// A declared size says little about packets: a larger one gets buffers of its own.
constexpr int32_t kMaxVideoBuffer = 32 << 20;
constexpr int32_t kAudioBuffer = 256 << 10;
constexpr int32_t kSubtitleBuffer = 64 << 10;

std::string Tag(const AVStream& stream, const char* key)
{
    const AVDictionaryEntry* entry = av_dict_get(stream.metadata, key, nullptr, 0);
    // A missing tag, or one without a value, gives an empty string.
    return entry && entry->value ? entry->value : "";
}

std::string CodecDetails(const AVCodecParameters& codec)
{
    std::string details = avcodec_get_name(codec.codec_id);
    if (codec.codec_type == AVMEDIA_TYPE_VIDEO && codec.width > 0)
        details += ", " + std::to_string(codec.width) + "x" + std::to_string(codec.height);
    else if (codec.codec_type == AVMEDIA_TYPE_AUDIO && codec.ch_layout.nb_channels > 0)
        details += ", " + std::to_string(codec.ch_layout.nb_channels) + " ch";
    return details;
}

std::string DisplayName(const StreamRecord& record, const AVCodecParameters& codec)
{
    const std::string& language = record.facts.language;
    std::string label = record.title;
    if (label.empty()) label = EnglishLanguageName(language);
    // The number is 1-based: file index 0 gives "Track 1".
    if (label.empty()) label = "Track " + std::to_string(record.index + 1);
    // An unknown language, "und", gets no bracket.
    if (language != "und") label += " [" + language + "]";
    return label + " (" + CodecDetails(codec) + ")";
}

}  // namespace

StreamRecord DescribeStream(const AVStream& stream, bool playable)
{
    const AVCodecParameters& codec = *stream.codecpar;
    StreamRecord record;
    record.index = stream.index;
    record.facts.type = codec.codec_type;
    record.facts.playable = playable;
    record.facts.language = NormalizeLanguage(Tag(stream, "language"));
    record.facts.isDefault = stream.disposition & AV_DISPOSITION_DEFAULT;
    record.facts.forced = stream.disposition & AV_DISPOSITION_FORCED;
    // Pixels stay 0 unless both sides are positive; 1920x1080 gives 2,073,600, computed in 64
    // bits.
    if (codec.width > 0 && codec.height > 0) record.facts.pixels = int64_t(codec.width) * codec.height;
    record.facts.channels = codec.ch_layout.nb_channels;
    record.facts.bitRate = codec.bit_rate;

    // The average frame rate comes first, then r_frame_rate; a rate whose numerator is not
    // positive is passed as 0/1.
    const AVRational frameRate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    record.mediaType = MediaTypeFromCodecParameters(codec, frameRate.num > 0 ? frameRate : AVRational{0, 1},
                                                    StreamOrientation(stream));
    record.title = Tag(stream, "title");
    record.codecId = avcodec_get_name(codec.codec_id);
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.codec_id);
    // Without a descriptor or a long name, the short codec id serves as the name.
    record.codecName = descriptor && descriptor->long_name ? descriptor->long_name : record.codecId;
    // Built last, because DisplayName reads the facts and the title set above.
    record.displayName = DisplayName(record, codec);
    return record;
}

int32_t InitialBufferSize(const StreamFacts& facts)
{
    switch (facts.type) {
    case AVMEDIA_TYPE_VIDEO:  // room for a key frame
        // One byte per pixel, clamped to 1–32 MiB: 640x480 gets the 1 MiB floor, and 3840x2160
        // gets 8,294,400 bytes.
        return int32_t(std::clamp<int64_t>(facts.pixels, kMinVideoBuffer, kMaxVideoBuffer));
    case AVMEDIA_TYPE_AUDIO: return kAudioBuffer;
    // Any other kind, unknown included, gets the subtitle size.
    default: return kSubtitleBuffer;
    }
}
