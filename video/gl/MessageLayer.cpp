/*
 * Keeps one texture holding the current message picture and lays it over the window through the
 * shared quad. Draw uploads only when there is no texture or the picture's cacheKey differs from
 * the one last uploaded. Upload reallocates storage only when the size changes and otherwise
 * overwrites it in place. ReleaseTexture clears texture, size and key together, so the next Draw
 * uploads from scratch.
 */
#include "video/gl/MessageLayer.h"

#include "video/MessagePicture.h"

void MessageLayer::Upload(QOpenGLFunctions& gl, const MessagePicture& message)
{
    const QImage& image = message.image;
    if (!texture_) {
        texture_ = OverlayQuad::NewTexture(gl);
        // A cleared size sends a fresh texture down the glTexImage2D branch below, which allocates
        // its storage.
        size_ = {};
    }
    gl.glBindTexture(GL_TEXTURE_2D, texture_);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row length is in pixels of four bytes, so padded QImage rows are stepped correctly. It is
    // reset to 0 after the upload so later uploads on this context are not affected.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(image.bytesPerLine() / 4));
    if (size_ != image.size()) {
        size_ = image.size();
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.width(), size_.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                        image.constBits());
    } else {
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size_.width(), size_.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                           image.constBits());
    }
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    uploaded_ = image.cacheKey();
}

void MessageLayer::Draw(QOpenGLFunctions& gl, OverlayQuad& quad, ShaderModel model, const MessagePicture* message,
                        QSize window)
{
    if (!message) return;
    if (!texture_ || message->image.cacheKey() != uploaded_) Upload(gl, *message);
    quad.Draw(gl, model, texture_, size_, QRect(QPoint(), size_), message->at, window);
}

void MessageLayer::ReleaseTexture(QOpenGLFunctions& gl, bool contextGone)
{
    if (texture_ && !contextGone) gl.glDeleteTextures(1, &texture_);
    texture_ = 0;
    size_ = {};
    uploaded_ = 0;
}
