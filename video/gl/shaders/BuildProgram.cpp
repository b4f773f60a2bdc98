/*
 * Assembles each shader stage's source from the model's prelude followed by resource files. It
 * compiles the vertex stage, then the fragment stage, binds the fixed attribute locations and
 * links. A missing or empty resource, or a failed compile, stops the build with false.
 */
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
        // An empty result signals failure, so callers also reject a resource that exists but is
        // empty.
        return {};
    }
    return file.readAll();
}

bool AddShader(QOpenGLShaderProgram& program, QOpenGLShader::ShaderType type, const QByteArray& prelude,
               std::initializer_list<const char*> files)
{
    QByteArray source = prelude;
    int piece = 0;
    for (const char* file : files) {
        const QByteArray body = Resource(QString::fromLatin1(file));
        if (body.isEmpty()) return false;
        // So that the compiler's messages name the piece (its index) and the line in it.
        source += "#line 1 " + QByteArray::number(piece++) + "\n" + body;
    }
    return program.addShaderFromSourceCode(type, source);
}

}  // namespace

bool BuildProgram(QOpenGLShaderProgram& program, ShaderModel model, const char* vertexFile,
                  std::initializer_list<const char*> fragmentFiles)
{
    const QByteArray prelude =
        Resource(model == ShaderModel::PS3 ? QStringLiteral("ps3.glsl") : QStringLiteral("ps2.glsl"));
    if (prelude.isEmpty()) return false;
    if (!AddShader(program, QOpenGLShader::Vertex, prelude, {vertexFile})) return false;
    if (!AddShader(program, QOpenGLShader::Fragment, prelude, fragmentFiles)) return false;
    // Locations take effect only if bound before link(). OverlayQuad relies on them by feeding
    // attributes 0 and 1 directly.
    program.bindAttributeLocation("position", 0);
    program.bindAttributeLocation("texCoord", 1);
    return program.link();
}
