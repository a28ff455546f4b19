// The craft picture tool: a group gathered in the drafting area or in the
// graded piece turned 30 degrees, framed, moved, stretched and turned by the
// frame's handles, and written back in one entry: drafting elements take one
// position in every size, piece elements move in each size by the same map,
// or become one craft picture.
#include "AnswerReporter.h"
#include "DetailFixture.h"
#include "DrawnCalls.h"
#include "geometry/MarkerText.h"
#include "RecordingCursorHolder.h"

#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "model/elements/DecoratedLine.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPText.h"
#include "model/file/CraftLibraryFile.h"
#include "model/file/ReadMessages.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GPatternText.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "platform/ResourceStrings.h"
#include "platform/ScriptDialogRunner.h"
#include "tooldialogs/details/CraftPictureLibDlg.h"
#include "tooldialogs/ScaleDlg.h"
#include "tools/details/PicLib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace piclib {

// The library chooser scripted, with the filter texts it lists by: the file
// of `path` chosen in its folder's list, or the chooser cancelled for an
// empty path; the folder it opened in is kept in `opened`.
class CLibraryChooser {
public:
    void Choose(CScriptDialogRunner& runner, const std::string& path, std::string* opened = nullptr) {
        runner.ExpectDialog<CCraftPictureLibDlg>(IDD_CRAFT_PICTURE_LIB, [path, opened](CCraftPictureLibDlg& d) {
            if (opened) *opened = d.m_strCurrentFolder;
            const auto at = std::find(d.m_Paths.begin(), d.m_Paths.end(), path);
            if (path.empty() || at == d.m_Paths.end()) {
                d.OnCancel();
                return;
            }
            d.m_list.SetCurSel(static_cast<int>(at - d.m_Paths.begin()));
            d.OnOK();
        });
    }

private:
    CStringTable m_texts{{IDS_CRAFT_LIBRARY_FILTERS, "Craft picture libraries (*.tlb)|*.tlb|All Files (*.*)|*.*|"}};
    CStringSourceScope m_scope{&m_texts};
};

constexpr double kTurn = 2.0 * M_PI;

// The library file at the path, read back whole.
CCraftLibrary ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CCraftLibrary library;
    EXPECT_EQ(ReadCraftLibrary(bytes.data(), bytes.size(), &library), ECraftLibraryRead::kRead);
    return library;
}

bool Near(CPoint a, CPoint b, int tol) { return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol; }

// A drafting group whose frame runs from (10000, 10000) to (30000, 20000):
// a graded point at its first corner, points on its right and bottom edges
// and a line inside.
class PicLibDraft : public DetailToolTest<CTPicLib> {
protected:
    void SetUp() override {
        DetailToolTest<CTPicLib>::SetUp();
        m_p1 = Point({10000, 10000}, 100);
        m_p2 = Point({30000, 15000});
        m_p3 = Point({10000, 20000});
        m_line = Line({Point({12000, 18000}), Point({18000, 18000})});
    }
    void Gather() {
        Click(m_tool, {10000, 10000});
        Click(m_tool, {30000, 15000});
        Click(m_tool, {10000, 20000});
        Click(m_tool, {15000, 18000});
        ASSERT_EQ(m_tool.m_drElements.size(), 4u);
        RightClick(m_tool, {40000, 40000});
        ASSERT_EQ(m_tool.m_nStep, 1);
    }
    // Press on a handle, move, and drop it with a second click.
    void Drag(CPoint from, std::initializer_list<CPoint> path, UINT flags = 0) {
        Move(m_tool, from, flags);
        Press(m_tool, from, flags);
        for (CPoint p : path) Move(m_tool, p, flags);
    }
    double ShownAngle() {
        for (const CCursorText& t : m_tool.m_PickState.m_CursorTexts)
            if (t.m_strText.rfind("A=", 0) == 0) return std::atof(t.m_strText.c_str() + 2);
        return -1.0;
    }
    CGDPPoint* m_p1 = nullptr;
    CGDPPoint* m_p2 = nullptr;
    CGDPPoint* m_p3 = nullptr;
    CGDPLine* m_line = nullptr;
};

TEST_F(PicLibDraft, ClicksToggleAndTheFrameBoxesTheGroup) {
    Click(m_tool, {10000, 10000});
    Click(m_tool, {10000, 10000});
    EXPECT_TRUE(m_tool.m_drElements.empty());
    EXPECT_EQ(m_tool.m_origPolylines.GetSize(), 0);
    EXPECT_EQ(m_tool.CanUndoStep(), 0);
    Gather();
    const CPoint corners[4] = {{10000, 10000}, {30000, 10000}, {30000, 20000}, {10000, 20000}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_tool.m_corners[i], corners[i]) << i;
    EXPECT_EQ(m_tool.m_centre, CPoint(20000, 15000));
    EXPECT_EQ(m_tool.m_frameWidth, 20000);
    EXPECT_EQ(m_tool.m_frameHeight, 10000);
    EXPECT_EQ(m_tool.CanSaveToLibrary(), 1);
}

// What lies under the pointer: corners turn (or, with Ctrl, stretch from the
// opposite corner), edges stretch, the inside moves.
TEST_F(PicLibDraft, HandlesUnderThePointer) {
    Gather();
    const struct {
        CPoint at;
        UINT flags;
        int handle, cursor;
    } cases[] = {
        {{10050, 10050}, 0, PICLIB_ROTATE, 600},         {{10050, 10050}, MK_CONTROL, PICLIB_CORNER_0, 596},
        {{30000, 20000}, 0, PICLIB_ROTATE, 600},         {{30000, 20000}, MK_CONTROL, PICLIB_CORNER_2, 596},
        {{29950, 9950}, MK_CONTROL, PICLIB_CORNER_1, 596}, {{10000, 20000}, MK_CONTROL, PICLIB_CORNER_3, 596},
        {{20000, 10050}, 0, PICLIB_EDGE_01, 596},        {{29950, 15000}, 0, PICLIB_EDGE_12, 596},
        {{20000, 19960}, 0, PICLIB_EDGE_23, 596},        {{10040, 15000}, 0, PICLIB_EDGE_30, 596},
        {{20000, 15000}, 0, PICLIB_INSIDE, 2273},        {{35000, 15000}, 0, PICLIB_NONE, 739},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " flags " << c.flags);
        // A handle is looked for only when the pointer moves.
        Move(m_tool, {0, 0});
        Move(m_tool, c.at, c.flags);
        EXPECT_EQ(m_tool.m_hoverHandle, c.handle);
        EXPECT_EQ(m_draft.m_nCursor, c.cursor);
        EXPECT_EQ(m_draft.m_prompts.back(), c.handle == PICLIB_ROTATE && !c.flags ? 38010u : 38009u);
    }
}

// An edge stretches the group away from the opposite edge; a drag past the
// opposite edge is refused and the frame stays where it was; the finish
// gives every size of every point the one new position, in one entry.
TEST_F(PicLibDraft, AnEdgeStretchesAndCannotCrossTheOppositeEdge) {
    const std::vector<BYTE> before = Bytes();
    Gather();
    Drag({30000, 15000}, {{35000, 15000}});
    EXPECT_EQ(m_tool.m_frameWidth, 25000);
    EXPECT_EQ(m_tool.m_corners[1], CPoint(35000, 10000));
    ASSERT_EQ(m_tool.m_PickState.m_CursorTexts.size(), 1u);
    EXPECT_EQ(m_tool.m_PickState.m_CursorTexts[0].m_strText.rfind(" L=", 0), 0u);
    Move(m_tool, {5000, 15000});
    EXPECT_EQ(m_tool.m_corners[1], CPoint(35000, 10000));
    EXPECT_EQ(m_tool.m_frameWidth, 25000);
    EXPECT_EQ(m_tool.m_dragPoint, CPoint(35000, 15000));
    Click(m_tool, {5000, 15000});  // drops the edge
    EXPECT_EQ(m_tool.m_dragHandle, PICLIB_NONE);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    Click(m_tool, {60000, 60000});  // finishes
    EXPECT_EQ(m_tool.m_nStep, 0);
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(m_p1->GetPos(s), CPoint(10000, 10000)) << s;
        EXPECT_EQ(m_p2->GetPos(s), CPoint(35000, 15000)) << s;
        EXPECT_EQ(m_p3->GetPos(s), CPoint(10000, 20000)) << s;
        EXPECT_EQ(Positions(m_line, s), (std::vector<CPoint>{{12500, 18000}, {20000, 18000}})) << s;
    }
}

// A corner without Ctrl turns the frame about its centre; a turn past a full
// turn comes back below it, and the cursor shows angles past 180 as 360 less.
TEST_F(PicLibDraft, ACornerTurnsTheFrame) {
    Gather();
    const CPoint centre(20000, 15000);
    const double r = std::hypot(10000.0, 5000.0), start = std::atan2(5000.0, 10000.0);
    auto at = [&](double degrees) {
        const double a = start + degrees * M_PI / 180.0;
        return CPoint(static_cast<int>(std::lround(centre.x + r * std::cos(a))),
                      static_cast<int>(std::lround(centre.y + r * std::sin(a))));
    };
    Drag({30000, 20000}, {at(90)});
    EXPECT_NEAR(m_tool.m_angle, M_PI / 2, 0.01);
    EXPECT_NEAR(ShownAngle(), 90.0, 0.5);
    EXPECT_TRUE(Near(m_tool.m_corners[0], CPoint(25000, 5000), 20));
    Move(m_tool, at(180));
    Move(m_tool, at(270));
    EXPECT_NEAR(ShownAngle(), 90.0, 0.5);
    Move(m_tool, at(360));
    Move(m_tool, at(405));
    EXPECT_GE(m_tool.m_angle, 0.0);
    EXPECT_LT(m_tool.m_angle, kTurn);
    EXPECT_NEAR(m_tool.m_angle, M_PI / 4, 0.01);
    EXPECT_NEAR(ShownAngle(), 45.0, 0.5);
    Click(m_tool, at(405));
    Click(m_tool, {60000, 60000});
    const CPoint turned(20000 + 7071, 15000 + 7071);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(Near(m_p2->GetPos(s), turned, 20)) << s;
}

// The pointer is held on the dragged edge: off the edge it is put back on it
// at the height it was taken; on the edge it is left alone; a drag refused
// past the opposite edge puts it back where the edge stays.
TEST_F(PicLibDraft, TheDraggedEdgeHoldsThePointer) {
    CRecordingCursorHolder holder;
    Gather();
    auto moveTo = [&](CPoint model) {
        m_draft.m_ptCursor = Px(model);
        Move(m_tool, model);
    };
    moveTo({30000, 15000});
    Press(m_tool, {30000, 15000});
    moveTo({35000, 16000});
    EXPECT_EQ(m_tool.m_corners[1], CPoint(35000, 10000));
    ASSERT_EQ(holder.m_moves.size(), 1u);
    EXPECT_EQ(holder.m_moves.back(), Px({35000, 15000}));
    moveTo({36000, 15000});
    EXPECT_EQ(holder.m_moves.size(), 1u);
    moveTo({5000, 15000});
    ASSERT_EQ(holder.m_moves.size(), 2u);
    EXPECT_EQ(holder.m_moves.back(), Px({36000, 15000}));
    // The pointer now rests where it was put; the drag ends there, and
    // without a drag the pointer goes where it likes.
    m_draft.m_ptCursor = holder.m_moves.back();
    Click(m_tool, {36000, 15000});
    EXPECT_EQ(m_tool.m_dragHandle, PICLIB_NONE);
    moveTo({20000, 12000});
    EXPECT_EQ(holder.m_moves.size(), 2u);
}

// With Ctrl a corner stretches both ways in proportion with the opposite corner fixed.
TEST_F(PicLibDraft, CtrlOnACornerStretchesInProportion) {
    Gather();
    Drag({30000, 20000}, {{50000, 26000}}, MK_CONTROL);
    EXPECT_EQ(m_tool.m_dragHandle, PICLIB_CORNER_2);
    EXPECT_EQ(m_tool.m_corners[0], CPoint(10000, 10000));
    EXPECT_EQ(m_tool.m_frameHeight, 16000);
    EXPECT_EQ(m_tool.m_frameWidth, 32000);
    EXPECT_EQ(m_tool.m_corners[2], CPoint(42000, 26000));
    EXPECT_EQ(m_tool.m_PickState.m_CursorTexts.size(), 2u);
}

// A Ctrl corner stretch holds the pointer on the corner that keeps the
// proportions, not where the mouse went; on that corner it is left alone.
TEST_F(PicLibDraft, ACtrlCornerStretchHoldsThePointerOnTheProportionalCorner) {
    CRecordingCursorHolder holder;
    Gather();
    auto moveTo = [&](CPoint model) {
        m_draft.m_ptCursor = Px(model);
        Move(m_tool, model, MK_CONTROL);
    };
    moveTo({30000, 20000});
    Press(m_tool, {30000, 20000}, MK_CONTROL);
    ASSERT_EQ(m_tool.m_dragHandle, PICLIB_CORNER_2);
    moveTo({50000, 26000});
    EXPECT_EQ(m_tool.m_corners[2], CPoint(42000, 26000));
    EXPECT_EQ(m_tool.m_dragPoint, CPoint(42000, 26000));
    ASSERT_EQ(holder.m_moves.size(), 1u);
    EXPECT_EQ(holder.m_moves.back(), Px({42000, 26000}));
    moveTo({42000, 26000});
    EXPECT_EQ(m_tool.m_corners[2], CPoint(42000, 26000));
    EXPECT_EQ(holder.m_moves.size(), 1u) << "on the corner: the pointer is left alone";
    Click(m_tool, {42000, 26000}, MK_CONTROL);
}

// The copied bitmap shows the group as the frame has it: turned a quarter it
// is as high as it was wide, a view zoomed in twice doubles it; the line is
// drawn in its own pen, the points as dots of their own colour.
TEST_F(PicLibDraft, TheCopiedBitmapFollowsTheFrameAndTheZoom) {
    m_p2->SetColor(RGB(0, 0, 255));
    Gather();
    struct CCopy {
        int width = 0, height = 0;
        std::vector<SDCCall> calls;
    };
    std::vector<CCopy> copies;
    SetBitmapCopier([&](int width, int height, COLORREF, const std::function<void(CDC*)>& draw) {
        CRecordingDC dc(width, height);
        draw(&dc);
        copies.push_back({width, height, dc.GetCalls()});
    });
    m_tool.CopyBitmap();
    Drag({30000, 20000}, {{15000, 25000}});  // a quarter turn about the centre
    Click(m_tool, {15000, 25000});
    EXPECT_NEAR(m_tool.m_angle, M_PI / 2, 0.01);
    m_tool.CopyBitmap();
    m_style->SetViewport(CViewTransform(kScale / 2, CPoint(0, 0)));
    m_tool.CopyBitmap();
    SetBitmapCopier(nullptr);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_NEAR(copies[0].width, 2000, 2);
    EXPECT_NEAR(copies[0].height, 1000, 2);
    EXPECT_NEAR(copies[1].width, 1000, 2);
    EXPECT_NEAR(copies[1].height, 2000, 2);
    EXPECT_NEAR(copies[2].width, 2000, 3);
    EXPECT_NEAR(copies[2].height, 4000, 3);
    int dots = 0, lines = 0;
    std::vector<COLORREF> dotColours;
    COLORREF brush = 0;
    for (const SDCCall& call : copies[1].calls) {
        if (call.kind == SDCCall::EKind::SelectBrush) brush = call.colour;
        if (call.kind == SDCCall::EKind::Ellipse) {
            ++dots;
            dotColours.push_back(brush);
        }
        if (call.kind == SDCCall::EKind::Polyline) ++lines;
    }
    EXPECT_EQ(dots, 3);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(dotColours, (std::vector<COLORREF>{0, RGB(0, 0, 255), 0}));
    // Without the program's copier nothing is drawn and the prompt says so.
    m_tool.CopyBitmap();
    EXPECT_EQ(m_draft.m_prompts.back(), 46620u);
}

// A text in the group keeps its place in it: its position follows its box's
// first corner, its escapement turns with the frame and its width follows
// the stretch along its box.
TEST_F(PicLibDraft, ATextFollowsTheFrame) {
    auto* text = new CGDPText(m_style, 0, 1);
    LOGFONT font;
    font.lfHeight = 500;
    text->SetTextAttributes(CPoint(20000, 12000), "Logo", font);
    m_style->AddCtrlPoint(text);
    Click(m_tool, {20100, 12100});
    ASSERT_EQ(m_tool.m_drTexts.size(), 1u);
    Gather();
    const LOGFONT before = m_tool.m_curTextFonts[0];
    EXPECT_GT(before.lfWidth, 0);  // the frame gives every font a width to scale
    // The right edge out by a quarter: the text moves and widens by 1.25.
    Drag({30000, 15000}, {{35000, 15000}});
    Click(m_tool, {35000, 15000});
    EXPECT_EQ(m_tool.m_curTextPositions[0], CPoint(22500, 12000));  // half way across, as before
    EXPECT_NEAR(m_tool.m_curTextFonts[0].lfWidth, before.lfWidth * 1.25, 1);
    EXPECT_EQ(m_tool.m_curTextFonts[0].lfHeight, before.lfHeight);
    EXPECT_EQ(m_tool.m_curTextFonts[0].lfEscapement, before.lfEscapement);
    // The text itself is drawn where the frame puts it, in the second colour.
    CRecordingDC drawn, moved;
    m_tool.Draw(&drawn);
    DrawMultilineText(&moved, 22500, 12000, m_tool.m_curTextFonts[0], "Logo", g_MarkColor2, m_style->GetViewport());
    EXPECT_TRUE(DrawsWithin(drawn, moved));
    // A quarter turn about the centre turns the escapement by 900 tenths.
    const CPoint centre = m_tool.m_centre, corner = m_tool.m_corners[2];
    const CPoint turned(centre.x - (corner.y - centre.y), centre.y + (corner.x - centre.x));
    Drag(corner, {turned});
    Click(m_tool, turned);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_NEAR(m_tool.m_angle, M_PI / 2, 0.01);
    EXPECT_EQ(m_tool.m_curTextFonts[0].lfEscapement, before.lfEscapement - 900);
    const CPoint at = m_tool.m_curTextPositions[0];
    Click(m_tool, {90000, 90000});
    CPoint position;
    std::string string;
    LOGFONT now;
    text->GetTextAttributes(&position, &string, &now);
    EXPECT_EQ(position, at);
    EXPECT_EQ(string, "Logo");
    EXPECT_EQ(now.lfEscapement, before.lfEscapement - 900);
}

// The scale dialog shows the untransformed extents; 2 mm or less is refused
// and the frame stays; a larger size finishes with the group scaled from c0.
TEST_F(PicLibDraft, TheScaleDialog) {
    Gather();
    Drag({30000, 15000}, {{35000, 15000}});
    Click(m_tool, {35000, 15000});
    const struct {
        const char *width, *height;
        int step, entries;
    } cases[] = {{"2", "50", 1, 0}, {"300", "2", 1, 0}, {"300", "150", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        int oldWidth = 0, oldHeight = 0;
        m_runner.ExpectDialog<CScaleDlg>(IDD_SCALE, [&](CScaleDlg& d) {
            oldWidth = d.m_nLength1;
            oldHeight = d.m_nLength2;
            d.m_strNew1 = c.width;
            d.m_strNew2 = c.height;
            d.OnOK();
        });
        RightClick(m_tool, {20000, 15000});
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(oldWidth, 20000);
        EXPECT_EQ(oldHeight, 10000);
        EXPECT_EQ(m_tool.m_nStep, c.step);
        EXPECT_EQ(m_bytes.m_entries.size(), static_cast<std::size_t>(c.entries));
    }
    for (int s = 0; s < 3; ++s) EXPECT_EQ(m_p2->GetPos(s), CPoint(40000, 17500)) << s;
}

// The in-tool undo in the frame drops the frame and the selection at once;
// Esc likewise; neither changes the style or the undo list.
TEST_F(PicLibDraft, WaysOutLeaveNothing) {
    const std::vector<BYTE> before = Bytes();
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        Gather();
        Drag({20000, 15000}, {{22000, 16000}});
        if (way == 0) EXPECT_EQ(m_tool.UndoStep(), 1);
        else m_tool.Cancel();
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_TRUE(m_tool.m_drElements.empty());
        EXPECT_EQ(m_tool.CanUndoStep(), 0);
        ExpectUntouched(before, 0);
    }
    // A plain click on an empty spot with nothing gathered asks for a library.
    Click(m_tool, {50000, 50000});
    EXPECT_EQ(m_tool.m_nStep, 0);
    EXPECT_EQ(m_tool.m_started, 0);
    ExpectUntouched(before, 0);
}

// A box catches the group's points and lines.
TEST_F(PicLibDraft, ABoxCatchesTheGroup) {
    Press(m_tool, {9000, 9000});
    Move(m_tool, {31000, 21000}, MK_LBUTTON);
    Release(m_tool, {31000, 21000});
    // Every point (the line's own two among them) and the line.
    EXPECT_EQ(m_tool.m_drElements.size(), 6u);
    EXPECT_NE(std::find(m_tool.m_drElements.begin(), m_tool.m_drElements.end(), m_line), m_tool.m_drElements.end());
    EXPECT_EQ(m_tool.m_bBoxPick, 0);
    // A second box over the same elements takes them out again.
    Press(m_tool, {9000, 9000});
    Move(m_tool, {31000, 21000}, MK_LBUTTON);
    Release(m_tool, {31000, 21000});
    EXPECT_TRUE(m_tool.m_drElements.empty());
    EXPECT_EQ(m_tool.m_origPolylines.GetSize(), 0);
}

// Saving writes the group as the model holds it (the frame's move is not
// written) and leaves the frame up: the points, then the line by segments.
TEST_F(PicLibDraft, SavingWritesTheGroupBeforeTheFrameMoves) {
    CScopedDataRoot root;
    const std::string path = root.m_root + "group.tlb";
    Gather();
    Drag({20000, 15000}, {{23000, 16000}});
    Click(m_tool, {23000, 16000});
    m_tool.SaveLibrary(path);
    EXPECT_EQ(m_tool.m_nStep, 1);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    const CCraftLibrary library = ReadBack(path);
    EXPECT_EQ(library.unitsPerMM, 100);
    EXPECT_EQ(library.bounds.left, 10000);
    EXPECT_EQ(library.bounds.top, 10000);
    ASSERT_EQ(library.elements.size(), 4u);
    EXPECT_EQ(library.previews.size(), 4u);
    const CPoint points[] = {{10000, 10000}, {30000, 15000}, {10000, 20000}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(library.elements[i].kind, CCraftLibElement::kPoint);
        EXPECT_EQ(library.elements[i].position, points[i]);
    }
    const CCraftLibElement& line = library.elements[3];
    EXPECT_EQ(line.kind, CCraftLibElement::kLine);
    ASSERT_EQ(line.segments.size(), 1u);
    EXPECT_EQ(line.segments[0].points, (std::vector<CPoint>{{12000, 18000}, {18000, 18000}}));
}

// A plain click on an empty spot with nothing gathered imports a library:
// the stored rectangle's top-left corner lands on the click, every point the
// same in every size, in one entry that the finish keeps and Esc takes back.
TEST_F(PicLibDraft, AClickOnAnEmptySpotImportsALibrary) {
    CLibraryChooser chooser;
    CScopedDataRoot root;
    const std::string path = root.m_root + "group.tlb";
    Gather();
    m_tool.SaveLibrary(path);
    m_tool.Cancel();
    const std::vector<BYTE> before = Bytes();
    g_PictureLibraryPath = root.m_root + "last.tlb";
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        // The chooser opens in the last library's folder; the choice becomes the last library.
        std::string opened;
        chooser.Choose(m_runner, path, &opened);
        Click(m_tool, {50000, 50000});
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        EXPECT_EQ(opened, root.m_root);
        EXPECT_EQ(g_PictureLibraryPath, path);
        ASSERT_EQ(m_tool.m_nStep, 1);
        ASSERT_EQ(m_tool.m_drElements.size(), 4u);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        ExpectUndoGives(before);
        auto* first = dynamic_cast<CGDPPoint*>(m_tool.m_drElements[0]);
        auto* line = dynamic_cast<CGDPLine*>(m_tool.m_drElements[3]);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(line, nullptr);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(first->GetPos(s), CPoint(50000, 50000));
            EXPECT_EQ(Positions(line, s), (std::vector<CPoint>{{52000, 58000}, {58000, 58000}}));
        }
        if (way == 0) {
            m_tool.Cancel();
            ExpectUntouched(before, 0);
        } else {
            Click(m_tool, {90000, 90000});
            EXPECT_EQ(m_tool.m_nStep, 0);
            EXPECT_EQ(m_bytes.m_entries.size(), 1u);
            EXPECT_EQ(StyleElements<CGDPLine>().size(), 2u);
        }
    }
}

// A cancelled pick, a file that is no library, and a damaged one (said in a
// box) leave the style and the undo list alone.
TEST_F(PicLibDraft, AnImportThatFailsLeavesNothing) {
    CLibraryChooser chooser;
    CScopedDataRoot root;
    const std::string good = root.m_root + "good.tlb";
    Gather();
    m_tool.SaveLibrary(good);
    m_tool.Cancel();
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const struct {
        const char* name;
        std::string content;
        int boxes;
    } cases[] = {{"", "", 0}, {"empty.tlb", "", 0}, {"other.tlb", "not a library", 0},
                 {"short.tlb", bytes.substr(0, bytes.size() - 3), 1}};
    const std::vector<BYTE> before = Bytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = *c.name ? root.m_root + c.name : std::string();
        if (!path.empty()) std::ofstream(path, std::ios::binary) << c.content;
        chooser.Choose(m_runner, path);
        g_PictureLibraryPath = root.m_root;
        CAnswerReporter boxes(IDOK);
        Click(m_tool, {50000, 50000});
        EXPECT_EQ(boxes.m_nAsked, c.boxes);
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_tool.m_started, 0);
        ExpectUntouched(before, 0);
    }
}

// A library that cannot be opened says so in one box that names the file and
// the cause (not that the file ends early): a listed file removed before the
// choice is taken, and one replaced by a folder. The style, the undo list and
// the tool's step stay as they were.
TEST_F(PicLibDraft, ALibraryThatCannotBeOpenedSaysWhy) {
    CStringTable texts{{IDS_CRAFT_LIBRARY_FILTERS, "Craft picture libraries (*.tlb)|*.tlb|All Files (*.*)|*.*|"},
                       {IDS_READ_ENDS_EARLY, "ends early"}, {IDS_FILE_ERROR_CAPTION, "File Error"},
                       {kFileCauseFirstId + CFileException::fileNotFound - 1, "not found"},
                       {kFileCauseFirstId + CFileException::badPath - 1, "bad path"}};
    CStringSourceScope scope(&texts);
    CScopedDataRoot root;
    const struct {
        const char* name;
        bool folder;
        int cause;
    } cases[] = {{"removed.tlb", false, CFileException::fileNotFound}, {"folder.tlb", true, CFileException::badPath}};
    const std::vector<BYTE> before = Bytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root.m_root + c.name;
        std::ofstream(path, std::ios::binary) << "listed";
        m_runner.ExpectDialog<CCraftPictureLibDlg>(IDD_CRAFT_PICTURE_LIB, [&](CCraftPictureLibDlg& d) {
            const auto at = std::find(d.m_Paths.begin(), d.m_Paths.end(), path);
            ASSERT_NE(at, d.m_Paths.end());
            d.m_list.SetCurSel(static_cast<int>(at - d.m_Paths.begin()));
            std::filesystem::remove(path);
            if (c.folder) std::filesystem::create_directory(path);
            d.OnOK();
        });
        g_PictureLibraryPath = root.m_root;
        CAnswerReporter boxes(IDOK);
        Click(m_tool, {50000, 50000});
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        ASSERT_EQ(boxes.m_nAsked, 1);
        EXPECT_EQ(boxes.m_strText, path + "\r\n" + FileCauseUiText(c.cause));
        EXPECT_EQ(boxes.m_strCaption, LoadResString(IDS_FILE_ERROR_CAPTION));
        EXPECT_EQ(m_tool.m_nStep, 0);
        EXPECT_EQ(m_tool.m_started, 0);
        ExpectUntouched(before, 0);
    }
}

// ---- a piece: an assistant line, a point mark and a text.

class PicLibPiece : public DetailToolTest<CTPicLib> {
protected:
    void SetUp() override {
        DetailToolTest<CTPicLib>::SetUp();
        m_mark = AddPieceMark(m_pPiece, {25000, 5000});
        auto* anchor = new CGDPPoint(m_pPiece, 0, 1);
        m_pPiece->AddCtrlPoint(anchor);
        for (int s = 0; s < 3; ++s) anchor->SetPos(s, 10000 + 300 * (s - 1), 15000);
        LOGFONT font;
        font.lfHeight = 500;
        m_text = CGPatternText::CGPatternTextFromParams(m_pPiece, anchor, font, "AB");
        m_pPiece->AddPrimitive(m_text);
        m_pPiece->AddToSize(-1, m_text);
        m_draftPoint = Point({1000, 1000});
    }
    void Gather() {
        Click(m_tool, At({12000, 10000}));
        ASSERT_EQ(m_tool.m_pPiece, m_pPiece);
        Click(m_tool, At({25000, 5000}));
        Click(m_tool, At({10000, 15000}));
        Click(m_tool, {1000, 1000});  // the drafting area is out of reach now
        ASSERT_EQ(m_tool.m_pieceElements.size(), 2u);
        ASSERT_EQ(m_tool.m_pieceTexts.size(), 1u);
        EXPECT_TRUE(m_tool.m_drElements.empty());
        RightClick(m_tool, At({40000, 40000}));
        ASSERT_EQ(m_tool.m_nStep, 1);
    }
    // The frame dragged by its inside; the move it made in the piece.
    CSize MoveFrame() {
        const CPoint inside = Mid();
        Move(m_tool, At(inside));
        EXPECT_EQ(m_tool.m_hoverHandle, PICLIB_INSIDE);
        Press(m_tool, At(inside));
        Move(m_tool, At({inside.x + 2000, inside.y + 3000}));
        Click(m_tool, At({inside.x + 2000, inside.y + 3000}));
        const CSize moved(m_tool.m_centre.x - m_tool.m_origCentre.x, m_tool.m_centre.y - m_tool.m_origCentre.y);
        EXPECT_TRUE(Near(CPoint(moved.cx, moved.cy), CPoint(2000, 3000), 30));
        return moved;
    }
    // The right edge dragged out by the frame's width: the group doubles across.
    void StretchAcrossTwice() {
        const CPoint c0 = m_tool.m_corners[0], c1 = m_tool.m_corners[1], c2 = m_tool.m_corners[2];
        ASSERT_EQ(c0.y, c1.y);
        const CPoint edge(c1.x, (c1.y + c2.y) / 2), out(c1.x + (c1.x - c0.x), edge.y);
        Move(m_tool, At(edge));
        ASSERT_EQ(m_tool.m_hoverHandle, PICLIB_EDGE_12);
        Press(m_tool, At(edge));
        Move(m_tool, At(out));
        Click(m_tool, At(out));
    }
    CPoint Mid() const {
        return CPoint((m_tool.m_corners[0].x + m_tool.m_corners[2].x) / 2,
                      (m_tool.m_corners[0].y + m_tool.m_corners[2].y) / 2);
    }
    std::vector<std::vector<CPoint>> SizePositions() {
        std::vector<std::vector<CPoint>> out;
        for (int s = 0; s < 3; ++s) {
            std::vector<CPoint> at = Positions(m_pAssist->GetLine(), s);
            at.push_back(m_mark->GetPoint()->GetPos(s));
            at.push_back(m_text->GetAnchor()->GetPos(s));
            out.push_back(at);
        }
        return out;
    }
    CGPointMark* m_mark = nullptr;
    CGPatternText* m_text = nullptr;
    CGDPPoint* m_draftPoint = nullptr;
};

// A move of the frame moves the line's nodes, the mark and the text by the
// same amount in every size: each size keeps its grading.
TEST_F(PicLibPiece, AMoveMovesEverySizeAlike) {
    const std::vector<BYTE> before = Bytes();
    const auto was = SizePositions();
    Gather();
    EXPECT_EQ(m_draft.m_prompts.back(), 38008u);
    const CSize moved = MoveFrame();
    Click(m_tool, At({60000, 60000}));
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    const auto now = SizePositions();
    for (int s = 0; s < 3; ++s)
        for (std::size_t i = 0; i < was[0].size(); ++i)
            EXPECT_EQ(now[s][i], CPoint(was[s][i].x + moved.cx, was[s][i].y + moved.cy)) << s << " " << i;
    EXPECT_EQ(Items<CGPointMark>().size(), 1u);
    EXPECT_TRUE(Items<CGCraftPicture>().empty());
    CheckModelInEverySize();
}

// Shift in the frame of a piece flips between assistant lines and a
// component (a held key flips once); the component replaces the mark and the
// line, while the text stays a text, moved in every size.
TEST_F(PicLibPiece, ShiftMakesAComponent) {
    const std::vector<BYTE> before = Bytes();
    const auto was = SizePositions();
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    EXPECT_EQ(m_tool.m_makeComponent, 0);  // not in the frame yet
    Gather();
    m_tool.OnShiftDown();
    m_tool.OnShiftDown();  // key repeat
    EXPECT_EQ(m_tool.m_makeComponent, 1);
    m_tool.OnShiftUp();
    Move(m_tool, At({60000, 60000}));
    EXPECT_EQ(m_draft.m_prompts.back(), 38007u);
    const CSize moved = MoveFrame();
    CPointList markAt = m_tool.m_curPolylines[1];
    Click(m_tool, At({60000, 60000}));
    ASSERT_EQ(m_bytes.m_entries.size(), 1u);
    ExpectUndoGives(before);
    EXPECT_TRUE(Items<CGPointMark>().empty());
    EXPECT_TRUE(Items<CGAssistantCurve>().empty());
    ASSERT_EQ(Items<CGPatternText>().size(), 1u);
    const std::vector<CGCraftPicture*> pictures = Items<CGCraftPicture>();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->GetPartCount(), 2);
    CGPicturePartValues parts;
    pictures[0]->GetPartValues(&parts);
    ASSERT_EQ(parts.size(), 2u);
    // The plain line: one part per segment through its moved nodes.
    EXPECT_EQ(parts[0].GetKind(), PICTURE_POLYLINE);  // a segment of corners
    CPointList lineAt;
    lineAt.AddTail(CPoint(was[1][0].x + moved.cx, was[1][0].y + moved.cy));
    lineAt.AddTail(CPoint(was[1][1].x + moved.cx, was[1][1].y + moved.cy));
    EXPECT_EQ(parts[0].GetPoints(), lineAt);
    EXPECT_EQ(parts[1].GetKind(), PICTURE_POINT);
    EXPECT_EQ(parts[1].GetPoints(), markAt);
    EXPECT_EQ(markAt.GetHead(), CPoint(25000 + moved.cx, 5000 + moved.cy));
    for (int s = 0; s < 3; ++s) {
        const CPoint text = m_text->GetAnchor()->GetPos(s);
        EXPECT_EQ(text, CPoint(was[s].back().x + moved.cx, was[s].back().y + moved.cy)) << s;
        EXPECT_TRUE(m_pPiece->IsInSize(s, pictures[0]));
    }
}

// A decorated curve made into a component is decorated afresh along where
// the frame put it: stretched to twice its length it repeats its motif twice
// as often at the same height and step, rather than a motif stretched.
TEST_F(PicLibPiece, ADecoratedCurveKeepsItsMotifWhenStretched) {
    CGDPLine* line = m_pAssist->GetLine();
    line->SetDecoration(DECO_ZIGZAG, 0, 200, 500);
    const int base = m_style->GetBaseSizeIndex();
    CPointList drawnBefore;
    line->GetSizePolyline(base, &drawnBefore);
    ASSERT_GT(drawnBefore.GetCount(), 20);
    Gather();
    m_tool.OnShiftDown();
    m_tool.OnShiftUp();
    ASSERT_EQ(m_tool.m_makeComponent, 1);
    StretchAcrossTwice();
    ASSERT_NEAR(m_tool.ScaleX(), 2.0, 0.01);
    const CPoint from = m_tool.MapPoint(CPoint(5000, 10000)), to = m_tool.MapPoint(CPoint(20000, 10000));
    Click(m_tool, At({90000, 90000}));
    const std::vector<CGCraftPicture*> pictures = Items<CGCraftPicture>();
    ASSERT_EQ(pictures.size(), 1u);
    CGPicturePartValues parts;
    pictures[0]->GetPartValues(&parts);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].GetKind(), PICTURE_POLYLINE);
    const CPointList& drawn = parts[0].GetPoints();
    // The same zigzag the line draws along a line of its moved ends.
    CPointList moved, expected;
    moved.AddTail(from);
    moved.AddTail(to);
    BuildDecorationPolyline(DECO_ZIGZAG, 0, 200, 500, m_style->GetUnitsPerMM(), moved, &expected);
    EXPECT_EQ(drawn, expected);
    EXPECT_GT(drawn.GetCount(), drawnBefore.GetCount() * 9 / 5);
    int highest = 0;
    for (const CPoint& p : drawn) highest = std::max(highest, std::abs(p.y - from.y));
    EXPECT_NEAR(highest, 200, 5);
}

// A plain curve of a corner run and a spline made into a component gives one
// part per segment: the corner run as the frame moved it, the spline through
// key points fitted along the moved curve. Left where it was, the spline keeps
// its own nodes; stretched to twice its width, the spline the part draws keeps
// within 0.05 mm of the stretched curve.
TEST_F(PicLibPiece, APlainCurveBecomesOnePartPerSegmentAlongItsMovedCourse) {
    const std::vector<CPoint> at = {{3000, 13000}, {8000, 13000}, {12000, 17000}, {16000, 13500}, {21000, 17000}};
    const int u = m_style->GetUnitsPerMM();
    for (const bool stretched : {false, true}) {
        SCOPED_TRACE(stretched ? "stretched" : "left in place");
        CGAssistantCurve* curve = AddPieceLine(m_pPiece, {{at[0]}, {at[1]}, {at[2], {}, NODE_CURVE},
                                                          {at[3], {}, NODE_CURVE}, {at[4]}});
        ASSERT_EQ(curve->GetLine()->GetSegments().size(), 2u);
        Click(m_tool, At({5500, 13000}));
        ASSERT_EQ(m_tool.m_pieceElements.size(), 1u);
        RightClick(m_tool, At({60000, 60000}));
        ASSERT_EQ(m_tool.m_nStep, 1);
        m_tool.OnShiftDown();
        m_tool.OnShiftUp();
        ASSERT_EQ(m_tool.m_makeComponent, 1);
        if (stretched) {
            StretchAcrossTwice();
            ASSERT_NEAR(m_tool.ScaleX(), 2.0, 0.01);
        }
        std::vector<CPoint> mapped;
        for (const CPoint& p : at) mapped.push_back(m_tool.MapPoint(p));
        CPointList course = m_tool.m_curPolylines[0];
        RemoveDuplicatePointsOpen(course);
        const std::size_t before = Items<CGCraftPicture>().size();
        Click(m_tool, At({90000, 90000}));
        const std::vector<CGCraftPicture*> pictures = Items<CGCraftPicture>();
        ASSERT_EQ(pictures.size(), before + 1);
        CGPicturePartValues parts;
        pictures.back()->GetPartValues(&parts);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0].GetKind(), PICTURE_POLYLINE);
        EXPECT_EQ(PointListToVector(parts[0].GetPoints()), (std::vector<CPoint>{mapped[0], mapped[1]}));
        EXPECT_EQ(parts[1].GetKind(), PICTURE_OPEN_SPLINE);
        const std::vector<CPoint> keys = PointListToVector(parts[1].GetPoints());
        ASSERT_GE(keys.size(), 2u);
        EXPECT_EQ(keys.front(), mapped[1]);
        EXPECT_EQ(keys.back(), mapped[4]);
        if (!stretched) {
            EXPECT_EQ(keys, std::vector<CPoint>(at.begin() + 1, at.end()));
            continue;
        }
        // The spline the part draws against the stretch of the curve it came from.
        CPointList spline, piece;
        bool on = false;
        for (const CPoint& p : course) {
            on = on || p == mapped[1];
            if (on) piece.AddTail(p);
        }
        parts[1].GetOutline(&spline);
        EXPECT_LT(MaxDeviationBetween(spline, piece), u * 0.05 + 2);
        EXPECT_LT(MaxDeviationBetween(piece, spline), u * 0.05 + 2);
    }
}

// From a piece the library holds the text first, then the line and the mark's
// point, in the base size.
TEST_F(PicLibPiece, SavingWritesTextsFirst) {
    CScopedDataRoot root;
    const std::string path = root.m_root + "piece.tlb";
    Gather();
    m_tool.SaveLibrary(path);
    const CCraftLibrary library = ReadBack(path);
    ASSERT_EQ(library.elements.size(), 3u);
    EXPECT_EQ(library.elements[0].kind, CCraftLibElement::kText);
    EXPECT_EQ(library.elements[0].text, "AB");
    EXPECT_EQ(library.elements[0].position, CPoint(10000, 15000));
    EXPECT_EQ(library.elements[1].kind, CCraftLibElement::kLine);
    ASSERT_EQ(library.elements[1].segments.size(), 1u);
    EXPECT_EQ(library.elements[1].segments[0].points, (std::vector<CPoint>{{5000, 10000}, {20000, 10000}}));
    EXPECT_EQ(library.elements[2].kind, CCraftLibElement::kPoint);
    EXPECT_EQ(library.elements[2].position, CPoint(25000, 5000));
    EXPECT_EQ(library.previews.size(), 2u);
}

// Read into a piece the group gives point marks, assistant lines and piece
// texts in every size, at the same places relative to each other.
TEST_F(PicLibPiece, AnImportIntoAPieceMakesPieceElements) {
    CLibraryChooser chooser;
    CScopedDataRoot root;
    const std::string path = root.m_root + "piece.tlb";
    Gather();
    m_tool.SaveLibrary(path);
    m_tool.Cancel();
    const std::size_t marks = Items<CGPointMark>().size(), curves = Items<CGAssistantCurve>().size();
    g_PictureLibraryPath = path;
    chooser.Choose(m_runner, path);
    Click(m_tool, At({15000, 15000}));
    ASSERT_EQ(m_tool.m_nStep, 1);
    EXPECT_EQ(m_tool.m_pPiece, m_pPiece);
    EXPECT_EQ(Items<CGPointMark>().size(), marks + 1);
    EXPECT_EQ(Items<CGAssistantCurve>().size(), curves + 1);
    ASSERT_EQ(m_tool.m_pieceElements.size(), 2u);
    ASSERT_EQ(m_tool.m_pieceTexts.size(), 1u);
    auto* curve = dynamic_cast<CGAssistantCurve*>(m_tool.m_pieceElements[0]);
    auto* mark = dynamic_cast<CGPointMark*>(m_tool.m_pieceElements[1]);
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(mark, nullptr);
    const CPoint start = Positions(curve->GetLine(), 1)[0];
    EXPECT_TRUE(Near(start, CPoint(15000, 20000), 20));  // the box's top-left corner at the click
    for (int s = 0; s < 3; ++s) {
        const std::vector<CPoint> line = Positions(curve->GetLine(), s);
        ASSERT_EQ(line.size(), 2u);
        EXPECT_EQ(line[0], start);
        EXPECT_EQ(line[1], CPoint(start.x + 15000, start.y));
        EXPECT_EQ(mark->GetPoint()->GetPos(s), CPoint(start.x + 20000, start.y - 5000));
        EXPECT_EQ(m_tool.m_pieceTexts[0]->GetAnchor()->GetPos(s), CPoint(start.x + 5000, start.y + 5000));
    }
    Click(m_tool, At({90000, 90000}));
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    CheckModelInEverySize();
}

}  // namespace piclib
