// Where a plot driver's commands go: the job's output file, or a byte string in
// tests. Drivers write whole commands and never look at the result; the sink
// remembers the first failure so the job can report it once at the end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CPlotOutput {
public:
    virtual ~CPlotOutput() = default;
    virtual void Write(std::string_view bytes) = 0;
};

// Collects the bytes (tests, and the job while it has no file).
class CStringPlotOutput : public CPlotOutput {
public:
    void Write(std::string_view bytes) override { m_bytes.append(bytes); }
    std::string m_bytes;
};

// Swallows everything: the job without an output file.
class CNullPlotOutput : public CPlotOutput {
public:
    void Write(std::string_view) override {}
};
