/*
 * Wraps the picture-adjustment program. Create builds and links it and points sampler S0 at
 * texture unit 0. The setters map register numbers to uniform names through the table below and
 * act on the program while it is bound.
 */
#include "video/gl/PictureProgram.h"

#include "video/PictureRegisters.h"
#include "video/gl/shaders/BuildProgram.h"

#include <array>

namespace {

// Registers c3..c8, in order.
constexpr std::array<const char*, kPictureRegisterCount> kConstantNames = {"Brightness", "Contrast", "Hue",
                                                                           "Saturation", "Vibrance", "sharp_strength"};

}  // namespace

void SetPictureConstant(QOpenGLShaderProgram& program, int reg, float value)
{
    // The index counts from kFirstPictureRegister. Any register outside the table's six names is
    // dropped without error.
    const int index = reg - kFirstPictureRegister;
    if (index < 0 || index >= int(kConstantNames.size())) return;
    program.setUniformValue(kConstantNames[index], value);
}

bool PictureProgram::Create(ShaderModel model)
{
    if (!BuildProgram(program_, model, "quad.vert", {"adjust.glsl", "picture.frag"})) return false;
    program_.bind();
    program_.setUniformValue("S0", 0);
    program_.release();
    return true;
}

bool PictureProgram::Bind() { return program_.bind(); }

void PictureProgram::SetConstant(int reg, float value) { SetPictureConstant(program_, reg, value); }

void PictureProgram::SetTapUnit(float x, float y) { program_.setUniformValue("p1", x, y); }

// After a successful Create this is 0, and TexCoordLocation gives 1, because BuildProgram binds
// both names before linking.
int PictureProgram::PositionLocation() const { return program_.attributeLocation("position"); }

int PictureProgram::TexCoordLocation() const { return program_.attributeLocation("texCoord"); }
