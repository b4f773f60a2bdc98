// GoogleTest entry for tests of windows and OpenGL: a QGuiApplication (the platform comes from
// QT_QPA_PLATFORM), made only when tests run, so that listing them needs no display or bus.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
