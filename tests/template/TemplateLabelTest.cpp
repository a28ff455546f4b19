// Labels: the five layouts from what their owner answers, the text measured
// on the fixed test metrics (an ASCII character half as wide as the font is
// high, any other as wide), bounds, picks, drawing and plotting, and a point's
// label in the style's bounds.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/elements/TplLabel.h"
#include "template/points/TplPointDivisions.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "model/draw/PlotJob.h"
#include "platform/RecordingDC.h"
#include "common/FileWriters.h"

#include <climits>
#include <cmath>
#include <fstream>

namespace {

using TemplateLabelTest = TemplateTest;

// An owner that answers what it is told to.
class CLabelOwner : public CTplElement {
public:
    explicit CLabelOwner(CTplStyle* style) : CTplElement(kPoint, style, 5) {}
    std::string text = "12";
    CPoint from, to;
    CPoint vertex, ray1, ray2;
    int sense = 0;
    int parts = 3;
    std::vector<CPoint> path;

    void GetLabelLine(const CTplLabel*, std::string& t, CPoint& f, CPoint& e) override {
        t = text;
        f = from;
        e = to;
    }
    void GetLabelAngle(const CTplLabel*, std::string& t, CPoint& v, CPoint& r1, CPoint& r2, int& s) override {
        t = text;
        v = vertex;
        r1 = ray1;
        r2 = ray2;
        s = sense;
    }
    void GetLabelSpan(const CTplLabel*, int& n, CPoint& f, CPoint& e) override {
        n = parts;
        f = from;
        e = to;
    }
    void GetLabelPath(const CTplLabel*, std::string& t, CPointList& out) override {
        t = text;
        out.RemoveAll();
        for (const CPoint& p : path) out.AddTail(p);
    }
};

// A style of scale 100 whose first font is 10 model units high.
std::unique_ptr<CTplStyle> LabelStyle(int fontHeight = 10) {
    auto style = ThreeSizes();
    LOGFONT font;
    font.lfHeight = fontHeight;
    font.SetFaceName("Arial");
    style->SetFont1(font);
    return style;
}

CTplLabel MakeLabel(CTplStyle* style, CLabelOwner* owner, int kind, int shown = 1) {
    CTplLabel label;
    switch (kind) {
    case 0: label.InitKind0(style, owner); break;
    case 1: label.InitKind1(style, owner); break;
    case 2: label.InitKind2(style, owner); break;
    case 3: label.InitKind3(style, owner); break;
    default: label.InitKind4(style, owner); break;
    }
    label.SetShown(shown);
    return label;
}

CPoint Centre(const CRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST_F(TemplateLabelTest, LayoutsFollowTheirOwner) {
    auto style = LabelStyle();
    CLabelOwner owner(style.get());
    owner.from = {0, 0};
    owner.to = {1000, 0};

    // Beside a horizontal segment, ten units of the scale on the offset's side.
    CTplLabel beside = MakeLabel(style.get(), &owner, 0);
    beside.EnsureLayout();
    EXPECT_EQ(beside.GetAnchor1(), CPoint(0, -1000));
    EXPECT_EQ(beside.GetAnchor2(), CPoint(1000, -1000));
    EXPECT_EQ(beside.GetTextBox(), CRect(495, -1005, 505, -995));
    beside.SetOffset(-1000);
    beside.MarkDirty();
    beside.EnsureLayout();
    EXPECT_EQ(beside.GetAnchor1(), CPoint(0, 1000));

    // Automatic orientation: 3 on a vertical line (the box as tall as the text is wide), else 0.
    owner.to = {0, 1000};
    CTplLabel upright = MakeLabel(style.get(), &owner, 0);
    upright.SetOrientation(4);
    upright.EnsureLayout();
    EXPECT_EQ(upright.GetOrientation(), 3);
    EXPECT_EQ(upright.GetTextBox().Height(), 10);
    EXPECT_EQ(upright.GetTextBox().Width(), 10);
    owner.text = "1234";
    upright.SetOrientation(4);
    upright.EnsureLayout();
    EXPECT_EQ(upright.GetTextBox().Height(), 20);
    EXPECT_EQ(upright.GetTextBox().Width(), 10);
    owner.to = {1000, 5};
    upright.SetOrientation(4);
    upright.EnsureLayout();
    EXPECT_EQ(upright.GetOrientation(), 0);
    // Loaded orientations 1 and 2 stay.
    for (const int kept : {1, 2}) {
        upright.SetOrientation(kept);
        upright.EnsureLayout();
        EXPECT_EQ(upright.GetOrientation(), kept);
    }

    // MoveText stays over a new layout.
    owner.text = "12";
    owner.to = {1000, 0};
    beside.SetOffset(1000);
    beside.MarkDirty();
    beside.EnsureLayout();
    beside.MoveText(7, 3);
    EXPECT_EQ(beside.GetTextBox(), CRect(502, -1002, 512, -992));
    owner.to = {2000, 0};
    beside.MarkDirty();
    beside.EnsureLayout();
    EXPECT_EQ(Centre(beside.GetTextBox()), CPoint(1007, -997));

    // A mixed text measured character by character: 5 + 10 + 5 wide.
    owner.text = "A\xe4\xb8\xad" "B";
    beside.MarkDirty();
    beside.EnsureLayout();
    EXPECT_EQ(beside.GetTextBox().Width(), 20);
    EXPECT_EQ(beside.GetTextBox().Height(), 10);
}

TEST_F(TemplateLabelTest, AngleRadiiAndTextDirections) {
    auto style = LabelStyle();
    CLabelOwner owner(style.get());
    owner.text = "";
    const struct {
        int shorterRay;
        int radius;
    } radii[] = {{500, 251}, {2500, 2000}, {4000, 3000}};
    for (const auto& r : radii) {
        SCOPED_TRACE(r.shorterRay);
        owner.vertex = {0, 0};
        owner.ray1 = {r.shorterRay, 0};
        owner.ray2 = {0, 10000};
        CTplLabel angle = MakeLabel(style.get(), &owner, 2);
        angle.SetOffset(3000);
        angle.EnsureLayout();
        EXPECT_EQ(angle.GetOffset(), r.radius);
    }
    const double deg = 3.14159265359 / 180;
    owner.ray1 = {RoundClamp(std::cos(100 * deg) * 10000), RoundClamp(std::sin(100 * deg) * 10000)};
    owner.ray2 = {RoundClamp(std::cos(20 * deg) * 10000), RoundClamp(std::sin(20 * deg) * 10000)};
    const struct {
        int sense;
        CPoint centre;
    } directions[] = {{1, {-500, -866}}, {0, {500, 866}}};
    for (const auto& d : directions) {
        SCOPED_TRACE(d.sense);
        owner.sense = d.sense;
        CTplLabel angle = MakeLabel(style.get(), &owner, 2);
        angle.SetOffset(1000);
        angle.EnsureLayout();
        const CPoint c = Centre(angle.GetTextBox());
        EXPECT_NEAR(c.x, d.centre.x, 1);
        EXPECT_NEAR(c.y, d.centre.y, 1);
    }
}

// The recorded arc calls of a drawing.
std::vector<SDCCall> Arcs(const CRecordingDC& dc) {
    std::vector<SDCCall> arcs;
    for (const SDCCall& c : dc.GetCalls())
        if (c.kind == SDCCall::EKind::Arc) arcs.push_back(c);
    return arcs;
}

TEST_F(TemplateLabelTest, AngleArcsRunTheWayTheirSenseSays) {
    auto style = LabelStyle();
    CLabelOwner owner(style.get());
    owner.text = "30";
    owner.vertex = {0, 0};
    owner.ray1 = {3000, 0};
    owner.ray2 = {2598, 1500};  // 30 degrees, downwards on the screen
    const CPoint vertex(300, 300), ray1(600, 300), ray2(560, 450);
    const struct {
        int sense;
        CPoint start, end;
        double text;  // the text's direction, degrees
    } rows[] = {{1, ray2, ray1, 15.0}, {0, ray1, ray2, 195.0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.sense);
        owner.sense = r.sense;
        CTplLabel angle = MakeLabel(style.get(), &owner, 2);
        angle.SetOffset(1000);
        CRecordingDC dc;
        angle.Draw(&dc, CViewTransform(10.0, CPoint(-3000, -3000)));
        const std::vector<SDCCall> arcs = Arcs(dc);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0].points, (std::vector<CPoint>{{200, 200}, {400, 400}, r.start, r.end}));
        // The text at the middle of the shown arc.
        EXPECT_NEAR(Centre(angle.GetTextBox()).x, 1000 * std::cos(r.text * 3.14159265359 / 180), 2);
        EXPECT_NEAR(Centre(angle.GetTextBox()).y, 1000 * std::sin(r.text * 3.14159265359 / 180), 2);
    }
    // An angle of "0" draws no arc; nor does one under two pixels of radius.
    owner.text = "0";
    CTplLabel zero = MakeLabel(style.get(), &owner, 2);
    zero.SetOffset(1000);
    CRecordingDC dc;
    zero.Draw(&dc, CViewTransform(10.0, CPoint(-3000, -3000)));
    EXPECT_TRUE(Arcs(dc).empty());
    owner.text = "30";
    CTplLabel tiny = MakeLabel(style.get(), &owner, 2);
    tiny.SetOffset(14);
    CRecordingDC small;
    tiny.Draw(&small, CViewTransform(10.0, CPoint(-3000, -3000)));
    EXPECT_TRUE(Arcs(small).empty());
}

TEST_F(TemplateLabelTest, DimensionLinesBreakUnderTheText) {
    auto style = LabelStyle(20);
    CLabelOwner owner(style.get());
    owner.from = {0, 0};
    owner.to = {1000, 0};
    CTplLabel label = MakeLabel(style.get(), &owner, 0);
    label.SetOffset(0);
    label.MarkDirty();
    const CViewTransform view(1.0, CPoint(-100, -100));
    CRecordingDC dc;
    label.Draw(&dc, view);
    // Two crossings: the line up to the box and on from it.
    EXPECT_EQ(dc.DumpDrawing(), "MoveTo 100,100\nLineTo 590,100\nMoveTo 610,100\nLineTo 1100,100\nTextOut 590,90 \"12\"\n");
    // A text moved off the line: no crossings, one line.
    label.MoveText(0, 100);
    CRecordingDC moved;
    label.Draw(&moved, view);
    EXPECT_EQ(moved.DumpDrawing(), "MoveTo 100,100\nLineTo 1100,100\nTextOut 590,190 \"12\"\n");
}

TEST_F(TemplateLabelTest, TheMinimumHeightEnlargesTheText) {
    // A model font of 20 units at 10 units a pixel maps to 2 pixels.
    auto style = LabelStyle(20);
    CLabelOwner owner(style.get());
    owner.from = {0, 0};
    owner.to = {1000, 0};
    CTplLabel label = MakeLabel(style.get(), &owner, 0);
    label.SetOffset(0);
    label.EnsureLayout();
    // Before any drawing the box is the model box.
    const CRect box = label.GetTextBox();
    EXPECT_EQ(label.GetTextScale(), 1.0);
    EXPECT_EQ(label.HitText(box.right, box.bottom), 1);
    EXPECT_EQ(label.HitText(box.right + 5, box.bottom), 0);
    g_TplSettings.textTrueSize = 0;
    g_TplSettings.textMinHeight = 100;
    const CViewTransform view(10.0, CPoint(0, -500));
    const struct {
        bool printing;
        int height;
        double scale;
    } rows[] = {{false, 4, 2.0}, {true, 10, 5.0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.printing);
        CRecordingDC dc(1024, 768, 96, r.printing);
        label.Draw(&dc, view);
        EXPECT_EQ(label.GetTextScale(), r.scale);
        LONG height = 0;
        for (const SDCCall& c : dc.GetCalls())
            if (c.kind == SDCCall::EKind::SelectFont && height == 0) height = c.font.lfHeight;
        EXPECT_EQ(height, r.height);
    }
    // The enlarged box is what the text is hit on.
    EXPECT_EQ(label.HitText(box.right + 5, box.bottom), 1);
}

TEST_F(TemplateLabelTest, TurnedTextsStartFromTheirCorner) {
    auto style = LabelStyle(20);
    CLabelOwner owner(style.get());
    owner.from = {0, 0};
    owner.to = {1000, 0};
    const struct {
        int orientation;
        LONG escapement;
        int cornerX, cornerY;  // which corner of the box: 0 left/top, 1 right/bottom
    } rows[] = {{3, 900, 0, 1}, {1, 1800, 1, 1}, {0, 0, 0, 0}, {2, 2700, 1, 0}, {7, 0, 0, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.orientation);
        CTplLabel label = MakeLabel(style.get(), &owner, 0);
        label.SetOrientation(r.orientation);
        label.EnsureLayout();
        const CRect box = label.GetTextBox();
        CRecordingDC dc;
        label.Draw(&dc, CViewTransform(1.0, CPoint(-100, -1500)));
        LONG escapement = -1;
        CPoint at;
        for (const SDCCall& c : dc.GetCalls()) {
            if (c.kind == SDCCall::EKind::SelectFont && escapement == -1) escapement = c.font.lfEscapement;
            if (c.kind == SDCCall::EKind::TextOut) at = c.points.front();
        }
        EXPECT_EQ(escapement, r.escapement);
        EXPECT_EQ(at, CPoint((r.cornerX ? box.right : box.left) + 100, (r.cornerY ? box.bottom : box.top) + 1500));
    }
}

TEST_F(TemplateLabelTest, EqualPartsBridgeEachPartWithAnArc) {
    auto style = LabelStyle();
    CLabelOwner owner(style.get());
    owner.from = {0, 0};
    owner.to = {3000, 0};
    owner.parts = 3;
    CTplLabel label = MakeLabel(style.get(), &owner, 3);
    label.SetOffset(0);
    label.EnsureLayout();
    const auto arcs = CTplLabel::PartArcs(label.GetAnchor1(), label.GetAnchor2(), 0, 3);
    ASSERT_EQ(arcs.size(), 3u);
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        const double a = GetLineAngle(arcs[i].centre, arcs[i].start);
        const double b = GetLineAngle(arcs[i].centre, arcs[i].end);
        double sweep = (a - b) * 180 / 3.14159265359;
        if (sweep < 0) sweep += 360;
        EXPECT_NEAR(sweep, 100.0, 0.5) << i;
        EXPECT_EQ(arcs[i].end, CPoint(static_cast<int>(i) * 1000, 0));
    }
    // The middle of a part's chord lies R (1 - cos 50) = 0.23 of the chord from its arc.
    double d = 0.0;
    EXPECT_EQ(label.PickDistance(500, 0, 240.0, &d), 1);
    EXPECT_NEAR(d, 234, 2);
    EXPECT_EQ(label.PickDistance(500, 0, 220.0, &d), 0);
    CRecordingDC dc;
    label.Draw(&dc, CViewTransform(10.0, CPoint(0, -1000)));
    const std::vector<SDCCall> drawn = Arcs(dc);
    ASSERT_EQ(drawn.size(), 3u);
    // Each from a division point back to the previous one, on the screen.
    EXPECT_EQ(drawn[0].points[2], CPoint(100, 100));
    EXPECT_EQ(drawn[0].points[3], CPoint(0, 100));

    // 2^31 - 1 parts: the dimension line alone, bounded, drawn and picked at once.
    owner.parts = INT_MAX;
    label.MarkDirty();
    EXPECT_EQ(label.GetBounds(), CRect(0, 0, 3001, 1));
    EXPECT_EQ(label.PickDistance(1500, 3, 5.0, &d), 1);
    owner.to = {3000, 3000};
    label.MarkDirty();
    EXPECT_EQ(label.GetBounds(), CRect(0, 0, 3001, 3001));
    CRecordingDC many;
    label.Draw(&many, CViewTransform(10.0, CPoint(0, 0)));
    EXPECT_EQ(many.DumpDrawing(), "MoveTo 0,0\nLineTo 300,300\nTextOut 0,0 \"\"\n");
    // No parts: nothing to bridge and nothing drawn.
    owner.parts = 0;
    label.MarkDirty();
    EXPECT_EQ(label.GetBounds(), CRect());
    CRecordingDC none;
    label.Draw(&none, CViewTransform(10.0, CPoint(0, 0)));
    EXPECT_EQ(none.DumpDrawing(), "TextOut 0,0 \"\"\n");
}

TEST_F(TemplateLabelTest, PlotsTheTextBoxByItsBytes) {
    auto style = LabelStyle(20);
    CLabelOwner owner(style.get());
    owner.from = {0, 0};
    owner.to = {1000, 0};
    owner.text = "\xe4\xb8\xad" "1";  // two bytes and one on the plotter
    CTplLabel label = MakeLabel(style.get(), &owner, 0);
    label.SetOffset(0);
    CRecordingPlotJob job;
    label.Plot(&job, CViewTransform(1.0, CPoint(0, 0)));
    std::string record;
    for (const std::string& call : job.m_calls) record += call + "\n";
    // The box is 3 x 20 wide: the line is broken from its left edge to 60 past it.
    const CRect box = label.GetTextBox();
    EXPECT_NE(record.find("LineTo " + std::to_string(box.left) + " 0"), std::string::npos) << record;
    EXPECT_NE(record.find("MoveTo " + std::to_string(box.left + 60) + " 0"), std::string::npos) << record;
    EXPECT_NE(record.find("SetPen 1 0 0.35 3"), std::string::npos) << record;
}

TEST_F(TemplateLabelTest, ShownLabelsEnterTheStyleBounds) {
    auto style = LabelStyle();
    auto* from = Add<CTplPointFree>(*style, CPoint(0, 0));
    auto* to = Add<CTplPointFree>(*style, CPoint(1000, 0));
    from->SetVisible(1);
    to->SetVisible(1);
    auto* distance = Add<CTplPointDistance>(*style);
    distance->SetFormula(Length(style.get(), 500));
    distance->SetReferences(from, to);
    distance->SetVisible(1);
    EXPECT_EQ(style->GetBounds(1).top, 0);
    distance->ShowLabels(1);
    // The dimension line 1000 units off the segment, the text on it.
    EXPECT_LE(style->GetBounds(1).top, -1000);
    distance->ShowLabels(0);
    EXPECT_EQ(style->GetBounds(1).top, 0);
}

// A drafting of a line, arcs and a circle with labelled distance, ratio, polar
// and curve-distance points, in a font large enough to read.
CTksFile LabelledFile() {
    CTksFile f;
    f.fontHeight = -400;
    const int a = f.FreePoint(0, 0);
    const int b = f.FreePoint(12000, 0);
    const int c = f.FreePoint(6000, 6000);
    const int top = f.FreePoint(6000, 9000);
    const int ab = f.Line(a, b);
    CTksFormula d;
    d.constant = 4000;
    CTksFormula r;
    r.constant = 3000;
    f.DistancePoint(7, ab, a, d);                          // 5: on the line, 40 mm from a
    f.RatioPoint(3, a, c, 3, 1, 0.0, 1);                   // 6: a third of the way to c
    f.Polar(15, c, r, 30.0);                               // 7
    const int arc = f.RoundCurve(3, {a, top, b});          // 8: the arc through a, top, b
    f.RoundCurve(8, {c, 7});                               // 9: the circle about c through the polar point
    f.RoundCurve(7, {b, 5, 6}, 0);                         // 10: about b from the distance point
    f.CurveDistance(8, {arc, a}, 1, d);                    // 11: 40 mm along the arc
    return f;
}

TEST_F(TemplateLabelTest, TheLabelledDraftingReads) {
    CReadResult result;
    auto style = ReadTks(LabelledFile().Bytes(), &result);
    ASSERT_TRUE(style) << result.messageId;
    for (CTplElement* e : style->Elements()) e->ShowLabels(1);
    for (const int i : {5, 6, 7, 11}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(style->GetElementAt(i)->AreLabelsShown(), 1);
        EXPECT_FALSE(style->GetElementAt(i)->GetLabelBounds().IsRectEmpty());
    }
}

// Writes the labelled seed of the template reader's fuzz target into the folder given to --write-files.
VL_FILE_WRITER_F(TemplateLabelTest, WriteSeedCorpus) {
    const std::vector<BYTE> bytes = LabelledFile().Bytes();
    std::ofstream out(std::string(dir) + "/labels-123.tks", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

namespace {

// Leaders: a kind-0 label turned into one with leaders meeting at a chosen apex,
// where its text sits and where it is picked; and back.
TEST_F(TemplateLabelTest, LeadersMeetAtTheirApex) {
    auto style = LabelStyle();
    CLabelOwner owner(style.get());
    owner.from = {0, 0};
    owner.to = {1000, 0};
    CTplLabel label = MakeLabel(style.get(), &owner, 0);
    label.EnsureLayout();
    label.ToggleLeader();
    EXPECT_EQ(label.GetKind(), 1);
    label.SetApexThrough(500, -2000);
    label.EnsureLayout();
    EXPECT_EQ(label.GetApex(), CPoint(500, -2000));
    EXPECT_EQ(Centre(label.GetTextBox()), CPoint(500, -2000));
    double d = 0.0;
    EXPECT_EQ(label.PickApex(503, -2004, 5.0, &d), 1);
    EXPECT_DOUBLE_EQ(d, 5.0);
    EXPECT_EQ(label.PickApex(510, -2000, 5.0, &d), 0);
    // On a leader, halfway from the first anchor to the apex.
    EXPECT_EQ(label.PickDistance(250, -1500, 3.0, &d), 1);
    // Leaders that are one line: the apex at the anchors' middle.
    label.ToggleLeader();
    label.ToggleLeader();
    label.EnsureLayout();
    EXPECT_EQ(label.GetApex(), CPoint(500, -1000));
    label.ToggleLeader();
    EXPECT_EQ(label.GetKind(), 0);
    // The offset through a point on the other side.
    label.SetOffsetThrough(300, 400);
    label.EnsureLayout();
    EXPECT_EQ(label.GetOffset(), -400);
    EXPECT_EQ(label.GetAnchor1(), CPoint(0, 400));
}

}  // namespace
