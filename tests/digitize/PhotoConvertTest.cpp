// The photo window's result into the style: the cell transform of the
// locating correction, shared design points, lines closed by their ends,
// notches anchored on corners, grain lines, and a traced scan of known size
// into a piece of that size.
#include "digitize/photo/OPRWnd.h"
#include "digitize/photo/PhotoConvert.h"
#include "digitize/photo/PhotoStrings.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/file/StyleFile.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "platform/ReadResult.h"
#include "platform/RecordingReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Fills both the whole-number and the floating-point position of a vertex, so the two agree from
// the start. In the tests below, kind 1 gives a knot of a curve and kind 0 a corner, while fixed
// shows up as the grading of a design line's node.
COPRVertex V(int x, int y, int kind = 0, int fixed = 0) {
    COPRVertex v;
    v.x = x;
    v.y = y;
    v.X = x;
    v.Y = y;
    v.kind = kind;
    v.fixed = fixed;
    return v;
}

// The style gets a single size and makes it the base size, so index 0 in GetPos(0), GetPolyline(0,
// ...) and GetDesignBounds(0) below refers to that one.
std::unique_ptr<CGStyle> NewStyle() {
    auto style = std::make_unique<CGStyle>();
    style->InsertSize(0, "M", 0x00FF00, 1, "", 1);
    style->SetBaseSize(0);
    return style;
}

// The cast is unchecked: T has to be the class that belongs to the kind asked for, or the base
// CGPPrimitive where only the count matters. The pointers are the piece's own elements and are
// valid only as long as the piece is.
template <class T>
std::vector<T*> PrimitivesOf(const CGPattern* piece, int kind) {
    std::vector<T*> out;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (p->GetKind() == kind) out.push_back(static_cast<T*>(p));
    }
    return out;
}

// Measures the drawn outline, not the control points, so the bulge of a curved side counts. A
// piece without a border throws at at(0) and fails the test there.
CRect BorderExtent(CGPattern* piece) {
    CPointList outline;
    PrimitivesOf<CGBorder>(piece, PK_BORDER).at(0)->GetPolyline(0, &outline);
    // Starts inside out so that the first point sets all four sides; an empty outline would leave
    // it that way.
    CRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (const CPoint& p : outline) {
        r.left = std::min<LONG>(r.left, p.x);
        r.top = std::min<LONG>(r.top, p.y);
        r.right = std::max<LONG>(r.right, p.x);
        r.bottom = std::max<LONG>(r.bottom, p.y);
    }
    return r;
}

TEST(PhotoCellTransform, PerspectiveCellMapsItsCornersOntoTheTarget) {
    // Opposite sides differ: the upper one runs by (200, -10) and the lower one by (220, 10). A
    // plain shift, scale and shear cannot make this a square, so the perspective terms of the
    // eight coefficients are needed.
    const CPointList source{CPoint(100, 120), CPoint(300, 110), CPoint(310, 300), CPoint(90, 290)};
    const CPointList target{CPoint(100, 100), CPoint(300, 100), CPoint(300, 300), CPoint(100, 300)};
    double h[8];
    ASSERT_EQ(ComputeCellTransform(source, target, h), 1);
    // Both lists are walked in step, so the n-th source corner is checked against the n-th target
    // corner and the two must be listed in the same order.
    POSITION t = target.GetHeadPosition();
    for (const CPoint& s : source) {
        const CPoint want = target.GetNext(t);
        CPoint got;
        double u = 0, v = 0;
        // The mapped position comes back twice, as whole pixels in got and unrounded in u and v.
        // Only the unrounded pair can be held to a millionth of a pixel.
        MapByCellTransform(h, s.x, s.y, got, u, v);
        EXPECT_NEAR(u, want.x, 1e-6) << s.x;
        EXPECT_NEAR(v, want.y, 1e-6) << s.y;
    }
    // Too few points, or a cell of one point repeated: no transform.
    EXPECT_EQ(ComputeCellTransform(CPointList{CPoint(0, 0), CPoint(1, 0), CPoint(1, 1)}, target, h), 0);
    EXPECT_EQ(ComputeCellTransform(CPointList{CPoint(5, 5), CPoint(5, 5), CPoint(5, 5), CPoint(5, 5)}, target, h), 0);
}

TEST(PhotoCellTransform, CorrectionMovesEachVertexOnceAndKeepsTheRest) {
    // Two cells side by side, each shifted 10 pixels down onto its target.
    CPointListArray source, target;
    source.Add(CPointList{CPoint(0, 0), CPoint(100, 0), CPoint(100, 100), CPoint(0, 100)});
    source.Add(CPointList{CPoint(100, 0), CPoint(200, 0), CPoint(200, 100), CPoint(100, 100)});
    target.Add(CPointList{CPoint(0, 10), CPoint(100, 10), CPoint(100, 110), CPoint(0, 110)});
    target.Add(CPointList{CPoint(100, 10), CPoint(200, 10), CPoint(200, 110), CPoint(100, 110)});
    COPRVertexListArray lists;
    // One vertex inside the first cell, one on the edge both cells share, one inside the second
    // and one outside both.
    lists.Add(COPRVertexList{V(50, 50), V(100, 50), V(150, 50), V(500, 500)});
    ApplyLocatingCorrection(source, target, lists);
    std::vector<CPoint> got;
    for (const COPRVertex& v : lists[0]) {
        got.push_back(v.Point());
        // The mark that keeps a vertex from being moved twice is back at 0 afterwards, so the same
        // list can go through another correction.
        EXPECT_EQ(v.corrected, 0);
    }
    // The vertex on the common edge moved once, by 10, not 20.
    EXPECT_EQ(got, (std::vector<CPoint>{{50, 60}, {100, 60}, {150, 60}, {500, 500}}));
    EXPECT_DOUBLE_EQ(lists[0].GetTail().X, 500.0);

    // Without cells only X and Y are set.
    COPRVertexList plain{V(7, 8)};
    // V has already set X to 7, so it is cleared here; without this the last check would pass even
    // if the correction left X alone.
    plain.GetHead().X = 0;
    lists.RemoveAll();
    lists.Add(plain);
    ApplyLocatingCorrection(CPointListArray(), CPointListArray(), lists);
    EXPECT_EQ(lists[0].GetHead().Point(), CPoint(7, 8));
    EXPECT_DOUBLE_EQ(lists[0].GetHead().X, 7.0);
}

TEST(PhotoConversion, PointsWithinATenthOfAMillimetreAreShared) {
    auto style = NewStyle();
    CPhotoConversion c;
    c.style = style.get();
    CGDPPoint* a = FindOrCreateDesignPoint(c, 1000, 1000, nullptr);
    EXPECT_EQ(FindOrCreateDesignPoint(c, 1009, 1000, nullptr), a);  // 0.09 mm
    // The request at 1009 made no point and did not move the first one, so the distance is still
    // measured from 1000: 9 units share the point, exactly 10 do not.
    EXPECT_NE(FindOrCreateDesignPoint(c, 1010, 1000, nullptr), a);  // 0.1 mm
    EXPECT_EQ(c.points.size(), 2u);
}

TEST(PhotoConversion, LinesCloseWhenTheirEndsMeet) {
    // The nodes column is one less than the node count expected. Of the four vertices, a gap of 4
    // gives a closed line of 3 nodes, the last vertex getting none of its own; a gap of 5 leaves
    // the line open with all 4.
    const struct {
        int gap;
        int closed;
        int nodes;
    } kCases[] = {{4, 1, 2}, {5, 0, 3}};
    for (const auto& k : kCases) {
        auto style = NewStyle();
        CPhotoConversion c;
        c.style = style.get();
        CGDPLine* line =
            MakeDesignLineFromVertices(c, COPRVertexList{V(0, 0), V(1000, 0, 1, 1), V(1000, 1000), V(0, k.gap)}, nullptr);
        ASSERT_NE(line, nullptr) << k.gap;
        EXPECT_EQ(line->IsClosed(), k.closed) << k.gap;
        EXPECT_EQ(line->GetNodeCount(), k.nodes + 1) << k.gap;
        POSITION pos = line->GetFirstNodePosition();
        // Each GetNextNode call moves pos on, so the order of these calls matters: this is the
        // plain first vertex, the next one is V(1000, 0, 1, 1), whose kind gives type 2 and whose
        // fixed flag gives grading 1.
        EXPECT_EQ(line->GetNextNode(pos)->m_nType, 1);
        const CGDCtrlPoint* knot = line->GetNextNode(pos);
        EXPECT_EQ(knot->m_nType, 2);
        EXPECT_EQ(knot->m_nGrading, 1);
    }
    auto style = NewStyle();
    CPhotoConversion c;
    c.style = style.get();
    EXPECT_EQ(MakeDesignLineFromVertices(c, COPRVertexList{V(5, 5)}, nullptr), nullptr);
    // Three vertices at one place are as little a line as a single vertex, so the count of
    // vertices alone does not decide it.
    EXPECT_EQ(MakeDesignLineFromVertices(c, COPRVertexList{V(5, 5), V(5, 5), V(5, 5)}, nullptr), nullptr);
}

// The conversion takes its options from global settings, so the fixture sets them before each test
// and puts the defaults back after it; otherwise one test's options would leak into the next. The
// reporter is not passed to the conversion, yet receives its messages, so tests count what the
// user would be told.
class PhotoPieces : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the assignments below, which it would otherwise overwrite.
        SetDefaultSettings();
        g_PhotoOption1 = 0;  // scanner
        g_PhotoOption2 = 1;  // pattern drawing
        g_PhotoOption5 = g_PhotoOption6 = 300;
        style = NewStyle();
    }
    void TearDown() override { SetDefaultSettings(); }
    // A rectangle of w x h mm at 300 dpi from (ox, oy) pixels, its right side
    // bulging through knots.
    void TraceScannedPiece(double wmm, double hmm, int ox = 40, int oy = 40) {
        // At 11.811 pixels per mm, 200 mm becomes 2362 pixels and 300 mm 3543. Rounding costs up
        // to half a pixel, which is why the sizes are later compared within one pixel.
        const double ppm = 300 / 25.4;
        const int w = static_cast<int>(std::lround(wmm * ppm)), h = static_cast<int>(std::lround(hmm * ppm));
        // Seven vertices for six points: the last repeats the first to close the outline. The two
        // of kind 1 lie 30 pixels, or 2.54 mm, beyond the right side.
        wnd.m_OutlineVertices.Add(COPRVertexList{V(ox, oy), V(ox + w, oy), V(ox + w + 30, oy + h / 3, 1),
                                                 V(ox + w + 30, oy + 2 * h / 3, 1), V(ox + w, oy + h),
                                                 V(ox, oy + h), V(ox, oy)});
        wnd.m_GrainLines.Add(CPointList{CPoint(ox + w / 2, oy + 100), CPoint(ox + w / 2, oy + h - 100)});
        // Positions and angles of notches are filled in step, one entry for the outline; the empty
        // lists say that it has no notches.
        wnd.m_NotchPositions.Add(CPointList());
        wnd.m_NotchAngles.Add(COPRDoubleList());
        wnd.m_PointMarks.Add(CPointList{CPoint(ox + 200, oy + 200)});
        // Inner lines are nested one level deeper than the other arrays: an outline has a whole
        // array of lines, here with a single line of two vertices.
        COPRVertexListArray inner;
        inner.Add(COPRVertexList{V(ox + 100, oy + h / 2), V(ox + w - 100, oy + h / 2)});
        wnd.m_InnerLineVertices.Add(inner);
        wnd.m_bPictureOpen = 1;
    }
    std::unique_ptr<CGStyle> style;
    COPRWnd wnd;
    CRecordingReporter reporter;
};

TEST_F(PhotoPieces, ATracedScanBecomesAPieceOfItsTrueSize) {
    TraceScannedPiece(200, 300);
    std::vector<CGPattern*> made;
    ASSERT_EQ(ConvertPhotoResult(wnd, *style, &made), 1);
    EXPECT_EQ(reporter.Count(), 0u);
    ASSERT_EQ(made.size(), 1u);
    CGPattern* piece = made[0];
    // The left side and the top lie 200 x 300 mm apart within a pixel.
    const CRect r = BorderExtent(piece);
    const double pixelMM = 25.4 / 300;
    // Only the height can be read from the extent, 3543 pixels giving 299.97 mm. The width would
    // include the bulge of the right side, so it is taken from the corners further down.
    EXPECT_NEAR((r.bottom - r.top) / 100.0, 300.0, pixelMM);
    const CGBorder* border = PrimitivesOf<CGBorder>(piece, PK_BORDER).at(0);
    std::vector<int> types, grading;
    std::vector<CPoint> at;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* c = border->GetNextCtrlPoint(pos);
        types.push_back(c->m_nType);
        grading.push_back(c->m_bGrading);
        at.push_back(c->m_pPoint->GetPos(0));
    }
    // Six distinct points: four corners, two knots.
    ASSERT_EQ(types.size(), 6u);
    EXPECT_EQ(std::count(types.begin(), types.end(), 16), 4);
    EXPECT_EQ(std::count(types.begin(), types.end(), 2), 2);
    EXPECT_EQ(std::count(grading.begin(), grading.end(), 1), 4);
    // Both left corners share the smallest x, so the point found may be the lower one; only its x
    // is used.
    const auto [minX, maxX] = std::minmax_element(at.begin(), at.end(), [](CPoint a, CPoint b) { return a.x < b.x; });
    (void)maxX;
    const CPoint topLeft = *minX;
    std::vector<CPoint> corners;
    for (std::size_t k = 0; k < at.size(); ++k)
        if (types[k] == 16) corners.push_back(at[k]);
    int widest = 0;
    // Knots were left out of corners, so the largest distance from the left side is that of the
    // straight corners: 2362 pixels, or 199.98 mm.
    for (const CPoint& p : corners) widest = std::max<int>(widest, p.x - topLeft.x);
    EXPECT_NEAR(widest / 100.0, 200.0, pixelMM);
    EXPECT_EQ(PrimitivesOf<CGPPrimitive>(piece, PK_GRAIN_LINE).size(), 1u);
    EXPECT_EQ(PrimitivesOf<CGPPrimitive>(piece, PK_POINT_MARK).size(), 1u);
    EXPECT_EQ(PrimitivesOf<CGPPrimitive>(piece, PK_ASSISTANT_CURVE).size(), 1u);
    // The window is ready for the next picture.
    EXPECT_TRUE(wnd.m_OutlineVertices.IsEmpty());
    EXPECT_EQ(wnd.m_bPictureOpen, 0);

    // The piece is saved and read alike.
    const std::vector<BYTE> bytes = WriteStyleBytes(*style, 1);
    CReadResult result;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(bytes, &result);
    ASSERT_TRUE(read) << result.code;
    ASSERT_EQ(read->GetPatternCount(), 1);
    // Compared exactly, without a tolerance: saving and reading must not shift the border by even
    // a hundredth of a millimetre.
    EXPECT_EQ(BorderExtent(read->GetFirstPattern()), r);
}

TEST_F(PhotoPieces, NotchesSitOnTheCornerNearestAlongTheBorder) {
    // A 100 x 100 mm square at 300 dpi; notches on its top side.
    const double ppm = 300 / 25.4;
    const int side = static_cast<int>(std::lround(100 * ppm));
    // Here the first vertex is not repeated at the end, unlike in TraceScannedPiece; the border
    // closes all the same.
    wnd.m_OutlineVertices.Add(COPRVertexList{V(0, 0), V(side, 0), V(side, side), V(0, side)});
    // 30 mm rounds to pixel 354, which is 29.97 mm, well within the 0.2 mm allowed below.
    wnd.m_NotchPositions.Add(CPointList{CPoint(static_cast<int>(std::lround(30 * ppm)), 0)});
    wnd.m_NotchAngles.Add(COPRDoubleList{15.0});
    wnd.m_bPictureOpen = 1;
    std::vector<CGPattern*> made;
    ASSERT_EQ(ConvertPhotoResult(wnd, *style, &made), 1);
    const std::vector<CGNotch*> notches = PrimitivesOf<CGNotch>(made[0], PK_NOTCH);
    ASSERT_EQ(notches.size(), 1u);
    CNotchPlacement placement;
    notches[0]->GetPlacement(&placement);
    ASSERT_NE(placement.pointA, nullptr);
    const CPoint anchor = placement.pointA->GetPos(0);
    const int distance = placement.distances.at(0);
    const CPoint at = notches[0]->LocateOnCurve(0);
    EXPECT_NEAR(at.x / 100.0, 30.0, 0.2);
    EXPECT_NEAR(at.y, 0, 2);
    // 30 mm from one corner of the side, 70 mm from the other.
    const bool fromLeft = anchor.x == 0;
    EXPECT_NEAR(distance / 100.0, fromLeft ? 30.0 : 70.0, 0.2);
    EXPECT_EQ(anchor.y, 0);
    EXPECT_DOUBLE_EQ(notches[0]->GetNotchAttributes().angle, 15.0);
    // The angle comes from the traced notch, but its type comes from the current tool setting.
    EXPECT_EQ(notches[0]->GetNotchAttributes().type, g_NotchType);
}

TEST_F(PhotoPieces, NoUsableScaleConvertsNothing) {
    TraceScannedPiece(100, 100);
    g_PhotoOption1 = 1;  // camera without located corners: 0 pixels per mm
    // The list of made pieces is optional; null is passed where the caller does not need it.
    EXPECT_EQ(ConvertPhotoResult(wnd, *style, nullptr), 0);
    EXPECT_EQ(style->GetPatternCount(), 0);
    EXPECT_EQ(reporter.Count(), 1u);
}

// A value that would land past what a design file holds (a point, or a
// border whose notches' distances could not be stored) converts nothing,
// says so once and leaves the style's bytes: a data file's far line or a
// far traced outline, grain line or notch would make a document no save can
// write (and sums past the int range). Just within the range converts.
TEST_F(PhotoPieces, APointPastTheDesignFileRangeConvertsNothing) {
    // The pixel value itself fits an int, also when negated, but at 8.47 units a pixel it becomes
    // about 17 thousand million units, which does not.
    const int far = 2000000000;  // pixels; 100 / (300 / 25.4) model units each
    // The limit turned back into pixels, cut to a whole number and lowered by one, so that
    // rounding cannot carry the converted value over the limit.
    const int edge = static_cast<int>(kModelValueLimit / (100.0 * 25.4 / 300.0)) - 1;
    const struct {
        const char* name;
        int pattern;
        std::function<void(COPRWnd&)> add;
        int converted;
    } cases[] = {
        {"a structure line", 0, [&](COPRWnd& w) { w.m_LineVertices.Add(COPRVertexList{V(0, 0), V(far, 0)}); }, 0},
        {"a structure line at the edge", 0,
         [&](COPRWnd& w) { w.m_LineVertices.Add(COPRVertexList{V(0, 0), V(edge, 0)}); }, 1},
        {"a point mark of a structure drawing", 0,
         [&](COPRWnd& w) {
             // This line is fine by itself; the far mark beside it must still keep the whole
             // drawing out of the style, not just the mark.
             w.m_LineVertices.Add(COPRVertexList{V(0, 0), V(300, 0)});
             w.m_PointMarks.Add(CPointList{CPoint(-far, 5)});
         },
         0},
        {"an outline", 1,
         [&](COPRWnd& w) {
             w.m_OutlineVertices.Add(COPRVertexList{V(0, 0), V(far, 0), V(far, 300), V(0, 300)});
             w.m_GrainLines.Add(CPointList());
             w.m_NotchPositions.Add(CPointList());
             w.m_NotchAngles.Add(COPRDoubleList());
         },
         0},
        {"a border longer than a stored length", 1,
         [&](COPRWnd& w) {
             // Each corner lies at about half the limit, so no coordinate is too large, but the
             // four sides together come to about twice the limit. The notch makes that length
             // matter, since its place is stored as a distance along the border.
             const int half = edge / 2;
             w.m_OutlineVertices.Add(COPRVertexList{V(0, 0), V(half, 0), V(half, half), V(0, half)});
             w.m_GrainLines.Add(CPointList());
             w.m_NotchPositions.Add(CPointList{CPoint(half, half / 2)});
             w.m_NotchAngles.Add(COPRDoubleList{0.0});
         },
         0},
        {"a grain line", 1,
         [&](COPRWnd& w) {
             w.m_OutlineVertices.Add(COPRVertexList{V(0, 0), V(300, 0), V(300, 300), V(0, 300)});
             w.m_GrainLines.Add(CPointList{CPoint(150, 10), CPoint(150, far)});
             w.m_NotchPositions.Add(CPointList());
             w.m_NotchAngles.Add(COPRDoubleList());
         },
         0},
        {"a notch", 1,
         [&](COPRWnd& w) {
             w.m_OutlineVertices.Add(COPRVertexList{V(0, 0), V(300, 0), V(300, 300), V(0, 300)});
             w.m_GrainLines.Add(CPointList());
             w.m_NotchPositions.Add(CPointList{CPoint(far, far)});
             w.m_NotchAngles.Add(COPRDoubleList{0.0});
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_PhotoOption2 = c.pattern;
        // Style and window are new for each case, so nothing left by one case can affect the byte
        // comparison of the next. The reporter is shared and is therefore cleared by hand.
        auto fresh = NewStyle();
        COPRWnd w;
        c.add(w);
        w.m_bPictureOpen = 1;
        const std::vector<BYTE> before = WriteStyleBytes(*fresh, 0);
        reporter.Clear();
        EXPECT_EQ(ConvertPhotoResult(w, *fresh, nullptr), c.converted);
        if (c.converted == 0) {
            EXPECT_TRUE(WriteStyleBytes(*fresh, 0) == before);
            ASSERT_EQ(reporter.Count(), 1u);
            EXPECT_EQ(reporter.Last().text, LoadResString(kPhotoBeyondDesignFile));
        } else {
            EXPECT_EQ(reporter.Count(), 0u);
            // Writing throws on a value the file cannot hold, so this shows that the line at the
            // edge can really be saved, not merely converted.
            EXPECT_NO_THROW(WriteStyleBytes(*fresh, 0));
        }
    }
}

// A traced outline whose curved border runs far past its corners (a damaged
// data file's one flipped bit gave it): its sides lie within the range, but
// a notch would lie 289 million units along the border, which no save could
// write. That notch is left out and named with its piece, the rest of the
// piece is made, and every save of the style succeeds and reads back.
TEST_F(PhotoPieces, ANotchPastTheRangeAlongItsBorderIsLeftOutByName) {
    // The vertex at y = 15728639 becomes about 133 million units. The border runs out to it and
    // back, so the length along it passes 266 million although the coordinate itself can be
    // stored.
    wnd.m_OutlineVertices.Add(COPRVertexList{V(100, 1668, 1, 1), V(500, 100, 1, 1), V(-1, -1, 1, 1),
                                             V(-1, 15728639, 1, 0), V(0, 896, 1, 1), V(3, 700), V(8, 16),
                                             V(100, 700, 0, 1), V(-1, 29, 1, 1), V(-1, -1, 1, 1), V(-1, -1, 1, 1),
                                             V(-1, 0, 1, 0), V(112, 99, 1, 0), V(119, 62)});
    wnd.m_GrainLines.Add(CPointList());
    // Four positions need four angles below, since the two lists are matched by index.
    wnd.m_NotchPositions.Add(CPointList{CPoint(144, 44), CPoint(119, 2053), CPoint(-1, 29), CPoint(0, 0)});
    wnd.m_NotchAngles.Add(COPRDoubleList{0.0, 0.0, 0.0, 0.0});
    wnd.m_bPictureOpen = 1;
    std::vector<CGPattern*> made;
    ASSERT_EQ(ConvertPhotoResult(wnd, *style, &made), 1);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(reporter.Count(), 1u);
    EXPECT_EQ(reporter.Last().flags & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(
        reporter.Last().text,
        "Piece 1: 1 notch(es) would lie farther along the outline than a design file can hold, and were left out.");
    const std::vector<CGNotch*> notches = PrimitivesOf<CGNotch>(made[0], PK_NOTCH);
    // One of the four notches is left out, so at most three remain; the later checks compare with
    // the number actually made.
    EXPECT_LE(notches.size(), 3u);
    for (CGNotch* n : notches) {
        CNotchPlacement placement;
        n->GetPlacement(&placement);
        for (int d : placement.distances) EXPECT_LE(std::abs(d), kModelValueLimit);
    }
    // Every save: the user's, a backup's, and what reads back saves again.
    for (int trailing : {0, 1}) {
        SCOPED_TRACE(trailing);
        // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a block of its
        // own and the bytes are needed after it.
        std::vector<BYTE> bytes;
        ASSERT_NO_THROW(bytes = WriteStyleBytes(*style, trailing));
        CReadResult read;
        std::unique_ptr<CGStyle> back = ReadStyleBytes(bytes, &read);
        ASSERT_TRUE(back) << read.Message();
        EXPECT_EQ(PrimitivesOf<CGNotch>(back->GetFirstPattern(), PK_NOTCH).size(), notches.size());
        EXPECT_NO_THROW(WriteStyleBytes(*back, trailing));
    }
}

TEST_F(PhotoPieces, StructureLinesLandRightOfTheDrafting) {
    g_PhotoOption2 = 0;
    CPhotoConversion c;
    c.style = style.get();
    // Stands in for an existing drafting. It is made directly, without the window, so that the
    // bounds taken next hold only this line.
    MakeDesignLineFromVertices(c, COPRVertexList{V(0, 0), V(5000, 2000)}, nullptr);
    const CRect before = style->GetDesignBounds(0);
    wnd.m_LineVertices.Add(COPRVertexList{V(0, 0), V(300, 0)});
    wnd.m_bPictureOpen = 1;
    EXPECT_EQ(ConvertPhotoResult(wnd, *style, nullptr), 1);
    std::vector<CGDPLine*> lines;
    // The style keeps design points and lines in one list, so the lines are picked out by kind.
    // The new line is expected after the older one, as lines[1].
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* e = style->GetNextCtrlPoint(pos);
        if (e->GetKind() == DP_LINE) lines.push_back(static_cast<CGDPLine*>(e));
    }
    ASSERT_EQ(lines.size(), 2u);
    POSITION pos = lines[1]->GetFirstNodePosition();
    const CPoint start = lines[1]->GetNextNode(pos)->m_pPoint->GetPos(0);
    const CPoint end = lines[1]->GetNextNode(pos)->m_pPoint->GetPos(0);
    // The new drawing begins exactly at the right edge of the old bounds, level with their top and
    // without a gap. Its 300 pixels at 300 dpi are one inch, hence 25.4 mm.
    EXPECT_EQ(start, CPoint(before.right, before.top));
    EXPECT_NEAR((end.x - start.x) / 100.0, 25.4, 0.01);
}

}  // namespace
