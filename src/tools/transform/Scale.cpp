// The scale tool: measuring a line or two points, the scale dialogs, and
// scaling the drafting area or pieces in one undo entry.
#include "tools/transform/Scale.h"

#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/kinds/GCraftPicture.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/transform/ScaleRulerDlg.h"

#include "geometry/Distances.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kPromptFirst = 20331;
constexpr UINT kPromptSecond = 20332;
// Free points, design points, points on lines, and the border and assistant
// curves' control points.
constexpr int kFirstPickMask = 0xF007;
constexpr int kPiecePointMask = 0xF003;
constexpr int kDraftPointMask = 3;
constexpr int kDraftLines = 2;
constexpr int kPieceCurves = 0x203;
// What the re-centring may still add to a predicted position: rounding of
// the box's centre and of the curves' outlines.
constexpr double kRangeMargin = 16.0;

bool IsPointPick(int kind) { return kind == PICK_POINT || kind == PICK_CTRL_POINT; }

CPoint ScaledPoint(CPoint p, double factor) { return CPoint(ScaleModelValue(p.x, factor), ScaleModelValue(p.y, factor)); }

// Halves truncated toward zero, as the box's centre is taken.
CPoint BoxCentre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

bool InRange(double v) { return std::isfinite(v) && std::fabs(v) <= kModelValueLimit - kRangeMargin; }

template <class F>
void ForEachDesignPoint(const CGPattern* piece, F visit) {
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;)
        if (auto* p = dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos))) visit(p);
}

template <class F>
void ForEachPicturePart(const CGPattern* piece, F visit) {
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        auto* picture = dynamic_cast<CGCraftPicture*>(piece->GetNextPrimitive(pos));
        if (!picture) continue;
        CGPicturePartList parts;
        picture->GetParts(&parts);
        for (CGPicturePart* part : parts) visit(part);
    }
}

// Every point of a picture part through the function.
template <class F>
void MapPicturePart(CGPicturePart* part, F map) {
    CGCraftPicture* owner = nullptr;
    int kind = 0, lineType = 0, lineWidth = 0, startTangent = 0, endTangent = 0;
    CPointList points;
    part->Get(&owner, &kind, &lineType, &lineWidth, &points, &startTangent, &endTangent);
    for (CPoint& p : points) p = map(p);
    part->Set(owner, kind, lineType, lineWidth, points, startTangent, endTangent);
}

// Whether a design point, its base position scaled and moved by the shift,
// keeps every size within range with its grade difference kept.
bool GradedScaleFits(const CGDPPoint* p, int base, double factor, double shiftX, double shiftY) {
    if (base >= p->GetPosCount()) return true;
    const CPoint b = p->GetPos(base);
    for (int s = 0; s < p->GetPosCount(); ++s) {
        const CPoint q = p->GetPos(s);
        if (!InRange(b.x * factor + shiftX + (double(q.x) - b.x)) ||
            !InRange(b.y * factor + shiftY + (double(q.y) - b.y)))
            return false;
    }
    return true;
}

// The base position scaled; every other size keeps its difference to the
// base size, so a graded point stays graded.
void ScaleKeepingGrades(CGDPPoint* p, int base, double factor) {
    const int n = p->GetPosCount();
    if (base >= n) return;
    const CPoint b = p->GetPos(base), scaled = ScaledPoint(b, factor);
    for (int s = 0; s < n; ++s) {
        const CPoint q = p->GetPos(s);
        p->SetPos(s, scaled.x + (q.x - b.x), scaled.y + (q.y - b.y));
    }
}

}  // namespace

int ScaleModelValue(int value, double factor) {
    // Truncation, not rounding: -16.5 becomes -16.
    return static_cast<int>(std::trunc(value * factor));
}

bool IsUsableScaleFactor(double factor) { return std::isfinite(factor) && factor > 0.0; }

bool DraftingScaleFits(const CGStyle* style, double factor) {
    if (!style || !IsUsableScaleFactor(factor)) return false;
    const int base = style->GetBaseSizeIndex();
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* element = style->GetNextCtrlPoint(pos);
        if (auto* p = dynamic_cast<CGDPPoint*>(element)) {
            if (!GradedScaleFits(p, base, factor, 0.0, 0.0)) return false;
        } else if (auto* text = dynamic_cast<CGDPText*>(element)) {
            const CPoint at = text->GetPosition();
            if (!InRange(at.x * factor) || !InRange(at.y * factor)) return false;
        }
    }
    return true;
}

bool PiecesScaleFit(const std::vector<CGPattern*>& pieces, double factor) {
    if (!IsUsableScaleFactor(factor)) return false;
    for (CGPattern* piece : pieces) {
        const CGStyle* style = piece->GetStyle();
        if (!style) continue;
        const int base = style->GetBaseSizeIndex();
        // The box scales with its points: each point ends about where its
        // scaled base position, moved back by the centre's shift and by its
        // size's grade, puts it.
        const CPoint c = BoxCentre(piece->GetSizeBounds(base));
        const double shiftX = c.x - c.x * factor, shiftY = c.y - c.y * factor;
        bool fits = true;
        ForEachDesignPoint(piece,
                           [&](CGDPPoint* p) { fits = fits && GradedScaleFits(p, base, factor, shiftX, shiftY); });
        ForEachPicturePart(piece, [&](CGPicturePart* part) {
            for (CPoint q : part->GetPoints()) fits = fits && InRange(q.x * factor + shiftX) && InRange(q.y * factor + shiftY);
        });
        if (!fits) return false;
    }
    return true;
}

std::vector<CGPattern*> ScaleScopePieces(CGStyle* style, CGPattern* piece, int scope) {
    std::vector<CGPattern*> out;
    if (!style) return out;
    if (scope == SCALE_SCOPE_SHOWN) {
        for (POSITION pos = style->GetFirstShownPatternPosition(); pos;) {
            CGPattern* p = style->GetNextShownPattern(pos);
            if (p && !p->IsShadow()) out.push_back(p);
        }
    } else if (scope == SCALE_SCOPE_ALL) {
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
            CGPattern* p = style->GetNextPattern(pos);
            if (p && !p->IsShadow()) out.push_back(p);
        }
    } else if (piece && !piece->IsShadow()) {
        out.push_back(piece);
    }
    return out;
}

void ScaleDraftingBy(CGStyle* style, double factor) {
    const int base = style->GetBaseSizeIndex();
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* element = style->GetNextCtrlPoint(pos);
        if (auto* p = dynamic_cast<CGDPPoint*>(element)) {
            ScaleKeepingGrades(p, base, factor);
        } else if (auto* text = dynamic_cast<CGDPText*>(element)) {
            const CPoint q = ScaledPoint(text->GetPosition(), factor);
            text->SetPosition(q.x, q.y);
        }
    }
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) style->GetNextCtrlPoint(pos)->MarkChanged(-1);
    style->NoteChange();
}

void ScalePieceBy(CGPattern* piece, double factor) {
    const CGStyle* style = piece->GetStyle();
    if (!style) return;
    const int base = style->GetBaseSizeIndex();
    const CPoint oldCentre = BoxCentre(piece->GetSizeBounds(base));
    ForEachDesignPoint(piece, [&](CGDPPoint* p) {
        ScaleKeepingGrades(p, base, factor);
        p->MarkChanged(-1);
    });
    ForEachPicturePart(piece, [&](CGPicturePart* part) {
        MapPicturePart(part, [&](CPoint q) { return ScaledPoint(q, factor); });
    });
    piece->MarkSizeChanged(base);
    piece->MarkChanged(base);
    const CPoint newCentre = BoxCentre(piece->GetSizeBounds(base));
    const CSize back(oldCentre.x - newCentre.x, oldCentre.y - newCentre.y);
    ForEachDesignPoint(piece, [&](CGDPPoint* p) {
        for (int s = 0; s < p->GetPosCount(); ++s) {
            const CPoint q = p->GetPos(s);
            p->SetPos(s, q.x + back.cx, q.y + back.cy);
        }
    });
    ForEachPicturePart(piece, [&](CGPicturePart* part) {
        MapPicturePart(part, [&](CPoint q) { return CPoint(q.x + back.cx, q.y + back.cy); });
    });
    piece->MarkChanged(-1);
    for (int s = 0; s < style->GetSizeCount(); ++s) piece->MarkSizeChanged(s);
}

void CTScale::Reset() {
    m_FirstPick.Clear();
    m_pMeasuredPiece = nullptr;
    CTKSTool::Reset();
}

int CTScale::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorScale);
    CPickState& state = m_PickState;
    state.Reset();
    state.m_nSizeFilter = StyleBaseSize();
    int found = 0;
    if (m_nStep == 0) {
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        state.m_nDetailMask = kFirstPickMask;
        state.m_nElementKinds = kDraftLines;
        state.m_nPieceKinds = kPieceCurves;
        found = CTKSTool::OnMouseMove(flags, pt);
    } else if (m_FirstPick.m_pPiece) {
        state.m_nKindMask = PICK_AREA_PIECES;
        state.SetPieceFilter(m_FirstPick.m_pPiece);
        state.m_nDetailMask = kPiecePointMask;
        found = CTKSTool::OnMouseMove(flags, pt);
        if (!found || state.m_Pick.m_nKind == PICK_NONE) {
            state.Reset();
            state.m_nSizeFilter = StyleBaseSize();
            state.m_nKindMask = PICK_AREA_DRAFTING;
            state.m_nDetailMask = PD_FREE;
            found = CTKSTool::OnMouseMove(flags, pt);
        }
    } else {
        state.m_nKindMask = PICK_AREA_DRAFTING;
        state.m_nDetailMask = kDraftPointMask;
        found = CTKSTool::OnMouseMove(flags, pt);
    }
    SetPrompt(m_nStep == 0 ? kPromptFirst : kPromptSecond);
    RedrawToolGraphics();
    return found;
}

int CTScale::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        if (IsPointPick(pick.m_nKind)) {
            m_FirstPick = pick;
            m_nStep = 1;
        } else if (IsOnLinePick(pick.m_nKind)) {
            Measured(pick.m_pPiece, PolylineLength(pick.m_Line1.m_Polyline));
        }
    } else if (IsPointPick(pick.m_nKind)) {
        // Two points of one frame: the first pick's piece, or the drafting area.
        if (pick.m_pPiece == m_FirstPick.m_pPiece)
            Measured(m_FirstPick.m_pPiece, PointDistance(m_FirstPick.m_pt, pick.m_pt));
    }
    Redraw();
    return 1;
}

int CTScale::OnRButtonDown(UINT flags, CPoint pt) {
    CTKSTool::OnRButtonDown(flags, pt);
    Redraw();
    return 1;
}

void CTScale::Measured(CGPattern* piece, int length) {
    m_pMeasuredPiece = piece;
    if (piece) {
        CScaleRulerScopeDlg dlg;
        dlg.m_nOldLength = length;
        if (dlg.DoModal() == IDOK) ScalePieces(dlg.m_nScope, dlg.m_dRatio);
    } else {
        CScaleRulerDlg dlg;
        dlg.m_nOldLength = length;
        if (dlg.DoModal() == IDOK) ScaleDrafting(GetStyle(), dlg.m_dRatio);
    }
    Reset();
}

bool CTScale::ScaleDrafting(CGStyle* style, double factor) {
    if (!DraftingScaleFits(style, factor)) return false;
    SaveUndo();
    ScaleDraftingBy(style, factor);
    return true;
}

bool CTScale::ScalePieces(int scope, double factor) {
    const std::vector<CGPattern*> pieces = ScaleScopePieces(GetStyle(), m_pMeasuredPiece, scope);
    if (pieces.empty() || !PiecesScaleFit(pieces, factor)) return false;
    SaveUndo();
    for (CGPattern* piece : pieces) ScalePieceBy(piece, factor);
    return true;
}

void CTScale::Cancel() {
    CTKSTool::Cancel();
    Reset();
    Redraw();
}

void CTScale::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTScale::Draw(CDC* dc) {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        // The line whose length a click would take stands out from the piece's own.
        if (IsOnLinePick(pick.m_nKind))
            DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, WideToolLineWidth(), g_MarkColor1);
        else CTKSTool::Draw(dc);
        return;
    }
    CTKSTool::Draw(dc);
    if (pick.m_nKind == PICK_NONE) return;
    CGPattern* first = m_FirstPick.m_pPiece;
    CPoint to = pick.m_pt;
    // The current point in the first pick's frame, through the work area.
    if (pick.m_pPiece != first) {
        const CPoint work = pick.m_pPiece ? PatternToWorkPoint(pick.m_pPiece, to.x, to.y) : to;
        to = first ? WorkToPatternPoint(first, work.x, work.y) : work;
    }
    CPointList line;
    line.AddTail(m_FirstPick.m_pt);
    line.AddTail(to);
    DrawPointList(first, dc, line, 0, ToolLineWidth(), g_MarkColor1);
}

