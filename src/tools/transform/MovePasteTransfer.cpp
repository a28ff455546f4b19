// The four transfers of the move and copy tool: copies made at the end point
// in the drafting area or a piece, every size of every new point carried by
// one rigid mapping, and in move mode the sources removed.
#include "tools/transform/MovePaste.h"

#include "geometry/GeomConst.h"
#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/transform/LineCopies.h"

#include <algorithm>
#include <cmath>

namespace {

// A frame angle in tenths of a degree, as a font's escapement counts.
int TenthsOfDegree(double radians) { return RoundClamp(radians * 180.0 / 3.14159265359 * 10.0); }

// Escapement and orientation get the same turn, so the baseline and the letters on it stay
// aligned. The turn is added to the font's own angle, so a text already slanted by 150 tenths and
// turned by 300 ends at 450.
void TurnFont(LOGFONT* font, int tenths) {
    font->lfEscapement += tenths;
    font->lfOrientation += tenths;
}

// The drafting area, passed as null, counts as turned by 0, so callers can subtract one frame's
// angle from another's without a special case.
double FrameAngle(const CGPattern* piece) { return piece ? piece->GetRotation() : 0.0; }

void AddEverywhere(CGPattern* piece, CGPPrimitive* primitive) {
    piece->AddPrimitive(primitive);
    piece->AddToSize(-1, primitive);
}

// Keeps the list free of nulls and duplicates. MapNewPoints moves each entry in place, so a point
// listed twice would be carried twice and land in the wrong spot. Null is accepted, which lets
// callers pass a node's missing tangent points straight in.
void PushOnce(std::vector<CGDPPoint*>* points, CGDPPoint* p) {
    if (p && std::find(points->begin(), points->end(), p) == points->end()) points->push_back(p);
}

}  // namespace

// Each transfer starts with this. The maps are keyed by source element, so entries left from an
// earlier paste would hand back that paste's copies, already placed, and nothing new would be
// made.
void CTMovePaste::ClearCopyMaps() {
    m_pointMap.clear();
    m_lineMap.clear();
}

// Makes the copy at the source's own, still unmapped positions; the transfer moves it later
// through MapNewPoints. Whether it carries one size or all is settled by the call that makes the
// copy, since later calls for the same source return it unchanged. Null in gives null out.
CGDPPoint* CTMovePaste::CopyPoint(CGDPPoint* point, CGPattern* target, bool baseOnly,
                                  std::vector<CGDPPoint*>* newPoints) {
    if (!point) return nullptr;
    // No push to newPoints is needed on a hit, because the call that made the copy in this
    // transfer has already listed it.
    if (auto it = m_pointMap.find(point); it != m_pointMap.end()) return it->second;
    CGStyle* style = GetStyle();
    auto* copy = target ? new CGDPPoint(target, g_LineColor, 0) : new CGDPPoint(style, g_LineColor, 0);
    if (target) target->AddCtrlPoint(copy);
    else style->AddCtrlPoint(copy);
    const int base = style->GetBaseSizeIndex();
    // With baseOnly, every size of the copy takes the base size's position: sizes at x = 10, 20,
    // 30 with base index 1 become 20, 20, 20. Otherwise size s takes size s. The loop stops at the
    // shorter of the two size counts, so neither point is read or written past its sizes.
    for (int s = 0; s < copy->GetPosCount() && s < point->GetPosCount(); ++s) {
        const CPoint p = point->GetPos(baseOnly ? base : s);
        copy->SetPos(s, p.x, p.y);
    }
    m_pointMap[point] = copy;
    PushOnce(newPoints, copy);
    return copy;
}

CGDPPoint* CTMovePaste::CopyHandle(CGDPPoint* point, CGPattern* target, std::vector<CGDPPoint*>* newPoints) {
    if (!point) return nullptr;
    // Must be read before CopyPoint, which enters the point in the map. A point that was already
    // copied, for example as a node of a line, then keeps its colour and visibility.
    const bool made = m_pointMap.find(point) == m_pointMap.end();
    CGDPPoint* copy = CopyPoint(point, target, false, newPoints);
    if (made) {
        copy->SetColor(RGB(255, 255, 255));
        copy->SetVisible(1);
    }
    return copy;
}

// Rebuilds the line node by node on copied points. Because the points go through m_pointMap, two
// lines that meet in one source point also meet in one copied point. Returns null for a null line
// or one without nodes, and callers must check for that.
CGDPLine* CTMovePaste::CopyLine(CGDPLine* line, CGPattern* target, bool baseOnly,
                                std::vector<CGDPPoint*>* newPoints) {
    if (!line) return nullptr;
    // A stored copy is reused only when it belongs to the frame asked for.
    if (auto it = m_lineMap.find(line); it != m_lineMap.end() && it->second->GetOwnerPattern() == target)
        return it->second;
    CGStyle* style = GetStyle();
    CGDCtrlPointList nodes;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* source = line->GetNextNode(pos);
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = CopyPoint(source->m_pPoint, target, baseOnly, newPoints);
        // Tangent points keep every size: they shape the curve of each size.
        node->m_pStartTangent = CopyHandle(source->m_pStartTangent, target, newPoints);
        node->m_pEndTangent = CopyHandle(source->m_pEndTangent, target, newPoints);
        node->m_nType = source->m_nType;
        node->m_nGrading = source->m_nGrading;
        nodes.AddTail(node);
    }
    // Leaves before any line is created, so an empty source adds nothing to the target or to
    // m_lineMap.
    if (nodes.IsEmpty()) return nullptr;
    // The two end nodes are always marked as grading, whatever the source had; inner nodes keep
    // their own setting.
    nodes.GetHead()->m_nGrading = 1;
    nodes.GetTail()->m_nGrading = 1;
    auto* copy = target ? new CGDPLine(target, line->GetColor(), 0) : new CGDPLine(style, g_LineColor, 1);
    if (target) target->AddCtrlPoint(copy);
    else style->AddCtrlPoint(copy);
    copy->SetNodes(nodes);
    CopyLineLook(line, copy);
    m_lineMap[line] = copy;
    return copy;
}

// Turns a stretch of a piece's border into a line of its own. Adjoining parts share the copied
// point where they meet, through m_pointMap. Returns null when fewer than two usable control
// points are found.
CGDPLine* CTMovePaste::BorderPartLine(const CLineRef& part, CGPattern* target, bool baseOnly,
                                      std::vector<CGDPPoint*>* newPoints) {
    CGStyle* style = GetStyle();
    CGDCtrlPointList nodes;
    std::vector<CGPCtrlPoint*> points = part.m_CtrlPoints;
    // A part that lists no control points stands for its whole curve, so all of the curve's points
    // are taken in order.
    if (points.empty())
        if (auto* curve = dynamic_cast<CGPCurve*>(part.m_pCurve))
            for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) points.push_back(curve->GetNextCtrlPoint(pos));
    for (CGPCtrlPoint* cp : points) {
        if (!cp || !cp->m_pPoint) continue;
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = CopyPoint(cp->m_pPoint, target, baseOnly, newPoints);
        // Border point types are translated to node types: 2 and 4 give a curve node, 8 an arc
        // node, and all others a corner.
        node->m_nType = (cp->m_nType == 2 || cp->m_nType == 4) ? NODE_CURVE : cp->m_nType == 8 ? NODE_ARC : NODE_CORNER;
        node->m_nGrading = cp->m_bGrading;
        nodes.AddTail(node);
    }
    // One node cannot make a line. No line has taken the nodes yet, so they are freed here.
    if (nodes.GetCount() < 2) {
        for (CGDCtrlPoint* n : nodes) delete n;
        return nullptr;
    }
    nodes.GetHead()->m_nGrading = 1;
    nodes.GetTail()->m_nGrading = 1;
    auto* line = target ? new CGDPLine(target, g_LineColor, 0) : new CGDPLine(style, g_LineColor, 1);
    if (target) target->AddCtrlPoint(line);
    else style->AddCtrlPoint(line);
    line->SetNodes(nodes);
    return line;
}

// Rewrites positions in place, so it may run only once for a given set of points, after all
// copying is finished. Lines need no mapping of their own, since they follow their nodes.
void CTMovePaste::MapNewPoints(const std::vector<CGDPPoint*>& points, CGPattern* source, CGPattern* target,
                               CPoint end) {
    for (CGDPPoint* p : points)
        for (int s = 0; s < p->GetPosCount(); ++s) {
            const CPoint q = MapPoint(p->GetPos(s), source, target, end);
            p->SetPos(s, q.x, q.y);
        }
}

// Works on clones instead of the copy maps; all Clone calls are given the same two lists.
// Positions are mapped first, then points, lines and texts are updated, and only then are the
// sources of a move deleted.
void CTMovePaste::TransferDraftToDraft(CPoint end) {
    ClearCopyMaps();
    CGStyle* style = GetStyle();
    style->RebuildLinks();
    CGDPPrimitiveList sources, copies;
    std::vector<CGDPPoint*> newPoints;
    std::vector<std::pair<CGDPText*, CPoint>> texts;
    std::vector<std::pair<CGDPLine*, CGDPLine*>> lines;
    for (CGDPPrimitive* e : m_selElements) {
        CGDPPrimitive* copy = e->Clone(&sources, &copies, 1);
        if (!copy) continue;
        if (auto* p = dynamic_cast<CGDPPoint*>(copy)) {
            PushOnce(&newPoints, p);
        } else if (auto* l = dynamic_cast<CGDPLine*>(copy)) {
            // A cloned line is moved through its nodes and tangent points, so all of them are
            // gathered. Neighbouring lines can yield the same point again, which PushOnce drops.
            for (POSITION pos = l->GetFirstNodePosition(); pos;) {
                const CGDCtrlPoint* n = l->GetNextNode(pos);
                PushOnce(&newPoints, n->m_pPoint);
                PushOnce(&newPoints, n->m_pStartTangent);
                PushOnce(&newPoints, n->m_pEndTangent);
            }
            lines.emplace_back(dynamic_cast<CGDPLine*>(e), l);
        } else if (auto* t = dynamic_cast<CGDPText*>(copy)) {
            // A drafting text holds its own position and has no point in newPoints, so the place
            // is noted here and mapped separately below.
            texts.emplace_back(t, t->GetPosition());
        }
        if (!m_copyMode) e->SetVisible(0);
    }
    // Has to come before the delete loop at the end, while the old line still exists to hand its
    // dependants to the clone.
    if (!m_copyMode)
        for (auto [from, to] : lines) HandOverLineDependants(from, to);
    MapNewPoints(newPoints, nullptr, nullptr, end);
    // Points go before the lines, which are built on them.
    for (CGDPPoint* p : newPoints) style->UpdateCtrlPoint(p);
    for (auto [line, line2] : lines) style->UpdateCtrlPoint(line2);
    for (auto& [text, at] : texts) {
        const CPoint q = MapPoint(at, nullptr, nullptr, end);
        text->SetPosition(q.x, q.y);
        text->Update();
    }
    if (!m_copyMode)
        for (CGDPPrimitive* e : m_selElements) style->DeleteCtrlPoint(e);
    if (!m_copyMode) style->UpdateLengthRecords();
}

// Points become point marks with the base position in every size, lines become assistant curves
// that keep each size, and texts become piece texts on a new anchor point.
void CTMovePaste::TransferDraftToPiece(CGPattern* target, CPoint end) {
    ClearCopyMaps();
    CGStyle* style = GetStyle();
    style->RebuildLinks();
    std::vector<CGDPPoint*> newPoints;
    // The font is turned by the piece's own angle: a piece turned by 30 degrees adds 300 tenths.
    const int tenths = TenthsOfDegree(FrameAngle(target));
    for (CGDPPrimitive* e : m_selElements) {
        if (auto* p = dynamic_cast<CGDPPoint*>(e)) {
            CGDPPoint* copy = CopyPoint(p, target, true, &newPoints);
            // CopyPoint creates the copy in the general line colour, so the source's colour is put
            // back here.
            copy->SetColor(p->GetColor());
            AddEverywhere(target, CGPointMark::CGPointMarkWithPoint(target, copy));
        } else if (auto* l = dynamic_cast<CGDPLine*>(e)) {
            if (CGDPLine* copy = CopyLine(l, target, false, &newPoints)) {
                copy->SetColor(l->GetColor());
                AddEverywhere(target, new CGAssistantCurve(target, copy));
            }
        } else if (auto* t = dynamic_cast<CGDPText*>(e)) {
            CPoint at;
            std::string text;
            LOGFONT font;
            t->GetTextAttributes(&at, &text, &font);
            TurnFont(&font, tenths);
            // A drafting text has no point to copy, so its anchor is made here. It is new each
            // time and can go into newPoints without a duplicate check, and its position must be
            // set before MapNewPoints reads it.
            auto* anchor = new CGDPPoint(target, 0xFFFFFF, 1);
            target->AddCtrlPoint(anchor);
            anchor->SetPos(-1, at.x, at.y);
            newPoints.push_back(anchor);
            AddEverywhere(target, CGPatternText::CGPatternTextFromParams(target, anchor, font, text));
        }
        if (!m_copyMode) e->SetVisible(0);
    }
    MapNewPoints(newPoints, nullptr, target, end);
    CGDPPrimitiveList list;
    for (CGDPPoint* p : newPoints) list.AddTail(p);
    // Runs after the mapping, so whatever is built on the new points is worked out from their
    // final places.
    target->UpdateCtrlPointsAllSizes(list);
    target->MarkChanged(-1);
    if (!m_copyMode)
        for (CGDPPrimitive* e : m_selElements) style->DeleteCtrlPoint(e);
}

// Copies each selected primitive with its points in every size. Only primitives that were really
// copied enter done, and a move deletes just those, so a skipped one stays in the source piece.
void CTMovePaste::TransferPieceToPiece(CGPattern* source, CGPattern* target, CPoint end) {
    ClearCopyMaps();
    source->RebuildLinks();
    std::vector<CGDPPoint*> newPoints;
    std::vector<CGPPrimitive*> done;
    // Only the difference between the frames counts: from a piece at 30 degrees to one at 90 the
    // font turns by 600 tenths, and within one piece by 0.
    const int tenths = TenthsOfDegree(FrameAngle(target) - FrameAngle(source));
    for (CGPPrimitive* p : m_selPrimitives) {
        const int kind = p->GetKind();
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(p)) {
            CGDPLine* line = CopyLine(curve->GetLine(), target, false, &newPoints);
            if (!line) continue;
            line->SetColor(curve->GetLine()->GetColor());
            auto* copy = new CGAssistantCurve(target, line);
            copy->SetLineStyle(curve->GetLineStyle());
            AddEverywhere(target, copy);
            if (!m_copyMode) curve->GetLine()->SetVisible(0);
        } else if (auto* mark = dynamic_cast<CGPointMark*>(p)) {
            CGDPPoint* point = CopyPoint(mark->GetPoint(), target, false, &newPoints);
            if (!point) continue;
            point->SetColor(mark->GetPoint()->GetColor());
            AddEverywhere(target, CGPointMark::CGPointMarkWithPoint(target, point));
            if (!m_copyMode) mark->GetPoint()->SetVisible(0);
        } else if (auto* text = dynamic_cast<CGPatternText*>(p)) {
            CGDPPoint* anchor = nullptr;
            std::vector<std::string> texts;
            LOGFONT font;
            text->GetTextAttributes(&anchor, &texts, &font);
            CGDPPoint* copyAnchor = CopyPoint(anchor, target, false, &newPoints);
            if (!copyAnchor) continue;
            copyAnchor->SetColor(anchor->GetColor());
            TurnFont(&font, tenths);
            AddEverywhere(target, CGPatternText::CGPatternTextWithAttributes(target, copyAnchor, texts, font));
            // An anchor that something else still uses stays behind hidden.
            if (!m_copyMode) anchor->SetVisible(0);
        } else if (auto* row = dynamic_cast<CGHoleRow*>(p); row && (kind == PK_DRILL_HOLE || kind == PK_BUTTONHOLE)) {
            // The row's references copied into the target: a line anchor through
            // the line map, its start and end points onto the copied nodes.
            CHoleRowParams params;
            row->GetParams(&params);
            auto point = [&](CGDPPoint* q) { return q ? CopyPoint(q, target, false, &newPoints) : nullptr; };
            CGDPPrimitive* oldAnchor = params.anchor;
            if (auto* line = dynamic_cast<CGDPLine*>(oldAnchor)) {
                params.anchor = CopyLine(line, target, false, &newPoints);
            } else if (auto* at = dynamic_cast<CGDPPoint*>(oldAnchor)) {
                CGDPPoint* copy = point(at);
                if (copy) copy->SetColor(at->GetColor());
                params.anchor = copy;
            } else {
                params.anchor = nullptr;
            }
            params.startPoint = point(params.startPoint);
            params.endPoint = point(params.endPoint);
            // A row without an anchor has nothing to sit on. It is passed over before reaching
            // done, so a move leaves the original in place.
            if (!params.anchor) continue;
            if (auto* drill = dynamic_cast<CGDrillHole*>(row)) {
                auto* copy = new CGDrillHole(target);
                copy->SetAttributes(drill->GetAttributes());
                copy->SetParams(params);
                AddEverywhere(target, copy);
            } else if (auto* hole = dynamic_cast<CGButtonHole*>(row)) {
                // Turned as a reflection turns it, about the flip axes as the preview
                // shows them; an angle that follows the line is taken from the line,
                // which the flip mirrors, so each flip mirrors it about the line.
                CGButtonHoleAttr attr = hole->GetAttributes();
                const bool lineTurn = dynamic_cast<CGDPLine*>(oldAnchor) && hole->GetExtraValue();
                if (lineTurn) {
                    // One flip reverses the sense of the angle, while two cancel out. An angle of
                    // 30 with one flip becomes -30, brought back into the first turn as 330; with
                    // both flips it stays 30.
                    if (m_flipH != m_flipV) attr.m_dAngle = -attr.m_dAngle;
                    attr.m_dAngle = AngleInFirstTurn(attr.m_dAngle, 360.0);
                } else {
                    // The flips are made about axes in the source frame, so the angle is flipped
                    // in that frame too.
                    attr.m_dAngle = FlipAngle(attr.m_dAngle, source);
                }
                auto* copy = new CGButtonHole(target);
                copy->SetAttributes(attr);
                copy->SetParams(params);
                // Carried over so that the copy's angle is read the same way as the original's,
                // from the line or not.
                copy->SetExtraValue(hole->GetExtraValue());
                AddEverywhere(target, copy);
            }
            if (!m_copyMode && oldAnchor) oldAnchor->SetVisible(0);
        } else {
            continue;
        }
        done.push_back(p);
    }
    // Border parts are copied in both modes. They never enter done, so a move leaves the source's
    // border as it was.
    for (const CLineRef& part : m_selBorderParts)
        if (CGDPLine* line = BorderPartLine(part, target, false, &newPoints))
            AddEverywhere(target, new CGAssistantCurve(target, line));
    MapNewPoints(newPoints, source, target, end);
    CGDPPrimitiveList list;
    for (CGDPPoint* p : newPoints) list.AddTail(p);
    target->UpdateCtrlPointsAllSizes(list);
    target->MarkChanged(-1);
    if (!m_copyMode) {
        for (CGPPrimitive* p : done) source->DeletePrimitive(-1, p);
        source->MarkChanged(-1);
    }
}

// Only the base size leaves the piece for nodes, marks and texts. Kinds without a branch here are
// skipped and stay in the piece, even in move mode.
void CTMovePaste::TransferPieceToDraft(CGPattern* source, CPoint end) {
    ClearCopyMaps();
    CGStyle* style = GetStyle();
    source->RebuildLinks();
    const int base = style->GetBaseSizeIndex();
    std::vector<CGDPPoint*> newPoints;
    std::vector<std::pair<CGDPText*, CPoint>> texts;
    std::vector<CGPPrimitive*> done;
    // The reverse of carrying a text into a piece: leaving one turned by 30 degrees takes 300
    // tenths off the font.
    const int tenths = -TenthsOfDegree(FrameAngle(source));
    for (std::size_t i = 0; i < m_selPrimitives.size(); ++i) {
        CGPPrimitive* p = m_selPrimitives[i];
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(p)) {
            CGDPLine* line = CopyLine(curve->GetLine(), nullptr, true, &newPoints);
            if (!line) continue;
            if (!m_copyMode) curve->GetLine()->SetVisible(0);
        } else if (auto* mark = dynamic_cast<CGPointMark*>(p)) {
            CGDPPoint* point = CopyPoint(mark->GetPoint(), nullptr, true, &newPoints);
            if (!point) continue;
            // In the drafting area no point mark stands for the point, so the point itself has to
            // be shown.
            point->SetVisible(1);
            if (!m_copyMode) mark->GetPoint()->SetVisible(0);
        } else if (auto* text = dynamic_cast<CGPatternText*>(p)) {
            CGDPPoint* anchor = nullptr;
            std::vector<std::string> lines;
            LOGFONT font;
            text->GetTextAttributes(&anchor, &lines, &font);
            if (!anchor) continue;
            TurnFont(&font, tenths);
            auto* copy = new CGDPText(style, g_LineColor, 1);
            style->AddCtrlPoint(copy);
            const CPoint at = anchor->GetPos(base);
            // A piece text has one string per size, and the base size's is taken. If the list is
            // too short, for example base index 3 with two strings, the copy gets an empty text.
            copy->SetTextAttributes(at, base < static_cast<int>(lines.size()) ? lines[base] : std::string(), font);
            copy->SetColor(g_LineColor);
            texts.emplace_back(copy, at);
            if (!m_copyMode) anchor->SetVisible(0);
        } else {
            continue;
        }
        done.push_back(p);
    }
    // The returned line is not needed, because BorderPartLine has already added it to the style;
    // its points reach the mapping through newPoints.
    for (const CLineRef& part : m_selBorderParts) BorderPartLine(part, nullptr, true, &newPoints);
    MapNewPoints(newPoints, source, nullptr, end);
    for (CGDPPoint* p : newPoints) style->UpdateCtrlPoint(p);
    // The map was cleared at the start, so it holds only lines copied in this transfer.
    for (auto& [line, copy] : m_lineMap) style->UpdateCtrlPoint(copy);
    for (auto& [text, at] : texts) {
        const CPoint q = MapPoint(at, source, nullptr, end);
        text->SetPosition(q.x, q.y);
        text->Update();
    }
    // Deletion waits until every copy has been made and placed, since the copying reads the source
    // primitives and their points.
    if (!m_copyMode) {
        for (CGPPrimitive* p : done) source->DeletePrimitive(-1, p);
        source->MarkChanged(-1);
    }
}
