#pragma once
// Writes a decoded picture straight into an output sample's buffer in the connected layout:
// one pass from the AVFrame's planes into the buffer (swscale, or plane copies where the layouts
// match: NV12 to NV12, 4:2:0 planar to YV12, 10-bit 4:2:0 planar to YUV420P10),
// scaled when the connected size differs from the picture's.
#include "filters/decoding/FfmpegHandles.h"
#include "filters/video/PictureShape.h"
#include "platform/dshow/PlanarSample.h"

#include <optional>

// The frame's planes when they already are the layout's and only lie apart (the same size and
// sample format, rows long enough for the layout's even width): a picture that can be handed on
// as it is. Nullopt for one that needs converting or scaling.
std::optional<SamplePlanes> PlanesInLayout(const AVFrame& frame, const OutputLayout& layout);
// Copies such planes into one buffer of ImageSize(layout) bytes in the layout.
void CopyPlanes(const SamplePlanes& planes, const OutputLayout& layout, uint8_t* buffer);

class FrameWriter {
public:
    struct Target {
        OutputLayout layout;
        YuvMatrix matrix;   // for YUV to RGB
        bool rgbFullRange;  // RGB values 0-255, else 16-235
    };

    FrameWriter() = default;
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // `buffer` holds at least ImageSize(layout) bytes. False when the conversion cannot be set up.
    bool Write(const AVFrame& frame, const Target& target, uint8_t* buffer);

private:
    bool Scale(const AVFrame& frame, const Target& target, uint8_t* const planes[], const int strides[]);

    // What the context was last set up for; its colour details are set again on any change.
    struct Setup {
        int sourceWidth = 0, sourceHeight = 0, sourceFormat = -1;
        int32_t width = 0, height = 0;
        OutputPixelFormat format = OutputPixelFormat::NV12;
        YuvMatrix matrix = YuvMatrix::BT601;
        bool sourceFullRange = false;
        friend bool operator==(const Setup&, const Setup&) = default;
    };

    SwsContextPtr context_;
    Setup setup_;
};
