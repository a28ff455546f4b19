// The small records and helpers: poly parts, seam-allowance and stitch
// records, fabrics, measurement rows, reference lines, grade labels and the
// plot helpers.
#include "ModelFixtures.h"

#include "model/elements/GDPRefLine.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/elements/GMeasure.h"
#include "model/piece/GPolyPart.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "model/file/StoredForm.h"
#include "platform/File.h"

#include <memory>

namespace {

// A list copy and a part assignment must both own their points, since a change to one part may not
// reach another. The copied head grows to two points while the source head stays at one.
TEST_F(ModelTest, PolyPartListsCopyDeep) {
    CGPolyPartList list;
    for (int i = 0; i < 3; ++i) {
        CGPolyPart part;
        part.m_nType = i;
        part.m_points.AddTail(CPoint(i, i));
        list.AddTail(part);
    }
    CGPolyPartList copy;
    copy.Copy(list);
    copy.GetHead().m_points.AddTail(CPoint(9, 9));
    EXPECT_EQ(list.GetHead().m_points.GetCount(), 1);
    CGPolyPart target;
    target.m_points.AddTail(CPoint(1, 1));
    CGPolyPart empty;
    empty.m_nType = 4;
    // Assigning replaces the points as well as the type: the target held (1, 1) and must end with
    // none, not with the old point left beside the new type 4.
    target = empty;
    EXPECT_TRUE(target.m_points.IsEmpty());
    EXPECT_EQ(target.m_nType, 4);
}

// A curve that answers every linked extension with 250.
class CExtensionCurve : public CGPCurve {
public:
    explicit CExtensionCurve(CGPattern* piece) : CGPCurve(PK_BORDER, piece) {}
    // The constant ignores both the size and the record, so a result of 250 can only have come
    // through the curve and cannot be confused with a record's own 99.
    int ComputeLinkedExtension(int, CGSeamAllowance*) override { return 250; }
};

TEST_F(ModelTest, SeamAllowanceExtensionComesFromTheLinkedCurve) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A"}, 0));
    CGPattern piece(style.get());
    CExtensionCurve curve(&piece);
    CGPCtrlPoint target(&curve);
    // The curve is reached in steps: the record under test links to this one, whose owner is a
    // point of the curve.
    CGSeamAllowance linked(&target, 10, 10, 4, 0, nullptr);
    struct Case {
        int type;
        CGSeamAllowance* link;
        int expected;
    } cases[] = {{7, &linked, 250}, {9, &linked, 250},
                 // Records that take nothing from a link keep their own 99.
                 {5, &linked, 99}, {12, &linked, 99}, {13, &linked, 99}, {7, nullptr, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CGSeamAllowance record(nullptr, 1, 2, c.type, 99, c.link);
        EXPECT_EQ(record.GetExtensionInSize(0), c.expected);
        // The getter also writes what it finds back into the record: types 7 and 9 with a link
        // lose their stored 99 to 250, so reading the extension can change the record.
        EXPECT_EQ(record.m_nExtension, c.expected);
    }
    CGSeamAllowance source(nullptr, 1, 2, 7, 3, &linked);
    // Set to something other than -1 so that the copy's -1 shows a reset. The link pointer itself
    // is shared with the source, not cloned.
    source.m_nLinkPieceIndex = 4;
    CGSeamAllowance copy(source);
    EXPECT_EQ(copy.m_pLink, &linked);
    EXPECT_EQ(copy.m_nWidthAfter, 2);
    EXPECT_EQ(copy.m_nLinkPieceIndex, -1);
}

// The flat array holds two groups of ten, backward at indexes 0 to 9 and forward at 10 to 19. With
// each value one above its index, a swapped or shifted group shows at once: backward ends in 10,
// forward starts with 11 and ends with 20.
TEST_F(ModelTest, StitchRecordKeepsTheBackwardGroupFirst) {
    int values[20];
    for (int i = 0; i < 20; ++i) values[i] = i + 1;
    CGSeamParam record(nullptr, values);
    EXPECT_EQ(record.m_backward.m_bEnabled, 1);
    EXPECT_EQ(record.m_backward.m_nLength, 10);
    EXPECT_EQ(record.m_forward.m_bEnabled, 11);
    int back[10];
    record.m_forward.ToArray(back);
    EXPECT_EQ(back[9], 20);
}

TEST_F(ModelTest, FabricLookupsCompareExactly) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A", "A"}, 0));
    CGPattern piece(style.get());
    piece.GetFabrics().GetHead().m_strName = "A";
    CArray<int> counts;
    counts.Add(3);
    counts.Add(5);
    piece.GetFabrics().AddTail(CGPieceFabric("B", counts));
    EXPECT_EQ(PieceHasFabric(&piece, "B"), 1);
    EXPECT_EQ(PieceHasFabric(&piece, "b"), 0);
    // The count comes from the first entry, 3 of {3, 5}; a name the piece lacks gives 0 rather
    // than an error.
    EXPECT_EQ(FabricPieceCount(&piece, "B"), 3);
    EXPECT_EQ(FabricPieceCount(&piece, "C"), 0);
    CGPieceFabric copy(piece.GetFabrics().GetTail());
    copy.m_counts[0] = 9;
    EXPECT_EQ(piece.GetFabrics().GetTail().m_counts[0], 3);
    // Still 3 against 5 in fabric B, so one differing fabric is enough to make the counts not
    // uniform.
    EXPECT_FALSE(piece.HasUniformCounts());
}

TEST_F(ModelTest, MeasureRowStoredFormAndCopy) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A", "A", "A"}, 0));
    CGMeasure row(style.get(), "hip");
    for (int s = 0; s < 3; ++s) row.SetValue(s, -3 + s * 1000);
    row.Scale(0.5);
    // Half of -3 is -1.5 and is stored as -2, so scaling rounds and does not truncate towards
    // zero.
    EXPECT_EQ(row.GetValue(0), -2);
    CMemFile file;
    {
        // The inner scope ends the storing archive before the rewind, so that its buffered bytes
        // are in the file when loading starts.
        CArchive ar(&file, CArchive::store);
        row.Store(ar);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CGMeasure loaded(style.get(), "");
    loaded.Load(ar);
    EXPECT_EQ(loaded.GetName(), "hip");
    EXPECT_EQ(loaded.GetValue(2), row.GetValue(2));
    // A copy from a row with fewer sizes keeps the values it does not have.
    CGStyle small;
    CGMeasure shorter(&small, "short");
    loaded.CopyFrom(shorter);
    EXPECT_EQ(loaded.GetName(), "short");
    EXPECT_EQ(loaded.GetValue(2), row.GetValue(2));
    // Inserting at 0 shifts the later values up and removing at 0 brings them back, so the pair
    // must leave the first value as it was.
    loaded.InsertSize(0, 42);
    loaded.RemoveSize(0);
    EXPECT_EQ(loaded.GetValue(0), row.GetValue(0));
}

TEST_F(ModelTest, ReferenceLineStoresAndScales) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A", "A"}, 0));
    auto* ref = new CGDPRefLine(style.get(), 0x00FF00, 1);
    ref->SetAngleLine(100, -200, 0.75);
    style->AddCtrlPoint(ref);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ref->Store(ar);
    }
    EXPECT_EQ(file.GetLength(), 12u + 12u + 8u);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // Store writes the kind ahead of the data, but Load does not read it: the caller must take it
    // off first, or each later field is read from the wrong place.
    EXPECT_EQ(ReadInt32(ar), DP_REFLINE);
    CGDPRefLine loaded(style.get(), 0xFFFFFF, 1);
    loaded.Load(ar);
    EXPECT_EQ(loaded.GetOrientation(), CGDPRefLine::REF_ANGLED);
    EXPECT_EQ(loaded.GetPosition(), CPoint(100, -200));
    EXPECT_DOUBLE_EQ(loaded.GetAngle(), 0.75);
    EXPECT_TRUE(loaded.IsOffView());
    // Even a hit at the line's exact position misses, in keeping with its empty bounds and the
    // plot below that makes no calls.
    EXPECT_FALSE(loaded.HitTest(100, -200, 5.0, 0, nullptr, nullptr));
    EXPECT_EQ(loaded.GetBounds(0), CRect());
    // Only the position is a length: (100, -200) doubles to (200, -400), while the angle stays
    // 0.75.
    loaded.Scale(2.0);
    EXPECT_EQ(loaded.GetPosition(), CPoint(200, -400));
    EXPECT_DOUBLE_EQ(loaded.GetAngle(), 0.75);
    CRecordingPlotJob job;
    loaded.Plot(0, &job, CViewTransform(1.0, {0, 0}));
    EXPECT_TRUE(job.m_calls.empty());
    CGDPPrimitive* clone = ref->Clone(nullptr, nullptr, 0);
    // Clone enters the new element in the style itself, so a caller must not add it a second time.
    EXPECT_TRUE(style->FindCtrlPoint(clone));
    EXPECT_EQ(clone->GetColor(), 0x00FF00u);
}

TEST_F(ModelTest, GradeLabelCopyLeavesTheViewBehind) {
    CGGradeDataLabel label(nullptr, CPoint(3, 4));
    label.m_xTexts = {"+10", "+20"};
    label.m_dLastScale = 5.0;
    label.m_bLayoutStale = 0;
    CGGradeDataLabel copy(label);
    EXPECT_EQ(copy.GetOffset(), CPoint(3, 4));
    EXPECT_EQ(copy.m_xTexts, label.m_xTexts);
    EXPECT_EQ(copy.m_bLayoutStale, 0);
    // The scale of the last view goes back to 0 although the stale flag is copied as 0, so that
    // flag alone does not say the copy was laid out for a view.
    EXPECT_DOUBLE_EQ(copy.m_dLastScale, 0.0);
}

TEST_F(ModelTest, PlotListsGoThroughThePlotTransform) {
    CRecordingPlotJob job;
    CPointList empty;
    PlotPointList(&job, empty, CViewTransform(1.0, {0, 0}));
    EXPECT_TRUE(job.m_calls.empty());
    CPointList line;
    line.AddTail(CPoint(100, 200));
    line.AddTail(CPoint(-15, 5));
    PlotPointList(&job, line, CViewTransform(10.0, {0, 0}));
    PlotClosedPointList(&job, line, CViewTransform(1.0, {100, 100}));
    ASSERT_EQ(job.m_calls.size(), 2u);
    // Coordinates are divided by the scale with halves rounded away from zero: -15 / 10 = -1.5
    // gives -2 and 5 / 10 = 0.5 gives 1.
    EXPECT_EQ(job.m_calls[0], "Polyline 10,20 -2,1");
    // The origin is subtracted: (100, 200) less (100, 100) is (0, 100), and (-15, 5) becomes
    // (-115, -95).
    EXPECT_EQ(job.m_calls[1], "Polygon 0,100 -115,-95");
    int lines = 0;
    // The recording job measures by rule, not by font: the longest line, abcd, takes 4 x 6 = 24 at
    // height 10, and three lines take 30. The pair \r\n counts as one break.
    EXPECT_EQ(job.GetTextExtent("ab\r\nabcd\nx", 10, &lines), CSize(24, 30));
    EXPECT_EQ(lines, 3);
}

}  // namespace
