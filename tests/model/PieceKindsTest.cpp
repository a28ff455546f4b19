// The notch, drill hole, buttonhole, piece text and point mark as far as the
// piece services use them: references, placement values, per-size bookkeeping
// and the cached geometry the readers rebuild.
#include "ModelFixtures.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"

#include <functional>
#include <memory>

namespace {

// Gives each test a fresh style with three sizes and one piece that holds three points on the x
// axis.
class PieceKinds : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g", "g"}, 1);
        m_piece = new CGPattern(m_style);
        m_style->AddPattern(m_piece);
        m_a = AddPiecePoint(m_piece, 0, 0);
        m_b = AddPiecePoint(m_piece, 100, 0);
        m_c = AddPiecePoint(m_piece, 200, 0);
    }
    void TearDown() override { delete m_style; }

public:
    // Public because the factories in the case table reach these through a PieceKinds reference;
    // the test body is a derived class, and C++ would refuse it protected members of a plain base
    // object.
    CGStyle* m_style = nullptr;
    CGPattern* m_piece = nullptr;
    CGDPPoint *m_a = nullptr, *m_b = nullptr, *m_c = nullptr;
};

// Every kind reports, replaces and registers the elements it refers to, and
// leaves alone elements it does not refer to.
TEST_F(PieceKinds, ElementReferences) {
    // The checks below rely on each factory referring to m_a first, to m_b second if at all, and
    // never to m_c, which serves as the outsider and later as the replacement.
    struct Case {
        const char* name;
        std::function<CGPPrimitive*(PieceKinds&)> make;
        int elements;
        bool caches;
    };
    const Case cases[] = {
        {"notch by ratio",
         [](PieceKinds& t) {
             auto* n = new CGNotch(t.m_piece);
             n->SetByUniformPosition(nullptr, t.m_a, t.m_b, 0.5, 1, 0, 0);
             return n;
         },
         2, true},
        {"drill hole on a point", [](PieceKinds& t) { return new CGDrillHole(t.m_piece, t.m_a, CGDrillAttr()); }, 1,
         true},
        {"buttonhole row",
         [](PieceKinds& t) {
             auto* h = new CGButtonHole(t.m_piece);
             CHoleRowParams p;
             p.anchor = t.m_a;
             p.startPoint = t.m_b;
             h->SetParams(p);
             return h;
         },
         2, true},
        {"piece text",
         [](PieceKinds& t) {
             return CGPatternText::CGPatternTextFromParams(t.m_piece, t.m_a, LOGFONT(), "A");
         },
         1, true},
        {"point mark", [](PieceKinds& t) { return CGPointMark::CGPointMarkWithPoint(t.m_piece, t.m_a); }, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test does not add the primitive to the piece, so the unique_ptr owns it and frees it
        // after each case.
        std::unique_ptr<CGPPrimitive> p(c.make(*this));
        CGDPPrimitiveList list;
        p->GetElements(&list);
        EXPECT_EQ(list.GetCount(), c.elements);
        EXPECT_EQ(list.GetHead(), m_a);
        EXPECT_TRUE(p->UsesElement(m_a));
        EXPECT_FALSE(p->UsesElement(m_c));
        EXPECT_FALSE(p->UsesElement(nullptr));
        // Rebuilding size 0 clears its stale flag first; without that, the check after the
        // replacement that changes nothing could not tell "left alone" from "was stale anyway".
        p->Rebuild(0);
        EXPECT_EQ(p->IsBoundsStale(0), c.caches ? 0 : 1);
        p->ReplaceElement(m_c, m_a);
        EXPECT_EQ(p->IsBoundsStale(0), c.caches ? 0 : 1) << "an element it does not use changes nothing";
        EXPECT_TRUE(p->UsesElement(m_a));
        p->ReplaceElement(m_a, m_c);
        EXPECT_TRUE(p->IsBoundsStale(0));
        EXPECT_FALSE(p->UsesElement(m_a));
        EXPECT_TRUE(p->UsesElement(m_c));
        // Marking comes after the replacement, so it must follow the current reference to m_c, not
        // the one given at construction.
        p->MarkElementsUsed();
        EXPECT_TRUE(m_c->IsUsed());
    }
}

TEST_F(PieceKinds, NotchPlacementAndAttributes) {
    CGNotch notch(m_piece);
    auto curve = std::make_unique<CFakeBorder>(m_piece, m_a);
    // Two distances are given for three sizes: 10 and 20 are kept and the third is filled with 0.
    notch.SetByDistance(curve.get(), m_a, {10, 20}, 2, 30, 1);
    CNotchPlacement p;
    notch.GetPlacement(&p);
    EXPECT_EQ(p.mode, NOTCH_BY_DISTANCE);
    EXPECT_EQ(p.curve, curve.get());
    EXPECT_EQ(p.distances, (std::vector<int>{10, 20, 0})) << "one entry per size";
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.oneWay, 1);
    // Point B counts only for placement by ratio.
    notch.SetByPosition(curve.get(), m_a, m_b, {0.25}, 1, 0, 0);
    EXPECT_TRUE(notch.UsesElement(m_b));
    notch.SetByDistance(curve.get(), m_a, {0}, 1, 0, 0);
    EXPECT_FALSE(notch.UsesElement(m_b));

    // A corner notch drops its group and angle whatever the attributes say.
    CNotchAttributes attr;
    attr.type = 2;
    attr.depth = 500;
    attr.angle = 30.0;
    notch.SetNotchAttributes(attr);
    EXPECT_EQ(notch.GetNotchAttributes(), attr);
    // The point given here does not become point B, which placement at a control point leaves
    // null. The attributes are set again afterwards to show that the angle of 30 is dropped in
    // this mode while the depth of 500 survives.
    notch.SetAtCtrlPoint(curve.get(), 1, m_b);
    notch.SetNotchAttributes(attr);
    notch.GetPlacement(&p);
    EXPECT_EQ(p.mode, NOTCH_AT_CTRL_POINT);
    EXPECT_EQ(p.backEdge, 1);
    EXPECT_EQ(p.pointB, nullptr);
    EXPECT_EQ(notch.GetNotchAttributes().angle, 0.0);
    EXPECT_EQ(notch.GetNotchAttributes().depth, 500);

    EXPECT_TRUE(notch.UsesPrimitive(curve.get()));
    // Passing null detaches the notch while the curve still exists. Locals are destroyed in
    // reverse order, so the curve goes before the notch.
    EXPECT_EQ(notch.ReplacePrimitive(curve.get(), nullptr), 1);
    EXPECT_EQ(notch.GetCurve(), nullptr);
}

TEST_F(PieceKinds, PerSizeValuesFollowInsertedAndRemovedSizes) {
    CGNotch notch(m_piece);
    notch.SetByDistance(nullptr, m_a, {10, 20, 30}, 1, 0, 0);
    // A new size copies the value that stood at its index, or the last value when added at the
    // end: inserting at 1 turns 10, 20, 30 into 10, 20, 20, 30, and inserting at 4 appends another
    // 30.
    notch.InsertSize(1);
    notch.InsertSize(4);
    CNotchPlacement p;
    notch.GetPlacement(&p);
    EXPECT_EQ(p.distances, (std::vector<int>{10, 20, 20, 30, 30}));
    notch.RemoveSize(0);
    notch.GetPlacement(&p);
    EXPECT_EQ(p.distances, (std::vector<int>{20, 20, 30, 30}));

    CGDrillHole hole(m_piece);
    CHoleRowParams params;
    params.anchor = m_a;
    params.counts = {1, 2, 3};
    hole.SetParams(params);
    // The counts go from 1, 2, 3 to 1, 2, 3, 3, then to 2, 3, 3 once size 0 is removed. An index
    // past the end, such as 9, reads as 0.
    hole.InsertSize(3);
    EXPECT_EQ(hole.GetCount(3), 3);
    hole.RemoveSize(0);
    EXPECT_EQ(hole.GetCount(0), 2);
    EXPECT_EQ(hole.GetCount(9), 0);
}

// The cached count does not rebuild; reading a hole does.
TEST_F(PieceKinds, HolesOnAPointAreRebuiltOnRead) {
    m_a->SetPos(2, 7, 9);
    CGDrillHole hole(m_piece, m_a, CGDrillAttr{1, 300, 0, 0, 0});
    EXPECT_EQ(hole.GetHoleCount(2), 0);
    CPoint at;
    CGDrillAttr attr;
    EXPECT_EQ(hole.GetHole(2, 0, &at, &attr), 1);
    EXPECT_EQ(at, CPoint(7, 9));
    EXPECT_EQ(attr.m_nRadius, 300);
    EXPECT_EQ(hole.GetHoleCount(2), 1);
    EXPECT_EQ(hole.GetHole(2, 1, &at, &attr), 0);
    // A CRect excludes its right and bottom edges, hence 301 rather than 300: radius 300 at (7, 9)
    // gives -293, -291, 308, 310.
    EXPECT_EQ(hole.GetBounds(2), CRect(7 - 300, 9 - 300, 7 + 301, 9 + 301));

    CGButtonHole button(m_piece);
    button.SetOnPoint(m_a);
    button.SetAttributes(CGButtonHoleAttr(3, 45.0, 1, 2, 3, 4, 5));
    CGButtonHoleAttrList placed;
    EXPECT_EQ(button.GetHoles(2, &placed), 1);
    ASSERT_EQ(placed.GetCount(), 1);
    EXPECT_EQ(placed.GetHead().GetPosition(), CPoint(7, 9));
    EXPECT_EQ(placed.GetHead().m_nType, 3);
    button.SetExtraValue(1);
    EXPECT_EQ(button.GetAttributes().m_dAngle, 45.0);
    EXPECT_EQ(button.GetExtraValue(), 1);
}

TEST_F(PieceKinds, BlankTexts) {
    // Carriage returns and line feeds count as nothing, but a space is text. One size with a
    // character makes the whole text not blank, and an empty list is blank.
    const struct {
        std::vector<std::string> texts;
        int blank;
    } cases[] = {
        {{"", "", ""}, 1},
        {{"\r\n", "\n\n", "\r"}, 1},
        {{"", " ", ""}, 0},
        {{"", "", "\nA\n"}, 0},
        {{}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.size());
        std::unique_ptr<CGPatternText> text(
            CGPatternText::CGPatternTextWithAttributes(m_piece, m_a, c.texts, LOGFONT()));
        EXPECT_EQ(text->IsBlank(), c.blank);
    }
}

}  // namespace
