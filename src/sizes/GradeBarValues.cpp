/*
 * Converts a point's positions per size into grade values and back, and prepares those values for
 * display and for equal-step editing. GradeReferences decides which size each value is measured
 * from, so the conversions and the size labels agree on it. ComputeGradeValues and
 * ApplyGradeValues add the placement of the point's piece around the two plain conversions. Values
 * stay in the internal form throughout, and GradeValueTexts alone turns the signs for display.
 * Nothing is kept between calls: the groups are read from the style each time.
 */
#include "sizes/GradeBarValues.h"

#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The style's groups read once: first size, count and base offset per group.
struct CBarGroups {
    // All three are indexed by group. An offset counts from the group's first size, so first +
    // offset is the style-wide index of the group's base.
    std::vector<int> first, count, offset;
    int base = 0, baseGroup = 0, sizes = 0;

    explicit CBarGroups(const CGStyle& style) : sizes(style.GetSizeCount()) {
        for (int g = 0; g < style.GetGroupCount(); ++g) {
            first.push_back(style.GetGroupFirstSize(g));
            count.push_back(style.GetSizeCountInGroup(g));
            // The offset is held inside the group: with 4 sizes an offset of 6 becomes 3. An empty
            // group gets 0 instead of -1.
            offset.push_back(std::clamp(style.GetGroupBaseOffset(g), 0, std::max(0, count.back() - 1)));
        }
        base = style.GetBaseSizeIndex();
        baseGroup = style.GetBaseSizeGroup();
    }
    int Groups() const { return static_cast<int>(first.size()); }
    int GroupBase(int g) const { return first[static_cast<std::size_t>(g)] + offset[static_cast<std::size_t>(g)]; }
    // GradeReferences indexes its result by these numbers without checks of its own, so its
    // callers test this first. The group counts have to add up to the style's size count, and the
    // base size and its group have to exist.
    bool Valid() const {
        int total = 0;
        for (int c : count) total += c;
        return total == sizes && base >= 0 && base < sizes && baseGroup >= 0 && baseGroup < Groups();
    }
};

// For each size the size its value is measured from (-1: none) by mode.
std::vector<int> GradeReferences(const CBarGroups& s, int mode) {
    std::vector<int> from(static_cast<std::size_t>(s.sizes), -1);
    for (int g = 0; g < s.Groups(); ++g) {
        const int f = s.first[static_cast<std::size_t>(g)], c = s.count[static_cast<std::size_t>(g)];
        const int o = s.offset[static_cast<std::size_t>(g)];
        for (int p = 0; p < c; ++p) {
            int& ref = from[static_cast<std::size_t>(f + p)];
            if (mode == GRADE_SMALL_TO_LARGE) {
                if (p < c - 1) ref = f + p + 1;
            } else if (mode == GRADE_ABSOLUTE_MODE) {
                if (p != o) ref = s.GroupBase(g);
                else if (g != s.baseGroup) ref = s.base;
            } else {
                if (p < o) ref = f + p + 1;
                else if (p > o) ref = f + p - 1;
                else if (g < s.baseGroup) ref = s.GroupBase(g + 1);
                else if (g > s.baseGroup) ref = s.GroupBase(g - 1);
            }
        }
    }
    // In modes 0 and 1 the base size is the anchor that the other sizes lead back to, so it must
    // have no reference even if it is not its group's own base. In mode 2 it is measured like its
    // neighbours.
    if (mode != GRADE_SMALL_TO_LARGE) from[static_cast<std::size_t>(s.base)] = -1;
    return from;
}

// The point's position per size in the work area (through its piece's placement).
std::vector<CPoint> WorkPositions(const CGDPPoint* point, const CGStyle& style) {
    std::vector<CPoint> w;
    const CGPattern* piece = point->GetOwnerPattern();
    for (int i = 0; i < style.GetSizeCount(); ++i) {
        const CPoint p = point->GetPos(i);
        w.push_back(piece ? PatternToWorkPoint(piece, p.x, p.y) : p);
    }
    return w;
}

}  // namespace

std::vector<CPoint> GradeValuesFromPositions(const std::vector<CPoint>& w, const CGStyle& style, int mode,
                                             int angleGrading, double angleDegrees) {
    const CBarGroups groups(style);
    if (!groups.Valid() || static_cast<int>(w.size()) != groups.sizes || mode < 0 || mode > 2) return {};
    const double radians = angleDegrees * kPi / 180;
    // With angle grading off, sine 0 and cosine 1 make the rotation below leave the differences as
    // they are, so one formula serves both cases.
    const double s = angleGrading ? std::sin(radians) : 0.0, k = angleGrading ? std::cos(radians) : 1.0;
    const std::vector<int> from = GradeReferences(groups, mode);
    std::vector<CPoint> values(w.size(), CPoint(0, 0));
    for (std::size_t i = 0; i < w.size(); ++i) {
        // A size without a reference keeps the value (0, 0).
        if (from[i] < 0) continue;
        // 64-bit differences: positions far apart do not overflow.
        const double dx = static_cast<double>(w[i].x) - w[static_cast<std::size_t>(from[i])].x;
        const double dy = static_cast<double>(w[i].y) - w[static_cast<std::size_t>(from[i])].y;
        // Example: at 90 degrees a difference of (100, 0) turns into (0, 100), and the negated Y
        // makes the stored value (0, -100).
        CPoint v(RoundClamp(dx * k - dy * s), RoundClamp(dx * s + dy * k));
        if (angleGrading) v.y = -v.y;
        values[i] = v;
    }
    return values;
}

bool GradePositionsFromValues(const std::vector<CPoint>& values, const CGStyle& style, int mode, int angleGrading,
                              double angleDegrees, std::vector<CPoint>* positions) {
    const CBarGroups groups(style);
    const std::size_t n = static_cast<std::size_t>(groups.sizes);
    if (!groups.Valid() || values.size() != n || positions->size() != n || mode < 0 || mode > 2) return false;
    // The differences in work-area axes: the internal Y back, then turned by -angle.
    const double radians = angleDegrees * kPi / 180;
    const double s = angleGrading ? std::sin(-radians) : 0.0, k = angleGrading ? std::cos(-radians) : 1.0;
    std::vector<CPoint> d(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Undoing the negation before the turn matters, as it was applied last on the way in. The
        // value (0, -100) at 90 degrees becomes (0, 100) here and (100, 0) after the turn by -90.
        const double dx = values[i].x, dy = angleGrading ? -static_cast<double>(values[i].y) : values[i].y;
        d[i] = CPoint(RoundClamp(dx * k - dy * s), RoundClamp(dx * s + dy * k));
    }
    // The sum is formed in doubles, so adding two distant int coordinates does not overflow before
    // it is rounded.
    auto plus = [](CPoint a, CPoint b, int sign) {
        return CPoint(RoundClamp(static_cast<double>(a.x) + sign * static_cast<double>(b.x)),
                      RoundClamp(static_cast<double>(a.y) + sign * static_cast<double>(b.y)));
    };
    std::vector<CPoint>& w = *positions;
    if (mode == GRADE_SMALL_TO_LARGE) {
        // Each size is measured from the next larger one; the group base stays.
        for (int g = 0; g < groups.Groups(); ++g) {
            // Both loops walk outwards from the group base, so the neighbour they build on already
            // has its new position.
            const int f = groups.first[static_cast<std::size_t>(g)], gb = groups.GroupBase(g);
            const int c = groups.count[static_cast<std::size_t>(g)];
            // d[i] is this size minus the next larger one, so it is added to the larger one's
            // position.
            for (int i = gb - 1; i >= f; --i) w[static_cast<std::size_t>(i)] = plus(w[static_cast<std::size_t>(i + 1)], d[static_cast<std::size_t>(i)], 1);
            // Above the base the difference belongs to the smaller neighbour and is subtracted:
            // from 100 with a difference of -5 the next size lands on 105. The value of the
            // group's last size is never read.
            for (int i = gb + 1; i < f + c; ++i) w[static_cast<std::size_t>(i)] = plus(w[static_cast<std::size_t>(i - 1)], d[static_cast<std::size_t>(i - 1)], -1);
        }
        return true;
    }
    // Every other size follows its reference, which leads to the base size:
    // resolve in passes until every size is placed.
    const std::vector<int> from = GradeReferences(groups, mode);
    std::vector<char> placed(n, 0);
    // Sizes without a reference are the anchors: they count as placed from the start and keep the
    // positions passed in.
    for (std::size_t i = 0; i < n; ++i) placed[i] = from[i] < 0;
    // A size can only be placed after its reference. In a chain 0 to 1 to 2 with 2 as the anchor,
    // the first pass places 1 and the second places 0. Each useful pass places at least one size,
    // so n passes are enough.
    for (std::size_t pass = 0; pass < n; ++pass) {
        bool moved = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (placed[i] || !placed[static_cast<std::size_t>(from[i])]) continue;
            w[i] = plus(w[static_cast<std::size_t>(from[i])], d[i], 1);
            placed[i] = 1;
            moved = true;
        }
        if (!moved) break;
    }
    return true;
}

bool ApplyGradeValues(CGDPPoint* point, const CGStyle& style, int mode, int angleGrading, double angleDegrees,
                      const std::vector<CPoint>& values) {
    if (!point || point->GetPosCount() < style.GetSizeCount()) return false;
    const CGPattern* piece = point->GetOwnerPattern();
    std::vector<CPoint> w = WorkPositions(point, style);
    const std::vector<CPoint> before = w;
    // The new positions are worked out on a copy, so a failure here leaves the point, its angle
    // included, unchanged.
    if (!GradePositionsFromValues(values, style, mode, angleGrading, angleDegrees, &w)) return false;
    // The angle is stored with the point, where SameGradeOffsets reads it back.
    if (angleGrading) point->SetAttrValue(angleDegrees);
    for (std::size_t i = 0; i < w.size(); ++i) {
        // A size that did not move is skipped, so it keeps its stored position exactly instead of
        // going through the placement and back.
        if (w[i] == before[i]) continue;
        const CPoint p = piece ? WorkToPatternPoint(piece, w[i].x, w[i].y) : w[i];
        point->SetPos(static_cast<int>(i), p.x, p.y);
    }
    return true;
}

bool ComputeGradeValues(const CGDPPoint* point, const CGStyle& style, int mode, int angleGrading, double angleDegrees,
                        std::vector<CPoint>* values) {
    values->clear();
    if (!point) return false;
    const std::vector<CPoint> w = WorkPositions(point, style);
    *values = GradeValuesFromPositions(w, style, mode, angleGrading, angleDegrees);
    return values->size() == w.size();
}

std::string GradeValueText(int value, const CSizeUnits& units) {
    const std::string text = SizeLengthText(value, units);
    // A tiny negative length can round to a zero with a minus sign. The comparison covers texts of
    // up to three decimals.
    if (text == "-0" || text == "-0.0" || text == "-0.00" || text == "-0.000") return "0";
    return text;
}

std::vector<std::pair<std::string, std::string>> GradeValueTexts(const std::vector<CPoint>& values, int mode,
                                                                  int angleGrading, const CSizeUnits& units) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (CPoint v : values) {
        // The 64-bit type lets INT_MIN be negated. Example: the internal value (5, -3) without
        // angle grading shows as 5 and 3, and in mode 2 as -5 and -3.
        long long x = v.x, y = angleGrading ? v.y : -static_cast<long long>(v.y);
        if (mode == GRADE_SMALL_TO_LARGE) x = -x, y = -y;
        auto fit = [](long long n) { return static_cast<int>(std::clamp<long long>(n, INT_MIN + 1, INT_MAX)); };
        texts.emplace_back(GradeValueText(fit(x), units), GradeValueText(fit(y), units));
    }
    return texts;
}

std::vector<std::string> GradeSizeLabels(const CGStyle& style, int mode, int byGradeType) {
    std::vector<std::string> labels;
    for (int i = 0; i < style.GetSizeCount(); ++i) labels.push_back(style.GetSize(i)->GetName());
    const CBarGroups groups(style);
    // Without usable groups there are no references to name, so the plain size names are returned.
    if (!byGradeType || !groups.Valid()) return labels;
    const std::vector<int> from = GradeReferences(groups, mode);
    // The joined texts go into a copy so that labels keeps the bare names. Written in place, "M -
    // S" could turn up inside the next label as "L - M - S".
    std::vector<std::string> out = labels;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (from[i] >= 0) out[i] = labels[i] + " - " + labels[static_cast<std::size_t>(from[i])];
    return out;
}

bool IsEditableGradeLine(const CGStyle& style, int mode, int group, int line) {
    if (group < 0 || group >= style.GetGroupCount() || line < 0) return false;
    const int count = style.GetSizeCountInGroup(group);
    if (mode == GRADE_SMALL_TO_LARGE) return line < count - 1;
    // Here line is the position within the group. The style's base size is the one refused; the
    // bases of the other groups take input.
    return line < count && !(group == style.GetBaseSizeGroup() && line == style.GetGroupBaseOffset(group));
}

void SetEqualSteps(std::vector<CPoint>* values, const CGStyle& style, int mode, int group, int line, int component,
                   CPoint typed, int allGroups, const CGradeStepSigns& signs) {
    const int n = style.GetSizeCount();
    if (!values || static_cast<int>(values->size()) != n || !IsEditableGradeLine(style, mode, group, line)) return;
    std::vector<CPoint>& v = *values;
    const int baseGroup = style.GetBaseSizeGroup();
    const int offset = style.GetGroupBaseOffset(group);
    const CPoint current = v[static_cast<std::size_t>(style.GetGroupFirstSize(group) + line)];
    // A component that was not chosen takes the reference line's current value, so that signs gets
    // a complete step. put leaves that component unwritten.
    double r = component == 2 ? current.x : typed.x;
    double e = component == 1 ? current.y : typed.y;
    const bool groupBase = line == offset;
    if (mode == GRADE_ABSOLUTE_MODE) {
        const int covered = groupBase ? std::abs(group - baseGroup) : std::abs(line - offset);
        if (covered == 0) return;
        r = RoundClamp(r / covered);
        e = RoundClamp(e / covered);
    }
    // The callback sees the rounded single step, after the division for absolute mode, and its
    // result replaces the turning of the sign.
    if (signs) {
        const CPoint chosen = signs(CPoint(RoundClamp(r), RoundClamp(e)));
        r = chosen.x;
        e = chosen.y;
    } else if (mode != GRADE_SMALL_TO_LARGE && ((groupBase && group > baseGroup) || (!groupBase && line > offset))) {
        // A reference above its own reference size: its step turned to the one below.
        if (component != 2) r = -r;
        if (component != 1) e = -e;
    }
    // Writes k steps to one size. Component 1 touches X only, 2 touches Y only and 4 both, which
    // is why each test excludes the opposite axis.
    const auto put = [&](int size, double k) {
        CPoint& p = v[static_cast<std::size_t>(size)];
        if (component != 2) p.x = RoundClamp(r * k);
        if (component != 1) p.y = RoundClamp(e * k);
    };
    const bool absolute = mode == GRADE_ABSOLUTE_MODE;
    // A group base stands for the distance between groups, so just the bases of the other groups
    // change, whatever allGroups says. k counts the groups away from the base group; relative mode
    // uses a single step for each instead of the multiple.
    if (mode != GRADE_SMALL_TO_LARGE && groupBase) {
        for (int g = baseGroup - 1, k = 1; g >= 0; --g, ++k)
            put(style.GetGroupFirstSize(g) + style.GetGroupBaseOffset(g), absolute ? k : 1);
        for (int g = baseGroup + 1, k = 1; g < style.GetGroupCount(); ++g, ++k)
            put(style.GetGroupFirstSize(g) + style.GetGroupBaseOffset(g), absolute ? -k : -1);
        return;
    }
    for (int g = 0; g < style.GetGroupCount(); ++g) {
        if (!allGroups && g != group) continue;
        const int first = style.GetGroupFirstSize(g), count = style.GetSizeCountInGroup(g);
        if (mode == GRADE_SMALL_TO_LARGE) {
            for (int p = 0; p + 1 < count; ++p) put(first + p, 1);
            // The group's last size has no larger one to be measured from, so its value is cleared
            // in both components, even when one was chosen.
            if (count > 0) v[static_cast<std::size_t>(first + count - 1)] = CPoint(0, 0);
            continue;
        }
        const int o = style.GetGroupBaseOffset(g);
        // The loops start beside the group's base, which keeps its value. Sizes below it get
        // positive multiples of the step and sizes above it negative ones.
        for (int p = o - 1, k = 1; p >= 0; --p, ++k) put(first + p, absolute ? k : 1);
        for (int p = o + 1, k = 1; p < count; ++p, ++k) put(first + p, absolute ? -k : -1);
    }
}

COLORREF GradeValueCellColor(const CGStyle& style, int mode, int size) {
    const int groups = style.GetGroupCount();
    for (int g = 0; g < groups; ++g) {
        const int line = size - style.GetGroupFirstSize(g);
        if (line < 0 || line >= style.GetSizeCountInGroup(g)) continue;
        if (!IsEditableGradeLine(style, mode, g, line)) return kGradeCellGrey;
        return mode != GRADE_SMALL_TO_LARGE && line == style.GetGroupBaseOffset(g) ? kGradeCellGroupBase
                                                                                   : kGradeCellPlain;
    }
    // A size that lies in none of the groups takes no input either.
    return kGradeCellGrey;
}

bool SameGradeOffsets(const std::vector<const CGDPPoint*>& points, const CGStyle& style, int angleGrading) {
    if (points.size() < 2) return true;
    const int base = style.GetBaseSizeIndex();
    if (base < 0 || base >= style.GetSizeCount()) return true;
    const auto offsets = [&](const CGDPPoint* point) {
        std::vector<CPoint> w = WorkPositions(point, style);
        // This has to be a copy: the loop overwrites w, the base entry included, and later sizes
        // still need the original base position.
        const CPoint b = w[static_cast<std::size_t>(base)];
        // Each point is turned by its own stored angle, so points graded along different axes can
        // still compare as equal.
        const double radians = point->GetAttrValue() * kPi / 180;
        for (CPoint& p : w) {
            if (angleGrading) RotatePointInPlace(p, b, std::sin(radians), std::cos(radians));
            p = CPoint(RoundClamp(static_cast<double>(p.x) - b.x), RoundClamp(static_cast<double>(p.y) - b.y));
        }
        return w;
    };
    // The tolerance is in the style's units: at 100 units per mm it would be 10.
    const double tolerance = style.GetUnitsPerMM() * 0.1;
    const std::vector<CPoint> first = offsets(points.front());
    for (std::size_t k = 1; k < points.size(); ++k) {
        const std::vector<CPoint> other = offsets(points[k]);
        for (std::size_t i = 0; i < first.size(); ++i)
            if (std::abs(static_cast<double>(first[i].x) - other[i].x) > tolerance ||
                std::abs(static_cast<double>(first[i].y) - other[i].y) > tolerance)
                return false;
    }
    return true;
}

void KeepTypedMagnitudes(std::vector<CPoint>* values, const std::vector<CPoint>& typed, const CGStyle& style,
                         bool groupBaseReference, int component) {
    const std::size_t n = static_cast<std::size_t>(style.GetSizeCount());
    if (!values || values->size() != n || typed.size() != n) return;
    // The sign comes from the present value and the size from the typed one: -12 with a typed 20
    // gives -20. A present zero counts as positive.
    const auto signed_ = [](int sign, int magnitude) {
        // The magnitude of INT_MIN does not fit an int, so INT_MAX stands in for it.
        const int m = magnitude == INT_MIN ? INT_MAX : std::abs(magnitude);
        return sign < 0 ? -m : m;
    };
    const auto keep = [&](int size) {
        CPoint& v = (*values)[static_cast<std::size_t>(size)];
        const CPoint t = typed[static_cast<std::size_t>(size)];
        if (component != 2) v.x = signed_(v.x, t.x);
        if (component != 1) v.y = signed_(v.y, t.y);
    };
    for (int g = 0; g < style.GetGroupCount(); ++g) {
        const int first = style.GetGroupFirstSize(g), offset = style.GetGroupBaseOffset(g);
        if (groupBaseReference) {
            // The base group is left out, since its base is not measured from another group.
            if (g != style.GetBaseSizeGroup()) keep(first + offset);
            continue;
        }
        // Any other line stands for the sizes beside the group bases, in every group, so the bases
        // keep their values.
        for (int p = 0; p < style.GetSizeCountInGroup(g); ++p)
            if (p != offset) keep(first + p);
    }
}
