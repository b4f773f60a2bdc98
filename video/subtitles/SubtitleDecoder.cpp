/*
 * Wraps a libavcodec subtitle decoder for one stream. Open finds and opens the codec with a
 * millisecond packet time base, so packet times and display offsets are milliseconds. The codec
 * descriptor's text property decides whether Decode hands out ASS event lines or paletted
 * pictures. Decode copies each packet, decodes it at once, and reports the result through the
 * callbacks before the decoded subtitle is freed.
 */
#include "video/subtitles/SubtitleDecoder.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr AVRational kMilliseconds{1, 1000};
// Text without an end of its own (rare: containers give durations) stays this long.
constexpr int64_t kDefaultTextMs = 5000;

struct SubtitleFree {
    void operator()(AVSubtitle* s) const { avsubtitle_free(s); }
};

// A paletted rectangle as a picture of its own; libavcodec's palette entries are 0xAARRGGBB, as
// Qt's colours are.
QImage PictureOf(const AVSubtitleRect& rect)
{
    QImage picture(rect.w, rect.h, QImage::Format_Indexed8);
    // A zero-sized rectangle or one missing its index or palette plane yields a null picture,
    // which Decode skips.
    if (picture.isNull() || !rect.data[0] || !rect.data[1]) return {};
    QList<QRgb> palette(256, 0);
    // At most 256 palette entries of 4 bytes are copied; entries past nb_colors stay 0, which is
    // fully transparent.
    std::memcpy(palette.data(), rect.data[1], size_t(std::clamp(rect.nb_colors, 0, 256)) * 4);
    picture.setColorTable(palette);
    for (int y = 0; y < rect.h; ++y)
        std::memcpy(picture.scanLine(y), rect.data[0] + size_t(y) * size_t(rect.linesize[0]), size_t(rect.w));
    return picture;
}

}  // namespace

std::unique_ptr<SubtitleDecoder> SubtitleDecoder::Open(const AVCodecParameters& params)
{
    const AVCodec* codec = avcodec_find_decoder(params.codec_id);
    if (!codec || codec->type != AVMEDIA_TYPE_SUBTITLE) return nullptr;
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), &params) < 0) return nullptr;
    // Set before avcodec_open2 so the decoder reads pts and duration in milliseconds.
    context->pkt_timebase = kMilliseconds;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
    return std::unique_ptr<SubtitleDecoder>(new SubtitleDecoder(std::move(context)));
}

SubtitleDecoder::SubtitleDecoder(CodecContextPtr context) : context_(std::move(context))
{
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(context_->codec_id);
    text_ = descriptor && (descriptor->props & AV_CODEC_PROP_TEXT_SUB);
}

SubtitleDecoder::~SubtitleDecoder() = default;

bool SubtitleDecoder::IsAssScript() const
{
    return context_->codec_id == AV_CODEC_ID_ASS || context_->codec_id == AV_CODEC_ID_SSA;
}

std::string SubtitleDecoder::Header() const
{
    if (!context_->subtitle_header) return {};
    return std::string(reinterpret_cast<const char*>(context_->subtitle_header),
                       size_t(context_->subtitle_header_size));
}

void SubtitleDecoder::Flush() { avcodec_flush_buffers(context_.get()); }

void SubtitleDecoder::Decode(const uint8_t* data, int size, int64_t startMs, std::optional<int64_t> endMs,
                             const std::function<void(TextEvent)>& onText,
                             const std::function<void(BitmapEvent)>& onBitmap)
{
    PacketPtr packet(av_packet_alloc());
    // An empty packet or a failed allocation produces no event.
    if (!packet || size <= 0 || av_new_packet(packet.get(), size) < 0) return;
    std::memcpy(packet->data, data, size_t(size));
    packet->pts = startMs;
    // Only a positive span is passed as duration; otherwise the container end is left unknown.
    if (endMs && *endMs > startMs) packet->duration = *endMs - startMs;

    AVSubtitle decoded{};
    int got = 0;
    if (avcodec_decode_subtitle2(context_.get(), &decoded, &got, packet.get()) < 0 || !got) return;
    // From here, avsubtitle_free runs on every return.
    const std::unique_ptr<AVSubtitle, SubtitleFree> owned(&decoded);

    // Display times are offsets from the packet start. Example: startMs 10000 with offsets 0 and
    // 3000 gives 10000 to 13000.
    const int64_t start = startMs + decoded.start_display_time;
    std::optional<int64_t> end;
    // UINT32_MAX or a non-positive span means no end from the decoder; the container's end is used
    // only if it lies after the start.
    if (decoded.end_display_time != UINT32_MAX && decoded.end_display_time > decoded.start_display_time)
        end = startMs + decoded.end_display_time;
    else if (endMs && *endMs > start) end = endMs;

    if (text_) {
        // Text with no known end lasts kDefaultTextMs, for example 10000 to 15000.
        const int64_t duration = end ? *end - start : kDefaultTextMs;
        for (unsigned i = 0; i < decoded.num_rects; ++i)
            if (decoded.rects[i]->type == SUBTITLE_ASS && decoded.rects[i]->ass)
                onText({decoded.rects[i]->ass, start, duration});
        return;
    }
    BitmapEvent event;
    // A zero width or height makes an empty canvas, which BitmapSubtitles replaces with the
    // video's size.
    event.canvas = QSize(context_->width, context_->height);
    event.startMs = start;
    event.endMs = end;
    for (unsigned i = 0; i < decoded.num_rects; ++i) {
        const AVSubtitleRect& rect = *decoded.rects[i];
        // Non-bitmap and zero-sized rectangles are skipped. An event left with no parts is still
        // sent, and it clears the screen.
        if (rect.type != SUBTITLE_BITMAP || rect.w <= 0 || rect.h <= 0) continue;
        QImage picture = PictureOf(rect);
        if (!picture.isNull()) event.parts.push_back({std::move(picture), QPoint(rect.x, rect.y)});
    }
    onBitmap(std::move(event));
}
