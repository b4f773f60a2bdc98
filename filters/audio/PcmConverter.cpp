/*
 * Converts decoded frames to the output PCM through one libswresample context, which Setup
 * rebuilds only when the input format, rate or layout, or the requested output, differs from key_.
 * Convert feeds either a frame, optionally from a later sample, or nothing, and Finish flushes the
 * resampler's tail. Both go through Run, which writes straight into the caller's buffer, except
 * for 24-bit output: that is converted to s32 in wide_ and then packed. Reset drops the context
 * and the key, so the next Convert builds a new context.
 */
#include "filters/audio/PcmConverter.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>

namespace {

AVChannelLayout OutputLayout(const PcmFormat& format)
{
    AVChannelLayout layout{};
    // The mask is used only when its set bits match the channel count; e.g. 6 channels with mask
    // 0x3F map speaker by speaker, while mask 0, or a 4-bit mask with 6 channels, falls back to
    // libavutil's default layout for 6 channels.
    if (format.channelMask && av_popcount64(format.channelMask) == format.channels)
        av_channel_layout_from_mask(&layout, format.channelMask);
    else av_channel_layout_default(&layout, format.channels);
    return layout;
}

// s32 holds 24-bit audio in its upper three bytes (little-endian: bytes 1 to 3).
void PackTo24Bits(const uint8_t* wide, size_t values, uint8_t* out)
{
    for (size_t i = 0; i < values; ++i) {
        // Byte 0 of each s32 is dropped; e.g. two values in 8 bytes become 6 bytes: out[0..2] =
        // wide[1..3] and out[3..5] = wide[5..7].
        out[3 * i] = wide[4 * i + 1];
        out[3 * i + 1] = wide[4 * i + 2];
        out[3 * i + 2] = wide[4 * i + 3];
    }
}

}  // namespace

// The copied input layout may own memory, so it is released here.
PcmConverter::~PcmConverter() { av_channel_layout_uninit(&key_.inputLayout); }

void PcmConverter::Reset()
{
    context_.reset();
    av_channel_layout_uninit(&key_.inputLayout);
    // The layout is released before Key{} overwrites it, so its memory is not lost; inputFormat -1
    // and a null context_ force the next Setup to rebuild.
    key_ = Key{};
}

bool PcmConverter::Setup(const AVFrame& frame, const PcmFormat& format)
{
    // The same context serves only while every key field matches; any change, even to the
    // requested output alone, rebuilds it and loses the samples held in the old one.
    if (context_ && key_.inputFormat == frame.format && key_.inputRate == frame.sample_rate &&
        av_channel_layout_compare(&key_.inputLayout, &frame.ch_layout) == 0 && key_.output == format)
        return true;
    Reset();
    if (av_channel_layout_copy(&key_.inputLayout, &frame.ch_layout) < 0) return false;
    AVChannelLayout outLayout = OutputLayout(format);
    SwrContext* context = nullptr;
    const int made =
        swr_alloc_set_opts2(&context, &outLayout, format.ConverterFormat(), format.sampleRate, &key_.inputLayout,
                            AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr);
    // swr_alloc_set_opts2 has been given the layouts, so the local output layout is released here
    // whether or not allocation succeeded.
    av_channel_layout_uninit(&outLayout);
    context_.reset(context);
    // On any failure the key is cleared too, so a failed setup never matches on the next call and
    // context_ stays null.
    if (made < 0 || !context_ || swr_init(context_.get()) < 0) {
        Reset();
        return false;
    }
    // The key is stored only after swr_init succeeds, so it always describes a working context.
    key_.inputFormat = frame.format;
    key_.inputRate = frame.sample_rate;
    key_.output = format;
    return true;
}

int PcmConverter::Convert(const AVFrame* frame, const PcmFormat& format, uint8_t* out, int capacity, int first)
{
    // With a null frame, Setup is skipped and the existing context is reused whatever format is
    // passed.
    if (frame && !Setup(*frame, format)) return AVERROR(EINVAL);
    // Without a context nothing has been converted yet, so nothing is held.
    if (!context_) return 0;
    if (!frame || first >= frame->nb_samples) {
        // A non-null input with no samples hands out what is held without ending the stream.
        const uint8_t* noInput[AV_NUM_DATA_POINTERS] = {};
        return Run(noInput, 0, format, out, capacity);
    }
    const auto sampleFormat = AVSampleFormat(frame->format);
    const bool planar = av_sample_fmt_is_planar(sampleFormat);
    const int channels = frame->ch_layout.nb_channels;
    // e.g. first = 10 of interleaved s16 stereo skips 10 × 2 × 2 = 40 bytes in the single plane;
    // planar float skips 10 × 4 = 40 bytes in each channel's plane. A negative first counts as 0.
    const size_t skipped =
        size_t(std::max(first, 0)) * size_t(av_get_bytes_per_sample(sampleFormat)) * size_t(planar ? 1 : channels);
    inputPlanes_.resize(size_t(planar ? channels : 1));
    for (size_t i = 0; i < inputPlanes_.size(); ++i) inputPlanes_[i] = frame->extended_data[i] + skipped;
    return Run(inputPlanes_.data(), frame->nb_samples - std::max(first, 0), format, out, capacity);
}

int PcmConverter::Finish(const PcmFormat& format, uint8_t* out, int capacity)
{
    // A null input makes swr_convert flush its buffered and delayed samples.
    return context_ ? Run(nullptr, 0, format, out, capacity) : 0;
}

int PcmConverter::Run(const uint8_t** input, int inputSamples, const PcmFormat& format, uint8_t* out, int capacity)
{
    if (format.kind != PcmKind::Int24) return swr_convert(context_.get(), &out, capacity, input, inputSamples);
    // swr_convert writes at most capacity samples, four bytes per channel in s32; e.g. capacity
    // 1024 in stereo needs 8192 bytes.
    wide_.resize(size_t(capacity) * size_t(format.channels) * 4);
    uint8_t* wide = wide_.data();
    const int written = swr_convert(context_.get(), &wide, capacity, input, inputSamples);
    // Only the samples written are packed, leaving written × channels × 3 bytes in out.
    if (written > 0) PackTo24Bits(wide, size_t(written) * size_t(format.channels), out);
    return written;
}
