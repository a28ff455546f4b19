/*
 * Exchanges a placed piece's borders with their seam lines, so that the cut line becomes the
 * border and the former border the seam line. ExchangePiece plans the curves in the base size,
 * saves one undo step and calls ExchangeBorder for each. A curve without a seam line is cloned,
 * moved out to its cut vertices and given the old border's points as seam line; one that has a
 * seam line trades roles with it. Items and records are read or handed over before the old curves
 * are deleted. The lists pairing old and new items and points are shared state that Reset clears.
 */
#include "tools/cutting/SeamToBorder.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GCurveRange.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GQuiltLines.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"
#include "tools/select/SelectTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr COLORREF kNewCutPointColour = RGB(255, 255, 255);

bool IsCurveTypePoint(const CGPCtrlPoint* p) { return p->m_nType == CPT_CURVE || p->m_nType == CPT_FREE_CURVE; }

// A control point without a design point reads as (0, 0), so distances to it are still computed
// instead of following a null pointer.
CPoint CtrlPosIn(const CGPCtrlPoint* p, int size) { return p->m_pPoint ? p->m_pPoint->GetPos(size) : CPoint(0, 0); }

// The coordinates become double before they are subtracted, so two far apart points do not
// overflow the integer range.
double GapBetween(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// The first element of the kind in the size's list, in list order.
CGPPrimitive* FirstOfKindInSize(const CGPattern* piece, int size, int kind) {
    for (POSITION pos = piece->GetFirstInSize(size); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(size, pos);
        if (p->GetKind() == kind) return p;
    }
    return nullptr;
}

// The items on the curve that cannot follow an exchange (pleats running on to
// another curve): deleting the old curve would take them with it, so a curve
// carrying any is left as it is.
bool CarriesEdgeItems(CGPattern* piece, CGPCurve* curve) {
    // The kinds are bit flags, so one mask tests for six of them at once. Items that
    // IsFollowingItem accepts do not block the exchange, even when they use the curve.
    constexpr int kItems = PK_NOTCH | PK_SEAM_LINE_NOTCH | PK_DART | PK_SEAM_LINE_DART | PK_PLEAT | PK_SEAM_LINE_PLEAT;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if ((p->GetKind() & kItems) && !CTSeamToBorder::IsFollowingItem(p) && p->UsesPrimitive(curve)) return true;
    }
    return false;
}

// The part of the closed outline from a to b in the outline's own order.
bool ForwardPart(int scale, const CPointList& outline, CPoint a, CPoint b, CPointList* out) {
    out->RemoveAll();
    // An empty part counts as failure, so a caller that gets true may read the head of the list
    // without checking. The direction matters: a to b and b to a are the two complementary parts
    // of the closed outline.
    return ExtractClosedPartForward(scale, outline, a.x, a.y, b.x, b.y, *out) && !out->IsEmpty();
}

}  // namespace

// The point lists must be emptied between exchanges: CopyDesignPoint looks old points up by
// address, and an entry left over from an earlier exchange would hand out a copy that belongs to
// that one.
void CTSeamToBorder::Reset() {
    CTKSTool::Reset();
    m_pBorder = nullptr;
    m_pSeamLine = nullptr;
    m_OldItems.clear();
    m_NewItems.clear();
    m_OldPoints.clear();
    m_NewPoints.clear();
}

// The target placed on the curve as the source is placed: references, mode,
// per-size values, counts and attributes.
void CTSeamToBorder::PlaceNotchLike(CGNotchBase* target, const CGNotchBase* source, CGPCurve* curve) {
    // Each mode hands over different fields: ratios with both reference points, one control point
    // with the back edge flag, or distances with both points. The polyline flag and the attributes
    // are applied last, on top of whichever placement was set.
    CNotchPlacement p;
    source->GetPlacement(&p);
    switch (p.mode) {
    case NOTCH_BY_RATIO:
        target->SetByPosition(curve, p.pointA, p.pointB, p.ratios, p.count, p.spacing, p.oneWay);
        break;
    case NOTCH_AT_CTRL_POINT: target->SetAtCtrlPoint(curve, p.backEdge, p.pointA); break;
    default: target->SetByDistance(curve, p.pointA, p.distances, p.count, p.spacing, p.oneWay); break;
    }
    if (source->IsPolylinePlacement()) target->SetPolylinePlacement();
    target->SetNotchAttributes(source->GetNotchAttributes());
}

// Marked changed in every size: each size builds its lines when first read
// (drawn, saved), so an exchange never places notches in sizes nobody looks at.
void CTSeamToBorder::AddItemToPiece(CGPattern* piece, CGPPrimitive* item) {
    piece->AddPrimitive(item);
    piece->AddToSize(-1, item);
    item->SetModified(-1);
}

// Planning and changing are kept apart: all jobs are collected first, while the lists of the piece
// are still untouched, and then carried out. A piece without an inner border in the base size has
// its outer border exchanged at once; with inner borders the user's selection decides. A null
// piece or one without a style is left alone.
void CTSeamToBorder::ExchangePiece(CGPattern* piece) {
    if (!piece || !piece->GetStyle()) return;
    const int b = piece->GetStyle()->GetBaseSizeIndex();
    // The borders to exchange with their seam lines, found before anything changes.
    struct CJob {
        CGPCurve* border;
        CGSeamLineBase* seam;
        int isOuter;
    };
    std::vector<CJob> jobs;
    // Plans one curve, or skips it silently. Curves other than borders and inner borders are
    // ignored, so a selected point on another kind of curve adds no job.
    auto plan = [&](CGPCurve* curve) {
        CGSeamLineBase* seam = nullptr;
        int isOuter = 0;
        if (curve->GetKind() == PK_BORDER) {
            isOuter = 1;
            seam = static_cast<CGSeamLineBase*>(FirstOfKindInSize(piece, b, PK_SEAM_LINE));
        } else if (curve->GetKind() == PK_INNER_BORDER) {
            // A piece can have several inner borders, so the seam line is matched by its paired
            // curve and not by kind alone, as is done for the outer border. The loop stops at the
            // first match.
            for (POSITION pos = piece->GetFirstInSize(b); pos && !seam;) {
                CGPPrimitive* p = piece->GetNextInSize(b, pos);
                if (p->GetKind() == PK_INNER_SEAM_LINE && static_cast<CGSeamLineBase*>(p)->GetPairedCurve() == curve)
                    seam = static_cast<CGSeamLineBase*>(p);
            }
        } else {
            return;
        }
        // With neither a seam line nor an allowance there is no second line to exchange with.
        if (!seam && !curve->HasSeamAllowance()) return;
        // A repeated exchange replaces the seam line's border, which carries the items.
        CGPCurve* replaced = seam ? seam->GetPairedCurve() : curve;
        if (CarriesEdgeItems(piece, curve) || (replaced && CarriesEdgeItems(piece, replaced)) ||
            (seam && CarriesEdgeItems(piece, seam)))
            return;
        jobs.push_back({curve, seam, isOuter});
    };

    // The test looks at the base size's list, like the rest of the planning.
    if (!FirstOfKindInSize(piece, b, PK_INNER_BORDER)) {
        if (auto* border = static_cast<CGPCurve*>(FirstOfKindInSize(piece, b, PK_BORDER))) {
            border->EnsureRebuilt(b);
            plan(border);
        }
    } else {
        // Only the contours picked with the select tool, and only while it is current.
        auto* select = g_ToolHost ? dynamic_cast<CTSelect*>(g_ToolHost->GetCurrentTool()) : nullptr;
        if (!select) return;
        CSelItemList kept;
        std::vector<CGPCurve*> curves;
        for (const CSelItem& item : select->GetSelection()) {
            CGPCtrlPoint* cp = item.m_pCtrlPoint;
            // A selected control point of this piece is taken out of the selection even if it
            // names no curve. Several points on one curve give a single entry, since exchanging a
            // curve twice would work on a deleted one.
            if (cp && cp->m_pPoint && cp->m_pPoint->GetOwnerPattern() == piece) {
                // The exchange deletes the curve this point belongs to.
                if (cp->GetCurve() && std::find(curves.begin(), curves.end(), cp->GetCurve()) == curves.end())
                    curves.push_back(cp->GetCurve());
                continue;
            }
            kept.push_back(item);
        }
        // Without a picked contour of this piece the selection stays as it was.
        if (curves.empty()) return;
        // The reduced selection has to be installed before the jobs run; otherwise the select tool
        // would keep pointers to control points that go with their curves.
        select->SetSelection(std::move(kept));
        for (CGPCurve* curve : curves) {
            curve->EnsureRebuilt(b);
            plan(curve);
        }
    }

    // One undo step covers all the contours of this call, and none is saved when nothing will
    // change.
    if (!jobs.empty()) SaveUndo();
    for (const CJob& job : jobs) {
        m_pBorder = job.border;
        m_pSeamLine = job.seam;
        ExchangeBorder(piece, job.border, job.seam, job.isOuter);
    }
    Reset();
}

// Two paths. Without a seam line the cut line is worked out from the widths and the items are
// fitted onto it anew. With one, both lines exist already: each is copied into the other role with
// its points shared, and the originals are deleted.
void CTSeamToBorder::ExchangeBorder(CGPattern* piece, CGPCurve* border, CGSeamLineBase* seam, int isOuter) {
    if (!piece || !border) return;
    if (!seam) {
        m_OldItems.clear();
        m_NewItems.clear();
        // The positions of the items are read here, while the old border still has its widths and
        // its cut line geometry. After the exchange they could no longer be obtained from it.
        const std::vector<CNotchLines> notches = CollectBorderNotches(piece, border);
        const std::vector<COldDart> darts = CollectBorderDarts(piece, border);
        const std::vector<COldPleat> pleats = CollectBorderPleats(piece, border);
        // The clone owns copies of the design points, so moving it out to the cut line leaves the
        // old border's points in place for the seam line.
        CGPCurve* cut = CloneBorder(border, isOuter);
        if (!cut) return;
        m_OldItems.push_back(border);
        m_NewItems.push_back(cut);
        piece->AddPrimitive(cut);
        RebuildSizes(cut, -1);
        piece->AddToSize(-1, cut);
        BuildCutLine(cut);
        // The records have to stay until BuildCutLine has read the widths, and then go: the curve
        // now lies on the cut line, and widths left on it would add the allowance a second time.
        RemoveSeamRecords(cut);
        RefitCutLineSegments(border, cut);
        // The seam line takes over the old border's own design points and records, so it lies
        // where the border lay and the widths are kept on it.
        CGSeamLineBase* made = MakeSeamLine(border, 0, cut);
        if (made) {
            RebuildSizes(made, -1);
            // Darts and pleats first: they may add corners the notches measure along.
            for (const COldDart& dart : darts) FitDart(cut, dart, made);
            for (const COldPleat& pleat : pleats) FitPleat(cut, pleat, made);
            for (const CNotchLines& notch : notches) FitNotch(cut, notch, made);
            // Quilt ranges on the old border move to the seam line, which has the same points, and
            // not to the cut line.
            RetargetQuiltLines(piece, border, made);
        }
        // The records belong to the seam line's points by now. Clearing the old pointers first
        // keeps the deletion of the border from reaching them.
        DetachRecords(border);
        piece->DeletePrimitive(-1, border);
        cut->SetModified(-1);
        m_OldItems.clear();
        m_NewItems.clear();
        ReattachSymmetryAxis(piece);
        return;
    }
    // The flag and the paired curve are read before the copies are made, because the seam line
    // they come from is deleted further down.
    const int flag = seam->GetFlag();
    CGPCurve* other = seam->GetPairedCurve();
    m_pBorder = other;
    m_pSeamLine = seam;
    std::vector<CGPPrimitive*> oldItems, newItems;
    CollectEdgeItems(piece, &oldItems, &newItems);
    CGPCurve* newBorder = MakeBorderFromSeamLine(seam);
    // The flag is turned over at each repeat: a first exchange creates its seam line with 0, the
    // next one with 1, the one after with 0 again. Without a paired curve or a new border no seam
    // line is made.
    CGSeamLineBase* newSeam = other && newBorder ? MakeSeamLine(other, flag ? 0 : 1, newBorder) : nullptr;
    if (newBorder) RebuildSizes(newBorder, -1);
    if (newSeam) {
        RebuildSizes(newSeam, -1);
        RebuildEdgeItems(newBorder, newSeam, oldItems, newItems, flag ? 0 : 1);
        // The two retargets cross over, as the curves do: ranges on the old border go to the new
        // seam line and ranges on the old seam line to the new border. Both must happen before the
        // old curves are deleted, or the ranges would point at freed curves.
        RetargetQuiltLines(piece, other, newSeam);
    }
    if (newBorder) RetargetQuiltLines(piece, seam, newBorder);
    // Each old curve is deleted only if its replacement exists, so a failed copy leaves its
    // original in the piece.
    if (newBorder) {
        DetachRecords(seam);
        piece->DeletePrimitive(-1, seam);
    }
    if (newSeam && other) {
        DetachRecords(other);
        piece->DeletePrimitive(-1, other);
    }
    ReattachSymmetryAxis(piece);
}

// Copies the control points with their own design points and seam records. The clone is not yet in
// the piece; the caller adds it. Stitch records and tangents are not carried over by this kind of
// copy.
CGPCurve* CTSeamToBorder::CloneBorder(CGPCurve* border, int isOuter) {
    CGPattern* piece = border ? border->GetPattern() : nullptr;
    if (!piece) return nullptr;
    CGPCurve* cut = isOuter ? static_cast<CGPCurve*>(new CGBorder(piece)) : new CGInnerBorder(piece);
    CCtrlPointList points;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;)
        points.AddTail(CopyCtrlPoint(piece, border->GetNextCtrlPoint(pos), 0, cut));
    cut->SetCtrlPoints(points, 0);
    return cut;
}

// The copy stands on the same design points as its source, so both curves have the same shape in
// every size and no position has to be computed. The records change owner on the way, which is why
// callers run DetachRecords on the source before deleting it.
void CTSeamToBorder::InstallSharedCopy(CGPattern* piece, CGPCurve* from, CGPCurve* to) {
    CCtrlPointList points;
    for (POSITION pos = from->GetFirstCtrlPointPosition(); pos;)
        points.AddTail(CopyCtrlPoint(piece, from->GetNextCtrlPoint(pos), 1, to));
    to->SetCtrlPoints(points, 0);
    piece->AddPrimitive(to);
    piece->AddToSize(-1, to);
}

// The new line takes its shape from curve and is paired with partner, and the pairing is set in
// both directions. Both must be of the same kind, two borders or two inner borders; a mixed pair
// gives null and creates nothing.
CGSeamLineBase* CTSeamToBorder::MakeSeamLine(CGPCurve* curve, int flag, CGPCurve* partner) {
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    if (!piece || !partner) return nullptr;
    CGSeamLineBase* seam = nullptr;
    if (curve->GetKind() == PK_BORDER && partner->GetKind() == PK_BORDER) {
        auto* line = new CGSeamLine(piece);
        line->SetBorder(static_cast<CGBorder*>(partner), flag);
        static_cast<CGBorder*>(partner)->SetSeamLinePartner(line);
        seam = line;
    } else if (curve->GetKind() == PK_INNER_BORDER && partner->GetKind() == PK_INNER_BORDER) {
        auto* line = new CGInnerSeamLine(piece);
        line->SetBorder(static_cast<CGInnerBorder*>(partner), flag);
        static_cast<CGInnerBorder*>(partner)->SetSeamLinePartner(line);
        seam = line;
    } else {
        return nullptr;
    }
    InstallSharedCopy(piece, curve, seam);
    return seam;
}

CGPCurve* CTSeamToBorder::MakeBorderFromSeamLine(CGSeamLineBase* seam) {
    CGPattern* piece = seam ? seam->GetPattern() : nullptr;
    if (!piece) return nullptr;
    CGPCurve* border = nullptr;
    if (seam->GetKind() == PK_SEAM_LINE)
        border = new CGBorder(piece);
    else if (seam->GetKind() == PK_INNER_SEAM_LINE)
        border = new CGInnerBorder(piece);
    else
        return nullptr;
    InstallSharedCopy(piece, seam, border);
    return border;
}

// Drops the pointers without deleting what they point at, for a curve whose records another curve
// has taken over. RemoveSeamRecords is the counterpart for records the curve still owns.
void CTSeamToBorder::DetachRecords(CGPCurve* curve) {
    if (!curve) return;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* p = curve->GetNextCtrlPoint(pos);
        p->m_pSeam = nullptr;
        p->m_pStitch = nullptr;
    }
}

void CTSeamToBorder::RemoveSeamRecords(CGPCurve* curve) {
    if (!curve) return;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* p = curve->GetNextCtrlPoint(pos);
        if (!p->m_pSeam) continue;
        curve->ReleaseSeamLink(p);
    }
    RebuildSizes(curve, -1);
}

// Builds the lines at once, in one size or with -1 in all, where AddItemToPiece merely marks them.
// The exchange needs this because the next steps measure along the finished outlines.
void CTSeamToBorder::RebuildSizes(CGPPrimitive* primitive, int size) {
    if (!primitive || !primitive->GetStyle()) return;
    const int n = primitive->GetStyle()->GetSizeCount();
    primitive->SetModified(size);
    for (int s = 0; s < n; ++s)
        if (size == -1 || s == size) primitive->Rebuild(s);
}

// Moves the clone from the seam line to the cut line in every size. The exporter gives the cut
// vertices, each naming the control point it came from; the base size decides how many points the
// curve has, and the other sizes supply positions for that same list. A curve without an
// allowance, or an empty base array, is left as it is.
void CTSeamToBorder::BuildCutLine(CGPCurve* cut) {
    if (!cut || !cut->GetStyle()) return;
    cut->EnsureRebuilt(cut->GetStyle()->GetBaseSizeIndex());
    if (!cut->HasSeamAllowance()) return;
    CGStyle* style = cut->GetStyle();
    const int n = style->GetSizeCount();
    const int b = style->GetBaseSizeIndex();
    CASTMExporter exporter;
    exporter.SetStyle(style);
    std::vector<CExportVertexArray> arrays(static_cast<std::size_t>(n));
    // The base array must be complete before the loop, since the arrays of the other sizes are
    // aligned to it.
    exporter.BuildCutVertices(b, cut, &arrays[static_cast<std::size_t>(b)]);
    for (int s = 0; s < n; ++s) {
        if (s == b) continue;
        exporter.BuildCutVertices(s, cut, &arrays[static_cast<std::size_t>(s)]);
        exporter.AlignCutVertices(s, arrays[static_cast<std::size_t>(b)], &arrays[static_cast<std::size_t>(s)],
                                  cut->SeamPolylineRef(s));
    }
    if (arrays[static_cast<std::size_t>(b)].empty()) return;
    CCtrlPointList points;
    cut->CopyCtrlPoints(&points);
    // The base size goes first because it adds and removes points; the other sizes then walk the
    // finished list.
    PlaceCutLineVertices(b, &points, arrays[static_cast<std::size_t>(b)]);
    for (int s = 0; s < n; ++s)
        if (s != b) PlaceCutLineVertices(s, &points, arrays[static_cast<std::size_t>(s)]);
    RemoveDuplicatePoints(&points, b);
    cut->SetCtrlPoints(points, 0);
}

// The position is written with size -1 so that the point has a place in each size from the start;
// the other sizes' own vertices replace it later. The point is not in any list yet, so the caller
// must insert it or delete it.
CGPCtrlPoint* CTSeamToBorder::NewCutPoint(CGPattern* piece, CGPCurve* cut, CPoint at) {
    auto* point = new CGDPPoint(piece, kNewCutPointColour, 1);
    piece->AddCtrlPoint(point);
    point->SetPos(-1, at.x, at.y);
    auto* cp = new CGPCtrlPoint(cut);
    cp->m_pPoint = point;
    cp->m_nFlagA = 1;
    cp->m_nFlagB = 0;
    return cp;
}

void CTSeamToBorder::PlaceCutLineVertices(int size, CCtrlPointList* points, const CExportVertexArray& vertices) {
    CGPCurve* cut = nullptr;
    if (!points->IsEmpty()) cut = points->GetHead()->GetCurve();
    if (!cut || !cut->GetStyle()) return;
    const int b = cut->GetStyle()->GetBaseSizeIndex();
    if (size != b) {
        // The arrays of the other sizes follow the base array entry by entry.
        std::size_t k = 0;
        for (CGPCtrlPoint* p : *points) {
            if (k >= vertices.size()) break;
            if (p->m_pPoint) p->m_pPoint->SetPos(size, vertices[k].pos.x, vertices[k].pos.y);
            ++k;
        }
        return;
    }
    CGPattern* piece = cut->GetPattern();
    const double near = 0.1 * cut->GetStyle()->GetUnitsPerMM();
    const double split = 2.0 * cut->GetStyle()->GetUnitsPerMM();
    // The loop runs over a copy because points are inserted into and removed from the list itself
    // on the way.
    const CCtrlPointList snapshot = *points;
    for (CGPCtrlPoint* P : snapshot) {
        std::vector<std::size_t> taken;
        // Gathers the vertices that came from this control point, leaving out those closer than
        // 0.1 mm to one already taken. A plain corner yields one vertex, a corner with a special
        // shape several, and a point swallowed by the offset none.
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            if (vertices[i].source != P) continue;
            bool close = false;
            for (std::size_t t : taken) close = close || GapBetween(vertices[t].pos, vertices[i].pos) < near;
            if (!close) taken.push_back(i);
        }
        POSITION at = points->Find(P);
        if (taken.empty()) {
            // SetCtrlPoints deletes it with the others no longer listed.
            points->RemoveAt(at);
            continue;
        }
        if (taken.size() == 1) {
            const CPoint v = vertices[taken[0]].pos;
            P->m_pPoint->SetPos(b, v.x, v.y);
            continue;
        }
        // The existing point moves to the vertex farthest from its old place, and new points are
        // made for the rest. This keeps the original control point at the outermost tip of the
        // corner.
        std::size_t main = 0;
        double far = -1;
        for (std::size_t t = 0; t < taken.size(); ++t) {
            const double d = GapBetween(vertices[taken[t]].pos, CtrlPosIn(P, b));
            if (d > far) {
                far = d;
                main = t;
            }
        }
        // A step in the seam width makes both ends corners of the cut line.
        const bool step =
            P->m_pSeam && std::abs(P->m_pSeam->m_nWidthBefore - P->m_pSeam->m_nWidthAfter) > split;
        if (step) {
            P->m_nType = CPT_CORNER;
            P->m_bGrading = 1;
        }
        const CPoint mainPos = vertices[taken[main]].pos;
        P->m_pPoint->SetPos(b, mainPos.x, mainPos.y);
        std::vector<CGPCtrlPoint*> before, after;
        for (std::size_t t = 0; t < taken.size(); ++t) {
            if (t == main) continue;
            CGPCtrlPoint* N = NewCutPoint(piece, cut, vertices[taken[t]].pos);
            N->m_nType = P->m_nType;
            N->m_bGrading = P->m_bGrading;
            (t < main ? before : after).push_back(N);
        }
        // Vertices that wrap across the start of the outline come from its end.
        if (taken.front() == 0 && taken.back() + 1 == vertices.size()) std::swap(before, after);
        for (CGPCtrlPoint* N : before) points->InsertBefore(at, N);
        POSITION last = at;
        for (CGPCtrlPoint* N : after) last = points->InsertAfter(last, N);
    }
}

// Removes neighbours that share a position in the given size, so that no segment has zero length.
// Lists of fewer than four points are left alone. A curve point gives way to a corner, and of two
// corners the first goes unless it is a grading point.
void CTSeamToBorder::RemoveDuplicatePoints(CCtrlPointList* points, int size) {
    if (points->GetCount() < 4) return;
    CGPCurve* curve = points->GetHead()->GetCurve();
    auto same = [size](const CGPCtrlPoint* a, const CGPCtrlPoint* c) {
        return a->m_pPoint && c->m_pPoint && a->m_pPoint->GetPos(size) == c->m_pPoint->GetPos(size);
    };
    // Which of two equal neighbours goes: true for the first.
    auto firstGoes = [](const CGPCtrlPoint* prev, const CGPCtrlPoint* cur) {
        if (IsCurveTypePoint(prev)) return true;
        if (IsCurveTypePoint(cur)) return false;
        return !prev->m_bGrading;
    };
    // A point of the curve goes when the list is installed; a new one now.
    auto drop = [&](CGPCtrlPoint* p) {
        points->RemoveAt(points->Find(p));
        if (!curve || !curve->FindCtrlPoint(p)) delete p;
    };
    POSITION pos = points->GetHeadPosition();
    CGPCtrlPoint* prev = points->GetNext(pos);
    while (pos) {
        CGPCtrlPoint* cur = points->GetNext(pos);
        // When the later point is dropped, prev stays, so a run of several equal points shrinks to
        // one.
        if (!same(prev, cur)) {
            prev = cur;
            continue;
        }
        if (firstGoes(prev, cur)) {
            drop(prev);
            prev = cur;
        } else {
            drop(cur);
        }
    }
    if (points->GetCount() >= 2) {
        CGPCtrlPoint* tail = points->GetTail();
        CGPCtrlPoint* head = points->GetHead();
        // The head stands first in this pair: of two equal corners that are
        // both grading points the tail goes, so the curve keeps its start.
        if (same(tail, head)) drop(firstGoes(head, tail) ? head : tail);
    }
}

// The list of the base size is enough to find the quilt lines. The list of ranges is a copy, but
// it holds pointers, so the change reaches the ranges of the quilt line itself.
void CTSeamToBorder::RetargetQuiltLines(CGPattern* piece, CGPCurve* oldCurve, CGPCurve* newCurve) {
    if (!piece || !piece->GetStyle()) return;
    const int b = piece->GetStyle()->GetBaseSizeIndex();
    for (POSITION pos = piece->GetFirstInSize(b); pos;) {
        auto* quilt = dynamic_cast<CGQuiltLines*>(piece->GetNextInSize(b, pos));
        if (!quilt) continue;
        CGCurveRangeList ranges;
        quilt->GetRanges(&ranges);
        for (CGCurveRange* range : ranges)
            if (range->m_pCurve == oldCurve) range->m_pCurve = newCurve;
    }
}

// After an exchange the fold axis may still name design points of the former border. The axis is
// drawn through them as an endless line, cut with the new border, and moved to the control points
// nearest to the crossings. If either end finds none, the axis is removed.
void CTSeamToBorder::ReattachSymmetryAxis(CGPattern* piece) {
    if (!piece || !piece->GetStyle() || !piece->HasSymmetryAxis()) return;
    const int b = piece->GetStyle()->GetBaseSizeIndex();
    auto* border = static_cast<CGPCurve*>(FirstOfKindInSize(piece, b, PK_BORDER));
    if (!border) return;
    CGDPPoint *a = nullptr, *c = nullptr;
    piece->GetSymmetryAxis(&a, &c);
    CGDPPoint* ends[2] = {a, c};
    for (CGDPPoint* end : ends)
        if (border->FindCtrlPointByPoint(end)) return;
    CPointList B;
    border->GetPolyline(b, &B);
    // The polyline is closed first, so that a crossing on the stretch from the last point back to
    // the first is found as well.
    if (!B.IsEmpty() && B.GetHead() != B.GetTail()) B.AddTail(B.GetHead());
    const CPoint pa = a->GetPos(b), pc = c->GetPos(b);
    // The line through the two axis points as A·x + B·y + C = 0.
    const double la = double(pc.y) - pa.y, lb = double(pa.x) - pc.x;
    const double lc = -(la * pa.x + lb * pa.y);
    CPointList hits;
    if (IntersectLinePolyline(la, lb, lc, B, hits) < 2 || hits.GetCount() < 2) {
        piece->SetSymmetryAxis(nullptr, nullptr);
        return;
    }
    const double tol = 0.1 * piece->GetStyle()->GetUnitsPerMM();
    CGDPPoint* found[2] = {nullptr, nullptr};
    for (int e = 0; e < 2; ++e) {
        const CPoint at = ends[e]->GetPos(b);
        CPoint nearest = hits.GetHead();
        for (const CPoint& h : hits)
            if (GapBetween(h, at) < GapBetween(nearest, at)) nearest = h;
        CPoint hit;
        double distance = 0;
        CGPCtrlPoint *start = nullptr, *onPoint = nullptr, *end = nullptr;
        if (!border->PickSegmentEx(b, tol, nearest.x, nearest.y, &hit, &distance, &start, &onPoint, &end)) continue;
        if (onPoint) {
            found[e] = onPoint->m_pPoint;
        } else if (start && end) {
            // The axis needs a design point, so a crossing inside a segment goes to the nearer end
            // of it; at equal distance the start is taken.
            found[e] = GapBetween(CtrlPosIn(start, b), hit) <= GapBetween(CtrlPosIn(end, b), hit) ? start->m_pPoint
                                                                                            : end->m_pPoint;
        }
    }
    if (found[0] && found[1])
        piece->SetSymmetryAxis(found[0], found[1]);
    else
        piece->SetSymmetryAxis(nullptr, nullptr);
}

// Copies each design point once per exchange: a second request for the same point returns the
// first copy, so control points that shared a point still share one afterwards. The two lists run
// parallel, and the index found in one is used in the other.
CGDPPoint* CTSeamToBorder::CopyDesignPoint(CGPattern* piece, CGDPPoint* point) {
    if (!point) return nullptr;
    auto it = std::find(m_OldPoints.begin(), m_OldPoints.end(), point);
    if (it != m_OldPoints.end()) return m_NewPoints[static_cast<std::size_t>(it - m_OldPoints.begin())];
    auto* copy = new CGDPPoint(piece, g_LineColor, 1);
    piece->AddCtrlPoint(copy);
    for (int s = 0; s < point->GetPosCount(); ++s) copy->SetPos(s, point->GetPos(s).x, point->GetPos(s).y);
    m_OldPoints.push_back(point);
    m_NewPoints.push_back(copy);
    return copy;
}

// With shared set, the copy uses the same design point and tangents and becomes the owner of the
// records, leaving the source with pointers it must give up. Otherwise it gets a copied point and
// a new seam record with the same widths, corner type and extension.
CGPCtrlPoint* CTSeamToBorder::CopyCtrlPoint(CGPattern* piece, CGPCtrlPoint* point, int shared, CGPCurve* owner) {
    auto* copy = new CGPCtrlPoint(owner);
    copy->m_nType = point->m_nType;
    copy->m_bGrading = point->m_bGrading;
    if (shared) {
        copy->m_pPoint = point->m_pPoint;
        copy->m_pStartTangent = point->m_pStartTangent;
        copy->m_pEndTangent = point->m_pEndTangent;
        copy->m_nFlagA = point->m_nFlagA;
        copy->m_nFlagB = point->m_nFlagB;
        copy->m_pSeam = point->m_pSeam;
        if (copy->m_pSeam) copy->m_pSeam->m_pOwner = copy;
        copy->m_pStitch = point->m_pStitch;
        if (copy->m_pStitch) copy->m_pStitch->m_pOwner = copy;
        return copy;
    }
    copy->m_pPoint = CopyDesignPoint(piece, point->m_pPoint);
    if (const CGSeamAllowance* seam = point->m_pSeam)
        copy->m_pSeam = new CGSeamAllowance(copy, seam->m_nWidthBefore, seam->m_nWidthAfter, seam->m_nCornerType,
                                            seam->m_nExtension, nullptr);
    return copy;
}

// Records base and tip of each notch line for every size, taken from the cut line geometry as it
// is before the exchange. FitNotch later looks for these places on the new cut line.
std::vector<CTSeamToBorder::CNotchLines> CTSeamToBorder::CollectBorderNotches(CGPattern* piece, CGPCurve* border) {
    std::vector<CNotchLines> out;
    const CGStyle* style = piece->GetStyle();
    const int b = style->GetBaseSizeIndex();
    for (POSITION pos = piece->GetFirstInSize(b); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(b, pos);
        if (p->GetKind() != PK_NOTCH || static_cast<CGNotch*>(p)->GetCurve() != border) continue;
        CNotchLines entry;
        entry.notch = static_cast<CGNotch*>(p);
        entry.lines.resize(static_cast<std::size_t>(style->GetSizeCount()));
        for (int s = 0; s < style->GetSizeCount(); ++s) {
            CGNotchGeometryList lines;
            entry.notch->GetCutLineGeometry(s, &lines);
            for (const CGNotchGeometry& g : lines) entry.lines[static_cast<std::size_t>(s)].push_back({g.m_Base, g.m_Tip});
        }
        out.push_back(std::move(entry));
    }
    return out;
}

// Gives the notch direction in degrees against the line that halves the angle of the outline at
// the notch's base. On a straight edge the half angle is 90 degrees, so a notch square to the
// edge, on the side the halving line points to, gets 0. A base more than 0.1 mm off the outline
// gives 0 as well.
double CTSeamToBorder::NotchAngleOnCurve(const CPointList& outline, CPoint base, CPoint tip, int unitsPerMM) {
    CPoint R;
    double distance = 0;
    POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
    if (!LocateOnClosedPolyline(outline, 0.1 * unitsPerMM, base.x, base.y, R, distance, segStart, vertex, segEnd))
        return 0.0;
    std::vector<CPoint> ring;
    int k = 0, index = 0;
    for (POSITION pos = outline.GetHeadPosition(); pos; ++index) {
        if (pos == segStart) k = index;
        ring.push_back(outline.GetNext(pos));
    }
    // The closing point repeats the first one and would put a segment of no length into the ring;
    // without it the indices can wrap round modulo n.
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    const int n = static_cast<int>(ring.size());
    if (n < 2) return 0.0;
    auto at = [&](int i) { return ring[static_cast<std::size_t>(((i % n) + n) % n)]; };
    // The first vertex at least 1 mm of outline away from R, either way.
    auto reach = [&](int first, int step) {
        double walked = GapBetween(R, at(first));
        int i = first;
        for (int m = 0; m < n && walked < unitsPerMM; ++m, i += step) walked += GapBetween(at(i), at(i + step));
        return at(i);
    };
    const CPoint F = reach(k + 1, 1);
    const CPoint B = reach(k, -1);
    const double half = LineAngleDiff(R, F, R, B) / 2.0;
    double fx = 0, fy = 0;
    RotatePointD(F.x, F.y, R.x, R.y, std::sin(half), std::cos(half), fx, fy);
    const CPoint bisector(static_cast<int>(std::lround(fx)), static_cast<int>(std::lround(fy)));
    const double degrees = LineAngleDiff(R, bisector, base, tip) * 180.0 / 3.14159265359;
    return degrees >= 360.0 ? degrees - 360.0 : degrees;
}

// Compares the first candidate with each of the others and keeps the pair whose shorter way round
// is longest. On an outline of 200, a partner at 60 and 140 beats one at 30 and 170. The pair is
// ordered along that shorter way, so its first point starts the stretch and its second ends it.
// Fewer than two candidates give nulls.
std::pair<CGPCtrlPoint*, CGPCtrlPoint*> CTSeamToBorder::PickWidestPair(CGPCurve* curve,
                                                                      const std::vector<CGPCtrlPoint*>& candidates) {
    if (candidates.size() < 2 || !curve->GetStyle()) return {nullptr, nullptr};
    const int b = curve->GetStyle()->GetBaseSizeIndex();
    const int scale = curve->GetStyle()->GetUnitsPerMM();
    const CPointList& polyline = curve->PolylineRef(b);
    std::pair<CGPCtrlPoint*, CGPCtrlPoint*> best{nullptr, nullptr};
    double widest = -1;
    CGPCtrlPoint* first = candidates.front();
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        CGPCtrlPoint* other = candidates[i];
        CPointList there, back;
        if (!ForwardPart(scale, polyline, CtrlPosIn(first, b), CtrlPosIn(other, b), &there) ||
            !ForwardPart(scale, polyline, CtrlPosIn(other, b), CtrlPosIn(first, b), &back))
            continue;
        const double a = ExactPolylineLength(there), c = ExactPolylineLength(back);
        const double shorter = std::min(a, c);
        if (shorter > widest) {
            widest = shorter;
            best = a <= c ? std::make_pair(first, other) : std::make_pair(other, first);
        }
    }
    return best;
}

// Places a copy of the old notch on the cut line where its line met it before, then leaves a
// counterpart on the seam line. The position is found in each size, the control points around it
// become the references, and the stored values are measured anew from them. If any of this fails
// in the base size there is no copy, but the counterpart is still made.
void CTSeamToBorder::FitNotch(CGPCurve* cut, const CNotchLines& old, CGSeamLineBase* seam) {
    CGPattern* piece = cut->GetPattern();
    const CGStyle* style = cut->GetStyle();
    const int n = style->GetSizeCount();
    const int b = style->GetBaseSizeIndex();
    const int u = style->GetUnitsPerMM();
    CNotchPlacement placement;
    old.notch->GetPlacement(&placement);
    const auto& baseLines = old.lines[static_cast<std::size_t>(b)];
    const int count = placement.count;
    const std::size_t h = static_cast<std::size_t>(count % 2 ? count / 2 : count / 2 - 1);
    const bool pair = count > 1 && count % 2 == 0;

    CGNotch* copy = nullptr;
    // The spacing measured on the cut line, and on which side of the middle line it lies.
    int spacing = placement.spacing;
    bool firstArc = true;
    bool placeable = count >= 1 && h < baseLines.size() && (!pair || h + 1 < baseLines.size());
    if (placeable && count > 1) {
        const CPointList& O = cut->PolylineRef(b);
        CPointList one, two;
        const CPoint A = baseLines[h].first, B = baseLines[h + 1].first;
        if (ForwardPart(u, O, A, B, &one) && ForwardPart(u, O, B, A, &two)) {
            const int l1 = static_cast<int>(std::lround(ExactPolylineLength(one)));
            const int l2 = static_cast<int>(std::lround(ExactPolylineLength(two)));
            // Between two notch lines a closed outline offers two ways round. The one closer to
            // the stored spacing is meant: with 100 stored and ways of 104 and 1900, the spacing
            // becomes 104, measured along the cut line.
            firstArc = std::abs(l1 - placement.spacing) <= std::abs(l2 - placement.spacing);
            spacing = firstArc ? l1 : l2;
        }
    }
    // The notch position in a size: the middle line, or the middle of the pair.
    // The cut line follows the old cut outline only within a fraction of a
    // millimetre between its points: the position is taken onto the cut line.
    auto positionIn = [&](int s, CPoint* X) {
        const auto& lines = old.lines[static_cast<std::size_t>(s)];
        if (h >= lines.size()) return false;
        const CPointList& O = cut->PolylineRef(s);
        CPoint at = lines[h].first;
        if (pair && !PointAtDistanceOnClosed(O, at.x, at.y, firstArc ? spacing / 2.0 : -spacing / 2.0, at))
            return false;
        double distance = 0;
        if (!NearestPointOnPolyline(O, at, *X, distance)) return false;
        // A nearest point more than 1 mm away is not taken as the notch's place, and the size
        // counts as having no position.
        return distance <= u;
    };
    CPoint baseX;
    if (placeable) placeable = positionIn(b, &baseX);

    // The references: the control points around the notch on the cut line.
    CGDPPoint* first = nullptr;
    CGDPPoint* second = nullptr;
    if (placeable) {
        std::vector<CGPCtrlPoint*> starts, ends;
        auto known = [&](CGPCtrlPoint* p) {
            return std::find(starts.begin(), starts.end(), p) != starts.end() ||
                   std::find(ends.begin(), ends.end(), p) != ends.end();
        };
        // The notch can fall on different segments in different sizes, so the control points on
        // either side are gathered over all of them. Where there are several, the widest pair
        // supplies the earliest start and the latest end, to make a stretch that holds the notch
        // in each size.
        for (int s = 0; s < n; ++s) {
            CPoint X, hit;
            double distance = 0;
            POSITION start = nullptr, onPoint = nullptr, end = nullptr;
            if (!positionIn(s, &X) ||
                !cut->PickSegmentPositions(s, 0.1 * u, X.x, X.y, &hit, &distance, &start, &onPoint, &end))
                continue;
            CGPCtrlPoint* S = start ? cut->GetCtrlPointAt(start) : nullptr;
            CGPCtrlPoint* E = end ? cut->GetCtrlPointAt(end) : nullptr;
            if (S && !known(S)) starts.push_back(S);
            if (E && !known(E)) ends.push_back(E);
        }
        CGPCtrlPoint* p1 = starts.size() == 1 ? starts[0] : PickWidestPair(cut, starts).first;
        CGPCtrlPoint* p2 = ends.size() == 1 ? ends[0] : PickWidestPair(cut, ends).second;
        first = p1 ? p1->m_pPoint : nullptr;
        second = p2 ? p2->m_pPoint : nullptr;
        // Without both references the notch has nothing to be measured from.
        placeable = first && second;
    }

    if (placeable) {
        const int mode = placement.mode;
        // A base value of zero or less means the notch is counted back from the second reference,
        // so the new distance has to be tied to that point too.
        const bool fromSecond = (mode == NOTCH_BY_DISTANCE && placement.distances.size() > std::size_t(b) &&
                                 placement.distances[static_cast<std::size_t>(b)] <= 0) ||
                                (mode == NOTCH_BY_RATIO && placement.ratios.size() > std::size_t(b) &&
                                 placement.ratios[static_cast<std::size_t>(b)] <= 0.0);
        std::vector<int> distances(static_cast<std::size_t>(n), 0);
        std::vector<double> ratios(static_cast<std::size_t>(n), 0.0);
        std::vector<bool> measured(static_cast<std::size_t>(n), false);
        bool zeroStored = false;
        for (int s = 0; s < n; ++s) {
            const std::size_t k = static_cast<std::size_t>(s);
            const int stored = k < placement.distances.size() ? placement.distances[k] : 0;
            zeroStored = zeroStored || (mode == NOTCH_BY_DISTANCE && stored == 0);
            CPoint X;
            CPointList E;
            if (!positionIn(s, &X) || !ForwardPart(u, cut->PolylineRef(s), first->GetPos(s), second->GetPos(s), &E))
                continue;
            const double K = ExactPolylineLength(E);
            // A stretch of no length (both references on one point in this
            // size) measures nothing: the size takes the base size's value.
            if (!(K > 0.0)) continue;
            // L is the length from the first reference to the notch and K that of the whole
            // stretch. With K = 200 and L = 150 a ratio becomes 0.75, a positive distance 150, and
            // a distance counted from the second reference -50.
            const double L = PolylineLengthBetween(u, E.GetHead().x, E.GetHead().y, X.x, X.y, E);
            if (mode == NOTCH_BY_RATIO) {
                ratios[k] = L / K;
            } else {
                distances[k] = static_cast<int>(std::lround(mode == NOTCH_AT_CTRL_POINT || stored > 0 ? L : L - K));
            }
            measured[k] = true;
        }
        const std::size_t bk = static_cast<std::size_t>(b);
        // The base size has to be measured, because sizes without a value of their own borrow it.
        if (measured[bk]) {
            for (int s = 0; s < n; ++s) {
                const std::size_t k = static_cast<std::size_t>(s);
                if (measured[k]) continue;
                distances[k] = distances[bk];
                ratios[k] = ratios[bk];
            }
            copy = new CGNotch(piece);
            if (mode == NOTCH_BY_RATIO)
                copy->SetByPosition(cut, first, second, ratios, count, spacing, placement.oneWay);
            else
                copy->SetByDistance(cut, fromSecond && mode == NOTCH_BY_DISTANCE ? second : first, distances, count,
                                    spacing, placement.oneWay);
            CNotchAttributes attributes = old.notch->GetNotchAttributes();
            CGDPPoint *axisA = nullptr, *axisB = nullptr;
            piece->GetSymmetryAxis(&axisA, &axisB);
            const bool onAxis = placement.pointA && (placement.pointA == axisA || placement.pointA == axisB);
            // A notch on the fold keeps its angle: it stands square to the fold.
            if (!(onAxis && zeroStored))
                attributes.angle = NotchAngleOnCurve(cut->PolylineRef(b), baseLines[h].first, baseLines[h].second, u);
            copy->SetNotchAttributes(attributes);
            AddItemToPiece(piece, copy);
        }
    }

    // The seam line's counterpart is linked to the copy in both directions. Its source is null
    // when no copy could be placed.
    auto* counterpart = static_cast<CGSeamLineNotch*>(MakeCounterpart(old.notch, seam));
    counterpart->SetSource(copy, 0);
    if (copy) copy->SetSeamLinePartner(counterpart);
}
