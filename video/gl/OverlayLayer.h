#pragma once
// The subtitle overlay on OpenGL: a window-sized texture kept up to date by uploading only the
// rectangles that changed, blended over the window after the picture shader, so that picture
// adjustments never touch subtitles. Render thread, context current.
#include "video/gl/OverlayQuad.h"

#include <QOpenGLFunctions>
#include <QSize>

class SubtitleOverlay;

class OverlayLayer {
public:
    // Draws `overlay` (null: nothing) through `quad` over the bound window framebuffer, whose
    // viewport is set.
    void Draw(QOpenGLFunctions& gl, OverlayQuad& quad, ShaderModel model, SubtitleOverlay* overlay);
    // Deletes the window-sized texture (the window changed); with `contextGone` only forgets it.
    void ReleaseTexture(QOpenGLFunctions& gl, bool contextGone = false);

private:
    void Prepare(QOpenGLFunctions& gl);
    void Upload(QOpenGLFunctions& gl, SubtitleOverlay& overlay);

    GLuint texture_ = 0;
    QSize size_;
};
