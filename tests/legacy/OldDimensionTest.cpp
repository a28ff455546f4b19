// Old-format dimensions: their record in both shapes, links by kind, the value,
// the line at its offset side, the label measured a character at a time, the
// line broken at the label on screen and in plots, and the copy.
#include "OldTestElements.h"

#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "platform/TextMetrics.h"

#include <gtest/gtest.h>

namespace {

struct CDimFixture {
    std::unique_ptr<COldStyle> style = ThreeSizeStyle();
    CTestPoint* a = nullptr;
    CTestPoint* b = nullptr;
    CTestLine* line = nullptr;

    explicit CDimFixture(CPoint pa = {0, 0}, CPoint pb = {3000, 4000}) {
        a = new CTestPoint(style.get(), pa.x, pa.y);
        b = new CTestPoint(style.get(), pb.x, pb.y);
        style->AddElement(a);
        style->AddElement(b);
        line = new CTestLine(style.get(), a, b);
        style->AddElement(line);
    }
};

std::vector<BYTE> DimensionRecord(int a, int b, int curve, bool full) {
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        ar.WriteCString("Len");
        ar << 1 << a << b << curve;
        if (full) ar << 0 << 2 << -700 << 15 << -25;
        ar.Close();
    }
    return out.GetData();
}

COldDimension LoadFrom(COldStyle& style, const std::vector<BYTE>& bytes, int version) {
    style.SetVersion(version);
    COldDimension d(&style);
    CMemFile in(bytes);
    CArchive ar(&in, CArchive::load);
    d.Load(ar);
    return d;
}

TEST(OldDimensionTest, LoadsBothShapesAndLinksByKind) {
    CDimFixture f;
    COldStyle& s = *f.style;
    {
        COldDimension d = LoadFrom(s, DimensionRecord(0, 1, -1, false), 101);
        int orientation = 0, offset = 0;
        CPoint label(9, 9);
        d.GetLabelPlacement(orientation, offset, label);
        EXPECT_EQ(orientation, 4);
        EXPECT_EQ(offset, 1000);  // 10 mm at 100 units a millimetre
        EXPECT_EQ(label, CPoint(0, 0));
        EXPECT_EQ(d.IsValid(), 1);
        d.LinkReferences();
        EXPECT_EQ(d.GetValue(1), 5000);
        EXPECT_EQ(d.RefersTo(f.a) + d.RefersTo(f.b), 2);
    }
    // References by kind: a line where a point belongs, an index past the
    // end or negative: none, and the value 0.
    const struct {
        int a, b;
    } bad[] = {{2, 1}, {0, 3}, {-5, 1}, {0, 0x7FFFFFFF}};
    for (const auto& r : bad) {
        SCOPED_TRACE(r.a * 100 + r.b);
        COldDimension d = LoadFrom(s, DimensionRecord(r.a, r.b, -1, false), 101);
        d.LinkReferences();
        EXPECT_EQ(d.GetValue(1), 0);
        EXPECT_EQ(d.RefersTo(f.line), 0);
    }
    // Stored and read back: every field of the full shape.
    COldDimension d = LoadFrom(s, DimensionRecord(0, 1, -1, true), 150);
    d.LinkReferences();
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        d.Store(ar);
        ar.Close();
    }
    COldDimension back = LoadFrom(s, out.GetData(), 150);
    back.LinkReferences();
    int o1 = 0, f1 = 0, o2 = 0, f2 = 0;
    CPoint l1, l2;
    d.GetLabelPlacement(o1, f1, l1);
    back.GetLabelPlacement(o2, f2, l2);
    EXPECT_EQ(std::make_tuple(back.GetName(), back.GetType(), back.IsValid(), o2, f2, l2),
              std::make_tuple(std::string("Len"), 1, 0, 2, -700, CPoint(15, -25)));
    EXPECT_EQ(back.GetValue(0), 5000);
    // A copy into another container resolves against that container.
    CDimFixture g;
    COldDimension copy(g.style.get());
    copy.CopyFrom(d);
    copy.LinkReferences();
    COldElement *ca = nullptr, *cb = nullptr, *cc = nullptr;
    copy.GetElements(ca, cb, cc);
    EXPECT_EQ(ca, g.a);
    EXPECT_EQ(cb, g.b);
    COldElementList deps{f.line};
    copy.CopyDependants(deps);
    EXPECT_TRUE(deps.IsEmpty());
}

TEST(OldDimensionTest, LineLiesOnTheOffsetSide) {
    struct Row {
        CPoint a, b;
        int offset;
        CPoint start, end;
        int orientation;
    } rows[] = {
        {{0, 0}, {1000, 0}, 100, {0, -100}, {1000, -100}, 0},    // clockwise of A->B (y up)
        {{0, 0}, {1000, 0}, -100, {0, 100}, {1000, 100}, 0},
        {{0, 0}, {0, 1000}, 200, {200, 0}, {200, 1000}, 3},      // vertical: upwards text
        {{0, 0}, {600, 800}, 1000, {800, -600}, {1400, 200}, 0},
        {{500, 500}, {500, 500}, 300, {500, 500}, {500, 500}, 3},  // A on B: on the points
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.b.x << "," << row.b.y << " " << row.offset);
        CDimFixture f(row.a, row.b);
        COldDimension d(f.style.get(), 1, f.a, f.b, nullptr, "L");
        d.SetLabelPlacement(4, row.offset, 0, 0);
        d.Update();
        EXPECT_EQ(d.GetLineStart(), row.start);
        EXPECT_EQ(d.GetLineEnd(), row.end);
        EXPECT_EQ(d.GetOrientation(), row.orientation);
        EXPECT_EQ(d.IsDirty(), 0);
        if (row.a == row.b) continue;
        // The offset back from a point on the line's side.
        const CPoint onSide = d.GetLineStart();
        d.SetOffsetFromPoint(onSide);
        int orientation = 0, offset = 0;
        CPoint label;
        d.GetLabelPlacement(orientation, offset, label);
        EXPECT_EQ(offset, row.offset);
        EXPECT_EQ(d.IsDirty(), 1);
    }
}

TEST(OldDimensionTest, LabelIsMeasuredACharacterAtATime) {
    // The fake metrics: a character below U+0080 half the height wide, any
    // other the full height; the font is 100 high.
    struct Row {
        const char* name;
        int orientation;
        int width;  // of the text
    } rows[] = {{"AB", 0, 0}, {"袖长", 0, 0}, {"AB", 2, 0}, {"AB", 3, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.name << " " << row.orientation);
        CDimFixture f({0, 0}, {1200, 0});
        COldDimension d(f.style.get(), 1, f.a, f.b, nullptr, row.name);
        d.SetLabelPlacement(row.orientation, 0, 0, 0);
        const std::string text = d.GetLabelText();
        ASSERT_EQ(text.rfind(std::string(row.name) + "=", 0), 0u);
        int expected = 0;
        for (std::size_t i = 0; i < text.size();) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            expected += n == 1 ? 50 : 100;
            i += n;
        }
        EXPECT_EQ(d.MeasureLabel(), CSize(expected, 100));
        d.Update();
        const CRect box = d.GetLabelBox();
        const bool turned = row.orientation >= 2;
        EXPECT_EQ(box.Width(), turned ? 100 : expected);
        EXPECT_EQ(box.Height(), turned ? expected : 100);
        EXPECT_EQ(box.CenterPoint(), CPoint(600, 0));
        EXPECT_EQ(d.HitTestLabel(600, 0), 1);
        EXPECT_EQ(d.HitTestLabel(600, 200), 0);
        // Bounds: the label and the line.
        CRect bounds = d.GetBounds();
        EXPECT_EQ(bounds.left, 0);
        EXPECT_EQ(bounds.right, 1201);  // the line's extent, half-open
        d.MoveLabel(0, 1000);
        EXPECT_EQ(d.GetLabelBox().CenterPoint(), CPoint(600, 1000));
        EXPECT_EQ(d.HitTestLabel(600, 1000), 1);
    }
}

TEST(OldDimensionTest, LineIsBrokenAtTheLabelOnScreenAndInPlots) {
    CDimFixture f({0, 0}, {10000, 0});
    COldDimension d(f.style.get(), 1, f.a, f.b, nullptr, "AB");
    d.SetLabelPlacement(0, 0, 0, 0);
    d.Update();
    const CRect box = d.GetLabelBox();
    CRecordingDC dc;
    const CViewTransform view(10.0, CPoint(0, 0));
    d.Draw(&dc, view);
    // Moves are 0 and lines 1, with their screen points.
    std::vector<std::pair<int, CPoint>> lines;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::MoveTo) lines.emplace_back(0, c.points[0]);
        if (c.kind == SDCCall::EKind::LineTo) lines.emplace_back(1, c.points[0]);
    }
    const std::vector<std::pair<int, CPoint>> drawn = {
        {0, CPoint(0, 0)}, {1, view.ModelToScreen(CPoint(box.left, 0))}, {0, view.ModelToScreen(CPoint(box.right, 0))},
        {1, CPoint(1000, 0)}};
    EXPECT_EQ(lines, drawn);
    const auto text = std::find_if(dc.GetCalls().begin(), dc.GetCalls().end(),
                                   [](const SDCCall& c) { return c.kind == SDCCall::EKind::TextOut; });
    ASSERT_NE(text, dc.GetCalls().end());
    EXPECT_EQ(text->text, d.GetLabelText());
    EXPECT_EQ(text->points[0], view.ModelToScreen(box.TopLeft()));

    // The plotted label box is as long as the name (two characters of 100).
    CRecordingPlotJob job;
    d.Plot(&job, view);
    std::vector<std::string> plotted;
    for (const std::string& c : job.m_calls)
        if (c.rfind("MoveTo", 0) == 0 || c.rfind("LineTo", 0) == 0) plotted.push_back(c);
    auto x = [&](int model) { return std::to_string(view.ModelToScreen(CPoint(model, 0)).x); };
    const std::vector<std::string> expected = {"MoveTo 0 0", "LineTo " + x(box.left) + " 0",
                                               "MoveTo " + x(box.left + 200) + " 0", "LineTo 1000 0"};
    EXPECT_EQ(plotted, expected);
    EXPECT_NE(std::find(job.m_calls.begin(), job.m_calls.end(), "SetFont 10 0"), job.m_calls.end());

    // An invalid dimension draws, plots and hits nothing, with empty bounds.
    d.Validate(0);
    CRecordingDC none;
    d.Draw(&none, view);
    EXPECT_TRUE(none.GetCalls().empty());
    EXPECT_TRUE(d.GetBounds().IsRectEmpty());
    double distance = 0.0;
    EXPECT_EQ(d.HitTestLine(5000, 0, 10.0, distance), 0);
}

// Along a curve: the part between the points shifted to the offset side, the
// label at the part's middle; the offset back from a picked point; a point
// that is not on the curve leaves nothing to draw.
TEST(OldDimensionTest, AlongACurveFollowsItsPart) {
    CDimFixture f({0, 0}, {2000, 0});
    auto* mid = new CTestPoint(f.style.get(), 1000, 0);
    f.style->AddElement(mid);
    auto* curve = new CTestCurve(f.style.get(), {f.a, mid, f.b});
    f.style->AddElement(curve);
    COldDimension d(f.style.get(), 2, f.a, f.b, curve, "C");
    d.SetLabelPlacement(0, 300, 0, 0);
    d.Update();
    EXPECT_EQ(d.GetLineStart(), CPoint(0, -300));
    EXPECT_EQ(d.GetLineEnd(), CPoint(2000, -300));
    EXPECT_EQ(d.GetLabelBox().CenterPoint(), CPoint(1000, -300));
    const struct {
        CPoint picked;
        int offset;
    } rows[] = {{{1000, -450}, 450}, {{500, 200}, -200}};
    for (const auto& row : rows) {
        d.SetOffsetFromPoint(row.picked);
        int orientation = 0, offset = 0;
        CPoint label;
        d.GetLabelPlacement(orientation, offset, label);
        EXPECT_EQ(offset, row.offset);
    }
    CRecordingDC dc;
    d.Draw(&dc, CViewTransform(10.0, CPoint(0, 0)));
    // The curve's part through its middle point, 200 off on the side picked last.
    std::vector<std::string> lines;
    for (const SDCCall& c : dc.GetCalls())
        if (c.kind == SDCCall::EKind::Polyline) lines.push_back(c.ToString());
    EXPECT_EQ(lines, std::vector<std::string>({"Polyline 0,20 100,20 200,20"}));
    // B off the curve: no part, nothing drawn but the label.
    auto* off = new CTestPoint(f.style.get(), 5000, 5000);
    f.style->AddElement(off);
    COldDimension lost(f.style.get(), 2, f.a, off, curve, "X");
    lost.Update();
    CRecordingDC none;
    lost.Draw(&none, CViewTransform(10.0, CPoint(0, 0)));
    EXPECT_EQ(std::count_if(none.GetCalls().begin(), none.GetCalls().end(),
                            [](const SDCCall& c) { return c.kind == SDCCall::EKind::Polyline; }),
              0);
    double distance = 0.0;
    EXPECT_EQ(lost.HitTestLine(0, 0, 100.0, distance), 0);
}

TEST(OldDimensionTest, ValidityFollowsWhetherThePointsAreShown) {
    CDimFixture f;
    f.a->SetVisible(0);  // still an end of a line: shown
    COldDimension d(f.style.get(), 1, f.a, f.b, nullptr, "L");
    d.Validate(1);
    EXPECT_EQ(d.IsValid(), 1);
    auto* lone = new CTestPoint(f.style.get(), 7, 7, 0);
    f.style->AddElement(lone);
    COldDimension hidden(f.style.get(), 1, f.a, lone, nullptr, "L");
    hidden.Validate(1);
    EXPECT_EQ(hidden.IsValid(), 0);
    // Along a polyline: valid whenever the curve is shown.
    auto* curve = new CTestCurve(f.style.get(), {f.a, f.b});
    f.style->AddElement(curve);
    COldDimension along(f.style.get(), 2, lone, lone, curve, "C");
    along.Validate(1);
    EXPECT_EQ(along.IsValid(), 1);
    curve->SetVisible(0);
    along.Validate(1);
    EXPECT_EQ(along.IsValid(), 0);
}

}  // namespace
