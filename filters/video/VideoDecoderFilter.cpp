/*
 * A DirectShow video decoder filter wrapped around VideoDecoder. SetMediaType on the input parses
 * and keeps codec parameters, frame rate and orientation. GetMediaType and CheckTransform build
 * and judge output types from those. StartStreaming opens the decoder with a settings snapshot and
 * records the connected shape and output layout. Each decoded picture reaches DeliverPicture,
 * which proposes a new output type when size or aspect change. It then takes a buffer and either
 * wraps the frame or writes it into the buffer, stamps times and attaches any pending type.
 * deliveryResult_ carries the first delivery failure out of the decoder callback back to
 * DecodePacket or DrainDecoder.
 */
#include "filters/video/VideoDecoderFilter.h"

#include "filters/common/CodecFormat.h"
#include "filters/video/PictureSample.h"

#include <optional>
#include <vector>

namespace {

// The minimum number of output buffers asked of the allocator.
constexpr int32_t kOutputBuffers = 4;

bool IsValid(AVRational r) { return r.num > 0 && r.den > 0; }

// Only size and display aspect matter. Shapes that differ in frame time, range or orientation
// count as the same, and start no renegotiation.
bool ShowsTheSame(const PictureShape& a, const PictureShape& b)
{
    return a.width == b.width && a.height == b.height && av_cmp_q(DisplayAspect(a), DisplayAspect(b)) == 0;
}

VideoDecoderOptions OptionsFor(const VideoSettings& settings, AVCodecID codec)
{
    VideoDecoderOptions options;
    options.threads = int(settings.threads);
    // Hardware is tried only when the setting selects copy-back and the codec's hardware switch is
    // on.
    options.hardware = settings.hwAccel == HWAccel_DXVA2CopyBack && settings.hardwareCodecs.IsEnabled(codec);
    options.deinterlace = settings.deinterlace;
    options.deinterlaceForce = settings.deinterlaceForce;
    return options;
}

// The enabled output formats, best first: the table's order, except that software-decoded 4:2:0
// planar pictures go out as they are (YV12, or three 16-bit planes for 10 bits) rather than
// interleaved into NV12. The 16-bit planes are offered for 10-bit pictures only.
std::vector<OutputPixelFormat> OfferedFormats(const VideoSettings& settings, const AVCodecParameters& stream)
{
    // Uses the decoder's own hardware decision, so a native planar format is offered only when
    // software decoding will produce it.
    const bool software = !VideoDecoder::UsesHardware(stream, OptionsFor(settings, stream.codec_id));
    std::optional<OutputPixelFormat> own;
    if (software && (stream.format == AV_PIX_FMT_YUV420P || stream.format == AV_PIX_FMT_YUVJ420P))
        own = OutputPixelFormat::YV12;
    else if (software && stream.format == AV_PIX_FMT_YUV420P10LE) own = OutputPixelFormat::YUV420P10;
    // A disabled native format is dropped, leaving the table order alone.
    if (own && !settings.PixelFormatEnabled(*own)) own.reset();
    std::vector<OutputPixelFormat> offered;
    if (own) offered.push_back(*own);
    // YUV420P10 is never added by the loop, so it is offered only as the native format of a 10-bit
    // software stream. The native format is skipped here so it is not listed twice.
    for (const auto& info : OutputPixelFormats())
        if (settings.PixelFormatEnabled(info.format) && info.format != own &&
            info.format != OutputPixelFormat::YUV420P10)
            offered.push_back(info.format);
    return offered;
}

bool RgbFullRange(const VideoSettings& settings, bool sourceFullRange)
{
    // rgbRange 0 follows the source, 2 forces full range, and any other value means limited range.
    return settings.rgbRange == 0 ? sourceFullRange : settings.rgbRange == 2;
}

}  // namespace

VideoDecoderFilter::VideoDecoderFilter() : DecoderFilter(CLSID_LAVVideo, "LAV Video decoder", MEDIATYPE_Video) {}

HRESULT VideoDecoderFilter::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    if (AnswerInterface<ILAVVideoSettings>(this, riid, out)) return S_OK;
    return DecoderFilter::QueryInterface(riid, out);
}

HRESULT VideoDecoderFilter::CheckInputType(const AM_MEDIA_TYPE* in)
{
    return CheckCompressedType(in, Snapshot().codecs);
}

HRESULT VideoDecoderFilter::CheckTransform(const AM_MEDIA_TYPE* in, const AM_MEDIA_TYPE* out)
{
    if (!in || !out) return E_POINTER;
    const VideoSettings settings = Snapshot();
    ParametersPtr params = MakeParameters();
    // The input type is parsed again here, and an output is accepted only if its width and height
    // equal the coded size.
    if (!params || CheckCompressedType(in, settings.codecs, params.get()) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    const auto layout = LayoutOfType(*out);
    if (!layout || !settings.PixelFormatEnabled(layout->format)) return VFW_E_TYPE_NOT_ACCEPTED;
    return layout->width == params->width && layout->height == params->height ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT VideoDecoderFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    const auto layout = LayoutOfType(OutputPin()->CurrentMediaType());
    if (!allocator || !request || !layout) return E_UNEXPECTED;
    ALLOCATOR_PROPERTIES wanted = *request;
    // At least four buffers are asked for, each big enough for one image of the current output
    // layout.
    wanted.cBuffers = std::max(wanted.cBuffers, kOutputBuffers);
    wanted.cbBuffer = std::max(wanted.cbBuffer, ImageSize(layout->format, layout->width, layout->height));
    wanted.cbAlign = std::max(wanted.cbAlign, 1);
    ALLOCATOR_PROPERTIES actual;
    if (const HRESULT hr = allocator->SetProperties(&wanted, &actual); FAILED(hr)) return hr;
    // The allocator may grant less. At least one buffer of the full image size is required.
    return actual.cBuffers >= 1 && actual.cbBuffer >= wanted.cbBuffer ? S_OK : E_FAIL;
}

HRESULT VideoDecoderFilter::GetMediaType(int position, AM_MEDIA_TYPE* type)
{
    if (!type) return E_POINTER;
    if (position < 0) return E_INVALIDARG;
    // No output types are offered until an input type has been set.
    if (!params_) return VFW_S_NO_MORE_ITEMS;
    const VideoSettings settings = Snapshot();
    const PictureShape shape = StreamShape(settings);
    // Parameters without a size give no types.
    if (shape.width <= 0 || shape.height <= 0) return VFW_S_NO_MORE_ITEMS;
    const std::vector<OutputPixelFormat> offered = OfferedFormats(settings, *params_);
    if (size_t(position) >= offered.size()) return VFW_S_NO_MORE_ITEMS;
    *type = MakeVideoOutputType(shape, offered[size_t(position)]);
    return S_OK;
}

HRESULT VideoDecoderFilter::SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type)
{
    // Only the input side is handled here. Output types are read back from the pin when needed.
    if (direction != PINDIR_INPUT || !type) return S_OK;
    ParametersPtr params = MakeParameters();
    AVRational frameRate{0, 1};
    if (!params || CheckCompressedType(type, Snapshot().codecs, params.get(), &frameRate) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    // The stored parameters are replaced only after the new type parsed successfully.
    params_ = std::move(params);
    frameRate_ = frameRate;
    orientation_ = OrientationOfCodecType(*type);
    return S_OK;
}

HRESULT VideoDecoderFilter::BreakConnect(PIN_DIRECTION direction)
{
    // Dropping the parameters makes GetMediaType offer nothing until a new input connects.
    if (direction == PINDIR_INPUT) params_.reset();
    return S_OK;
}

HRESULT VideoDecoderFilter::StartStreaming()
{
    if (!params_) return VFW_E_NOT_CONNECTED;
    // Settings are fixed for the run. Later changes apply from the next start.
    running_ = Snapshot();
    if (!decoder_.Open(*params_, frameRate_, OptionsFor(running_, params_->codec_id))) return VFW_E_UNSUPPORTED_STREAM;
    connectedShape_ = StreamShape(running_);
    // Clearing the refused shape lets a shape refused in an earlier run be proposed again.
    refusedShape_ = PictureShape{};
    // With the output unconnected, layout_ is empty and DeliverPicture drops every picture.
    layout_ = OutputPin()->IsConnected() ? LayoutOfType(OutputPin()->CurrentMediaType()) : std::nullopt;
    pendingType_.reset();
    return S_OK;
}

HRESULT VideoDecoderFilter::StopStreaming()
{
    decoder_.Close();
    return S_OK;
}

HRESULT VideoDecoderFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    {
        // Taken under the receive lock, so the skip setting does not change in the middle of a
        // decode call.
        std::lock_guard lock(ReceiveLock());
        decoder_.SkipNonReference(rate > kSkippingRate);
    }
    return DecoderFilter::NewSegment(start, stop, rate);
}

HRESULT VideoDecoderFilter::DecodePacket(const CompressedPacket& packet)
{
    // Reset before each call. DeliverPicture records the first failure, and later pictures in the
    // same call are then dropped.
    deliveryResult_ = S_OK;
    decoder_.Decode(packet, [this](const DecodedPicture& picture) { DeliverPicture(picture); });
    return deliveryResult_;
}

HRESULT VideoDecoderFilter::DrainDecoder()
{
    deliveryResult_ = S_OK;
    decoder_.Drain([this](const DecodedPicture& picture) { DeliverPicture(picture); });
    return deliveryResult_;
}

void VideoDecoderFilter::ResetDecoder() { decoder_.Flush(); }

AVRational VideoDecoderFilter::AspectOf(AVRational pictureSar) const
{
    // streamAR 0 uses only the stream's SAR, 1 prefers the picture's, and any other value prefers
    // the stream's. Each falls back to square.
    const AVRational streamSar = params_ ? params_->sample_aspect_ratio : AVRational{0, 1};
    const AVRational square{1, 1};
    switch (running_.streamAR) {
    case 0: return IsValid(streamSar) ? streamSar : square;
    case 1: return IsValid(pictureSar) ? pictureSar : IsValid(streamSar) ? streamSar : square;
    default: return IsValid(streamSar) ? streamSar : IsValid(pictureSar) ? pictureSar : square;
    }
}

PictureShape VideoDecoderFilter::StreamShape(const VideoSettings& settings) const
{
    PictureShape shape;
    if (!params_) return shape;
    const AVCodecParameters& p = *params_;
    const VideoDecoderOptions options = OptionsFor(settings, p.codec_id);
    shape.width = p.width;
    shape.height = p.height;
    // No picture yet: every aspect setting starts from the stream's parameters.
    shape.sar = IsValid(p.sample_aspect_ratio) ? p.sample_aspect_ratio : AVRational{1, 1};
    const bool deinterlaces = VideoDecoder::WillDeinterlace(p, options);
    const REFERENCE_TIME frameTime =
        IsValid(frameRate_) ? av_rescale(kUnitsPerSecond, frameRate_.den, frameRate_.num) : 0;
    shape.frameTime = deinterlaces && options.deinterlace.fieldRate ? frameTime / 2 : frameTime;
    // Marked interlaced only when the stream declares it and the decoder will not deinterlace it.
    shape.interlaced = VideoDecoder::DeclaresInterlaced(p) && !deinterlaces;
    // Only bottom-first orders clear the flag, so unknown and progressive streams count as top
    // first.
    shape.topFieldFirst = p.field_order != AV_FIELD_BB && p.field_order != AV_FIELD_BT;
    shape.matrix = MatrixOf(p.color_space, p.height);
    // YUVJ420P implies full range even when color_range does not say so.
    shape.fullRange = p.color_range == AVCOL_RANGE_JPEG || p.format == AV_PIX_FMT_YUVJ420P;
    shape.rgbFullRange = RgbFullRange(settings, shape.fullRange);
    shape.orientation = orientation_;
    return shape;
}

PictureShape VideoDecoderFilter::ShapeOf(const AVFrame& frame) const
{
    // Timing, colour and orientation stay as connected. Only size and aspect follow the picture.
    PictureShape shape = connectedShape_;
    shape.width = frame.width;
    shape.height = frame.height;
    shape.sar = AspectOf(frame.sample_aspect_ratio);
    return shape;
}

void VideoDecoderFilter::DeliverPicture(const DecodedPicture& picture)
{
    if (deliveryResult_ != S_OK || !layout_) return;  // downstream wants no more for now
    const AVFrame& frame = picture.frame;
    const PictureShape shape = ShapeOf(frame);
    // A new type is proposed only for a shape unlike both the connected one and the last refused
    // one, so a refused shape is not asked again for every picture. The picture is still delivered
    // in the current layout.
    if (!ShowsTheSame(shape, connectedShape_) && !ShowsTheSame(shape, refusedShape_) && !ProposeType(shape))
        refusedShape_ = shape;

    ComPtr<IMediaSample> sample;
    if (const HRESULT hr = OutputPin()->GetDeliveryBuffer(sample.Put(), nullptr, nullptr, 0); FAILED(hr)) {
        deliveryResult_ = hr;
        return;
    }
    AM_MEDIA_TYPE asked;
    // S_OK means downstream attached a type to this buffer.
    if (sample->GetMediaType(&asked) == S_OK) {
        // Downstream attached a type of its own to the buffer: write what it asks for.
        if (const auto layout = LayoutOfType(asked)) layout_ = layout;
        // Cleared so that the downstream type does not travel back down with the sample.
        sample->SetMediaType(nullptr);
    }
    uint8_t* buffer = nullptr;
    // Computed after any layout change above, so the size check matches what will be written.
    const int32_t size = ImageSize(layout_->format, layout_->width, layout_->height);
    if (FAILED(sample->GetPointer(&buffer)) || sample->GetSize() < size) {
        deliveryResult_ = E_FAIL;
        return;
    }

    // A picture already in the layout goes on as it is; others are written into the buffer.
    ComPtr<IMediaSample> delivered = sample;
    const auto planes = PlanesInLayout(frame, *layout_);
    // The clone keeps the frame's data alive for as long as the PictureSample is held.
    FramePtr held(planes ? av_frame_clone(&frame) : nullptr);
    if (held) {
        delivered = MakeCom<PictureSample>(sample, std::move(held), *planes, *layout_);
    } else {
        const FrameWriter::Target target{*layout_, MatrixOf(frame.colorspace, frame.height),
                                         RgbFullRange(running_, frame.color_range == AVCOL_RANGE_JPEG)};
        // When writing fails, this picture is skipped without touching deliveryResult_, so
        // delivery of later pictures goes on.
        if (!writer_.Write(frame, target, buffer)) return;
    }
    sample->SetActualDataLength(size);
    REFERENCE_TIME start = picture.start, stop = picture.stop;
    sample->SetTime(&start, &stop);
    // A newly accepted type rides on the first sample after the change and is then cleared.
    if (pendingType_) {
        sample->SetMediaType(&*pendingType_);
        pendingType_.reset();
    }
    // The result reaches DecodePacket or DrainDecoder through deliveryResult_.
    deliveryResult_ = DeliverDecoded(delivered.Get());
}

bool VideoDecoderFilter::ProposeType(const PictureShape& shape)
{
    IPin* peer = OutputPin()->ConnectedPin();
    if (!peer || !layout_) return false;
    AM_MEDIA_TYPE type = MakeVideoOutputType(shape, layout_->format);
    // A size no output layout takes (too wide, say) is refused before anything is committed.
    const auto layout = LayoutOfType(type);
    if (!layout) return false;
    // The peer must accept the type, and the existing buffers must hold its sample size, before
    // anything is committed.
    if (peer->QueryAccept(&type) != S_OK) return false;
    if (!BufferFits(OutputPin()->Allocator(), int32_t(type.lSampleSize))) return false;
    // The pin's type, shape and layout change together only after all checks pass.
    OutputPin()->SetMediaType(&type);
    connectedShape_ = shape;
    layout_ = layout;
    pendingType_ = std::move(type);
    return true;
}

bool VideoDecoderFilter::BufferFits(IMemAllocator* allocator, int32_t size)
{
    ALLOCATOR_PROPERTIES props;
    // False for a missing allocator or a failed GetProperties call.
    return allocator && SUCCEEDED(allocator->GetProperties(&props)) && props.cbBuffer >= size;
}
