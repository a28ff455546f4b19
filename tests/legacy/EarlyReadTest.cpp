// The early-piece block of full design files read into g_EarlyBlock: every
// record field by version, the kind tails, the steps after each piece, and
// damage refused with the block left empty.
#include "EarlyFixtures.h"
#include "OldReaderFixture.h"

#include "legacy/early/EarlyKinds.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

// The tests share one path: records are built by hand, written out as the bytes of a whole design
// file and read back through ReadOld, after which g_EarlyBlock is inspected. That block is global,
// so each read replaces what the previous one left, and piece or curve pointers must be taken
// again after every read. The helpers here are static so that lambdas without captures can call
// them too.
class EarlyReadTest : public CEarlyFixture {
protected:
    // A graded point over the block's three sizes: size i moved by i x grade.
    static std::vector<COldEarlyNodeRecord> Pt(int word, int x, int y, int gx = 0, int gy = 0, std::uint32_t id = 0) {
        // Only the first record carries the word and the id; the two behind it are size copies
        // with id 0. Pt(0, 10000, 10000, 100, 100, 103) gives (10000, 10000) with id 103, then
        // copies at (10100, 10100) and (10200, 10200).
        std::vector<COldEarlyNodeRecord> out;
        for (int i = 0; i < 3; ++i) out.push_back({i == 0 ? word : kOldSizeCopy, x + i * gx, y + i * gy, 0, i == 0 ? id : 0});
        return out;
    }
    // Each inner list is one point's run of records: the point, then its size copies if it has
    // them. Kinds 26 and 28 are given runs of a single record in most tests, so their points have
    // no copies.
    static COldEarlyCurveRecord Curve(int kind, const std::vector<std::vector<COldEarlyNodeRecord>>& points) {
        return EarlyCurveOf(kind, points);
    }
    // The origin stays put while the other corners move by 100 per size, whatever the size
    // argument is. At the third size the default square therefore reaches 10200. The ids 101 to
    // 104 follow the corners in ring order.
    static COldEarlyCurveRecord Square(int size = 10000) {
        return Curve(0, {Pt(0, 0, 0, 0, 0, 101), Pt(0, size, 0, 100, 0, 102), Pt(0, size, size, 100, 100, 103),
                         Pt(0, 0, size, 0, 100, 104)});
    }
    // All but the version and the pieces stays at COldFile's defaults, the three sizes included,
    // which is why Pt makes three records per point. A test that changes the number of sizes must
    // change the runs with it.
    static COldFile File(int version, const std::vector<COldEarlyPieceRecord>& pieces) {
        COldFile f;
        f.version = version;
        SetEarlyPieces(f, pieces);
        return f;
    }
    // Both counts are checked, so a block that kept its sizes after losing its pieces does not
    // pass as empty.
    static bool BlockEmpty() { return g_EarlyBlock.Pieces().count == 0 && g_EarlyBlock.GetSizeCount() == 0; }
    // The index counts the curves the block kept, not the records written: a dropped or repeated
    // record moves the later ones up. It is not checked against the curve count, so the caller has
    // to know the list is long enough.
    static COldEarlyCurve* CurveAt(const COldEarlyPiece& piece, int index) {
        COldEarlyCurve* c = piece.GetFirstCurve();
        for (int i = 0; i < index; ++i) c = c->next;
        return c;
    }
};

TEST_F(EarlyReadTest, ReadsAPieceWithEveryKindTailAtTheNewestVersion) {
    // The fields not set here keep the record's defaults, and the values expected below, such as
    // identifier 31, rotation 0.5 and "Cotton", are those defaults. Changing a default in the
    // fixture changes these expectations.
    COldEarlyPieceRecord p;
    p.arrow = 4;  // outside 0-3: 2
    COldEarlyCurveRecord grain = Curve(1, {Pt(0, 2000, 5000, 0, 50), Pt(0, 8000, 5000, 100, 50)});
    // Kind 14 is a stored form only: the reader turns it into kind 8, keeps its curve word 66 and
    // leaves the style word at 0.
    COldEarlyCurveRecord contour = Curve(14, {Pt(0, 1000, 1000), Pt(0, 3000, 1000), Pt(0, 3000, 3000)});
    contour.curveWord = 66;
    COldEarlyCurveRecord line = Curve(9, {Pt(0, 1000, 8000), Pt(0, 4000, 8000)});
    line.styleWord = 2;
    line.extraWord = 5;
    COldEarlyCurveRecord text;
    text.kind = 11;
    text.x = 500;
    text.y = 600;
    // The explicit length 12 keeps the embedded zero and the seven letters after it; without it
    // the string would end at "Back" before being written. The reader has to stop at the zero
    // itself.
    text.text = std::string("Back\0ignored", 12);
    COldEarlyCurveRecord emptyText;
    emptyText.kind = 11;
    COldEarlyCurveRecord buttons = Curve(3, {Pt(0, 5000, 2000), Pt(0, 5000, 4000)});
    COldEarlyCurveRecord smooth = Curve(26, {{{1, 100, 100, 0, 0}}, {{1, 200, 300, 0, 0}}, {{1, 400, 100, 0, 0}}});
    // The nine values are stored row by row and come back by column: arrays[0] takes 1, 4, 7 and
    // arrays[2] takes 3, 6, 9.
    smooth.tail26 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    smooth.extra26 = COldEarlyNodeRecord{3, 70, 80};
    COldEarlyCurveRecord measure = Curve(28, {{{0, 0, 0}}, {{0, 10000, 0}}});
    p.curves = {Square(), grain, contour, line, text, emptyText, buttons, smooth, measure};
    const COldRead r = ReadOld(File(164, {p}));
    ASSERT_EQ(r.result, 1) << r.read.Message();
    EXPECT_EQ(r.kind, 2);
    ASSERT_EQ(g_EarlyBlock.Pieces().count, 1);
    // The block's version is its own number and does not follow the file's: FieldsByVersion
    // expects the same 122 for files from 150 to 164.
    EXPECT_EQ(g_EarlyBlock.version, 122);
    EXPECT_EQ(g_EarlyBlock.GetUnitsPerMM(), 100);
    EXPECT_EQ(g_EarlyBlock.texts[4], "B5");
    EXPECT_EQ(g_EarlyBlock.GetSizeCount(), 3);
    const COldEarlyPiece& piece = *g_EarlyBlock.GetPieceAt(0);
    EXPECT_EQ(piece.identifier, 31);
    EXPECT_EQ(piece.stateWord, 1);
    EXPECT_FLOAT_EQ(piece.rotation, 0.5f);
    EXPECT_EQ(piece.flipHorizontal, 1);
    EXPECT_EQ(piece.reserved[2], 33);
    EXPECT_EQ(piece.storedInt2, 42);
    EXPECT_EQ(piece.text3, "Cotton");
    EXPECT_EQ(piece.countText, "2");
    EXPECT_EQ(piece.materialText, "Denim");
    EXPECT_EQ(piece.grainArrowStyle, 2);
    EXPECT_DOUBLE_EQ(piece.fourthAttribute, 6.5);
    EXPECT_EQ(piece.fifthAttribute, 7);
    // Zero is a real position here, since a piece without an outline keeps -2147483647 instead.
    EXPECT_EQ(piece.refX, 0);
    EXPECT_EQ(piece.refY, 0);
    // The empty text is dropped; every other curve in file order.
    ASSERT_EQ(piece.GetCurveCount(), 8);
    // Nine records give eight curves. The third, stored as 14, shows up as 8, and the empty text
    // that stood between the text and the buttons is gone, so the buttons are at index 5.
    const int kinds[] = {0, 1, 8, 9, 11, 3, 26, 28};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(CurveAt(piece, i)->GetKind(), kinds[i]) << i;
    EXPECT_EQ(CurveAt(piece, 2)->styleWord, 0);  // stored as 14: no style word
    EXPECT_EQ(CurveAt(piece, 2)->storedValue, 66);
    EXPECT_EQ(CurveAt(piece, 3)->styleWord, 2);
    EXPECT_EQ(CurveAt(piece, 3)->secondStoredValue, 5);
    // The static_cast checks nothing at run time; it relies on the kind at this index having
    // matched in the loop above. The same holds for the three casts that follow.
    const auto* t = static_cast<const COldEarlyCurve11*>(CurveAt(piece, 4));
    EXPECT_EQ(t->text, "Back");
    EXPECT_EQ(t->x, 500);
    EXPECT_EQ(t->font.FaceName(), "Kai");
    // In a Windows LOGFONT a negative height asks for the character height without the internal
    // leading, so the sign matters as much as the 120.
    EXPECT_EQ(t->font.lfHeight, -120);
    const auto* b = static_cast<const COldEarlyCurve3*>(CurveAt(piece, 5));
    EXPECT_EQ(std::vector<int>({b->style, b->tackLength, b->width, b->spareLength, b->eyeRadius, b->innerRadius,
                                b->barLength}),
              std::vector<int>({16, 500, 300, 0, 250, 100, 600}));
    const auto* s = static_cast<const COldEarlyCurve26*>(CurveAt(piece, 6));
    EXPECT_EQ(s->arrays[0], std::vector<int>({1, 4, 7}));
    EXPECT_EQ(s->arrays[2], std::vector<int>({3, 6, 9}));
    ASSERT_TRUE(s->extraNode);
    EXPECT_EQ(s->extraNode->x, 70);
    EXPECT_EQ(s->wordA, 9);
    EXPECT_TRUE(s->HasDisplayList());  // refreshed after the read
    const auto* m = static_cast<const COldEarlyCurve28*>(CurveAt(piece, 7));
    EXPECT_EQ(m->type, 3);
    EXPECT_EQ(m->name, "Hip");
    // The curve's own two points are 10000 apart and have no copies. The extra 100 can only come
    // from the outline, whose second corner moves from 10000 to 10100 at size 1 while the origin
    // stays.
    EXPECT_DOUBLE_EQ(m->Measure(1, piece), 10100);  // between the outline points' size-1 copies
    // Caches are current: the outline's third size is graded.
    auto* outline = static_cast<COldEarlyClosedCurve*>(CurveAt(piece, 0));
    std::vector<CPoint> ring;
    // The last size is index 2, so the corner at 10000 graded by 100 has to appear at 10000 + 2 x
    // 100 = 10200 in both directions.
    outline->GetCachePolyline(g_EarlyBlock.GetLastSize(), ring);
    EXPECT_NE(std::find(ring.begin(), ring.end(), CPoint(10200, 10200)), ring.end());
}

// One and the same record is written at nine versions, and the table tells which of its fields
// survive. Adjacent rows such as 150 and 151, 159 and 160, or 161 and 162 pin the exact version
// where a field starts; across a gap, as from 151 to 154, the row only shows that the change has
// happened by then.
TEST_F(EarlyReadTest, FieldsByVersion) {
    struct {
        int version;
        int styleWord;   // kind 8's, stored 2
        int extraWord;   // kind 9's, stored 5
        // This is reserved[2], the third reserved word, with the record's default of 33; it reads
        // as 0 when the version does not hold it.
        int reserved3;
        int stored1;
        // Up to 161 the text is made from the number 7; from 162 the stored text "7 pairs" is
        // used.
        const char* count;
        // Up to 154 the copy takes over the 0x300 bits of its point, giving 0x300 | 0x40 = 0x340;
        // from 156 on it holds just 0x40.
        int copyWord;    // a notch copy's word after its point 0x301
    } cases[] = {
        {150, 0, 0, 0, 0, "7", 0x340},    {151, 2, 0, 0, 0, "7", 0x340},   {154, 2, 0, 33, 0, "7", 0x340},
        {156, 2, 0, 33, 0, "7", 0x40},    {159, 2, 5, 33, 0, "7", 0x40},   {160, 2, 5, 33, 41, "7", 0x40},
        {161, 2, 5, 33, 41, "7", 0x40},   {162, 2, 5, 33, 41, "7 pairs", 0x40}, {164, 2, 5, 33, 41, "7 pairs", 0x40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        COldEarlyPieceRecord p;
        // The number and the text are both set and differ, so the result shows which of the two
        // the reader used.
        p.count = 7;
        p.countText = "7 pairs";
        COldEarlyCurveRecord contour = Curve(8, {Pt(0, 0, 0), Pt(0, 3000, 0), Pt(0, 3000, 3000)});
        contour.styleWord = 2;
        COldEarlyCurveRecord line = Curve(9, {Pt(0, 0, 5000), Pt(0, 3000, 5000)});
        line.extraWord = 5;
        COldEarlyCurveRecord notches = Curve(18, {Pt(0x301, 10, 10), Pt(0, 20, 20)});
        p.curves = {Square(), contour, line, notches};
        const COldRead r = ReadOld(File(c.version, {p}));
        ASSERT_EQ(r.result, 1) << r.read.Message();
        const COldEarlyPiece& piece = *g_EarlyBlock.GetPieceAt(0);
        EXPECT_EQ(CurveAt(piece, 1)->styleWord, c.styleWord);
        EXPECT_EQ(CurveAt(piece, 2)->secondStoredValue, c.extraWord);
        EXPECT_EQ(piece.reserved[2], c.reserved3);
        EXPECT_EQ(piece.storedInt1, c.stored1);
        EXPECT_EQ(piece.countText, c.count);
        // The head is the point with the word 0x301, and the node after it is its first size copy.
        EXPECT_EQ(CurveAt(piece, 3)->GetHead()->next->kindWord, c.copyWord);
        EXPECT_EQ(g_EarlyBlock.version, 122);
    }
}

TEST_F(EarlyReadTest, OutlineChecksAndRepeatedLines) {
    COldEarlyPieceRecord p;
    // A hole curve whose first code is above 5 goes; the drill holes then stay.
    COldEarlyCurveRecord holes = Curve(2, {Pt(6, 100, 100)});
    COldEarlyCurveRecord drills = Curve(4, {Pt(0, 200, 200)});
    // The first of two repeated lines is the one kept, as the curves are compared in file order.
    // Here every coordinate of the second line differs by 1.
    COldEarlyCurveRecord line = Curve(9, {Pt(0, 0, 5000), Pt(0, 3000, 5000)});
    COldEarlyCurveRecord again = Curve(9, {Pt(0, 1, 5001), Pt(0, 3001, 4999)});  // within 2 units: repeated
    p.curves = {Square(), holes, drills, line, again};
    const COldRead r = ReadOld(File(164, {p}));
    ASSERT_EQ(r.result, 1) << r.read.Message();
    const COldEarlyPiece& piece = *g_EarlyBlock.GetPieceAt(0);
    // Of the five records the outline, the drill holes and the first line are left, so the drills
    // move up to index 1.
    ASSERT_EQ(piece.GetCurveCount(), 3);
    EXPECT_EQ(CurveAt(piece, 1)->GetKind(), 4);
    EXPECT_EQ(CurveAt(piece, 2)->GetKind(), 9);
    // A piece without outline keeps its reference point unset.
    COldEarlyPieceRecord bare;
    bare.curves = {drills};
    // This read replaces the block, so the piece reference taken above must not be used from here
    // on.
    ReadOld(File(164, {bare}));
    // This is one above the lowest 32-bit integer, far from any drawn coordinate, and so can be
    // told from a reference point at 0.
    EXPECT_EQ(g_EarlyBlock.GetPieceAt(0)->refX, -2147483647);
}

TEST_F(EarlyReadTest, DamageIsRefusedAndLeavesTheBlockEmpty) {
    const std::string damaged = "This old design file is damaged or incomplete and cannot be read.";
    // The edit is a plain function pointer, so its lambda cannot capture anything and works only
    // on the file it is given and the static helpers. An empty message stands for the general text
    // in damaged; the other cases name the exact cause.
    struct Case {
        const char* what;
        void (*edit)(COldFile&);
        std::string message;
    };
    const Case cases[] = {
        {"kind 30", [](COldFile& f) {
             COldEarlyPieceRecord p;
             // The bad curve stands behind a good outline, so the refusal comes when the piece
             // already has content. Kind 30 lies just above 29, the highest kind the seeds below
             // use, and the next case tries -1, just below 0.
             p.curves = {Square(), Curve(30, {})};
             SetEarlyPieces(f, {p});
         },
         "This old design file is damaged: early piece 1 holds a curve of the unknown kind 30."},
        {"kind -1", [](COldFile& f) {
             COldEarlyPieceRecord p;
             p.curves = {Curve(-1, {})};
             SetEarlyPieces(f, {p});
         },
         "This old design file is damaged: early piece 1 holds a curve of the unknown kind -1."},
        {"no sizes", [](COldFile& f) {
             // The sizes go before the pieces are set. The piece itself has no curves, so its mere
             // presence without sizes is enough for the refusal.
             f.block.sizes.clear();
             SetEarlyPieces(f, {COldEarlyPieceRecord{}});
         },
         "This old design file is damaged: its early-piece block holds pieces but no sizes."},
        {"units 0", [](COldFile& f) { f.block.unitsPerMM = 0; }, ""},
        {"units -5", [](COldFile& f) { f.block.unitsPerMM = -5; }, ""},
        {"units 10001", [](COldFile& f) { f.block.unitsPerMM = 10001; }, ""},
        {"piece count bomb", [](COldFile& f) {
             SetEarlyPieces(f, {COldEarlyPieceRecord{}});
             // The count is overwritten after SetEarlyPieces has filled the block, otherwise it
             // would be replaced by the true one. The file then claims 2147483647 pieces and holds
             // the bytes of one.
             f.block.pieceCount = 0x7FFFFFFF;
         },
         ""},
        {"curve count bomb", [](COldFile& f) {
             COldEarlyPieceRecord p;
             // The piece claims 2147483647 curves but has none, so the reader must not size or
             // fill a list by this number alone.
             p.curveCount = 0x7FFFFFFF;
             SetEarlyPieces(f, {p});
         },
         ""},
        {"node count bomb", [](COldFile& f) {
             COldEarlyPieceRecord p;
             COldEarlyCurveRecord c = Square();
             // The square really has 4 points x 3 sizes = 12 nodes, against 268435456 claimed.
             c.nodeCount = 0x10000000;
             p.curves = {c};
             SetEarlyPieces(f, {p});
         },
         ""},
        {"sizes times curves", [](COldFile& f) {
             // Here the counts are honest and the file is complete. It is their product that is
             // refused: 20000 sizes x 200 curves = 4000000, above the limit of 2000000. The curves
             // have no nodes, which keeps the file small.
             f.block.sizes.assign(20000, COldEarlySizeRecord{"", 0, 0, 0});
             COldEarlyPieceRecord p;
             p.curves.assign(200, Curve(0, {}));
             SetEarlyPieces(f, {p});
         },
         "This file is damaged: its 20000 sizes times its elements pass 2000000, more than any style holds, and it "
         "cannot be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A block read before stays only until the next read refuses.
        COldEarlyPieceRecord good;
        // A good block is loaded before each case. Without it the block could be empty simply
        // because nothing had ever been read, and the check after the refusal would prove nothing.
        good.curves = {Square()};
        ASSERT_EQ(ReadOld(File(164, {good})).result, 1);
        ASSERT_FALSE(BlockEmpty());
        // The edit starts from a default file, so the cases that change only the units are refused
        // without any piece in the block.
        COldFile f;
        c.edit(f);
        const COldRead r = ReadOld(f);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.read.Message(), c.message.empty() ? damaged : c.message);
        EXPECT_TRUE(BlockEmpty());
        // The style read ahead of the block must not stay behind either: a refusal in the block
        // refuses the whole file.
        EXPECT_EQ(g_OldStyle, nullptr);
    }
}

TEST_F(EarlyReadTest, EveryPrefixIsRefusedWithTheBlockEmpty) {
    COldEarlyPieceRecord p;
    // The curves are chosen for their tails, so that cuts fall inside kind-specific fields and
    // text as well as in the node lists.
    COldEarlyCurveRecord smooth = Curve(26, {{{1, 100, 100, 0, 0}}, {{1, 200, 300, 0, 0}}});
    smooth.tail26 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    smooth.extra26 = COldEarlyNodeRecord{3, 70, 80};
    COldEarlyCurveRecord text;
    text.kind = 11;
    text.text = "T";
    p.curves = {Square(), Curve(3, {Pt(0, 0, 0), Pt(0, 100, 0)}), smooth, text, Curve(28, {{{0, 0, 0}}})};
    const COldFile f = File(164, {p});
    // Write fills in the offsets where the file's records start. The early block is the last of
    // them, so starts.back() is its first byte.
    std::vector<std::size_t> starts;
    const std::vector<BYTE> bytes = f.Write(&starts);
    // The whole file has to read first; only then is each refusal below due to the cut and not to
    // the records.
    ASSERT_EQ(ReadOldBytes(bytes).result, 1);
    // From the block's start (the last record mark) to the end, every prefix.
    for (std::size_t cut = starts.back(); cut < bytes.size(); ++cut) {
        // The first prefix ends just before the block and the last one lacks only the final byte.
        // From the second round on the block is empty beforehand, so what is checked is that no
        // partly read piece stays.
        const COldRead r = ReadOldBytes(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        EXPECT_EQ(r.result, 0) << cut;
        EXPECT_TRUE(BlockEmpty()) << cut;
    }
}

// Unlike a cut, a changed byte may leave a valid file, for example when it lies in a text or a
// coordinate. Both outcomes are accepted, but a refusal needs a message and an empty block, and a
// block that reads must stand up to use.
TEST_F(EarlyReadTest, EveryFlippedByteReadsOrIsRefusedWithTheBlockEmpty) {
    COldEarlyPieceRecord p;
    COldEarlyCurveRecord smooth = Curve(26, {{{1, 100, 100, 0, 0}}, {{1, 200, 300, 0, 0}}});
    smooth.tail26 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    COldEarlyCurveRecord text;
    text.kind = 11;
    text.text = "T";
    COldEarlyCurveRecord line = Curve(9, {Pt(0x3000, 0, 0), Pt(0, 5000, 5000, 100, 100)});
    p.curves = {Square(), Curve(1, {Pt(0, 0, 0), Pt(0, 3000, 0)}), Curve(3, {Pt(0, 0, 0), Pt(0, 100, 0)}), smooth,
                text, line, Curve(28, {{{0, 0, 0}}, {{0, 10000, 0}}})};
    const COldFile f = File(164, {p});
    std::vector<std::size_t> starts;
    const std::vector<BYTE> bytes = f.Write(&starts);
    for (std::size_t at = starts.back(); at < bytes.size(); ++at) {
        std::vector<BYTE> damaged = bytes;
        // All eight bits of a single byte are turned, on a fresh copy, so damage does not add up
        // from round to round.
        damaged[at] ^= 0xFF;
        const COldRead r = ReadOldBytes(damaged);
        if (r.result != 1) {
            EXPECT_TRUE(BlockEmpty()) << at;
            EXPECT_TRUE(r.read.HasMessage()) << at;
            continue;
        }
        // A block that reads answers its questions.
        for (int k = 0; k < g_EarlyBlock.Pieces().count; ++k) {
            COldEarlyPiece& piece = *g_EarlyBlock.GetPieceAt(k);
            // The calls walk the outline, the curves and the size caches of a piece with odd
            // values. Their results are not compared, as a flipped coordinate has no expected area
            // or bounds; the point is that they come back at all.
            piece.ComputeBounds(1);
            piece.RebuildDerivedCurves(1);
            piece.GetArea(g_EarlyBlock.GetFirstSize(), 0);
        }
    }
}

// The old reader's fuzz seeds with early pieces: every kind and tail at 164,
// and the oldest block version's fields at 150.
TEST_F(EarlyReadTest, FuzzSeedsWithEarlyPieces) {
    COldEarlyPieceRecord p;
    COldEarlyCurveRecord smooth = Curve(26, {{{1, 100, 100, 0, 0}}, {{3, 200, 300, 0, 0}}, {{1, 400, 100, 0, 0}}});
    smooth.tail26 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    smooth.extra26 = COldEarlyNodeRecord{3, 70, 80};
    COldEarlyCurveRecord text;
    text.kind = 11;
    text.text = "Front";
    COldEarlyCurveRecord line = Curve(9, {Pt(0x3000, 0, 0), Pt(0, 5000, 5000, 100, 100)});
    COldEarlyCurveRecord holes = Curve(2, {Pt(0x200, 3000, 3000)});
    // These nodes are added by hand because Pt would give each of them two size copies, while they
    // are stored as single records behind the point's own run.
    holes.nodes.push_back({kOldFixedPaired, 200, 0});
    holes.nodes.push_back({kOldFixedPaired, 300, 200});
    COldEarlyCurveRecord notches = Curve(13, {Pt(1, 10000, 5000), Pt(0, 9000, 5000)});
    notches.nodes.push_back({102, 50, 0});
    notches.nodes.push_back({102, 10000, 5000});
    p.curves = {Square(), Curve(1, {Pt(0, 2000, 5000, 0, 50), Pt(0, 8000, 5000, 100, 50)}), holes,
                Curve(3, {Pt(0, 5000, 2000), Pt(0, 5000, 4000)}), Curve(6, {Pt(0, 3000, 0), Pt(5, 3500, 2000), Pt(0, 4000, 0)}),
                Curve(7, {Pt(4, 10000, 2000), Pt(0, 8000, 2000)}), Curve(8, {Pt(0, 1000, 1000), Pt(1, 3000, 1000), Pt(0, 3000, 3000)}),
                line, Curve(10, {Pt(0, 6000, 6000), Pt(kOldValueNode, 300, 0, 20)}), text, notches, smooth,
                Curve(28, {{{0, 0, 0}}, {{0, 10000, 10000}}}), Curve(29, {Pt(0, 1, 1)})};
    // The same records serve both seeds; the version alone decides which fields are written.
    struct {
        const char* name;
        int version;
    } seeds[] = {{"early-block-164", 164}, {"early-block-150", 150}};
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.name);
        // The piece is written twice, so the seed also covers the step from one piece to the next.
        const std::vector<BYTE> bytes = File(seed.version, {p, p}).Write();
        const COldRead r = ReadOldBytes(bytes);
        EXPECT_EQ(r.result, 1) << r.read.Message();
        EXPECT_EQ(g_EarlyBlock.Pieces().count, 2);
        // The seed kept under this name has to equal the bytes just written. A change to the
        // writer, to the records above or to the fixture's defaults shows up here, and the seed
        // must then be brought up to date.
        EXPECT_EQ(StoredOldSeed(VL_FUZZ_SEEDS, seed.name, bytes), bytes);
    }
}

// What the conversion of the oldest files reads of an early block (its
// units, sizes and pieces; a piece's id, texts, shrinkages and attributes;
// each curve's kind, node ring with link words, one ring per size and its own
// fields, and the look-ups between the rings), read back from a two-size
// block and compared field by field with the record written by hand.
TEST_F(EarlyReadTest, WhatTheConversionReadsOfATwoSizeBlock) {
    using XY = std::pair<int, int>;
    // Two sizes: the second grown by g.
    auto pt = [](int word, int x, int y, int gx, int gy, std::uint32_t id) {
        // One copy per point instead of Pt's two, to match the two sizes set on the file further
        // down.
        return std::vector<COldEarlyNodeRecord>{{word, x, y, 0, id}, {kOldSizeCopy, x + gx, y + gy, 0, 0}};
    };
    // Two values of 1000 are packed into the halves of one integer: 1000 x 65536 + 1000 =
    // 65537000.
    const int widths = (1000 << 16) | 1000;
    COldEarlyCurveRecord outline;
    outline.kind = 0;
    for (const auto& run : {pt(0, 0, 0, 0, 0, 101), pt(0, 10000, 0, 100, 0, 102), pt(0, 10000, 10000, 100, 100, 103),
                            pt(0, 0, 10000, 0, 100, 104)}) {
        outline.nodes.insert(outline.nodes.end(), run.begin(), run.end());
        // The parameter node comes after the point and all its size copies. It has no copy of its
        // own, so each outline point takes three records here: point, copy, parameter.
        outline.nodes.push_back({kOldParameterNode, widths, 6, 0, 0});
    }
    COldEarlyCurveRecord contour = Curve(8, {pt(0, 1000, 1000, 0, 0, 201), pt(0, 3000, 1000, 50, 0, 202),
                                             pt(0, 3000, 3000, 50, 50, 203)});
    contour.styleWord = 3;  // the line code
    COldEarlyCurveRecord line = Curve(9, {pt(0, 1000, 8000, 0, 0, 301), pt(0, 4000, 8000, 0, 0, 302)});
    line.extraWord = 1;  // the notch flag
    COldEarlyCurveRecord pleat = Curve(7, {pt(4, 5000, 5000, 0, 0, 401), pt(0, 5500, 5000, 0, 0, 402)});
    COldEarlyCurveRecord text;
    text.kind = 11;
    text.x = 500;
    text.y = 600;
    text.text = "Back";
    COldEarlyCurveRecord buttons = Curve(3, {pt(0, 5000, 2000, 0, 0, 501), pt(0, 5000, 4000, 0, 0, 502)});
    COldEarlyPieceRecord p;
    p.curves = {outline, contour, line, pleat, text, buttons};
    COldFile f = File(164, {p});
    // File leaves the default three sizes in place, so they are replaced here, before the file is
    // written. With three sizes and runs of two records the points and sizes would not match.
    f.block.sizes = {{"S", 0, 0, 1}, {"M", 0, 0, 2}};
    const COldRead r = ReadOld(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    ASSERT_EQ(r.kind, 2);

    struct CNodeSeen {
        int word, x, y;
        std::uint32_t link;
        bool operator==(const CNodeSeen&) const = default;
    };
    struct CCurveSeen {
        int kind;
        std::vector<CNodeSeen> nodes;
        std::vector<std::vector<XY>> rings;  // per size, smooth kinds only
        int lineCode, notchFlag, pleatWord;
        bool operator==(const CCurveSeen&) const = default;
    };
    auto seen = [](const COldEarlyCurve& c) {
        // The style word is taken as the line code and the second stored value as the notch flag.
        // The pleat word stays 0 unless the curve turns out to be of the kind 7 family below.
        CCurveSeen out{c.GetKind(), {}, {}, c.styleWord, c.secondStoredValue, 0};
        const COldCurveNode* n = c.GetHead();
        // The walk goes by the node count, not until a null link, because the nodes form a ring.
        for (int i = 0; i < c.GetNodeCount(); ++i, n = n->next)
            out.nodes.push_back({n->kindWord, n->x, n->y, static_cast<std::uint32_t>(n->pointId)});
        // The class and not the kind number decides whether there are rings. Outline, contour and
        // line have them; for the pleat, the text and the buttons the list stays empty.
        if (const auto* sm = dynamic_cast<const COldEarlySmoothCurve*>(&c))
            for (int k = 0; k < EarlySizeCount(); ++k) {
                std::vector<CPoint> ring;
                sm->GetCachePolyline(EarlySizeAt(k), ring);
                // A ring is added before its points are, so the index stays the size index even if
                // a polyline comes back empty.
                out.rings.push_back({});
                for (const CPoint& q : ring) out.rings.back().emplace_back(q.x, q.y);
            }
        if (const auto* seven = dynamic_cast<const COldEarlyCurve7Base*>(&c)) out.pleatWord = seven->baseFlag;
        return out;
    };
    // This is the expected counterpart of pt: the point keeps its id as link word, and the size
    // copy has 0.
    auto run = [](int word, int x, int y, int gx, int gy, std::uint32_t id) {
        return std::vector<CNodeSeen>{{word, x, y, id}, {kOldSizeCopy, x + gx, y + gy, 0}};
    };
    auto join = [](std::initializer_list<std::vector<CNodeSeen>> runs) {
        std::vector<CNodeSeen> out;
        for (const auto& r : runs) out.insert(out.end(), r.begin(), r.end());
        return out;
    };
    const CNodeSeen param{kOldParameterNode, widths, 6, 0};
    // The outline has 4 x 3 = 12 nodes but only four points per ring, as parameter nodes are kept
    // in the list and add no position. In the second ring each point moves by its own grade: the
    // outline's 10000 becomes 10100 and the contour's 3000 becomes 3050.
    const std::vector<CCurveSeen> want = {
        {0,
         join({run(0, 0, 0, 0, 0, 101), {param}, run(0, 10000, 0, 100, 0, 102), {param},
               run(0, 10000, 10000, 100, 100, 103), {param}, run(0, 0, 10000, 0, 100, 104), {param}}),
         {{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, {{0, 0}, {10100, 0}, {10100, 10100}, {0, 10100}}},
         0, 0, 0},
        {8, join({run(0, 1000, 1000, 0, 0, 201), run(0, 3000, 1000, 50, 0, 202), run(0, 3000, 3000, 50, 50, 203)}),
         {{{1000, 1000}, {3000, 1000}, {3000, 3000}}, {{1000, 1000}, {3050, 1000}, {3050, 3050}}},
         3, 0, 0},
        {9, join({run(0, 1000, 8000, 0, 0, 301), run(0, 4000, 8000, 0, 0, 302)}),
         {{{1000, 8000}, {4000, 8000}}, {{1000, 8000}, {4000, 8000}}},
         0, 1, 0},
        {7, join({run(4, 5000, 5000, 0, 0, 401), run(0, 5500, 5000, 0, 0, 402)}), {}, 0, 0, 1},
        {11, {}, {}, 0, 0, 0},
        {3, join({run(0, 5000, 2000, 0, 0, 501), run(0, 5000, 4000, 0, 0, 502)}), {}, 0, 0, 0},
    };

    EXPECT_EQ(g_EarlyBlock.GetUnitsPerMM(), 100);
    ASSERT_EQ(g_EarlyBlock.GetSizeCount(), 2);
    EXPECT_EQ(g_EarlyBlock.GetFirstSize()->name, "S");
    EXPECT_EQ(g_EarlyBlock.GetFirstSize()->next->name, "M");
    ASSERT_EQ(g_EarlyBlock.Pieces().count, 1);
    const COldEarlyPiece& piece = *g_EarlyBlock.Pieces().head;
    EXPECT_EQ(piece.identifier, 31);
    EXPECT_EQ((std::vector<std::string>{piece.text1, piece.text2, piece.text3, piece.countText, piece.materialText}),
              (std::vector<std::string>{"Front", "Left", "Cotton", "2", "Denim"}));
    EXPECT_DOUBLE_EQ(piece.shrinkage1, 1.5);
    EXPECT_DOUBLE_EQ(piece.shrinkage2, 2.5);
    // The attributes have different types, so all are turned into double to compare them as one
    // list. The arrow style is the record's default 1 here, which lies within 0-3 and is kept as
    // it is.
    EXPECT_EQ((std::vector<double>{double(piece.firstAttribute), double(piece.grainArrowStyle),
                                   double(piece.secondAttribute), double(piece.thirdAttribute), piece.fourthAttribute,
                                   double(piece.fifthAttribute)}),
              (std::vector<double>{3, 1, 4, 5, 6.5, 7}));
    std::vector<CCurveSeen> got;
    const COldEarlyCurve* c = piece.GetFirstCurve();
    for (int i = 0; i < piece.GetCurveCount(); ++i, c = c->next) got.push_back(seen(*c));
    // The count must match before the loop, which indexes both lists by the length of want.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_TRUE(got[i].nodes == want[i].nodes) << "nodes of curve " << i;
        EXPECT_EQ(got[i].rings, want[i].rings) << i;
        EXPECT_EQ(std::vector<int>({got[i].lineCode, got[i].notchFlag, got[i].pleatWord}),
                  std::vector<int>({want[i].lineCode, want[i].notchFlag, want[i].pleatWord}))
            << i;
    }
    // The text's own fields and the buttonhole's shape code and lengths.
    const auto* t = static_cast<const COldEarlyCurve11*>(piece.GetFirstCurve()->next->next->next->next);
    EXPECT_EQ(std::make_tuple(t->x, t->y, t->text, t->font.FaceName(), int(t->font.lfHeight)),
              std::make_tuple(500, 600, std::string("Back"), std::string("Kai"), -120));
    const auto* b = static_cast<const COldEarlyCurve3*>(t->next);
    EXPECT_EQ(std::vector<int>({b->style, b->tackLength, b->width, b->spareLength, b->eyeRadius, b->innerRadius,
                                b->barLength}),
              std::vector<int>({16, 500, 300, 0, 250, 100, 600}));
    // The look-ups: a size ring's node at a position, the main node it maps
    // to, the points on either side.
    auto* o = static_cast<COldEarlyClosedCurve*>(piece.GetFirstCurve());
    const COldEarlySize* m = EarlySizeAt(1);
    // The position is the third corner at size M: 10000 + 100 in both directions.
    COldCurveNode* ringNode = o->FindCacheNodeAt(m, 10100, 10100);
    ASSERT_NE(ringNode, nullptr);
    // The corner's ungraded position belongs to size S, so the look-up in M's ring must not find
    // it.
    EXPECT_EQ(o->FindCacheNodeAt(m, 10000, 10000), nullptr);
    COldCurveNode* mapped = o->PointOfCacheNode(m, ringNode);
    ASSERT_NE(mapped, nullptr);
    // The node found is the corner's size copy in the main ring, not the corner itself, which
    // would be at (10000, 10000).
    EXPECT_EQ(std::make_tuple(mapped->kindWord, mapped->x, mapped->y), std::make_tuple(int(kOldSizeCopy), 10100, 10100));
    // With two sizes the copy follows its point directly, so one step back gives the corner with
    // id 103. With three sizes that would hold only for the first copy.
    COldCurveNode* third = mapped->previous;
    // The step to the neighbour passes over the size copy and the parameter node in between and
    // lands on the next real point; the step back does the same.
    EXPECT_EQ(o->NextPoint(third)->pointId, 104);
    EXPECT_EQ(o->PrevPoint(third)->pointId, 102);
}

// A version-164 block whose piece carries a V-dart, a line, a T-marked
// segment and a notch inside a seam allowance: its rebuild after the read
// (as the old reader's fuzz target runs it; this is its seed) makes the cut
// line with every kind of mark.
TEST_F(EarlyReadTest, ASeedWithCutLineMarks) {
    COldEarlyCurveRecord outline;
    outline.kind = 0;
    const int widths = (1000 << 16) | 1000;
    // The dart's ends are outline points, as the read's dart check wants them.
    for (const auto& run : {Pt(0, 0, 0, 0, 0, 101), Pt(0, 4000, 0, 40, 0, 105), Pt(0, 6000, 0, 60, 0, 106),
                            Pt(0, 10000, 0, 100, 0, 102), Pt(0, 10000, 10000, 100, 100, 103),
                            Pt(0, 0, 10000, 0, 100, 104)}) {
        // The bottom edge grows by 100 per size over a length of 10000, so the added points at
        // 4000 and 6000 are graded in proportion, by 40 and 60.
        outline.nodes.insert(outline.nodes.end(), run.begin(), run.end());
        outline.nodes.push_back({kOldParameterNode, widths, 6, 0, 0});
    }
    COldEarlyCurveRecord dart = Curve(6, {Pt(0, 4000, 0), Pt(5, 5000, 3000), Pt(0, 6000, 0)});
    dart.nodes.push_back({kOldParameterNode, 0, 0x300, 0, 0});
    // The line starts on the outline's right edge and is graded by 100 there, so its start stays
    // on the edge at every size.
    COldEarlyCurveRecord line = Curve(5, {Pt(0, 10000, 5000, 100, 0), Pt(0, 8000, 5000)});
    COldEarlyCurveRecord marks = Curve(7, {Pt(0, 3000, 500), Pt(0, 3000, 9500)});
    COldEarlyCurveRecord notches = Curve(13, {Pt(0, 7000, 0), Pt(2, 7000, 500)});
    notches.nodes.push_back({103, 7, 8, 0, 0});
    // The word holds two numbers: 104 in the low byte and 1 in the byte above, 360 together.
    notches.nodes.push_back({104 | (1 << 8), 0, 0, 0, 0});
    COldEarlyPieceRecord p;
    p.curves = {outline, dart, line, marks, notches};
    const std::vector<BYTE> bytes = File(164, {p}).Write();
    const COldRead r = ReadOldBytes(bytes);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    COldEarlyPiece& piece = *g_EarlyBlock.GetPieceAt(0);
    // The derived curves are looked up only after this call has succeeded.
    ASSERT_EQ(piece.RebuildDerivedCurves(1), 1);
    // The records above hold only the kinds 0, 5, 6, 7 and 13, so a curve of one of these kinds
    // must have been derived from them.
    for (int kind : {12, 17, 18, 19, 20}) {
        COldEarlyCurve* c = nullptr;
        EXPECT_TRUE(piece.FindCurve(kind, &c)) << kind;
    }
    EXPECT_EQ(StoredOldSeed(VL_FUZZ_SEEDS, "early-cut-marks-164", bytes), bytes);
    // Its kinds that the open converts alone (outline, grain line, a line from
    // the outline, a text): the seed of an early file that opens.
    COldEarlyCurveRecord grain = Curve(1, {Pt(0, 2000, 5000, 0, 50), Pt(0, 8000, 5000, 100, 50)});
    COldEarlyCurveRecord text;
    text.kind = 11;
    text.x = 3000;
    text.y = 7000;
    text.text = "Front";
    COldEarlyPieceRecord plain;
    plain.curves = {outline, grain, line, text};
    const std::vector<BYTE> opens = File(164, {plain}).Write();
    // This second read replaces the block, and the piece and curves of the first file are no
    // longer to be used.
    const COldRead read = ReadOldBytes(opens);
    ASSERT_EQ(read.result, 1) << read.read.Message();
    EXPECT_EQ(g_EarlyBlock.Pieces().count, 1);
    EXPECT_EQ(StoredOldSeed(VL_FUZZ_SEEDS, "early-opens-164", opens), opens);
}

}  // namespace

namespace {

// The style is newly made and empty, so what is written comes from g_EarlyBlock as the last read
// left it. A test must therefore read a file first.
std::vector<BYTE> StoredBlock() {
    CMemFile out;
    {
        // The archive lives in its own scope: its destructor flushes the buffered bytes into the
        // memory file, which has to happen before Detach takes them.
        CArchive ar(&out, CArchive::store);
        COldStyle style;
        EXPECT_EQ(style.StoreEarlyBlock(ar), 1);
    }
    return out.Detach();
}

// The block stored from what was read is the writer's block, byte for byte,
// behind 0xAAAAAAAA at 163 (the form it writes), and reads back to itself.
TEST_F(EarlyReadTest, StoredBlockIsTheWrittenBlockAndReadsBack) {
    COldEarlyPieceRecord p;
    p.curves = {Square()};
    COldEarlyCurveRecord line = Curve(9, {Pt(0, 1000, 8000, 0, 0, 201), Pt(0, 4000, 8000, 0, 0, 202)});
    line.styleWord = 3;
    line.extraWord = 5;
    line.curveWord = 1;
    COldEarlyCurveRecord text;
    text.kind = 11;
    text.text = "Back";
    COldEarlyCurveRecord buttons = Curve(3, {Pt(0, 5000, 2000, 0, 0, 301), Pt(0, 5000, 4000, 0, 0, 302)});
    // Every point with its id: the reader gives points without one a new id.
    COldEarlyCurveRecord smooth =
        Curve(26, {{{1, 100, 100, 0, 401}}, {{1, 200, 300, 0, 402}}, {{1, 400, 100, 0, 403}}});
    smooth.tail26 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    smooth.extra26 = COldEarlyNodeRecord{3, 70, 80};
    p.curves.insert(p.curves.end(),
                    {line, text, buttons, smooth, Curve(28, {{{0, 0, 0, 0, 501}}, {{0, 10000, 0, 0, 502}}})});
    // The second piece differs in its id and in one additional contour that storing leaves out.
    // Apart from the id it should thus be stored exactly like the first.
    COldEarlyPieceRecord second = p;
    second.id = 32;
    second.curves.push_back(Curve(8, {Pt(0, 1, 1), Pt(0, 9, 9)}));  // two points: not stored
    auto fileOf = [](const std::vector<COldEarlyPieceRecord>& pieces) {
        COldFile f;
        f.magic = 0xAAAAAAAA;  // before the pieces: their nodes carry the extra value
        f.version = 163;
        SetEarlyPieces(f, pieces);
        return f;
    };
    const COldFile f = fileOf({p, second});
    std::vector<std::size_t> starts;
    const std::vector<BYTE> bytes = f.Write(&starts);
    ASSERT_EQ(ReadOldBytes(bytes).result, 1);
    const std::vector<BYTE> stored = StoredBlock();
    // The expected file holds p twice, so its second piece has id 31 and no two-point contour.
    const COldFile expected = fileOf({p, p});
    const std::vector<BYTE> expectedBytes = expected.Write(&starts);
    const std::vector<BYTE> block(expectedBytes.begin() + static_cast<long>(starts.back()), expectedBytes.end());
    // The second piece's id aside, the same bytes.
    ASSERT_EQ(stored.size(), block.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) differ += stored[i] != block[i];
    // The ids 31 and 32 differ only in their lowest byte, 0x1F against 0x20. With equal sizes, one
    // differing byte means that the contour is gone and all else is the same.
    EXPECT_EQ(differ, 1u);  // the id 31 written as 32 in the second piece
    // Behind the same head, the stored block reads back and stores the same.
    std::vector<BYTE> again(bytes.begin(), bytes.begin() + static_cast<long>(starts.back()));
    // The offsets were filled in again by the expected file's Write, yet they fit the first file
    // too: the two differ only inside the block, so the head before it has the same length.
    again.insert(again.end(), stored.begin(), stored.end());
    ASSERT_EQ(ReadOldBytes(again).result, 1);
    EXPECT_EQ(g_EarlyBlock.Pieces().count, 2);
    // Storing what was read from a stored block must change nothing further, the dropped contour
    // and the ids included.
    EXPECT_TRUE(StoredBlock() == stored);
}

}  // namespace
