// The handshake between real processes (instance_probe), each test in a runtime folder of its own.
#include "platform/instance/CommandLineRecord.h"
#include "platform/instance/InstancePaths.h"
#include "platform/instance/LockFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

// Bounds for correctness, far above what any step needs.
constexpr int kBoundMs = 20000;

class Probe {
public:
    Probe(const QProcessEnvironment& environment, const QStringList& arguments)
    {
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(INSTANCE_PROBE), arguments);
    }
    ~Probe()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(kBoundMs);
    }

    // The next line of output, waiting for it; empty when none comes.
    QString NextLine()
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(kBoundMs)) return {};
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    // The lines written so far, without waiting for more.
    QStringList LinesWritten()
    {
        while (process_.waitForReadyRead(0)) {}
        QStringList lines;
        while (process_.canReadLine()) lines.append(QString::fromUtf8(process_.readLine()).trimmed());
        return lines;
    }

    bool EndsWithExitCodeZero()
    {
        // waitForFinished is false for a process already seen to end.
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(kBoundMs)) return false;
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

    void Kill()
    {
        process_.kill();  // SIGKILL: nothing of the process's own clean-up runs
        process_.waitForFinished(kBoundMs);
    }

private:
    QProcess process_;
};

QString Received(const QStringList& arguments)
{
    const QStringList line = QStringList{QStringLiteral(INSTANCE_PROBE)} + arguments;
    return "received " + QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(line)).toJson(QJsonDocument::Compact));
}

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }

    // A probe claiming `name`; a first one ends after `records` command lines.
    std::unique_ptr<Probe> Start(const QString& name, const QStringList& arguments = {},
                                 int records = 1, int applyMs = 0)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment.insert("PROBE_NAME", name);
        environment.insert("PROBE_RECORDS", QString::number(records));
        environment.insert("PROBE_APPLY_MS", QString::number(applyMs));
        return std::make_unique<Probe>(environment, arguments);
    }

    // A later process with `arguments` ends, and by then `first` has applied exactly them.
    void ExpectForwarded(Probe& first, const QString& name, const QStringList& arguments)
    {
        auto second = Start(name, arguments);
        EXPECT_EQ(second->NextLine(), "forwarded");
        EXPECT_TRUE(second->EndsWithExitCodeZero());
        EXPECT_EQ(first.LinesWritten(), (QStringList{Received(arguments), "applied"}));
    }

    const QString name_ = QStringLiteral("orbisk");

private:
    QTemporaryDir runtime_;
};

struct ForwardCase {
    const char* name;
    QStringList arguments;
};

class ForwardingTest : public SingleInstanceTest, public testing::WithParamInterface<ForwardCase> {};

TEST_P(ForwardingTest, SecondEndsOnlyAfterTheFirstAppliedItsArguments)
{
    auto first = Start(name_, {}, 1, 500);
    ASSERT_EQ(first->NextLine(), "first");
    ExpectForwarded(*first, name_, GetParam().arguments);
    EXPECT_TRUE(first->EndsWithExitCodeZero());
}

const ForwardCase kForwardCases[] = {
    {"OneFile", {"/media/film.mkv"}},
    {"NoArguments", {}},  // the first decides what a bare program path means
    {"OnlyASwitch", {"-FULLSCREEN"}},
    {"BlanksAndNonAscii", {"a b.mp4", "", "  ", "\u00e9t\u00e9.ogg", "-TOP120"}},
};

INSTANTIATE_TEST_SUITE_P(Arguments, ForwardingTest, testing::ValuesIn(kForwardCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleInstanceTest, KilledFirstLeavesNothingThatBlocksTheNextStart)
{
    auto crashed = Start(name_);
    ASSERT_EQ(crashed->NextLine(), "first");
    crashed->Kill();
    ASSERT_TRUE(QFile::exists(InstanceSocketPath(name_)));  // left behind, dead

    auto next = Start(name_);
    ASSERT_EQ(next->NextLine(), "first");
    ExpectForwarded(*next, name_, {"clip.mp4"});
    EXPECT_TRUE(next->EndsWithExitCodeZero());
}

TEST_F(SingleInstanceTest, SocketWithoutLockHolderIsTakenOverNotCalled)
{
    QLocalServer stale;
    ASSERT_TRUE(stale.listen(InstanceSocketPath(name_)));

    auto first = Start(name_);
    ASSERT_EQ(first->NextLine(), "first");
    EXPECT_FALSE(stale.waitForNewConnection(0));
    ExpectForwarded(*first, name_, {"song.flac"});
    EXPECT_TRUE(first->EndsWithExitCodeZero());
}

TEST_F(SingleInstanceTest, DifferentNamesDoNotMeet)
{
    auto mine = Start(QStringLiteral("orbisk"));
    ASSERT_EQ(mine->NextLine(), "first");
    auto other = Start(QStringLiteral("orbisk-other-user"));
    EXPECT_EQ(other->NextLine(), "first");
    ExpectForwarded(*mine, QStringLiteral("orbisk"), {"mine.avi"});
    EXPECT_TRUE(mine->EndsWithExitCodeZero());
    EXPECT_TRUE(other->LinesWritten().isEmpty());
}

TEST_F(SingleInstanceTest, RecordWithAnotherTagIsAnsweredAndIgnored)
{
    auto first = Start(name_);
    ASSERT_EQ(first->NextLine(), "first");

    QLocalSocket socket;
    socket.connectToServer(InstanceSocketPath(name_));
    ASSERT_TRUE(socket.waitForConnected(kBoundMs));
    socket.write(EncodeCommandLineRecord(kCommandLineTag + 1, {"/usr/bin/orbisk", "ignored.mp4"}));
    while (socket.bytesAvailable() < 2 && socket.waitForReadyRead(kBoundMs)) {}
    EXPECT_EQ(socket.readAll(), QByteArray().append(kRecordReceived).append(kRecordApplied));

    ExpectForwarded(*first, name_, {"kept.mp4"});  // the first ends after this, its one record
    EXPECT_TRUE(first->EndsWithExitCodeZero());
}

// A lock holder that never takes the record: the later process gives up and ends all the same.
struct SilentHolderCase {
    const char* name;
    bool listens;  // listening but never reading (hung), or not listening yet
};

class SilentHolderTest : public SingleInstanceTest, public testing::WithParamInterface<SilentHolderCase> {};

TEST_P(SilentHolderTest, LaterProcessGivesUpAndEnds)
{
    auto lock = LockFile::TryLock(InstanceLockPath(name_));
    ASSERT_TRUE(lock.has_value());
    QLocalServer hung;
    if (GetParam().listens) {
        ASSERT_TRUE(hung.listen(InstanceSocketPath(name_)));
    }

    auto second = Start(name_, {"lost.mp4"});
    EXPECT_EQ(second->NextLine(), "forwarded");
    EXPECT_TRUE(second->EndsWithExitCodeZero());
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentHolderTest,
                         testing::Values(SilentHolderCase{"NotListening", false}, SilentHolderCase{"Hung", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // local sockets need the event dispatcher
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
