#pragma once
// The benchmarks of orbisk-bench; each prints one JSON object per line on standard output and
// throws std::runtime_error when it cannot run.
#include <array>
#include <cstdint>
#include <string>

int RunDecodeBenchmark(const std::string& file, int threads);
int RunSeekBenchmark(const std::string& file, int64_t toMs, int count);
// Needs a QGuiApplication.
int RunRenderBenchmark(const std::string& file, double seconds);

struct TDspBenchmarkOptions {
    std::string input;
    std::string output;  // empty: nothing is written
    bool equalizer = false;
    bool amplification = false;
    std::array<int, 10> bands{100, 100, 100, 100, 100, 100, 100, 100, 100, 100};  // 100: flat
};

int RunDspBenchmark(const TDspBenchmarkOptions& options);
