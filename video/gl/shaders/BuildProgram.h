#pragma once
// Our programs are built from GLSL bodies in the resources (":/orbisk/shaders/"), each preceded
// by the prelude of the shader model, which gives the body the words of its GLSL version.
#include "video/gl/ShaderModel.h"

class QOpenGLShaderProgram;

// Attributes "position" and "texCoord" get locations 0 and 1 in every program.
bool BuildProgram(QOpenGLShaderProgram& program, ShaderModel model, const char* vertexFile,
                  const char* fragmentFile);
