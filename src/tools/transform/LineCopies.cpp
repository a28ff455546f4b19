/*
 * Copies lines, points and piece primitives onto fresh points in two phases, leaving room for the
 * caller to move the new points in between. CopySelection gathers the distinct source points,
 * copies each once and builds the new lines and primitives through that map, so lines that shared
 * a point share its copy as well. SettleSelectionCopy then refreshes the copies and, on request,
 * deletes the sources. Throughout, a null piece means that the style owns what is created,
 * otherwise the piece does.
 */
#include "tools/transform/LineCopies.h"

#include "model/edit/ReferenceEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"

#include <algorithm>

void CopyLineLook(const CGDPLine* from, CGDPLine* to) {
    int style = 0, variant = 0, height = 0, step = 0;
    from->GetDecoration(&style, &variant, &height, &step);
    to->SetDecoration(style, variant, height, step);
    to->SetClosed(from->IsClosed());
    to->SetLineType(from->GetLineType());
    to->SetLineWidth(from->GetLineWidth());
}

// Asks pointFor once for each non-null reference, not once per distinct point. Whether two nodes,
// or two lines, end up sharing a point therefore depends on pointFor giving the same answer for
// the same source.
CGDPLine* CopyLineOnPoints(CGStyle* style, CGPattern* piece, const CGDPLine* line, int visible,
                           const std::function<CGDPPoint*(CGDPPoint*)>& pointFor) {
    auto* copy = piece ? new CGDPLine(piece, line->GetColor(), visible) : new CGDPLine(style, line->GetColor(), visible);
    if (piece) piece->AddCtrlPoint(copy);
    else style->AddCtrlPoint(copy);
    CGDCtrlPointList nodes;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* n = line->GetNextNode(pos);
        CGDCtrlPoint* node = n->NewLike();
        // All three references are overwritten, so the new node never keeps a point of the source
        // line. A missing tangent stays missing and pointFor is not called for it.
        node->m_pPoint = n->m_pPoint ? pointFor(n->m_pPoint) : nullptr;
        node->m_pStartTangent = n->m_pStartTangent ? pointFor(n->m_pStartTangent) : nullptr;
        node->m_pEndTangent = n->m_pEndTangent ? pointFor(n->m_pEndTangent) : nullptr;
        nodes.AddTail(node);
    }
    copy->SetNodes(nodes);
    CopyLineLook(line, copy);
    copy->MarkChanged(-1);
    return copy;
}

void HandOverLineDependants(CGDPLine* oldLine, CGDPLine* newLine) {
    CGLengthRecordList records;
    oldLine->GetDependants2(&records);
    // The record is switched to the new line before it is recalculated; the other way round it
    // would measure the old line again.
    for (CGLengthRecord* r : records) {
        ReplaceLengthItemLine(r, oldLine, newLine);
        r->Recalculate();
    }
    CGPPrimitiveList users;
    oldLine->GetDependants3(&users);
    for (CGPPrimitive* u : users) {
        ReplacePrimitiveLine(u, oldLine, newLine);
        u->SetModified(-1);
    }
}

CSelectionCopy CopySelection(CGStyle* style, CGPattern* piece, const std::vector<CGDPPrimitive*>& elements,
                             const std::vector<CGPPrimitive*>& primitives, bool handOver) {
    CSelectionCopy out;
    std::vector<CGDPPoint*> sources;
    auto collect = [&](CGDPPoint* p) {
        // The linear search keeps the points in first-seen order and lets a point shared by two
        // lines in only once. Without it the second copy would replace the first in the map.
        if (p && std::find(sources.begin(), sources.end(), p) == sources.end()) sources.push_back(p);
    };
    auto collectLine = [&](CGDPLine* line) {
        if (!line) return;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) {
            const CGDCtrlPoint* n = line->GetNextNode(pos);
            collect(n->m_pPoint);
            collect(n->m_pStartTangent);
            collect(n->m_pEndTangent);
        }
    };
    for (CGDPPrimitive* e : elements) {
        if (auto* p = dynamic_cast<CGDPPoint*>(e)) collect(p);
        else collectLine(dynamic_cast<CGDPLine*>(e));
    }
    for (CGPPrimitive* p : primitives) {
        if (auto* mark = dynamic_cast<CGPointMark*>(p)) collect(mark->GetPoint());
        else if (auto* curve = dynamic_cast<CGAssistantCurve*>(p)) collectLine(curve->GetLine());
    }
    for (CGDPPoint* p : sources) {
        auto* copy = piece ? new CGDPPoint(piece, p->GetColor(), p->IsVisible()) : new CGDPPoint(style, p->GetColor(), p->IsVisible());
        if (piece) piece->AddCtrlPoint(copy);
        else style->AddCtrlPoint(copy);
        // Bounded by both counts, so a source with fewer size positions leaves the remaining ones
        // of the copy as constructed.
        for (int i = 0; i < copy->GetPosCount() && i < p->GetPosCount(); ++i) copy->SetPos(i, p->GetPos(i).x, p->GetPos(i).y);
        out.m_points[p] = copy;
    }
    // The lookup would insert a null entry for an unknown point, but the gathering above walks the
    // same elements and primitives, so each point asked for here already has its copy.
    auto mapped = [&](CGDPPoint* p) -> CGDPPoint* { return p ? out.m_points[p] : nullptr; };
    auto copyLine = [&](CGDPLine* line) -> CGDPLine* {
        CGDPLine* copy = CopyLineOnPoints(style, piece, line, line->IsVisible(), mapped);
        if (handOver) HandOverLineDependants(line, copy);
        return copy;
    };
    for (CGDPPrimitive* e : elements) {
        if (auto* p = dynamic_cast<CGDPPoint*>(e)) out.m_elements.push_back(mapped(p));
        else if (auto* l = dynamic_cast<CGDPLine*>(e)) out.m_elements.push_back(copyLine(l));
    }
    // Primitives need a non-null piece, since their copies are added to it and take their size
    // membership from it.
    for (CGPPrimitive* p : primitives) {
        CGPPrimitive* copy = nullptr;
        if (auto* mark = dynamic_cast<CGPointMark*>(p)) {
            copy = CGPointMark::CGPointMarkWithPoint(piece, mapped(mark->GetPoint()));
        } else if (auto* curve = dynamic_cast<CGAssistantCurve*>(p)) {
            auto* c2 = new CGAssistantCurve(piece, copyLine(curve->GetLine()));
            c2->SetLineStyle(curve->GetLineStyle());
            c2->SetTemporary(curve->IsTemporary());
            c2->SetNotchParams(curve->GetNotchParams());
            copy = c2;
        }
        // Kinds other than point marks and assistant curves are passed over, so m_primitives can
        // be shorter than the selection and its indices need not match.
        if (!copy) continue;
        piece->AddPrimitive(copy);
        for (int i = 0; i < style->GetSizeCount(); ++i)
            if (piece->IsInSize(i, p)) piece->AddToSize(i, copy);
        out.m_primitives.push_back(copy);
    }
    return out;
}

void SettleSelectionCopy(CGStyle* style, CGPattern* piece, const CSelectionCopy& copy,
                         const std::vector<CGDPPrimitive*>& elements, const std::vector<CGPPrimitive*>& primitives,
                         bool removeSources) {
    if (piece) {
        for (CGPPrimitive* p : copy.m_primitives) {
            if (auto* mark = dynamic_cast<CGPointMark*>(p)) piece->UpdateCtrlPoint(mark->GetPoint());
            else if (auto* curve = dynamic_cast<CGAssistantCurve*>(p)) piece->UpdateCtrlPoint(curve->GetLine());
        }
        // Sources go only after the copies are up to date. The style branch below keeps the same
        // order.
        if (removeSources)
            for (CGPPrimitive* p : primitives) piece->DeletePrimitive(-1, p);
        piece->MarkChanged(-1);
    } else {
        for (CGDPPrimitive* e : copy.m_elements) style->UpdateCtrlPoint(e);
        if (removeSources)
            for (CGDPPrimitive* e : elements) style->DeleteCtrlPoint(e);
    }
}
