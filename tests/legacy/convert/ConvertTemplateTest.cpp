// Templates written field by field, converted into a style of their sizes:
// measurement rows, the placement rule, the drafting's points, lines, curves
// and texts, a style with more sizes than the template and a value beyond a
// design file's range.
#include "legacy/convert/ConvertHost.h"
#include "legacy/convert/ElementPositions.h"
#include "legacy/convert/StyleConverter.h"

#include "template/TksWriter.h"
#include "template/TplFixtures.h"

#include "geometry/Palette.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GMeasure.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes small templates into memory, converts them and compares the resulting design elements by
// position, node and pointer. All tests but the last go through Convert, which resets the
// defaults, reads the CTksFile bytes back as a template, prepares a style or takes the caller's,
// runs the converter and lists the style's elements. PositionsOf and NodesOf then turn points and
// lines into plain values that compare with one EXPECT_EQ. Tests pick elements by index, so they
// rely on points coming before lines and texts. The host here only counts requests and draws
// nothing; the last test works on the look-up table alone.
class CCountingHost : public CConvertHost {
public:
    void RedrawBars() override { ++bars; }
    void FitStyleToView(CGStyle* style) override { fitted = style; }
    void RepaintView() override { ++views; }
    void RepaintPieceList() override { ++lists; }
    int bars = 0, views = 0, lists = 0;
    CGStyle* fitted = nullptr;
};

// Keeps the style alive together with the plain pointers in `elements`, which are not owned here.
// When the caller passes its own style, `style` stays null and that style has to outlive the use
// of `elements`.
struct CConverted {
    std::unique_ptr<CTplStyle> tpl;
    std::unique_ptr<CGStyle> style;
    int result = 0;
    std::vector<CGDPPrimitive*> elements;

    // Keeps the style's order, so the index of a point follows the order in which the conversion
    // added it. Helper points made for circles and arcs are included too, so the count can exceed
    // the template's own points.
    std::vector<CGDPPoint*> Points() const {
        std::vector<CGDPPoint*> out;
        for (CGDPPrimitive* e : elements)
            if (auto* p = dynamic_cast<CGDPPoint*>(e)) out.push_back(p);
        return out;
    }
    std::vector<CGDPLine*> Lines() const {
        std::vector<CGDPLine*> out;
        for (CGDPPrimitive* e : elements)
            if (auto* l = dynamic_cast<CGDPLine*>(e)) out.push_back(l);
        return out;
    }
};

// The style the open path makes: 100 units per millimetre, the template's
// sizes (or `styleSizes` of them, the extra ones named X<i>), then the
// conversion at `offset`.
CConverted Convert(const CTksFile& f, CPoint offset = {0, 0}, int styleSizes = -1, CGStyle* into = nullptr,
                   CCountingHost* host = nullptr) {
    SetDefaultSettings();
    SetTemplateDefaults();
    CConverted c;
    c.tpl = ReadTks(f.Bytes());
    // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function that
    // returns a value. After a failed read the caller gets result 0 and no elements, which its own
    // ASSERT then stops on.
    EXPECT_TRUE(c.tpl);
    if (!c.tpl) return c;
    // A caller's style is used as it stands: its sizes must already be there, and `styleSizes` is
    // ignored.
    if (!into) {
        c.style = std::make_unique<CGStyle>("", "", "", "", "", CGStyle::kCurrentVersion, 100);
        const int n = styleSizes < 0 ? c.tpl->GetSizeCount() : styleSizes;
        for (int i = 0; i < n; ++i) {
            // With three template sizes and styleSizes = 5, indexes 0 to 2 take the template's
            // names and the rest become X3 and X4.
            const std::string name = i < c.tpl->GetSizeCount() ? c.tpl->GetSizeAt(i)->GetName() : "X" + std::to_string(i);
            c.style->InsertSize(i, name, 0, 1, "M", i == 1 ? 1 : 0);
        }
        c.style->SetBaseSize(1);
        into = c.style.get();
    }
    // The host may be null, as it is in the tests that don't count requests.
    CStyleConverter converter(into, host);
    c.result = converter.ConvertTemplate(c.tpl.get(), offset.x, offset.y, 0);
    // Runs after the conversion and lists whatever the style then holds, so elements already in a
    // caller's style would appear as well.
    for (POSITION pos = into->GetFirstCtrlPointPosition(); pos;) c.elements.push_back(into->GetNextCtrlPoint(pos));
    return c;
}

std::vector<CPoint> PositionsOf(const CGDPPoint* p) {
    std::vector<CPoint> out;
    for (int i = 0; i < p->GetPosCount(); ++i) out.push_back(p->GetPos(i));
    return out;
}

// Compares the design point by address, not by place: a node on a copy of the point at the same
// position counts as different. `shown` holds the node's m_nGrading.
struct CNodeSeen {
    int type;
    CGDPPoint* point;
    int shown;
    bool operator==(const CNodeSeen&) const = default;
};

// Lists the stored nodes without merging repeats, so a closed curve that ends on a copy of its
// first node shows that point twice.
std::vector<CNodeSeen> NodesOf(const CGDPLine* line) {
    std::vector<CNodeSeen> out;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* n = line->GetNextNode(pos);
        out.push_back({n->m_nType, n->m_pPoint, n->m_nGrading});
    }
    return out;
}

// Scale 10 against the style's 100 units per millimetre gives a factor of 10. A test may still
// change `scale` afterwards, because the bytes are taken only inside Convert.
CTksFile Graded() {
    CTksFile f;
    f.mode = 2;
    f.scale = 10;
    return f;
}

TEST(ConvertTemplate, MeasurementRowsScaledAndExistingRowsKept) {
    CTksFile f = Graded();
    f.measures = {{"Waist", {240, 250, 260}}, {"Hip", {1, 2, 3}}};
    auto style = std::make_unique<CGStyle>("", "", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 3; ++i) style->InsertSize(i, "S" + std::to_string(i), 0, 1, "M", i == 1);
    // Added before the conversion, so the template's "Hip" row meets a name already in use. Had it
    // been copied, the values would read 10, 20, 30 instead of 7000 to 7002.
    CGMeasure* hip = style->AddMeasure("Hip");
    for (int i = 0; i < 3; ++i) hip->SetValue(i, 7000 + i);
    CCountingHost host;
    const CConverted c = Convert(f, {0, 0}, -1, style.get(), &host);
    ASSERT_EQ(c.result, 1);
    // Two rows, not three: "Waist" is added and "Hip" is not doubled.
    ASSERT_EQ(style->GetMeasureCount(), 2);
    int at = -1;
    const CGMeasure* waist = style->FindMeasure("Waist", &at);
    ASSERT_TRUE(waist);
    EXPECT_EQ((std::vector<int>{waist->GetValue(0), waist->GetValue(1), waist->GetValue(2)}),
              (std::vector<int>{2400, 2500, 2600}));
    EXPECT_EQ((std::vector<int>{hip->GetValue(0), hip->GetValue(1), hip->GetValue(2)}),
              (std::vector<int>{7000, 7001, 7002}));
    // The frame is asked once for each: bars, the fit of this style, the view.
    EXPECT_EQ(host.bars, 1);
    EXPECT_EQ(host.fitted, style.get());
    EXPECT_EQ(host.views, 1);
    // This template has no pieces, and no repaint of the piece list is expected.
    EXPECT_EQ(host.lists, 0);
}

TEST(ConvertTemplate, PointsArePlacedInEverySizeByScaleThenOffset) {
    struct Case {
        const char* what;
        int scale;
        CPoint offset;
        std::vector<std::pair<int, int>> perSize;
        std::vector<CPoint> expected;
    };
    // The offset is in style units and is added after scaling: 12 * 10 + 5 = 125 and -7 * 10 + 5 =
    // -65. Adding it first would give 170 and -20. In the last case the factor is 100 / 40 = 2.5,
    // so 1 becomes 2.5 and rounds to 3, -1 rounds to -3, and 3 becomes 7.5 and rounds to 8.
    const Case cases[] = {
        {"scale 10, offset (5, 5)", 10, {5, 5}, {{12, -7}, {12, -7}, {12, -7}}, {{125, -65}, {125, -65}, {125, -65}}},
        {"the underlay's anchor under the click", 10, {4000, 5000}, {{100, 0}, {100, 0}, {100, 0}},
         {{5000, 5000}, {5000, 5000}, {5000, 5000}}},
        {"graded", 10, {0, 0}, {{0, 50}, {0, 0}, {0, -50}}, {{0, 500}, {0, 0}, {0, -500}}},
        {"halves away from zero", 40, {0, 0}, {{1, -1}, {3, -3}, {2, 2}}, {{3, -3}, {8, -8}, {5, 5}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CTksFile f = Graded();
        f.scale = k.scale;
        // The plain coordinates repeat the entry for index 1, the base size, so they agree with
        // the list per size.
        f.FreePoint(k.perSize[1].first, k.perSize[1].second, 1, 5, k.perSize);
        const CConverted c = Convert(f, k.offset);
        ASSERT_EQ(c.result, 1);
        ASSERT_EQ(c.Points().size(), 1u);
        EXPECT_EQ(PositionsOf(c.Points()[0]), k.expected);
        EXPECT_EQ(c.Points()[0]->GetColor(), GetPaletteColor(5));
    }
}

TEST(ConvertTemplate, PointsComeFirstAndLinesReferToTheirConvertedEnds) {
    CTksFile f = Graded();
    // A line, point A, a text and point B, in this order: the line names
    // the points that follow it.
    f.Line(1, 3, 1, 2, 2, 3);
    // The line took index 0 and the text takes 2, which leaves 1 and 3 for the points. The checks
    // below guard the numbers already written into the line.
    const int a = f.FreePoint(0, 0);
    f.Text(10, 20, "Front", -40);
    const int b = f.FreePoint(100, 0);
    ASSERT_EQ(a, 1);
    ASSERT_EQ(b, 3);
    const CConverted c = Convert(f);
    ASSERT_EQ(c.result, 1);
    ASSERT_EQ(c.elements.size(), 4u);
    auto* pa = dynamic_cast<CGDPPoint*>(c.elements[0]);
    auto* pb = dynamic_cast<CGDPPoint*>(c.elements[1]);
    auto* line = dynamic_cast<CGDPLine*>(c.elements[2]);
    auto* text = dynamic_cast<CGDPText*>(c.elements[3]);
    ASSERT_TRUE(pa && pb && line && text);
    EXPECT_EQ(pb->GetPos(0), CPoint(1000, 0));
    EXPECT_EQ(line->GetLineType(), 2);
    EXPECT_EQ(line->GetLineWidth(), 3);
    EXPECT_EQ(line->IsClosed(), 0);
    // Pointer equality shows that the forward references 1 and 3 were resolved to the converted
    // points themselves, not to new points at the same places.
    EXPECT_EQ(NodesOf(line), (std::vector<CNodeSeen>{{NODE_CORNER, pa, 1}, {NODE_CORNER, pb, 1}}));
    CPoint at;
    std::string value;
    LOGFONT font;
    text->GetTextAttributes(&at, &value, &font);
    EXPECT_EQ(at, CPoint(100, 200));
    EXPECT_EQ(value, "Front");
    // The height is multiplied by 10 like a coordinate, and its sign is kept.
    EXPECT_EQ(font.lfHeight, -400);
}

TEST(ConvertTemplate, TextHeightsFollowTheScale) {
    // Template scale 40 into 100 units per millimetre: 2.5.
    CTksFile f = Graded();
    f.scale = 40;
    f.Text(0, 0, "A", -40);
    const CConverted c = Convert(f);
    ASSERT_EQ(c.elements.size(), 1u);
    LOGFONT font;
    CPoint at;
    std::string value;
    // -40 * 2.5 = -100.
    dynamic_cast<CGDPText*>(c.elements[0])->GetTextAttributes(&at, &value, &font);
    EXPECT_EQ(font.lfHeight, -100);
}

TEST(ConvertTemplate, CurvesGetTheNodesOfTheirKind) {
    CTksFile f = Graded();
    f.scale = 100;  // one to one
    const int p0 = f.FreePoint(0, 0);
    const int p1 = f.FreePoint(1000, 0);
    const int p2 = f.FreePoint(1000, 1000);
    const int p3 = f.FreePoint(0, 1000);
    CTksSplineEnds ends;
    ends.natural = 0;
    ends.startFlag = 1;
    // The two end references differ from the curve's own end points, so a tangent taken from the
    // wrong point would show up below.
    ends.start = p3;
    ends.endFlag = 1;
    ends.end = p0;
    f.Spline({p0, p1, p2}, 1, ends);
    f.ClosedSpline({p0, p1, p2});
    f.RoundCurve(4, {p0, p1, p2});
    f.Polyline(6, {p0, p1, p2}, p0, p0);
    f.RoundCurve(8, {p0, p1});        // circle about p0 through p1
    f.RoundCurve(7, {p0, p1, p3}, 0);  // quarter arc about p0 from p1 to p3
    const CConverted c = Convert(f);
    ASSERT_EQ(c.result, 1);
    const std::vector<CGDPPoint*> pts = c.Points();
    // At least four, because the circle and the arc about a centre add points of their own. The
    // template's points still come first, so pts[0] to pts[3] match p0 to p3.
    ASSERT_GE(pts.size(), 4u);
    const std::vector<CGDPLine*> lines = c.Lines();
    ASSERT_EQ(lines.size(), 6u);

    // Open spline: corner ends, tangents from the end conditions.
    EXPECT_EQ(NodesOf(lines[0]), (std::vector<CNodeSeen>{
                                     {NODE_CORNER, pts[0], 1}, {NODE_CURVE, pts[1], 0}, {NODE_CORNER, pts[2], 1}}));
    EXPECT_EQ(lines[0]->GetNodeAt(lines[0]->GetFirstNodePosition())->m_pStartTangent, pts[3]);
    POSITION last = lines[0]->GetFirstNodePosition();
    const CGDCtrlPoint* tail = nullptr;
    while (last) tail = lines[0]->GetNextNode(last);
    EXPECT_EQ(tail->m_pEndTangent, pts[0]);
    EXPECT_EQ(lines[0]->IsClosed(), 0);

    // Closed spline of three points: four spline nodes, the last a copy of
    // the first; no corner where it closes.
    EXPECT_EQ(NodesOf(lines[1]), (std::vector<CNodeSeen>{{NODE_CURVE_NATURAL, pts[0], 0},
                                                         {NODE_CURVE_NATURAL, pts[1], 0},
                                                         {NODE_CURVE_NATURAL, pts[2], 0},
                                                         {NODE_CURVE_NATURAL, pts[0], 0}}));
    EXPECT_EQ(lines[1]->IsClosed(), 1);

    // Circle through three points: arc nodes, closed, nothing added.
    EXPECT_EQ(NodesOf(lines[2]), (std::vector<CNodeSeen>{
                                     {NODE_ARC, pts[0], 0}, {NODE_ARC, pts[1], 0}, {NODE_ARC, pts[2], 0}}));
    EXPECT_EQ(lines[2]->IsClosed(), 1);

    // Polygon: corners and the first again.
    EXPECT_EQ(NodesOf(lines[3]).size(), 4u);
    EXPECT_EQ(lines[3]->IsClosed(), 1);

    // Circle about a centre: the point on it, a quarter and a half turn on.
    const std::vector<CNodeSeen> circle = NodesOf(lines[4]);
    ASSERT_EQ(circle.size(), 3u);
    EXPECT_EQ(circle[0].point, pts[1]);
    // The centre is (0, 0) and the radius 1000, so a quarter turn from (1000, 0) is (0, 1000) and
    // a half turn is (-1000, 0). The points are ungraded, hence three equal positions.
    EXPECT_EQ(PositionsOf(circle[1].point), (std::vector<CPoint>(3, CPoint(0, 1000))));
    EXPECT_EQ(PositionsOf(circle[2].point), (std::vector<CPoint>(3, CPoint(-1000, 0))));
    EXPECT_EQ(circle[1].point->IsVisible(), 0);
    EXPECT_EQ(lines[4]->IsClosed(), 1);

    // Arc about a centre: start corner, its middle, end corner.
    const std::vector<CNodeSeen> arc = NodesOf(lines[5]);
    ASSERT_EQ(arc.size(), 3u);
    EXPECT_EQ(arc[0].point, pts[1]);
    EXPECT_EQ(arc[2].point, pts[3]);
    EXPECT_EQ(arc[1].type, NODE_ARC);
    const CPoint middle = arc[1].point->GetPos(1);
    // Half of the quarter turn is 45 degrees: 1000 * cos 45° is about 707. The tolerance of 3
    // units leaves room for rounding.
    EXPECT_NEAR(middle.x, 707, 3);
    EXPECT_NEAR(middle.y, 707, 3);
}

TEST(ConvertTemplate, AStyleSizeTheTemplateLacksReadsItsBaseSize) {
    CTksFile f = Graded();
    f.measures = {{"Waist", {240, 250, 260}}};
    f.FreePoint(2, 2, 1, 5, {{1, 1}, {2, 2}, {3, 3}});
    const CConverted c = Convert(f, {0, 0}, 5);
    ASSERT_EQ(c.result, 1);
    ASSERT_EQ(c.Points().size(), 1u);
    // Sizes 3 and 4 read index 1, so (2, 2) becomes (20, 20). Reading the nearest size instead
    // would give (30, 30).
    EXPECT_EQ(PositionsOf(c.Points()[0]),
              (std::vector<CPoint>{{10, 10}, {20, 20}, {30, 30}, {20, 20}, {20, 20}}));
    int at = -1;
    const CGMeasure* waist = c.style->FindMeasure("Waist", &at);
    ASSERT_TRUE(waist);
    EXPECT_EQ(waist->GetValue(4), 2500);
}

TEST(ConvertTemplate, AValueBeyondTheDesignFilesRangeRefusesTheConversion) {
    struct Case {
        const char* what;
        int scale;
        CPoint at;
        CPoint offset;
        int expected;
    };
    // Scale 1 gives a factor of 100. 2000000 becomes 200000000 and is accepted; 3000000 becomes
    // 300000000 and is refused. The third and fourth cases add the same 100000000 to y and to x:
    // only x then reaches 300000000, so the check applies to the placed coordinate, offset
    // included.
    const Case cases[] = {
        {"inside", 1, {2000000, 0}, {0, 0}, 1},
        {"a point scaled past the range", 1, {3000000, 0}, {0, 0}, 0},
        {"an offset that stays inside", 1, {2000000, 0}, {0, 100000000}, 1},
        {"pushed past it by the offset", 1, {2000000, 0}, {100000000, 0}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CTksFile f = Graded();
        f.scale = k.scale;
        f.FreePoint(k.at.x, k.at.y);
        EXPECT_EQ(Convert(f, k.offset).result, k.expected);
    }
}

// The element-to-position table every drafting reference goes through: each of
// many elements found at its first position; null, an element not listed and
// an empty table answer -1.
TEST(ConvertTemplate, ElementPositionsFindEveryListedElementAtItsFirstPosition) {
    // Must not be resized once the addresses are taken, since a vector that grows can move its
    // elements and leave the list dangling.
    std::vector<int> storage(50000);
    std::vector<const int*> list;
    for (const int& v : storage) list.push_back(&v);
    list.push_back(nullptr);
    list.push_back(&storage[7]);  // listed twice: the first position stands
    TElementPositions<int> positions;
    EXPECT_EQ(positions.Find(&storage[0]), -1);
    positions.Assign(list);
    // ASSERT stops at the first wrong position instead of reporting up to 50000 of them.
    for (std::size_t i = 0; i < storage.size(); ++i) ASSERT_EQ(positions.Find(&storage[i]), static_cast<int>(i));
    EXPECT_EQ(positions.Find(&storage[7]), 7);
    // Null stands in the list at position 50000 and still answers -1.
    EXPECT_EQ(positions.Find(nullptr), -1);
    // Holds 0 like the elements of `storage`, so finding it would mean the table compared values
    // instead of addresses.
    const int outside = 0;
    EXPECT_EQ(positions.Find(&outside), -1);
    // A second assignment replaces the first.
    positions.Assign(std::vector<const int*>{&storage[9], &storage[3]});
    // Positions follow the order of the list, not of the addresses: element 9 is listed first and
    // gets 0, element 3 gets 1.
    EXPECT_EQ(positions.Find(&storage[3]), 1);
    EXPECT_EQ(positions.Find(&storage[9]), 0);
    EXPECT_EQ(positions.Find(&storage[0]), -1);
}

}  // namespace
