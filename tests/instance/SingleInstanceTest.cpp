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

#include <cstring>
#include <memory>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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
        while (process_.waitForReadyRead(0)) {
        }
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
    return "received " +
           QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(line)).toJson(QJsonDocument::Compact));
}

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }

    // A probe claiming `name`; a first one ends after `records` command lines.
    std::unique_ptr<Probe> Start(const QString& name, const QStringList& arguments = {}, int records = 1,
                                 int applyMs = 0)
    {
        // The test's own environment, with the runtime folder its test chose.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
    while (socket.bytesAvailable() < 2 && socket.waitForReadyRead(kBoundMs)) {
    }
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

mode_t Mode(const QString& path)
{
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Without $XDG_RUNTIME_DIR (su, ssh, cron) the instances meet in the temporary folder, which
// every local user can write to.
class NoRuntimeFolderTest : public SingleInstanceTest {
protected:
    void SetUp() override
    {
        SingleInstanceTest::SetUp();
        ASSERT_TRUE(temporary_.isValid());
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", temporary_.path().toUtf8());
    }
    void TearDown() override
    {
        if (previousTmp_.isNull()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", previousTmp_);
    }
    // The folder another user could make before the player does.
    QString OwnFolder() const { return temporary_.filePath(QStringLiteral("%1-%2").arg(name_).arg(getuid())); }

    QTemporaryDir temporary_;

private:
    QByteArray previousTmp_ = qgetenv("TMPDIR");
};

TEST_F(NoRuntimeFolderTest, InstancesMeetInAFolderOnlyTheUserCanEnter)
{
    const QString folder = QFileInfo(InstanceLockPath(name_)).path();
    EXPECT_EQ(folder, OwnFolder());
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(QFileInfo(InstanceSocketPath(name_)).path(), folder);

    auto first = Start(name_);
    ASSERT_EQ(first->NextLine(), "first");
    ExpectForwarded(*first, name_, {"clip.mp4"});
    EXPECT_TRUE(first->EndsWithExitCodeZero());
}

// Someone made the folder first: the player neither locks nor listens there, it runs on its own.
struct PlantedCase {
    const char* name;
    bool link;  // a link to an open folder, or the open folder itself
};

void PrintTo(const PlantedCase& planted, std::ostream* os) { *os << planted.name; }

class PlantedFolderTest : public NoRuntimeFolderTest, public testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedFolderTest, IsNotUsed)
{
    const QString open = GetParam().link ? temporary_.filePath("elsewhere") : OwnFolder();
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(chmod(QFile::encodeName(open).constData(), 0777), 0);
    if (GetParam().link) {
        ASSERT_TRUE(QFile::link(open, OwnFolder()));
    }

    EXPECT_EQ(InstanceLockPath(name_), "");
    EXPECT_EQ(InstanceSocketPath(name_), "");
    auto alone = Start(name_, {"private.mp4"});
    EXPECT_EQ(alone->NextLine(), "first");
    EXPECT_EQ(QDir(open).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
    EXPECT_EQ(Mode(open), 0777u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlantedFolderTest,
                         testing::Values(PlantedCase{"OpenToOthers", false}, PlantedCase{"Link", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A first that takes the record but never says it applied it: the later process ends all the same.
TEST_F(SingleInstanceTest, AFirstThatNeverAppliesDoesNotHoldTheLaterProcess)
{
    auto lock = LockFile::TryLock(InstanceLockPath(name_));
    ASSERT_TRUE(lock.has_value());
    QLocalServer neverApplies;
    ASSERT_TRUE(neverApplies.listen(InstanceSocketPath(name_)));

    auto second = Start(name_, {"held.mp4"});
    ASSERT_TRUE(neverApplies.waitForNewConnection(kBoundMs));
    QLocalSocket* socket = neverApplies.nextPendingConnection();
    while (!ReadCommandLineRecord(*socket)) ASSERT_TRUE(socket->waitForReadyRead(kBoundMs));
    socket->write(&kRecordReceived, 1);
    socket->flush();
    EXPECT_EQ(second->NextLine(), "forwarded");
    EXPECT_TRUE(second->EndsWithExitCodeZero());
}

// A listener of another user on the socket gets not a byte: the start runs on its own. The
// listener is a child of the test that listens as the user "nobody" (uid 65534), so root only.
TEST_F(SingleInstanceTest, AnotherUsersListenerGetsNoCommandLine)
{
    if (getuid() != 0) GTEST_SKIP() << "listening as another user needs root";
    auto lock = LockFile::TryLock(InstanceLockPath(name_));
    ASSERT_TRUE(lock.has_value());
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(InstanceSocketPath(name_));
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), path.size());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Only system calls from here: the peer's credentials are the listener's at listen().
        long received = -1;
        if (setgid(65534) == 0 && setuid(65534) == 0 && listen(listener, 1) == 0) {
            (void)!write(report[1], "L", 1);
            const int connection = accept(listener, nullptr, nullptr);
            char buffer[4096];
            received = 0;
            for (ssize_t n; (n = read(connection, buffer, sizeof buffer)) > 0;) received += n;
        }
        (void)!write(report[1], &received, sizeof received);
        _exit(0);
    }
    close(listener);
    close(report[1]);
    char listening = 0;
    ASSERT_EQ(read(report[0], &listening, 1), 1);

    auto alone = Start(name_, {"secret.mp4"});
    EXPECT_EQ(alone->NextLine(), "first");
    pollfd done{report[0], POLLIN, 0};
    ASSERT_EQ(poll(&done, 1, kBoundMs), 1);
    long received = -1;
    EXPECT_EQ(read(report[0], &received, sizeof received), ssize_t(sizeof received));
    EXPECT_EQ(received, 0);
    close(report[0]);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // local sockets need the event dispatcher
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
