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

// Plays the video stream in real time on the system clock through the video renderer into a
// 960 x 540 window, as the player shows it; the renderer's quality figures and the render
// thread's processor time per frame drawn.
int RunRenderBenchmark(const std::string& file, double seconds)
{
    VideoSurface window;
    window.setGeometry(0, 0, 960, 540);
    window.show();
    auto renderer = MakeCom<TVideoRenderer>(window.Handle());

    PlaybackGraphOptions options;
    options.videoRenderer = renderer;
    PlaybackGraph graph;
    std::string error;
    if (!PlaybackGraph::Build(DefaultFiltersDir(), file, options, &graph, &error)) throw std::runtime_error(error);
    if (!graph.videoDecoder) throw std::runtime_error(file + " has no video");
    graph.graph->SetDefaultSyncSource();

    const AM_MEDIA_TYPE& type = renderer->InputPin()->CurrentMediaType();
    const char* format = type.subtype == MEDIASUBTYPE_NV12 ? "NV12" : type.subtype == MEDIASUBTYPE_RGB32 ? "RGB32" : "RGB24";
    const auto cpuBefore = renderer->Presenter().RenderCpuTime();
    if (FAILED(graph.Control()->Run())) throw std::runtime_error("the graph did not run");
    QElapsedTimer played;
    played.start();
    int32_t code = 0;
    while (played.elapsed() < seconds * 1000 && graph.Events()->WaitForCompletion(0, &code) != S_OK) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    const double playedSeconds = played.elapsed() / 1000.0;
    const auto quality = renderer.As<IQualProp>();
    int32_t drawn = 0, dropped = 0, rate = 0, jitter = 0, offset = 0, deviation = 0;
    quality->get_FramesDrawn(&drawn);
    quality->get_FramesDroppedInRenderer(&dropped);
    quality->get_AvgFrameRate(&rate);
    quality->get_Jitter(&jitter);
    quality->get_AvgSyncOffset(&offset);
    quality->get_DevSyncOffset(&deviation);
    const double cpuMs = std::chrono::duration<double, std::milli>(renderer->Presenter().RenderCpuTime() - cpuBefore).count();
    graph.Control()->Stop();
    renderer->Kill();

    std::printf("{\"seconds\":%.2f,\"pixel_format\":\"%s\",\"window\":[%d,%d],\"frames_drawn\":%d,\"frames_dropped\":%d,"
                "\"avg_frame_rate\":%.2f,\"jitter_ms\":%d,\"avg_sync_offset_ms\":%d,\"dev_sync_offset_ms\":%d,"
                "\"render_cpu_ms_per_frame\":%.2f,\"software\":%s}\n",
                playedSeconds, format, window.width(), window.height(), drawn, dropped, rate / 100.0, jitter, offset,
                deviation, drawn ? cpuMs / drawn : 0.0, renderer->Presenter().useGDI ? "true" : "false");
    return 0;
}
