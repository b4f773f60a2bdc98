#include "bench/Benchmarks.h"

#include "bench/Stopwatch.h"
#include "engine/DSPlayer.h"
#include "engine/FiltersFolder.h"

#include <cstdio>
#include <cstdlib>

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;  // UTF-8 passes through as it is
        }
    }
    return out + "\"";
}

void ChooseSoundOutput(bool sound)
{
    // The engine makes its sound renderer itself; with no server to answer, it goes without.
    if (!sound) setenv("PULSE_SERVER", "unix:/nonexistent", 1);
}

std::string PixelFormatOf(IBaseFilter* videoRenderer)
{
    ComPtr<IPin> input;
    AM_MEDIA_TYPE type;
    if (!videoRenderer || FAILED(videoRenderer->FindPin("In", input.Put())) || !input ||
        FAILED(input->ConnectionMediaType(&type)))
        return "none";
    return PixelFormatName(type.subtype);
}

const char* PixelFormatName(const GUID& subtype)
{
    if (subtype == MEDIASUBTYPE_NV12) return "NV12";
    if (subtype == MEDIASUBTYPE_YV12) return "YV12";
    if (subtype == MEDIASUBTYPE_YUV420P10) return "YUV420P10";
    if (subtype == MEDIASUBTYPE_RGB32) return "RGB32";
    if (subtype == MEDIASUBTYPE_RGB24) return "RGB24";
    return "other";
}

namespace {

void PrintOpened(const TDSPlayer& player, bool ok, double firstFrameMs, double createMs)
{
    std::string streams;
    for (int32_t i = 0; i < player.StreamsCount; ++i) {
        const TStreamInfo& s = player.Streams[size_t(i)];
        if (i) streams += ',';
        streams += "{\"name\":" + JsonString(s.name) + ",\"mtype\":" + std::to_string(s.mtype) +
                   ",\"active\":" + (s.active ? "true" : "false") + "}";
    }
    std::printf(
        "{\"ok\":%s,\"first_frame_ms\":%.1f,\"error\":%s,\"length_ms\":%d,\"novideo\":%s,\"noaudio\":%s,"
        "\"video_size\":[%d,%d],\"streams\":[%s],\"pixel_format\":\"%s\",\"sound_output\":%s,"
        "\"create_ms\":%.1f}\n",
        ok ? "true" : "false", firstFrameMs, JsonString(ok ? std::string() : player.ErrorMessage).c_str(),
        player.Lengths, player.NOVIDEO ? "true" : "false", player.NOAUDIO ? "true" : "false",
        int(player.RealVideoSize.cx), int(player.RealVideoSize.cy), streams.c_str(),
        PixelFormatOf(player.VideoRenderer()).c_str(), player.HasSoundOutput() ? "true" : "false", createMs);
    std::fflush(stdout);
}

}  // namespace

// Opens the file in the engine, as the player does, without a window: OpenFile returns once the
// graph is cued (StopWhenReady waits until the renderers hold their first samples), so its
// duration is the time to the first frame, or for a medium without video to the audio preroll.
// The first open also loads the filter modules; later ones find them loaded.
int RunOpenBenchmark(const std::string& file, bool sound, int count)
{
    ChooseSoundOutput(sound);
    MessageTarget screen([](uint32_t, WPARAM, LPARAM) {});
    const double created = NowMs();
    TDSPlayer player(screen.Handle(), 0, DefaultFiltersDir(), 0);
    const double createMs = NowMs() - created;

    bool ok = false;
    for (int i = 0; i < count; ++i) {
        const double start = NowMs();
        ok = player.OpenFile(file);
        PrintOpened(player, ok, NowMs() - start, createMs);
    }
    player.CloseFile();
    player.Kill();
    return ok ? 0 : 1;
}
