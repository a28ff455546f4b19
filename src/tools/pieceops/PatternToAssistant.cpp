// The piece-to-assistant-lines tool: the picks on the two pieces, the copy of
// the source's border, assistant lines and anchored items into the target
// under one placing, the turn of a two-point copy, and the unfolding of a
// half kept with a fold axis on a temporary copy.
#include "tools/pieceops/PatternToAssistant.h"

#include "geometry/PointsLines.h"
#include "model/edit/PatternGeometry.h"
#include "model/edit/PieceCopy.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPointMark.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"
#include "tools/pieceops/SymmetryPattern.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

// Copies one piece's border, assistant lines and anchored items into another piece as assistant
// elements. The tool gathers a press and a release on the source, then the same on the target, and
// a pair without movement makes it a one-point copy. Both kinds of copy build a transform that
// lays the first source point on the target point and run it through CopyPieceInto, where a single
// CPieceCopier keeps shared points shared. The two-point copy then turns the new elements about
// the target point. The undo entry has to be saved before either copy changes the target.
constexpr UINT kPromptPatternToAssistant = 39021;
// Points of a piece, crossings, and the piece itself.
constexpr int kPickMask = 67;
constexpr COLORREF kCopyLineColour = RGB(255, 255, 255);
// Turns are computed in radians, while the angle of a buttonhole's attributes is adjusted in
// degrees.
constexpr double kDegreesPerRadian = 180.0 / 3.14159265359;

// One run of a copy: the design points made so far, by source point.
class CPieceCopier {
public:
    CPieceCopier(CGPattern* target, const CCopyTransform& transform) : m_pTarget(target), m_T(transform) {}

    CGDPPoint* Mapped(const CGDPPoint* source) const {
        const auto it = m_points.find(source);
        return it == m_points.end() ? nullptr : it->second;
    }
    // Makes the target's point on first request and returns the same one afterwards, so lines and
    // items that meet in a source point still meet in the copy. A null source gives null, which
    // lets callers pass absent tangents straight through.
    CGDPPoint* MapPoint(const CGDPPoint* source) {
        if (!source) return nullptr;
        if (CGDPPoint* done = Mapped(source)) return done;
        auto* point = new CGDPPoint(m_pTarget, source->GetColor(), 0);
        const int sizes = m_pTarget->GetStyle()->GetSizeCount();
        // Stops at the smaller of the two counts: a source with 3 positions in a style of 5 sizes
        // sets sizes 0 to 2 and leaves the others as the new point had them.
        for (int s = 0; s < sizes && s < source->GetPosCount(); ++s) {
            const CPoint q = m_T.Apply(source->GetPos(s));
            point->SetPos(s, q.x, q.y);
        }
        m_pTarget->AddCtrlPoint(point);
        m_points[source] = point;
        return point;
    }
    CGDPLine* NewLine(const CGDCtrlPointList& nodes, int closed) {
        auto* line = new CGDPLine(m_pTarget, kCopyLineColour, 1);
        m_pTarget->AddCtrlPoint(line);
        line->SetClosed(closed);
        line->SetNodes(nodes);
        return line;
    }
    // Rebuilds the border node by node as a closed line in the target and wraps it in an assistant
    // curve. The line gets fixed decoration and line type here, unlike MapLine, which takes these
    // over from its source.
    CGPPrimitive* BorderToClosedAssistantCurve(const CGPCurve* border) {
        CGDCtrlPointList nodes;
        for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
            const CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos);
            auto* node = new CGDCtrlPoint();
            // Border control points use their own type values, so the type is converted here;
            // MapLine reads nodes that already have the design line's type and copies it
            // unchanged.
            node->m_nType = CTKSTool::NodeTypeOfCtrlPoint(cp->m_nType);
            node->m_pPoint = MapPoint(cp->m_pPoint);
            node->m_pStartTangent = MapPoint(cp->m_pStartTangent);
            node->m_pEndTangent = MapPoint(cp->m_pEndTangent);
            node->m_nGrading = cp->m_bGrading;
            node->m_nSectionMode = cp->m_nFlagB;
            nodes.AddTail(node);
        }
        // Fewer than two nodes make no line. No line has received the nodes at this point, so they
        // are deleted here, and the null result tells Copy's caller to skip the primitive.
        if (nodes.GetCount() < 2) {
            for (CGDCtrlPoint* node : nodes) delete node;
            return nullptr;
        }
        CGDPLine* line = NewLine(nodes, 1);
        line->SetLineType(0);
        line->SetDecoration(1, 1, 1, 1);
        auto* curve = new CGAssistantCurve(m_pTarget, line);
        curve->SetLineStyle(0);
        m_pTarget->AddPrimitive(curve);
        return curve;
    }
    // Copies a design line with its closed flag, type and decoration. Each call makes a new line,
    // but its nodes go through MapPoint and so reuse points that are already copied.
    CGDPLine* MapLine(const CGDPLine* source) {
        if (!source) return nullptr;
        CGDCtrlPointList from, nodes;
        source->GetNodes(&from);
        for (const CGDCtrlPoint* n : from) {
            auto* node = new CGDCtrlPoint();
            node->m_nType = n->m_nType;
            node->m_nGrading = n->m_nGrading;
            node->m_nSectionMode = n->m_nSectionMode;
            node->m_pPoint = MapPoint(n->m_pPoint);
            node->m_pStartTangent = MapPoint(n->m_pStartTangent);
            node->m_pEndTangent = MapPoint(n->m_pEndTangent);
            nodes.AddTail(node);
        }
        if (nodes.GetCount() < 2) {
            for (CGDCtrlPoint* node : nodes) delete node;
            return nullptr;
        }
        CGDPLine* line = NewLine(nodes, source->IsClosed());
        line->SetLineType(source->GetLineType());
        int style = 0, variant = 0, height = 0, step = 0;
        source->GetDecoration(&style, &variant, &height, &step);
        line->SetDecoration(style, variant, height, step);
        return line;
    }
    CGPPrimitive* CopyAssistantCurve(const CGAssistantCurve* source) {
        CGDPLine* line = MapLine(source->GetLine());
        if (!line) return nullptr;
        auto* curve = new CGAssistantCurve(m_pTarget, line);
        m_pTarget->AddPrimitive(curve);
        return curve;
    }
    // A row's anchor, and its references taken from the points made only.
    bool MapRow(CHoleRowParams* params) {
        if (auto* point = dynamic_cast<CGDPPoint*>(params->anchor)) {
            params->anchor = MapPoint(point);
        } else if (auto* line = dynamic_cast<CGDPLine*>(params->anchor)) {
            params->anchor = MapLine(line);
            // These lookups must follow MapLine, which creates the copies of the line's points.
            // Mapped makes nothing itself, so a reference to a point not copied so far becomes
            // null instead of adding a stray point to the target.
            params->startPoint = Mapped(params->startPoint);
            params->endPoint = Mapped(params->endPoint);
        } else {
            return false;
        }
        return params->anchor != nullptr;
    }
    // Copies a drill hole, point mark or buttonhole together with the point or line it stands on.
    // Anything else, or an item whose anchor cannot be mapped, gives null and adds no primitive to
    // the target.
    CGPPrimitive* CopyAnchored(CGPPrimitive* source) {
        CGPPrimitive* made = nullptr;
        if (auto* hole = dynamic_cast<CGDrillHole*>(source)) {
            CHoleRowParams params;
            hole->GetParams(&params);
            // MapRow replaces a point by a point and a line by a line, so this flag, read from the
            // source's anchor, still holds for the new anchor and makes the static_cast below
            // valid.
            const bool onPoint = dynamic_cast<CGDPPoint*>(params.anchor) != nullptr;
            if (!MapRow(&params)) return nullptr;
            if (onPoint) {
                made = new CGDrillHole(m_pTarget, static_cast<CGDPPoint*>(params.anchor), hole->GetAttributes());
            } else {
                auto* copy = new CGDrillHole(m_pTarget);
                copy->SetParams(params);
                copy->SetAttributes(hole->GetAttributes());
                made = copy;
            }
        } else if (auto* mark = dynamic_cast<CGPointMark*>(source)) {
            CGDPPoint* point = MapPoint(mark->GetPoint());
            if (!point) return nullptr;
            auto* copy = new CGPointMark(m_pTarget);
            copy->SetPoint(point);
            made = copy;
        } else if (auto* button = dynamic_cast<CGButtonHole*>(source)) {
            CHoleRowParams params;
            button->GetParams(&params);
            const bool onPoint = dynamic_cast<CGDPPoint*>(params.anchor) != nullptr;
            if (!MapRow(&params)) return nullptr;
            CGButtonHole* copy = nullptr;
            if (onPoint) {
                copy = new CGButtonHole(m_pTarget, static_cast<CGDPPoint*>(params.anchor), button->GetAttributes());
            } else {
                copy = new CGButtonHole(m_pTarget);
                copy->SetParams(params);
                copy->SetAttributes(button->GetAttributes());
                copy->SetExtraValue(button->GetExtraValue());
            }
            made = copy;
        }
        if (made) m_pTarget->AddPrimitive(made);
        return made;
    }
    // Chooses the copy routine by kind and confirms the class with a cast. Null means that the
    // primitive has no counterpart in the target, and CopyPieceInto passes over it.
    CGPPrimitive* Copy(CGPPrimitive* source) {
        switch (source->GetKind()) {
        case PK_BORDER:
            if (auto* border = dynamic_cast<CGPCurve*>(source)) return BorderToClosedAssistantCurve(border);
            return nullptr;
        case PK_ASSISTANT_CURVE:
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(source)) return CopyAssistantCurve(curve);
            return nullptr;
        case PK_DRILL_HOLE:
        case PK_POINT_MARK:
        case PK_BUTTONHOLE: return CopyAnchored(source);
        default: return nullptr;
        }
    }

private:
    CGPattern* m_pTarget;
    CCopyTransform m_T;
    std::map<const CGDPPoint*, CGDPPoint*> m_points;
};

// Takes a snapshot of the style's pieces, so a caller can delete pieces while looping over the
// result and can compare the sets before and after an operation.
std::vector<CGPattern*> StylePieces(const CGStyle* style) {
    std::vector<CGPattern*> out;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) out.push_back(style->GetNextPattern(pos));
    return out;
}

// Turns a design point once, in every size, about the centre.
void TurnPoint(CGDPPoint* point, CPoint centre, double sine, double cosine, std::set<CGDPPoint*>* done) {
    if (!point || !done->insert(point).second) return;
    for (int s = 0; s < point->GetPosCount(); ++s) {
        CPoint p = point->GetPos(s);
        RotatePointInPlace(p, centre, sine, cosine);
        point->SetPos(s, p.x, p.y);
    }
}

// Turns the points under an element, not the element itself. The done set has to be shared by all
// calls of one turn, because several elements can use the same point.
void TurnElement(CGDPPrimitive* element, CPoint centre, double sine, double cosine, std::set<CGDPPoint*>* done) {
    if (auto* point = dynamic_cast<CGDPPoint*>(element)) {
        TurnPoint(point, centre, sine, cosine, done);
    } else if (auto* line = dynamic_cast<CGDPLine*>(element)) {
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        // The handles turn with their nodes, or a curve drawn with them bends.
        for (CGDCtrlPoint* node : nodes)
            for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
                TurnPoint(p, centre, sine, cosine, done);
    }
}

// The element a new primitive stands on.
CGDPPrimitive* ElementOf(CGPPrimitive* primitive) {
    if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) return curve->GetLine();
    if (auto* row = dynamic_cast<CGHoleRow*>(primitive)) return row->GetAnchor();
    if (auto* mark = dynamic_cast<CGPointMark*>(primitive)) return mark->GetPoint();
    return nullptr;
}

void MarkAllSizes(CGPattern* piece) {
    piece->MarkChanged(-1);
    for (int s = 0; s < piece->GetStyle()->GetSizeCount(); ++s) piece->MarkSizeChanged(s);
}

}  // namespace

// Rotates about the centre first and shifts afterwards, so the centre lands at centre plus offset
// whatever the angle: with centre (100, 0) and offset (50, 20) it goes to (150, 20). Shifting
// first would move points away from the centre they are meant to turn about.
CPoint CCopyTransform::Apply(CPoint p) const {
    RotatePointInPlace(p, m_ptCentre, m_dSine, m_dCosine);
    return CPoint(p.x + m_szOffset.cx, p.y + m_szOffset.cy);
}

namespace {

// The copy itself, from the source or from its unfolded temporary copy; the
// piece copied from is shown to whileUnfolded before it leaves the style.
std::vector<CGPPrimitive*> CopyPieceInto(CGPattern* source, CGPattern* target, const CCopyTransform& transform,
                                                 const std::function<void(CGPattern*)>& whileUnfolded) {
    std::vector<CGPPrimitive*> made;
    CGStyle* style = source->GetStyle();
    if (!style || !target || target == source) return made;
    // Recorded before the unfolding adds anything; the cleanup at the end deletes exactly the
    // pieces that are not in this list.
    const std::vector<CGPattern*> before = StylePieces(style);
    CGPattern* from = source;
    // A piece with a symmetry axis is unfolded on an appended copy, so the source keeps its half
    // and its axis.
    if (source->HasSymmetryAxis()) {
        CGPattern* temporary = AppendPieceCopy(source);
        // A refused join leaves the half to copy.
        UnfoldSymmetricPiece(temporary);
        from = temporary;
    }
    CPieceCopier copier(target, transform);
    // A primitive can be listed in several sizes but is copied once. If it stands in sizes 0, 1
    // and 2, size 0 creates the copy and all three add that same copy to the target's lists.
    std::map<CGPPrimitive*, CGPPrimitive*> copies;
    for (int s = 0; s < style->GetSizeCount(); ++s)
        for (POSITION pos = from->GetFirstInSize(s); pos;) {
            CGPPrimitive* primitive = from->GetNextInSize(s, pos);
            auto it = copies.find(primitive);
            if (it == copies.end()) {
                CGPPrimitive* copy = copier.Copy(primitive);
                if (!copy) continue;
                it = copies.emplace(primitive, copy).first;
                made.push_back(copy);
            }
            target->AddToSize(s, it->second);
        }
    if (whileUnfolded) whileUnfolded(from);
    // Every piece the unfolding added leaves the style again.
    for (CGPattern* piece : StylePieces(style))
        if (std::find(before.begin(), before.end(), piece) == before.end()) style->DeletePattern(piece);
    MarkAllSizes(target);
    return made;
}

}  // namespace

// The result holds each new primitive once, in the order of creation. It is empty when the source
// has no style, when there is no target, or when both are the same piece.
std::vector<CGPPrimitive*> CopyPieceAsAssistant(CGPattern* source, CGPattern* target, const CCopyTransform& transform) {
    return CopyPieceInto(source, target, transform, nullptr);
}

void CTPatternToAssistant::Reset() {
    m_SourceDown.Clear();
    m_SourceUp.Clear();
    m_TargetDown.Clear();
    m_TargetUp.Clear();
    m_bPressed = 0;
    m_bClick = 0;
    CTKSTool::Reset();
}

int CTPatternToAssistant::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorPatternToAssistant);
    SetPrompt(kPromptPatternToAssistant);
    CPickState& state = m_PickState;
    state.Reset();
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = kPickMask;
    // While the button is down, picking is limited to the piece and size of the press, so both
    // points of a pair lie in the same piece coordinates and can be compared and joined by a line.
    const CPickInfo* held = m_bPressed ? (m_nStep == 0 ? &m_SourceDown : &m_TargetDown) : nullptr;
    if (held) {
        state.SetPieceFilter(held->m_pPiece);
        state.m_nSizeFilter = held->m_nSize;
    }
    int found = CTKSTool::OnMouseMove(flags, pt);
    const CPickInfo& pick = state.m_Pick;
    if (!pick.m_pPiece || pick.m_nKind == PICK_NONE) found = 0;
    // The source piece is refused as a target, matching CopyPieceInto, which copies nothing when
    // both are the same.
    if (m_nStep == 1 && pick.m_pPiece == m_SourceDown.m_pPiece) found = 0;
    RedrawToolGraphics();
    return found;
}

int CTPatternToAssistant::OnLButtonDown(UINT flags, CPoint pt) {
    if (!OnMouseMove(flags, pt)) return 0;
    (m_nStep == 0 ? m_SourceDown : m_TargetDown) = m_PickState.m_Pick;
    if (m_nStep == 1 && m_bEnterHeld) {
        // Enter on a target point with an offset typed (or given in the
        // move-amount dialog): the one-point copy lands there at once. The
        // entry is pushed only when there is a point to copy to, so a
        // cancelled dialog leaves none.
        if (CTKSTool::OnLButtonDown(flags, pt)) {
            SaveUndo();
            // The pick is read again because the base handler has run since the press was stored;
            // the copy goes to the point that handler left in the pick state.
            m_TargetDown = m_PickState.m_Pick;
            CopyAtPoint(m_SourceDown, m_TargetDown);
        }
        Reset();
        Redraw();
        return 1;
    }
    m_bPressed = 1;
    return 1;
}

// The first release completes the source pair and moves to step 1; the second completes the target
// pair, copies and resets the tool for the next run.
int CTPatternToAssistant::OnLButtonUp(UINT flags, CPoint pt) {
    if (!m_bPressed || !OnMouseMove(flags, pt)) return 0;
    const CPickInfo pick = m_PickState.m_Pick;
    m_bPressed = 0;
    if (m_nStep == 0) {
        m_SourceUp = pick;
        m_nStep = 1;
        g_PatternSelection.SetSecondOnly(m_SourceDown.m_pPiece);
        m_strTyped.clear();
        m_strTypedX.clear();
        m_strTypedY.clear();
        ClearCursorTexts();
        // A source pair without movement gives no direction, so it settles on the one-point copy
        // even if the target is dragged later.
        m_bClick = m_SourceUp.m_pt == m_SourceDown.m_pt;
        Redraw();
        return 1;
    }
    m_TargetUp = pick;
    if (m_TargetUp.m_pt == m_TargetDown.m_pt) m_bClick = 1;
    SaveUndo();
    // Two points are used only when both pairs were dragged. After a clicked source and a dragged
    // target, the copy lands on the release point; with a clicked target, press and release are
    // the same point.
    if (m_bClick) CopyAtPoint(m_SourceDown, m_TargetUp);
    else CopyAlongPoints(m_SourceDown, m_SourceUp, m_TargetDown, m_TargetUp);
    Reset();
    Redraw();
    return 1;
}

// The base class sees the right button only before anything is picked. Once a gesture has begun
// the click is swallowed, so it cannot disturb the stored picks.
int CTPatternToAssistant::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0 && !m_bPressed) CTKSTool::OnRButtonDown(flags, pt);
    return 1;
}

namespace {
// S onto T, the copy turned by the difference of the pieces' turns.
CCopyTransform PointOntoPoint(const CPickInfo& source, const CPickInfo& target) {
    CCopyTransform t;
    t.m_ptCentre = source.m_pt;
    // Pieces turned alike give angle 0, sine 0 and cosine 1, which leaves a plain shift. Turns of
    // 0.5 and 0.2 radians rotate the copied points by 0.3.
    const double angle = source.m_pPiece->GetRotation() - target.m_pPiece->GetRotation();
    t.m_dSine = std::sin(angle);
    t.m_dCosine = std::cos(angle);
    // The source point is also the centre of rotation and does not move in the turn, so the plain
    // difference of the two points brings it onto the target point at any angle.
    t.m_szOffset = CSize(target.m_pt.x - source.m_pt.x, target.m_pt.y - source.m_pt.y);
    return t;
}
}  // namespace

void CTPatternToAssistant::CopyAtPoint(const CPickInfo& source, const CPickInfo& target) {
    if (!source.m_pPiece || !target.m_pPiece) return;
    CopyPieceAsAssistant(source.m_pPiece, target.m_pPiece, PointOntoPoint(source, target));
}

// Works in two stages: the copy is first placed with the first source point on the first target
// point, then turned about that point by the angle between the two pairs. Nothing is scaled: with
// source points 100 apart and target points 150 apart, the copied pair stays 100 apart.
void CTPatternToAssistant::CopyAlongPoints(const CPickInfo& s1, const CPickInfo& s2, const CPickInfo& t1,
                                           const CPickInfo& t2) {
    CGPattern* target = t1.m_pPiece;
    if (!s1.m_pPiece || !target) return;
    double turn = 0.0;
    const std::vector<CGPPrimitive*> made =
        CopyPieceInto(s1.m_pPiece, target, PointOntoPoint(s1, t1), [&](CGPattern* from) {
            // The angle is measured in the work area, where the turns of both pieces count. The
            // source points go through the piece really copied from, which is the temporary one
            // for an unfolded half, so this has to run before that piece is deleted.
            const CPoint a = PatternToWorkPoint(from, s1.m_pt.x, s1.m_pt.y);
            const CPoint b = PatternToWorkPoint(from, s2.m_pt.x, s2.m_pt.y);
            const CPoint c = PatternToWorkPoint(target, t1.m_pt.x, t1.m_pt.y);
            const CPoint d = PatternToWorkPoint(target, t2.m_pt.x, t2.m_pt.y);
            // Points that fall together in the work area have no direction; the turn then stays 0
            // and the rotation below leaves the copy where it was placed.
            if (a != b && c != d) turn = LineAngleDiff(a, b, c, d);
        });
    const double sine = std::sin(turn), cosine = std::cos(turn);
    // One set serves all new primitives. Without it, a point shared by a curve and a drill hole
    // would be turned twice and end at 60 degrees for a turn of 30.
    std::set<CGDPPoint*> done;
    for (CGPPrimitive* primitive : made) {
        TurnElement(ElementOf(primitive), t1.m_pt, sine, cosine, &done);
        // Turning the anchor moves a buttonhole but does not change the angle in its attributes,
        // so that is adjusted separately, only where the extra value is 0. A turn of 0.5 radians
        // lowers it by about 28.6 degrees.
        if (auto* button = dynamic_cast<CGButtonHole*>(primitive); button && button->GetExtraValue() == 0) {
            CGButtonHoleAttr attributes = button->GetAttributes();
            attributes.m_dAngle -= turn * kDegreesPerRadian;
            button->SetAttributes(attributes);
        }
        primitive->SetModified(-1);
    }
    MarkAllSizes(target);
}

void CTPatternToAssistant::Cancel() {
    CTKSTool::Cancel();
    Reset();
    Redraw();
}

// Only a chosen source can be taken back, which returns the tool to its start without touching the
// document. Before that the step reports 0.
int CTPatternToAssistant::UndoStep() {
    if (m_nStep != 1) return 0;
    Reset();
    Redraw();
    return 1;
}

void CTPatternToAssistant::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    if (!m_bPressed) return;
    const CPickInfo& from = m_nStep == 0 ? m_SourceDown : m_TargetDown;
    const CPickInfo& pick = m_PickState.m_Pick;
    // The rubber line is drawn in the coordinates of the pressed piece, so a pick on another
    // piece, or none, cannot serve as its end.
    if (!from.m_pPiece || pick.m_pPiece != from.m_pPiece) return;
    CPointList line;
    line.AddTail(from.m_pt);
    line.AddTail(pick.m_pt);
    DrawPointList(from.m_pPiece, dc, line, 0, WideToolLineWidth(), g_MarkColor1);
}
