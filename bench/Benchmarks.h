#pragma once
// The benchmarks of orbisk-bench; each prints one JSON object per line on standard output and
// throws std::runtime_error when it cannot run.
#include <cstdint>
#include <string>

int RunDecodeBenchmark(const std::string& file, int threads);
int RunSeekBenchmark(const std::string& file, int64_t toMs, int count);
