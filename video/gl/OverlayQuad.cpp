/*
 * Draws a rectangle of a texture as a blended quad over the window. BuildProgram compiles the
 * program once and keeps it. Draw creates the vertex buffer lazily, computes the four corners in
 * normalised device and texture coordinates, and rewrites them into the buffer on each call. It
 * then draws with premultiplied blending. Release drops the program and the buffer, so the next
 * BuildProgram and Draw build them again. NewTexture only creates and configures a texture and
 * leaves its storage to the caller.
 */
#include "video/gl/OverlayQuad.h"

#include "video/gl/shaders/BuildProgram.h"

#include <array>

namespace {

// x, y in normalised device coordinates, then u, v; four corners.
constexpr int kFloatsPerVertex = 4;
// 16 bytes per vertex; u, v begin 8 bytes in, matching the offset of attribute 1 below.
constexpr int kStride = kFloatsPerVertex * sizeof(float);
using Corners = std::array<float, 4 * kFloatsPerVertex>;

}  // namespace

bool OverlayQuad::BuildProgram(ShaderModel model)
{
    // Returning early lets Draw call this every frame cheaply. A failed build leaves program_
    // null, so it is tried again on the next call.
    if (program_) return true;
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!::BuildProgram(*program, model, "quad.vert", {"overlay.frag"})) return false;
    program->bind();
    // The sampler reads unit 0, which Draw selects with glActiveTexture before binding the
    // texture.
    program->setUniformValue("overlay", 0);
    program->release();
    program_ = std::move(program);
    return true;
}

void OverlayQuad::Draw(QOpenGLFunctions& gl, ShaderModel model, GLuint texture, QSize textureSize, const QRect& source,
                       QPoint at, QSize window)
{
    // Empty sizes are rejected here because the window and texture extents are divisors below.
    if (source.isEmpty() || window.isEmpty() || !BuildProgram(model)) return;
    if (!quad_.isCreated()) {
        quad_.create();
        quad_.bind();
        quad_.allocate(sizeof(Corners));
        quad_.release();
    }
    // Pixels map to [-1, 1]. For example, at.x = 480 in a 1920-wide window gives 480 / 1920 * 2 -
    // 1 = -0.5.
    const float left = float(at.x()) / float(window.width()) * 2 - 1;
    const float right = float(at.x() + source.width()) / float(window.width()) * 2 - 1;
    // The y axis is flipped because device y grows upward: at.y = 0 gives top = 1, the window's
    // top edge.
    const float top = 1 - float(at.y()) / float(window.height()) * 2;
    const float bottom = 1 - float(at.y() + source.height()) / float(window.height()) * 2;
    const float u0 = float(source.left()) / float(textureSize.width());
    const float u1 = float(source.left() + source.width()) / float(textureSize.width());
    // Texture row 0 is the picture's top row.
    const float v0 = float(source.top()) / float(textureSize.height());
    const float v1 = float(source.top() + source.height()) / float(textureSize.height());
    // The corners run bottom-left, bottom-right, top-left, top-right, the order a four-vertex
    // triangle strip needs to form two triangles.
    const Corners corners = {left, bottom, u0, v1, right, bottom, u1, v1, left, top, u0, v0, right, top, u1, v0};

    program_->bind();
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    quad_.bind();
    quad_.write(0, corners.data(), sizeof(corners));
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, nullptr);
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(2 * sizeof(float)));
    gl.glEnable(GL_BLEND);
    // The source factor is GL_ONE because the picture's colours are already premultiplied by
    // alpha.
    gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.glDisable(GL_BLEND);
    quad_.release();
}

void OverlayQuad::Release()
{
    program_.reset();
    quad_.destroy();
}

GLuint OverlayQuad::NewTexture(QOpenGLFunctions& gl)
{
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}
