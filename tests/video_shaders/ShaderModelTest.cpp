#include "OffscreenGl.h"

#include "video/gl/ShaderModel.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(ShaderModelTest, GlslVersionsChooseTheBuild)
{
    const struct {
        int glsl;
        ShaderModel model;
    } cases[] = {{120, ShaderModel::PS2}, {130, ShaderModel::PS2}, {150, ShaderModel::PS2},
                 {329, ShaderModel::PS2}, {330, ShaderModel::PS3}, {450, ShaderModel::PS3}};
    for (const auto& c : cases) EXPECT_EQ(ShaderModelForGlsl(c.glsl), c.model) << c.glsl;
}

TEST(ShaderModelTest, ContextOfOpenGl33OrLaterRunsPS3)
{
    OffscreenGl gl;
    ASSERT_TRUE(gl.Valid());
    // OpenGL 3.3 and later come with GLSL of the same number.
    const QSurfaceFormat format = gl.Context().format();
    const bool glsl330 = !gl.Context().isOpenGLES() && format.version() >= qMakePair(3, 3);
    EXPECT_EQ(ShaderModelOf(gl.Context()), glsl330 ? ShaderModel::PS3 : ShaderModel::PS2);
}

// The tests reach orbisk_video_gl only through a static library of their own, as the
// presenter will: its shader resources must still be there.
TEST(ShaderResourcesTest, ReachUsersOfUsersOfTheLibrary)
{
    for (const char* name : {"ps2.glsl", "ps3.glsl", "quad.vert", "picture.frag", "frame.frag", "frame_adjusted.frag",
                             "adjust.glsl", "frame_bgra.glsl", "frame_nv12.glsl", "frame_yv12.glsl"}) {
        QFile file(QStringLiteral(":/orbisk/shaders/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_FALSE(file.readAll().isEmpty()) << name;
    }
}

}  // namespace
