// The frame's further commands on a small style (three pieces, three sizes):
// the quick size alignment through the select tool, the sketch and the
// border grading through the scope dialog, the commands whose dialogs, tools
// and print views other parts provide (disabled until installed), the
// printing kinds and their repeat, the default settings behind the lock,
// merging a file of another size table, and the help window.
#include "AppTestSupport.h"
#include "PieceTestStyle.h"

#include "app/DesignView.h"
#include "app/FramePrinting.h"
#include "app/FrameServices.h"
#include "app/HelpWindow.h"
#include "app/MainFrame.h"
#include "app/document/Backups.h"
#include "data/ui/FileChooser.h"
#include "data/ui/SafeRecoveryDlg.h"
#include "platform/AppFolders.h"
#include "common/GradedAssistantCurve.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/edit/PatternClearing.h"
#include "model/edit/PieceShadows.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPattern.h"
#include "platform/ProfileFile.h"
#include "platform/RecordingReporter.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/FileSettings.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/SelectPatternDlg.h"
#include "tools/FrameToolServices.h"
#include "tools/TKSTool.h"
#include "tools/ToolCatalog.h"
#include "tools/select/SelectTool.h"

#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <QTextBrowser>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

namespace {

using namespace piece_test;

// The printing subsystem as the frame sees it: answers its dialogs and keeps
// what was printed.
class CFakePrintSheets : public CPrintSheets {
public:
    int AskChoices(int kind, const CGStyle&, const std::vector<std::string>& fabrics) override {
        m_asked.push_back(kind);
        m_fabrics = fabrics;
        return m_nAnswer;
    }
    std::vector<int> ChosenSizes() const override { return m_sizes; }
    void PrintThroughView(int kind, bool preview) override { m_printed.emplace_back(kind, preview); }
    int m_nAnswer = 1;
    std::vector<int> m_sizes{1, 0, 0};
    std::vector<int> m_asked;
    std::vector<std::string> m_fabrics;
    std::vector<std::pair<int, bool>> m_printed;
};

// The seam-to-border tool's exchange and the craft-picture tool as the frame
// sees them.
class CFakeExchangeTool : public CTKSTool, public CPieceSeamExchange {
public:
    void ExchangePiece(CGPattern* piece) override { m_pieces.push_back(piece); }
    std::vector<CGPattern*> m_pieces;
};
class CFakePictureTool : public CTKSTool, public CPictureLibraryTool {
public:
    int GetStep() const override { return m_nStep; }
    void SaveLibrary(const std::string& path) override { m_saved.push_back(path); }
    void CopyBitmap() override { ++m_nCopies; }
    int m_nStep = 0;
    int m_nCopies = 0;
    std::vector<std::string> m_saved;
};
constexpr UINT kCraftPictureCommand = 24361;

class FrameCommandsTest : public ::testing::Test {
protected:
    FrameCommandsTest() : m_profile(DataFilePath("Ini", "vl-gtz.ini")), m_model(&m_doc) {
        SetSystemDefaults(CSystemDefaults{});
        auto style = MakePieceStyle({"S0", "S1", "S2"}, 1);
        m_style = style.get();
        for (int i = 0; i < 3; ++i) m_pieces[i] = AddPiece(m_style, i, true);
        m_doc.AdoptImportedStyle(std::move(style), "");
        m_frame = std::make_unique<CMainFrame>(&m_doc, &m_profile, m_folders.ProgramFolder());
        EXPECT_EQ(m_frame->OnCreate(), 0);
        SetModelDocument(&m_model);
        g_PatternSelection.Clear();
        m_runner.SetUnscriptedAllowed(false);
    }
    ~FrameCommandsTest() override {
        g_PatternSelection.Clear();
        SetModelDocument(nullptr);
        GetFrameServices() = CFrameServices{};
    }
    void AnswerScope(int scope) {
        m_runner.ExpectDialog<CSelectPatternDlg>(IDD_SELECT_PATTERN, [scope](CSelectPatternDlg& dlg) {
            dlg.m_nScope = scope;
            dlg.OnOK();
        });
    }
    int DraftingLines() const {
        int count = 0;
        for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;)
            if (dynamic_cast<CGDPLine*>(m_style->GetNextCtrlPoint(pos))) ++count;
        return count;
    }
    // An assistant line of two nodes on the piece, the same in every size.
    static CGAssistantCurve* AddAssistantLine(CGPattern* piece, CPoint from, CPoint to) {
        return AddGradedAssistant(piece, {from, to}, false, piece->GetStyle()->GetSizeCount());
    }
    static CGDPPoint* EndPoint(CGAssistantCurve* curve, bool last) {
        CGDCtrlPointList nodes;
        curve->GetLine()->GetNodes(&nodes);
        return last ? nodes.GetTail()->m_pPoint : nodes.GetHead()->m_pPoint;
    }
    static CGPPrimitive* BorderOf(CGPattern* piece) {
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
            if (auto* border = dynamic_cast<CGBorder*>(piece->GetNextPrimitive(pos))) return border;
        return nullptr;
    }
    // The drafting lines' node positions, in the style's order.
    std::vector<std::vector<CPoint>> DraftingLinePoints() const {
        std::vector<std::vector<CPoint>> lines;
        for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;) {
            auto* line = dynamic_cast<CGDPLine*>(m_style->GetNextCtrlPoint(pos));
            if (!line) continue;
            CGDCtrlPointList nodes;
            line->GetNodes(&nodes);
            lines.emplace_back();
            for (const CGDCtrlPoint* node : nodes) lines.back().push_back(node->m_pPoint->GetPos(1));
        }
        return lines;
    }
    CTSelect* MakeSelectCurrent() {
        CDesignView* view = m_frame->View();
        if (!view->GetToolForCommand(ID_TOOL_SELECT)) view->InstallTool(ID_TOOL_SELECT, std::make_unique<CTSelect>());
        if (view->GetCurToolCmd() != ID_TOOL_SELECT) view->OnToolCommand(ID_TOOL_SELECT);
        return dynamic_cast<CTSelect*>(view->GetCurrentTool());
    }

    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    CScriptDialogRunner m_runner;
    CTestDocument m_doc;
    CProfileFile m_profile;
    CCountingModelDocument m_model;
    CGStyle* m_style = nullptr;
    CGPattern* m_pieces[3] = {};
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(FrameCommandsTest, QuickAlignmentCyclesThroughTheSelectToolAndAnUndoStartsAgain) {
    CTSelect* select = MakeSelectCurrent();
    ASSERT_NE(select, nullptr);
    // The far corner grows 500 a size: (4500, 4500), (5000, 5000), (5500, 5500).
    CGDPPoint* corner = nullptr;
    for (POSITION pos = m_pieces[1]->GetFirstPrimitivePosition(); pos;)
        if (auto* border = dynamic_cast<CGBorder*>(m_pieces[1]->GetNextPrimitive(pos)))
            corner = border->GetCtrlPointByIndex(2)->m_pPoint;
    ASSERT_NE(corner, nullptr);
    select->SetSelection({CSelItem{corner}});
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_QUICK_SIZE_ALIGN));
    m_frame->OnCommand(ID_QUICK_SIZE_ALIGN);
    EXPECT_EQ(m_model.m_nPushes, 1);
    EXPECT_EQ(corner->GetPos(2), CPoint(5000, 5000));
    m_frame->OnCommand(ID_QUICK_SIZE_ALIGN);  // Y only: X as before the first stroke
    EXPECT_EQ(corner->GetPos(2), CPoint(5500, 5000));
    // An undo replaces the style: the next stroke starts a cycle at XY.
    m_frame->RefreshAfterUndo();
    m_frame->OnCommand(ID_QUICK_SIZE_ALIGN);
    EXPECT_EQ(corner->GetPos(2), CPoint(5000, 5000));
    EXPECT_EQ(m_model.m_nPushes, 3);
    // Nothing selected: nothing done.
    select->SetSelection({});
    m_frame->OnCommand(ID_QUICK_SIZE_ALIGN);
    EXPECT_EQ(m_model.m_nPushes, 3);
    // Another tool current: the select tool's picks still count.
    CDesignView* view = m_frame->View();
    view->InstallTool(ID_TOOL_STITCH, std::make_unique<CTKSTool>());
    ASSERT_TRUE(view->OnToolCommand(ID_TOOL_STITCH));
    ASSERT_NE(view->GetCurToolCmd(), ID_TOOL_SELECT);
    select->SetSelection({CSelItem{corner}});
    m_frame->OnCommand(ID_QUICK_SIZE_ALIGN);  // the cycle's next stroke: Y only
    EXPECT_EQ(m_model.m_nPushes, 4);
    EXPECT_EQ(corner->GetPos(2), CPoint(5500, 5000));
}

// With no printer the print goes into a PDF whose dialog starts beside the
// design file under its name; a design without a file yet, under its style's
// name in the dialogs' usual folder.
TEST_F(FrameCommandsTest, APrintToPdfStartsBesideTheDesignUnderItsName) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed: no PDF is asked for";
    struct CPdfChooser : CFileChooser {
        CPdfChooser() { SetFileChooser(this); }
        ~CPdfChooser() override { SetFileChooser(nullptr); }
        std::string ChooseOpenFile(QWidget*, const std::string&, const std::string&) override { return {}; }
        std::string ChooseSaveFile(QWidget*, const std::string&, const std::string& initial, const std::string&,
                                   const std::string& ext) override {
            m_initials.push_back(initial + " " + ext);
            return {};  // cancelled: nothing printed
        }
        std::vector<std::string> m_initials;
    } chooser;
    CFramePrinting printing;
    m_style->SetStyleName("Blouse");
    m_doc.SetPathName("/work/styles/shirt.v2.gtz");
    printing.PrintThroughView(SHEET_PIECE_INFO, false);
    m_doc.SetPathName("");
    printing.PrintThroughView(SHEET_PIECE_INFO, false);
    EXPECT_EQ(chooser.m_initials,
              (std::vector<std::string>{"/work/styles/shirt.v2.pdf pdf", "Blouse.pdf pdf"}));
}

// Putting the selected pieces away resets whichever tool is current, and
// empties all three piece lists, after one undo entry.
TEST_F(FrameCommandsTest, PuttingSelectedPiecesAwayResetsTheCurrentTool) {
    struct CCountingTool : CTKSTool {
        void Reset() override {
            ++resets;
            CTKSTool::Reset();
        }
        int resets = 0;
    };
    CDesignView* view = m_frame->View();
    auto owned = std::make_unique<CCountingTool>();
    CCountingTool* tool = owned.get();
    view->InstallTool(ID_TOOL_STITCH, std::move(owned));
    ASSERT_TRUE(view->OnToolCommand(ID_TOOL_STITCH));
    ASSERT_EQ(view->GetCurrentTool(), tool);
    g_PatternSelection.Add(m_pieces[0]);
    g_PatternSelection.Add(m_pieces[1]);
    g_PatternSelection.SetSecondOnly(m_pieces[2]);
    const int before = tool->resets;
    ASSERT_TRUE(m_frame->IsCommandEnabled(ID_FOLD_SELECTED_PIECES));
    m_frame->OnCommand(ID_FOLD_SELECTED_PIECES);
    EXPECT_EQ(tool->resets, before + 1);
    EXPECT_EQ(m_model.m_nPushes, 1);
    EXPECT_FALSE(m_pieces[0]->IsShown());
    EXPECT_FALSE(m_pieces[1]->IsShown());
    EXPECT_TRUE(m_pieces[2]->IsShown());
    EXPECT_TRUE(g_PatternSelection.GetSelected().empty());
    EXPECT_TRUE(g_PatternSelection.GetSecond().empty());
    EXPECT_FALSE(m_frame->IsCommandEnabled(ID_FOLD_SELECTED_PIECES));
}

TEST_F(FrameCommandsTest, SketchOfPiecesGoesToTheDraftingAreaAndLeavesThePiece) {
    g_ShowDrafting = 0;
    g_PatternSelection.Add(m_pieces[1]);
    const CPoint before = FarCorner(m_pieces[1], 2);
    AnswerScope(kScopeSelected);
    m_frame->OnCommand(ID_PIECES_TO_DRAFTING);
    EXPECT_EQ(m_model.m_nPushes, 1);
    EXPECT_EQ(g_ShowDrafting, 1);
    // Four corner segments of the border and the two assistant lines.
    EXPECT_EQ(DraftingLines(), 6);
    EXPECT_EQ(FarCorner(m_pieces[1], 2), before);
    // All pieces: they come into the work area first, under the command's one
    // entry. A shadow is no piece of its own and gives no sketch.
    m_pieces[2]->SetShownInWorkArea(0);
    ASSERT_NE(CreateShadow(m_style, m_pieces[0]), nullptr);
    AnswerScope(kScopeAll);
    m_frame->OnCommand(ID_PIECES_TO_DRAFTING);
    EXPECT_EQ(m_model.m_nPushes, 2);
    EXPECT_TRUE(m_pieces[2]->IsShown());
    EXPECT_EQ(DraftingLines(), 6 + 3 * 6);
    EXPECT_TRUE(m_runner.Problems().empty());
}

// The sketch is drawn in the current line colour: its lines shown, its points
// hidden, each point one place in every size. Border copies take the plain
// line; an assistant line keeps its closing, width, type and decoration.
TEST_F(FrameCommandsTest, SketchLinesTakeTheCurrentColourAndAssistantLinesKeepTheirLook) {
    g_LineColor = RGB(10, 120, 30);
    CGDPLine* styled = nullptr;
    for (POSITION pos = m_pieces[1]->GetFirstPrimitivePosition(); pos && !styled;)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(m_pieces[1]->GetNextPrimitive(pos))) styled = curve->GetLine();
    ASSERT_NE(styled, nullptr);
    styled->SetLineType(2);
    styled->SetLineWidth(3);
    styled->SetDecoration(4, 2, 300, 700);
    g_PatternSelection.Add(m_pieces[1]);
    AnswerScope(kScopeSelected);
    m_frame->OnCommand(ID_PIECES_TO_DRAFTING);
    struct CLook {
        int type, width, deco[4];
        bool operator==(const CLook&) const = default;
    };
    std::vector<CLook> looks;
    for (POSITION pos = m_style->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* element = m_style->GetNextCtrlPoint(pos);
        EXPECT_EQ(element->GetColor(), RGB(10, 120, 30));
        auto* line = dynamic_cast<CGDPLine*>(element);
        if (!line) {
            auto* point = dynamic_cast<CGDPPoint*>(element);
            ASSERT_NE(point, nullptr);
            EXPECT_FALSE(point->IsVisible());
            EXPECT_EQ(point->GetPos(0), point->GetPos(2));
            continue;
        }
        EXPECT_TRUE(line->IsVisible());
        CLook look{line->GetLineType(), line->GetLineWidth(), {}};
        line->GetDecoration(&look.deco[0], &look.deco[1], &look.deco[2], &look.deco[3]);
        looks.push_back(look);
    }
    ASSERT_EQ(looks.size(), 6u);
    CLook plain{0, 1, {}};
    CGDPLine fresh(m_style, 0, 1);
    fresh.GetDecoration(&plain.deco[0], &plain.deco[1], &plain.deco[2], &plain.deco[3]);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(looks[i], plain) << i;
    EXPECT_EQ(looks[4], (CLook{2, 3, {4, 2, 300, 700}}));
}

// A piece turned a quarter about a centre of its own in the work area: the
// sketch's lines are turned the same way, then moved by the placement's
// offset to the view's origin. The piece's horizontal assistant lines come
// out vertical and its border's corners where the turn puts them.
TEST_F(FrameCommandsTest, SketchOfATurnedPieceIsTurnedAboutItsRotationCentre) {
    const CPoint offset(1000, -2000);
    m_pieces[1]->SetPlacement(1, offset, CPoint(0, 0), std::acos(0.0));
    g_PatternSelection.Add(m_pieces[1]);
    AnswerScope(kScopeSelected);
    m_frame->OnCommand(ID_PIECES_TO_DRAFTING);
    const CPoint origin = m_doc.GetViewport().Origin();
    // (x, y) turned a quarter from +x towards +y about (0, 0) is (-y, x).
    const auto placed = [&](int x, int y) { return CPoint(-y - offset.x + origin.x, x - offset.y + origin.y); };
    const std::vector<std::vector<CPoint>> lines = DraftingLinePoints();
    ASSERT_EQ(lines.size(), 6u);
    std::vector<CPoint> ends;
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(lines[i].size(), 2u);
        ends.push_back(lines[i].front());
        EXPECT_EQ(lines[(i + 1) % 4].front(), lines[i].back());  // one segment after the other
    }
    std::ranges::sort(ends, {}, [](CPoint p) { return std::pair(p.x, p.y); });
    std::vector<CPoint> corners = {placed(0, 0), placed(0, 5000), placed(5000, 5000), placed(5000, 0)};
    std::ranges::sort(corners, {}, [](CPoint p) { return std::pair(p.x, p.y); });
    EXPECT_EQ(ends, corners);
    EXPECT_EQ(lines[4], (std::vector<CPoint>{placed(1000, 1000), placed(4000, 1000)}));
    EXPECT_EQ(lines[5], (std::vector<CPoint>{placed(1000, 1500), placed(4000, 1500)}));
    EXPECT_TRUE(m_runner.Problems().empty());
}

// An end near two borders takes the one earlier in the piece's list, even
// when the later one is nearer. A piece without borders only loses the ties
// of its assistant lines; nothing of them moves.
TEST_F(FrameCommandsTest, AssistantLineEndsTakeTheEarlierBorderAndWithoutBordersOnlyLoseTheirTies) {
    // An inner border whose left edge runs 1.5 mm right of the border's
    // right edge and grades twice as fast; the end lies 1 mm from the border
    // and 0.5 mm from the inner border.
    CGPattern* piece = m_pieces[0];
    auto* inner = new CGInnerBorder(piece);
    piece->AddPrimitive(inner);
    piece->AddToSize(-1, inner);
    for (auto [x, y, grade] : {std::tuple{5150, 0, 0}, std::tuple{5150, 5000, 1000}, std::tuple{9000, 5000, 0}, std::tuple{9000, 0, 0}}) {
        auto* p = new CGDPPoint(piece, 0, 1);
        for (int s = 0; s < 3; ++s) p->SetPos(s, x + grade * (s - 1), y + grade * (s - 1));
        piece->AddCtrlPoint(p);
        auto* c = new CGPCtrlPoint(inner);
        c->m_nType = CPT_CORNER;
        c->m_pPoint = p;
        inner->AddCtrlPointTail(c, 0);
    }
    CGAssistantCurve* nearBoth = AddAssistantLine(piece, {2500, 2500}, {5100, 2500});

    // The second piece's borders go; one of its lines is still tied to the
    // first piece's border.
    CGPattern* bare = m_pieces[1];
    DeletePieceElementsOfKind(bare, -1, PK_MASK_BORDERS);
    ASSERT_EQ(BorderOf(bare), nullptr);
    CGAssistantCurve* stale = AddAssistantLine(bare, {5000, 1000}, {5000, 4000});
    stale->SetParams(CAssistantEnd{TIE_FOLLOWS, BorderOf(piece), nullptr, nullptr},
                     CAssistantEnd{TIE_FOLLOWS, inner, nullptr, nullptr});
    std::vector<CPoint> before;
    for (bool last : {false, true})
        for (int s = 0; s < 3; ++s) before.push_back(EndPoint(stale, last)->GetPos(s));

    g_PatternSelection.Add(piece);
    g_PatternSelection.Add(bare);
    AnswerScope(kScopeSelected);
    m_frame->OnCommand(ID_ASSIST_ALONG_BORDER);
    CAssistantEnd start, finish;
    nearBoth->GetParams(&start, &finish);
    EXPECT_EQ(finish.m_pPrimitive, BorderOf(piece));
    // Halfway up the border's right edge in the largest size, not the inner
    // border's (5650, 3000).
    const CPoint graded = EndPoint(nearBoth, true)->GetPos(2);
    EXPECT_LE(std::abs(graded.x - 5250) + std::abs(graded.y - 2750), 2);
    EXPECT_EQ(EndPoint(nearBoth, true)->GetPos(1), CPoint(5100, 2500));

    stale->GetParams(&start, &finish);
    EXPECT_EQ(start.m_pPrimitive, nullptr);
    EXPECT_EQ(finish.m_pPrimitive, nullptr);
    std::vector<CPoint> after;
    for (bool last : {false, true})
        for (int s = 0; s < 3; ++s) after.push_back(EndPoint(stale, last)->GetPos(s));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(FrameCommandsTest, AssistantLineEndsFollowTheBorderTheyLieOnAndTwiceIsOnce) {
    // A line from inside to the right edge, which runs from (5000, 0) to the
    // graded far corner; a second line ends 3 mm off that edge; a third is
    // tied at its start to that border already and at its end to another
    // piece's border (a stale tie), its end 25 mm from every border.
    const auto addLine = [this](CPoint to, CPoint from = CPoint(2500, 2500)) {
        return AddAssistantLine(m_pieces[0], from, to);
    };
    CGAssistantCurve* onEdge = addLine({5000, 2500});
    CGAssistantCurve* offEdge = addLine({5300, 2500});
    CGAssistantCurve* tied = addLine({2500, 2600}, {5000, 1000});
    tied->SetParams(CAssistantEnd{TIE_FOLLOWS, BorderOf(m_pieces[0]), nullptr, nullptr},
                    CAssistantEnd{TIE_FOLLOWS, BorderOf(m_pieces[1]), nullptr, nullptr});
    const auto first = [](CGAssistantCurve* c) { return EndPoint(c, false); };
    const auto end = [](CGAssistantCurve* c) { return EndPoint(c, true); };
    g_PatternSelection.Add(m_pieces[0]);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        AnswerScope(kScopeSelected);
        m_frame->OnCommand(ID_ASSIST_ALONG_BORDER);
        EXPECT_EQ(m_model.m_nPushes, run + 1);
        // Halfway up the edge in every size; the base size stays where it was.
        EXPECT_LE(std::abs(end(onEdge)->GetPos(2).x - 5250) + std::abs(end(onEdge)->GetPos(2).y - 2750), 2);
        EXPECT_LE(std::abs(end(onEdge)->GetPos(0).x - 4750) + std::abs(end(onEdge)->GetPos(0).y - 2250), 2);
        EXPECT_EQ(end(onEdge)->GetPos(1), CPoint(5000, 2500));
        EXPECT_EQ(end(offEdge)->GetPos(1), CPoint(5300, 2500));
        EXPECT_LE(std::abs(end(offEdge)->GetPos(2).x - 5250), 2);
        CAssistantEnd start, finish;
        onEdge->GetParams(&start, &finish);
        EXPECT_EQ(finish.m_nType, TIE_FOLLOWS);
        EXPECT_NE(finish.m_pPrimitive, nullptr);
        EXPECT_EQ(start.m_pPrimitive, nullptr);  // 25 mm from every border
        // The tied start follows its own border a fifth of the way up.
        EXPECT_LE(std::abs(first(tied)->GetPos(2).x - 5100) + std::abs(first(tied)->GetPos(2).y - 1100), 2);
        EXPECT_EQ(first(tied)->GetPos(1), CPoint(5000, 1000));
        tied->GetParams(&start, &finish);
        EXPECT_EQ(start.m_pPrimitive, BorderOf(m_pieces[0]));
        EXPECT_EQ(finish.m_pPrimitive, nullptr);
        EXPECT_EQ(end(tied)->GetPos(2), CPoint(2500, 2600));
    }
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(FrameCommandsTest, ProvidedCommandsStayDisabledUntilTheirProviderIsInstalled) {
    const UINT provided[] = {ID_SEAM_BORDER_EXCHANGE,
                             ID_SAVE_TO_LIBRARY,      ID_COPY_BITMAP,      ID_PRINT_SIZE_TABLE,
                             ID_PRINT_PIECE_INFO,     ID_PRINT_GLOBAL_DATA, ID_PRINT_PIECES, ID_FILE_PRINT};
    for (UINT id : provided) EXPECT_FALSE(m_frame->IsCommandEnabled(id)) << id;
    // The frame provides the picture bar, the backups, reading from the
    // digitizer and the photo dialog itself.
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_PHOTO_DIGITIZING));
    ASSERT_NE(m_frame->StylePictureBar(), nullptr);
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_STYLE_PICTURE_BAR));
    EXPECT_FALSE(m_frame->IsCommandChecked(ID_STYLE_PICTURE_BAR));
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_SAFE_RECOVERY));
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_READ_FROM_DIGITIZER));

    CFrameServices& services = GetFrameServices();
    bool barShown = false;
    int photos = 0;
    std::vector<std::string> templatesDuringReading;
    std::vector<std::string> backups{"/backups/one.bak"};
    services.isPictureBarShown = [&] { return barShown; };
    services.showPictureBar = [&](bool show) { barShown = show; };
    services.photoDigitizing = [&] { ++photos; };
    services.readFromDigitizer = [&] {
        templatesDuringReading = {g_GrainLineText1, g_GrainLineText2};
    };
    services.chooseBackup = [&] { return backups.front(); };
    CFakePrintSheets sheets;
    services.printSheets = &sheets;

    m_frame->OnCommand(ID_STYLE_PICTURE_BAR);
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(m_frame->IsCommandChecked(ID_STYLE_PICTURE_BAR));
    m_frame->OnCommand(ID_STYLE_PICTURE_BAR);
    EXPECT_FALSE(barShown);
    m_frame->OnCommand(ID_PHOTO_DIGITIZING);
    EXPECT_EQ(photos, 1);
    g_GrainLineText1 = "&P";
    g_GrainLineText2 = "&D";
    m_frame->OnCommand(ID_READ_FROM_DIGITIZER);
    EXPECT_EQ(templatesDuringReading, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(g_GrainLineText1, "&P");
    EXPECT_EQ(g_GrainLineText2, "&D");
    // Safe recovery opens the chosen backup, and only without unsaved changes.
    m_doc.SetModifiedFlag(1);
    EXPECT_FALSE(m_frame->IsCommandEnabled(ID_SAFE_RECOVERY));
    m_doc.SetModifiedFlag(0);
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_SAFE_RECOVERY));
    m_frame->OnCommand(ID_SAFE_RECOVERY);
    EXPECT_EQ(m_doc.m_openedPaths, backups);
    // No tool offers the seam exchange or chosen craft pictures here.
    for (UINT id : {ID_SEAM_BORDER_EXCHANGE, ID_SAVE_TO_LIBRARY, ID_COPY_BITMAP})
        EXPECT_FALSE(m_frame->IsCommandEnabled(id)) << id;
    for (UINT id : {ID_PRINT_SIZE_TABLE, ID_PRINT_PIECE_INFO, ID_PRINT_GLOBAL_DATA, ID_PRINT_PIECES})
        EXPECT_TRUE(m_frame->IsCommandEnabled(id)) << id;
}

// The recovery list the frame shows tells two points of one day apart: each
// shows the date and time its backup was written; a point whose file is gone
// shows the date the index holds.
TEST_F(FrameCommandsTest, TheRecoveryListShowsEachPointsTime) {
    const std::string earlier = DataFilePath("Backup", "0.bak"), later = DataFilePath("Backup", "1.bak");
    std::filesystem::create_directories(std::filesystem::path(earlier).parent_path());
    CRestoreIndex index;
    index.AddNewest("2025-1-2", DataFilePath("Backup", "gone.bak"));
    const std::time_t now = std::time(nullptr);
    for (const auto& [path, back] : {std::pair{earlier, 3600}, std::pair{later, 60}}) {
        std::ofstream(path) << "style";
        const struct timespec times[2] = {{now - back, 0}, {now - back, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        index.AddNewest(TodayDateText(), path);
    }
    ASSERT_TRUE(index.Write(GetRestoreIndexPath()));
    std::vector<std::string> shown;
    m_runner.ExpectDialog<CSafeRecoveryDlg>(IDD_SAFE_RECOVERY, [&](CSafeRecoveryDlg& dlg) {
        for (int i = 0; i < 3; ++i) {
            dlg.m_nSelected = i;
            dlg.UpdateData(FALSE);
            dlg.OnSelChange();
            shown.push_back(dlg.m_strDate);
        }
        dlg.OnCancel();
    });
    m_doc.SetModifiedFlag(0);
    m_frame->OnCommand(ID_SAFE_RECOVERY);
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], RecoveryPointTime(CRestoreEntry{"", later}));
    EXPECT_EQ(shown[1], RecoveryPointTime(CRestoreEntry{"", earlier}));
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[0].find(':'), std::string::npos) << shown[0];
    EXPECT_EQ(shown[2], "2025-1-2");
    EXPECT_TRUE(m_doc.m_openedPaths.empty());
}

// An index whose count word is damaged still offers every backup it lists:
// the list shows them all and the chosen one opens.
TEST_F(FrameCommandsTest, ADamagedRecoveryCountKeepsTheListedBackups) {
    const std::string first = DataFilePath("Backup", "3.bak"), second = DataFilePath("Backup", "2.bak");
    for (const DWORD count : {DWORD{0x7FFFFFFF}, DWORD{0xFFFFFFFF}, DWORD{3}}) {
        SCOPED_TRACE(count);
        CRestoreIndex index;
        index.m_entries = {{"2026-12-16", first}, {"2026-12-15", second}};
        const std::string path = GetRestoreIndexPath();
        ASSERT_TRUE(index.Write(path));
        {
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            file.write(reinterpret_cast<const char*>(&count), 4);
        }
        std::vector<std::string> lines;
        m_runner.ExpectDialog<CSafeRecoveryDlg>(IDD_SAFE_RECOVERY, [&](CSafeRecoveryDlg& dlg) {
            lines = dlg.Lines();
            EXPECT_EQ(dlg.m_nSelected, 0);
            EXPECT_EQ(dlg.m_strPath, first);
            dlg.m_nSelected = 1;
            dlg.UpdateData(FALSE);
            dlg.OnSelChange();
            dlg.OnOK();
        });
        m_doc.SetModifiedFlag(0);
        m_doc.m_openedPaths.clear();
        m_frame->OnCommand(ID_SAFE_RECOVERY);
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(lines, (std::vector<std::string>{"安全位置 1", "安全位置 2"}));
        EXPECT_EQ(m_doc.m_openedPaths, std::vector<std::string>{second});
    }
}

TEST_F(FrameCommandsTest, SeamExchangeAndCraftPicturesGoToTheirTools) {
    CDesignView* view = m_frame->View();
    auto exchange = std::make_unique<CFakeExchangeTool>();
    CFakeExchangeTool* exchanger = exchange.get();
    GetToolCatalog().InstallClassTool("CTSeamToBorder", std::move(exchange));
    EXPECT_TRUE(m_frame->IsCommandEnabled(ID_SEAM_BORDER_EXCHANGE));
    g_PatternSelection.Add(m_pieces[2]);
    g_PatternSelection.Add(m_pieces[0]);
    m_frame->OnCommand(ID_SEAM_BORDER_EXCHANGE);
    EXPECT_EQ(exchanger->m_pieces, (std::vector<CGPattern*>{m_pieces[2], m_pieces[0]}));
    GetToolCatalog().InstallClassTool("CTSeamToBorder", nullptr);
    EXPECT_FALSE(m_frame->IsCommandEnabled(ID_SEAM_BORDER_EXCHANGE));

    // The library and the bitmap only while the craft-picture tool is current
    // with pictures chosen (its step 1).
    auto pictures = std::make_unique<CFakePictureTool>();
    CFakePictureTool* tool = pictures.get();
    view->InstallTool(kCraftPictureCommand, std::move(pictures));
    ASSERT_TRUE(view->OnToolCommand(kCraftPictureCommand));
    ASSERT_EQ(view->GetCurrentTool(), tool);
    for (UINT id : {ID_SAVE_TO_LIBRARY, ID_COPY_BITMAP}) EXPECT_FALSE(m_frame->IsCommandEnabled(id)) << id;
    tool->m_nStep = 1;
    for (UINT id : {ID_SAVE_TO_LIBRARY, ID_COPY_BITMAP}) EXPECT_TRUE(m_frame->IsCommandEnabled(id)) << id;
    m_frame->OnCommand(ID_COPY_BITMAP);
    EXPECT_EQ(tool->m_nCopies, 1);
    CScriptChooser chooser;
    chooser.m_answers = {"", "/libraries/shirt.tlb"};
    g_PictureLibraryPath = "/libraries/old.tlb";
    m_frame->OnCommand(ID_SAVE_TO_LIBRARY);  // Cancel
    EXPECT_TRUE(tool->m_saved.empty());
    m_frame->OnCommand(ID_SAVE_TO_LIBRARY);
    EXPECT_EQ(chooser.m_initials, (std::vector<std::string>{"/libraries/old.tlb", "/libraries/old.tlb"}));
    EXPECT_EQ(tool->m_saved, (std::vector<std::string>{"/libraries/shirt.tlb"}));
    EXPECT_EQ(g_PictureLibraryPath, "/libraries/shirt.tlb");
}

TEST_F(FrameCommandsTest, PrintKindsFabricNamesAndTheRepeatOfTheLastPrint) {
    CFakePrintSheets sheets;
    GetFrameServices().printSheets = &sheets;
    for (CGPattern* piece : m_pieces) piece->GetFabrics().RemoveAll();
    m_pieces[0]->GetFabrics().AddTail(CGPieceFabric("面", CArray<int>()));
    m_pieces[1]->GetFabrics().AddTail(CGPieceFabric("里", CArray<int>()));
    m_pieces[1]->GetFabrics().AddTail(CGPieceFabric("面", CArray<int>()));
    m_pieces[2]->GetFabrics().AddTail(CGPieceFabric("面", CArray<int>()));
    // Nothing printed yet: the repeat is off.
    EXPECT_FALSE(m_frame->IsCommandEnabled(ID_FILE_PRINT));
    sheets.m_nAnswer = 2;
    m_frame->OnCommand(ID_PRINT_GLOBAL_DATA);
    EXPECT_EQ(sheets.m_fabrics, (std::vector<std::string>{"面", "里"}));
    ASSERT_EQ(sheets.m_printed.size(), 1u);
    EXPECT_EQ(sheets.m_printed.back(), std::make_pair(int(PRINT_GLOBAL_DATA), true));
    // The preview's print button prints that sheet.
    m_frame->OnCommand(ID_FILE_PRINT);
    EXPECT_EQ(sheets.m_printed.back(), std::make_pair(int(PRINT_GLOBAL_DATA), false));
    // Cancel prints nothing, and the repeat still prints the last sheet printed.
    sheets.m_nAnswer = 0;
    m_frame->OnCommand(ID_PRINT_PIECE_INFO);
    EXPECT_EQ(sheets.m_printed.size(), 2u);
    EXPECT_EQ(m_frame->GetPrintKind(), PRINT_GLOBAL_DATA);
    m_frame->OnCommand(ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(sheets.m_printed.size(), 3u);
    EXPECT_EQ(sheets.m_printed.back(), std::make_pair(int(PRINT_GLOBAL_DATA), false));
    // Every kind is repeated, the pieces included.
    sheets.m_nAnswer = 1;
    struct CCase {
        UINT id;
        int kind;
    };
    const CCase cases[] = {{ID_PRINT_SIZE_TABLE, PRINT_SIZE_TABLE},
                           {ID_PRINT_PIECE_INFO, PRINT_PIECE_INFO},
                           {ID_PRINT_GLOBAL_DATA, PRINT_GLOBAL_DATA},
                           {ID_PRINT_PIECES, PRINT_PIECES}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.kind);
        m_frame->OnCommand(c.id);
        EXPECT_EQ(m_frame->GetPrintKind(), c.kind);
        const std::size_t printed = sheets.m_printed.size();
        m_frame->OnCommand(ID_FILE_PRINT_DIRECT);
        ASSERT_EQ(sheets.m_printed.size(), printed + 1);
        EXPECT_EQ(sheets.m_printed.back(), std::make_pair(c.kind, false));
    }
    m_frame->PrintThroughView(PRINT_DIGITIZER_MENU, false);
    m_frame->OnCommand(ID_FILE_PRINT);
    EXPECT_EQ(sheets.m_printed.back(), std::make_pair(int(PRINT_DIGITIZER_MENU), false));
    // Pieces hidden, structure lines shown but no visible drafting point: not
    // even the dialog.
    g_ShowPieces = 0;
    g_ShowDrafting = 1;
    const std::size_t asked = sheets.m_asked.size();
    m_frame->OnCommand(ID_PRINT_PIECES);
    EXPECT_EQ(sheets.m_asked.size(), asked);
    // A pieces print with no size chosen prints nothing either.
    g_ShowPieces = 1;
    sheets.m_sizes = {0, 0, 0};
    const std::size_t printed = sheets.m_printed.size();
    m_frame->OnCommand(ID_PRINT_PIECES);
    EXPECT_EQ(sheets.m_printed.size(), printed);
}

TEST_F(FrameCommandsTest, MergeRefusesAnotherSizeTableAndADamagedFile) {
    CScriptChooser chooser;
    chooser.m_answers = {"/no/such/file.gtz", ""};
    m_frame->OnCommand(ID_MERGE_FILE);
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_EQ(m_reporter.Last().text, LoadResString(IDS_SIZES_DIFFER));
    EXPECT_FALSE(m_frame->View()->IsObjectFloating());
    m_frame->OnCommand(ID_MERGE_FILE);  // Cancel
    EXPECT_EQ(m_reporter.Count(), 1u);
}

}  // namespace

TEST_F(FrameCommandsTest, HelpShowsTheGuideBesideTheProgramOrNamesTheFileItLacks) {
    // No guide beside the program: a word naming the file, and no window.
    ASSERT_TRUE(m_frame->IsCommandEnabled(ID_HELP));
    m_frame->OnCommand(ID_HELP);
    ASSERT_EQ(m_reporter.Count(), 1u);
    EXPECT_NE(m_reporter.Last().text.find(HelpFilePath(m_folders.ProgramFolder())), std::string::npos);
    EXPECT_EQ(m_frame->findChild<QTextBrowser*>(), nullptr);
    // With it: one window shows it, however often asked.
    std::ofstream(HelpFilePath(m_folders.ProgramFolder())) << "# Guide\n\nSee the [command table](commands.md).\n";
    m_frame->OnCommand(ID_HELP);
    m_frame->OnCommand(ID_HELP);
    EXPECT_EQ(m_reporter.Count(), 1u);
    const QList<QTextBrowser*> windows = m_frame->findChildren<QTextBrowser*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.front()->isVisible());
    EXPECT_TRUE(windows.front()->toPlainText().contains("See the command table"));
}
