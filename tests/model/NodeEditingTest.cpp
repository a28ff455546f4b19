// Node editing: corner toggles with their undo entry, reversal, merging of
// coincident nodes and deleting a line with what rests on it.
#include "ModelFixtures.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/elements/GLengthRecord.h"
#include "model/ModelDocument.h"
#include "model/edit/NodeEditing.h"

namespace {

// The fixture sets its own counting document as the current one, so undo entries can be counted.
// That document has no current style until a test gives it one.
class NodeEditing : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g"}, 0);
        SetModelDocument(&m_doc);
    }
    void TearDown() override {
        // The document is a member of the fixture and dies with it, so the global pointer is
        // cleared first and does not outlive it.
        SetModelDocument(nullptr);
        delete m_style;
    }
    // Both lists are read with the same index, so types must be at least as long as at. The line
    // is left open; tests close it afterwards.
    CGDPLine* MakeLine(const std::vector<CPoint>& at, const std::vector<int>& types) {
        auto* line = new CGDPLine(m_style, 0, 1);
        m_style->AddCtrlPoint(line);
        CGDCtrlPointList nodes;
        for (std::size_t i = 0; i < at.size(); ++i)
            nodes.AddTail(Node(AddGradedPoint(m_style, at[i].x, 0, at[i].y), types[i]));
        line->SetNodes(nodes);
        return line;
    }
    // The node is looked up by its present place, so the same index may give another node after an
    // edit that turns or reverses the list. The index must be below the node count.
    static CGDCtrlPoint* NodeAt(CGDPLine* line, int i) {
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        return nodes.GetAt(nodes.FindIndex(i));
    }
    CGStyle* m_style = nullptr;
    CCountingDocument m_doc;
};

TEST_F(NodeEditing, ToggleCornerOnInnerNodesOnly) {
    CGDPLine* line = MakeLine({CPoint(0, 0), CPoint(1000, 500), CPoint(2000, 0), CPoint(3000, 0)},
                              {NODE_CORNER, NODE_CURVE_NATURAL, NODE_CURVE, NODE_CORNER});
    CGDCtrlPoint* inner = NodeAt(line, 1);
    // The last argument asks for an undo entry. The first toggle pushes one and the second, with
    // 0, pushes none, so the count stays at 1.
    EXPECT_EQ(ToggleNodeCorner(inner, line, 1), 1);
    EXPECT_EQ(inner->m_nType, NODE_CORNER);
    EXPECT_EQ(m_doc.m_nPushed, 1);
    EXPECT_EQ(ToggleNodeCorner(inner, line, 0), 1);
    // The node began as a natural-end curve node but comes back as a plain one: toggling twice
    // does not restore the first type.
    EXPECT_EQ(inner->m_nType, NODE_CURVE);
    EXPECT_EQ(m_doc.m_nPushed, 1);
    EXPECT_EQ(ToggleNodeCorner(NodeAt(line, 0), line, 1), 0);
    EXPECT_EQ(ToggleNodeCorner(NodeAt(line, 3), line, 1), 0);
    EXPECT_EQ(ToggleNodeCorner(nullptr, line, 1), 0);
    // The refused toggles above asked for an undo entry too, yet the count has not moved: a
    // refusal leaves no empty step in the undo list.
    EXPECT_EQ(m_doc.m_nPushed, 1);
    // Beside an arc node nothing toggles.
    CGDPLine* arc = MakeLine({CPoint(0, 0), CPoint(500, 500), CPoint(1000, 0), CPoint(2000, 0)},
                             {NODE_CORNER, NODE_ARC, NODE_CURVE, NODE_CORNER});
    EXPECT_EQ(ToggleNodeCorner(NodeAt(arc, 2), arc, 0), 0);
}

// A closed line of one segment toggles whatever the neighbours are, unless it
// is a circle; the line then starts at its new corner.
TEST_F(NodeEditing, ToggleCornerOnClosedLines) {
    const std::vector<CPoint> square = {CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000), CPoint(0, 1000)};
    CGDPLine* spline = MakeLine(square, {NODE_CURVE, NODE_CURVE, NODE_CURVE, NODE_CURVE});
    spline->SetClosed(1);
    CGDCtrlPoint* n[4];
    // The nodes are fetched before the toggle because it changes their order; afterwards an index
    // would no longer name the same node.
    for (int i = 0; i < 4; ++i) n[i] = NodeAt(spline, i);
    EXPECT_EQ(ToggleNodeCorner(n[2], spline, 0), 1);
    EXPECT_EQ(n[2]->m_nType, NODE_CORNER);
    // The new corner n[2] comes first and the rest follow in their old cyclic order, so the shape
    // is the same and only the start of the line has moved.
    const CGDCtrlPoint* turned[] = {n[2], n[3], n[0], n[1]};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(NodeAt(spline, i), turned[i]) << i;

    CGDPLine* circle = MakeLine(square, {NODE_ARC, NODE_ARC, NODE_ARC, NODE_ARC});
    circle->SetClosed(1);
    EXPECT_EQ(ToggleNodeCorner(NodeAt(circle, 1), circle, 0), 0);
    EXPECT_EQ(NodeAt(circle, 1)->m_nType, NODE_ARC);

    // Several segments: only nodes with no arc node beside them.
    CGDPLine* mixed = MakeLine(square, {NODE_CORNER, NODE_ARC, NODE_CORNER, NODE_CORNER});
    mixed->SetClosed(1);
    // Node 2 has the arc node 1 beside it and is refused. The neighbours of node 3 are node 2 and,
    // across the closing stretch, node 0; both are corners, so it toggles although it is last in
    // the list.
    EXPECT_EQ(ToggleNodeCorner(NodeAt(mixed, 2), mixed, 0), 0);
    EXPECT_EQ(ToggleNodeCorner(NodeAt(mixed, 3), mixed, 0), 1);
    EXPECT_EQ(NodeAt(mixed, 3)->m_nType, NODE_CURVE);
}

TEST_F(NodeEditing, ReverseSwapsTangentsAndDecorationSide) {
    CGDPLine* line = MakeLine({CPoint(0, 0), CPoint(1000, 0)}, {NODE_CORNER, NODE_CORNER});
    CGDPPoint* t = AddGradedPoint(m_style, 200, 0, 200);
    CGDCtrlPoint* first = NodeAt(line, 0);
    // The tangent is a separate style point, not a node. When the direction turns, what led into
    // the node leads out of it, so the pointer must move to the other tangent field and leave the
    // first one null.
    first->m_pStartTangent = t;
    line->SetDecoration(4, 2, 100, 200);
    ReverseDesignLine(line);
    EXPECT_EQ(NodeAt(line, 1), first);
    EXPECT_EQ(first->m_pEndTangent, t);
    EXPECT_EQ(first->m_pStartTangent, nullptr);
    int style = 0, variant = 0, height = 0, step = 0;
    line->GetDecoration(&style, &variant, &height, &step);
    // The decoration was set with variant 2. Reversing the line exchanges its sides, so the
    // variant becomes 4 to keep the decoration where it was drawn.
    EXPECT_EQ(variant, 4);
}

TEST_F(NodeEditing, CoincidentNodesKeepTheStrongerOne) {
    // These nodes live on the stack and are given no points, so the choice rests on type and
    // grading alone. An arc outranks a corner, a corner a curve node, and a curve node with
    // grading a plain one.
    CGDCtrlPoint arc, corner, grading, plain;
    arc.m_nType = NODE_ARC;
    corner.m_nType = NODE_CORNER;
    grading.m_nType = NODE_CURVE;
    grading.m_nGrading = 1;
    plain.m_nType = NODE_CURVE;
    EXPECT_EQ(NodeToDrop(&arc, &corner), &corner);
    // The same pair in the other order gives the same answer, so the result depends on rank and
    // not on which node comes first.
    EXPECT_EQ(NodeToDrop(&corner, &arc), &corner);
    EXPECT_EQ(NodeToDrop(&plain, &corner), &plain);
    EXPECT_EQ(NodeToDrop(&grading, &plain), &plain);
    EXPECT_EQ(NodeToDrop(&plain, &plain), &plain);
}

TEST_F(NodeEditing, MergingCloseNodes) {
    CGDPLine* line = MakeLine({CPoint(0, 0), CPoint(1000, 0), CPoint(1005, 3), CPoint(3000, 0)},
                              {NODE_CORNER, NODE_CURVE, NODE_CORNER, NODE_CORNER});
    CGDPPoint* kept = NodeAt(line, 2)->m_pPoint;
    // The middle nodes are 5 and 3 units apart in x and y, about 5.8 in all, which is below 10.
    // The corner outranks the curve node, so its point stays and the return value is the one node
    // removed.
    EXPECT_EQ(MergeCloseLineNodes(0, line, 10.0), 1);
    EXPECT_EQ(line->GetNodeCount(), 3);
    EXPECT_EQ(NodeAt(line, 1)->m_pPoint, kept);
    // The remaining nodes are well over 10 units apart, so a second run finds nothing and returns
    // 0.
    EXPECT_EQ(MergeCloseLineNodes(0, line, 10.0), 0);
    // A line that shrinks to one node goes.
    MakeLine({CPoint(5000, 0), CPoint(5001, 0)}, {NODE_CORNER, NODE_CORNER});
    const int before = m_style->GetCtrlPointCount();
    // The two nodes are 1 unit apart and still merge with a negative tolerance, so such a value
    // does not switch merging off.
    MergeCloseNodesInStyle(m_style, -1.0);
    EXPECT_LT(m_style->GetCtrlPointCount(), before);
}

// Without a style the merge works on the document's current one.
TEST_F(NodeEditing, MergingWithoutAStyleTidiesTheCurrentStyle) {
    CGDPLine* line = MakeLine({CPoint(0, 0), CPoint(1000, 0), CPoint(1005, 3), CPoint(3000, 0)},
                              {NODE_CORNER, NODE_CURVE, NODE_CORNER, NODE_CORNER});
    MergeCloseNodesInStyle(nullptr, 10.0);
    EXPECT_EQ(line->GetNodeCount(), 4) << "no current style: nothing to tidy";
    m_doc.m_pStyle = m_style;
    MergeCloseNodesInStyle(nullptr, 10.0);
    EXPECT_EQ(line->GetNodeCount(), 3);
}

// Each kind is asked for the line it rests on in its own terms; what rests on
// another line, or on the line in no such role, stays.
TEST_F(NodeEditing, DeletingALineTakesWhatRestsOnIt) {
    // The test builds one primitive for each way of resting on a line, adds them to a piece,
    // deletes the line and compares what is left with the table. Near misses, such as the same
    // kind on another line or on a node's point, show that the reference decides and not the kind.
    auto* piece = new CGPattern(m_style);
    m_style->AddPattern(piece);
    const auto addLine = [piece](int y) {
        auto* line = new CGDPLine(piece, 0, 1);
        piece->AddCtrlPoint(line);
        CGDCtrlPointList nodes;
        nodes.AddTail(Node(AddPiecePoint(piece, 0, y), NODE_CORNER));
        nodes.AddTail(Node(AddPiecePoint(piece, 100, y), NODE_CORNER));
        line->SetNodes(nodes);
        return line;
    };
    CGDPLine* line = addLine(0);
    CGDPLine* other = addLine(500);
    // The anchor of a hole row may be a line or a point. The same helper therefore makes both the
    // rows that must go and the one on a node that must stay.
    const auto row = [](auto* r, CGDPPrimitive* anchor) {
        CHoleRowParams p;
        p.anchor = anchor;
        r->SetParams(p);
        return r;
    };
    struct Case {
        const char* name;
        CGPPrimitive* primitive;
        bool goes;
    };
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    // A dart or pleat of the piece holding the line in one field of its
    // parameters.
    const auto holding = []<class T, class P>(T* item, CGDPLine* P::*field, CGDPLine* l) {
        // P is deduced from the member pointer, so one helper fills the parameter type of any dart
        // or pleat used here. The chosen field is the only one set, which ties the result to that
        // field.
        P params;
        params.*field = l;
        item->SetParams(params);
        return item;
    };
    const auto vDart = [&](CGDPLine* l) { return holding(new CGVDart(piece), &CVDartParams::dartLine, l); };
    const auto taperedDart = [&](CGDPLine* l) {
        return holding(new CGTaperedDart(piece), &CTaperedDartParams::lowerLine, l);
    };
    const auto innerTaperedDart = [&](CGDPLine* l) {
        return holding(new CGInnerTaperedDart(piece), &CInnerTaperedDartParams::secondLine, l);
    };
    const auto knifePleat = [&](CGDPLine* l) { return holding(new CGKnifePleat(piece, 0), &CPleatParams::pleatLine, l); };
    const auto boxPleat = [&](CGDPLine* l) { return holding(new CGBoxPleat(piece, 0), &CPleatParams::pleatLine, l); };
    const auto diamond = [&](CGDPLine* l) {
        return holding(new CGDiamondDart(piece), &CDiamondDartParams::upperLine, l);
    };
    // The seam-line copies share the line with the darts and pleats they
    // belong to: they go with them.
    CGVDart* pairedDart = vDart(line);
    auto* dartCopy = holding(new CGSeamLineVDart(piece), &CVDartParams::dartLine, line);
    // The dart and its copy point at each other, and both hold the line. Deleting one must not
    // leave the other with a dead pointer or remove it twice.
    dartCopy->SetSources(pairedDart, 1);
    pairedDart->SetSeamLinePartner(dartCopy);
    auto* pleatCopy = holding(new CGSeamLineKnifePleat(piece, 0), &CPleatParams::pleatLine, line);
    auto* picture = new CGCraftPicture(piece);
    CGPicturePartList parts;
    CPointList polyline;
    // The picture's polyline covers the same stretch as the line, from (0, 0) to (100, 0), but
    // holds no reference to it. Lying over the line is not resting on it.
    polyline.AddTail(CPoint(0, 0));
    polyline.AddTail(CPoint(100, 0));
    parts.AddTail(new CGPicturePart(picture, PICTURE_POLYLINE, 0, 1, polyline, 0, 0));
    picture->SetParts(parts);
    const Case cases[] = {
        {"assistant curve", new CGAssistantCurve(piece, line), true},
        {"box pleat", boxPleat(line), true},
        {"diamond dart", diamond(line), true},
        {"V dart with a copy", pairedDart, true},
        {"its seam-line copy", dartCopy, true},
        {"seam-line knife pleat", pleatCopy, true},
        {"box pleat on another line", boxPleat(other), false},
        {"buttonhole on a node of the line", new CGButtonHole(piece, nodes.GetHead()->m_pPoint, CGButtonHoleAttr()),
         false},
        {"craft picture over the line", picture, false},
        {"assistant curve on another line", new CGAssistantCurve(piece, other), false},
        {"drill hole along the line", row(new CGDrillHole(piece), line), true},
        {"buttonhole along the line", row(new CGButtonHole(piece), line), true},
        {"drill hole on a node of the line", row(new CGDrillHole(piece), nodes.GetHead()->m_pPoint), false},
        {"V dart", vDart(line), true},
        {"tapered dart", taperedDart(line), true},
        {"inner tapered dart", innerTaperedDart(line), true},
        {"tapered dart on another line", taperedDart(other), false},
        {"knife pleat", knifePleat(line), true},
    };
    for (const Case& c : cases) {
        // AddPrimitive puts the primitive in the piece and AddToSize with -1 places it in the
        // sizes. The table only created the objects, so both calls are needed before the deletion
        // can find them.
        piece->AddPrimitive(c.primitive);
        piece->AddToSize(-1, c.primitive);
    }
    auto* record = new CGLengthRecord(m_style);
    CGLengthItemList items;
    // The last argument makes the item measure along the line. It is the record's only item, so
    // the record has nothing left to measure once the line goes.
    items.AddTail(new CGLengthItem(record, 1, nodes.GetHead()->m_pPoint, nodes.GetTail()->m_pPoint, line));
    record->SetItems(items);
    m_style->AddLengthRecord(record);

    DeleteLineWithDependants(line);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A primitive that went may be a dangling pointer by now. It is passed on just to be
        // looked up by address, and the test must not read through it.
        EXPECT_EQ(piece->FindPrimitive(c.primitive) == nullptr, c.goes);
    }
    // The line is gone although a buttonhole and a drill hole still stand on its first node's
    // point. The local nodes list still names the line's nodes and must not be read from here on.
    EXPECT_EQ(piece->FindCtrlPoint(line), nullptr);
    EXPECT_EQ(m_style->GetFirstLengthRecordPosition(), nullptr);
    DeleteLineWithDependants(nullptr);

    // An inner V dart is not asked for its leg line: it stays, and the line it
    // still uses is only hidden.
    CGDPLine* leg = addLine(900);
    // The dart holds the line in its dartLine field, as the V darts above do, but its kind is not
    // among those removed. Deleting the line outright would leave the dart with a dead pointer,
    // which is why hiding is the expected result.
    auto* inner = new CGInnerVDart(piece);
    CInnerVDartParams params;
    params.dartLine = leg;
    inner->SetParams(params);
    piece->AddPrimitive(inner);
    piece->AddToSize(-1, inner);
    DeleteLineWithDependants(leg);
    EXPECT_TRUE(piece->FindPrimitive(inner));
    ASSERT_TRUE(piece->FindCtrlPoint(leg));
    EXPECT_FALSE(leg->IsVisible());
}

}  // namespace
