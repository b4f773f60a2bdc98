#include "bench/Benchmarks.h"

#include <cstdio>

// The cost of subtitles: the file played twice in real time into the same window, once with its
// subtitle stream drawn and once without; what drawing them adds to the render thread per frame.
// A short run first takes the process's first-start costs (shaders built, drivers warmed), which
// would otherwise fall on whichever run comes first.
int RunSubtitleBenchmark(const std::string& file, double seconds)
{
    MeasureRendering(file, 1.0, false);
    const RenderFigures with = MeasureRendering(file, seconds, true);
    const RenderFigures without = MeasureRendering(file, seconds, false);
    for (const auto& [name, f] : {std::pair{"with_subtitles", with}, std::pair{"without_subtitles", without}})
        std::printf(
            "{\"run\":\"%s\",\"seconds\":%.2f,\"pixel_format\":\"%s\",\"window\":[%d,%d],\"frames_drawn\":%d,"
            "\"frames_dropped\":%d,\"render_cpu_ms_per_frame\":%.3f,\"software\":%s}\n",
            name, f.seconds, f.pixelFormat, f.window.first, f.window.second, f.drawn, f.dropped, f.cpuMsPerFrame,
            f.software ? "true" : "false");
    std::printf("{\"added_render_cpu_ms_per_frame\":%.3f,\"frames_dropped_with_subtitles\":%d}\n",
                with.cpuMsPerFrame - without.cpuMsPerFrame, with.dropped);
    return 0;
}
