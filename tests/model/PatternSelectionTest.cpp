// The piece selection: its lists, when it syncs the piece list box, and the
// list-box row of the first selected piece among the non-shadow pieces.
#include "ModelFixtures.h"
#include "model/pick/PatternSelection.h"

namespace {

class CRecordingListBox : public CPieceListSync {
public:
    bool HasListBox() const override { return m_bHasListBox; }
    void ShowCurrentRow(int row) override { m_rows.push_back(row); }
    bool m_bHasListBox = true;
    std::vector<int> m_rows;
};

class CTestDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

// Pieces A, S (a shadow), B and C in that order.
class PatternSelection : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_style = MakeStyle({"g"}, 0);
        for (CGPattern** p : {&m_a, &m_s, &m_b, &m_c}) {
            *p = new CGPattern(m_style);
            m_style->AddPattern(*p);
        }
        m_s->SetShadowFlag(1);
        m_doc.m_pStyle = m_style;
        SetModelDocument(&m_doc);
        SetPieceListSync(&m_list);
        g_PatternSelection.Clear();
        m_list.m_rows.clear();
    }
    void TearDown() override {
        g_PatternSelection.Clear();
        SetPieceListSync(nullptr);
        SetModelDocument(nullptr);
        delete m_style;
    }
    CGStyle* m_style = nullptr;
    CGPattern *m_a = nullptr, *m_s = nullptr, *m_b = nullptr, *m_c = nullptr;
    CTestDocument m_doc;
    CRecordingListBox m_list;
    CPatternSelection& sel = g_PatternSelection;
};

TEST_F(PatternSelection, RowsCountNonShadowPieces) {
    struct Case {
        const char* name;
        CGPattern* first;
        int row;
    } cases[] = {{"A", m_a, 0}, {"B after the shadow", m_b, 1}, {"C", m_c, 2}, {"the shadow", m_s, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sel.SelectOnly(c.first);
        ASSERT_FALSE(m_list.m_rows.empty());
        EXPECT_EQ(m_list.m_rows.back(), c.row);
    }
    CGPattern stray(m_style);
    sel.SelectOnly(&stray);
    EXPECT_EQ(m_list.m_rows.back(), -1);
}

TEST_F(PatternSelection, OperationsAndTheirSyncs) {
    sel.SelectOnly(m_a);
    sel.SelectOnly(m_a);  // already the only one: no repaint
    EXPECT_EQ(m_list.m_rows.size(), 1u);
    sel.Add(m_b);
    sel.Add(m_b);
    EXPECT_EQ(sel.GetSelected(), (CPatternSelection::CPieceList{m_a, m_b}));
    EXPECT_EQ(m_list.m_rows.size(), 2u);
    sel.SelectOnly(m_b);  // one of several: reduced, synced
    EXPECT_EQ(sel.GetSelected(), CPatternSelection::CPieceList{m_b});
    EXPECT_EQ(m_list.m_rows.back(), 1);
    sel.Remove(m_c);  // not selected: nothing
    EXPECT_EQ(m_list.m_rows.size(), 3u);
    EXPECT_TRUE(sel.IsSelected(m_b));
    sel.Remove(m_b);
    EXPECT_FALSE(sel.IsSelected(m_b));
    EXPECT_EQ(m_list.m_rows.back(), -1);

    sel.SetSecondOnly(m_a);
    sel.SetSecondOnly(nullptr);
    EXPECT_EQ(sel.GetSecond(), CPatternSelection::CPieceList{m_a});
    sel.SetThirdOnly(m_c);
    sel.SetThirdOnly(m_b);
    EXPECT_EQ(sel.GetThird(), CPatternSelection::CPieceList{m_b});

    // Clear with nothing selected syncs once and still empties the highlights.
    m_list.m_rows.clear();
    sel.Clear();
    EXPECT_EQ(m_list.m_rows, std::vector<int>{-1});
    EXPECT_TRUE(sel.GetSecond().empty());
    EXPECT_TRUE(sel.GetThird().empty());
    // With pieces selected it syncs once more.
    sel.Add(m_a);
    m_list.m_rows.clear();
    sel.Clear();
    EXPECT_EQ(m_list.m_rows.size(), 2u);
    // SelectOnly(null) deselects everything.
    sel.Add(m_c);
    sel.SelectOnly(nullptr);
    EXPECT_TRUE(sel.GetSelected().empty());
    // A bar without its list box shows nothing.
    m_list.m_bHasListBox = false;
    m_list.m_rows.clear();
    sel.Add(m_a);
    EXPECT_TRUE(m_list.m_rows.empty());
}

}  // namespace
