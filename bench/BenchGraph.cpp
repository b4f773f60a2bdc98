/*
 * Builds the benchmark's graph by hand. It loads the LAV splitter and video decoder modules from
 * the Filters folder beside the executable and adds them with a video renderer that shows nothing.
 * Then it loads the file and connects splitter to decoder to renderer. Each failing step throws
 * std::runtime_error, so a returned graph is connected end to end. NowMs supplies a monotonic
 * millisecond clock for timing.
 */
#include "bench/BenchGraph.h"

#include "engine/FilterLoader.h"
#include "engine/LavSplitterSettings.h"
#include "engine/LavVideoSettings.h"

#include <chrono>
#include <stdexcept>
#include <unistd.h>

namespace {

std::string FiltersDir()
{
    char exe[4096];
    // readlink writes no terminating NUL, so the path is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) throw std::runtime_error("cannot find the program's folder");
    std::string path(exe, size_t(n));
    // Keeps the trailing slash of the folder: "/opt/app/bin/player" gives "/opt/app/bin/Filters/".
    return path.substr(0, path.rfind('/') + 1) + "Filters/";
}

ComPtr<IPin> PinOf(IBaseFilter* filter, const char* id)
{
    ComPtr<IPin> pin;
    // FindPin's result code is ignored; only a null pin counts as failure.
    filter->FindPin(id, pin.Put());
    if (!pin) throw std::runtime_error(std::string("no pin ") + id);
    return pin;
}

void Check(HRESULT hr, const char* what)
{
    if (FAILED(hr)) throw std::runtime_error(what);
}

}  // namespace

BenchGraph BenchGraph::Build(const std::string& file, int threads, TNullRenderer::Observer observer)
{
    BenchGraph g;
    const std::string dir = FiltersDir();
    Check(CreateFilterGraph(g.graph.Put()), "cannot create the graph");
    if (LoadFilterFromFile(dir + "LAVSplitter.ax", CLSID_LAVSplitterSource, g.splitter) != S_OK ||
        LoadFilterFromFile(dir + "LAVVideo.ax", CLSID_LAVVideo, g.decoder) != S_OK)
        throw std::runtime_error("filter modules missing in " + dir);
    // The thread count applies only when the decoder exposes ILAVVideoSettings; otherwise the
    // decoder keeps its own setting without an error.
    if (auto settings = g.decoder.As<ILAVVideoSettings>()) settings->SetNumThreads(uint32_t(threads));
    g.renderer = TNullRenderer::ForVideo(std::move(observer));

    Check(g.graph->AddFilter(g.splitter.Get(), "LAV source"), "AddFilter");
    Check(g.graph->AddFilter(g.decoder.Get(), "LAV Video decoder"), "AddFilter");
    Check(g.graph->AddFilter(g.renderer.Get(), "Video out"), "AddFilter");
    const auto source = g.splitter.As<IFileSourceFilter>();
    // The file is loaded before the connections, which then look up the splitter's "Video" pin by
    // name.
    if (!source || source->Load(file, nullptr) != S_OK) throw std::runtime_error("cannot load " + file);
    Check(g.graph->Connect(PinOf(g.splitter.Get(), "Video").Get(), PinOf(g.decoder.Get(), "In").Get()),
          "cannot connect the decoder");
    Check(g.graph->Connect(PinOf(g.decoder.Get(), "Out").Get(), PinOf(g.renderer.Get(), "In").Get()),
          "cannot connect the renderer");
    return g;
}

double NowMs()
{
    // The steady clock's epoch is arbitrary, so only differences between two NowMs values mean
    // anything.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
