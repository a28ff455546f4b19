// The process's peak resident size as a benchmark counter. The figure is the
// whole process's, so a benchmark that reports it is run alone (with
// --benchmark_filter) for the figure to be its own.
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

inline void ReportPeakMemory(benchmark::State& state, double inputBytes) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = inputBytes / 1048576.0;
}

// A size field of /proc/self/status ("VmRSS:", "VmHWM:") in MB; 0 when absent.
inline double ProcessStatusMB(const char* field) {
    double kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const std::size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, n) == 0) kb = std::atof(line + n);
        std::fclose(f);
    }
    return kb / 1024.0;
}

// The peak resident size of one stretch of work, in MB: memory the allocator
// keeps from earlier iterations is handed back first and the kernel's peak
// mark set to the present size, so the figure is what the process holds
// before the stretch plus what the stretch itself adds at its worst.
class CScopedPeakMemory {
public:
    CScopedPeakMemory() {
        malloc_trim(0);
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        m_dBefore = StatusMB("VmRSS:");
    }
    double BeforeMB() const { return m_dBefore; }
    double PeakMB() const { return StatusMB("VmHWM:"); }

private:
    static double StatusMB(const char* field) { return ProcessStatusMB(field); }
    double m_dBefore = 0;
};
