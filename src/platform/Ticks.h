// Millisecond ticks of a steady clock, as a 32-bit count that wraps, and the
// seconds between two of them (across one wrap).
#pragma once

#include <chrono>
#include <cstdint>

inline std::uint32_t GetTickCount32() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

inline double ElapsedSeconds(std::uint32_t from, std::uint32_t to) {
    return static_cast<std::uint32_t>(to - from) / 1000.0;
}
