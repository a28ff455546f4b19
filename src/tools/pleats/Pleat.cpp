// The pleat tool's picking, dialog and drawing; the constructions are in
// PleatBuild.cpp.
#include "tools/pleats/Pleat.h"

#include "geometry/PleatPreview.h"
#include "geometry/PolylineIntersect.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/PleatSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/PleatAttr.h"
#include "tools/SelectionTaker.h"
#include "tools/pleats/DesignPleat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Used for this tool's own cursor and also handed to HandOverTo, so the cursor looks the same when
// a click on a pleat passes work to the adjust tool.
constexpr int kCursorPleat = 612;
constexpr UINT IDS_PROMPT_PICK_LINES = 38016;
constexpr UINT IDS_PROMPT_OTHER_POINT = 38017;
constexpr UINT IDS_PROMPT_FINISH_LINES = 38018;
// The pleat adjust tool, found in the catalog by its class.
constexpr const char* kModifyPleatClassName = "CTModifyPleat";
// Piece elements the very first pick may hit: a border starts a point or segment pick, an
// assistant curve is taken as a pleat line, and a pleat goes over to the adjust tool.
constexpr int kStepKinds = PK_BORDER | PK_INNER_BORDER | PK_PLEAT | PK_ASSISTANT_CURVE;

}  // namespace

// Reset deletes m_pPleatAttr, so that pointer must already be null through its member initialiser
// when this body runs.
CTPleat::CTPleat() { Reset(); }

// The tool owns the attributes that ReadDialog takes from the dialog; besides here they are
// deleted in Reset and before each new read.
CTPleat::~CTPleat() { delete m_pPleatAttr; }

// Puts the tool back to its first pick. It drops pointers and lists only and does not touch the
// undo entry, so a caller that has already saved one must also call RollBack. Anything still
// needed afterwards, such as m_BoxPleats in OnLButtonUp, has to be copied before the call. m_nStep
// is not set here; the code relies on the base Reset for it.
void CTPleat::Reset() {
    CTKSTool::Reset();
    m_PleatLines.clear();
    m_BoxPleats.clear();
    m_nPickMode = kModeLines;
    m_nSegmentMode = kSegmentUnknown;
    m_FixedPick.Clear();
    m_pPattern = nullptr;
    m_pBorder = nullptr;
    m_TopAmounts.clear();
    m_BottomAmounts.clear();
    m_PleatLengths.clear();
    delete m_pPleatAttr;
    m_pPleatAttr = nullptr;
    m_RegionOutlines.clear();
    m_PreviewEdges.clear();
    m_Marks.clear();
    m_bUpperFirst = 1;
    m_bOpensForward = 1;
    m_bDialogOpen = 0;
    m_BorderPolyline.RemoveAll();
    m_Segments.clear();
    m_LineRefs.clear();
    m_Points.clear();
    m_nLineCount = 0;
    // -1 stands for "no length given", the same value UpdatePreviewCount compares with, so lines
    // built without a length are not rebuilt needlessly.
    m_nLineLength = -1;
    m_nPleatType = CPleatAttr().m_nType;
}

// A tenth of a millimetre in model units: at 100 units per mm, a point up to 10 units off still
// counts as lying on the border.
double CTPleat::BorderTolerance() const { return StyleUnitsPerMM() * 0.1; }

// Fixes the piece and size that all later picks are measured against. Without a border in that
// size m_pBorder is null; IsOnBorder then answers 0 for every point, so no line can qualify as a
// pleat line, and FinishLines and FinishPoints refuse to go on.
void CTPleat::SetPiece(CGPattern* piece, int size) {
    m_pPattern = piece;
    m_nSize = size;
    CGPPrimitive* border = nullptr;
    m_pBorder = piece && piece->FindInSize(size, PK_BORDER, &border) ? dynamic_cast<CGPCurve*>(border) : nullptr;
    m_BorderPolyline.RemoveAll();
    if (!m_pBorder) return;
    // Kept closed, with the first point repeated at the end, because the fixed point and the
    // through preview work on the whole outline, including the stretch from the last point back to
    // the first.
    m_pBorder->GetPolyline(size, &m_BorderPolyline);
    if (m_BorderPolyline.GetCount() > 1 && m_BorderPolyline.GetHead() != m_BorderPolyline.GetTail())
        m_BorderPolyline.AddTail(CPoint(m_BorderPolyline.GetHead()));
}

CPointList CTPleat::LinePolyline(const CGAssistantCurve* curve, int size) const {
    CPointList out;
    if (curve) curve->GetPolyline(size, &out);
    return out;
}

// Takes a point in the piece's own coordinates. Only whether the border was hit matters; the hit
// point, distance and positions are filled in because the call wants them.
int CTPleat::IsOnBorder(int x, int y) const {
    if (!m_pBorder) return 0;
    CPoint hit;
    double d = 0.0;
    POSITION a = nullptr, b = nullptr, c = nullptr;
    return m_pBorder->PickSegmentPositions(m_nSize, BorderTolerance(), x, y, &hit, &d, &a, &b, &c) ? 1 : 0;
}

// Gives 0, 1 or 2. The callers store this sum directly in m_nSegmentMode, so it doubles as the
// kind of pleat: one end on the border makes a one-sided pleat, two ends a through pleat, and 0
// rejects the line.
int CTPleat::CountEndsOnBorder(CGAssistantCurve* curve) const {
    const CPointList line = LinePolyline(curve, m_nSize);
    if (line.GetCount() < 2) return 0;
    return IsOnBorder(line.GetHead().x, line.GetHead().y) + IsOnBorder(line.GetTail().x, line.GetTail().y);
}

// One non-zero value in one size, upper or lower, is enough. FinishLines uses this to drop an OK
// that would open nothing.
int CTPleat::HasAnyAmount() const {
    auto any = [](const std::vector<int>& v) { return std::any_of(v.begin(), v.end(), [](int x) { return x != 0; }); };
    return any(m_TopAmounts) || any(m_BottomAmounts) ? 1 : 0;
}

// Runs before every pick, since what may be hit depends on the step and the mode. Once a piece has
// been chosen, picks are held to that piece and to m_nSize; otherwise points of different pieces
// or sizes could end up in one pleat.
void CTPleat::SetPickFilter() {
    CPickState& ps = m_PickState;
    ps.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    // Nothing is chosen yet, so neither piece nor size is restricted; SetPiece takes both from
    // whatever is hit. A first border point already in m_Points leads to the next branch although
    // m_nStep is still 0.
    if (m_nStep == 0 && m_Points.empty()) {
        ps.m_nDetailMask = 0x3C05;
        ps.m_nPieceKinds = kStepKinds;
        ps.SetPieceFilter(nullptr);
        ps.m_nKindMask = 3;
        ps.m_pPieceFilter = nullptr;
        ps.m_nSizeFilter = -1;
    } else if (m_nStep == 0 || m_nPickMode == kModePoints) {
        // The other border point of the upper pair, on the first one's piece
        // in its size; the lower pair is picked in two passes (PickLowerPoint).
        ps.m_nKindMask = m_nStep == 0 ? PICK_AREA_PIECES : PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        ps.m_nDetailMask = PD_FREE | PD_BORDER_GRADING | PD_BORDER_OTHER;
        ps.m_nPieceKinds = PK_MASK_BORDERS;
        ps.SetPieceFilter(m_pPattern);
        ps.m_nSizeFilter = m_nSize;
    } else {
        ps.m_nKindMask = PICK_AREA_PIECES;
        ps.m_nDetailMask = PD_FREE | PD_ON_LINE;
        ps.m_nPieceKinds = m_nPickMode == kModeSegments ? PK_BORDER : PK_ASSISTANT_CURVE;
        // Segments are also given by their border control points.
        if (m_nPickMode == kModeSegments) ps.m_nDetailMask |= PD_SEGMENTS | PD_BORDER_GRADING | PD_BORDER_OTHER;
        ps.SetPieceFilter(m_pPattern);
        ps.m_nSizeFilter = m_nSize;
    }
}

// The order of the tests matters: step 0 in point mode, where one border point is waiting for its
// partner, must be caught before the general step 0 prompt. Combinations not listed show the idle
// prompt.
void CTPleat::ShowStepPrompt() {
    UINT prompt = kIdlePromptId;
    if (m_nStep == 0 && m_nPickMode == kModePoints) prompt = IDS_PROMPT_OTHER_POINT;
    else if (m_nStep == 0) prompt = IDS_PROMPT_PICK_LINES;
    else if (m_nStep == 1 && m_nPickMode == kModeLines) prompt = IDS_PROMPT_FINISH_LINES;
    else if (m_nStep == 1 && m_nPickMode == kModePoints) prompt = m_Points.size() == 3 ? IDS_PROMPT_OTHER_POINT : kIdlePromptId;
    else if (m_nStep == 4 && m_nPickMode == kModeSegments) prompt = IDS_PROMPT_FINISH_LINES;
    SetPrompt(prompt);
}

// Also called at the start of each button handler, so that the pick they read belongs to the
// position of that click and was made with the filter of the current step.
int CTPleat::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorPleat);
    // The preview belongs to the dialog while it is open. Ignoring the mouse keeps the lines,
    // points and step unchanged until RunPleatDialog returns.
    if (m_bDialogOpen) return 0;
    SetPickFilter();
    const int result = m_nStep == 1 && m_nPickMode == kModePoints ? PickLowerPoint(flags, pt)
                                                                  : CTKSTool::OnMouseMove(flags, pt);
    if (m_bBoxPick) m_ptBoxEnd = pt;
    ShowStepPrompt();
    RedrawToolGraphics();
    return result;
}

// Picks in up to two passes. The first uses the filter from SetPickFilter and looks for border
// points; if it finds no control point, the second looks for nodes of assistant curves and its
// result replaces the first. The changed filter lasts only until the next SetPickFilter.
int CTPleat::PickLowerPoint(UINT flags, CPoint pt) {
    CPickState& ps = m_PickState;
    // A lower pair begun on an assistant line's node stays on assistant lines.
    if (!(m_Points.size() == 3 && m_Points[2].m_pNode)) {
        const int result = CTKSTool::OnMouseMove(flags, pt);
        if (ps.m_Pick.m_nKind == PICK_CTRL_POINT) return result;
    }
    ps.m_nDetailMask = PD_FREE | PD_ASSIST_GRADING | PD_ASSIST_OTHER;
    ps.m_nPieceKinds = PK_ASSISTANT_CURVE;
    return CTKSTool::OnMouseMove(flags, pt);
}

// Advances the picking by mode and step. Step 0 decides the mode from what is hit: an assistant
// curve gives line mode, a border segment gives segment mode, and a border point leaves the choice
// to the release. An unsuitable hit is mostly ignored, while a contradictory one resets the tool.
int CTPleat::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_bDialogOpen) return 0;
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_Line1.m_pCurve);
    if (m_nStep == 0) {
        if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost && pick.m_pHost->GetKind() == PK_PLEAT) {
            // An existing pleat goes to the pleat adjust tool.
            if (CTKSTool* adjust = FindSubTool(kModifyPleatClassName)) {
                // The pick state goes over first and the same press is then replayed in the adjust
                // tool, so a single click both changes tools and starts the work on the pleat.
                // This tool remains its owner.
                adjust->m_PickState = m_PickState;
                if (g_ToolHost) g_ToolHost->HandOverTo(adjust, kCursorPleat);
                adjust->SetOwner(this);
                return adjust->OnLButtonDown(flags, pt);
            }
            return 1;
        }
        if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_pCtrlPoint && pick.m_pHost &&
            pick.m_pHost->GetKind() == PK_BORDER) {
            // A drafted pleat's first border point; the release gives the second.
            if (m_Points.empty()) SetPiece(pick.m_pPiece, pick.m_nSize);
            // A second point on another piece or in another size is ignored and the first one
            // keeps waiting.
            if (pick.m_pPiece == m_pPattern && pick.m_nSize == m_nSize) m_Points.push_back(pick.m_Elem);
            // Two points arise here only when the first press was released off any point; a drag
            // from point to point is completed in OnLButtonUp instead.
            if (m_Points.size() == 2) {
                m_nPickMode = kModePoints;
                m_nStep = 1;
            }
            return 1;
        }
        // A box starts only while no border point is waiting, since OnLButtonUp treats a pending
        // point and a box as separate cases.
        if (pick.m_nKind == PICK_FREE && m_Points.empty()) {
            StartBox(pt);
            return 1;
        }
        if (IsOnLinePick(pick.m_nKind) && pick.m_pPiece && pick.m_pHost && pick.m_pHost->GetKind() == PK_BORDER &&
            !pick.m_Line1.m_CtrlPoints.empty()) {
            // The upper segment of pleats made from border segments.
            SetPiece(pick.m_pPiece, pick.m_nSize);
            // One click gives the whole upper segment, so step 1, where a segment is put together
            // from points or box parts, is skipped.
            m_Segments = {pick.m_Line1};
            m_nPickMode = kModeSegments;
            m_nStep = 2;
            RedrawToolGraphics();
            return 1;
        }
        if (!IsOnLinePick(pick.m_nKind) || !pick.m_pPiece || !curve) return 1;
        SetPiece(pick.m_pPiece, pick.m_nSize);
        const int ends = CountEndsOnBorder(curve);
        // SetPiece has already changed the piece and border, so a line that touches the border
        // nowhere needs a full reset and not just a return.
        if (ends == 0) {
            Reset();
            return 1;
        }
        // The first line sets the kind of pleat, and every later line must have the same number of
        // ends on the border.
        m_nSegmentMode = ends;
        m_PleatLines.push_back(curve);
        m_nPickMode = kModeLines;
        m_nStep = 1;
    } else if (m_nPickMode == kModeSegments && m_nStep >= 1 && m_nStep <= 3 && pick.m_nKind == PICK_CTRL_POINT &&
               (m_nStep != 1 || m_Points.size() == 1)) {
        // A segment from border control point to border control point: each
        // point must lie on the border, or the tool starts again.
        CGPCtrlPoint* point = pick.m_Elem.m_pCtrlPoint;
        if (!point || point->GetCurve() != m_pBorder || !IsOnBorder(pick.m_pt.x, pick.m_pt.y)) {
            Reset();
            Redraw();
            return 1;
        }
        // In step 2 this point starts the lower segment. The other branch ends a segment: from
        // step 1 it completes the upper one and goes to step 2, from step 3 the lower one and goes
        // to step 4. Pressing the starting point again changes nothing.
        if (m_nStep == 2) {
            m_Points = {pick.m_Elem};
            m_nStep = 3;
        } else if (!m_Points.empty() && m_Points.front().m_pCtrlPoint != point) {
            // The run goes forward along the border from the first point to the second, so the
            // order of the two clicks decides which side of the outline becomes the segment.
            m_Segments.push_back(BorderRun(m_Points.front().m_pCtrlPoint, point));
            m_Points.clear();
            m_nStep = m_nStep == 1 ? 2 : 4;
        }
    } else if (m_nStep == 1 && m_nPickMode == kModeLines) {
        if (pick.m_nKind == PICK_FREE) {
            StartBox(pt);
            return 1;
        }
        // Hits on another piece or on something that is no assistant curve are ignored, so a slip
        // of the mouse does not lose the lines collected so far.
        if (!IsOnLinePick(pick.m_nKind) || pick.m_pPiece != m_pPattern || !curve) return 1;
        const int ends = CountEndsOnBorder(curve);
        if (ends == 0 || ends != m_nSegmentMode) {
            // One-sided and through pleat lines never mix.
            Reset();
            return 1;
        }
        // A second click on a collected line takes it out again. The list may become empty this
        // way, and a right click then resets instead of opening the dialog.
        auto at = std::find(m_PleatLines.begin(), m_PleatLines.end(), curve);
        if (at != m_PleatLines.end()) m_PleatLines.erase(at);
        else m_PleatLines.push_back(curve);
    }
    else if ((m_nStep == 1 || (m_nStep == 2 && !m_LineRefs.empty())) && m_nPickMode == kModeSegments) {
        if (pick.m_nKind == PICK_FREE) {
            StartBox(pt);
            return 1;
        }
        if (IsOnLinePick(pick.m_nKind) && pick.m_pHost == m_pBorder && !pick.m_Line1.m_CtrlPoints.empty() &&
            std::find(m_LineRefs.begin(), m_LineRefs.end(), pick.m_Line1) == m_LineRefs.end())
            m_LineRefs.push_back(pick.m_Line1);
    } else if (m_nStep == 1 && m_nPickMode == kModePoints) {
        // The lower pair: border points (a through pleat) or assistant-curve nodes.
        if (pick.m_nKind == PICK_CTRL_POINT && pick.m_pPiece == m_pPattern && m_Points.size() < 3 &&
            (pick.m_Elem.m_pCtrlPoint || pick.m_Elem.m_pNode))
            m_Points.push_back(pick.m_Elem);
    } else if (m_nStep == 2 && m_nPickMode == kModeSegments) {
        if (pick.m_nKind == PICK_FREE) {
            // A box catches the lower segment's parts.
            StartBox(pt);
            return 1;
        }
        // The lower segment, on the same border: a through pleat.
        if (IsOnLinePick(pick.m_nKind) && pick.m_pHost == m_pBorder && !pick.m_Line1.m_CtrlPoints.empty() &&
            !(pick.m_Line1 == m_Segments[0])) {
            m_Segments.push_back(pick.m_Line1);
            m_nStep = 4;
        }
    }
    RedrawToolGraphics();
    return 1;
}

// Start and end begin at the same point; OnMouseMove moves the end as long as m_bBoxPick is set.
void CTPleat::StartBox(CPoint pt) {
    m_bBoxPick = 1;
    m_ptBoxStart = m_ptBoxEnd = pt;
    SetBoxAnchor(pt, this);
}

// Completes either a point pick or a box. The points are collected over both press and release, so
// a pair can be given by dragging from one point to the other or by two separate clicks.
int CTPleat::OnLButtonUp(UINT flags, CPoint pt) {
    if (m_bDialogOpen) return 0;
    OnMouseMove(flags, pt);
    if (!m_bBoxPick && !m_Points.empty()) {
        const CPickInfo pick = m_PickState.m_Pick;
        const bool onPoint = pick.m_nKind == PICK_CTRL_POINT && pick.m_pPiece == m_pPattern &&
                             (pick.m_Elem.m_pCtrlPoint || (m_nStep == 1 && pick.m_Elem.m_pNode));
        // Compares the underlying design points, to tell a drag to another point from a plain
        // click on the same one.
        const bool another = onPoint && !(pick.m_Elem.GetDesignPoint() == m_Points.back().GetDesignPoint());
        if (m_nStep == 0 && m_Points.size() == 1) {
            // Released on another border point: the upper pair at once; off
            // any point: the other one is still to come.
            if (another && pick.m_Elem.m_pCtrlPoint) {
                // Pressed on one border point and released on another: the upper pair is complete,
                // and step 1 in point mode waits for the lower pair.
                m_Points.push_back(pick.m_Elem);
                m_nPickMode = kModePoints;
                m_nStep = 1;
            } else if (onPoint && pick.m_Elem.m_pCtrlPoint) {
                // A click on one border point: the upper segment starts there.
                m_nPickMode = kModeSegments;
                // The clicked point stays in m_Points as the start of the segment. Step 1 with
                // exactly one point is the state OnLButtonDown looks for to take the next border
                // point as its end.
                m_nStep = 1;
            } else if (onPoint) {
                Reset();
            } else {
                // The step stays 0. The mode alone changes the prompt to ask for the other point,
                // and the next press on a border point adds it.
                m_nPickMode = kModePoints;
            }
        } else if (m_nStep == 1 && m_nPickMode == kModePoints && m_Points.size() == 3 && onPoint) {
            // A release on the pressed point gives a lower segment of zero width.
            m_Points.push_back(pick.m_Elem);
            // The press adds at most the third point, so the fourth can come only from a release.
            // If the button was released off any point, the three points stay and the next release
            // on a point finishes the lower pair.
            m_nStep = 2;
            FinishPoints();
        }
        RedrawToolGraphics();
        return 1;
    }
    if (!m_bBoxPick) return 1;
    // The engine stops at segments; the elements the box also catches decide.
    if (!m_BoxSegments.empty()) BoxPickPieceElements();
    // Copied because ClearBoxPick runs before the elements are sorted by ClassifyBoxSelection.
    const std::vector<CGPPrimitive*> caught = m_BoxPrimitives;
    const bool linesOrPleats = std::any_of(caught.begin(), caught.end(), [](const CGPPrimitive* primitive) {
        return dynamic_cast<const CGAssistantCurve*>(primitive) || primitive->GetKind() == PK_PLEAT;
    });
    if (!m_BoxSegments.empty() && linesOrPleats) {
        // Segments with pleat lines or pleats say no one way to make pleats.
        ClearBoxPick();
        Reset();
        Redraw();
        return 1;
    }
    if (!m_BoxSegments.empty() && (m_nStep == 0 || m_nPickMode == kModeSegments)) {
        // Border segments of the base size: the upper (step 0 and 1) or the
        // lower segment (step 2), joined at a right click.
        TakeBoxSegments();
        ClearBoxPick();
        // The box caught segments, but none of them on the border in the base size, so there is
        // nothing to join and the tool starts again.
        if (m_LineRefs.empty()) Reset();
        else if (m_nStep == 0) m_nPickMode = kModeSegments, m_nStep = 1;
        Redraw();
        return 1;
    }
    ClearBoxPick();
    const int found = ClassifyBoxSelection(caught);
    if (m_nStep == 0 && found == kBoxLines) {
        m_nPickMode = kModeLines;
        // ClassifyBoxSelection has set m_nSegmentMode from the caught lines, which puts the tool
        // in the same state as a first click on a line; more lines can be added or removed before
        // the right click.
        if (m_nSegmentMode == kOneSided || m_nSegmentMode == kThrough) m_nStep = 1;
    } else if (m_nStep == 0 && found == kBoxPleats) {
        // The caught pleats go to the pleat adjust tool: the first as its
        // pleat, the others held with it.
        const std::vector<CGPPrimitive*> pleats = m_BoxPleats;
        CTKSTool* adjust = FindSubTool(kModifyPleatClassName);
        Reset();
        if (auto* taker = dynamic_cast<CSelectionTaker*>(adjust)) {
            if (g_ToolHost) g_ToolHost->HandOverTo(adjust, kCursorPleat);
            adjust->SetOwner(this);
            // One size for each pleat, all the base size, since that is the size box picks are
            // taken in.
            taker->TakeSelection({}, pleats, std::vector<int>(pleats.size(), StyleBaseSize()), flags, pt);
        }
    } else if (m_nStep != 1 || m_nPickMode != kModeLines || found != kBoxLines) {
        // Later a box only adds to what the step collects: pleat lines to
        // pleat lines (segments are taken above); anything else ends the tool.
        Reset();
    }
    Redraw();
    return 1;
}

// Sorts a box catch into pleat lines or pleats and collects them without duplicates. It gives
// kBoxNothing for a mixture of both, for elements of a second piece, and for lines with differing
// numbers of ends on the border. Some elements may have been added by then; the caller resets the
// tool on this result, which clears them again.
int CTPleat::ClassifyBoxSelection(const std::vector<CGPPrimitive*>& caught) {
    int result = kBoxNothing;
    for (CGPPrimitive* primitive : caught) {
        CGPattern* piece = primitive->GetPattern();
        // Tested before the kind of element, so a caught element from another piece spoils the box
        // whatever it is.
        if (m_pPattern && piece != m_pPattern) return kBoxNothing;
        if (!m_pPattern) SetPiece(piece, StyleBaseSize());
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) {
            if (result == kBoxPleats) return kBoxNothing;
            result = kBoxLines;
            const int ends = CountEndsOnBorder(curve);
            // As with single clicks, a line must reach the border and match the lines already
            // held. For example, after a line with two ends on the border, one with a single end
            // there refuses the whole box.
            if (ends == 0 || (m_nSegmentMode != kSegmentUnknown && m_nSegmentMode != ends)) return kBoxNothing;
            m_nSegmentMode = ends;
            if (std::find(m_PleatLines.begin(), m_PleatLines.end(), curve) == m_PleatLines.end())
                m_PleatLines.push_back(curve);
        } else if (primitive->GetKind() == PK_PLEAT) {
            if (result == kBoxLines) return kBoxNothing;
            result = kBoxPleats;
            if (std::find(m_BoxPleats.begin(), m_BoxPleats.end(), primitive) == m_BoxPleats.end())
                m_BoxPleats.push_back(primitive);
        }
    }
    return result;
}

// Ends a collecting step. Depending on mode and step it opens the dialog, joins the segments
// caught so far, or gives the picking up.
int CTPleat::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_bDialogOpen) return 0;
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost && pick.m_pHost->GetKind() == PK_PLEAT) {
            if (CTKSTool* adjust = FindSubTool(kModifyPleatClassName)) {
                // Unlike a left click this does not hand the work over: the adjust tool deals with
                // this one right click and is then released and reset, and this tool stays active.
                adjust->m_PickState = m_PickState;
                adjust->SetOwner(this);
                adjust->OnRButtonDown(flags, pt);
                adjust->SetOwner(nullptr);
                adjust->Reset();
            }
            Reset();
            return 1;
        }
        return CTKSTool::OnRButtonDown(flags, pt);
    }
    // The place of this click matters, since FinishLines derives the fixed point from it. A right
    // click that hits something, or one with no lines left, runs on to the reset below.
    if (m_nStep == 1 && m_nPickMode == kModeLines && pick.m_nKind == PICK_FREE && !m_PleatLines.empty()) {
        m_nStep = 2;
        FinishLines(pt);
        return 1;
    }
    if (m_nPickMode == kModeSegments && (m_nStep == 1 || m_nStep == 2) && !m_LineRefs.empty()) {
        // The caught segments joined: the upper segment (step 1) or the lower one.
        CLineRef chain;
        if (!ChainLineRefs(m_LineRefs, &chain)) {
            Reset();
            Redraw();
            return 1;
        }
        // Emptied so that the lower segment can be collected in the same list after the upper one
        // has been joined.
        m_LineRefs.clear();
        m_Segments.push_back(chain);
        // After the upper segment the tool waits at step 2: for a lower segment, or for a right
        // click on an empty place, which makes one-sided pleats from the upper segment alone.
        // After the lower segment the dialog opens at once.
        m_nStep = m_nStep == 1 ? 2 : 4;
        if (m_nStep == 4) {
            m_nSegmentMode = kThrough;
            FinishLines(pt);
        }
        RedrawToolGraphics();
        return 1;
    }
    if (m_nPickMode == kModeSegments && ((m_nStep == 2 && pick.m_nKind == PICK_FREE) || m_nStep == 4)) {
        m_nSegmentMode = m_nStep == 4 ? kThrough : kOneSided;
        FinishLines(pt);
        return 1;
    }
    // The first point of the lower segment is set and its end is still to come; a right click here
    // leaves everything as it is.
    if (m_nStep == 3) return 0;
    Reset();
    Redraw();
    return 1;
}

// Takes over what the user typed. The previous attributes are deleted first because NewAttr hands
// over a new object that this tool then owns.
void CTPleat::ReadDialog(const CPleatDlg& dlg) {
    delete m_pPleatAttr;
    m_pPleatAttr = dlg.NewAttr();
    m_TopAmounts = dlg.m_upper;
    m_BottomAmounts = dlg.m_lower;
    // For picked one-sided lines and for pleats from four points that are one-sided, the dialog's
    // lengths are not read and the values set before it opened stay. The resize then gives each
    // size an entry, with 0 where none was present.
    if (m_nSegmentMode == kThrough || m_nPickMode == kModeSegments) m_PleatLengths = dlg.m_lengths;
    m_PleatLengths.resize(m_TopAmounts.size(), 0);
}

// Runs everything from the checks to the finished pleats for line and segment mode. The checks
// come before SaveUndo, so a refusal there leaves no undo entry behind; after it, every way out
// that builds nothing has to call RollBack.
void CTPleat::FinishLines(CPoint pt) {
    CGStyle* style = GetStyle();
    if (!style || !m_pPattern || !m_pBorder) {
        Reset();
        return;
    }
    // The fixed point in the piece's own frame, wherever the click was.
    m_FixedPick = m_PickState.m_Pick;
    m_FixedPick.m_pPiece = m_pPattern;
    // The click comes in screen coordinates, while lines, segments and border are all in the
    // piece's frame, so it is converted before any distance is measured.
    m_FixedPick.m_pt = m_pPattern->ScreenToPattern(pt.x, pt.y);
    m_FixedPick.m_nSize = m_nSize;
    if (m_nPickMode == kModeLines && m_nSegmentMode == kThrough) PlaceFixedPoint();
    if (m_nPickMode == kModeSegments && m_nSegmentMode == kThrough && m_Segments.size() > 1) {
        // Upper and lower segments that cross, or share a stretch of the
        // border, make no pleats.
        CPointList crossings;
        const std::vector<CGPCtrlPoint*>& upper = m_Segments[0].m_CtrlPoints;
        const std::vector<CGPCtrlPoint*>& lower = m_Segments[1].m_CtrlPoints;
        bool shared = false;
        // A shared stretch shows as the same two neighbouring control points in both runs. An
        // upper run A, B, C and a lower run B, C, D share B to C and are refused; A, B and B, C
        // share just the point B, which this test lets pass.
        for (std::size_t i = 0; i + 1 < lower.size() && !shared; ++i)
            for (std::size_t j = 0; j + 1 < upper.size() && !shared; ++j)
                shared = lower[i] == upper[j] && lower[i + 1] == upper[j + 1];
        // A single common point is accepted, because neighbouring segments may meet in a corner.
        // Two or more mean that the segments cross or touch repeatedly.
        if (shared || IntersectPolylinesPlain(SegmentPolyline(m_Segments[0], m_nSize),
                                              SegmentPolyline(m_Segments[1], m_nSize), crossings) > 1) {
            Reset();
            Redraw();
            return;
        }
    }
    // Must come before the pleat lines are generated or turned, since both change the piece and a
    // cancelled dialog has to be able to undo them.
    if (!SaveUndo()) {
        Reset();
        return;
    }
    const auto sizes = static_cast<std::size_t>(style->GetSizeCount());
    // One entry for each size. LineLengths takes its number of sizes from m_TopAmounts, so this
    // must be done before it is called.
    m_TopAmounts.assign(sizes, 0);
    m_BottomAmounts.assign(sizes, 0);
    m_PleatLengths.assign(sizes, 0);
    if (m_nPickMode == kModeSegments) {
        // Through pleats open from the segment end nearest the click.
        if (m_nSegmentMode == kThrough) m_FixedPick.m_pt = NearestSegmentEnd(m_FixedPick.m_pt);
        // Lines are made before the dialog opens, so that the preview has something to show; the
        // dialog's pleat count and length later replace them through UpdatePreviewCount.
        BuildPleatLines(kFirstLineCount, -1);
        if (m_PleatLines.empty()) {
            Reset();
            RollBack();
            Redraw();
            return;
        }
        // The dialog then starts with the lengths the generated lines really have in each size.
        if (m_nSegmentMode == kOneSided) m_PleatLengths = LineLengths();
    }
    if (m_nSegmentMode == kThrough) OrderPleatLines();
    else StartLinesOnBorder();

    CPleatDlg dlg(this);
    dlg.m_bNewPleat = 1;
    dlg.m_bCounted = m_nPickMode == kModeSegments ? 1 : 0;
    dlg.m_bLengthColumn = m_nPickMode == kModeSegments && m_nSegmentMode == kOneSided ? 1 : 0;
    dlg.m_bSingleLength = m_nSegmentMode == kThrough ? 1 : 0;
    dlg.m_upper = m_TopAmounts;
    dlg.m_lower = m_BottomAmounts;
    dlg.m_lengths = m_PleatLengths;
    // Draw shows only preview data while the dialog is open, so a first preview with closed pleats
    // is needed before the flag is set.
    UpdatePreview(dlg.m_bSingleLength, 0, 0, 0, 0, 0);
    m_bDialogOpen = 1;
    const int result = RunPleatDialog(dlg);
    m_bDialogOpen = 0;
    if (result == IDOK) ReadDialog(dlg);
    // The list of lines can be empty even after OK, because each change of the count in the dialog
    // deletes the generated lines and builds new ones.
    if (result != IDOK || !HasAnyAmount() || m_PleatLines.empty()) {
        // Nothing was built: the entry pushed before the dialog goes again,
        // and with it the lines turned for the dialog.
        Reset();
        RollBack();
        Redraw();
        return;
    }
    if (m_nSegmentMode == kThrough) {
        BuildThroughPleats();
    } else {
        // Only generated lines are brought to the typed lengths; assistant curves picked by the
        // user keep theirs. It must happen before the build, which works from these lines.
        if (m_nPickMode == kModeSegments) SetLineLengths();
        BuildOneSidedPleats();
    }
}

void CTPleat::UpdatePreview(int /*singleLength*/, int halfUpper, int halfLower, int /*length*/, int lineOption,
                            int foldOver) {
    // Rebuilds the whole preview from the current pleat lines, in the size of the pick only.
    // Nothing in the piece is changed, so it can run on every change in the dialog.
    m_RegionOutlines.clear();
    m_PreviewEdges.clear();
    m_Marks.clear();
    if (!m_pPattern) return;
    std::vector<CPointList> lines;
    for (const CGAssistantCurve* curve : m_PleatLines) lines.push_back(LinePolyline(curve, m_nSize));
    const int upm = StyleUnitsPerMM();
    if (m_nSegmentMode == kThrough) {
        ThroughPleatPreview preview = BuildThroughPleatPreview(upm, m_BorderPolyline, lines, m_bUpperFirst, halfUpper,
                                                               halfLower, m_FixedPick.m_pt);
        m_RegionOutlines = std::move(preview.regions);
        m_PreviewEdges = std::move(preview.pleats);
    } else {
        for (const CPointList& line : lines) {
            PleatEdges edges;
            ComputeOneSidedEdge(line, lineOption, halfUpper, halfLower, edges);
            m_PreviewEdges.push_back(std::move(edges));
        }
    }
    // Three marks on each knife pleat that opens, at the slash lines' start
    // and spacing of the settings.
    if (m_nPleatType == CPleatAttr::kKnife && (halfUpper || halfLower)) {
        const int start = SettingToUnits(g_PleatLineSettings.start);
        const int spacing = SettingToUnits(g_PleatLineSettings.spacing);
        // A through pleat's marks are measured from the lines' fixed end.
        const bool fromTail = m_nSegmentMode == kThrough && !m_bUpperFirst;
        for (const PleatEdges& e : m_PreviewEdges) {
            CPointList a = e.sideA, b = e.sideB;
            if (fromTail) {
                ReversePointList(e.sideA, a);
                ReversePointList(e.sideB, b);
            }
            // The marks are appended pleat by pleat, and DrawPleatMarks finds those of pleat i at
            // 3i to 3i + 2. Skipping a pleat here would shift the marks of all pleats after it.
            for (CPointList& mark : KnifePleatMarks(upm, a, b, start, spacing, foldOver))
                m_Marks.push_back(std::move(mark));
        }
    }
    RedrawToolGraphics();
}

void CTPleat::UpdatePreviewCount(int count, int singleLength, int halfUpper, int halfLower, int length,
                                 int lineOption, int foldOver) {
    // Generated lines follow the number of pleats and, one-sided, their length.
    const int wanted = m_nSegmentMode == kOneSided && length > 0 ? length : -1;
    // Lines are rebuilt only when something that shapes them has changed. Going from 4 to 5 pleats
    // rebuilds them, while a new opening amount only redraws the preview. A negative count keeps
    // the present lines, and lines picked by the user are never touched.
    if (m_nPickMode == kModeSegments && count >= 0 &&
        (count != m_nLineCount || (m_nSegmentMode == kOneSided && wanted != m_nLineLength))) {
        BuildPleatLines(count, wanted);
        // The rebuilt lines are new objects, so they need the ordering that FinishLines gave the
        // earlier ones.
        if (m_nSegmentMode == kThrough) OrderPleatLines();
    }
    UpdatePreview(singleLength, halfUpper, halfLower, length, lineOption, foldOver);
}

// Moves the clicked point to one that suits through pleats, judged by the border and all pleat
// lines in the size of the pick. m_FixedPick.m_pt must already be in the piece's frame.
void CTPleat::PlaceFixedPoint() {
    std::vector<CPointList> lines;
    for (const CGAssistantCurve* curve : m_PleatLines) lines.push_back(LinePolyline(curve, m_nSize));
    m_FixedPick.m_pt =
        PlaceThroughFixedPoint(m_BorderPolyline, lines, m_FixedPick.m_pt, BorderTolerance(), StyleUnitsPerMM());
}

// Compares the two ends of each segment and gives the nearest; on a tie the earlier one stays.
// With no segments the point comes back unchanged. Each segment must have at least one control
// point.
CPoint CTPleat::NearestSegmentEnd(CPoint at) const {
    CPoint best = at;
    // A negative distance marks that no end has been looked at yet, so the first one is always
    // taken.
    double bestDistance = -1.0;
    for (const CLineRef& segment : m_Segments)
        for (const CGPCtrlPoint* cp : {segment.m_CtrlPoints.front(), segment.m_CtrlPoints.back()}) {
            const CPoint p = cp->m_pPoint->GetPos(m_nSize);
            const double d = std::hypot(double(p.x) - at.x, double(p.y) - at.y);
            if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = p;
        }
    return best;
}

// Computed anew from the control points for the size asked for, because their positions can differ
// from size to size; a polyline stored at the pick would fit only one of them.
CPointList CTPleat::SegmentPolyline(const CLineRef& segment, int size) const {
    // The border forward from the run's first control point to its last: one
    // segment, or a chain of them.
    CPointList out;
    if (!m_pBorder || segment.m_CtrlPoints.size() < 2) return out;
    const CPoint a = segment.m_CtrlPoints.front()->m_pPoint->GetPos(size);
    const CPoint b = segment.m_CtrlPoints.back()->m_pPoint->GetPos(size);
    CPointList border;
    m_pBorder->GetPolyline(size, &border);
    // The run may pass over the border's start point, so the outline has to be closed before the
    // part is cut out.
    if (border.GetCount() > 1 && border.GetHead() != border.GetTail()) border.AddTail(CPoint(border.GetHead()));
    ExtractClosedPartForward(StyleUnitsPerMM(), border, a.x, a.y, b.x, b.y, out);
    return out;
}

// Joins segments picked in any order into one forward run by matching end control points. From
// B-C, A-B and C-D the run grows from B-C to A-B-C and then to A-B-C-D. It fails with 0 when some
// segment touches neither end of the run, that is, when the pick has a gap. The list is passed by
// value, so the caller's stays whole.
int CTPleat::ChainLineRefs(std::vector<CLineRef> refs, CLineRef* chain) {
    chain->Clear();
    if (refs.empty()) return 0;
    std::vector<CGPCtrlPoint*> run = refs.front().m_CtrlPoints;
    refs.erase(refs.begin());
    while (!refs.empty() && !run.empty()) {
        bool attached = false;
        for (auto it = refs.begin(); it != refs.end() && !attached; ++it) {
            if (it->m_CtrlPoints.empty()) continue;
            if (it->m_CtrlPoints.back() == run.front()) {
                // The shared control point is already in the run, so the last one of the attached
                // segment is left out; in the other direction it is the first one.
                run.insert(run.begin(), it->m_CtrlPoints.begin(), it->m_CtrlPoints.end() - 1);
                attached = true;
            } else if (it->m_CtrlPoints.front() == run.back()) {
                run.insert(run.end(), it->m_CtrlPoints.begin() + 1, it->m_CtrlPoints.end());
                attached = true;
            }
            if (attached) refs.erase(it);
        }
        if (!attached) return 0;
    }
    if (run.size() < 2) return 0;
    chain->m_pCurve = m_pBorder;
    chain->m_CtrlPoints = run;
    return 1;
}

// Moves the border segments of the box into m_LineRefs. The first one accepted fixes the piece if
// none is chosen yet; segments of other borders or other sizes and repeated ones are passed over.
void CTPleat::TakeBoxSegments() {
    const int base = StyleBaseSize();
    for (std::size_t i = 0; i < m_BoxSegments.size(); ++i) {
        const CLineRef& ref = m_BoxSegments[i];
        // A segment with no size recorded beside it counts as one of the base size.
        const int size = i < m_BoxSegmentSizes.size() ? m_BoxSegmentSizes[i] : base;
        if (!ref.m_pCurve || ref.m_pCurve->GetKind() != PK_BORDER || size != base) continue;
        if (!m_pPattern) SetPiece(ref.m_pCurve->GetPattern(), base);
        if (ref.m_pCurve != m_pBorder) continue;
        if (std::find(m_LineRefs.begin(), m_LineRefs.end(), ref) == m_LineRefs.end()) m_LineRefs.push_back(ref);
    }
}

// Replaces the pleat lines with generated ones, placed separately in each size. It deletes the
// lines held so far from the piece, so it may be called only in segment mode, where they were
// generated here; in line mode they are the user's own curves.
void CTPleat::BuildPleatLines(int count, int length) {
    CGStyle* style = GetStyle();
    if (!style || !m_pPattern || !m_pBorder || m_Segments.empty()) return;
    for (CGAssistantCurve* curve : m_PleatLines) m_pPattern->DeletePrimitive(-1, curve);
    m_PleatLines.clear();
    m_nLineCount = count;
    m_nLineLength = length;
    const int sizes = style->GetSizeCount();
    const int upm = StyleUnitsPerMM();
    std::vector<std::vector<PleatLinePlace>> places(static_cast<std::size_t>(sizes));
    // Stands for "no size looked at yet"; if it is still there after the loop, the style has no
    // sizes and no line is made.
    std::size_t lines = SIZE_MAX;
    for (int s = 0; s < sizes; ++s) {
        auto& at = places[static_cast<std::size_t>(s)];
        if (m_nSegmentMode == kOneSided) {
            CPointList border;
            m_pBorder->GetPolyline(s, &border);
            if (border.GetCount() > 1 && border.GetHead() != border.GetTail()) border.AddTail(CPoint(border.GetHead()));
            int spacing = 0;
            at = OneSidedPleatLinePlaces(upm, SegmentPolyline(m_Segments[0], s), count, length, border, &spacing);
        } else if (m_Segments.size() > 1) {
            at = ThroughPleatLinePlaces(SegmentPolyline(m_Segments[0], s), SegmentPolyline(m_Segments[1], s), count);
        }
        // A line needs a place in every size, so the size with the fewest places sets the number:
        // with 5, 5 and 4 places, 4 lines are made. One size without a place therefore means no
        // lines at all.
        lines = std::min(lines, at.size());
    }
    if (lines == SIZE_MAX) return;
    for (std::size_t i = 0; i < lines; ++i) {
        // The two end points are shared by all sizes; each size only gives them its own position.
        CGDPPoint* ends[2] = {new CGDPPoint(m_pPattern, 0xFFFFFF, 1), new CGDPPoint(m_pPattern, 0xFFFFFF, 1)};
        for (int s = 0; s < sizes; ++s) {
            const PleatLinePlace& place = places[static_cast<std::size_t>(s)][i];
            ends[0]->SetPos(s, place.start.x, place.start.y);
            ends[1]->SetPos(s, place.end.x, place.end.y);
        }
        for (CGDPPoint* p : ends) m_pPattern->AddCtrlPoint(p);
        CGDPLine* line = AddStraightLine(m_pPattern, ends[0], ends[1], 1);
        // AddStraightLine returns the design line, but the tool works with the assistant curve
        // that carries it, so the piece is searched for the curve holding this line.
        for (POSITION pos = m_pPattern->GetFirstPrimitivePosition(); pos;)
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(m_pPattern->GetNextPrimitive(pos)); curve && line &&
                curve->GetLine() == line)
                m_PleatLines.push_back(curve);
    }
}

// Measures the first line only, as the straight distance between its ends in each size: from (0,
// 0) to (300, 400) gives 500. Without lines, or with fewer than two points in a size, the value is
// 0.
std::vector<int> CTPleat::LineLengths() const {
    std::vector<int> out(m_TopAmounts.size(), 0);
    if (m_PleatLines.empty()) return out;
    for (std::size_t s = 0; s < out.size(); ++s) {
        const CPointList line = LinePolyline(m_PleatLines[0], static_cast<int>(s));
        if (line.GetCount() > 1)
            out[s] = static_cast<int>(std::lround(std::hypot(double(line.GetTail().x) - line.GetHead().x,
                                                            double(line.GetTail().y) - line.GetHead().y)));
    }
    return out;
}

// Brings each generated line to the length typed for each size by moving one end along the line's
// direction; the other end, chosen by m_bUpperFirst, stays in place.
void CTPleat::SetLineLengths() {
    for (CGAssistantCurve* curve : m_PleatLines) {
        CGDPLine* line = curve->GetLine();
        if (!line || line->GetNodeCount() < 2) continue;
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        CGDPPoint* fixedEnd = m_bUpperFirst ? nodes.GetHead()->m_pPoint : nodes.GetTail()->m_pPoint;
        CGDPPoint* otherEnd = m_bUpperFirst ? nodes.GetTail()->m_pPoint : nodes.GetHead()->m_pPoint;
        for (std::size_t s = 0; s < m_PleatLengths.size(); ++s) {
            const int size = static_cast<int>(s);
            const CPoint a = fixedEnd->GetPos(size), b = otherEnd->GetPos(size);
            const double d = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
            // Ends that coincide give no direction to move in, and dividing by the distance would
            // fail, so this size is left as it is.
            if (d <= 0.0) continue;
            // With the fixed end at (0, 0), the other at (30, 40) and a typed length of 100, the
            // distance is 50 and k is 2, so the end moves to (60, 80).
            const double k = m_PleatLengths[s] / d;
            otherEnd->SetPos(size, static_cast<int>(std::lround(a.x + k * (b.x - a.x))),
                             static_cast<int>(std::lround(a.y + k * (b.y - a.y))));
        }
        // Moving a point does not tell the line or the curve that its shape is different, so both
        // are marked here.
        line->MarkChanged(-1);
        curve->SetModified(-1);
    }
}

// Finishes a pleat given by four points, the upper pair first and the lower pair after it.
// SaveUndo stands last in the condition, so the entry is pushed only when all else is in order,
// and the early return has nothing to roll back.
void CTPleat::FinishPoints() {
    CGStyle* style = GetStyle();
    if (!style || !m_pPattern || !m_pBorder || m_Points.size() != 4 || !SaveUndo()) {
        Reset();
        return;
    }
    // The third point decides: on a border control point the pleat runs through to the other side,
    // on a node of an assistant curve it is one-sided.
    m_nSegmentMode = m_Points[2].m_pCtrlPoint ? kThrough : kOneSided;
    InitAmountsFromPoints();
    CPleatDlg dlg(this);
    dlg.m_bNewPleat = 1;
    dlg.m_bFixedWidths = 1;
    // A through pleat takes the one length typed in the dialog (0: it runs
    // from border to border); a one-sided one keeps its measured length.
    dlg.m_bSingleLength = m_nSegmentMode == kThrough ? 1 : 0;
    dlg.m_upper = m_TopAmounts;
    dlg.m_lower = m_BottomAmounts;
    dlg.m_lengths = m_PleatLengths;
    if (dlg.m_bSingleLength) dlg.m_lengths.assign(m_PleatLengths.size(), 0);
    m_bDialogOpen = 1;
    const int result = RunPleatDialog(dlg);
    m_bDialogOpen = 0;
    if (result != IDOK) {
        Reset();
        RollBack();
        Redraw();
        return;
    }
    ReadDialog(dlg);
    BuildPleatFromPoints();
}

void CTPleat::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

int CTPleat::UndoStep() {
    if (m_nStep <= 2) Reset();
    Redraw();
    return 1;
}

// A first border point leaves the step at 0, so the points are asked as well.
int CTPleat::CanUndoStep() { return m_nStep > 0 || !m_Points.empty() ? 1 : 0; }

// Walks forward and wraps round at the end of the border: with points A, B, C, D, a run from D to
// B is D, A, B, while B to D is B, C, D. The run is empty when the first point is not on the
// border.
CLineRef CTPleat::BorderRun(CGPCtrlPoint* from, CGPCtrlPoint* to) const {
    // The border's control points forward from one to the other.
    CLineRef run;
    run.m_pCurve = m_pBorder;
    std::vector<CGPCtrlPoint*> points;
    for (POSITION pos = m_pBorder ? m_pBorder->GetFirstCtrlPointPosition() : nullptr; pos;)
        points.push_back(m_pBorder->GetNextCtrlPoint(pos));
    const auto start = std::find(points.begin(), points.end(), from);
    if (start == points.end()) return run;
    // n limits the walk to one round, so it ends even if the second point is never met.
    for (std::size_t i = static_cast<std::size_t>(start - points.begin()), n = 0; n < points.size();
         i = (i + 1) % points.size(), ++n) {
        run.m_CtrlPoints.push_back(points[i]);
        if (points[i] == to) break;
    }
    return run;
}

// Relies on UpdatePreview having stored three marks for each pleat in the order of the pleats.
// With no marks, as for closed pleats, nothing is drawn.
void CTPleat::DrawPleatMarks(CDC* dc, std::size_t pleat) const {
    for (std::size_t k = 3 * pleat; k < 3 * pleat + 3 && k < m_Marks.size(); ++k)
        DrawPointList(m_pPattern, dc, m_Marks[k], 0, ToolLineWidth(), g_MarkColor1);
}

void CTPleat::DrawOneSidedPreview(CDC* dc) const {
    for (std::size_t i = 0; i < m_PreviewEdges.size(); ++i) {
        DrawPointList(m_pPattern, dc, m_PreviewEdges[i].sideA, 0, ToolLineWidth(), g_MarkColor1);
        DrawPointList(m_pPattern, dc, m_PreviewEdges[i].sideB, 0, ToolLineWidth(), g_MarkColor1);
        DrawPleatMarks(dc, i);
    }
}

void CTPleat::DrawThroughPreview(CDC* dc) const {
    const float width = ToolLineWidth();
    // From the last pleat to the first: the ends of its opening, the part of
    // the outline beyond it, its marks; the first part of the outline last.
    for (std::size_t r = m_PreviewEdges.size(); r-- > 0;) {
        // With two pleats the order is opening 1, outline 2, marks 1, then opening 0, outline 1,
        // marks 0, and outline 0 after the loop. There is thus one more outline than there are
        // pleats.
        const PleatEdges& e = m_PreviewEdges[r];
        if (!e.sideA.IsEmpty() && !e.sideB.IsEmpty()) {
            DrawPointList(m_pPattern, dc, CPointList{e.sideA.GetHead(), e.sideB.GetHead()}, 0, width, g_MarkColor1);
            DrawPointList(m_pPattern, dc, CPointList{e.sideA.GetTail(), e.sideB.GetTail()}, 0, width, g_MarkColor1);
        }
        if (r + 1 < m_RegionOutlines.size() && !m_RegionOutlines[r + 1].IsEmpty())
            DrawClosedPointList(m_pPattern, dc, m_RegionOutlines[r + 1], 0, width, g_MarkColor1);
        DrawPleatMarks(dc, r);
    }
    if (!m_RegionOutlines.empty() && !m_RegionOutlines.front().IsEmpty())
        DrawClosedPointList(m_pPattern, dc, m_RegionOutlines.front(), 0, width, g_MarkColor1);
}

void CTPleat::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    // With the dialog open only the preview is drawn; the picked lines and points are left out so
    // that they do not lie over the opened pleats.
    if (m_bDialogOpen) {
        if (m_nSegmentMode == kThrough) DrawThroughPreview(dc);
        else DrawOneSidedPreview(dc);
        return;
    }
    CTKSTool::Draw(dc);
    if (!m_pPattern) return;
    // Points are joined in pairs, upper and lower; a last one without a partner is left for the
    // rubber line below.
    for (std::size_t i = 0; i + 1 < m_Points.size(); i += 2) {
        const CPoint a = m_Points[i].GetDesignPoint()->GetPos(m_nSize), b = m_Points[i + 1].GetDesignPoint()->GetPos(m_nSize);
        DrawPointList(m_pPattern, dc, CPointList{a, b}, 0, width, g_MarkColor1);
    }
    // A pick waiting for its partner: a rubber line to the point under the cursor.
    const CPickInfo& pick = m_PickState.m_Pick;
    // An odd count means that one point is waiting. The end of the rubber line is drawn in the
    // frame of the chosen piece, so a pick elsewhere is not used.
    if (m_Points.size() % 2 == 1 && pick.m_nKind != PICK_NONE && pick.m_pPiece == m_pPattern) {
        const CPoint a = m_Points.back().GetDesignPoint()->GetPos(m_nSize);
        DrawPointList(m_pPattern, dc, CPointList{a, pick.m_pt}, 0, width, g_MarkColor1);
    }
    // Colours follow the role: parts collected up to step 1 belong to the upper segment, later
    // ones to the lower, matching the colours of the finished segments drawn next.
    for (const CLineRef& ref : m_LineRefs)
        DrawPointList(m_pPattern, dc, ref.m_Polyline, 0, width, m_nStep <= 1 ? g_MarkColor2 : g_MarkColor3);
    for (std::size_t i = 0; i < m_Segments.size(); ++i)
        DrawPointList(m_pPattern, dc, SegmentPolyline(m_Segments[i], m_nSize), 0, width, i ? g_MarkColor3 : g_MarkColor2);
    // Through pleats about to open: each line's upper end, where the pleat
    // opens from, is marked.
    const bool upperEnds = m_nStep == 2 && m_nPickMode == kModeLines && m_nSegmentMode == kThrough;
    for (const CGAssistantCurve* curve : m_PleatLines) {
        const CPointList line = LinePolyline(curve, m_nSize);
        DrawPointList(m_pPattern, dc, line, 0, width, g_MarkColor1);
        if (!upperEnds || line.IsEmpty()) continue;
        const CPoint upper = m_bUpperFirst ? line.GetHead() : line.GetTail();
        DrawPointMark(m_pPattern, dc, upper.x, upper.y, g_MarkColor2, g_PointDotSize, g_PointMarkSize2);
    }
}
