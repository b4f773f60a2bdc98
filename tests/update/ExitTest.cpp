// A process that ends while its automatic check waits on a silent host, or between attempts,
// ends with it: it does not wait out the check's one-minute time-out, and it does not crash.
#include "ScriptedHttpServer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct ExitCase {
    const char* name;
    bool hostListens;  // else the connection is refused and the check pauses before its next attempt
    const char* pauseMs;
    const char* mode;
    friend void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }
};

class EndingProcess : public testing::TestWithParam<ExitCase> {};

TEST_P(EndingProcess, StopsItsCheckAndExits)
{
    const ExitCase& c = GetParam();
    auto server = std::make_unique<ScriptedHttpServer>();
    server->AnswerNothing();
    const QString host = server->Host();
    if (!c.hostListens) server.reset();

    QTemporaryDir settings;
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORBISK_CONFIG_DIR", settings.path());
    probe.setProcessEnvironment(environment);
    probe.start(UPDATE_EXIT_PROBE, {host, c.pauseMs, "1500", c.mode});
    // Far below the check's own time-out of a minute.
    ASSERT_TRUE(probe.waitForFinished(20000)) << "the process waits for its update check";
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << "4: the check's thread outlived the application object\n"
                                   << probe.readAllStandardError().toStdString();
    if (server) {
        EXPECT_EQ(server->Requests(), 1);  // it was waiting on the network
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, EndingProcess,
                         testing::Values(ExitCase{"AfterItsEventLoopWhileTheHostIsSilent", true, "1", "loop"},
                                         ExitCase{"WithoutAnEventLoopWhileTheHostIsSilent", true, "1", "sleep"},
                                         ExitCase{"InThePauseBeforeAnAttempt", false, "30000", "loop"}),
                         [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
