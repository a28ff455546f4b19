// The segments of a closed cache polyline (the last node back to the head) in
// list order over geometry's box tree, so that repeated searches near a point
// measure only the segments whose box comes near it, in the order the list
// holds them. Valid while the list is unchanged.
#pragma once

#include "geometry/SegmentBoxTree.h"
#include "legacy/early/EarlyCurve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class COldEarlySegmentIndex {
public:
    explicit COldEarlySegmentIndex(const COldNodeList* list) : m_tree(nullptr, 0, 0, true) {
        if (!list || !list->head) return;
        COldCurveNode* p = list->head;
        for (int i = 0; i < list->count; ++i, p = p->next) {
            m_nodes.push_back(p);
            m_points.emplace_back(p->x, p->y);
        }
        m_tree.Rebuild(m_points.data(), static_cast<int>(m_points.size()), 0, true);
    }

    bool Empty() const { return m_nodes.empty(); }
    // Segment k: from this node to the next.
    COldCurveNode* Start(int k) const { return m_nodes[static_cast<std::size_t>(k)]; }

    // The segments whose box may meet [x0, x1] x [y0, y1], in list order.
    void Near(double x0, double x1, double y0, double y1, std::vector<int>& out) const {
        out.clear();
        if (m_nodes.empty()) return;
        CSegBox q;
        q.minX = Side(std::ceil(x0));
        q.maxX = Side(std::floor(x1));
        q.minY = Side(std::ceil(y0));
        q.maxY = Side(std::floor(y1));
        if (q.minX > q.maxX || q.minY > q.maxY) return;
        m_tree.QueryAscending(q, 0, m_tree.SegmentCount() - 1, out);
    }

private:
    static std::int64_t Side(double v) {
        constexpr double kLimit = 4e18;
        return static_cast<std::int64_t>(std::clamp(v, -kLimit, kLimit));
    }

    std::vector<COldCurveNode*> m_nodes;
    std::vector<CPoint> m_points;
    CSegmentBoxTree m_tree;
};

// HitPoint repeated on a closed curve whose cache stays unchanged: the same
// answers, found among the size-0 segments near the point and with the curve
// point of each cache node looked up instead of walked to.
class COldEarlyPointHits {
public:
    explicit COldEarlyPointHits(const COldEarlyClosedCurve& curve);
    int HitPoint(int x, int y, double tolerance, COldCurveNode** out, int* hitX, int* hitY) const;

private:
    const COldEarlyClosedCurve& m_curve;
    COldEarlySegmentIndex m_index;
    std::unordered_map<const COldCurveNode*, COldCurveNode*> m_points;
};
