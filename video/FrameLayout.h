#pragma once
// How a frame handed to the presenter lies in its buffer (rows `Width` bytes apart for YUV, the
// stream's width being rounded up to even).
enum class FrameLayout {
    RGB,   // bottom-up: RGB32 with OpenGL, RGB24 drawn in software
    NV12,  // luma, then interleaved U/V at half height; top-down
    YV12,  // luma, then the V and the U plane at half width and height; top-down
};
