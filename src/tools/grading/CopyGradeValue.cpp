// The copy-grade-values tool: choosing sources and targets, sections along
// one curve, the paste and its offsets.
#include "tools/grading/CopyGradeValue.h"

#include "geometry/Distances.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cfloat>

namespace {

// Copies the per-size offsets of source points onto target points. Mouse moves fill m_Candidates
// or m_PickState.m_Pick, and presses and releases move what was found into m_Sources while m_nStep
// is 0 and into m_Targets while it is 1. A press on a border or assistant point may open a pending
// section instead, which the next press or release turns into a run of points. As soon as targets
// exist Finish saves an undo entry, pastes, selects the targets and regrades them, then either
// resets the tool or keeps the sources for another round.
bool IsBorderKind(const CGPPrimitive* p) { return p && (p->GetKind() & PK_MASK_BORDERS) != 0; }
bool IsAssistantKind(const CGPPrimitive* p) { return p && p->GetKind() == PK_ASSISTANT_CURVE; }

// Keeps the order in which points were first picked, because CopyGradeValues pairs sources and
// targets by index. Items without a point are dropped, and a point reached through two items
// counts once: picks A, B, A give A, B.
std::vector<CGDPPoint*> PointsOf(const CSelItemList& items) {
    std::vector<CGDPPoint*> points;
    for (const CSelItem& item : items)
        if (item.m_pPoint && std::find(points.begin(), points.end(), item.m_pPoint) == points.end())
            points.push_back(item.m_pPoint);
    return points;
}

}  // namespace

// The pick size goes back to -1, which the next mouse move replaces with the style's base size, so
// a changed style or base size is taken up there.
void CTCopyGradeValue::Reset() {
    m_bCtrlHeld = 0;
    m_bCtrlReleased = 1;
    EndRangeGesture();
    m_nPickSize = -1;
    m_bRepeat = 0;
    m_Sources.clear();
    m_Targets.clear();
    m_Candidates.clear();
    // The selection stays: after a paste it holds the targets.
    CTKSTool::Reset();
}

// The panel is only hidden and keeps its options; the next mouse move with the tool shows the same
// panel again.
void CTCopyGradeValue::Deactivate() {
    if (m_pOptions) m_pOptions->Hide();
    CTSelect::Deactivate();
}

int CTCopyGradeValue::OnCtrlDown() {
    // A press (not its auto-repeat) keeps the sources for more pastes.
    if (!CTSelect::OnCtrlDown()) return 0;
    m_bRepeat = 1;
    return 1;
}

int CTCopyGradeValue::SearchPendingSection(CPoint pt) { return SearchRangeEnd(pt); }

// Asks each shown, non-shadow piece for its nearest point in the pick size and keeps the closest
// over all pieces; on equal distances the earlier piece wins. At most one candidate is added.
int CTCopyGradeValue::SearchDesignPoint(UINT, CPoint pt) {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    CSelItem item;
    double best = DBL_MAX;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!piece->IsShown() || piece->IsShadow()) continue;
        // Every piece has its own coordinates, so the cursor is converted anew for each one.
        const CPoint at = piece->ScreenToPattern(pt.x, pt.y);
        CGPPrimitive* owner = nullptr;
        CGDPPoint* point = nullptr;
        double d = 0.0;
        if (!PickPieceCtrlPointInPiece(piece, m_nPickSize, at.x, at.y, Tolerance(), nullptr, nullptr, &owner, &point, &d) ||
            d >= best)
            continue;
        best = d;
        item = CSelItem{point, owner, nullptr, nullptr, nullptr, m_nPickSize};
        // The control point or node is filled in where the owner has one, since OnLButtonDown
        // decides by these fields whether a click can open a section. An item with neither is
        // taken as a single point.
        if (auto* curve = dynamic_cast<CGPCurve*>(owner)) item.m_pCtrlPoint = curve->FindCtrlPointByPoint(point);
        if (auto* assist = dynamic_cast<CGAssistantCurve*>(owner); assist && assist->GetLine()) {
            item.m_pLine = assist->GetLine();
            item.m_pNode = item.m_pLine->FindNodeOfPoint(point);
        }
    }
    if (!item.m_pPoint) return 0;
    AddUnique(item, &m_Candidates);
    return 1;
}

int CTCopyGradeValue::SearchNotchOrCrossing(UINT flags, CPoint pt) {
    // This is a reference to the tool's live pick, so the tests below see what each base-class
    // search has just written.
    const CPickInfo& pick = m_PickState.m_Pick;
    // Notches are tried before crossings: where both lie under the cursor, the notch becomes the
    // source.
    m_PickState.m_nDetailMask = PD_PIECE_ELEMENT;
    m_PickState.m_nPieceKinds = PK_NOTCH;
    if (CTKSTool::OnMouseMove(flags, pt) && pick.m_nKind == PICK_PIECE_ELEMENT &&
        dynamic_cast<CGNotchBase*>(pick.m_pHost))
        return 1;
    m_PickState.m_nDetailMask = PD_CROSSING;
    m_PickState.m_nPieceKinds = PK_MASK_NODE_CURVES;
    if (CTKSTool::OnMouseMove(flags, pt) && pick.m_nKind == PICK_CROSSING) return 1;
    // A hit of another kind may be left from the searches. It is cleared because OnLButtonDown and
    // Draw act on the pick after this method has failed.
    m_PickState.m_Pick.Clear();
    return 0;
}

// Refreshes everything a click depends on, which is why both button handlers call it first. The
// result tells only about m_Candidates: a notch or crossing gives 0 although the pick holds it, so
// OnLButtonDown looks at the pick as well.
int CTCopyGradeValue::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_nStep == 0 ? IDC_CURSOR_COPY_GRADE_SOURCE : IDC_CURSOR_COPY_GRADE_TARGET);
    m_ptBoxEnd = pt;
    CGStyle* style = GetStyle();
    if (!style) return 0;
    if (m_nPickSize < 0) m_nPickSize = style->GetBaseSizeIndex();
    if (!m_pOptions) m_pOptions = std::make_unique<CCopyGradeValueDlg>();
    if (!m_pOptions->IsShown()) m_pOptions->Show();
    m_pOptions->SetArrowCursor();
    m_Candidates.clear();
    m_PickState.m_Pick.Clear();
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nSizeFilter = m_nPickSize;
    m_PickState.m_pPieceFilter = nullptr;
    // The searches run as if Ctrl were up; the button handlers still see it, as they hold their
    // own copy of the flags.
    flags &= ~MK_CONTROL;
    // A pending section comes first, then an open rubber band, then the plain search. The notch
    // and crossing search runs only at step 0, since those make new points, which can serve as
    // sources but not as targets.
    if (IsRangePending()) {
        SearchPendingSection(pt);
    } else if (m_bBoxPick) {
        // The second call, with 1 as its last argument, runs only when the first has caught
        // nothing.
        if (!CollectBoxItems(m_ptBoxStart, m_ptBoxEnd, &m_Candidates, 0))
            CollectBoxItems(m_ptBoxStart, m_ptBoxEnd, &m_Candidates, 1);
    } else if (!SearchAtCursor(flags, pt) && !SearchDesignPoint(flags, pt) && m_nStep == 0) {
        SearchNotchOrCrossing(flags, pt);
    }
    SetPrompt(IDS_PROMPT_COPY_GRADE_VALUE);
    RedrawToolGraphics();
    return m_Candidates.empty() ? 0 : 1;
}

// An empty list changes nothing: step 0 stays until a source exists, and step 1 pastes only when
// there is a target.
void CTCopyGradeValue::AddToCurrentSide(const CSelItemList& items, UINT flags) {
    if (m_nStep == 0) {
        for (const CSelItem& item : items) AddUnique(item, &m_Sources);
        if (!m_Sources.empty()) m_nStep = 1;
        return;
    }
    for (const CSelItem& item : items) AddUnique(item, &m_Targets);
    // Must be set before Finish, which reads m_bRepeat to decide whether the sources survive the
    // paste.
    if (m_bCtrlHeld || (flags & MK_CONTROL)) m_bRepeat = 1;
    if (!m_Targets.empty()) Finish();
}

int CTCopyGradeValue::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (IsRangePending()) {
        if (!m_Candidates.empty()) {
            CSelItemList items;
            const CSelItem found = m_Candidates.front();
            // The kind of section was fixed by the press that opened it: m_pDragNode is set for an
            // assistant line, otherwise the first end is a border's control point.
            if (m_pDragNode)
                CollectCurveNodes(static_cast<CGAssistantCurve*>(m_pDragElement), m_pDragNode, found.m_pNode, &items);
            else
                CollectBorderPoints(m_pDragCtrlPoint, found.m_pCtrlPoint, &items);
            // The gesture ends before the items are handed on, because AddToCurrentSide may paste
            // and run OnMouseMove again, which would still search for a section end. The ends have
            // already been used by then.
            EndRangeGesture();
            AddToCurrentSide(items, flags);
        }
        // A click off the pending curve finds nothing there: the section waits.
        Redraw();
        return 1;
    }
    if (!m_bBoxPick && m_Candidates.size() == 1) {
        const CSelItem c = m_Candidates.front();
        // A border control point or assistant node is not taken yet; it becomes the first end of a
        // section. Any other single point is taken at once and replaces the list of its side
        // instead of joining it.
        if (c.m_pCtrlPoint && IsBorderKind(c.m_pElement)) {
            m_pDragElement = c.m_pElement;
            m_pDragCtrlPoint = c.m_pCtrlPoint;
            m_DragItem = c;
        } else if (c.m_pNode && IsAssistantKind(c.m_pElement)) {
            m_pDragElement = c.m_pElement;
            m_pDragNode = c.m_pNode;
            m_DragItem = c;
        } else if (m_nStep == 0) {
            m_Sources = {c};
            m_nStep = 1;
        } else {
            m_Targets = {c};
            if (m_bCtrlHeld || (flags & MK_CONTROL)) m_bRepeat = 1;
            Finish();
        }
    } else if (!m_bBoxPick && m_Candidates.size() >= 2) {
        AddToCurrentSide(CSelItemList(m_Candidates), flags);
    } else if (!m_bBoxPick && m_nStep == 0 && (pick.m_nKind == PICK_CROSSING || pick.m_nKind == PICK_PIECE_ELEMENT)) {
        CGDPPoint* point = nullptr;
        if (pick.m_nKind == PICK_CROSSING) {
            // MakePoint is called on a copy because the pick is held here as a constant reference.
            CPickInfo made = pick;
            point = made.MakePoint();
        } else if (auto* notch = dynamic_cast<CGNotchBase*>(pick.m_pHost)) {
            point = MakeNotchPoint(notch, pick.m_pPiece, pick.m_pt);
        }
        if (point) {
            AddUnique(CSelItem{point, nullptr, nullptr, nullptr, nullptr, m_nPickSize}, &m_Sources);
            if (!m_Sources.empty()) m_nStep = 1;
        }
    } else if (!m_bBoxPick) {
        // Nothing usable lies under the cursor, so a rubber band starts. Whether it was a band or
        // a click inside a piece is known only at the release.
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    }
    Redraw();
    return 1;
}

int CTCopyGradeValue::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // A release ends the section its press began: on the same point that one
    // point, on another point of the curve the run between them.
    if (IsRangePending()) return OnLButtonDown(flags, pt);
    int result = 0;
    if (m_bBoxPick && !m_Candidates.empty()) {
        // Cleared before the items are handed on: a repeated paste calls OnMouseMove from Finish,
        // and with the flag still set that would collect the band's items again.
        m_bBoxPick = 0;
        AddToCurrentSide(CSelItemList(m_Candidates), flags);
        // An empty band whose ends are less than 10 apart counts as a click and takes the border
        // points of the piece under it. A longer empty band takes nothing and returns 0.
        result = 1;
    } else if (m_bBoxPick && PointDistance(m_ptBoxStart, m_ptBoxEnd) < 10) {
        m_bBoxPick = 0;
        if (CGPattern* piece = PieceUnderCursor(flags, pt)) {
            CSelItemList items;
            CollectPieceGradingPoints(piece, &items);
            AddToCurrentSide(items, flags);
        }
        result = 1;
    }
    m_bBoxPick = 0;
    Redraw();
    return result;
}

int CTCopyGradeValue::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0 && !m_bBoxPick) CTKSTool::OnRButtonDown(flags, pt);
    return 1;
}

void CTCopyGradeValue::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

int CTCopyGradeValue::UndoStep() {
    Cancel();
    return 1;
}

int CTCopyGradeValue::CanUndoStep() {
    return m_nStep > 0 || m_bBoxPick || IsRangePending() || !m_Sources.empty() || !m_Targets.empty() ? 1 : 0;
}

// Without a usable point on both sides, or before the panel exists, nothing is saved or pasted and
// the tool starts over.
void CTCopyGradeValue::Finish() {
    const std::vector<CGDPPoint*> sources = PointsOf(m_Sources), targets = PointsOf(m_Targets);
    if (sources.empty() || targets.empty() || !m_pOptions) {
        Reset();
        Redraw();
        return;
    }
    // The undo entry has to come before the first SetPos, and the selection before
    // RegradeSelection, which works on the targets just moved.
    SaveUndo();
    CopyGradeValues(sources, targets, m_pOptions->m_nCopyMode, m_pOptions->m_bFlipX, m_pOptions->m_bFlipY);
    SetSelection(m_Targets);
    RegradeSelection();
    if (m_bRepeat || m_bCtrlHeld) {
        // The flag buys one more round. Ctrl pressed and released before the first paste gives two
        // pastes in all; while Ctrl stays down, m_bCtrlHeld keeps the rounds going.
        m_bRepeat = 0;
        m_Targets.clear();
        m_nStep = 1;
        // Searches again at the last cursor position, so the candidates match the style after the
        // paste.
        OnMouseMove(0, m_ptBoxEnd);
        return;
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTCopyGradeValue::CopyGradeValues(const std::vector<CGDPPoint*>& sources,
                                       const std::vector<CGDPPoint*>& targets, int mode, int mirrorX, int mirrorY) {
    // Declared outside the loop so that the last source's offsets carry over: sources A, B and
    // four targets paste A, B, B, B. Without sources it stays empty and ApplyGradeOffsets moves
    // nothing.
    std::vector<CPoint> offsets;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        if (k < sources.size()) offsets = GetGradeOffsets(sources[k], mode, mirrorX, mirrorY);
        ApplyGradeOffsets(targets[k], offsets, mode);
    }
}

// Sizes the source has no position for keep (0, 0), as does every size when the base index lies
// outside its positions.
std::vector<CPoint> CTCopyGradeValue::GetGradeOffsets(const CGDPPoint* source, int mode, int mirrorX, int mirrorY) {
    CGStyle* style = GetStyle();
    const int sizes = style ? style->GetSizeCount() : 0;
    std::vector<CPoint> offsets(static_cast<std::size_t>(sizes), CPoint(0, 0));
    if (!source || !style) return offsets;
    const int b = style->GetBaseSizeIndex();
    if (b < 0 || b >= source->GetPosCount()) return offsets;
    const CPoint base = source->GetPos(b);
    const CGPattern* piece = source->GetOwnerPattern();
    for (int s = 0; s < sizes && s < source->GetPosCount(); ++s) {
        if (s == b) continue;
        const CPoint p = source->GetPos(s);
        CPoint d(p.x - base.x, p.y - base.y);
        // Turned into the shown direction before the axis is restricted or negated, so X and Y
        // mean the screen's axes and not the piece's own. With base (100, 50) and a size at (130,
        // 70) an unturned piece gives (30, 20); MODE_X makes it (30, 0) and mirrorX then (-30, 0).
        if (piece) d = piece->RotatePoint(d.x, d.y);
        if (mode == CCopyGradeValueDlg::MODE_X) d.y = 0;
        if (mode == CCopyGradeValueDlg::MODE_Y) d.x = 0;
        if (mirrorX && mode != CCopyGradeValueDlg::MODE_Y) d.x = -d.x;
        if (mirrorY && mode != CCopyGradeValueDlg::MODE_X) d.y = -d.y;
        offsets[static_cast<std::size_t>(s)] = d;
    }
    return offsets;
}

void CTCopyGradeValue::ApplyGradeOffsets(CGDPPoint* target, const std::vector<CPoint>& offsets, int mode) {
    CGStyle* style = GetStyle();
    if (!target || !style) return;
    const int b = style->GetBaseSizeIndex();
    if (b < 0 || b >= target->GetPosCount()) return;
    const CPoint base = target->GetPos(b);
    const CGPattern* piece = target->GetOwnerPattern();
    const int sizes = std::min(target->GetPosCount(), static_cast<int>(offsets.size()));
    for (int s = 0; s < sizes; ++s) {
        if (s == b) continue;
        const CPoint p = target->GetPos(s);
        // The target's own offset is turned to the shown direction, the copied component put in,
        // and the result turned back before it is added to the base. In MODE_X an own offset (5,
        // 8) and a copied (30, 0) give (30, 8): the target keeps its own Y.
        CPoint own(p.x - base.x, p.y - base.y);
        if (piece) piece->RotateXY(own.x, own.y, &own.x, &own.y);
        const CPoint copied = offsets[static_cast<std::size_t>(s)];
        if (mode != CCopyGradeValueDlg::MODE_Y) own.x = copied.x;
        if (mode != CCopyGradeValueDlg::MODE_X) own.y = copied.y;
        if (piece) own = piece->UnrotatePoint(own.x, own.y);
        target->SetPos(s, base.x + own.x, base.y + own.y);
    }
}

void CTCopyGradeValue::CollectCurveNodes(CGAssistantCurve* curve, CGDCtrlPoint* first, CGDCtrlPoint* second,
                                         CSelItemList* items) {
    CGStyle* style = GetStyle();
    CGDPLine* line = curve ? curve->GetLine() : nullptr;
    // Both ends must be grading nodes; otherwise nothing is collected, not even the end that is
    // one.
    if (!line || !first || !second || !first->m_nGrading || !second->m_nGrading || !style) return;
    const int b = style->GetBaseSizeIndex();
    auto add = [&](CGDCtrlPoint* node) {
        if (node->m_nGrading) AddUnique(CSelItem{node->m_pPoint, curve, nullptr, node, line, b}, items);
    };
    if (first == second) {
        add(first);
        return;
    }
    CGDCtrlPointList list;
    line->GetNodes(&list);
    std::vector<CGDCtrlPoint*> nodes;
    for (CGDCtrlPoint* node : list) nodes.push_back(node);
    const auto i = std::find(nodes.begin(), nodes.end(), first) - nodes.begin();
    const auto j = std::find(nodes.begin(), nodes.end(), second) - nodes.begin();
    const auto n = static_cast<std::ptrdiff_t>(nodes.size());
    // A node missing from the line has index n. Leaving here also guarantees that the wrapping
    // loop below meets j and stops.
    if (i >= n || j >= n) return;
    // With six nodes, from 4 to 1, a closed line runs forwards through 4, 5, 0, 1, while an open
    // one runs backwards through 4, 3, 2, 1. Nodes without grading on the way are skipped.
    if (i < j || line->IsClosed()) {
        for (std::ptrdiff_t k = i;; k = (k + 1) % n) {
            add(nodes[static_cast<std::size_t>(k)]);
            if (k == j) break;
        }
    } else {
        for (std::ptrdiff_t k = i; k >= j; --k) add(nodes[static_cast<std::size_t>(k)]);
    }
}

void CTCopyGradeValue::CollectBorderPoints(CGPCtrlPoint* first, CGPCtrlPoint* second, CSelItemList* items) {
    CGStyle* style = GetStyle();
    if (!first || !second || !first->m_bGrading || !second->m_bGrading || !style) return;
    auto* curve = first->GetCurve();
    if (!curve) return;
    CCtrlPointList list;
    curve->CopyCtrlPoints(&list);
    std::vector<CGPCtrlPoint*> points;
    for (CGPCtrlPoint* cp : list) points.push_back(cp);
    const auto i = std::find(points.begin(), points.end(), first) - points.begin();
    const auto n = static_cast<std::ptrdiff_t>(points.size());
    // The loop below ends only on meeting the second point, so it must be known to lie on the same
    // curve as the first.
    if (i >= n || std::find(points.begin(), points.end(), second) == points.end()) return;
    const int b = style->GetBaseSizeIndex();
    // Unlike an assistant line, a border has only one direction: with eight points, from 6 to 1
    // takes 6, 7, 0, 1, and from 1 to 6 takes the other side, 1 to 6. The order of the two clicks
    // therefore chooses the side.
    for (std::ptrdiff_t k = i;; k = (k + 1) % n) {
        CGPCtrlPoint* cp = points[static_cast<std::size_t>(k)];
        if (cp->m_bGrading) AddUnique(CSelItem{cp->m_pPoint, curve, cp, nullptr, nullptr, b}, items);
        if (cp == second) break;
    }
}

void CTCopyGradeValue::CollectPieceGradingPoints(CGPattern* piece, CSelItemList* items) const {
    CGStyle* style = GetStyle();
    if (!piece || !style) return;
    const int size = m_nPickSize >= 0 ? m_nPickSize : style->GetBaseSizeIndex();
    CGPPrimitive* found = nullptr;
    if (!piece->FindInSize(size, PK_BORDER, &found)) return;
    auto* border = dynamic_cast<CGPCurve*>(found);
    if (!border) return;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        CGPCtrlPoint* cp = border->GetNextCtrlPoint(pos);
        if (cp->m_bGrading) AddUnique(CSelItem{cp->m_pPoint, border, cp, nullptr, nullptr, size}, items);
    }
}

CGDPPoint* CTCopyGradeValue::MakeNotchPoint(CGNotchBase* notch, CGPattern* piece, CPoint at) const {
    CGStyle* style = GetStyle();
    if (!notch || !piece || !style) return nullptr;
    auto firstPoints = [&](int size) {
        CGNotchGeometryList records;
        notch->GetGeometry(size, &records);
        CPointList points;
        for (const CGNotchGeometry& g : records) points.AddTail(g.m_Base);
        return points;
    };
    // Only the notch's records in the pick size are compared with the cursor; a notch without any
    // there makes no point.
    const CPointList here = firstPoints(m_nPickSize);
    if (here.IsEmpty()) return nullptr;
    int distance = 0;
    const CPoint nearest = NearestPointInList(at.x, at.y, here, distance);
    // The index of the record links the sizes: if the third record is nearest, k is 2 and every
    // other size takes its own third record.
    int k = 0;
    for (CPoint p : here) {
        if (p == nearest) break;
        ++k;
    }
    auto* point = new CGDPPoint(piece, g_LineColor, 0);
    piece->AddCtrlPoint(point);
    // The loop below skips the pick size, so this call is what places the point there. A size with
    // fewer than k + 1 records is not set by the loop either.
    point->SetPos(-1, nearest.x, nearest.y);
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        if (s == m_nPickSize) continue;
        const CPointList there = firstPoints(s);
        if (k < there.GetCount()) {
            const CPoint p = there.GetAt(there.FindIndex(k));
            point->SetPos(s, p.x, p.y);
        }
    }
    return point;
}

void CTCopyGradeValue::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int b = style->GetBaseSizeIndex();
    const float width = g_LineThickness + 1.0f;
    for (const CSelItemList* list : {&m_Candidates, &m_Sources, &m_Targets})
        for (const CSelItem& item : *list) DrawItemMark(b, dc, g_MarkColor1, item);
    if (m_DragItem.m_pPoint) DrawItemMark(b, dc, g_MarkColor1, m_DragItem);
    const int size = m_nPickSize >= 0 ? m_nPickSize : b;
    // A pending section or an open band replaces the hover drawing that follows; the marks of the
    // chosen items above are drawn in either case.
    if (DrawPendingRange(dc, size)) return;
    if (m_bBoxPick) {
        DrawBoxOutline(dc, width, g_MarkColor1);
        return;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep != 0 || !m_Candidates.empty()) return;
    if (pick.m_nKind == PICK_CROSSING) {
        CTKSTool::Draw(dc);
    } else if (auto* notch = dynamic_cast<CGNotchBase*>(pick.m_pHost); notch && pick.m_pPiece) {
        CGNotchGeometryList records;
        notch->GetGeometry(size, &records);
        const CGNotchGeometry* nearest = nullptr;
        // A notch can have several records in one size. The one nearest to the pick is outlined,
        // the same choice MakeNotchPoint makes on a click.
        double best = 0.0;
        for (const CGNotchGeometry& g : records) {
            const double d = PointDistance(g.m_Base, pick.m_pt);
            if (!nearest || d < best) {
                nearest = &g;
                best = d;
            }
        }
        if (nearest) {
            CPointList outline;
            nearest->ToList(&outline);
            DrawClosedPointList(pick.m_pPiece, dc, outline, 0, width, g_MarkColor1);
        }
    }
}
