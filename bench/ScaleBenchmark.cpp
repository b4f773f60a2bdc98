// The software path's cost per frame: one video frame scaled to a 1280 x 720 window.
#include "video/software/SoftwareScaler.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// The source is a range(0) x range(1) BGR24 frame filled from a fixed seed, so every run scales
// the same bytes. Only the ScaleBgr24 call is inside the timed loop.
void ScaleFrame(benchmark::State& state)
{
    const auto sourceWidth = static_cast<int32_t>(state.range(0));
    const auto sourceHeight = static_cast<int32_t>(state.range(1));
    const int32_t sourceStride = Bgr24Stride(sourceWidth);
    std::vector<uint8_t> source(static_cast<size_t>(sourceStride) * sourceHeight);
    std::mt19937 random(1);
    for (uint8_t& byte : source) {
        byte = static_cast<uint8_t>(random());
    }
    std::vector<uint8_t> window(static_cast<size_t>(Bgr24Stride(1280)) * 720);
    const Bgr24Image destination{window.data(), 1280, 720, Bgr24Stride(1280)};
    for (auto _ : state) {
        ScaleBgr24(source.data(), sourceWidth, sourceHeight, sourceStride, destination);
        // These keep the scaled window observable, so the optimizer cannot drop the call.
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

// Measures two source sizes, 720 x 576 and 1920 x 1080, and reports them in milliseconds.
BENCHMARK(ScaleFrame)->Args({720, 576})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
