#include "playlist/MediaLocation.h"

#include "tests/playlist/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// What a name typed, listed or handed over becomes before the engine sees it: a permitted address
// stays, everything else is a local file, so that no FFmpeg protocol is reached by naming it.
struct NameCase {
    const char* name;
    const char* opened;  // nullptr: refused
};

const NameCase kNames[] = {
    {"http://host/a.mp4", "http://host/a.mp4"},
    {"HTTPS://host/live.m3u8", "HTTPS://host/live.m3u8"},
    {"hls+https://host/live.m3u8", "hls+https://host/live.m3u8"},
    {"rtmp://host/app/key", "rtmp://host/app/key"},
    {"rtmpts://host/app", "rtmpts://host/app"},
    {"rtsp://host:554/cam", "rtsp://host:554/cam"},
    {"rtsps://host/cam", "rtsps://host/cam"},
    {"mmsh://host/a", "mmsh://host/a"},
    {"mmst://host/a", "mmst://host/a"},
    {"ftp://host/a.mkv", "ftp://host/a.mkv"},
    // Receiving protocols only when they call out to a host.
    {"udp://239.0.0.1:1234", "udp://239.0.0.1:1234"},
    {"udp://@239.0.0.1:1234", "udp://@239.0.0.1:1234"},
    {"rtp://10.0.0.2:5004", "rtp://10.0.0.2:5004"},
    {"srt://host:9000?mode=caller&latency=200", "srt://host:9000?mode=caller&latency=200"},
    {"srt://[2001:db8::1]:9000", "srt://[2001:db8::1]:9000"},
    {"udp://@:1234", nullptr},
    {"udp://:1234", nullptr},
    {"udp://0.0.0.0:1234", nullptr},
    {"rtp://[::]:5004", nullptr},
    {"srt://:9000?mode=listener", nullptr},
    {"srt://host:9000?mode=listener", nullptr},
    {"srt://host:9000?mode=rendezvous", nullptr},
    {"udp://host:1234?listen=1", nullptr},
    {"SRT://host:9000?MODE=LISTENER", nullptr},
    // Every other protocol is a file name in the base folder.
    {"pipe:0", "/base/pipe:0"},
    {"concat:fifo1", "/base/concat:fifo1"},
    {"concat:/tmp/a|/tmp/b", "/base/concat:/tmp/a|/tmp/b"},
    {"subfile,,start,0,end,0,,:/tmp/f", "/base/subfile,,start,0,end,0,,:/tmp/f"},
    {"cache:/tmp/f", "/base/cache:/tmp/f"},
    {"async:/tmp/f", "/base/async:/tmp/f"},
    {"data:video/mp4;base64,AAAA", "/base/data:video/mp4;base64,AAAA"},
    {"crypto:/tmp/f", "/base/crypto:/tmp/f"},
    {"tee:/tmp/f", "/base/tee:/tmp/f"},
    {"fd:", "/base/fd:"},
    {"tcp://host:1234?listen=1", "/base/tcp:/host:1234?listen=1"},
    {"film.mkv", "/base/film.mkv"},
    {"/media/film.mkv", "/media/film.mkv"},
    {"file:///media/a%20b.mkv", "/media/a b.mkv"},
};

TEST(MediaLocation, OnlyPermittedAddressesAndLocalFilesAreOpened)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(OpenableName(name, QDir("/base")), c.opened ? QString::fromUtf8(c.opened) : QString());
        EXPECT_EQ(IsPermittedAddress(name), c.opened && IsStreamAddress(name));
    }
}

}  // namespace
