#pragma once
// An OpenGL context on an offscreen surface, current while the object lives, that draws one
// full-screen quad into a float framebuffer (so values beyond 0..1 stay visible) and reads it.
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <vector>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

class OffscreenGl {
public:
    OffscreenGl();
    ~OffscreenGl();
    bool Valid() const { return valid_; }
    QOpenGLContext& Context() { return context_; }

    // Bound to `unit`, nearest sampling, clamped; rows bottom-up as OpenGL takes them.
    void Texture(int unit, int width, int height, GLenum internalFormat, GLenum format, const void* pixels);
    // Draws with the bound program; texture coordinates run 0..1 over the framebuffer, v up.
    // Rows bottom-up.
    std::vector<Rgba> Draw(int width, int height, int positionLocation, int texCoordLocation);

private:
    QOffscreenSurface surface_;
    QOpenGLContext context_;
    QOpenGLExtraFunctions* gl_ = nullptr;
    struct BoundTexture {
        int unit;
        GLuint texture;
    };
    std::vector<BoundTexture> textures_;
    bool valid_ = false;
};
