// DownloadText against a scripted server on 127.0.0.1: the request it sends, and every way a
// reply fails.
#include "integration/update/DownloadText.h"

#include "ScriptedHttpServer.h"
#include "tests/support/LoopbackSockets.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QNetworkProxyFactory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include <stdlib.h>

using namespace std::chrono_literals;

namespace {

// The same path is used by every request, so the request line can be compared exactly.
const QString kPath = QStringLiteral("/updates/1.txt");

// The 300 ms timeout keeps the failing cases quick. The tests below contrast it with total, which
// is the overall cap.
DownloadLimits ShortLimits()
{
    DownloadLimits limits;
    limits.timeout = 300ms;
    limits.total = 5s;
    return limits;
}

TEST(DownloadText, SendsAPlainHttp11GetAndReturnsTheBody)
{
    ScriptedHttpServer server;
    server.Answer(ScriptedHttpServer::Response(200, "3.4.5.7\r\nx\r\nOne\r\n"));
    // The body is returned byte for byte, line breaks included.
    EXPECT_EQ(DownloadText(server.Host(), kPath, ShortLimits()), "3.4.5.7\r\nx\r\nOne\r\n");
    ASSERT_EQ(server.Requests(), 1);
    const QByteArray head = server.RequestHeads().front();
    EXPECT_TRUE(head.startsWith("GET /updates/1.txt HTTP/1.1\r\n")) << head.toStdString();
    // The Host header carries the server's host:port string as it is.
    EXPECT_TRUE(head.contains("\r\nHost: " + server.Host().toLatin1())) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nUser-Agent: open support")) << head.toStdString();
}

TEST(DownloadText, GoesDirectEvenWhenTheEnvironmentNamesAProxy)
{
    ScriptedHttpServer server;
    server.Answer(ScriptedHttpServer::Response(200, "3.4.5.7"));
    // A proxy on the loopback is named for the whole process, so the body arrives only if
    // DownloadText ignores it.
    setenv("http_proxy", "http://127.0.0.1:9", 1);
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    const QByteArray body = DownloadText(server.Host(), kPath, ShortLimits());
    // The environment is restored before the check, so a failed expectation still leaves later
    // tests without the proxy.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    unsetenv("http_proxy");
    EXPECT_EQ(body, "3.4.5.7");
}

TEST(DownloadText, TakesABodyOfExactlyTheLimit)
{
    ScriptedHttpServer server;
    // This is 64 × 1024 = 65536 bytes; with the failing 65537-byte case below, it pins the exact
    // size boundary.
    const QByteArray body(64 * 1024, 'x');
    server.Answer(ScriptedHttpServer::Response(200, body));
    EXPECT_EQ(DownloadText(server.Host(), kPath, ShortLimits()), body);
}

struct FailingReply {
    const char* name;
    QByteArray response;  // empty: the server never answers
    // gtest prints the case name instead of dumping the raw response bytes.
    friend void PrintTo(const FailingReply& reply, std::ostream* out) { *out << reply.name; }
};

class DownloadFailure : public testing::TestWithParam<FailingReply> {};

TEST_P(DownloadFailure, GivesAnEmptyResult)
{
    ScriptedHttpServer server;
    // An empty response row means the server accepts the connection but never replies.
    if (GetParam().response.isEmpty()) server.AnswerNothing();
    else server.Answer(GetParam().response);
    EXPECT_TRUE(DownloadText(server.Host(), kPath, ShortLimits()).isEmpty());
    EXPECT_GE(server.Requests(), 1);  // Qt asks again when a connection closes without a reply
}

// 10 × 1024 × 1024 = 10485760 bytes, sent once with a Content-Length and once with only
// Connection: close, where the size shows only while reading.
const QByteArray kTenMegabytes(10 * 1024 * 1024, 'x');

INSTANTIATE_TEST_SUITE_P(
    Replies, DownloadFailure,
    testing::Values(
        FailingReply{"NotFound", ScriptedHttpServer::Response(404, "3.4.5.7\r\n")},
        FailingReply{"ServerError", ScriptedHttpServer::Response(500, "3.4.5.7\r\n")},
        FailingReply{"Redirect", "HTTP/1.1 301 Moved\r\nLocation: /updates/2.txt\r\nContent-Length: 0\r\n\r\n"},
        FailingReply{"EmptyBody", ScriptedHttpServer::Response(200, "")}, FailingReply{"NeverAnswers", {}},
        FailingReply{"OneByteOverTheLimit", ScriptedHttpServer::Response(200, QByteArray(64 * 1024 + 1, 'x'))},
        FailingReply{"TenMegabytes", ScriptedHttpServer::Response(200, kTenMegabytes)},
        FailingReply{"TenMegabytesWithoutLength", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + kTenMegabytes},
        FailingReply{"NotHttp", "SSH-2.0-OpenSSH_9.2\r\n"}),
    [](const testing::TestParamInfo<FailingReply>& info) { return std::string(info.param.name); });

TEST(DownloadText, RefusedConnectionFails)
{
    // The server lives only inside the block; once it is destroyed, the port taken from the text
    // after the colon has no listener.
    quint16 port;
    {
        ScriptedHttpServer closed;
        port = closed.Host().section(u':', 1).toUShort();
    }
    EXPECT_TRUE(DownloadText(QStringLiteral("127.0.0.1:%1").arg(port), kPath, ShortLimits()).isEmpty());
}

TEST(DownloadText, AHostSettingCannotBringAPathUserOrQuery)
{
    ScriptedHttpServer server;
    server.Answer(ScriptedHttpServer::Response(200, "3.4.5.7"));
    const QString host = server.Host();
    // Each string adds a user, path, query or fragment, or gives an empty, out-of-range (above
    // 65535), non-numeric or spaced host. None may reach the server, so Requests stays 0.
    const QStringList badHosts = {QString(),   "user@" + host,    host + "/other",  host + "?q=1",
                                  host + "#x", "127.0.0.1:99999", "127.0.0.1:port", "bad host"};
    for (const QString& bad : badHosts) {
        EXPECT_TRUE(DownloadText(bad, kPath, ShortLimits()).isEmpty()) << bad.toStdString();
    }
    EXPECT_EQ(server.Requests(), 0);
}

}  // namespace

namespace {

// A listener whose queue is full: the kernel drops further connection requests, so a client's
// connection stays half-open.
class FullListener {
public:
    FullListener()
    {
        int port = 0;
        fd_ = BoundLoopbackSocket(&port);
        port_ = quint16(port);
        // With a backlog of 0 and four more connects, the queue is full and the kernel leaves
        // further connections unanswered.
        listen(fd_, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port_);
        for (int i = 0; i < 4; ++i) {
            // The sockets are non-blocking, so the connects return at once instead of hanging on
            // the full queue; their results are not checked.
            fillers_.push_back(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
            connect(fillers_.back(), reinterpret_cast<sockaddr*>(&address), sizeof(address));
        }
    }
    ~FullListener()
    {
        for (int fd : fillers_) close(fd);
        close(fd_);
    }
    quint16 Port() const { return port_; }

private:
    int fd_;
    quint16 port_;
    std::vector<int> fillers_;
};

}  // namespace

TEST(DownloadText, ConnectionThatNeverCompletesTimesOut)
{
    FullListener listener;
    DownloadLimits limits = ShortLimits();
    // Total is raised to a minute, so finishing within 30 s shows that the 300 ms timeout also
    // covers a connection that never completes.
    limits.total = std::chrono::minutes(1);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(DownloadText(QStringLiteral("127.0.0.1:%1").arg(listener.Port()), kPath, limits).isEmpty());
    EXPECT_LT(clock.elapsed(), 30000) << "ended by the overall limit, not by the connection's time-out";
}
