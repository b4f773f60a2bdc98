#pragma once
// The subtitle overlay on OpenGL: a window-sized texture kept up to date by uploading only the
// rectangles that changed, blended over the window after the picture shader, so that picture
// adjustments never touch subtitles. Render thread, context current.
#include "video/gl/ShaderModel.h"

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QSize>

#include <memory>

class SubtitleOverlay;

class OverlayLayer {
public:
    // Builds the program ahead of the first subtitles: compiling it then (tens of milliseconds
    // with a software rasteriser) would make the frame they come with late.
    bool BuildProgram(ShaderModel model);
    // Draws `overlay` (null: nothing) over the bound window framebuffer, whose viewport is set.
    void Draw(QOpenGLFunctions& gl, ShaderModel model, SubtitleOverlay* overlay);
    // Deletes the window-sized texture (the window changed).
    void ReleaseTexture(QOpenGLFunctions& gl);
    // Deletes the GL objects; with `contextGone` only forgets them.
    void Release(QOpenGLFunctions& gl, bool contextGone = false);

private:
    bool Prepare(QOpenGLFunctions& gl, ShaderModel model);
    void Upload(QOpenGLFunctions& gl, SubtitleOverlay& overlay);

    GLuint texture_ = 0;
    QSize size_;
    std::unique_ptr<QOpenGLShaderProgram> program_;
    QOpenGLBuffer quad_{QOpenGLBuffer::VertexBuffer};
};
