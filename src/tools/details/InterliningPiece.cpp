// The pieces the interlining tool makes: the offset of a run of border
// segments, the offset piece of a closed run (the fold line and its label on
// the source), and the strip along an open run with its hatching.
#include "tools/details/Interlining.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPatternText.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "model/CurrentUnits.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/SegmentRefs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr UINT IDS_INTERLINING_LABEL = 22006;
constexpr double kGrainFraction = 0.618;
constexpr double kPi = 3.14159265359;

CPoint FirstOf(const CPointList& p) { return p.GetHead(); }
CPoint LastOf(const CPointList& p) { return p.GetTail(); }
CPoint SecondOf(const CPointList& p) { return p.GetAt(p.FindIndex(1)); }
CPoint BeforeLastOf(const CPointList& p) { return p.GetAt(p.FindIndex(p.GetCount() - 2)); }

CPoint MidOf(CPoint a, CPoint b) {
    CPoint m;
    Midpoint(a.x, a.y, b.x, b.y, m);
    return m;
}

// Joins two neighbouring offsets: without a crossing both are extended to
// where their end edges meet; crossing, each is cut at the crossing.
void JoinOffsets(int u, CPointList& i, CPointList& j) {
    CPointList hits;
    IntersectPolylines(i, j, hits);
    if (hits.IsEmpty()) {
        CPoint joint;
        const CPoint a = BeforeLastOf(i), b = LastOf(i), c = FirstOf(j), d = SecondOf(j);
        if (AreParallel(a, b, c, d)) joint = MidOf(b, c);
        else IntersectLinesRef(a, b, c, d, joint);
        i.SetAt(i.GetTailPosition(), joint);
        j.SetAt(j.GetHeadPosition(), joint);
        return;
    }
    // A part cut down to fewer than two points is emptied.
    for (const CPoint& x : hits) {
        CPointList cut;
        if (i.GetCount() >= 2) {
            PolylineStartToPoint(u, i, x.x, x.y, cut);
            RemoveDuplicatePointsOpen(cut);
            i = cut.GetCount() >= 2 ? cut : CPointList();
        }
        if (j.GetCount() >= 2) {
            PolylinePointToEnd(u, j, x.x, x.y, cut);
            RemoveDuplicatePointsOpen(cut);
            j = cut.GetCount() >= 2 ? cut : CPointList();
        }
    }
    if (i.GetCount() >= 2 && j.GetCount() >= 2) {
        const CPoint m = MidOf(LastOf(i), FirstOf(j));
        i.SetAt(i.GetTailPosition(), m);
        j.SetAt(j.GetHeadPosition(), m);
    }
}

bool WithinTenthMM(CPoint a, CPoint b, int u) { return ExactDistance(a, b) < 0.1 * u; }

// How the source's control points come into the new piece. An offset piece
// is a new outline of its own: its points take the drawing colour and its
// seam records keep their links. A strip carries the source's own stretch of
// outline: its points keep the source's colour, and its seam records are
// linked to nothing, since the source's partner seam belongs to the source.
enum class CCopyKind { Offset, Strip };

// The design point of the list standing where the source point stands in
// every size of the run, else a new one of the piece there; shared corners of
// neighbouring segments thus become one point.
CGDPPoint* FindOrAddPoint(const std::vector<int>& sizes, CGPattern* piece, std::vector<CGDPPoint*>& made,
                          const CGDPPoint* source, int u, CCopyKind kind) {
    if (!source || sizes.empty() || !piece) return nullptr;
    for (CGDPPoint* p : made) {
        bool same = true;
        for (int s : sizes) same = same && ExactDistance(p->GetPos(s), source->GetPos(s)) <= 0.1 * u;
        if (same) return p;
    }
    const COLORREF colour = kind == CCopyKind::Strip ? source->GetColor() : g_LineColor;
    auto* point = new CGDPPoint(piece, colour, source->IsVisible());
    for (int s = 0; s < source->GetPosCount(); ++s) {
        const CPoint at = source->GetPos(s);
        point->SetPos(s, at.x, at.y);
    }
    piece->AddCtrlPoint(point);
    made.push_back(point);
    return point;
}

std::vector<CGPCtrlPoint*> CopyCtrlPoints(const std::vector<int>& sizes, CGBorder* border,
                                          std::vector<CGDPPoint*>& made, const std::vector<CGPCtrlPoint*>& source,
                                          int u, CCopyKind kind) {
    std::vector<CGPCtrlPoint*> out;
    if (!border || source.size() < 2) return out;
    for (const CGPCtrlPoint* from : source) {
        auto* cp = new CGPCtrlPoint(border);
        cp->m_nType = from->m_nType;
        cp->m_pPoint = FindOrAddPoint(sizes, border->GetPattern(), made, from->m_pPoint, u, kind);
        cp->m_pStartTangent = FindOrAddPoint(sizes, border->GetPattern(), made, from->m_pStartTangent, u, kind);
        cp->m_pEndTangent = FindOrAddPoint(sizes, border->GetPattern(), made, from->m_pEndTangent, u, kind);
        cp->m_bGrading = from->m_bGrading;
        cp->m_nFlagA = from->m_nFlagA;
        cp->m_nFlagB = from->m_nFlagB;
        if (const CGSeamAllowance* seam = from->m_pSeam)
            cp->m_pSeam = new CGSeamAllowance(cp, seam->m_nWidthBefore, seam->m_nWidthAfter, seam->m_nCornerType,
                                              seam->m_nExtension, kind == CCopyKind::Strip ? nullptr : seam->m_pLink);
        out.push_back(cp);
    }
    return out;
}

// Removes one of each pair of neighbours closer than 0.1 mm in the size
// (not wrapping), keeping the one that shapes the outline more.
void RemoveCoincidentCtrlPoints(int size, std::vector<CGPCtrlPoint*>& list, int u, bool remove) {
    if (list.size() <= 3) return;
    auto hasTangent = [](const CGPCtrlPoint* p) { return p->m_pStartTangent || p->m_pEndTangent; };
    for (bool removed = true; removed && list.size() > 1;) {
        removed = false;
        for (std::size_t k = 1; k < list.size(); ++k) {
            CGPCtrlPoint* prev = list[k - 1];
            CGPCtrlPoint* cur = list[k];
            if (!WithinTenthMM(prev->m_pPoint->GetPos(size), cur->m_pPoint->GetPos(size), u)) continue;
            bool dropCurrent = true;
            if (hasTangent(prev)) dropCurrent = true;
            else if (hasTangent(cur)) dropCurrent = false;
            else if (!prev->m_pSeam && cur->m_pSeam) dropCurrent = false;
            else if (!cur->m_pSeam && prev->m_pSeam) dropCurrent = true;
            else if (prev->m_pSeam && prev->m_pSeam->m_nCornerType == 1) dropCurrent = false;
            else if (cur->m_pSeam && cur->m_pSeam->m_nCornerType == 1) dropCurrent = true;
            else if (prev->m_nType & (CPT_STRAIGHT | CPT_ARC)) dropCurrent = true;
            else if (cur->m_nType & (CPT_STRAIGHT | CPT_ARC)) dropCurrent = false;
            const std::size_t at = dropCurrent ? k : k - 1;
            if (remove) delete list[at];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
            removed = true;
            break;
        }
    }
}

// The seam choice of an offset piece: a kept allowance loses the reduction
// without a bound; a dropped one goes.
void ApplySeamOption(int keep, int reduction, std::vector<CGPCtrlPoint*>& list) {
    for (CGPCtrlPoint* cp : list) {
        if (!cp->m_pSeam) continue;
        if (!keep) {
            delete cp->m_pSeam;
            cp->m_pSeam = nullptr;
        } else if (reduction != 0) {
            cp->m_pSeam->m_nWidthBefore -= reduction;
            cp->m_pSeam->m_nWidthAfter -= reduction;
            cp->m_pSeam->m_nExtension -= reduction;
        }
    }
}

// The same for a strip: widths move towards 0 by the reduction and stop there.
void ApplySeamOptionStrip(int keep, int reduction, CGPCurve* border) {
    bool changed = false;
    auto towardsZero = [reduction](int v) { return v > 0 ? std::max(v - reduction, 0) : std::min(v + reduction, 0); };
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos);
        if (!cp->m_pSeam) continue;
        if (!keep) {
            border->ReleaseSeamLink(cp);
            delete cp->m_pSeam;
            cp->m_pSeam = nullptr;
            changed = true;
        } else if (reduction != 0) {
            cp->m_pSeam->m_nWidthBefore = towardsZero(cp->m_pSeam->m_nWidthBefore);
            cp->m_pSeam->m_nWidthAfter = towardsZero(cp->m_pSeam->m_nWidthAfter);
            cp->m_pSeam->m_nExtension = towardsZero(cp->m_pSeam->m_nExtension);
            changed = true;
        }
    }
    if (changed) border->SetModified(-1);
}

// The piece's grain line in a size, null without one.
CGGrainLine* GrainLineIn(CGPattern* piece, int size) {
    CGPPrimitive* found = nullptr;
    return piece->FindInSize(size, PK_GRAIN_LINE, &found) ? dynamic_cast<CGGrainLine*>(found) : nullptr;
}

// The grain line's angle in a size, 0 without one.
double GrainAngle(CGPattern* piece, int size) {
    CGGrainLine* grain = GrainLineIn(piece, size);
    CGDPPoint *a = nullptr, *b = nullptr;
    if (grain) grain->GetEnds(&a, &b);
    if (!a || !b || a->GetPos(size) == b->GetPos(size)) return 0.0;
    return GetLineAngle(a->GetPos(size), b->GetPos(size));
}

// The strip's grain line sits in the middle of the strip's corners: its
// midpoint on the centre of their box, then along its own direction across
// the outline, 0.618 of the chord between the two places it crosses it
// (when it crosses it twice). Every other size keeps its ends' offsets from
// the base size, so a graded grain line stays graded.
void FitGrainLine(CGPattern* piece, CGPCurve* border, int base) {
    CGGrainLine* grain = GrainLineIn(piece, base);
    CGDPPoint *p = nullptr, *q = nullptr;
    if (grain) grain->GetEnds(&p, &q);
    if (!border || !p || !q) return;
    CPointList corners;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos);
        if (cp->m_pPoint) corners.AddTail(cp->m_pPoint->GetPos(base));
    }
    if (corners.IsEmpty()) return;
    const CRect box = PointListExtent(corners);
    const CPoint centre(RoundClamp((box.left + static_cast<double>(box.right)) / 2.0),
                        RoundClamp((box.top + static_cast<double>(box.bottom)) / 2.0));
    const int sizes = std::min(p->GetPosCount(), q->GetPosCount());
    std::vector<CSize> byP, byQ;
    for (int s = 0; s < sizes; ++s) {
        byP.push_back(p->GetPos(s) - p->GetPos(base));
        byQ.push_back(q->GetPos(s) - q->GetPos(base));
    }
    CPoint a = p->GetPos(base), b = q->GetPos(base);
    const CSize move = centre - CPoint(RoundClamp((a.x + static_cast<double>(b.x)) / 2.0),
                                       RoundClamp((a.y + static_cast<double>(b.y)) / 2.0));
    a += move;
    b += move;
    CPointList outline, hits;
    border->GetPolyline(base, &outline);
    if (!outline.IsEmpty() && outline.GetHead() != outline.GetTail()) outline.AddTail(outline.GetHead());
    if (a != b && IntersectLine2PPolyline(a.x, a.y, b.x, b.y, outline, hits) >= 0 && hits.GetCount() == 2) {
        CPoint near = hits.GetHead(), far = hits.GetTail();
        if (ExactDistance(a, far) < ExactDistance(a, near)) std::swap(near, far);
        const double mx = (near.x + static_cast<double>(far.x)) / 2.0, my = (near.y + static_cast<double>(far.y)) / 2.0;
        // 0.618 of the half chord from its middle towards each crossing.
        const auto towards = [&](CPoint to) {
            return CPoint(RoundClamp(mx + (to.x - mx) * kGrainFraction), RoundClamp(my + (to.y - my) * kGrainFraction));
        };
        a = towards(near);
        b = towards(far);
    }
    for (int s = 0; s < sizes; ++s) {
        const auto k = static_cast<std::size_t>(s);
        p->SetPos(s, a.x + byP[k].cx, a.y + byP[k].cy);
        q->SetPos(s, b.x + byQ[k].cx, b.y + byQ[k].cy);
    }
    grain->SetModified(-1);
}

// Each size's grain line turned about its own midpoint.
void RotateGrainLine(CGPattern* piece, int base, double sine, double cosine) {
    CGGrainLine* grain = GrainLineIn(piece, base);
    CGDPPoint *p = nullptr, *q = nullptr;
    if (grain) grain->GetEnds(&p, &q);
    if (!p || !q) return;
    for (int s = 0; s < std::min(p->GetPosCount(), q->GetPosCount()); ++s) {
        const CPoint a = p->GetPos(s), b = q->GetPos(s);
        const double mx = (a.x + static_cast<double>(b.x)) / 2.0, my = (a.y + static_cast<double>(b.y)) / 2.0;
        double x = 0.0, y = 0.0;
        RotatePointD(a.x, a.y, mx, my, sine, cosine, x, y);
        p->SetPos(s, RoundClamp(x), RoundClamp(y));
        q->SetPos(s, RoundClamp(2.0 * mx - x), RoundClamp(2.0 * my - y));
    }
    grain->SetModified(-1);
}

// The strip's grain line: the source's own ends copied with the grading they
// carry (the default grain line when the source has none) and its text
// across as the source's, fitted into the strip, and for grain direction 1
// turned a quarter and fitted again.
void MakeStripGrainLine(CGPattern* piece, CGPattern* source, CGPCurve* border, int direction, int base) {
    CGGrainLine* from = GrainLineIn(source, base);
    CGDPPoint *a = nullptr, *b = nullptr;
    if (from) from->GetEnds(&a, &b);
    if (a && b) {
        CGDPPoint *p = CloneDesignPoint(piece, a), *q = CloneDesignPoint(piece, b);
        if (CGGrainLine* own = GrainLineIn(piece, base)) {
            own->SetEnds(p, q);
        } else {
            auto* grain = new CGGrainLine(piece, p, q);
            piece->AddPrimitive(grain);
            piece->AddToSize(-1, grain);
        }
        GrainLineIn(piece, base)->SetTextAcross(from->GetTextAcross());
    } else {
        piece->CreateGrainline(0.0, kGrainFraction);
    }
    FitGrainLine(piece, border, base);
    if (direction == 1) {
        RotateGrainLine(piece, base, 1.0, 0.0);
        FitGrainLine(piece, border, base);
    }
    piece->MarkChanged(-1);
}

// A new grain line along the angle (turned a quarter for direction 1), the
// same in every size as in the base size, with its text written across the
// line when the source's is.
void MakeGrainLine(CGPattern* piece, CGPattern* source, double angle, int direction, int base) {
    piece->CreateGrainline(angle + (direction == 1 ? kPi / 2.0 : 0.0), kGrainFraction);
    CGGrainLine* grain = GrainLineIn(piece, base);
    if (!grain) return;
    if (CGGrainLine* sourceGrain = GrainLineIn(source, base)) grain->SetTextAcross(sourceGrain->GetTextAcross());
    CGDPPoint *a = nullptr, *b = nullptr;
    if (grain) grain->GetEnds(&a, &b);
    for (CGDPPoint* p : {a, b}) {
        if (!p) continue;
        const CPoint at = p->GetPos(base);
        for (int s = 0; s < p->GetPosCount(); ++s) p->SetPos(s, at.x, at.y);
    }
    piece->MarkChanged(-1);
}

// The node list of a fold-line part by the segment's type, and the type the
// nodes take.
int FitSegmentNodes(int u, const CPointList& polyline, int type, CPointList* nodes) {
    CPointList points = polyline;
    RemoveDuplicatePointsOpen(points);
    *nodes = points;
    if (points.GetCount() <= 2) return SEG_STRAIGHT;
    switch (type) {
    case SEG_SPLINE:
    case SEG_SPLINE_NATURAL:
    case SEG_CLOSED_SPLINE: {
        CPointList keys;
        keys.AddTail(points.GetHead());
        keys.AddTail(points.GetTail());
        if (FitSplineKeyPointsEx(u, points, keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0)) {
            *nodes = keys;
            return SEG_SPLINE;
        }
        return SEG_STRAIGHT;
    }
    case SEG_STRAIGHT:
    case SEG_POLYGON: return SEG_STRAIGHT;
    case SEG_ARC:
    case SEG_CIRCLE: {
        double length = 0.0;
        PolylineLengthEx(points, length);
        CPoint mid = points.GetHead();
        PointAtDistanceFromPos(points, points.GetHeadPosition(), length / 2.0, mid);
        nodes->RemoveAll();
        for (CPoint p : {points.GetHead(), mid, points.GetTail()}) nodes->AddTail(p);
        return SEG_ARC;
    }
    default:
        nodes->RemoveAll();
        nodes->AddTail(points.GetHead());
        nodes->AddTail(points.GetTail());
        return SEG_STRAIGHT;
    }
}

// A fold-line node before its design point is made, and where it goes.
struct CFoldNode {
    std::unique_ptr<CGDCtrlPoint> node;
    CPoint at;
};

// Drops one of each pair of neighbours closer than 0.1 mm (not wrapping),
// keeping the one that shapes the line more: a node with tangents, then a
// corner or arc node, then a grading node, else the earlier one.
void MergeCoincidentNodes(std::vector<CFoldNode>& nodes, int u) {
    if (nodes.size() < 3) return;
    // How much a node shapes the line; the earlier of equals stays.
    auto weight = [](const CGDCtrlPoint& n) {
        if (n.m_pStartTangent || n.m_pEndTangent) return 3;
        if (n.m_nType == NODE_CORNER || n.m_nType == NODE_ARC) return 2;
        return n.m_nGrading ? 1 : 0;
    };
    for (bool removed = true; removed && nodes.size() > 1;) {
        removed = false;
        for (std::size_t k = 1; k < nodes.size(); ++k) {
            if (!WithinTenthMM(nodes[k - 1].at, nodes[k].at, u)) continue;
            const bool dropCurrent = weight(*nodes[k - 1].node) >= weight(*nodes[k].node);
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(dropCurrent ? k : k - 1));
            removed = true;
            break;
        }
    }
}

// A design point of the piece at the same place in every size.
CGDPPoint* NewPiecePoint(CGPattern* piece, CPoint at) {
    auto* point = new CGDPPoint(piece, g_LineColor, 0);
    const int sizes = piece->GetStyle() ? piece->GetStyle()->GetSizeCount() : 1;
    for (int s = 0; s < sizes; ++s) point->SetPos(s, at.x, at.y);
    piece->AddCtrlPoint(point);
    return point;
}

CPoint PointAtHalf(const CPointList& polyline) {
    double length = 0.0;
    PolylineLengthEx(polyline, length);
    CPoint at = polyline.GetHead();
    PointAtDistanceFromPos(polyline, polyline.GetHeadPosition(), length / 2.0, at);
    return at;
}

void AddToSizes(CGPattern* piece, CGPPrimitive* primitive, int onlySize) {
    piece->AddPrimitive(primitive);
    piece->AddToSize(onlySize, primitive);
    primitive->SetModified(-1);
}

// A marking line of the piece (line type 2) through the nodes, as an
// assistant curve in one size or every size (-1).
CGAssistantCurve* AddSourceLine(CGPattern* source, const CGDCtrlPointList& nodes, int onlySize) {
    auto* line = new CGDPLine(source, g_LineColor, 1);
    source->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->SetLineType(2);
    auto* curve = new CGAssistantCurve(source, line);
    AddToSizes(source, curve, onlySize);
    return curve;
}

}  // namespace

// ---- offsets.

void CTInterlining::OffsetPolyline(int u, const CPointList& polyline, int side, int distance, CPointList* out) {
    out->RemoveAll();
    CPointList clean = polyline;
    RemoveDuplicatePointsOpen(clean);
    const double d = std::fabs(static_cast<double>(distance));
    if (clean.GetCount() <= 1 || d == 0.0) return;
    OffsetPolylineTapered(clean, d, d, side, *out, 0.1 * u);
    RemoveDuplicatePointsOpen(*out);
}

void CTInterlining::OffsetChain(int u, const std::vector<CPointList>& segments, int side, int distance,
                                std::vector<CPointList>* out) {
    out->clear();
    const int d = std::abs(distance);
    if (segments.empty() || d == 0) return;
    const bool closed = segments.size() > 1 && segments.back().GetCount() && segments.front().GetCount() &&
                        WithinTenthMM(LastOf(segments.back()), FirstOf(segments.front()), u);
    std::vector<CPointList> parts(segments.size());
    for (std::size_t k = 0; k < segments.size(); ++k) OffsetPolyline(u, segments[k], side, d, &parts[k]);
    auto usable = [&](std::size_t k) { return parts[k].GetCount() >= 2; };
    std::size_t i = 0;
    while (i < parts.size() && !usable(i)) ++i;
    for (std::size_t j = i + 1; i < parts.size() && j < parts.size(); ++j) {
        if (!usable(j)) continue;
        if (!usable(i)) {
            i = j;
            continue;
        }
        JoinOffsets(u, parts[i], parts[j]);
        if (!usable(j) && usable(i)) continue;
        i = j;
    }
    if (closed) {
        std::size_t first = 0, last = parts.size();
        while (first < parts.size() && !usable(first)) ++first;
        while (last > 0 && !usable(last - 1)) --last;
        if (first < parts.size() && last > 0 && last - 1 != first) {
            JoinOffsets(u, parts[last - 1], parts[first]);
            if (!usable(first) || !usable(last - 1) ||
                !WithinTenthMM(FirstOf(parts[first]), LastOf(parts[last - 1]), u))
                for (CPointList& p : parts) p.RemoveAll();
        }
    }
    for (CPointList& p : parts) {
        RemoveDuplicatePointsOpen(p);
        if (p.GetCount() < 2) p.RemoveAll();
    }
    *out = std::move(parts);
}

// ---- the new piece and the marks on the source.

CGPattern* CTInterlining::NewPieceLike(CGPattern* source) {
    CGStyle* style = GetStyle();
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    piece->CopyAttributesFrom(source);
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    source->GetPlacement(&shown, &offset, &centre, &angle);
    if (g_ShowOnePiece) {
        // One piece shown at a time: the new one, where its source stands.
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
            CGPattern* other = style->GetNextPattern(pos);
            if (other != piece && other->IsShown()) other->SetShownInWorkArea(0);
        }
        piece->SetPlacement(1, offset, centre, angle);
        g_PatternSelection.SelectOnly(piece);
    } else {
        piece->SetPlacement(shown, offset, centre, angle);
    }
    g_PatternSelection.SyncListBox();
    return piece;
}

CGPatternText* CTInterlining::LabelOnSource(CGPattern* source, CPoint at, int onlySize) {
    if (!source) return nullptr;
    CGDPPoint* anchor = NewPiecePoint(source, at);
    LOGFONT font = g_TextToolFont;
    font.lfHeight = 10 * UnitsPerMM();
    const std::string text = m_strNameSuffix.empty() ? LoadResString(IDS_INTERLINING_LABEL) : m_strNameSuffix;
    CGPatternText* label = CGPatternText::CGPatternTextFromParams(source, anchor, font, text);
    AddToSizes(source, label, onlySize);
    return label;
}

CGAssistantCurve* CTInterlining::MarkFoldLine(CGPattern* source, const std::vector<CPointList>& parts,
                                              const std::vector<int>& types, int onlySize) {
    const int u = UnitsPerMM();
    std::vector<CFoldNode> fold;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (parts[k].GetCount() < 2) continue;
        CPointList at;
        const int type = FitSegmentNodes(u, parts[k], k < types.size() ? types[k] : SEG_STRAIGHT, &at);
        const int count = at.GetCount();
        int n = 0;
        for (const CPoint& p : at) {
            const bool end = n == 0 || n == count - 1;
            auto node = std::make_unique<CGDCtrlPoint>();
            if (type == SEG_SPLINE) {
                node->m_nType = end ? NODE_CORNER : NODE_CURVE;
                node->m_nGrading = end ? 1 : 0;
            } else if (type == SEG_ARC) {
                node->m_nType = n == 1 ? NODE_ARC : NODE_CORNER;
                node->m_nGrading = n == 1 ? 0 : 1;
            } else {
                node->m_nType = NODE_CORNER;
                node->m_nGrading = 1;
            }
            fold.push_back({std::move(node), p});
            ++n;
        }
    }
    // Shared corners of neighbouring segments, and offset points that fall
    // together, would give the line nodes on top of each other.
    MergeCoincidentNodes(fold, u);
    if (fold.size() < 2) return nullptr;
    CGDCtrlPointList nodes;
    for (CFoldNode& f : fold) {
        f.node->m_pPoint = NewPiecePoint(source, f.at);
        nodes.AddTail(f.node.release());
    }
    CGAssistantCurve* curve = AddSourceLine(source, nodes, onlySize);
    source->MarkChanged(-1);
    return curve;
}

// The node a strip's control point gives its fold line: the node bends as
// the outline bends at the point.
namespace {
int FoldNodeType(int pointType) {
    if (pointType & (CPT_CURVE | CPT_FREE_CURVE)) return NODE_CURVE;
    if (pointType & CPT_ARC) return NODE_ARC;
    return NODE_CORNER;
}
}  // namespace

CGAssistantCurve* CTInterlining::FoldLineOnSource(CGPattern* source, CGPCurve* strip, int base, CPoint q, CPoint p) {
    std::vector<CGPCtrlPoint*> points;
    for (POSITION pos = strip ? strip->GetFirstCtrlPointPosition() : nullptr; pos;)
        points.push_back(strip->GetNextCtrlPoint(pos));
    if (!source || points.size() < 2) return nullptr;
    const auto nearest = [&](CPoint at) {
        std::size_t best = 0;
        for (std::size_t k = 1; k < points.size(); ++k)
            if (ExactDistance(points[k]->m_pPoint->GetPos(base), at) <
                ExactDistance(points[best]->m_pPoint->GetPos(base), at))
                best = k;
        return best;
    };
    // The strip's inner edge runs back from the offset line's end at Q to
    // its start at P, wrapping past the end of the border's list.
    const std::size_t from = nearest(q), to = nearest(p);
    if (from == to) return nullptr;
    CGDCtrlPointList nodes;
    for (std::size_t k = from;; k = (k + 1) % points.size()) {
        const CGPCtrlPoint* cp = points[k];
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = NewPiecePoint(source, cp->m_pPoint->GetPos(base));
        const bool end = k == from || k == to;
        node->m_nType = end ? NODE_CORNER : FoldNodeType(cp->m_nType);
        node->m_nGrading = end ? 1 : cp->m_bGrading;
        node->m_nSectionMode = cp->m_nFlagB;
        nodes.AddTail(node);
        if (k == to) break;
    }
    CGAssistantCurve* curve = AddSourceLine(source, nodes, -1);
    source->MarkChanged(-1);
    return curve;
}

// ---- the offset piece of a closed run.

void CTInterlining::MakeOffsetPiece(const std::vector<CLineRef>& chain) {
    auto* curve = dynamic_cast<CGPCurve*>(chain.front().m_pCurve);
    CGPattern* source = curve ? curve->GetPattern() : nullptr;
    CGStyle* style = GetStyle();
    if (!source || !style) return;
    const int u = UnitsPerMM();
    const int work = m_nWorkSize;
    std::vector<int> sizes;
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (source->IsInSize(s, curve)) sizes.push_back(s);
    if (sizes.empty() || std::find(sizes.begin(), sizes.end(), work) == sizes.end()) return;
    const int fold = m_nFoldDistance;
    std::vector<std::vector<CPointList>> offsets(static_cast<std::size_t>(style->GetSizeCount()));
    if (fold != 0) {
        for (int s : sizes) {
            std::vector<CPointList> polylines;
            for (const CLineRef& ref : chain) {
                CCtrlPointList points;
                for (CGPCtrlPoint* cp : ref.m_CtrlPoints) points.AddTail(cp);
                CPointList poly;
                curve->BuildSegmentPolyline(ref.m_nSegmentKind, s, points, &poly);
                if (chain.size() == 1 && poly.GetCount() > 2 && poly.GetHead() != poly.GetTail())
                    poly.AddTail(poly.GetHead());
                polylines.push_back(std::move(poly));
            }
            OffsetChain(u, polylines, fold > 0 ? 0 : 1, std::abs(fold), &offsets[static_cast<std::size_t>(s)]);
        }
        const auto& base = offsets[static_cast<std::size_t>(work)];
        bool any = false;
        for (const CPointList& p : base) any = any || p.GetCount() >= 2;
        if (!any) return;  // nothing of the offset is left: no piece
        for (int s : sizes) {
            const auto& here = offsets[static_cast<std::size_t>(s)];
            if (here.size() != base.size()) return;
            for (std::size_t k = 0; k < base.size(); ++k)
                if ((here[k].GetCount() >= 2) != (base[k].GetCount() >= 2)) return;
        }
    }
    CGPattern* piece = NewPieceLike(source);
    if (!source->m_strName.empty() || !m_strNameSuffix.empty()) piece->m_strName = source->m_strName + m_strNameSuffix;
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    for (int s : sizes) piece->AddToSize(s, border);
    border->SetSeamLinePartner(static_cast<CGSeamLine*>(nullptr));
    std::vector<CGDPPoint*> made;
    std::vector<std::vector<CGPCtrlPoint*>> perSegment;
    for (const CLineRef& ref : chain)
        perSegment.push_back(CopyCtrlPoints(sizes, border, made, ref.m_CtrlPoints, u, CCopyKind::Offset));
    if (fold != 0) {
        for (int s : sizes) {
            const auto& here = offsets[static_cast<std::size_t>(s)];
            for (std::size_t k = 0; k < perSegment.size() && k < here.size(); ++k) {
                auto& points = perSegment[k];
                if (here[k].GetCount() < 2) {
                    for (CGPCtrlPoint* cp : points) delete cp;
                    points.clear();
                    continue;
                }
                for (std::size_t n = 0; n < points.size(); ++n) {
                    CPoint to;
                    if (n == 0) to = FirstOf(here[k]);
                    else if (n + 1 == points.size()) to = LastOf(here[k]);
                    else {
                        double dist = 0.0;
                        NearestPointOnPolyline(here[k], points[n]->m_pPoint->GetPos(s), to, dist);
                    }
                    points[n]->m_pPoint->SetPos(s, to.x, to.y);
                }
            }
        }
    }
    std::vector<CGPCtrlPoint*> list;
    for (auto& points : perSegment) list.insert(list.end(), points.begin(), points.end());
    RemoveCoincidentCtrlPoints(work, list, u, true);
    if (list.size() > 3 &&
        WithinTenthMM(list.back()->m_pPoint->GetPos(work), list.front()->m_pPoint->GetPos(work), u)) {
        delete list.back();
        list.pop_back();
    }
    ApplySeamOption(m_bKeepSeam, m_nSeamReduction, list);
    CCtrlPointList ctrl;
    for (CGPCtrlPoint* cp : list) ctrl.AddTail(cp);
    border->SetCtrlPoints(ctrl, 0);
    border->SetModified(-1);
    for (int s : sizes) border->Rebuild(s);
    MakeGrainLine(piece, source, GrainAngle(source, work), m_nGrainDirection, StyleBaseSize());
    piece->MarkChanged(-1);
    if (fold != 0) {
        std::vector<int> types;
        for (const CLineRef& ref : chain) types.push_back(ref.m_nSegmentKind);
        CGAssistantCurve* foldLine = MarkFoldLine(source, offsets[static_cast<std::size_t>(work)], types, work);
        if (foldLine) {
            CPointList polyline;
            foldLine->GetPolyline(work, &polyline);
            if (polyline.GetCount() >= 2) LabelOnSource(source, PointAtHalf(polyline), work);
        }
    }
}

// ---- the strip along an open run.

namespace {

// The offset line carried on straight from both ends to the border, then
// the longest of its parts inside it; false when nothing of it is inside.
bool ExtendAndClip(int u, CPointList& line, const CPointList& border) {
    if (line.GetCount() < 2) return false;
    auto nearestHit = [&](CPoint from, CPoint ahead, CPoint* out) {
        CPointList hits;
        if (from == ahead || !IntersectRayPolyline(from.x, from.y, ahead.x, ahead.y, border, hits) || hits.IsEmpty())
            return false;
        int d = 0;
        *out = NearestPointInList(from.x, from.y, hits, d);
        return *out != from;
    };
    CPoint before, after, hit;
    PointAtDistanceFromPosExtend(u, line, line.GetHeadPosition(), -static_cast<double>(u), before);
    double length = 0.0;
    PolylineLengthEx(line, length);
    PointAtDistanceFromPosExtend(u, line, line.GetHeadPosition(), length + u, after);
    const CPoint first = line.GetHead(), last = line.GetTail();
    if (nearestHit(first, before, &hit)) line.AddHead(hit);
    if (nearestHit(last, after, &hit)) line.AddTail(hit);
    CPointListArray pieces;
    ClipPolylineByOutline(u, line, border, pieces);
    double best = -1.0;
    const CPointList* longest = nullptr;
    for (const CPointList& piece : pieces) {
        double l = 0.0;
        PolylineLengthEx(piece, l);
        if (piece.GetCount() >= 2 && l > best) {
            best = l;
            longest = &piece;
        }
    }
    if (!longest) return false;
    const CPointList kept = *longest;
    line = kept;
    return true;
}

// The run's polyline in a size, counter-clockwise about its piece (the
// inside on its left), and the border's closed polyline.
bool StripGeometry(CGPCurve* curve, const std::vector<CLineRef>& chain, int size, bool* reversed, CPointList* run,
                   CPointList* border) {
    run->RemoveAll();
    curve->GetPolyline(size, border);
    if (border->GetCount() < 3) return false;
    if (border->GetHead() != border->GetTail()) border->AddTail(border->GetHead());
    for (const CLineRef& ref : chain) {
        CCtrlPointList points;
        for (CGPCtrlPoint* cp : ref.m_CtrlPoints) points.AddTail(cp);
        CPointList poly;
        curve->BuildSegmentPolyline(ref.m_nSegmentKind, size, points, &poly);
        if (!run->IsEmpty() && !poly.IsEmpty() && poly.GetHead() == run->GetTail()) poly.RemoveHead();
        run->AddTail(poly);
    }
    RemoveDuplicatePointsOpen(*run);
    *reversed = PolygonSignedArea(*border) < 0.0;
    if (*reversed) {
        CPointList back;
        ReversePointList(*run, back);
        *run = back;
    }
    return run->GetCount() >= 2;
}

// The key points of an offset part by its segment type (ends included).
CPointList StripKeys(int u, const CPointList& part, int type) {
    CPointList keys;
    keys.AddTail(part.GetHead());
    keys.AddTail(part.GetTail());
    if (part.GetCount() <= 2 || type == SEG_STRAIGHT || type == SEG_POLYGON) return keys;
    if (type == SEG_ARC || type == SEG_CIRCLE) {
        keys.InsertAfter(keys.GetHeadPosition(), PointAtHalf(part));
        return keys;
    }
    CPointList samples = part;
    if (FitSplineKeyPointsEx(u, samples, keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0)) return keys;
    // No fit: a point every 30 mm or so.
    double length = 0.0;
    PolylineLengthEx(part, length);
    const int n = static_cast<int>(length / (30.0 * u));
    keys.RemoveAll();
    keys.AddTail(part.GetHead());
    for (int i = 1; i < n; ++i) {
        CPoint at;
        PointAtDistanceFromPos(part, part.GetHeadPosition(), i * length / n, at);
        keys.AddTail(at);
    }
    keys.AddTail(part.GetTail());
    return keys;
}

int InnerPointType(int segmentType) {
    switch (segmentType) {
    case SEG_SPLINE:
    case SEG_SPLINE_NATURAL:
    case SEG_CLOSED_SPLINE: return CPT_CURVE;
    case SEG_ARC:
    case SEG_CIRCLE: return CPT_ARC;
    default: return CPT_STRAIGHT;
    }
}

// The length along the polyline up to its point nearest p, over its length.
double FractionAlong(const CPointList& polyline, CPoint p) {
    double total = 0.0, walked = 0.0, best = -1.0, at = 0.0;
    PolylineLengthEx(polyline, total);
    if (total <= 0.0) return 0.0;
    CPoint prev = polyline.GetHead();
    for (const CPoint& q : polyline) {
        CPointList edge;
        edge.AddTail(prev);
        edge.AddTail(q);
        CPoint foot;
        double d = 0.0;
        if (prev == q) {
            foot = q;
            d = ExactDistance(p, q);
        } else {
            NearestPointOnPolyline(edge, p, foot, d);
        }
        if (best < 0.0 || d < best) {
            best = d;
            at = walked + ExactDistance(prev, foot);
        }
        walked += ExactDistance(prev, q);
        prev = q;
    }
    return at / total;
}

CPoint PointAtFractionOf(const CPointList& polyline, double fraction) {
    double total = 0.0;
    PolylineLengthEx(polyline, total);
    CPoint at = polyline.GetHead();
    PointAtDistanceFromPos(polyline, polyline.GetHeadPosition(), fraction * total, at);
    return at;
}

CGAssistantCurve* AddHatchLine(CGPattern* source, CPoint a, CPoint b) {
    CGDCtrlPointList nodes;
    for (CPoint p : {a, b}) {
        auto* node = new CGDCtrlPoint();
        node->m_nType = NODE_CORNER;
        node->m_nGrading = 1;
        node->m_pPoint = NewPiecePoint(source, p);
        nodes.AddTail(node);
    }
    return AddSourceLine(source, nodes, -1);
}

// The source's control points strictly between the run's end and the strip's
// corner on the border, walking away from the run (backward from its first
// point, forward from its last), returned in the counter-clockwise order.
// `ring` is the border's control points and `outline` its closed polyline in
// the size, both counter-clockwise. A point within 1 mm of the corner is left
// to the corner, which stands for it.
std::vector<CGPCtrlPoint*> PointsTowardsCorner(int u, int size, const std::vector<CGPCtrlPoint*>& ring,
                                               const std::vector<CGPCtrlPoint*>& run, bool backward,
                                               const CPointList& outline, CPoint corner) {
    std::vector<CGPCtrlPoint*> out;
    CGPCtrlPoint* end = backward ? run.front() : run.back();
    const auto at = std::find(ring.begin(), ring.end(), end);
    double total = 0.0;
    PolylineLengthEx(outline, total);
    if (at == ring.end() || total <= 0.0 || !end->m_pPoint) return out;
    const double from = FractionAlong(outline, end->m_pPoint->GetPos(size)) * total;
    // The length along the outline from the run's end to x, away from the run.
    auto away = [&](CPoint x) {
        const double t = FractionAlong(outline, x) * total;
        return std::fmod((backward ? from - t : t - from) + 2.0 * total, total);
    };
    const double limit = away(corner) - u;
    const auto n = static_cast<std::ptrdiff_t>(ring.size());
    std::ptrdiff_t k = at - ring.begin();
    double walked = 0.0;
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        k = ((backward ? k - 1 : k + 1) % n + n) % n;
        CGPCtrlPoint* cp = ring[static_cast<std::size_t>(k)];
        if (!cp->m_pPoint || std::find(run.begin(), run.end(), cp) != run.end()) break;
        const double d = away(cp->m_pPoint->GetPos(size));
        if (d <= walked || d >= limit) break;
        walked = d;
        out.push_back(cp);
    }
    if (backward) std::reverse(out.begin(), out.end());
    return out;
}

// Where a strip's corner falls inside a curved source segment, that segment
// is split there: its stretch between the corner and the run keeps the
// source's curve through the source's own points inside it plus keys fitted
// to the source's outline, instead of a new curve through the source points
// alone, which bends away from the source near the corner.
struct CCornerSplit {
    int segment = -1;                     // among the source's segments
    std::vector<CPoint> keys;             // the new inner keys, in the base size
    std::vector<double> keyFractions;     // along the split-off part, base size
    std::vector<double> sourceFractions;  // of the source points inside it
    int type = CPT_CURVE;                 // of the new keys
};

// The split-off part of a source segment in a size, counter-clockwise: from
// the corner to the segment's end towards the run (atStart: P's side), or
// from its start to the corner (Q's side).
bool SplitPart(int u, CGPCurve* curve, int size, int segment, bool reversed, bool atStart, CPoint corner,
               CPointList* part, std::vector<CGPCtrlPoint*>* points = nullptr) {
    std::vector<CLineRef> refs = CurveSegmentRefs(curve, size);
    if (segment < 0 || static_cast<std::size_t>(segment) >= refs.size()) return false;
    CLineRef& ref = refs[static_cast<std::size_t>(segment)];
    CPointList poly = ref.m_Polyline;
    if (reversed) {
        ReversePointList(ref.m_Polyline, poly);
        std::reverse(ref.m_CtrlPoints.begin(), ref.m_CtrlPoints.end());
    }
    if (points) *points = ref.m_CtrlPoints;
    part->RemoveAll();
    if (poly.GetCount() < 2) return false;
    if (atStart) PolylinePointToEnd(u, poly, corner.x, corner.y, *part);
    else PolylineStartToPoint(u, poly, corner.x, corner.y, *part);
    return part->GetCount() >= 2;
}

// The split of the curved source segment holding the corner, when it is not
// a segment of the run; `carried` are the source points the strip takes
// between the corner and the run, counter-clockwise, and `corners` the
// corner's place in each size. The new keys are fitted size by size, each
// size keeping those found before, so that the stretch follows the source's
// curve in every size, not only in the base size.
CCornerSplit SplitAtCorner(int u, CGPCurve* curve, int b, const std::vector<int>& sizes,
                           const std::vector<CLineRef>& chain, bool reversed, bool atStart,
                           const std::vector<CPoint>& corners, const std::vector<CGPCtrlPoint*>& carried) {
    CCornerSplit out;
    const CPoint corner = corners[static_cast<std::size_t>(b)];
    const std::vector<CLineRef> refs = CurveSegmentRefs(curve, b);
    double best = -1.0;
    for (std::size_t k = 0; k < refs.size(); ++k) {
        const double d = DistanceToPolyline(corner.x, corner.y, refs[k].m_Polyline);
        if (best < 0.0 || d < best) {
            best = d;
            out.segment = static_cast<int>(k);
        }
    }
    if (out.segment < 0) return out;
    const CLineRef& held = refs[static_cast<std::size_t>(out.segment)];
    const int kind = held.m_nSegmentKind;
    const bool spline = kind == SEG_SPLINE || kind == SEG_SPLINE_NATURAL || kind == SEG_CLOSED_SPLINE;
    const bool arc = kind == SEG_ARC;
    bool inRun = false;
    for (const CLineRef& ref : chain) inRun = inRun || ref.m_CtrlPoints == held.m_CtrlPoints;
    CPointList part;
    std::vector<CGPCtrlPoint*> points;
    if (!(spline || arc) || inRun || !SplitPart(u, curve, b, out.segment, reversed, atStart, corner, &part, &points)) {
        out.segment = -1;
        return out;
    }
    // The source's points inside the part stay keys of it.
    std::vector<CGPCtrlPoint*> inside;
    for (CGPCtrlPoint* cp : carried) {
        if (std::find(points.begin(), points.end(), cp) == points.end() || cp == points.front() ||
            cp == points.back() || !cp->m_pPoint)
            continue;
        inside.push_back(cp);
        out.sourceFractions.push_back(FractionAlong(part, cp->m_pPoint->GetPos(b)));
    }
    // An arc's part is the same circle through its ends and any point of it
    // between: the arc's own middle point when it lies inside, else the
    // part's half in every size.
    if (arc) {
        if (!inside.empty()) {
            out.segment = -1;
            out.sourceFractions.clear();
            return out;
        }
        out.type = CPT_ARC;
        out.keyFractions.push_back(0.5);
        out.keys.push_back(PointAtFractionOf(part, 0.5));
        return out;
    }
    std::vector<int> order{b};
    for (int s : sizes)
        if (s != b) order.push_back(s);
    for (int s : order) {
        CPointList here;
        if (s != b &&
            !SplitPart(u, curve, s, out.segment, reversed, atStart, corners[static_cast<std::size_t>(s)], &here))
            continue;
        if (s == b) here = part;
        if (here.GetCount() < 4) continue;
        std::vector<std::pair<double, CPoint>> seeds;
        for (CGPCtrlPoint* cp : inside) {
            const CPoint at = cp->m_pPoint->GetPos(s);
            seeds.emplace_back(FractionAlong(here, at), at);
        }
        for (double f : out.keyFractions) seeds.emplace_back(f, PointAtFractionOf(here, f));
        std::sort(seeds.begin(), seeds.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        CPointList keys;
        keys.AddTail(here.GetHead());
        for (const auto& seed : seeds) keys.AddTail(seed.second);
        keys.AddTail(here.GetTail());
        const int given = static_cast<int>(keys.GetCount());
        CPointList samples = here;
        if (!FitSplineKeyPointsEx(u, samples, keys, 0.05 * u, 0.02 * u, 0, CPoint(), 0, CPoint(), 0, 0) ||
            keys.GetCount() <= given)
            continue;
        int n = 0;
        for (const CPoint& key : keys) {
            if (n++ == 0 || n == keys.GetCount()) continue;
            bool seen = false;
            for (const auto& seed : seeds) seen = seen || seed.second == key;
            if (!seen) out.keyFractions.push_back(FractionAlong(here, key));
        }
    }
    std::sort(out.keyFractions.begin(), out.keyFractions.end());
    for (double f : out.keyFractions) out.keys.push_back(PointAtFractionOf(part, f));
    if (out.keys.empty()) {
        out.segment = -1;
        out.sourceFractions.clear();
    }
    return out;
}

// The crossing of the line through a and b with the polyline nearest to `near`.
bool CrossingNearest(CPoint a, CPoint b, const CPointList& polyline, CPoint near, CPoint* out) {
    CPointList hits;
    if (a == b || !IntersectLine2PPolyline(a.x, a.y, b.x, b.y, polyline, hits) || hits.IsEmpty()) return false;
    int d = 0;
    *out = NearestPointInList(near.x, near.y, hits, d);
    return true;
}

}  // namespace

void CTInterlining::HatchStrip(CGPattern* source, const CPointList& run, const CPointList& offset, int count,
                               int spacing, double angle) {
    int n = std::abs(count);
    const double w = std::fabs(static_cast<double>(spacing));
    if (!source || run.GetCount() < 2 || offset.GetCount() < 2 || n == 0) return;
    if (n > 1 && w == 0.0) n = 1;
    const int u = UnitsPerMM();
    double length = 0.0;
    PolylineLengthEx(offset, length);
    const CPoint m = PointAtHalf(offset);
    CPoint e;
    PointAtDistanceFromPosExtend(u, offset, offset.GetHeadPosition(), length + u, e);
    const double rad = -angle * kPi / 180.0;
    const double dx = static_cast<double>(e.x) - m.x, dy = static_cast<double>(e.y) - m.y;
    e = CPoint(RoundClamp(m.x + dx * std::cos(rad) - dy * std::sin(rad)),
               RoundClamp(m.y + dx * std::sin(rad) + dy * std::cos(rad)));
    CPoint a, b;
    if (!CrossingNearest(m, e, offset, m, &a) || !CrossingNearest(m, e, run, e, &b) || a == b) return;
    AddHatchLine(source, a, b);
    for (int k = 1; k < n; ++k) {
        const int side = k % 2 == 1 ? 1 : 0;
        const double by = w * ((k + 1) / 2);
        CPoint p, q;
        OffsetSegment(a, b, by, by, side, &p, &q);
        CPoint c, d;
        if (CrossingNearest(p, q, offset, p, &c) && CrossingNearest(p, q, run, q, &d) && c != d)
            AddHatchLine(source, c, d);
    }
}

void CTInterlining::MakeStrip(const std::vector<CLineRef>& chain) {
    auto* curve = dynamic_cast<CGPCurve*>(chain.front().m_pCurve);
    CGPattern* source = curve ? curve->GetPattern() : nullptr;
    CGStyle* style = GetStyle();
    if (!source || !style) return;
    m_nFoldDistance = std::abs(m_nFoldDistance);
    const int d = m_nFoldDistance;
    const int u = UnitsPerMM();
    const int b = StyleBaseSize();
    if (d == 0 || !source->IsInSize(b, curve)) return;
    std::vector<int> sizes;
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (source->IsInSize(s, curve)) sizes.push_back(s);
    // The offset line of every size; a size where it fails keeps the base size's.
    const auto count = static_cast<std::size_t>(style->GetSizeCount());
    std::vector<CPointList> runs(count), lines(count);
    std::vector<bool> usable(count, false);
    bool reversed = false;
    CPointList baseOutline, baseOffset;
    for (int s : sizes) {
        const auto k = static_cast<std::size_t>(s);
        CPointList border;
        bool rev = false;
        if (!StripGeometry(curve, chain, s, &rev, &runs[k], &border)) continue;
        if (s == b) {
            reversed = rev;
            baseOutline = border;
        }
        CPointList run = runs[k];
        OffsetPolylineTapered(run, d, d, 0, lines[k], 0.1 * u);
        // The hatching is laid out on the offset as it stands, before the
        // border trims or lengthens it, so that its middle line stays across
        // the middle of the run whatever angles the neighbours meet it at.
        if (s == b) baseOffset = lines[k];
        usable[k] = ExtendAndClip(u, lines[k], border);
    }
    if (!usable[static_cast<std::size_t>(b)]) return;
    const CPointList& baseLine = lines[static_cast<std::size_t>(b)];

    // The run's control points, in the direction of the counter-clockwise run.
    std::vector<CGPCtrlPoint*> runPoints;
    for (const CLineRef& ref : chain)
        for (CGPCtrlPoint* cp : ref.m_CtrlPoints)
            if (runPoints.empty() || runPoints.back() != cp) runPoints.push_back(cp);
    if (reversed) std::reverse(runPoints.begin(), runPoints.end());
    // The source's points between the strip's corners on the border and the
    // run come along, so that those stretches keep the source's shape.
    CCornerSplit atP, atQ;
    std::size_t carriedBefore = 0, carriedAfter = 0;
    {
        std::vector<CGPCtrlPoint*> ring;
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) ring.push_back(curve->GetNextCtrlPoint(pos));
        if (reversed) {
            std::reverse(ring.begin(), ring.end());
            CPointList back;
            ReversePointList(baseOutline, back);
            baseOutline = back;
        }
        std::vector<CGPCtrlPoint*> before =
            PointsTowardsCorner(u, b, ring, runPoints, true, baseOutline, baseLine.GetHead());
        const std::vector<CGPCtrlPoint*> after =
            PointsTowardsCorner(u, b, ring, runPoints, false, baseOutline, baseLine.GetTail());
        // The corners' places in each size, as the strip's corner points get them.
        std::vector<CPoint> cornersP(count, baseLine.GetHead()), cornersQ(count, baseLine.GetTail());
        for (std::size_t k = 0; k < count; ++k) {
            if (!usable[k]) continue;
            cornersP[k] = lines[k].GetHead();
            cornersQ[k] = lines[k].GetTail();
        }
        atP = SplitAtCorner(u, curve, b, sizes, chain, reversed, true, cornersP, before);
        atQ = SplitAtCorner(u, curve, b, sizes, chain, reversed, false, cornersQ, after);
        carriedBefore = atP.sourceFractions.size();
        carriedAfter = atQ.sourceFractions.size();
        before.insert(before.end(), runPoints.begin(), runPoints.end());
        before.insert(before.end(), after.begin(), after.end());
        runPoints = std::move(before);
    }

    CGPattern* piece = NewPieceLike(source);
    piece->m_strName = m_strNameSuffix.empty() ? std::string() : source->m_strName + m_strNameSuffix;
    // A strip is cut from interlining, not from the source's fabric: it takes
    // none of the source's shrinkage (the two values that lead the piece's
    // data) and clears the spare number stored after its fabrics.
    piece->m_dShrinkageX = 0.0;
    piece->m_dShrinkageY = 0.0;
    piece->m_nSpareNumber = 0;
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    for (int s : sizes) piece->AddToSize(s, border);
    border->SetSeamLinePartner(static_cast<CGSeamLine*>(nullptr));
    std::vector<CGDPPoint*> made;
    std::vector<CGPCtrlPoint*> list = CopyCtrlPoints(sizes, border, made, runPoints, u, CCopyKind::Strip);
    if (reversed)
        for (CGPCtrlPoint* cp : list)
            if (cp->m_pSeam) std::swap(cp->m_pSeam->m_nWidthBefore, cp->m_pSeam->m_nWidthAfter);

    // A new corner or inner point of the strip at its place in every size:
    // from its fraction along the offset line where that size has one.
    // Per size, where the offset line's parts start and end (fractions of
    // its length): a point keeps its place within its part in every size.
    std::vector<double> cuts{0.0, 1.0};
    std::vector<std::vector<double>> sizeCuts(count);
    auto mapFraction = [&](int s, double f) {
        const std::vector<double>& here = sizeCuts[static_cast<std::size_t>(s)];
        if (here.size() != cuts.size()) return f;
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
            if (f > cuts[k + 1] && k + 2 < cuts.size()) continue;
            const double span = cuts[k + 1] - cuts[k];
            const double t = span > 0.0 ? (f - cuts[k]) / span : 0.0;
            return here[k] + t * (here[k + 1] - here[k]);
        }
        return f;
    };
    auto newPoint = [&](double fraction, int type) {
        auto* cp = new CGPCtrlPoint(border);
        cp->m_nType = type;
        cp->m_bGrading = type == CPT_CORNER ? 1 : 0;
        auto* p = new CGDPPoint(piece, g_LineColor, 0);
        const CPoint at = PointAtFractionOf(baseLine, fraction);
        for (int s = 0; s < style->GetSizeCount(); ++s) {
            const auto k = static_cast<std::size_t>(s);
            const CPoint here = usable[k] ? PointAtFractionOf(lines[k], mapFraction(s, fraction)) : at;
            p->SetPos(s, here.x, here.y);
        }
        piece->AddCtrlPoint(p);
        cp->m_pPoint = p;
        return cp;
    };
    // The strip's corners on the border carry no seam on their offset side.
    auto cornerSeam = [&](CGPCtrlPoint* cp, bool atStart) {
        if (!curve->HasSeamAllowance()) return;
        const CPoint at = cp->m_pPoint->GetPos(b);
        int before = 0, after = 0, corner = 0, extension = 0;
        if (!curve->GetSeamAllowanceAtPoint(b, at.x, at.y, &before, &after, &corner, &extension)) return;
        if (reversed) std::swap(before, after);
        cp->m_pSeam = atStart ? new CGSeamAllowance(cp, 0, after, corner, extension, nullptr)
                              : new CGSeamAllowance(cp, before, 0, corner, extension, nullptr);
    };
    CGPCtrlPoint* p = newPoint(0.0, CPT_CORNER);
    CGPCtrlPoint* q = newPoint(1.0, CPT_CORNER);
    cornerSeam(p, true);
    cornerSeam(q, false);
    list.insert(list.begin(), p);
    list.push_back(q);
    // A split source segment: its new keys between the corner and the run,
    // each at its place along that size's split-off part, merged with the
    // source points inside it by their place along it.
    auto splitPoints = [&](const CCornerSplit& split, bool atStart, CGPCtrlPoint* corner, std::size_t first,
                           std::size_t carried) {
        if (split.segment < 0 || split.keys.empty()) return;
        std::vector<std::pair<double, CGPCtrlPoint*>> merged;
        for (std::size_t k = 0; k < carried; ++k) merged.emplace_back(split.sourceFractions[k], list[first + k]);
        std::vector<CGPCtrlPoint*> made;
        for (std::size_t k = 0; k < split.keys.size(); ++k) {
            auto* cp = new CGPCtrlPoint(border);
            cp->m_nType = split.type;
            auto* point = new CGDPPoint(piece, g_LineColor, 0);
            for (int s = 0; s < style->GetSizeCount(); ++s) point->SetPos(s, split.keys[k].x, split.keys[k].y);
            piece->AddCtrlPoint(point);
            cp->m_pPoint = point;
            made.push_back(cp);
            merged.emplace_back(split.keyFractions[k], cp);
        }
        for (int s : sizes) {
            if (s == b) continue;
            CPointList part;
            if (!SplitPart(u, curve, s, split.segment, reversed, atStart, corner->m_pPoint->GetPos(s), &part)) continue;
            for (std::size_t k = 0; k < made.size(); ++k) {
                const CPoint at = PointAtFractionOf(part, split.keyFractions[k]);
                made[k]->m_pPoint->SetPos(s, at.x, at.y);
            }
        }
        std::stable_sort(merged.begin(), merged.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        const auto at = list.begin() + static_cast<std::ptrdiff_t>(first);
        list.erase(at, at + static_cast<std::ptrdiff_t>(carried));
        std::vector<CGPCtrlPoint*> ordered;
        for (const auto& [fraction, cp] : merged) ordered.push_back(cp);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(first), ordered.begin(), ordered.end());
    };
    // Q's side first: P's side changes the indices after it.
    splitPoints(atQ, false, q, list.size() - 1 - carriedAfter, carriedAfter);
    splitPoints(atP, true, p, 1, carriedBefore);
    // The offset line in one part per run segment, cut where it passes the
    // run's inner corners; a part of 10 mm or less joins the one before.
    std::vector<int> runTypes;
    for (const CLineRef& ref : chain) runTypes.push_back(ref.m_nSegmentKind);
    if (reversed) std::reverse(runTypes.begin(), runTypes.end());
    // The run's inner corners as fractions along a size's offset line.
    auto cornersIn = [&](int s) {
        std::vector<double> out;
        for (std::size_t k = 1; k < chain.size(); ++k)
            out.push_back(
                FractionAlong(lines[static_cast<std::size_t>(s)], chain[k].m_CtrlPoints.front()->m_pPoint->GetPos(s)));
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<double> corners = cornersIn(b);
    std::vector<std::size_t> kept;
    double total = 0.0;
    PolylineLengthEx(baseLine, total);
    const auto curved = [](int t) { return t != SEG_STRAIGHT && t != SEG_POLYGON; };
    cuts = {0.0};
    std::vector<int> partTypes{runTypes.front()};
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const int next = runTypes[k + 1];
        if ((corners[k] - cuts.back()) * total > 10.0 * u && (1.0 - corners[k]) * total > 10.0 * u) {
            cuts.push_back(corners[k]);
            kept.push_back(k);
            partTypes.push_back(next);
        } else if (curved(next)) {
            partTypes.back() = curved(partTypes.back()) ? partTypes.back() : SEG_SPLINE;
        }
    }
    cuts.push_back(1.0);
    for (int s : sizes) {
        if (!usable[static_cast<std::size_t>(s)] || s == b) continue;
        const std::vector<double> here = cornersIn(s);
        std::vector<double>& out = sizeCuts[static_cast<std::size_t>(s)];
        out = {0.0};
        for (std::size_t k : kept) out.push_back(here[k]);
        out.push_back(1.0);
    }
    std::vector<std::pair<double, int>> inner;  // fraction along the offset, point type
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const CPoint from = PointAtFractionOf(baseLine, cuts[k]), to = PointAtFractionOf(baseLine, cuts[k + 1]);
        CPointList part;
        if (!ExtractOpenPart(u, baseLine, from.x, from.y, to.x, to.y, part) || part.GetCount() < 2) {
            part.RemoveAll();
            part.AddTail(from);
            part.AddTail(to);
        }
        const CPointList keys = StripKeys(u, part, partTypes[k]);
        int n = 0;
        for (const CPoint& key : keys) {
            if (n++ == 0 || n == keys.GetCount()) continue;
            inner.emplace_back(FractionAlong(baseLine, key), InnerPointType(partTypes[k]));
        }
        if (k + 2 < cuts.size()) inner.emplace_back(cuts[k + 1], CPT_CORNER);
    }
    // Back along the offset line, from Q's end to P's.
    std::sort(inner.begin(), inner.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    for (const auto& [fraction, pointType] : inner) list.push_back(newPoint(fraction, pointType));
    RemoveCoincidentCtrlPoints(b, list, u, true);
    CCtrlPointList ctrl;
    for (CGPCtrlPoint* cp : list) ctrl.AddTail(cp);
    border->SetCtrlPoints(ctrl, 0);
    border->SetModified(-1);
    for (int s : sizes) border->Rebuild(s);
    ApplySeamOptionStrip(m_bKeepSeam, m_nSeamReduction, border);
    for (int s : sizes) border->Rebuild(s);
    MakeStripGrainLine(piece, source, border, m_nGrainDirection, b);

    // On the source: the fold line along the offset, its label, the hatching.
    if (CGAssistantCurve* foldLine = FoldLineOnSource(source, border, b, baseLine.GetTail(), baseLine.GetHead())) {
        CPointList polyline;
        foldLine->GetPolyline(b, &polyline);
        if (polyline.GetCount() >= 2) LabelOnSource(source, PointAtHalf(polyline), -1);
    }
    if (g_InterliningOption)
        HatchStrip(source, runs[static_cast<std::size_t>(b)], baseOffset, g_HatchOption, SettingToUnits(g_HatchSpacing),
                   g_HatchAngle);
}
