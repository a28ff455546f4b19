// The symmetric adjustment on the tool harness (three sizes, undo entries as
// the design file's bytes): the axis from a line, a point or a box, the free
// end, the choice of lines, node drags on a line and on its image, inserted
// and deleted nodes, corner toggles, the slide along the tangents, the
// chord-height text, mirrored copies, and what Undo, Esc and a tool switch
// take back.
#include "DraftFixture.h"

#include "settings/ViewSettings.h"

#include <cmath>
#include "tools/editing/DesignSymmetryAdjust.h"

namespace {

class SymmetryAdjustTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_tools[ID_TOOL_SYMMETRY_ADJUST] = &m_tool;
        m_draft.m_classTools[kSymmetryDesignClass] = &m_design;
        // A centre line from (0, 0) down to (0, 20000), and one half of a
        // neckline beside it: a corner, a graded curve node and a corner on
        // the centre line.
        m_axis = Line({Point({0, 0}), Point({0, 20000})});
        m_half = Line({Point({8000, 1000}), Point({5000, 4000}, 100), Point({0, 5000})});
        SetNodeType(m_half, 1, NODE_CURVE);
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        g_ShowChordHeight = 0;
        DraftBytesTest::TearDown();
    }
    static void SetNodeType(CGDPLine* line, int index, int type) {
        POSITION pos = line->GetFirstNodePosition();
        CGDCtrlPoint* node = nullptr;
        for (int i = 0; i <= index; ++i) node = line->GetNextNode(pos);
        node->m_nType = type;
        line->MarkChanged(-1);
    }
    // The drafting lines of the style in order (the replaced style after a rollback too).
    std::vector<CGDPLine*> Lines() const { return StyleElements<CGDPLine>(); }
    // A point of the line's course well between its nodes i and i + 1.
    static CPoint Between(CGDPLine* line, int i) {
        const std::vector<CPoint> nodes = Positions(line, 1);
        const CPoint a = nodes[static_cast<std::size_t>(i)], b = nodes[static_cast<std::size_t>(i) + 1];
        CPointList polyline;
        line->BuildSizePolyline(1, &polyline);
        if (polyline.GetCount() == 2) return CPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
        CPoint best = a;
        double bestScore = -1.0;
        for (CPoint p : polyline) {
            const double da = std::hypot(p.x - a.x, p.y - a.y), db = std::hypot(p.x - b.x, p.y - b.y);
            const double ab = std::hypot(b.x - a.x, b.y - a.y);
            if (da + db > ab * 1.2) continue;  // beyond the stretch
            if (std::min(da, db) > bestScore) {
                bestScore = std::min(da, db);
                best = p;
            }
        }
        return best;
    }
    // Axis along the centre line (a click near its far end), then the half chosen.
    void ChooseHalf() {
        Click(m_tool, {0, 18000});
        ASSERT_EQ(m_tool.GetHelper(), &m_design);
        Click(m_tool, Between(m_half, 0));
        ASSERT_EQ(m_design.m_Lines.size(), 1u);
        RightClick(m_tool, {20000, 20000});
        ASSERT_EQ(m_design.m_nStep, 3);
    }
    std::vector<BYTE> Undone() const { return m_bytes.m_entries.empty() ? std::vector<BYTE>() : m_bytes.m_entries.back(); }

    CTSymmetryAdjust m_tool;
    CTDesignSymmetryAdjust m_design;
    CGDPLine* m_axis = nullptr;
    CGDPLine* m_half = nullptr;
};

// How the axis is taken: a point on a line gives its continuation at the
// nearer end (the middle takes the first end), a design point the start
// only, a box with one line that line's chord, a box with two lines nothing.
TEST_F(SymmetryAdjustTool, TakesTheAxisFromAPick) {
    struct Case {
        const char* what;
        std::vector<CPoint> clicks;  // a single click, or a box drag from the first to the second
        int step;                    // the variant's step; 0 nothing handed over
        CPoint start, end;
    };
    const Case cases[] = {
        {"near the far end of the centre line", {{0, 18000}}, 2, {0, 20000}, {0, 30000}},
        {"at the middle: the first end", {{0, 10000}}, 2, {0, 0}, {0, -10000}},
        {"a design point: the start only", {{8000, 1000}}, 1, {8000, 1000}, {0, 0}},
        {"a box round the centre line alone", {{-1000, 8000}, {1000, 21000}}, 2, {0, 0}, {0, 20000}},
        {"a box round both lines", {{-1000, -1000}, {9000, 21000}}, 0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_tool.Deactivate();
        m_tool.Activate();
        if (c.clicks.size() == 1) {
            Click(m_tool, c.clicks[0]);
        } else {
            Move(m_tool, c.clicks[0]);
            DragPx(m_tool, Px(c.clicks[0]), Px(c.clicks[1]));
        }
        if (!c.step) {
            EXPECT_EQ(m_tool.GetHelper(), nullptr);
            continue;
        }
        ASSERT_EQ(m_tool.GetHelper(), &m_design);
        EXPECT_EQ(m_design.GetOwner(), &m_tool);
        EXPECT_EQ(m_design.m_nStep, c.step);
        EXPECT_EQ(m_design.m_ptAxisStart, c.start);
        EXPECT_EQ(m_design.m_ptAxisEnd, c.end);
    }
    EXPECT_TRUE(m_bytes.m_entries.empty());
}

// The axis's end after a point start: a picked design point, a free end
// snapped to the nearest of the four directions (a right click switches), and
// an end within 0.1 mm of the start refused.
TEST_F(SymmetryAdjustTool, TakesTheAxisEnd) {
    Click(m_tool, {8000, 1000});
    ASSERT_EQ(m_design.m_nStep, 1);
    Click(m_tool, {8005, 1000});  // the start itself
    EXPECT_EQ(m_design.m_nStep, 1);
    RightClick(m_tool, {0, 0});
    EXPECT_EQ(m_design.m_bFreeEnd, 1);
    Click(m_tool, {8300, 9000});
    EXPECT_EQ(m_design.m_nStep, 2);
    EXPECT_EQ(m_design.m_ptAxisEnd, CPoint(8000, 9000));

    const struct {
        CPoint p2;
        CPoint snapped;
    } snaps[] = {{{3000, 400}, {3000, 0}}, {{-400, 3000}, {0, 3000}}, {{2000, 2200}, {2100, 2100}},
                 {{2000, -2200}, {2100, -2100}}, {{0, 0}, {0, 0}}};
    for (const auto& s : snaps) EXPECT_EQ(CTSymmetryAdjust::SnapToAxisDirections({0, 0}, s.p2), s.snapped);
}

// Clicks toggle lines, a box only adds, the right click confirms with one
// entry; Shift switches the copy mode and its cursor before and after the
// hand-over.
TEST_F(SymmetryAdjustTool, ChoosesLines) {
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(m_tool.m_bMirrorCopy, 1);
    EXPECT_EQ(m_draft.m_nCursor, kCursorSymmetryCopy);
    Click(m_tool, {0, 18000});
    EXPECT_EQ(m_design.m_bMirrorCopy, 1);
    RightClick(m_tool, {20000, 20000});  // nothing chosen: nothing happens
    EXPECT_EQ(m_design.m_nStep, 2);
    Click(m_tool, Between(m_half, 0));
    Click(m_tool, Between(m_half, 0));
    EXPECT_TRUE(m_design.m_Lines.empty());
    Click(m_tool, Between(m_half, 1));
    Move(m_tool, {1000, 500});
    DragPx(m_tool, Px({1000, 500}), Px({9000, 6000}));
    EXPECT_EQ(m_design.m_Lines, std::vector<CGDPLine*>{m_half});
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(m_design.m_bMirrorCopy, 0);
    EXPECT_EQ(m_draft.m_nCursor, kCursorSymmetryAdjust);
    const std::vector<BYTE> before = Bytes();
    RightClick(m_tool, {20000, 20000});
    EXPECT_EQ(m_design.m_nStep, 3);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    EXPECT_EQ(Undone(), before);
}

// A node dragged on the line and on its image, the finish in copy mode, and
// one Undo per entry back to the bytes of before.
TEST_F(SymmetryAdjustTool, DragsNodesAndLeavesMirroredCopies) {
    const std::vector<BYTE> before = Bytes();
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    ChooseHalf();
    CGDPPoint* middle = NodePoints(m_half)[1];
    // On the line itself: the node follows the cursor in the base size.
    Click(m_tool, {5000, 4000});
    EXPECT_EQ(m_design.m_nStep, 4);
    EXPECT_EQ(m_design.m_bEditMirror, 0);
    Move(m_tool, {5500, 4500});
    Click(m_tool, {5500, 4500});
    EXPECT_EQ(m_design.m_nStep, 3);
    EXPECT_EQ(middle->GetPos(1), CPoint(5500, 4500));
    EXPECT_EQ(middle->GetPos(0), CPoint(4900, 4000));  // only the size of the axis moves
    // On the image: the real node goes to the mirror of the cursor.
    Click(m_tool, {-5500, 4500});
    EXPECT_EQ(m_design.m_bEditMirror, 1);
    Move(m_tool, {-6000, 3000});
    Click(m_tool, {-6000, 3000});
    EXPECT_EQ(middle->GetPos(1), CPoint(6000, 3000));
    const std::vector<BYTE> beforeCopies = Bytes();
    const std::size_t entries = m_bytes.m_entries.size();
    RightClick(m_tool, {20000, 20000});
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_EQ(m_design.m_nStep, 0);
    ASSERT_EQ(m_bytes.m_entries.size(), entries + 1);
    EXPECT_EQ(Undone(), beforeCopies);

    const std::vector<CGDPLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    CGDPLine* copy = lines.back();
    const std::vector<CGDPPoint*> copied = NodePoints(copy);
    ASSERT_EQ(copied.size(), 3u);
    EXPECT_EQ(NodeTypes(copy), NodeTypes(m_half));
    EXPECT_EQ(copied[2], NodePoints(m_half)[2]);  // on the axis: shared
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 2; ++i) {
            const CPoint p = NodePoints(m_half)[static_cast<std::size_t>(i)]->GetPos(s);
            EXPECT_EQ(copied[static_cast<std::size_t>(i)]->GetPos(s), CPoint(-p.x, p.y)) << s << " " << i;
        }
    CheckModelInEverySize();
    // Step entry, two drags, the copies: the oldest holds the bytes of before.
    ASSERT_EQ(m_bytes.m_entries.size(), 4u);
    EXPECT_EQ(m_bytes.m_entries.front(), before);
}

// Esc and a tool switch in the middle of a drag take that drag back (an
// inserted node with its point too); finished drags stay.
TEST_F(SymmetryAdjustTool, EscAndSwitchTakeBackOnlyTheDrag) {
    for (const bool viaSwitch : {false, true}) {
        SCOPED_TRACE(viaSwitch ? "tool switch" : "Esc");
        TearDown();
        SetUp();
        ChooseHalf();
        Click(m_tool, {5000, 4000});
        Move(m_tool, {5200, 4200});
        Click(m_tool, {5200, 4200});
        const std::vector<BYTE> afterDrop = Bytes();
        const std::size_t entries = m_bytes.m_entries.size();
        // A click on the chosen line away from its nodes inserts one and drags it.
        Click(m_tool, Between(m_half, 0));
        EXPECT_EQ(m_design.m_nStep, 4);
        EXPECT_EQ(m_half->GetNodeCount(), 4);
        Move(m_tool, {7500, 3000});
        if (viaSwitch) m_tool.Deactivate();
        else m_tool.Cancel();
        EXPECT_EQ(Bytes(), afterDrop);
        EXPECT_EQ(m_bytes.m_entries.size(), entries);
        EXPECT_EQ(m_tool.GetHelper(), nullptr);
        EXPECT_EQ(m_design.m_nStep, 0);
        EXPECT_EQ(Positions(Lines()[1], 1)[1], CPoint(5200, 4200));
        m_half = Lines()[1];
        m_tool.Activate();
    }
}

// Shift over a node switches its type with an entry of its own; Delete
// removes the node under the cursor with one; refused ones leave none.
TEST_F(SymmetryAdjustTool, TogglesAndDeletesNodes) {
    CGDPLine* two = Line({Point({3000, 8000}), Point({6000, 9000})});
    ChooseHalf();
    m_design.m_Lines.push_back(two);
    struct Case {
        const char* what;
        CGDPLine* line;
        CPoint over;
        bool deleting;
        bool changes;
    };
    const Case cases[] = {
        {"toggle the first node of an open line", m_half, {8000, 1000}, false, false},
        {"toggle a node of a two-node line", two, {6000, 9000}, false, false},
        {"toggle the middle node", m_half, {5000, 4000}, false, true},
        {"delete from a two-node line", two, {3000, 8000}, true, false},
        {"delete the middle node", m_half, {5000, 4000}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Take the line by a click on it, then rest on the node.
        Click(m_tool, Between(c.line, 0));
        ASSERT_EQ(m_design.m_pLine, c.line);
        Move(m_tool, c.over);
        ASSERT_NE(m_design.m_pNode, nullptr);
        const std::size_t entries = m_bytes.m_entries.size();
        const std::vector<int> types = NodeTypes(c.line);
        const std::vector<BYTE> before = Bytes();
        if (c.deleting) {
            EXPECT_EQ(m_tool.OnDeleteDown(), c.changes ? 1 : 0);
            m_tool.OnDeleteUp();
        } else {
            m_tool.OnShiftDown();
            m_tool.OnShiftUp();
        }
        EXPECT_EQ(m_bytes.m_entries.size(), entries + (c.changes ? 1 : 0));
        if (!c.changes) EXPECT_EQ(Bytes(), before);
        else EXPECT_EQ(Undone(), before);
        if (c.changes && !c.deleting) {
            EXPECT_EQ(NodeTypes(c.line)[1], types[1] == NODE_CORNER ? NODE_CURVE : NODE_CORNER);
        }
        if (c.changes && c.deleting) {
            EXPECT_EQ(c.line->GetNodeCount(), 2);
        }
    }
    // The copy mode did not change on Shift over nodes.
    EXPECT_EQ(m_design.m_bMirrorCopy, 0);
}

// Shift held through a drag slides the node along the nearest of its two
// tangents and the axis's normal, the slide cache filled at the first move;
// the chord-height text shows the distance from the axis.
TEST_F(SymmetryAdjustTool, SlidesAndShowsTheChordHeight) {
    g_ShowChordHeight = 1;
    // A straight corner line beside the axis: both tangents are the line itself.
    CGDPLine* straight = Line({Point({3000, 10000}), Point({3000, 12000}), Point({3000, 16000})});
    Click(m_tool, {0, 18000});
    Click(m_tool, {3000, 11000});
    RightClick(m_tool, {20000, 20000});
    Click(m_tool, {3000, 12000});
    ASSERT_EQ(m_design.m_nStep, 4);
    const struct {
        CPoint cursor, node;
    } slides[] = {
        {{3300, 12600}, {3000, 12600}},  // nearer the tangent
        {{4000, 12100}, {4000, 12000}},  // nearer the axis's normal through the node
        {{3100, 14000}, {3000, 14000}},
    };
    for (const auto& s : slides) {
        Move(m_tool, s.cursor, MK_SHIFT);
        EXPECT_EQ(NodePoints(straight)[1]->GetPos(1), s.node) << s.cursor.x << "," << s.cursor.y;
    }
    // The cache holds the course when the drag began.
    EXPECT_EQ(m_design.m_PartBefore.GetTail(), CPoint(3000, 12000));
    EXPECT_EQ(m_design.m_PartAfter.GetHead(), CPoint(3000, 12000));
    // Without Shift the node follows; the text gives its distance from the axis.
    Move(m_tool, {5000, 13000});
    EXPECT_EQ(NodePoints(straight)[1]->GetPos(1), CPoint(5000, 13000));
    ASSERT_EQ(m_design.m_FootLine.GetCount(), 2);
    EXPECT_EQ(m_design.m_FootLine.GetTail(), CPoint(0, 13000));
    ASSERT_EQ(m_design.m_PickState.m_CursorTexts.size(), 1u);
    EXPECT_EQ(m_design.m_PickState.m_CursorTexts[0].m_strText.rfind("L = 50", 0), 0u);
    Click(m_tool, {5000, 13000});
    EXPECT_EQ(m_design.m_PartBefore.GetCount(), 0);
}

// Undo from every step: step 1 starts the axis again, step 2 asks for the
// end again, step 3 ends the adjustment with its edits, step 4 takes the drag
// back and ends it.
TEST_F(SymmetryAdjustTool, UndoStepFromEveryStep) {
    Click(m_tool, {8000, 1000});
    ASSERT_EQ(m_design.m_nStep, 1);
    EXPECT_EQ(m_tool.CanUndoStep(), 1);
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_EQ(m_tool.CanUndoStep(), 0);

    Click(m_tool, {0, 18000});
    ASSERT_EQ(m_design.m_nStep, 2);
    m_tool.UndoStep();
    EXPECT_EQ(m_design.m_nStep, 1);
    m_tool.Deactivate();
    m_tool.Activate();

    ChooseHalf();
    Click(m_tool, {5000, 4000});
    Move(m_tool, {5300, 4300});
    Click(m_tool, {5300, 4300});
    const std::vector<BYTE> dropped = Bytes();
    m_tool.UndoStep();
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_EQ(Bytes(), dropped);

    m_tool.Activate();
    m_half = Lines()[1];
    ChooseHalf();
    const std::size_t entries = m_bytes.m_entries.size();
    Click(m_tool, {5300, 4300});
    Move(m_tool, {5600, 4600});
    m_tool.UndoStep();
    EXPECT_EQ(Bytes(), dropped);
    EXPECT_EQ(m_bytes.m_entries.size(), entries);
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
}

// The mirror of a point: a new point in every size, unless it lies within
// 0.1 mm of the axis, when the point itself is shared.
TEST_F(SymmetryAdjustTool, MirrorsPointsOffTheAxisOnly) {
    const struct {
        CPoint at;
        bool shared;
    } cases[] = {{{5, 3000}, true}, {{-9, 3000}, true}, {{10, 3000}, false}, {{3000, 3000}, false}};
    for (const auto& c : cases) {
        CGDPPoint* p = Point(c.at, 100);
        CGDPPoint* m = CTSymmetryAdjust::MirrorPoint(1, nullptr, p, {0, 0}, {0, 20000});
        EXPECT_EQ(m == p, c.shared) << c.at.x;
        for (int s = 0; s < 3 && !c.shared; ++s) EXPECT_EQ(m->GetPos(s), CPoint(-p->GetPos(s).x, p->GetPos(s).y));
    }
}

// An axis in a piece goes to the piece variant, found through the catalog by
// its class name; this fixture registers no piece variant, so the click says
// the variant is not available and the tool stays in its first step (the
// hand-over itself: PieceSymmetryAdjustTest).
TEST_F(SymmetryAdjustTool, PieceAxisWithoutThePieceVariantSaysNotAvailable) {
    CGPattern* piece = Piece({{40000, 0}, {50000, 0}, {50000, 10000}, {40000, 10000}});
    Click(m_tool, PieceAt(piece, {45000, 0}));
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_NE(std::find(m_draft.m_prompts.begin(), m_draft.m_prompts.end(), kNotAvailable), m_draft.m_prompts.end());
}

}  // namespace

namespace {

// Finishing in copy mode with three chosen lines adds three lines and a new
// point for every node point off the axis; points on the axis are shared.
TEST_F(SymmetryAdjustTool, ThreeChosenLinesGiveThreeCopies) {
    Line({Point({2000, 8000}), Point({6000, 9000}), Point({9000, 12000})});
    Line({Point({0, 14000}), Point({4000, 15000})});
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    Click(m_tool, {0, 18000});
    DragPx(m_tool, Px({1000, 500}), Px({10000, 16000}));
    ASSERT_EQ(m_design.m_Lines.size(), 3u);
    RightClick(m_tool, {20000, 20000});
    const std::size_t points = StyleElements<CGDPPoint>().size();
    RightClick(m_tool, {20000, 20000});
    const std::vector<CGDPLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(StyleElements<CGDPPoint>().size(), points + 6);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::vector<CPoint> source = Positions(lines[1 + i], 1), copy = Positions(lines[4 + i], 1);
        ASSERT_EQ(source.size(), copy.size());
        for (std::size_t k = 0; k < source.size(); ++k) EXPECT_EQ(copy[k], CPoint(-source[k].x, source[k].y));
    }
    EXPECT_EQ(NodePoints(lines[6])[0], NodePoints(lines[3])[0]);
    ASSERT_EQ(m_bytes.m_entries.size(), 2u);
    CheckModelInEverySize();
}

}  // namespace
