// The style: size groups, base size, measurement rows, owner check, deleting
// design elements and the units-per-millimetre rescale.
#include "ModelFixtures.h"

#include "model/elements/GLengthRecord.h"
#include "model/elements/GMeasure.h"
#include "platform/RecordingReporter.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace {

// The names A A B A give three runs, sizes {0,1}, {2} and {3}: the last A opens a group of its own
// because it does not touch the first run. An index past the groups gives a size count of 0.
TEST_F(ModelTest, GroupsAreRunsOfEqualNames) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A", "A", "B", "A"}, 1));
    EXPECT_EQ(style->GetGroupCount(), 3);
    EXPECT_EQ(style->GetSizeCountInGroup(0), 2);
    EXPECT_EQ(style->GetSizeCountInGroup(2), 1);
    EXPECT_EQ(style->GetSizeCountInGroup(7), 0);
    EXPECT_EQ(style->GetGroupFirstSize(2), 3);
    EXPECT_EQ(style->GetGroupFirstSize(9), 3);  // past the last group: the last size
    EXPECT_EQ(style->GetBaseSizeGroup(), 0);
    // Base size 0 clears the mark of size 3 too: its group name is equal.
    style->GetSize(3)->SetGroupBase(1);
    // Base marks are cleared by name, not by run. Size 1 shares the run of size 0, while size 3 is
    // in group 2 and got its mark by hand just above, so both branches of that rule are seen.
    style->SetBaseSize(0);
    EXPECT_TRUE(style->GetSize(0)->IsGroupBase());
    EXPECT_FALSE(style->GetSize(1)->IsGroupBase());
    EXPECT_FALSE(style->GetSize(3)->IsGroupBase());
    EXPECT_EQ(style->GetGroupBaseOffset(0), 0);
    EXPECT_EQ(style->GetGroupBaseOffset(1), 0);  // no base in group 1: its last position
    // A group that does not exist answers -1, which keeps it apart from a real group without a
    // base, where the last position is given.
    EXPECT_EQ(style->GetGroupBaseOffset(5), -1);

    // With no sizes there is no last size to fall back on, so the first size of a group is -1 here
    // and not a valid index.
    CGStyle empty;
    EXPECT_EQ(empty.GetGroupCount(), 0);
    EXPECT_EQ(empty.GetGroupFirstSize(0), -1);
}

TEST_F(ModelTest, InsertSizeMovesBaseAndFillsMeasures) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A", "A", "A"}, 1));
    CGMeasure* chest = style->AddMeasure("chest");
    // Gives the row 900, 940, 980, so a copied value shows which size it came from.
    for (int s = 0; s < 3; ++s) chest->SetValue(s, 900 + 40 * s);
    struct Case {
        const char* name;
        int index;
        int baseAfter;
        int newValue;
    } cases[] = {{"front", 0, 2, 900}, {"at base", 2, 3, 900}, {"after base", 5, 3, 980}};
    // The cases build on one another in the same style. The new size takes the value of the size
    // before it, or at the front that of the old first size: 900 940 980 becomes 900 900 940 980,
    // then index 2 copies the 900 at index 1, then index 5 copies the 980 at index 4. The base
    // index rises by one for an insertion at or before it (1 to 2 to 3) and stays for one behind
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        style->InsertSize(c.index, "N", 0, 1, "A", 0);
        EXPECT_EQ(style->GetBaseSizeIndex(), c.baseAfter);
        EXPECT_EQ(chest->GetValue(c.index), c.newValue);
        EXPECT_EQ(chest->GetValueCount(), style->GetSizeCount());
    }
    // Removing never moves the base size.
    style->RemoveSize(0);
    // It is the index that stays: 3 now names the size that stood at 4 before the removal.
    EXPECT_EQ(style->GetBaseSizeIndex(), 3);

    // A row may exist before any size does. The first size then has no neighbour to copy, so its
    // value starts at 0.
    CGStyle empty;
    CGMeasure* row = empty.AddMeasure("x");
    empty.InsertSize(0, "only", 0, 1, "", 1);
    EXPECT_EQ(row->GetValue(0), 0);
}

TEST_F(ModelTest, MeasureRowsByNameAndPosition) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A", "A"}, 0));
    style->AddMeasure("b");
    style->AddMeasureHead("a");
    style->InsertMeasureAfter("b", "c");
    style->InsertMeasureBefore("zz", "d");  // unknown name: appended
    // A negative index puts the row at the head.
    style->InsertMeasureAt(-1, "first");
    const auto names = [&] {
        std::string s;
        // GetNextMeasure moves p on to the next row while it returns the current one, and p turns
        // null after the last row, which ends the loop.
        for (POSITION p = style->GetFirstMeasurePosition(); p;) s += style->GetNextMeasure(p)->GetName() + " ";
        return s;
    };
    EXPECT_EQ(names(), "first a b c d ");
    // The target comes first and the source second: row 3, "c", moves to index 0. Read the other
    // way round, the result would be "a b c first d". MovePatternInList takes its two indexes in
    // the opposite order.
    style->MoveMeasure(0, 3);
    EXPECT_EQ(names(), "c first a b d ");
    // Index 9 names no row, so the order stays as it was.
    style->MoveMeasure(0, 9);
    EXPECT_EQ(names(), "c first a b d ");
    EXPECT_TRUE(style->SetMeasureValue("a", 1, 77));
    int v = 0;
    EXPECT_TRUE(style->GetMeasureValue("a", 1, &v));
    EXPECT_EQ(v, 77);
    EXPECT_FALSE(style->GetMeasureValue("nope", 1, &v));
    EXPECT_EQ(style->GetMeasureIndexByName("b"), 3);
    EXPECT_EQ(style->GetMeasureAt(-1), nullptr);
    style->DeleteMeasure("first");
    EXPECT_EQ(names(), "c a b d ");
}

TEST_F(ModelTest, MaterialsKeepTheFirstColour) {
    CGStyle style;
    style.AddMaterial("shell", 0x123456);
    // The name is already known, so the second colour is dropped. A name that was not added reads
    // as white, 0xFFFFFF.
    style.AddMaterial("shell", 0x654321);
    EXPECT_EQ(style.GetMaterialColor("shell"), 0x123456u);
    EXPECT_EQ(style.GetMaterialColor("lining"), 0xFFFFFFu);
    CMaterialList list;
    list.AddTail(CMaterialColor{"old", 1});
    // The list is emptied before it is filled: "old" goes and "shell" remains, where appending
    // would give 2.
    style.GetMaterials(&list);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(ModelTest, DeletingAUsedPointHidesItAndTheLineTakesItLater) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A", "A"}, 0));
    CGDPPoint* a = AddGradedPoint(style.get(), 0, 10, 0);
    CGDPPoint* b = AddGradedPoint(style.get(), 1000, 10, 0);
    CGDPPoint* other = AddGradedPoint(style.get(), 5, 0, 5);
    CGDPLine* line = AddCornerLine(style.get(), {a, b});

    // The line still stands on a, so a is hidden and all four elements (three points and the line)
    // stay in the list.
    style->DeleteCtrlPoint(a);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_EQ(style->GetCtrlPointCount(), 4);
    // b stays: it is still visible.
    style->DeleteCtrlPoint(line);
    // The line goes and takes a with it, as a is hidden and nothing else uses it: 4 - 2 = 2.
    EXPECT_EQ(style->GetCtrlPointCount(), 2);
    EXPECT_TRUE(style->FindCtrlPoint(b));
    EXPECT_TRUE(style->FindCtrlPoint(other));
    // Here a serves as a search key; it must not be dereferenced after the line was deleted.
    EXPECT_FALSE(style->FindCtrlPoint(a));
}

// Every change of an element, of the element, piece, size or measurement
// lists raises the change counter; reading the style raises nothing. A new
// style never repeats the counts of one that went before.
TEST_F(ModelTest, EveryChangeRaisesTheChangeCounter) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A", "A", "A"}, 1));
    CGDPPoint* a = AddGradedPoint(style.get(), 0, 10, 0);
    CGDPPoint* b = AddGradedPoint(style.get(), 1000, 10, 0);
    CGDPLine* line = AddCornerLine(style.get(), {a, b});
    auto* piece = new CGPattern(style.get());
    style->AddPattern(piece);
    CGDPPoint* onPiece = AddPiecePoint(piece, 10, 10);
    // Filled by the "element added" case and read by the one after it. The lambdas capture by
    // reference, so they see the value at the time they run.
    CGDPPoint* loose = nullptr;
    CGDPPoint* doomed = AddGradedPoint(style.get(), 9, 0, 9);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The order matters, since some cases undo the one before: "element taken out" needs loose,
    // "piece deleted" removes the piece just appended at the end of the list, and "size removed"
    // takes the size just inserted at 3.
    const Case cases[] = {
        {"point moved", [&] { a->SetPos(1, 5, 5); }},
        {"piece's point moved", [&] { onPiece->SetPos(-1, 20, 20); }},
        {"line marked changed", [&] { line->MarkChanged(-1); }},
        {"line hidden", [&] { line->SetVisible(0); }},
        {"line recoloured", [&] { line->SetColor(RGB(1, 2, 3)); }},
        {"piece changed", [&] { piece->MarkChanged(-1); }},
        {"element added", [&] { loose = AddGradedPoint(style.get(), 7, 0, 7); }},
        {"element taken out", [&] { style->RemoveCtrlPointAt(style->FindCtrlPoint(loose)); }},
        {"element deleted", [&] { style->DeleteCtrlPoint(doomed); }},
        {"piece added", [&] { style->AddPattern(new CGPattern(style.get())); }},
        {"piece deleted", [&] { style->DeletePatternAt(style->GetPatternListCount() - 1); }},
        {"size inserted", [&] { style->InsertSize(3, "S3", 0, 1, "A", 0); }},
        {"size removed", [&] { style->RemoveSize(3); }},
        {"base size", [&] { style->SetBaseSize(0); }},
        {"measurement row", [&] { style->AddMeasure("waist"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = style->GetChangeCount();
        c.change();
        // The test asks for a rise and not for a step of one, so a change may count several times.
        EXPECT_GT(style->GetChangeCount(), before);
    }
    // RemoveCtrlPointAt takes the element out of the list without deleting it, so the test has to
    // free it.
    delete loose;
    // Reading, bounds and pick-sized questions change nothing.
    const std::uint64_t read = style->GetChangeCount();
    line->GetBaseRect();
    style->GetDesignBounds(0);
    EXPECT_EQ(style->GetChangeCount(), read);
    // Counts of a later style lie beyond every count of an earlier one.
    const std::uint64_t last = style->GetChangeCount();
    // The first style is gone before the next is made, so the counting has to outlive any single
    // style.
    style.reset();
    std::unique_ptr<CGStyle> later(MakeStyle({"A"}, 0));
    EXPECT_GT(later->GetChangeCount(), last);
}

TEST_F(ModelTest, MeasuredPointIsOnlyHidden) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A"}, 0));
    CGDPPoint* a = AddGradedPoint(style.get(), 0, 0, 0);
    CGDPPoint* b = AddGradedPoint(style.get(), 100, 0, 0);
    auto* record = new CGLengthRecord(style.get());
    CGLengthItemList items;
    // No line uses a here. The length item from a to b is the one thing that refers to it, and
    // that is enough to turn deletion into hiding.
    items.AddTail(new CGLengthItem(record, 1, a, b));
    record->SetItems(items);
    style->AddLengthRecord(record);
    style->DeleteCtrlPoint(a);
    EXPECT_TRUE(style->FindCtrlPoint(a));
    EXPECT_FALSE(a->IsVisible());
}

// An element handed to a list it does not belong to is reported and goes to
// its owner's list, once: an owner that holds it already keeps it once, where
// a second entry would be deleted twice with the owner.
TEST_F(ModelTest, AnElementHandedToTheWrongOwnerWarnsAndLandsOnceInItsOwnersList) {
    CRecordingReporter reporter;
    std::unique_ptr<CGStyle> mine(MakeStyle({"A"}, 0));
    std::unique_ptr<CGStyle> other(MakeStyle({"A"}, 0));
    auto* piece = new CGPattern(mine.get());
    mine->AddPattern(piece);
    CGDPPoint* held = AddGradedPoint(mine.get(), 0, 0, 0);
    CGDPPoint* pieceHeld = AddPiecePoint(piece, 5, 5);
    // The two loose points have an owner but are in no list yet. The calls below put them into
    // their owners' lists, so the test does not delete them.
    auto* loose = new CGDPPoint(mine.get(), 0, 1);
    auto* pieceLoose = new CGDPPoint(piece, 0, 1);
    // Taken after pieceHeld was added and relative to whatever a new piece already holds, so the
    // expected growth by one is pieceLoose alone.
    const int pieceElements = piece->GetCtrlPointCount();
    ASSERT_EQ(reporter.Count(), 0u);

    const struct {
        const char* name;
        std::function<void()> add;
    } cases[] = {
        {"style element held, to another style", [&] { other->AddCtrlPoint(held); }},
        {"style element held, to another style's head", [&] { other->AddCtrlPointHead(held); }},
        {"style element held, to a piece", [&] { piece->AddCtrlPoint(held); }},
        {"piece element held, to its style", [&] { mine->AddCtrlPoint(pieceHeld); }},
        {"piece element held, to another style's head", [&] { other->AddCtrlPointHead(pieceHeld); }},
        {"style element new, to another style's head", [&] { other->AddCtrlPointHead(loose); }},
        {"piece element new, to its style", [&] { mine->AddCtrlPoint(pieceLoose); }},
    };
    std::size_t boxes = 0;
    for (const auto& c : cases) {
        c.add();
        // Exactly one report per call. A miscount stops the test here, because the running total
        // would put every later case out as well.
        ASSERT_EQ(reporter.Count(), ++boxes) << c.name;
        EXPECT_EQ(reporter.Last().caption, "Varnolith") << c.name;
        EXPECT_EQ(reporter.Last().flags & MB_ICONMASK, MB_ICONWARNING) << c.name;
        EXPECT_EQ(reporter.Last().text,
                  "It isn't GDPPrimitive of pattern , please remember the tool of you using and contact varnolith : " +
                      g_SupportAddress)
            << c.name;
        // The wrong list stays empty after each case, also when the element was offered to its
        // head.
        EXPECT_EQ(other->GetCtrlPointCount(), 0) << c.name;
    }
    // Each element stands once in its owner's list, the new one at the head.
    EXPECT_EQ(mine->GetCtrlPointCount(), 2);
    // The redirected call keeps its end of the list: loose was offered to a head and lands at its
    // owner's head, in front of held.
    EXPECT_EQ(mine->GetCtrlPointAt(0), loose);
    EXPECT_EQ(mine->GetCtrlPointAt(1), held);
    EXPECT_EQ(piece->GetCtrlPointCount(), pieceElements + 1);
    EXPECT_TRUE(piece->FindCtrlPoint(pieceHeld));
    EXPECT_TRUE(piece->FindCtrlPoint(pieceLoose));
}

TEST_F(ModelTest, UnitsRescaleMultipliesEveryLength) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A", "A"}, 0));
    // Size s stands at (3 + 10 * s, -7), so size 1 is at (13, -7).
    CGDPPoint* p = AddGradedPoint(style.get(), 3, 10, -7);
    CGMeasure* row = style->AddMeasure("m");
    row->SetValue(1, 55);
    auto* piece = new CGPattern(style.get());
    style->AddPattern(piece);
    piece->SetPlacement(1, CPoint(10, 20), CPoint(-5, 5), 0.5);
    piece->SetMemory(2, 1, CPoint(1, 2), CPoint(3, 4), 0.25);
    style->SetViewport(CViewTransform(2.5, CPoint(7, -9)));
    style->SetPickPoint(4, 4);
    style->SetMemory(0, CViewTransform(1.5, CPoint(1, 1)), CPoint(2, 2));
    LOGFONT before;
    // The font is compared with its own earlier height, so the test does not depend on the default
    // one.
    style->GetFont(&before);

    style->SetUnitsPerMM(100);  // the same value: nothing changes
    EXPECT_EQ(p->GetPos(1), CPoint(13, -7));

    // From 100 to 1000 units per millimetre the factor is 10. It reaches the elements, measurement
    // rows, font, viewport, pick point, stored views and pieces, which are checked one by one
    // below.
    style->SetUnitsPerMM(1000);
    EXPECT_EQ(style->GetUnitsPerMM(), 1000);
    EXPECT_EQ(p->GetPos(0), CPoint(30, -70));
    EXPECT_EQ(p->GetPos(1), CPoint(130, -70));
    EXPECT_EQ(row->GetValue(1), 550);
    LOGFONT after;
    style->GetFont(&after);
    EXPECT_EQ(after.lfHeight, before.lfHeight * 10);
    // Model lengths are divided by the view scale on their way to the screen, so the scale has to
    // grow with them (2.5 to 25) for the drawing to keep its size.
    EXPECT_DOUBLE_EQ(style->GetViewScale(), 25.0);
    EXPECT_EQ(style->GetViewOrigin(), CPoint(70, -90));
    EXPECT_EQ(style->GetPickPoint(), CPoint(40, 40));
    CViewTransform memory;
    CPoint pick;
    EXPECT_TRUE(style->GetMemory(0, &memory, &pick));
    EXPECT_DOUBLE_EQ(memory.Scale(), 15.0);
    EXPECT_EQ(memory.Origin(), CPoint(10, 10));
    EXPECT_EQ(piece->GetPlacementOffset(), CPoint(100, 200));
    CGDPPoint *r1 = nullptr, *r2 = nullptr;
    piece->GetGrainlineRefPoints(&r1, &r2);
    // At 1000 units per millimetre this is 2000 mm.
    EXPECT_EQ(r2->GetPos(0), CPoint(0, 2000000));
    int shown = 0;
    CPoint off, centre;
    double angle = 0;
    EXPECT_TRUE(piece->GetMemory(2, &shown, &off, &centre, &angle));
    EXPECT_EQ(off, CPoint(10, 20));
    // An angle is no length and keeps its value, while the offset stored beside it is multiplied.
    EXPECT_DOUBLE_EQ(angle, 0.25);
}

TEST_F(ModelTest, PieceListCountsShadowsApart) {
    std::unique_ptr<CGStyle> style(MakeStyle({"A"}, 0));
    auto* a = new CGPattern(style.get());
    auto* shadow = new CGPattern(style.get());
    auto* b = new CGPattern(style.get());
    shadow->SetShadowLink(1, a);
    a->SetShadowLink(0, shadow);
    style->AddPattern(a);
    style->AddPattern(shadow);
    style->AddPattern(b);
    EXPECT_EQ(style->GetPatternListCount(), 3);
    EXPECT_EQ(style->GetPatternCount(), 2);
    // Two numberings live side by side: piece indexes skip shadows, so b is piece 1, while list
    // indexes count them, so b is entry 2.
    EXPECT_EQ(style->GetPatternByIndex(1), b);
    EXPECT_EQ(style->GetPatternIndex(b), 1);
    EXPECT_EQ(style->GetPatternListIndex(b), 2);
    // List indexes, source first: entry 2, which is b, moves to the front.
    style->MovePatternInList(2, 0);
    EXPECT_EQ(style->GetPatternAt(0), b);
    b->SetShown(1);
    EXPECT_EQ(style->GetShownPatternCount(), 1);
    POSITION pos = style->GetFirstShownPatternPosition();
    EXPECT_EQ(style->GetNextShownPattern(pos), b);
    // The call moved pos past b, and no other piece is shown, so the walk is over.
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(style->DeletePattern(b), 1);
    // The piece is gone by now, so b is a mere address to look for, and 0 tells that nothing was
    // deleted.
    EXPECT_EQ(style->DeletePattern(b), 0);
}

}  // namespace
