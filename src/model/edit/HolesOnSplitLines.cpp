// Hole rows carried over onto the parts of a cut line.
#include "model/edit/HolesOnSplitLines.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/piece/GPattern.h"

#include <algorithm>
#include <cstdlib>

namespace {

int ScaleOf(const CGPPrimitive* row) {
    const CGPattern* piece = row->GetPattern();
    return piece && piece->GetStyle() ? piece->GetStyle()->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

int SizeCountOf(const CGPPrimitive* row) {
    const CGPattern* piece = row->GetPattern();
    return piece && piece->GetStyle() ? piece->GetStyle()->GetSizeCount() : 0;
}

CGDPPoint* EndPoint(const CGDPLine* line, bool first) {
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.IsEmpty()) return nullptr;
    return (first ? nodes.GetHead() : nodes.GetTail())->m_pPoint;
}


// The thinning step: a drill row keeps every (group - 1)-th hole, a
// buttonhole row every group-th.
int ThinningStep(const CGHoleRow* row) {
    const int group = row->GetGroupSize();
    if (dynamic_cast<const CGDrillHole*>(row)) return group != 0 ? group - 1 : 0;
    return group;
}

void MeasureSize(CGHoleRow* source, const std::vector<CGDPLine*>& lines, int size, CHoleSplitMeasure* out) {
    const int scale = ScaleOf(source);
    CPointList sourcePoly;
    if (auto* anchor = dynamic_cast<CGDPLine*>(source->GetAnchor())) anchor->BuildSizePolyline(size, &sourcePoly);
    const std::vector<CPoint> holes = HolePositions(source, size);
    const int step = ThinningStep(source);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CPointList poly;
        lines[i]->BuildSizePolyline(size, &poly);
        int count = 0, start = 0, end = 0;
        if (!poly.IsEmpty()) {
            const CPoint p = poly.GetHead(), q = poly.GetTail();
            CPointList part;
            if (!sourcePoly.IsEmpty() && ExtractOpenPart(scale, sourcePoly, p.x, p.y, q.x, q.y, part) && !part.IsEmpty())
                poly.Swap(part);
            std::vector<CPoint> kept;
            FilterPointsOnPolyline(scale, poly, holes, &kept);
            SortPointsAlongPolyline(scale, poly, &kept);
            if (step > 1) ThinOutPoints(&kept, step);
            const int length = PolylineLength(poly);
            const CPoint first = poly.GetHead(), last = poly.GetTail();
            auto along = [&](CPoint a, CPoint b) { return PolylineLengthBetween(scale, a.x, a.y, b.x, b.y, poly); };
            count = static_cast<int>(kept.size());
            if (count == 1) {
                start = FoldDistance(along(first, kept.front()), length);
                if (start == length) --start;
            } else if (count > 1) {
                start = FoldDistance(along(first, kept.front()), length);
                end = FoldDistance(along(kept.back(), last), length);
            }
        }
        out->counts[i][std::size_t(size)] = count;
        out->starts[i][std::size_t(size)] = start;
        out->ends[i][std::size_t(size)] = end;
    }
}

template <class TRow>
void SplitRow(TRow* source, const std::vector<CGDPLine*>& lines, std::vector<CGPPrimitive*>* out,
              void (*copyExtra)(const TRow*, TRow*)) {
    if (!source || lines.empty()) return;
    CGPattern* piece = source->GetPattern();
    if (!piece) return;
    CHoleRowParams params;
    source->GetParams(&params);
    const int sizes = SizeCountOf(source);
    if (sizes <= 0) return;
    std::vector<int> inSizes;
    for (int s = 0; s < sizes; ++s)
        if (piece->IsInSize(s, source)) inSizes.push_back(s);
    auto* anchor = dynamic_cast<CGDPLine*>(params.anchor);
    const bool firstAtStart = anchor && params.startPoint && params.startPoint == EndPoint(anchor, true);
    CHoleSplitMeasure measure;
    MeasureHolesOnPieces(source, lines, &measure);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        if (*std::max_element(measure.counts[j].begin(), measure.counts[j].end()) <= 0) continue;
        CHoleRowParams row = params;
        row.anchor = lines[j];
        row.counts = measure.counts[j];
        CGDPPoint* head = EndPoint(lines[j], true);
        CGDPPoint* tail = EndPoint(lines[j], false);
        if (firstAtStart) {
            row.startPoint = head;
            row.direction = 1;
            row.firstDistances = measure.starts[j];
            row.lastDistances = measure.ends[j];
            row.endPoint = tail;
        } else {
            row.endPoint = head;
            row.direction = 0;
            row.lastDistances = measure.starts[j];
            row.firstDistances = measure.ends[j];
            row.startPoint = tail;
        }
        // Inner cut ends show their holes; the outer ends keep the source's choice.
        const bool firstPart = j == 0, lastPart = j + 1 == lines.size() && j != 0;
        row.showFirst = firstPart ? params.showFirst : 1;
        row.showLast = lastPart ? params.showLast : 1;
        auto* copy = new TRow(piece);
        copy->SetAttributes(source->GetAttributes());
        copy->SetParams(row);
        if (copyExtra) copyExtra(source, copy);
        copy->RegisterWithElements();
        piece->AddPrimitive(copy);
        for (int s : inSizes) piece->AddToSize(s, copy);
        out->push_back(copy);
    }
}

}  // namespace

std::vector<CPoint> HolePositions(CGHoleRow* row, int size) {
    std::vector<CPoint> out;
    if (auto* drill = dynamic_cast<CGDrillHole*>(row)) {
        CGDrillAttr attributes;
        CPoint at;
        for (int i = 0; drill->GetHole(size, i, &at, &attributes); ++i) out.push_back(at);
    } else if (auto* button = dynamic_cast<CGButtonHole*>(row)) {
        CGButtonHoleAttrList holes;
        button->GetHoles(size, &holes);
        for (const CGButtonHoleAttr& hole : holes) out.push_back(hole.GetPosition());
    }
    return out;
}

void ThinOutPoints(std::vector<CPoint>* points, int step) {
    const std::size_t n = points->size();
    if (n == 0 || step <= 1) return;
    const std::size_t k = static_cast<std::size_t>(step), half = k / 2;
    if (k >= n) {
        points->resize(1);
        return;
    }
    std::vector<CPoint> kept;
    std::size_t at = 0;
    while (n - at > k) {
        at += k;
        kept.push_back(n - at > half ? (*points)[at - k] : (*points)[at - 1]);
    }
    if (n - at > half) kept.push_back(points->back());
    points->swap(kept);
}

void SortPointsAlongPolyline(int scale, const CPointList& poly, std::vector<CPoint>* points) {
    if (poly.IsEmpty()) return;
    const CPoint first = poly.GetHead();
    std::vector<std::pair<int, CPoint>> keyed;
    for (CPoint p : *points) keyed.emplace_back(PolylineLengthBetween(scale, first.x, first.y, p.x, p.y, poly), p);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) (*points)[i] = keyed[i].second;
}

void FilterPointsOnPolyline(int scale, const CPointList& poly, const std::vector<CPoint>& points,
                            std::vector<CPoint>* out) {
    out->clear();
    if (poly.IsEmpty()) return;
    const CPoint a = poly.GetHead(), b = poly.GetTail();
    for (CPoint p : points) {
        CPointList work;
        if (IsPointOnOpenPart(scale, p.x, p.y, a.x, a.y, b.x, b.y, poly, work)) out->push_back(p);
    }
}

int FoldDistance(int d, int length) {
    if (length <= 0) return 0;
    if (d <= length / 2) return d;
    // Folding back and forth by the length ends at the remainder's nearer end.
    const long long r = std::llabs(static_cast<long long>(d) - length) % length;
    return static_cast<int>(r <= length / 2 ? r : length - r);
}

void MeasureHolesOnPieces(CGHoleRow* source, const std::vector<CGDPLine*>& lines, CHoleSplitMeasure* out) {
    const int sizes = source ? SizeCountOf(source) : 0;
    const std::vector<std::vector<int>> zero(lines.size(), std::vector<int>(std::size_t(sizes), 0));
    out->counts = out->starts = out->ends = zero;
    for (int s = 0; s < sizes; ++s) MeasureSize(source, lines, s, out);
}

void SplitDrillHoleOverLines(CGDrillHole* source, const std::vector<CGDPLine*>& lines,
                             std::vector<CGPPrimitive*>* out) {
    SplitRow<CGDrillHole>(source, lines, out, nullptr);
}

void SplitButtonHoleOverLines(CGButtonHole* source, const std::vector<CGDPLine*>& lines,
                              std::vector<CGPPrimitive*>* out) {
    SplitRow<CGButtonHole>(source, lines, out,
                           [](const CGButtonHole* from, CGButtonHole* to) { to->SetExtraValue(from->GetExtraValue()); });
}
