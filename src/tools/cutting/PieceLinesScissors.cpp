// The piece-lines scissors: picking border parts and assistant lines of one
// piece, and the new piece cut from them.
#include "tools/cutting/PieceLinesScissors.h"

#include "geometry/Distances.h"
#include "geometry/RectMapping.h"
#include "model/CurrentUnits.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/cutting/ContourLines.h"
#include "tools/cutting/CuttingShared.h"
#include "tools/cutting/PieceBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

int NodeTypeOf(int ctrlPointType) {
    switch (ctrlPointType) {
    case 2:
    case 4: return NODE_CURVE;
    case 8: return NODE_ARC;
    default: return NODE_CORNER;
    }
}

bool IsBorderPick(const CPickInfo& pick) {
    return pick.m_pHost && (pick.m_pHost->GetKind() & PK_MASK_BORDERS) && pick.m_Line1.m_CtrlPoints.size() >= 2;
}

// Whether the piece is one of the style's and holds the element: the tool's
// records are trusted only then.
bool PieceHolds(CGStyle* style, CGPattern* piece, const CGDPPrimitive* element) {
    if (!style || !piece) return false;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;)
        if (style->GetNextPattern(pos) == piece) return piece->FindCtrlPoint(element) != nullptr;
    return false;
}

// The direction of the piece's grain line in the base size; none without one.
std::optional<double> OldGrainAngle(CGPattern* piece) {
    if (!piece || !piece->GetStyle()) return std::nullopt;
    const int b = piece->GetStyle()->GetBaseSizeIndex();
    CGPPrimitive* found = nullptr;
    if (!piece->FindInSize(b, PK_GRAIN_LINE, &found)) return std::nullopt;
    auto* grain = dynamic_cast<CGGrainLine*>(found);
    CGDPPoint *a = nullptr, *e = nullptr;
    if (grain) grain->GetEnds(&a, &e);
    if (!a || !e || a->GetPosCount() <= b || e->GetPosCount() <= b) return std::nullopt;
    const CPoint p = a->GetPos(b), q = e->GetPos(b);
    return std::atan2(static_cast<double>(q.y - p.y), static_cast<double>(q.x - p.x));
}

// The piece's grain line made at the angle, its ends at their base-size
// places in every size: a cut piece's grain line is never graded.
void MakeUngradedGrainLine(CGPattern* piece, std::optional<double> angle) {
    const int b = piece->GetStyle()->GetBaseSizeIndex();
    piece->CreateGrainline(angle.value_or(0.0), 0.618);
    CGPPrimitive* made = nullptr;
    if (!piece->FindInSize(b, PK_GRAIN_LINE, &made)) return;
    auto* fresh = dynamic_cast<CGGrainLine*>(made);
    if (!fresh) return;
    CGDPPoint *a = nullptr, *e = nullptr;
    fresh->GetEnds(&a, &e);
    for (CGDPPoint* end : {a, e})
        if (end && end->GetPosCount() > b) {
            const CPoint at = end->GetPos(b);
            end->SetPos(-1, at.x, at.y);
        }
    fresh->SetModified(-1);
}

}  // namespace

void CTScissors_I::DeleteScaffolding() {
    CGStyle* style = GetStyle();
    for (const CLineRef& part : m_BorderParts) {
        CGPattern* piece = part.m_pCurve ? m_LastPiece : nullptr;
        if (part.m_pLine && PieceHolds(style, piece, part.m_pLine)) piece->DeleteCtrlPoint(part.m_pLine);
    }
    m_BorderParts.clear();
}

void CTScissors_I::Reset() {
    DeleteScaffolding();
    CTScissors_R::Reset();
}

int CTScissors_I::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(cutting::kCursorScissors);
    m_ptAux = pt;
    CGStyle* style = GetStyle();
    m_PickState.m_nKindMask = PICK_AREA_PIECES;
    m_PickState.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
    m_PickState.m_nPieceKinds = PK_MASK_NODE_CURVES;
    m_PickState.m_nSizeFilter = style ? style->GetBaseSizeIndex() : -1;
    m_PickState.m_pPieceFilter = m_LastPiece;
    const int found = CTKSTool::OnMouseMove(flags, pt);
    RedrawToolGraphics();
    return found;
}

int CTScissors_I::FindBorderPart(const CLineRef& part) const {
    if (part.m_CtrlPoints.size() < 2) return -1;
    for (std::size_t k = 0; k < m_BorderParts.size(); ++k) {
        const CLineRef& entry = m_BorderParts[k];
        if (!entry.m_CtrlPoints.empty() && entry.m_CtrlPoints.front() == part.m_CtrlPoints.front() &&
            entry.m_CtrlPoints.back() == part.m_CtrlPoints.back())
            return static_cast<int>(k);
    }
    return -1;
}

CGDPLine* CTScissors_I::MakeLineFromBorderPart(const CLineRef& part) {
    CGPattern* piece = part.m_pCurve ? part.m_pCurve->GetPattern() : nullptr;
    if (!piece || part.m_CtrlPoints.size() < 2) return nullptr;
    CGDCtrlPointList nodes;
    for (const CGPCtrlPoint* cp : part.m_CtrlPoints) {
        auto* node = new CGDCtrlPoint();
        node->m_nType = NodeTypeOf(cp->m_nType);
        node->m_pPoint = cp->m_pPoint;
        node->m_pStartTangent = cp->m_pStartTangent;
        node->m_pEndTangent = cp->m_pEndTangent;
        node->m_nGrading = cp->m_bGrading;
        node->m_nSectionMode = cp->m_nFlagB;
        nodes.AddTail(node);
    }
    auto* line = new CGDPLine(piece, g_LineColor, 1);
    piece->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->SetLineType(g_LineStyle);
    line->SetLineWidth(g_LineKind);
    const int kind = part.m_nSegmentKind;
    line->SetClosed(kind == 4 || kind == 16 || kind == 64 ? 1 : 0);
    line->MarkChanged(-1);
    return line;
}

void CTScissors_I::TogglePart(const CLineRef& part, bool removeWhenFound) {
    const int at = FindBorderPart(part);
    if (at >= 0) {
        if (!removeWhenFound) return;
        CGDPLine* line = m_BorderParts[static_cast<std::size_t>(at)].m_pLine;
        m_BorderParts.erase(m_BorderParts.begin() + at);
        std::erase(m_PickedLines, line);
        if (m_LastPiece && line) m_LastPiece->DeleteCtrlPoint(line);
        return;
    }
    CLineRef record = part;
    record.m_pLine = MakeLineFromBorderPart(part);
    if (!record.m_pLine) return;
    m_PickedLines.push_back(record.m_pLine);
    m_BorderParts.push_back(std::move(record));
}

int CTScissors_I::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    int taken = 0;
    if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost) {
        taken = 1;
        if (!m_LastPiece) m_LastPiece = pick.m_pPiece;
        if (IsBorderPick(pick)) {
            TogglePart(pick.m_Line1, true);
            FindContour();
        } else if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost); curve && curve->GetLine()) {
            auto it = std::find(m_PickedLines.begin(), m_PickedLines.end(), curve->GetLine());
            if (it != m_PickedLines.end()) m_PickedLines.erase(it);
            else m_PickedLines.push_back(curve->GetLine());
            FindContour();
        }
    } else if (!m_bBoxPick) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = m_ptAux;
        taken = 1;
    }
    if (!m_bBoxPick && m_PickedLines.empty()) Reset();
    RedrawToolGraphics();
    return taken;
}

int CTScissors_I::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (!m_bBoxPick) return 0;
    const bool any = !m_BoxPrimitives.empty() || !m_BoxSegments.empty();
    for (CGPPrimitive* primitive : m_BoxPrimitives) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(primitive);
        if (!curve || !curve->GetLine()) continue;
        if (!m_LastPiece) m_LastPiece = curve->GetPattern();
        if (curve->GetPattern() == m_LastPiece &&
            std::find(m_PickedLines.begin(), m_PickedLines.end(), curve->GetLine()) == m_PickedLines.end())
            m_PickedLines.push_back(curve->GetLine());
    }
    for (const CLineRef& part : m_BoxSegments) {
        CGPattern* piece = part.m_pCurve ? part.m_pCurve->GetPattern() : nullptr;
        if (!m_LastPiece) m_LastPiece = piece;
        if (piece == m_LastPiece) TogglePart(part, false);
    }
    FindContour();
    m_bBoxPick = 0;
    m_BoxPrimitives.clear();
    m_BoxSegments.clear();
    m_BoxElements.clear();
    if (m_PickedLines.empty()) Reset();
    RedrawToolGraphics();
    return any ? 1 : 0;
}

void CTScissors_I::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTScissors_I::Finish() {
    Reset();
    CTKSTool::Finish();
    if (g_ToolHost) g_ToolHost->RedrawBars();
}

void CTScissors_I::CopyGrading(CGPattern* oldPiece, CGPCurve* border) {
    if (!oldPiece || !border || border->GetPattern() == oldPiece) return;
    CGStyle* style = oldPiece->GetStyle();
    if (!style) return;
    const int b = style->GetBaseSizeIndex(), u = style->GetUnitsPerMM();
    std::vector<CGDPPoint*> left;
    CGDPPoint *refA = nullptr, *refB = nullptr;
    oldPiece->GetGrainlineRefPoints(&refA, &refB);
    left = {refA, refB};
    CGPPrimitive* grain = nullptr;
    if (oldPiece->FindInSize(b, PK_GRAIN_LINE, &grain))
        if (auto* g = dynamic_cast<CGGrainLine*>(grain)) {
            CGDPPoint *e1 = nullptr, *e2 = nullptr, *r1 = nullptr, *r2 = nullptr;
            g->GetEnds(&e1, &e2);
            g->GetEndRefs(&r1, &r2);
            left.insert(left.end(), {e1, e2, r1, r2});
        }
    std::vector<CGDPPoint*> points;
    CPointList positions;
    for (POSITION pos = oldPiece->GetFirstCtrlPointPosition(); pos;) {
        auto* point = dynamic_cast<CGDPPoint*>(oldPiece->GetNextCtrlPoint(pos));
        if (!point || std::find(left.begin(), left.end(), point) != left.end()) continue;
        points.push_back(point);
        positions.AddTail(point->GetPos(b));
    }
    if (points.empty()) return;
    CCtrlPointList ctrlPoints;
    border->CopyCtrlPoints(&ctrlPoints);
    for (CGPCtrlPoint* cp : ctrlPoints)
        for (CGDPPoint* target : {cp->m_pPoint, cp->m_pStartTangent, cp->m_pEndTangent}) {
            if (!target) continue;
            const CPoint at = target->GetPos(b);
            int distance = 0;
            const CPoint nearest = NearestPointInList(at.x, at.y, positions, distance);
            if (distance >= 0.1 * u) continue;
            const int index = [&] {
                int k = 0;
                for (CPoint p : positions) {
                    if (p == nearest) return k;
                    ++k;
                }
                return -1;
            }();
            if (index < 0) continue;
            const CGDPPoint* source = points[static_cast<std::size_t>(index)];
            for (int s = 0; s < source->GetPosCount() && s < target->GetPosCount(); ++s) {
                const CPoint p = source->GetPos(s);
                target->SetPos(s, p.x, p.y);
            }
        }
    border->SetModified(-1);
}

void CTScissors_I::CopyGrainLine(CGPattern* oldPiece, CGPattern* newPiece) {
    if (!oldPiece || !newPiece || oldPiece == newPiece) return;
    if (const std::optional<double> angle = OldGrainAngle(oldPiece)) MakeUngradedGrainLine(newPiece, *angle);
}

CGDPPoint* CTScissors_I::CopyPoint(CGPattern* piece, const CGDPPoint* point) {
    // A point of a style without sizes has no place to copy.
    if (!point || point->GetPosCount() == 0) return nullptr;
    return CloneDesignPoint(piece, point);
}

CGPattern* CTScissors_I::BuildPieceFromContour(const CContourParts& parts) {
    CGStyle* style = GetStyle();
    if (!style || parts.empty()) return nullptr;
    const int b = style->GetBaseSizeIndex();
    // A node as the contour walks it: walked backwards, its tangents swap roles.
    struct CWalkedNode {
        const CGDCtrlPoint* m_pNode;
        bool m_bBackwards;
    };
    std::vector<std::vector<CWalkedNode>> lists;
    for (const CLineRef& part : parts) {
        if (!part.m_pLine || part.m_Polyline.IsEmpty()) return nullptr;
        std::vector<CWalkedNode> list;
        for (POSITION pos = part.m_pLine->GetFirstNodePosition(); pos;)
            list.push_back({part.m_pLine->GetNextNode(pos), false});
        const CGDPPoint* first = list.empty() ? nullptr : list.front().m_pNode->m_pPoint;
        if (first && first->GetPosCount() > b) {
            const CPoint at = first->GetPos(b);
            if (PointDistance(at, part.m_Polyline.GetTail()) < PointDistance(at, part.m_Polyline.GetHead())) {
                std::reverse(list.begin(), list.end());
                for (CWalkedNode& n : list) n.m_bBackwards = true;
            }
        }
        lists.push_back(std::move(list));
    }
    // The joints are one point: each following part starts where the one
    // before ended, and the last ends where the first began.
    if (lists.size() > 1) {
        for (std::size_t k = 1; k < lists.size(); ++k)
            if (!lists[k].empty()) lists[k].erase(lists[k].begin());
        if (!lists.back().empty()) lists.back().pop_back();
    } else if (!parts.front().m_pLine->IsClosed() && lists.front().size() > 1) {
        // One open line round to its own start (an inner border picked from
        // its corner round to it): the closing node is the first one again.
        const CGDPPoint* head = lists.front().front().m_pNode->m_pPoint;
        const CGDPPoint* tail = lists.front().back().m_pNode->m_pPoint;
        if (head && tail && head->GetPosCount() > b && tail->GetPosCount() > b &&
            PointDistance(head->GetPos(b), tail->GetPos(b)) < 0.1 * style->GetUnitsPerMM())
            lists.front().pop_back();
    }
    std::vector<CWalkedNode> walk;
    for (const std::vector<CWalkedNode>& list : lists) walk.insert(walk.end(), list.begin(), list.end());
    if (walk.size() < 3) return nullptr;

    auto made = std::make_unique<CGPattern>(style);
    CGPattern* piece = made.get();
    auto* border = new CGBorder(piece);
    CCtrlPointList points;
    for (const CWalkedNode& walked : walk) {
        const CGDCtrlPoint* node = walked.m_pNode;
        auto* cp = new CGPCtrlPoint(border);
        cp->m_nType = node->m_nType;
        cp->m_pPoint = CopyPoint(piece, node->m_pPoint);
        cp->m_pStartTangent = CopyPoint(piece, walked.m_bBackwards ? node->m_pEndTangent : node->m_pStartTangent);
        cp->m_pEndTangent = CopyPoint(piece, walked.m_bBackwards ? node->m_pStartTangent : node->m_pEndTangent);
        cp->m_bGrading = node->m_nGrading;
        cp->m_nFlagA = 1;
        points.AddTail(cp);
    }
    style->AddPattern(made.release());
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    if (g_AutoSeamAllowance && g_AutoSeamAmount != 0) {
        const int width = SettingToUnits(g_AutoSeamAmount);
        points.GetHead()->m_pSeam = new CGSeamAllowance(points.GetHead(), width, width, 1, 0, nullptr);
    }
    border->SetCtrlPoints(points, 0);
    border->MakeCounterClockwise();
    for (int s = 0; s < style->GetSizeCount(); ++s) border->Rebuild(s);
    MakeUngradedGrainLine(piece, OldGrainAngle(m_LastPiece));
    piece->MarkBoundsChanged(-1);
    if (g_ShowOnePiece) {
        const CPlacement placement = piece->GetPlacement();
        UpdateShownPatterns(style);
        piece->SetPlacement(1, placement.Offset(), placement.Centre(), 0.0);
    }
    return piece;
}

CGPattern* CTScissors_I::Cut(UINT flags) {
    CGStyle* style = GetStyle();
    CGPattern* old = m_LastPiece;
    if (!style || !old || m_ContourParts.empty()) return nullptr;
    const int u = style->GetUnitsPerMM();
    // The undo entry holds the style as it was before the tool began: the
    // scaffolding lines stand aside while it is taken.
    std::vector<CGDPLine*> scaffolding;
    for (const CLineRef& part : m_BorderParts)
        if (part.m_pLine) {
            if (POSITION pos = old->FindCtrlPoint(part.m_pLine)) {
                old->RemoveCtrlPointAt(pos);
                scaffolding.push_back(part.m_pLine);
            }
        }
    const bool pushed = SaveUndo() != 0;
    for (CGDPLine* line : scaffolding) old->AddCtrlPoint(line);
    CContourParts contour = m_ContourParts;
    CContourParts copies;
    const bool whole = contourlines::UsesWholeLines(contour, u) != 0;
    if (!whole) {
        copies = contourlines::CopyLinesToDrafting(style, m_ContourParts);
        m_PickedLines.clear();
        for (const CLineRef& copy : copies) m_PickedLines.push_back(copy.m_pLine);
        FindContour();
        // As for a piece cut from drafting lines, the middle button held
        // switches the piece-information question on.
        if (flags & MK_MBUTTON) g_ScissorsOption = 1;
    }
    CPieceCut cut;
    cut.m_nMode = 1;
    cut.m_pFabrics = &m_PieceFabrics;
    cut.m_bMergeSameLine = m_MergeSameLine != 0;
    // Whole lines keep their nodes as they are, with each node's own type
    // and grading flag; parts of lines are refitted by the shared builder.
    // (The whole-lines check has joined a line the walk met twice, at its
    // start and at its end, into one part.)
    CGPattern* piece = whole ? BuildPieceFromContour(contour) : MakePieceFromContour(style, m_ContourParts, cut);
    if (piece && !whole) {
        CGPPrimitive* found = nullptr;
        const int b = style->GetBaseSizeIndex();
        if (style->GetSizeCount() > 1 && piece->FindInSize(b, PK_BORDER, &found))
            if (auto* border = dynamic_cast<CGPCurve*>(found)) {
                CopyGrading(old, border);
                CSelItemList none;
                UpdateCurveInSize(-1, border, none);
            }
    }
    contourlines::DeleteContourLines(style, copies);
    if (!piece) {
        // Neither builder changed the style (a contour too small for three
        // points): an entry left behind would undo nothing.
        if (pushed) DropUndo();
        return nullptr;
    }
    piece->CopyAttributesFrom(old);
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    old->GetPlacement(&shown, &offset, &centre, &angle);
    piece->SetPlacement(1, offset, centre, angle);
    piece->MarkBoundsChanged(-1);
    CopyGrainLine(old, piece);
    return piece;
}

int CTScissors_I::OnRButtonDown(UINT flags, CPoint pt) {
    if (!m_ContourParts.empty()) {
        CGPattern* piece = Cut(flags);
        Finish();
        if (piece) {
            g_PatternSelection.SelectOnly(piece);
            g_PatternSelection.SyncListBox();
        }
        Redraw();
    } else if (!m_bBoxPick && m_PickedLines.empty()) {
        CTKSTool::OnRButtonDown(flags, pt);
    }
    return 1;
}

void CTScissors_I::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const int b = style->GetBaseSizeIndex();
    const float width = ToolLineWidth();
    for (CGDPLine* line : m_PickedLines)
        DrawPointList(m_LastPiece, dc, cutting::ClosedSizePolyline(line, b), 0, width, g_MarkColor1);
    if (m_bBoxPick) {
        DrawPointList(nullptr, dc, cutting::BoxOutline(style->GetViewport(), m_ptBoxStart, m_ptAux), 0, width,
                      g_MarkColor1);
        // What the release would take: the assistant lines and border parts in the band.
        for (CGPPrimitive* primitive : m_BoxPrimitives)
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive); curve && curve->GetLine())
                DrawPointList(curve->GetPattern(), dc, cutting::ClosedSizePolyline(curve->GetLine(), b), 0, width,
                              g_MarkColor1);
        for (const CLineRef& part : m_BoxSegments)
            DrawPointList(part.m_pCurve ? part.m_pCurve->GetPattern() : nullptr, dc, part.m_Polyline, 0, width,
                          g_MarkColor1);
        return;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    if (IsBorderPick(pick)) DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, width, g_MarkColor1);
    else if (pick.m_nKind == PICK_PIECE_ELEMENT) CTKSTool::Draw(dc);
}

void CTScissors_I::DrawContourFill(CDC* dc) {
    if (m_ContourOutline.GetCount() < 4 || m_ContourOutline.GetHead() != m_ContourOutline.GetTail()) return;
    DrawFilledPointList(m_LastPiece, dc, m_ContourOutline, 0, ToolLineWidth(), g_MarkColor3, g_MarkColor4);
}
