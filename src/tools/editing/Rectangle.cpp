// The rectangle tool: corners, typed sizes, the size dialog and the lines it
// leaves in the style.
#include "tools/editing/Rectangle.h"

#include "geometry/Distances.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/RectSizeDlg.h"

#include <cstdlib>

namespace {
// A release this far from the first corner takes the second one.
constexpr int kRectDragPixels = 30;
}  // namespace

CTRectangle::CTRectangle() {
    CTRectangle::Reset();
}

// The typed width and height keep their old values here, because m_bWidthEntered guards their use
// and OnConfirm writes each one before it is read.
void CTRectangle::Reset() {
    CTKSTool::Reset();
    m_FirstPick.Clear();
    m_SecondPick.Clear();
    m_bTypedInput = 1;
    m_bWidthEntered = 0;
    m_bDialogOpen = 0;
}

void CTRectangle::Cancel() {
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

// Step 1, with the first corner set and the second open, is the one state that can be stepped
// back. Any other step returns 0 and changes nothing.
int CTRectangle::UndoStep() {
    if (m_nStep != 1) return 0;
    Cancel();
    return 1;
}

// With no piece on either pick the point comes back unchanged, so drafting work uses model axes.
// FromFrame must stay the exact counterpart, since Corners and OnConfirm convert there and back.
CPoint CTRectangle::ToFrame(CPoint p) const {
    CGPattern* piece = Piece();
    return piece ? piece->RotatePoint(p.x, p.y) : p;
}

CPoint CTRectangle::FromFrame(CPoint p) const {
    CGPattern* piece = Piece();
    return piece ? piece->UnrotatePoint(p.x, p.y) : p;
}

void CTRectangle::Corners(CPoint* a, CPoint* b, CPoint* c, CPoint* d) const {
    // The two missing corners mix the coordinates of the given ones inside the frame. Without a
    // piece, (10,20) and (110,70) give B = (110,20) and C = (10,70). A and D are copied straight
    // from the picks, so they take no rounding from a round trip.
    const CPoint p1 = ToFrame(m_FirstPick.m_pt), p2 = ToFrame(m_SecondPick.m_pt);
    *a = m_FirstPick.m_pt;
    *b = FromFrame(CPoint(p2.x, p1.y));
    *c = FromFrame(CPoint(p1.x, p2.y));
    *d = m_SecondPick.m_pt;
}

int CTRectangle::OnMouseMove(UINT flags, CPoint pt) {
    // While the size dialog runs only the corner it places counts.
    if (m_bDialogOpen && !m_bPlacing) return 1;
    if (m_nPromptId) SetPrompt(m_nPromptId);
    SetCursorId(m_nCursorId);
    m_PickState.m_pPieceFilter = nullptr;
    m_PickState.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = m_nPickDetail;
    m_PickState.m_nPieceKinds = 0x60B;
    // At step 0 both areas are open with no piece filter; from step 1 the pick state is given the
    // first corner's piece, so the second corner is looked for with that piece in mind.
    if (m_nStep == 1) m_PickState.SetPieceFilter(m_FirstPick.m_pPiece);
    CTKSTool::OnMouseMove(flags, pt);
    // This has to follow the base call, which makes the pick, and it may also move pt, which
    // places the cursor texts below.
    SnapPickToHoleAnchor(false, &pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    // The second pick follows the cursor, so Draw and OnConfirm can read the current opposite
    // corner without a click.
    m_SecondPick = pick;
    if (m_nStep == 1) {
        CGStyle* style = GetStyle();
        const int upm = style ? style->GetUnitsPerMM() : 10;
        const CPoint at = style ? style->ScreenToModel(pt) : pt;
        const CPoint p1 = ToFrame(m_FirstPick.m_pt), p2 = ToFrame(m_SecondPick.m_pt);
        // The sizes are taken in the frame, so on a turned piece X and Y run along the axes as
        // shown and not along the piece's own.
        const int dx = std::abs(p2.x - p1.x), dy = std::abs(p2.y - p1.y);
        auto measured = [&](const char* label, int length) {
            CCursorText text;
            text.SetLengthText(label, length, upm);
            AddCursorText(at.x, at.y, text);
        };
        auto typed = [&](std::string text) {
            CCursorText t;
            t.m_strText = std::move(text);
            t.m_bHighlight = 1;
            AddCursorText(at.x, at.y, t);
        };
        const int kind = pick.m_nKind;
        // On a line the texts already at the cursor stay, and the two sizes are added after them.
        if (kind != PICK_ON_LINE && kind != PICK_ON_LINE_RATIO) ClearCursorTexts();
        // A snapped pick shows measured sizes even while text is being typed. Elsewhere, typing 5
        // shows X=5 and Y=?, and after the first confirm the stored width stands beside the height
        // being typed.
        if (kind == PICK_ON_LINE || kind == PICK_ON_LINE_RATIO || kind == PICK_POINT || kind == PICK_CROSSING ||
            kind == PICK_DIVISION || (!m_bWidthEntered && m_strTyped.empty())) {
            measured("X=", dx);
            measured("Y=", dy);
        } else if (!m_bWidthEntered) {
            typed("X=" + m_strTyped);
            typed("Y=?");
        } else {
            CCursorText width;
            width.SetLengthText("X=", m_nTypedWidth, upm);
            width.m_bHighlight = 1;
            AddCursorText(at.x, at.y, width);
            typed("Y=" + m_strTyped);
        }
    }
    RedrawToolGraphics();
    return 1;
}

// DoModal keeps running messages, so OnMouseMove can still be called meanwhile; the caller raises
// m_bDialogOpen around this call for that reason.
int CTRectangle::RunSizeDialog() {
    CRectSizeDlg dlg(this);
    dlg.m_ptFirst = m_FirstPick.m_pt;
    dlg.m_ptSecond = m_SecondPick.m_pt;
    dlg.m_pPiece = Piece();
    return dlg.DoModal();
}

int CTRectangle::OnLButtonDown(UINT flags, CPoint pt) {
    // The pick is refreshed at the click position first, since the corner is taken from it below.
    OnMouseMove(flags, pt);
    if (!CTKSTool::OnLButtonDown(flags, pt)) return 0;
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        m_FirstPick = pick;
        // Both corners start on the same spot, so Corners has a valid, empty rectangle to work
        // with until the mouse moves.
        m_SecondPick = pick;
        m_nStep = 1;
    } else if (m_nStep == 1) {
        m_SecondPick = pick;
        // A second click on a point, line or other target is exact and finishes at once, while a
        // free one asks for sizes first.
        if (pick.m_nKind == PICK_FREE) {
            m_bDialogOpen = 1;
            const int answer = RunSizeDialog();
            m_bDialogOpen = 0;
            if (answer == IDOK) m_nStep = 2;
            else Reset();
        } else {
            m_nStep = 2;
        }
    }
    if (m_nStep == 2) Finish();
    m_PickState.Reset();
    return 1;
}

int CTRectangle::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_nStep != 1) return 1;
    const CPoint first = PickToScreen(m_FirstPick);
    // The distance runs from the picked corner, which may have been snapped away from the press. A
    // corner at (100,100) released at (100,129) is 29 pixels away and leaves the tool waiting for
    // a click; at (130,100) it is 30 and takes the corner.
    if (PointDistance(first, pt) >= kRectDragPixels) OnLButtonDown(flags, pt);
    return 1;
}

// The first confirm stores the width and the second the height, then builds the rectangle. Empty
// text counts as 0.
int CTRectangle::OnConfirm() {
    if (m_nStep == 1 && !m_bWidthEntered) {
        m_nTypedWidth = m_strTyped.empty() ? 0 : TextToLengthCurrent(m_strTyped);
        m_strTyped.clear();
        m_bWidthEntered = 1;
        // A move at the current cursor position switches the texts from width to height input.
        OnMouseMove(0, g_ToolHost ? g_ToolHost->GetCursorPos() : CPoint(0, 0));
    } else if (m_nStep == 1) {
        m_nTypedHeight = m_strTyped.empty() ? 0 : TextToLengthCurrent(m_strTyped);
        m_strTyped.clear();
        const CPoint p1 = ToFrame(m_FirstPick.m_pt), p2 = ToFrame(m_SecondPick.m_pt);
        // Level with the first corner counts as the negative side.
        const int sx = p2.x > p1.x ? 1 : -1, sy = p2.y > p1.y ? 1 : -1;
        CPickInfo corner;
        corner.m_nKind = PICK_FREE;
        corner.m_pPiece = m_FirstPick.m_pPiece;
        corner.m_nSize = m_FirstPick.m_nSize;
        // The cursor's side gives the signs. With no piece, first corner (100,100), cursor
        // (80,150), width 300 and height 200, the corner lands at (-200,300).
        corner.m_pt = FromFrame(CPoint(p1.x + sx * m_nTypedWidth, p1.y + sy * m_nTypedHeight));
        m_SecondPick = corner;
        m_nStep = 2;
        Finish();
    }
    CTKSTool::OnConfirm();
    return 1;
}

void CTRectangle::Finish() {
    CGStyle* style = GetStyle();
    if (m_nStep < 1 || !style) return;
    SaveUndo();
    CGPattern* piece = Piece();
    CPoint a, b, c, d;
    Corners(&a, &b, &c, &d);
    CPickInfo picks[4] = {m_FirstPick, {}, {}, m_SecondPick};
    for (int i : {1, 2}) {
        picks[i].m_nKind = PICK_FREE;
        picks[i].m_pPiece = piece;
        picks[i].m_nSize = m_FirstPick.m_nSize;
        picks[i].m_pt = i == 1 ? b : c;
    }
    // One pick may have no piece of its own, as Piece() falls back from the first to the second,
    // so all four are set to the same one before the points are made.
    picks[0].m_pPiece = picks[3].m_pPiece = piece;
    CGDPPoint* points[4] = {};
    for (int i = 0; i < 4; ++i) points[i] = picks[i].MakePoint();
    // Each line gets its own node objects, while two sides meeting at a corner share the design
    // point inside them; that sharing keeps the sides joined.
    auto node = [](CGDPPoint* point) {
        auto* n = new CGDCtrlPoint();
        n->m_nType = NODE_CORNER;
        n->m_nGrading = 1;
        n->m_pPoint = point;
        return n;
    };
    auto newLine = [&](auto* owner, int visible) {
        auto* line = new CGDPLine(owner, g_LineColor, visible);
        line->SetLineType(g_LineStyle);
        owner->AddCtrlPoint(line);
        return line;
    };
    if (!piece) {
        // Sides: A to C, B to D, A to B, C to D.
        const int ends[4][2] = {{0, 2}, {1, 3}, {0, 1}, {2, 3}};
        CGDPLine* lines[4];
        for (auto*& line : lines) line = newLine(style, 1);
        for (int i = 0; i < 4; ++i) {
            CGDCtrlPointList nodes;
            nodes.AddTail(node(points[ends[i][0]]));
            nodes.AddTail(node(points[ends[i][1]]));
            lines[i]->SetNodes(nodes);
        }
    } else {
        CGDPLine* line = newLine(piece, 0);
        CGDCtrlPointList nodes;
        // The order A, B, D, C walks round the edge; plain A, B, C, D would cross through the
        // middle. SetClosed supplies the side from C back to A.
        for (int i : {0, 1, 3, 2}) nodes.AddTail(node(points[i]));
        line->SetClosed(1);
        line->SetNodes(nodes);
        auto* curve = new CGAssistantCurve(piece, line);
        piece->AddPrimitive(curve);
        AddToAllSizes(curve);
    }
    // Chosen by itself, the tool waits for the next rectangle and says so at
    // once; lent to another tool, it gives the input back to that one.
    const bool waits = GetOwner() == nullptr;
    CTKSTool::Finish();
    Reset();
    if (waits && m_nPromptId) SetPrompt(m_nPromptId);
    Redraw();
}

void CTRectangle::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    if (m_nStep != 1) return;
    CPoint a, b, c, d;
    Corners(&a, &b, &c, &d);
    CPointList outline{a, b, d, c, a};
    DrawPointList(Piece(), dc, outline, 0, ToolLineWidth(), g_MarkColor1);
}
