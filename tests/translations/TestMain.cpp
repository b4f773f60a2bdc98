// The application object is made only when tests run, so listing them needs no platform plugin.
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {
class WidgetsEnvironment : public ::testing::Environment {
public:
    WidgetsEnvironment(int& argc, char** argv) : argc_(argc), argv_(argv) {}
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int& argc_;
    char** argv_;
    std::unique_ptr<QApplication> app_;
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
