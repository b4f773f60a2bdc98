/*
 * Builds a playback graph whose video renderer draws into a 960 x 540 window and, on request,
 * connects the splitter's subtitle pin to the renderer. It runs the graph on the default clock and
 * polls until the time is up or the stream completes. Then it reads the renderer's quality figures
 * and the presenter's render processor time, and prints them as one JSON line.
 */
#include "bench/Benchmarks.h"

#include "engine/FiltersFolder.h"
#include "engine/PlaybackGraph.h"
#include "platform/dshow/ControlInterfaces.h"
#include "video/VidRenderer.h"
#include "video/VideoSurface.h"
#include "video/formRenderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <stdexcept>

RenderFigures MeasureRendering(const std::string& file, double seconds, bool subtitles)
{
    VideoSurface window;
    window.setGeometry(0, 0, 960, 540);
    window.show();
    auto renderer = MakeCom<TVideoRenderer>(window.Handle());

    PlaybackGraphOptions options;
    options.videoRenderer = renderer;
    PlaybackGraph graph;
    std::string error;
    // Build fills the graph or the error text, and the text becomes the exception.
    if (!PlaybackGraph::Build(DefaultFiltersDir(), file, options, &graph, &error)) throw std::runtime_error(error);
    if (!graph.videoDecoder) throw std::runtime_error(file + " has no video");
    if (subtitles) {
        ComPtr<IPin> out, in;
        graph.splitter->FindPin("Subtitle", out.Put());
        renderer->FindPin("SubIn", in.Put());
        // A missing pin, or any Connect result other than S_OK, counts as no subtitle stream.
        if (!out || graph.graph->Connect(out.Get(), in.Get()) != S_OK)
            throw std::runtime_error(file + " has no subtitle stream");
        renderer->ShowSubtitleStream();
    }
    // Presents frames against the graph's default reference clock, so playback runs in real time.
    graph.graph->SetDefaultSyncSource();

    RenderFigures figures;
    const AM_MEDIA_TYPE& type = renderer->InputPin()->CurrentMediaType();
    figures.pixelFormat = PixelFormatName(type.subtype);
    // The baseline is taken before Run, so only the rendering done during playback is counted.
    const auto cpuBefore = renderer->Presenter().RenderCpuTime();
    if (FAILED(graph.Control()->Run())) throw std::runtime_error("the graph did not run");
    QElapsedTimer played;
    played.start();
    int32_t code = 0;
    // A timeout of 0 only polls. Pumping Qt events for up to 20 ms keeps the window drawing, and
    // the 10 ms sleep keeps the loop from spinning.
    while (played.elapsed() < seconds * 1000 && graph.Events()->WaitForCompletion(0, &code) != S_OK) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    figures.seconds = played.elapsed() / 1000.0;
    const auto quality = renderer.As<IQualProp>();
    quality->get_FramesDrawn(&figures.drawn);
    quality->get_FramesDroppedInRenderer(&figures.dropped);
    quality->get_AvgFrameRate(&figures.rate);
    quality->get_Jitter(&figures.jitter);
    quality->get_AvgSyncOffset(&figures.offset);
    quality->get_DevSyncOffset(&figures.deviation);
    const double cpuMs =
        std::chrono::duration<double, std::milli>(renderer->Presenter().RenderCpuTime() - cpuBefore).count();
    // 500 ms of render time over 250 frames drawn gives 2.00 ms; with no frames drawn it reports
    // 0.
    figures.cpuMsPerFrame = figures.drawn ? cpuMs / figures.drawn : 0.0;
    figures.software = renderer->Presenter().useGDI;
    figures.window = {window.width(), window.height()};
    graph.Control()->Stop();
    renderer->Kill();
    return figures;
}

// Plays the video stream in real time on the system clock through the video renderer into a
// 960 x 540 window, as the player shows it; the renderer's quality figures and the render
// thread's processor time per frame drawn.
int RunRenderBenchmark(const std::string& file, double seconds)
{
    const RenderFigures f = MeasureRendering(file, seconds, false);
    std::printf(
        "{\"seconds\":%.2f,\"pixel_format\":\"%s\",\"window\":[%d,%d],\"frames_drawn\":%d,\"frames_dropped\":%d,"
        "\"avg_frame_rate\":%.2f,\"jitter_ms\":%d,\"avg_sync_offset_ms\":%d,\"dev_sync_offset_ms\":%d,"
        "\"render_cpu_ms_per_frame\":%.2f,\"software\":%s}\n",
        f.seconds, f.pixelFormat, f.window.first, f.window.second, f.drawn, f.dropped, f.rate / 100.0, f.jitter,
        f.offset, f.deviation, f.cpuMsPerFrame, f.software ? "true" : "false");
    return 0;
}
