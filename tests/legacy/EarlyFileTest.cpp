// Early files (0x55555555 and 0xAAAAAAAA below version 150) read into
// g_EarlyBlock and upgraded into the container: every version gate of the
// early form, the steps after each piece, the outline attachment, the
// grain-line holes, the upgrade's texts, sizes, pieces and id links, and
// damage refused with the block left empty.
#include "EarlyFixtures.h"
#include "OldReaderFixture.h"

#include "legacy/early/EarlyCurveHelpers.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/pieces/OldPiece.h"

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kOne = 0x55555555;    // one node per point
constexpr std::uint32_t kExtra = 0xAAAAAAAA;  // every size's node, an extra value from 107

class EarlyFileTest : public CEarlyFixture {
protected:
    // A point: one node in files of one node per point, else the block's
    // three sizes (list order M, S, L) with size i moved by i x grade.
    static std::vector<COldEarlyNodeRecord> Pt(std::uint32_t magic, int word, int x, int y, int gx = 0, int gy = 0) {
        if (magic == kOne) return {{word, x, y, 0, 0}};
        std::vector<COldEarlyNodeRecord> out;
        for (int i = 0; i < 3; ++i) out.push_back({i == 0 ? word : kOldSizeCopy, x + i * gx, y + i * gy, 0, 0});
        return out;
    }
    static COldEarlyCurveRecord Curve(int kind, const std::vector<std::vector<COldEarlyNodeRecord>>& points) {
        return EarlyCurveOf(kind, points);
    }
    // A 100 mm square at 10 units per millimetre, graded outward.
    static COldEarlyCurveRecord Square(std::uint32_t magic, int size = 1000) {
        return Curve(0, {Pt(magic, 0, 0, 0), Pt(magic, 0, size, 0, 10, 0), Pt(magic, 0, size, size, 10, 10),
                         Pt(magic, 0, 0, size, 0, 10)});
    }
    // The grain line; files up to 120 of 0xAAAAAAAA store it without copies.
    static COldEarlyCurveRecord Grain(std::uint32_t magic, int version) {
        if (magic == kExtra && version <= 120) return Curve(1, {{{0, 200, 500}}, {{0, 800, 500}}});
        return Curve(1, {Pt(magic, 0, 200, 500), Pt(magic, 0, 800, 500)});
    }
    static COldEarlyPieceRecord Piece(std::uint32_t magic, int version) {
        COldEarlyPieceRecord p;
        p.count = 7;
        p.curves = {Square(magic), Grain(magic, version)};
        return p;
    }
    static COldEarlyFileRecord File(std::uint32_t magic, int version, std::vector<COldEarlyPieceRecord> pieces) {
        COldEarlyFileRecord f;
        f.magic = magic;
        f.version = version;
        f.pieces = std::move(pieces);
        return f;
    }
    static COldRead Read(const COldEarlyFileRecord& f) { return ReadOldBytes(f.Write()); }
    static bool BlockEmpty() { return g_EarlyBlock.Pieces().count == 0 && g_EarlyBlock.GetSizeCount() == 0; }
    static COldEarlyCurve* Find(const COldEarlyPiece& piece, int kind) {
        COldEarlyCurve* c = nullptr;
        return piece.FindCurve(kind, &c) ? c : nullptr;
    }
    static std::vector<int> Words(const COldEarlyCurve& c) {
        std::vector<int> out;
        const COldCurveNode* p = c.GetHead();
        for (int i = 0; i < c.GetNodeCount(); ++i, p = p->next) out.push_back(p->kindWord);
        return out;
    }
};

TEST_F(EarlyFileTest, ReadsEveryVersionOfBothMagicsAndUpgradesThePiece) {
    struct Row {
        std::uint32_t magic;
        int version;
        int marker = 0;
        int legacy = 90;
    } rows[] = {
        {kOne, 104},   {kOne, 106},   {kOne, 107},   {kOne, 108, 0, 100}, {kOne, 111},   {kOne, 112},
        {kOne, 115},   {kOne, 116},   {kOne, 117},   {kOne, 118},         {kOne, 120},   {kOne, 121},
        {kOne, 149},   {kExtra, 104}, {kExtra, 106}, {kExtra, 107},       {kExtra, 108}, {kExtra, 111, 0, 100},
        {kExtra, 112}, {kExtra, 115}, {kExtra, 116}, {kExtra, 117},       {kExtra, 117, 1175},
        {kExtra, 118}, {kExtra, 120}, {kExtra, 121}, {kExtra, 149},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.magic << std::dec << " v" << row.version << " marker "
                                        << row.marker << " legacy " << row.legacy);
        COldEarlyFileRecord f = File(row.magic, row.version, {Piece(row.magic, row.version)});
        f.marker = row.marker;
        f.legacyLength = row.legacy;
        const std::vector<BYTE> bytes = f.Write();
        const COldRead r = ReadOldBytes(bytes);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        EXPECT_EQ(r.kind, 0);
        EXPECT_EQ(r.consumed, static_cast<long long>(bytes.size()));
        EXPECT_EQ(r.style->GetVersion(), 162);
        EXPECT_EQ(g_EarlyBlock.version, 122);
        // The block and the style: units as the scale, texts, sizes by grade.
        EXPECT_EQ(g_EarlyBlock.GetUnitsPerMM(), 10);
        EXPECT_EQ(r.style->GetScale(), 10);
        EXPECT_EQ(r.style->GetMode(), 0);
        EXPECT_EQ(r.style->GetText1(), "E-Order");
        EXPECT_EQ(r.style->GetText4(), "E-Note");
        EXPECT_EQ(r.style->GetText5(), row.version >= 116 ? "E-pic.bmp" : "");
        ASSERT_EQ(r.style->GetSizeCount(), 3);
        EXPECT_EQ(r.style->GetSizeAt(0)->GetName(), "S");
        EXPECT_EQ(r.style->GetSizeAt(1)->GetName(), "M");
        EXPECT_EQ(r.style->GetSizeAt(2)->GetName(), "L");
        EXPECT_EQ(r.style->GetBaseSizeIndex(), 1);
        // The early piece, normalised: every point with its three nodes.
        ASSERT_EQ(g_EarlyBlock.Pieces().count, 1);
        const COldEarlyPiece& early = *g_EarlyBlock.GetPieceAt(0);
        EXPECT_EQ(early.countText, "7");
        EXPECT_EQ(early.upgradedFlag, 1);
        EXPECT_EQ(early.changedFlag, 0);
        const COldEarlyCurve* outline = Find(early, 0);
        ASSERT_TRUE(outline);
        EXPECT_EQ(outline->GetPointCount(), 4);
        EXPECT_EQ(early.refX, outline->GetHead()->x);
        const COldEarlyCurve* grain = Find(early, 1);
        ASSERT_TRUE(grain);
        EXPECT_EQ(grain->GetNodeCount(), 6);
        // The grain line's hole: its middle, kind word 0x800, two copies, two fixed nodes.
        const COldEarlyCurve* holes = Find(early, 2);
        ASSERT_TRUE(holes);
        EXPECT_EQ(Words(*holes), (std::vector<int>{0x800, 64, 64, 103, 103}));
        EXPECT_EQ(holes->GetHead()->x, 500);
        EXPECT_EQ(holes->GetHead()->y, 500);
        EXPECT_EQ(holes->GetHead()->previous->x, 200);
        EXPECT_EQ(holes->GetHead()->previous->y, 200);
        // The old-format piece the early piece names.
        ASSERT_EQ(r.style->GetPieceCount(), 1);
        COldPiece* found = nullptr;
        ASSERT_TRUE(r.style->FindPieceById(early.identifier, found));
        EXPECT_EQ(found->GetText1(), "Front");
        EXPECT_EQ(found->GetCountText(), "7");
        EXPECT_EQ(found->GetMaterials(), "Denim");
        EXPECT_EQ(found->GetAttr5(), 6.5);
    }
}

// The curves the upgrade makes of an early piece's runs know their natural
// ends: the first control point, and the last one of an open run; each is
// then the whole curve.
TEST_F(EarlyFileTest, UpgradedCurvesEndAtTheirFirstAndLastControlPoints) {
    for (const std::uint32_t magic : {kOne, kExtra}) {
        SCOPED_TRACE(testing::Message() << std::hex << magic);
        const COldRead r = Read(File(magic, 121, {Piece(magic, 121)}));
        ASSERT_EQ(r.result, 1) << r.read.Message();
        int curves = 0;
        for (POSITION pos = r.style->GetFirstElementPosition(); pos;) {
            const COldElement* e = r.style->GetNextElement(pos);
            if (e->GetKind() != COldElement::kCurve) continue;
            const auto* curve = static_cast<const COldCurve*>(e);
            COldElementList control;
            curve->GetControlPoints(control);
            if (control.IsEmpty()) continue;
            ++curves;
            COldElement* first = nullptr;
            COldElement* last = nullptr;
            curve->GetEndPoints(first, last);
            EXPECT_EQ(first, control.GetHead());
            EXPECT_EQ(last, curve->IsClosed() ? control.GetHead() : control.GetTail());
            EXPECT_EQ(curve->IsWholeCurve(), 1);
        }
        EXPECT_GT(curves, 1);
        g_EarlyBlock.Reset();
    }
}

// Pieces read in one file, whatever ids they arrive with, are each linked to
// a container piece of their own: the early pieces' ids differ, and each
// names the piece made from it (in both first words).
TEST_F(EarlyFileTest, EveryPieceOfAFileIsLinkedToItsOwnPiece) {
    for (std::uint32_t magic : {kOne, kExtra}) {
        SCOPED_TRACE(testing::Message() << std::hex << magic);
        std::vector<COldEarlyPieceRecord> pieces;
        for (int i = 0; i < 5; ++i) {
            pieces.push_back(Piece(magic, 121));
            pieces.back().texts[0] = "P" + std::to_string(i);
        }
        const COldRead r = Read(File(magic, 121, pieces));
        ASSERT_EQ(r.result, 1) << r.read.Message();
        ASSERT_EQ(r.style->GetPieceCount(), 5);
        std::set<int> ids;
        const COldEarlyPiece* early = g_EarlyBlock.Pieces().head;
        for (int i = 0; i < 5 && early; ++i, early = early->next) {
            ids.insert(early->identifier);
            COldPiece* found = nullptr;
            ASSERT_TRUE(r.style->FindPieceById(early->identifier, found)) << i;
            EXPECT_EQ(found->GetText1(), "P" + std::to_string(i));
            EXPECT_EQ(found->GetId(), early->identifier);
        }
        EXPECT_EQ(ids.size(), 5u);
        g_EarlyBlock.Reset();
    }
}

// The open converts an early file piece by piece; each converted piece's
// container piece goes with the elements its upgrade made (its outline's
// runs and points, its grain line's), and the pieces still to convert keep
// all of theirs: the container ends empty without a purge.
TEST_F(EarlyFileTest, AConvertedPieceGoesWithTheElementsItsUpgradeMade) {
    for (std::uint32_t magic : {kOne, kExtra}) {
        SCOPED_TRACE(testing::Message() << std::hex << magic);
        const COldRead r = Read(File(magic, 121, {Piece(magic, 121), Piece(magic, 121), Piece(magic, 121)}));
        ASSERT_EQ(r.result, 1) << r.read.Message();
        ASSERT_EQ(r.style->GetPieceCount(), 3);
        const int all = r.style->GetElementCount();
        std::vector<int> left;
        for (int i = 0; i < 3; ++i) {
            r.style->DeleteConvertedEarlyPiece(r.style->GetFirstPiecePosition());
            left.push_back(r.style->GetElementCount());
            // The others' elements still answer.
            if (i < 2) {
                EXPECT_FALSE(r.style->GetBounds(r.style->GetBaseSizeIndex()).IsRectEmpty());
            }
        }
        // Three alike pieces, a third each.
        EXPECT_EQ(all % 3, 0);
        EXPECT_EQ(left, (std::vector<int>{all * 2 / 3, all / 3, 0}));
        EXPECT_EQ(r.style->GetPieceCount(), 0);
        g_EarlyBlock.Reset();
    }
}

TEST_F(EarlyFileTest, VersionGatesOfTheCurveRecords) {
    struct Case {
        const char* what;
        std::uint32_t magic;
        int version;
        std::vector<COldEarlyCurveRecord> extra;
        std::function<void(const COldEarlyPiece&)> check;
    };
    COldEarlyCurveRecord contour = Curve(8, {Pt(kOne, 0, 100, 100), Pt(kOne, 0, 300, 100), Pt(kOne, 0, 300, 300)});
    contour.styleWord = 2;
    COldEarlyCurveRecord text;
    text.kind = 11;
    text.text = "Back";
    COldEarlyCurveRecord emptyText;
    emptyText.kind = 11;
    const Case cases[] = {
        {"style word 2 of 0x55555555 at 115 is 3", kOne, 115, {contour},
         [](const COldEarlyPiece& p) { EXPECT_EQ(Find(p, 8)->styleWord, 3); }},
        {"no style word of 0x55555555 at 114", kOne, 114, {contour},
         [](const COldEarlyPiece& p) { EXPECT_EQ(Find(p, 8)->styleWord, 0); }},
        {"a contour of two points and a line of one go, a text stays, an empty text goes", kOne, 121,
         {Curve(8, {Pt(kOne, 0, 1, 1), Pt(kOne, 0, 5, 5)}), Curve(9, {Pt(kOne, 0, 1, 1)}), text, emptyText},
         [](const COldEarlyPiece& p) {
             EXPECT_FALSE(Find(p, 8));
             EXPECT_FALSE(Find(p, 9));
             ASSERT_TRUE(Find(p, 11));
             EXPECT_EQ(static_cast<const COldEarlyCurve11*>(Find(p, 11))->text, "Back");
             EXPECT_EQ(p.GetCurveCount(), 4);  // outline, grain line, text, grain-line hole
         }},
        {"a contour stored as 14 of two points and a line stored as 15 of one go as 8 and 9 do", kOne, 121,
         {Curve(14, {Pt(kOne, 0, 1, 1), Pt(kOne, 0, 5, 5)}), Curve(15, {Pt(kOne, 0, 1, 1)}),
          Curve(14, {Pt(kOne, 0, 100, 100), Pt(kOne, 0, 300, 100), Pt(kOne, 0, 300, 300)})},
         [](const COldEarlyPiece& p) {
             ASSERT_TRUE(Find(p, 8));
             EXPECT_EQ(Find(p, 8)->GetPointCount(), 3);
             EXPECT_FALSE(Find(p, 9));
             EXPECT_EQ(p.GetCurveCount(), 4);  // outline, grain line, the three-point contour, grain-line hole
         }},
        {"at 111 a node 103 goes and a hole takes its radius and size nodes", kExtra, 111,
         {Curve(4, {Pt(kExtra, 0, 400, 400), {{103, 9, 9}}, Pt(kExtra, 0, 600, 600)})},
         [](const COldEarlyPiece& p) {
             EXPECT_EQ(Words(*Find(p, 4)), (std::vector<int>{0, 64, 64, 103, 103, 0, 64, 64, 103, 103}));
             EXPECT_EQ(Find(p, 4)->GetHead()->next->next->next->x, 50);  // 5 mm at 10 units
         }},
        {"one node a hole at 111 in files of one node per point", kOne, 111,
         {Curve(4, {Pt(kOne, 0, 400, 400), Pt(kOne, 0, 600, 600)})},
         [](const COldEarlyPiece& p) {
             EXPECT_EQ(Words(*Find(p, 4)), (std::vector<int>{0, 64, 64, 103, 103, 0, 64, 64, 103, 103}));
         }},
        {"a grain line without nodes gets no hole", kExtra, 121, {},
         [](const COldEarlyPiece& p) { EXPECT_FALSE(Find(p, 2)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COldEarlyPieceRecord piece = Piece(c.magic, c.version);
        if (std::string(c.what).find("without nodes") != std::string::npos) piece.curves[1].nodes.clear();
        piece.curves.insert(piece.curves.end(), c.extra.begin(), c.extra.end());
        const COldRead r = Read(File(c.magic, c.version, {piece}));
        ASSERT_EQ(r.result, 1) << r.read.Message();
        ASSERT_EQ(g_EarlyBlock.Pieces().count, 1);
        c.check(*g_EarlyBlock.GetPieceAt(0));
    }
}

TEST_F(EarlyFileTest, WhatHangsOnTheOutlineIsTiedToIt) {
    COldEarlyPieceRecord p = Piece(kOne, 121);
    // Two drill-hole curves, a V-dart whose ends lie on an outline point and
    // 1 mm off the top edge, a kind-7 point 1 mm inside the right edge, a
    // piece without outline.
    p.curves.push_back(Curve(2, {Pt(kOne, 0, 300, 300), {{103, 50, 0}}, {{103, 50, 50}}}));
    p.curves.push_back(Curve(2, {Pt(kOne, 0, 700, 700), {{103, 50, 0}}, {{103, 50, 50}}}));
    p.curves.push_back(Curve(6, {Pt(kOne, 0, 1000, 0), Pt(kOne, 0, 900, 300), Pt(kOne, 0, 600, 10)}));
    p.curves.push_back(Curve(7, {Pt(kOne, 0, 990, 500), Pt(kOne, 0, 500, 500)}));
    // Two notch curves: A near the bottom edge, its reference node D off the
    // outline (to A's hit point) and on an outline point (kept).
    p.curves.push_back(Curve(13, {Pt(kOne, 1, 0, 505), Pt(kOne, 0, 50, 505), {{102, 35, 0}}, {{105, 7, 7}}}));
    p.curves.push_back(Curve(13, {Pt(kOne, 1, 1000, 1005), Pt(kOne, 0, 950, 1000), {{102, 35, 0}}, {{105, 0, 1000}}}));
    COldEarlyPieceRecord bare = Piece(kOne, 121);
    bare.curves.erase(bare.curves.begin());
    const COldRead r = Read(File(kOne, 121, {p, bare}));
    ASSERT_EQ(r.result, 1) << r.read.Message();
    ASSERT_EQ(g_EarlyBlock.Pieces().count, 1);  // the one without outline is gone
    EXPECT_EQ(r.style->GetPieceCount(), 1);
    const COldEarlyPiece& piece = *g_EarlyBlock.GetPieceAt(0);
    int holeCurves = 0;
    const COldEarlyCurve* c = piece.GetFirstCurve();
    for (int i = 0; i < piece.GetCurveCount(); ++i, c = c->next) holeCurves += c->GetKind() == 2;
    EXPECT_EQ(holeCurves, 1);
    // Both holes and the grain line's: three points of three nodes and two fixed nodes each.
    EXPECT_EQ(Find(piece, 2)->GetNodeCount(), 15);
    const auto* outline = static_cast<const COldEarlyClosedCurve*>(Find(piece, 0));
    const COldCurveNode* corner = outline->FindPointAt(1000, 0);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->kindWord & 0x800, 0x800);
    const COldCurveNode* top = outline->FindPointAt(600, 10);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->kindWord, 0x802);
    const COldCurveNode* right = outline->FindPointAt(990, 500);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->kindWord, 0x1002);
    EXPECT_EQ(outline->GetPointCount(), 6);
    int notchCurves = 0;
    c = piece.GetFirstCurve();
    for (int i = 0; i < piece.GetCurveCount(); ++i, c = c->next) notchCurves += c->GetKind() == 13;
    EXPECT_EQ(notchCurves, 1);
    const COldEarlyCurve* notches = Find(piece, 13);
    ASSERT_EQ(notches->GetNodeCount(), 16);
    // D of the first notch moved onto the outline point hit near A; the
    // second's D on an outline point stays, taking its A's id.
    const COldCurveNode* d1 = notches->GetHead()->previous;
    for (int i = 0; i < 8; ++i) d1 = d1->next;
    EXPECT_TRUE(outline->FindPointAt(d1->x, d1->y));
    const COldCurveNode* d2 = notches->GetHead()->previous;
    EXPECT_EQ(d2->x, 0);
    EXPECT_EQ(d2->y, 1000);
    EXPECT_EQ(d2->pointId, notches->GetHead()->next->next->next->next->next->next->next->next->pointId);
}

// A V-dart's ends on outline points are swapped where the outline runs the
// long way round from the first to the third, so that it opens along the
// short way; an end off the outline (beyond 2 mm) comes onto it where the line
// from the end towards the tip crosses it, as a marked outline point.
TEST_F(EarlyFileTest, VDartEndsTakeTheShortWayAndComeOntoTheOutline) {
    struct Case {
        const char* what;
        std::vector<std::vector<COldEarlyNodeRecord>> dart;
    };
    const Case cases[] = {
        {"ends on two corners, first to third", {Pt(kOne, 0, 1000, 0), Pt(kOne, 0, 500, 300), Pt(kOne, 0, 0, 0)}},
        {"ends on two corners, third to first", {Pt(kOne, 0, 0, 0), Pt(kOne, 0, 500, 300), Pt(kOne, 0, 1000, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COldEarlyPieceRecord p = Piece(kOne, 121);
        p.curves.push_back(Curve(6, c.dart));
        const COldRead r = Read(File(kOne, 121, {p}));
        ASSERT_EQ(r.result, 1) << r.read.Message();
        const COldEarlyPiece& piece = *g_EarlyBlock.GetPieceAt(0);
        auto* outline = static_cast<COldEarlyClosedCurve*>(Find(piece, 0));
        const COldEarlyCurve* dart = Find(piece, 6);
        ASSERT_TRUE(outline && dart);
        COldCurveNode* first = dart->GetHead();
        COldCurveNode* third = dart->NextPoint(dart->NextPoint(first));
        COldCurveNode* a = outline->FindPointAt(first->x, first->y);
        COldCurveNode* b = outline->FindPointAt(third->x, third->y);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(IsForwardPathShorter(*outline, a, b), 1);
        EXPECT_EQ(a->kindWord & 0x800, 0x800);
        EXPECT_EQ(b->kindWord & 0x800, 0x800);
        EXPECT_EQ(outline->GetPointCount(), 4);
    }
    // One end 6 mm above the top edge: the line towards the tip crosses the
    // edge at x = 600, where the end now stands on a new marked outline point.
    COldEarlyPieceRecord p = Piece(kOne, 121);
    p.curves.push_back(Curve(6, {Pt(kOne, 0, 600, -60), Pt(kOne, 0, 600, 300), Pt(kOne, 0, 1000, 0)}));
    const COldRead r = Read(File(kOne, 121, {p}));
    ASSERT_EQ(r.result, 1) << r.read.Message();
    const COldEarlyPiece& piece = *g_EarlyBlock.GetPieceAt(0);
    auto* outline = static_cast<const COldEarlyClosedCurve*>(Find(piece, 0));
    const COldEarlyCurve* dart = Find(piece, 6);
    ASSERT_TRUE(outline && dart);
    const COldCurveNode* cut = outline->FindPointAt(600, 0);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->kindWord, 0x802);
    EXPECT_EQ(outline->GetPointCount(), 5);
    bool endOnCut = false;
    const COldCurveNode* q = dart->GetHead();
    for (int i = 0; i < dart->GetNodeCount(); ++i, q = q->next) endOnCut |= q->IsPoint() && q->x == 600 && q->y == 0;
    EXPECT_TRUE(endOnCut);
}

TEST_F(EarlyFileTest, FilesLeftWithoutPiecesAndDamageAreRefusedWithTheBlockEmpty) {
    const std::string damaged = "This old design file is damaged or incomplete and cannot be read.";
    const std::string none = "This old design file holds no piece that can be read.";
    struct Case {
        const char* what;
        std::function<void(COldEarlyFileRecord&)> edit;
        std::string message;
    };
    const Case cases[] = {
        {"no piece", [](COldEarlyFileRecord& f) { f.pieces.clear(); }, none},
        {"no piece of the other magic", [](COldEarlyFileRecord& f) { f.magic = kExtra; f.pieces.clear(); }, none},
        {"only a piece without outline",
         [](COldEarlyFileRecord& f) { f.pieces[0].curves.erase(f.pieces[0].curves.begin()); }, none},
        {"units 0", [](COldEarlyFileRecord& f) { f.unitsPerMM = 0; }, damaged},
        {"units beyond any plotter", [](COldEarlyFileRecord& f) { f.unitsPerMM = 10001; }, damaged},
        {"pieces without sizes", [](COldEarlyFileRecord& f) { f.sizes.clear(); },
         "This old design file is damaged: its early-piece block holds pieces but no sizes."},
        {"piece bomb", [](COldEarlyFileRecord& f) { f.pieceCount = 0x7FFFFFFF; }, damaged},
        {"size bomb", [](COldEarlyFileRecord& f) { f.sizeCount = 0x7FFFFFFF; }, damaged},
        {"legacy bytes beyond the file", [](COldEarlyFileRecord& f) { f.legacyCount = 0x7FFFFFFF; f.pieces.clear(); },
         damaged},
        {"a curve of kind 30", [](COldEarlyFileRecord& f) { f.pieces[0].curves.push_back(Curve(30, {})); },
         "This old design file is damaged: early piece 1 holds a curve of the unknown kind 30."},
        {"node bomb", [](COldEarlyFileRecord& f) { f.pieces[0].curves[0].nodeCount = 0x10000000; }, damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Read(File(kOne, 121, {Piece(kOne, 121)})).result, 1);
        ASSERT_FALSE(BlockEmpty());
        COldEarlyFileRecord f = File(kOne, 121, {Piece(kOne, 121)});
        c.edit(f);
        const COldRead r = Read(f);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.read.Message(), c.message);
        EXPECT_TRUE(BlockEmpty());
        EXPECT_EQ(g_OldStyle, nullptr);
        EXPECT_EQ(r.style->IsLoadIndexMode(), 0);
    }
}

TEST_F(EarlyFileTest, EveryPrefixAndFlippedByteIsRefusedOrReadsWhole) {
    for (std::uint32_t magic : {kOne, kExtra}) {
        SCOPED_TRACE(magic);
        COldEarlyPieceRecord p = Piece(magic, 121);
        COldEarlyCurveRecord text;
        text.kind = 11;
        text.text = "T";
        p.curves.push_back(text);
        p.curves.push_back(Curve(3, {Pt(magic, 0, 300, 300), Pt(magic, 0, 300, 600)}));
        p.curves.push_back(Curve(9, {Pt(magic, 0, 100, 900), Pt(magic, 0, 900, 900)}));
        const std::vector<BYTE> bytes = File(magic, 121, {p, p}).Write();
        ASSERT_EQ(ReadOldBytes(bytes).result, 1);
        for (std::size_t cut = 8; cut < bytes.size(); ++cut) {
            const COldRead r = ReadOldBytes(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
            EXPECT_EQ(r.result, 0) << cut;
            EXPECT_TRUE(BlockEmpty()) << cut;
        }
        for (std::size_t at = 8; at < bytes.size(); ++at) {
            std::vector<BYTE> damaged = bytes;
            damaged[at] ^= 0xFF;
            const COldRead r = ReadOldBytes(damaged);
            if (r.result != 1) {
                EXPECT_TRUE(BlockEmpty()) << at;
                EXPECT_TRUE(r.read.HasMessage()) << at;
                continue;
            }
            // What reads names its pieces both ways and answers its queries.
            EXPECT_EQ(r.style->GetPieceCount(), g_EarlyBlock.Pieces().count) << at;
            const COldEarlyPiece* piece = g_EarlyBlock.Pieces().head;
            for (int i = 0; i < g_EarlyBlock.Pieces().count; ++i, piece = piece->next) {
                COldPiece* found = nullptr;
                EXPECT_TRUE(r.style->FindPieceById(piece->identifier, found)) << at;
                (void)piece->GetArea(g_EarlyBlock.GetFirstSize(), 0);
            }
        }
    }
}

// The pleat curves before the upgrade: each pair of points an open assistant
// line of style 1 with its size copies, an odd point dropped; the flag keeps
// the lines' second value at 0; with a stored cut line the stored variant is
// converted; every pleat curve goes.
TEST_F(EarlyFileTest, PleatCurvesBecomeAssistantLines) {
    struct Case {
        const char* what;
        int points;
        int flag;
        bool storedCut;
        int lines;
        int second;
    } cases[] = {{"four points, two lines", 4, 0, false, 2, 1},
                 {"three points, one line", 3, 0, false, 1, 1},
                 {"a flagged curve's lines keep 0", 4, 1, false, 2, 0},
                 {"a stored cut line converts kind 25", 4, 0, true, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_EarlyBlock.Reset();
        MakeSizes(3);
        COldEarlyPiece piece;
        COldEarlyCurve* outline = NewEarlyCurve(0);
        AddRuns(*outline, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}});
        piece.AddCurve(outline);
        COldEarlyCurve* seven = NewEarlyCurve(7);
        static_cast<COldEarlyCurve7Base*>(seven)->baseFlag = c.flag;
        for (int i = 0; i < c.points; ++i) AddRun(*seven, {0, {{100 * i, 50}, {100 * i + 1, 51}, {100 * i + 2, 52}}});
        piece.AddCurve(seven);
        if (c.storedCut) {
            COldEarlyCurve* cut = NewEarlyCurve(21);
            AddRuns(*cut, {{0, {{0, 0}}}, {0, {{900, 0}}}, {0, {{900, 900}}}});
            piece.AddCurve(cut);
            COldEarlyCurve* stored = NewEarlyCurve(25);
            for (int i = 0; i < c.points; ++i) AddRun(*stored, {0, {{100 * i, 70}}});
            static_cast<COldEarlyCurve7Base*>(stored)->baseFlag = c.flag;
            piece.AddCurve(stored);
        }
        COldEarlyCurve* derived = NewEarlyCurve(12);
        derived->storedValue = 5;
        piece.AddCurve(derived);
        piece.ConvertPleatCurves();
        EXPECT_FALSE(Find(piece, 7));
        EXPECT_FALSE(Find(piece, 25));
        int lines = 0;
        COldEarlyCurve* k = piece.GetFirstCurve();
        for (int i = 0; i < piece.GetCurveCount(); ++i, k = k->next) {
            if (k->GetKind() != 9) continue;
            ++lines;
            EXPECT_EQ(k->styleWord, 1);
            EXPECT_EQ(k->secondStoredValue, c.second);
            EXPECT_EQ(Words(*k), (std::vector<int>{0, 64, 64, 0, 64, 64}));
            // The fold lines come from the chosen curve: y 70 for the stored variant.
            EXPECT_EQ(k->GetHead()->y, c.storedCut ? 70 : 50);
        }
        EXPECT_EQ(lines, c.lines);
        piece.MarkCurvesUpgraded();
        EXPECT_EQ(Find(piece, 0)->storedValue, 1);
        EXPECT_EQ(Find(piece, 12)->storedValue, 5);
    }
}

// A container with content keeps the pieces its early pieces name (upgraded
// ones are passed over), gains a piece for each early piece not upgraded,
// and loses the pieces no early piece names.
TEST_F(EarlyFileTest, UpgradeMergesIntoAContainerWithContent) {
    MakeSizes(3);
    COldStyle style;
    COldStyleGuard guard(&style);
    for (int i = 0; i < 3; ++i) style.AddSize(i, "S" + std::to_string(i), 0, 0);
    auto* kept = new COldPiece(&style);
    kept->SetId(500);
    auto* orphan = new COldPiece(&style);
    orphan->SetId(600);
    style.AddPiece(kept);
    style.AddPiece(orphan);
    auto* upgraded = new COldEarlyPiece();
    upgraded->identifier = 500;
    upgraded->upgradedFlag = 1;
    auto* fresh = new COldEarlyPiece();
    fresh->identifier = 0;
    fresh->upgradedFlag = 0;
    fresh->text1 = "New";
    fresh->rotation = 1.5f;
    fresh->flipHorizontal = 1;
    COldEarlyCurve* outline = NewEarlyCurve(0);
    AddRuns(*outline, {{0, {{0, 0}}}, {0, {{1000, 0}}}, {0, {{1000, 1000}}}});
    fresh->AddCurve(outline);
    fresh->ComputeBounds(0);
    g_EarlyBlock.AddTailPiece(upgraded);
    g_EarlyBlock.AddTailPiece(fresh);
    EXPECT_EQ(style.UpgradeEarlyPieces(), 1);
    ASSERT_EQ(style.GetPieceCount(), 2);
    COldPiece* found = nullptr;
    EXPECT_TRUE(style.FindPieceById(500, found));
    EXPECT_EQ(found, kept);
    EXPECT_FALSE(style.FindPieceById(600, found));
    ASSERT_TRUE(style.FindPieceById(fresh->identifier, found));
    EXPECT_EQ(found->GetText1(), "New");
    EXPECT_NE(fresh->identifier, 0);
    EXPECT_EQ(fresh->upgradedFlag, 1);
    EXPECT_EQ(fresh->changedFlag, 0);
    EXPECT_EQ(fresh->rotation, 0.0f);
    EXPECT_EQ(fresh->flipHorizontal, 0);
    EXPECT_EQ(Find(*fresh, 0)->storedValue, 1);
    // An empty block builds nothing and leaves a style without content as it was.
    g_EarlyBlock.Reset();
    COldStyle empty("A", "B", "C", "D", "E", LOGFONT{}, 162, 1, 100);
    EXPECT_EQ(empty.BuildFromEarlyBlock(), 0);
    EXPECT_EQ(empty.GetText1(), "A");
    EXPECT_EQ(empty.GetMode(), 1);
}

// Fuzz seeds of both magics over the version gates, each holding every
// kind the early form reads and the attachment ties: they read whole.
TEST_F(EarlyFileTest, FuzzSeedsOfEveryBranchRead) {
    struct Row {
        const char* seed;
        std::uint32_t magic;
        int version;
        int marker;
    } rows[] = {{"early-file-every-kind-104", kOne, 104, 0},   {"early-file-every-kind-111", kOne, 111, 0},
                {"early-file-every-kind-121", kOne, 121, 0},   {"early-file-extra-every-kind-106", kExtra, 106, 0},
                {"early-file-extra-every-kind-111", kExtra, 111, 0}, {"early-file-extra-every-kind-117", kExtra, 117, 1175},
                {"early-file-extra-every-kind-149", kExtra, 149, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seed);
        const std::uint32_t m = row.magic;
        COldEarlyPieceRecord p = Piece(m, row.version);
        // A seam parameter after the first corner.
        p.curves[0].nodes.insert(p.curves[0].nodes.begin() + (m == kOne ? 1 : 3), {128, (10 << 16) | 10, 12, 0, 0});
        COldEarlyCurveRecord text;
        text.kind = 11;
        text.text = "Back";
        COldEarlyCurveRecord smooth = Curve(26, {Pt(m, 1, 100, 100), Pt(m, 1, 200, 300), Pt(m, 1, 400, 100)});
        smooth.tail26 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        smooth.extra26 = COldEarlyNodeRecord{3, 70, 80};
        COldEarlyCurveRecord notch = Curve(13, {Pt(m, 1, 500, 0), Pt(m, 0, 500, 50), {{102, 35, 0}}, {{105, 500, 0}}});
        COldEarlyCurveRecord line = Curve(9, {Pt(m, 0x3000, 100, 900), Pt(m, 0, 900, 900)});
        line.styleWord = 2;
        p.curves.insert(p.curves.end(),
                        {Curve(2, {Pt(m, 0, 300, 300), {{103, 50, 0}}, {{103, 50, 50}}}),
                         Curve(2, {Pt(m, 0, 700, 700), {{103, 50, 0}}, {{103, 50, 50}}}),
                         Curve(3, {Pt(m, 0, 300, 300), Pt(m, 0, 300, 600)}),
                         Curve(4, {Pt(m, 0x100, 600, 300), {{103, 30, 0}}, {{103, 30, 30}}}),
                         Curve(5, {Pt(m, 0, 0, 500), Pt(m, 0, 300, 500)}),
                         Curve(6, {Pt(m, 0, 1000, 0), Pt(m, 0, 900, 300), Pt(m, 0, 600, 10)}),
                         Curve(7, {Pt(m, 0, 990, 500), Pt(m, 4, 500, 500), Pt(m, 0, 990, 700), Pt(m, 0, 500, 700)}),
                         Curve(8, {Pt(m, 0, 100, 100), Pt(m, 0, 300, 100), Pt(m, 0, 300, 300)}), line,
                         Curve(10, {Pt(m, 0, 500, 500), {{103, 40, 0}}}), text, notch, smooth,
                         Curve(28, {Pt(m, 0, 0, 0), Pt(m, 0, 1000, 0)}),
                         Curve(29, {Pt(m, 0, 400, 800), Pt(m, 0, 450, 600), Pt(m, 0, 500, 800), Pt(m, 0, 450, 900)})});
        COldEarlyFileRecord f = File(m, row.version, {p, Piece(m, row.version)});
        f.marker = row.marker;
        f.legacyLength = 95;
        const std::vector<BYTE> bytes = f.Write();
        EXPECT_TRUE(StoredOldSeed(VL_FUZZ_SEEDS, row.seed, bytes) == bytes);
        const COldRead r = ReadOldBytes(bytes);
        ASSERT_EQ(r.result, 1) << r.read.Message();
        EXPECT_EQ(r.consumed, static_cast<long long>(bytes.size()));
        EXPECT_EQ(r.style->GetPieceCount(), 2);
        // The pleat curve became two open assistant lines before the upgrade.
        const COldEarlyPiece& early = *g_EarlyBlock.GetPieceAt(0);
        EXPECT_FALSE(Find(early, 7));
    }
}

}  // namespace

namespace {

// The early form as StoreEarlyFile writes it, parsed back record by record.
struct CStoredEarlyForm {
    struct Curve {
        int kind = 0, style = 0;
        std::vector<std::array<int, 3>> nodes;
    };
    struct Piece {
        std::string material;
        int count = 0;
        std::vector<Curve> curves;
    };
    std::vector<std::string> texts;
    int pieceCount = 0;
    std::vector<std::string> sizes;
    std::vector<Piece> pieces;
};

CStoredEarlyForm ParseEarlyForm(const std::vector<BYTE>& b) {
    std::size_t at = 0;
    auto i32 = [&] {
        std::int32_t v = 0;
        std::memcpy(&v, b.data() + at, 4);
        at += 4;
        return static_cast<int>(v);
    };
    auto text = [&] {
        const int n = i32();
        std::string s(reinterpret_cast<const char*>(b.data() + at), static_cast<std::size_t>(std::max(n, 0)));
        at += static_cast<std::size_t>(std::max(n, 0));
        return s;
    };
    CStoredEarlyForm f;
    for (int i = 0; i < 5; ++i) f.texts.push_back(text());
    f.pieceCount = i32();
    const int sizes = i32();
    for (int i = 0; i < sizes; ++i) {
        f.sizes.push_back(text());
        at += 20;
    }
    for (int p = 0; p < f.pieceCount && at < b.size(); ++p) {
        CStoredEarlyForm::Piece piece;
        for (int i = 0; i < 3; ++i) text();
        piece.count = i32();
        piece.material = text();
        at += 8 + 8 + 4 * 4 + 8 + 4;
        const int curves = i32();
        for (int c = 0; c < curves; ++c) {
            CStoredEarlyForm::Curve curve;
            curve.kind = i32();
            if (curve.kind == 8 || curve.kind == 9 || curve.kind == 3) curve.style = i32();
            if (curve.kind == 11) {
                at += 8;
                text();
                at += 60;
            } else {
                const int n = i32();
                for (int k = 0; k < n; ++k) curve.nodes.push_back({i32(), i32(), i32()});
            }
            piece.curves.push_back(curve);
        }
        f.pieces.push_back(piece);
    }
    EXPECT_EQ(at, b.size());
    return f;
}

// Stored in the early form: a piece of two materials twice, a style-0
// buttonhole as style 1 with bars of 6 mm (kept on the curve), holes one
// record each, the grain line's hole left out.
TEST_F(EarlyFileTest, StoreEarlyFileWritesEachMaterialAndButtonholesByTheirTable) {
    COldEarlyPieceRecord p = Piece(kExtra, 149);
    p.material = "Denim@Lining";
    COldEarlyCurveRecord buttons = Curve(3, {Pt(kExtra, 0, 300, 300), Pt(kExtra, 0, 300, 600)});
    buttons.tail3 = {0, 50, 40, 0, 30, 10, 0};  // style 0
    p.curves.push_back(buttons);
    p.curves.push_back(Curve(4, {Pt(kExtra, 0x100, 600, 300), {{103, 30, 0}}, {{103, 30, 30}},
                                 Pt(kExtra, 0x100, 700, 300), {{103, 30, 0}}, {{103, 30, 30}}}));
    COldEarlyFileRecord f = File(kExtra, 149, {p});
    const COldRead r = Read(f);
    ASSERT_EQ(r.result, 1) << r.read.Message();
    g_EarlyBlock.GetPieceAt(0)->countText = "2@1";
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        EXPECT_EQ(r.style->StoreEarlyFile(ar), 1);
    }
    const CStoredEarlyForm stored = ParseEarlyForm(out.Detach());
    EXPECT_EQ(stored.texts[0], "E-Order");
    EXPECT_EQ(stored.sizes, (std::vector<std::string>{"S", "M", "L"}));
    ASSERT_EQ(stored.pieceCount, 2);
    ASSERT_EQ(stored.pieces.size(), 2u);
    EXPECT_EQ(stored.pieces[0].material, "Denim");
    EXPECT_EQ(stored.pieces[0].count, 2);
    EXPECT_EQ(stored.pieces[1].material, "Lining");
    EXPECT_EQ(stored.pieces[1].count, 1);
    for (const auto& piece : stored.pieces) {
        std::vector<int> kinds;
        for (const auto& c : piece.curves) kinds.push_back(c.kind);
        // The only piece of the block: from the curve after the outline round
        // to it; grain line, the buttonhole, the two drill holes, no hole for
        // the grain line.
        EXPECT_EQ(kinds, (std::vector<int>{1, 3, 4, 4, 0}));
        const auto& hole = piece.curves[1];
        EXPECT_EQ(hole.style, 1);
        ASSERT_EQ(hole.nodes.size(), 18u);  // 6 points of 3 sizes
        // The bars: 6 mm (60 units) across A, halved to either side.
        EXPECT_EQ(hole.nodes[6][1], 330);
        EXPECT_EQ(hole.nodes[9][1], 270);
        EXPECT_EQ(piece.curves[2].nodes.size(), 5u);  // the centre's 3 sizes, radius and size
        // The outline's points in the written size order without its parameter nodes.
        EXPECT_EQ(piece.curves[4].nodes.size(), 12u);
    }
    const auto* curve3 = static_cast<const COldEarlyCurve3*>(Find(*g_EarlyBlock.GetPieceAt(0), 3));
    EXPECT_EQ(curve3->style, 0);
    EXPECT_EQ(curve3->barLength, 60);
}

}  // namespace
