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

// Whole numbers saturate at the int range and divide truncating towards
// zero; reals take the plain arithmetic.
int Minus(int a, int b) { return Saturate(std::int64_t{a} - b); }
int Plus(int a, int b) { return Saturate(std::int64_t{a} + b); }
int Negate(int a) { return Saturate(-std::int64_t{a}); }
double Minus(double a, double b) { return a - b; }
double Plus(double a, double b) { return a + b; }
double Negate(double a) { return -a; }

// Shared walk of both conversions: every entry is combined with the entry it
// grades from, outward from the base size, in the order that lets the steps
// form read entries the values form has just written. combine(i, from) returns
// the new out[i]; from is the index graded from (i itself for the base size).
template <class T, class Combine>
void WalkFromBase(const CGroupTable& t, std::vector<T>* out, Combine combine) {
    std::vector<T>& o = *out;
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
template <class T>
bool PrepareConversion(const std::vector<T>& in, std::vector<T>* out,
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

template <class T>
void ValuesToSteps(const std::vector<T>& values, std::vector<T>* steps, const CGStyle* style) {
    CGroupTable t;
    if (!PrepareConversion(values, steps, style, &t)) return;
    steps->assign(static_cast<std::size_t>(t.sizeCount), T{});
    WalkFromBase(t, steps, [&](int i, int from) {
        return i == from ? values[i] : Minus(values[i], values[from]);
    });
}

template <class T>
void StepsToValues(const std::vector<T>& steps, std::vector<T>* values, const CGStyle* style) {
    CGroupTable t;
    if (!PrepareConversion(steps, values, style, &t)) return;
    values->assign(static_cast<std::size_t>(t.sizeCount), T{});
    WalkFromBase(t, values, [&](int i, int from) {
        return i == from ? steps[i] : Plus(steps[i], (*values)[from]);
    });
}

// The groups' table for an edit of one entry of a per-size array, or false
// when there is nothing to do (no array, no current cell, a cell outside the
// table, a mode other than 1 or 2).
template <class T>
bool PrepareEdit(const std::vector<T>* array, int mode, int group, int position, const CGStyle* style,
                 CGroupTable* t) {
    if (!array || group == -1 || position == -1) return false;
    style = StyleOrCurrent(style);
    if (!style || !ReadGroups(*style, t)) return false;
    if (static_cast<int>(array->size()) < t->sizeCount) return false;
    if (group < 0 || group >= static_cast<int>(t->groups.size())) return false;
    if (position < 0 || position >= t->groups[group].count) return false;
    return mode == GRADE_ABSOLUTE || mode == GRADE_STEPS;
}

template <class T>
void DistributeEvenly(std::vector<T>* array, int mode, int group, int position, int allGroups,
                      const CGStyle* style) {
    CGroupTable t;
    if (!PrepareEdit(array, mode, group, position, style, &t)) return;
    const int groupCount = static_cast<int>(t.groups.size());
    const CGroupTable::Group& edited = t.groups[group];
    if (edited.first + position == t.baseSize) return;

    std::vector<T>& v = *array;
    const int gB = t.baseGroup;
    if (position == edited.baseOffset) {
        // A group base: the step between group bases, the bases alone move.
        T below{};
        if (mode == GRADE_ABSOLUTE) {
            // A base size that is not its group's base puts the edited base at
            // distance 0 from it: no step can be made from that.
            if (group == gB) return;
            const T d = group < gB ? Minus(v[edited.Base()], v[t.baseSize])
                                   : Minus(v[t.baseSize], v[edited.Base()]);
            below = d / static_cast<T>(std::abs(group - gB));
            for (int a = gB - 1; a >= 0; --a)
                v[t.groups[a].Base()] = Plus(v[t.groups[a + 1].Base()], below);
            for (int a = gB + 1; a < groupCount; ++a)
                v[t.groups[a].Base()] = Minus(v[t.groups[a - 1].Base()], below);
        } else {
            below = group < gB ? v[edited.Base()] : Negate(v[edited.Base()]);
            const T above = Negate(below);
            for (int a = gB - 1; a >= 0; --a) v[t.groups[a].Base()] = below;
            for (int a = gB + 1; a < groupCount; ++a) v[t.groups[a].Base()] = above;
        }
        return;
    }

    // Any other size: the step inside the group (or every group).
    const int f = edited.first;
    const int k = edited.baseOffset;
    T below{};
    if (mode == GRADE_ABSOLUTE) {
        const T d = position < k ? Minus(v[f + position], v[f + k]) : Minus(v[f + k], v[f + position]);
        below = d / static_cast<T>(std::abs(position - k));
    } else {
        below = position < k ? v[f + position] : Negate(v[f + position]);
    }
    const T above = Negate(below);
    for (int a = 0; a < groupCount; ++a) {
        if (a != group && !allGroups) continue;
        const CGroupTable::Group& g = t.groups[a];
        for (int m = g.baseOffset - 1; m >= 0; --m)
            v[g.first + m] = mode == GRADE_ABSOLUTE ? Plus(v[g.first + m + 1], below) : below;
        for (int m = g.baseOffset + 1; m < g.count; ++m)
            v[g.first + m] = mode == GRADE_ABSOLUTE ? Minus(v[g.first + m - 1], below) : above;
    }
}

template <class T>
void EqualizeGroup(std::vector<T>* array, int mode, int group, int position, int allGroups,
                   const CGStyle* style) {
    CGroupTable t;
    if (!PrepareEdit(array, mode, group, position, style, &t)) return;
    std::vector<T>& v = *array;
    if (mode == GRADE_ABSOLUTE) {
        // The edited value in every size of its own group; the other groups
        // keep their values whatever allGroups says.
        const CGroupTable::Group& g = t.groups[group];
        const T value = v[g.first + position];
        for (int m = 0; m < g.count; ++m) v[g.first + m] = value;
        return;
    }
    // Steps: no step inside the group (or every group); the group bases and
    // with them the steps between groups stay.
    for (int a = 0; a < static_cast<int>(t.groups.size()); ++a) {
        if (a != group && !allGroups) continue;
        const CGroupTable::Group& g = t.groups[a];
        for (int m = 0; m < g.count; ++m)
            if (m != g.baseOffset) v[g.first + m] = T{};
    }
}

}  // namespace

void GradeValuesToSteps(const std::vector<int>& values, std::vector<int>* steps, const CGStyle* style) {
    ValuesToSteps(values, steps, style);
}

void GradeStepsToValues(const std::vector<int>& steps, std::vector<int>* values, const CGStyle* style) {
    StepsToValues(steps, values, style);
}

void GradeValuesToStepsDbl(const std::vector<double>& values, std::vector<double>* steps, const CGStyle* style) {
    ValuesToSteps(values, steps, style);
}

void GradeStepsToValuesDbl(const std::vector<double>& steps, std::vector<double>* values, const CGStyle* style) {
    StepsToValues(steps, values, style);
}

void DistributeGradeEvenly(std::vector<int>* array, int mode, int group, int position, int allGroups,
                           const CGStyle* style) {
    DistributeEvenly(array, mode, group, position, allGroups, style);
}

void DistributeGradeEvenlyDbl(std::vector<double>* array, int mode, int group, int position, int allGroups,
                              const CGStyle* style) {
    DistributeEvenly(array, mode, group, position, allGroups, style);
}

void EqualizeGroupGrade(std::vector<int>* array, int mode, int group, int position, int allGroups,
                        const CGStyle* style) {
    EqualizeGroup(array, mode, group, position, allGroups, style);
}

void EqualizeGroupGradeDbl(std::vector<double>* array, int mode, int group, int position, int allGroups,
                           const CGStyle* style) {
    EqualizeGroup(array, mode, group, position, allGroups, style);
}
