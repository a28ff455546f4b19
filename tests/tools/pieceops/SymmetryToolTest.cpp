// The piece symmetry tool on a placed rectangle of three graded sizes: an
// axis named by a segment or by two points (also in one drag), the two modes
// that Shift switches, Delete on a recorded axis, and the ways out; every
// symmetry is one undo entry that gives the bytes of before.
#include "DraftFixture.h"

#include "common/CornerPiece.h"

#include "geometry/Distances.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GQuiltLines.h"
#include "model/pick/PatternSelection.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"
#include "tools/pieceops/SymmetryPattern.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

class CRecordingReporter : public CMessageReporter {
public:
    CRecordingReporter() { m_pOld = SetMessageReporter(this); }
    ~CRecordingReporter() override { SetMessageReporter(m_pOld); }
    CRecordingReporter(const CRecordingReporter&) = delete;
    CRecordingReporter& operator=(const CRecordingReporter&) = delete;
    int MessageBox(const std::string& text, const std::string&, UINT) override {
        m_Texts.push_back(text);
        return IDOK;
    }
    std::vector<std::string> m_Texts;
    CMessageReporter* m_pOld = nullptr;
};

class SymmetryTool : public DraftBytesTest {
public:  // the case tables drive the fixture
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_ShowPieces = 1;
        m_draft.m_tools[ID_TOOL_SYMMETRY_PATTERN] = &m_tool;
        m_tool.Activate();
        // 100 x 50 mm, its right side 5 mm further out a size.
        const CPoint corners[] = {{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}};
        m_piece = AddCornerPiece(m_style, [&](int i, int s) {
            const int dx = (i == 1 || i == 2) ? 500 * (s - 1) : 0;
            return CPoint(corners[i].x + dx, corners[i].y);
        });
        m_piece->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
    }
    void Again() {
        TearDown();
        SetUp();
    }
    CGPCurve* Border() const {
        CGPPrimitive* found = nullptr;
        m_piece->FindInSize(1, PK_BORDER, &found);
        return static_cast<CGPCurve*>(found);
    }
    CGPCtrlPoint* At(int i) const { return Border()->GetCtrlPointByIndex(i); }
    CPoint Px(CPoint at) const { return m_piece->PatternToScreen(at.x, at.y); }
    // The screen point is taken first: a click may replace the piece.
    void ClickOn(CPoint at) {
        const CPoint px = Px(at);
        m_tool.OnMouseMove(0, px);
        m_tool.OnLButtonDown(MK_LBUTTON, px);
        m_tool.OnLButtonUp(0, px);
    }
    void Drag(CPoint from, CPoint to) {
        const CPoint a = Px(from), b = Px(to);
        m_tool.OnMouseMove(0, a);
        m_tool.OnLButtonDown(MK_LBUTTON, a);
        m_tool.OnMouseMove(MK_LBUTTON, b);
        m_tool.OnLButtonUp(0, b);
    }
    double Area(int size) const {
        CPointList outline;
        Border()->GetPolyline(size, &outline);
        return std::fabs(PolygonSignedArea(outline));
    }

    CTSymmetryPattern m_tool;
    CGPattern* m_piece = nullptr;
};

TEST_F(SymmetryTool, EachWayOfNamingTheAxisFoldsInOneEntry) {
    struct Case {
        const char* name;
        bool linked;
        std::function<void(SymmetryTool&)> picks;
    };
    const Case cases[] = {
        {"the right segment, linked", true, [](SymmetryTool& t) { t.ClickOn({10000, 2500}); }},
        {"two points clicked top first, linked", true,
         [](SymmetryTool& t) {
             t.ClickOn({10000, 5000});
             t.ClickOn({10000, 5000});  // the same point again is no axis
             EXPECT_TRUE(t.m_tool.CanUndoStep());
             t.ClickOn({10000, 0});
         }},
        {"a drag from one point to the other, unlinked", false,
         [](SymmetryTool& t) { t.Drag({10000, 0}, {10000, 5000}); }},
        {"the right segment, unlinked", false, [](SymmetryTool& t) { t.ClickOn({10000, 2500}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        m_tool.m_bLinked = c.linked;
        std::vector<double> areas;
        for (int s = 0; s < 3; ++s) areas.push_back(Area(s));
        const std::vector<BYTE> before = Bytes();
        c.picks(*this);
        EXPECT_FALSE(m_tool.CanUndoStep());
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
        ASSERT_EQ(m_style->GetPatternCount(), 1);
        EXPECT_EQ(m_style->GetPatternAt(0), m_piece);
        EXPECT_TRUE(g_PatternSelection.IsSelected(m_piece));
        EXPECT_EQ(m_piece->HasSymmetryAxis() != 0, c.linked);
        for (int s = 0; s < 3; ++s)
            EXPECT_NEAR(Area(s), areas[static_cast<std::size_t>(s)] * (c.linked ? 1 : 2), 0.001 * areas[0]) << s;
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
        m_tool.Reset();
    }
}

TEST_F(SymmetryTool, TwoPointsAcrossThePieceFoldItsLargerHalfInOneEntry) {
    const std::vector<BYTE> before = Bytes();
    ClickOn({0, 0});
    ClickOn({10000, 5000});
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    CGPattern* kept = m_style->GetPatternAt(0);
    EXPECT_NE(kept, m_piece);
    EXPECT_TRUE(kept->HasSymmetryAxis());
    EXPECT_TRUE(g_PatternSelection.IsSelected(kept));
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(m_bytes.m_entries.back(), before);
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// A quilting whose second reference point falls in the half the chord cuts
// away: the point is brought inside and a dashed temporary line between the
// two shows the direction the quilting runs in.
TEST_F(SymmetryTool, AQuiltingCutByTheChordShowsItsDirectionDashed) {
    auto point = [&](CPoint at) { return AddPiecePoint(m_piece, at); };
    CQuiltParams params;
    params.straightPattern = 1;
    params.ref1 = point({7000, 1000});
    params.ref2 = point({1000, 4000});
    params.spacing = 1000;
    auto* quilt = new CGQuiltLines(m_piece);
    CGCurveRangeList ranges{new CGCurveRange(Border(), nullptr, At(0)->m_pPoint, At(0)->m_pPoint)};
    quilt->SetParams(params, ranges);
    quilt->SetModified(-1);
    m_piece->AddPrimitive(quilt);
    m_piece->AddToSize(-1, quilt);
    m_piece->RebuildLinks();
    ClickOn({0, 0});
    ClickOn({10000, 5000});
    ASSERT_EQ(m_style->GetPatternCount(), 1);
    CGPattern* kept = m_style->GetPatternAt(0);
    std::vector<CGAssistantCurve*> shown;
    for (POSITION pos = kept->GetFirstPrimitivePosition(); pos;)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(kept->GetNextPrimitive(pos)))
            if (curve->IsTemporary()) shown.push_back(curve);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->GetLine()->GetLineType(), 1);
}

TEST_F(SymmetryTool, ShiftSwitchesTheModeAndItsCursorAtOnce) {
    m_tool.OnMouseMove(0, Px({5000, 2500}));
    EXPECT_EQ(m_draft.m_nCursor, kCursorSymmetryLinked);
    m_tool.OnShiftDown();
    m_tool.OnShiftDown();  // a held key repeats nothing
    EXPECT_EQ(m_draft.m_nCursor, kCursorSymmetryUnlinked);
    EXPECT_EQ(m_tool.OnShiftUp(), 1);
    EXPECT_EQ(m_tool.OnShiftUp(), 0);
    // The mode outlasts a reset and a tool switch.
    m_tool.Reset();
    m_tool.Deactivate();
    m_tool.Activate();
    EXPECT_EQ(m_tool.m_bLinked, 0);
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(m_tool.m_bLinked, 1);
    EXPECT_EQ(m_draft.m_nCursor, kCursorSymmetryLinked);
}

TEST_F(SymmetryTool, DeleteOnTheRecordedAxisCancelsTheLinkedSymmetry) {
    ClickOn({10000, 2500});
    ASSERT_TRUE(m_piece->HasSymmetryAxis());
    const std::vector<BYTE> folded = Bytes();
    // Only the axis can be picked on a folded piece: another edge is not.
    ClickOn({5000, 0});
    EXPECT_FALSE(m_tool.CanUndoStep());
    ClickOn({10000, 2500});
    EXPECT_TRUE(m_tool.CanUndoStep());
    EXPECT_EQ(m_tool.OnDeleteDown(), 1);
    EXPECT_EQ(m_tool.OnDeleteDown(), 0);
    EXPECT_EQ(m_tool.OnDeleteUp(), 1);
    EXPECT_FALSE(m_piece->HasSymmetryAxis());
    ASSERT_EQ(m_bytes.m_entries.size(), 2u);
    EXPECT_EQ(m_bytes.m_entries.back(), folded);
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), folded);
}

TEST_F(SymmetryTool, WaysOutWithoutASymmetryChangeNothing) {
    CRecordingReporter reporter;
    const std::vector<BYTE> before = Bytes();
    struct Case {
        const char* name;
        std::function<void(SymmetryTool&)> out;
    };
    const Case cases[] = {
        {"Esc", [](SymmetryTool& t) { t.m_tool.Cancel(); }},
        {"undo of the step", [](SymmetryTool& t) { EXPECT_EQ(t.m_tool.UndoStep(), 1); }},
        {"a tool switch", [](SymmetryTool& t) { t.m_tool.Deactivate(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickOn({10000, 0});
        EXPECT_TRUE(m_tool.CanUndoStep());
        c.out(*this);
        EXPECT_FALSE(m_tool.CanUndoStep());
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        m_tool.Activate();
    }
    EXPECT_TRUE(reporter.m_Texts.empty());
    // A segment of three control points: message 22043, nothing changed.
    auto* middle = new CGPCtrlPoint(Border());
    middle->m_nType = CPT_STRAIGHT;
    middle->m_pPoint = new CGDPPoint(m_piece, 0, 1);
    for (int s = 0; s < 3; ++s) middle->m_pPoint->SetPos(s, 10000 + 500 * (s - 1), 2500);
    m_piece->AddCtrlPoint(middle->m_pPoint);
    Border()->InsertCtrlPointAfter(Border()->FindCtrlPoint(At(1)), middle, 0);
    Border()->SetModified(-1);
    const std::vector<BYTE> threePoints = Bytes();
    ClickOn({10000, 1200});
    ASSERT_EQ(reporter.m_Texts.size(), 1u);
    EXPECT_EQ(reporter.m_Texts.back(), LoadResString(22043));
    EXPECT_EQ(Bytes(), threePoints);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_FALSE(m_tool.CanUndoStep());
    // An unlinked symmetry on an edge of 4 mm: refused before the copy is
    // made, with our message, and no entry.
    Again();
    m_tool.m_bLinked = 0;
    At(2)->m_pPoint->SetPos(-1, 10000, 400);
    At(3)->m_pPoint->SetPos(-1, 0, 400);
    Border()->SetModified(-1);
    const std::vector<BYTE> narrow = Bytes();
    ClickOn({10000, 200});
    ASSERT_EQ(reporter.m_Texts.size(), 2u);
    EXPECT_EQ(reporter.m_Texts.back(), LoadResString(42508));
    EXPECT_EQ(Bytes(), narrow);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    EXPECT_EQ(m_style->GetPatternCount(), 1);
}

// A symmetry, linked or mirrored out, gives the outline a new shape: the
// border's seam-line copy goes (it would keep the half piece), and the piece
// is named to the program, which tells the user.
TEST_F(SymmetryTool, ASymmetryDropsTheSeamLineCopyAndSaysSo) {
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "linked" : "mirrored out");
        Again();
        m_tool.m_bLinked = linked;
        m_piece->m_strName = "Front";
        SeamLineCopy(m_piece, 1000);
        const CSeamLineDropWatch watch;
        ClickOn({10000, 2500});
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_TRUE(Primitives<CGSeamLine>(m_piece).empty());
        EXPECT_EQ(watch.Names(), std::vector<std::string>{"Front"});
        m_tool.Reset();
    }
}

}  // namespace
