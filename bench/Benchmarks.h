#pragma once
// The benchmarks of orbisk-bench; each prints one JSON object per line on standard output and
// throws std::runtime_error when it cannot run.
#include "platform/com/Guid.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

struct IBaseFilter;

int RunDecodeBenchmark(const std::string& file, int threads);
int RunSeekBenchmark(const std::string& file, int64_t toMs, int count);
// The seek-bar preview's grabber; outPng: the last picture is written there unless empty.
int RunPreviewBenchmark(const std::string& file, int32_t atMs, int count, const std::string& outPng);
// Needs a QGuiApplication.
// Needs a QApplication.
int RunExpandBenchmark(const std::string& folder);
// Needs a QGuiApplication.
int RunRenderBenchmark(const std::string& file, double seconds);
// The same with the file's subtitle stream shown, beside the same without; needs a QGuiApplication.
int RunSubtitleBenchmark(const std::string& file, double seconds);

// What one real-time play into a 960 x 540 window measured (RenderBenchmark.cpp).
struct RenderFigures {
    double seconds = 0;
    const char* pixelFormat = "";
    std::pair<int, int> window;
    int32_t drawn = 0, dropped = 0, rate = 0, jitter = 0, offset = 0, deviation = 0;
    double cpuMsPerFrame = 0;  // the render thread's processor time per frame drawn
    bool software = false;
};
// subtitles: the splitter's subtitle stream connected and shown.
RenderFigures MeasureRendering(const std::string& file, double seconds, bool subtitles);

// The engine, TDSPlayer, as the player drives it. sound false: no sound output.
int RunOpenBenchmark(const std::string& file, bool sound, int count);
struct TPlayBenchmarkOptions {
    std::string file;
    double seconds = 10;
    bool sound = true;
    bool window = false;  // a 960 x 540 video panel; needs a QApplication
    double rate = 1.0;    // TDSPlayer::SetRate
};
int RunPlayBenchmark(const TPlayBenchmarkOptions& options);
// The same at the options' rate: the position gained, the sound written, the frames dropped and
// the sync of the pictures with the sound (the video renderer's offset from the sound's clock).
int RunSpeedBenchmark(const TPlayBenchmarkOptions& options);

// Shared by the engine benchmarks.
std::string JsonString(const std::string& text);        // quoted and escaped
void ChooseSoundOutput(bool sound);                     // before the engine exists
std::string PixelFormatOf(IBaseFilter* videoRenderer);  // of the renderer's input, "none" unconnected
const char* PixelFormatName(const GUID& subtype);       // "NV12", "YV12", "RGB32", "RGB24" or "other"

struct TDspBenchmarkOptions {
    std::string input;
    std::string output;  // empty: nothing is written
    bool equalizer = false;
    bool amplification = false;
    std::array<int, 10> bands{100, 100, 100, 100, 100, 100, 100, 100, 100, 100};  // 100: flat
};

int RunDspBenchmark(const TDspBenchmarkOptions& options);

// The time stretch on a 440 Hz tone of `seconds` (48 kHz stereo float) at rates 0.5 to 2, one line
// each: frequency, its error, THD+N, output length over input length beside 1 / rate, processor
// time as a share of one core at real-time playback. `tone`: the tone is written there too.
// With `analyse`, a recording of the tone played at `rate` is measured the same way instead.
struct StretchBenchmarkOptions {
    double seconds = 10;
    std::string tone;
    std::string analyse;
    double rate = 1;
};
int RunStretchBenchmark(const StretchBenchmarkOptions& options);
