/*
 * Runs shaders offscreen for the tests. The constructor makes a context current on an offscreen
 * surface. Each Texture call uploads one texture to a unit and records it. Draw renders a
 * full-frame quad into a new float framebuffer, rebinds the recorded textures and reads the pixels
 * back. The destructor deletes every recorded texture, and only if construction succeeded.
 */
#include "OffscreenGl.h"

#include <QOpenGLFramebufferObject>

OffscreenGl::OffscreenGl()
{
    surface_.create();
    // On failure valid_ stays false and gl_ stays null. Callers must check Valid before anything
    // else.
    if (!context_.create() || !context_.makeCurrent(&surface_)) return;
    gl_ = context_.extraFunctions();
    // Rows are read tightly packed. Without this, rows that are not a multiple of 4 bytes (a
    // 2-pixel R8 row, a 1-texel RG8 row) would be read with padding.
    gl_->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    valid_ = true;
}

OffscreenGl::~OffscreenGl()
{
    if (!valid_) return;
    // Textures are deleted only while the context is still current, before doneCurrent.
    for (const BoundTexture& bound : textures_) gl_->glDeleteTextures(1, &bound.texture);
    context_.doneCurrent();
}

void OffscreenGl::Texture(int unit, int width, int height, GLenum internalFormat, GLenum format, const void* pixels)
{
    GLuint texture = 0;
    gl_->glGenTextures(1, &texture);
    // The texture is recorded so that Draw can rebind it and the destructor can delete it.
    // Textures are never removed, so repeated calls on one unit pile up, and in Draw the latest
    // one wins.
    textures_.push_back({unit, texture});
    gl_->glActiveTexture(GL_TEXTURE0 + unit);
    gl_->glBindTexture(GL_TEXTURE_2D, texture);
    gl_->glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    // Nearest sampling with edge clamping makes each fragment read exactly one texel.
    // Image::Clamped models the same edge rule.
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

std::vector<Rgba> OffscreenGl::Draw(int width, int height, int positionLocation, int texCoordLocation)
{
    // The attachment is RGBA32F, so values below 0 or above 1 survive the read-back. There is no
    // depth or stencil attachment.
    QOpenGLFramebufferObject target(width, height, QOpenGLFramebufferObject::NoAttachment, GL_TEXTURE_2D, GL_RGBA32F);
    target.bind();
    // Making the framebuffer took over the binding of the active unit.
    for (const BoundTexture& bound : textures_) {
        gl_->glActiveTexture(GL_TEXTURE0 + bound.unit);
        gl_->glBindTexture(GL_TEXTURE_2D, bound.texture);
    }
    gl_->glViewport(0, 0, width, height);
    gl_->glClearColor(0, 0, 0, 0);
    gl_->glClear(GL_COLOR_BUFFER_BIT);

    // Two triangles in a strip cover clip space from -1 to 1, and the texture coordinates map the
    // corners to 0..1.
    static const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    static const GLfloat texCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    // The compatibility context takes client-side arrays: no buffers needed for four vertices.
    gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl_->glEnableVertexAttribArray(GLuint(positionLocation));
    gl_->glVertexAttribPointer(GLuint(positionLocation), 2, GL_FLOAT, GL_FALSE, 0, positions);
    gl_->glEnableVertexAttribArray(GLuint(texCoordLocation));
    gl_->glVertexAttribPointer(GLuint(texCoordLocation), 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    gl_->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl_->glDisableVertexAttribArray(GLuint(positionLocation));
    gl_->glDisableVertexAttribArray(GLuint(texCoordLocation));

    std::vector<Rgba> pixels(size_t(width) * size_t(height));
    // The float RGBA rows land straight in Rgba, which is four floats, bottom row first.
    gl_->glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, pixels.data());
    target.release();
    return pixels;
}
