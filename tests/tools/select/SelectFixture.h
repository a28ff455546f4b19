// The selection tool on the tool harness: pieces with numbered border points,
// assistant curves, and helpers that press, move and release in view pixels.
#pragma once

#include "ToolFixture.h"

#include "common/GradedAssistantCurve.h"

#include "model/kinds/GAssistantCurve.h"
#include "tools/select/SelectTool.h"

#include <vector>

class SelectTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Reset();
        ToolTest::TearDown();
    }

    // P1..P6 round a 2000 x 1000 outline, all grading corners.
    CGPattern* Hexagon(CPoint offset = CPoint(0, 0)) {
        return Piece({{0, 0}, {1000, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {0, 1000}}, offset);
    }
    static CGPCurve* Border(CGPattern* piece) { return static_cast<CGPCurve*>(piece->GetPrimitiveAt(0)); }
    // The n-th control point, counted from 1 as P1, P2, ...
    static CGPCtrlPoint* P(CGPattern* piece, int n) { return Border(piece)->GetCtrlPointByIndex(n - 1); }
    CPoint At(const CGDPPoint* point) const {
        const CPoint p = point->GetPos(m_style->GetBaseSizeIndex());
        return point->GetOwnerPattern()->PatternToScreen(p.x, p.y);
    }
    CPoint At(CGPattern* piece, CPoint p) const { return piece->PatternToScreen(p.x, p.y); }

    // An assistant curve on new grading corner nodes at the points.
    CGAssistantCurve* Assistant(CGPattern* piece, std::initializer_list<CPoint> points, bool closed = false) {
        return AddGradedAssistant(piece, points, closed, 3);
    }
    static CGDCtrlPoint* Node(CGAssistantCurve* curve, int n) { return AssistantNode(curve, n); }

    static std::vector<CGDPPoint*> PointsOf(const CSelItemList& items) {
        std::vector<CGDPPoint*> points;
        for (const CSelItem& item : items) points.push_back(item.m_pPoint);
        return points;
    }
    CSelItem ItemOf(CGPattern* piece, int n) const {
        CGPCtrlPoint* cp = P(piece, n);
        return CSelItem{cp->m_pPoint, Border(piece), cp, nullptr, nullptr, m_style->GetBaseSizeIndex()};
    }
    void Click(CPoint at, UINT flags = 0) {
        m_tool.OnMouseMove(flags, at);
        m_tool.OnLButtonDown(flags, at);
        m_tool.OnLButtonUp(flags, at);
    }
    void Drag(CPoint from, CPoint to, UINT flags = 0) {
        m_tool.OnLButtonDown(flags, from);
        m_tool.OnMouseMove(flags | MK_LBUTTON, to);
        m_tool.OnLButtonUp(flags, to);
    }

    CTSelect m_tool;
};
