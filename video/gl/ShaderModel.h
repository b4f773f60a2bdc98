#pragma once
// The two builds of the video shaders: "PS2" in GLSL 1.20 (OpenGL 2.1 class) and "PS3" in
// GLSL 3.30. A context whose shading language reaches 3.30 gets PS3, any other PS2.
class QOpenGLContext;

enum class ShaderModel { PS2, PS3 };

// GLSL version as major * 100 + minor (1.20 -> 120, 3.30 -> 330).
ShaderModel ShaderModelForGlsl(int glslVersion);
// For the current context (reads GL_SHADING_LANGUAGE_VERSION).
ShaderModel ShaderModelOf(QOpenGLContext& context);
