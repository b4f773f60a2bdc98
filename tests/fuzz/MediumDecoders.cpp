/*
 * Keeps one video path and one audio path per stream index, each opened once from that stream's
 * codec parameters. Decode sends a packet by stream index to the path whose decoder is open, and
 * decoded pictures or frames come back through callbacks into a buffer the path reuses. A path
 * whose decoder did not open stays in its map but gets no packets. Drain flushes only the video
 * decoders.
 */
#include "tests/fuzz/MediumDecoders.h"

#include "filters/audio/PcmConverter.h"
#include "filters/audio/PcmFormat.h"
#include "filters/decoding/CodecSession.h"
#include "filters/video/FrameWriter.h"
#include "filters/video/OutputPixelFormat.h"
#include "filters/video/VideoDecoder.h"

#include <algorithm>
#include <optional>
#include <vector>

// The video decoder's part: pictures written as the filter writes them, into the declared size.
struct MediumDecoders::VideoPath {
    VideoDecoder decoder;
    FrameWriter writer;
    // Stays empty when the declared size is zero or negative or no layout comes of it; Picture
    // then writes nothing.
    std::optional<OutputLayout> layout;
    std::vector<uint8_t> buffer;

    void Open(const AVCodecParameters& params, OutputPixelFormat format)
    {
        VideoDecoderOptions options;
        options.threads = 1;
        // On failure this returns before any layout is set, so no picture of this stream is ever
        // written.
        if (!decoder.Open(params, AVRational{0, 1}, options)) return;
        PictureShape shape;
        shape.width = params.width;
        shape.height = params.height;
        if (shape.width > 0 && shape.height > 0) layout = LayoutOfType(MakeVideoOutputType(shape, format));
        // Sized once for the declared layout; every picture of the stream is written over the same
        // bytes.
        if (layout) buffer.resize(size_t(ImageSize(layout->format, layout->width, layout->height)));
    }
    void Picture(const DecodedPicture& picture)
    {
        if (!layout) return;
        writer.Write(picture.frame, {*layout, YuvMatrix::BT709, true}, buffer.data());
    }
};

// The audio decoder's part: every frame converted to the stream's own PCM format.
struct MediumDecoders::AudioPath {
    CodecSession session;
    PcmConverter converter;
    PcmFormat format;
    std::vector<uint8_t> buffer;

    void Open(const AVCodecParameters& params)
    {
        format.kind = NativeKindOf(AVSampleFormat(params.format), params.bits_per_raw_sample);
        format.channels = params.ch_layout.nb_channels;
        format.sampleRate = params.sample_rate;
        // Outside 1 to 8 channels or without a sample rate the session is not opened here, so
        // Decode passes this stream's packets by.
        if (format.channels <= 0 || format.channels > 8 || format.sampleRate <= 0) return;
        session.Open(params, CodecOptions{});
    }
    void Frame(AVFrame& frame)
    {
        // Capacity in samples, room for twice the frame plus 4096: 1024 samples give 6144, a
        // negative count gives 4096; each sample takes BlockAlign bytes.
        const int capacity = std::max(frame.nb_samples, 0) * 2 + 4096;
        buffer.resize(size_t(capacity) * size_t(format.BlockAlign()));
        converter.Convert(&frame, format, buffer.data(), capacity);
    }
};

MediumDecoders::MediumDecoders() = default;
MediumDecoders::~MediumDecoders() = default;

void MediumDecoders::AddStream(int index, const AVCodecParameters& params)
{
    // The layout follows the stream index: streams 0, 1 and 2 take formats 0, 1 and 2, stream 3
    // wraps back to 0.
    if (params.codec_type == AVMEDIA_TYPE_VIDEO) {
        // Each output layout in turn, by stream.
        (videos_[index] = std::make_unique<VideoPath>())->Open(params, OutputPixelFormat(index % 3));
    } else if (params.codec_type == AVMEDIA_TYPE_AUDIO) {
        (audios_[index] = std::make_unique<AudioPath>())->Open(params);
    }
}

void MediumDecoders::Decode(int stream, const uint8_t* data, size_t size, int64_t pts, int64_t dts, bool keyFrame)
{
    const CompressedPacket packet{data, size, pts, dts, 0, keyFrame};
    // The video map is checked first; a stream in neither map, or with its decoder not open, is
    // dropped.
    if (const auto video = videos_.find(stream); video != videos_.end() && video->second->decoder.IsOpen()) {
        video->second->decoder.Decode(packet, [&](const DecodedPicture& picture) { video->second->Picture(picture); });
    } else if (const auto audio = audios_.find(stream); audio != audios_.end() && audio->second->session.IsOpen()) {
        audio->second->session.Decode(packet, [&](AVFrame& frame) { audio->second->Frame(frame); });
    }
}

void MediumDecoders::Drain()
{
    // Audio sessions get no drain here.
    for (auto& entry : videos_) {
        VideoPath& video = *entry.second;
        if (video.decoder.IsOpen()) video.decoder.Drain([&](const DecodedPicture& picture) { video.Picture(picture); });
    }
}
