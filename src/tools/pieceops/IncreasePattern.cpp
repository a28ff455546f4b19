// The whole-piece enlarge and reduce tool: picking outlines, the signed
// distance from the cursor, the joined offset of every segment and the move
// of corners, inner points and grade differences in the base size.
#include "tools/pieceops/IncreasePattern.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/SeamLineFollow.h"
#include "tools/ToolCatalog.h"
#include "tools/pieceops/SymmetryHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int UnitsOf(const CGPCurve* curve) { return symops::UnitsOf(curve); }

CPointList BasePolyline(CGPCurve* curve) {
    CPointList out;
    curve->GetPolyline(symops::BaseOf(curve), &out);
    return out;
}

// The hit of the list nearest to p (the only one when there is one).
CPoint NearestHit(CPoint p, const CPointList& hits) {
    if (hits.GetCount() == 1) return hits.GetHead();
    int d = 0;
    return NearestPointInList(p.x, p.y, hits, d);
}

// The first of the ray's hits that lies at or beyond its end point `through`.
bool FirstHitBeyond(CPoint from, CPoint through, const CPointList& hits, CPoint* out) {
    const double dx = static_cast<double>(through.x) - from.x, dy = static_cast<double>(through.y) - from.y;
    for (const CPoint& x : hits) {
        if ((static_cast<double>(x.x) - through.x) * dx + (static_cast<double>(x.y) - through.y) * dy >= 0.0) {
            *out = x;
            return true;
        }
    }
    return false;
}

CPointList PartOf(int u, const CPointList& poly, CPoint from, CPoint to) {
    CPointList out;
    ExtractOpenPart(u, poly, from.x, from.y, to.x, to.y, out);
    return out;
}

std::vector<CGPCtrlPoint*> AsVector(const CCtrlPointList& list) {
    std::vector<CGPCtrlPoint*> out;
    for (CGPCtrlPoint* p : list) out.push_back(p);
    return out;
}

}  // namespace

// ---- the state.

void CTIncreasePattern::Reset() {
    CTKSTool::Reset();
    m_Outlines.clear();
    m_Previews.clear();
    m_bDlgOpen = 0;
    m_nDistance = 0;
    m_bRefused = 0;
}

bool CTIncreasePattern::HasOutline(const CGPCurve* curve) const {
    return std::find(m_Outlines.begin(), m_Outlines.end(), curve) != m_Outlines.end();
}

void CTIncreasePattern::ToggleOutline(CGPCurve* curve) {
    if (!curve) return;
    const auto it = std::find(m_Outlines.begin(), m_Outlines.end(), curve);
    if (it != m_Outlines.end()) m_Outlines.erase(it);
    else m_Outlines.push_back(curve);
}

void CTIncreasePattern::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

// ---- picking.

int CTIncreasePattern::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorIncreasePattern);
    const int s = StyleBaseSize();
    CPickState& state = m_PickState;
    state.m_pPieceFilter = nullptr;
    int found = 0;
    if (m_nStep == 0) {
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nSizeFilter = s;
        state.m_nDetailMask = PD_FREE | PD_ON_LINE | PD_SEGMENTS;
        state.m_nPieceKinds = PK_MASK_BORDERS;
        found = CTKSTool::OnMouseMove(flags, pt);
        if (!found) {
            state.m_nKindMask = PICK_AREA_DRAFTING;
            state.m_nDetailMask = PD_FREE;
            found = CTKSTool::OnMouseMove(flags, pt);
        }
    } else {
        state.m_nKindMask = PICK_AREA_DRAFTING;
        state.m_nDetailMask = PD_FREE;
        found = CTKSTool::OnMouseMove(flags, pt);
        if (!m_bDlgOpen) {
            const int distance = GetSignedDistance(state.m_Pick.m_pt);
            SetDistance(distance, true);
        }
    }
    SetPrompt(m_nStep == 0 ? kPromptIncreasePattern : kIdlePromptId);
    RedrawToolGraphics();
    return found;
}

int CTIncreasePattern::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        if (pick.m_nKind == PICK_FREE) {
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
        } else if (IsOnLinePick(pick.m_nKind) && !pick.m_Line1.m_CtrlPoints.empty()) {
            ToggleOutline(dynamic_cast<CGPCurve*>(pick.m_Line1.m_pCurve));
        }
        RedrawToolGraphics();
        return 1;
    }
    if (!g_UseSizeDialog) {
        Finish();
        return 1;
    }
    m_bDlgOpen = 1;
    CParallelMoveDlg dlg(this);
    dlg.m_nValue = m_nDistance;
    const int answer = static_cast<int>(dlg.DoModal());
    m_bDlgOpen = 0;
    if (answer == IDOK && std::llabs(static_cast<long long>(dlg.m_nValue)) >= 2) {
        SetDistance(dlg.m_nValue, false);
        Finish();
    } else {
        Reset();
        Redraw();
    }
    return 1;
}

int CTIncreasePattern::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_nStep != 0) return 1;
    OnMouseMove(flags, pt);
    if (!m_bBoxPick) return 1;
    m_bBoxPick = 0;
    if (m_ptBoxStart == m_ptBoxEnd) {
        if (CGPattern* piece = m_PickState.m_Pick.m_pPiece) TogglePatternBorder(piece);
    } else {
        for (const CLineRef& ref : m_BoxSegments) {
            auto* curve = dynamic_cast<CGPCurve*>(ref.m_pCurve);
            if (curve && (curve->GetKind() & PK_MASK_BORDERS) && !HasOutline(curve)) m_Outlines.push_back(curve);
        }
    }
    RedrawToolGraphics();
    return 1;
}

void CTIncreasePattern::TogglePatternBorder(CGPattern* piece) {
    const auto before = m_Outlines.size();
    std::erase_if(m_Outlines, [piece](const CGPCurve* c) { return c->GetPattern() == piece; });
    if (m_Outlines.size() != before) return;
    const int s = StyleBaseSize();
    CGPPrimitive* found = nullptr;
    if (piece->FindInSize(s, PK_INNER_BORDER, &found)) {
        VLMessageBox(LoadResString(kMsgIncreaseManyOutlines), MB_OK);
        return;
    }
    if (piece->FindInSize(s, PK_BORDER, &found))
        if (auto* border = dynamic_cast<CGPCurve*>(found)) m_Outlines.push_back(border);
}

int CTIncreasePattern::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep != 0) return 1;
    m_Previews.clear();
    m_nStep = 1;
    if (m_Outlines.empty()) {
        Reset();
        CTKSTool::OnRButtonDown(flags, pt);
    } else {
        for (CGPCurve* curve : m_Outlines) m_Previews.push_back(BasePolyline(curve));
    }
    RedrawToolGraphics();
    return 1;
}

// ---- the distance.

int CTIncreasePattern::GetSignedDistance(CPoint work) {
    m_bRefused = 0;
    if (m_Outlines.empty()) return 0;
    double best = 0.0;
    bool outside = false;
    for (std::size_t i = 0; i < m_Outlines.size(); ++i) {
        CGPCurve* curve = m_Outlines[i];
        CPointList poly = BasePolyline(curve);
        if (poly.GetCount() > 0 && poly.GetTail() != poly.GetHead()) poly.AddTail(poly.GetHead());
        const CPoint p = WorkToPatternPoint(curve->GetPattern(), work.x, work.y);
        const double d = DistanceToPolyline(p.x, p.y, poly);
        if (i == 0 || d < best) {
            best = d;
            outside = PointInPolygon(p, poly) == -1;
        }
    }
    // An outline without points, or a cursor beyond the storable range,
    // gives no distance to work with.
    if (!std::isfinite(best) || best > kModelValueLimit) {
        m_bRefused = 1;
        return 0;
    }
    if (!outside) best = -best;
    return static_cast<int>(best);
}

void CTIncreasePattern::SetDistance(int distance, bool keepRefusal) {
    m_nDistance = distance;
    if (!keepRefusal) m_bRefused = 0;
    const long long reach = std::llabs(static_cast<long long>(distance));
    for (CGPCurve* curve : m_Outlines) {
        for (const CPoint& p : BasePolyline(curve))
            if (std::llabs(static_cast<long long>(p.x)) + reach > kModelValueLimit ||
                std::llabs(static_cast<long long>(p.y)) + reach > kModelValueLimit)
                m_bRefused = 1;
    }
    if (!m_bRefused) BuildPreview(distance);
    // The joins may reach further than the distance at sharp corners.
    for (const CPointList& list : m_Previews)
        for (const CPoint& p : list)
            if (!InModelRange(p)) m_bRefused = 1;
    if (m_bRefused) m_Previews.clear();
}

void CTIncreasePattern::SetAmountFromDialog(int distance) {
    SetDistance(distance, false);
    RedrawToolGraphics();
}

void CTIncreasePattern::BuildPreview(int distance) {
    if (m_Outlines.empty()) return;
    m_Previews.resize(m_Outlines.size());
    for (std::size_t i = 0; i < m_Outlines.size(); ++i) OffsetBorderOutline(m_Outlines[i], distance, &m_Previews[i]);
}

// ---- the offset outline.

void CTIncreasePattern::OffsetBorderOutline(CGPCurve* outline, int distance, CPointList* out) {
    std::vector<CPointList> parts;
    OffsetBorderSegments(outline, distance, &parts);
    out->RemoveAll();
    for (const CPointList& part : parts) out->AddTail(part);
    RemoveDuplicatePoints(*out);
}

void CTIncreasePattern::OffsetBorderSegments(CGPCurve* outline, int distance, std::vector<CPointList>* out) {
    out->clear();
    const int side = distance > 0 ? 1 : 0;
    const double w = distance;
    for (symops::CBorderSegment& segment : symops::BorderSegments(outline, symops::BaseOf(outline))) {
        CPointList part;
        OffsetPolylineTapered(segment.polyline, w, w, side, part, 0.0);
        out->push_back(std::move(part));
    }
    const std::size_t n = out->size();
    const int u = UnitsOf(outline);
    for (std::size_t i = 1; i < n; ++i) JoinOffsetParts((*out)[i - 1], (*out)[i], u);
    if (n > 1) JoinOffsetParts((*out)[n - 1], (*out)[0], u);
}

void CTIncreasePattern::JoinOffsetParts(CPointList& a, CPointList& b, int u) {
    if (a.GetCount() < 2 || b.GetCount() < 2) return;
    CPointList crossings;
    if (IntersectPolylines(a, b, crossings) > 0 && !crossings.IsEmpty()) {
        const CPoint x = crossings.GetHead();
        CPointList na = PartOf(u, a, a.GetHead(), x);
        CPointList nb = PartOf(u, b, x, b.GetTail());
        a.Swap(na);
        b.Swap(nb);
        return;
    }
    ExtendPartsToMeet(a, b, u);
}

void CTIncreasePattern::ExtendPartsToMeet(CPointList& a, CPointList& b, int u) {
    const CPoint T = a.GetTail();
    CPoint P = T;
    VertexAtDistanceOnOpen(a, T.x, T.y, -static_cast<double>(u), P);
    CPointList hits;
    CPoint x;
    if (P != T && IntersectRayPolyline(P.x, P.y, T.x, T.y, b, hits) > 0 && FirstHitBeyond(P, T, hits, &x)) {
        a.AddTail(x);
        CPointList nb = PartOf(u, b, x, b.GetTail());
        b.Swap(nb);
        return;
    }
    const CPoint H = b.GetHead();
    CPoint Q = H;
    VertexAtDistanceOnOpen(b, H.x, H.y, static_cast<double>(u), Q);
    hits.RemoveAll();
    if (Q != H && IntersectRayPolyline(Q.x, Q.y, H.x, H.y, a, hits) > 0 && FirstHitBeyond(Q, H, hits, &x)) {
        CPointList na = PartOf(u, a, a.GetHead(), x);
        a.Swap(na);
        b.AddHead(x);
        return;
    }
    if (P != T && Q != H && IntersectRays(P, T, Q, H, x)) {
        a.AddTail(x);
        b.AddHead(x);
    }
}

// ---- the change.

void CTIncreasePattern::SaveGradeOffsets(const CGDPPoint* point, std::vector<CPoint>* offsets, int size) {
    offsets->assign(static_cast<std::size_t>(point->GetPosCount()), CPoint(0, 0));
    if (size < 0 || size >= point->GetPosCount()) return;
    const CPoint base = point->GetPos(size);
    for (int i = 0; i < point->GetPosCount(); ++i) {
        const CPoint p = point->GetPos(i);
        (*offsets)[static_cast<std::size_t>(i)] = CPoint(p.x - base.x, p.y - base.y);
    }
}

void CTIncreasePattern::ApplyGradeOffsets(CGDPPoint* point, const std::vector<CPoint>& offsets, int size) {
    if (size < 0 || size >= point->GetPosCount()) return;
    const CPoint base = point->GetPos(size);
    for (int i = 0; i < point->GetPosCount() && i < static_cast<int>(offsets.size()); ++i) {
        if (i == size) continue;
        const CPoint d = offsets[static_cast<std::size_t>(i)];
        point->SetPos(i, base.x + d.x, base.y + d.y);
    }
}

namespace {
// Moves a design point in the size, keeping its grade differences.
void MoveKeepingGrades(CGDPPoint* point, int size, CPoint to) {
    if (!point) return;
    std::vector<CPoint> offsets;
    CTIncreasePattern::SaveGradeOffsets(point, &offsets, size);
    point->SetPos(size, to.x, to.y);
    CTIncreasePattern::ApplyGradeOffsets(point, offsets, size);
}
}  // namespace

void CTIncreasePattern::CopyPointAllSizes(const CGDPPoint* from, CGDPPoint* to) {
    for (int i = 0; i < from->GetPosCount(); ++i) {
        const CPoint p = from->GetPos(i);
        to->SetPos(i, p.x, p.y);
    }
}

CGPCtrlPoint* CTIncreasePattern::NewCtrlPointLike(const CGPCtrlPoint* source) {
    CGPCurve* curve = source->m_pCurve;
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    if (!piece || !source->m_pPoint) return nullptr;
    auto* point = new CGDPPoint(piece, g_LineColor, 1);
    piece->AddCtrlPoint(point);
    CopyPointAllSizes(source->m_pPoint, point);
    auto* made = new CGPCtrlPoint(curve);
    made->m_pPoint = point;
    const int type = source->m_nType;
    made->m_nType = (type == CPT_OPENING_FIRST || type == CPT_OPENING_SECOND) ? CPT_CORNER : type;
    made->m_bGrading = source->m_bGrading;
    return made;
}

void CTIncreasePattern::MoveSegmentInnerPoints(const std::vector<CGPCtrlPoint*>& L, int s, const CPointList& P,
                                               const CPointList& O) {
    if (L.size() < 3 || P.GetCount() < 2 || O.GetCount() < 2) return;
    CGPCurve* curve = L.front()->m_pCurve;
    if (!curve) return;
    const int u = UnitsOf(curve);
    const double limit = 10.0 * u;
    // A segment end whose normal meets the new outline far from its new end
    // gets a control point at that foot, so the end's shape is kept.
    auto endPoint = [&](bool atStart) {
        const CPoint H = atStart ? P.GetHead() : P.GetTail();
        CPoint V;
        if (!VertexAtDistanceOnOpen(P, H.x, H.y, atStart ? u : -u, V)) return;
        RotatePointInPlace(V, H, 1.0, 0.0);
        CPointList hits;
        if (IntersectLine2PPolyline(H.x, H.y, V.x, V.y, O, hits) <= 0 || hits.IsEmpty()) return;
        const CPoint X = NearestHit(H, hits);
        const CPointList part = atStart ? PartOf(u, O, O.GetHead(), X) : PartOf(u, O, X, O.GetTail());
        double length = 0.0;
        PolylineLengthEx(part, length);
        if (length <= limit) return;
        CGPCtrlPoint* made = NewCtrlPointLike(atStart ? L.front() : L.back());
        if (!made) return;
        made->m_pPoint->SetPos(-1, X.x, X.y);
        made->m_bGrading = 0;
        const POSITION at = curve->FindCtrlPoint(atStart ? L.front() : L.back());
        if (atStart) curve->InsertCtrlPointAfter(at, made, 0);
        else curve->InsertCtrlPointBefore(at, made, 0);
    };
    endPoint(true);
    endPoint(false);

    std::vector<CGPCtrlPoint*> removal;
    CGPCtrlPoint* remembered = nullptr;
    int rememberedLength = 0;
    for (std::size_t i = 1; i + 1 < L.size(); ++i) {
        CGPCtrlPoint* cp = L[i];
        CGDPPoint* point = cp->m_pPoint;
        if (!point || s >= point->GetPosCount()) continue;
        const CPoint Q = point->GetPos(s);
        std::vector<CPoint> offsets;
        SaveGradeOffsets(point, &offsets, s);
        bool marked = true;
        double a = 0, b = 0, c = 0;
        CPointList hits;
        CPoint X;
        if (NormalLineOnPolyline(u, P, Q.x, Q.y, u, a, b, c) && IntersectLinePolyline(a, b, c, O, hits) > 0 &&
            !hits.IsEmpty()) {
            X = NearestHit(Q, hits);
            marked = false;
            const int lengthX = PolylineLength(PartOf(u, O, O.GetHead(), X));
            // Points whose order along the new outline turned over: one of
            // the two goes, a grading point being the one kept.
            if (remembered && rememberedLength > lengthX) {
                if (remembered->m_bGrading) marked = true;
                else removal.push_back(remembered);
            }
            remembered = cp;
            rememberedLength = lengthX;
        }
        if (marked) {
            removal.push_back(cp);
            continue;
        }
        point->SetPos(s, X.x, X.y);
        if (cp->m_bGrading) ApplyGradeOffsets(point, offsets, s);
    }
    std::vector<CGPCtrlPoint*> done;
    for (CGPCtrlPoint* cp : removal) {
        if (std::find(done.begin(), done.end(), cp) != done.end()) continue;
        done.push_back(cp);
        curve->RemoveCtrlPoint(cp);
    }
}

void CTIncreasePattern::ApplyOffsetToBorder(CGPCurve* outline) {
    const int s = symops::BaseOf(outline);
    std::vector<CPointList> parts;
    OffsetBorderSegments(outline, m_nDistance, &parts);
    // The segments' control points now; each polyline is built when its turn comes.
    const std::vector<symops::CBorderSegment> runs = symops::BorderSegments(outline, s);
    if (runs.empty() || parts.empty()) return;
    if (parts.size() < 2) {
        const std::vector<CGPCtrlPoint*> L = AsVector(runs.front().points);
        CPointList P;
        outline->BuildSegmentPolyline(runs.front().type, s, runs.front().points, &P);
        CPointList O = parts.front();
        if (O.GetCount() > 1 && O.GetTail() == O.GetHead()) O.RemoveTail();
        if (L.empty() || O.IsEmpty()) return;
        MoveKeepingGrades(L.front()->m_pPoint, s, O.GetHead());
        MoveKeepingGrades(L.back()->m_pPoint, s, O.GetTail());
        MoveSegmentInnerPoints(L, s, P, O);
        return;
    }
    for (std::size_t k = 0; k < runs.size() && k < parts.size(); ++k) {
        const std::vector<CGPCtrlPoint*> L = AsVector(runs[k].points);
        const CPointList& O = parts[k];
        if (L.empty() || O.IsEmpty()) continue;
        // The segment as it is now: its first point moved with the one before.
        CPointList P;
        outline->BuildSegmentPolyline(runs[k].type, s, runs[k].points, &P);
        MoveKeepingGrades(L.back()->m_pPoint, s, O.GetTail());
        MoveSegmentInnerPoints(L, s, P, O);
    }
}

void CTIncreasePattern::Finish() {
    if (m_Outlines.empty()) return;
    if (m_bRefused) {
        Reset();
        Redraw();
        return;
    }
    SaveUndo();
    const int base = StyleBaseSize();
    for (CGPCurve* b : m_Outlines) {
        // The border's seam-line copy follows the offset rather than being dropped.
        CSeamLineFollower seamLine;
        seamLine.Capture(b);
        ApplyOffsetToBorder(b);
        CSelItemList none;
        UpdateCurveInSize(-1, b, none);
        b->Rebuild(base);
        b->SetModified(-1);
        CCtrlPointList points;
        b->CopyCtrlPoints(&points);
        b->SetCtrlPoints(points, seamLine.NotifyFlag(b));
        seamLine.Follow();
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// ---- drawing.

void CTIncreasePattern::Draw(CDC* dc) {
    const float width = g_LineThickness + 1.0f;
    const int base = StyleBaseSize();
    if (m_nStep == 0) {
        if (m_bBoxPick) CTKSTool::Draw(dc);
        const CPickInfo& pick = m_PickState.m_Pick;
        if (IsOnLinePick(pick.m_nKind) && !pick.m_Line1.m_CtrlPoints.empty())
            if (auto* curve = dynamic_cast<CGPCurve*>(pick.m_Line1.m_pCurve)) {
                CPointList outline;
                curve->GetPolyline(base, &outline);
                DrawClosedPointList(pick.m_pPiece, dc, outline, 0, width, g_MarkColor1);
            }
        for (CGPCurve* curve : m_Outlines) {
            CPointList outline;
            curve->GetPolyline(base, &outline);
            DrawClosedPointList(curve->GetPattern(), dc, outline, 0, width, g_MarkColor1);
        }
    } else {
        for (std::size_t i = 0; i < m_Previews.size() && i < m_Outlines.size(); ++i)
            DrawClosedPointList(m_Outlines[i]->GetPattern(), dc, m_Previews[i], 0, width, g_MarkColor1);
    }
}
