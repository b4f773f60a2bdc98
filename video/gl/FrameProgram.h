#pragma once
// The stretch pass: reads one decoded frame and writes RGB. NV12 comes as two textures, luma
// (one channel, unit 0) and interleaved chroma (two channels, unit 1), and is converted with the
// BT.601 or BT.709 matrix in limited or full range; BGRA (RGB32 frames) comes as one texture at
// unit 0 and passes unchanged. Vertex input as PictureProgram ("position", "texCoord").
#include "video/VideoColors.h"
#include "video/gl/ShaderModel.h"

#include <QOpenGLShaderProgram>

enum class FrameLayout { NV12, BGRA };

class FrameProgram {
public:
    // Context current. False when the program does not build.
    bool Create(ShaderModel model, FrameLayout layout);
    bool Bind();
    // NV12 only, program bound: the colours of frames `height` lines high.
    void SetColors(const VideoColors& colors, int height);
    int PositionLocation() const;
    int TexCoordLocation() const;

private:
    QOpenGLShaderProgram program_;
    FrameLayout layout_ = FrameLayout::BGRA;
};
