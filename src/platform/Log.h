// The program's log: where the internal detail of a failure goes (an
// exception's class and cause, a reader's code and position), while the
// message a user reads holds only the system's own text. Lines go to
// standard error unless a sink is installed (tests record them).
#pragma once

#include <functional>
#include <string>

// Writes one line ("vl: " and the line on standard error by default).
void WriteLogLine(const std::string& line);
// Installs a sink for every later line (empty: standard error again) and
// returns the previous one.
using CLogSink = std::function<void(const std::string&)>;
CLogSink SetLogSink(CLogSink sink);
