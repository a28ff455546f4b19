// The mirror tool: the axis, the choice of what to mirror, the previews and
// the mirror itself through the piece mirror service.
#include "tools/transform/MirrorPaste.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "model/edit/PatternGeometry.h"
#include "model/edit/PieceMirror.h"
#include "model/edit/PieceShadows.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/cutting/PieceBuilder.h"
#include "tools/transform/LineCopies.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kMirrorCursorCopy = 833;
constexpr int kMirrorCursorMove = 721;
constexpr UINT kPromptAxisStart = 43103;
constexpr UINT kPromptAxisEndDraft = 43104;
constexpr UINT kPromptAxisEndPiece = 43105;
constexpr UINT kPromptChooseDraft = 43106;
constexpr UINT kPromptChoosePiece = 43107;
// A press and release closer than this (pixels) is a click, not a window.
constexpr int kClickPixels = 11;

// The selections and their preview lists run in parallel, so the toggles need an index with which
// to erase from both.
template <class T>
int IndexOf(const std::vector<T>& list, const T& item) {
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The count is tested first, so an empty list is never asked for its head. With minPoints 2 a
// two-point outline stays open, while 0 closes whatever has distinct ends.
void CloseOutline(CPointList* list, int minPoints) {
    if (list->GetCount() > minPoints && list->GetHead() != list->GetTail()) list->AddTail(list->GetHead());
}

// A control point pick may name the design point directly as its element; otherwise the point
// comes from the picked control point record. Other kinds of pick give null.
CGDPPoint* PickedDesignPoint(const CPickInfo& pick) {
    if (pick.m_nKind == PICK_POINT) return pick.m_pPoint;
    if (pick.m_nKind == PICK_CTRL_POINT) {
        if (auto* p = dynamic_cast<CGDPPoint*>(pick.m_pElement)) return p;
        return pick.m_Elem.GetDesignPoint();
    }
    return nullptr;
}
}  // namespace

CTMirrorPaste::CTMirrorPaste() {
    CTMirrorPaste::Reset();
}

// Each selection is cleared together with its previews, since the two are indexed alike. The copy
// mode is not touched here, so the choice between copy and move is not undone by this code when a
// mirror is finished or cancelled.
void CTMirrorPaste::Reset() {
    m_pAxisPiece = nullptr;
    m_nPickSize = -1;
    m_ptAxisStart = m_ptAxisEnd = CPoint(0, 0);
    m_AxisPolyline.RemoveAll();
    m_bTSquare = 1;
    m_selElements.clear();
    m_elementPreviews.clear();
    m_selPieces.clear();
    m_piecePreviews.clear();
    m_selPieceElements.clear();
    m_pieceElementPreviews.clear();
    m_ptButtonDown = m_ptButtonUp = CPoint(0, 0);
    m_bShiftHeld = 0;
    CTKSTool::Reset();
}

int CTMirrorPaste::OnShiftDown() {
    // Once per press: a held key's repeats change nothing.
    if (m_bShiftHeld) return 1;
    m_bShiftHeld = 1;
    m_copyMode = m_copyMode ? 0 : 1;
    // Replaying the last mouse position shows the cursor of the new mode at once, without waiting
    // for the mouse to move.
    OnMouseMove(0, m_ptLastMouse);
    return 1;
}

// Letting go does not switch the mode back; it only makes the next press count again.
int CTMirrorPaste::OnShiftUp() {
    m_bShiftHeld = 0;
    return 0;
}

// A null piece means the point is already in drafting coordinates. This and its inverse let the
// rest of the tool treat both areas alike.
CPoint CTMirrorPaste::PieceToDraftPoint(const CGPattern* piece, CPoint p) {
    return piece ? PatternToWorkPoint(piece, p.x, p.y) : p;
}

CPoint CTMirrorPaste::DraftToPiecePoint(const CGPattern* piece, CPoint p) {
    return piece ? WorkToPatternPoint(piece, p.x, p.y) : p;
}

// Projects the point onto four lines through the start and keeps the nearest foot. The comparison
// is made in drafting coordinates, so horizontal means horizontal in the work area rather than in
// the piece's own frame. With the start at (0,0) and the point at (100,30), the distances are 30,
// 100, about 49.5 and about 91.9, so the horizontal wins with (100,0).
CPoint CTMirrorPaste::SnapToTSquare(CPoint start, CPoint p) const {
    if (p == start) return start;
    const CPoint s = PieceToDraftPoint(m_pAxisPiece, start), q = PieceToDraftPoint(m_pAxisPiece, p);
    // This length only fixes a second point for each direction; the feet fall on the endless lines
    // and may lie farther out.
    const int d = 10 * StyleUnitsPerMM();
    const CPoint dirs[4] = {{s.x + d, s.y}, {s.x, s.y + d}, {s.x + d, s.y + d}, {s.x + d, s.y - d}};
    CPoint best = q;
    double bestDistance = -1;
    for (const CPoint& dir : dirs) {
        CPoint foot;
        FootOnLinePts(s, dir, q, foot);
        double distance = 0;
        PointDistanceEx(foot, q, distance);
        // Ties go to the earlier line: horizontal, vertical, 45°, 135°.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = foot;
        }
    }
    return DraftToPiecePoint(m_pAxisPiece, best);
}

// Sets the filters for the current step and lets the base tool do the picking, in some steps
// twice: first for the preferred targets, then for a looser fallback. The result is left in
// m_PickState for the click handlers, which never pick with filters of their own.
int CTMirrorPaste::PickForStep(UINT flags, CPoint pt) {
    CPickState& s = m_PickState;
    s.Reset();
    if (m_nStep == 0) {
        s.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        s.m_nDetailMask = PD_FREE | PD_POINT | PD_ON_LINE | PD_CROSSING | PD_DIVISION;
        const int found = CTKSTool::OnMouseMove(flags, pt);
        ClearCursorTexts();
        return found;
    }
    // From the second step on, picks are tied to the size in which the axis was started.
    s.m_nSizeFilter = m_nPickSize;
    if (m_nStep == 1) {
        ClearCursorTexts();
        s.m_nKindMask = m_pAxisPiece ? PICK_AREA_PIECES : PICK_AREA_DRAFTING;
        s.SetPieceFilter(m_pAxisPiece);
        // Points and crossings are tried first and taken as they are, so an exact target overrides
        // the T-square. Only the fallback below is snapped.
        s.m_nDetailMask = PD_POINT | PD_CROSSING;
        if (CTKSTool::OnMouseMove(flags, pt)) return 1;
        s.m_nDetailMask = m_bTSquare ? PD_FREE : (PD_FREE | PD_ON_LINE | PD_DIVISION);
        const int found = CTKSTool::OnMouseMove(flags, pt);
        if (found && m_bTSquare && s.m_Pick.m_nKind == PICK_FREE) {
            // The free point's frame: the axis piece's.
            CPickInfo& pick = s.m_Pick;
            // SnapToTSquare reads both of its points in the axis piece's frame, so a free point
            // found in another frame is carried over through drafting coordinates first.
            if (pick.m_pPiece != m_pAxisPiece) {
                const CPoint work = PieceToDraftPoint(pick.m_pPiece, pick.m_pt);
                pick.m_pt = DraftToPiecePoint(m_pAxisPiece, work);
                pick.m_pPiece = m_pAxisPiece;
            }
            pick.m_pt = SnapToTSquare(m_ptAxisStart, pick.m_pt);
        }
        return found;
    }
    int found = 0;
    if (!m_pAxisPiece) {
        s.m_nKindMask = PICK_AREA_DRAFTING;
        if (m_bBoxPick) {
            s.m_nDetailMask = PD_FREE;
            return CTKSTool::OnMouseMove(flags, pt);
        }
        s.m_nDetailMask = PD_POINT | PD_ON_LINE;
        found = CTKSTool::OnMouseMove(flags, pt);
        // A hidden point counts as no hit, which lets the free pick below find the piece under the
        // mouse instead.
        if (found && s.m_Pick.m_nKind == PICK_POINT && s.m_Pick.m_pPoint && !s.m_Pick.m_pPoint->IsVisible()) found = 0;
        if (!found) {
            s.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
            s.m_nDetailMask = PD_FREE;
            found = CTKSTool::OnMouseMove(flags, pt);
        }
    } else {
        s.m_nKindMask = PICK_AREA_PIECES;
        s.SetPieceFilter(m_pAxisPiece);
        s.m_nPieceKinds = PK_BORDER | PK_POINT_MARK | PK_ASSISTANT_CURVE;
        s.m_nDetailMask = m_bBoxPick ? PD_PIECE_ELEMENT : (PD_POINT | PD_ON_LINE);
        found = CTKSTool::OnMouseMove(flags, pt);
        // Nothing on the axis piece was hit, so the piece filter is lifted and a free pick is
        // tried. This is how other pieces can be chosen while the axis lies on one piece.
        if (!found && !m_bBoxPick) {
            s.m_pPieceFilter = nullptr;
            s.m_nDetailMask = PD_FREE;
            found = CTKSTool::OnMouseMove(flags, pt);
        }
    }
    // Outside a box the anchor follows the mouse, so the press that opens a box can read its
    // starting corner from here.
    if (!m_bBoxPick) SetBoxAnchor(pt, this);
    return found;
}

// The click, key and undo handlers call this as well, to bring pick, cursor and prompt into line
// with the current step. A step outside the three known ones shows the idle prompt.
int CTMirrorPaste::OnMouseMove(UINT flags, CPoint pt) {
    m_ptLastMouse = pt;
    SetCursorId(m_copyMode ? kMirrorCursorCopy : kMirrorCursorMove);
    const int found = PickForStep(flags, pt);
    UINT prompt = kIdlePromptId;
    if (m_nStep == 0) prompt = kPromptAxisStart;
    else if (m_nStep == 1) prompt = m_pAxisPiece ? kPromptAxisEndPiece : kPromptAxisEndDraft;
    else if (m_nStep == 2) prompt = m_pAxisPiece ? kPromptChoosePiece : kPromptChooseDraft;
    SetPrompt(prompt);
    RedrawToolGraphics();
    return found;
}

// Gives the axis point in the frame of the picked piece; the caller checks that the frame fits.
// Returns false for picks that cannot define a point.
bool CTMirrorPaste::TakeAxisPoint(UINT flags, CPoint pt, CPoint* out) {
    const CPickInfo& pick = m_PickState.m_Pick;
    switch (pick.m_nKind) {
    case PICK_FREE:
    case PICK_CROSSING:
    case PICK_DIVISION: *out = pick.m_pt; return true;
    case PICK_POINT:
    case PICK_CTRL_POINT: {
        // The design point's stored position in the picked size is preferred to the pick's
        // coordinates, which serve only when there is no point or the size is out of its range.
        CGDPPoint* p = PickedDesignPoint(pick);
        *out = p && pick.m_nSize >= 0 && pick.m_nSize < p->GetPosCount() ? p->GetPos(pick.m_nSize) : pick.m_pt;
        return true;
    }
    case PICK_ON_LINE:
    case PICK_ON_LINE_RATIO:
        // A pick on a line is completed by the base tool's click handling, so the position is read
        // only after that has accepted it.
        if (!CTKSTool::OnLButtonDown(flags, pt)) return false;
        *out = m_PickState.m_Pick.m_pt;
        return true;
    default: return false;
    }
}

// A second click on the same element takes it out again, together with its preview. The preview
// shows the picked size only, while the mirror itself is applied to the design elements.
void CTMirrorPaste::ToggleElement(CGDPPrimitive* element) {
    if (!element || m_nPickSize < 0) return;
    if (const int i = IndexOf(m_selElements, element); i >= 0) {
        m_selElements.erase(m_selElements.begin() + i);
        m_elementPreviews.erase(m_elementPreviews.begin() + i);
        return;
    }
    CPointList list;
    if (auto* p = dynamic_cast<CGDPPoint*>(element)) list.AddTail(p->GetPos(m_nPickSize));
    else if (auto* l = dynamic_cast<CGDPLine*>(element)) l->BuildSizePolyline(m_nPickSize, &list);
    else return;
    // The axis polyline must already hold its two points, which is so once the choosing step is
    // reached. The list is both source and target, so it ends up holding the mirrored shape.
    MirrorPointList2P(list, m_AxisPolyline.GetHead(), m_AxisPolyline.GetTail(), list);
    m_selElements.push_back(element);
    m_elementPreviews.push_back(list);
}

// A piece without a border in the picked size cannot be chosen, as there would be no outline to
// preview.
void CTMirrorPaste::TogglePiece(CGPattern* piece) {
    if (!piece) return;
    if (const int i = IndexOf(m_selPieces, piece); i >= 0) {
        m_selPieces.erase(m_selPieces.begin() + i);
        m_piecePreviews.erase(m_piecePreviews.begin() + i);
        return;
    }
    CGPPrimitive* first = nullptr;
    auto* border = piece->FindInSize(m_nPickSize, PK_BORDER, &first) ? dynamic_cast<CGPCurve*>(first) : nullptr;
    if (!border) return;
    CPointList list;
    border->GetPolyline(m_nPickSize, &list);
    // Each piece has its own frame, so its outline is brought into drafting coordinates, where the
    // axis polyline lives, before it is mirrored. The reference changes the list in place.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CPoint& p = list.GetNext(pos);
        p = PieceToDraftPoint(piece, p);
    }
    MirrorPointList2P(list, m_AxisPolyline.GetHead(), m_AxisPolyline.GetTail(), list);
    CloseOutline(&list, 0);
    m_selPieces.push_back(piece);
    m_piecePreviews.push_back(list);
}

// Accepts only primitives of the axis piece, because ApplyPieceElementSelection mirrors them with
// axis points stored in that piece's frame. Kinds other than borders, point marks and assistant
// curves are refused.
void CTMirrorPaste::TogglePieceElement(CGPPrimitive* primitive) {
    if (!primitive || primitive->GetPattern() != m_pAxisPiece) return;
    if (const int i = IndexOf(m_selPieceElements, primitive); i >= 0) {
        m_selPieceElements.erase(m_selPieceElements.begin() + i);
        m_pieceElementPreviews.erase(m_pieceElementPreviews.begin() + i);
        return;
    }
    CPointList list;
    const int kind = primitive->GetKind();
    if (kind == PK_BORDER) {
        if (auto* curve = dynamic_cast<CGPCurve*>(primitive)) curve->GetPolyline(m_nPickSize, &list);
    } else if (kind == PK_POINT_MARK) {
        auto* mark = dynamic_cast<CGPointMark*>(primitive);
        if (mark && mark->GetPoint()) list.AddTail(mark->GetPoint()->GetPos(m_nPickSize));
    } else if (kind == PK_ASSISTANT_CURVE) {
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) curve->GetPolyline(m_nPickSize, &list);
    } else {
        return;
    }
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CPoint& p = list.GetNext(pos);
        p = PieceToDraftPoint(m_pAxisPiece, p);
    }
    MirrorPointList2P(list, m_AxisPolyline.GetHead(), m_AxisPolyline.GetTail(), list);
    if (kind == PK_BORDER) CloseOutline(&list, 2);
    // Added even when no preview could be built, so that both lists keep the same length and
    // indices.
    m_selPieceElements.push_back(primitive);
    m_pieceElementPreviews.push_back(list);
}

int CTMirrorPaste::OnLButtonDown(UINT flags, CPoint pt) {
    m_ptButtonDown = pt;
    OnMouseMove(flags, pt);
    // A copy rather than a reference: taking the axis point and the later OnMouseMove can
    // overwrite the current pick while this click's piece and size are still needed.
    const CPickInfo pick = m_PickState.m_Pick;
    int result = 0;
    if (m_nStep == 0) {
        CPoint at;
        if (TakeAxisPoint(flags, pt, &at)) {
            m_pAxisPiece = pick.m_pPiece;
            m_nPickSize = pick.m_nSize;
            m_ptAxisStart = at;
            m_nStep = 1;
            // Picks again under the rules of the new step, so the prompt and the rubber band are
            // right before the mouse moves.
            OnMouseMove(flags, pt);
            result = 1;
        }
    } else if (m_nStep == 1) {
        CPoint at;
        // The second point must lie in the same frame as the first and differ from it, since a
        // zero-length axis has no direction. The frame is tested before the point is taken, and a
        // refused click leaves the step unchanged.
        if (pick.m_pPiece == m_pAxisPiece && TakeAxisPoint(flags, pt, &at) && at != m_ptAxisStart) {
            m_ptAxisEnd = at;
            m_AxisPolyline.RemoveAll();
            // The axis is kept in two frames: the two points in the axis piece's own for its
            // elements, and this polyline in drafting coordinates for the previews, the drafting
            // elements and whole pieces.
            m_AxisPolyline.AddTail(PieceToDraftPoint(m_pAxisPiece, m_ptAxisStart));
            m_AxisPolyline.AddTail(PieceToDraftPoint(m_pAxisPiece, m_ptAxisEnd));
            m_nStep = 2;
            result = 1;
        }
    } else if (m_nStep == 2) {
        result = 1;
        if (!m_pAxisPiece) {
            // In the drafting area a free click beside all pieces opens a box, and one inside a
            // piece chooses that piece. Points and lines are toggled directly.
            if (pick.m_nKind == PICK_FREE && !pick.m_pPiece && !m_bBoxPick) {
                m_bBoxPick = 1;
                m_ptBoxStart = m_ptBoxEnd = GetBoxAnchor(this);
            } else if (pick.m_nKind == PICK_FREE && pick.m_pPiece) {
                TogglePiece(pick.m_pPiece);
            } else if (pick.m_nKind == PICK_POINT) {
                ToggleElement(pick.m_pPoint);
            } else if (IsOnLinePick(pick.m_nKind)) {
                ToggleElement(pick.m_Line1.m_pLine ? pick.m_Line1.m_pLine : pick.m_pElement);
            } else {
                result = 0;
            }
        } else {
            // A free press on the axis piece opens a box first; whether it was meant as a click on
            // the whole piece is decided on release. Other pieces have no box and are toggled at
            // once.
            if (pick.m_nKind == PICK_FREE && pick.m_pPiece == m_pAxisPiece && !m_bBoxPick) {
                m_bBoxPick = 1;
                m_ptBoxStart = m_ptBoxEnd = GetBoxAnchor(this);
            } else if (pick.m_nKind == PICK_FREE && pick.m_pPiece) {
                TogglePiece(pick.m_pPiece);
            } else if ((pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CTRL_POINT || IsOnLinePick(pick.m_nKind)) &&
                       pick.m_pPiece == m_pAxisPiece) {
                // The primitive that hosts the pick is preferred, with the curve of the picked
                // line as a fallback. If neither is set, the toggle ignores the null.
                TogglePieceElement(pick.m_pHost ? pick.m_pHost : pick.m_Line1.m_pCurve);
            } else {
                result = 0;
            }
        }
    }
    Redraw();
    return result;
}

// Ends a box. Elements already chosen are skipped, because a toggle would remove them; a box can
// therefore only add. On a piece, the contents count only when the button is released over the
// axis piece, otherwise the box is dropped.
int CTMirrorPaste::OnLButtonUp(UINT flags, CPoint pt) {
    m_ptButtonUp = pt;
    OnMouseMove(flags, pt);
    if (m_nStep != 2 || !m_bBoxPick) return 0;
    if (!m_pAxisPiece) {
        for (CGDPPrimitive* e : m_BoxElements)
            if (IndexOf(m_selElements, e) < 0 && (dynamic_cast<CGDPPoint*>(e) || dynamic_cast<CGDPLine*>(e)))
                ToggleElement(e);
    } else if (FindPieceAt(pt.x, pt.y) == m_pAxisPiece) {
        bool any = false;
        for (CGPPrimitive* p : m_BoxPrimitives) any = any || p->GetPattern() == m_pAxisPiece;
        const int dx = m_ptButtonUp.x - m_ptButtonDown.x, dy = m_ptButtonUp.y - m_ptButtonDown.y;
        // Compares squared distances, so the limit is 121. A drag of (6,8) gives 100 and is a
        // click that toggles the whole piece, while (8,8) gives 128 and is a box. A box that
        // caught an element of the piece is treated as a box however small it is.
        if (!any && dx * dx + dy * dy < kClickPixels * kClickPixels) {
            TogglePiece(m_pAxisPiece);
        } else {
            for (CGPPrimitive* p : m_BoxPrimitives)
                if (p->GetPattern() == m_pAxisPiece && IndexOf(m_selPieceElements, p) < 0) TogglePieceElement(p);
        }
    }
    ClearBoxPick();
    // Runs after the box is cleared, so the pick follows the ordinary choosing rules again.
    OnMouseMove(flags, pt);
    Redraw();
    return 1;
}

// The right button depends on the step: the base tool handles it before the axis is begun, then it
// switches the T-square, and while choosing it carries out the mirror, provided something is
// chosen.
int CTMirrorPaste::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (m_nStep == 0) return CTKSTool::OnRButtonDown(flags, pt);
    if (m_nStep == 1) {
        m_bTSquare = m_bTSquare ? 0 : 1;
        OnMouseMove(flags, pt);
        return 1;
    }
    // Only the element list that matches the kind of axis is counted, together with whole pieces,
    // which can be chosen with either.
    const std::size_t chosen = m_selPieces.size() + (m_pAxisPiece ? m_selPieceElements.size() : m_selElements.size());
    if (chosen > 0) Finish();
    return 1;
}

// The copy starts out invisible. Callers that want it seen, such as a lone point or a node that
// was chosen along with its line, switch it on afterwards.
CGDPPoint* CTMirrorPaste::CopyDesignPoint(CGPattern* piece, CGDPPoint* point) {
    if (!point) return nullptr;
    CGStyle* style = GetStyle();
    auto* copy = piece ? new CGDPPoint(piece, point->GetColor(), 0) : new CGDPPoint(style, point->GetColor(), 0);
    if (piece) piece->AddCtrlPoint(copy);
    else style->AddCtrlPoint(copy);
    for (int s = 0; s < copy->GetPosCount() && s < point->GetPosCount(); ++s)
        copy->SetPos(s, point->GetPos(s).x, point->GetPos(s).y);
    return copy;
}

// Every reference gets a point of its own here, so a point shared by two nodes or two lines is
// copied twice and the copies move independently. The copied line is made visible whatever the
// source was.
CGDPLine* CTMirrorPaste::CopyDesignLine(CGPattern* piece, CGDPLine* line) {
    if (!line) return nullptr;
    CGDPLine* copy =
        CopyLineOnPoints(GetStyle(), piece, line, 1, [&](CGDPPoint* p) { return CopyDesignPoint(piece, p); });
    // The mirrored line takes over what measured or rested on the old one.
    if (!m_copyMode) HandOverLineDependants(line, copy);
    return copy;
}

CGAssistantCurve* CTMirrorPaste::CopyAssistantCurve(CGPattern* piece, CGAssistantCurve* curve) {
    CGDPLine* line = curve ? CopyDesignLine(piece, curve->GetLine()) : nullptr;
    if (!line) return nullptr;
    auto* copy = new CGAssistantCurve(piece, line);
    copy->SetLineStyle(curve->GetLineStyle());
    copy->SetTemporary(curve->IsTemporary());
    copy->SetNotchParams(curve->GetNotchParams());
    piece->AddPrimitive(copy);
    // The copy joins exactly the sizes its source belongs to. CopyPointMark below does the same.
    for (int s = 0; s < GetStyle()->GetSizeCount(); ++s)
        if (piece->IsInSize(s, curve)) piece->AddToSize(s, copy);
    copy->SetModified(-1);
    return copy;
}

CGPointMark* CTMirrorPaste::CopyPointMark(CGPattern* piece, CGPointMark* mark) {
    CGDPPoint* point = mark ? CopyDesignPoint(piece, mark->GetPoint()) : nullptr;
    if (!point) return nullptr;
    CGPointMark* copy = CGPointMark::CGPointMarkWithPoint(piece, point);
    piece->AddPrimitive(copy);
    for (int s = 0; s < GetStyle()->GetSizeCount(); ++s)
        if (piece->IsInSize(s, mark)) piece->AddToSize(s, copy);
    return copy;
}

// Builds a closed assistant line on visible copies of the border's points, leaving the border
// itself as it is. The contour still lies on the border when returned; the caller mirrors it.
CGAssistantCurve* CTMirrorPaste::BorderToAssistantCurve(CGPattern* piece, CGPCurve* border) {
    if (!piece || !border) return nullptr;
    auto visibleCopy = [&](CGDPPoint* p) -> CGDPPoint* {
        if (!p) return nullptr;
        CGDPPoint* copy = CopyDesignPoint(piece, p);
        copy->SetColor(0xFFFFFF);
        copy->SetVisible(1);
        copy->MarkChanged(-1);
        return copy;
    };
    CGDCtrlPointList nodes;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos);
        if (!cp->m_pPoint) continue;
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = visibleCopy(cp->m_pPoint);
        node->m_pStartTangent = visibleCopy(cp->m_pStartTangent);
        node->m_pEndTangent = visibleCopy(cp->m_pEndTangent);
        // Node types 2, 4 and 8 are carried over and any other becomes 1.
        node->m_nType = (cp->m_nType == 2 || cp->m_nType == 4 || cp->m_nType == 8) ? cp->m_nType : 1;
        node->m_nGrading = cp->m_bGrading;
        node->m_nSectionMode = cp->m_nFlagB;
        nodes.AddTail(node);
    }
    if (nodes.GetCount() > 1 && nodes.GetHead()->m_pPoint == nodes.GetTail()->m_pPoint) {
        delete nodes.GetTail();
        nodes.RemoveTail();
    }
    auto* line = new CGDPLine(piece, g_LineColor, 1);
    piece->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->SetClosed(1);
    line->MarkChanged(-1);
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    // A border of this piece passes on its own sizes. For a border of another piece, membership
    // cannot be asked here, so the contour goes into every size.
    const bool own = border->GetPattern() == piece;
    for (int s = 0; s < GetStyle()->GetSizeCount(); ++s)
        if (!own || piece->IsInSize(s, border)) piece->AddToSize(s, curve);
    curve->SetModified(-1);
    return curve;
}

// Lines are copied in a first pass so that the second can find their copies when a chosen point
// turns out to be one of their nodes. Mirroring, updating and deleting follow as separate passes
// over the results.
void CTMirrorPaste::ApplyDraftSelection() {
    if (m_selElements.empty() || m_AxisPolyline.GetCount() != 2) return;
    CGStyle* style = GetStyle();
    const CPoint head = m_AxisPolyline.GetHead(), tail = m_AxisPolyline.GetTail();
    // Both lists match the selection by index. A null result means there is nothing to mirror for
    // that entry, and replaced marks the sources to delete when moving.
    std::vector<CGDPPrimitive*> results(m_selElements.size(), nullptr);
    std::vector<bool> replaced(m_selElements.size(), false);
    for (std::size_t i = 0; i < m_selElements.size(); ++i)
        if (auto* line = dynamic_cast<CGDPLine*>(m_selElements[i])) {
            results[i] = CopyDesignLine(nullptr, line);
            replaced[i] = true;
        }
    for (std::size_t i = 0; i < m_selElements.size(); ++i) {
        auto* point = dynamic_cast<CGDPPoint*>(m_selElements[i]);
        if (!point) continue;
        bool onLine = false;
        for (std::size_t j = 0; j < m_selElements.size() && !onLine; ++j) {
            auto* line = dynamic_cast<CGDPLine*>(m_selElements[j]);
            if (!line) continue;
            int index = 0;
            // The index counts nodes along the source line; the copy has its nodes in the same
            // order, so the same index finds the point's counterpart. Only main points are
            // compared, so a chosen tangent point is treated as a lone point.
            for (POSITION pos = line->GetFirstNodePosition(); pos; ++index) {
                if (line->GetNextNode(pos)->m_pPoint != point) continue;
                // The copy shows the node point instead of mirroring the point alone.
                auto* copy = dynamic_cast<CGDPLine*>(results[j]);
                if (copy && copy->GetNodeCount() >= 2 && index < copy->GetNodeCount()) {
                    POSITION at = copy->GetFirstNodePosition();
                    CGDCtrlPoint* node = nullptr;
                    for (int k = 0; k <= index; ++k) node = copy->GetNextNode(at);
                    if (node && node->m_pPoint) node->m_pPoint->SetVisible(1);
                }
                onLine = true;
                // The result stays null, because the line's copy already carries this point
                // through the mirror. A second result would put an extra point on the same spot.
                replaced[i] = true;
                break;
            }
        }
        if (onLine) continue;
        if (m_copyMode) {
            CGDPPoint* copy = CopyDesignPoint(nullptr, point);
            copy->SetVisible(1);
            results[i] = copy;
        } else {
            // When moving, a lone point is mirrored itself instead of being copied, so it is not
            // marked as replaced and survives the deletion below.
            results[i] = point;
        }
    }
    CPieceMirror mirror;
    for (CGDPPrimitive* r : results) {
        if (auto* p = dynamic_cast<CGDPPoint*>(r)) mirror.MirrorDesignPoint(p, head, tail, -1);
        else if (auto* l = dynamic_cast<CGDPLine*>(r)) mirror.MirrorDesignLine(l, head, tail);
    }
    for (CGDPPrimitive* r : results)
        if (r) style->UpdateCtrlPoint(r);
    // Deletion comes last, since the passes above still read the source lines and points.
    if (!m_copyMode)
        for (std::size_t i = 0; i < m_selElements.size(); ++i)
            if (replaced[i]) style->DeleteCtrlPoint(m_selElements[i]);
}

void CTMirrorPaste::ApplyPieceElementSelection() {
    CGPattern* piece = m_pAxisPiece;
    if (m_selPieceElements.empty() || !piece) return;
    // Runs backwards so that an erase does not shift entries still to be visited, and removes the
    // preview at the same index.
    for (std::size_t i = m_selPieceElements.size(); i-- > 0;)
        if (!m_selPieceElements[i] || m_selPieceElements[i]->GetPattern() != piece) {
            m_selPieceElements.erase(m_selPieceElements.begin() + static_cast<std::ptrdiff_t>(i));
            m_pieceElementPreviews.erase(m_pieceElementPreviews.begin() + static_cast<std::ptrdiff_t>(i));
        }
    const std::vector<CGPPrimitive*> chosen = m_selPieceElements;
    std::vector<CGPPrimitive*> results(chosen.size(), nullptr);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const int kind = chosen[i]->GetKind();
        // The border is only a placeholder here and is exchanged for its contour in the next loop.
        // Point marks are copied in copy mode and otherwise mirrored themselves, while assistant
        // curves are copied in both modes.
        if (kind == PK_BORDER) results[i] = chosen[i];
        else if (kind == PK_ASSISTANT_CURVE) results[i] = CopyAssistantCurve(piece, dynamic_cast<CGAssistantCurve*>(chosen[i]));
        else if (kind == PK_POINT_MARK)
            results[i] = m_copyMode ? CopyPointMark(piece, dynamic_cast<CGPointMark*>(chosen[i])) : chosen[i];
    }
    CPieceMirror mirror;
    for (CGPPrimitive*& r : results) {
        if (!r) continue;
        if (r->GetKind() == PK_BORDER) {
            // A border stays: its mirror image is a closed assistant contour.
            CGAssistantCurve* contour = BorderToAssistantCurve(piece, dynamic_cast<CGPCurve*>(r));
            r = contour;
            // These are the axis points in the piece's own frame, not the polyline in drafting
            // coordinates, because the design points of a piece are stored in its frame.
            if (contour) mirror.MirrorDesignLine(contour->GetLine(), m_ptAxisStart, m_ptAxisEnd);
        } else if (auto* mark = dynamic_cast<CGPointMark*>(r)) {
            if (mark->GetPoint()) mirror.MirrorDesignPoint(mark->GetPoint(), m_ptAxisStart, m_ptAxisEnd, -1);
        } else if (auto* curve = dynamic_cast<CGAssistantCurve*>(r)) {
            mirror.MirrorDesignLine(curve->GetLine(), m_ptAxisStart, m_ptAxisEnd);
        }
        if (r) {
            if (auto* mark = dynamic_cast<CGPointMark*>(r)) piece->UpdateCtrlPoint(mark->GetPoint());
            else if (auto* curve = dynamic_cast<CGAssistantCurve*>(r)) piece->UpdateCtrlPoint(curve->GetLine());
            r->SetModified(-1);
        }
    }
    // Only assistant curves were replaced by copies when moving, so only they are deleted. Borders
    // stay, and point marks have already moved in place.
    if (!m_copyMode)
        for (CGPPrimitive* p : chosen)
            if (p->GetKind() == PK_ASSISTANT_CURVE) piece->DeletePrimitive(-1, p);
}

void CTMirrorPaste::FlipPieces() {
    if (m_selPieces.empty() || m_AxisPolyline.GetCount() != 2 || m_AxisPolyline.GetHead() == m_AxisPolyline.GetTail())
        return;
    CGStyle* style = GetStyle();
    const CPoint head = m_AxisPolyline.GetHead(), tail = m_AxisPolyline.GetTail();
    for (CGPattern* piece : m_selPieces) {
        // The axis is converted for each piece separately, since the same drafting line has
        // different coordinates in each piece's frame.
        const CPoint a = DraftToPiecePoint(piece, head), b = DraftToPiecePoint(piece, tail);
        if (!m_copyMode) {
            CPieceMirror().MirrorPattern(piece, a, b);
            continue;
        }
        CGPattern* copy = DeepCopyPiece(style, piece);
        if (!copy) continue;
        style->AddPattern(copy);
        CPieceMirror().MirrorPattern(copy, a, b);
        if (g_ShowOnePiece) {
            // The placement is read before the shown pieces are updated and set again afterwards,
            // so the copy keeps the place it had after mirroring.
            const CPlacement placement = copy->GetPlacement();
            UpdateShownPatterns(style);
            copy->SetPlacement(1, placement.Offset(), placement.Centre(), copy->GetRotation());
        }
        // Each copy replaces the previous one as the selection, so with several pieces the last
        // copy ends up selected.
        g_PatternSelection.SelectOnly(copy);
        g_PatternSelection.SyncListBox();
    }
}

// The undo state is saved before anything changes, and links are rebuilt before elements are
// copied. Without a style nothing happens and the choice is kept.
void CTMirrorPaste::Finish() {
    CGStyle* style = GetStyle();
    if (!style) return;
    SaveUndo();
    if (!m_pAxisPiece) {
        style->RebuildLinks();
        ApplyDraftSelection();
    } else {
        m_pAxisPiece->RebuildLinks();
        ApplyPieceElementSelection();
        m_pAxisPiece->MarkChanged(-1);
    }
    // Whole pieces come after the elements: flipping the axis piece first would leave its stored
    // axis points out of step with its geometry.
    FlipPieces();
    CTKSTool::Finish();
    // The selections are dropped only now, as both the elements and the pieces above are read from
    // them.
    Reset();
    if (g_ToolHost) g_ToolHost->RedrawBars();
    OnMouseMove(0, m_ptLastMouse);
    Redraw();
}

void CTMirrorPaste::Cancel() {
    CTKSTool::Cancel();
    Reset();
    OnMouseMove(0, m_ptLastMouse);
    Redraw();
}

// Tells whether a step can be taken back: from the choosing step on, during a box, or with
// anything selected. Setting the first axis point alone does not count.
int CTMirrorPaste::CanUndoStep() {
    return (m_nStep >= 2 || m_bBoxPick || !m_selElements.empty() || !m_selPieces.empty() ||
            !m_selPieceElements.empty())
               ? 1
               : 0;
}

// Goes by list, not by the order of clicks: the last piece goes first, then drafting elements,
// then piece elements. If a piece was clicked before a line, the piece is still removed first.
// With nothing chosen the axis itself is given up.
int CTMirrorPaste::UndoStep() {
    if (m_nStep < 2) {
        Reset();
    } else if (!m_selPieces.empty()) {
        m_selPieces.pop_back();
        m_piecePreviews.pop_back();
    } else if (!m_selElements.empty()) {
        m_selElements.pop_back();
        m_elementPreviews.pop_back();
    } else if (!m_selPieceElements.empty()) {
        m_selPieceElements.pop_back();
        m_pieceElementPreviews.pop_back();
    } else {
        Reset();
    }
    OnMouseMove(0, m_ptLastMouse);
    Redraw();
    return 1;
}

void CTMirrorPaste::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 1) {
        DrawDotMark(m_pAxisPiece, dc, m_ptAxisStart.x, m_ptAxisStart.y, g_MarkColor1, g_PointDotSize);
        CPointList band;
        band.AddTail(m_ptAxisStart);
        // The band is drawn in the axis piece's frame, so a pick from another frame is converted
        // through drafting coordinates before it becomes the loose end.
        band.AddTail(pick.m_pPiece == m_pAxisPiece ? pick.m_pt
                                                    : DraftToPiecePoint(m_pAxisPiece, PieceToDraftPoint(pick.m_pPiece, pick.m_pt)));
        DrawPointList(m_pAxisPiece, dc, band, 0, width, g_MarkColor1);
    } else if (m_nStep == 2) {
        // From here on the axis and the previews are in drafting coordinates, hence the null piece
        // in the drawing calls.
        DrawPointList(nullptr, dc, m_AxisPolyline, 1, width, g_MarkColor1);
        // A box is drawn by the base.
        if (!m_bBoxPick && pick.m_nKind == PICK_FREE) DrawXMark(pick.m_pPiece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
        // A single point is shown as a dot because it has no line to draw. Empty previews, kept
        // only to hold their index, draw nothing.
        auto drawAll = [&](const std::vector<CPointList>& lists) {
            for (const CPointList& list : lists) {
                if (list.GetCount() == 1) DrawDotMark(nullptr, dc, list.GetHead().x, list.GetHead().y, g_MarkColor1, g_PointDotSize);
                else if (list.GetCount() > 1) DrawPointList(nullptr, dc, list, 0, width, g_MarkColor1);
            }
        };
        drawAll(m_elementPreviews);
        drawAll(m_pieceElementPreviews);
        for (const CPointList& list : m_piecePreviews)
            DrawFilledPointList(nullptr, dc, list, 0, width, g_MarkColor1, g_MarkColor3);
    }
    CTKSTool::Draw(dc);
}
