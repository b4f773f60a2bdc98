/*
 * Sets up libavcodec VAAPI decoding with copy-back on one fixed render node. DeviceAvailable
 * probes once per process with a throwaway instance. Each decoder instance opens its own device,
 * and Attach hands the codec context a reference and a get_format callback. Download then copies
 * each hardware frame into system memory.
 */
#include "filters/video/VaapiAccel.h"

extern "C" {
#include <libavutil/hwcontext.h>
}

namespace {

constexpr const char* kRenderNode = "/dev/dri/renderD128";

AVPixelFormat PickVaapiSurfaces(AVCodecContext* context, const AVPixelFormat* offered)
{
    // The offered list ends at AV_PIX_FMT_NONE. When VAAPI is not among the offered formats,
    // libavcodec's default choice lets decoding continue in software.
    for (const AVPixelFormat* format = offered; *format != AV_PIX_FMT_NONE; ++format)
        if (*format == AV_PIX_FMT_VAAPI) return *format;
    return avcodec_default_get_format(context, offered);
}

}  // namespace

bool VaapiAccel::OpenDevice()
{
    // Opening is idempotent: a device already held is kept.
    if (device_) return true;
    AVBufferRef* device = nullptr;
    if (av_hwdevice_ctx_create(&device, AV_HWDEVICE_TYPE_VAAPI, kRenderNode, nullptr, 0) < 0) return false;
    device_.reset(device);
    return true;
}

bool VaapiAccel::DeviceAvailable()
{
    // A function-local static runs the lambda only once, even across threads. The temporary
    // instance releases its device when the lambda returns.
    static const bool available = [] { return VaapiAccel().OpenDevice(); }();
    return available;
}

bool VaapiAccel::Supports(const AVCodec& codec)
{
    // Hardware configs are indexed until libavcodec returns null. Only the device-context method
    // counts, since Attach supplies a device context.
    for (int i = 0;; ++i) {
        const AVCodecHWConfig* config = avcodec_get_hw_config(&codec, i);
        if (!config) return false;
        if (config->device_type == AV_HWDEVICE_TYPE_VAAPI &&
            (config->methods & AV_CODEC_HW_CONFIG_METHOD_HW_DEVICE_CTX))
            return true;
    }
}

void VaapiAccel::Attach(AVCodecContext& context) const
{
    if (!device_) return;
    // The context takes its own reference, so device_ keeps its reference too.
    context.hw_device_ctx = av_buffer_ref(device_.get());
    context.get_format = PickVaapiSurfaces;
}

bool VaapiAccel::Download(const AVFrame& frame, AVFrame& out)
{
    // Any earlier contents of `out` are released first. The frame's properties (times included)
    // are copied after the pixel transfer.
    av_frame_unref(&out);
    if (av_hwframe_transfer_data(&out, &frame, 0) < 0) return false;
    return av_frame_copy_props(&out, &frame) >= 0;
}
