#pragma once
// Reads one decoded frame and writes RGB. NV12 comes as two textures, luma (one channel, unit 0)
// and interleaved chroma (two channels, unit 1); YV12 as three one-channel textures, luma, Cb and
// Cr (units 0, 1, 2); both are converted with the BT.601 or BT.709 matrix in limited or full
// range. RGB32 frames come as one BGRA texture at unit 0 and pass unchanged. Vertex input as PictureProgram ("position", "texCoord").
// Plain, it is the stretch pass into the window-sized texture. Adjusted, it draws the frame
// straight into the window with the picture adjustments but sharpening (the registers as
// PictureProgram takes them); texture coordinates outside 0..1 draw black, the letterbox bars.
#include "video/FrameLayout.h"
#include "video/VideoColors.h"
#include "video/gl/ShaderModel.h"

#include <QOpenGLShaderProgram>

enum class FrameOutput { Plain, Adjusted };

class FrameProgram {
public:
    // Context current. False when the program does not build.
    bool Create(ShaderModel model, FrameLayout layout, FrameOutput output = FrameOutput::Plain);
    bool Bind();
    // YUV only, program bound: the colours of frames `height` lines high.
    void SetColors(const VideoColors& colors, int height);
    // Adjusted only, program bound: as PictureProgram::SetConstant.
    void SetConstant(int reg, float value);
    int PositionLocation() const;
    int TexCoordLocation() const;

private:
    QOpenGLShaderProgram program_;
    FrameLayout layout_ = FrameLayout::RGB;
};
