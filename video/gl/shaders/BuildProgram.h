#pragma once
// Our programs are built from GLSL bodies in the resources (":/orbisk/shaders/"), each preceded
// by the prelude of the shader model, which gives the body the words of its GLSL version. A
// fragment shader may be made of pieces: functions (.glsl) first, the file with main() last.
#include "video/gl/ShaderModel.h"

#include <initializer_list>

class QOpenGLShaderProgram;

// Attributes "position" and "texCoord" get locations 0 and 1 in every program.
bool BuildProgram(QOpenGLShaderProgram& program, ShaderModel model, const char* vertexFile,
                  std::initializer_list<const char*> fragmentFiles);
