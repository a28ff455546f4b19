// The process's peak resident size as a benchmark counter. The figure is the
// whole process's, so a benchmark that reports it is run alone (with
// --benchmark_filter) for the figure to be its own.
#pragma once

#include <benchmark/benchmark.h>

#include <sys/resource.h>

inline void ReportPeakMemory(benchmark::State& state, double inputBytes) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = inputBytes / 1048576.0;
}
