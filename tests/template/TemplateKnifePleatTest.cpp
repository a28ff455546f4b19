// The knife and box pleats a template lays across a piece between two
// points: their lines carried onto the seam and cut lines in every size, the
// fold points and peaks, their output and marks, and their records.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplSettings.h"
#include "template/elements/TplLine.h"
#include "template/items/TplPieceKnifePleat.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/points/TplPoint.h"

#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "common/FileWriters.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

class TemplateKnifePleatTest : public TemplateTest {};

// A square piece whose top edge lies at y = 500 - 500 s in size s, the
// pleat's points at (5000, 2000) and (5000, 8000).
struct CPleatPiece {
    std::unique_ptr<CTplStyle> style = ThreeSizes();
    CTplPiece* piece = nullptr;
    CTplPoint* a = nullptr;
    CTplPoint* b = nullptr;

    static int Top(int size) { return 500 - 500 * size; }

    // The outline drafted corner to corner, or the other way round.
    explicit CPleatPiece(int cutWidth = 0, bool otherWayRound = false) {
        style->SetScale(100);
        piece = new CTplPiece(style.get());
        style->AddPieceTail(piece);
        const auto top = [this](int x) { return Placed(*style, {x, Top(0)}, {x, Top(1)}, {x, Top(2)}); };
        std::vector<CTplPoint*> corners = {top(0), top(10000), Add<CTplPointFree>(*style, CPoint(10000, 10000)),
                                           Add<CTplPointFree>(*style, CPoint(0, 10000))};
        if (otherWayRound) std::reverse(corners.begin(), corners.end());
        CTplPieceBorder* border = AddRingBorder(*style, *piece, corners);
        if (cutWidth)
            for (CTplPoint* c : corners) border->AddOuter(c, cutWidth, cutWidth, 1, 0);
        a = Add<CTplPointFree>(*style, CPoint(5000, 2000));
        b = Add<CTplPointFree>(*style, CPoint(5000, 8000));
    }
    template <class Pleat = CTplPieceKnifePleat1>
    Pleat* AddPleat(int wa, int wb, int foldSide = 0) {
        auto* pleat = new Pleat(piece);
        typename Pleat::CParams p;
        p.pointA = a;
        p.pointB = b;
        p.widthA = ConstantFormula(style.get(), wa);
        p.widthB = ConstantFormula(style.get(), wb);
        p.foldSide = foldSide;
        p.notchType = 2;
        p.notchDepth = 300;
        p.notchWidth = 100;
        pleat->SetParams(p);
        piece->AddItem(pleat);
        return pleat;
    }
};

std::vector<CPoint> PointsOf(const CTplPleatShape& s) {
    std::vector<CPoint> out;
    for (int i = 0; i < 8; ++i) out.push_back(s.GetPoint(i));
    return out;
}

TEST_F(TemplateKnifePleatTest, LinesReachTheSeamAndCutLinesInEverySize) {
    struct Case {
        const char* name;
        int wa, wb, foldSide;
        int halfA, halfB;
    } cases[] = {
        {"even width", 1000, 1000, 0, 500, 500},
        {"negated widths give the same pleat", -1000, -1000, 0, 500, 500},
        {"folded the other way", 1000, 1000, 1, 500, 500},
        {"widths 0", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPleatPiece f(1000);
        CTplPieceKnifePleat1* pleat = f.AddPleat(c.wa, c.wb, c.foldSide);
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            const int top = CPleatPiece::Top(size);
            EXPECT_EQ(pleat->Recompute(size), 1);
            CTplPleatShape s;
            ASSERT_TRUE(pleat->GetShape(size, s));
            const std::vector<CPoint> p = PointsOf(s);
            EXPECT_EQ(p[0], CPoint(5000, 2000));
            EXPECT_EQ(p[1], CPoint(5000, 8000));
            // The lines' A ends on the top edge, their B ends on the bottom,
            // the opening's two ends either side of the centre line.
            EXPECT_EQ(p[2].y, top);
            EXPECT_EQ(p[4].y, top);
            EXPECT_EQ(std::abs(p[2].x - 5000), c.halfA);
            EXPECT_EQ(p[2].x + p[4].x, 10000);
            EXPECT_EQ(p[3].y, 10000);
            EXPECT_EQ(p[5].y, 10000);
            EXPECT_EQ(std::abs(p[3].x - 5000), c.halfB);
            EXPECT_EQ(p[2].x, p[3].x) << "each line keeps to its side";
            // Square to both edges: the peaks halfway on them.
            EXPECT_EQ(p[6], CPoint(5000, top));
            EXPECT_EQ(p[7], CPoint(5000, 10000));
            CTplPleatShape o;
            ASSERT_TRUE(pleat->GetOuterShape(size, o));
            const std::vector<CPoint> q = PointsOf(o);
            EXPECT_EQ(q[2], CPoint(p[2].x, top - 1000));
            EXPECT_EQ(q[5], CPoint(p[5].x, 11000));
            EXPECT_EQ(q[6], CPoint(5000, top - 1000));
            EXPECT_EQ(pleat->GetBounds(size), CRect(5000 - c.halfA, top - 1000, 5001 + c.halfA, 11001));
        }
    }
    // The negated widths' pleat is the even one exactly.
    CPleatPiece f;
    CTplPleatShape even;
    CTplPleatShape negated;
    f.AddPleat(1000, 1000)->GetShape(1, even);
    f.AddPleat(-1000, -1000)->GetShape(1, negated);
    EXPECT_EQ(PointsOf(even), PointsOf(negated));
}

TEST_F(TemplateKnifePleatTest, TaperFoldsAndFailures) {
    CPleatPiece f;
    // 40 at A, 20 at B: the lines lean in towards B.
    CTplPieceKnifePleat1* taper = f.AddPleat(40, 20);
    CTplPleatShape s;
    taper->GetShape(1, s);
    EXPECT_NEAR(std::abs(s.GetPoint(2).x - s.GetPoint(4).x), 40 + 40 * 2000 / 6000 / 2, 3);
    EXPECT_NEAR(std::abs(s.GetPoint(3).x - s.GetPoint(5).x), 20 - 20 * 2000 / 6000 / 2, 3);
    EXPECT_EQ(s.GetPoint(2).y, 0);

    // A missing point: every line collapses onto A and B.
    CTplPieceKnifePleat1* lost = f.AddPleat(1000, 1000);
    lost->ReplaceElement(f.b, nullptr);
    EXPECT_EQ(lost->Recompute(1), 0);
    lost->GetShape(1, s);
    EXPECT_EQ(PointsOf(s), (std::vector<CPoint>{{5000, 2000}, {}, {5000, 2000}, {}, {5000, 2000}, {}, {5000, 2000}, {}}));
    // Both points at one position: no direction, the size fails.
    CTplPieceKnifePleat1* flat = f.AddPleat(1000, 1000);
    flat->ReplaceElement(f.b, f.a);
    EXPECT_EQ(flat->Recompute(1), 0);
}

TEST_F(TemplateKnifePleatTest, OutputNotchesAndCachedMarks) {
    const auto notches = [](const CRecordingDC& dc) {
        int lines = 0;
        for (const SDCCall& c : dc.GetCalls()) lines += c.kind == SDCCall::EKind::LineTo;
        return lines;
    };
    const CViewTransform view(10.0, CPoint());
    int plain = 0;
    for (int cut : {0, 1000}) {
        SCOPED_TRACE(cut);
        CPleatPiece f(cut);
        CTplPieceKnifePleat1* pleat = f.AddPleat(1000, 1000);
        CRecordingDC dc;
        pleat->Draw(1, &dc, view);
        CRecordingDC placed;
        pleat->DrawPlaced(1, &placed, view, CPlacement());
        if (!cut) {
            plain = notches(dc);
            // Lines and marks only; placed output adds the four V notches.
            EXPECT_GT(notches(placed), plain);
        } else {
            EXPECT_EQ(notches(dc), notches(placed)) << "with a cut line both draw the notches";
            EXPECT_GT(notches(dc), plain);
        }
        // The marks were laid once on the cached record and stay.
        pleat->Draw(1, &dc, view);
        CTplPleatShape s;
        pleat->GetShape(1, s);
        EXPECT_EQ(s.GetLayings(), 1);
        pleat->MarkDirty(-1);
        pleat->GetShape(1, s);
        EXPECT_EQ(s.GetLayings(), 0) << "recomputed: laid afresh on next use";
        CRecordingPlotJob job;
        pleat->Plot(1, &job, view);
        pleat->PlotPlaced(1, &job, view, CPlacement());
        EXPECT_FALSE(job.m_calls.empty());
    }
}

template <class Pleat>
void CheckPicksVerticesAndSplices(int spliced) {
    CPleatPiece f;
    Pleat* pleat = f.AddPleat<Pleat>(1000, 1000);
    double d = -1.0;
    EXPECT_TRUE(pleat->HitTest(4500, 20, 20.0, &d));
    EXPECT_EQ(d, 20.0);
    d = -1.0;
    EXPECT_TRUE(pleat->HitTest(5100, 5000, 20.0, &d)) << "inside the pleat";
    EXPECT_EQ(d, 20.0);
    EXPECT_FALSE(pleat->HitTest(7000, 5000, 20.0, &d));
    int type = 0;
    CVertexList vertices;
    pleat->GetOutlineVertices(0, 0, type, vertices);
    EXPECT_EQ(type, 7);
    std::vector<int> tags;
    for (POSITION p = vertices.GetHeadPosition(); p;) tags.push_back(vertices.GetNext(p).tag);
    EXPECT_EQ(tags, (std::vector<int>{0, 4, 1, 4, 3, 4}));
    // The seam line takes the openings: three points each instead of none.
    CPointList ring;
    f.piece->GetBorderPolyline(1, ring);
    pleat->FoldIntoBorder(1, ring);
    EXPECT_EQ(ring.GetCount(), 4 + spliced);
}

// The pleats and darts read their pen, notch and mark values from the
// program's settings, whose start values are the fixed ones the classes were
// described with (pen 0.35 mm, the item's own notch type, no knife pass,
// three marks 3 mm apart from 5 mm): with the settings as they start, both
// readings give the same output, and a changed setting changes it.
TEST_F(TemplateKnifePleatTest, TheStartSettingsAreTheFixedPenNotchAndMarkValues) {
    EXPECT_EQ(g_TplSettings.plotPenWidth, 35);
    EXPECT_EQ(g_TplSettings.sameNotchType, 0);
    EXPECT_EQ(g_TplSettings.plotItemsOnCutterOnly, 0);
    EXPECT_EQ(g_TplSettings.pleatMarkCount, 3);
    EXPECT_EQ(g_TplSettings.pleatMarkSpacing, 300);
    EXPECT_EQ(g_TplSettings.pleatMarkOffset, 500);
    // The marks with the settings against the marks with the fixed values
    // (3 at 300 from 500 hundredths of a millimetre, 100 units a millimetre).
    const auto marks = [](int count, bool fixed) {
        g_TplSettings.pleatMarkCount = count;
        CPleatPiece f;
        CTplPieceKnifePleat1* pleat = f.AddPleat(1000, 1000);
        CTplPleatShape s;
        pleat->GetShape(1, s);
        CPointList start;
        CPointList end;
        if (fixed) s.GetMarks(3, 300, 500, 0, start, end);
        else pleat->GetKnifeMarks(s, 0, start, end);
        std::vector<CPoint> both = Points(start);
        for (const CPoint& p : Points(end)) both.push_back(p);
        return both;
    };
    const std::vector<CPoint> atStart = marks(3, false);
    EXPECT_EQ(atStart.size(), 6u);
    EXPECT_EQ(atStart, marks(3, true));
    EXPECT_EQ(marks(5, false).size(), 10u) << "the count comes from the setting";
}

TEST_F(TemplateKnifePleatTest, PicksVerticesAndSplices) {
    CheckPicksVerticesAndSplices<CTplPieceKnifePleat1>(6);
    // Ending inside: only the opening at A.
    CheckPicksVerticesAndSplices<CTplPieceKnifePleat2>(3);
}

std::vector<CPoint> BoxPoints(const CTplBoxPleatShape& s) {
    std::vector<CPoint> out;
    for (int i = 0; i < 10; ++i) out.push_back(s.GetPoint(i));
    return out;
}

TEST_F(TemplateKnifePleatTest, BoxPleatFoldsBothWaysInEverySize) {
    // Points: CentreA, CentreB, FoldA1, FoldB1, FoldA2, FoldB2, PeakA1, PeakB1,
    // PeakA2, PeakB2.
    for (int w : {1000, -1000}) {
        SCOPED_TRACE(w);
        CPleatPiece f(1000);
        auto* box = f.AddPleat<CTplPieceBoxPleat16>(w, w);
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            const int top = CPleatPiece::Top(size);
            EXPECT_EQ(box->Recompute(size), 1);
            CTplBoxPleatShape s;
            ASSERT_TRUE(box->GetShape(size, s));
            const std::vector<CPoint> p = BoxPoints(s);
            EXPECT_EQ(p[0], CPoint(5000, 2000)) << "the centres stay on the seam-line pass";
            EXPECT_EQ(p[1], CPoint(5000, 8000));
            EXPECT_EQ(p[2].y, top);
            EXPECT_EQ(p[4].y, top);
            EXPECT_EQ(p[3].y, 10000);
            EXPECT_EQ(std::abs(p[2].x - 5000), 500);
            EXPECT_EQ(p[2].x + p[4].x, 10000);
            EXPECT_EQ(p[2].x, p[3].x);
            // Square to the edges: each peak halfway between its fold end and
            // the centre line, on the edge.
            EXPECT_EQ(p[6], CPoint((p[2].x + 5000) / 2, top));
            EXPECT_EQ(p[8], CPoint((p[4].x + 5000) / 2, top));
            EXPECT_EQ(p[7], CPoint((p[3].x + 5000) / 2, 10000));
            CTplBoxPleatShape o;
            ASSERT_TRUE(box->GetOuterShape(size, o));
            EXPECT_EQ(o.GetPoint(0), CPoint(5000, top - 1000)) << "on the cut line the centres move too";
            EXPECT_EQ(o.GetPoint(1), CPoint(5000, 11000));
            EXPECT_EQ(o.GetPoint(6), CPoint((p[2].x + 5000) / 2, top - 1000));
        }
    }
    CPleatPiece f;
    CTplBoxPleatShape even;
    CTplBoxPleatShape negated;
    f.AddPleat<CTplPieceBoxPleat16>(1000, 1000)->GetShape(1, even);
    f.AddPleat<CTplPieceBoxPleat16>(-1000, -1000)->GetShape(1, negated);
    EXPECT_EQ(BoxPoints(even), BoxPoints(negated)) << "negated widths give the same pleat";
}

TEST_F(TemplateKnifePleatTest, BoxPleatEndingInsideOpensOnlyAtAInEverySize) {
    // Points: CentreA, CentreB, FoldA1, FoldB1, FoldA2, FoldB2, PeakA1, PeakB1,
    // PeakA2, PeakB2.
    for (int w : {1000, -1000}) {
        SCOPED_TRACE(w);
        CPleatPiece f(1000);
        auto* box = f.AddPleat<CTplPieceBoxPleat32>(w, w);
        auto* negated = f.AddPleat<CTplPieceBoxPleat32>(-w, -w);
        EXPECT_EQ(box->GetSubKind(), 32);
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            const int top = CPleatPiece::Top(size);
            EXPECT_EQ(box->Recompute(size), 1);
            CTplBoxPleatShape s;
            ASSERT_TRUE(box->GetShape(size, s));
            const std::vector<CPoint> p = BoxPoints(s);
            EXPECT_EQ(p[0], CPoint(5000, 2000));
            EXPECT_EQ(p[1], CPoint(5000, 8000));
            EXPECT_EQ(p[2].y, top);
            EXPECT_EQ(p[4].y, top);
            EXPECT_EQ(std::abs(p[2].x - 5000), 500);
            EXPECT_EQ(p[2].x + p[4].x, 10000);
            // The B ends stay inside, the middles there too.
            EXPECT_EQ(p[3], CPoint(p[2].x, 8000));
            EXPECT_EQ(p[5], CPoint(p[4].x, 8000));
            EXPECT_EQ(p[7], CPoint((p[3].x + 5000) / 2, 8000));
            EXPECT_EQ(p[9], CPoint((p[5].x + 5000) / 2, 8000));
            EXPECT_EQ(p[6], CPoint((p[2].x + 5000) / 2, top));
            EXPECT_EQ(p[8], CPoint((p[4].x + 5000) / 2, top));
            CTplBoxPleatShape n;
            negated->GetShape(size, n);
            EXPECT_EQ(BoxPoints(n), p) << "negated widths give the same pleat";
            CTplBoxPleatShape o;
            ASSERT_TRUE(box->GetOuterShape(size, o));
            EXPECT_EQ(o.GetPoint(0), CPoint(5000, top - 1000));
            EXPECT_EQ(o.GetPoint(1), p[1]) << "the inner ends stay on the cut-line pass";
            EXPECT_EQ(o.GetPoint(3), p[3]);
            EXPECT_EQ(o.GetPoint(6), CPoint((p[2].x + 5000) / 2, top - 1000));
        }
    }

    CPleatPiece f;
    auto* box = f.AddPleat<CTplPieceBoxPleat32>(1000, 1000);
    // Only the mouth at A goes into the seam line.
    CPointList ring;
    f.piece->GetBorderPolyline(1, ring);
    box->FoldIntoBorder(1, ring);
    EXPECT_EQ(ring.GetCount(), 4 + 5);
    const std::vector<int> shape = Words([&](CArchive& ar) { box->StoreShape(1, ar); });
    EXPECT_EQ(std::vector<int>(shape.begin(), shape.begin() + 2), std::vector<int>({64, 32}));
    // Drawing: one profile, three notches at A only and those last.
    const auto lines = [](const CRecordingDC& dc) {
        int n = 0;
        for (const SDCCall& c : dc.GetCalls()) n += c.kind == SDCCall::EKind::LineTo;
        return n;
    };
    const CViewTransform view(10.0, CPoint());
    CRecordingDC plain;
    box->Draw(1, &plain, view);
    CPleatPiece g(1000);
    CRecordingDC withCut;
    g.AddPleat<CTplPieceBoxPleat32>(1000, 1000)->Draw(1, &withCut, view);
    const std::string a = plain.Dump();
    EXPECT_EQ(withCut.Dump().substr(0, a.size()), a) << "the notches come last";
    CRecordingDC both;
    g.AddPleat<CTplPieceBoxPleat16>(1000, 1000)->Draw(1, &both, view);
    EXPECT_EQ(lines(both) - lines(withCut), 4 + (lines(withCut) - lines(plain)))
        << "a box pleat open at both ends has the B profile and notches there too";
    // Centres too close for the widths: the size fails onto them.
    auto* wide = f.AddPleat<CTplPieceBoxPleat32>(40000, 0);
    EXPECT_EQ(wide->Recompute(1), 0);
    CTplBoxPleatShape s;
    wide->GetShape(1, s);
    EXPECT_EQ(s.GetPoint(2), CPoint(5000, 2000));
    EXPECT_EQ(s.GetPoint(9), CPoint(5000, 8000));
}

TEST_F(TemplateKnifePleatTest, BoxPleatTapersFailsAndDraws) {
    CPleatPiece f;
    // 40 at A, 20 at B: both fold lines lean towards the centre line at B.
    auto* taper = f.AddPleat<CTplPieceBoxPleat16>(40, 20);
    CTplBoxPleatShape s;
    taper->GetShape(1, s);
    EXPECT_LT(std::abs(s.GetPoint(3).x - s.GetPoint(5).x), std::abs(s.GetPoint(2).x - s.GetPoint(4).x));
    EXPECT_EQ(s.GetPoint(2).y, 0);
    // Widths further apart than four times the centres' distance: the fold
    // lines are undefined and the pleat shrinks onto its centre line.
    CTplPoint* close = Add<CTplPointFree>(*f.style, CPoint(5000, 2010));
    auto* wide = f.AddPleat<CTplPieceBoxPleat16>(100, 0);
    wide->ReplaceElement(f.b, close);
    EXPECT_EQ(wide->Recompute(1), 0);
    wide->GetShape(1, s);
    const std::vector<CPoint> p = BoxPoints(s);
    for (int i : {2, 4, 6, 8}) EXPECT_EQ(p[i], CPoint(5000, 2000));
    for (int i : {3, 5, 7, 9}) EXPECT_EQ(p[i], CPoint(5000, 2010));

    // Output: the profiles and lines; six notches only with a cut line or placed.
    auto* box = f.AddPleat<CTplPieceBoxPleat16>(1000, 1000);
    const CViewTransform view(10.0, CPoint());
    CRecordingDC dc;
    box->Draw(1, &dc, view);
    CRecordingDC placed;
    box->DrawPlaced(1, &placed, view, CPlacement());
    EXPECT_GT(placed.GetCalls().size(), dc.GetCalls().size());
    box->GetShape(1, s);
    CRecordingPlotJob job;
    box->Plot(1, &job, view);
    box->PlotPlaced(1, &job, view, CPlacement());
    EXPECT_FALSE(job.m_calls.empty());

    double d = -1.0;
    EXPECT_TRUE(box->HitTest(5000, 2000, 20.0, &d));
    EXPECT_EQ(d, 0.0);
    EXPECT_FALSE(box->HitTest(8000, 5000, 20.0, &d));
    int type = 0;
    CVertexList vertices;
    box->GetOutlineVertices(0, 0, type, vertices);
    EXPECT_EQ(type, 7);
    std::vector<int> tags;
    for (POSITION q = vertices.GetHeadPosition(); q;) tags.push_back(vertices.GetNext(q).tag);
    EXPECT_EQ(tags, (std::vector<int>{0, 4, 1, 4, 1, 4, 1, 4, 3, 4}));
    CPointList ring;
    f.piece->GetBorderPolyline(1, ring);
    const int before = static_cast<int>(ring.GetCount());
    box->FoldIntoBorder(1, ring);
    EXPECT_GT(static_cast<int>(ring.GetCount()), before);
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        box->StoreShape(1, ar);
    }
    CMemFile in(out.GetData());
    CArchive ar(&in, CArchive::load);
    std::vector<int> words(19);
    for (int& w : words) ar >> w;
    EXPECT_EQ(std::vector<int>(words.begin(), words.begin() + 2), (std::vector<int>{64, 16}));
    EXPECT_EQ(std::vector<int>(words.begin() + 6, words.begin() + 10), (std::vector<int>{5000, 2000, 5000, 8000}));
}

// ---- The placed scheme: notches on the outermost outline, lines on the other --------

// A drawing's strokes as (from, to) pairs, in screen units.
using CStroke = std::pair<CPoint, CPoint>;
std::vector<CStroke> Strokes(const CRecordingDC& dc) {
    std::vector<CStroke> out;
    CPoint at;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::MoveTo) at = c.points.front();
        if (c.kind == SDCCall::EKind::LineTo) {
            out.emplace_back(at, c.points.front());
            at = c.points.front();
        }
    }
    return out;
}

bool Drawn(const std::vector<CStroke>& strokes, CPoint a, CPoint b) {
    return std::find(strokes.begin(), strokes.end(), CStroke(a, b)) != strokes.end() ||
           std::find(strokes.begin(), strokes.end(), CStroke(b, a)) != strokes.end();
}

template <class Pleat, class Shape>
void CheckPlacedScheme(int cutWidth) {
    const CViewTransform view(10.0, CPoint());
    const auto placed = [&](int notchType) {
        CPleatPiece f(cutWidth);
        auto* pleat = f.AddPleat<Pleat>(1000, 1000);
        pleat->m_nNotchType = notchType;
        CRecordingDC dc;
        pleat->DrawPlaced(1, &dc, view, CPlacement());
        Shape drafted;
        Shape outer;
        pleat->GetShape(1, drafted);
        pleat->GetOuterShape(1, outer);
        return std::make_tuple(Strokes(dc), drafted, outer);
    };
    const auto [withNotches, drafted, outer] = placed(2);
    const bool inside = cutWidth < 0;
    // The pleat line 2 -> 3 of the shape the lines come from, not of the other.
    const Shape& lines = inside ? outer : drafted;
    const Shape& other = inside ? drafted : outer;
    const auto screen = [&](const Shape& s, int i) { return view.ModelToScreen(s.GetPoint(i)); };
    EXPECT_TRUE(Drawn(withNotches, screen(lines, 2), screen(lines, 3)));
    EXPECT_FALSE(Drawn(withNotches, screen(other, 2), screen(other, 3)));

    // Types 0 and 6 have no symbol: the same lines and marks, no notch.
    const std::vector<CStroke> none = std::get<0>(placed(0));
    EXPECT_EQ(std::get<0>(placed(6)), none);
    EXPECT_LT(none.size(), withNotches.size());
    for (const CStroke& s : none) EXPECT_TRUE(Drawn(withNotches, s.first, s.second));
    // The notch strokes (what type 2 adds) at the top sit on the outermost
    // outline: the drafted one when the cut line lies inside it.
    const int edge = screen(inside ? drafted : outer, 2).y;
    int highest = INT_MAX;
    for (const CStroke& s : withNotches)
        if (!Drawn(none, s.first, s.second)) highest = std::min({highest, s.first.y, s.second.y});
    EXPECT_NEAR(highest, edge, 1);
}

TEST_F(TemplateKnifePleatTest, PlacedNotchesSitOnTheOutermostOutlineAndTypesZeroAndSixDrawNone) {
    for (int cut : {1000, -1000}) {
        SCOPED_TRACE(cut);
        {
            SCOPED_TRACE("knife pleat");
            CheckPlacedScheme<CTplPieceKnifePleat1, CTplPleatShape>(cut);
        }
        {
            SCOPED_TRACE("box pleat");
            CheckPlacedScheme<CTplPieceBoxPleat16, CTplBoxPleatShape>(cut);
        }
    }
}

// Asked to show one notch type on the outermost line, the piece's placed
// drawing and plotting notch every pleat with the common type, exactly as if
// the pleat had it for its own; the drafted view keeps the pleat's own type.
template <class Pleat>
void CheckCommonNotchTypeInPlacedOutput(int cutWidth) {
    const CViewTransform view(10.0, CPoint());
    struct COutput {
        std::vector<CStroke> placed;
        std::vector<std::string> plotted;
        std::vector<CStroke> plain;
    };
    const auto output = [&](int own, int same, int common) {
        g_TplSettings.sameNotchType = same;
        g_TplSettings.notchType = common;
        CPleatPiece f(cutWidth);
        f.AddPleat<Pleat>(1000, 1000)->m_nNotchType = own;
        COutput out;
        CRecordingDC dc;
        f.piece->DrawPlaced(1, &dc, view);
        out.placed = Strokes(dc);
        CRecordingPlotJob job;
        f.piece->PlotPlaced(1, &job, view);
        out.plotted = job.m_calls;
        CRecordingDC plain;
        f.piece->Draw(1, &plain, view);
        out.plain = Strokes(plain);
        g_TplSettings.sameNotchType = 0;
        g_TplSettings.notchType = 1;
        return out;
    };
    // V notches of its own, I (a plain line) in common.
    const COutput own = output(2, 0, 4);
    const COutput asCommon = output(4, 0, 4);
    const COutput common = output(2, 1, 4);
    ASSERT_NE(own.placed, asCommon.placed) << "the two types must draw differently";
    EXPECT_EQ(common.placed, asCommon.placed);
    EXPECT_EQ(common.plotted, asCommon.plotted);
    EXPECT_NE(common.plotted, own.plotted);
    EXPECT_EQ(common.plain, own.plain);
}

TEST_F(TemplateKnifePleatTest, PlacedOutputNotchesWithTheCommonTypeWhenAsked) {
    for (int cut : {0, 1000}) {
        SCOPED_TRACE(cut);
        {
            SCOPED_TRACE("knife pleat");
            CheckCommonNotchTypeInPlacedOutput<CTplPieceKnifePleat1>(cut);
        }
        {
            SCOPED_TRACE("knife pleat ending inside");
            CheckCommonNotchTypeInPlacedOutput<CTplPieceKnifePleat2>(cut);
        }
        {
            SCOPED_TRACE("box pleat");
            CheckCommonNotchTypeInPlacedOutput<CTplPieceBoxPleat16>(cut);
        }
    }
}

// The fold points are found by mirroring the outline beyond the pleat line;
// where the outline runs within 10 degrees of the line there is nothing to
// mirror, and the middles of the openings serve. The piece's top runs at
// `degrees` to the pleat line where the line meets it.
TEST_F(TemplateKnifePleatTest, OutlineWithinTenDegreesOfTheLineTakesTheMiddles) {
    const auto topAt = [](double degrees) {
        auto style = ThreeSizes();
        style->SetScale(100);
        auto* piece = new CTplPiece(style.get());
        style->AddPieceTail(piece);
        const int half = static_cast<int>(std::lround(std::tan(degrees * 3.14159265358979 / 180.0) * 1000.0));
        std::vector<CTplPoint*> corners;
        for (CPoint c : {CPoint(0, 10000), CPoint(0, 0), CPoint(5000 - half, 0), CPoint(5000 + half, -2000),
                         CPoint(10000, -2000), CPoint(10000, 10000)})
            corners.push_back(Add<CTplPointFree>(*style, c));
        AddRingBorder(*style, *piece, corners);
        return std::make_pair(std::move(style), piece);
    };
    struct Case {
        double degrees;
        bool middles;
    } cases[] = {{8.0, true}, {12.0, false}, {30.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        auto [style, piece] = topAt(c.degrees);
        CTplPoint* a = Add<CTplPointFree>(*style, CPoint(5000, 2000));
        CTplPoint* b = Add<CTplPointFree>(*style, CPoint(5000, 8000));
        // The outline leaves the crossing downwards on one fold side only
        // (along the line), upwards on the other: only the first can be flat.
        int middles = 0;
        for (int side : {0, 1}) {
            auto* pleat = new CTplPieceKnifePleat1(piece);
            CTplPieceKnifePleat1::CParams p;
            p.pointA = a;
            p.pointB = b;
            p.widthA = ConstantFormula(style.get(), 200);
            p.widthB = ConstantFormula(style.get(), 200);
            p.foldSide = side;
            pleat->SetParams(p);
            piece->AddItem(pleat);
            CTplPleatShape s;
            ASSERT_TRUE(pleat->GetShape(0, s));
            const CPoint ma = s.GetPoint(6);
            const CPoint mid((s.GetPoint(2).x + s.GetPoint(4).x) / 2, (s.GetPoint(2).y + s.GetPoint(4).y) / 2);
            const double off = std::hypot(ma.x - mid.x, ma.y - mid.y);
            EXPECT_TRUE(off < 1.5 || off > 100.0) << "a middle or a mirrored fold, side " << side;
            middles += off < 1.5;
        }
        EXPECT_EQ(middles, c.middles ? 1 : 0);
    }
}

// ---- Ending inside the piece ---------------------------------------------------------

// The line through the inner end q and p, carried on past p to y.
CPoint OnLineAtY(CPoint q, CPoint p, int y) {
    const double t = static_cast<double>(y - q.y) / (p.y - q.y);
    return CPoint(static_cast<int>(std::lround(q.x + t * (p.x - q.x))), y);
}

TEST_F(TemplateKnifePleatTest, PleatEndingInsideOpensOnlyAtAInEverySize) {
    struct Case {
        const char* name;
        int wa, wb, foldSide;
    } cases[] = {
        {"even width", 1000, 1000, 0},
        {"negated widths", -1000, -1000, 0},
        {"folded over the second line", 1000, 1000, 1},
        {"tapered", 1000, 600, 0},
        {"opposite signs: the lines cross", 1000, -600, 1},
        {"width 0 at A", 0, 600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPleatPiece f(1000);
        auto* pleat = f.AddPleat<CTplPieceKnifePleat2>(c.wa, c.wb, c.foldSide);
        auto* negated = f.AddPleat<CTplPieceKnifePleat2>(-c.wa, -c.wb, c.foldSide);
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            const int top = CPleatPiece::Top(size);
            EXPECT_EQ(pleat->Recompute(size), 1);
            CTplPleatShape s;
            ASSERT_TRUE(pleat->GetShape(size, s));
            const std::vector<CPoint> p = PointsOf(s);
            EXPECT_EQ(p[0], CPoint(5000, 2000));
            EXPECT_EQ(p[1], CPoint(5000, 8000));
            EXPECT_EQ(p[7], p[1]) << "no peak at the inner end";
            // Each line from its inner end, which stays, through its end at
            // A onto the top edge.
            const CPoint plus[2] = {OnLineAtY({5000 - c.wb / 2, 8000}, {5000 - c.wa / 2, 2000}, top),
                                    {5000 - c.wb / 2, 8000}};
            const CPoint minus[2] = {OnLineAtY({5000 + c.wb / 2, 8000}, {5000 + c.wa / 2, 2000}, top),
                                     {5000 + c.wb / 2, 8000}};
            const bool firstIsPlus = p[3] == plus[1];
            EXPECT_EQ(p[2], firstIsPlus ? plus[0] : minus[0]);
            EXPECT_EQ(p[3], firstIsPlus ? plus[1] : minus[1]);
            EXPECT_EQ(p[4], firstIsPlus ? minus[0] : plus[0]);
            EXPECT_EQ(p[5], firstIsPlus ? minus[1] : plus[1]);
            if (c.wa == c.wb) {
                // Square to the edge: the peak halfway on it.
                EXPECT_EQ(p[6], CPoint(5000, top));
            }
            CTplPleatShape n;
            negated->GetShape(size, n);
            EXPECT_EQ(PointsOf(n), p) << "negated widths give the same pleat";

            // The cut line: the opening ends and A carried along their lines,
            // the inner ends where they were.
            CTplPleatShape o;
            ASSERT_TRUE(pleat->GetOuterShape(size, o));
            const std::vector<CPoint> q = PointsOf(o);
            EXPECT_EQ(q[0], CPoint(5000, top - 1000));
            EXPECT_EQ(q[2], OnLineAtY(p[3], p[2], top - 1000));
            EXPECT_EQ(q[4], OnLineAtY(p[5], p[4], top - 1000));
            EXPECT_EQ(q[3], p[3]);
            EXPECT_EQ(q[5], p[5]);
            EXPECT_EQ(q[7], p[1]);
            if (c.wa == c.wb) {
                EXPECT_EQ(q[6], CPoint(5000, top - 1000));
            }
        }
    }
}

TEST_F(TemplateKnifePleatTest, PleatEndingInsideFailsDrawsAndStores) {
    CPleatPiece f;
    // A missing point collapses the lines onto A and B.
    auto* lost = f.AddPleat<CTplPieceKnifePleat2>(1000, 1000);
    lost->ReplaceElement(f.b, nullptr);
    EXPECT_EQ(lost->Recompute(1), 0);
    CTplPleatShape s;
    lost->GetShape(1, s);
    EXPECT_EQ(PointsOf(s), (std::vector<CPoint>{{5000, 2000}, {}, {5000, 2000}, {}, {5000, 2000}, {}, {5000, 2000}, {}}));
    // A and B at one place: no direction, the size fails onto them.
    auto* flat = f.AddPleat<CTplPieceKnifePleat2>(1000, 1000);
    flat->ReplaceElement(f.b, f.a);
    EXPECT_EQ(flat->Recompute(1), 0);
    flat->GetShape(1, s);
    EXPECT_EQ(s.GetPoint(2), CPoint(5000, 2000));

    auto* pleat = f.AddPleat<CTplPieceKnifePleat2>(1000, 1000);
    double d = -1.0;
    EXPECT_FALSE(pleat->HitTest(5100, 9000, 20.0, &d)) << "below the inner end is outside";
    // Code 2 and the seam-line points without a cut line.
    EXPECT_EQ(Words([&](CArchive& ar) { pleat->StoreShape(1, ar); }), (std::vector<int>{64, 2, 4500, 0, 4500, 8000, 5500, 0, 5500, 8000, 0, 0, 2, 300, 100}));

    // Drawing: the tooth and the two lines (no line across the inner ends),
    // the notches at the opening only and after the lines and marks.
    const auto lines = [](const CRecordingDC& dc) {
        int n = 0;
        for (const SDCCall& c : dc.GetCalls()) n += c.kind == SDCCall::EKind::LineTo;
        return n;
    };
    const CViewTransform view(10.0, CPoint());
    CRecordingDC plain;
    pleat->Draw(1, &plain, view);
    CPleatPiece g(1000);
    auto* cut = g.AddPleat<CTplPieceKnifePleat2>(1000, 1000);
    CRecordingDC withCut;
    cut->Draw(1, &withCut, view);
    const std::string a = plain.Dump();
    const std::string b = withCut.Dump();
    EXPECT_EQ(b.substr(0, a.size()), a) << "the notches come last";
    EXPECT_GT(lines(withCut), lines(plain));
    auto* open = g.AddPleat<CTplPieceKnifePleat1>(1000, 1000);
    CRecordingDC both;
    open->Draw(1, &both, view);
    EXPECT_EQ(lines(both) - lines(withCut), 2 + (lines(withCut) - lines(plain)))
        << "a pleat open at both ends draws the line across B and notches there too";
}

// ---- Placed by a line that stays --------------------------------------------------

// The cross product of (q - p) and (r - p) over |q - p|: how far r lies off
// the line p-q.
double OffLine(CPoint p, CPoint q, CPoint r) {
    const double ux = static_cast<double>(q.x) - p.x;
    const double uy = static_cast<double>(q.y) - p.y;
    return (ux * (r.y - p.y) - uy * (r.x - p.x)) / std::hypot(ux, uy);
}

// r mirrored across the line p-q.
CPoint Mirrored(CPoint p, CPoint q, CPoint r) {
    const double ux = static_cast<double>(q.x) - p.x;
    const double uy = static_cast<double>(q.y) - p.y;
    const double t = ((r.x - p.x) * ux + (r.y - p.y) * uy) / (ux * ux + uy * uy);
    const double fx = p.x + t * ux;
    const double fy = p.y + t * uy;
    return CPoint(static_cast<int>(std::lround(2 * fx - r.x)), static_cast<int>(std::lround(2 * fy - r.y)));
}

TEST_F(TemplateKnifePleatTest, PleatByAStayingLineFoldsItOntoTheOtherInEverySize) {
    struct Case {
        const char* name;
        int wa, wb;
        int centreX;  // of the centre points, or 0 when the widths taper
    } cases[] = {
        {"equal positive widths: the other line square to +x", 1000, 1000, 5500},
        {"equal negative widths: to -x", -1000, -1000, 4500},
        {"widths 0: everything on the drafted line", 0, 0, 5000},
        {"tapered", 1000, 600, 0},
        {"widening", 600, 1000, 0},
        {"negative, tapered", -1000, -600, 0},
        {"negative, widening", -600, -1000, 0},
        {"opposite signs, chosen by the first", 1000, -400, 0},
        {"opposite signs, negative first: magnitudes", -400, 1000, 0},
        {"first width 0: chosen by the second", 0, 800, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPleatPiece f(1000);
        auto* pleat = f.AddPleat<CTplPieceKnifePleat4>(c.wa, c.wb, 1);
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            const int top = CPleatPiece::Top(size);
            EXPECT_EQ(pleat->Recompute(size), 1);
            CTplPleatShape s;
            ASSERT_TRUE(pleat->GetShape(size, s));
            const std::vector<CPoint> p = PointsOf(s);
            const CPoint ca = p[0];
            const CPoint cb = p[1];
            if (c.centreX) {
                EXPECT_EQ(ca, CPoint(c.centreX, 2000));
                EXPECT_EQ(cb, CPoint(c.centreX, 8000));
                EXPECT_EQ(p[6], CPoint(c.centreX, top)) << "square to the edge: the peak on the centre line";
            }
            // Both lines reach the top and bottom edges.
            for (int i : {2, 4}) EXPECT_EQ(p[i].y, top);
            for (int i : {3, 5}) EXPECT_EQ(p[i].y, 10000);
            // One line is the drafted one through A and B; folded over the
            // centre line it lands on the other.
            const CPoint a(5000, 2000);
            const CPoint b(5000, 8000);
            const int drafted = p[2].x == 5000 && p[3].x == 5000 ? 2 : 4;
            EXPECT_EQ(p[drafted].x, 5000);
            EXPECT_EQ(p[drafted + 1].x, 5000);
            const int other = drafted == 2 ? 4 : 2;
            if (c.wa < 0 && c.wb > 0) {
                // The lean comes from the signed widths, the offsets from
                // their magnitudes: both on one side, not a fold image.
                EXPECT_LT(p[other].x, 5000);
                EXPECT_LT(p[other + 1].x, 5000);
            } else if (c.wa != 0 || c.wb != 0) {
                // The centres half the widths off the drafted ends, square
                // to the centre line.
                EXPECT_NEAR(std::hypot(ca.x - a.x, ca.y - a.y), std::abs(c.wa) / 2.0, 1.0);
                EXPECT_NEAR(std::hypot(cb.x - b.x, cb.y - b.y), std::abs(c.wb) / 2.0, 1.0);
                // (The end with the larger width shows the direction best.)
                const CPoint from = std::abs(c.wa) >= std::abs(c.wb) ? a : b;
                const CPoint centre = std::abs(c.wa) >= std::abs(c.wb) ? ca : cb;
                const double across = (static_cast<double>(centre.x - from.x) * (cb.x - ca.x) +
                                       static_cast<double>(centre.y - from.y) * (cb.y - ca.y)) /
                                      std::hypot(centre.x - from.x, centre.y - from.y) /
                                      std::hypot(cb.x - ca.x, cb.y - ca.y);
                EXPECT_LT(std::fabs(across), 0.002);
                const CPoint a2 = Mirrored(ca, cb, a);
                const CPoint b2 = Mirrored(ca, cb, b);
                EXPECT_LT(std::fabs(OffLine(a2, b2, p[other])), 3.0);
                EXPECT_LT(std::fabs(OffLine(a2, b2, p[other + 1])), 3.0);
            }
            // The cut line: the centre points move onto it too.
            CTplPleatShape o;
            ASSERT_TRUE(pleat->GetOuterShape(size, o));
            EXPECT_EQ(o.GetPoint(0).y, top - 1000);
            EXPECT_EQ(o.GetPoint(1).y, 11000);
        }
    }

    // Ends further apart than the line is long cannot be reached: the size
    // fails onto A and B.
    CPleatPiece f;
    auto* wide = f.AddPleat<CTplPieceKnifePleat4>(20000, 0);
    EXPECT_EQ(wide->Recompute(1), 0);
    CTplPleatShape s;
    wide->GetShape(1, s);
    EXPECT_EQ(PointsOf(s), (std::vector<CPoint>{{5000, 2000}, {5000, 8000}, {5000, 2000}, {5000, 8000}, {5000, 2000},
                                                {5000, 8000}, {5000, 2000}, {5000, 8000}}));
    // The flat record carries the code of a pleat open at both ends.
    auto* pleat = f.AddPleat<CTplPieceKnifePleat4>(1000, 1000);
    EXPECT_EQ(Words([&](CArchive& ar) { pleat->StoreShape(1, ar); }),
              (std::vector<int>{64, 1, 5000, 0, 5000, 10000, 6000, 0, 6000, 10000, 0, 0, 2, 300, 100}));
    EXPECT_EQ(Words([&](CArchive& ar) { pleat->Store(ar); })[1], 4);
}

TEST_F(TemplateKnifePleatTest, PleatByAStayingLineEndingInsideInEverySize) {
    // The lines are laid as by a staying line (every sign case is shown
    // there); the rest is the pleat ending inside.
    struct Case {
        const char* name;
        int w;
        int otherX;  // the other line's x
    } cases[] = {{"positive depths: the other line to +x", 1000, 6000},
                 {"negative depths: to -x", -1000, 4000},
                 {"depths 0: on the drafted line", 0, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPleatPiece f(1000);
        auto* pleat = f.AddPleat<CTplPieceKnifePleat8>(c.w, c.w, 1);
        const int centreX = (5000 + c.otherX) / 2;
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            const int top = CPleatPiece::Top(size);
            EXPECT_EQ(pleat->Recompute(size), 1);
            CTplPleatShape s;
            ASSERT_TRUE(pleat->GetShape(size, s));
            const std::vector<CPoint> p = PointsOf(s);
            EXPECT_EQ(p[0], CPoint(centreX, 2000)) << "the centre points, not the drafted ones";
            EXPECT_EQ(p[1], CPoint(centreX, 8000));
            EXPECT_EQ(p[7], p[1]);
            EXPECT_EQ(p[6], CPoint(centreX, top));
            const std::vector<CPoint> ends = {p[2], p[3], p[4], p[5]};
            const std::vector<CPoint> expected = {{5000, top}, {5000, 8000}, {c.otherX, top}, {c.otherX, 8000}};
            EXPECT_TRUE(std::is_permutation(ends.begin(), ends.end(), expected.begin()));
            EXPECT_EQ(p[2].x, p[3].x) << "each line keeps its ends";
            CTplPleatShape o;
            ASSERT_TRUE(pleat->GetOuterShape(size, o));
            EXPECT_EQ(o.GetPoint(0), CPoint(centreX, top - 1000));
            EXPECT_EQ(o.GetPoint(3), p[3]) << "the inner ends stay";
            EXPECT_EQ(o.GetPoint(6), CPoint(centreX, top - 1000));
        }
    }

    // The seam line takes the chord between the inner ends only where it
    // meets it: inside the piece nothing, on the bottom edge three points.
    CPleatPiece f;
    auto* inside = f.AddPleat<CTplPieceKnifePleat8>(1000, 1000);
    CPointList ring;
    f.piece->GetBorderPolyline(1, ring);
    inside->FoldIntoBorder(1, ring);
    EXPECT_EQ(ring.GetCount(), 4 + 3);
    CTplPoint* bottom = Add<CTplPointFree>(*f.style, CPoint(5000, 10000));
    auto* reaching = f.AddPleat<CTplPieceKnifePleat8>(1000, 1000);
    reaching->ReplaceElement(f.b, bottom);
    f.piece->GetBorderPolyline(1, ring);
    reaching->FoldIntoBorder(1, ring);
    EXPECT_EQ(ring.GetCount(), 4 + 3 + 3);
    // The cut line likewise: the opening, and the chord only where it meets
    // the cut line (1000 below the bottom edge).
    CPleatPiece g(1000);
    auto* cut = g.AddPleat<CTplPieceKnifePleat8>(1000, 1000);
    g.piece->GetOuterPolyline(1, ring);
    const int before = static_cast<int>(ring.GetCount());
    cut->FoldIntoOuterBorder(1, ring);
    EXPECT_EQ(static_cast<int>(ring.GetCount()), before + 3);
    CTplPoint* belowCut = Add<CTplPointFree>(*g.style, CPoint(5000, 11000));
    auto* cutReaching = g.AddPleat<CTplPieceKnifePleat8>(1000, 1000);
    cutReaching->ReplaceElement(g.b, belowCut);
    g.piece->GetOuterPolyline(1, ring);
    cutReaching->FoldIntoOuterBorder(1, ring);
    EXPECT_EQ(static_cast<int>(ring.GetCount()), before + 3 + 3);
    CTplPleatShape reached;
    ASSERT_TRUE(cutReaching->GetOuterShape(1, reached));
    for (const int i : {3, 5}) {
        bool onCut = false;
        for (const CPoint& q : ring) onCut = onCut || q == reached.GetPoint(i);
        EXPECT_TRUE(onCut) << "inner end " << i << " on the cut line";
    }
    EXPECT_EQ(Words([&](CArchive& ar) { inside->StoreShape(1, ar); })[1], 2);
    // Depths too different for the line's length: the size fails.
    auto* wide = f.AddPleat<CTplPieceKnifePleat8>(20000, 0);
    EXPECT_EQ(wide->Recompute(1), 0);
}

// The graded square (points 0-3), the pleat points 4 and 5, lines 6-9, one
// piece with a knife pleat, a box pleat, a knife pleat ending inside, the
// two placed by a staying line and a box pleat ending inside.
CTksFile PleatFile() {
    CTksFile f;
    f.version = 123;
    f.mode = 2;
    GradedSquareCorners(f);
    f.FreePoint(5000, 2000, 0, 5, FixedInThreeSizes(5000, 2000));
    f.FreePoint(5000, 8000, 0, 5, FixedInThreeSizes(5000, 8000));
    GradedSquareSides(f);
    f.Piece({}, 7);
    f.BorderItem({{6, 0, 1}, {7, 1, 2}, {8, 2, 3}, {9, 3, 0}}, {});
    CTksFormula wa;
    wa.constant = 1000;
    CTksFormula wb;
    wb.constant = 800;
    f.pieces.I32(64).I32(1).I32(4).I32(5);
    CTksFile::FormulaInto(f.pieces, wa);
    CTksFile::FormulaInto(f.pieces, wb);
    for (int v : {1, 7, 8, 2, 300, 100}) f.pieces.I32(v);
    f.pieces.I32(64).I32(16).I32(4).I32(5);
    CTksFile::FormulaInto(f.pieces, wa);
    CTksFile::FormulaInto(f.pieces, wa);
    for (int v : {0, 7, 8, 3, 300, 100}) f.pieces.I32(v);
    f.pieces.I32(64).I32(2).I32(4).I32(5);
    CTksFile::FormulaInto(f.pieces, wa);
    CTksFile::FormulaInto(f.pieces, wb);
    for (int v : {1, 9, 10, 2, 200, 50}) f.pieces.I32(v);
    f.pieces.I32(64).I32(4).I32(4).I32(5);
    CTksFile::FormulaInto(f.pieces, wa);
    CTksFile::FormulaInto(f.pieces, wa);
    for (int v : {0, 11, 12, 1, 250, 60}) f.pieces.I32(v);
    f.pieces.I32(64).I32(8).I32(4).I32(5);
    CTksFile::FormulaInto(f.pieces, wb);
    CTksFile::FormulaInto(f.pieces, wb);
    for (int v : {1, 13, 14, 2, 150, 40}) f.pieces.I32(v);
    f.pieces.I32(64).I32(32).I32(4).I32(5);
    CTksFile::FormulaInto(f.pieces, wa);
    CTksFile::FormulaInto(f.pieces, wb);
    for (int v : {0, 15, 16, 3, 350, 70}) f.pieces.I32(v);
    return f;
}

// A pleat of the file read: its sub-kind, the parameters the conversion
// reads (points 4 and 5, the second width, the six ints) and the record it
// writes back.
template <class Pleat>
Pleat* CheckPleatRecord(CTplStyle& style, int subKind, int widthB, const std::vector<int>& ints) {
    auto* pleat = FirstOf<Pleat>(style.GetPieceAt(0));
    if (!pleat) return nullptr;
    EXPECT_EQ(pleat->GetSubKind(), subKind);
    typename Pleat::CParams q;
    pleat->GetParams(q);
    EXPECT_EQ(q.pointA, style.GetElementAt(4));
    EXPECT_EQ(q.pointB, style.GetElementAt(5));
    EXPECT_EQ(q.widthB.Evaluate(1), widthB);
    EXPECT_EQ(std::vector<int>({q.foldSide, q.notchCode, q.spareValue, q.notchType, q.notchDepth, q.notchWidth}), ints);
    const std::vector<int> stored = Words([&](CArchive& ar) { pleat->Store(ar); });
    EXPECT_EQ(std::vector<int>(stored.begin(), stored.begin() + 4), std::vector<int>({64, subKind, 4, 5}));
    EXPECT_EQ(std::vector<int>(stored.end() - 6, stored.end()), ints);
    return pleat;
}

// Every pleat on an outline drafted the other way round: the same shapes on
// the seam and cut lines in every size, as the outline is taken in one sense.
TEST_F(TemplateKnifePleatTest, AnOutlineDraftedTheOtherWayRoundGivesTheSameShapes) {
    struct Case {
        const char* name;
        std::function<std::vector<CPoint>(CPleatPiece&, int size, bool outer)> shape;
    };
    const auto knife = [](auto tag) {
        using Pleat = typename decltype(tag)::type;
        return [](CPleatPiece& f, int size, bool outer) {
            auto* pleat = FirstOf<Pleat>(f.piece);
            if (!pleat) pleat = f.AddPleat<Pleat>(1000, 600, 1);
            CTplPleatShape s;
            EXPECT_TRUE(outer ? pleat->GetOuterShape(size, s) : pleat->GetShape(size, s));
            return PointsOf(s);
        };
    };
    const auto box = [](auto tag) {
        using Pleat = typename decltype(tag)::type;
        return [](CPleatPiece& f, int size, bool outer) {
            auto* pleat = FirstOf<Pleat>(f.piece);
            if (!pleat) pleat = f.AddPleat<Pleat>(1000, 600);
            CTplBoxPleatShape s;
            EXPECT_TRUE(outer ? pleat->GetOuterShape(size, s) : pleat->GetShape(size, s));
            return BoxPoints(s);
        };
    };
    const Case cases[] = {
        {"knife pleat", knife(std::type_identity<CTplPieceKnifePleat1>())},
        {"knife pleat ending inside", knife(std::type_identity<CTplPieceKnifePleat2>())},
        {"knife pleat by a staying line", knife(std::type_identity<CTplPieceKnifePleat4>())},
        {"the same ending inside", knife(std::type_identity<CTplPieceKnifePleat8>())},
        {"box pleat", box(std::type_identity<CTplPieceBoxPleat16>())},
        {"box pleat ending inside", box(std::type_identity<CTplPieceBoxPleat32>())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPleatPiece drafted(1000);
        CPleatPiece reversed(1000, true);
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            EXPECT_EQ(c.shape(reversed, size, false), c.shape(drafted, size, false));
            EXPECT_EQ(c.shape(reversed, size, true), c.shape(drafted, size, true));
        }
    }
}

TEST_F(TemplateKnifePleatTest, RecordsReadBackAndGiveTheConversionWhatItReads) {
    auto style = ReadTks(PleatFile().Bytes());
    ASSERT_TRUE(style);
    auto* pleat = FirstOf<CTplPieceKnifePleat1>(style->GetPieceAt(0));
    ASSERT_TRUE(pleat);
    auto* box = FirstOf<CTplPieceBoxPleat16>(style->GetPieceAt(0));
    ASSERT_TRUE(box);
    CTplPieceBoxPleat16::CParams bp;
    box->GetParams(bp);
    EXPECT_EQ(bp.pointB, style->GetElementAt(5));
    EXPECT_EQ(bp.widthB.Evaluate(2), 1000);
    EXPECT_EQ(bp.notchType, 3);
    CTplPieceKnifePleat1::CParams p;
    pleat->GetParams(p);
    EXPECT_EQ(p.pointA, style->GetElementAt(4));
    EXPECT_EQ(p.pointB, style->GetElementAt(5));
    EXPECT_EQ(p.widthA.Evaluate(0), 1000);
    EXPECT_EQ(p.widthB.Evaluate(0), 800);
    EXPECT_EQ(std::vector<int>({p.foldSide, p.notchCode, p.spareValue, p.notchType, p.notchDepth, p.notchWidth}),
              std::vector<int>({1, 7, 8, 2, 300, 100}));
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        pleat->StoreShape(2, ar);
    }
    CMemFile in(out.GetData());
    CArchive ar(&in, CArchive::load);
    std::vector<int> words(15);
    for (int& w : words) ar >> w;
    CTplPleatShape s;
    pleat->GetShape(2, s);
    EXPECT_EQ(words, (std::vector<int>{64, 1, s.GetPoint(2).x, -500, s.GetPoint(3).x, 10000, s.GetPoint(4).x, -500,
                                       s.GetPoint(5).x, 10000, 7, 8, 2, 300, 100}));

    auto* inside = CheckPleatRecord<CTplPieceKnifePleat2>(*style, 2, 800, {1, 9, 10, 2, 200, 50});
    ASSERT_TRUE(inside);
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        CTplPleatShape t;
        ASSERT_TRUE(inside->GetShape(size, t));
        EXPECT_EQ(t.GetPoint(2).y, 500 - 500 * size);
        EXPECT_EQ(t.GetPoint(3).y, 8000) << "the inner ends stay inside";
    }

    auto* staying = CheckPleatRecord<CTplPieceKnifePleat4>(*style, 4, 1000, {0, 11, 12, 1, 250, 60});
    ASSERT_TRUE(staying);
    auto* stayingInside = CheckPleatRecord<CTplPieceKnifePleat8>(*style, 8, 800, {1, 13, 14, 2, 150, 40});
    ASSERT_TRUE(stayingInside);
    EXPECT_TRUE(CheckPleatRecord<CTplPieceBoxPleat32>(*style, 32, 800, {0, 15, 16, 3, 350, 70}));
    for (int size = 0; size < 3; ++size) {
        CTplPleatShape t;
        ASSERT_TRUE(stayingInside->GetShape(size, t));
        EXPECT_EQ(t.GetPoint(0), CPoint(5400, 2000));
        EXPECT_EQ(Words([&](CArchive& ar) { stayingInside->StoreShape(size, ar); })[1], 2);
    }
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        CTplPleatShape t;
        ASSERT_TRUE(staying->GetShape(size, t));
        EXPECT_EQ(t.GetPoint(0), CPoint(5500, 2000)) << "the centre between the drafted line and the other";
    }
}

TEST_F(TemplateKnifePleatTest, ACopiedPieceKeepsEveryPleatWithItsShape) {
    auto style = ReadTks(PleatFile().Bytes());
    ASSERT_TRUE(style);
    CTplPiece* source = style->GetPieceAt(0);
    std::vector<CTplPieceItem*> items;
    for (int at = source->GetFirstItemPosition(); CTplPieceItem* item = source->GetNextItem(at);) items.push_back(item);
    ASSERT_GE(std::count_if(items.begin(), items.end(),
                            [](const CTplPieceItem* i) { return i->GetKind() == CTplPieceItem::kPleat; }),
              6);
    CTplPiece copy(style.get());
    copy.CopyFrom(*source);
    ASSERT_EQ(copy.GetItemCount(), source->GetItemCount()) << "no item is lost";
    int at = copy.GetFirstItemPosition();
    for (CTplPieceItem* item : items) {
        CTplPieceItem* made = copy.GetNextItem(at);
        ASSERT_TRUE(made);
        ASSERT_EQ(made->GetKind(), item->GetKind());
        const auto* pleat = dynamic_cast<CTplPiecePleat*>(item);
        if (!pleat) continue;
        auto* copied = dynamic_cast<CTplPiecePleat*>(made);
        ASSERT_TRUE(copied);
        SCOPED_TRACE(pleat->GetSubKind());
        EXPECT_EQ(copied->GetSubKind(), pleat->GetSubKind());
        for (int size = 0; size < 3; ++size) {
            const auto words = [size](CTplPieceItem* i) { return Words([&](CArchive& ar) { i->StoreShape(size, ar); }); };
            EXPECT_EQ(words(made), words(item));
        }
    }
}

VL_FILE_WRITER_F(TemplateKnifePleatTest, WriteSeedCorpus) {
    const std::vector<BYTE> bytes = PleatFile().Bytes();
    ASSERT_TRUE(ReadTks(bytes));
    std::ofstream out(std::string(dir) + "/knife-pleat-123.tks", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace
