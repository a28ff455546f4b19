// Whole-piece passes of CGPattern: area and perimeter, the automatic grain
// line, change marking, the used and dependant passes, blank texts and the
// cut-line sides.
#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/kinds/GPatternText.h"
#include "model/elements/GStyle.h"

#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {
constexpr double kGrainHalfLengthMM = 100.0;  // the probe line's reach either side of the centre
constexpr double kGrainMinLengthMM = 10.0;

// The two outlines of a border kind in a size with their areas: a border's
// unfolded about the symmetry axis, an inner border's as drawn; each is the
// line and the cut line (the seam-line partner's when there is one).
std::pair<double, double> OutlineAreas(CGPPrimitive* p, int size, CPointList* line, CPointList* seam) {
    line->RemoveAll();
    seam->RemoveAll();
    if (auto* border = dynamic_cast<CGBorder*>(p)) {
        border->GetOutlines(size, line, seam);
    } else if (auto* inner = dynamic_cast<CGInnerBorder*>(p)) {
        inner->GetOutlines(size, line, seam, 0);
    } else if (auto* curve = dynamic_cast<CGPCurve*>(p)) {
        curve->GetPolyline(size, line);
        curve->GetSeamPolyline(size, seam);
    }
    return {std::fabs(PolygonArea(*line)), std::fabs(PolygonArea(*seam))};
}

double Perimeter(const CPointList& outline) {
    double exact = 0.0;
    PolygonPerimeterEx(outline, exact);
    return exact;
}
}  // namespace

// ---- measures --------------------------------------------------------------------------

double CGPattern::GetArea(int size, int cut) {
    if (!ValidSize(size)) return 0.0;
    double result = 0.0;
    CGPPrimitive* found = nullptr;
    CPointList line, seam;
    if (FindInSize(size, PK_BORDER, &found)) {
        const auto [a, b] = OutlineAreas(found, size, &line, &seam);
        result = cut ? std::max(a, b) : std::min(a, b);
    }
    const double factor = HasSymmetryAxis() ? 2.0 : 1.0;
    for (CGPPrimitive* p : SizeList(size)) {
        if (p->GetKind() != PK_INNER_BORDER) continue;
        const auto [a, b] = OutlineAreas(p, size, &line, &seam);
        result -= factor * (cut ? std::min(a, b) : std::max(a, b));
    }
    return result;
}

double CGPattern::GetPerimeter(int size, int cut) {
    if (!ValidSize(size)) return 0.0;
    double result = 0.0;
    CGPPrimitive* found = nullptr;
    CPointList line, seam;
    if (FindInSize(size, PK_BORDER, &found)) {
        const auto [a, b] = OutlineAreas(found, size, &line, &seam);
        result = Perimeter(((a >= b) == (cut != 0)) ? line : seam);
    }
    const double factor = HasSymmetryAxis() ? 2.0 : 1.0;
    for (CGPPrimitive* p : SizeList(size)) {
        if (p->GetKind() != PK_INNER_BORDER) continue;
        const auto [a, b] = OutlineAreas(p, size, &line, &seam);
        // The cut takes the smaller inner outline, the net the larger.
        result += factor * Perimeter(((a <= b) == (cut != 0)) ? line : seam);
    }
    return result;
}

// ---- grain line ------------------------------------------------------------------------

void CGPattern::CreateGrainline(double angle, double fraction, int onlySize) {
    const int u = m_pStyle ? m_pStyle->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
    CGGrainLine* made = nullptr;
    for (int s = 0; s < GetSizeListCount(); ++s) {
        if (onlySize >= 0 && s != onlySize) continue;
        CGPPrimitive* found = nullptr;
        if (!FindInSize(s, PK_BORDER, &found)) continue;
        auto* border = dynamic_cast<CGPCurve*>(found);
        if (!border) continue;
        CPointList poly;
        border->GetPolyline(s, &poly);
        if (poly.IsEmpty()) continue;
        if (poly.GetTail() != poly.GetHead()) poly.AddTail(poly.GetHead());
        const CRect box = PointListExtent(poly);
        const CPoint c((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        const double h = kGrainHalfLengthMM * u;
        const CPoint a(c.x + RoundClamp(std::cos(angle) * h), c.y + RoundClamp(std::sin(angle) * h));
        const CPoint b(c.x + RoundClamp(std::cos(angle + kPi) * h), c.y + RoundClamp(std::sin(angle + kPi) * h));
        CPointList crossings;
        IntersectLine2PPolyline(b.x, b.y, a.x, a.y, poly, crossings);
        if (crossings.IsEmpty()) continue;
        CPoint e1 = crossings.GetHead(), e2 = crossings.GetHead();
        for (const CPoint& p : crossings) {
            if (a.x == b.x) {
                if (p.y < e1.y) e1 = p;
                if (p.y > e2.y) e2 = p;
            } else {
                if (p.x < e1.x) e1 = p;
                if (p.x > e2.x) e2 = p;
            }
        }
        double extent = 0.0;
        PointDistanceEx(e1, e2, extent);
        if (kGrainMinLengthMM * u / fraction > extent) extent = kGrainMinLengthMM * u / fraction;
        const CPoint m(RoundClamp((e1.x + e2.x) / 2.0), RoundClamp((e1.y + e2.y) / 2.0));
        const double dx = a.x - b.x, dy = a.y - b.y, dl = std::sqrt(dx * dx + dy * dy);
        const CPoint off(RoundClamp(fraction * extent / 2 / dl * dx), RoundClamp(fraction * extent / 2 / dl * dy));
        const CPoint p1(m.x - off.x, m.y - off.y), p2(m.x + off.x, m.y + off.y);

        CGPPrimitive* own = nullptr;
        FindInSize(s, PK_GRAIN_LINE, &own);
        CGDPPoint *start = nullptr, *end = nullptr;
        if (made) {
            made->GetEnds(&start, &end);
            if (own && own != made) DeletePrimitive(s, own);
            if (!IsInSize(s, made)) AddToSize(s, made);
        } else if (own) {
            made = static_cast<CGGrainLine*>(own);
            made->GetEnds(&start, &end);
        } else {
            start = new CGDPPoint(this, 0xFFFFFF, 0);
            end = new CGDPPoint(this, 0xFFFFFF, 0);
            AddCtrlPoint(start);
            AddCtrlPoint(end);
            made = new CGGrainLine(this, start, end);
            AddPrimitive(made);
            AddToSize(s, made);
        }
        if (start) start->SetPos(s, p1.x, p1.y);
        if (end) end->SetPos(s, p2.x, p2.y);
    }
    if (made) made->SetModified(-1);
}

void CGPattern::CreateGrainlineAlong(int x1, int y1, int x2, int y2, double fraction) {
    CreateGrainline(GetLineAngle(CPoint(x1, y1), CPoint(x2, y2)), fraction);
}

// ---- marking and the element passes ----------------------------------------------------

void CGPattern::MarkSizeChanged(int size) {
    if (!ValidSize(size)) return;
    for (CGDPPrimitive* element : m_elements) element->MarkChanged(size);
    for (CGPPrimitive* p : SizeList(size)) p->Rebuild(size);
}

void CGPattern::MarkChanged(int size) {
    if (m_pStyle) m_pStyle->NoteChange();
    for (CGDPPrimitive* element : m_elements) element->MarkChanged(size);
    for (int s = 0; s < GetSizeListCount(); ++s) {
        if (size != -1 && s != size) continue;
        for (CGPPrimitive* p : SizeList(s)) p->SetModified(s);
    }
}

void CGPattern::RelinkPrimitives() {
    for (CGPPrimitive* p : m_primitives) p->MarkElementsUsed();
    for (CGDPPoint* p : {m_pAlignA, m_pAlignB, m_pRef1, m_pRef2, m_pAxisA, m_pAxisB})
        if (p) p->SetUsed(1);
}

void CGPattern::RecomputePrimitives() {
    for (CGPPrimitive* p : m_primitives) p->RegisterWithElements();
}

void CGPattern::EnsureHelpers() {
    for (CGDPPrimitive* element : m_elements) element->AfterLoad();
    // Only pleats make helpers (CGPleat::EnsureHelpers); the others are not
    // walked through again in a large piece without pleats.
    if (!(m_loadedKinds & (PK_PLEAT | PK_SEAM_LINE_PLEAT))) return;
    for (POSITION pos = m_primitives.GetHeadPosition(); pos;) m_primitives.GetNext(pos)->EnsureHelpers();
}

// A text with nothing but line breaks in every size goes from every size.
// The blank texts go together, each list walked once whatever their number:
// a text takes nothing with it (no item sits on a text), so deleting them one
// by one would only walk every list, and clean up the elements, once per text.
void CGPattern::DeleteBlankTexts() {
    if (!(m_loadedKinds & PK_TEXT)) return;
    std::unordered_set<const CGPPrimitive*> doomed;
    for (CGPPrimitive* p : m_primitives) {
        auto* text = p->GetKind() == PK_TEXT ? dynamic_cast<CGPatternText*>(p) : nullptr;
        if (text && text->IsBlank()) doomed.insert(p);
    }
    if (doomed.empty()) return;
    for (CPrimitiveRefList& list : m_sizeLists) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            POSITION here = pos;
            if (doomed.count(list.GetNext(pos))) RemoveListedAt(list, here);
        }
    }
    std::vector<CGPPrimitive*> gone;
    gone.reserve(doomed.size());
    for (POSITION pos = m_primitives.GetHeadPosition(); pos;) {
        POSITION here = pos;
        CGPPrimitive* p = m_primitives.GetNext(pos);
        if (!doomed.count(p)) continue;
        gone.push_back(p);
        DeletePrimitiveAt(here);
    }
    CleanUpElements();
    // Only the addresses are compared from here on.
    for (CGPPrimitive* p : gone) ReplacePrimitiveRefs(p, nullptr);
}

// Which side of each outline its cut line lies on decides what the plot and
// the reduced record take as the cut line; edits may have turned it.
void CGPattern::RefreshSeamSides() {
    for (CGPPrimitive* p : m_primitives)
        if (p->GetKind() & PK_MASK_BORDERS_AND_SEAMS)
            if (auto* curve = dynamic_cast<CGPCurve*>(p)) curve->SetSeamSideFlags();
}
