// The seam-line / cut-line exchange on the tool harness (three sizes, the
// design file's bytes as undo entries): the first exchange computing the cut
// line in every size, the repeated one swapping the kept curves, the select
// tool's say over inner contours, split points where the seam width steps,
// the clean-up of doubled points and the symmetry axis following the border.
#include "DraftFixture.h"

#include "geometry/Offsets.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GCurveRange.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GQuiltLines.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "tools/ToolCatalog.h"
#include "tools/cutting/CuttingTools.h"
#include "tools/cutting/Scissors.h"
#include "tools/cutting/SeamToBorder.h"
#include "tools/select/SelectTool.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

class CExchangeHost : public CDraftHost {
public:
    CTKSTool* GetCurrentTool() const override { return m_pCurrent; }
    CTKSTool* m_pCurrent = nullptr;
};

std::vector<CPoint> CurvePositions(const CGPCurve* curve, int size) {
    std::vector<CPoint> out;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;)
        out.push_back(curve->GetNextCtrlPoint(pos)->m_pPoint->GetPos(size));
    return out;
}

std::vector<CGPCtrlPoint*> CurveCtrlPoints(const CGPCurve* curve) {
    std::vector<CGPCtrlPoint*> out;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) out.push_back(curve->GetNextCtrlPoint(pos));
    return out;
}

int SeamRecordCount(const CGPCurve* curve) {
    int n = 0;
    for (CGPCtrlPoint* p : CurveCtrlPoints(curve)) n += p->m_pSeam ? 1 : 0;
    return n;
}

bool PieceHolds(const CGPattern* piece, const CGPPrimitive* p) { return piece->FindPrimitive(p) != nullptr; }

class SeamExchange : public DraftTest {
protected:
    void SetUp() override {
        DraftTest::SetUp();
        UseBytesUndo();
        m_host.m_pCurrent = nullptr;
        g_ToolHost = &m_host;
        m_exchange.Activate();
    }
    void TearDown() override {
        m_exchange.Deactivate();
        DraftTest::TearDown();
    }
    // A 40 x 30 mm piece whose corners but the first move 2 mm in x a size.
    CGPattern* GradedPiece(CPoint at = CPoint(1000, 1000)) {
        return Piece({at, at + CSize(4000, 0), at + CSize(4000, 3000), at + CSize(0, 3000)}, CPoint(0, 0), 0.0, 200);
    }
    static CGPCurve* BorderOf(const CGPattern* piece) {
        CGPPrimitive* p = nullptr;
        piece->FindInSize(1, PK_BORDER, &p);
        return static_cast<CGPCurve*>(p);
    }
    static CGSeamLineBase* SeamLineOf(const CGPattern* piece, int kind = PK_SEAM_LINE) {
        CGPPrimitive* p = nullptr;
        piece->FindInSize(1, kind, &p);
        return static_cast<CGSeamLineBase*>(p);
    }
    // The same seam widths on every control point of the curve.
    static void GiveSeam(CGPCurve* curve, int before, int after) {
        for (CGPCtrlPoint* p : CurveCtrlPoints(curve)) p->m_pSeam = new CGSeamAllowance(p, before, after, 1, 0, nullptr);
        curve->SetModified(-1);
        for (int s = 0; s < 3; ++s) curve->EnsureRebuilt(s);
    }
    static std::vector<CPoint> SeamOutline(CGPCurve* curve, int size) {
        CPointList outline;
        curve->GetSeamPolyline(size, &outline);
        std::vector<CPoint> out;
        for (const CPoint& p : outline) out.push_back(p);
        return out;
    }
    // A notch of type I, 5 mm deep, joined to the piece in every size.
    template <class T>
    static T* AddNotchTo(CGPattern* piece, T* notch) {
        piece->AddPrimitive(notch);
        piece->AddToSize(-1, notch);
        CNotchAttributes a;
        a.type = NOTCH_I;
        a.depth = 500;
        notch->SetNotchAttributes(a);
        for (int s = 0; s < 3; ++s) notch->Rebuild(s);
        return notch;
    }
    // The notch lines on the cut outline (base and tip) of every size.
    static std::vector<std::vector<std::pair<CPoint, CPoint>>> CutLines(CGNotchBase* notch) {
        std::vector<std::vector<std::pair<CPoint, CPoint>>> out(3);
        for (int s = 0; s < 3; ++s) {
            CGNotchGeometryList lines;
            notch->GetCutLineGeometry(s, &lines);
            for (const CGNotchGeometry& g : lines) out[static_cast<std::size_t>(s)].push_back({g.m_Base, g.m_Tip});
        }
        return out;
    }
    // The notch lines on the curve itself.
    static std::vector<std::vector<std::pair<CPoint, CPoint>>> NetLines(CGNotchBase* notch) {
        std::vector<std::vector<std::pair<CPoint, CPoint>>> out(3);
        for (int s = 0; s < 3; ++s) {
            CGNotchGeometryList lines;
            notch->GetGeometry(s, &lines);
            for (const CGNotchGeometry& g : lines) out[static_cast<std::size_t>(s)].push_back({g.m_Base, g.m_Tip});
        }
        return out;
    }
    template <class T>
    static std::vector<T*> ItemsOf(const CGPattern* piece, int kind) {
        std::vector<T*> out;
        for (POSITION pos = piece->GetFirstInSize(1); pos;) {
            CGPPrimitive* p = piece->GetNextInSize(1, pos);
            if (p->GetKind() == kind) out.push_back(static_cast<T*>(p));
        }
        return out;
    }
    static void ExpectNear(CPoint a, CPoint b, int tol) {
        EXPECT_LE(std::abs(a.x - b.x), tol) << a.x << "," << a.y << " vs " << b.x << "," << b.y;
        EXPECT_LE(std::abs(a.y - b.y), tol) << a.x << "," << a.y << " vs " << b.x << "," << b.y;
    }
    // A visible point of the piece, the same in every size.
    static CGDPPoint* LoosePoint(CGPattern* piece, CPoint at) {
        auto* p = new CGDPPoint(piece, 0, 1);
        p->SetPos(-1, at.x, at.y);
        piece->AddCtrlPoint(p);
        return p;
    }
    // The select tool's item for a control point of the curve, in the base size.
    static CSelItem PickOf(CGPCurve* curve, std::size_t index) {
        CGPCtrlPoint* picked = CurveCtrlPoints(curve)[index];
        CSelItem item;
        item.m_pPoint = picked->m_pPoint;
        item.m_pElement = curve;
        item.m_pCtrlPoint = picked;
        item.m_nSize = 1;
        return item;
    }
    // A graded piece with a 10 mm seam and a V dart in its bottom edge (its
    // apex graded 1 mm a size), with or without the line of its first leg.
    CGPattern* VDartPiece(bool withLine) {
        CGPattern* piece =
            Piece({{1000, 1000}, {2500, 1000}, {3500, 1000}, {5000, 1000}, {5000, 4000}, {1000, 4000}}, CPoint(0, 0),
                  0.0, 200);
        CGPCurve* border = BorderOf(piece);
        GiveSeam(border, 1000, 1000);
        const std::vector<CGPCtrlPoint*> corners = CurveCtrlPoints(border);
        auto* apex = new CGDPPoint(piece, 0, 1);
        for (int s = 0; s < 3; ++s) apex->SetPos(s, 3000 + 100 * (s - 1), 2500);
        piece->AddCtrlPoint(apex);
        CGDPLine* line = nullptr;
        if (withLine) {
            line = new CGDPLine(piece, 0, 1);
            CGDCtrlPointList nodes;
            for (CGDPPoint* at : {corners[1]->m_pPoint, apex}) {
                auto* node = new CGDCtrlPoint();
                node->m_pPoint = at;
                node->m_nType = NODE_CORNER;
                nodes.AddTail(node);
            }
            line->SetNodes(nodes);
            piece->AddCtrlPoint(line);
        }
        auto* dart = new CGVDart(piece);
        dart->SetParams(CVDartParams{border, corners[1]->m_pPoint, corners[2]->m_pPoint, apex, line, 500});
        piece->AddPrimitive(dart);
        piece->AddToSize(-1, dart);
        piece->MarkChanged(-1);
        return piece;
    }
    void Exchange(CGPattern* piece) {
        m_exchange.ExchangePiece(piece);
        piece->MarkChanged(-1);
    }

    CExchangeHost m_host;
    CTSeamToBorder m_exchange;
};

TEST_F(SeamExchange, FirstExchangeMakesTheCutLineTheBorderInEverySize) {
    CGPattern* piece = GradedPiece();
    CGPCurve* sewing = BorderOf(piece);
    GiveSeam(sewing, 1000, 1000);
    CGPCtrlPoint* stitched = CurveCtrlPoints(sewing)[1];
    stitched->m_pStitch = new CGSeamParam();
    stitched->m_pStitch->m_pOwner = stitched;
    const std::vector<CPoint> sewingPos[3] = {CurvePositions(sewing, 0), CurvePositions(sewing, 1), CurvePositions(sewing, 2)};
    const std::vector<CPoint> outlines[3] = {SeamOutline(sewing, 0), SeamOutline(sewing, 1), SeamOutline(sewing, 2)};
    const std::vector<BYTE> before = Bytes();

    Exchange(piece);

    CGPCurve* cut = BorderOf(piece);
    ASSERT_NE(cut, nullptr);
    EXPECT_FALSE(PieceHolds(piece, sewing));  // the old border object is gone
    EXPECT_EQ(SeamRecordCount(cut), 0);
    CGSeamLineBase* seam = SeamLineOf(piece);
    ASSERT_NE(seam, nullptr);
    EXPECT_EQ(seam->GetFlag(), 0);
    EXPECT_EQ(seam->GetPairedCurve(), cut);
    EXPECT_EQ(static_cast<CGBorder*>(cut)->GetSeamLinePartner(), seam);
    EXPECT_EQ(SeamRecordCount(seam), 4);
    int stitches = 0;
    for (CGPCtrlPoint* p : CurveCtrlPoints(seam)) {
        if (p->m_pSeam) {
            EXPECT_EQ(p->m_pSeam->m_pOwner, p);
        }
        if (p->m_pStitch) {
            ++stitches;
            EXPECT_EQ(p->m_pStitch->m_pOwner, p);
        }
    }
    EXPECT_EQ(stitches, 1);
    ASSERT_EQ(cut->GetCtrlPointCount(), 4);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // The seam line keeps the sewing line; the border runs on the cut outline.
        EXPECT_EQ(CurvePositions(seam, s), sewingPos[s]);
        for (CPoint p : CurvePositions(cut, s))
            EXPECT_NE(std::find(outlines[s].begin(), outlines[s].end(), p), outlines[s].end()) << p.x << "," << p.y;
    }
    EXPECT_EQ(CurvePositions(cut, 1)[0], CPoint(0, 0));
    EXPECT_EQ(CurvePositions(cut, 1)[2], CPoint(6000, 5000));
    // The cut line's points are its own, not the sewing line's.
    for (CGPCtrlPoint* p : CurveCtrlPoints(cut))
        for (CGPCtrlPoint* q : CurveCtrlPoints(seam)) EXPECT_NE(p->m_pPoint, q->m_pPoint);

    // The file keeps the pair; the one undo entry is the style before.
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), before);
}

TEST_F(SeamExchange, RepeatedExchangesSwapTheKeptCurvesWithoutRecomputing) {
    CGPattern* piece = GradedPiece();
    GiveSeam(BorderOf(piece), 1000, 1000);
    Exchange(piece);
    std::vector<CGDPPoint*> cutPoints, sewingPoints;
    for (CGPCtrlPoint* p : CurveCtrlPoints(BorderOf(piece))) cutPoints.push_back(p->m_pPoint);
    for (CGPCtrlPoint* p : CurveCtrlPoints(SeamLineOf(piece))) sewingPoints.push_back(p->m_pPoint);
    const std::vector<CPoint> cutPos = CurvePositions(BorderOf(piece), 0);
    const std::vector<BYTE> afterFirst = Bytes();

    Exchange(piece);
    CGPCurve* border = BorderOf(piece);
    CGSeamLineBase* seam = SeamLineOf(piece);
    ASSERT_NE(seam, nullptr);
    EXPECT_EQ(seam->GetFlag(), 1);
    EXPECT_EQ(seam->GetPairedCurve(), border);
    EXPECT_EQ(SeamRecordCount(border), 4);  // the records travel with the sewing line
    EXPECT_EQ(SeamRecordCount(seam), 0);
    std::vector<CGDPPoint*> borderPoints, seamPoints;
    for (CGPCtrlPoint* p : CurveCtrlPoints(border)) borderPoints.push_back(p->m_pPoint);
    for (CGPCtrlPoint* p : CurveCtrlPoints(seam)) seamPoints.push_back(p->m_pPoint);
    EXPECT_EQ(borderPoints, sewingPoints);
    EXPECT_EQ(seamPoints, cutPoints);
    EXPECT_EQ(CurvePositions(seam, 0), cutPos);
    for (CGPCtrlPoint* p : CurveCtrlPoints(border)) EXPECT_EQ(p->m_pSeam->m_pOwner, p);
    int piecesOfKind = 0;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        piecesOfKind += piece->GetNextPrimitive(pos)->GetKind() & (PK_BORDER | PK_SEAM_LINE) ? 1 : 0;
    EXPECT_EQ(piecesOfKind, 2);

    // Back to the cut line: the same geometry as after the first exchange.
    Exchange(piece);
    EXPECT_EQ(SeamLineOf(piece)->GetFlag(), 0);
    EXPECT_EQ(CurvePositions(BorderOf(piece), 0), cutPos);
    EXPECT_EQ(m_bytes.m_entries.size(), 3u);
    ASSERT_TRUE(m_bytes.RollBack());
    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), afterFirst);
}

TEST_F(SeamExchange, PiecesWithoutSeamOrPastTheirLimitsStayUntouched) {
    CGPattern* seamed = GradedPiece();
    GiveSeam(BorderOf(seamed), 1000, 1000);
    CGPattern* plain = GradedPiece(CPoint(9000, 1000));
    CGPattern* second = GradedPiece(CPoint(17000, 1000));
    GiveSeam(BorderOf(second), 500, 500);
    CGPCurve* plainBorder = BorderOf(plain);
    const std::vector<CPoint> plainPos = CurvePositions(plainBorder, 1);

    for (CGPattern* piece : {seamed, plain, second}) Exchange(piece);
    EXPECT_NE(SeamLineOf(seamed), nullptr);
    EXPECT_NE(SeamLineOf(second), nullptr);
    EXPECT_EQ(SeamLineOf(plain), nullptr);
    EXPECT_EQ(BorderOf(plain), plainBorder);
    EXPECT_EQ(CurvePositions(plainBorder, 1), plainPos);
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);  // one entry for each changed piece

    // Nothing at all: no piece, no border.
    m_exchange.ExchangePiece(nullptr);
    auto* empty = new CGPattern(m_style);
    m_style->AddPattern(empty);
    Exchange(empty);
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);
}

TEST_F(SeamExchange, InnerContoursFollowOnlyTheSelectToolsPicks) {
    CGPattern* piece = GradedPiece();
    CGPCurve* outer = BorderOf(piece);
    GiveSeam(outer, 1000, 1000);
    CGPCurve* inner = AddInnerBorder(piece, {{2000, 2000}, {4000, 2000}, {4000, 3000}, {2000, 3000}});
    GiveSeam(inner, 300, 300);
    const std::vector<BYTE> before = Bytes();

    // Another tool is current: neither contour changes.
    Exchange(piece);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());

    CTSelect select;
    m_host.m_pCurrent = &select;
    // Still nothing while no point of the piece is picked.
    Exchange(piece);
    EXPECT_TRUE(m_bytes.m_entries.empty());

    CSelItem item = PickOf(inner, 2);
    CSelItem loose;
    loose.m_pPoint = Point(CPoint(50000, 50000));
    select.SetSelection({item, loose});
    Exchange(piece);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_TRUE(PieceHolds(piece, outer));
    EXPECT_EQ(SeamLineOf(piece), nullptr);
    CGSeamLineBase* innerSeam = SeamLineOf(piece, PK_INNER_SEAM_LINE);
    ASSERT_NE(innerSeam, nullptr);
    EXPECT_EQ(innerSeam->GetFlag(), 0);
    EXPECT_FALSE(PieceHolds(piece, inner));
    // The picked point's curve went; its item left the selection, the other stays.
    ASSERT_EQ(select.GetSelection().size(), 1u);
    EXPECT_EQ(select.GetSelection()[0].m_pPoint, loose.m_pPoint);

    // A pick on the new inner cut line swaps it back with its kept sewing line.
    CGPCurve* innerCut = innerSeam->GetPairedCurve();
    ASSERT_NE(innerCut, nullptr);
    EXPECT_EQ(innerCut->GetKind(), PK_INNER_BORDER);
    item.m_pCtrlPoint = CurveCtrlPoints(innerCut)[0];
    item.m_pPoint = item.m_pCtrlPoint->m_pPoint;
    item.m_pElement = innerCut;
    select.SetSelection({item});
    Exchange(piece);
    EXPECT_EQ(m_bytes.m_entries.size(), 2u);
    CGSeamLineBase* again = SeamLineOf(piece, PK_INNER_SEAM_LINE);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetFlag(), 1);
    ASSERT_NE(again->GetPairedCurve(), nullptr);
    EXPECT_EQ(again->GetPairedCurve()->GetKind(), PK_INNER_BORDER);
    EXPECT_EQ(SeamRecordCount(again->GetPairedCurve()), 4);
    EXPECT_TRUE(select.GetSelection().empty());
    EXPECT_TRUE(PieceHolds(piece, outer));
    m_host.m_pCurrent = nullptr;
}

TEST_F(SeamExchange, AStepInTheSeamWidthSplitsTheCutPoint) {
    struct {
        int after;
        int type;     // of both points on the cut line
        int grading;  // of both
    } cases[] = {
        {1500, CPT_CORNER, 1},    // 5 mm step: both become grading corners
        {1100, CPT_STRAIGHT, 0},  // 1 mm: the added point takes the split one's type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        CGPattern* piece = Piece({{1000, 1000}, {3000, 1000}, {5000, 1000}, {5000, 4000}, {1000, 4000}});
        CGPCurve* border = BorderOf(piece);
        CGPCtrlPoint* middle = CurveCtrlPoints(border)[1];
        middle->m_nType = CPT_STRAIGHT;
        middle->m_bGrading = 0;
        GiveSeam(border, 1000, 1000);
        // The stretch from the middle to the next corner is the wider one.
        middle->m_pSeam->m_nWidthAfter = c.after;
        CurveCtrlPoints(border)[2]->m_pSeam->m_nWidthBefore = c.after;
        border->SetModified(-1);
        Exchange(piece);
        CGPCurve* cut = BorderOf(piece);
        ASSERT_EQ(cut->GetCtrlPointCount(), 6);
        std::vector<CGPCtrlPoint*> at3000;
        for (CGPCtrlPoint* p : CurveCtrlPoints(cut))
            if (p->m_pPoint->GetPos(1).x == 3000) at3000.push_back(p);
        ASSERT_EQ(at3000.size(), 2u);
        std::vector<int> ys;
        for (CGPCtrlPoint* p : at3000) {
            EXPECT_EQ(p->m_nType, c.type);
            EXPECT_EQ(p->m_bGrading, c.grading);
            ys.push_back(p->m_pPoint->GetPos(1).y);
        }
        std::sort(ys.begin(), ys.end());
        EXPECT_EQ(ys, (std::vector<int>{1000 - c.after, 0}));
        // The two stand next to each other on the cut line.
        const int first = cut->GetCtrlPointIndex(at3000[0]);
        EXPECT_EQ(std::abs(cut->GetCtrlPointIndex(at3000[1]) - first), 1);
    }
}

// The largest distance of a polyline's points from a closed outline.
double FarthestFromRing(const CPointList& polyline, const std::vector<CPoint>& ring) {
    CPointList closed;
    for (const CPoint& p : ring) closed.AddTail(p);
    if (!ring.empty()) closed.AddTail(ring.front());
    double farthest = 0;
    for (const CPoint& p : polyline) {
        CPoint on;
        double d = 0;
        NearestPointOnPolyline(closed, p, on, d);
        farthest = std::max(farthest, d);
    }
    return farthest;
}

TEST_F(SeamExchange, CurvedStretchesOfTheCutLineFollowTheOldCutOutline) {
    // Domes on a straight base (the tight one strays 1.3 mm from its cut
    // outline through its points alone), and a closed curve of curve points
    // only; the points but the first move 2 mm in x a size.
    struct {
        const char* name;
        int seam;
        std::vector<std::pair<CPoint, int>> points;
    } cases[] = {
        {"tight dome", 2000,
         {{{1000, 1000}, CPT_CORNER},
          {{5000, 1000}, CPT_CORNER},
          {{5000, 3000}, CPT_CURVE},
          {{3000, 4500}, CPT_CURVE},
          {{1000, 3000}, CPT_CURVE}}},
        {"dome", 1000,
         {{{1000, 1000}, CPT_CORNER},
          {{11000, 1000}, CPT_CORNER},
          {{10000, 6000}, CPT_CURVE},
          {{6000, 8000}, CPT_CURVE},
          {{2000, 6000}, CPT_CURVE}}},
        {"all curve", 1000,
         {{{1000, 1000}, CPT_CURVE},
          {{7000, 1000}, CPT_CURVE},
          {{9000, 4000}, CPT_CURVE},
          {{7000, 7000}, CPT_CURVE},
          {{1000, 7000}, CPT_CURVE},
          {{-1000, 4000}, CPT_CURVE}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGPattern* piece = GradedPiece();
        CGPCurve* sewing = BorderOf(piece);
        CCtrlPointList points;
        int i = 0;
        for (const auto& [at, type] : c.points) {
            auto* cp = new CGPCtrlPoint(sewing);
            cp->m_nType = type;
            cp->m_bGrading = 1;
            auto* p = new CGDPPoint(piece, 0, 0);
            for (int s = 0; s < 3; ++s) p->SetPos(s, at.x + (i++ ? 200 * (s - 1) : 0), at.y);
            piece->AddCtrlPoint(p);
            cp->m_pPoint = p;
            points.AddTail(cp);
        }
        sewing->SetCtrlPoints(points, 0);
        GiveSeam(sewing, c.seam, c.seam);
        const std::vector<CPoint> outlines[3] = {SeamOutline(sewing, 0), SeamOutline(sewing, 1),
                                                 SeamOutline(sewing, 2)};
        const std::size_t before = c.points.size();

        Exchange(piece);

        CGPCurve* cut = BorderOf(piece);
        std::vector<CGPCtrlPoint*> added;
        for (CGPCtrlPoint* p : CurveCtrlPoints(cut))
            if (p->m_pPoint->GetColor() == RGB(255, 255, 255)) added.push_back(p);
        EXPECT_GT(added.size(), 0u);
        EXPECT_EQ(cut->GetCtrlPointCount(), static_cast<int>(before + added.size()));
        for (CGPCtrlPoint* p : added) {
            EXPECT_EQ(p->m_nType, CPT_CURVE);
            EXPECT_EQ(p->m_bGrading, 0);
            EXPECT_EQ(p->m_pSeam, nullptr);
        }
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            // Every added point lies on the old cut outline of its size, and the
            // spline through the points keeps to it.
            for (CGPCtrlPoint* p : added) {
                CPointList at;
                at.AddTail(p->m_pPoint->GetPos(s));
                EXPECT_LE(FarthestFromRing(at, outlines[s]), 2.0);
            }
            cut->EnsureRebuilt(s);
            EXPECT_LE(FarthestFromRing(cut->PolylineRef(s), outlines[s]), 40.0);
        }
    }
}

TEST_F(SeamExchange, DoubledNeighboursKeepTheStrongerPoint) {
    struct {
        int prevType, prevGrading, curType, curGrading;
        int survivor;  // 0 the first of the pair, 1 the second
    } cases[] = {
        {CPT_CURVE, 1, CPT_CORNER, 0, 1},
        {CPT_FREE_CURVE, 0, CPT_CURVE, 0, 1},
        {CPT_CORNER, 0, CPT_CURVE, 1, 0},
        {CPT_CORNER, 0, CPT_CORNER, 1, 1},
        {CPT_CORNER, 1, CPT_STRAIGHT, 0, 0},
        {CPT_CORNER, 1, CPT_CORNER, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        CGPattern* piece = Piece({{1000, 1000}, {3000, 1000}, {3000, 1000}, {5000, 4000}, {1000, 4000}});
        CGPCurve* border = BorderOf(piece);
        std::vector<CGPCtrlPoint*> points = CurveCtrlPoints(border);
        points[1]->m_nType = c.prevType;
        points[1]->m_bGrading = c.prevGrading;
        points[2]->m_nType = c.curType;
        points[2]->m_bGrading = c.curGrading;
        CCtrlPointList list;
        border->CopyCtrlPoints(&list);
        CTSeamToBorder::RemoveDuplicatePoints(&list, 1);
        ASSERT_EQ(list.GetCount(), 4);
        EXPECT_NE(list.Find(points[1 + c.survivor]), nullptr);
        EXPECT_EQ(list.Find(points[2 - c.survivor]), nullptr);
    }
    // The last and the first compare as neighbours too; short lists stay.
    CGPattern* piece = Piece({{1000, 1000}, {5000, 1000}, {5000, 4000}, {1000, 1000}});
    std::vector<CGPCtrlPoint*> points = CurveCtrlPoints(BorderOf(piece));
    points[3]->m_bGrading = 0;
    CCtrlPointList list;
    BorderOf(piece)->CopyCtrlPoints(&list);
    CTSeamToBorder::RemoveDuplicatePoints(&list, 1);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Find(points[3]), nullptr);
    // Of two equal grading corners at the ends the tail goes; of two curve
    // points the head goes.
    for (const auto& [type, grading, survivor] : {std::tuple{CPT_CORNER, 1, 0}, std::tuple{CPT_CURVE, 0, 3}}) {
        SCOPED_TRACE(type);
        CGPattern* ends = Piece({{1000, 1000}, {5000, 1000}, {5000, 4000}, {1000, 1000}});
        std::vector<CGPCtrlPoint*> cps = CurveCtrlPoints(BorderOf(ends));
        for (std::size_t k : {std::size_t{0}, std::size_t{3}}) {
            cps[k]->m_nType = type;
            cps[k]->m_bGrading = grading;
        }
        CCtrlPointList both;
        BorderOf(ends)->CopyCtrlPoints(&both);
        CTSeamToBorder::RemoveDuplicatePoints(&both, 1);
        ASSERT_EQ(both.GetCount(), 3);
        EXPECT_NE(both.Find(cps[static_cast<std::size_t>(survivor)]), nullptr);
    }
    CCtrlPointList three;
    for (int k : {0, 1, 3}) three.AddTail(points[static_cast<std::size_t>(k)]);
    CTSeamToBorder::RemoveDuplicatePoints(&three, 1);
    EXPECT_EQ(three.GetCount(), 3);
}

TEST_F(SeamExchange, TheSymmetryAxisMovesToTheCutLineOrGoes) {
    // The axis on the midpoints of the top and bottom edges moves to the cut
    // line's points there; an axis whose line misses the cut line goes.
    struct {
        CPoint a, b;
        bool kept;
    } cases[] = {
        {{3000, 1000}, {3000, 4000}, true},
        {{9000, 0}, {9000, 100}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        CGPattern* piece = Piece({{1000, 1000}, {3000, 1000}, {5000, 1000}, {5000, 4000}, {3000, 4000}, {1000, 4000}});
        CGPCurve* border = BorderOf(piece);
        GiveSeam(border, 1000, 1000);
        CGDPPoint* a = nullptr;
        CGDPPoint* b = nullptr;
        for (CGPCtrlPoint* p : CurveCtrlPoints(border)) {
            if (p->m_pPoint->GetPos(1) == c.a) a = p->m_pPoint;
            if (p->m_pPoint->GetPos(1) == c.b) b = p->m_pPoint;
        }
        for (CGDPPoint** end : {&a, &b}) {
            if (*end) continue;
            *end = new CGDPPoint(piece, 0, 1);
            (*end)->SetPos(-1, (end == &a ? c.a : c.b).x, (end == &a ? c.a : c.b).y);
            piece->AddCtrlPoint(*end);
        }
        piece->SetSymmetryAxis(a, b);
        Exchange(piece);
        CGDPPoint *na = nullptr, *nb = nullptr;
        piece->GetSymmetryAxis(&na, &nb);
        if (!c.kept) {
            EXPECT_EQ(na, nullptr);
            EXPECT_EQ(nb, nullptr);
            continue;
        }
        ASSERT_NE(na, nullptr);
        ASSERT_NE(nb, nullptr);
        EXPECT_EQ(na->GetPos(1), CPoint(3000, 0));
        EXPECT_EQ(nb->GetPos(1), CPoint(3000, 5000));
        EXPECT_NE(BorderOf(piece)->FindCtrlPointByPoint(na), nullptr);
    }
}

TEST_F(SeamExchange, NotchesMoveOntoTheCutLineWhereTheirLinesMeetIt) {
    // Each way of placing a notch: the copy on the cut line draws its lines
    // where the old notch drew them on the cut outline, in every size, and the
    // seam line keeps a counterpart with the old placement.
    enum { kDistance, kBackFromSecond, kRatio, kAtPoint, kPair };
    for (int way : {kDistance, kBackFromSecond, kRatio, kAtPoint, kPair}) {
        SCOPED_TRACE(way);
        CGPattern* piece = GradedPiece();
        CGPCurve* border = BorderOf(piece);
        GiveSeam(border, 1000, 1000);
        const std::vector<CGPCtrlPoint*> corners = CurveCtrlPoints(border);
        CGNotch* notch = nullptr;
        switch (way) {
        case kDistance: notch = new CGNotch(piece, border, corners[0]->m_pPoint, 3000, 1, 0); break;
        case kBackFromSecond: notch = new CGNotch(piece, border, corners[2]->m_pPoint, -1000, 1, 0); break;
        case kRatio:
            notch = new CGNotch(piece, border, corners[1]->m_pPoint, corners[2]->m_pPoint, 0.25, 1, 0);
            break;
        case kAtPoint: notch = new CGNotch(piece, border, 0, corners[1]->m_pPoint); break;
        case kPair: notch = new CGNotch(piece, border, corners[0]->m_pPoint, 2000, 2, 600); break;
        }
        AddNotchTo(piece, notch);
        CNotchPlacement before;
        notch->GetPlacement(&before);
        const auto oldLines = CutLines(notch);
        ASSERT_FALSE(oldLines[1].empty());

        Exchange(piece);
        CGPCurve* cut = BorderOf(piece);
        CGSeamLineBase* seam = SeamLineOf(piece);
        const auto copies = ItemsOf<CGNotch>(piece, PK_NOTCH);
        const auto partners = ItemsOf<CGSeamLineNotch>(piece, PK_SEAM_LINE_NOTCH);
        ASSERT_EQ(copies.size(), 1u);
        ASSERT_EQ(partners.size(), 1u);
        CGNotch* copy = copies[0];
        EXPECT_EQ(copy->GetCurve(), cut);
        EXPECT_EQ(copy->GetSeamLinePartner(), partners[0]);
        EXPECT_EQ(partners[0]->GetSource(), copy);
        EXPECT_EQ(partners[0]->GetSourceFlag(), 0);
        EXPECT_EQ(partners[0]->GetCurve(), seam);
        CNotchPlacement kept, placed;
        partners[0]->GetPlacement(&kept);
        EXPECT_EQ(kept.pointA, before.pointA);
        EXPECT_EQ(kept.mode, before.mode);
        EXPECT_EQ(kept.distances, before.distances);
        copy->GetPlacement(&placed);
        EXPECT_NE(cut->FindCtrlPointByPoint(placed.pointA), nullptr);
        EXPECT_EQ(placed.mode, way == kRatio ? NOTCH_BY_RATIO : NOTCH_BY_DISTANCE);
        if (way == kBackFromSecond) {
            EXPECT_LT(placed.distances[1], 0);
        }
        const auto newLines = NetLines(copy);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(s);
            const auto& was = oldLines[static_cast<std::size_t>(s)];
            const auto& now = newLines[static_cast<std::size_t>(s)];
            ASSERT_EQ(now.size(), was.size());
            for (std::size_t k = 0; k < was.size(); ++k) {
                ExpectNear(now[k].first, was[k].first, 2);
                ExpectNear(now[k].second, was[k].second, 3);
            }
        }
    }
}

TEST_F(SeamExchange, RepeatedExchangesSwapNotchesBetweenTheCurvesUnchanged) {
    CGPattern* piece = GradedPiece();
    CGPCurve* border = BorderOf(piece);
    GiveSeam(border, 1000, 1000);
    CGNotch* original = AddNotchTo(piece, new CGNotch(piece, border, CurveCtrlPoints(border)[0]->m_pPoint, 3000, 1, 0));
    CNotchPlacement first;
    original->GetPlacement(&first);
    Exchange(piece);
    CNotchPlacement fitted;
    ItemsOf<CGNotch>(piece, PK_NOTCH)[0]->GetPlacement(&fitted);
    const auto fittedLines = NetLines(ItemsOf<CGNotch>(piece, PK_NOTCH)[0]);
    const std::vector<BYTE> afterFirst = Bytes();

    // Back on the sewing line: the border notch is the original placement again,
    // the seam line's notch the fitted one, each the other's partner.
    Exchange(piece);
    auto notches = ItemsOf<CGNotch>(piece, PK_NOTCH);
    auto seamNotches = ItemsOf<CGSeamLineNotch>(piece, PK_SEAM_LINE_NOTCH);
    ASSERT_EQ(notches.size(), 1u);
    ASSERT_EQ(seamNotches.size(), 1u);
    CNotchPlacement onBorder, onSeam;
    notches[0]->GetPlacement(&onBorder);
    seamNotches[0]->GetPlacement(&onSeam);
    EXPECT_EQ(onBorder.curve, BorderOf(piece));
    EXPECT_EQ(onBorder.pointA, first.pointA);
    EXPECT_EQ(onBorder.distances, first.distances);
    EXPECT_EQ(onSeam.curve, SeamLineOf(piece));
    EXPECT_EQ(onSeam.pointA, fitted.pointA);
    EXPECT_EQ(onSeam.distances, fitted.distances);
    EXPECT_EQ(notches[0]->GetSeamLinePartner(), seamNotches[0]);
    EXPECT_EQ(seamNotches[0]->GetSource(), notches[0]);
    EXPECT_EQ(seamNotches[0]->GetSourceFlag(), 1);

    // And to the cut line again, drawn where it was.
    Exchange(piece);
    notches = ItemsOf<CGNotch>(piece, PK_NOTCH);
    ASSERT_EQ(notches.size(), 1u);
    EXPECT_EQ(NetLines(notches[0]), fittedLines);
    EXPECT_EQ(ItemsOf<CGSeamLineNotch>(piece, PK_SEAM_LINE_NOTCH)[0]->GetSourceFlag(), 0);
    ASSERT_TRUE(m_bytes.RollBack());
    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), afterFirst);
}

// A V dart on the bottom side: its legs leave the sewing line at border
// corners of their own and meet at an apex inside; the dart line runs from
// the first leg point to the apex.
TEST_F(SeamExchange, VDartsMoveTheirLegsOntoTheCutLine) {
    CGPattern* piece = VDartPiece(true);
    CGPCurve* border = BorderOf(piece);
    auto* dart = ItemsOf<CGVDart>(piece, PK_DART).front();
    dart->SetPunch(1, 150);
    CGVDartShape oldCut[3];
    for (int s = 0; s < 3; ++s) {
        oldCut[s] = dart->GetSizeCutShape(s);
        ASSERT_FALSE(oldCut[s].leg1.IsEmpty());
    }
    CVDartParams oldParams;
    dart->GetParams(&oldParams);
    const std::vector<BYTE> before = Bytes();
    const std::vector<CPoint> oldOutline = SeamOutline(border, 1);

    Exchange(piece);

    CGPCurve* cut = BorderOf(piece);
    CGSeamLineBase* seam = SeamLineOf(piece);
    const auto copies = ItemsOf<CGVDart>(piece, PK_DART);
    const auto partners = ItemsOf<CGSeamLineVDart>(piece, PK_SEAM_LINE_DART);
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_EQ(partners.size(), 1u);
    CGVDart* copy = copies[0];
    // The new border with the dart folded in runs on the old cut outline.
    cut->EnsureRebuilt(1);
    EXPECT_LE(FarthestFromRing(cut->PolylineRef(1), oldOutline), 20.0);
    EXPECT_EQ(copy->GetSeamLinePartner(), partners[0]);
    EXPECT_EQ(partners[0]->GetSource(), copy);
    EXPECT_EQ(partners[0]->GetExchangeFlag(), 0);
    int command = 0, radius = 0;
    copy->GetPunch(&command, &radius);
    EXPECT_EQ(radius, 150);
    // The counterpart keeps the old dart on the sewing line.
    CVDartParams kept, fitted;
    partners[0]->GetParams(&kept);
    EXPECT_EQ(kept.border, seam);
    EXPECT_EQ(kept.legStart, oldParams.legStart);
    EXPECT_EQ(kept.apex, oldParams.apex);
    EXPECT_EQ(kept.dartLine, oldParams.dartLine);
    copy->GetParams(&fitted);
    EXPECT_EQ(fitted.border, cut);
    EXPECT_EQ(fitted.drillDistance, 500);
    EXPECT_NE(fitted.apex, oldParams.apex);
    CGPCtrlPoint* P = cut->FindCtrlPointByPoint(fitted.legStart);
    CGPCtrlPoint* Q = cut->FindCtrlPointByPoint(fitted.legEnd);
    ASSERT_NE(P, nullptr);
    ASSERT_NE(Q, nullptr);
    // The legs end where they met the old cut outline, in every size; the cut
    // line's points there already stood on those meetings, so no corner is kept
    // beside them.
    for (CGPCtrlPoint* c : CurveCtrlPoints(cut)) EXPECT_NE(c->m_nType, CPT_STRAIGHT);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(fitted.legStart->GetPos(s), oldCut[s].legStartPoint);
        EXPECT_EQ(fitted.legEnd->GetPos(s), oldCut[s].legEndPoint);
        EXPECT_EQ(fitted.legStart->GetPos(s).y, 0);
        const CGVDartShape now = copy->GetSizeShape(s);
        ExpectNear(now.apexPoint, oldCut[s].apexPoint, 0);
        ExpectNear(now.legStartPoint, oldCut[s].legStartPoint, 0);
    }
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    const std::vector<BYTE> afterFirst = Bytes();

    // Back on the sewing line: the border dart is the old one's placement, the
    // seam-line dart the fitted one's, linked with flag 1.
    Exchange(piece);
    const auto back = ItemsOf<CGVDart>(piece, PK_DART);
    const auto aside = ItemsOf<CGSeamLineVDart>(piece, PK_SEAM_LINE_DART);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(aside.size(), 1u);
    CVDartParams onBorder, onSeam;
    back[0]->GetParams(&onBorder);
    aside[0]->GetParams(&onSeam);
    EXPECT_EQ(onBorder.border, BorderOf(piece));
    EXPECT_EQ(onBorder.legStart, oldParams.legStart);
    EXPECT_EQ(onBorder.dartLine, oldParams.dartLine);
    EXPECT_EQ(onSeam.border, SeamLineOf(piece));
    EXPECT_EQ(onSeam.legStart, fitted.legStart);
    EXPECT_EQ(onSeam.dartLine, fitted.dartLine);
    EXPECT_EQ(aside[0]->GetSource(), back[0]);
    EXPECT_EQ(aside[0]->GetExchangeFlag(), 1);
    EXPECT_EQ(back[0]->GetSeamLinePartner(), aside[0]);

    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), afterFirst);
    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), before);
}

// A V dart without a leg line: the exchange and its undo give back the file
// as it was, byte for byte.
TEST_F(SeamExchange, AVDartWithoutItsLineUndoesToTheSameFile) {
    CGPattern* piece = VDartPiece(false);
    const std::vector<BYTE> before = Bytes();
    Exchange(piece);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), before);
}

// A tapered dart follows alike: its mouth points move to where its carried
// legs met the old cut outline, and a second exchange swaps it back.
TEST_F(SeamExchange, TaperedDartsFollowTheExchange) {
    CGPattern* piece = Piece({{1000, 1000}, {2500, 1000}, {3500, 1000}, {5000, 1000}, {5000, 4000}, {1000, 4000}},
                             CPoint(0, 0), 0.0, 200);
    CGPCurve* border = BorderOf(piece);
    GiveSeam(border, 1000, 1000);
    const std::vector<CGPCtrlPoint*> corners = CurveCtrlPoints(border);
    auto point = [&](CPoint at) { return LoosePoint(piece, at); };
    auto line = [&](CGDPPoint* a, CGDPPoint* b) {
        auto* l = new CGDPLine(piece, 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* at : {a, b}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = at;
            nodes.AddTail(node);
        }
        l->SetNodes(nodes);
        piece->AddCtrlPoint(l);
        return l;
    };
    CGDPPoint* waist = point({2700, 2000});
    CGDPPoint* tip = point({3000, 3000});
    CTaperedDartParams params{border, corners[1]->m_pPoint, corners[2]->m_pPoint, waist, tip,
                              line(corners[1]->m_pPoint, waist), line(waist, tip), 300, 200};
    auto* dart = new CGTaperedDart(piece);
    dart->SetParams(params);
    piece->AddPrimitive(dart);
    piece->AddToSize(-1, dart);
    piece->MarkChanged(-1);
    CGTaperedDartShape oldCut[3];
    for (int s = 0; s < 3; ++s) {
        oldCut[s] = dart->GetSizeCutShape(s);
        ASSERT_FALSE(oldCut[s].l1.IsEmpty());
    }
    const std::vector<BYTE> before = Bytes();

    Exchange(piece);
    const auto copies = ItemsOf<CGTaperedDart>(piece, PK_DART);
    const auto partners = ItemsOf<CGSeamLineTaperedDart>(piece, PK_SEAM_LINE_DART);
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_EQ(partners.size(), 1u);
    EXPECT_EQ(partners[0]->GetSource(), copies[0]);
    EXPECT_EQ(copies[0]->GetSeamLinePartner(), partners[0]);
    CTaperedDartParams fitted, kept;
    copies[0]->GetParams(&fitted);
    partners[0]->GetParams(&kept);
    EXPECT_EQ(fitted.border, BorderOf(piece));
    EXPECT_EQ(kept.mouthStart, params.mouthStart);
    EXPECT_EQ(kept.upperLine, params.upperLine);
    EXPECT_NE(BorderOf(piece)->FindCtrlPointByPoint(fitted.mouthStart), nullptr);
    EXPECT_EQ(fitted.tipDrillDistance, 300);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(fitted.mouthStart->GetPos(s), oldCut[s].p1);
        EXPECT_EQ(fitted.mouthEnd->GetPos(s), oldCut[s].p2);
        EXPECT_EQ(fitted.tipPoint->GetPos(s), tip->GetPos(s));
    }

    Exchange(piece);
    const auto back = ItemsOf<CGTaperedDart>(piece, PK_DART);
    ASSERT_EQ(back.size(), 1u);
    CTaperedDartParams again;
    back[0]->GetParams(&again);
    EXPECT_EQ(again.mouthStart, params.mouthStart);
    EXPECT_EQ(again.lowerLine, params.lowerLine);
    EXPECT_EQ(back[0]->GetSeamLinePartner()->GetExchangeFlag(), 1);
    ASSERT_TRUE(m_bytes.RollBack());
    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), before);
}

// A pleat of the piece: four fold points, a straight pleat line from P1 to
// P2, joined in every size.
template <class Pleat>
Pleat* AddPleat(CGPattern* piece, CPleatParams params, int endsInside) {
    auto* line = new CGDPLine(piece, 0, 1);
    CGDCtrlPointList nodes;
    for (CGDPPoint* at : {params.lineStart1, params.lineEnd1}) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = at;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    params.pleatLine = line;
    auto* pleat = new Pleat(piece, endsInside);
    pleat->SetParams(params);
    pleat->SetNotches(1, 0, 300, 200);
    pleat->SetLineAttributes(400, 3, 100);
    piece->AddPrimitive(pleat);
    piece->AddToSize(-1, pleat);
    piece->MarkChanged(-1);
    return pleat;
}

// A knife pleat whose folds open inside one stretch of the border, on no
// control point of it: the cut line gains an opening pair there, first and
// second in its own order, holding the copy's fold points where the folds met
// the old cut outline.
TEST_F(SeamExchange, AKnifePleatGivesTheCutLineItsOpeningPoints) {
    CGPattern* piece = GradedPiece();
    CGPCurve* border = BorderOf(piece);
    GiveSeam(border, 1000, 1000);
    auto point = [&](CPoint at) { return LoosePoint(piece, at); };
    CPleatParams params;
    params.firstBorder = border;
    params.lineStart1 = point({2000, 1000});
    params.lineEnd1 = point({2000, 3000});
    params.lineStart2 = point({2500, 1000});
    params.lineEnd2 = point({2500, 3000});
    params.lengths = {0, 0, 0};
    auto* pleat = AddPleat<CGKnifePleat>(piece, params, 1);
    CGDPLine* oldLine = pleat->GetPleatLine();
    CGKnifePleatShape oldCut[3];
    for (int s = 0; s < 3; ++s) oldCut[s] = pleat->GetSizeCutShape(s);
    ASSERT_EQ(oldCut[1].P1, CPoint(2000, 0));
    const std::vector<BYTE> before = Bytes();

    Exchange(piece);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CGPCurve* cut = BorderOf(piece);
    const auto copies = ItemsOf<CGKnifePleat>(piece, PK_PLEAT);
    const auto partners = ItemsOf<CGSeamLineKnifePleat>(piece, PK_SEAM_LINE_PLEAT);
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_EQ(partners.size(), 1u);
    EXPECT_FALSE(PieceHolds(piece, pleat));
    EXPECT_EQ(copies[0]->GetSeamLinePartner(), partners[0]);
    EXPECT_EQ(partners[0]->GetSource(), copies[0]);
    EXPECT_EQ(partners[0]->GetExchangeFlag(), 0);
    CPleatParams fitted, kept;
    copies[0]->GetParams(&fitted);
    partners[0]->GetParams(&kept);
    EXPECT_EQ(fitted.firstBorder, cut);
    EXPECT_EQ(fitted.secondBorder, nullptr);
    EXPECT_EQ(copies[0]->GetParam(), 1);
    EXPECT_EQ(kept.firstBorder, SeamLineOf(piece));
    EXPECT_EQ(kept.lineStart1, params.lineStart1);
    EXPECT_EQ(kept.lineStart2, params.lineStart2);
    EXPECT_EQ(kept.pleatLine, oldLine);
    EXPECT_NE(fitted.pleatLine, oldLine);
    int command = 0, type = 0, depth = 0, width = 0;
    copies[0]->GetNotches(&command, &type, &depth, &width);
    EXPECT_EQ(depth, 300);
    int interval = 0, count = 0, start = 0;
    partners[0]->GetLineAttributes(&interval, &count, &start);
    EXPECT_EQ(count, 3);
    // Types 32 and 64 follow each other in that order on the cut line.
    const std::vector<CGPCtrlPoint*> points = CurveCtrlPoints(cut);
    auto opening = std::find_if(points.begin(), points.end(),
                                [](const CGPCtrlPoint* c) { return c->m_nType == CPT_OPENING_FIRST; });
    ASSERT_NE(opening, points.end());
    ASSERT_NE(opening + 1, points.end());
    EXPECT_EQ((*opening)->m_pPoint, fitted.lineStart1);
    EXPECT_EQ(opening[1]->m_nType, CPT_OPENING_SECOND);
    EXPECT_EQ(opening[1]->m_pPoint, fitted.lineStart2);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(fitted.lineStart1->GetPos(s), oldCut[s].P1);
        EXPECT_EQ(fitted.lineStart2->GetPos(s), oldCut[s].P3);
        // The inner ends stay where they were.
        EXPECT_EQ(fitted.lineEnd1->GetPos(s), params.lineEnd1->GetPos(s));
        EXPECT_EQ(copies[0]->GetSizeShape(s).P1, oldCut[s].P1);
    }
    const std::vector<BYTE> afterFirst = Bytes();

    // Back on the sewing line without any geometry change.
    Exchange(piece);
    const auto back = ItemsOf<CGKnifePleat>(piece, PK_PLEAT);
    const auto aside = ItemsOf<CGSeamLineKnifePleat>(piece, PK_SEAM_LINE_PLEAT);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(aside.size(), 1u);
    CPleatParams onBorder, onSeam;
    back[0]->GetParams(&onBorder);
    aside[0]->GetParams(&onSeam);
    EXPECT_EQ(onBorder.firstBorder, BorderOf(piece));
    EXPECT_EQ(onBorder.lineStart1, params.lineStart1);
    EXPECT_EQ(onBorder.pleatLine, oldLine);
    EXPECT_EQ(onSeam.firstBorder, SeamLineOf(piece));
    EXPECT_EQ(onSeam.lineStart1, fitted.lineStart1);
    EXPECT_EQ(aside[0]->GetSource(), back[0]);
    EXPECT_EQ(aside[0]->GetExchangeFlag(), 1);
    EXPECT_EQ(back[0]->GetSeamLinePartner(), aside[0]);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(back[0]->GetSizeShape(s).P1, params.lineStart1->GetPos(s));

    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), afterFirst);
    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), before);
}

// Folds that slant, opening on the border's own opening points: they meet the
// cut line beside those points' cut positions, so the cut line keeps a corner
// where each stood, before the first and after the second.
TEST_F(SeamExchange, SlantedFoldsKeepCornersBesideTheOpening) {
    CGPattern* piece = Piece({{1000, 1000}, {2000, 1000}, {2500, 1000}, {5000, 1000}, {5000, 4000}, {1000, 4000}});
    CGPCurve* border = BorderOf(piece);
    GiveSeam(border, 1000, 1000);
    const std::vector<CGPCtrlPoint*> corners = CurveCtrlPoints(border);
    corners[1]->m_nType = CPT_OPENING_FIRST;
    corners[2]->m_nType = CPT_OPENING_SECOND;
    auto point = [&](CPoint at) { return LoosePoint(piece, at); };
    CPleatParams params;
    params.firstBorder = border;
    params.lineStart1 = corners[1]->m_pPoint;
    params.lineEnd1 = point({1800, 3000});
    params.lineStart2 = corners[2]->m_pPoint;
    params.lineEnd2 = point({2700, 3000});
    params.lengths = {0, 0, 0};
    auto* pleat = AddPleat<CGKnifePleat>(piece, params, 1);
    ASSERT_EQ(pleat->GetSizeCutShape(1).P1, CPoint(2100, 0));

    Exchange(piece);
    CGPCurve* cut = BorderOf(piece);
    const auto copies = ItemsOf<CGKnifePleat>(piece, PK_PLEAT);
    ASSERT_EQ(copies.size(), 1u);
    CPleatParams fitted;
    copies[0]->GetParams(&fitted);
    std::vector<std::pair<int, CPoint>> top;
    for (CGPCtrlPoint* c : CurveCtrlPoints(cut))
        if (c->m_pPoint->GetPos(1).y == 0) top.push_back({c->m_nType, c->m_pPoint->GetPos(1)});
    const std::vector<std::pair<int, CPoint>> expected = {{CPT_STRAIGHT, CPoint(2000, 0)},
                                                          {CPT_OPENING_FIRST, CPoint(2100, 0)},
                                                          {CPT_OPENING_SECOND, CPoint(2400, 0)},
                                                          {CPT_STRAIGHT, CPoint(2500, 0)}};
    ASSERT_GE(top.size(), expected.size());
    auto from = std::find_if(top.begin(), top.end(), [](const auto& e) { return e.second == CPoint(2000, 0); });
    ASSERT_NE(from, top.end());
    ASSERT_GE(top.end() - from, 4);
    EXPECT_EQ((std::vector<std::pair<int, CPoint>>(from, from + 4)), expected);
    EXPECT_EQ(cut->FindCtrlPointByPoint(fitted.lineStart1)->m_nType, CPT_OPENING_FIRST);
    EXPECT_EQ(fitted.lineStart2->GetPos(1), CPoint(2400, 0));
}

// A box pleat running through the piece from the top edge to the bottom one,
// its folds on the border's opening points: both ends move onto the cut line
// and each depth is measured again from there, so the pleat still ends where
// it ended; a depth of 0 stays 0.
TEST_F(SeamExchange, AThroughBoxPleatKeepsItsEndOnTheCutLine) {
    CGPattern* piece = Piece({{1000, 1000}, {2000, 1000}, {2500, 1000}, {5000, 1000}, {5000, 4000}, {2500, 4000},
                              {2000, 4000}, {1000, 4000}});
    CGPCurve* border = BorderOf(piece);
    GiveSeam(border, 1000, 1000);
    const std::vector<CGPCtrlPoint*> corners = CurveCtrlPoints(border);
    corners[1]->m_nType = CPT_OPENING_FIRST;
    corners[2]->m_nType = CPT_OPENING_SECOND;
    corners[5]->m_nType = CPT_OPENING_FIRST;
    corners[6]->m_nType = CPT_OPENING_SECOND;
    CPleatParams params;
    params.firstBorder = border;
    params.secondBorder = border;
    params.lineStart1 = corners[1]->m_pPoint;
    params.lineEnd1 = corners[6]->m_pPoint;
    params.lineStart2 = corners[2]->m_pPoint;
    params.lineEnd2 = corners[5]->m_pPoint;
    params.lengths = {1000, 1200, 0};
    params.hidden = 1;
    auto* pleat = AddPleat<CGBoxPleat>(piece, params, 0);
    CGBoxPleatShape oldShape[3], oldCut[3];
    for (int s = 0; s < 3; ++s) {
        oldShape[s] = pleat->GetSizeShape(s);
        oldCut[s] = pleat->GetSizeCutShape(s);
    }
    ASSERT_EQ(oldShape[1].A.GetTail(), CPoint(2000, 2200));
    const std::vector<BYTE> before = Bytes();

    Exchange(piece);
    CGPCurve* cut = BorderOf(piece);
    const auto copies = ItemsOf<CGBoxPleat>(piece, PK_PLEAT);
    const auto partners = ItemsOf<CGSeamLineBoxPleat>(piece, PK_SEAM_LINE_PLEAT);
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_EQ(partners.size(), 1u);
    EXPECT_EQ(partners[0]->GetSource(), copies[0]);
    CPleatParams fitted, kept;
    copies[0]->GetParams(&fitted);
    partners[0]->GetParams(&kept);
    EXPECT_EQ(fitted.firstBorder, cut);
    EXPECT_EQ(fitted.secondBorder, cut);
    EXPECT_EQ(fitted.hidden, 1);
    EXPECT_EQ(kept.secondBorder, SeamLineOf(piece));
    EXPECT_EQ(kept.lengths, params.lengths);
    // The fold points are the cut line's own opening points, which already
    // stood where the folds meet it: no corner is kept beside them.
    for (CGDPPoint* p : {fitted.lineStart1, fitted.lineEnd1, fitted.lineStart2, fitted.lineEnd2})
        EXPECT_NE(cut->FindCtrlPointByPoint(p), nullptr);
    for (CGPCtrlPoint* c : CurveCtrlPoints(cut)) EXPECT_NE(c->m_nType, CPT_STRAIGHT);
    EXPECT_EQ(cut->FindCtrlPointByPoint(fitted.lineStart1)->m_nType, CPT_OPENING_FIRST);
    EXPECT_EQ(cut->FindCtrlPointByPoint(fitted.lineEnd1)->m_nType, CPT_OPENING_SECOND);
    // Lengthened by the 10 mm seam at the top; the third size had none.
    EXPECT_EQ(fitted.lengths, (std::vector<int>{2000, 2200, 0}));
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(fitted.lineStart1->GetPos(s), oldCut[s].P1);
        EXPECT_EQ(fitted.lineEnd1->GetPos(s), oldCut[s].P2);
        EXPECT_EQ(fitted.lineEnd2->GetPos(s), oldCut[s].P4);
        const CGBoxPleatShape now = copies[0]->GetSizeShape(s);
        if (s < 2) ExpectNear(now.A.GetTail(), oldShape[s].A.GetTail(), 1);
    }

    Exchange(piece);
    const auto back = ItemsOf<CGBoxPleat>(piece, PK_PLEAT);
    ASSERT_EQ(back.size(), 1u);
    CPleatParams again;
    back[0]->GetParams(&again);
    EXPECT_EQ(again.lineEnd2, params.lineEnd2);
    EXPECT_EQ(again.lengths, params.lengths);
    EXPECT_EQ(again.secondBorder, BorderOf(piece));
    ASSERT_TRUE(m_bytes.RollBack());
    ASSERT_TRUE(m_bytes.RollBack());
    EXPECT_EQ(Bytes(), before);
}

// A pleat running from the border to an inner contour cannot follow either
// alone: deleting the old curve would take it along, so both stay as they are.
TEST_F(SeamExchange, APleatBetweenTwoContoursHoldsBothBack) {
    CGPattern* piece = GradedPiece();
    CGPCurve* outer = BorderOf(piece);
    GiveSeam(outer, 1000, 1000);
    CGPCurve* inner = AddInnerBorder(piece, {{2000, 2000}, {4000, 2000}, {4000, 3000}, {2000, 3000}});
    GiveSeam(inner, 300, 300);
    auto point = [&](CPoint at) { return LoosePoint(piece, at); };
    CPleatParams params;
    params.firstBorder = outer;
    params.secondBorder = inner;
    params.lineStart1 = point({2500, 1000});
    params.lineEnd1 = point({2500, 2000});
    params.lineStart2 = point({3000, 1000});
    params.lineEnd2 = point({3000, 2000});
    params.lengths = {0, 0, 0};
    AddPleat<CGKnifePleat>(piece, params, 0);
    const std::vector<BYTE> before = Bytes();
    CTSelect select;
    m_host.m_pCurrent = &select;
    for (CGPCurve* curve : {outer, inner}) {
        select.SetSelection({PickOf(curve, 1)});
        Exchange(piece);
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
    }
    m_host.m_pCurrent = nullptr;
}

TEST_F(SeamExchange, QuiltingRangesFollowTheSewingLine) {
    CGPattern* piece = GradedPiece();
    CGPCurve* border = BorderOf(piece);
    GiveSeam(border, 1000, 1000);
    const std::vector<CGPCtrlPoint*> corners = CurveCtrlPoints(border);
    auto* quilt = new CGQuiltLines(piece);
    CQuiltParams params;
    params.straightPattern = 1;
    params.ref1 = corners[0]->m_pPoint;
    params.ref2 = corners[1]->m_pPoint;
    params.spacing = 1000;
    quilt->SetParams(params, {new CGCurveRange(border, nullptr, corners[0]->m_pPoint, corners[2]->m_pPoint)});
    quilt->SetModified(-1);
    piece->AddPrimitive(quilt);
    piece->AddToSize(-1, quilt);
    auto rangeCurve = [&] {
        CGCurveRangeList ranges;
        quilt->GetRanges(&ranges);
        return ranges.front()->m_pCurve;
    };
    // The ranges keep to the curve that holds the sewing line, whose design
    // points they name.
    Exchange(piece);
    EXPECT_EQ(rangeCurve(), SeamLineOf(piece));
    Exchange(piece);
    EXPECT_EQ(rangeCurve(), BorderOf(piece));
    EXPECT_EQ(SeamLineOf(piece)->GetFlag(), 1);
}

TEST_F(SeamExchange, TheCatalogKnowsTheWorkerByClass) {
    RegisterCuttingTools();
    const auto& rows = GetToolCatalog().ClassTools();
    auto row = std::find_if(rows.begin(), rows.end(), [](const CClassTool& r) { return r.m_strClass == "CTSeamToBorder"; });
    ASSERT_NE(row, rows.end());
    ASSERT_NE(row->m_pMake, nullptr);
    EXPECT_NE(dynamic_cast<CPieceSeamExchange*>(row->m_pMake().get()), nullptr);
}

}  // namespace

