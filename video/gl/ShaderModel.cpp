/*
 * Chooses PS3 or PS2 from the context's GLSL version string; a missing, ES or unparsable string
 * falls back to PS2.
 */
#include "video/gl/ShaderModel.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <cstdio>
#include <cstring>

ShaderModel ShaderModelForGlsl(int glslVersion) { return glslVersion >= 330 ? ShaderModel::PS3 : ShaderModel::PS2; }

ShaderModel ShaderModelOf(QOpenGLContext& context)
{
    const auto* version = reinterpret_cast<const char*>(context.functions()->glGetString(GL_SHADING_LANGUAGE_VERSION));
    // ES shading languages take neither of our version lines.
    if (!version || std::strncmp(version, "OpenGL ES", 9) == 0) return ShaderModel::PS2;
    int major = 0;
    int minor = 0;
    if (std::sscanf(version, "%d.%d", &major, &minor) != 2) return ShaderModel::PS2;
    // For example, "4.60" parses as 4 and 60, giving 460 and PS3, while "1.20" gives 120 and PS2.
    return ShaderModelForGlsl(major * 100 + minor);
}
