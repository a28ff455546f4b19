// The arc spread's fan and results: the frame of two runs, stations and their
// ties, arcs of exact length, the drafting spread's exact edge lengths and
// fitted side line, Cancel and a change under 1 mm leaving the style as it
// was, and the arc band's radii, lines, piece and seam.
#include "DraftFixture.h"

#include "geometry/Distances.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GSeamAllowance.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/DialogText.h"
#include "tools/spread/ArcSpread.h"

#include <cmath>

namespace {

CPointList Points(std::initializer_list<CPoint> at) {
    CPointList out;
    for (CPoint p : at) out.AddTail(p);
    return out;
}

std::vector<CPoint> Vec(const CPointList& list) {
    std::vector<CPoint> out;
    for (CPoint p : list) out.push_back(p);
    return out;
}

double Length(CGDPLine* line, int size) {
    CPointList polyline;
    line->BuildSizePolyline(size, &polyline);
    return ExactPolylineLength(polyline);
}

class ArcSpreadTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_tool.Activate();
    }
    // Picks the region lines, the fixed line near its fixed end and the
    // stretching line; the dialog gets the script.
    void Spread(const std::vector<CPoint>& region, CPoint fixedAt, CPoint stretchAt,
                const std::function<void(CArcSpreadLengthDlg&)>& answer) {
        for (CPoint at : region) Click(m_tool, at);
        RightClick(m_tool, region.front());
        Click(m_tool, fixedAt);
        m_runner.ExpectDialog<CArcSpreadLengthDlg>(IDD_ARC_SPREAD_LENGTH, answer);
        Click(m_tool, stretchAt);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_tool.m_nStep, 0);
    }
    static void TypeChange(CArcSpreadLengthDlg& dlg, int change) {
        dlg.m_strChange = DialogLengthText(change);
        dlg.OnChangeChanged();
    }
    CTArcSpread m_tool;
};

TEST_F(ArcSpreadTest, TheFrameCoversTheStretchingRunsShadow) {
    const struct {
        const char* what;
        CPointList fixed, stretch;
        int made;
        std::vector<CPoint> frame;
    } cases[] = {
        {"parallel runs of one extent: a rectangle", Points({{0, 0}, {10000, 0}}), Points({{0, 5000}, {10000, 5000}}),
         1, {{0, 0}, {10000, 0}, {0, 5000}, {10000, 5000}}},
        {"a longer stretching run widens the base at both ends", Points({{0, 0}, {10000, 0}}),
         Points({{-2000, 5000}, {12000, 5000}}), 1, {{-2000, 0}, {12000, 0}, {-2000, 5000}, {12000, 5000}}},
        {"the farther end gives the offset", Points({{0, 0}, {10000, 0}}), Points({{0, 3000}, {10000, 6000}}), 1,
         {{0, 0}, {10000, 0}, {0, 6000}, {10000, 6000}}},
        {"a base under 0.1 mm", Points({{0, 0}, {9, 0}}), Points({{0, 5000}, {10000, 5000}}), 0, {}},
        {"a run of one point (repeats removed)", Points({{0, 0}, {0, 0}}), Points({{0, 5000}, {10000, 5000}}), 0,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPointList frame;
        EXPECT_EQ(CTArcSpread::BuildSpreadFrame(c.fixed, c.stretch, frame, 100), c.made);
        EXPECT_EQ(Vec(frame), c.frame);
    }
    // Both runs on the base line: no offset, and the spread refuses the frame.
    CPointList flat;
    ASSERT_EQ(CTArcSpread::BuildSpreadFrame(Points({{0, 0}, {10000, 0}}), Points({{0, 0}, {10000, 0}}), flat, 100), 1);
    EXPECT_FALSE(CTArcSpread::FrameIsOpen(flat, 10.0));
}

TEST_F(ArcSpreadTest, ArcsHaveTheirExactLengthAndTurnBySense) {
    const CPoint centre(0, 0), start(10000, 0);
    const struct {
        int flag;
        double length;
        CPoint end;
    } cases[] = {
        {0, 30000.0, {RoundClamp(10000 * std::cos(3.0)), RoundClamp(10000 * std::sin(3.0))}},
        {1, 30000.0, {RoundClamp(10000 * std::cos(3.0)), RoundClamp(-10000 * std::sin(3.0))}},
        {0, -5000.0, {RoundClamp(10000 * std::cos(0.5)), RoundClamp(10000 * std::sin(0.5))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        CPointList arc;
        CTArcSpread::SampleArc(centre, start, c.flag, c.length, arc, 100);
        ASSERT_GE(arc.GetCount(), 3);
        EXPECT_NEAR(ExactPolylineLength(arc), std::abs(c.length), 1.5);
        // Points within the chord tolerance (0.05 mm) of the circle: the cut
        // end lies on a chord.
        EXPECT_LE(PointDistance(arc.GetTail(), c.end), 8);
        for (CPoint p : arc) EXPECT_NEAR(std::hypot(p.x, p.y), 10000.0, 6.0);
    }
    CPointList none;
    CTArcSpread::SampleArc(centre, centre, 0, 100.0, none, 100);
    EXPECT_EQ(none.GetCount(), 0);
    CTArcSpread::SampleArc(centre, CPoint(4, 0), 0, 100.0, none, 100);  // tolerance above the radius
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(ArcSpreadTest, APointBetweenTwoStationsBelongsToTheEarlier) {
    CSpreadStations stations(4);
    for (int i = 0; i < 4; ++i) {
        stations[static_cast<std::size_t>(i)].basePoint = CPoint(100 * i, 0);
        stations[static_cast<std::size_t>(i)].centre = CPoint(100 * i, -1000);
    }
    const struct {
        CPoint at;
        int station;
    } cases[] = {{{50, 500}, 0}, {{150, -300}, 1}, {{160, 0}, 2}, {{-400, 0}, 0}, {{900, 0}, 3}};
    for (const auto& c : cases) EXPECT_EQ(CTArcSpread::NearestStation(c.at, stations), c.station) << c.at.x;
    // Stations standing on their centres have no line.
    for (CSpreadStation& s : stations) s.centre = s.basePoint;
    EXPECT_EQ(CTArcSpread::NearestStation({50, 0}, stations), -1);
}

TEST_F(ArcSpreadTest, AClosedLineIsSampledRoundWithItsFirstRecordRepeated) {
    CSpreadStations stations(3);
    for (int i = 0; i < 3; ++i) {
        stations[static_cast<std::size_t>(i)].basePoint = CPoint(1000 * i, 0);
        stations[static_cast<std::size_t>(i)].centre = CPoint(1000 * i, -1000);
    }
    CGDPLine* square = Line({Point({500, 500}), Point({1500, 500}), Point({1500, 1500}), Point({500, 1500})});
    square->SetClosed(1);
    CSpreadPoints records;
    m_tool.SampleDraftingElement(1, square, stations, records);
    ASSERT_GE(records.size(), 6u);
    EXPECT_EQ(records.front().point, CPoint(500, 500));
    EXPECT_EQ(records.back().point, records.front().point);
    // The station line x = 1000 is crossed on the way out and back.
    const auto crossings = std::count_if(records.begin(), records.end(),
                                         [](const CSpreadPoint& r) { return r.point.x == 1000; });
    EXPECT_EQ(crossings, 2);
    for (std::size_t i = 1; i < records.size(); ++i) EXPECT_GE(records[i].runPosition, records[i - 1].runPosition);
    for (const CSpreadPoint& r : records) EXPECT_EQ(r.designElement, square);
}

TEST_F(ArcSpreadTest, ChainsJoinLinesEndToEndReversingWhereNeeded) {
    CGDPLine* first = Line({Point({0, 0}), Point({5000, 0})});
    CGDPLine* reversed = Line({Point({10000, 0}), Point({5002, 3})});
    CGDPLine* before = Line({Point({-4000, 0}), Point({-1, 1})});
    std::vector<CGDPLine*> lines{first, reversed, before};
    m_tool.ChainLines(1, lines);
    EXPECT_EQ(lines, (std::vector<CGDPLine*>{before, first, reversed}));
    // The joined ends moved onto the chain in every size.
    EXPECT_EQ(Positions(reversed, 0).front(), CPoint(5000, 0));
    EXPECT_EQ(Positions(reversed, 1), (std::vector<CPoint>{{5000, 0}, {10000, 0}}));
    EXPECT_EQ(Positions(before, 2).back(), CPoint(0, 0));

    auto part = [](std::initializer_list<int> ids) {
        CLineRef ref;
        ref.m_pCurve = reinterpret_cast<CGPPrimitive*>(0x10);
        for (int id : ids) ref.m_CtrlPoints.push_back(reinterpret_cast<CGPCtrlPoint*>(static_cast<std::intptr_t>(id * 16)));
        return ref;
    };
    std::vector<CLineRef> parts{part({2, 3}), part({1, 2}), part({3, 4})};
    EXPECT_EQ(CTArcSpread::ChainParts(parts), 1);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].m_CtrlPoints.front(), part({1}).m_CtrlPoints.front());
    std::vector<CLineRef> apart{part({1, 2}), part({5, 6})};
    EXPECT_EQ(CTArcSpread::ChainParts(apart), 0);
    EXPECT_TRUE(apart.empty());
}

// A band of 100 mm between the fixed bottom line and the stretching top
// line, closed by two sides and crossed by a middle line; the change of
// 50 mm bends it about a centre 100 mm below the fixed end.
class ArcSpreadDraftTest : public ArcSpreadTest {
protected:
    void SetUp() override {
        ArcSpreadTest::SetUp();
        m_fixed = Line({Point({0, 0}), Point({10000, 0}, 100)});
        m_stretch = Line({Point({0, 5000}), Point({10000, 5000})});
        m_left = Line({Point({0, 0}), Point({0, 5000})});
        m_right = Line({Point({10000, 5000}), Point({10000, 0})});  // drawn the other way
        m_middle = Line({Point({0, 2500}), Point({10000, 2500})});
        m_before = Bytes();
    }
    void SpreadBy(const std::function<void(CArcSpreadLengthDlg&)>& answer) {
        Spread({{0, 1000}, {10000, 1000}, {5000, 2500}}, {1000, 0}, {1000, 5000}, answer);
    }
    CGDPLine *m_fixed = nullptr, *m_stretch = nullptr, *m_left = nullptr, *m_right = nullptr, *m_middle = nullptr;
    std::vector<BYTE> m_before;
};

TEST_F(ArcSpreadDraftTest, TheEdgesKeepAndGainTheirExactLengthsAndTheSideJoinsTheirEnds) {
    SpreadBy([&](CArcSpreadLengthDlg& dlg) {
        EXPECT_EQ(dlg.m_nOldLength, 10000);
        TypeChange(dlg, 5000);
        EXPECT_EQ(dlg.m_nNewLength, 15000);
        // The preview: the two edges, then the three region lines.
        EXPECT_EQ(m_tool.entries.size(), 5u);
        EXPECT_EQ(m_tool.stations.size(), 202u);  // every half millimetre of the base, and A
        dlg.OnOK();
    });
    ASSERT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_EQ(m_bytes.m_nRollBacks, 0);
    const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 5u);
    for (CGDPLine* old : {m_fixed, m_stretch, m_left, m_right, m_middle})
        EXPECT_EQ(std::find(lines.begin(), lines.end(), old), lines.end());
    CGDPLine* fixed = lines[0];
    CGDPLine* stretch = lines[1];
    // The fixed ends stay; the lengths are exact along the new curves.
    EXPECT_EQ(Positions(fixed, 1).front(), CPoint(0, 0));
    EXPECT_EQ(Positions(stretch, 1).front(), CPoint(0, 5000));
    EXPECT_NEAR(Length(fixed, 1), 10000.0, 2.0);
    EXPECT_NEAR(Length(stretch, 1), 15000.0, 2.0);
    // Radius 100 mm about (0, -10000): the stretching end turned by 1 radian.
    const CPoint far = Positions(stretch, 1).back();
    EXPECT_LE(PointDistance(far, {RoundClamp(15000 * std::sin(1.0)), RoundClamp(-10000 + 15000 * std::cos(1.0))}), 10);
    // Every size has the same shape (one position in every size).
    EXPECT_EQ(Positions(stretch, 0), Positions(stretch, 2));
    // The right side, picked the other way, now runs from the fixed end to
    // the stretching end and shares their points.
    CGDPLine* side = nullptr;
    for (CGDPLine* line : lines)
        if (NodePoints(line).front() == NodePoints(fixed).back()) side = line;
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(NodePoints(side).back(), NodePoints(stretch).back());
    CheckModelInEverySize();
}

TEST_F(ArcSpreadDraftTest, CancelAndAChangeUnderOneMillimetreLeaveTheStyleAsItWas) {
    const struct {
        const char* what;
        int change;
        bool ok;
    } cases[] = {
        {"Cancel after a preview", 5000, false},
        {"OK without an edit", 0, true},
        {"OK on 0.9 mm", 90, true},
        {"OK on a shortening", -2000, true},
    };
    int pushes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SpreadBy([&](CArcSpreadLengthDlg& dlg) {
            if (c.change != 0) TypeChange(dlg, c.change);
            EXPECT_EQ(m_tool.entries.empty(), c.change < 100);
            if (c.ok) dlg.OnOK();
            else dlg.OnCancel();
        });
        ++pushes;
        EXPECT_EQ(Bytes(), m_before);
        EXPECT_EQ(m_bytes.m_nPushes, pushes);
        EXPECT_EQ(m_bytes.m_nRollBacks, pushes);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        // The style was rebuilt from its bytes: the lines are new objects.
        const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
        ASSERT_EQ(lines.size(), 5u);
        m_fixed = lines[0];
        m_stretch = lines[1];
    }
}

TEST_F(ArcSpreadTest, ALineThroughTwoPointsIsStraightAndALongerListIsACurve) {
    CGDPLine* two = CTArcSpread::NewLineFromPoints(Points({{0, 0}, {0, 0}, {5000, 0}}), nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(NodeTypes(two), (std::vector<int>{NODE_CORNER, NODE_CORNER}));
    CPointList arc;
    CTArcSpread::SampleArc({0, 0}, {10000, 0}, 0, 15000.0, arc, 100);
    CGDPLine* curve = CTArcSpread::NewLineFromPoints(arc, nullptr);
    ASSERT_NE(curve, nullptr);
    const std::vector<int> types = NodeTypes(curve);
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), NODE_CORNER);
    EXPECT_EQ(types[1], NODE_CURVE);
    EXPECT_EQ(Positions(curve, 1).front(), CPoint(10000, 0));
    EXPECT_EQ(Positions(curve, 1).back(), arc.GetTail());
    // A short list (under 20 mm) still makes its line.
    EXPECT_NE(CTArcSpread::NewLineFromPoints(Points({{0, 0}, {500, 100}, {1000, 0}}), nullptr), nullptr);
    EXPECT_EQ(CTArcSpread::NewLineFromPoints(Points({{7, 7}, {7, 7}}), nullptr), nullptr);
}

class ArcBandTest : public ArcSpreadTest {
protected:
    // A click on empty space at the model point; the dialog gets the values.
    void Band(CPoint at, int inside, int outside, int width, int makePiece, bool ok = true) {
        m_runner.ExpectDialog<CArcSpreadDlg>(IDD_ARC_BAND, [&](CArcSpreadDlg& dlg) {
            EXPECT_EQ(dlg.m_nInside, 0);
            EXPECT_EQ(m_tool.m_nStep, 4);
            const std::pair<int, int> boxes[] = {
                {IDC_ARC_BAND_INSIDE, inside}, {IDC_ARC_BAND_OUTSIDE, outside}, {IDC_ARC_BAND_WIDTH, width}};
            for (const auto& [id, value] : boxes) {
                std::string& text = id == IDC_ARC_BAND_INSIDE    ? dlg.m_strInside
                                    : id == IDC_ARC_BAND_OUTSIDE ? dlg.m_strOutside
                                                                 : dlg.m_strWidth;
                text = DialogLengthText(value);
                dlg.OnLengthChanged(id);
            }
            m_inner = m_tool.innerArc;
            m_outer = m_tool.outerArc;
            dlg.m_bMakePiece = makePiece;
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
        Click(m_tool, at);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_tool.m_nStep, 0);
    }
    CPointList m_inner, m_outer;
};

TEST_F(ArcBandTest, ThreeHundredAndSixHundredOverAHundredGiveRadiiOfOneAndTwoHundred) {
    const CPoint at(20000, 30000);
    Band(at, 30000, 60000, 10000, 0);
    const CPoint centre(20000, 20000);
    ASSERT_GE(m_inner.GetCount(), 3);
    ASSERT_GE(m_outer.GetCount(), 3);
    EXPECT_EQ(m_inner.GetHead(), at);
    EXPECT_EQ(m_outer.GetHead(), CPoint(20000, 40000));
    for (CPoint p : m_inner) EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), 10000.0, 6.0);
    for (CPoint p : m_outer) EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), 20000.0, 6.0);
    // Both span 3 radians (turning the same way).
    auto angle = [&](CPoint p) { return std::atan2(p.y - centre.y, p.x - centre.x); };
    const double innerTurn = std::remainder(angle(m_inner.GetTail()) - angle(m_inner.GetHead()), 2 * M_PI);
    const double outerTurn = std::remainder(angle(m_outer.GetTail()) - angle(m_outer.GetHead()), 2 * M_PI);
    EXPECT_NEAR(std::abs(innerTurn), 3.0, 1e-3);
    EXPECT_NEAR(innerTurn, outerTurn, 1e-3);
    // Four lines under one entry, the arcs ending exactly at the lengths.
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(Length(lines[0], 1), 30000.0, 2.0);
    EXPECT_NEAR(Length(lines[1], 1), 60000.0, 2.0);
    EXPECT_EQ(NodePoints(lines[2]), (std::vector<CGDPPoint*>{NodePoints(lines[0]).front(), NodePoints(lines[1]).front()}));
    EXPECT_EQ(NodePoints(lines[3]), (std::vector<CGDPPoint*>{NodePoints(lines[0]).back(), NodePoints(lines[1]).back()}));
    EXPECT_EQ(m_style->GetFirstPatternPosition(), nullptr);
    CheckModelInEverySize();
}

TEST_F(ArcBandTest, NegativeValuesMakeTheBandOfTheirSizes) {
    Band({20000, 30000}, -30000, -60000, -10000, 0);
    const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(Length(lines[0], 1), 30000.0, 2.0);
    EXPECT_NEAR(Length(lines[1], 1), 60000.0, 2.0);
}

TEST_F(ArcBandTest, NothingIsMadeOfUnusableValuesOrACancel) {
    const struct {
        const char* what;
        int inside, outside, width;
        bool ok;
        bool preview;
    } cases[] = {
        {"equal lengths", 30000, 30000, 10000, true, false},
        {"inside longer", 60000, 30000, 10000, true, false},
        {"no width", 30000, 60000, 0, true, false},
        {"negative values count by their size", -30000, -60000, -10000, false, true},
        {"Cancel", 30000, 60000, 10000, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Band({20000, 30000}, c.inside, c.outside, c.width, 1, c.ok);
        EXPECT_EQ(m_inner.GetCount() >= 3, c.preview);
        EXPECT_EQ(m_bytes.m_nPushes, 0);
        EXPECT_TRUE(StyleElements<CGDPLine>().empty());
        EXPECT_EQ(m_style->GetFirstPatternPosition(), nullptr);
    }
}

TEST_F(ArcBandTest, ThePieceRunsCounterClockwiseWithTheDefaultSeamWhenAutomatic) {
    for (int automatic : {1, 0}) {
        SCOPED_TRACE(automatic);
        g_AutoSeamAllowance = automatic;
        m_draft.m_nBarRedraws = 0;
        // Each band on empty space, away from the piece of the one before.
        Band({20000 + 100000 * (1 - automatic), 30000}, 30000, 60000, 10000, 1);
        CGPattern* made = nullptr;
        for (POSITION pos = m_style->GetFirstPatternPosition(); pos;) made = m_style->GetNextPattern(pos);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(g_PatternSelection.GetSelected().size(), 1u);
        EXPECT_TRUE(g_PatternSelection.IsSelected(made));
        EXPECT_EQ(m_draft.m_nBarRedraws, 1);
        const std::vector<CGBorder*> borders = Primitives<CGBorder>(made);
        ASSERT_EQ(borders.size(), 1u);
        CPointList outline;
        borders[0]->GetPolyline(1, &outline);
        EXPECT_GT(PolygonSignedArea(outline), 0.0);
        CCtrlPointList points;
        borders[0]->CopyCtrlPoints(&points);
        ASSERT_FALSE(points.IsEmpty());
        CGSeamAllowance* seam = points.GetHead()->m_pSeam;
        if (automatic) {
            ASSERT_NE(seam, nullptr);
            EXPECT_EQ(seam->m_nWidthBefore, SettingToUnits(g_AutoSeamAmount, 100));
            EXPECT_EQ(seam->m_nWidthAfter, seam->m_nWidthBefore);
        } else {
            EXPECT_EQ(seam, nullptr);
        }
        // The drafting lines stay beside the piece's copies.
        EXPECT_EQ(StyleElements<CGDPLine>().size(), automatic ? 4u : 8u);
        CheckModelInEverySize();
    }
}

}  // namespace

namespace {

// A graded rectangle of 100 by 50 mm turned 30 degrees: its bottom edge the
// non-stretching part (fixed at its first corner), its top edge the
// stretching part (fixed over it), with a point mark inside.
class ArcSpreadPieceTest : public ArcSpreadTest {
protected:
    void SetUp() override {
        ArcSpreadTest::SetUp();
        m_piece = Piece({{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}}, {40000, 30000}, M_PI / 6, 200);
        m_mark = AddPieceMark(m_piece, {10000, 2500});
        m_before = Bytes();
    }
    void SpreadBy(const std::function<void(CArcSpreadLengthDlg&)>& answer) {
        Click(m_tool, PieceAt(m_piece, {1000, 0}));
        ASSERT_EQ(m_tool.fixedParts.size(), 1u);
        m_runner.ExpectDialog<CArcSpreadLengthDlg>(IDD_ARC_SPREAD_LENGTH, answer);
        Click(m_tool, PieceAt(m_piece, {1000, 5000}));
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(m_tool.m_nStep, 0);
    }
    std::vector<CGPCtrlPoint*> Corners() const {
        std::vector<CGPCtrlPoint*> out;
        CCtrlPointList points;
        Primitives<CGBorder>(m_piece).front()->CopyCtrlPoints(&points);
        for (CGPCtrlPoint* cp : points)
            if (cp->m_nType == CPT_CORNER) out.push_back(cp);
        return out;
    }
    CGPattern* m_piece = nullptr;
    CGPointMark* m_mark = nullptr;
    std::vector<BYTE> m_before;
};

TEST_F(ArcSpreadPieceTest, TheBorderBendsOntoTheFanInTheToolSizesShapeForEverySize) {
    SpreadBy([&](CArcSpreadLengthDlg& dlg) {
        EXPECT_EQ(dlg.m_nOldLength, 10000);
        TypeChange(dlg, 5000);
        // The two parts, the two other edges, the point mark.
        EXPECT_EQ(m_tool.entries.size(), 5u);
        EXPECT_EQ(m_tool.partEntryCount, 4u);
        dlg.OnOK();
    });
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    const std::vector<CGPCtrlPoint*> corners = Corners();
    ASSERT_EQ(corners.size(), 4u);
    // About (0, -10000): the bottom edge on radius 100 mm, the top on 150 mm,
    // both turned by 1 radian; the fixed corner stays.
    const CPoint expected[] = {{0, 0},
                               {RoundClamp(10000 * std::sin(1.0)), RoundClamp(-10000 + 10000 * std::cos(1.0))},
                               {RoundClamp(15000 * std::sin(1.0)), RoundClamp(-10000 + 15000 * std::cos(1.0))},
                               {0, 5000}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CPoint at = corners[i]->m_pPoint->GetPos(1);
        EXPECT_LE(PointDistance(at, expected[i]), 30) << at.x << "," << at.y;
        // The grading is gone: every size has the tool size's shape.
        EXPECT_EQ(corners[i]->m_pPoint->GetPos(0), at);
        EXPECT_EQ(corners[i]->m_pPoint->GetPos(2), at);
    }
    // Curve points follow the bent edges, old ones kept, no two within 5 mm.
    CCtrlPointList points;
    Primitives<CGBorder>(m_piece).front()->CopyCtrlPoints(&points);
    EXPECT_GT(points.GetCount(), 6);
    // The point mark turned with its station.
    const CPoint mark = m_mark->GetPoint()->GetPos(1);
    EXPECT_LE(PointDistance(mark, {RoundClamp(12500 * std::sin(1.0)), RoundClamp(-10000 + 12500 * std::cos(1.0))}), 30);
    CheckModelInEverySize();
}

TEST_F(ArcSpreadPieceTest, CancelOrAChangeUnderOneMillimetreLeavesNoEntry) {
    for (int change : {5000, 50}) {
        SCOPED_TRACE(change);
        SpreadBy([&](CArcSpreadLengthDlg& dlg) {
            TypeChange(dlg, change);
            if (change >= 100) dlg.OnCancel();
            else dlg.OnOK();
        });
        EXPECT_EQ(Bytes(), m_before);
        EXPECT_EQ(m_bytes.m_nPushes, 0);
    }
}


// Bending the border onto the fan gives it a new shape: its seam-line copy
// goes (it would keep the straight piece), and the piece is named to the
// program, which tells the user.
TEST_F(ArcSpreadPieceTest, BendingDropsTheSeamLineCopyAndSaysSo) {
    m_piece->m_strName = "Sleeve";
    SeamLineCopy(m_piece, 1000);
    const CSeamLineDropWatch watch;
    SpreadBy([&](CArcSpreadLengthDlg& dlg) {
        TypeChange(dlg, 5000);
        dlg.OnOK();
    });
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_EQ(Primitives<CGBorder>(m_piece).front()->GetSeamLinePartner(), nullptr);
    ASSERT_FALSE(watch.Names().empty());
    for (const std::string& name : watch.Names()) EXPECT_EQ(name, "Sleeve");
}

}  // namespace

namespace {

TEST_F(ArcSpreadTest, AFlatFrameEndsTheRunWithoutADialogAndTakesTheChainingBack) {
    // The stretching line on the fixed line's own line: no offset.
    Line({Point({0, 3000}), Point({10000, 3000})});
    Line({Point({0, 0}), Point({5000, 0})});
    Line({Point({10000, 0}), Point({5000, 0})});  // chained, and turned round
    Line({Point({12000, 0}), Point({20000, 0})});
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, {4000, 3000});
    RightClick(m_tool, {4000, 3000});
    // Both halves of the fixed edge by a box, then the right click.
    DragPx(m_tool, Px({-500, -300}), Px({10500, 300}));
    EXPECT_EQ(m_tool.fixedLines.size(), 2u);
    RightClick(m_tool, {4000, 3000});
    EXPECT_EQ(m_tool.m_nStep, 2);
    Click(m_tool, {13000, 0});
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_nPushes, 1);
    EXPECT_EQ(m_bytes.m_nRollBacks, 1);
}

}  // namespace

namespace {

// The border's control points of one spread segment: old points keep their
// share of the segment on the new curve, new curve points come from the new
// line's nodes, and the 5 mm rule drops a new point beside an old one, an
// old point replacing a new one, but never one old point for another.
TEST_F(ArcSpreadTest, ASegmentsOldControlPointsStayAndNewOnesKeepFiveMillimetresApart) {
    CGPattern* piece = Piece({{0, 0}, {10000, 0}, {10300, 0}, {20000, 0}, {20000, 10000}, {0, 10000}});
    CGBorder* border = Primitives<CGBorder>(piece).front();
    CCtrlPointList all;
    border->CopyCtrlPoints(&all);
    std::vector<CGPCtrlPoint*> cps;
    for (CGPCtrlPoint* cp : all) cps.push_back(cp);
    cps[1]->m_nType = cps[2]->m_nType = CPT_CURVE;
    border->SetModified(-1);
    CLineRef part;
    part.m_pCurve = border;
    part.m_CtrlPoints = {cps[0], cps[1], cps[2], cps[3]};
    part.m_nSegmentKind = SEG_SPLINE;
    m_tool.piece = piece;
    m_tool.sizeIndex = 1;
    const struct {
        const char* what;
        std::vector<int> nodesAt;  // x of the new line's inner nodes (y = -1000)
        std::vector<int> keptAt;   // x of the result's points; -1 marks a new point
        std::vector<bool> isOld;
    } cases[] = {
        {"a new node beside an old point goes; two old points 3 mm apart both stay", {5000, 10150},
         {0, 5000, 10000, 10300, 20000}, {true, false, true, true, true}},
        {"an old point takes the place of a new node within 5 mm before it", {9800},
         {0, 10000, 10300, 20000}, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CTestNode> nodes{{{0, -1000}}};
        for (int x : c.nodesAt) nodes.push_back({{x, -1000}});
        nodes.push_back({{20000, -1000}});
        CGDPLine* line = AddPieceLine(piece, nodes)->GetLine();
        std::vector<CGPCtrlPoint*> out;
        m_tool.BuildSegmentCtrlPoints(1, part, line, out);
        ASSERT_EQ(out.size(), c.keptAt.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            SCOPED_TRACE(i);
            const bool old = std::find(cps.begin(), cps.end(), out[i]) != cps.end();
            EXPECT_EQ(old, c.isOld[i]);
            for (int s = 0; s < 3; ++s) EXPECT_EQ(out[i]->m_pPoint->GetPos(s), CPoint(c.keptAt[i], -1000));
            const bool end = i == 0 || i + 1 == out.size();
            EXPECT_EQ(out[i]->m_nType, end ? CPT_CORNER : CPT_CURVE);
        }
        for (CGPCtrlPoint* cp : out)
            if (std::find(cps.begin(), cps.end(), cp) == cps.end()) delete cp;
        // The old points back for the next case.
        for (std::size_t i = 0; i < 4; ++i) cps[i]->m_pPoint->SetPos(-1, i == 1 ? 10000 : i == 2 ? 10300 : i == 3 ? 20000 : 0, 0);
    }
}

}  // namespace
