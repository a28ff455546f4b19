// Merging another style: its drafting points and piece points move by the
// offset in every size, pieces keep their place in the work area, materials,
// records and rows join unless their names are taken, owners follow.
#include "app/document/DesignDoc.h"

#include "TestCodec.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GMeasure.h"
#include "model/kinds/GCraftPicture.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/RecordingReporter.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(MergeTest, MovesTheOtherStyleIntoTheCurrentOne) {
    SetDefaultSettings();
    CRecordingReporter reporter;
    CDesignDoc doc;
    doc.New();
    CGStyle* style = doc.GetStyle();
    style->SetViewport(CViewTransform(100.0, CPoint(1000, 2000)));
    style->AddMaterial("Cotton", RGB(1, 2, 3));
    style->AddMeasure("Bust");
    auto* mine = new CGDPPoint(style, 0, 1);
    mine->SetPos(-1, 1, 1);
    style->AddCtrlPoint(mine);

    std::unique_ptr<CGStyle> other(MakeTestStyle("Other", 2, 1));
    other->SetViewport(CViewTransform(100.0, CPoint(400, 500)));
    other->AddMaterial("Cotton", RGB(9, 9, 9));
    other->AddMaterial("Silk", RGB(4, 5, 6));
    other->AddMeasure("Bust");
    other->AddMeasure("Waist");
    auto* point = new CGDPPoint(other.get(), 0, 1);
    point->SetPos(0, 10, 20);
    point->SetPos(1, 30, 40);
    other->AddCtrlPoint(point);
    CGPattern* piece = other->GetPatternByIndex(0);
    auto* piecePoint = new CGDPPoint(piece, 0, 1);
    piecePoint->SetPos(-1, 100, 200);
    piece->AddCtrlPoint(piecePoint);
    piece->SetPlacement(1, CPoint(50, 60), CPoint(70, 80), 90.0);

    doc.MergeStyle(other.get(), 5, 7);

    EXPECT_EQ(style->GetCtrlPointCount(), 2);
    EXPECT_EQ(other->GetCtrlPointCount(), 0);
    EXPECT_EQ(point->GetOwnerStyle(), style);
    EXPECT_EQ(point->GetPos(0), CPoint(15, 27));
    EXPECT_EQ(point->GetPos(1), CPoint(35, 47));
    EXPECT_EQ(point->AreAllChanged(), 1);
    EXPECT_EQ(mine->GetPos(0), CPoint(1, 1));

    ASSERT_EQ(style->GetPatternListCount(), 1);
    EXPECT_EQ(style->GetPatternAt(0), piece);
    EXPECT_EQ(piece->GetStyle(), style);
    EXPECT_EQ(piecePoint->GetPos(0), CPoint(105, 207));
    int shown = 0;
    CPoint offset, centre;
    double angle = 0;
    piece->GetPlacement(&shown, &offset, &centre, &angle);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(offset, CPoint(50 + 600, 60 + 1500));  // the difference of the view origins
    EXPECT_EQ(centre, CPoint(75, 87));
    EXPECT_EQ(angle, 90.0);

    CMaterialList materials;
    style->GetMaterials(&materials);
    ASSERT_EQ(materials.GetCount(), 2);
    EXPECT_EQ(materials.GetHead().m_crColor, RGB(1, 2, 3));  // the current one's colour stays
    EXPECT_EQ(materials.GetTail().m_strName, "Silk");

    // "Bust" was taken: it stays with the other style.
    EXPECT_EQ(style->GetMeasureCount(), 2);
    EXPECT_EQ(other->GetMeasureCount(), 1);
    EXPECT_EQ(other->GetMeasureAt(0)->GetName(), "Bust");
    EXPECT_EQ(style->GetMeasureAt(1)->GetName(), "Waist");
}

}  // namespace

namespace {

// A craft picture holds its own points: every part moves with the drawing.
TEST(MergeTest, CraftPicturePartsMoveWithTheDrawing) {
    SetDefaultSettings();
    CRecordingReporter reporter;
    CDesignDoc doc;
    doc.New();
    std::unique_ptr<CGStyle> other(MakeTestStyle("Other", 2, 1));
    CGPattern* piece = other->GetPatternByIndex(0);
    CPointList dot, polyline;
    dot.AddTail(CPoint(10, 20));
    polyline.AddTail(CPoint(0, 0));
    polyline.AddTail(CPoint(300, -40));
    CGPicturePartList parts;
    auto* picture = new CGCraftPicture(piece);
    parts.AddTail(new CGPicturePart(picture, PICTURE_POINT, 0, 1, dot, 0, 0));
    parts.AddTail(new CGPicturePart(picture, PICTURE_POLYLINE, 0, 1, polyline, 0, 0));
    picture->SetParts(parts);
    piece->AddPrimitive(picture);

    doc.MergeStyle(other.get(), 5, 7);

    CGPicturePartList moved;
    picture->GetParts(&moved);
    ASSERT_EQ(moved.GetCount(), 2);
    EXPECT_EQ(moved.GetHead()->GetPoints().GetHead(), CPoint(15, 27));
    EXPECT_EQ(moved.GetTail()->GetPoints().GetHead(), CPoint(5, 7));
    EXPECT_EQ(moved.GetTail()->GetPoints().GetTail(), CPoint(305, -33));
    EXPECT_EQ(picture->GetBounds(0), CRect(5, -33, 306, 28));
}

}  // namespace

namespace {

// Pieces read from another file bring the outline records kept from it; they
// were checked against that file's style, so a merge, even one that moves
// nothing, leaves none for the save to copy.
TEST(MergeTest, MergedPiecesKeepNoRecordFromTheirFile) {
    SetDefaultSettings();
    CRecordingReporter reporter;
    CDesignDoc doc;
    doc.New();
    std::unique_ptr<CGStyle> written(MakeTestStyle("Other", 2, 2));
    CReadResult result;
    std::unique_ptr<CGStyle> other = ReadStyleBytes(WriteStyleBytes(*written, 1), &result);
    ASSERT_TRUE(other) << result.code;
    other->SetViewport(doc.GetStyle()->GetViewport());
    std::vector<CGPattern*> pieces;
    for (int i = 0; i < other->GetPatternCount(); ++i) {
        pieces.push_back(other->GetPatternAt(i));
        ASSERT_NE(pieces.back()->GetKeptReducedRecord(), nullptr);
    }

    doc.MergeStyle(other.get(), 0, 0);

    for (CGPattern* piece : pieces) EXPECT_EQ(piece->GetKeptReducedRecord(), nullptr);
}

}  // namespace
