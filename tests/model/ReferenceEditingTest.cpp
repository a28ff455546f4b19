// Reference editing on a small piece: moving holes, assistant curves, notches
// and length records between lines and onto nodes, the nearest hole and drawn
// notch picks, and the control-point toggles, reversal and merging of curves.
#include "ModelFixtures.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "model/kinds/GButtonHole.h"
#include "model/elements/GDPRefLine.h"
#include "model/kinds/GDrillHole.h"
#include "model/elements/GLengthRecord.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GSeamAllowance.h"
#include "model/edit/NodeEditing.h"
#include "model/edit/ReferenceEditing.h"

#include <memory>

namespace {

// A three-size style (base size 1) with one piece holding two open design
// lines: the old line along y = 0 and the new line along y = 1000, nodes every
// 1000 units from x = 0 to 3000; the new line's nodes grade by 100 a size.
class ReferenceEditing : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style.reset(MakeStyle({"g", "g", "g"}, 1));
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
        m_old = AddLine(0, 0);
        m_new = AddLine(1000, 100);
        SetModelDocument(&m_doc);
    }
    void TearDown() override { SetModelDocument(nullptr); }

    CGDPLine* AddLine(int y, int grade) {
        auto* line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        for (int x = 0; x <= 3000; x += 1000) {
            CGDPPoint* p = AddPiecePoint(m_piece, x, y);
            for (int s = 0; s < 3; ++s) p->SetPos(s, x + grade * s * (x / 1000), y);
            nodes.AddTail(Node(p, NODE_CORNER));
        }
        line->SetNodes(nodes);
        m_piece->AddCtrlPoint(line);
        return line;
    }
    static CGDPPoint* NodePoint(CGDPLine* line, int i) {
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        return nodes.GetAt(nodes.FindIndex(i))->m_pPoint;
    }
    // A row on the old line from its node i to its node j.
    template <class T>
    T* Row(int i, int j) {
        auto* row = new T(m_piece);
        CHoleRowParams p;
        p.anchor = m_old;
        p.startPoint = NodePoint(m_old, i);
        p.endPoint = j < 0 ? nullptr : NodePoint(m_old, j);
        row->SetParams(p);
        m_piece->AddPrimitive(row);
        return row;
    }
    // The row's holes at the given distances along the old line from its
    // node, in every size (spacing mode: the first distance, then the gaps).
    void PlaceAt(CGHoleRow* row, const std::vector<int>& along, int fromNode = 0, int direction = 1) {
        CHoleRowParams p;
        row->GetParams(&p);
        p.mode = HOLES_BY_SPACING;
        p.direction = direction;
        p.startPoint = NodePoint(m_old, fromNode);
        std::vector<int> gaps;
        for (std::size_t i = 1; i < along.size(); ++i) gaps.push_back(along[i] - along[i - 1]);
        p.counts.assign(3, static_cast<int>(along.size()));
        p.firstDistances.assign(3, along.empty() ? 0 : along.front());
        p.gaps.assign(3, gaps);
        row->SetParams(p);
    }
    // A border through the given points, all of one type.
    CGBorder* Border(const std::vector<CPoint>& at, int type) {
        auto* border = new CGBorder(m_piece);
        m_piece->AddPrimitive(border);
        m_piece->AddToSize(-1, border);
        for (CPoint p : at) AddCurvePoint(m_piece, border, p.x, p.y, type);
        border->SetModified(-1);
        return border;
    }
    static CGPCtrlPoint* CtrlPointAt(const CGPCurve* curve, int i) { return curve->GetCtrlPointByIndex(i); }

    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
    CGDPLine* m_old = nullptr;
    CGDPLine* m_new = nullptr;
    CCountingDocument m_doc;
};

// A row moved to another line snaps its start and end point to the nearest
// nodes of the new line in the base size (where the new line's nodes lie at
// x = 0, 1100, 2200 and 3300).
TEST_F(ReferenceEditing, RowsMoveToTheNewLineAndSnapOntoItsNodes) {
    struct Case {
        const char* name;
        CGHoleRow* row;
    } cases[] = {
        {"drill hole", Row<CGDrillHole>(2, 3)},
        {"buttonhole", Row<CGButtonHole>(2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplacePrimitiveLine(c.row, m_old, m_new);
        EXPECT_EQ(c.row->GetAnchor(), m_new);
        EXPECT_EQ(c.row->GetStartPoint(), NodePoint(m_new, 2));
        EXPECT_EQ(c.row->GetEndPoint(), NodePoint(m_new, 3));
        EXPECT_FALSE(c.row->UsesElement(m_old));
    }
    // An absent end point stays absent; a start point on the line stays.
    auto* spaced = Row<CGDrillHole>(1, -1);
    ReplacePrimitiveLine(spaced, m_old, m_new);
    EXPECT_EQ(spaced->GetStartPoint(), NodePoint(m_new, 1));
    EXPECT_EQ(spaced->GetEndPoint(), nullptr);
    spaced->SetParams([&] {
        CHoleRowParams p;
        spaced->GetParams(&p);
        p.startPoint = NodePoint(m_new, 3);
        return p;
    }());
    SnapDrillRefsToNodes(spaced);
    EXPECT_EQ(spaced->GetStartPoint(), NodePoint(m_new, 3));
}

TEST_F(ReferenceEditing, OnlyWhatRestsOnTheOldLineMoves) {
    auto* elsewhere = Row<CGDrillHole>(0, 1);
    CHoleRowParams p;
    elsewhere->GetParams(&p);
    p.anchor = NodePoint(m_old, 0);
    elsewhere->SetParams(p);
    ReplacePrimitiveLine(elsewhere, m_old, m_new);
    EXPECT_EQ(elsewhere->GetAnchor(), NodePoint(m_old, 0));

    auto* curve = new CGAssistantCurve(m_piece, m_old);
    m_piece->AddPrimitive(curve);
    ReplacePrimitiveLine(curve, m_old, NodePoint(m_new, 0));
    EXPECT_EQ(curve->GetLine(), m_old) << "an assistant curve wraps lines only";
    ReplacePrimitiveLine(curve, m_old, m_new);
    EXPECT_EQ(curve->GetLine(), m_new);

    // Notches keep their references when a line is replaced; missing
    // arguments change nothing.
    CGNotch notch(m_piece);
    notch.SetByUniformDistance(nullptr, NodePoint(m_old, 0), 10, 1, 0, 0);
    ReplacePrimitiveLine(&notch, NodePoint(m_old, 0), NodePoint(m_new, 0));
    EXPECT_TRUE(notch.UsesElement(NodePoint(m_old, 0)));
    ReplacePrimitiveLine(nullptr, m_old, m_new);
    ReplacePrimitiveLine(curve, m_new, nullptr);
    EXPECT_EQ(curve->GetLine(), m_new);
}

// Each placement mode is placed again with its own values; only placement by
// ratio moves its second reference.
TEST_F(ReferenceEditing, NotchReferencesSnapToTheCurvesControlPoints) {
    CGBorder* border = Border({CPoint(0, 5000), CPoint(1000, 5000), CPoint(1000, 6000), CPoint(0, 6000)}, CPT_CORNER);
    CGDPPoint* nearFirst = AddPiecePoint(m_piece, 10, 5010);
    CGDPPoint* nearThird = AddPiecePoint(m_piece, 990, 5990);
    CGDPPoint* first = CtrlPointAt(border, 0)->m_pPoint;
    CGDPPoint* third = CtrlPointAt(border, 2)->m_pPoint;
    struct Case {
        const char* name;
        int mode;
        CGDPPoint* expectedB;
    } cases[] = {
        {"by distance", NOTCH_BY_DISTANCE, nullptr},
        {"by ratio", NOTCH_BY_RATIO, third},
        {"at a control point", NOTCH_AT_CTRL_POINT, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGNotch notch(m_piece);
        if (c.mode == NOTCH_BY_DISTANCE) notch.SetByDistance(border, nearFirst, {5, 6, 7}, 2, 40, 1);
        if (c.mode == NOTCH_BY_RATIO) notch.SetByPosition(border, nearFirst, nearThird, {0.1, 0.2, 0.3}, 2, 40, 1);
        if (c.mode == NOTCH_AT_CTRL_POINT) notch.SetAtCtrlPoint(border, 1, nearFirst);
        CNotchPlacement before, after;
        notch.GetPlacement(&before);
        SnapNotchRefsToCtrlPoints(&notch);
        notch.GetPlacement(&after);
        EXPECT_EQ(after.pointA, first);
        EXPECT_EQ(after.pointB, c.expectedB);
        EXPECT_EQ(after.mode, c.mode);
        EXPECT_EQ(after.distances, before.distances);
        EXPECT_EQ(after.ratios, before.ratios);
        EXPECT_EQ(after.count, before.count);
        EXPECT_EQ(after.spacing, before.spacing);
        EXPECT_EQ(after.backEdge, before.backEdge);
    }
    CGNotch loose(m_piece);
    loose.SetByUniformDistance(nullptr, nearFirst, 0, 1, 0, 0);
    SnapNotchRefsToCtrlPoints(&loose);
    SnapNotchRefsToCtrlPoints(nullptr);
    EXPECT_TRUE(loose.UsesElement(nearFirst)) << "a notch without a curve stays";
}

TEST_F(ReferenceEditing, LengthItemsFollowTheirLine) {
    CGDPPoint* off = AddPiecePoint(m_piece, 1900, 40);
    auto* record = new CGLengthRecord(m_style.get());
    CGLengthItemList items;
    auto* along = new CGLengthItem(record, 1, NodePoint(m_old, 0), off, m_old);
    auto* straight = new CGLengthItem(record, 1, NodePoint(m_old, 0), off);
    CGBorder* border = Border({CPoint(0, 5000), CPoint(1000, 5000), CPoint(1000, 6000)}, CPT_CORNER);
    auto* onCurve = new CGLengthItem(record, -1, off, AddPiecePoint(m_piece, 1010, 6020), border);
    items.AddTail(along);
    items.AddTail(straight);
    items.AddTail(onCurve);
    // An item with one end only measures nothing: its end is not moved.
    auto* oneEnded = new CGLengthItem(record, 1, off, nullptr, m_old);
    items.AddTail(oneEnded);
    record->SetItems(items);
    m_style->AddLengthRecord(record);

    ReplaceLengthItemLine(record, m_old, m_new);
    EXPECT_EQ(oneEnded->GetStart(), off);
    EXPECT_EQ(oneEnded->GetEnd(), nullptr);
    EXPECT_EQ(along->GetLine(), m_new);
    EXPECT_EQ(along->GetStart(), NodePoint(m_new, 0));
    EXPECT_EQ(along->GetEnd(), NodePoint(m_new, 2));
    EXPECT_EQ(straight->GetEnd(), off) << "a straight item has no line to snap to";
    EXPECT_EQ(onCurve->GetStart(), CtrlPointAt(border, 1)->m_pPoint);
    EXPECT_EQ(onCurve->GetEnd(), CtrlPointAt(border, 2)->m_pPoint);

    // Nothing on the old line any more: nothing changes.
    along->SetEnds(off, off);
    ReplaceLengthItemLine(record, m_old, m_new);
    EXPECT_EQ(along->GetStart(), off);
    ReplaceLengthItemLine(nullptr, m_old, m_new);
}

TEST_F(ReferenceEditing, NearestHoleAndButtonhole) {
    auto* hole = Row<CGDrillHole>(0, 3);
    PlaceAt(hole, {0, 1000, 2000, 3000});
    auto* button = Row<CGButtonHole>(0, 3);
    PlaceAt(button, {0, 1000, 2000, 3000});
    struct Case {
        int x, y, expected;
    } cases[] = {{10, 500, 0}, {1400, -30, 1}, {1500, 0, 1}, {2600, 0, 3}, {9000, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        int index = 7;
        // Ties keep the earlier hole.
        EXPECT_EQ(NearestDrillHoleIndex(0, c.x, c.y, hole, &index), 1);
        EXPECT_EQ(index, c.expected);
        index = 7;
        EXPECT_EQ(NearestButtonholeIndex(0, c.x, c.y, button, &index), 1);
        EXPECT_EQ(index, c.expected);
    }
    // A size marked changed is placed again before it is searched: the row
    // now runs backwards from the last node.
    PlaceAt(hole, {0, 3000}, 3, 0);
    int index = -5;
    EXPECT_EQ(NearestDrillHoleIndex(0, 0, 0, hole, &index), 1);
    EXPECT_EQ(index, 1);

    // No hole on the line: the drill hole answers 0, the buttonhole -1.
    PlaceAt(hole, {});
    PlaceAt(button, {});
    EXPECT_EQ(NearestDrillHoleIndex(0, 0, 0, hole, &index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(NearestButtonholeIndex(0, 0, 0, button, &index), 1);
    EXPECT_EQ(index, -1);
}

TEST_F(ReferenceEditing, NearestHoleByAnchorKind) {
    CGDrillHole onPoint(m_piece, NodePoint(m_old, 1), CGDrillAttr());
    int index = -1;
    EXPECT_EQ(NearestDrillHoleIndex(1, 5000, 5000, &onPoint, &index), 1);
    EXPECT_EQ(index, 0);
    CGButtonHole button(m_piece);
    button.SetOnPoint(NodePoint(m_old, 1));
    EXPECT_EQ(NearestButtonholeIndex(1, 5000, 5000, &button, &index), 1);
    EXPECT_EQ(index, 0);

    auto* ref = new CGDPRefLine(m_style.get(), 0, 1);
    m_style->AddCtrlPoint(ref);
    CHoleRowParams p;
    p.anchor = ref;
    onPoint.SetParams(p);
    EXPECT_EQ(NearestDrillHoleIndex(1, 0, 0, &onPoint, &index), 0);
    EXPECT_EQ(index, -1);
    CGDrillHole empty(m_piece);
    EXPECT_EQ(NearestDrillHoleIndex(1, 0, 0, &empty, &index), 0);
    EXPECT_EQ(NearestDrillHoleIndex(1, 0, 0, nullptr, &index), 0);
    EXPECT_EQ(NearestButtonholeIndex(1, 0, 0, nullptr, &index), 0);
}

TEST_F(ReferenceEditing, PickingADrawnNotch) {
    CGBorder* border = Border({CPoint(0, 5000), CPoint(1000, 5000), CPoint(1000, 6000), CPoint(0, 6000)}, CPT_CORNER);
    CGNotch notch(m_piece, border, CtrlPointAt(border, 0)->m_pPoint, 500, 1, 0);
    CNotchAttributes attr;
    attr.type = NOTCH_I;
    attr.depth = 100;
    attr.width = 40;
    notch.SetNotchAttributes(attr);
    int index = -1;
    CGNotchGeometry picked;
    // A single notch is the answer wherever the point is.
    EXPECT_EQ(PickNotchGeometry(0, 9000, 9000, &notch, &index, &picked), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(picked, CGNotchGeometry(500, 5000, 500, 5100, 480, 5000, 520, 5000, 520, 5100, 480, 5100));
    // A one-way group at 500, 530 and 560 units: of overlapping extents (40
    // wide) the last one holding the point wins.
    notch.SetByUniformDistance(border, CtrlPointAt(border, 0)->m_pPoint, 500, 3, 30, 1);
    EXPECT_EQ(PickNotchGeometry(0, 515, 5050, &notch, &index, &picked), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(picked.m_Base, CPoint(530, 5000));
    EXPECT_EQ(PickNotchGeometry(0, 580, 5100, &notch, &index, &picked), 1) << "the extent takes its far edge in";
    EXPECT_EQ(index, 2);
    // Outside every notch the outputs stay.
    EXPECT_EQ(PickNotchGeometry(0, 700, 5050, &notch, &index, &picked), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(picked.m_Base, CPoint(560, 5000));
    EXPECT_EQ(PickNotchGeometry(0, 0, 0, nullptr, &index, &picked), 0);
}

TEST_F(ReferenceEditing, CoincidentControlPointsKeepTheStrongerOne) {
    const auto point = [](int type, int grading, int flag, bool seam) {
        auto p = std::make_unique<CGPCtrlPoint>();
        p->m_nType = type;
        p->m_bGrading = grading;
        p->m_nFlagA = flag;
        if (seam) p->m_pSeam = new CGSeamAllowance();
        return p;
    };
    struct Case {
        const char* name;
        std::unique_ptr<CGPCtrlPoint> a, b;
        bool dropA;
    };
    Case cases[] = {
        {"seam record kept over an arc point", point(CPT_ARC, 0, 0, false), point(CPT_CURVE, 0, 0, true), true},
        {"opening point kept", point(CPT_CURVE, 1, 0, false), point(CPT_OPENING_SECOND, 0, 0, false), true},
        {"arc point kept", point(CPT_ARC, 0, 0, false), point(CPT_STRAIGHT, 1, 1, false), false},
        {"made point given up", point(CPT_STRAIGHT, 1, 1, false), point(CPT_CURVE, 0, 0, false), true},
        {"grading point kept", point(CPT_CURVE, 0, 1, false), point(CPT_CURVE, 1, 1, false), true},
        {"type 16 kept", point(CPT_CORNER, 0, 1, false), point(CPT_STRAIGHT, 0, 1, false), false},
        {"straight point kept", point(CPT_CURVE, 0, 1, false), point(CPT_STRAIGHT, 0, 1, false), true},
        {"otherwise the first goes", point(CPT_CURVE, 0, 1, false), point(CPT_CURVE, 0, 1, false), true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CtrlPointToDrop(c.a.get(), c.b.get()), c.dropA ? c.a.get() : c.b.get());
    }
}

TEST_F(ReferenceEditing, ControlPointToggles) {
    // Straight points and curve points make a curve of several segments.
    CGBorder* border = Border({CPoint(0, 0), CPoint(1000, 0), CPoint(2000, 500), CPoint(1000, 1000), CPoint(0, 1000)},
                              CPT_CORNER);
    CGPCtrlPoint* p1 = CtrlPointAt(border, 1);
    p1->m_nType = CPT_STRAIGHT;
    CtrlPointAt(border, 2)->m_nType = CPT_CURVE;
    p1->m_pStartTangent = AddPiecePoint(m_piece, 1, 1);
    EXPECT_EQ(ToggleCtrlPointCorner(p1, 1), 1);
    EXPECT_EQ(p1->m_nType, CPT_CURVE);
    EXPECT_EQ(p1->m_pStartTangent, nullptr);
    EXPECT_EQ(m_doc.m_nPushed, 1);
    EXPECT_EQ(ToggleCtrlPointCorner(p1, 0), 1);
    EXPECT_EQ(p1->m_nType, CPT_STRAIGHT);
    EXPECT_EQ(m_doc.m_nPushed, 1);
    CGPCtrlPoint* p0 = CtrlPointAt(border, 0);
    EXPECT_EQ(ToggleCtrlPointCorner(p0, 0), 1) << "type 16 becomes a curve point";
    EXPECT_EQ(p0->m_nType, CPT_CURVE);
    for (int type : {CPT_OPENING_FIRST, CPT_OPENING_SECOND}) {
        p0->m_nType = type;
        EXPECT_EQ(ToggleCtrlPointCorner(p0, 1), 0);
        EXPECT_EQ(p0->m_nType, type);
    }
    // Beside an arc point nothing toggles; the neighbours wrap round.
    CtrlPointAt(border, 4)->m_nType = CPT_ARC;
    p0->m_nType = CPT_STRAIGHT;
    CCtrlPointList list;
    border->CopyCtrlPoints(&list);
    EXPECT_EQ(HasArcNeighbourCtrlPoint(p0, list), 1);
    EXPECT_EQ(HasArcNeighbourCtrlPoint(p1, list), 0);
    EXPECT_EQ(ToggleCtrlPointCorner(p0, 1), 0);
    EXPECT_EQ(m_doc.m_nPushed, 1);
    EXPECT_EQ(ToggleCtrlPointCorner(nullptr, 1), 0);
}

TEST_F(ReferenceEditing, ReversedCurveSwapsTangents) {
    CGBorder* border = Border({CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000)}, CPT_CORNER);
    CGPCtrlPoint* first = CtrlPointAt(border, 0);
    CGDPPoint* t = AddPiecePoint(m_piece, 5, 5);
    first->m_pStartTangent = t;
    ReverseCurve(border);
    EXPECT_EQ(CtrlPointAt(border, 2), first);
    EXPECT_EQ(first->m_pEndTangent, t);
    EXPECT_EQ(first->m_pStartTangent, nullptr);
    EXPECT_EQ(border->GetCtrlPointCount(), 3);
    ReverseCurve(nullptr);
}

// Merging hands the dropped point's references to the kept one, and the
// piece-wide merge reaches the borders too.
TEST_F(ReferenceEditing, MergingCloseControlPoints) {
    CGBorder* border = Border({CPoint(0, 0), CPoint(1000, 0), CPoint(1003, 4), CPoint(1000, 1000)}, CPT_STRAIGHT);
    CtrlPointAt(border, 1)->m_nType = CPT_CURVE;
    CGDPPoint* dropped = CtrlPointAt(border, 1)->m_pPoint;
    CGDPPoint* kept = CtrlPointAt(border, 2)->m_pPoint;
    auto* notch = new CGNotch(m_piece);
    notch->SetByUniformDistance(border, dropped, 0, 1, 0, 0);
    m_piece->AddPrimitive(notch);
    EXPECT_EQ(MergeCloseCurvePoints(1, border, 3.0), 0) << "5 units apart";
    EXPECT_EQ(MergeCloseCurvePoints(1, border, 6.0), 1);
    EXPECT_EQ(border->GetCtrlPointCount(), 3);
    EXPECT_EQ(CtrlPointAt(border, 1)->m_pPoint, kept);
    // The notch on the merged point stays, now on the kept point.
    ASSERT_TRUE(m_piece->FindPrimitive(notch));
    EXPECT_TRUE(notch->UsesElement(kept));
    EXPECT_EQ(MergeCloseCurvePoints(1, nullptr, 6.0), 0);

    CGBorder* second = Border({CPoint(0, 3000), CPoint(5, 3000), CPoint(1000, 3000)}, CPT_STRAIGHT);
    MergeCloseNodesInPattern(m_piece, 10.0);
    EXPECT_EQ(second->GetCtrlPointCount(), 2);
}

}  // namespace
