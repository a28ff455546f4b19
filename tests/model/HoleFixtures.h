// A three-size piece for the hole, buttonhole and picture tests: an open
// straight line along y = 0 from x = 0 to 10000 (8000 in the last size), a
// closed square from (0, 20000) to (10000, 30000) and a graded point.
#pragma once

#include "ModelFixtures.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GDrillHole.h"

#include <memory>
#include <vector>

// Builds a fresh style and piece before each test and turns results into plain point lists that a
// test can compare whole. SetUp creates the points first, because Line takes pointers to existing
// points and makes corner nodes on them. A test then hands its row or picture to Add and reads the
// placed positions back through Holes or Positions, often against AlongX. The fixture itself
// deletes only the style; the piece and element members are plain pointers, to be used only while
// m_style lives.
class HoleTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style.reset(MakeStyle({"g", "g", "g"}, 1));
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
        m_a = AddPiecePoint(m_piece, 0, 0);
        m_b = AddPiecePoint(m_piece, 10000, 0);
        m_b->SetPos(2, 8000, 0);
        m_line = Line({m_a, m_b}, 0);
        m_graded = AddPiecePoint(m_piece, 500, 700);
        // Each size moves by (100, -50): (500, 700), (600, 650), (700, 600).
        for (int s = 0; s < 3; ++s) m_graded->SetPos(s, 500 + 100 * s, 700 - 50 * s);
        // The corners go round in order, so the closing edge runs from (0, 30000) back to (0,
        // 20000) and the outline measures 40000.
        for (CPoint p : {CPoint(0, 20000), CPoint(10000, 20000), CPoint(10000, 30000), CPoint(0, 30000)})
            m_square.push_back(AddPiecePoint(m_piece, p.x, p.y));
        m_closed = Line(m_square, 1);
    }

    CGDPLine* Line(const std::vector<CGDPPoint*>& points, int closed) {
        auto* line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : points) nodes.AddTail(Node(p, NODE_CORNER));
        line->SetNodes(nodes);
        line->SetClosed(closed);
        m_piece->AddCtrlPoint(line);
        return line;
    }
    // Hands back the same pointer in its own type, so a test can create, add and keep a primitive
    // in one expression.
    template <class T>
    T* Add(T* primitive) {
        m_piece->AddPrimitive(primitive);
        return primitive;
    }
    static std::vector<CPoint> Holes(CGDrillHole* hole, int size) {
        std::vector<CPoint> out;
        CPoint p;
        // Stops at the first index GetHole refuses with 0, so a row without holes gives an empty
        // list.
        for (int i = 0; hole->GetHole(size, i, &p, nullptr); ++i) out.push_back(p);
        return out;
    }
    static std::vector<CPoint> Positions(CGButtonHole* button, int size) {
        CGButtonHoleAttrList placed;
        button->GetHoles(size, &placed);
        std::vector<CPoint> out;
        for (const CGButtonHoleAttr& a : placed) out.push_back(a.GetPosition());
        return out;
    }
    // Expected positions on m_line, which has y = 0 in every size: {0, 5000} becomes (0, 0),
    // (5000, 0).
    static std::vector<CPoint> AlongX(std::initializer_list<int> xs) {
        std::vector<CPoint> out;
        for (int x : xs) out.emplace_back(x, 0);
        return out;
    }

    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
    CGDPPoint *m_a = nullptr, *m_b = nullptr, *m_graded = nullptr;
    std::vector<CGDPPoint*> m_square;
    CGDPLine *m_line = nullptr, *m_closed = nullptr;
};
