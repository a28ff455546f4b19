// Length records: totals, references kept valid across edits, the stored form
// with references by number, and the kind checks on reading.
#include "ModelFixtures.h"

#include "model/elements/GLengthRecord.h"
#include "model/file/StoredForm.h"
#include "platform/File.h"

#include <memory>

namespace {

class LengthRecordTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style.reset(MakeStyle({"A", "A"}, 0));
        m_a = AddGradedPoint(m_style.get(), 0, 0, 0);
        m_b = AddGradedPoint(m_style.get(), 12000, 0, 0);
        m_c = AddGradedPoint(m_style.get(), 0, 0, 11850);
    }
    CGLengthRecord* MakeRecord() {
        auto* record = new CGLengthRecord(m_style.get());
        CGLengthItemList items;
        items.AddTail(new CGLengthItem(record, 1, m_a, m_b));
        items.AddTail(new CGLengthItem(record, 0, m_a, m_c));
        record->SetItems(items);
        record->SetName("front");
        m_style->AddLengthRecord(record);
        return record;
    }
    std::unique_ptr<CGStyle> m_style;
    CGDPPoint *m_a = nullptr, *m_b = nullptr, *m_c = nullptr;
};

TEST_F(LengthRecordTest, TotalAddsAndSubtracts) {
    CGLengthRecord* record = MakeRecord();
    EXPECT_EQ(record->GetTotal(0), 150);  // 120.00 mm - 118.50 mm at 100 units per mm
    CGLengthItemList items;
    record->GetItems(&items);
    double angle = 0;
    int offset = 0;
    CPoint textOffset;
    items.GetHead()->GetLayout(&angle, &offset, &textOffset);
    EXPECT_EQ(offset, 1000);  // 10 mm
}

TEST_F(LengthRecordTest, ReplacingAPointMarksOnlyItsItems) {
    CGLengthRecord* record = MakeRecord();
    CGLengthItemList items;
    record->GetItems(&items);
    CGLengthItem* first = items.GetHead();
    CGLengthItem* second = items.GetTail();
    // Clear the marks the way the display does after laying out.
    first->SetLayout(0, 0, 0, 0);
    CGDPPoint* d = AddGradedPoint(m_style.get(), 6000, 0, 0);
    record->Recalculate();
    m_style->ReplaceCtrlPoint(m_b, d);
    EXPECT_EQ(first->GetEnd(), d);
    EXPECT_EQ(second->GetEnd(), m_c);
    EXPECT_EQ(record->GetTotal(0), 6000 - 11850);
    EXPECT_TRUE(m_style->IsElementMeasured(d));
    EXPECT_FALSE(m_style->IsElementMeasured(m_b));
}

TEST_F(LengthRecordTest, StoredRecordResolvesAgainstTheStyle) {
    CGLengthRecord* record = MakeRecord();
    m_style->NumberCtrlPoints();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        record->Store(ar);
    }
    m_style->ClearCtrlPointNumbers();
    EXPECT_EQ(file.GetLength(), 1u + 5u + 4u + 4u + 2u * 48u);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    auto* loaded = new CGLengthRecord(m_style.get());
    loaded->Load(ar);
    m_style->AddLengthRecord(loaded);
    loaded->ResolveRefs();
    EXPECT_EQ(loaded->GetName(), "front");
    EXPECT_EQ(loaded->GetItemCount(), 2);
    EXPECT_EQ(loaded->GetTotal(1), record->GetTotal(1));

    // Copies resolve the same way.
    auto* copy = new CGLengthRecord(m_style.get());
    m_style->NumberCtrlPoints();
    copy->CopyFrom(*record);
    m_style->ClearCtrlPointNumbers();
    copy->ResolveRefs();
    m_style->AddLengthRecord(copy);
    EXPECT_EQ(copy->GetTotal(0), 150);
}

TEST_F(LengthRecordTest, DamagedReferencesResolveToNothing) {
    // Item 1 names a line as its start point and item 2 a curve without an
    // index: the first loses its start, the second is dropped on reading.
    auto* line = new CGDPLine(m_style.get(), 0, 1);
    m_style->AddCtrlPoint(line);  // element 3
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteCString("bad");
        ar << 1 << 2;
        ar << 1 << 1 << -1 << 3 << 1 << -1 << -1 << 100 << 0.0 << 0 << 0;
        ar << 1 << 3 << -1 << 0 << 1 << -1 << -1 << 100 << 0.0 << 0 << 0;
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CGLengthRecord record(m_style.get());
    record.Load(ar);
    ASSERT_EQ(record.GetItemCount(), 1);
    record.ResolveRefs();
    CGLengthItemList items;
    record.GetItems(&items);
    EXPECT_EQ(items.GetHead()->GetStart(), nullptr);
    EXPECT_EQ(items.GetHead()->GetEnd(), m_b);
    EXPECT_EQ(record.GetTotal(0), 0);

    // A count larger than the bytes left fails before anything is made.
    CMemFile huge;
    {
        CArchive w(&huge, CArchive::store);
        w.WriteCString("x");
        w << 1 << 100000000;
    }
    huge.SeekToBegin();
    CArchive r(&huge, CArchive::load);
    CGLengthRecord other(m_style.get());
    EXPECT_THROW(other.Load(r), CArchiveException);
}

}  // namespace
