// GoogleTest entry with a QGuiApplication (the platform comes from QT_QPA_PLATFORM). Listing the
// tests needs neither a display nor a bus.
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
