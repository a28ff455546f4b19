// The piece symmetry tool and the operation behind it: the axis prepared on
// the border, then either recorded (linked) or a mirrored copy joined on.
#include "tools/pieceops/SymmetryPattern.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "model/edit/PieceCopy.h"
#include "model/edit/PieceMirror.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GDartPleat.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"
#include "tools/pieceops/CutAlongLine.h"
#include "tools/pieceops/PieceJoin.h"
#include "tools/pieceops/SymmetryHelpers.h"
#include "tools/pieceops/SymmetryOps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr UINT kPromptSymmetry = 40093;
constexpr UINT kMessageSegmentPoints = 22043;
constexpr UINT kMessageEdgeTooShort = 42508;
constexpr UINT kMessageNotAnEdge = 42509;
constexpr UINT kMessageJoinRefused = 42510;


CGPCtrlPoint* NextOf(const CGPCtrlPoint* p) {
    CGPCtrlPoint* next = nullptr;
    p->m_pCurve->GetNextCtrlPointWrapped(p, &next);
    return next;
}
CGPCtrlPoint* PrevOf(const CGPCtrlPoint* p) {
    CGPCtrlPoint* prev = nullptr;
    p->m_pCurve->GetPrevCtrlPointWrapped(p, &prev);
    return prev;
}

// A seam record with the border's own values at the point, when it has none.
void GiveOwnSeamRecord(CGPCtrlPoint* p) {
    if (p->m_pCurve->HasSeamAllowance()) symops::GiveSeamRecord(p, p->m_pCurve, p->m_pPoint);
}

CGPCurve* SameCurveIn(CGPattern* copy, const CGPattern* piece, const CGPCurve* curve) {
    return dynamic_cast<CGPCurve*>(copy->GetPrimitiveAt(piece->GetPrimitiveIndex(curve)));
}

// The mirrored copy joined onto the piece along A-B.
bool JoinMirroredCopy(CGPattern* piece, CGPCtrlPoint* a, CGPCtrlPoint* b) {
    const int base = piece->GetStyle()->GetBaseSizeIndex();
    CGPattern* copy = InsertPieceCopyBefore(piece);
    auto* copyA = dynamic_cast<CGDPPoint*>(copy->GetCtrlPointAt(piece->GetCtrlPointIndex(a->m_pPoint)));
    auto* copyB = dynamic_cast<CGDPPoint*>(copy->GetCtrlPointAt(piece->GetCtrlPointIndex(b->m_pPoint)));
    CGPCurve* border = SameCurveIn(copy, piece, a->m_pCurve);
    if (!copyA || !copyB || !border) return false;
    CPieceMirror().MirrorPatternAboutPoints(copy, copyA, copyB);
    CCtrlPointList points;
    border->CopyCtrlPoints(&points);
    const POSITION atC = FindCtrlPointAt(base, a->m_pPoint->GetPos(base), points);
    const POSITION atD = FindCtrlPointAt(base, b->m_pPoint->GetPos(base), points);
    if (!atC || !atD) return false;
    CGPCtrlPoint *c = points.GetAt(atC), *d = points.GetAt(atD);
    DeleteNotchesAtPoint(c);
    DeleteNotchesAtPoint(d);
    return JoinPatterns(copy, c, d, piece, a, b, CJoinOptions{});
}

// The border of a half (its first in the base size) and its points at the
// positions of A and B there.
struct CHalf {
    CGPattern* piece = nullptr;
    CGPCurve* border = nullptr;
    CGPCtrlPoint* c = nullptr;
    CGPCtrlPoint* d = nullptr;
    double area = 0.0;
};

bool CutHalf(CGPattern* piece, int lineIndex, bool reversed, CGPCtrlPoint* a, CGPCtrlPoint* b, CHalf* half) {
    const int base = piece->GetStyle()->GetBaseSizeIndex();
    half->piece = InsertPieceCopyBefore(piece);
    auto* line = dynamic_cast<CGDPLine*>(half->piece->GetCtrlPointAt(lineIndex));
    if (!line) return false;
    if (reversed) ReverseDesignLine(line);
    if (!CutPieceAlongLine(half->piece, line)) return false;
    CGPPrimitive* found = nullptr;
    if (!half->piece->FindInSize(base, PK_BORDER, &found) || !(half->border = dynamic_cast<CGPCurve*>(found)))
        return false;
    CCtrlPointList points;
    half->border->CopyCtrlPoints(&points);
    const POSITION atC = FindCtrlPointAt(base, a->m_pPoint->GetPos(base), points);
    const POSITION atD = FindCtrlPointAt(base, b->m_pPoint->GetPos(base), points);
    half->c = atC ? points.GetAt(atC) : nullptr;
    half->d = atD ? points.GetAt(atD) : nullptr;
    if (a->m_pCurve->HasSeamAllowance()) {
        symops::GiveSeamRecord(half->c, a->m_pCurve, a->m_pPoint);
        symops::GiveSeamRecord(half->d, a->m_pCurve, b->m_pPoint);
        half->border->SetModified(-1);
    }
    CPointList outline;
    half->border->GetPolyline(base, &outline);
    half->area = std::fabs(PolygonSignedArea(outline));
    return true;
}

// A chord A-B through the piece: the piece is replaced by its larger half,
// folded along the chord. Null when a half could not be made.
CGPattern* FoldLargerHalf(CGPattern* piece, CGPCtrlPoint* a, CGPCtrlPoint* b, bool linked) {
    CGStyle* style = piece->GetStyle();
    const int base = style->GetBaseSizeIndex();
    CGDPLine* chord = AddTwoPointLine(piece, a->m_pPoint, b->m_pPoint);
    AddAssistantCurveFor(piece, chord, nullptr);
    const int lineIndex = piece->GetCtrlPointIndex(chord);
    CHalf first, second;
    if (!CutHalf(piece, lineIndex, false, a, b, &first) || !CutHalf(piece, lineIndex, true, a, b, &second))
        return nullptr;
    CHalf& kept = first.area > second.area ? first : second;
    CHalf& other = first.area > second.area ? second : first;
    if (!kept.c || !kept.d) return nullptr;
    if (PrevOf(kept.c) == kept.d) std::swap(kept.c, kept.d);
    if (linked) {
        ClearAxisSeamAllowance(base, kept.c, kept.d);
        kept.piece->SetSymmetryAxis(kept.c->m_pPoint, kept.d->m_pPoint);
    } else if (!JoinMirroredCopy(kept.piece, kept.c, kept.d)) {
        return nullptr;
    }
    kept.piece->MarkChanged(-1);
    style->DeletePattern(other.piece);
    style->DeletePattern(piece);
    return kept.piece;
}

}  // namespace

ESymmetryResult ApplyPieceSymmetry(CGPCtrlPoint* a, CGPCtrlPoint* b, bool bySegment, bool linked,
                                   const std::function<void()>& beforeChange, CGPattern** result) {
    CGPattern* piece = symops::PieceOf(a);
    if (result) *result = piece;
    if (!piece || !piece->GetStyle() || !b || a == b || a->m_pCurve != b->m_pCurve || !a->m_pPoint || !b->m_pPoint)
        return ESymmetryResult::NotAnEdge;
    CGStyle* style = piece->GetStyle();
    const int base = style->GetBaseSizeIndex(), u = style->GetUnitsPerMM();
    // Two points given as one segment must be its ends.
    if (bySegment && NextOf(a) != b && PrevOf(a) != b) return ESymmetryResult::NotAnEdge;
    if (!linked) {
        // The join that doubles the piece needs an edge of 5 mm.
        double chord = 0.0;
        PointDistanceEx(a->m_pPoint->GetPos(base), b->m_pPoint->GetPos(base), chord);
        if (chord < 5.0 * u) return ESymmetryResult::EdgeTooShort;
    }
    if (beforeChange) beforeChange();
    piece->RelinkPrimitives();
    CGPCurve* border = a->m_pCurve;
    if (CTKSTool::GetSeamLineFlag(border)) {
        piece->RemoveAttachedItems(border);
        border->SetModified(-1);
    }
    if (!bySegment) OrderAxisPoints(a, b);
    GiveOwnSeamRecord(a);
    GiveOwnSeamRecord(b);
    DissolveItemsOpenedAt(a, b);
    piece->MarkChanged(-1);
    SplitBorderAtPoints(a, b);
    AlignSizesOnAxis(a, b);
    SetAxisPointNotchAngle(a);
    SetAxisPointNotchAngle(b);
    DeleteAxisEdgeNotches(a, b);
    if (PrevOf(a) == b) {
        std::swap(a, b);
    } else if (NextOf(a) != b) {
        CGPattern* kept = FoldLargerHalf(piece, a, b, linked);
        if (!kept) return ESymmetryResult::JoinRefused;
        if (result) *result = kept;
        CTKSTool::Redraw();
        return ESymmetryResult::Done;
    }
    if (linked) {
        ClearAxisSeamAllowance(base, a, b);
        piece->SetSymmetryAxis(a->m_pPoint, b->m_pPoint);
    } else {
        ReanchorQuiltingBoundary(base, a, b);
        if (!JoinMirroredCopy(piece, a, b)) return ESymmetryResult::JoinRefused;
    }
    piece->MarkChanged(-1);
    CTKSTool::Redraw();
    return ESymmetryResult::Done;
}

bool UnfoldSymmetricPiece(CGPattern* piece) {
    if (!piece || !piece->GetStyle() || !piece->HasSymmetryAxis()) return false;
    CGDPPoint *axisA = nullptr, *axisB = nullptr;
    piece->GetSymmetryAxis(&axisA, &axisB);
    CGPPrimitive* found = nullptr;
    if (!piece->FindInSize(piece->GetStyle()->GetBaseSizeIndex(), PK_BORDER, &found)) return false;
    auto* border = dynamic_cast<CGPCurve*>(found);
    CGPCtrlPoint* a = border ? border->FindCtrlPointByPoint(axisA) : nullptr;
    CGPCtrlPoint* b = border ? border->FindCtrlPointByPoint(axisB) : nullptr;
    if (!a || !b || a == b) return false;
    if (PrevOf(a) == b) std::swap(a, b);
    // The whole piece carries no fold of its own.
    piece->SetSymmetryAxis(nullptr, nullptr);
    return JoinMirroredCopy(piece, a, b);
}

bool CancelPieceSymmetry(CGPattern* piece, const std::function<void()>& beforeChange) {
    if (!piece || !piece->GetStyle()) return false;
    CGDPPoint *axisA = nullptr, *axisB = nullptr;
    piece->GetSymmetryAxis(&axisA, &axisB);
    CGPPrimitive* found = nullptr;
    if (!axisA || !axisB || !piece->FindInSize(piece->GetStyle()->GetBaseSizeIndex(), PK_BORDER, &found)) return false;
    auto* border = dynamic_cast<CGPCurve*>(found);
    CGPCtrlPoint* a = border ? border->FindCtrlPointByPoint(axisA) : nullptr;
    CGPCtrlPoint* b = border ? border->FindCtrlPointByPoint(axisB) : nullptr;
    if (!a || !b) return false;
    if (beforeChange) beforeChange();
    TurnAxisEndNotches(a, b);
    if (border->HasSeamAllowance()) {
        GiveOwnSeamRecord(a);
        GiveOwnSeamRecord(b);
        a->m_pSeam->m_nWidthAfter = 0;
        b->m_pSeam->m_nWidthBefore = 0;
    }
    piece->SetSymmetryAxis(nullptr, nullptr);
    piece->MarkChanged(-1);
    return true;
}

// ---- The tool.

void CTSymmetryPattern::Reset() {
    m_bShiftHeld = 0;
    m_bShiftReleased = 1;
    m_bDeleteHeld = 0;
    m_bDeleteReleased = 1;
    m_pPiece = nullptr;
    m_Segment = CPickInfo{};
    m_bSegmentPicked = 0;
    m_pFirst = m_pSecond = nullptr;
    CTKSTool::Reset();
}

int CTSymmetryPattern::OnShiftDown() {
    m_bShiftReleased = 0;
    if (m_bShiftHeld) return 0;
    m_bShiftHeld = 1;
    m_bLinked = !m_bLinked;
    OnMouseMove(0, m_ptMouse);
    return 1;
}

int CTSymmetryPattern::OnShiftUp() {
    m_bShiftHeld = 0;
    if (m_bShiftReleased) return 0;
    m_bShiftReleased = 1;
    return 1;
}

int CTSymmetryPattern::OnDeleteDown() {
    m_bDeleteReleased = 0;
    if (m_bDeleteHeld) return 0;
    m_bDeleteHeld = 1;
    if ((m_pFirst && m_pSecond) || m_bSegmentPicked) {
        CGPattern* piece = m_pPiece;
        CancelPieceSymmetry(piece, [this] { SaveUndo(); });
    }
    const int held = m_bDeleteHeld;
    Reset();
    m_bDeleteHeld = held;
    m_bDeleteReleased = 0;
    OnMouseMove(0, m_ptMouse);
    return 1;
}

int CTSymmetryPattern::OnDeleteUp() {
    m_bDeleteHeld = 0;
    if (m_bDeleteReleased) return 0;
    m_bDeleteReleased = 1;
    return 1;
}

int CTSymmetryPattern::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_bLinked ? kCursorSymmetryLinked : kCursorSymmetryUnlinked);
    m_ptMouse = pt;
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nSizeFilter = StyleBaseSize();
    state.m_nPieceKinds = PK_BORDER;
    state.m_pPieceFilter = m_pPiece;
    CPickInfo& pick = state.m_Pick;
    if (m_pFirst && m_pSecond) {
        pick.Clear();
        Redraw();
        return 1;
    }
    if (m_pPiece && !m_pFirst) {
        pick.Clear();
        SetPrompt(kPromptSymmetry);
        return 0;
    }
    const auto onAxis = [](const CGPattern* piece, const CGDPPoint* p) {
        CGDPPoint *a = nullptr, *b = nullptr;
        piece->GetSymmetryAxis(&a, &b);
        return p && (p == a || p == b);
    };
    state.m_nDetailMask = PD_BORDER_GRADING | PD_BORDER_OTHER;
    int found = CTKSTool::OnMouseMove(flags, pt);
    if (pick.m_nKind == PICK_CTRL_POINT && pick.m_pPiece && pick.m_pPiece->HasSymmetryAxis()) {
        const CGPCtrlPoint* c = pick.m_Elem.m_pCtrlPoint;
        if (c == m_pFirst || !c || !onAxis(pick.m_pPiece, c->m_pPoint)) pick.Clear();
    }
    if (pick.m_nKind == PICK_NONE && m_pFirst) {
        state.m_nDetailMask = PD_FREE;
        found = CTKSTool::OnMouseMove(flags, pt);
    } else if (pick.m_nKind == PICK_NONE) {
        state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
        found = CTKSTool::OnMouseMove(flags, pt);
        const auto& points = pick.m_Line1.m_CtrlPoints;
        if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pPiece && pick.m_pPiece->HasSymmetryAxis() &&
            (points.size() < 2 || !onAxis(pick.m_pPiece, points.front()->m_pPoint) ||
             !onAxis(pick.m_pPiece, points.back()->m_pPoint)))
            pick.Clear();
    }
    SetPrompt(kPromptSymmetry);
    RedrawToolGraphics();
    return pick.m_nKind != PICK_NONE ? found : 0;
}

int CTSymmetryPattern::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    int taken = 0;
    if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_Line1.m_CtrlPoints.size() >= 2 && pick.m_pPiece) {
        taken = 1;
        m_Segment = pick;
        m_bSegmentPicked = 1;
        m_pPiece = pick.m_pPiece;
        m_pFirst = pick.m_Line1.m_CtrlPoints.front();
        m_pSecond = pick.m_Line1.m_CtrlPoints.back();
        if (!m_pPiece->HasSymmetryAxis()) Apply();
    } else if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_pCtrlPoint) {
        taken = 1;
        CGPCtrlPoint* c = pick.m_Elem.m_pCtrlPoint;
        if (!m_pFirst) {
            m_pFirst = c;
            m_pPiece = symops::PieceOf(c);
        } else if (c != m_pFirst) {
            m_pSecond = c;
            if (m_pPiece && !m_pPiece->HasSymmetryAxis()) Apply();
        }
    }
    Redraw();
    return taken;
}

int CTSymmetryPattern::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A press on one point released over another picks both.
    if (m_pFirst && !m_pSecond && m_PickState.m_Pick.m_nKind == PICK_CTRL_POINT)
        return OnLButtonDown(flags, pt);
    Redraw();
    return 0;
}

int CTSymmetryPattern::OnRButtonUp(UINT, CPoint) { return 1; }

void CTSymmetryPattern::Cancel() {
    CTKSTool::Cancel();
    Reset();
    Redraw();
}

int CTSymmetryPattern::UndoStep() {
    Cancel();
    return 1;
}

void CTSymmetryPattern::Apply() {
    const bool bySegment = m_bSegmentPicked != 0;
    if (bySegment && m_Segment.m_Line1.m_CtrlPoints.size() > 2) {
        m_PickState.m_Pick.Clear();
        Reset();
        VLMessageBox(LoadResString(kMessageSegmentPoints), MB_OK);
        return;
    }
    CGPattern* piece = m_pPiece;
    bool pushed = false;
    const ESymmetryResult result = ApplyPieceSymmetry(m_pFirst, m_pSecond, bySegment, m_bLinked != 0,
                                                      [&] { pushed = SaveUndo() != 0; }, &piece);
    UINT message = 0;
    switch (result) {
    case ESymmetryResult::Done:
        m_pPiece = nullptr;
        g_PatternSelection.SelectOnly(piece);
        g_PatternSelection.SyncListBox();
        break;
    case ESymmetryResult::NotAnEdge: message = kMessageNotAnEdge; break;
    case ESymmetryResult::EdgeTooShort: message = kMessageEdgeTooShort; break;
    case ESymmetryResult::JoinRefused:
        if (pushed) RollBack();
        message = kMessageJoinRefused;
        break;
    }
    Reset();
    Redraw();
    if (message) VLMessageBox(LoadResString(message), MB_OK | MB_ICONERROR);
}

void CTSymmetryPattern::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    const int base = style->GetBaseSizeIndex();
    const auto mark = [&](const CGPCtrlPoint* c) {
        CGPattern* piece = symops::PieceOf(c);
        if (!piece) return;
        c->Draw(dc, base, piece->GetPlacement(), g_MarkColor1, piece->GetPlacedView(style->GetViewScale()));
    };
    if (m_pFirst && m_pSecond && m_pPiece) {
        mark(m_pFirst);
        mark(m_pSecond);
        CPointList outline, part;
        m_pFirst->m_pCurve->GetPolyline(base, &outline);
        const CPoint a = m_pFirst->m_pPoint->GetPos(base), b = m_pSecond->m_pPoint->GetPos(base);
        if (ExtractClosedPartCCW(style->GetUnitsPerMM(), outline, a.x, a.y, b.x, b.y, part))
            DrawPointList(m_pPiece, dc, part, 0, width, g_MarkColor1);
        return;
    }
    if (m_pFirst && m_pPiece) {
        CTKSTool::Draw(dc);
        mark(m_pFirst);
        CPointList band;
        band.AddTail(m_pFirst->m_pPoint->GetPos(base));
        const CPickInfo& hover = m_PickState.m_Pick;
        band.AddTail(hover.m_nKind != PICK_NONE ? hover.m_pt : m_pPiece->ScreenToPattern(m_ptMouse.x, m_ptMouse.y));
        DrawPointList(m_pPiece, dc, band, 2, width, g_MarkColor1);
        return;
    }
    const CPickInfo& hover = m_PickState.m_Pick;
    if (hover.m_nKind == PICK_PIECE_ELEMENT && hover.m_pPiece)
        DrawPointList(hover.m_pPiece, dc, hover.m_Line1.m_Polyline, 0, width, g_MarkColor1);
    else
        CTKSTool::Draw(dc);
}
