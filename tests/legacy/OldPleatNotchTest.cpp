// Old-format pleats and notches: the hatch cache of the shape records, the
// pleat record and its frame, the knife and box shapes on an outline, the
// notch record, its six points and its symbols; and a piece of every item
// kind and sub-kind at once.
#include "../common/DrawnCalls.h"
#include "OldDartRecords.h"
#include "OldPieceFixture.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/pieces/OldPieceButtonHole.h"
#include "legacy/pieces/OldPieceNotch.h"
#include "legacy/pieces/OldPiecePleat.h"

#include "geometry/PleatHatch.h"
#include "geometry/PleatLines.h"
#include "geometry/ViewTransform.h"
#include "model/draw/NotchBand.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A knife pleat 100 wide across x = 500, from y = 0 to 1000.
COldPleatShape StraightKnife() {
    const int xy[16] = {500, 0, 500, 1000, 450, 0, 450, 1000, 550, 0, 550, 1000, 500, 0, 500, 1000};
    return COldPleatShape(xy);
}

CPointList Square(int size) {
    CPointList out;
    for (CPoint p : {CPoint(0, 0), CPoint(size, 0), CPoint(size, size), CPoint(0, size)}) out.AddTail(p);
    return out;
}

std::vector<CPoint> ListPoints(const CPointList& l) {
    std::vector<CPoint> out;
    for (const CPoint& p : l) out.push_back(p);
    return out;
}

// A style with free points at the given places (every size alike) and one
// piece holding the given items.
COldRead PieceWith(int v, const std::vector<CPoint>& points, const std::vector<COldItemRecord>& items) {
    COldFile f = PieceFile(v);
    for (CPoint p : points) f.elements.push_back(FreePoint(v, 1, p.x, p.y));
    COldPieceRecord piece;
    piece.items = items;
    SetOldPieces(f, {piece});
    return ReadOld(f);
}

COldPiece* FirstPiece(const COldRead& r) {
    POSITION pos = r.style->GetFirstPiecePosition();
    return pos ? r.style->GetNextPiece(pos) : nullptr;
}

}  // namespace

TEST(OldPleatTest, HatchCacheBuildsOncePerKey) {
    COldPleatShape s = StraightKnife();
    CPointList a, b;
    // Spacing 0: nothing, and the record stays dirty for the next request.
    s.GetHatchLines(3, 0, 60, 0, a, b);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(s.GetDirty(), 1);
    EXPECT_EQ(s.GetBuilds(), 0);
    s.GetHatchLines(3, 30, 60, 0, a, b);
    EXPECT_EQ(s.GetBuilds(), 1);
    ASSERT_FALSE(a.IsEmpty());
    EXPECT_LE(a.GetCount(), 3);
    EXPECT_EQ(a.GetCount(), b.GetCount());
    const std::vector<CPoint> first = ListPoints(a);
    // The same key, then a change of side alone: the lines laid first.
    s.GetHatchLines(3, 30, 60, 0, a, b);
    s.GetHatchLines(3, 30, 60, 1, a, b);
    EXPECT_EQ(s.GetBuilds(), 1);
    EXPECT_EQ(ListPoints(a), first);
    EXPECT_EQ(s.GetSide(), 0);
    // Points set again, or copied from a dirty record: laid again.
    COldPleatShape copy;
    copy = StraightKnife();
    copy.GetHatchLines(3, 30, 60, 1, a, b);
    EXPECT_EQ(copy.GetBuilds(), 1);
    EXPECT_NE(ListPoints(a), first);
    const int xy[16] = {500, 0, 500, 1000, 450, 0, 450, 1000, 550, 0, 550, 1000, 500, 0, 500, 1000};
    s.SetPoints(xy);
    s.GetHatchLines(3, 30, 60, 0, a, b);
    EXPECT_EQ(s.GetBuilds(), 2);
    EXPECT_EQ(ListPoints(a), first);
    // Every stroke lies within the pleat's area.
    for (const CPoint& p : first) {
        EXPECT_GE(p.x, 450);
        EXPECT_LE(p.x, 550);
    }
    // A new record is dirty with a key no request matches.
    const COldPleatShape empty;
    EXPECT_EQ(empty.GetDirty(), 1);
    EXPECT_EQ(empty.GetCount(), -1);
}

TEST(OldPleatTest, BoxHatchHalvesAndShapeBounds) {
    // A box pleat 200 wide: halves 400-500 and 500-600.
    const int xy[20] = {500, 0, 500, 1000, 400, 0, 400, 1000, 600, 0, 600, 1000, 450, 0, 450, 1000, 550, 0, 550, 1000};
    COldBoxPleatShape s(xy);
    CPointList l1, l2, l3, l4;
    s.GetHatchLines(3, 30, 60, 0, l1, l2, l3, l4);
    EXPECT_EQ(l1.GetCount(), l2.GetCount());
    EXPECT_EQ(l3.GetCount(), l4.GetCount());
    EXPECT_GT(l1.GetCount(), 0);
    EXPECT_LE(l1.GetCount(), 3);
    EXPECT_LE(l3.GetCount(), 3);
    for (const CPoint& p : ListPoints(l1)) EXPECT_LE(p.x, 500);
    for (const CPoint& p : ListPoints(l3)) EXPECT_GE(p.x, 500);
    // Bounds of one place: + 1 plain, none turned.
    const int same[16] = {7, 9, 7, 9, 7, 9, 7, 9, 7, 9, 7, 9, 7, 9, 7, 9};
    const COldPleatShape one(same);
    EXPECT_EQ(one.GetBounds(), CRect(7, 9, 8, 10));
    EXPECT_EQ(one.GetRotatedBounds(CPoint(0, 0), 0.0, 1.0), CRect(7, 9, 7, 9));
}

TEST(OldPleatTest, KnifeLinesLaidFromTheStayingLine) {
    struct Row {
        int ws, we;
        CPoint a1, b1, a2, b2, p0, p1;
    } rows[] = {
        {30, 10, {0, 0}, {0, 1000}, {30, 0}, {10, 1000}, {15, 0}, {5, 1000}},
        {20, -20, {0, 0}, {0, 1000}, {20, 0}, {-20, 1000}, {10, 0}, {-10, 1000}},
        {-20, -20, {-20, 0}, {-20, 1000}, {0, 0}, {0, 1000}, {-10, 0}, {-10, 1000}},
        {0, 0, {0, 0}, {0, 1000}, {0, 0}, {0, 1000}, {0, 0}, {0, 1000}},
        {0, 10, {0, 0}, {0, 1000}, {0, 0}, {10, 1000}, {0, 0}, {5, 1000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.ws) + " " + std::to_string(row.we));
        CPoint p[8] = {CPoint(0, 0), CPoint(0, 1000)};
        ASSERT_EQ(PleatLinesByStayingLine(p, row.ws, row.we), 1);
        EXPECT_EQ(p[kPleatA1], row.a1);
        EXPECT_EQ(p[kPleatB1], row.b1);
        EXPECT_EQ(p[kPleatA2], row.a2);
        EXPECT_EQ(p[kPleatB2], row.b2);
        EXPECT_EQ(p[kPleatA], row.p0);
        EXPECT_EQ(p[kPleatB], row.p1);
    }
    // The other line's ends further apart than the line is long, or no line.
    CPoint far[8] = {CPoint(0, 0), CPoint(0, 10)};
    EXPECT_EQ(PleatLinesByStayingLine(far, 100, 0), 0);
    CPoint none[8] = {CPoint(5, 5), CPoint(5, 5)};
    EXPECT_EQ(PleatLinesByStayingLine(none, 10, 10), 0);
    EXPECT_EQ(PleatLinesCentred(none, 10, 10), 0);
}

TEST(OldPleatTest, EverySubKindReadsStoresAndCopies) {
    for (int v : {105, 154, 164}) {
        for (int subKind : {1, 2, 4, 8, 16, 32}) {
            SCOPED_TRACE(std::to_string(v) + " sub-kind " + std::to_string(subKind));
            const COldPleatBody body = PleatBody(0, 1, 100, 60, 1);
            COldRead r = PieceWith(v, {CPoint(500, 100), CPoint(500, 900)},
                                   {Item(64, body.Write(), 0, subKind), Item(64, PleatBody(-1, 5, 10, 10).Write(), 0, subKind)});
            ASSERT_EQ(r.result, 1) << r.read.Message();
            COldPiece* piece = FirstPiece(r);
            ASSERT_TRUE(piece);
            const auto pleats = ItemsOf<COldPiecePleat>(*piece, 64);
            ASSERT_EQ(pleats.size(), 2u);
            EXPECT_EQ(pleats[0]->GetSubKind(), subKind);
            COldPleatParams p;
            if (subKind < 16) static_cast<COldPieceKnifePleat*>(pleats[0])->GetParams(p);
            else static_cast<COldPieceBoxPleat*>(pleats[0])->GetParams(p);
            EXPECT_EQ(p.start, r.style->GetElementAt(0));
            EXPECT_EQ(p.end, r.style->GetElementAt(1));
            EXPECT_EQ(p.startWidth.Evaluate(0), 100);
            EXPECT_EQ(p.endWidth.Evaluate(2), 60);
            EXPECT_EQ((std::vector<int>{p.foldDirection, p.legCode, p.reserved, p.legType, p.legLength, p.legWidth}),
                      (std::vector<int>{1, 7, 8, 2, 300, 40}));
            // Indices naming no point: none, and a collapsed shape in every size.
            COldPleatParams q;
            if (subKind < 16) static_cast<COldPieceKnifePleat*>(pleats[1])->GetParams(q);
            else static_cast<COldPieceBoxPleat*>(pleats[1])->GetParams(q);
            EXPECT_EQ(q.start, nullptr);
            EXPECT_EQ(q.end, nullptr);
            EXPECT_EQ(pleats[1]->Recompute(1), 0);
            // Store writes the kind, the sub-kind and the record as written.
            CMemFile file;
            {
                CArchive ar(&file, CArchive::store);
                pleats[0]->Store(ar);
            }
            COldBytes expected;
            expected.I32(64).I32(subKind).Raw(body.Write());
            EXPECT_EQ(file.GetData(), expected.bytes);
            // A copy into another style takes the points by their index there.
            COldRead other = PieceWith(v, {CPoint(1, 1), CPoint(2, 2)}, {Item(64, PleatBody(1, 0, 5, 5).Write(), 0, subKind)});
            COldPiece* target = FirstPiece(other);
            auto* copy = ItemsOf<COldPiecePleat>(*target, 64)[0];
            copy->CopyFrom(*pleats[0]);
            COldPleatParams c;
            if (subKind < 16) static_cast<COldPieceKnifePleat*>(copy)->GetParams(c);
            else static_cast<COldPieceBoxPleat*>(copy)->GetParams(c);
            EXPECT_EQ(c.start, other.style->GetElementAt(0));
            EXPECT_EQ(c.end, other.style->GetElementAt(1));
            EXPECT_EQ(c.startWidth.Evaluate(1), 100);
            EXPECT_EQ(c.legWidth, 40);
        }
    }
}

TEST(OldPleatTest, KnifeAcrossASquareFoldsStraight) {
    struct Row {
        int subKind;
        CPoint p3, p5, p7;
    } rows[] = {
        {1, {450, 1000}, {550, 1000}, {500, 1000}},
        {2, {450, 900}, {550, 900}, {500, 900}},
        {4, {500, 1000}, {600, 1000}, {550, 1000}},
        {8, {500, 900}, {600, 900}, {550, 900}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.subKind);
        COldRead r = PieceWith(164, {CPoint(500, 100), CPoint(500, 900)},
                               {Item(64, PleatBody(0, 1, 100, 100).Write(), 0, row.subKind)});
        ASSERT_EQ(r.result, 1);
        auto* pleat = static_cast<COldPieceKnifePleat*>(ItemsOf<COldPiecePleat>(*FirstPiece(r), 64)[0]);
        const CPointList square = Square(1000);
        ASSERT_EQ(pleat->RecomputeOn(1, square), 1);
        COldPleatShape s;
        ASSERT_EQ(pleat->GetShape(1, s), 1);
        EXPECT_EQ(pleat->IsDirty(1), 0);
        // The shorter counter-clockwise run from P2 to P4 is the opening.
        const int x0 = row.subKind < 4 ? 450 : 500;
        std::vector<CPoint> got = {s.GetPoint(2), s.GetPoint(4), s.GetPoint(6)};
        EXPECT_EQ(got, (std::vector<CPoint>{CPoint(x0, 0), CPoint(x0 + 100, 0), CPoint(x0 + 50, 0)}));
        std::vector<CPoint> ends = {s.GetPoint(3), s.GetPoint(5), s.GetPoint(7)};
        EXPECT_EQ(ends, (std::vector<CPoint>{row.p3, row.p5, row.p7}));
        // Hits at the base size: a key point within the tolerance, else inside.
        double d = -1.0;
        EXPECT_EQ(pleat->HitTest(CPoint(x0 + 3, 4), 5.0, &d), 1);
        EXPECT_EQ(d, 5.0);
        EXPECT_EQ(pleat->HitTest(CPoint(x0 + 25, 300), 5.0, &d), 1);
        EXPECT_EQ(d, 5.0);
        EXPECT_EQ(pleat->HitTest(CPoint(x0 - 40, 500), 5.0, &d), 0);
        // The pleat lines in their order, the start profile, the end profile
        // where the pleat reaches the outline there (sub-kinds 1 and 4), the
        // two edge lines, the fold line P6-P7 on the screen only; then the
        // hatch strokes, the same on both.
        const CViewTransform view(0.5, CPoint(-30, 20));
        std::vector<std::vector<int>> lines = {{2, 6, 4}};
        if (row.subKind == 1 || row.subKind == 4) lines.push_back({3, 7, 5});
        lines.insert(lines.end(), {{2, 3}, {4, 5}});
        const auto expected = [&](bool screen) {
            CCalls calls;
            std::vector<std::vector<int>> all = lines;
            if (screen) all.push_back({6, 7});
            for (const auto& line : all)
                for (std::size_t i = 0; i < line.size(); ++i) {
                    const CPoint q = view.ModelToScreen(s.GetPoint(line[i]));
                    calls.push_back((i ? "LineTo " : "MoveTo ") + std::to_string(q.x) + " " + std::to_string(q.y));
                }
            return calls;
        };
        CRecordingDC dc;
        pleat->Draw(1, &dc, view);
        CRecordingPlotJob job;
        pleat->Plot(1, &job, view);
        const CCalls drawn = Drawn(dc), screenLines = expected(true), plotLines = expected(false);
        ASSERT_GT(drawn.size(), screenLines.size());
        ASSERT_GT(job.m_calls.size(), plotLines.size());
        EXPECT_EQ(CCalls(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(screenLines.size())), screenLines);
        EXPECT_EQ(CCalls(job.m_calls.begin(), job.m_calls.begin() + static_cast<std::ptrdiff_t>(plotLines.size())),
                  plotLines);
        const CCalls hatch(drawn.begin() + static_cast<std::ptrdiff_t>(screenLines.size()), drawn.end());
        EXPECT_EQ(hatch, CCalls(job.m_calls.begin() + static_cast<std::ptrdiff_t>(plotLines.size()), job.m_calls.end()));
        ASSERT_EQ(hatch.size() % 2, 0u);
        for (std::size_t i = 0; i < hatch.size(); i += 2) {
            EXPECT_EQ(hatch[i].rfind("MoveTo", 0), 0u) << i;
            EXPECT_EQ(hatch[i + 1].rfind("LineTo", 0), 0u) << i;
        }
        // Type 7, six vertices: P2, P3, P6, P7, P4, P5 with their tags and the
        // item's id.
        int type = 0;
        CVertexList vertices;
        pleat->GetOutline(1, 0.0, type, vertices);
        EXPECT_EQ(type, 7);
        ASSERT_EQ(vertices.GetCount(), 6);
        const int order[6] = {2, 3, 6, 7, 4, 5}, tags[6] = {0, 4, 1, 4, 3, 4};
        int k = 0;
        for (const auto& v : vertices) {
            EXPECT_EQ(CPoint(v.x, v.y), s.GetPoint(order[k])) << k;
            EXPECT_EQ(v.tag, tags[k]) << k;
            EXPECT_EQ(v.reserved, pleat->GetId()) << k;
            ++k;
        }
        // Collapsed without a line to lay: P2, P4, P6 on the start.
        CPointList none;
        EXPECT_EQ(pleat->RecomputeOn(2, none), 0);
        pleat->GetShape(2, s);
        EXPECT_EQ(s.GetPoint(6), s.GetPoint(0));
        EXPECT_EQ(s.GetPoint(7), s.GetPoint(1));
    }
}

TEST(OldPleatTest, InsertSizeKeepsTheOthersCached) {
    COldRead r = PieceWith(164, {CPoint(500, 100), CPoint(500, 900)}, {Item(64, PleatBody(0, 1, 100, 100).Write(), 0, 1)});
    auto* pleat = static_cast<COldPieceKnifePleat*>(ItemsOf<COldPiecePleat>(*FirstPiece(r), 64)[0]);
    ASSERT_EQ(pleat->RecomputeOn(1, Square(1000)), 1);
    pleat->InsertSize(1);
    EXPECT_EQ(pleat->GetSizeSlots(), 4);
    EXPECT_EQ(pleat->IsDirty(1), 1);
    EXPECT_EQ(pleat->IsDirty(2), 0);
    COldPleatShape s;
    pleat->GetShape(2, s);
    EXPECT_EQ(s.GetPoint(6), CPoint(500, 0));
    pleat->RemoveSize(1);
    EXPECT_EQ(pleat->GetSizeSlots(), 3);
}

TEST(OldPleatTest, BoxAcrossASquare) {
    for (int subKind : {16, 32}) {
        SCOPED_TRACE(subKind);
        COldRead r = PieceWith(164, {CPoint(500, 100), CPoint(500, 900)}, {Item(64, PleatBody(0, 1, 200, 200).Write(), 0, subKind)});
        auto* pleat = static_cast<COldPieceBoxPleat*>(ItemsOf<COldPiecePleat>(*FirstPiece(r), 64)[0]);
        ASSERT_EQ(pleat->RecomputeOn(1, Square(1000)), 1);
        COldBoxPleatShape s;
        pleat->GetShape(1, s);
        // Equal widths: the sides square to the centre line, the middle lines
        // halfway; the start profile on the square's side.
        const int y = subKind == 16 ? 1000 : 900;
        std::vector<CPoint> got;
        for (int i = 0; i < 10; ++i) got.push_back(s.GetPoint(i));
        EXPECT_EQ(got, (std::vector<CPoint>{{500, 100}, {500, 900}, {400, 0}, {400, y}, {600, 0}, {600, y}, {450, 0}, {450, y}, {550, 0}, {550, y}}));
        // The vertices A1, B1, M1, N1, A, B, M2, N2, A2, B2 with their tags.
        int type = 0;
        CVertexList vertices;
        pleat->GetOutline(1, 0.0, type, vertices);
        EXPECT_EQ(type, 7);
        ASSERT_EQ(vertices.GetCount(), 10);
        const int order[10] = {2, 3, 6, 7, 0, 1, 8, 9, 4, 5}, tags[10] = {0, 4, 1, 4, 1, 4, 1, 4, 3, 4};
        int k = 0;
        for (const auto& v : vertices) {
            EXPECT_EQ(CPoint(v.x, v.y), s.GetPoint(order[k])) << k;
            EXPECT_EQ(v.tag, tags[k]) << k;
            EXPECT_EQ(v.reserved, pleat->GetId()) << k;
            ++k;
        }
        // The start profile, the end profile where the pleat reaches the
        // outline there (sub-kind 16), the side lines and the centre line;
        // the middle lines on the screen only; then the fold marks.
        const CViewTransform view(2.0, CPoint(15, -5));
        std::vector<std::vector<int>> lines = {{2, 6, 0, 8, 4}};
        if (subKind == 16) lines.push_back({3, 7, 1, 9, 5});
        lines.insert(lines.end(), {{2, 3}, {0, 1}, {4, 5}});
        const auto expected = [&](bool screen) {
            CCalls calls;
            std::vector<std::vector<int>> all = lines;
            if (screen) all.insert(all.end(), {{6, 7}, {8, 9}});
            for (const auto& line : all)
                for (std::size_t i = 0; i < line.size(); ++i) {
                    const CPoint q = view.ModelToScreen(s.GetPoint(line[i]));
                    calls.push_back((i ? "LineTo " : "MoveTo ") + std::to_string(q.x) + " " + std::to_string(q.y));
                }
            return calls;
        };
        CRecordingDC dc;
        pleat->Draw(1, &dc, view);
        CRecordingPlotJob job;
        pleat->Plot(1, &job, view);
        const CCalls drawn = Drawn(dc), screenLines = expected(true), plotLines = expected(false);
        ASSERT_GT(drawn.size(), screenLines.size());
        ASSERT_GE(job.m_calls.size(), plotLines.size());
        EXPECT_EQ(CCalls(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(screenLines.size())), screenLines);
        EXPECT_EQ(CCalls(job.m_calls.begin(), job.m_calls.begin() + static_cast<std::ptrdiff_t>(plotLines.size())),
                  plotLines);
        EXPECT_EQ(CCalls(drawn.begin() + static_cast<std::ptrdiff_t>(screenLines.size()), drawn.end()),
                  CCalls(job.m_calls.begin() + static_cast<std::ptrdiff_t>(plotLines.size()), job.m_calls.end()));
    }
}

// ---- Notches.

TEST(OldNotchTest, RecordByVersion) {
    struct Row {
        int v;
        double stored, angle;
        int attrF;
        std::size_t bytes;
    } rows[] = {
        {105, 3.14159265359, 180.0, 0, 64},
        {106, 3.14159265359, 3.14159265359, 0, 64},
        {154, 90.0, 90.0, 0, 64},
        {155, 90.0, 90.0, 9, 68},
        {164, 45.0, 45.0, 9, 68},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.v);
        COldNotchBody n;
        n.first = 0;
        n.second = 1;
        n.ratio = 0.25;
        n.distance = -500;
        n.mode = 3;
        n.type = 1;
        n.depth = 500;
        n.width = 200;
        n.angle = row.stored;
        n.attr[0] = 1;
        n.attr[4] = 5;
        n.attrF = 9;
        ASSERT_EQ(n.Write(row.v).size(), row.bytes);
        COldRead r = PieceWith(row.v, {CPoint(0, 0), CPoint(10, 10)}, {Item(16, n.Write(row.v), 0)});
        ASSERT_EQ(r.result, 1) << r.read.Message();
        auto* notch = ItemsOf<COldPieceNotch>(*FirstPiece(r), 16)[0];
        COldNotchParams p;
        notch->GetParams(p);
        EXPECT_DOUBLE_EQ(p.angle, row.angle);
        EXPECT_EQ(notch->GetAttrF(), row.attrF);
        EXPECT_EQ(p.first, r.style->GetElementAt(0));
        EXPECT_EQ(p.second, r.style->GetElementAt(1));
        EXPECT_EQ((std::vector<int>{p.distance, p.mode, p.type, p.depth, p.width, p.attr[0], p.attr[4]}),
                  (std::vector<int>{-500, 3, 1, 500, 200, 1, 5}));
    }
}

TEST(OldNotchTest, PointsOnTheOutline) {
    // A square 0-2000; the first point on its bottom side at (1000, 0).
    struct Row {
        const char* what;
        int mode, distance, type, width;
        double angle;
        CPoint n0, n1;
    } rows[] = {
        {"mode 0 back 500", 0, -500, 2, 100, 0.0, {500, 0}, {500, 300}},
        {"mode 0 on 500", 0, 500, 2, 100, 0.0, {1500, 0}, {1500, 300}},
        {"a quarter turn", 0, 0, 2, 100, 90.0, {1000, 0}, {700, 0}},
        {"rectangle", 0, 0, 1, 200, 0.0, {1000, 0}, {1000, 300}},
        {"wide type", 3, 0, 9, 10, 0.0, {1000, 0}, {1000, 300}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COldNotchBody n;
        n.first = 0;
        n.mode = row.mode;
        n.distance = row.distance;
        n.type = row.type;
        n.depth = 300;
        n.width = row.width;
        n.angle = row.angle;
        COldRead r = PieceWith(164, {CPoint(1000, 0)}, {Item(16, n.Write(164), 0)});
        auto* notch = ItemsOf<COldPieceNotch>(*FirstPiece(r), 16)[0];
        COldNotchShape s;
        const CPointList square = Square(2000);
        ASSERT_EQ(notch->ComputeOn(square, square, 1, s), 1);
        EXPECT_EQ(s.points[0], row.n0);
        EXPECT_EQ(s.points[1], row.n1);
        const double half = row.type >= 9 ? 150.0 : row.width / 2.0;
        if (row.angle == 0.0) {
            // Sides the half width either side, along the outline or across.
            EXPECT_EQ(s.points[2], CPoint(RoundClamp(row.n0.x - half), 0));
            EXPECT_EQ(s.points[3], CPoint(RoundClamp(row.n0.x + half), 0));
            EXPECT_EQ(s.points[4], CPoint(RoundClamp(row.n0.x + half), 300));
            EXPECT_EQ(s.points[5], CPoint(RoundClamp(row.n0.x - half), 300));
        }
    }
    // No base point: a mode outside 0-4, or a first point missing.
    COldNotchBody n;
    n.first = 0;
    n.mode = 5;
    COldRead r = PieceWith(164, {CPoint(1000, 0)}, {Item(16, n.Write(164), 0)});
    auto* notch = ItemsOf<COldPieceNotch>(*FirstPiece(r), 16)[0];
    COldNotchShape s;
    EXPECT_EQ(notch->ComputeOn(Square(2000), Square(2000), 1, s), 0);
    EXPECT_EQ(notch->Recompute(1), 0);
    EXPECT_EQ(notch->IsDirty(1), 1);
    // The shape of a size in range is handed out all the same.
    EXPECT_EQ(notch->GetShape(1, s), 1);
    EXPECT_EQ(notch->GetShape(3, s), 0);
}

TEST(OldNotchTest, OutlineWordsAndStore) {
    COldNotchBody n;
    n.first = 0;
    n.type = 3;
    n.width = 120;
    n.angle = 12.5;
    n.attr[0] = 2;
    n.attr[1] = 3;
    n.attr[2] = 0x3F;
    n.attr[3] = 1;
    n.attrF = 4;
    COldRead r = PieceWith(164, {CPoint(1000, 0)}, {Item(16, n.Write(164), 77)});
    auto* notch = ItemsOf<COldPieceNotch>(*FirstPiece(r), 16)[0];
    int type = 0;
    CVertexList v;
    ASSERT_EQ(notch->GetOutline(1, 0.0, type, v), 1);
    EXPECT_EQ(type, 13);
    ASSERT_EQ(v.GetCount(), 4);
    std::vector<COutlineVertex> got;
    for (const COutlineVertex& x : v) got.push_back(x);
    EXPECT_EQ(got[0].tag, 0x200 | 0x3000 | 0x10000 | ((0x3F * 262144) & 0xFA0000));
    EXPECT_EQ(got[0].reserved, 77);
    EXPECT_EQ(got[1].tag, 0x301);
    EXPECT_EQ(got[2].x, 120);
    EXPECT_EQ(got[2].y, 125);
    EXPECT_EQ(got[2].tag, 4 * 256 | 102);
    EXPECT_EQ(got[3].tag, 104);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        notch->Store(ar);
    }
    COldBytes expected;
    expected.I32(16).Raw(n.Write(164));
    EXPECT_EQ(file.GetData(), expected.bytes);
}

// ---- On the piece's own border.

namespace {

COldRead OnSquare(int v, const std::vector<COldElementRecord>& points, const std::vector<COldItemRecord>& items) {
    return ReadOld(SquareFile(v, points, items));
}

}  // namespace

TEST(OldPleatTest, EveryKindOnTheBorderInEverySize) {
    for (int v : {154, 164}) {
        SCOPED_TRACE(v);
        // Points 8, 9: the pleats' ends; 10 a hidden point on the border
        // that a notch and a pleat (to point 11) share.
        const std::vector<COldElementRecord> points = {FreePoint(v, 1, 500, 100), FreePoint(v, 1, 500, 900),
                                                       HiddenPoint(v, 250, 0), FreePoint(v, 1, 250, 900)};
        COldNotchBody notch;
        notch.first = 10;
        notch.type = 2;
        notch.depth = 60;
        notch.width = 40;
        std::vector<COldItemRecord> items = {Item(16, notch.Write(v), 20)};
        int id = 30;
        for (int subKind : {1, 2, 4, 8, 16, 32}) items.push_back(Item(64, PleatBody(8, 9, 100, 100, subKind & 5).Write(), id++, subKind));
        items.push_back(Item(64, PleatBody(10, 11, 40, 40).Write(), id++, 1));
        COldRead r = OnSquare(v, points, items);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        COldPiece* piece = FirstPiece(r);
        const auto pleats = ItemsOf<COldPiecePleat>(*piece, 64);
        ASSERT_EQ(pleats.size(), 7u);
        auto* n = ItemsOf<COldPieceNotch>(*piece, 16).at(0);
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            // Every pleat opens on the square's lower side.
            for (COldPiecePleat* pleat : pleats) {
                EXPECT_EQ(pleat->Recompute(size), 1) << pleat->GetSubKind();
                const CRect b = pleat->GetBounds(size);
                EXPECT_EQ(b.top, 0) << pleat->GetSubKind();
                CRecordingDC dc;
                pleat->Draw(size, &dc, CViewTransform(2.0, CPoint(0, 0)));
                EXPECT_FALSE(dc.GetCalls().empty());
                CRecordingPlotJob job;
                pleat->Plot(size, &job, CViewTransform(2.0, CPoint(0, 0)));
                EXPECT_FALSE(job.m_calls.empty());
            }
            CPointList folded;
            piece->GetFoldedBorder(size, folded);
            int atBottom = 0;
            for (const CPoint& p : folded) atBottom += p.y == 0;
            EXPECT_GT(atBottom, 4);
            COldNotchShape s;
            ASSERT_EQ(n->GetShape(size, s), 1);
            EXPECT_EQ(s.points[0], CPoint(250, 0));
            EXPECT_EQ(s.points[1], CPoint(250, 60));
            EXPECT_EQ(s.points[2], CPoint(230, 0));
            EXPECT_EQ(s.points[3], CPoint(270, 0));
        }
        // Hidden point 10 goes back once, when neither the notch nor the
        // pleat holds it any more.
        COldElement* hidden = r.style->GetElementAt(10);
        const int count = r.style->GetElementCount();
        piece->DeleteItem(n);
        EXPECT_EQ(r.style->GetElementCount(), count);
        EXPECT_EQ(r.style->GetElementIndex(hidden), 10);
        piece->DeleteItem(pleats.back());
        EXPECT_EQ(r.style->GetElementCount(), count - 1);
        EXPECT_EQ(r.style->GetElementIndex(hidden), -1);
    }
}

TEST(OldPleatTest, FuzzSeedsAreCurrent) {
    // Every pleat sub-kind with each fold direction and every notch mode, on
    // a square border, at the last version and before attribute f.
    for (int v : {164, 154}) {
        const std::vector<COldElementRecord> points = PleatNotchPoints(v);
        const std::vector<COldItemRecord> items = PleatNotchItems(v);
        const std::string name = "pleats-notches-" + std::to_string(v);
        SCOPED_TRACE(name);
        COldRead r = OnSquare(v, points, items);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        COldPiece* piece = FirstPiece(r);
        EXPECT_EQ(ItemsOf<COldPiecePleat>(*piece, 64).size(), 13u);
        EXPECT_EQ(ItemsOf<COldPieceNotch>(*piece, 16).size(), 6u);
        const std::vector<BYTE> bytes = SquareFile(v, points, items).Write();
        EXPECT_EQ(StoredOldSeed(VL_FUZZ_SEEDS, name.c_str(), bytes), bytes);
    }
}

TEST(OldPleatTest, TwoGradedSizesAsTheConversionReadsThem) {
    // Two sizes: the pleat's end width is the measurement "Bust" / 10 (92
    // and 96 units).
    COldFile f = PieceFile(164, 2);
    f.sizes = {{"M", 1}, {"L", 2}};
    f.base = 0;
    f.measures = {{"Bust", {920, 960}}};
    for (CPoint p : {CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000), CPoint(0, 1000)})
        f.elements.push_back(FreePoint(164, 2, p.x, p.y, 0, 2));
    for (int i = 0; i < 4; ++i) f.elements.push_back(LineOf(164, i, (i + 1) % 4));
    f.elements.push_back(FreePoint(164, 2, 500, 100, 0, 2));
    f.elements.push_back(FreePoint(164, 2, 500, 900, 0, 2));
    COldBorderBody border;
    for (int i = 0; i < 4; ++i) border.segments.push_back({4 + i, i, (i + 1) % 4});
    COldPleatBody body = PleatBody(8, 9, 100, 0);
    body.endWidth.terms = {COldTermRecord{1, 0, -1, 1, 1.0, 10.0}};
    COldPieceRecord p;
    p.items = {Item(1, border.Write(164), 3), Item(64, body.Write(), 40, 1)};
    SetOldPieces(f, {p});
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    auto* pleat = static_cast<COldPieceKnifePleat*>(ItemsOf<COldPiecePleat>(*FirstPiece(r), 64).at(0));
    EXPECT_EQ(pleat->GetSubKind(), 1);
    COldPleatParams params;
    pleat->GetParams(params);
    EXPECT_EQ(params.endWidth.Evaluate(0), 92);
    EXPECT_EQ(params.endWidth.Evaluate(1), 96);
    for (int size = 0; size < 2; ++size) {
        SCOPED_TRACE(size);
        const int half = size == 0 ? 46 : 48;
        COldPleatShape s;
        ASSERT_EQ(pleat->GetShape(size, s), 1);
        // The side lines the conversion takes, P2-P3 and P4-P5, from the
        // border at the start to the border at the end (up to rounding).
        const std::pair<int, CPoint> ends[] = {{2, CPoint(450, 0)}, {4, CPoint(550, 0)},
                                               {3, CPoint(500 - half, 1000)}, {5, CPoint(500 + half, 1000)}};
        for (const auto& [i, want] : ends) {
            EXPECT_NEAR(s.GetPoint(i).x, want.x, 1) << i;
            EXPECT_EQ(s.GetPoint(i).y, want.y) << i;
        }
        EXPECT_EQ(s.GetPoint(6), CPoint(500, 0));
    }
    // The row removed: the end width keeps its base-size value in every size.
    EXPECT_EQ(pleat->FreezeMeasure(0), 1);
    pleat->GetParams(params);
    EXPECT_EQ(params.endWidth.Evaluate(1), 92);
    EXPECT_EQ(pleat->FreezeMeasure(0), 0);
    EXPECT_EQ(pleat->IsDirty(1), 0);
}

TEST(OldPleatTest, AnExtensionOnlyBehindCollapses) {
    // Both points beyond the square's top: the line from the end through the
    // start meets the square only behind the end.
    COldRead r = PieceWith(164, {CPoint(500, 1500), CPoint(500, 1200)}, {Item(64, PleatBody(0, 1, 100, 100).Write(), 0, 1)});
    auto* pleat = static_cast<COldPieceKnifePleat*>(ItemsOf<COldPiecePleat>(*FirstPiece(r), 64)[0]);
    EXPECT_EQ(pleat->RecomputeOn(1, Square(1000)), 0);
    COldPleatShape s;
    pleat->GetShape(1, s);
    for (int i : {2, 4, 6}) EXPECT_EQ(s.GetPoint(i), CPoint(500, 1500));
    for (int i : {3, 5, 7}) EXPECT_EQ(s.GetPoint(i), CPoint(500, 1200));
}

TEST(OldPleatTest, HatchChordsOfTouchingAndFourCrossingLines) {
    // One horizontal stroke through y = 50.
    CHatchGrid g;
    g.s = CDPoint(0, 50);
    g.e = CDPoint(0, 100);
    g.step = 10.0;
    g.theta = 0.0;
    g.alongX = true;
    struct Row {
        const char* what;
        std::vector<CPoint> region;
        std::vector<CPoint> chord;
    } rows[] = {
        // A U: four crossings, the chord between the outermost.
        {"four crossings",
         {{0, 0}, {100, 0}, {100, 100}, {70, 100}, {70, 20}, {30, 20}, {30, 100}, {0, 100}},
         {{0, 50}, {100, 50}}},
        // A triangle whose apex the stroke touches: no chord.
        {"touching", {{0, 0}, {100, 0}, {50, 50}}, {}},
        {"two crossings", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{0, 50}, {100, 50}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CPointList region;
        for (CPoint p : row.region) region.AddTail(p);
        CPointList starts, ends;
        LayHatchGrid(g, g.s, 1, region, COldPleatShapeBase::kGreatest, starts, ends);
        std::vector<CPoint> chord = ListPoints(starts);
        for (const CPoint& p : ends) chord.push_back(p);
        std::sort(chord.begin(), chord.end(), [](CPoint a, CPoint b) { return a.x < b.x; });
        EXPECT_EQ(chord, row.chord);
    }
}

TEST(OldPleatTest, PieceStoreEqualsTheHandWrittenRecord) {
    // Pleats of every sub-kind and a notch after a border and a reference
    // drill: the piece writes each item as id, aux and its record.
    const std::vector<COldElementRecord> points = {FreePoint(164, 1, 500, 100), FreePoint(164, 1, 500, 900)};
    COldNotchBody notch;
    notch.first = 0;
    notch.mode = 3;
    notch.angle = 30.0;
    notch.attrF = 6;
    std::vector<COldItemRecord> items = {Item(4, ReferenceDrillBody(8).Write(164), 9), Item(16, notch.Write(164), 10)};
    int id = 11;
    for (int subKind : {1, 2, 4, 8, 16, 32}) items.push_back(Item(64, PleatBody(8, 9, 100, 50, 1).Write(), id++, subKind));
    const COldFile f = SquareFile(164, points, items);
    COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        FirstPiece(r)->Store(ar);
    }
    COldBorderBody border;
    for (int i = 0; i < 4; ++i) border.segments.push_back({4 + i, i, (i + 1) % 4});
    COldPieceRecord head;
    head.itemCount = static_cast<int>(items.size()) + 1;
    COldBytes expected;
    head.Write(expected, 164);
    expected.I32(3).I32(0).I32(1).Raw(border.Write(164));
    for (const COldItemRecord& item : items) {
        expected.I32(item.id).I32(item.aux).I32(item.kind);
        if (item.kind == 64) expected.I32(item.subKind);
        expected.Raw(item.body);
    }
    EXPECT_EQ(file.GetData(), expected.bytes);
}

TEST(OldPleatTest, TipsWithinTenDegreesTakeTheMiddle) {
    // The turn test, bounds included for the peak: below 10 degrees or above
    // 350 the pleat line runs on along the outline.
    const double lo = 0.17453292519944444;
    const double hi = 6.108652381980556;
    struct Turn {
        double k;
        bool flat;
    } turns[] = {{0.0, true},  {std::nextafter(lo, 0.0), true}, {lo, false},  {-lo, false},  {3.0, false},
                 {hi, false},  {std::nextafter(hi, 7.0), true}, {-hi, false}, {-6.2, true}};
    for (const Turn& t : turns) EXPECT_EQ(PleatTurnFlat(t.k), t.flat) << t.k;
    // A pleat line from (0, 0) up the y axis; the outline leaves (0, 0)
    // backwards at `theta` degrees off it. Within 10 degrees the peak is the
    // middle of the opening, beyond them a point up the centre line x = 50.
    CPoint p[8];
    p[kPleatA] = CPoint(50, 0);
    p[kPleatB] = CPoint(50, 1000);
    p[kPleatA1] = CPoint(0, 0);
    p[kPleatB1] = CPoint(0, 1000);
    p[kPleatA2] = CPoint(100, 0);
    p[kPleatB2] = CPoint(100, 1000);
    for (double theta : {5.0, -5.0, 9.0, 15.0, -15.0, 40.0}) {
        SCOPED_TRACE(theta);
        const double phi = (90.0 - theta) / 180.0 * 3.141592653589793;
        CPointList outline;
        for (CPoint q : {CPoint(0, 0), CPoint(3000, -3000), CPoint(RoundClamp(1000 * std::cos(phi)), RoundClamp(1000 * std::sin(phi)))})
            outline.AddTail(q);
        const CPoint peak = PleatPeakAtA(outline, 100, 0, p);
        if (std::fabs(theta) < 10.0) {
            EXPECT_EQ(peak, CPoint(50, 0));
        } else {
            EXPECT_EQ(peak.x, 50);
            EXPECT_NE(peak.y, 0);
        }
        CPoint ma, mb;
        PleatFoldPoints(outline, 100, 0, p, ma, mb);
        // At both ends the flat start alone already gives both middles.
        if (std::fabs(theta) < 10.0) {
            EXPECT_EQ(ma, CPoint(50, 0));
            EXPECT_EQ(mb, CPoint(50, 1000));
        }
    }
}

TEST(OldPleatTest, BoxSidesByTheWidthsSigns) {
    // A centre line 1000 long; c = arccos(|wa - wb| / 4 / 1000). The first
    // side leans by the magnitudes, the second by the signed widths, so
    // mixed signs cross the sides over.
    struct Row {
        int wa, wb;
        CPoint a1, b1, a2, b2;
    } rows[] = {
        {200, 200, {400, 100}, {400, 1100}, {600, 100}, {600, 1100}},
        {200, -200, {401, 110}, {599, 1090}, {599, 110}, {401, 1090}},
        {-200, 200, {599, 90}, {401, 1110}, {401, 110}, {599, 1090}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.wa) + " " + std::to_string(row.wb));
        CPoint p[10];
        p[0] = CPoint(500, 100);
        p[1] = CPoint(500, 1100);
        const double c = std::acos(std::fabs(static_cast<double>(row.wa) - row.wb) / 4.0 / 1000.0);
        BoxPleatLines(p, row.wa, row.wb, c);
        EXPECT_EQ(p[2], row.a1);
        EXPECT_EQ(p[3], row.b1);
        EXPECT_EQ(p[4], row.a2);
        EXPECT_EQ(p[5], row.b2);
        // The middle lines halve the sides.
        EXPECT_EQ(p[6], PleatMid(p[2], p[0]));
        EXPECT_EQ(p[9], PleatMid(p[5], p[1]));
    }
}

TEST(OldNotchTest, AVisibleReferenceStaysWithTheStyle) {
    COldNotchBody n;
    n.first = 0;
    n.depth = 300;
    n.width = 100;
    n.type = 2;
    COldRead r = PieceWith(164, {CPoint(1000, 0)}, {Item(16, n.Write(164), 0)});
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldPiece* piece = FirstPiece(r);
    COldElement* point = r.style->GetElementAt(0);
    ASSERT_NE(point, nullptr);
    const int count = r.style->GetElementCount();
    std::vector<COldPoint*> hidden;
    auto* notch = ItemsOf<COldPieceNotch>(*piece, 16).at(0);
    notch->GetHiddenPoints(hidden);
    EXPECT_TRUE(hidden.empty());
    piece->DeleteItem(notch);
    EXPECT_EQ(r.style->GetElementCount(), count);
    EXPECT_EQ(r.style->GetElementIndex(point), 0);
}

TEST(OldNotchTest, SymbolsByType) {
    // A notch 60 deep and 40 wide at (250, 0) on the square's lower side:
    // N0 (250, 0), N1 (250, 60), N2 (230, 0), N3 (270, 0), N4 (270, 60),
    // N5 (230, 60).
    const CViewTransform view(2.0, CPoint(0, 0));
    const CPoint n0(250, 0), n1(250, 60), n2(230, 0), n3(270, 0), n4(270, 60), n5(230, 60);
    struct Row {
        int type;
        std::vector<std::pair<CPoint, CPoint>> bands;
        int style;
    } rows[] = {
        {2, {{n0, n1}}, 2},  {3, {{n0, n1}}, 3}, {5, {{n0, n1}}, 5}, {6, {}, 0},
        {7, {}, 0},          {10, {{n2, n5}, {n3, n4}}, 2},     {9, {{n2, n5}, {n3, n4}}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        COldNotchBody notch;
        notch.first = 8;
        notch.type = row.type;
        notch.depth = 60;
        notch.width = 40;
        COldRead r = OnSquare(164, {FreePoint(164, 1, 250, 0)}, {Item(16, notch.Write(164), 20)});
        ASSERT_EQ(r.result, 1) << r.read.Message();
        COldPiece* piece = FirstPiece(r);
        auto* n = ItemsOf<COldPieceNotch>(*piece, 16).at(0);
        // Types 9 and up stand 150 either side of the base.
        const int half = row.type >= 9 ? 150 : 20;
        const CPoint s2(250 - half, 0), s3(250 + half, 0), s4(250 + half, 60), s5(250 - half, 60);
        CRecordingDC expected;
        CRecordingPlotJob expectedPlot;
        for (auto [a, b] : row.bands) {
            if (row.type >= 8) {
                a = a == n2 ? s2 : s3;
                b = b == n5 ? s5 : s4;
            }
            DrawNotch(&expected, view, a, b, row.style, 40);
            PlotNotch(&expectedPlot, view, a, b, row.style, 40);
        }
        CRecordingDC dc;
        n->DrawSymbol(1, &dc, view);
        EXPECT_EQ(dc.GetCalls().size(), expected.GetCalls().size());
        EXPECT_EQ(Drawn(dc), Drawn(expected));
        CRecordingPlotJob job;
        n->PlotSymbol(1, &job, view);
        EXPECT_EQ(job.m_calls, expectedPlot.m_calls);
        if (!row.bands.empty()) {
            EXPECT_FALSE(job.m_calls.empty());
        }
        // Its own drawing draws nothing; unturned, the rotated symbol is the symbol.
        CRecordingDC own;
        n->Draw(1, &own, view);
        EXPECT_TRUE(own.GetCalls().empty());
        CRecordingDC turned;
        n->DrawSymbolRotated(1, &turned, view);
        EXPECT_EQ(Drawn(turned), Drawn(dc));
    }
}

// ---- Every item kind at once.

namespace {

// Points from 8 on the 1000 square: the pleats' ends, a hidden point on the
// border a notch and a pleat share, then the darts' points, last a curve.
std::vector<COldElementRecord> EveryKindPoints(int v) {
    std::vector<COldElementRecord> out = PleatNotchPoints(v);
    const CPoint more[] = {{0, 500},    {200, 500}, {0, 150},   {0, 250},   {0, 700},   {0, 800},   {150, 750},
                           {800, 1000}, {850, 850}, {1000, 500}, {850, 500}, {700, 500}, {200, 700}, {200, 850},
                           {150, 300},  {250, 300}, {150, 400},  {250, 400}, {200, 480}, {700, 700}, {720, 800},
                           {700, 900},  {800, 150}, {800, 250},  {800, 350}};
    for (CPoint p : more) out.push_back(FreePoint(v, 1, p.x, p.y));
    out.push_back(CurveOf(5, {0, 1, 2}, 0, 2));
    return out;
}

std::vector<COldItemRecord> EveryKindItems(int v) {
    std::vector<COldItemRecord> items;
    int id = 10;
    COldGrainLineBody grain{0, 0, 0, 1000, 8, 9};
    grain.perSize.assign(3, {{500, 100}, {500, 900}});
    items.push_back(Item(2, grain.Write(v), id++));
    items.push_back(Item(4, ReferenceDrillBody(8).Write(v), id++));
    items.push_back(Item(8, TextBody(500, 500, "FRONT", 0), id++));
    COldNotchBody notch;
    notch.first = 10;
    notch.type = 2;
    notch.depth = 60;
    notch.width = 40;
    items.push_back(Item(16, notch.Write(v), id++));
    const auto border = [&](int subKind, std::vector<int> points, std::vector<COldFormulaRecord> formulas, int fold) {
        COldBorderVDartBody b;
        b.points = std::move(points);
        b.formulas = std::move(formulas);
        b.foldSide = fold;
        items.push_back(DartItem(subKind, b.Write(), id++));
    };
    border(1, {12, 13}, {OldConstant(100)}, 1);
    border(4, {14, 15}, {OldConstant(100)}, 2);
    border(16, {16, 17, 18}, {}, 0);
    border(64, {19, 20}, {OldConstant(100)}, 1);
    const auto quad = [&](int subKind, std::vector<int> points, std::vector<COldFormulaRecord> formulas, int values) {
        COldQuadDartBody b;
        b.points = std::move(points);
        b.formulas = std::move(formulas);
        b.values.assign(static_cast<std::size_t>(values), 0);
        items.push_back(DartItem(subKind, b.Write(), id++));
    };
    quad(256, {21, 22, 23}, {OldConstant(100), OldConstant(50)}, 15);
    quad(128, {31, 32, 33}, {OldConstant(60)}, 9);
    quad(512, {34, 35, 36}, {OldConstant(0), OldConstant(60)}, 13);
    const auto inner = [&](int subKind, std::vector<int> points, std::vector<COldFormulaRecord> formulas) {
        COldInnerVDartBody b;
        b.points = std::move(points);
        b.formulas = std::move(formulas);
        b.apexKind = 1;
        b.apexDistance = 20;
        items.push_back(DartItem(subKind, b.Write(), id++));
    };
    inner(2, {24, 25}, {OldConstant(60)});
    inner(8, {26, 27}, {OldConstant(100)});
    inner(32, {28, 29, 30}, {});
    for (int subKind : {1, 2, 4, 8, 16, 32}) items.push_back(Item(64, PleatBody(8, 9, 100, 100, subKind & 5).Write(), id++, subKind));
    items.push_back(Item(64, PleatBody(10, 11, 40, 40).Write(), id++, 1));
    COldBytes mark;
    mark.U16(5).I32(13);
    items.push_back(Item(128, mark.bytes, id++));
    items.push_back(Item(256, AssistBody(3, 2, {0, 2}), id++));
    items.push_back(Item(512, AssistBody(4, 1, {37, 0, 2}), id++));
    for (int sub = 1; sub <= 256; sub *= 2) {
        std::vector<int> params(static_cast<std::size_t>(COldPieceButtonHole::ParamCount(sub)), 40);
        items.push_back(Item(1024, ButtonHoleBody(13, params, 30.0), id++, sub));
    }
    return items;
}

}  // namespace

TEST(OldPieceEveryKindTest, EveryKindAndSubKindInEverySize) {
    for (int v : {154, 164}) {
        SCOPED_TRACE(v);
        const std::vector<COldItemRecord> items = EveryKindItems(v);
        COldRead r = OnSquare(v, EveryKindPoints(v), items);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        // The fuzz seed of every kind at once.
        const std::vector<BYTE> bytes = SquareFile(v, EveryKindPoints(v), items).Write();
        EXPECT_EQ(StoredOldSeed(VL_FUZZ_SEEDS, "every-kind-" + std::to_string(v), bytes), bytes);
        COldPiece* piece = FirstPiece(r);
        // Every kind, the ten dart and six pleat sub-kinds, nine buttonholes.
        std::vector<int> kinds;
        std::vector<int> subKinds;
        for (POSITION at = piece->GetFirstItemPosition(); at;) {
            COldPieceItem* item = piece->GetNextItem(at);
            if (std::find(kinds.begin(), kinds.end(), item->GetKind()) == kinds.end()) kinds.push_back(item->GetKind());
            if (item->GetKind() == 32 || item->GetKind() == 64 || item->GetKind() == 1024)
                subKinds.push_back(item->GetKind() * 1000 + item->GetSubKind());
        }
        EXPECT_EQ(kinds.size(), 11u);
        std::sort(subKinds.begin(), subKinds.end());
        subKinds.erase(std::unique(subKinds.begin(), subKinds.end()), subKinds.end());
        EXPECT_EQ(subKinds.size(), 10u + 6u + 9u);
        const CViewTransform view(2.0, CPoint(0, 0));
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            for (POSITION at = piece->GetFirstItemPosition(); at;) {
                COldPieceItem* item = piece->GetNextItem(at);
                SCOPED_TRACE(std::to_string(item->GetKind()) + "/" + std::to_string(item->GetSubKind()));
                item->Recompute(size);
                const CRect b = item->GetBounds(size);
                EXPECT_LE(b.left, b.right);
                CRecordingDC dc;
                item->Draw(size, &dc, view);
                item->DrawRotated(size, &dc, view);
                CRecordingPlotJob job;
                item->Plot(size, &job, view);
                CVertexList out;
                int type = 0;
                item->GetOutline(size, 0.0, type, out);
                // The drawn items draw something: the V-darts inside, the
                // diamond and inner tapered darts, the pleats, the buttonholes.
                const int k = item->GetKind();
                const int sub = item->GetSubKind();
                if (k == 64 || k == 1024 || (k == 32 && (sub == 2 || sub == 8 || sub == 32 || sub == 128 || sub == 512))) {
                    EXPECT_FALSE(dc.GetCalls().empty());
                }
            }
            // Every dart on the outline and every pleat folds into it.
            CPointList plain, folded;
            piece->GetBorderPolyline(size, plain);
            piece->GetFoldedBorder(size, folded);
            EXPECT_EQ(plain.GetCount(), 4);
            EXPECT_GT(folded.GetCount(), 4 + 4 * 3);
        }
        // The piece writes each item back as the writer wrote it (the piece
        // record in the newest layout, so compared at 164).
        if (v == 164) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            piece->Store(ar);
        }
        COldBorderBody borderBody;
        for (int i = 0; i < 4; ++i) borderBody.segments.push_back({4 + i, i, (i + 1) % 4});
        COldPieceRecord head;
        head.itemCount = static_cast<int>(items.size()) + 1;
        COldBytes expected;
        head.Write(expected, v);
        COldItemRecord{3, 0, 1, 0, borderBody.Write(v)}.Write(expected, v);
        for (const COldItemRecord& item : items) item.Write(expected, v);
        EXPECT_EQ(file.GetData(), expected.bytes);
        }
        // The hidden point the notch and a pleat share goes once, after both.
        COldElement* hidden = r.style->GetElementAt(10);
        const int count = r.style->GetElementCount();
        piece->DeleteItem(ItemsOf<COldPieceNotch>(*piece, 16).at(0));
        EXPECT_EQ(r.style->GetElementIndex(hidden), 10);
        piece->DeleteItem(ItemsOf<COldPiecePleat>(*piece, 64).back());
        EXPECT_EQ(r.style->GetElementCount(), count - 1);
        EXPECT_EQ(r.style->GetElementIndex(hidden), -1);
    }
}
