#pragma once
// The on-screen message on OpenGL: a texture of the message picture's own size, uploaded only
// when the picture was drawn anew, laid over the window after the subtitles. Nothing is done
// while no message is shown. Render thread, context current.
#include "video/gl/OverlayQuad.h"

#include <QOpenGLFunctions>
#include <QSize>

struct MessagePicture;

class MessageLayer {
public:
    // Draws `message` (null: nothing) through `quad` over the bound window framebuffer of
    // `window` size, whose viewport is set.
    void Draw(QOpenGLFunctions& gl, OverlayQuad& quad, ShaderModel model, const MessagePicture* message, QSize window);
    // Deletes the texture; with `contextGone` only forgets it.
    void ReleaseTexture(QOpenGLFunctions& gl, bool contextGone = false);

private:
    void Upload(QOpenGLFunctions& gl, const MessagePicture& message);

    GLuint texture_ = 0;
    QSize size_;
    qint64 uploaded_ = 0;  // the cacheKey of the picture in the texture
};
