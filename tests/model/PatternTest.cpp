// Pieces: a new piece, sizes inserted and removed, deleting primitives with
// what hangs on them, change propagation, placement and the owner check.
#include "ModelFixtures.h"

#include "model/kinds/GAssistantCurve.h"
#include "model/elements/GLengthRecord.h"
#include "model/file/PrimitiveFactory.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/RecordingReporter.h"

#include <cmath>
#include <memory>

namespace {

// Exercises a CGPattern inside a CGStyle of three sizes: what is copied, deleted, notified or
// moved when a size, primitive, point or placement changes. Most tests follow one path: a point is
// made, a fake border or item is built on it, AddPrimitive puts it in the piece and AddToSize
// lists it in one size, or in every size with -1. The test then makes the change and reads back
// counts, membership and bounds. Pieces made with new are handed to the style through AddPattern,
// and the fixture deletes only the style.
class PatternTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style.reset(MakeStyle({"A", "A", "A"}, 1));
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
    }
    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
};

TEST_F(PatternTest, NewPieceHasItsDefaults) {
    ASSERT_EQ(m_piece->GetFabrics().GetCount(), 1);
    const CGPieceFabric& fabric = m_piece->GetFabrics().GetHead();
    EXPECT_EQ(fabric.m_strName, "");
    EXPECT_EQ(fabric.m_counts.GetSize(), 3);
    EXPECT_EQ(m_piece->GetPieceCount(2), 1);
    // These are the two grainline reference points. They belong to the piece from the start, so
    // the point counts in later tests include them.
    EXPECT_EQ(m_piece->GetCtrlPointCount(), 2);
    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    m_piece->GetGrainlineRefPoints(&r1, &r2);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(r1->GetPos(s), CPoint(0, 0));
        EXPECT_EQ(r2->GetPos(s), CPoint(0, 200000));
        EXPECT_EQ(m_piece->GetSizeElementCount(s), 0);
    }
    EXPECT_FALSE(r1->IsVisible());
    EXPECT_EQ(m_piece->m_nGrainDirection, 2);
    EXPECT_EQ(m_piece->m_nAlignmentMode, 1);
    m_piece->NumberCtrlPoints();
    EXPECT_EQ(m_piece->GetCtrlPointIndex(nullptr), -1);
}

TEST_F(PatternTest, InsertedSizeCopiesItsNeighbour) {
    CGDPPoint* corner = AddPiecePoint(m_piece, 0, 0);
    auto* border = new CFakeBorder(m_piece, corner);
    m_piece->AddPrimitive(border);
    m_piece->AddToSize(0, border);
    CArray<int> counts;
    for (int c : {2, 4, 2}) counts.Add(c);
    m_piece->GetFabrics().GetHead().m_counts = counts;

    m_style->InsertSize(0, "XS", 0, 1, "A", 0);  // base was 1: the fabric count of size 1
    // The border was only in old size 0, which is now size 1, and the new size 0 took over its
    // elements. The fabric count has another source: 4 belongs to the base size, while the
    // neighbour has 2.
    EXPECT_TRUE(m_piece->IsInSize(0, border));
    EXPECT_TRUE(m_piece->IsInSize(1, border));
    EXPECT_EQ(m_piece->GetFabrics().GetHead().m_counts[0], 4);
    EXPECT_EQ(border->GetSizeSlotCount(), 4);
    EXPECT_TRUE(border->IsBoundsStale(0));

    // Four sizes exist by now, so index 4 appends at the end. Size 3 is the old size 2, which
    // never held the border.
    m_style->InsertSize(4, "XL", 0, 1, "A", 0);  // copies size 3 (empty)
    EXPECT_EQ(m_piece->GetSizeElementCount(4), 0);
}

TEST_F(PatternTest, RemovingASizeDeletesWhatOnlyItUsed) {
    CGDPPoint* onlyHere = AddPiecePoint(m_piece, 10, 10);
    CGDPPoint* everywhere = AddPiecePoint(m_piece, 20, 20);
    auto* local = new CFakeBorder(m_piece, onlyHere);
    auto* shared = new CFakeBorder(m_piece, everywhere);
    m_piece->AddPrimitive(local);
    m_piece->AddPrimitive(shared);
    m_piece->AddToSize(2, local);
    m_piece->AddToSize(-1, shared);
    m_style->RemoveSize(2);
    // Without size 2, local is in no size and is deleted, while shared still has sizes 0 and 1.
    // Neither local nor onlyHere may be dereferenced from here on.
    EXPECT_EQ(m_piece->GetPrimitiveCount(), 1);
    EXPECT_EQ(m_piece->GetPrimitiveAt(0), shared);
    EXPECT_FALSE(m_piece->FindCtrlPoint(onlyHere));  // its point went with it
    EXPECT_TRUE(m_piece->FindCtrlPoint(everywhere));
    EXPECT_EQ(m_piece->GetCtrlPointCount(), 3);       // two reference points stay
    EXPECT_EQ(shared->GetSizeSlotCount(), 2);
}

TEST_F(PatternTest, DeletingABorderTakesItsItemsAlong) {
    CGDPPoint* corner = AddPiecePoint(m_piece, 0, 0);
    CGDPPoint* notchPoint = AddPiecePoint(m_piece, 5, 0);
    CGDPPoint* axis = AddPiecePoint(m_piece, 7, 7);
    // The axis point is used by the symmetry axis alone, while corner also carries the border.
    // Losing corner must therefore clear the axis and free this point too.
    m_piece->SetSymmetryAxis(axis, corner);
    auto* border = new CFakeBorder(m_piece, corner);
    auto* notch = new CGNotch(m_piece, border, notchPoint, 0, 1, 0);
    auto* dart = new CFakeItem(PK_DART, m_piece, border);
    auto* seam = new CFakeItem(PK_SEAM_LINE, m_piece, border);
    auto* assistant = new CGAssistantCurve(m_piece);
    CAssistantEnd tied;
    tied.m_nType = 2;
    tied.m_pPrimitive = border;
    assistant->SetParams(tied, CAssistantEnd());
    // The list type is spelled out because the elements are pointers to different classes, from
    // which no common type can be deduced.
    for (CGPPrimitive* p : std::initializer_list<CGPPrimitive*>{border, notch, dart, seam, assistant}) {
        m_piece->AddPrimitive(p);
        m_piece->AddToSize(-1, p);
    }
    auto* record = new CGLengthRecord(m_style.get());
    CGLengthItemList items;
    // The length runs along the border between two of its points, so the record can't outlive the
    // border.
    items.AddTail(new CGLengthItem(record, 1, corner, notchPoint, static_cast<CGPPrimitive*>(border)));
    record->SetItems(items);
    m_style->AddLengthRecord(record);

    // From one size only: the border stays, its items leave that size.
    m_piece->DeletePrimitive(0, border);
    // All five are still listed in sizes 1 and 2, so leaving size 0 deletes none of them.
    EXPECT_EQ(m_piece->GetPrimitiveCount(), 5);
    EXPECT_FALSE(m_piece->IsInSize(0, notch));
    EXPECT_FALSE(m_piece->IsInSize(0, seam));
    EXPECT_TRUE(m_piece->IsInSize(1, notch));

    // From every size: the border, its notch, dart and seam line, the record and
    // the points only they used go; the assistant curve's end is freed.
    m_piece->DeletePrimitive(-1, border);
    // The one left is the assistant curve: it was tied to the border by an end but doesn't depend
    // on it to exist.
    EXPECT_EQ(m_piece->GetPrimitiveCount(), 1);
    EXPECT_EQ(m_style->GetLengthRecordCount(), 0);
    CAssistantEnd start, end;
    assistant->GetParams(&start, &end);
    // A default-constructed CAssistantEnd stands for an end tied to nothing.
    EXPECT_EQ(start, CAssistantEnd());
    EXPECT_FALSE(m_piece->FindCtrlPoint(notchPoint));
    EXPECT_FALSE(m_piece->FindCtrlPoint(axis));
    CGDPPoint *a = nullptr, *b = nullptr;
    m_piece->GetSymmetryAxis(&a, &b);
    EXPECT_EQ(a, nullptr);
    // Only the grainline reference points remain; corner, notchPoint and axis are gone.
    EXPECT_EQ(m_piece->GetCtrlPointCount(), 2);

    // This notch lives on the stack, so deleting it would be undefined behaviour. DeletePrimitive
    // has to find the primitive in the piece before it acts.
    CGNotch stranger(m_piece);
    m_piece->DeletePrimitive(-1, &stranger);  // not in the piece: nothing happens
    EXPECT_EQ(m_piece->GetPrimitiveCount(), 1);
}

TEST_F(PatternTest, PropagationVisitsEachPrimitiveOnce) {
    CGDPPoint* corner = AddPiecePoint(m_piece, 0, 0);
    auto* border = new CFakeBorder(m_piece, corner);
    auto* a = new CFakeItem(PK_NOTCH, m_piece, nullptr);
    auto* b = new CFakeItem(PK_NOTCH, m_piece, a);
    // The links now form a cycle. Propagation that didn't remember the visited primitives would
    // run from a to b and back without end.
    a->m_pOn = b;  // a and b refer to each other
    for (CGPPrimitive* p : std::initializer_list<CGPPrimitive*>{border, a, b}) {
        m_piece->AddPrimitive(p);
        m_piece->AddToSize(-1, p);
    }
    m_piece->GetSizeBounds(1);
    m_piece->UpdatePrimitiveInSize(1, a, 1);
    EXPECT_EQ(a->m_nNotified, 2);  // told of a and of b, once each
    EXPECT_EQ(b->m_nNotified, 2);

    // Moving a point reaches the primitive built on it through the links.
    const int before = border->m_nRebuilds;
    // Brings the bounds of size 2 up to date, so that the stale mark checked below can only come
    // from moving the point.
    m_piece->GetSizeBounds(2);
    corner->SetPos(2, 100, 100);
    m_piece->UpdateCtrlPointInSize(2, corner);
    EXPECT_TRUE(border->IsBoundsStale(2));
    // The fake border's box reaches 1001 units from its corner: 100 + 1001 = 1101.
    EXPECT_EQ(m_piece->GetSizeBounds(2), CRect(100, 100, 1101, 1101));
    // One rebuild comes from the first GetSizeBounds(2) and one from the read after the move. Had
    // the move not marked the bounds stale, the count would be before + 1.
    EXPECT_EQ(border->m_nRebuilds, before + 2);
}

TEST_F(PatternTest, PlacementTransformsRoundTripAndMoveTheShadow) {
    auto* shadow = new CGPattern(m_style.get());
    m_style->AddPattern(shadow);
    // The link is set on both sides: 0 on the source, naming its shadow, and 1 on the shadow,
    // naming its source.
    m_piece->SetShadowLink(0, shadow);
    shadow->SetShadowLink(1, m_piece);
    m_style->SetViewport(CViewTransform(2.0, CPoint(100, -50)));
    m_piece->SetPlacement(1, CPoint(300, 400), CPoint(50, 60), 0.7);
    EXPECT_EQ(shadow->GetPlacementOffset(), CPoint(300, 400));
    // The offset travels to the shadow but the shown flag doesn't: the piece was placed with 1,
    // yet the shadow still reports 0.
    EXPECT_EQ(shadow->IsShown(), 0);
    for (CPoint p : {CPoint(0, 0), CPoint(123, -456), CPoint(-1000, 777)}) {
        SCOPED_TRACE(p.x);
        const CPoint back = m_piece->ScreenToPattern(m_piece->PatternToScreen(p.x, p.y).x,
                                                     m_piece->PatternToScreen(p.x, p.y).y);
        // CPoint holds whole numbers, so each direction rounds and the way back may miss by a unit
        // or two.
        EXPECT_LE(std::abs(back.x - p.x), 2);
        EXPECT_LE(std::abs(back.y - p.y), 2);
    }
    const CPoint r = m_piece->UnrotatePoint(m_piece->RotatePoint(1000, 0).x, m_piece->RotatePoint(1000, 0).y);
    EXPECT_LE(std::abs(r.x - 1000), 1);
    // A shadow moved alone leaves its source where it is.
    shadow->SetPlacement(1, CPoint(1, 1), CPoint(), 0.0);
    EXPECT_EQ(m_piece->GetPlacementOffset(), CPoint(300, 400));
}

TEST_F(PatternTest, ElementsGoToTheirRealOwner) {
    // Has to exist before the first misplaced point is added, since it collects the three warnings
    // counted below.
    CRecordingReporter reporter;
    auto* other = new CGPattern(m_style.get());
    m_style->AddPattern(other);
    auto* point = new CGDPPoint(other, 0, 1);
    m_piece->AddCtrlPoint(point);  // warned, then handed to the other piece
    EXPECT_FALSE(m_piece->FindCtrlPoint(point));
    EXPECT_TRUE(other->FindCtrlPoint(point));
    auto* drafting = new CGDPPoint(m_style.get(), 0, 1);
    m_piece->AddCtrlPoint(drafting);  // a style's point goes to the style
    EXPECT_TRUE(m_style->FindCtrlPoint(drafting));
    auto* pieceOwned = new CGDPPoint(m_piece, 0, 1);
    // The reverse case: the style is given a point that belongs to a piece and passes it on.
    m_style->AddCtrlPointHead(pieceOwned);
    EXPECT_TRUE(m_piece->FindCtrlPoint(pieceOwned));
    ASSERT_EQ(reporter.Count(), 3u);
    EXPECT_EQ(reporter.Last().caption, "Varnolith");
    EXPECT_EQ(reporter.Last().flags, MB_OK | MB_ICONWARNING);
    // With a start position of 0, rfind can match only at index 0, so this tests how the text
    // begins.
    EXPECT_EQ(reporter.Last().text.rfind("It isn't GDPPrimitive of pattern , please remember", 0), 0u);
    EXPECT_NE(reporter.Last().text.find(g_SupportAddress), std::string::npos);
}

TEST_F(PatternTest, FactoryMakesRegisteredKinds) {
    CPrimitiveFactory& factory = CPrimitiveFactory::Instance();
    factory.Register(PK_PLEAT, 2, [](CGPattern* piece, int param) -> CGPPrimitive* {
        auto* item = new CFakeItem(PK_PLEAT, piece, nullptr);
        item->m_nNotified = param;
        return item;
    });
    CMemFile file;
    {
        // The inner block ends the storing archive, which flushes its buffer to the file before
        // the file is rewound and read.
        CArchive ar(&file, CArchive::store);
        // The two pleat headers hold kind, sub-kind and parameter, while the border header is its
        // kind alone. Reading a sub-kind for the border as well would run past the end of the
        // file.
        ar << PK_PLEAT << 2 << 77 << PK_PLEAT << 9 << 0 << PK_BORDER;
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    const CPrimitiveHeader known = CPrimitiveFactory::ReadHeader(ar);
    // The made item isn't added to the piece, so the test owns it.
    std::unique_ptr<CGPPrimitive> made(factory.Create(known, m_piece));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetKind(), PK_PLEAT);
    EXPECT_EQ(static_cast<CFakeItem*>(made.get())->m_nNotified, 77);
    // The header is read in full even though no creator is found, which leaves the archive at the
    // border's kind.
    EXPECT_EQ(factory.Create(CPrimitiveFactory::ReadHeader(ar), m_piece), nullptr);  // sub-kind 9 unknown
    const CPrimitiveHeader border = CPrimitiveFactory::ReadHeader(ar);
    EXPECT_EQ(border.kind, PK_BORDER);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    // The factory is a shared instance, so an entry left in it would outlast this test.
    factory.Unregister(PK_PLEAT, 2);
    EXPECT_FALSE(factory.IsRegistered(PK_PLEAT, 2));
}

TEST_F(PatternTest, BaseStoreWritesTheKindAndSingleSizeTheBasicKind) {
    // Store writes the exact kind and StoreSize the basic one, in that order. A PK_SEAM_LINE_DART
    // item thus yields its own kind first and then 64.
    struct Case {
        int kind, single;
    } cases[] = {{PK_SEAM_LINE, 1}, {PK_INNER_SEAM_LINE, 2}, {PK_SEAM_LINE_NOTCH, 32},
                 {PK_SEAM_LINE_DART, 64}, {PK_SEAM_LINE_PLEAT, 128}, {PK_TEXT, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CFakeItem item(c.kind, m_piece, nullptr);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            item.Store(ar);
            item.StoreSize(0, ar, 0);
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        int a = 0, b = 0;
        ar >> a >> b;
        EXPECT_EQ(a, c.kind);
        EXPECT_EQ(b, c.single);
    }
}

TEST_F(PatternTest, RemovingAControlPointFreesWhatIsTiedToIt) {
    CGDPPoint* corner = AddPiecePoint(m_piece, 0, 0);
    CGDPPoint* other = AddPiecePoint(m_piece, 9, 9);
    auto* border = new CFakeBorder(m_piece, corner);
    // The node stands for the border's control point at corner; the three calls below look for
    // whatever uses the same point.
    CGPCtrlPoint node(border);
    node.m_pPoint = corner;
    auto* notch = new CGNotch(m_piece, border, corner, 0, 1, 0);
    auto* quilt = new CFakeItem(PK_QUILT_LINES, m_piece, nullptr, corner);
    auto* keep = new CGNotch(m_piece, border, other, 0, 1, 0);
    auto* assistant = new CGAssistantCurve(m_piece);
    CAssistantEnd tied;
    tied.m_nType = 4;
    tied.m_pPrimitive = border;
    tied.m_pElement1 = corner;
    // Differs from the tied end in its point alone, so it shows that the match goes by the point
    // and not just by the border.
    CAssistantEnd elsewhere = tied;
    elsewhere.m_pElement1 = other;
    assistant->SetParams(tied, elsewhere);
    for (CGPPrimitive* p : std::initializer_list<CGPPrimitive*>{border, notch, quilt, keep, assistant}) {
        m_piece->AddPrimitive(p);
        m_piece->AddToSize(-1, p);
    }
    // Each call handles one sort of dependant. Notches and quilt lines at the point are deleted,
    // whereas an assistant curve stays and only loses the end tied there.
    m_piece->DeleteNotchesUsing(&node);
    m_piece->DeleteQuiltLinesUsing(&node);
    m_piece->ClearAssistantEndNotchesAt(&node);
    EXPECT_FALSE(m_piece->FindPrimitive(notch));
    EXPECT_FALSE(m_piece->FindPrimitive(quilt));
    EXPECT_TRUE(m_piece->FindPrimitive(keep));
    CAssistantEnd start, end;
    assistant->GetParams(&start, &end);
    EXPECT_EQ(start, CAssistantEnd());
    EXPECT_EQ(end, elsewhere);
}

TEST_F(PatternTest, PlacedBoundsFollowTheShownPlacement) {
    auto* shadow = new CGPattern(m_style.get());
    m_style->AddPattern(shadow);
    m_piece->SetShadowLink(0, shadow);
    shadow->SetShadowLink(1, m_piece);
    for (CGPattern* piece : {m_piece, shadow}) {
        auto* border = new CFakeBorder(piece, AddPiecePoint(piece, 0, 0));
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
    }
    m_style->SetViewport(CViewTransform(1.0, CPoint(10, 20)));
    // The offset also reaches the shadow through the link, so showing the shadow later needs no
    // placement of its own.
    m_piece->SetPlacement(0, CPoint(110, 220), CPoint(), 0.0);
    EXPECT_EQ(m_piece->GetPlacedBounds(0), CRect(0, 0, 1001, 1001));  // not shown: offset (0, 0)
    EXPECT_EQ(shadow->GetPlacedBounds(0), CRect(0, 0, 1001, 1001));
    m_piece->SetShadowShown(1);
    // Marks the bounds of every size as changed, so the next read works them out with the offset
    // instead of reusing the result from above.
    shadow->MarkBoundsChanged(-1);
    EXPECT_EQ(shadow->GetPlacedBounds(0), CRect(-100, -200, 901, 801));  // offset minus view origin
    m_piece->SetPlacement(1, CPoint(110, 220), CPoint(), 0.0);
    // Left is 10 - 110 = -100 and top is 20 - 220 = -200; adding the border's 1001 gives 901 and
    // 801.
    EXPECT_EQ(m_piece->GetPlacedBounds(1), CRect(-100, -200, 901, 801));
}

}  // namespace
