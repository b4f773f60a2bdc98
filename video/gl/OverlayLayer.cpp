/*
 * Mirrors the subtitle overlay's picture in one texture. Draw makes the texture on first use, then
 * Upload sends either the whole picture (when the size changed) or only the rectangles returned by
 * TakeChanges. Only the drawn bounds are then blended. TakeChanges is called on every upload, so
 * changes never pile up across frames. ReleaseTexture clears the size, so the next Draw
 * reallocates from the full picture.
 */
#include "video/gl/OverlayLayer.h"

#include "video/subtitles/SubtitleOverlay.h"

void OverlayLayer::Prepare(QOpenGLFunctions& gl)
{
    if (texture_) return;
    texture_ = OverlayQuad::NewTexture(gl);
    size_ = {};
}

void OverlayLayer::Upload(QOpenGLFunctions& gl, SubtitleOverlay& overlay)
{
    const QImage& picture = overlay.Picture();
    gl.glBindTexture(GL_TEXTURE_2D, texture_);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (size_ != picture.size()) {
        // A new texture takes the whole picture; the changes listed are in it.
        size_ = picture.size();
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.width(), size_.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                        picture.constBits());
        overlay.TakeChanges();
        return;
    }
    // The row length lets each rectangle start mid-row while GL steps by the whole picture's
    // stride. For example, a rectangle at x = 10 starts 40 bytes into its first scanline.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(picture.bytesPerLine() / 4));
    for (const QRect& rect : overlay.TakeChanges())
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x(), rect.y(), rect.width(), rect.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                           picture.constScanLine(rect.y()) + rect.x() * 4);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void OverlayLayer::Draw(QOpenGLFunctions& gl, OverlayQuad& quad, ShaderModel model, SubtitleOverlay* overlay)
{
    if (!overlay) return;
    Prepare(gl);
    Upload(gl, *overlay);
    // The upload comes before the emptiness check, so changes are consumed and reach the texture
    // even when nothing is drawn.
    if (overlay->Empty()) return;
    // Only where subtitles are: the rest of the window would blend nothing.
    const QRect bounds = overlay->DrawnBounds() & QRect(QPoint(), size_);
    // The texture is window-sized, so its size stands in for the window's and texture and window
    // coordinates coincide.
    quad.Draw(gl, model, texture_, size_, bounds, bounds.topLeft(), size_);
}

void OverlayLayer::ReleaseTexture(QOpenGLFunctions& gl, bool contextGone)
{
    if (texture_ && !contextGone) gl.glDeleteTextures(1, &texture_);
    texture_ = 0;
    size_ = {};
}
