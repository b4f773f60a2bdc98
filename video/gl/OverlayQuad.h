#pragma once
// Lays a part of a premultiplied picture's texture over the bound window framebuffer, blended:
// the program and the quad that the subtitle overlay and the on-screen message share. Render
// thread, context current.
#include "video/gl/ShaderModel.h"

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

class OverlayQuad {
public:
    // Builds the program ahead of the first overlay: compiling it then (tens of milliseconds
    // with a software rasteriser) would make the frame it comes with late.
    bool BuildProgram(ShaderModel model);
    // Draws `source` of `texture` (of `textureSize`, rows top-down) pixel for pixel with its top
    // left at `at` of a window of `window` size, whose viewport is set.
    void Draw(QOpenGLFunctions& gl, ShaderModel model, GLuint texture, QSize textureSize, const QRect& source,
              QPoint at, QSize window);
    void Release();

    // A new texture for an overlay picture, bound: drawn pixel for pixel, so nearest filtering and
    // clamped edges.
    static GLuint NewTexture(QOpenGLFunctions& gl);

private:
    std::unique_ptr<QOpenGLShaderProgram> program_;
    QOpenGLBuffer quad_{QOpenGLBuffer::VertexBuffer};
};
