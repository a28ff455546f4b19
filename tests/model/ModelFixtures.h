// Small styles and stand-in primitives shared by the model tests: the fakes
// refer to other primitives and design elements the way the real kinds do, so
// the piece's propagation and clean-up can be checked without them.
#pragma once

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// A style with sizes named S0.. in the given groups, base size as given.
inline CGStyle* MakeStyle(const std::vector<std::string>& groups, int base) {
    auto* style = new CGStyle("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (std::size_t i = 0; i < groups.size(); ++i)
        style->InsertSize(static_cast<int>(i), "S" + std::to_string(i), RGB(10 * static_cast<int>(i), 0, 0), 1,
                          groups[i], 0);
    style->SetBaseSize(base);
    return style;
}

// A point of the style at x = x0 + step·size, y = y0.
inline CGDPPoint* AddGradedPoint(CGStyle* style, int x0, int step, int y0) {
    auto* p = new CGDPPoint(style, 0, 1);
    for (int s = 0; s < style->GetSizeCount(); ++s) p->SetPos(s, x0 + step * s, y0);
    style->AddCtrlPoint(p);
    return p;
}

inline CGDCtrlPoint* Node(CGDPPoint* point, int type) {
    auto* n = new CGDCtrlPoint();
    n->m_pPoint = point;
    n->m_nType = type;
    return n;
}

// A style line of corner nodes through the points, in order.
inline CGDPLine* AddCornerLine(CGStyle* style, std::initializer_list<CGDPPoint*> points) {
    auto* line = new CGDPLine(style, 0, 1);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : points) nodes.AddTail(Node(p, NODE_CORNER));
    line->SetNodes(nodes);
    style->AddCtrlPoint(line);
    return line;
}

// A border whose outline in every size is the square through one design point
// of the piece: its polyline follows the point, so size changes show.
class CFakeBorder : public CGPCurve {
public:
    CFakeBorder(CGPattern* piece, CGDPPoint* corner, int kind = PK_BORDER) : CGPCurve(kind, piece), m_pCorner(corner) {}
    void GetPolyline(int size, CPointList* out) override {
        out->RemoveAll();
        const CPoint c = m_pCorner->GetPos(size);
        for (CPoint p : {c, CPoint(c.x + 1000, c.y), CPoint(c.x + 1000, c.y + 1000), CPoint(c.x, c.y + 1000)})
            out->AddTail(p);
    }
    void Rebuild(int size) override {
        CPointList poly;
        GetPolyline(size, &poly);
        CRect rc(poly.GetHead(), CPoint(poly.GetHead().x + 1001, poly.GetHead().y + 1001));
        SetBoundsCache(size, rc);
        ++m_nRebuilds;
    }
    // Placed without rotation: the corner's square moved back by the offset.
    CRect CalcPlacedRect(int size, const CPlacement& placement) override {
        const CPoint offset = placement.Offset();
        const CPoint c = m_pCorner->GetPos(size);
        return CRect(c.x - offset.x, c.y - offset.y, c.x - offset.x + 1001, c.y - offset.y + 1001);
    }
    int UsesElement(const CGDPPrimitive* e) override { return e == m_pCorner; }
    void GetElements(CGDPPrimitiveList* list) override {
        list->RemoveAll();
        list->AddTail(m_pCorner);
    }
    void MarkElementsUsed() override { m_pCorner->SetUsed(1); }
    void RegisterWithElements() override { m_pCorner->AddDependant(this); }
    CGDPPoint* m_pCorner;
    int m_nRebuilds = 0;
};

// An item that sits on another primitive (a notch on a curve, a dart on its
// border, a seam line on its border), with one design point of its own.
class CFakeItem : public CGPPrimitive {
public:
    CFakeItem(int kind, CGPattern* piece, CGPPrimitive* on, CGDPPoint* point = nullptr)
        : CGPPrimitive(kind, piece), m_pOn(on), m_pPoint(point) {}
    int UsesPrimitive(const CGPPrimitive* p) override { return p && p == m_pOn; }
    int ReplacePrimitive(CGPPrimitive* a, CGPPrimitive* b) override {
        if (m_pOn != a) return 0;
        m_pOn = b;
        return 1;
    }
    void OnPrimitiveChanged(int size, CGPPrimitive* changed) override {
        ++m_nNotified;
        if (changed == m_pOn && changed != this) GetPattern()->UpdatePrimitiveInSize(size, this, 0);
    }
    int UsesElement(const CGDPPrimitive* e) override { return e && e == m_pPoint; }
    void MarkElementsUsed() override {
        if (m_pPoint) m_pPoint->SetUsed(1);
    }
    void RegisterWithElements() override {
        if (m_pPoint) m_pPoint->AddDependant(this);
    }
    CGPPrimitive* m_pOn;
    CGDPPoint* m_pPoint;
    int m_nNotified = 0;
};

// A piece point at (x, y) in every size.
inline CGDPPoint* AddPiecePoint(CGPattern* piece, int x, int y, int visible = 0) {
    auto* p = new CGDPPoint(piece, 0, visible);
    p->SetPos(-1, x, y);
    piece->AddCtrlPoint(p);
    return p;
}

// A control point of the given type at the end of the curve, standing on a new
// piece point at (x, y) in every size.
// What a piece's primitive pick answers at a point: the primitive expected
// (none for a miss) and, for a hit, the point and distance it gives.
struct CPickCase {
    const char* name;
    CPoint at;
    int mask;
    CGPPrimitive* expected;
    CPoint point;
    double distance;
};
inline void ExpectPicks(CGPattern* piece, int size, double tol, double slack, std::initializer_list<CPickCase> cases) {
    for (const CPickCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGPPrimitive* hit = nullptr;
        CPoint point;
        double distance = -1.0;
        const int found = piece->PickPrimitive(size, c.at.x, c.at.y, tol, c.mask, &hit, &point, &distance);
        EXPECT_EQ(found != 0, c.expected != nullptr);
        EXPECT_EQ(hit, c.expected);
        if (c.expected) {
            EXPECT_EQ(point, c.point);
            EXPECT_NEAR(distance, c.distance, slack);
        }
    }
}

inline CGPCtrlPoint* AddCurvePoint(CGPattern* piece, CGPCurve* curve, int x, int y, int type) {
    auto* c = new CGPCtrlPoint(curve);
    c->m_nType = type;
    c->m_pPoint = AddPiecePoint(piece, x, y);
    curve->AddCtrlPointTail(c, 0);
    return c;
}

// A document that counts the undo entries pushed; its style is the one the
// test sets (none by default).
class CCountingDocument : public CModelDocument {
public:
    void PushUndo() override { ++m_nPushed; }
    CGStyle* GetStyle() const override { return m_pStyle; }
    int m_nPushed = 0;
    CGStyle* m_pStyle = nullptr;
};

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModelSettings(); }
};
