// Small list helpers of the parallel adjustment's two variants.
#pragma once

#include "model/elements/GDPLine.h"

#include <algorithm>
#include <vector>

inline bool HasPoint(const std::vector<CGDPPoint*>& list, const CGDPPoint* point) {
    return std::find(list.begin(), list.end(), point) != list.end();
}

inline void AddPointOnce(std::vector<CGDPPoint*>* list, CGDPPoint* point) {
    if (point && !HasPoint(*list, point)) list->push_back(point);
}

inline std::vector<CGDCtrlPoint*> LineNodesOf(const CGDPLine* line) {
    std::vector<CGDCtrlPoint*> nodes;
    for (POSITION pos = line ? line->GetFirstNodePosition() : nullptr; pos;) nodes.push_back(line->GetNextNode(pos));
    return nodes;
}

// The design point and the two tangent points of every node, each once.
inline void AddLinePoints(std::vector<CGDPPoint*>* list, const CGDPLine* line) {
    for (CGDCtrlPoint* node : LineNodesOf(line)) {
        AddPointOnce(list, node->m_pPoint);
        AddPointOnce(list, node->m_pStartTangent);
        AddPointOnce(list, node->m_pEndTangent);
    }
}
