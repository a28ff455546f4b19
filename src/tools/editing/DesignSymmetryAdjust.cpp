// The drafting variant of the symmetric adjustment: the axis's end, the
// choice of lines, node drags on a line or its image, and the mirrored copies.
#include "tools/editing/DesignSymmetryAdjust.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// The hover in step 3 accepts places on the line and its nodes; a dragged node in step 4 may also
// snap to crossings.
constexpr int kOnChosenLine = PD_ON_CANDIDATE | PD_CANDIDATE_NODE;
constexpr int kSnapToLine = PD_ON_CANDIDATE | PD_CANDIDATE_NODE | PD_CANDIDATE_CROSSING;

// The pick radius is in pixels while nodes are searched in model units, so it is multiplied by the
// view scale. Without a style the scale counts as 1.
double NodeTolerance() {
    CGStyle* style = CTKSTool::GetStyle();
    return g_PickRadius * (style ? style->GetViewScale() : 1.0);
}

// A null line or a negative size gives an empty list, which callers can mirror or draw without a
// test of their own.
CPointList SizePolyline(CGDPLine* line, int size) {
    CPointList out;
    if (line && size >= 0) line->BuildSizePolyline(size, &out);
    return out;
}

// A missing node or a size out of range gives (0, 0), which cannot be told from a real position
// there; callers that need the difference must test first.
CPoint NodePos(const CGDCtrlPoint* node, int size) {
    return node && node->m_pPoint && size >= 0 && size < node->m_pPoint->GetPosCount() ? node->m_pPoint->GetPos(size)
                                                                                        : CPoint(0, 0);
}

}  // namespace

// The base class's constructor cannot reach this override, so the state of this class is set here.
CTDesignSymmetryAdjust::CTDesignSymmetryAdjust() { CTDesignSymmetryAdjust::Reset(); }

void CTDesignSymmetryAdjust::Reset() {
    // While m_bResetting is set the call returns before touching anything, so a nested Reset does
    // no work twice.
    if (m_bResetting) return;
    CTSymmetryAdjust::Reset();
    m_Lines.clear();
    m_pLine = nullptr;
    m_bOnMirror = 1;
    m_bEditMirror = 1;
    m_bShiftDown = 0;
    m_bShiftUp = 0;
    m_pNode = nullptr;
}

bool CTDesignSymmetryAdjust::IsChosen(const CGDPLine* line) const {
    return std::find(m_Lines.begin(), m_Lines.end(), line) != m_Lines.end();
}

CPoint CTDesignSymmetryAdjust::ModelToView(CPoint model) const {
    CGStyle* style = GetStyle();
    return style ? style->ModelToScreen(model) : model;
}

// Acts only during a drag. The roll back is limited to the style the drag began in, since the
// entry belongs to that one. The chosen lines and the node are dropped as well, so no pointer from
// before the roll back stays in use.
void CTDesignSymmetryAdjust::TakeBackUnfinished() {
    if (m_nStep != 4) return;
    // The drag's entry holds the line as it was before the node moved.
    if (GetStyle() == m_pDragStyle) RollBack();
    m_Lines.clear();
    m_pLine = nullptr;
    m_pNode = nullptr;
    m_nStep = 3;
}

// Must be called before the node is moved or inserted, so that the entry holds the earlier shape.
// It also remembers the style for TakeBackUnfinished and starts step 4, in which mouse moves carry
// the node.
void CTDesignSymmetryAdjust::SaveDragUndo() {
    SaveUndo();
    ++m_nUndoCount;
    m_pDragStyle = GetStyle();
    m_nStep = 4;
}

// The node belongs to the original line, so a position picked on the image side is reflected
// before it is stored. With the axis along x = 100, dragging the image to (130, 40) puts the node
// at (70, 40). A missing node, point or pick, or a size out of range, changes nothing.
void CTDesignSymmetryAdjust::MoveNodeTo(int size, CGDCtrlPoint* node, const CPickInfo* pick, int mirror,
                                        CPoint axisStart, CPoint axisEnd) {
    if (!node || !node->m_pPoint || !pick || size < 0 || size >= node->m_pPoint->GetPosCount()) return;
    CPoint target = pick->m_pt;
    // A snap to a design point takes that point's position in the size being edited rather than
    // the picked coordinates.
    if (pick->m_nKind == PICK_POINT && pick->m_pPoint && size < pick->m_pPoint->GetPosCount())
        target = pick->m_pPoint->GetPos(size);
    if (mirror) target = Reflect(target, axisStart, axisEnd);
    node->m_pPoint->SetPos(size, target.x, target.y);
    if (CGStyle* style = GetStyle()) style->UpdateCtrlPoint(node->m_pPoint);
}

CPoint CTDesignSymmetryAdjust::SlideAlongLine(int size, CPoint cursor, int mirror, CGDPLine* line,
                                              CGDCtrlPoint* node, CPoint axisStart, CPoint axisEnd) {
    if (!line || !node) return cursor;
    return SlideOnGuides(cursor, mirror, SizePolyline(line, size), NodePos(node, size), axisStart, axisEnd);
}

// Limits the pick to one line through the candidate, which is cleared afterwards so that later
// picks are not tied to it. A free position also counts as found by the base tool, hence the extra
// test for PICK_FREE.
int CTDesignSymmetryAdjust::PickOnLine(UINT flags, CPoint pt, CGDPLine* line) {
    CPickState& state = m_PickState;
    state.m_nDetailMask = kOnChosenLine;
    state.m_Candidate.Clear();
    state.m_Candidate.m_pLine = line;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    state.m_Candidate.Clear();
    return found && state.m_Pick.m_nKind != PICK_FREE;
}

// Searches in a fixed order and stops at the first hit: nodes of the line being edited, that line
// itself, the chosen lines, then their images. The images are not elements of the style, so they
// are hit by testing the reflected cursor against the originals; m_bOnMirror records which side
// was hit.
int CTDesignSymmetryAdjust::PickForAdjust(UINT flags, CPoint pt) {
    CPickState& state = m_PickState;
    CGStyle* style = GetStyle();
    if (!style) return 0;
    // Cleared on each move, so a press in step 3 finds a node only if the cursor is over it at
    // that moment.
    m_pNode = nullptr;
    const CPoint cursor = style->ScreenToModel(pt);
    // The axis is in model units and the pick takes view pixels, so the cursor is converted,
    // reflected and converted back.
    const CPoint mirroredView = ModelToView(Reflect(cursor, m_ptAxisStart, m_ptAxisEnd));
    if (m_pLine) {
        const CPoint c = m_bEditMirror ? Reflect(cursor, m_ptAxisStart, m_ptAxisEnd) : cursor;
        CGDCtrlPoint* node = nullptr;
        double d = 0.0;
        if (m_pLine->FindNearestNode(c.x, c.y, NodeTolerance(), m_nSize, &node, &d) && node) {
            m_pNode = node;
            // The node is already known; this free pick just keeps the pick state at the real
            // cursor position.
            state.m_nDetailMask = PD_FREE;
            CTKSTool::OnMouseMove(flags, pt);
            return 1;
        }
        if (!m_bEditMirror) {
            if (PickOnLine(flags, pt, m_pLine)) {
                m_bOnMirror = 0;
                return 1;
            }
        } else if (PickOnLine(flags, mirroredView, m_pLine)) {
            m_bOnMirror = 1;
            return 1;
        }
    }
    // Originals are tried before images, so where a line meets its own image near the axis the
    // original wins.
    for (CGDPLine* line : m_Lines)
        if (PickOnLine(flags, pt, line)) {
            m_bOnMirror = 0;
            return 1;
        }
    for (CGDPLine* line : m_Lines)
        if (PickOnLine(flags, mirroredView, line)) {
            m_bOnMirror = 1;
            return 1;
        }
    // The failed attempts above left their results in the pick state; a free pick replaces them
    // with the plain cursor position.
    state.m_nDetailMask = PD_FREE;
    CTKSTool::OnMouseMove(flags, pt);
    m_bOnMirror = 0;
    return 0;
}

int CTDesignSymmetryAdjust::OnMouseMove(UINT flags, CPoint pt) {
    CGStyle* style = GetStyle();
    SetModeCursor();
    ClearCursorTexts();
    // The guide from the last move is dropped here; step 4 builds a new one when it has something
    // to show.
    m_FootLine.RemoveAll();
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_pPieceFilter = nullptr;
    state.m_nSizeFilter = m_nSize;
    state.m_Candidate.Clear();
    int found = 0;
    UINT prompt = kIdlePromptId;
    switch (m_nStep) {
    case 1:
        prompt = kPromptSymmetryAxisEnd;
        found = PickAxisEnd(flags, pt);
        break;
    case 2:
        prompt = kPromptSymmetryChooseLines;
        state.m_nElementKinds = DP_LINE;
        found = PickLineToChoose(flags, pt, PD_ELEMENT, PICK_ELEMENT);
        break;
    case 3:
        prompt = kPromptSymmetryAdjust;
        found = PickForAdjust(flags, pt);
        break;
    case 4: {
        if (!(flags & MK_SHIFT)) {
            found = 0;
            // Only a line whose box lies within the pick radius can be hit.
            const CPoint cursor = style ? style->ScreenToModel(pt) : pt;
            const int reach = static_cast<int>(std::ceil(NodeTolerance())) + 1;
            if (style)
                for (POSITION pos = style->GetFirstCtrlPointPosition(); pos && !found;) {
                    auto* line = dynamic_cast<CGDPLine*>(style->GetNextCtrlPoint(pos));
                    // The line being dragged is left out, otherwise its node would snap to the
                    // very line it is bending.
                    if (!line || line == m_pLine || !line->IsVisible()) continue;
                    CRect box = line->GetBaseRect();
                    // The box grows by the rounded-up tolerance plus one: a radius of 5 pixels at
                    // scale 1.5 gives 7.5, hence 9 units. This spares most lines the full pick.
                    // The loop ends at the first line hit, not at the nearest one.
                    box.InflateRect(reach, reach);
                    if (!box.PtInRect(cursor)) continue;
                    state.m_nDetailMask = kSnapToLine;
                    state.m_Candidate.m_pLine = line;
                    found = CTKSTool::OnMouseMove(flags, pt) && state.m_Pick.m_nKind != PICK_FREE;
                    state.m_Candidate.Clear();
                }
            // With no line in reach the node follows the cursor freely.
            if (!found) {
                state.m_nDetailMask = PD_FREE;
                found = CTKSTool::OnMouseMove(flags, pt);
            }
        } else {
            state.m_nDetailMask = PD_FREE;
            found = CTKSTool::OnMouseMove(flags, pt);
            // With Shift held the node does not snap to other lines; its position comes from
            // sliding along the guides of its own line.
            CPoint p = SlideAlongLine(m_nSize, state.m_Pick.m_pt, m_bEditMirror, m_pLine, m_pNode, m_ptAxisStart,
                                      m_ptAxisEnd);
            // MoveNodeTo reflects the pick once more when the image is dragged. The two
            // reflections cancel, so the node lands on the slid position itself.
            if (m_bEditMirror) p = Reflect(p, m_ptAxisStart, m_ptAxisEnd);
            // Turned into a free pick without a point, so that MoveNodeTo uses the slid position
            // and not that of a point under the cursor.
            state.m_Pick.m_nKind = PICK_FREE;
            state.m_Pick.m_pt = p;
            state.m_Pick.m_pPoint = nullptr;
        }
        // The node is moved for real on each mouse move, which is why the undo entry has to exist
        // before step 4 begins.
        MoveNodeTo(m_nSize, m_pNode, &state.m_Pick, m_bEditMirror, m_ptAxisStart, m_ptAxisEnd);
        ShowChordHeight(state.m_Pick, nullptr);
        break;
    }
    default: break;
    }
    SetPrompt(prompt);
    Redraw();
    return found;
}

// Keeps m_pLine, so the line stays under edit and its next node can be taken at once.
void CTDesignSymmetryAdjust::EndDrag() {
    m_nStep = 3;
    m_pNode = nullptr;
    ClearGuides();
}

int CTDesignSymmetryAdjust::OnLButtonDown(UINT flags, CPoint pt) {
    // Picks afresh at the press, so the decision below rests on this position and not on the last
    // move. In step 4 it also puts the node at its final place.
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    int result = 0;
    switch (m_nStep) {
    case 1:
        result = TakeAxisEnd(pick) ? 1 : 0;
        break;
    case 2:
        if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement); pick.m_nKind == PICK_ELEMENT && line) {
            // A click on a line already chosen takes it out again.
            if (IsChosen(line)) m_Lines.erase(std::find(m_Lines.begin(), m_Lines.end(), line));
            else m_Lines.push_back(line);
            result = 1;
        } else if (!m_bBoxPick && pick.m_nKind == PICK_FREE) {
            m_ptBoxStart = m_ptBoxEnd = pt;
            m_bBoxPick = 1;
            result = 1;
        }
        break;
    case 3:
        // A node found under the cursor belongs to the line being edited, whose side is already
        // set, so the drag can start straight away.
        if (m_pNode) {
            SaveDragUndo();
            result = 1;
        } else if (pick.m_nKind == PICK_POINT) {
            m_pLine = pick.m_Line1.m_pLine;
            m_pNode = m_pLine ? m_pLine->FindNodeOfPoint(pick.m_pPoint) : nullptr;
            // Set before the drag starts, because MoveNodeTo reads it to decide whether positions
            // are reflected.
            m_bEditMirror = m_bOnMirror;
            SaveDragUndo();
            result = 1;
        } else if (IsOnLinePick(pick.m_nKind)) {
            CGDPLine* line = pick.m_Line1.m_pLine;
            // Clicks on a line work in stages: the first makes it the line under edit, one on its
            // other side switches the side, and one on the same side inserts a node and starts
            // dragging it.
            if (!m_pLine || line != m_pLine) {
                m_pLine = line;
                m_bEditMirror = m_bOnMirror;
                result = 1;
            } else if ((m_bOnMirror != 0) != (m_bEditMirror != 0)) {
                m_bEditMirror = m_bOnMirror;
                result = 1;
            } else if (CanInsertNodeAt(m_nSize, m_pLine, pick.m_pt.x, pick.m_pt.y)) {
                // The entry goes first, so that undo takes back the node with its point.
                SaveDragUndo();
                m_pNode = InsertNodeAt(m_nSize, m_pPattern, m_pLine, pick.m_pt.x, pick.m_pt.y);
                result = 1;
            }
        } else {
            // A press beside the lines lets go of the line under edit; the chosen lines stay.
            m_pLine = nullptr;
        }
        break;
    case 4:
        // A drag runs from press to press: releasing the button does not end it, the next press
        // does. The second move then refreshes the pick for step 3.
        EndDrag();
        OnMouseMove(flags, pt);
        result = 1;
        break;
    default: break;
    }
    Redraw();
    return result;
}

int CTDesignSymmetryAdjust::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    int result = 0;
    // A box only adds lines. Those already chosen stay chosen, unlike with a click, and elements
    // that are not lines are passed over.
    if (m_nStep == 2 && m_bBoxPick) {
        for (CGDPPrimitive* e : m_BoxElements)
            if (auto* line = dynamic_cast<CGDPLine*>(e); line && !IsChosen(line)) m_Lines.push_back(line);
        result = 1;
        m_bBoxPick = 0;
        m_BoxElements.clear();
    }
    Redraw();
    return result;
}

int CTDesignSymmetryAdjust::OnRButtonDown(UINT flags, CPoint pt) {
    int result = 0;
    switch (m_nStep) {
    case 1:
        m_bFreeEnd = m_bFreeEnd ? 0 : 1;
        OnMouseMove(flags, pt);
        result = 1;
        break;
    case 2:
        // At least one line must be chosen before the adjusting can start. The entry saved here is
        // counted, and UndoStep reads that count.
        if (!m_Lines.empty()) {
            m_nStep = 3;
            SaveUndo();
            ++m_nUndoCount;
            OnMouseMove(flags, pt);
            result = 1;
        }
        break;
    case 3:
    case 4:
        // During a drag this keeps the node where the last move put it.
        Finish();
        result = 1;
        break;
    default: break;
    }
    Redraw();
    return result;
}

int CTDesignSymmetryAdjust::OnShiftDown() {
    // Holding the key repeats the message; the flag lets only the first one through until the
    // release clears it.
    if (m_bShiftDown) return 0;
    m_bShiftDown = 1;
    m_bShiftUp = 0;
    int result = 0;
    // Passed on to the base class except when Shift is meant for a node: over one in step 3 its
    // release switches the type, and in step 4 it makes the node slide.
    if (m_nStep == 1 || m_nStep == 2 || (m_nStep == 3 && (!m_pLine || !m_pNode)))
        result = CTSymmetryAdjust::OnShiftDown();
    RedrawToolGraphics();
    return result;
}

int CTDesignSymmetryAdjust::OnShiftUp() {
    if (m_bShiftUp) return 0;
    m_bShiftUp = 1;
    m_bShiftDown = 0;
    // The test comes first because a refused switch must leave the undo list alone. It needs a
    // node under the cursor, which the last move in step 3 found.
    if (m_nStep == 3 && CanToggleNodeType(m_pLine, m_pNode)) {
        // The switch is an edit of its own: it gets an entry, a refused one none.
        SaveUndo();
        ToggleNodeType(m_pLine, m_pNode);
    }
    Redraw();
    return CTSymmetryAdjust::OnShiftUp();
}

int CTDesignSymmetryAdjust::OnDeleteDown() {
    // Each condition is checked before SaveUndo, so a refused deletion leaves no entry. The node
    // may be hovered over or in the middle of a drag.
    if ((m_nStep != 3 && m_nStep != 4) || !m_pLine || !m_pNode || !CanDeleteNode(m_pLine, m_pNode)) return 0;
    SaveUndo();
    DeleteNode(m_pLine, m_pNode);
    // Clears m_pNode, which must not be used once its node is deleted, and returns to step 3 with
    // the line still under edit.
    EndDrag();
    m_FootLine.RemoveAll();
    Redraw();
    return 1;
}

void CTDesignSymmetryAdjust::Cancel() { CTSymmetryAdjust::Cancel(); }

void CTDesignSymmetryAdjust::Finish() {
    // The copies are made before Reset, which empties the list they come from. With no line chosen
    // the tool just resets.
    if (!m_Lines.empty()) {
        if (m_bMirrorCopy) {
            // One entry for the copies, so that undo takes them back alone.
            SaveUndo();
            MirrorLines(m_nSize, m_pPattern, m_Lines, m_ptAxisStart, m_ptAxisEnd);
        }
        CTKSTool::Finish();
    }
    Reset();
    Redraw();
}

int CTDesignSymmetryAdjust::UndoStep() {
    switch (m_nStep) {
    case 1: Reset(); break;
    // The chosen lines are kept, so they are still there when the axis has been set again.
    case 2: m_nStep = 1; break;
    case 3:
    case 4:
        // Without counted entries nothing has been edited, so the step goes back to choosing
        // lines. Otherwise the tool starts over.
        if (m_nUndoCount < 1) {
            EndDrag();
            m_nStep = 2;
        } else {
            // A drag in progress goes back; finished edits stay.
            TakeBackUnfinished();
            Reset();
        }
        break;
    default: break;
    }
    Redraw();
    return 1;
}

// Corner nodes get squares and the other types dots. Positions are read from the original and
// reflected when the image is being edited.
void CTDesignSymmetryAdjust::DrawLineMarks(CDC* dc, CGDPLine* line, bool mirrored) const {
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        CPoint p = NodePos(node, m_nSize);
        if (mirrored) p = Reflect(p, m_ptAxisStart, m_ptAxisEnd);
        if (node->m_nType == NODE_CORNER) DrawSquareMark(nullptr, dc, p.x, p.y, g_MarkColor1, g_PointMarkSize3);
        else DrawDotMark(nullptr, dc, p.x, p.y, g_MarkColor1, g_PointDotSize);
    }
}

void CTDesignSymmetryAdjust::DrawChosen(CDC* dc) const {
    const float width = ToolLineWidth();
    DrawAxis(dc, nullptr);
    const COLORREF colour = m_nStep == 2 ? g_MarkColor1 : g_MarkColor4;
    for (CGDPLine* line : m_Lines) {
        const CPointList polyline = SizePolyline(line, m_nSize);
        DrawPointList(nullptr, dc, polyline, 0, width, colour);
        CPointList image;
        // The image is computed anew at each drawing, so it follows a dragged node; mirrored lines
        // enter the style only in Finish.
        MirrorPointList2P(polyline, m_ptAxisStart, m_ptAxisEnd, image);
        DrawPointList(nullptr, dc, image, 0, width, g_MarkColor2);
    }
}

void CTDesignSymmetryAdjust::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    const CPickInfo& pick = m_PickState.m_Pick;
    auto pointMark = [&](CPoint p) { DrawPointMark(nullptr, dc, p.x, p.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2); };
    // Nodes and picks are held on the original's side; this brings them to the side where the user
    // sees them.
    auto side = [&](CPoint p, bool mirrored) { return mirrored ? Reflect(p, m_ptAxisStart, m_ptAxisEnd) : p; };
    switch (m_nStep) {
    case 1:
        DrawAxisEnd(dc, nullptr);
        break;
    case 2:
        DrawChosen(dc);
        if (m_bBoxPick) {
            for (CGDPPrimitive* e : m_BoxElements)
                if (auto* line = dynamic_cast<CGDPLine*>(e); line && !IsChosen(line))
                    DrawPointList(nullptr, dc, SizePolyline(line, m_nSize), 0, width, g_MarkColor1);
            DrawBoxOutline(dc, width, g_MarkColor1);
        } else if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
                   pick.m_nKind == PICK_ELEMENT && line && !IsChosen(line)) {
            DrawPointList(nullptr, dc, SizePolyline(line, m_nSize), 0, width, g_MarkColor1);
        }
        break;
    case 3:
    case 4:
        DrawChosen(dc);
        if (m_pLine) {
            CPointList polyline = SizePolyline(m_pLine, m_nSize);
            if (m_bEditMirror) {
                CPointList image;
                MirrorPointList2P(polyline, m_ptAxisStart, m_ptAxisEnd, image);
                polyline = image;
            }
            // An original being dragged is not drawn over again in this colour; it shows its node
            // marks instead. An image gets both in either step.
            if (m_nStep == 3 || m_bEditMirror) DrawPointList(nullptr, dc, polyline, 0, width, g_MarkColor1);
            if (m_nStep == 4 || m_bEditMirror) DrawLineMarks(dc, m_pLine, m_bEditMirror != 0);
        }
        if (m_pNode) {
            pointMark(side(NodePos(m_pNode, m_nSize), m_bEditMirror != 0));
        } else if (m_nStep == 3) {
            if (pick.m_nKind == PICK_POINT && pick.m_pPoint && m_nSize >= 0 && m_nSize < pick.m_pPoint->GetPosCount()) {
                // Uses the side under the cursor, m_bOnMirror, and not the side being edited,
                // since the hovered line may be another one.
                pointMark(side(pick.m_pPoint->GetPos(m_nSize), m_bOnMirror != 0));
            } else if (IsOnLinePick(pick.m_nKind)) {
                // A hit on an image was picked through the reflected cursor and so lies on the
                // original; reflecting it puts the cross back under the cursor.
                const CPoint p = side(pick.m_pt, m_bOnMirror != 0);
                DrawXMark(nullptr, dc, p.x, p.y, g_MarkColor1, g_PointMarkSize2);
                CPointList polyline = SizePolyline(pick.m_Line1.m_pLine, m_nSize);
                if (m_bOnMirror) {
                    CPointList image;
                    MirrorPointList2P(polyline, m_ptAxisStart, m_ptAxisEnd, image);
                    polyline = image;
                }
                DrawPointList(nullptr, dc, polyline, 0, width, g_MarkColor1);
            } else {
                DrawXMark(nullptr, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
            }
        }
        if (m_nStep == 4) {
            // The foot line is drawn only when complete with both ends; OnMouseMove empties it
            // first, so an old one is not shown.
            if (m_FootLine.GetCount() == 2) DrawPointList(nullptr, dc, m_FootLine, 0, width, g_MarkColor3);
            DrawCursorTexts(dc);
        }
        break;
    default: break;
    }
}
