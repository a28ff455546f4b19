// Template pieces as the reader makes them from records written field by
// field: the piece's own data and anchor, item dispatch and its refusals, the
// grain line's per-size ends, sizes and change propagation.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/TplMessages.h"
#include "template/elements/TplElement.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceGrainLine.h"
#include "template/points/TplPoint.h"

#include "model/draw/PlotJob.h"
#include "model/file/ReadMessages.h"
#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "platform/RecordingDC.h"
#include "common/FileWriters.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Takes its set-up unchanged from TemplateTest. The tests and the seed writer below share it by
// name.
class TemplatePieceTest : public TemplateTest {};

// Points a (0), b (1), a line between them (2), an invisible point c (3)
// nothing else uses, and d (4).
CTksFile PieceFile(int version = 123) {
    CTksFile f;
    f.version = version;
    // The order of these calls fixes the element indexes, and the anchors in the tests refer to
    // elements by these numbers. The zero third argument further down makes point c invisible, so
    // the read drops it unless a piece uses it.
    f.FreePoint(0, 0);
    f.FreePoint(1000, 0);
    f.Line(0, 1);
    f.FreePoint(200, 300, 0);
    f.FreePoint(500, 500);
    return f;
}

// Returns the piece's first grain line, or null if it has none. The downcast relies on the kind
// searched for, so it must change along with the kind.
CTplPieceGrainLine* GrainOf(const CTplPiece* piece) {
    CTplPieceItem* item = nullptr;
    if (!piece->FindItem(CTplPieceItem::kGrainLine, item)) return nullptr;
    return static_cast<CTplPieceGrainLine*>(item);
}

}  // namespace

// Reads the same piece three times with a different reserved word. The expected values are the
// defaults of the piece head, so a reserved word leaking into a field, or shifting the fields
// after it, shows up as a mismatch.
TEST_F(TemplatePieceTest, PieceRecordReadsEveryFieldAndIgnoresTheReservedWord) {
    for (const int reserved : {0, -1, 0x7FFFFFFF}) {
        SCOPED_TRACE(reserved);
        CTksFile f = PieceFile();
        CTksFile::CPieceHead h;
        h.reserved = reserved;
        f.Piece(h, 0);
        auto style = ReadTks(f.Bytes());
        ASSERT_TRUE(style);
        ASSERT_EQ(style->GetPieceCount(), 1);
        const CTplPiece* p = style->GetPieceAt(0);
        EXPECT_EQ(p->GetText1(), "Front");
        EXPECT_EQ(p->GetText2(), "Front piece");
        EXPECT_EQ(p->GetText3(), "F1");
        EXPECT_EQ(p->GetCount(), 2);
        EXPECT_EQ(p->GetMaterial(), "Cotton");
        double sx = 0;
        double sy = 0;
        p->GetShrinkage(sx, sy);
        // Compared exactly, not within a tolerance: the doubles have to come out of the file as
        // they went in.
        EXPECT_EQ(sx, 0.01);
        EXPECT_EQ(sy, 0.02);
        EXPECT_EQ(p->GetPlaceFlags(), 3);
        EXPECT_EQ(p->GetGrainDirection(), 1);
        EXPECT_EQ(p->GetFlipAllowed(), 1);
        EXPECT_EQ(p->GetFoldMode(), 5);
        EXPECT_EQ(p->GetMaxTilt(), 2.5);
        EXPECT_EQ(p->GetCutLoss(), 7);
        EXPECT_EQ(p->GetItemCount(), 0);
        // Starts as null, so the check after the failed search also shows that no item was handed
        // out.
        CTplPieceItem* outline = nullptr;
        EXPECT_EQ(p->FindItem(CTplPieceItem::kBorder, outline), 0);
        EXPECT_EQ(outline, nullptr);
        EXPECT_EQ(p->GetStyle(), style.get());
    }
}

// The file holds elements 0 to 4. An anchor of 5 is therefore the first index past the end, while
// 2 is in range but names the line. Neither fails the read; the piece just ends up without an
// anchor.
TEST_F(TemplatePieceTest, AnchorsLinkOnlyToPointsAndKeepTheirPoint) {
    struct Case {
        int anchor;
        int expected;  // element index after the read, -1 for none
    } cases[] = {
        {-1, -1}, {5, -1}, {0x7FFFFFFF, -1}, {-7, -1},
        // A line is no anchor.
        {2, -1},
        {1, 1},
        // The invisible point survives because the piece uses it.
        {3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        CTksFile f = PieceFile();
        CTksFile::CPieceHead h;
        h.anchor = c.anchor;
        f.Piece(h, 0);
        auto style = ReadTks(f.Bytes());
        ASSERT_TRUE(style);
        const CTplPiece* p = style->GetPieceAt(0);
        if (c.expected < 0) {
            EXPECT_EQ(p->GetAnchorElement(), nullptr);
            // Five elements are written and index 3 is dropped, which leaves four.
            EXPECT_EQ(style->GetElementCount(), 4);  // the unused invisible point went
        } else {
            ASSERT_NE(p->GetAnchorElement(), nullptr);
            EXPECT_EQ(style->GetElementIndex(p->GetAnchorElement()), c.expected);
            EXPECT_TRUE(p->UsesAnchorElement(p->GetAnchorElement()));
            // An anchor is no reference of an item, yet it is one of the piece's elements.
            EXPECT_EQ(p->RefersTo(p->GetAnchorElement()), 0);
            // The null entry put in beforehand has to be gone afterwards: GetElements replaces
            // what the vector holds instead of adding to it.
            std::vector<CTplElement*> elements{nullptr};
            p->GetElements(elements);
            EXPECT_EQ(elements, std::vector<CTplElement*>{p->GetAnchorElement()});
        }
    }
}

TEST_F(TemplatePieceTest, ItemsReadInFileOrderWithTheirPerSizeEnds) {
    // 121 is the first version with a pair of ends for each size, so 120 and 121 test both sides
    // of that change.
    for (const int version : {120, 121, 123}) {
        SCOPED_TRACE(version);
        CTksFile f = PieceFile(version);
        f.Piece({}, 2);
        // The base pair comes first, then one pair for each of the three sizes. Size 1 repeats the
        // base pair because it is the base size; the pairs of sizes 0 and 2 differ from it, so a
        // mix-up of sizes would show.
        f.GrainLineItem({10, 20}, {10, 900}, {{{1, 2}, {3, 4}}, {{10, 20}, {10, 900}}, {{-5, -6}, {7, 8000}}});
        f.GrainLineItem({0, 0}, {100, 0});
        f.Piece({}, 0);
        auto style = ReadTks(f.Bytes());
        ASSERT_TRUE(style);
        ASSERT_EQ(style->GetPieceCount(), 2);
        const CTplPiece* p = style->GetPieceAt(0);
        ASSERT_EQ(p->GetItemCount(), 2);
        CTplPieceItem* first = GrainOf(p);
        ASSERT_EQ(first, p->Items()[0]);
        // FindNextItem takes the current item and writes the following one into the same variable,
        // so the search runs on a copy and the first item stays at hand for the checks below.
        CTplPieceItem* next = first;
        ASSERT_EQ(p->FindNextItem(CTplPieceItem::kGrainLine, next), 1);
        EXPECT_EQ(next, p->Items()[1]);
        EXPECT_EQ(p->FindNextItem(CTplPieceItem::kGrainLine, next), 0);
        const auto* g = static_cast<CTplPieceGrainLine*>(first);
        CPoint s;
        CPoint e;
        g->GetBaseEnds(s, e);
        EXPECT_EQ(s, CPoint(10, 20));
        EXPECT_EQ(e, CPoint(10, 900));
        g->GetEnds(2, s, e);
        // Older files hold one pair for every size.
        EXPECT_EQ(s, version >= 121 ? CPoint(-5, -6) : CPoint(10, 20));
        EXPECT_EQ(e, version >= 121 ? CPoint(7, 8000) : CPoint(10, 900));
        // A freshly read item counts as changed until the piece is recomputed.
        EXPECT_EQ(first->IsDirty(-1), 1);
        EXPECT_EQ(style->GetPieceAt(1)->GetItemCount(), 0);
    }
}

TEST_F(TemplatePieceTest, GrainLineDescribesItsBaseEndsAfterWhatTheListHolds) {
    CTksFile f = PieceFile();
    f.Piece({}, 1);
    f.GrainLineItem({10, 20}, {10, 900}, {{{1, 2}, {3, 4}}, {{10, 20}, {10, 900}}, {{-5, -6}, {7, 8000}}});
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    const CTplPieceGrainLine* g = GrainOf(style->GetPieceAt(0));
    ASSERT_TRUE(g);
    CVertexList out;
    // A vertex with a tag of its own, to tell what was in the list before from what the grain line
    // adds. The result is three vertices: this one, then start and end with tag 0.
    out.AddTail(COutlineVertex(7, 7, 99));
    int type = -1;
    EXPECT_EQ(g->GetOutlineVertices(0.5, type, out), 1);
    EXPECT_EQ(type, 1);
    // The base pair, not a size's, and the list is not emptied first.
    std::vector<COutlineVertex> v;
    for (const COutlineVertex& x : out) v.push_back(x);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].tag, 99);
    EXPECT_EQ(CPoint(v[1].x, v[1].y), CPoint(10, 20));
    EXPECT_EQ(CPoint(v[2].x, v[2].y), CPoint(10, 900));
    EXPECT_EQ(v[1].tag, 0);
    EXPECT_EQ(v[2].tag, 0);
}

// The refused record follows a valid grain line in the only piece, so dispatch has to work for one
// item and then stop at the next. The last two message arguments repeat the kind and sub-kind as
// written.
TEST_F(TemplatePieceTest, ItemsWithoutAClassAreRefusedByName) {
    struct Case {
        const char* name;
        int kind;
        int subKind;
        UINT id;
        std::vector<std::string> args;
    } cases[] = {
        {"buttonhole 512", 1024, 512, IDS_TPL_UNKNOWN_ITEM, {"2", "1", "1024", "512"}},
        {"dart 3", 32, 3, IDS_TPL_UNKNOWN_ITEM, {"2", "1", "32", "3"}},
        {"dart 1024", 32, 1024, IDS_TPL_UNKNOWN_ITEM, {"2", "1", "32", "1024"}},
        {"pleat 64", 64, 64, IDS_TPL_UNKNOWN_ITEM, {"2", "1", "64", "64"}},
        {"buttonhole 0", 1024, 0, IDS_TPL_UNKNOWN_ITEM, {"2", "1", "1024", "0"}},
        {"kind 3", 3, 0, IDS_TPL_UNKNOWN_ITEM, {"2", "1", "3", "0"}},
        {"kind 0", 0, 0, IDS_TPL_UNKNOWN_ITEM, {"2", "1", "0", "0"}},
        {"kind 2048", 2048, 0, IDS_TPL_UNKNOWN_ITEM, {"2", "1", "2048", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTksFile f = PieceFile();
        f.Piece({}, 2);
        f.GrainLineItem({0, 0}, {0, 100});
        // Only the head of the item is written, with no body, so the refusal has to come from the
        // kind and sub-kind alone.
        f.ItemHead(c.kind, c.subKind);
        CReadResult result;
        EXPECT_FALSE(ReadTks(f.Bytes(), &result));
        EXPECT_EQ(result.messageId, c.id);
        EXPECT_EQ(result.args, c.args);
    }
}

TEST_F(TemplatePieceTest, CountBombsAreRefusedBeforeAllocating) {
    struct Case {
        const char* name;
        int pieces;
        int items;
        // An id of 0 marks a case that must be read successfully.
        UINT id;
    } cases[] = {
        {"pieces past the bytes", 0x7FFFFFFF, 0, IDS_TPL_DAMAGED},
        {"negative pieces", -1, 0, IDS_TPL_DAMAGED},
        {"items past the bytes", 1, 0x7FFFFFFF, IDS_TPL_DAMAGED},
        // A negative item count reads no items.
        {"negative items", 1, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTksFile f = PieceFile();
        f.Piece({}, c.items);
        // Set after the piece is added, so that the count in the file can disagree with the single
        // record that follows it.
        f.pieceCount = c.pieces;
        CReadResult result;
        auto style = ReadTks(f.Bytes(), &result);
        if (c.id == 0) {
            ASSERT_TRUE(style);
            EXPECT_EQ(style->GetPieceAt(0)->GetItemCount(), 0);
        } else {
            EXPECT_FALSE(style);
            EXPECT_EQ(result.messageId, c.id);
        }
    }
    // Many sizes times many grain lines is charged against the cell limits.
    CTksFile wide = PieceFile(120);
    // A version 120 file stores one pair for each grain line, but memory needs one for each size:
    // 4000 sizes times 30000 items makes 120 million pairs from a small file. The item count fits
    // the bytes present, so only the cell limits can stop this one.
    wide.sizes.assign(4000, {"S", 1});
    wide.base = 0;
    const int items = 30000;
    wide.Piece({}, items);
    for (int i = 0; i < items; ++i) wide.GrainLineItem({0, 0}, {0, 1});
    CReadResult result;
    EXPECT_FALSE(ReadTks(wide.Bytes(), &result));
    // Either limit may be reached first, so both messages are accepted.
    EXPECT_TRUE(result.messageId == IDS_READ_TOO_MANY_CELLS || result.messageId == IDS_READ_CELLS_PER_BYTE)
        << result.messageId;
}

TEST_F(TemplatePieceTest, SizesKeepEveryPerSizeArrayInStep) {
    CTksFile f = PieceFile();
    f.Piece({}, 1);
    f.GrainLineItem({10, 20}, {10, 900}, {{{1, 2}, {3, 4}}, {{10, 20}, {10, 900}}, {{-5, -6}, {7, 8}}});
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    CTplPiece* p = style->GetPieceAt(0);
    CTplPieceGrainLine* g = GrainOf(p);
    ASSERT_TRUE(g);
    // Items are dirty after a read. Without this step sizes 0 and 2 would still be dirty after the
    // insert, and the checks could not tell that only the new slot was marked.
    p->Recompute(-1);
    EXPECT_EQ(g->IsDirty(-1), 0);
    // The style adds the size to its list first, then to its data.
    style->AddSize(1, "X", 4, 1);
    style->InsertSizeData(1);
    EXPECT_EQ(g->GetSizeSlots(), 4);
    EXPECT_EQ(p->GetCacheSlots(), 4);
    EXPECT_EQ(g->IsDirty(1), 1);
    EXPECT_EQ(p->IsBoundsDirty(1), 1);
    EXPECT_EQ(g->IsDirty(0), 0);
    EXPECT_EQ(g->IsDirty(2), 0);
    CPoint s;
    CPoint e;
    // The new size starts from the base size's pair (index 1 before the insert).
    g->GetEnds(1, s, e);
    EXPECT_EQ(s, CPoint(10, 20));
    EXPECT_EQ(e, CPoint(10, 900));
    // The former size 2 has moved up to index 3 and kept its pair.
    g->GetEnds(3, s, e);
    EXPECT_EQ(s, CPoint(-5, -6));
    // What remains is the inserted size at 0, the old base size at 1 and the old size 2 at 2. The
    // dirty flag seen at index 1 before has to move down to 0 with its size, just as the pairs do.
    style->RemoveSize(0);
    EXPECT_EQ(g->GetSizeSlots(), 3);
    EXPECT_EQ(p->GetCacheSlots(), 3);
    EXPECT_EQ(g->IsDirty(0), 1);
    g->GetEnds(2, s, e);
    EXPECT_EQ(s, CPoint(-5, -6));
    // No base pair to copy: the default pair.
    CTplPiece lone(nullptr);
    CTplPieceGrainLine none(&lone);
    none.InsertSize(0);
    none.GetEnds(0, s, e);
    EXPECT_EQ(s, CPoint(0, 0));
    EXPECT_EQ(e, CPoint(0, 1000));
}

TEST_F(TemplatePieceTest, GrainLineBoundsAndTurnedBounds) {
    auto style = ThreeSizes();
    CTplPiece piece(style.get());
    CTplPieceGrainLine g(&piece, 100, 50, 100, 450);
    // A vertical line has bounds one unit wide.
    EXPECT_EQ(g.GetBounds(0), CRect(100, 50, 101, 451));
    // The start lies to the right of the end here, so the bounds have to sort the coordinates: x
    // runs from -20 to 300, whichever end comes first.
    g.SetEndsAt(2, 300, 10, -20, 40);
    EXPECT_EQ(g.GetBounds(2), CRect(-20, 10, 301, 41));
    CPoint s;
    CPoint e;
    g.GetBaseEnds(s, e);
    EXPECT_EQ(s, CPoint(100, 50));  // size 2 is not the base size
    // Size 1 is the base size, so setting its ends changes the base pair too.
    g.SetEndsAt(1, 0, 0, 200, 0);
    g.GetBaseEnds(s, e);
    EXPECT_EQ(e, CPoint(200, 0));
    // A quarter turn about the origin: (200, 0) goes to (0, 200).
    EXPECT_EQ(g.GetRotatedBounds(1, 0, 0, 1.0, 0.0), CRect(0, 0, 1, 201));
    // A size out of range gives a one-unit box at the origin, not the box of the default pair,
    // which would reach down to 1001.
    EXPECT_EQ(g.GetBounds(7), CRect(0, 0, 1, 1));
}

TEST_F(TemplatePieceTest, StoreThenLoadGivesThePieceBack) {
    CTksFile f = PieceFile();
    CTksFile::CPieceHead h;
    // The unused point c goes during the read, so d no longer has the index given here. The anchor
    // must still survive storing and loading as the same element.
    h.anchor = 4;
    f.Piece(h, 1);
    f.GrainLineItem({10, 20}, {10, 900}, {{{1, 2}, {3, 4}}, {{10, 20}, {10, 900}}, {{-5, -6}, {7, 8}}});
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    const CTplPiece* p = style->GetPieceAt(0);
    CMemFile out;
    {
        // The archive buffers its output. The inner scope ends it, and so flushes it, before the
        // bytes are taken from the memory file.
        CArchive ar(&out, CArchive::store);
        EXPECT_EQ(p->Store(ar), 1);
    }
    CMemFile in(out.GetData());
    CArchive ar(&in, CArchive::load);
    // Built on the same style, because the anchor is compared by pointer below and has to resolve
    // to the very same element.
    CTplPiece back(style.get());
    ASSERT_EQ(back.Load(ar), 1);
    EXPECT_EQ(in.GetData().size(), out.GetData().size());
    EXPECT_EQ(back.GetText3(), "F1");
    EXPECT_EQ(back.GetMaterial(), "Cotton");
    EXPECT_EQ(back.GetCutLoss(), 7);
    EXPECT_EQ(back.GetAnchorElement(), p->GetAnchorElement());
    ASSERT_EQ(back.GetItemCount(), 1);
    for (int size = 0; size < 3; ++size) {
        CPoint s1, e1, s2, e2;
        GrainOf(p)->GetEnds(size, s1, e1);
        GrainOf(&back)->GetEnds(size, s2, e2);
        EXPECT_EQ(s1, s2);
        EXPECT_EQ(e1, e2);
    }
    CTplPiece copy(style.get());
    copy.CopyFrom(*p);
    EXPECT_EQ(copy.GetText1(), "Front");
    EXPECT_EQ(copy.GetAnchorElement(), p->GetAnchorElement());
    ASSERT_EQ(copy.GetItemCount(), 1);
    CPoint s, e;
    // Size 2 differs from the base pair, so this shows that the copy took over the pairs of the
    // sizes and not just the base one.
    GrainOf(&copy)->GetEnds(2, s, e);
    EXPECT_EQ(s, CPoint(-5, -6));
}

TEST_F(TemplatePieceTest, AChangedAnchorDirtiesExactlyItsPieces) {
    CTksFile f = PieceFile();
    CTksFile::CPieceHead h;
    h.anchor = 0;
    f.Piece(h, 1);
    f.GrainLineItem({0, 0}, {0, 100});
    h.anchor = 4;
    f.Piece(h, 1);
    f.GrainLineItem({0, 0}, {0, 100});
    auto style = ReadTks(f.Bytes());
    ASSERT_TRUE(style);
    CTplPiece* first = style->GetPieceAt(0);
    CTplPiece* second = style->GetPieceAt(1);
    // Both pieces start clean, so a dirty item afterwards can only come from the change passed on
    // below.
    first->Recompute(-1);
    second->Recompute(-1);
    style->PropagateChange(first->GetAnchorElement(), 1);
    EXPECT_EQ(first->Items()[0]->IsDirty(-1), 1);
    EXPECT_EQ(second->Items()[0]->IsDirty(-1), 0);
    // Removing the anchor point leaves the piece without one.
    CTplElement* anchor = second->GetAnchorElement();
    // Element 2 is the line. A line cannot be an anchor, so the replacement clears the anchor
    // instead of pointing it at the line.
    style->ReplaceReferences(anchor, style->GetElementAt(2));
    EXPECT_EQ(second->GetAnchorElement(), nullptr);
}

TEST_F(TemplatePieceTest, GrainLineHeadsFollowTheGrainDirectionAndLength) {
    struct Case {
        const char* name;
        int direction;
        int length;  // model units at 100 a millimetre
        int fixed;
        // The shaft plus two barbs for each head: one head gives 3 strokes, a head at both ends
        // gives 5, and a double head at both ends gives 9. An unknown direction leaves just the
        // shaft, while a line of no length keeps its barbs, with length zero.
        std::size_t strokes;
        double barb;  // model units
    } cases[] = {
        {"one-way 60 mm", 1, 6000, 0, 3, 1000},
        {"two-way 200 mm", 2, 20000, 0, 5, 2000},
        {"two-way 120 mm", 2, 12000, 0, 5, 2000},
        {"any 60 mm", 0, 6000, 0, 5, 1000},
        {"four-way 60 mm", 3, 6000, 0, 9, 1000},
        {"fixed 100 mm", 2, 10000, 1, 5, 1000},
        {"fixed 300 mm", 2, 30000, 1, 5, 2000},
        {"other direction", 7, 6000, 0, 1, 0},
        {"no length", 2, 0, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto style = ThreeSizes();
        // A global setting, so it is written for each case; otherwise the value of the case before
        // would carry over.
        g_TplSettings.grainLengthFixed = c.fixed;
        CTplPiece piece(style.get());
        piece.SetGrainDirection(c.direction);
        CTplPieceGrainLine g(&piece, 0, 0, 0, c.length);
        std::vector<std::pair<CPoint, CPoint>> strokes;
        g.GetStrokes(1, nullptr, strokes);
        ASSERT_EQ(strokes.size(), c.strokes);
        EXPECT_EQ(strokes[0], std::make_pair(CPoint(0, 0), CPoint(0, c.length)));
        for (std::size_t i = 1; i < strokes.size(); ++i) {
            const double dx = strokes[i].second.x - strokes[i].first.x;
            const double dy = strokes[i].second.y - strokes[i].first.y;
            // The barb ends are rounded to whole units, so the length is only close: (500, 866)
            // measures about 999.98 instead of 1000.
            EXPECT_NEAR(std::hypot(dx, dy), c.barb, 1.5) << i;
        }
    }
}

TEST_F(TemplatePieceTest, GrainLineDrawsItsStrokesInOrderOnEveryDevice) {
    auto style = ThreeSizes();
    CTplPiece piece(style.get());
    piece.SetGrainDirection(1);
    CTplPieceGrainLine g(&piece, 0, 0, 0, 6000);
    // Maps a point by taking off the origin and dividing by the scale. The line's end (0, 6000)
    // becomes ((0 + 100) / 2, 6000 / 2) = (50, 3000), and the barb end (500, 5134) becomes (300,
    // 2567).
    const CViewTransform view(2.0, CPoint(-100, 0));
    CRecordingPlotJob job;
    g.Plot(1, &job, view);
    // One head at the end, 30 degrees either side of the way back: (+-500, -866).
    EXPECT_EQ(job.m_calls, (std::vector<std::string>{"MoveTo 50 0", "LineTo 50 3000", "MoveTo 50 3000",
                                                      "LineTo 300 2567", "MoveTo 50 3000", "LineTo -200 2567"}));
    CRecordingDC dc;
    g.Draw(1, &dc, view);
    // Three strokes, each a move and a line, make six calls.
    EXPECT_EQ(dc.GetCalls().size(), 6u);
    // Four-way: the eight barbs, start then end, each tip before its inner tip.
    piece.SetGrainDirection(3);
    std::vector<std::pair<CPoint, CPoint>> strokes;
    g.GetStrokes(1, nullptr, strokes);
    // The inner tip lies one barb length, 1000 units, along the shaft from the outer one. Each end
    // does one side first, outer then inner, and then the other side, which is why strokes 1 and 3
    // below share a tip but lean opposite ways.
    const std::vector<CPoint> tips{{0, 0}, {0, 1000}, {0, 0}, {0, 1000}, {0, 6000}, {0, 5000}, {0, 6000}, {0, 5000}};
    ASSERT_EQ(strokes.size(), 9u);
    for (std::size_t i = 0; i < tips.size(); ++i) EXPECT_EQ(strokes[i + 1].first, tips[i]) << i;
    EXPECT_EQ(strokes[1].second, CPoint(-500, 866));
    EXPECT_EQ(strokes[3].second, CPoint(500, 866));
    // Only the base size draws, unless every size may.
    job.m_calls.clear();
    g.Plot(0, &job, view);
    EXPECT_TRUE(job.m_calls.empty());
    g_TplSettings.grainBaseSizeOnly = 0;
    g.Plot(0, &job, view);
    EXPECT_FALSE(job.m_calls.empty());
    // The placed plot: turned a quarter about the origin, and the switches.
    job.m_calls.clear();
    const CPlacement quarter(CPoint(0, 0), CPoint(0, 0), 1.0, 0.0);
    g.PlotPlaced(1, &job, CViewTransform(), quarter);
    ASSERT_FALSE(job.m_calls.empty());
    // The turn takes (x, y) to (-y, x), so the end (0, 6000) lands on (-6000, 0). The default view
    // leaves the coordinates as they are.
    EXPECT_EQ(job.m_calls[1], "LineTo -6000 0");
    job.m_calls.clear();
    // The switches build on each other from here: this one stays on while the job gains a cutter,
    // and switching grain lines off afterwards must win even with the cutter present.
    g_TplSettings.plotItemsOnCutterOnly = 1;
    g.PlotPlaced(1, &job, CViewTransform(), quarter);
    EXPECT_TRUE(job.m_calls.empty());
    job.m_bHasCutter = 1;
    g.PlotPlaced(1, &job, CViewTransform(), quarter);
    EXPECT_FALSE(job.m_calls.empty());
    job.m_calls.clear();
    g_TplSettings.plotGrainLine = 0;
    g.PlotPlaced(1, &job, CViewTransform(), quarter);
    EXPECT_TRUE(job.m_calls.empty());
    // Hits on the base pair; an end is a hit at no distance.
    double distance = -1.0;
    EXPECT_TRUE(g.HitTest(0, 6000, 0.0, &distance));
    EXPECT_EQ(distance, 0.0);
    EXPECT_TRUE(g.HitTest(5, 3000, 10.0, &distance));
    EXPECT_NEAR(distance, 5.0, 1e-9);
    // The point is 50 units off the line with a reach of 10, so it misses.
    EXPECT_FALSE(g.HitTest(50, 3000, 10.0, &distance));
}

// Writes the pieces' seeds of the template reader's fuzz target into the folder given to --write-files.
VL_FILE_WRITER_F(TemplatePieceTest, WriteSeedCorpus) {
    for (const int version : {120, 123}) {
        CTksFile f = PieceFile(version);
        CTksFile::CPieceHead h;
        // Anchoring to the invisible point leads the reader through the path that keeps such a
        // point because a piece uses it.
        h.anchor = 3;
        f.Piece(h, 2);
        f.GrainLineItem({10, 20}, {10, 900}, {{{1, 2}, {3, 4}}, {{10, 20}, {10, 900}}, {{-5, -6}, {7, 8}}});
        f.GrainLineItem({0, 0}, {100, 0});
        // A second piece without items, so the seeds also cover an empty item list and the step
        // from one piece to the next.
        f.Piece({}, 0);
        const std::vector<BYTE> bytes = f.Bytes();
        // Binary mode matters: on Windows, text mode would turn each 0x0A byte into two bytes and
        // spoil the record layout.
        std::ofstream out(std::string(dir) + "/pieces-" + std::to_string(version) + ".tks", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}
