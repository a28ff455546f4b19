// An assistant curve of a piece on new graded corner nodes, each node's
// point at the same place in every size: the grade bar's and the selection
// tool's tests walk and grade along it.
#pragma once

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"

#include <initializer_list>

inline CGAssistantCurve* AddGradedAssistant(CGPattern* piece, std::initializer_list<CPoint> points, bool closed,
                                            int sizes) {
    auto* line = new CGDPLine(piece, 0, 1);
    CGDCtrlPointList nodes;
    for (CPoint c : points) {
        auto* p = new CGDPPoint(piece, 0, 0);
        for (int s = 0; s < sizes; ++s) p->SetPos(s, c.x, c.y);
        piece->AddCtrlPoint(p);
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = p;
        n->m_nType = NODE_CORNER;
        n->m_nGrading = 1;
        nodes.AddTail(n);
    }
    line->SetNodes(nodes);
    line->SetClosed(closed ? 1 : 0);
    piece->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
    return curve;
}

// The curve's n-th node, counted from 1.
inline CGDCtrlPoint* AssistantNode(CGAssistantCurve* curve, int n) {
    POSITION pos = curve->GetLine()->GetFirstNodePosition();
    CGDCtrlPoint* node = nullptr;
    for (int i = 0; i < n; ++i) node = curve->GetLine()->GetNextNode(pos);
    return node;
}
