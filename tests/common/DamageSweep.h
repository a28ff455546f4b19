// Where a byte-damage sweep cuts and flips a DXF text. Every record (a group
// 0, which starts a section, a table entry or an entity) is cut before its
// head and has each byte of its group code flipped; a fixed sample of offsets
// drawn from a seeded generator adds cuts and flips inside the records (names,
// coordinates). The sweep then grows with the records of a fixture, not with
// the bytes of its point lists, and every run tries the same inputs.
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

inline CDamagePlan PlanDxfDamage(const std::string& text, std::size_t sample = 32) {
    CDamagePlan plan;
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
                plan.cuts.push_back(at);
                for (std::size_t i = at; i < end; ++i) plan.flips.push_back(i);
            }
        }
        at = end + 1;
    }
    std::mt19937 rng(4747);
    for (std::size_t i = 0; i < sample && !text.empty(); ++i) {
        plan.cuts.push_back(rng() % text.size());
        plan.flips.push_back(rng() % text.size());
    }
    plan.cuts.push_back(text.size());
    for (std::vector<std::size_t>* v : {&plan.cuts, &plan.flips}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    return plan;
}

// A byte of the text flipped: a low bit changes a digit or a letter by one,
// 0x20 changes its case or turns a space into nothing printable.
inline std::string FlippedAt(std::string text, std::size_t at) {
    text[at] = static_cast<char>(text[at] ^ (at % 2 ? 0x01 : 0x20));
    return text;
}
