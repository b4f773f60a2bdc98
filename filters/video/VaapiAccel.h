#pragma once
// Hardware decoding through VAAPI with copy-back: the decoder writes into GPU surfaces and each
// picture is brought back to system memory before it is written into an output buffer.
#include "filters/decoding/FfmpegHandles.h"

class VaapiAccel {
public:
    // Opens the render node; false (and software decoding) when there is none or it fails.
    bool OpenDevice();
    bool HasDevice() const { return device_ != nullptr; }

    // Whether libavcodec can decode this codec on VAAPI.
    static bool Supports(const AVCodec& codec);
    // Whether this machine has a VAAPI device that opens; tried once per process.
    static bool DeviceAvailable();
    // Points the context at the device; its get_format then picks VAAPI surfaces when offered.
    void Attach(AVCodecContext& context) const;

    static bool IsHardwareFrame(const AVFrame& frame) { return frame.hw_frames_ctx != nullptr; }
    // Copies a hardware picture into `out` (system memory, usually NV12), times included.
    static bool Download(const AVFrame& frame, AVFrame& out);

private:
    BufferRefPtr device_;
};
