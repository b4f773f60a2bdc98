/*
 * Packs a stream's AVCodecParameters into a DirectShow media type and reads them back. The subtype
 * is kCodecSubtypeBase with Data1 replaced by the codec id. The format block is a fixed CodecBlock
 * followed by extradataSize bytes of extradata. MediaTypeFromCodecParameters writes the block,
 * CodecParametersFromMediaType checks its version and sizes before reading it, and
 * OrientationOfCodecType reads only the orientation. All three require kBlockVersion, so a block
 * with any other version is refused.
 */
#include "filters/common/CodecFormat.h"

extern "C" {
#include <libavcodec/defs.h>
#include <libavutil/mem.h>
}

#include <cstring>

namespace {

// Data1 stays zero here; CodecSubtype fills it in, and IsCodecSubtype clears it before comparing
// the remaining fields.
constexpr GUID kCodecSubtypeBase = MakeGuid("{00000000-7C2D-4E51-8A7B-6C6962617663}");
// 2: the orientation joined the block.
constexpr uint32_t kBlockVersion = 2;

// The fixed part of the format block; extradata follows it.
struct CodecBlock {
    // Compared with kBlockVersion before any other field is trusted.
    uint32_t version;
    int32_t codecType;
    uint32_t codecId;
    uint32_t codecTag;
    int64_t bitRate;
    int32_t bitsPerCodedSample, bitsPerRawSample, profile, level;
    int32_t format, width, height, sarNum, sarDen;
    int32_t fieldOrder, colorRange, colorPrimaries, colorTrc, colorSpace, chromaLocation, videoDelay;
    int32_t sampleRate, channels, blockAlign, frameSize, initialPadding, trailingPadding, seekPreroll;
    uint64_t channelMask;  // 0 when the layout is not a native mask
    int32_t frameRateNum, frameRateDen;
    uint32_t orientation;  // PictureOrientation::Packed
    // The number of bytes following the struct in the block; it is checked against the block size
    // when read.
    uint32_t extradataSize;
};

}  // namespace

GUID CodecSubtype(AVCodecID codec)
{
    GUID g = kCodecSubtypeBase;
    // e.g. codec id 5 gives a GUID equal to the base except that Data1 = 5.
    g.Data1 = uint32_t(codec);
    return g;
}

bool IsCodecSubtype(const GUID& subtype)
{
    GUID g = subtype;
    // Any Data1 passes, so an id libavcodec does not know is still accepted here and fails only at
    // the decoder lookup.
    g.Data1 = 0;
    return g == kCodecSubtypeBase;
}

AM_MEDIA_TYPE MediaTypeFromCodecParameters(const AVCodecParameters& p, AVRational frameRate,
                                           PictureOrientation orientation)
{
    AM_MEDIA_TYPE mt;
    switch (p.codec_type) {
    case AVMEDIA_TYPE_VIDEO: mt.majortype = MEDIATYPE_Video; break;
    case AVMEDIA_TYPE_AUDIO: mt.majortype = MEDIATYPE_Audio; break;
    case AVMEDIA_TYPE_SUBTITLE: mt.majortype = MEDIATYPE_Subtitle; break;
    // Any other codec type is labelled as a generic stream.
    default: mt.majortype = MEDIATYPE_Stream; break;
    }
    mt.subtype = CodecSubtype(p.codec_id);
    mt.bFixedSizeSamples = false;
    mt.bTemporalCompression = true;
    mt.lSampleSize = 0;

    // b{} starts every field at zero, so fields not set below read back as 0.
    CodecBlock b{};
    b.version = kBlockVersion;
    b.codecType = p.codec_type;
    b.codecId = uint32_t(p.codec_id);
    b.codecTag = p.codec_tag;
    b.bitRate = p.bit_rate;
    b.bitsPerCodedSample = p.bits_per_coded_sample;
    b.bitsPerRawSample = p.bits_per_raw_sample;
    b.profile = p.profile;
    b.level = p.level;
    b.format = p.format;
    b.width = p.width;
    b.height = p.height;
    b.sarNum = p.sample_aspect_ratio.num;
    b.sarDen = p.sample_aspect_ratio.den;
    b.fieldOrder = p.field_order;
    b.colorRange = p.color_range;
    b.colorPrimaries = p.color_primaries;
    b.colorTrc = p.color_trc;
    b.colorSpace = p.color_space;
    b.chromaLocation = p.chroma_location;
    b.videoDelay = p.video_delay;
    b.sampleRate = p.sample_rate;
    b.channels = p.ch_layout.nb_channels;
    // Only a native-order layout has a bit mask; a custom or unspecified order stores 0, and the
    // reader then builds a default layout from the count.
    b.channelMask = p.ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? p.ch_layout.u.mask : 0;
    b.blockAlign = p.block_align;
    b.frameSize = p.frame_size;
    b.initialPadding = p.initial_padding;
    b.trailingPadding = p.trailing_padding;
    b.seekPreroll = p.seek_preroll;
    b.frameRateNum = frameRate.num;
    b.frameRateDen = frameRate.den;
    b.orientation = orientation.Packed();
    // A negative extradata size is stored as 0, so nothing is copied.
    b.extradataSize = p.extradata_size > 0 ? uint32_t(p.extradata_size) : 0;

    uint8_t* block = reinterpret_cast<uint8_t*>(mt.SetFormat(FORMAT_LibavCodecParameters, b, b.extradataSize));
    // The extradata goes right after the fixed struct, where CodecParametersFromMediaType reads
    // it.
    if (b.extradataSize) std::memcpy(block + sizeof(CodecBlock), p.extradata, b.extradataSize);
    return mt;
}

bool CodecParametersFromMediaType(const AM_MEDIA_TYPE& mt, AVCodecParameters* p, AVRational* frameRate)
{
    if (!p || mt.formattype != FORMAT_LibavCodecParameters || !IsCodecSubtype(mt.subtype)) return false;
    const CodecBlock* b = mt.FormatAs<CodecBlock>();
    // The size is compared with the bytes left after the struct rather than added to it; e.g. with
    // cbFormat = sizeof(CodecBlock) + 10, any extradataSize above 10 is refused.
    if (!b || b->version != kBlockVersion || b->extradataSize > mt.cbFormat() - sizeof(CodecBlock)) return false;
    // The count is bounded before it feeds the popcount check and av_channel_layout_default; a
    // 64-bit mask cannot have more than 64 bits set.
    if (b->channels < 0 || b->channels > 64) return false;

    p->codec_type = AVMediaType(b->codecType);
    p->codec_id = AVCodecID(b->codecId);
    p->codec_tag = b->codecTag;
    p->bit_rate = b->bitRate;
    p->bits_per_coded_sample = b->bitsPerCodedSample;
    p->bits_per_raw_sample = b->bitsPerRawSample;
    p->profile = b->profile;
    p->level = b->level;
    p->format = b->format;
    p->width = b->width;
    p->height = b->height;
    p->sample_aspect_ratio = AVRational{b->sarNum, b->sarDen};
    p->field_order = AVFieldOrder(b->fieldOrder);
    p->color_range = AVColorRange(b->colorRange);
    p->color_primaries = AVColorPrimaries(b->colorPrimaries);
    p->color_trc = AVColorTransferCharacteristic(b->colorTrc);
    p->color_space = AVColorSpace(b->colorSpace);
    p->chroma_location = AVChromaLocation(b->chromaLocation);
    p->video_delay = b->videoDelay;
    p->sample_rate = b->sampleRate;
    // The old layout is released so a reused params does not keep it; with 0 channels and no
    // usable mask, the layout is left empty.
    av_channel_layout_uninit(&p->ch_layout);
    // e.g. mask 0x3 with 2 channels is taken as is, while the same mask with 6 channels gives the
    // default 6-channel layout.
    if (b->channelMask && av_popcount64(b->channelMask) == b->channels)
        av_channel_layout_from_mask(&p->ch_layout, b->channelMask);
    else if (b->channels > 0) av_channel_layout_default(&p->ch_layout, b->channels);
    p->block_align = b->blockAlign;
    p->frame_size = b->frameSize;
    p->initial_padding = b->initialPadding;
    p->trailing_padding = b->trailingPadding;
    p->seek_preroll = b->seekPreroll;

    // The old extradata is freed and its size zeroed first, so the pair stays consistent if the
    // allocation below fails.
    av_freep(&p->extradata);
    p->extradata_size = 0;
    if (b->extradataSize) {
        // The padding after the data is zeroed, since libavcodec may read past the end of
        // extradata.
        p->extradata = static_cast<uint8_t*>(av_mallocz(b->extradataSize + AV_INPUT_BUFFER_PADDING_SIZE));
        // On this failure, every field above has already been overwritten.
        if (!p->extradata) return false;
        std::memcpy(p->extradata, mt.pbFormat() + sizeof(CodecBlock), b->extradataSize);
        p->extradata_size = int(b->extradataSize);
    }
    // The frame rate is optional and written only when asked for.
    if (frameRate) *frameRate = AVRational{b->frameRateNum, b->frameRateDen};
    return true;
}

PictureOrientation OrientationOfCodecType(const AM_MEDIA_TYPE& mt)
{
    // Any other type, or a block of another version, gives the default upright orientation.
    if (mt.formattype != FORMAT_LibavCodecParameters || !IsCodecSubtype(mt.subtype)) return {};
    const CodecBlock* b = mt.FormatAs<CodecBlock>();
    if (!b || b->version != kBlockVersion) return {};
    return PictureOrientation::Unpacked(b->orientation);
}
