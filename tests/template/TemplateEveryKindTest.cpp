// One template written by hand whose piece holds an item of every kind and
// sub-kind a piece can read: each is built as its own class, and the piece
// recomputes, draws, plots, writes and reads itself back in all three sizes.
#include "template/TksWriter.h"
#include "TplFixtures.h"

#include "template/items/TplPieceKnifePleat.h"
#include "template/items/TplPieceLegDarts.h"
#include "template/items/TplPieceNotch.h"
#include "template/items/TplPieceTaperedDarts.h"
#include "template/items/TplPieceVDarts.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceButtonHole.h"
#include "template/pieces/TplPieceDrill.h"
#include "template/pieces/TplPieceGrainLine.h"
#include "template/pieces/TplPieceMarks.h"
#include "template/pieces/TplPieceText.h"

#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "common/FileWriters.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using TemplateEveryKindTest = TemplateTest;

// Every row of the piece's item table, in the file's order: kind, sub-kind
// (0 for a kind without) and whether the item is the class named.
struct CKindRow {
    const char* name;
    int kind;
    int subKind;
    std::function<bool(CTplPieceItem*)> isClass;
};

template <class T>
std::function<bool(CTplPieceItem*)> Is() {
    return [](CTplPieceItem* item) { return item && typeid(*item) == typeid(T); };
}

std::vector<CKindRow> Rows() {
    return {
        {"outline", 1, 0, Is<CTplPieceBorder>()},
        {"grain line", 2, 0, Is<CTplPieceGrainLine>()},
        {"drill", 4, 0, Is<CTplPieceDrill>()},
        {"text", 8, 0, Is<CTplPieceText>()},
        {"notch", 16, 0, Is<CTplPieceNotch>()},
        {"V-dart", 32, 1, Is<CTplPieceVDart1>()},
        {"inner V-dart", 32, 2, Is<CTplPieceInnerVDart2>()},
        {"V-dart by depth", 32, 4, Is<CTplPieceVDart4>()},
        {"inner V-dart by depth", 32, 8, Is<CTplPieceInnerVDart8>()},
        {"V-dart by an apex point", 32, 16, Is<CTplPieceVDart16>()},
        {"inner V-dart by three points", 32, 32, Is<CTplPieceInnerVDart32>()},
        {"V-dart by a width", 32, 64, Is<CTplPieceVDart64>()},
        {"inner tapered dart", 32, 128, Is<CTplPieceInnerTaperedDart>()},
        {"tapered dart", 32, 256, Is<CTplPieceTaperedDart>()},
        {"diamond dart", 32, 512, Is<CTplPieceDiamondDart>()},
        {"knife pleat", 64, 1, Is<CTplPieceKnifePleat1>()},
        {"knife pleat ending inside", 64, 2, Is<CTplPieceKnifePleat2>()},
        {"knife pleat by a staying line", 64, 4, Is<CTplPieceKnifePleat4>()},
        {"the same ending inside", 64, 8, Is<CTplPieceKnifePleat8>()},
        {"box pleat", 64, 16, Is<CTplPieceBoxPleat16>()},
        {"box pleat ending inside", 64, 32, Is<CTplPieceBoxPleat32>()},
        {"point mark", 128, 0, Is<CTplPiecePointMark>()},
        {"assist line", 256, 0, Is<CTplPieceAssistLine>()},
        {"assist curve", 512, 0, Is<CTplPieceAssistCurve>()},
        {"buttonhole 1", 1024, 1, Is<CTplPieceButtonHole1>()},
        {"buttonhole 2", 1024, 2, Is<CTplPieceButtonHole2>()},
        {"buttonhole 4", 1024, 4, Is<CTplPieceButtonHole4>()},
        {"buttonhole 8", 1024, 8, Is<CTplPieceButtonHole8>()},
        {"buttonhole 16", 1024, 16, Is<CTplPieceButtonHole16>()},
        {"buttonhole 32", 1024, 32, Is<CTplPieceButtonHole32>()},
        {"buttonhole 64", 1024, 64, Is<CTplPieceButtonHole64>()},
        {"buttonhole 128", 1024, 128, Is<CTplPieceButtonHole128>()},
        {"buttonhole 256", 1024, 256, Is<CTplPieceButtonHole256>()},
    };
}

int SubKindOf(CTplPieceItem* item) {
    if (auto* d = dynamic_cast<CTplPieceDart*>(item)) return d->GetSubKind();
    if (auto* p = dynamic_cast<CTplPiecePleat*>(item)) return p->GetSubKind();
    if (auto* h = dynamic_cast<CTplPieceButtonHole*>(item)) return h->GetSubKind();
    return 0;
}

// The graded square (points 0-3, top edge at y = 500 - 500 s, cut line 300
// outside) with: 4 and 5 leg points on the top edge at x = 4500 and 5500,
// 6 a free point (5000, 3000), 7 the mouth centre on the top edge at 5000,
// 8 (5000, 2500), 9 (5000, 5000), 10 (5000, 8000), 11 (2000, 6000), 12
// (3000, 7000); lines 13-16 the sides; 17 a closed spline through 11, 12, 6.
CTksFile EveryKindFile() {
    CTksFile f;
    f.version = 123;
    f.mode = 2;
    GradedSquareCorners(f);
    f.FreePoint(4500, 0, 0, 5, OnGradedTop(4500));
    f.FreePoint(5500, 0, 0, 5, OnGradedTop(5500));
    for (auto [x, y] : {std::pair{5000, 3000}}) f.FreePoint(x, y, 0, 5, FixedInThreeSizes(x, y));
    f.FreePoint(5000, 0, 0, 5, OnGradedTop(5000));
    for (auto [x, y] : {std::pair{5000, 2500}, {5000, 5000}, {5000, 8000}, {2000, 6000}, {3000, 7000}})
        f.FreePoint(x, y, 0, 5, FixedInThreeSizes(x, y));
    GradedSquareSides(f);
    const int curve = f.ClosedSpline({11, 12, 6});

    f.Piece({}, static_cast<int>(Rows().size()));
    f.BorderItem({{13, 0, 1}, {14, 1, 2}, {15, 2, 3}, {16, 3, 0}},
                 {{0, 300, 300, 1, 0}, {1, 300, 300, 1, 0}, {2, 300, 300, 1, 0}, {3, 300, 300, 1, 0}});
    f.GrainLineItem({1000, 2000}, {1000, 8000});
    f.DrillItem({11, 0, 0, 1, 0, 0, 100, 600, 300, 0.0});
    f.TextItem(6000, 6000, "every kind", 300, 0);
    f.NotchItem(1, -1, 0.0, 0, 0, 3.14159265359);
    CTksFormula w;
    w.constant = 1000;
    CTksFormula narrow;
    narrow.constant = 600;
    CTksFormula depth;
    depth.constant = 3000;
    const std::vector<int> border = {1, 0, 3, 0, 500, 40, 0, 0, 2, 300, 100};
    const std::vector<int> inner = {0, 1, 0, 300, 40, 2, 0, 100, 30};
    f.VDartItem(1, 7, 9, w, border);
    f.VDartItem(2, 11, 12, narrow, inner);
    f.VDartItem(4, 4, 5, depth, border);
    f.VDartItem(8, 4, 5, depth, inner);
    f.pieces.I32(32).I32(16).I32(4).I32(5).I32(6);
    for (int v : border) f.pieces.I32(v);
    f.pieces.I32(32).I32(32).I32(4).I32(5).I32(6);
    for (int v : inner) f.pieces.I32(v);
    f.VDartItem(64, 4, 6, w, border);
    f.pieces.I32(32).I32(128).I32(11).I32(6).I32(12);
    CTksFile::FormulaInto(f.pieces, narrow);
    for (int v : inner) f.pieces.I32(v);
    f.pieces.I32(32).I32(256).I32(7).I32(8).I32(9);
    CTksFile::FormulaInto(f.pieces, w);
    CTksFile::FormulaInto(f.pieces, narrow);
    for (int v : {1, 0, 3, 0, 500, 40, 2, 0, 100, 30, 0, 0, 1, 300, 100}) f.pieces.I32(v);
    f.pieces.I32(32).I32(512).I32(11).I32(6).I32(12);
    CTksFile::FormulaInto(f.pieces, narrow);
    CTksFile::FormulaInto(f.pieces, w);
    for (int v : {0, 2, 0, 300, 40, 1, 0, 100, 30, 0, 0, 0, 30}) f.pieces.I32(v);
    for (int sub : {1, 2, 4, 8, 16, 32}) {
        f.pieces.I32(64).I32(sub).I32(8).I32(10);
        CTksFile::FormulaInto(f.pieces, w);
        CTksFile::FormulaInto(f.pieces, sub == 16 || sub == 32 ? w : narrow);
        for (int v : {1, 7, 8, 2, 300, 100}) f.pieces.I32(v);
    }
    f.PointMarkItem(1, 11);
    f.AssistLineItem(1, 0, 11, 12);
    f.AssistCurveItem(1, 0, curve, 11, 12);
    const std::vector<std::pair<int, std::vector<int>>> holes = {
        {1, {100, 5, 20}},           {2, {10, 30, 110}},  {4, {10, 30, 150, 40, 5}},
        {8, {10, 30, 110, 20, 15}},  {16, {10, 30, 150, 20, 40}}, {32, {10, 30, 200, 20}},
        {64, {100, 20}},             {128, {100, 5, 20}}, {256, {20, 40}},
    };
    for (const auto& [sub, values] : holes) f.ButtonHoleItem(sub, 12, values, 30.0);
    return f;
}

std::vector<BYTE> StoredPiece(const CTplPiece& piece) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        piece.Store(ar);
    }
    return file.GetData();
}

TEST_F(TemplateEveryKindTest, EveryRowOfTheItemTableBuildsItsClass) {
    auto style = ReadTks(EveryKindFile().Bytes());
    ASSERT_TRUE(style);
    CTplPiece* piece = style->GetPieceAt(0);
    const std::vector<CKindRow> rows = Rows();
    ASSERT_EQ(piece->Items().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        CTplPieceItem* item = piece->Items()[i];
        EXPECT_EQ(item->GetKind(), rows[i].kind);
        EXPECT_EQ(SubKindOf(item), rows[i].subKind);
        EXPECT_TRUE(rows[i].isClass(item));
        // Its record starts with what the table reads it by.
        const std::vector<int> head = Words([&](CArchive& ar) { item->Store(ar); });
        ASSERT_FALSE(head.empty());
        EXPECT_EQ(head[0], rows[i].kind);
        if (rows[i].subKind) {
            EXPECT_EQ(head[1], rows[i].subKind);
        }
    }
}

TEST_F(TemplateEveryKindTest, ThePieceRecomputesDrawsPlotsAndWritesItselfInEverySize) {
    auto style = ReadTks(EveryKindFile().Bytes());
    ASSERT_TRUE(style);
    CTplPiece* piece = style->GetPieceAt(0);
    piece->SetRotation(std::acos(-1.0) / 6.0);
    const CViewTransform view(10.0, CPoint());
    const std::vector<CKindRow> rows = Rows();
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        piece->Recompute(size);
        // The darts and pleats keep their computed shapes.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].kind == 32 || rows[i].kind == 64) {
                EXPECT_FALSE(piece->Items()[i]->IsDirty(size)) << rows[i].name;
            }
        }
        // The darts and pleats on the outline fold into it: more points than
        // the corners and two mouths.
        CPointList outline;
        piece->GetShapedOutline(size, outline);
        EXPECT_GT(outline.GetCount(), 4 + 3 + 3);
        CRecordingDC dc;
        piece->Draw(size, &dc, view);
        const std::size_t drawn = dc.GetCalls().size();
        piece->DrawPlaced(size, &dc, view);
        EXPECT_GT(dc.GetCalls().size(), drawn);
        for (int cutter : {0, 1}) {
            CRecordingPlotJob job;
            job.m_bHasCutter = cutter;
            piece->Plot(size, &job, view);
            piece->PlotPlaced(size, &job, view);
            piece->CutPlot(size, &job, view);
            EXPECT_FALSE(job.m_calls.empty());
        }
        // Every item's shape of the size as the conversion reads it, headed by
        // its kind.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].name);
            CMemFile file;
            int stored = 0;
            {
                CArchive ar(&file, CArchive::store);
                stored = piece->Items()[i]->StoreShape(size, ar);
            }
            if (rows[i].kind == 1) continue;  // the outline goes with the piece
            EXPECT_EQ(stored, 1);
            ASSERT_GE(file.GetData().size(), 4u);
        }
    }
    // Written and read back, the piece writes the same bytes again.
    const std::vector<BYTE> bytes = StoredPiece(*piece);
    CTplPiece again(style.get());
    {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        ASSERT_EQ(again.Load(ar), 1);
    }
    EXPECT_EQ(again.Items().size(), rows.size());
    EXPECT_EQ(StoredPiece(again), bytes);
}

VL_FILE_WRITER_F(TemplateEveryKindTest, WriteSeedCorpus) {
    const std::vector<BYTE> bytes = EveryKindFile().Bytes();
    ASSERT_TRUE(ReadTks(bytes));
    std::ofstream out(std::string(dir) + "/every-kind-123.tks", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace
