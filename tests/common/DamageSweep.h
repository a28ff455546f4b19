// Where a byte-damage sweep cuts and flips a file. Every record is cut before
// its head and has each byte of its head flipped; a fixed sample of offsets
// drawn from a seeded generator adds cuts and flips inside the records (names,
// coordinates, point lists). The sweep then grows with the records of a
// fixture, not with its bytes, and every run tries the same inputs. In a DXF
// text a record is a group 0 (a section, a table entry or an entity) and its
// head the group code line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

struct CDamagePlan {
    std::vector<std::size_t> cuts;   // prefix lengths, the whole text included
    std::vector<std::size_t> flips;  // offsets of single bytes to flip
};

// The plan for records at the given starts, each with a head of headBytes
// bytes (cut before, every head byte flipped), and a fixed sample of offsets
// below `length` drawn from a seeded generator; `length` itself is cut too.
inline CDamagePlan PlanRecordDamage(std::size_t length, const std::vector<std::size_t>& starts,
                                    const std::vector<std::size_t>& headBytes, std::size_t sample = 32) {
    CDamagePlan plan;
    for (std::size_t r = 0; r < starts.size(); ++r) {
        if (starts[r] >= length) continue;
        plan.cuts.push_back(starts[r]);
        for (std::size_t i = starts[r]; i < std::min(length, starts[r] + headBytes[r]); ++i) plan.flips.push_back(i);
    }
    std::mt19937 rng(4747);
    for (std::size_t i = 0; i < sample && length > 0; ++i) {
        plan.cuts.push_back(rng() % length);
        plan.flips.push_back(rng() % length);
    }
    plan.cuts.push_back(length);
    for (std::vector<std::size_t>* v : {&plan.cuts, &plan.flips}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    return plan;
}

inline CDamagePlan PlanDxfDamage(const std::string& text, std::size_t sample = 32) {
    std::vector<std::size_t> starts, heads;
    // Group code lines alternate with value lines from the first line on.
    std::size_t line = 0;
    for (std::size_t at = 0; at < text.size(); ++line) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (line % 2 == 0) {
            std::size_t first = at, last = end;
            while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
            while (last > first && (text[last - 1] == '\r' || text[last - 1] == ' ')) --last;
            if (last - first == 1 && text[first] == '0') {
                starts.push_back(at);
                heads.push_back(end - at);
            }
        }
        at = end + 1;
    }
    return PlanRecordDamage(text.size(), starts, heads, sample);
}

// A byte of the text flipped: a low bit changes a digit or a letter by one,
// 0x20 changes its case or turns a space into nothing printable.
inline std::string FlippedAt(std::string text, std::size_t at) {
    text[at] = static_cast<char>(text[at] ^ (at % 2 ? 0x01 : 0x20));
    return text;
}
