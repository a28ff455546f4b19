// Curve replacement on the tool harness (three sizes, undo entries as the
// design file's bytes): the hand-over to the border-replacement tool, the
// replaced run of the border in every size, the kept run, seam widths and
// stitch records at the new ends, the symmetry-axis question, and what Esc,
// a tool switch and a run that misses the border leave behind.
#include "DraftFixture.h"
#include "DrawnCalls.h"

#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "platform/MessageReporter.h"
#include "platform/RecordingReporter.h"
#include "tools/curves/ReplaceCurve.h"

namespace {

// The inner node of every test line moves by this much a size in x and y.
constexpr int kGrade = 100;

class ReplaceCurveTool : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        m_draft.m_tools[ID_TOOL_REPLACE_CURVE] = &m_tool;
        m_draft.m_classTools["CTAssistantCurveToBorder"] = &m_border;
        // A 100 mm square, corners 0 to 3 counter-clockwise from the origin.
        m_piece = Piece({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}});
        m_tool.Activate();
    }
    void TearDown() override {
        m_tool.Deactivate();
        m_border.m_bKeep = 0;
        DraftBytesTest::TearDown();
    }
    // A piece line through the points; inner nodes graded by kGrade a size.
    CGAssistantCurve* Line(std::vector<CPoint> at) {
        std::vector<CTestNode> nodes;
        for (std::size_t i = 0; i < at.size(); ++i) {
            CTestNode n;
            n.at = at[i];
            if (i > 0 && i + 1 < at.size()) n.perSize = CSize(kGrade, kGrade);
            nodes.push_back(n);
        }
        return AddPieceLine(m_piece, nodes);
    }
    // Clicks a line a third of the way along its first stretch.
    void PickLine(CGAssistantCurve* curve) {
        const std::vector<CPoint> at = Positions(curve->GetLine(), 1);
        Click(m_tool, PieceAt(m_piece, CPoint(at[0].x + (at[1].x - at[0].x) / 3, at[0].y + (at[1].y - at[0].y) / 3)));
    }
    CGPCurve* BorderOf() const { return Primitives<CGBorder>(m_piece).front(); }
    std::vector<CGPCtrlPoint*> CtrlPoints() const {
        std::vector<CGPCtrlPoint*> out;
        for (POSITION pos = BorderOf()->GetFirstCtrlPointPosition(); pos;) out.push_back(BorderOf()->GetNextCtrlPoint(pos));
        return out;
    }
    // The border's points in a size, starting at the one of the smallest
    // x + y (then x) in the base size.
    std::vector<CPoint> Ring(int size) const {
        std::vector<CPoint> out;
        std::size_t first = 0;
        const std::vector<CGPCtrlPoint*> points = CtrlPoints();
        auto key = [](CPoint p) { return std::make_pair(p.x + p.y, p.x); };
        for (std::size_t i = 0; i < points.size(); ++i) {
            out.push_back(points[i]->m_pPoint->GetPos(size));
            if (key(points[i]->m_pPoint->GetPos(1)) < key(points[first]->m_pPoint->GetPos(1))) first = i;
        }
        std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        return out;
    }
    // The expected ring of a size: points marked graded move by kGrade a size.
    static std::vector<CPoint> InSize(const std::vector<std::pair<CPoint, bool>>& base, int size) {
        std::vector<CPoint> out;
        for (const auto& [p, graded] : base)
            out.push_back(graded ? CPoint(p.x + kGrade * (size - 1), p.y + kGrade * (size - 1)) : p);
        return out;
    }
    static CGDPPoint* PiecePoint(CGPattern* piece, CPoint at) {
        auto* p = new CGDPPoint(piece, 0, 0);
        p->SetPos(-1, at.x, at.y);
        piece->AddCtrlPoint(p);
        return p;
    }
    static CGDPLine* StraightLine(CGPattern* piece, CGDPPoint* from, CGDPPoint* to) {
        auto* line = new CGDPLine(piece, 0, 0);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : {from, to}) {
            auto* n = new CGDCtrlPoint();
            n->m_pPoint = p;
            nodes.AddTail(n);
        }
        line->SetNodes(nodes);
        piece->AddCtrlPoint(line);
        return line;
    }
    // A knife or box pleat of the piece on the points, its line from the
    // first leg to its end.
    static CGPleat* AddPleat(CGPattern* piece, CPleatParams params, bool box, int endsInside) {
        params.pleatLine = StraightLine(piece, params.lineStart1, params.lineEnd1);
        CGPleat* pleat = box ? static_cast<CGPleat*>(new CGBoxPleat(piece, endsInside))
                             : static_cast<CGPleat*>(new CGKnifePleat(piece, endsInside));
        pleat->SetParamsUniform(params, 0);
        piece->AddPrimitive(pleat);
        piece->AddToSize(-1, pleat);
        return pleat;
    }
    // A V dart of the piece on two of its border points, its line from the
    // first leg to the apex.
    CGVDart* AddDart(CGPattern* piece, CGPCtrlPoint* first, CGPCtrlPoint* second, CPoint apexAt) {
        CGDPPoint* apex = PiecePoint(piece, apexAt);
        CGDPLine* leg = StraightLine(piece, first->m_pPoint, apex);
        auto* dart = new CGVDart(piece);
        dart->SetParams(CVDartParams{first->GetCurve(), first->m_pPoint, second->m_pPoint, apex, leg, 1000});
        first->m_nType = CPT_OPENING_FIRST;
        second->m_nType = CPT_OPENING_SECOND;
        piece->AddPrimitive(dart);
        piece->AddToSize(-1, dart);
        return dart;
    }
    // Whether a polyline in the highlight colour runs through the piece
    // points (as the screen rounds them, within a pixel).
    bool Highlighted(const CRecordingDC& dc, const std::vector<CPoint>& at) const {
        std::vector<CPoint> screen;
        for (CPoint p : at) screen.push_back(Px(PieceAt(m_piece, p)));
        for (const std::vector<CPoint>& points : PolylinesInColour(dc, g_MarkColor1))
            if (points.size() >= screen.size() &&
                std::equal(screen.begin(), screen.end(), points.begin(),
                           [](CPoint a, CPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }))
                return true;
        return false;
    }
    void ExpectOneEntryOfBefore(const std::vector<BYTE>& before) {
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        EXPECT_EQ(m_bytes.m_entries.back(), before);
    }

    CTReplaceCurve m_tool;
    CTAssistantCurveToBorder m_border;
    CGPattern* m_piece = nullptr;
};

// Where the run meets the border and which side the right click keeps: the
// border afterwards in every size, the picked lines gone, one undo entry
// holding the bytes of before.
TEST_F(ReplaceCurveTool, ReplacesTheRunBeyondTheLines) {
    struct Case {
        const char* what;
        std::vector<std::vector<CPoint>> lines;
        CPoint rightClick;
        std::vector<std::pair<CPoint, bool>> ring;  // from the point nearest the origin
    };
    const std::vector<CPoint> diagonal = {{10000, 0}, {7000, 7000}, {0, 10000}};
    const std::vector<CPoint> bump = {{3000, 0}, {5000, -2000}, {7000, 0}};
    const Case cases[] = {
        {"ends on control points, click on the origin's side", {diagonal}, {1000, 1000},
         {{{0, 0}, false}, {{10000, 0}, false}, {{7000, 7000}, true}, {{0, 10000}, false}}},
        {"ends on control points, click on the far corner's side", {diagonal}, {9000, 9000},
         {{{0, 10000}, false}, {{7000, 7000}, true}, {{10000, 0}, false}, {{10000, 10000}, false}}},
        {"outside the piece beyond the origin: the nearest border point decides", {diagonal}, {-2000, -2000},
         {{{0, 0}, false}, {{10000, 0}, false}, {{7000, 7000}, true}, {{0, 10000}, false}}},
        {"outside the piece beyond the far corner", {diagonal}, {12000, 12000},
         {{{0, 10000}, false}, {{7000, 7000}, true}, {{10000, 0}, false}, {{10000, 10000}, false}}},
        {"both ends in one segment, click inside the piece: the run goes in before the next corner", {bump},
         {5000, 5000},
         {{{0, 0}, false}, {{3000, 0}, false}, {{5000, -2000}, true}, {{7000, 0}, false}, {{10000, 0}, false},
          {{10000, 10000}, false}, {{0, 10000}, false}}},
        {"both ends in one segment, click inside the bump: the piece closed by the run holds it too", {bump},
         {5000, -500},
         {{{0, 0}, false}, {{3000, 0}, false}, {{5000, -2000}, true}, {{7000, 0}, false}, {{10000, 0}, false},
          {{10000, 10000}, false}, {{0, 10000}, false}}},
        {"two lines far apart joined into one run", {{{10000, 2000}, {8000, 3000}, {8000, 4000}}, {{8000, 6000}, {8000, 7000}, {10000, 8000}}},
         {2000, 5000},
         {{{0, 0}, false}, {{10000, 0}, false}, {{10000, 2000}, false}, {{8000, 3000}, true}, {{8000, 4000}, false},
          {{8000, 6000}, false}, {{8000, 7000}, true}, {{10000, 8000}, false}, {{10000, 10000}, false},
          {{0, 10000}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::vector<CGAssistantCurve*> curves;
        for (const auto& at : c.lines) curves.push_back(Line(at));
        for (CGAssistantCurve* curve : curves) PickLine(curve);
        EXPECT_EQ(m_tool.GetHelper(), &m_border);
        EXPECT_EQ(m_border.m_Lines.size(), c.lines.size());
        ASSERT_FALSE(m_draft.m_prompts.empty());
        EXPECT_EQ(m_draft.m_prompts.back(), 38025u);
        const std::vector<BYTE> before = Bytes();
        RightClick(m_tool, PieceAt(m_piece, c.rightClick));
        ExpectOneEntryOfBefore(before);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(Ring(s), InSize(c.ring, s)) << "size " << s;
        EXPECT_TRUE(Primitives<CGAssistantCurve>(m_piece).empty());
        EXPECT_EQ(m_tool.GetHelper(), nullptr);
        EXPECT_TRUE(m_border.m_Lines.empty());
        for (int s = 0; s < 3; ++s) EXPECT_EQ(BorderOf()->PolylineRef(s).IsEmpty(), false);
        CheckModelInEverySize();
    }
}

// Lines are joined in pick order among those whose gaps are within 5 units
// of the smallest; a line may join reversed at either end of the run.
TEST_F(ReplaceCurveTool, JoinsLinesInPickOrder) {
    CGAssistantCurve* a = Line({{10000, 2000}, {8000, 4000}});
    CGAssistantCurve* b = Line({{8000, 6000}, {9000, 7000}});      // its start 20 mm from a's end
    CGAssistantCurve* c = Line({{4000, 4000}, {5997, 4000}});      // its end 20.03 mm from a's end
    CGAssistantCurve* d = Line({{12000, 1000}, {10000, 1000}});    // its end 10 mm before a's start
    struct Case {
        const char* what;
        std::vector<CGAssistantCurve*> picks;
        std::vector<CPoint> run;
    };
    const Case cases[] = {
        {"b picked before c joins first", {a, b, c},
         {{10000, 2000}, {8000, 4000}, {8000, 6000}, {9000, 7000}, {5997, 4000}, {4000, 4000}}},
        {"c picked before b joins first, reversed", {a, c, b},
         {{10000, 2000}, {8000, 4000}, {5997, 4000}, {4000, 4000}, {8000, 6000}, {9000, 7000}}},
        {"a line put in front of the run", {a, d}, {{12000, 1000}, {10000, 1000}, {10000, 2000}, {8000, 4000}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        m_border.Reset();
        m_border.m_pPiece = m_piece;
        m_border.m_nSize = 1;
        for (CGAssistantCurve* curve : k.picks) m_border.m_Lines.push_back(curve->GetLine());
        CPointList polyline;
        m_border.JoinLines(&polyline);
        std::vector<CPoint> run;
        for (const CBorderRunNode& node : m_border.m_Chain) run.push_back(node.m_pPoint->GetPos(1));
        // Lines far apart keep both ends: the run jumps straight across.
        EXPECT_EQ(run, k.run);
    }
    m_border.Reset();
}

// Shift switches keeping the removed run as an assistant line (and the
// cursor); the switch survives the tool's reset.
TEST_F(ReplaceCurveTool, ShiftKeepsTheRemovedRun) {
    struct Case {
        const char* what;
        std::vector<CPoint> line;
        CPoint rightClick;
        std::vector<CPoint> kept;
    };
    const Case cases[] = {
        {"the removed corners between the run's ends", {{10000, 0}, {7000, 7000}, {0, 10000}}, {1000, 1000},
         {{10000, 0}, {10000, 10000}, {0, 10000}}},
        {"nothing removed: from one end of the run to the other", {{3000, 0}, {5000, -2000}, {7000, 0}}, {5000, 5000},
         {{3000, 0}, {7000, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // The kept run is a white, plain piece line whatever the drawing settings.
        g_LineColor = RGB(0, 0, 255);
        g_LineStyle = 2;
        PickLine(Line(c.line));
        Move(m_tool, PieceAt(m_piece, {5000, 5000}));
        EXPECT_EQ(m_draft.m_nCursor, 891);
        m_tool.OnShiftDown();
        m_tool.OnShiftDown();  // held: no second switch
        m_tool.OnShiftUp();
        EXPECT_EQ(m_border.m_bKeep, 1);
        EXPECT_EQ(m_draft.m_nCursor, 967);
        RightClick(m_tool, PieceAt(m_piece, c.rightClick));
        const std::vector<CGAssistantCurve*> curves = Primitives<CGAssistantCurve>(m_piece);
        ASSERT_EQ(curves.size(), 1u);
        EXPECT_EQ(Positions(curves.front()->GetLine(), 1), c.kept);
        const std::vector<int> types = NodeTypes(curves.front()->GetLine());
        EXPECT_TRUE(std::all_of(types.begin(), types.end(), [](int t) { return t == NODE_CORNER; }));
        // Its ends meet the border: grading points, though the picked line's
        // ends were not.
        const std::vector<int> marks = NodeMarks(curves.front()->GetLine());
        EXPECT_TRUE(std::all_of(marks.begin(), marks.end(), [](int m) { return m == 1; }));
        EXPECT_EQ(curves.front()->GetLine()->GetColor(), COLORREF(0xFFFFFF));
        EXPECT_EQ(curves.front()->GetLine()->GetLineType(), 0);
        EXPECT_EQ(curves.front()->GetLine()->IsVisible(), 1);
        EXPECT_EQ(m_border.m_bKeep, 1);
        CheckModelInEverySize();
    }
}

// The new end points continue the seam widths of the removed run's ends, and
// stitch runs starting or ending in it start or end at the new ends.
TEST_F(ReplaceCurveTool, NewEndsCarrySeamAndStitches) {
    const std::vector<CGPCtrlPoint*> old = CtrlPoints();
    const int widths[4][2] = {{1000, 1000}, {500, 700}, {1000, 1000}, {900, 300}};
    for (int i = 0; i < 4; ++i)
        old[static_cast<std::size_t>(i)]->m_pSeam =
            new CGSeamAllowance(old[static_cast<std::size_t>(i)], widths[i][0], widths[i][1], 0, 0, nullptr);
    auto stitch = [](CGPCtrlPoint* cp, int forward, int backward) {
        cp->m_pStitch = new CGSeamParam();
        cp->m_pStitch->m_pOwner = cp;
        cp->m_pStitch->m_forward.m_bEnabled = forward;
        cp->m_pStitch->m_forward.m_nDistanceA = 300;
        cp->m_pStitch->m_backward.m_bEnabled = backward;
        cp->m_pStitch->m_backward.m_nDistanceA = 400;
    };
    stitch(old[1], 1, 0);
    stitch(old[3], 0, 1);
    BorderOf()->SetModified(-1);
    PickLine(Line({{10000, 0}, {7000, 7000}, {0, 10000}}));
    RightClick(m_tool, PieceAt(m_piece, {1000, 1000}));
    std::vector<CGPCtrlPoint*> now = CtrlPoints();
    ASSERT_EQ(now.size(), 4u);
    // From the corner that stays: (0, 0), then the run (10000, 0), (7000, 7000), (0, 10000).
    std::rotate(now.begin(), std::find(now.begin(), now.end(), old[0]), now.end());
    CGPCtrlPoint* first = now[1];
    CGPCtrlPoint* last = now[3];
    ASSERT_EQ(first->m_pPoint->GetPos(1), CPoint(10000, 0));
    ASSERT_NE(first->m_pSeam, nullptr);
    ASSERT_NE(last->m_pSeam, nullptr);
    EXPECT_EQ(std::make_pair(first->m_pSeam->m_nWidthBefore, first->m_pSeam->m_nWidthAfter), std::make_pair(500, 700));
    EXPECT_EQ(std::make_pair(last->m_pSeam->m_nWidthBefore, last->m_pSeam->m_nWidthAfter), std::make_pair(900, 300));
    EXPECT_EQ(first->m_pSeam->m_pOwner, first);
    EXPECT_EQ(now[2]->m_pSeam, nullptr);
    ASSERT_NE(first->m_pStitch, nullptr);
    EXPECT_EQ(first->m_pStitch->m_pOwner, first);
    EXPECT_EQ(first->m_pStitch->m_forward.m_bEnabled, 1);
    EXPECT_EQ(first->m_pStitch->m_backward.m_bEnabled, 0);
    ASSERT_NE(last->m_pStitch, nullptr);
    EXPECT_EQ(last->m_pStitch->m_backward.m_bEnabled, 1);
    EXPECT_EQ(last->m_pStitch->m_forward.m_bEnabled, 0);
    EXPECT_EQ(last->m_pStitch->m_backward.m_nDistanceA, 400);
    // The file keeps what the border now holds.
    CReadResult read;
    std::unique_ptr<CGStyle> back = ReadStyleBytes(Bytes(), &read);
    ASSERT_NE(back, nullptr);
}

// Removing a point of the symmetry axis asks first: No changes nothing and
// records nothing; Yes records one entry, drops the axis and replaces.
TEST_F(ReplaceCurveTool, SymmetryAxisQuestion) {
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        TearDown();
        SetUp();
        CRecordingReporter messages;
        messages.Answer(answer);
        const std::vector<CGPCtrlPoint*> old = CtrlPoints();
        m_piece->SetSymmetryAxis(old[0]->m_pPoint, old[1]->m_pPoint);
        PickLine(Line({{10000, 0}, {7000, 7000}, {0, 10000}}));
        const std::vector<BYTE> before = Bytes();
        RightClick(m_tool, PieceAt(m_piece, {1000, 1000}));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().flags, static_cast<UINT>(MB_YESNO | MB_ICONERROR));
        EXPECT_EQ(m_tool.GetHelper(), nullptr);
        if (answer == IDNO) {
            EXPECT_TRUE(m_bytes.m_entries.empty());
            EXPECT_EQ(Bytes(), before);
        } else {
            ExpectOneEntryOfBefore(before);
            EXPECT_FALSE(m_piece->HasSymmetryAxis());
            EXPECT_EQ(Ring(1), InSize({{{0, 0}, false}, {{10000, 0}, false}, {{7000, 7000}, true}, {{0, 10000}, false}}, 1));
        }
    }
}

// The question on a symmetric piece with seam widths on its border: No
// leaves every seam record as it was and records nothing; Yes drops the axis
// and the new ends carry the widths of the run they replace.
TEST_F(ReplaceCurveTool, SymmetryAxisQuestionWithSeamWidths) {
    const int widths[4][2] = {{1000, 1000}, {500, 700}, {1000, 1000}, {900, 300}};
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        TearDown();
        SetUp();
        CRecordingReporter messages;
        messages.Answer(answer);
        const std::vector<CGPCtrlPoint*> old = CtrlPoints();
        std::vector<CGSeamAllowance*> seams;
        for (std::size_t i = 0; i < 4; ++i) {
            old[i]->m_pSeam = new CGSeamAllowance(old[i], widths[i][0], widths[i][1], 0, 0, nullptr);
            seams.push_back(old[i]->m_pSeam);
        }
        BorderOf()->SetModified(-1);
        m_piece->SetSymmetryAxis(old[0]->m_pPoint, old[1]->m_pPoint);
        PickLine(Line({{10000, 0}, {7000, 7000}, {0, 10000}}));
        const std::vector<BYTE> before = Bytes();
        RightClick(m_tool, PieceAt(m_piece, {1000, 1000}));
        ASSERT_EQ(messages.Count(), 1u);
        if (answer == IDNO) {
            EXPECT_TRUE(m_bytes.m_entries.empty());
            EXPECT_EQ(Bytes(), before);
            ASSERT_EQ(CtrlPoints(), old);
            for (std::size_t i = 0; i < 4; ++i) {
                ASSERT_EQ(old[i]->m_pSeam, seams[i]);
                EXPECT_EQ(std::make_pair(seams[i]->m_nWidthBefore, seams[i]->m_nWidthAfter),
                          std::make_pair(widths[i][0], widths[i][1]));
            }
            EXPECT_TRUE(m_piece->HasSymmetryAxis());
            continue;
        }
        ExpectOneEntryOfBefore(before);
        EXPECT_FALSE(m_piece->HasSymmetryAxis());
        std::vector<CGPCtrlPoint*> now = CtrlPoints();
        ASSERT_EQ(now.size(), 4u);
        std::rotate(now.begin(), std::find(now.begin(), now.end(), old[0]), now.end());
        ASSERT_NE(now[1]->m_pSeam, nullptr);
        ASSERT_NE(now[3]->m_pSeam, nullptr);
        EXPECT_EQ(std::make_pair(now[1]->m_pSeam->m_nWidthBefore, now[1]->m_pSeam->m_nWidthAfter), std::make_pair(500, 700));
        EXPECT_EQ(std::make_pair(now[3]->m_pSeam->m_nWidthBefore, now[3]->m_pSeam->m_nWidthAfter), std::make_pair(900, 300));
        CReadResult read;
        EXPECT_NE(ReadStyleBytes(Bytes(), &read), nullptr);
    }
}

// What changes nothing: a run whose ends miss the border (its entry is still
// recorded), Esc, the step undo and a tool switch with lines picked, and a
// band that catches no line.
TEST_F(ReplaceCurveTool, WhatLeavesThePieceAlone) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::size_t entries;
    };
    const Case cases[] = {
        {"no border found", [&] { RightClick(m_tool, PieceAt(m_piece, {1000, 1000})); }, 1},
        {"Esc", [&] { m_tool.Cancel(); }, 0},
        {"step undo", [&] { m_tool.UndoStep(); }, 0},
        {"tool switch", [&] { m_tool.Deactivate(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CGAssistantCurve* inner = Line({{3000, 3000}, {5000, 4000}, {6000, 6000}});
        PickLine(inner);
        ASSERT_EQ(m_tool.GetHelper(), &m_border);
        const std::vector<BYTE> before = Bytes();
        c.act();
        EXPECT_EQ(m_bytes.m_entries.size(), c.entries);
        if (c.entries) {
            EXPECT_EQ(m_bytes.m_entries.back(), before);
        }
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(m_tool.GetHelper(), nullptr);
        EXPECT_TRUE(m_border.m_Lines.empty());
        EXPECT_EQ(Primitives<CGAssistantCurve>(m_piece).size(), 1u);
    }
}

// The first pick: a band over piece lines, clear of the border, hands the
// band over.
TEST_F(ReplaceCurveTool, BandOverPieceLinesHandsOver) {
    CGAssistantCurve* inner = Line({{2000, 2000}, {5000, 6000}, {8000, 2000}});
    DragPx(m_tool, Px(PieceAt(m_piece, {1000, 1000})), Px(PieceAt(m_piece, {9000, 7000})));
    EXPECT_EQ(m_tool.GetHelper(), &m_border);
    ASSERT_EQ(m_border.m_Lines.size(), 1u);
    EXPECT_EQ(m_border.m_Lines.front(), inner->GetLine());
    // The size the band caught it in first.
    EXPECT_GE(m_border.m_nSize, 0);
    EXPECT_LT(m_border.m_nSize, 3);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.GetHelper(), nullptr);
}

// A drafting line replaced by a copy of another, in the four orientations
// the right clicks step through (the fourth click back to the first): the
// source's picked end lands on the target's, nothing is scaled (a 50 mm
// source on an 80 mm target), the copy has one shape in every size, the
// target goes, and one entry holds the bytes of before.
TEST_F(ReplaceCurveTool, ReplacesADraftingLineInEachOrientation) {
    struct Case {
        int rightClicks;
        std::vector<CPoint> placed;
    };
    const Case cases[] = {
        {0, {{48000, 10000}, {51000, 12000}, {53000, 10000}}},
        {1, {{48000, 10000}, {45000, 12000}, {43000, 10000}}},  // mirrored left-right
        {2, {{48000, 10000}, {45000, 8000}, {43000, 10000}}},   // half turned
        {3, {{48000, 10000}, {51000, 8000}, {53000, 10000}}},   // mirrored top-bottom
        {4, {{48000, 10000}, {51000, 12000}, {53000, 10000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rightClicks);
        TearDown();
        SetUp();
        CGDPLine* source = AddToolLine(m_style, {Point({30000, 0}), Point({33000, 2000}, 100), Point({35000, 0})});
        CGDPLine* target = AddToolLine(m_style, {Point({40000, 10000}), Point({48000, 10000})});
        target->SetLineType(3);
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, {31500, 1000});
        ASSERT_EQ(m_tool.m_nStep, 1);
        EXPECT_EQ(m_tool.m_pSrcEnd, NodePoints(source)[0]);
        for (int i = 0; i < c.rightClicks; ++i) RightClick(m_tool, {60000, 30000});
        EXPECT_TRUE(m_bytes.m_entries.empty());
        Click(m_tool, {47000, 10000});
        EXPECT_EQ(m_tool.m_nStep, 0);
        const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], source);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(Positions(lines[1], s), c.placed) << "size " << s;
        EXPECT_EQ(lines[1]->GetLineType(), 3);
        EXPECT_NE(NodePoints(lines[1])[0], NodePoints(source)[0]);
        CheckModelInEverySize();
        ExpectOneEntryOfBefore(before);
    }
}

// The joining end of a picked line is the end nearer the click along the
// line, not by straight distance; the middle by length takes the first end.
TEST_F(ReplaceCurveTool, TakesTheEndNearerAlongTheLine) {
    CGDPLine* bent = AddToolLine(m_style, {Point({30000, 0}), Point({33000, 0}), Point({33000, 2000})});
    const std::vector<CGDPPoint*> ends = {NodePoints(bent).front(), NodePoints(bent).back()};
    const struct {
        CPoint at;
        int end;
    } cases[] = {{{32500, 0}, 0}, {{32600, 0}, 1}, {{31000, 0}, 0}, {{33000, 1900}, 1}};
    for (const auto& c : cases) {
        CPickInfo pick;
        pick.m_nKind = PICK_ON_LINE;
        pick.m_pElement = bent;
        pick.m_nSize = 1;
        pick.m_pt = c.at;
        EXPECT_EQ(CTReplaceCurve::FindPickedEnd(pick), ends[static_cast<std::size_t>(c.end)]) << c.at.x << "," << c.at.y;
    }
    // The mark of the pick shows the end nearer by straight distance.
    CPointList polyline;
    bent->BuildSizePolyline(1, &polyline);
    EXPECT_EQ(CTReplaceCurve::NearerPolylineEnd(polyline, {32500, 0}), CPoint(33000, 2000));
}

// A box of three lines, ended by a right click, joins them into one source:
// a 4-unit gap closes, a 20-unit gap is bridged. Esc or a tool switch after
// the box choice leaves the style and the undo list as before; carried
// through, the joined line goes and the copy has the run's nodes.
TEST_F(ReplaceCurveTool, JoinsABoxOfLinesIntoOneSource) {
    auto addRun = [&] {
        AddToolLine(m_style, {Point({30000, 20000}), Point({33000, 20000})});
        AddToolLine(m_style, {Point({33004, 20000}), Point({36000, 20000})});
        AddToolLine(m_style, {Point({36020, 20000}), Point({39000, 21000})});
        return AddToolLine(m_style, {Point({40000, 30000}), Point({45000, 30000})});
    };
    auto chooseRun = [&] {
        DragPx(m_tool, Px({29000, 19000}), Px({40000, 22000}));
        EXPECT_EQ(m_tool.m_SrcLines.size(), 3u);
        EXPECT_EQ(m_tool.m_bBoxChosen, 1);
        RightClick(m_tool, {39500, 21500});
        ASSERT_EQ(m_tool.m_nStep, 1);
        ASSERT_NE(m_tool.m_pSrcLine, nullptr);
        EXPECT_EQ(m_tool.m_pSrcLine->IsVisible(), 0);
        EXPECT_EQ(m_tool.m_pSrcEnd->GetPos(1), CPoint(39000, 21000));
        EXPECT_EQ(Positions(m_tool.m_pSrcLine, 1),
                  (std::vector<CPoint>{{30000, 20000}, {33000, 20000}, {36000, 20000}, {36020, 20000}, {39000, 21000}}));
    };
    const char* const ways[] = {"Esc", "tool switch", "Undo", "the document's undo, then the tool reactivated"};
    for (int how = 0; how < 4; ++how) {
        SCOPED_TRACE(ways[how]);
        TearDown();
        SetUp();
        addRun();
        const std::vector<BYTE> before = Bytes();
        chooseRun();
        EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        switch (how) {
        case 0: m_tool.Cancel(); break;
        case 1: m_tool.Deactivate(); break;
        case 2: m_tool.UndoStep(); break;
        default:
            // The replaced style took the joined lines back already.
            m_bytes.RollBack();
            m_tool.Deactivate();
            break;
        }
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(m_bytes.m_entries.empty());
        EXPECT_EQ(m_bytes.m_nRollBacks, 1);
        m_tool.Activate();
    }
    TearDown();
    SetUp();
    addRun();
    const std::vector<BYTE> before = Bytes();
    chooseRun();
    Click(m_tool, {40500, 30000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 4u);  // the three chosen, and the copy in the target's place
    EXPECT_EQ(Positions(lines[3], 1), (std::vector<CPoint>{{31000, 29000}, {34000, 29000}, {37000, 29000},
                                                          {37020, 29000}, {40000, 30000}}));
    for (CGDPLine* line : lines) EXPECT_EQ(line->IsVisible(), 1);
    CheckModelInEverySize();
    ExpectOneEntryOfBefore(before);
}

// The picked lines are drawn in the tool's size in the mark colour, through
// the owner tool while the border tool works for it.
TEST_F(ReplaceCurveTool, DrawsThePickedLines) {
    g_MarkColor1 = RGB(200, 10, 20);
    CGAssistantCurve* curve = Line({{10000, 0}, {7000, 7000}, {0, 10000}});
    PickLine(curve);
    Move(m_tool, PieceAt(m_piece, {30000, 30000}));
    CRecordingDC dc;
    m_tool.Draw(&dc);
    EXPECT_TRUE(Highlighted(dc, Positions(curve->GetLine(), 1))) << dc.Dump();
}

// With lines picked, a band shows the assistant curves it has caught and the
// cursor the line under it, in the base size whatever size they were caught
// in; the border stretches a band crosses are not taken and do not show.
TEST_F(ReplaceCurveTool, ABandOrTheCursorShowsWhatItWouldTakeInTheBaseSize) {
    g_MarkColor1 = RGB(200, 10, 20);
    PickLine(Line({{10000, 0}, {7000, 7000}, {0, 10000}}));
    // A line 20 mm further right each size: x 2000 to 4000 in the base size.
    std::vector<CTestNode> nodes(3);
    nodes[0].at = {2000, 2000};
    nodes[1].at = {3000, 4000};
    nodes[2].at = {4000, 2000};
    for (CTestNode& n : nodes) n.perSize = CSize(2000, 0);
    CGDPLine* other = AddPieceLine(m_piece, nodes)->GetLine();

    Move(m_tool, PieceAt(m_piece, Positions(other, 2)[1]));
    ASSERT_EQ(m_border.m_PickState.m_Pick.m_Line1.m_pLine, other);
    CRecordingDC hover;
    m_tool.Draw(&hover);
    EXPECT_TRUE(Highlighted(hover, Positions(other, 1))) << hover.Dump();
    EXPECT_FALSE(Highlighted(hover, Positions(other, 2)));

    // A band across the line in size 2 only, and across the right border.
    const CPoint from = Px(PieceAt(m_piece, {4500, 1000})), to = Px(PieceAt(m_piece, {10500, 6000}));
    m_tool.OnMouseMove(0, from);
    m_tool.OnLButtonDown(MK_LBUTTON, from);
    m_tool.OnMouseMove(MK_LBUTTON, to);
    ASSERT_EQ(m_border.m_bBoxPick, 1);
    ASSERT_TRUE(std::any_of(m_border.m_BoxPrimitives.begin(), m_border.m_BoxPrimitives.end(), [other](CGPPrimitive* p) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(p);
        return curve && curve->GetLine() == other;
    }));
    CRecordingDC band;
    m_tool.Draw(&band);
    EXPECT_TRUE(Highlighted(band, Positions(other, 1))) << band.Dump();
    EXPECT_FALSE(Highlighted(band, Positions(other, 2)));
    EXPECT_FALSE(Highlighted(band, {{10000, 0}, {10000, 10000}}));
    m_tool.Cancel();
}

// A V dart whose legs stand on removed border points goes with them; one on
// the part that stays is kept.
TEST_F(ReplaceCurveTool, DartOnRemovedPointsGoes) {
    for (const auto& [clicked, darts] : {std::pair{CPoint(1000, 9000), 0u}, std::pair{CPoint(9000, 1000), 1u}}) {
        SCOPED_TRACE(darts ? "kept" : "removed");
        TearDown();
        SetUp();
        // A second square whose bottom side holds a dart's mouth from 30 to 50 mm.
        m_piece = Piece({{0, 0}, {3000, 0}, {5000, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, {30000, 0});
        const std::vector<CGPCtrlPoint*> cps = CtrlPoints();
        AddDart(m_piece, cps[1], cps[2], {4000, 3000});
        PickLine(Line({{10000, 10000}, {5000, 5000}, {0, 0}}));
        RightClick(m_tool, PieceAt(m_piece, clicked));
        EXPECT_EQ(Primitives<CGVDart>(m_piece).size(), darts);
        EXPECT_EQ(CtrlPoints().size(), darts ? 6u : 4u);
        CheckModelInEverySize();
    }
}

// A knife or box pleat whose legs stand on removed border points goes with
// them and one on the part that stays is kept; a pleat across the piece also
// goes when only the points its far ends stand on are removed.
TEST_F(ReplaceCurveTool, PleatOnRemovedPointsGoes) {
    const struct {
        const char* what;
        bool box, across;
        CPoint clicked;
        std::size_t pleats;
    } cases[] = {
        {"knife pleat, its legs removed", false, false, {1000, 9000}, 0},
        {"knife pleat, its legs kept", false, false, {9000, 1000}, 1},
        {"box pleat, its legs removed", true, false, {1000, 9000}, 0},
        {"box pleat, its legs kept", true, false, {9000, 1000}, 1},
        {"knife pleat across, its far ends removed", false, true, {9000, 1000}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // A second square with points at 30 and 50 mm on its bottom and top sides.
        m_piece = Piece({{0, 0}, {3000, 0}, {5000, 0}, {10000, 0}, {10000, 10000}, {5000, 10000}, {3000, 10000}, {0, 10000}},
                        {30000, 0});
        const std::vector<CGPCtrlPoint*> cps = CtrlPoints();
        CPleatParams params;
        params.firstBorder = BorderOf();
        params.lineStart1 = cps[1]->m_pPoint;
        params.lineStart2 = cps[2]->m_pPoint;
        if (c.across) {
            params.secondBorder = BorderOf();
            params.lineEnd1 = cps[6]->m_pPoint;
            params.lineEnd2 = cps[5]->m_pPoint;
        } else {
            params.lineEnd1 = PiecePoint(m_piece, {3000, 3000});
            params.lineEnd2 = PiecePoint(m_piece, {5000, 3000});
        }
        AddPleat(m_piece, params, c.box, c.across ? 0 : 1);
        PickLine(Line({{10000, 10000}, {5000, 5000}, {0, 0}}));
        RightClick(m_tool, PieceAt(m_piece, c.clicked));
        EXPECT_EQ(Primitives<CGPleat>(m_piece).size(), c.pleats);
        CheckModelInEverySize();
    }
}

// ---- piece stretches

std::vector<CGPCtrlPoint*> CtrlPointsOf(const CGPattern* piece) {
    auto* border = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(0));
    std::vector<CGPCtrlPoint*> out;
    for (POSITION pos = border->GetFirstCtrlPointPosition(); pos;) out.push_back(border->GetNextCtrlPoint(pos));
    return out;
}

std::vector<CPoint> RingOf(const CGPattern* piece, int size) {
    std::vector<CPoint> out;
    for (CGPCtrlPoint* cp : CtrlPointsOf(piece)) out.push_back(cp->m_pPoint->GetPos(size));
    return out;
}

class ReplaceStretch : public ReplaceCurveTool {
protected:
    // The piece in the place of the fixture's square.
    void UsePiece(CGPattern* piece) {
        m_style->DeletePattern(m_piece);
        m_piece = piece;
    }
    // Picks a border stretch by its two control points.
    void Drag(CGPattern* piece, CPoint from, CPoint to) {
        Press(m_tool, PieceAt(piece, from));
        Move(m_tool, PieceAt(piece, to), MK_LBUTTON);
        Release(m_tool, PieceAt(piece, to));
    }
    // A 100 mm square beside the fixture's, with points at 30 and 50 mm of
    // its bottom side for an item's legs.
    CGPattern* LeggedSource() {
        return Piece({{0, 0}, {3000, 0}, {5000, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, {40000, 0});
    }
    // The source's bottom side, turned by the right clicks, replaces the
    // bottom side of the fixture's piece, both chosen by their corners.
    void ReplaceBottomSides(CGPattern* source, int rightClicks) {
        Drag(source, {0, 0}, {10000, 0});
        ASSERT_EQ(m_tool.m_nStep, 1);
        for (int i = 0; i < rightClicks; ++i) RightClick(m_tool, {60000, 30000});
        Drag(m_piece, {0, 0}, {10000, 0});
    }
    static CGNotch* AddNotch(CGPattern* piece, CGNotch* notch) {
        piece->AddPrimitive(notch);
        piece->AddToSize(-1, notch);
        return notch;
    }
};

// A border stretch replaced by a drafting line: the copy hangs by the picked
// end on the stretch's picked end, unscaled; the old end points hand their
// grade offsets to the new ones and the inner points theirs pairwise when
// the counts agree, else none; a corner record goes to the new end, its
// widths swapped when the copy was mirrored once. One entry of before.
TEST_F(ReplaceStretch, ReplacesAStretchByADraftingLine) {
    constexpr int kGrow = 1000;
    struct Case {
        const char* what;
        bool dragThree;  // the stretch over three points by a drag, else a click on one segment
        int rightClicks;
        std::vector<CPoint> placed;      // the new run in the base size
        std::vector<CPoint> sizeOffset;  // its grade offset a size
        std::pair<int, int> widths;      // the new first end's corner widths
    };
    const Case cases[] = {
        {"one segment, counts differ: the inner point keeps one shape", false, 0,
         {{0, 0}, {3000, 2000}, {5000, 0}}, {{0, 0}, {0, 0}, {kGrow, 0}}, {100, 200}},
        {"two segments, counts agree: the inner point takes its offset", true, 0,
         {{0, 0}, {3000, 2000}, {5000, 0}}, {{0, 0}, {kGrow, 0}, {kGrow, 0}}, {100, 200}},
        {"mirrored left-right once: the widths swap", false, 1,
         {{0, 0}, {-3000, 2000}, {-5000, 0}}, {{0, 0}, {0, 0}, {kGrow, 0}}, {200, 100}},
        {"half turned: the widths stay", false, 2,
         {{0, 0}, {-3000, -2000}, {-5000, 0}}, {{0, 0}, {0, 0}, {kGrow, 0}}, {100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        UsePiece(Piece({{0, 0}, {5000, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, {0, 0}, 0.0, kGrow));
        std::vector<CGPCtrlPoint*> old = CtrlPointsOf(m_piece);
        old[0]->m_pSeam = new CGSeamAllowance(old[0], 100, 200, 0, 0, nullptr);
        AddToolLine(m_style, {Point({30000, 0}), Point({33000, 2000}, 100), Point({35000, 0})});
        const std::vector<BYTE> before = Bytes();
        Click(m_tool, {30500, 300});
        ASSERT_EQ(m_tool.m_nStep, 1);
        for (int i = 0; i < c.rightClicks; ++i) RightClick(m_tool, {60000, 30000});
        if (c.dragThree) Drag(m_piece, {0, 0}, {10000, 0});
        else Click(m_tool, PieceAt(m_piece, {1000, 0}));
        EXPECT_EQ(m_tool.m_nStep, 0);
        const std::vector<CGPCtrlPoint*> now = CtrlPointsOf(m_piece);
        const std::size_t kept = c.dragThree ? 2u : 3u;  // the points after the stretch
        ASSERT_EQ(now.size(), c.placed.size() + kept);
        for (int s = 0; s < 3; ++s) {
            std::vector<CPoint> run;
            for (std::size_t i = 0; i < c.placed.size(); ++i)
                run.push_back(CPoint(c.placed[i].x + c.sizeOffset[i].x * (s - 1), c.placed[i].y));
            const std::vector<CPoint> ring = RingOf(m_piece, s);
            EXPECT_EQ(std::vector<CPoint>(ring.begin(), ring.begin() + 3), run) << "size " << s;
        }
        ASSERT_NE(now[0]->m_pSeam, nullptr);
        EXPECT_EQ(now[0]->m_pSeam->m_pOwner, now[0]);
        EXPECT_EQ(std::make_pair(now[0]->m_pSeam->m_nWidthBefore, now[0]->m_pSeam->m_nWidthAfter), c.widths);
        EXPECT_TRUE(now[0]->m_bGrading && now[2]->m_bGrading);
        CheckModelInEverySize();
        ExpectOneEntryOfBefore(before);
        m_bytes.RollBack();
        EXPECT_EQ(Bytes(), before);
    }
}

// A drafting line's curve node carries no grading of its own: once the line
// stands in for a graded stretch, the node follows the graded ends in every
// size instead of keeping the base shape.
TEST_F(ReplaceStretch, ACurveNodeOfTheLineFollowsTheGradedEnds) {
    constexpr int kGrow = 1000;
    UsePiece(Piece({{0, 0}, {5000, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, {0, 0}, 0.0, kGrow));
    CGDPLine* source = AddToolLine(m_style, {Point({30000, 0}), Point({32500, 2000}), Point({35000, 0})});
    POSITION pos = source->GetFirstNodePosition();
    source->GetNextNode(pos);
    source->GetNextNode(pos)->m_nType = NODE_CURVE;
    source->MarkChanged(-1);
    CPointList shape;
    source->BuildSizePolyline(m_style->GetBaseSizeIndex(), &shape);
    ASSERT_GT(shape.GetCount(), 4);
    Click(m_tool, shape.GetAt(shape.FindIndex(shape.GetCount() / 4)));
    ASSERT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, PieceAt(m_piece, {1000, 0}));
    ASSERT_EQ(m_tool.m_nStep, 0);
    const std::vector<CGPCtrlPoint*> now = CtrlPointsOf(m_piece);
    ASSERT_EQ(now.size(), 6u);
    EXPECT_FALSE(now[1]->m_bGrading);
    const int b = m_style->GetBaseSizeIndex();
    const CPoint base = now[1]->m_pPoint->GetPos(b);
    EXPECT_EQ(base, CPoint(2500, 2000));
    for (int s = 0; s < 3; ++s) {
        if (s == b) continue;
        SCOPED_TRACE(s);
        // The far end moved by kGrow a size; the node between moves with it,
        // by less than the end does.
        const CPoint end = now[2]->m_pPoint->GetPos(s);
        ASSERT_EQ(end.x, 5000 + kGrow * (s - b));
        const int moved = now[1]->m_pPoint->GetPos(s).x - base.x;
        EXPECT_NE(moved, 0);
        EXPECT_LT(std::abs(moved), kGrow);
        EXPECT_EQ(moved > 0, s > b);
    }
    CheckModelInEverySize();
}

// A stretch of a piece turned by 90 degrees on the work area replaces a
// stretch of an unturned one: the copy keeps the orientation it is shown
// in, and its grade offsets turn with it.
TEST_F(ReplaceStretch, CopyOfATurnedPieceKeepsItsShownOrientation) {
    CGPattern* turned = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, {40000, 20000}, M_PI / 2, 500);
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, PieceAt(turned, {500, 0}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_pSrcPiece, turned);
    // Shown upright, its bottom side runs along the screen's vertical.
    const CPoint shownStart = PieceAt(turned, {0, 0}), shownEnd = PieceAt(turned, {4000, 0});
    ASSERT_EQ(shownStart.x, shownEnd.x);
    Click(m_tool, PieceAt(m_piece, {1000, 0}));
    EXPECT_EQ(m_tool.m_nStep, 0);
    const std::vector<CPoint> base = RingOf(m_piece, 1);
    ASSERT_EQ(base.size(), 4u);
    EXPECT_EQ(base[0], CPoint(0, 0));
    EXPECT_EQ(base[1].x, 0);
    EXPECT_EQ(std::abs(base[1].y), 4000);
    // The same way on the screen as the source's.
    EXPECT_EQ(PieceAt(m_piece, base[1]).y - PieceAt(m_piece, base[0]).y, shownEnd.y - shownStart.y);
    const int sign = base[1].y > 0 ? 1 : -1;
    for (int s = 0; s < 3; ++s) EXPECT_EQ(RingOf(m_piece, s)[1], CPoint(0, sign * (4000 + 500 * (s - 1)))) << s;
    CheckModelInEverySize();
    ExpectOneEntryOfBefore(before);
}

// A target stretch holding an end of the piece's symmetry axis asks first:
// No changes nothing and pushes nothing; Yes removes the axis and replaces.
TEST_F(ReplaceStretch, AsksBeforeReplacingOnTheSymmetryAxis) {
    const struct {
        const char* what;
        int answer;
        bool box;  // the source two lines joined by a box
    } cases[] = {{"no", IDNO, false}, {"no after a box choice: the joined line goes too", IDNO, true}, {"yes", IDYES, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const std::vector<CGPCtrlPoint*> cps = CtrlPointsOf(m_piece);
        m_piece->SetSymmetryAxis(cps[0]->m_pPoint, cps[3]->m_pPoint);
        AddToolLine(m_style, {Point({30000, 0}), Point({33000, 2000})});
        AddToolLine(m_style, {Point({33000, 2000}), Point({35000, 0})});
        const std::vector<BYTE> before = Bytes();
        CRecordingReporter messages;
        messages.Answer(c.answer);
        if (c.box) {
            DragPx(m_tool, Px({29000, -1000}), Px({36000, 3000}));
            RightClick(m_tool, {30000, 0});
            EXPECT_EQ(m_bytes.m_entries.size(), 1u);
        } else {
            Click(m_tool, {30500, 300});
        }
        ASSERT_EQ(m_tool.m_nStep, 1);
        Click(m_tool, PieceAt(m_piece, {1000, 0}));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().flags, static_cast<UINT>(MB_YESNO | MB_ICONERROR));
        EXPECT_EQ(m_tool.m_nStep, 0);
        if (c.answer == IDNO) {
            EXPECT_EQ(Bytes(), before);
            EXPECT_TRUE(m_bytes.m_entries.empty());
            continue;
        }
        EXPECT_FALSE(m_piece->HasSymmetryAxis());
        EXPECT_EQ(RingOf(m_piece, 1).size(), 4u);
        ExpectOneEntryOfBefore(before);
    }
}

// A stretch with a V dart replaces a stretch of another piece: the dart is
// re-created with its legs typed along the target curve (also when the copy
// was mirrored) and an apex that fell outside mirrored back inside; the
// target's dart with one leg on the stretch goes; a notch at the stretch's
// end moves to the new end, one in its middle goes, and one by two points
// keeps its far point.
TEST_F(ReplaceStretch, CarriesDartsAndNotchesOver) {
    struct Case {
        const char* what;
        int rightClicks;
        CPoint firstLeg, secondLeg, apex;
    };
    const Case cases[] = {
        {"mirrored top-bottom: the apex falls outside and comes back", 3, {3000, 0}, {5000, 0}, {4000, 3000}},
        {"mirrored left-right: the legs are typed along the target", 1, {5000, 0}, {7000, 0}, {6000, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        UsePiece(Piece({{0, 0}, {5000, 0}, {10000, 0}, {10000, 4000}, {10000, 6000}, {10000, 10000}, {0, 10000}}));
        CGPattern* source = LeggedSource();
        const std::vector<CGPCtrlPoint*> src = CtrlPointsOf(source);
        CGVDart* carried = AddDart(source, src[1], src[2], {4000, 3000});
        carried->SetFoldDirection(1);
        carried->SetPunch(2, 150);
        carried->SetNotches(1, 2, 300, 100);
        const std::vector<CGPCtrlPoint*> dst = CtrlPointsOf(m_piece);
        CGVDart* doomed = AddDart(m_piece, dst[2], dst[3], {7000, 2000});
        CGPCurve* border = dst[0]->GetCurve();
        CGNotch* atEnd = AddNotch(m_piece, new CGNotch(m_piece, border, dst[0]->m_pPoint, 0, 1, 0));
        AddNotch(m_piece, new CGNotch(m_piece, border, 0, dst[1]->m_pPoint));
        CGNotch* twoPoints = AddNotch(m_piece, new CGNotch(m_piece, border, dst[2]->m_pPoint, dst[5]->m_pPoint, 0.5, 1, 0));
        CGDPPoint* oldStart = dst[0]->m_pPoint;
        CGDPPoint* farPoint = dst[5]->m_pPoint;
        const std::vector<BYTE> before = Bytes();
        ReplaceBottomSides(source, c.rightClicks);
        EXPECT_EQ(m_tool.m_nStep, 0);
        // The source piece is as it was.
        EXPECT_EQ(Primitives<CGVDart>(source).size(), 1u);
        const std::vector<CGVDart*> darts = Primitives<CGVDart>(m_piece);
        ASSERT_EQ(darts.size(), 1u);
        EXPECT_NE(darts[0], doomed);
        CVDartParams made;
        darts[0]->GetParams(&made);
        EXPECT_EQ(made.legStart->GetPos(1), c.firstLeg);
        EXPECT_EQ(made.legEnd->GetPos(1), c.secondLeg);
        EXPECT_EQ(made.apex->GetPos(1), c.apex);
        EXPECT_EQ(made.drillDistance, 1000);
        // Its fold direction, drill and notches come along.
        EXPECT_EQ(darts[0]->GetFoldDirection(), 1);
        int command = 0, radius = 0;
        darts[0]->GetPunch(&command, &radius);
        EXPECT_EQ(command, 2);
        EXPECT_EQ(radius, 150);
        EXPECT_EQ(darts[0]->GetNotch().depth, 300);
        EXPECT_EQ(darts[0]->GetNotch().width, 100);
        for (CGPCtrlPoint* cp : CtrlPointsOf(m_piece)) {
            const CPoint at = cp->m_pPoint->GetPos(1);
            const int want = at == c.firstLeg ? CPT_OPENING_FIRST : at == c.secondLeg ? CPT_OPENING_SECOND : CPT_CORNER;
            EXPECT_EQ(cp->m_nType, want) << at.x << "," << at.y;
        }
        const std::vector<CGNotch*> notches = Primitives<CGNotch>(m_piece);
        ASSERT_EQ(notches.size(), 2u);
        CNotchPlacement end, pair;
        atEnd->GetPlacement(&end);
        twoPoints->GetPlacement(&pair);
        EXPECT_EQ(end.pointA->GetPos(1), CPoint(0, 0));
        EXPECT_NE(end.pointA, oldStart);
        EXPECT_EQ(pair.pointA->GetPos(1), CPoint(10000, 0));
        EXPECT_EQ(pair.pointB, farPoint);
        CheckModelInEverySize();
        ExpectOneEntryOfBefore(before);
    }
}

// A knife or box pleat ending inside the piece, its two leg points on the
// source stretch, is made again on the new stretch: same kind, legs typed
// along the target, its inner points where the placement puts them (back
// inside the piece when a mirror put them outside).
TEST_F(ReplaceStretch, MakesPleatsAgain) {
    const struct {
        const char* what;
        bool box;
        int rightClicks;
    } cases[] = {{"knife pleat", false, 0}, {"box pleat, mirrored top-bottom", true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CGPattern* source = LeggedSource();
        const std::vector<CGPCtrlPoint*> cps = CtrlPointsOf(source);
        CPleatParams params;
        params.firstBorder = cps[1]->GetCurve();
        params.lineStart1 = cps[1]->m_pPoint;
        params.lineStart2 = cps[2]->m_pPoint;
        params.lineEnd1 = PiecePoint(source, {3000, 3000});
        params.lineEnd2 = PiecePoint(source, {5000, 3000});
        CGPleat* pleat = AddPleat(source, params, c.box, 1);
        pleat->SetLineAttributes(300, 4, 100);
        ReplaceBottomSides(source, c.rightClicks);
        const std::vector<CGPleat*> made = Primitives<CGPleat>(m_piece);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->GetSubKind(), c.box ? PLEAT_BOX : PLEAT_KNIFE);
        EXPECT_EQ(made[0]->GetParam(), 1);
        CPleatParams got;
        made[0]->GetParams(&got);
        EXPECT_EQ(got.firstBorder, CtrlPointsOf(m_piece)[0]->GetCurve());
        EXPECT_EQ(got.lineStart1->GetPos(1), CPoint(3000, 0));
        EXPECT_EQ(got.lineStart2->GetPos(1), CPoint(5000, 0));
        EXPECT_EQ(got.lineEnd1->GetPos(1), CPoint(3000, 3000));
        EXPECT_EQ(got.lineEnd2->GetPos(1), CPoint(5000, 3000));
        int interval = 0, count = 0, start = 0;
        made[0]->GetLineAttributes(&interval, &count, &start);
        EXPECT_EQ(std::vector<int>({interval, count, start}), std::vector<int>({300, 4, 100}));
        for (CGPCtrlPoint* cp : CtrlPointsOf(m_piece)) {
            const CPoint at = cp->m_pPoint->GetPos(1);
            const int want = at == CPoint(3000, 0) ? CPT_OPENING_FIRST : at == CPoint(5000, 0) ? CPT_OPENING_SECOND : CPT_CORNER;
            EXPECT_EQ(cp->m_nType, want) << at.x << "," << at.y;
        }
        CheckModelInEverySize();
    }
}

// A tapered dart on the source stretch is made again with its waist on the
// side of its first leg along the target: a mirrored copy swaps the legs and
// takes the waist across the dart's centre line.
TEST_F(ReplaceStretch, MakesATaperedDartAgain) {
    const struct {
        const char* what;
        int rightClicks;
        CPoint mouthStart, mouthEnd, waist, tip;
    } cases[] = {
        {"plain", 0, {3000, 0}, {5000, 0}, {3500, 2000}, {4000, 5000}},
        {"mirrored left-right", 1, {5000, 0}, {7000, 0}, {5500, 2000}, {6000, 5000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CGPattern* source = LeggedSource();
        const std::vector<CGPCtrlPoint*> cps = CtrlPointsOf(source);
        CGDPPoint* waist = PiecePoint(source, {3500, 2000});
        CGDPPoint* tip = PiecePoint(source, {4000, 5000});
        auto* dart = new CGTaperedDart(source);
        dart->SetParams(CTaperedDartParams{cps[1]->GetCurve(), cps[1]->m_pPoint, cps[2]->m_pPoint, waist, tip,
                                           StraightLine(source, cps[1]->m_pPoint, waist),
                                           StraightLine(source, waist, tip), 500, 300});
        source->AddPrimitive(dart);
        source->AddToSize(-1, dart);
        ReplaceBottomSides(source, c.rightClicks);
        const std::vector<CGTaperedDart*> made = Primitives<CGTaperedDart>(m_piece);
        ASSERT_EQ(made.size(), 1u);
        CTaperedDartParams got;
        made[0]->GetParams(&got);
        EXPECT_EQ(got.mouthStart->GetPos(1), c.mouthStart);
        EXPECT_EQ(got.mouthEnd->GetPos(1), c.mouthEnd);
        EXPECT_EQ(got.waistPoint->GetPos(1), c.waist);
        EXPECT_EQ(got.tipPoint->GetPos(1), c.tip);
        EXPECT_EQ(std::make_pair(got.tipDrillDistance, got.waistDrillDistance), std::make_pair(500, 300));
        ASSERT_NE(got.upperLine, nullptr);
        EXPECT_EQ(Positions(got.upperLine, 1), (std::vector<CPoint>{c.mouthStart, c.waist}));
        EXPECT_EQ(Positions(got.lowerLine, 1), (std::vector<CPoint>{c.waist, c.tip}));
        CheckModelInEverySize();
    }
}

// A box over border segments of one curve joins them into one run, its end
// at the right click; Esc then leaves the style and the undo list alone. A
// box that also catches an inner border's segments chooses nothing.
TEST_F(ReplaceStretch, BoxJoinsSegmentsOfOneCurve) {
    const std::vector<CGPCtrlPoint*> cps = CtrlPointsOf(m_piece);
    const std::vector<BYTE> before = Bytes();
    DragPx(m_tool, Px(PieceAt(m_piece, {-500, -500})), Px(PieceAt(m_piece, {10500, 500})));
    EXPECT_EQ(m_tool.m_bBoxChosen, 1);
    EXPECT_EQ(m_tool.m_SrcPoints, (std::vector<CGPCtrlPoint*>{cps[3], cps[0], cps[1], cps[2]}));
    RightClick(m_tool, PieceAt(m_piece, {9000, 9000}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_pSrcEnd, cps[2]->m_pPoint);
    m_tool.Cancel();
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());

    AddInnerBorder(m_piece, {{3000, 3000}, {7000, 3000}, {7000, 7000}, {3000, 7000}});
    DragPx(m_tool, Px(PieceAt(m_piece, {-500, -500})), Px(PieceAt(m_piece, {10500, 5000})));
    EXPECT_EQ(m_tool.m_bBoxChosen, 0);
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_tool.m_SrcPoints.empty());
}

// A drafting line replaced by a piece stretch: a stretch closing on itself
// gives a closed line; the placement turns it as the piece is shown.
TEST_F(ReplaceStretch, ReplacesADraftingLineByAStretch) {
    CGPattern* turned = Piece({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}, {40000, 20000}, M_PI / 2);
    CGDPLine* target = AddToolLine(m_style, {Point({30000, 0}), Point({30000, 8000})});
    const std::vector<BYTE> before = Bytes();
    Click(m_tool, PieceAt(turned, {500, 0}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, {30000, 1000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    const std::vector<CGDPLine*> lines = StyleElements<CGDPLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0], target);
    const CPoint a = PieceAt(turned, {0, 0}), b = PieceAt(turned, {4000, 0});
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(Positions(lines[0], s), (std::vector<CPoint>{{30000, 0}, {30000 + b.x - a.x, b.y - a.y}})) << s;
    EXPECT_EQ(lines[0]->IsClosed(), 0);
    ExpectOneEntryOfBefore(before);
    TearDown();
    SetUp();
    // The whole border from a corner round to itself, by a box over it.
    turned = Piece({{0, 0}, {4000, 0}, {4000, 2000}}, {40000, 20000});
    AddToolLine(m_style, {Point({30000, 0}), Point({30000, 8000})});
    DragPx(m_tool, Px(PieceAt(turned, {-500, -500})), Px(PieceAt(turned, {4500, 2500})));
    EXPECT_EQ(m_tool.m_bBoxChosen, 1);
    EXPECT_EQ(m_tool.m_SrcPoints.size(), 4u);
    RightClick(m_tool, PieceAt(turned, {-100, -100}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, {30000, 1000});
    const std::vector<CGDPLine*> closed = StyleElements<CGDPLine>();
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]->IsClosed(), 1);
    CheckModelInEverySize();
}

// A press and release on the same control point chooses nothing; a drag
// from P to Q takes the border forwards from P, through its start.
TEST_F(ReplaceStretch, DragTakesTheBorderForwards) {
    Drag(m_piece, {0, 0}, {0, 0});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_TRUE(m_tool.m_SrcPoints.empty());
    const std::vector<CGPCtrlPoint*> cps = CtrlPointsOf(m_piece);
    Drag(m_piece, {0, 10000}, {10000, 0});
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_SrcPoints, (std::vector<CGPCtrlPoint*>{cps[3], cps[0], cps[1]}));
    EXPECT_EQ(m_tool.m_pSrcEnd, cps[3]->m_pPoint);
}

// An assistant line built into the border, or a border stretch replaced by a
// drafting line, gives the border a new shape: its seam-line copy goes (it
// would keep the old stretch), and the piece is named to the program, which
// tells the user.
TEST_F(ReplaceCurveTool, BuildingALineIntoTheBorderDropsTheSeamLineCopyAndSaysSo) {
    m_piece->m_strName = "Front";
    SeamLineCopy(m_piece, 1000);
    CGAssistantCurve* curve = Line({{10000, 0}, {7000, 7000}, {0, 10000}});
    const CSeamLineDropWatch watch;
    PickLine(curve);
    RightClick(m_tool, PieceAt(m_piece, {1000, 1000}));
    EXPECT_TRUE(Primitives<CGAssistantCurve>(m_piece).empty());
    EXPECT_EQ(Primitives<CGBorder>(m_piece).front()->GetSeamLinePartner(), nullptr);
    EXPECT_TRUE(Primitives<CGSeamLine>(m_piece).empty());
    ASSERT_FALSE(watch.Names().empty());
    for (const std::string& name : watch.Names()) EXPECT_EQ(name, "Front");
}

TEST_F(ReplaceStretch, ReplacingAStretchDropsTheSeamLineCopyAndSaysSo) {
    UsePiece(Piece({{0, 0}, {5000, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, {0, 0}, 0.0, 1000));
    m_piece->m_strName = "Back";
    SeamLineCopy(m_piece, 1000);
    AddToolLine(m_style, {Point({30000, 0}), Point({33000, 2000}, 100), Point({35000, 0})});
    const CSeamLineDropWatch watch;
    Click(m_tool, {30500, 300});
    ASSERT_EQ(m_tool.m_nStep, 1);
    Click(m_tool, PieceAt(m_piece, {1000, 0}));
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(Primitives<CGBorder>(m_piece).front()->GetSeamLinePartner(), nullptr);
    ASSERT_FALSE(watch.Names().empty());
    for (const std::string& name : watch.Names()) EXPECT_EQ(name, "Back");
}

}  // namespace
