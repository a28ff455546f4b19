// The horizontal and vertical line and the offset point.
#include "tools/drafting/HVLine.h"

#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tooldialogs/RectSizeDlg.h"

#include <cstdlib>

namespace {
constexpr int kCursorHVLine = 582;
constexpr int kCursorOffsetGuides = 629;
constexpr int kCursorOffsetPoint = 630;

// Such a pick already carries its offset, so OnLButtonDown finishes on the first press instead of
// waiting for a second point.
bool IsOffsetPickKind(int kind) {
    return kind == PICK_POINT_OFFSET || kind == PICK_CROSSING_OFFSET || kind == PICK_DIVISION_OFFSET;
}
}  // namespace

// One null point stops both lines, so a failed MakePoint in a caller leaves no half corner. Both
// lines are given the same corner point object.
void MakeCornerLines(CGPattern* piece, CGDPPoint* a, CGDPPoint* corner, CGDPPoint* b) {
    if (!CTKSTool::GetStyle() || !a || !corner || !b) return;
    CTKSTool::AddStraightLine(piece, a, corner, 0);
    CTKSTool::AddStraightLine(piece, corner, b, 0);
}

// ---- the horizontal and vertical line.

CTHVLine::CTHVLine() {
    m_nCursorId = kCursorHVLine;
    m_nPromptId = 0;
    m_nPickDetail = 0xC7;
}

// The corner is chosen in the frame and then turned back. With frame points start (0, 0) and end
// (300, 200), m_bHorizontalFirst gives (300, 0), otherwise (0, 200).
CPoint CTHVLine::Corner() const {
    const CPoint a = ToFrame(m_FirstPick.m_pt), b = ToFrame(m_SecondPick.m_pt);
    return FromFrame(m_bHorizontalFirst ? CPoint(b.x, a.y) : CPoint(a.x, b.y));
}

int CTHVLine::OnRButtonDown(UINT flags, CPoint pt) {
    m_bHorizontalFirst = m_bHorizontalFirst ? 0 : 1;
    // The replayed move brings the picture up to date without waiting for the mouse. The pressed
    // point serves only when there is no host to ask for the cursor.
    OnMouseMove(flags, g_ToolHost ? g_ToolHost->GetCursorPos() : pt);
    return 1;
}

int CTHVLine::RunSizeDialog() {
    CHVLineDlg dlg(this);
    dlg.m_ptFirst = m_FirstPick.m_pt;
    dlg.m_ptSecond = m_SecondPick.m_pt;
    dlg.m_pPiece = Piece();
    return dlg.DoModal();
}

void CTHVLine::Finish() {
    CGStyle* style = GetStyle();
    if (m_nStep < 1 || !style) return;
    SaveUndo();
    CGPattern* piece = Piece();
    // These are copies, all put on one piece before a point is made, so the two lines join points
    // of the same owner. The corner takes its size from the start pick.
    CPickInfo start = m_FirstPick, end = m_SecondPick, corner;
    corner.m_nKind = PICK_FREE;
    corner.m_pt = Corner();
    corner.m_nSize = m_FirstPick.m_nSize;
    start.m_pPiece = end.m_pPiece = corner.m_pPiece = piece;
    CGDPPoint* a = start.MakePoint();
    CGDPPoint* b = end.MakePoint();
    CGDPPoint* c = corner.MakePoint();
    MakeCornerLines(piece, a, c, b);
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTHVLine::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    if (m_nStep < 1) return;
    CPointList rubber{m_FirstPick.m_pt, Corner(), m_SecondPick.m_pt};
    DrawPointList(Piece(), dc, rubber, 0, ToolLineWidth(), g_MarkColor1);
}

// ---- the offset point.

CTOffsetPoint::CTOffsetPoint() {
    CTOffsetPoint::Reset();
}

void CTOffsetPoint::Reset() {
    CTKSTool::Reset();
    m_RefPick.Clear();
    // The choice of guide lines lasts for one use. A caller that wants them, as the pen does, has
    // to set this after the hand-over, because the hand-over resets the tool.
    m_bGuideLines = 0;
}

// On a piece both points are turned by its rotation, so their difference is measured along the
// axes the user sees. In the drafting area they stay as picked.
void CTOffsetPoint::ShownPoints(CPoint* reference, CPoint* current) const {
    const CPickInfo& pick = m_PickState.m_Pick;
    CGPattern* piece = pick.m_pPiece;
    *reference = m_RefPick.m_pt;
    *current = pick.m_pt;
    if (piece) {
        *reference = piece->RotatePoint(reference->x, reference->y);
        *current = piece->RotatePoint(current->x, current->y);
    }
}

int CTOffsetPoint::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_bGuideLines ? kCursorOffsetGuides : kCursorOffsetPoint);
    if (m_nStep == 0) {
        m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        m_PickState.m_nDetailMask = 0xC2;
        m_PickState.m_pPieceFilter = nullptr;
        CTKSTool::OnMouseMove(flags, pt);
    } else if (!m_bMoveDlgOpen || m_bPlacing) {
        // With the reference set, the second point is a free position kept to the reference's
        // piece. While the dialog is open the pick stays frozen, unless m_bPlacing is set.
        m_PickState.m_nDetailMask = PD_FREE;
        m_PickState.SetPieceFilter(m_RefPick.m_pPiece);
        CTKSTool::OnMouseMove(flags, pt);
        CGStyle* style = GetStyle();
        // With 12 stored for X and nothing typed since, the cursor shows CX=12 and CY=? until the
        // second value is begun.
        if (style && !m_strTypedX.empty()) {
            const CPoint at = style->ScreenToModel(pt);
            ClearCursorTexts();
            CCursorText x(CPoint(), " CX=" + m_strTypedX), y(CPoint(), " CY=" + (m_strTyped.empty() ? std::string("?") : m_strTyped));
            x.m_bHighlight = y.m_bHighlight = 1;
            AddCursorText(at.x, at.y, x);
            AddCursorText(at.x, at.y, y);
        }
    }
    RedrawToolGraphics();
    return 1;
}

int CTOffsetPoint::OnEnterDown() {
    // After the X value the flag stays set until OnEnterUp, so the repeats of a held key cannot
    // run on into the Y step with an empty text.
    if (m_bEnterHeld) return 1;
    m_bEnterHeld = 1;
    if (m_bNextIsX && !m_strTyped.empty()) {
        m_strTypedX = m_strTyped;
        m_strTyped.clear();
        m_bNextIsX = 0;
        // Only the typed texts beside the cursor change.
        RedrawToolGraphics();
        return 1;
    }
    // An empty text is stored as an empty Y, which makes OnLButtonDown open the dialog instead of
    // using typed values.
    if (!m_bNextIsX) {
        m_strTypedY = m_strTyped;
        m_strTyped.clear();
    }
    // Enter stands for a press at the point; while it is held the base turns
    // a point pick into its offset by the typed values.
    const CPickInfo& pick = m_PickState.m_Pick;
    OnLButtonDown(0, PickToScreen(pick));
    m_bEnterHeld = 0;
    return 1;
}

int CTOffsetPoint::OnEnterUp() {
    m_bEnterHeld = 0;
    return 1;
}

int CTOffsetPoint::RunOffsetDialog(CPoint reference, CPoint current, CSize* offset) {
    COffsetPointDlg dlg(this);
    dlg.m_ptA = reference;
    dlg.m_ptB = current;
    dlg.m_nX = current.x - reference.x;
    dlg.m_nY = current.y - reference.y;
    const int result = dlg.DoModal();
    // On any other answer the caller's offset is left untouched.
    if (result == IDOK) *offset = CSize(dlg.m_nX, dlg.m_nY);
    return result;
}

int CTOffsetPoint::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_NONE) return 0;
    if (m_nStep == 0) {
        if (!CTKSTool::OnLButtonDown(flags, pt)) return 0;
        if (IsOffsetPickKind(pick.m_nKind)) {
            Finish();
        } else {
            m_RefPick = pick;
            m_nStep = 1;
        }
        Redraw();
        return 1;
    }
    // The second pick was free, so it is rebuilt here as an offset from the reference: a crossing
    // or a division keeps its own offset kind, and any other reference counts as a point.
    pick.m_nKind = m_RefPick.m_nKind == PICK_CROSSING   ? PICK_CROSSING_OFFSET
                   : m_RefPick.m_nKind == PICK_DIVISION ? PICK_DIVISION_OFFSET
                                                        : PICK_POINT_OFFSET;
    pick.m_pElement = m_RefPick.m_pElement;
    pick.m_pPoint = m_RefPick.m_pPoint;
    pick.m_ptRef = m_RefPick.m_pt;
    CPoint r, c;
    ShownPoints(&r, &c);
    bool finish = false;
    if (m_strTypedX.empty() || m_strTypedY.empty()) {
        // OnMouseMove tests this flag, so it must be up before the modal dialog runs and down
        // again straight after it.
        m_bMoveDlgOpen = 1;
        m_ptMoveRef = m_RefPick.m_pt;
        CSize offset(c.x - r.x, c.y - r.y);
        pick.m_szOffset = offset;
        const int answer = RunOffsetDialog(r, c, &offset);
        m_bMoveDlgOpen = 0;
        if (answer == IDOK) {
            MoveToPoint(offset.cx, offset.cy);
            finish = true;
        } else {
            Reset();
        }
    } else {
        // Typed signs are dropped, and the cursor's side of the reference gives the direction.
        // Lengths 300 and 200 with the cursor to the left and at a larger y give (-300, 200); a
        // cursor exactly level counts as positive.
        const int x = std::abs(TextToLengthCurrent(m_strTypedX)), y = std::abs(TextToLengthCurrent(m_strTypedY));
        const CSize shown(c.x < r.x ? -x : x, c.y < r.y ? -y : y);
        // The offset so far follows the shown axes, but m_RefPick.m_pt is not rotated, so the
        // offset is converted to the pick's frame before it is added.
        pick.m_szOffset = OffsetInPickFrame(pick, shown.cx, shown.cy);
        pick.m_pt = CPoint(m_RefPick.m_pt.x + pick.m_szOffset.cx, m_RefPick.m_pt.y + pick.m_szOffset.cy);
        finish = true;
    }
    m_strTyped.clear();
    m_strTypedX.clear();
    m_strTypedY.clear();
    m_bNextIsX = 1;
    if (finish) Finish();
    Redraw();
    return 1;
}

int CTOffsetPoint::OnRButtonDown(UINT flags, CPoint pt) {
    m_bGuideLines = m_bGuideLines ? 0 : 1;
    OnMouseMove(flags, g_ToolHost ? g_ToolHost->GetCursorPos() : pt);
    return 1;
}

void CTOffsetPoint::Finish() {
    CGStyle* style = GetStyle();
    if (!style) return;
    SaveUndo();
    CPickInfo pick = m_PickState.m_Pick;
    const CSize offset = pick.m_szOffset;
    // From here the pick counts as a free point at m_pt, while the copied offset still serves the
    // guide lines.
    pick.m_nKind = PICK_FREE;
    CGPattern* piece = pick.m_pPiece;
    CGDPPoint* o = pick.MakePoint();
    // In the drafting area the point itself is made visible; on a piece it is wrapped in a point
    // mark that is added for all sizes.
    if (o && !m_bGuideLines) {
        if (!piece) {
            o->SetVisible(1);
        } else {
            CGPointMark* mark = CGPointMark::CGPointMarkWithPoint(piece, o);
            piece->AddPrimitive(mark);
            AddToAllSizes(mark);
        }
    } else if (o) {
        // The guide lines run back along the shown axes to the reference's level.
        CPickInfo c1 = pick, c2 = pick;
        // With the point at (500, 700) and an offset of (300, 200), the ends are (200, 700) and
        // (500, 500), and the new point is the corner between them.
        c1.m_pt = CPoint(pick.m_pt.x - offset.cx, pick.m_pt.y);
        c2.m_pt = CPoint(pick.m_pt.x, pick.m_pt.y - offset.cy);
        if (piece) {
            // A turned piece needs each shown component turned back by itself, as the piece's own
            // x and y do not run along the view.
            const CPoint shown = piece->RotatePoint(offset.cx, offset.cy);
            const CPoint back1 = piece->UnrotatePoint(shown.x, 0), back2 = piece->UnrotatePoint(0, shown.y);
            c1.m_pt = CPoint(pick.m_pt.x - back1.x, pick.m_pt.y - back1.y);
            c2.m_pt = CPoint(pick.m_pt.x - back2.x, pick.m_pt.y - back2.y);
        }
        MakeCornerLines(piece, c1.MakePoint(), o, c2.MakePoint());
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTOffsetPoint::Draw(CDC* dc) {
    if (m_nStep != 1) {
        CTKSTool::Draw(dc);
        return;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    CGPattern* piece = pick.m_pPiece;
    CPoint r, c;
    ShownPoints(&r, &c);
    // The bends are found along the shown axes and then turned back, because the list is drawn in
    // the piece's coordinates.
    CPoint p1(r.x, c.y), p2(c.x, r.y);
    if (piece) {
        p1 = piece->UnrotatePoint(p1.x, p1.y);
        p2 = piece->UnrotatePoint(p2.x, p2.y);
    }
    CPointList rubber{p1, pick.m_pt, p2};
    DrawPointList(piece, dc, rubber, 0, ToolLineWidth(), g_MarkColor1);
    DrawCursorTexts(dc);
}
