/*
 * Estimates the frequency of a tone carried in compressed audio samples. It builds a libavcodec
 * decoder from the media type and feeds each sample's bytes to it as a packet. It then reads back
 * the decoded frames and counts the sign changes of the first channel. The deleter structs let
 * unique_ptr release each libav object on every return path.
 */
#include "TonePitch.h"

#include "filters/common/CodecFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <memory>

namespace {

struct CodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ParametersFree {
    void operator()(AVCodecParameters* p) const { avcodec_parameters_free(&p); }
};

// Reads sample i of the first channel. Planar formats index plane 0 directly, while interleaved
// ones step over nb_channels values per sample. Any other format gives 0, which never counts as a
// crossing.
float FirstChannel(const AVFrame& frame, int i)
{
    switch (frame.format) {
    case AV_SAMPLE_FMT_FLTP: return reinterpret_cast<const float*>(frame.data[0])[i];
    case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(frame.data[0])[i * frame.ch_layout.nb_channels];
    case AV_SAMPLE_FMT_S16P: return reinterpret_cast<const int16_t*>(frame.data[0])[i];
    case AV_SAMPLE_FMT_S16: return reinterpret_cast<const int16_t*>(frame.data[0])[i * frame.ch_layout.nb_channels];
    default: return 0;
    }
}

}  // namespace

double TonePitch(const AM_MEDIA_TYPE& type, const std::vector<ReceivedSample>& samples)
{
    std::unique_ptr<AVCodecParameters, ParametersFree> parameters(avcodec_parameters_alloc());
    if (!CodecParametersFromMediaType(type, parameters.get())) return 0;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    std::unique_ptr<AVCodecContext, CodecContextFree> context(avcodec_alloc_context3(codec));
    if (!codec || avcodec_parameters_to_context(context.get(), parameters.get()) < 0 ||
        avcodec_open2(context.get(), codec, nullptr) < 0)
        return 0;

    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    int64_t counted = 0, crossings = 0;
    float previous = 0;
    int rate = 0;
    for (const ReceivedSample& sample : samples) {
        if (av_new_packet(packet.get(), int(sample.data.size())) < 0) return 0;
        std::copy(sample.data.begin(), sample.data.end(), packet->data);
        avcodec_send_packet(context.get(), packet.get());
        av_packet_unref(packet.get());
        while (avcodec_receive_frame(context.get(), frame.get()) == 0) {
            rate = frame->sample_rate;
            for (int i = 0; i < frame->nb_samples; ++i) {
                const float value = FirstChannel(*frame, i);
                // The first value only sets previous, since there is nothing to compare it with; 0
                // counts as positive.
                if (counted++ > 0 && (value >= 0) != (previous >= 0)) ++crossings;
                previous = value;
            }
        }
    }
    // There are two crossings per cycle over counted/rate seconds. For example, 880 crossings in
    // 48000 samples at 48000 Hz give 880 / 2 / 1 = 440 Hz. The result is 0 when nothing decoded,
    // which also avoids a division by zero.
    return counted && rate ? double(crossings) / 2.0 / (double(counted) / rate) : 0;
}
