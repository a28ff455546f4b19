#include "sizes/GradeSteps.h"

#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// The size groups of a style as plain numbers, checked once so that every index
// the conversions make from them lies inside the size table.
struct CGroupTable {
    struct Group {
        int first = 0;
        int count = 0;
        int baseOffset = 0;
        int Base() const { return first + baseOffset; }
    };
    std::vector<Group> groups;
    int sizeCount = 0;
    int baseSize = 0;
    int baseGroup = 0;
};

// False when the style's groups or base size do not describe its size table.
bool ReadGroups(const CGStyle& style, CGroupTable* table) {
    table->sizeCount = style.GetSizeCount();
    table->baseSize = style.GetBaseSizeIndex();
    table->baseGroup = style.GetBaseSizeGroup();
    const int groupCount = style.GetGroupCount();
    if (table->sizeCount <= 0 || groupCount <= 0) return false;
    if (table->baseSize < 0 || table->baseSize >= table->sizeCount) return false;
    if (table->baseGroup < 0 || table->baseGroup >= groupCount) return false;
    int next = 0;
    for (int g = 0; g < groupCount; ++g) {
        CGroupTable::Group group{style.GetGroupFirstSize(g), style.GetSizeCountInGroup(g),
                                 style.GetGroupBaseOffset(g)};
        if (group.first != next || group.count <= 0 || group.baseOffset < 0 ||
            group.baseOffset >= group.count)
            return false;
        next = group.first + group.count;
        table->groups.push_back(group);
    }
    return next == table->sizeCount;
}

const CGStyle* StyleOrCurrent(const CGStyle* style) {
    return style ? style : GetCurrentStyle();
}

int Saturate(std::int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int Minus(int a, int b) { return Saturate(std::int64_t{a} - b); }
int Plus(int a, int b) { return Saturate(std::int64_t{a} + b); }

// Shared walk of both conversions: every entry is combined with the entry it
// grades from, outward from the base size, in the order that lets the steps
// form read entries the values form has just written. combine(i, from) returns
// the new out[i]; from is the index graded from (i itself for the base size).
template <class Combine>
void WalkFromBase(const CGroupTable& t, std::vector<int>* out, Combine combine) {
    std::vector<int>& o = *out;
    const int groupCount = static_cast<int>(t.groups.size());
    o[t.baseSize] = combine(t.baseSize, t.baseSize);
    for (int g = t.baseGroup - 1; g >= 0; --g)
        o[t.groups[g].Base()] = combine(t.groups[g].Base(), t.groups[g + 1].Base());
    for (int g = t.baseGroup + 1; g < groupCount; ++g)
        o[t.groups[g].Base()] = combine(t.groups[g].Base(), t.groups[g - 1].Base());
    for (const CGroupTable::Group& group : t.groups) {
        const int f = group.first;
        for (int m = group.baseOffset - 1; m >= 0; --m) o[f + m] = combine(f + m, f + m + 1);
        for (int m = group.baseOffset + 1; m < group.count; ++m)
            o[f + m] = combine(f + m, f + m - 1);
    }
}

// The groups' table of the style, or nothing to do (output untouched, or
// emptied for an empty size table) when the input cannot be converted.
bool PrepareConversion(const std::vector<int>& in, std::vector<int>* out,
                       const CGStyle* style, CGroupTable* table) {
    if (!out || &in == out) return false;
    style = StyleOrCurrent(style);
    if (!style) return false;
    if (style->GetSizeCount() == 0) {
        out->clear();
        return false;
    }
    if (!ReadGroups(*style, table)) return false;
    return static_cast<int>(in.size()) >= table->sizeCount;
}

}  // namespace

void GradeValuesToSteps(const std::vector<int>& values, std::vector<int>* steps,
                        const CGStyle* style) {
    CGroupTable t;
    if (!PrepareConversion(values, steps, style, &t)) return;
    steps->assign(static_cast<std::size_t>(t.sizeCount), 0);
    WalkFromBase(t, steps, [&](int i, int from) {
        return i == from ? values[i] : Minus(values[i], values[from]);
    });
}

void GradeStepsToValues(const std::vector<int>& steps, std::vector<int>* values,
                        const CGStyle* style) {
    CGroupTable t;
    if (!PrepareConversion(steps, values, style, &t)) return;
    values->assign(static_cast<std::size_t>(t.sizeCount), 0);
    WalkFromBase(t, values, [&](int i, int from) {
        return i == from ? steps[i] : Plus(steps[i], (*values)[from]);
    });
}

void DistributeGradeEvenly(std::vector<int>* array, int mode, int group, int position,
                           int allGroups, const CGStyle* style) {
    if (!array || group == -1 || position == -1) return;
    style = StyleOrCurrent(style);
    if (!style) return;
    CGroupTable t;
    if (!ReadGroups(*style, &t)) return;
    if (static_cast<int>(array->size()) < t.sizeCount) return;
    const int groupCount = static_cast<int>(t.groups.size());
    if (group < 0 || group >= groupCount) return;
    const CGroupTable::Group& edited = t.groups[group];
    if (position < 0 || position >= edited.count) return;
    if (edited.first + position == t.baseSize) return;
    if (mode != GRADE_ABSOLUTE && mode != GRADE_STEPS) return;

    std::vector<int>& v = *array;
    const int gB = t.baseGroup;
    if (position == edited.baseOffset) {
        // A group base: the step between group bases, the bases alone move.
        int below = 0;
        if (mode == GRADE_ABSOLUTE) {
            // A base size that is not its group's base puts the edited base at
            // distance 0 from it: no step can be made from that.
            if (group == gB) return;
            const int d = group < gB ? Minus(v[edited.Base()], v[t.baseSize])
                                     : Minus(v[t.baseSize], v[edited.Base()]);
            below = d / std::abs(group - gB);
            for (int a = gB - 1; a >= 0; --a)
                v[t.groups[a].Base()] = Plus(v[t.groups[a + 1].Base()], below);
            for (int a = gB + 1; a < groupCount; ++a)
                v[t.groups[a].Base()] = Minus(v[t.groups[a - 1].Base()], below);
        } else {
            below = group < gB ? v[edited.Base()] : Saturate(-std::int64_t{v[edited.Base()]});
            const int above = Saturate(-std::int64_t{below});
            for (int a = gB - 1; a >= 0; --a) v[t.groups[a].Base()] = below;
            for (int a = gB + 1; a < groupCount; ++a) v[t.groups[a].Base()] = above;
        }
        return;
    }

    // Any other size: the step inside the group (or every group).
    const int f = edited.first;
    const int k = edited.baseOffset;
    int below = 0;
    if (mode == GRADE_ABSOLUTE) {
        const int d = position < k ? Minus(v[f + position], v[f + k])
                                   : Minus(v[f + k], v[f + position]);
        below = d / std::abs(position - k);
    } else {
        below = position < k ? v[f + position] : Saturate(-std::int64_t{v[f + position]});
    }
    const int above = Saturate(-std::int64_t{below});
    for (int a = 0; a < groupCount; ++a) {
        if (a != group && !allGroups) continue;
        const CGroupTable::Group& g = t.groups[a];
        for (int m = g.baseOffset - 1; m >= 0; --m)
            v[g.first + m] = mode == GRADE_ABSOLUTE ? Plus(v[g.first + m + 1], below) : below;
        for (int m = g.baseOffset + 1; m < g.count; ++m)
            v[g.first + m] = mode == GRADE_ABSOLUTE ? Minus(v[g.first + m - 1], below) : above;
    }
}
