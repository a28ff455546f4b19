// Lines of a piece built for a test: a design line of the piece's own points,
// wrapped in an assistant curve in every size.
#pragma once

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"

#include <vector>

// One node of a piece line built for a test: its position in the base size
// (S1), moved by perSize·(size - 1) in the other sizes.
struct CTestNode {
    CPoint at;
    CSize perSize{0, 0};
    int type = NODE_CORNER;
    int grading = 0;
};

// A line of the piece through points it already has (corner nodes unless
// the types say otherwise), wrapped in an assistant curve in every size.
inline CGAssistantCurve* AddPieceLineThrough(CGPattern* piece, const std::vector<CGDPPoint*>& points,
                                             const std::vector<int>& types = {}, const std::vector<int>& grading = {},
                                             int sizes = 3) {
    auto* line = new CGDPLine(piece, 0, 1);
    CGDCtrlPointList nodes;
    for (std::size_t i = 0; i < points.size(); ++i) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = points[i];
        node->m_nType = i < types.size() ? types[i] : NODE_CORNER;
        node->m_nGrading = i < grading.size() ? grading[i] : 0;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
    for (int s = 0; s < sizes; ++s) curve->Rebuild(s);
    return curve;
}

// A line of the piece on new points, wrapped in an assistant curve in every size.
inline CGAssistantCurve* AddPieceLine(CGPattern* piece, const std::vector<CTestNode>& spec, int sizes = 3) {
    std::vector<CGDPPoint*> points;
    std::vector<int> types, grading;
    for (const CTestNode& n : spec) {
        auto* point = new CGDPPoint(piece, 0, 0);
        for (int s = 0; s < sizes; ++s) point->SetPos(s, n.at.x + n.perSize.cx * (s - 1), n.at.y + n.perSize.cy * (s - 1));
        piece->AddCtrlPoint(point);
        points.push_back(point);
        types.push_back(n.type);
        grading.push_back(n.grading);
    }
    return AddPieceLineThrough(piece, points, types, grading, sizes);
}
