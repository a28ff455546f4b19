// The mutations of a fuzz target's short run in the test build: one to four
// edits of an input (a byte changed, a piece of the format inserted, a run
// erased, the rest cut off, a run repeated), drawn from a seeded generator
// so that every run tries the same inputs.
#pragma once

#include <cstddef>
#include <random>
#include <string>

template <std::size_t N>
std::string MutateFuzzInput(std::string s, std::mt19937& rng, const std::string (&pieces)[N], std::size_t maxErase,
                            std::size_t maxRepeat) {
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 5) {
        case 0:
            if (!s.empty() && at < s.size()) s[at] = static_cast<char>(rng() & 0xFF);
            break;
        case 1: s.insert(at, pieces[rng() % N]); break;
        case 2: s.erase(at, rng() % maxErase); break;
        case 3: s.resize(at); break;
        default: s.insert(at, s.substr(at, rng() % maxRepeat)); break;
        }
    }
    return s;
}
