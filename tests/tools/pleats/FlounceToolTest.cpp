// The flounce tool's round flounce on an empty drafting: both spirals built
// from the centre with their first half circles, cut ends and untouched ends,
// the lengths written back; the commit making the edges and the two closing
// lines that share their end points, the piece covering the flounce listed
// and selected, one entry whose undo gives the bytes of before; the tool's
// click opening the round flounce dialog, whose Cancel leaves the style and
// the undo list as they were; the dialog's steps, ranges and first values.
#include "DraftFixture.h"

#include "tooldialogs/pleats/FlounceLengthDlg.h"
#include "tools/pleats/Flouncing.h"
#include "tools/pleats/Pleat.h"

#include "geometry/Distances.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPPoint.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/ToolCatalog.h"
#include "tools/pleats/PleatsTools.h"

#include <cmath>
#include <string>
#include <vector>

namespace flouncetool {

constexpr int kMM = 100;

std::vector<CPoint> PointsOf(const CPointList& list) {
    std::vector<CPoint> out;
    for (CPoint p : list) out.push_back(p);
    return out;
}

double Length(const CPointList& list) {
    double exact = 0.0;
    PolylineLengthEx(list, exact);
    return exact;
}

double ArcLength(CPoint a, CPoint b, CPoint c) {
    CPointList arc;
    ArcPolylineThrough3Points(a.x, a.y, b.x, b.y, c.x, c.y, arc, 0.05 * kMM);
    return Length(arc);
}

class FlounceTool : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
        m_draft.m_pCurrent = &m_tool;
        m_runner.SetExchangesData(true);
        m_tool.Activate();
        m_tool.m_ptCentre = m_centre;
    }
    void TearDown() override {
        m_tool.Reset();
        g_GrainLineDirection = 0;
        g_ShowOnePiece = 0;
        DraftTest::TearDown();
    }
    // A record giving the inner length (mode 0) or the outer (1), in mm.
    static CFlounceLengthParams Params(int spiral, int mode, int widthMM, int lengthMM, int diameterMM = 20,
                                       int angle = 0) {
        CFlounceLengthParams p;
        p.nSpiral = spiral;
        p.nLengthMode = mode;
        p.nWidth = widthMM * kMM;
        (mode == 0 ? p.nInnerLength : p.nOuterLength) = lengthMM * kMM;
        p.nInnerDiameter = diameterMM * kMM;
        p.nStartAngle = angle;
        return p;
    }
    std::vector<CGPattern*> Pieces() const {
        std::vector<CGPattern*> out;
        for (POSITION pos = m_style->GetFirstPatternPosition(); pos;) out.push_back(m_style->GetNextPattern(pos));
        return out;
    }
    CTFlouncing m_tool;
    CPoint m_centre{10000, 20000};
};

// The half circles: the inner edge starts at the centre, the first turns
// about M0 to (Cx - D, Cy), the second about M1 to (Cx + W, Cy); the outer
// edge starts W outside; the inner edge has the given length and the outer
// length is written back. A length the first half circle overshoots gives
// one cut piece whose middle key lies half way along it.
TEST_F(FlounceTool, HalfCircleSpiralFromTheCentre) {
    const CPoint c = m_centre;
    const int w = 1000, d = 2000;
    CFlounceLengthParams p = Params(0, 0, 10, 400);
    m_tool.PreviewRoundFlounce(p);
    const auto inner = PointsOf(m_tool.m_RoundInnerKeys), outer = PointsOf(m_tool.m_RoundOuterKeys);
    ASSERT_GE(inner.size(), 7u);
    EXPECT_EQ(inner.size() % 2, 1u);
    EXPECT_EQ(inner.size(), outer.size());
    EXPECT_EQ(inner[0], c);
    EXPECT_EQ(inner[1], CPoint(c.x - d / 2, c.y + d / 2));
    EXPECT_EQ(inner[2], CPoint(c.x - d, c.y));
    EXPECT_EQ(inner[4], CPoint(c.x + w, c.y));
    EXPECT_EQ(outer[0], CPoint(c.x + w, c.y));
    EXPECT_EQ(outer[2], CPoint(c.x - d - w, c.y));
    EXPECT_NEAR(Length(m_tool.m_RoundInner), 400 * kMM, 2 * kMM);
    EXPECT_EQ(p.nOuterLength, PolylineLength(m_tool.m_RoundOuter));
    EXPECT_GT(p.nOuterLength, p.nInnerLength);
    EXPECT_EQ(m_tool.m_nRoundSpiral, 0);

    // The outer length given: the inner is written back, shorter.
    p = Params(0, 1, 10, 400);
    m_tool.PreviewRoundFlounce(p);
    EXPECT_NEAR(Length(m_tool.m_RoundOuter), 400 * kMM, 2 * kMM);
    EXPECT_EQ(p.nInnerLength, PolylineLength(m_tool.m_RoundInner));
    EXPECT_LT(p.nInnerLength, p.nOuterLength);

    p = Params(0, 0, 10, 15);
    m_tool.PreviewRoundFlounce(p);
    const auto cut = PointsOf(m_tool.m_RoundInnerKeys);
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[0], c);
    EXPECT_NEAR(Length(m_tool.m_RoundInner), 15 * kMM, 5);
    // The middle key: half the cut length from both ends along the arc (chords of a 10 mm radius).
    const double chordToMiddle = PointDistance(cut[0], cut[1]), chordToEnd = PointDistance(cut[1], cut[2]);
    EXPECT_NEAR(chordToMiddle, chordToEnd, 3);
    // The outer piece ends on the ray from M0 through the inner cut end.
    const CPoint m0(c.x - d / 2, c.y);
    const CPoint innerEnd = m_tool.m_RoundInner.GetTail(), outerEnd = m_tool.m_RoundOuter.GetTail();
    const double cross = static_cast<double>(innerEnd.x - m0.x) * (outerEnd.y - m0.y) -
                         static_cast<double>(innerEnd.y - m0.y) * (outerEnd.x - m0.x);
    EXPECT_NEAR(cross / PointDistance(m0, outerEnd), 0.0, 10.0);
    EXPECT_NEAR(PointDistance(m0, outerEnd), d / 2 + w, 5);
}

// A given length within 1 mm (half circles) or 0.1 mm (the even spiral) of
// the running total ends the spiral on its own point; a little more cuts a
// further piece.
TEST_F(FlounceTool, LengthsAtTheRunningTotalEndWithoutACut) {
    const CPoint c = m_centre;
    const int d = 2000;
    const double first = ArcLength(c, CPoint(c.x - d / 2, c.y + d / 2), CPoint(c.x - d, c.y));
    struct Case {
        double extra;  // model units beyond the first half circle
        std::size_t keys;
    };
    for (const Case& k : {Case{50, 3}, Case{-50, 3}, Case{150, 5}}) {
        SCOPED_TRACE(k.extra);
        CFlounceLengthParams p = Params(0, 0, 10, 0);
        p.nInnerLength = static_cast<int>(std::lround(first + k.extra));
        m_tool.PreviewRoundFlounce(p);
        EXPECT_EQ(m_tool.m_RoundInnerKeys.GetCount(), k.keys);
        if (k.keys == 3) {
            EXPECT_EQ(m_tool.m_RoundInnerKeys.GetTail(), CPoint(c.x - d, c.y));
        }
    }

    // The even spiral: the running total of its first 100 steps, then that
    // total and a little more, less than the next step.
    CFlounceLengthParams p = Params(1, 0, 100, 2000);
    m_tool.PreviewRoundFlounce(p);
    const auto points = PointsOf(m_tool.m_SpiralInner);
    ASSERT_GT(points.size(), 201u);
    long long total = 0;
    for (std::size_t i = 1; i + 1 < 201; i += 2) {
        double exact = 0.0;
        PointDistanceEx(points[i], points[i + 1], exact);
        total += std::lround(exact);
    }
    const CPoint stepEnd = points[200];
    for (auto [extra, exactEnd] : {std::pair{5, true}, std::pair{30, false}}) {
        SCOPED_TRACE(extra);
        p = Params(1, 0, 100, 0);
        p.nInnerLength = static_cast<int>(total + extra);
        m_tool.PreviewRoundFlounce(p);
        if (exactEnd) {
            EXPECT_EQ(m_tool.m_SpiralInner.GetCount(), 201u);
            EXPECT_EQ(m_tool.m_SpiralInner.GetTail(), stepEnd);
        } else {
            EXPECT_EQ(m_tool.m_SpiralInner.GetCount(), 203u);
            EXPECT_NE(m_tool.m_SpiralInner.GetTail(), stepEnd);
        }
    }
}

// The even spiral starts on the horizontal through the centre at angle 0
// (the inner edge at the centre), a quarter width out at 90 degrees; the
// outer edge a width further. Zero values build nothing; a zero length
// writes 0 back.
TEST_F(FlounceTool, EvenSpiralStartsAndZeroValues) {
    const CPoint c = m_centre;
    CFlounceLengthParams p = Params(1, 0, 8, 300, 0, 0);
    m_tool.PreviewRoundFlounce(p);
    ASSERT_GT(m_tool.m_SpiralInner.GetCount(), 2u);
    EXPECT_EQ(m_tool.m_SpiralInner.GetHead(), c);
    EXPECT_EQ(m_tool.m_SpiralOuter.GetHead(), CPoint(c.x + 800, c.y));
    // Each step takes its rounded length off what is left: the edge comes
    // out within a millimetre.
    EXPECT_NEAR(Length(m_tool.m_SpiralInner), 300 * kMM, 1.0 * kMM);
    EXPECT_EQ(p.nOuterLength, PolylineLength(m_tool.m_SpiralOuter));
    EXPECT_EQ(m_tool.m_nRoundSpiral, 1);

    p = Params(1, 0, 8, 300, 0, 90);
    m_tool.PreviewRoundFlounce(p);
    EXPECT_EQ(PointDistance(m_tool.m_SpiralInner.GetHead(), c), 200);
    EXPECT_EQ(m_tool.m_SpiralInner.GetHead().x, c.x);
    EXPECT_EQ(PointDistance(m_tool.m_SpiralOuter.GetHead(), c), 1000);

    struct Case {
        int spiral, width, length, diameter;
    };
    for (const Case& k : {Case{0, 0, 100, 20}, Case{0, 10, 100, 0}, Case{0, 10, 0, 20}, Case{1, 0, 100, 0},
                          Case{1, 10, 0, 0}}) {
        SCOPED_TRACE(std::to_string(k.spiral) + " " + std::to_string(k.width) + " " + std::to_string(k.length));
        p = Params(k.spiral, 0, k.width, k.length, k.diameter);
        p.nOuterLength = 12345;
        m_tool.PreviewRoundFlounce(p);
        const CPointList& built = k.spiral == 0 ? m_tool.m_RoundInnerKeys : m_tool.m_SpiralInner;
        EXPECT_TRUE(built.IsEmpty());
        EXPECT_EQ(p.nOuterLength, k.length == 0 && k.width != 0 && (k.spiral == 1 || k.diameter != 0) ? 0 : 12345);
    }
}

// A tiny width with a long edge stops after the turn limit with the length
// reached written back.
TEST_F(FlounceTool, TheSpiralStopsAfterTheTurnLimit) {
    CFlounceLengthParams p = Params(1, 0, 0, 2000000);
    p.nWidth = 1;
    m_tool.PreviewRoundFlounce(p);
    EXPECT_LE(m_tool.m_SpiralInner.GetCount(), 2u * 360u * CTFlouncing::kMaxTurns + 1u);
    EXPECT_EQ(p.nOuterLength, PolylineLength(m_tool.m_SpiralOuter));
    EXPECT_LT(Length(m_tool.m_SpiralInner), 2000000.0 * kMM);
}

// The commit: the two edges and the two closing lines under one entry; the
// closing lines stand on the edges' end points; edge ends are corners with
// the end flag, inner nodes curves; a piece when asked, listed and the only
// selected piece, its border from the inner edge forwards and the outer
// back, a one-way grain line for setting 4; undo gives the bytes of before.
TEST_F(FlounceTool, CommitMakesTheEdgesClosingLinesAndThePiece) {
    g_GrainLineDirection = 4;
    for (int spiral : {0, 1}) {
        for (bool makePiece : {false, true}) {
            SCOPED_TRACE(std::to_string(spiral) + (makePiece ? " piece" : ""));
            const std::vector<BYTE> before = Bytes();
            CFlounceLengthParams p = Params(spiral, 0, 30, 300);
            m_tool.PreviewRoundFlounce(p);
            const bool made = spiral == 0
                                  ? m_tool.CommitRoundFlounce(m_tool.m_RoundInnerKeys, m_tool.m_RoundOuterKeys, makePiece)
                                  : m_tool.CommitSpiralFlounce(m_tool.m_SpiralInner, m_tool.m_SpiralOuter, makePiece);
            ASSERT_TRUE(made);
            ASSERT_EQ(m_bytes.m_entries.size(), 1u);
            EXPECT_TRUE(m_bytes.m_entries.back() == before);
            const auto lines = StyleElements<CGDPLine>();
            ASSERT_EQ(lines.size(), 4u);
            CGDPLine *inner = lines[0], *outer = lines[1], *start = lines[2], *end = lines[3];
            EXPECT_EQ(NodePoints(start), (std::vector<CGDPPoint*>{NodePoints(inner).front(), NodePoints(outer).front()}));
            EXPECT_EQ(NodePoints(end), (std::vector<CGDPPoint*>{NodePoints(inner).back(), NodePoints(outer).back()}));
            EXPECT_EQ(Positions(inner, 1).front(), m_centre);
            for (CGDPLine* edge : {inner, outer}) {
                const auto types = NodeTypes(edge);
                ASSERT_GE(types.size(), 3u);
                EXPECT_EQ(types.front(), NODE_CORNER);
                EXPECT_EQ(types.back(), NODE_CORNER);
                for (std::size_t i = 1; i + 1 < types.size(); ++i) EXPECT_EQ(types[i], NODE_CURVE);
                POSITION first = edge->GetFirstNodePosition();
                EXPECT_EQ(edge->GetNextNode(first)->m_nGrading, 1);
                // The edge follows the preview within the fitting's tolerance.
                CPointList drawn;
                edge->BuildSizePolyline(1, &drawn);
                const CPointList& preview = edge == inner ? (spiral == 0 ? m_tool.m_RoundInner : m_tool.m_SpiralInner)
                                                          : (spiral == 0 ? m_tool.m_RoundOuter : m_tool.m_SpiralOuter);
                EXPECT_NEAR(Length(drawn), Length(preview), 1.0 * kMM);
            }
            for (CGDPPoint* point : NodePoints(inner)) {
                EXPECT_FALSE(point->IsVisible());
                for (int s = 0; s < 3; ++s) EXPECT_EQ(point->GetPos(s), point->GetPos(1));
            }
            const auto pieces = Pieces();
            ASSERT_EQ(pieces.size(), makePiece ? 1u : 0u);
            if (makePiece) {
                CGPattern* piece = pieces.front();
                EXPECT_TRUE(g_PatternSelection.IsSelected(piece));
                EXPECT_EQ(piece->m_nGrainDirection, 1);
                CheckModelInEverySize();
            }
            g_PatternSelection.Clear();
            ASSERT_TRUE(m_bytes.RollBack());
            EXPECT_TRUE(Bytes() == before);
        }
    }
}

// Too few points make nothing and push no entry.
TEST_F(FlounceTool, ACommitWithTooFewPointsMakesNothing) {
    const std::vector<BYTE> before = Bytes();
    const CPointList two{CPoint(0, 0), CPoint(1000, 0)}, three{CPoint(0, 0), CPoint(500, 500), CPoint(1000, 0)};
    EXPECT_FALSE(m_tool.CommitRoundFlounce(two, three, true));
    EXPECT_FALSE(m_tool.CommitSpiralFlounce(three, CPointList(), true));
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// The tool: a click on an empty place opens the round flounce dialog about
// it with 5, 5 and 50 in the display unit and the outer length computed;
// Cancel leaves the bytes and the undo list; OK with the piece checked makes
// the flounce and its piece under one entry.
TEST_F(FlounceTool, AClickOpensTheDialogCancelChangesNothingOkMakesTheFlounce) {
    const std::vector<BYTE> before = Bytes();
    const CPoint place(30000, 30000);
    Move(m_tool, place);
    EXPECT_EQ(m_draft.m_nCursor, kFlounceCursor);
    std::string outer;
    m_runner.ExpectDialog<CFlounceLengthDlg>(IDD_FLOUNCE_LENGTH, [&](CFlounceLengthDlg& d, CScriptDialogSite& site) {
        EXPECT_EQ(site.GetText(IDC_FLEN_WIDTH), "5");
        EXPECT_EQ(site.GetText(IDC_FLEN_DIAMETER), "5");
        EXPECT_EQ(site.GetText(IDC_FLEN_INNER), "50");
        outer = site.GetText(IDC_FLEN_OUTER);
        EXPECT_FALSE(site.Control(IDC_FLEN_OUTER).enabled);
        EXPECT_FALSE(site.Control(IDC_FLEN_START_ANGLE).enabled);
        EXPECT_EQ(m_tool.m_nStep, 4);
        EXPECT_GT(m_tool.m_RoundInner.GetCount(), 2u);
        d.OnCancel();
    });
    Click(m_tool, place);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_GT(std::atof(outer.c_str()), 50.0);
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_tool.m_nStep, 0);

    m_runner.ExpectDialog<CFlounceLengthDlg>(IDD_FLOUNCE_LENGTH, [&](CFlounceLengthDlg& d, CScriptDialogSite& site) {
        site.SetCheck(IDC_FLEN_SPIRAL2, 1);
        site.SetCheck(IDC_FLEN_SPIRAL1, 0);
        d.OnSpiral();
        site.SetCheck(IDC_FLEN_MAKE_PIECE, 1);
        d.OnMakePiece();
        d.OnOK();
    });
    Click(m_tool, place);
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
    EXPECT_EQ(StyleElements<CGDPLine>().size(), 4u);
    EXPECT_EQ(Pieces().size(), 1u);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(m_bytes.m_entries.back() == before);
    EXPECT_EQ(Positions(StyleElements<CGDPLine>().front(), 1).front(), place);
    EXPECT_EQ(m_tool.m_nStep, 0);
}

// The dialog's up-down step is one unit of the display unit; the down arrow
// stops at 0; a value typed at a slider's end, or the slider let go there,
// grows its range by 100 mm (a drag to the end does not); the controls follow
// the two choices.
TEST_F(FlounceTool, TheDialogStepsRangesAndChoices) {
    struct Unit {
        int unit;
        int step;
    };
    for (const Unit& k : {Unit{0, 2540}, Unit{1, 2540}, Unit{2, 1000}, Unit{3, 1000}, Unit{4, 3333}}) {
        g_LengthUnit = k.unit;
        EXPECT_EQ(CFlounceLengthDlg::SpinStep(kMM), k.step) << k.unit;
    }
    g_LengthUnit = 2;
    m_runner.ExpectDialog<CFlounceLengthDlg>(IDD_FLOUNCE_LENGTH, [&](CFlounceLengthDlg& d, CScriptDialogSite& site) {
        // Centimetres: 5 cm, 5 cm and 50 cm.
        EXPECT_EQ(d.m_Params.nWidth, 5000);
        EXPECT_EQ(d.m_Params.nInnerLength, 50000);
        EXPECT_EQ(d.SliderMax(IDC_FLEN_WIDTH_SLIDER), 500 * kMM);
        EXPECT_EQ(d.SliderPos(IDC_FLEN_WIDTH_SLIDER), 5000);
        d.OnSpin(IDC_FLEN_WIDTH_SPIN, -1);
        EXPECT_EQ(d.m_Params.nWidth, 6000);
        EXPECT_EQ(site.GetText(IDC_FLEN_WIDTH), "6");
        for (int i = 0; i < 8; ++i) d.OnSpin(IDC_FLEN_WIDTH_SPIN, +1);
        EXPECT_EQ(d.m_Params.nWidth, 0);
        site.SetText(IDC_FLEN_WIDTH, "60");
        d.OnChangeWidth();
        EXPECT_EQ(d.SliderMax(IDC_FLEN_WIDTH_SLIDER), 700 * kMM);
        EXPECT_EQ(d.SliderPos(IDC_FLEN_WIDTH_SLIDER), 600 * kMM);
        d.OnSlider(IDC_FLEN_WIDTH_SLIDER, 700 * kMM);
        EXPECT_EQ(d.SliderMax(IDC_FLEN_WIDTH_SLIDER), 700 * kMM);
        d.OnSliderReleased(IDC_FLEN_WIDTH_SLIDER, 700 * kMM);
        EXPECT_EQ(d.SliderMax(IDC_FLEN_WIDTH_SLIDER), 800 * kMM);
        EXPECT_EQ(site.GetText(IDC_FLEN_WIDTH), "70");
        // A typed width the model cannot hold reads as 0.
        site.SetText(IDC_FLEN_WIDTH, "1e30");
        d.OnChangeWidth();
        EXPECT_EQ(d.m_Params.nWidth, 0);
        site.SetText(IDC_FLEN_WIDTH, "1");
        d.OnChangeWidth();

        site.SetCheck(IDC_FLEN_INNER_MODE, 0);
        site.SetCheck(IDC_FLEN_OUTER_MODE, 1);
        d.OnLengthMode();
        EXPECT_TRUE(site.Control(IDC_FLEN_OUTER).enabled);
        EXPECT_FALSE(site.Control(IDC_FLEN_INNER_SLIDER).enabled);
        site.SetText(IDC_FLEN_OUTER, "80");
        d.OnChangeOuter();
        EXPECT_EQ(d.m_Params.nInnerLength, PolylineLength(m_tool.m_RoundInner));
        EXPECT_LT(d.m_Params.nInnerLength, 80000);
        site.SetCheck(IDC_FLEN_SPIRAL1, 0);
        site.SetCheck(IDC_FLEN_SPIRAL2, 1);
        d.OnSpiral();
        EXPECT_TRUE(site.Control(IDC_FLEN_START_ANGLE).enabled);
        EXPECT_FALSE(site.Control(IDC_FLEN_DIAMETER).enabled);
        d.OnSlider(IDC_FLEN_START_ANGLE, 90);
        EXPECT_EQ(PointDistance(m_tool.m_SpiralInner.GetHead(), CPoint(30000, 30000)), 250);
        d.OnCancel();
    });
    Click(m_tool, CPoint(30000, 30000));
    EXPECT_EQ(m_runner.PendingScripts(), 0u);
}

// The command is live: the catalog makes the tool for 24608.
TEST_F(FlounceTool, TheCommandMakesTheTool) {
    RegisterPleatsTools();
    const CToolCommand* row = GetToolCatalog().Find(ID_TOOL_FLOUNCE);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->m_pMake, nullptr);
    EXPECT_NE(dynamic_cast<CTFlouncing*>(row->m_pMake().get()), nullptr);
}

}  // namespace flouncetool
