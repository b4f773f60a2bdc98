#include "video/gl/OverlayLayer.h"

#include "video/gl/shaders/BuildProgram.h"
#include "video/subtitles/SubtitleOverlay.h"

namespace {

// x, y, u, v: the overlay's rows run top-down, texture row 0 at the top of the window.
constexpr float kQuad[] = {-1, -1, 0, 1, 1, -1, 1, 1, -1, 1, 0, 0, 1, 1, 1, 0};
constexpr int kStride = 4 * sizeof(float);

}  // namespace

bool OverlayLayer::BuildProgram(ShaderModel model)
{
    if (program_) return true;
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!::BuildProgram(*program, model, "quad.vert", {"overlay.frag"})) return false;
    program->bind();
    program->setUniformValue("overlay", 0);
    program->release();
    program_ = std::move(program);
    return true;
}

bool OverlayLayer::Prepare(QOpenGLFunctions& gl, ShaderModel model)
{
    if (!BuildProgram(model)) return false;
    if (!quad_.isCreated()) {
        quad_.create();
        quad_.bind();
        quad_.allocate(kQuad, sizeof(kQuad));
        quad_.release();
    }
    if (!texture_) {
        gl.glGenTextures(1, &texture_);
        gl.glBindTexture(GL_TEXTURE_2D, texture_);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        size_ = {};
    }
    return true;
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
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(picture.bytesPerLine() / 4));
    for (const QRect& rect : overlay.TakeChanges())
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x(), rect.y(), rect.width(), rect.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                           picture.constScanLine(rect.y()) + rect.x() * 4);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void OverlayLayer::Draw(QOpenGLFunctions& gl, ShaderModel model, SubtitleOverlay* overlay)
{
    if (!overlay || !Prepare(gl, model)) return;
    Upload(gl, *overlay);
    if (overlay->Empty()) return;
    program_->bind();
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, texture_);
    quad_.bind();
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, nullptr);
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(2 * sizeof(float)));
    // Only where subtitles are: the rest of the window would blend nothing.
    const QRect bounds = overlay->DrawnBounds();
    gl.glEnable(GL_SCISSOR_TEST);
    gl.glScissor(bounds.x(), size_.height() - bounds.bottom() - 1, bounds.width(), bounds.height());
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_SCISSOR_TEST);
    quad_.release();
}

void OverlayLayer::ReleaseTexture(QOpenGLFunctions& gl)
{
    if (texture_) gl.glDeleteTextures(1, &texture_);
    texture_ = 0;
    size_ = {};
}

void OverlayLayer::Release(QOpenGLFunctions& gl, bool contextGone)
{
    if (contextGone) texture_ = 0;
    ReleaseTexture(gl);
    program_.reset();
    quad_.destroy();
}
