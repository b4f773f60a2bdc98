#include "video/gl/shaders/BuildProgram.h"

#include <QFile>
#include <QOpenGLShaderProgram>
#include <QString>

namespace {

QByteArray Resource(const QString& name)
{
    QFile file(QStringLiteral(":/orbisk/shaders/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Shader %s is missing from the resources", qPrintable(name));
        return {};
    }
    return file.readAll();
}

bool AddShader(QOpenGLShaderProgram& program, QOpenGLShader::ShaderType type,
               const QByteArray& prelude, const char* file)
{
    const QByteArray body = Resource(QString::fromLatin1(file));
    if (body.isEmpty()) return false;
    // So that the compiler's line numbers point into the body file.
    return program.addShaderFromSourceCode(type, prelude + "#line 1\n" + body);
}

}  // namespace

bool BuildProgram(QOpenGLShaderProgram& program, ShaderModel model, const char* vertexFile,
                  const char* fragmentFile)
{
    const QByteArray prelude = Resource(model == ShaderModel::PS3 ? QStringLiteral("ps3.glsl")
                                                                  : QStringLiteral("ps2.glsl"));
    if (prelude.isEmpty()) return false;
    if (!AddShader(program, QOpenGLShader::Vertex, prelude, vertexFile)) return false;
    if (!AddShader(program, QOpenGLShader::Fragment, prelude, fragmentFile)) return false;
    program.bindAttributeLocation("position", 0);
    program.bindAttributeLocation("texCoord", 1);
    return program.link();
}
