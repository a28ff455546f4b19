// The program's log.
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_logLock;
CLogSink g_logSink;
}  // namespace

void WriteLogLine(const std::string& line) {
    // The lock is held while the sink runs, so lines never interleave, and a sink must not call
    // WriteLogLine or SetLogSink: the mutex is not recursive.
    std::lock_guard<std::mutex> hold(g_logLock);
    if (g_logSink) {
        g_logSink(line);
        return;
    }
    std::fprintf(stderr, "vl: %s\n", line.c_str());
}

CLogSink SetLogSink(CLogSink sink) {
    std::lock_guard<std::mutex> hold(g_logLock);
    CLogSink previous = std::move(g_logSink);
    g_logSink = std::move(sink);
    return previous;
}
