// Picks over the drafting area: points against lines, the tolerance, hidden
// reference lines, crossings in list order, the nearest design point.
#include "ModelFixtures.h"
#include "model/piece/GBorder.h"
#include "model/elements/GDPRefLine.h"
#include "model/elements/GDPText.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/elements/GLengthRecord.h"
#include "model/pick/StylePick.h"
#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"
#include "geometry/ViewDraw.h"

namespace {

class StylePick : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g"}, 0);
    }
    void TearDown() override { delete m_style; }
    CGDPLine* Line(CPoint a, CPoint b) {
        auto* line = new CGDPLine(m_style, 0, 1);
        m_style->AddCtrlPoint(line);
        CGDCtrlPointList nodes;
        nodes.AddTail(Node(AddGradedPoint(m_style, a.x, 0, a.y), NODE_CORNER));
        nodes.AddTail(Node(AddGradedPoint(m_style, b.x, 0, b.y), NODE_CORNER));
        line->SetNodes(nodes);
        return line;
    }
    CGStyle* m_style = nullptr;
};

TEST_F(StylePick, NearerLineBeatsPointAndToleranceLimitsBoth) {
    CGDPPoint* p = AddGradedPoint(m_style, 0, 0, 50);  // t/2 from (0, 0) with t = 100
    CGDPLine* l = Line(CPoint(-1000, 25), CPoint(1000, 25));  // t/4
    CGDPPrimitive* e = nullptr;
    CPoint at;
    double d = 0;
    ASSERT_TRUE(PickElement(m_style, 0, 0, 100.0, -1, &e, &at, &d));
    EXPECT_EQ(e, l);
    ASSERT_TRUE(PickElement(m_style, 0, 0, 100.0, DP_POINT, &e, &at, &d));
    EXPECT_EQ(e, p);
    EXPECT_FALSE(PickElement(m_style, 5000, 5000, 100.0, -1, &e, &at, &d));
}

TEST_F(StylePick, CrossingsInListOrder) {
    CGDPLine* a = Line(CPoint(-1000, 0), CPoint(1000, 0));
    CGDPLine* b = Line(CPoint(0, -1000), CPoint(0, 1000));
    Line(CPoint(-1000, -1000), CPoint(1000, 1000));
    CGDPLine *first = nullptr, *second = nullptr;
    CPoint at;
    double d = 0;
    ASSERT_TRUE(PickLineCrossing(m_style, 10, 10, 100.0, &first, &second, &at, &d));
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    EXPECT_EQ(at, CPoint(0, 0));
    CGDPLine* other = nullptr;
    ASSERT_TRUE(PickCrossingOnLine(m_style, b, 10, 10, 100.0, &other, &at, &d));
    EXPECT_EQ(other, a);
    EXPECT_FALSE(PickLineCrossing(m_style, 600, -300, 100.0, &first, &second, &at, &d));
}

TEST_F(StylePick, NearestDesignPointAndOutput) {
    CGDPLine* l = Line(CPoint(0, 0), CPoint(1000, 0));
    CGDPPrimitive *e = nullptr, *picked = nullptr;
    double d = 0;
    ASSERT_TRUE(PickDesignPoint(m_style, 990, 5, 50.0, &e, &picked, &d));
    EXPECT_NE(picked, nullptr);
    CRecordingPlotJob job;
    PlotDesign(m_style, &job, CViewTransform(1.0, {0, 0}));
    EXPECT_EQ(job.m_polylines.size(), 1u);
    l->SetVisible(0);
    CRecordingPlotJob none;
    PlotDesign(m_style, &none, CViewTransform(1.0, {0, 0}));
    EXPECT_TRUE(none.m_polylines.empty());
}

TEST_F(StylePick, RepaintKeepsTheLinesScreenCopies) {
    CGDPPoint* end = AddGradedPoint(m_style, 1000, 0, 0);
    auto* line = AddCornerLine(m_style, {AddGradedPoint(m_style, 0, 0, 0), end});
    auto polylines = [](const CRecordingDC& dc) {
        std::string s;
        for (const SDCCall& c : dc.GetCalls())
            if (c.kind == SDCCall::EKind::Polyline) s += c.ToString() + ";";
        return s;
    };
    CRecordingDC first;
    DrawDesign(m_style, &first, CViewTransform(10.0, {0, 0}));
    EXPECT_EQ(m_style->GetViewOrigin(), CPoint(0, 0));
    EXPECT_DOUBLE_EQ(m_style->GetViewScale(), 10.0);
    // Moved behind the line's back (no change mark): a repaint with the same
    // view still shows the screen copy, so it was not transformed again.
    end->SetPos(-1, 2000, 0);
    CRecordingDC second;
    DrawDesign(m_style, &second, CViewTransform(10.0, {0, 0}));
    EXPECT_EQ(polylines(second), polylines(first));
    EXPECT_TRUE(line->IsScreenCacheValid());
    CRecordingDC moved;
    DrawDesign(m_style, &moved, CViewTransform(10.0, {5, 0}));
    EXPECT_NE(polylines(moved), polylines(first));
}

}  // namespace

namespace {

TEST_F(StylePick, SectionBetweenCrossings) {
    CGDPLine* l = Line(CPoint(0, 0), CPoint(1000, 0));
    CPoint foot;
    CPointList section;
    double before = 0, after = 0;
    // Crossed by nothing: the whole line.
    ASSERT_TRUE(GetLineSectionAt(m_style, l, 300, 5, 20.0, &foot, &section, &before, &after));
    EXPECT_EQ(foot, CPoint(300, 0));
    EXPECT_EQ(section.GetCount(), 3);
    EXPECT_DOUBLE_EQ(before, 300.0);
    EXPECT_DOUBLE_EQ(after, 700.0);
    // Crossed at 200 and, twice within 3 units, at 600: one section 200..600.
    Line(CPoint(200, -100), CPoint(200, 100));
    auto* v = new CGDPLine(m_style, 0, 1);
    m_style->AddCtrlPoint(v);
    CGDCtrlPointList nodes;
    for (CPoint p : {CPoint(600, -100), CPoint(600, 100), CPoint(603, -100)})
        nodes.AddTail(Node(AddGradedPoint(m_style, p.x, 0, p.y), NODE_CORNER));
    v->SetNodes(nodes);
    ASSERT_TRUE(GetLineSectionAt(m_style, l, 300, 5, 20.0, &foot, &section, &before, &after));
    EXPECT_EQ(section.GetHead(), CPoint(200, 0));
    EXPECT_EQ(section.GetTail(), CPoint(600, 0));
    EXPECT_DOUBLE_EQ(before, 100.0);
    EXPECT_DOUBLE_EQ(after, 300.0);
    EXPECT_FALSE(GetLineSectionAt(m_style, l, 300, 500, 20.0, &foot, &section, &before, &after));
}

}  // namespace

namespace {

// A text of the drafting area whose box is the square (-r, -r)-(r, r): "xx"
// at height 2r measures 2r wide and high (r = 10 or 20).
CGDPText* SquareText(CGStyle* style, int r, int visible) {
    auto* text = new CGDPText(style, 0, visible);
    LOGFONT font;
    font.lfHeight = 2 * r;
    text->SetTextAttributes(CPoint(-r, -r), "xx", font);
    return text;
}

TEST_F(StylePick, TextsOnlyWhenNothingSharperIsNear) {
    // Texts and a hidden reference line over the point (0, 0); a point at
    // distance 60 and, in some cases, a line at distance 30.
    struct Case {
        const char* name;
        double tol;
        int mask;
        bool hiddenFirstText;
        bool withLine;
        const char* expected;  // "point", "text1", "text2", "ref", "line" or "none"
        double distance;
    };
    const Case cases[] = {
        {"point within tol beats the box", 100.0, -1, false, false, "point", 60.0},
        {"line within tol beats the box", 100.0, -1, false, true, "line", 30.0},
        {"point beyond tol: first text in list order", 50.0, -1, false, false, "text1", 0.0},
        {"hidden text is skipped", 50.0, -1, true, false, "text2", 0.0},
        {"texts masked out: the hidden reference line", 50.0, DP_POINT | DP_REFLINE, false, false, "ref", 0.0},
        {"nothing asked for", 50.0, DP_LINE, false, false, "none", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CGDPPoint* point = AddGradedPoint(m_style, 0, 0, 60);
        CGDPLine* line = c.withLine ? Line(CPoint(-1000, 30), CPoint(1000, 30)) : nullptr;
        CGDPText* text1 = SquareText(m_style, 10, c.hiddenFirstText ? 0 : 1);
        CGDPText* text2 = SquareText(m_style, 20, 1);
        m_style->AddCtrlPoint(text1);
        m_style->AddCtrlPoint(text2);
        auto* ref = new CGDPRefLine(m_style, 0, 0);
        ref->SetAxisLine(CGDPRefLine::REF_HORIZONTAL, 0, 0);
        m_style->AddCtrlPoint(ref);
        // A reference line is hit where the view last showed it.
        const CRect client = g_ViewClientRect;
        g_ViewClientRect = CRect(0, 0, 799, 599);
        CRecordingDC dc;
        ref->Draw(m_style->GetBaseSizeIndex(), &dc, CViewTransform(1.0, {-400, -300}));
        g_ViewClientRect = client;
        CGDPPrimitive* e = nullptr;
        CPoint at(-1, -1);
        double d = -1;
        const int found = PickElement(m_style, 0, 0, c.tol, c.mask, &e, &at, &d);
        const std::string name = std::string(c.expected);
        if (name == "none") {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        CGDPPrimitive* expected = name == "point" ? static_cast<CGDPPrimitive*>(point)
                                  : name == "line" ? static_cast<CGDPPrimitive*>(line)
                                  : name == "text1" ? static_cast<CGDPPrimitive*>(text1)
                                  : name == "text2" ? static_cast<CGDPPrimitive*>(text2)
                                                    : static_cast<CGDPPrimitive*>(ref);
        EXPECT_EQ(e, expected);
        EXPECT_DOUBLE_EQ(d, c.distance);
        if (name.rfind("text", 0) == 0) {
            EXPECT_EQ(at, CPoint(0, 0));
        }
    }
}

}  // namespace

namespace {

// Pieces with a square border whose first corner carries a grade label.
class LabelPick : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g"}, 0);
        m_style->SetViewScale(1.0);
    }
    void TearDown() override { delete m_style; }
    CGPattern* Piece(int shown, CGGradeDataLabel** label) {
        auto* piece = new CGPattern(m_style);
        m_style->AddPattern(piece);
        piece->SetShown(shown);
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        CGPCtrlPoint* first = nullptr;
        for (CPoint p : {CPoint(0, 0), CPoint(5000, 0), CPoint(5000, 5000), CPoint(0, 5000)}) {
            CGPCtrlPoint* c = AddCurvePoint(piece, border, p.x, p.y, 16);
            if (!first) first = c;
        }
        first->m_pPoint->SetPos(1, 100, 0);  // grows along x
        border->SetModified(-1);
        first->m_pGradeLabel = new CGGradeDataLabel(first, CPoint(0, 0));
        *label = first->m_pGradeLabel;
        return piece;
    }
    static void LayOut(CGGradeDataLabel* label) {
        CRecordingPlotJob job;
        label->Plot(&job, CPlacement(), 0, CViewTransform(1.0, CPoint()));
    }
    CGStyle* m_style = nullptr;
};

TEST_F(LabelPick, LaterPieceWinsEqualDistancesHiddenAndShadowPiecesStayOut) {
    CGGradeDataLabel *first = nullptr, *second = nullptr, *hidden = nullptr, *shadowLabel = nullptr;
    CGPattern* a = Piece(1, &first);
    CGPattern* b = Piece(1, &second);
    Piece(0, &hidden);
    CGPattern* shadow = Piece(1, &shadowLabel);
    shadow->SetShadowLink(1, a);
    CGGradeDataLabel* label = nullptr;
    CGPattern* piece = nullptr;
    CGPPrimitive* primitive = nullptr;
    double d = 0;
    // Not laid out yet: nothing to hit, even at the labels' origin.
    EXPECT_FALSE(PickGradeLabel(m_style, 0, 0, 10.0, &label, &piece, &primitive, &d));
    for (CGGradeDataLabel* l : {first, second, hidden, shadowLabel}) LayOut(l);
    // 6 units off the x arrow's shaft of every label.
    ASSERT_TRUE(PickGradeLabel(m_style, 500, 6, 10.0, &label, &piece, &primitive, &d));
    EXPECT_EQ(label, second);
    EXPECT_EQ(piece, b);
    POSITION pos = b->GetFirstInSize(0);
    EXPECT_EQ(primitive, b->GetNextInSize(0, pos));
    EXPECT_DOUBLE_EQ(d, 6.0);
    // Moved across the arrow on the work area, the second piece's label is farther.
    b->SetPlacement(1, CPoint(0, 3), CPoint(), 0.0);
    ASSERT_TRUE(PickGradeLabel(m_style, 500, 6, 10.0, &label, &piece, &primitive, &d));
    EXPECT_EQ(piece, a);
    EXPECT_DOUBLE_EQ(d, 6.0);
    EXPECT_TRUE(PickGradeLabel(m_style, 500, 10, 10.0, &label, &piece, &primitive, &d));  // at the tolerance
    EXPECT_FALSE(PickGradeLabel(m_style, 500, 11, 10.0, &label, &piece, &primitive, &d));
}

}  // namespace

namespace {

// Length records of one straight item under the points (0, 0) and
// (1000, 0): a horizontal dimension at height y over x 0..1000 and the label
// "abcd" (200 x 50 in the style's font) in the box (400, y - 60)-(600, y - 10).
class RecordPick : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g", "g"}, 0);
        m_a = AddGradedPoint(m_style, 0, 0, 0);
        m_b = AddGradedPoint(m_style, 1000, 0, 0);
        LOGFONT font;
        font.lfHeight = 5000;  // 0.5 mm: 50 units
        font.lfWidth = 5000;
        m_style->SetFont(font);
    }
    void TearDown() override { delete m_style; }
    // Without geometry the item's ends coincide: it gives no direction.
    CGLengthRecord* Record(int y, bool withGeometry = true) {
        auto* record = new CGLengthRecord(m_style);
        auto* item = new CGLengthItem(record, 1, m_a, withGeometry ? m_b : m_a);
        item->SetLayout(0.0, -y, 0, -35);
        CGLengthItemList items;
        items.AddTail(item);
        record->SetItems(items);
        record->SetName("abcd");
        m_style->AddLengthRecord(record);
        return record;
    }
    CGStyle* m_style = nullptr;
    CGDPPoint *m_a = nullptr, *m_b = nullptr;
};

TEST_F(RecordPick, LabelsFirstInOrderLinesNearestShownOnly) {
    CGLengthRecord* bare = Record(0, false);  // no geometry made: never hit, not even at the origin
    CGLengthRecord* low = Record(100);
    CGLengthRecord* high = Record(120);
    CGLengthRecord* hidden = Record(110);
    hidden->SetShown(0);
    CGLengthRecord* found = nullptr;
    double d = 0;
    EXPECT_FALSE(FindLengthRecordAt(m_style, 0, 0, &found));
    EXPECT_FALSE(PickLengthRecord(m_style, 0, 0, 5.0, &found, &d));
    // (500, 80) lies in the label boxes of the first two shown records: the first wins.
    ASSERT_TRUE(FindLengthRecordAt(m_style, 500, 80, &found));
    EXPECT_EQ(found, low);
    ASSERT_TRUE(FindLengthRecordAt(m_style, 500, 105, &found));  // only the upper record's box
    EXPECT_EQ(found, high);
    EXPECT_FALSE(FindLengthRecordAt(m_style, 700, 80, &found));
    struct Case {
        int y;
        double tol;
        CGLengthRecord* expected;
        double distance;
    };
    for (const Case& c : {Case{113, 20.0, high, 7.0}, Case{110, 20.0, low, 10.0}, Case{104, 20.0, low, 4.0},
                          Case{140, 10.0, nullptr, 0.0}}) {
        SCOPED_TRACE(c.y);
        found = nullptr;
        const int hit = PickLengthRecord(m_style, 500, c.y, c.tol, &found, &d);
        EXPECT_EQ(hit != 0, c.expected != nullptr);
        EXPECT_EQ(found, c.expected);
        if (hit) {
            EXPECT_DOUBLE_EQ(d, c.distance);
        }
    }
    EXPECT_NE(bare, nullptr);
}

}  // namespace
