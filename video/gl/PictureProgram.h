#pragma once
// The picture-adjustment pass: samples the window-sized texture at unit 0 ("S0", clamped,
// linear) and applies sharpening, hue, brightness/contrast, saturation and vibrance, in that order.
// Vertex input: attribute "position" (vec2, normalised device coordinates) and "texCoord" (vec2,
// texture coordinates with v = 0 at the bottom of the picture, as OpenGL textures are).
#include "video/gl/ShaderModel.h"

#include <QOpenGLShaderProgram>

// Sets register `reg` (c3..c8) of the picture adjustments on a program that has them; other
// registers are ignored. Program bound.
void SetPictureConstant(QOpenGLShaderProgram& program, int reg, float value);

class PictureProgram {
public:
    // Context current on the calling thread. False (with the log on standard error) when the
    // program does not build.
    bool Create(ShaderModel model);
    bool Bind();
    // Registers c3..c8: Brightness, Contrast, Hue, Saturation, Vibrance, sharp_strength; other
    // registers are ignored. Program bound.
    void SetConstant(int reg, float value);
    // Register c0: the tap unit of the sharpening cross (1/600 of the texture per axis).
    void SetTapUnit(float x, float y);
    int PositionLocation() const;
    int TexCoordLocation() const;

private:
    QOpenGLShaderProgram program_;
};
