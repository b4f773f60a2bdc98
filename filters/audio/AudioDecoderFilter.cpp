/*
 * Decodes compressed audio through a libavcodec session and delivers interleaved PCM in buffers of
 * about a tenth of a second. Connecting the input opens the codec at once, so NativeFormat can
 * tell GetMediaType and CheckTransform what to offer; connecting the output records the chosen
 * format in output_. On the streaming thread, DecodePacket and DrainDecoder pass each frame to
 * OnFrame, which trims samples before the shown start and restarts the timeline on a jump; Write
 * then converts into the pending buffer, and DeliverPending stamps it from the timeline and sends
 * it. deliveryResult_ carries the first failure out of the frame callbacks and stops further
 * writing until the next packet.
 */
#include "filters/audio/AudioDecoderFilter.h"

#include <algorithm>

namespace {

// At least four output buffers are asked for, more if downstream requests them.
constexpr int32_t kOutputBuffers = 4;
constexpr int32_t kBuffersPerSecond = 10;  // about 100 ms each

uint32_t ChannelMaskOf(const AVChannelLayout& layout)
{
    // A native-order layout carries its mask directly; other orders fall back to the default
    // layout for the channel count, and to 0 when that has no native mask either.
    if (layout.order == AV_CHANNEL_ORDER_NATIVE) return uint32_t(layout.u.mask);
    AVChannelLayout standard{};
    av_channel_layout_default(&standard, layout.nb_channels);
    const uint32_t mask = standard.order == AV_CHANNEL_ORDER_NATIVE ? uint32_t(standard.u.mask) : 0;
    av_channel_layout_uninit(&standard);
    return mask;
}

// Samples of a frame starting at `pts` that lie before `shownFrom`, rounded to the nearest sample.
int64_t SamplesBefore(int64_t pts, REFERENCE_TIME shownFrom, int sampleRate)
{
    // With 100-ns units, a frame at 9 900 000 and a shown start at 10 000 000 at 48 000 Hz is 100
    // 000 units early, which gives 480 samples to cut.
    if (pts == AV_NOPTS_VALUE || pts >= shownFrom || sampleRate <= 0) return 0;
    return av_rescale(shownFrom - pts, sampleRate, kUnitsPerSecond);
}

}  // namespace

AudioDecoderFilter::AudioDecoderFilter() : DecoderFilter(CLSID_LAVAudio, "LAV Audio decoder", MEDIATYPE_Audio) {}

HRESULT AudioDecoderFilter::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    // The settings interface is answered here before the base filter's interfaces.
    if (AnswerInterface<ILAVAudioSettings>(this, riid, out)) return S_OK;
    return DecoderFilter::QueryInterface(riid, out);
}

HRESULT AudioDecoderFilter::CheckInputType(const AM_MEDIA_TYPE* in)
{
    // Checked against a snapshot of the codec switches, so a codec turned off refuses new
    // connections.
    return CheckCompressedType(in, Snapshot().codecs);
}

HRESULT AudioDecoderFilter::CheckTransform(const AM_MEDIA_TYPE* in, const AM_MEDIA_TYPE* out)
{
    if (!in || !out) return E_POINTER;
    // The output must keep the decoder's channel count and rate; only the sample kind may differ,
    // and only to one of those OfferedKinds gives for the native kind.
    const auto format = PcmFormatOfType(*out);
    if (!native_ || !format || format->channels != native_->channels || format->sampleRate != native_->sampleRate)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const auto kinds = OfferedKinds(native_->kind);
    return std::find(kinds.begin(), kinds.end(), format->kind) != kinds.end() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT AudioDecoderFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    // Needs the format recorded by SetMediaType for the output; zero channels means none has been
    // set yet.
    if (!allocator || !request || output_.channels <= 0) return E_UNEXPECTED;
    ALLOCATOR_PROPERTIES wanted = *request;
    wanted.cBuffers = std::max(wanted.cBuffers, kOutputBuffers);
    // At 48 000 Hz, 16-bit stereo: 4 800 samples of 4 bytes, so 19 200 bytes a buffer; the max
    // keeps at least one sample for rates below 10 Hz.
    const int32_t samples = std::max(1, output_.sampleRate / kBuffersPerSecond);
    wanted.cbBuffer = std::max(wanted.cbBuffer, samples * output_.BlockAlign());
    wanted.cbAlign = std::max(wanted.cbAlign, 1);
    ALLOCATOR_PROPERTIES actual;
    if (const HRESULT hr = allocator->SetProperties(&wanted, &actual); FAILED(hr)) return hr;
    // The allocator may give less than asked; one buffer that holds one sample frame is enough to
    // go on.
    return actual.cBuffers >= 1 && actual.cbBuffer >= output_.BlockAlign() ? S_OK : E_FAIL;
}

HRESULT AudioDecoderFilter::GetMediaType(int position, AM_MEDIA_TYPE* type)
{
    if (!type) return E_POINTER;
    if (position < 0) return E_INVALIDARG;
    if (!native_) return VFW_S_NO_MORE_ITEMS;
    // Position i offers the native format with the i-th kind; with no input connected nothing is
    // offered.
    const auto kinds = OfferedKinds(native_->kind);
    if (size_t(position) >= kinds.size()) return VFW_S_NO_MORE_ITEMS;
    PcmFormat format = *native_;
    format.kind = kinds[size_t(position)];
    *type = MakeAudioOutputType(format);
    return S_OK;
}

HRESULT AudioDecoderFilter::SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type)
{
    if (!type) return S_OK;
    if (direction == PINDIR_OUTPUT) {
        const auto format = PcmFormatOfType(*type);
        if (!format) return VFW_E_TYPE_NOT_ACCEPTED;
        output_ = *format;
        return S_OK;
    }
    ParametersPtr params = MakeParameters();
    // The type is checked again against the current switches while params are filled in for the
    // session.
    if (!params || CheckCompressedType(type, Snapshot().codecs, params.get()) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    // Opened now: the output format must be known before the output connects.
    if (!session_.Open(*params, CodecOptions{})) return VFW_E_UNSUPPORTED_STREAM;
    // A decoder whose channel count or rate is not yet usable is closed again, so the input
    // connection never keeps a session that cannot name its output.
    native_ = NativeFormat();
    if (!native_) {
        session_.Close();
        return VFW_E_UNSUPPORTED_STREAM;
    }
    return S_OK;
}

std::optional<PcmFormat> AudioDecoderFilter::NativeFormat() const
{
    // Assumes an open session; it is called only right after Open succeeds.
    const AVCodecContext& context = *session_.Context();
    // Decoders that only learn their sample format from the first frame produce float.
    const AVSampleFormat sampleFormat = context.sample_fmt;
    PcmFormat format;
    format.kind = NativeKindOf(sampleFormat, context.bits_per_raw_sample);
    format.channels = context.ch_layout.nb_channels;
    format.sampleRate = context.sample_rate;
    format.channelMask = ChannelMaskOf(context.ch_layout);
    // More than 32 channels is refused, as is a zero rate; the channel mask above is only 32 bits
    // wide.
    if (format.channels <= 0 || format.channels > 32 || format.sampleRate <= 0) return std::nullopt;
    return format;
}

HRESULT AudioDecoderFilter::BreakConnect(PIN_DIRECTION direction)
{
    // Only the input side owns the session; dropping the output keeps the codec open so the output
    // can reconnect in another format.
    if (direction == PINDIR_INPUT) {
        session_.Close();
        native_.reset();
    }
    return S_OK;
}

HRESULT AudioDecoderFilter::StartStreaming()
{
    if (!session_.IsOpen()) return VFW_E_NOT_CONNECTED;
    // AutoAVSync is read once per run, so a change takes effect at the next start.
    autoSync_ = Snapshot().autoAVSync;
    ResetDecoder();
    return S_OK;
}

HRESULT AudioDecoderFilter::StopStreaming()
{
    ResetDecoder();
    return S_OK;
}

void AudioDecoderFilter::ResetDecoder()
{
    // Run on start and stop: clears the codec, the converter's held samples, the trim point and
    // the buffer being filled (dropped without delivery), and restarts the timeline at the output
    // rate.
    session_.Flush();
    converter_.Reset();
    shownFrom_.Reset();
    timeline_.Start(output_.sampleRate);
    pending_ = nullptr;
    pendingSamples_ = 0;
}

HRESULT AudioDecoderFilter::DecodePacket(const CompressedPacket& packet)
{
    // Reset for each packet: a failure is reported once for its packet, and the next packet is
    // decoded again.
    deliveryResult_ = S_OK;
    shownFrom_.Note(packet);
    session_.Decode(packet, [this](AVFrame& frame) { OnFrame(frame); });
    return deliveryResult_;
}

HRESULT AudioDecoderFilter::DrainDecoder()
{
    deliveryResult_ = S_OK;
    session_.Drain([this](AVFrame& frame) { OnFrame(frame); });
    // finish empties what the converter still holds into buffers; the partly filled last buffer is
    // then sent.
    Write(nullptr, 0, true);
    converter_.Reset();
    if (deliveryResult_ == S_OK) deliveryResult_ = DeliverPending();
    return deliveryResult_;
}

void AudioDecoderFilter::OnFrame(const AVFrame& frame)
{
    // After a failed delivery the remaining frames of the packet are dropped.
    if (deliveryResult_ != S_OK || output_.channels <= 0) return;
    int64_t pts = frame.best_effort_timestamp;
    // What lies before the segment start (a seek's target) or a switch's resume point is cut off
    // to the sample.
    const int64_t first = SamplesBefore(pts, shownFrom_.Time(), frame.sample_rate);
    // A frame lying wholly before the shown start gives nothing; cutting 480 samples from a 1
    // 024-sample frame at 48 000 Hz keeps 544 and moves pts on by 10 ms.
    if (first >= frame.nb_samples) return;
    if (first > 0) pts += av_rescale(first, kUnitsPerSecond, frame.sample_rate);
    // The samples already in the buffer belong to the old count, so they are sent before the
    // timeline restarts at this frame's time.
    if (timeline_.Jumps(pts, autoSync_)) {
        deliveryResult_ = DeliverPending();
        timeline_.Restart(pts);
    }
    Write(&frame, int(first), false);
}

void AudioDecoderFilter::Write(const AVFrame* frame, int first, bool finish)
{
    // Loops as long as buffers fill, so a frame larger than the free space is spread over several
    // buffers.
    for (;;) {
        if (deliveryResult_ != S_OK || !EnsureBuffer()) return;
        uint8_t* buffer = nullptr;
        pending_->GetPointer(&buffer);
        // Appends after the samples already in the buffer; BlockAlign is the bytes of one sample
        // frame over all channels.
        uint8_t* at = buffer + size_t(pendingSamples_) * size_t(output_.BlockAlign());
        const int32_t space = pendingCapacity_ - pendingSamples_;
        const int written =
            finish ? converter_.Finish(output_, at, space) : converter_.Convert(frame, output_, at, space, first);
        frame = nullptr;  // the rest of it, if any, is held by the converter
        if (written <= 0) return;
        pendingSamples_ += written;
        timeline_.Advance(written);
        // A full buffer is sent at once, and the next pass takes a fresh one for what the
        // converter still holds.
        if (pendingSamples_ < pendingCapacity_) return;
        deliveryResult_ = DeliverPending();
    }
}

bool AudioDecoderFilter::EnsureBuffer()
{
    if (pending_) return true;
    // A failure is kept in deliveryResult_, which ends Write and every later frame of the packet.
    if (const HRESULT hr = OutputPin()->GetDeliveryBuffer(pending_.Put(), nullptr, nullptr, 0); FAILED(hr)) {
        deliveryResult_ = hr;
        return false;
    }
    // Capacity counts whole sample frames; pendingFirst_ notes where the timeline stands, so the
    // buffer's times can be worked out when it is sent.
    pendingCapacity_ = pending_->GetSize() / output_.BlockAlign();
    pendingSamples_ = 0;
    pendingFirst_ = timeline_.Count();
    // A buffer too small for one sample frame is given back and counts as an error.
    if (pendingCapacity_ > 0) return true;
    pending_ = nullptr;
    deliveryResult_ = VFW_E_BUFFER_NOTSET;
    return false;
}

HRESULT AudioDecoderFilter::DeliverPending()
{
    // pending_ is moved out, so a fresh buffer is taken next time even when this one was empty.
    ComPtr<IMediaSample> sample = std::move(pending_);
    if (!sample || pendingSamples_ == 0) return S_OK;
    sample->SetActualDataLength(pendingSamples_ * output_.BlockAlign());
    REFERENCE_TIME start = timeline_.TimeAt(pendingFirst_);
    // At 48 000 Hz, counts 4 800 to 9 600 give 100 ms to 200 ms after the timeline's base.
    REFERENCE_TIME stop = timeline_.TimeAt(pendingFirst_ + pendingSamples_);
    sample->SetTime(&start, &stop);
    pendingSamples_ = 0;
    return DeliverDecoded(sample.Get());
}
