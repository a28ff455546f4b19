// The design view with the program's own tools under a real X display: the
// pen current from the start drafts a line from mouse messages, the zoom tool
// engaged by Space grabs a piece that then follows the mouse, a wheel zoom
// keeps the grabbed point under the cursor, a left release with Space held
// keeps the zoom routing; a rectangle of no size keeps a finite scale; the
// tools' cursors are pictures.
#include "AppTestSupport.h"

#include "app/DesignView.h"
#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "model/ModelDocument.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "platform/RecordingReporter.h"
#include "settings/Settings.h"
#include "tools/ToolCatalog.h"
#include "tools/curves/Curve.h"
#include "tools/curves/CurvesTools.h"
#include "tools/darts/DartsTools.h"
#include "tools/darts/SmoothDartPleat.h"
#include "tools/details/DetailsTools.h"
#include "tools/details/LaserTemplate.h"
#include "tools/darts/TransferDart.h"
#include "tools/darts/SpreadDartPiece.h"
#include "tools/darts/VDart.h"
#include "tooldialogs/darts/InsertDartDlg.h"
#include "tooldialogs/VDartDlg.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GVDart.h"
#include "platform/ScriptDialogRunner.h"
#include "tools/drafting/DraftingTools.h"
#include "tools/drafting/HVLine.h"
#include "tools/drafting/IPen.h"
#include "tools/drafting/RefLine.h"
#include "model/elements/GDPRefLine.h"
#include "settings/ViewSettings.h"
#include "tools/editing/EditingTools.h"
#include "tools/editing/Rectangle.h"
#include "tools/editing/Zoom.h"
#include "tools/pieceops/DividePattern.h"
#include "tools/pieceops/FlipPattern.h"
#include "tools/pieceops/IncreasePattern.h"
#include "tools/cutting/InnerScissors.h"
#include "model/piece/GBorder.h"
#include "tooldialogs/DialogText.h"
#include "settings/ToolSettings.h"
#include "tools/pieceops/JoinPattern.h"
#include "tools/matching/SewUpPttn.h"
#include "tools/pieceops/PieceOpsTools.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include "model/file/StyleFile.h"
#include "model/piece/GPCurve.h"

#include <gtest/gtest.h>

namespace {

// The tools reach the style through the model's document.
class CViewModelDocument : public CModelDocument {
public:
    explicit CViewModelDocument(CShellDocument* doc) : m_pDoc(doc) {}
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pDoc->GetStyle(); }
    CShellDocument* m_pDoc;
};

// The style is seen as the view shows it, as the real document keeps it.
class CStyleViewDocument : public CTestDocument {
public:
    CStyleViewDocument() {
        if (GetStyle() && GetStyle()->GetSizeCount() == 0) GetStyle()->InsertSize(0, "M", 0, 1, "", 0);
    }
    void SetViewport(const CViewTransform& view) override {
        CTestDocument::SetViewport(view);
        if (GetStyle()) GetStyle()->SetViewport(view);
    }
};

// A tool the smoothing tool's Shift hands the input to, standing in for the
// close-dart tool: it counts what the view does to it.
class CCloseDartStandIn : public CTKSTool {
public:
    void Activate() override {
        ++s_nActivated;
        CTKSTool::Activate();
    }
    int OnMouseMove(UINT, CPoint) override {
        ++s_nMoves;
        return 0;
    }
    static inline int s_nActivated = 0, s_nMoves = 0;
};

// The program's tool families, for one test: the catalog is shared.
struct CFamilies {
    CFamilies() {
        RegisterDraftingTools();
        RegisterCurvesTools();
        RegisterEditingTools();
        RegisterPieceOpsTools();
        RegisterDartsTools();
        RegisterDetailsTools();
        GetToolCatalog().SetFactory(ID_TOOL_SEW_UP, MakeTool<CTSewUpPttn>);
        GetToolCatalog().SetFactory(ID_TOOL_INNER_SCISSORS, MakeTool<CTInnerScissors>);
        GetToolCatalog().RegisterClassTool(CTSmoothDartPleat::kCloseDartClass, MakeTool<CCloseDartStandIn>);
    }
    ~CFamilies() {
        for (const CToolCommand& row : GetToolCatalog().Commands())
            if (row.OwnsTool()) GetToolCatalog().SetFactory(row.m_nId, nullptr);
        GetToolCatalog().RegisterClassTool(CTSmoothDartPleat::kCloseDartClass, nullptr);
    }
};

class DesignViewTools : public ::testing::Test {
protected:
    DesignViewTools() : m_model(&m_doc) {
        SetModelDocument(&m_model);
        m_area = std::make_unique<CDesignViewArea>(&m_doc);
        m_doc.SetExtent(CRect(0, 0, 200000, 100000));
        m_doc.SetViewport(CViewTransform(100.0, CPoint(0, 0)));
        ShowViewAndWaitForFocus(*m_area, 800, 600);
    }
    ~DesignViewTools() override {
        m_area.reset();
        g_PatternSelection.Clear();
        SetModelDocument(nullptr);
    }
    CDesignView& View() { return *m_area->View(); }
    CGStyle* Style() { return m_doc.GetStyle(); }
    void Key(int qtKey, bool press) {
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, Qt::NoModifier, QString(), false);
        QApplication::sendEvent(&View(), &event);
    }
    void Wheel(int delta, QPointF at) {
        QWheelEvent event(at, View().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&View(), &event);
    }
    // The cursor at a view point, as the system reports it to the tools.
    void PutCursor(CPoint pt) {
        QCursor::setPos(View().mapToGlobal(QPoint(pt.x, pt.y)));
        QApplication::processEvents();
    }
    // A square piece of the style, its corners the same in every size.
    CGPattern* AddSquare(CPoint offset) {
        auto* piece = new CGPattern(Style());
        Style()->AddPattern(piece);
        auto* border = new CGBorder(piece);
        piece->AddPrimitive(border);
        piece->AddToSize(-1, border);
        for (CPoint c : {CPoint(0, 0), CPoint(20000, 0), CPoint(20000, 20000), CPoint(0, 20000)}) {
            auto* cp = new CGPCtrlPoint(border);
            cp->m_nType = CPT_CORNER;
            auto* p = new CGDPPoint(piece, 0, 0);
            p->SetPos(-1, c.x, c.y);
            piece->AddCtrlPoint(p);
            cp->m_pPoint = p;
            border->AddCtrlPointTail(cp, 0);
        }
        border->SetModified(-1);
        piece->SetPlacement(1, offset, CPoint(0, 0), 0.0);
        return piece;
    }

    // A straight assistant line of the piece from a to b, the same in every size.
    static CGAssistantCurve* AddAssistantLine(CGPattern* piece, CPoint a, CPoint b) {
        auto* line = new CGDPLine(piece, 0, 0);
        CGDCtrlPointList nodes;
        for (CPoint at : {a, b}) {
            auto* p = new CGDPPoint(piece, 0, 0);
            p->SetPos(-1, at.x, at.y);
            piece->AddCtrlPoint(p);
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = p;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        piece->AddCtrlPoint(line);
        auto* curve = new CGAssistantCurve(piece, line);
        piece->AddPrimitive(curve);
        piece->AddToSize(-1, curve);
        curve->Rebuild(0);
        return curve;
    }

    // The pen's line through three clicks, ended by a right click.
    void PenLine() {
        for (CPoint p : {CPoint(100, 100), CPoint(300, 100), CPoint(300, 250)}) {
            View().OnMouseMove(0, p);
            View().OnLButtonDown(MK_LBUTTON, p);
            View().OnLButtonUp(0, p);
        }
        View().OnRButtonDown(MK_RBUTTON, CPoint(300, 250));
        View().OnRButtonUp(0, CPoint(300, 250));
    }

    CFamilies m_families;
    CTestFolders m_folders;
    CRecordingReporter m_reporter;
    CStyleViewDocument m_doc;
    CViewModelDocument m_model;
    std::unique_ptr<CDesignViewArea> m_area;
};

TEST_F(DesignViewTools, ThePenIsCurrentAndDraftsALine) {
    CTKSTool* pen = View().GetToolForCommand(ID_TOOL_IPEN);
    ASSERT_NE(dynamic_cast<CTIPen*>(pen), nullptr);
    EXPECT_EQ(View().GetCurrentTool(), pen);
    // The two pens are two objects; the laser template command has a tool of its own.
    EXPECT_NE(View().GetToolForCommand(ID_TOOL_IPEN_GRADE_NOTE), pen);
    EXPECT_NE(dynamic_cast<CTLaserTemplate*>(View().GetToolForCommand(ID_TOOL_LASER_TEMPLATE)), nullptr);
    EXPECT_EQ(View().cursor().shape(), Qt::BitmapCursor);
    PenLine();
    int lines = 0;
    for (POSITION pos = Style()->GetFirstCtrlPointPosition(); pos;)
        if (auto* line = dynamic_cast<CGDPLine*>(Style()->GetNextCtrlPoint(pos))) {
            ++lines;
            EXPECT_EQ(line->GetNodeCount(), 3);
        }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(pen->GetHelper(), nullptr);
    View().repaint();
}

// The pen's Shift right drag from a point hands over to the offset point
// that the catalog holds under its class name.
TEST_F(DesignViewTools, ThePensShiftRightDragFromAPointTakesTheCatalogsOffsetPoint) {
    CTKSTool* pen = View().GetToolForCommand(ID_TOOL_IPEN);
    PenLine();
    ASSERT_EQ(pen->GetHelper(), nullptr);
    CTKSTool* offset = View().GetToolByClass("CTOffsetPoint");
    ASSERT_NE(dynamic_cast<CTOffsetPoint*>(offset), nullptr);
    View().OnMouseMove(MK_SHIFT, CPoint(100, 100));
    View().OnRButtonDown(MK_SHIFT | MK_RBUTTON, CPoint(100, 100));
    View().OnMouseMove(MK_SHIFT | MK_RBUTTON, CPoint(100, 200));
    View().OnRButtonUp(MK_SHIFT, CPoint(100, 200));
    EXPECT_EQ(pen->GetHelper(), offset);
    EXPECT_EQ(offset->m_nStep, 1);
    offset->Cancel();
    EXPECT_EQ(pen->GetHelper(), nullptr);
}

TEST_F(DesignViewTools, ASpaceTapGrabsAPieceThatFollowsTheMouseThroughAZoom) {
    // The piece lies under the view's centre.
    CGPattern* piece = AddSquare(CPoint(-30000, -20000));
    ASSERT_NE(dynamic_cast<CTZoom*>(View().GetToolForCommand(ID_TOOL_ZOOM)), nullptr);
    auto* zoom = static_cast<CTZoom*>(View().GetToolForCommand(ID_TOOL_ZOOM));
    // A quick tap over the piece, at the view's centre.
    const CPoint centre(View().width() / 2, View().height() / 2);
    PutCursor(centre);
    Key(Qt::Key_Space, true);
    EXPECT_TRUE(View().IsZoomEngaged());
    Key(Qt::Key_Space, false);
    ASSERT_EQ(zoom->IsDraggingPiece(), 1);
    EXPECT_EQ(zoom->m_pGrabPiece, piece);
    EXPECT_TRUE(View().IsZoomEngaged());
    // The piece follows the mouse.
    const CPoint to = centre + CSize(20, 10);
    View().OnMouseMove(0, to);
    EXPECT_EQ(piece->PatternToScreen(zoom->m_ptGrabInPiece.x, zoom->m_ptGrabInPiece.y), to);
    // A wheel zoom keeps the grabbed point under the cursor.
    g_WheelZoom = 1;
    const double before = View().GetScale();
    Wheel(-120, QPointF(to.x, to.y));
    g_WheelZoom = 0;
    EXPECT_NE(View().GetScale(), before);
    const CPoint grabbed = piece->PatternToScreen(zoom->m_ptGrabInPiece.x, zoom->m_ptGrabInPiece.y);
    EXPECT_LE(std::abs(grabbed.x - to.x) + std::abs(grabbed.y - to.y), 2);
    // Space held while the left button comes up: the drag ends, the routing stays.
    Key(Qt::Key_Space, true);
    View().OnLButtonDown(MK_LBUTTON, to);
    View().OnLButtonUp(0, to);
    EXPECT_EQ(zoom->IsDraggingPiece(), 0);
    EXPECT_TRUE(View().IsZoomEngaged());
    Key(Qt::Key_Space, false);
    EXPECT_FALSE(View().IsZoomEngaged());
}

// With Space held the zoom rectangle is two clicks apart: a drag's press is
// its first corner, its release leaves the rectangle following the mouse, a
// click on the second corner zooms to it. Let go of Space first, and the
// rectangle goes; the pen, current all along, is given none of it.
TEST_F(DesignViewTools, WithSpaceHeldTwoClicksZoomAndADragIsTheFirstCorner) {
    AddSquare(CPoint(-30000, -20000));
    CTKSTool* pen = View().GetCurrentTool();
    auto* zoom = static_cast<CTZoom*>(View().GetToolForCommand(ID_TOOL_ZOOM));
    ASSERT_NE(zoom, nullptr);
    const CPoint a(200, 150), b(400, 300);
    const auto drag = [&] {
        Key(Qt::Key_Space, true);
        View().OnMouseMove(0, a);
        View().OnLButtonDown(MK_LBUTTON, a);
        View().OnMouseMove(MK_LBUTTON, b);
        View().OnLButtonUp(0, b);
    };
    const double scale = View().GetScale();
    const CPoint from = View().ScreenToModel(a), to = View().ScreenToModel(b);
    drag();
    EXPECT_EQ(View().GetScale(), scale) << "the release of the drag zoomed";
    EXPECT_EQ(zoom->m_nStep, 1);
    View().OnLButtonDown(MK_LBUTTON, b);
    View().OnLButtonUp(0, b);
    Key(Qt::Key_Space, false);
    // The rectangle fills the view in its longer direction.
    EXPECT_LT(View().GetScale(), scale);
    const CPoint middle = View().ModelToScreen(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    EXPECT_NEAR(middle.x, View().width() / 2, 3);
    EXPECT_NEAR(middle.y, View().height() / 2, 3);
    // Space let go between the two: no zoom, the rectangle gone.
    const double zoomed = View().GetScale();
    drag();
    Key(Qt::Key_Space, false);
    EXPECT_EQ(zoom->m_nStep, 0);
    EXPECT_EQ(View().GetScale(), zoomed);
    EXPECT_EQ(View().GetCurrentTool(), pen);
    EXPECT_EQ(pen->m_nStep, 0);
}

TEST_F(DesignViewTools, ARectangleOfNoSizeKeepsAFiniteScale) {
    View().ZoomToRect(5000, 5000, 5000, 5000);
    const double scale = View().GetScale();
    EXPECT_TRUE(std::isfinite(scale));
    // No closer than the zoom allows: one unit a pixel and 0.02 mm.
    EXPECT_GE(scale, 2.0);
    const CPoint at = View().ModelToScreen(CPoint(5000, 5000));
    EXPECT_NEAR(at.x, View().width() / 2, 3);
}

// A press on the horizontal ruler hands the view's mouse to the reference-line
// tool: its guide is drawn across the view in the first mark colour, keys
// reach only it, and the release inside the view makes a horizontal line
// through the pick and gives the mouse back to the pen.
TEST_F(DesignViewTools, ARulerDragIsRoutedToTheReferenceLineTool) {
    auto* refLine = dynamic_cast<CTGLine*>(View().GetToolByClass("CTGLine"));
    ASSERT_NE(refLine, nullptr);
    CTKSTool* pen = View().GetCurrentTool();
    // Typed keys re-run the move where the cursor rests.
    PutCursor(CPoint(200, 150));
    View().OnRulerPress(true);
    EXPECT_TRUE(View().IsRefLineInput());
    EXPECT_EQ(refLine->GetState(), CTGLine::kNewHorizontal);
    View().OnMouseMove(MK_LBUTTON, CPoint(200, 150));
    Key(Qt::Key_5, true);
    Key(Qt::Key_5, false);
    EXPECT_EQ(refLine->m_strTyped, "5");
    EXPECT_TRUE(pen->m_strTyped.empty());
    const QImage frame = View().grabFramebuffer();
    int marked = 0;
    for (int x = 0; x < View().width(); x += 4) {
        const QRgb px = frame.pixel(x, 150);
        // Smoothed lines blend a little with the background.
        const auto near = [](int a, int b) { return std::abs(a - b) <= 60; };
        if (near(qRed(px), GetRValue(g_MarkColor1)) && near(qGreen(px), GetGValue(g_MarkColor1)) &&
            near(qBlue(px), GetBValue(g_MarkColor1)))
            ++marked;
    }
    // Dash-dot: marked along the row, from one side of the view to the other.
    EXPECT_GT(marked, View().width() / 16);
    View().OnLButtonUp(0, CPoint(200, 150));
    EXPECT_FALSE(View().IsRefLineInput());
    EXPECT_EQ(View().GetCurrentTool(), pen);
    std::vector<CGDPRefLine*> lines;
    for (POSITION pos = Style()->GetFirstCtrlPointPosition(); pos;)
        if (auto* line = dynamic_cast<CGDPRefLine*>(Style()->GetNextCtrlPoint(pos))) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetOrientation(), CGDPRefLine::REF_HORIZONTAL);
    EXPECT_EQ(lines[0]->GetPosition().y, View().ScreenToModel(CPoint(200, 150)).y);
}

// A line held and dragged by the reference-line tool while the document
// replaces the style (as undo, redo, New and Open do): the tool lets go and
// the view takes its mouse back, so no move reaches a line of the old style.
TEST_F(DesignViewTools, ReplacingTheStyleLetsGoOfAHeldReferenceLine) {
    auto* refLine = dynamic_cast<CTGLine*>(View().GetToolByClass("CTGLine"));
    ASSERT_NE(refLine, nullptr);
    auto* line = new CGDPRefLine(Style(), 0xFFFFFF, 1);
    line->SetAxisLine(CGDPRefLine::REF_HORIZONTAL, 0, View().ScreenToModel(CPoint(0, 200)).y);
    Style()->AddCtrlPoint(line);
    const int shown = g_ShowReferenceLines;
    g_ShowReferenceLines = 1;
    View().InvalidateView();
    View().grabFramebuffer();  // the line is hit where it was drawn
    ASSERT_FALSE(line->IsOffView());
    // The adjust tool's hand-over: the view's mouse to the tool, then the press.
    View().BeginRefLineInput();
    View().OnMouseMove(0, CPoint(300, 200));
    View().OnLButtonDown(MK_LBUTTON, CPoint(300, 200));
    ASSERT_EQ(refLine->GetState(), CTGLine::kPressed);
    View().OnMouseMove(MK_LBUTTON, CPoint(300, 260));
    ASSERT_EQ(refLine->GetState(), CTGLine::kDragging);
    ASSERT_EQ(refLine->GetLine(), line);

    auto replacement = std::make_unique<CGStyle>("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    replacement->InsertSize(0, "M", 0, 1, "", 0);
    m_doc.AdoptImportedStyle(std::move(replacement), "");
    View().ReactivateTool();
    EXPECT_FALSE(View().IsRefLineInput());
    EXPECT_EQ(refLine->GetState(), CTGLine::kIdle);
    EXPECT_EQ(refLine->GetLine(), nullptr);
    // Under the sanitizer a move or release into the old line would fail here.
    View().OnMouseMove(MK_LBUTTON, CPoint(300, 300));
    View().OnLButtonUp(0, CPoint(300, 300));
    View().repaint();
    g_ShowReferenceLines = shown;
}

// Shift in the smoothing tool with nothing chosen hands the input to the
// close-dart tool: it starts afresh, becomes current and gets a mouse move,
// while the smoothing command stays the checked one.
TEST_F(DesignViewTools, AToolHandsTheInputOverAndItsCommandStaysChecked) {
    ASSERT_TRUE(View().OnToolCommand(ID_TOOL_SMOOTH_DART_PLEAT));
    ASSERT_NE(dynamic_cast<CTSmoothDartPleat*>(View().GetCurrentTool()), nullptr);
    CCloseDartStandIn::s_nActivated = CCloseDartStandIn::s_nMoves = 0;
    Key(Qt::Key_Shift, true);
    Key(Qt::Key_Shift, false);
    EXPECT_NE(dynamic_cast<CCloseDartStandIn*>(View().GetCurrentTool()), nullptr);
    EXPECT_EQ(CCloseDartStandIn::s_nActivated, 1);
    EXPECT_GE(CCloseDartStandIn::s_nMoves, 1);
    EXPECT_EQ(View().GetCurToolCmd(), ID_TOOL_SMOOTH_DART_PLEAT);
    EXPECT_TRUE(View().IsToolCommandChecked(ID_TOOL_SMOOTH_DART_PLEAT));
}

TEST_F(DesignViewTools, TwoSpotClicksJoinTwoPieces) {
    // Two squares side by side with a gap: the line between the spots crosses
    // the right side of the first and the left side of the second.
    CGPattern* a = AddSquare(CPoint(-30000, -20000));
    CGPattern* b = AddSquare(CPoint(-55000, -20000));
    ASSERT_TRUE(View().OnToolCommand(ID_TOOL_JOIN_PATTERN));
    ASSERT_NE(dynamic_cast<CTJoinPattern*>(View().GetCurrentTool()), nullptr);
    for (auto [piece, spot] : {std::pair{a, CPoint(10000, 10000)}, std::pair{b, CPoint(10000, 10000)}}) {
        const CPoint at = piece->PatternToScreen(spot.x, spot.y);
        View().OnMouseMove(0, at);
        View().OnLButtonDown(MK_LBUTTON, at);
        View().OnLButtonUp(0, at);
    }
    ASSERT_EQ(Style()->GetPatternCount(), 1);
    EXPECT_EQ(Style()->GetPatternAt(0), b);
    EXPECT_TRUE(g_PatternSelection.IsSelected(b));
    CGPPrimitive* found = nullptr;
    ASSERT_TRUE(b->FindInSize(0, PK_BORDER, &found));
    CPointList outline;
    static_cast<CGPCurve*>(found)->GetPolyline(0, &outline);
    // One 400 x 200 mm outline: B's left side carries A.
    EXPECT_NEAR(std::fabs(PolygonSignedArea(outline)), 40000.0 * 20000.0, 40000.0);
    View().repaint();
}

// Command 24548 on a square with an assistant line across it: one click on
// the line divides the piece, the right-hand half selected.
TEST_F(DesignViewTools, OneClickOnAnAssistantLineDividesThePiece) {
    CGPattern* piece = AddSquare(CPoint(-30000, -20000));
    AddAssistantLine(piece, CPoint(8000, 0), CPoint(8000, 20000));
    ASSERT_TRUE(View().OnToolCommand(ID_TOOL_DIVIDE_PATTERN));
    ASSERT_NE(dynamic_cast<CTDividePattern*>(View().GetCurrentTool()), nullptr);
    View().repaint();
    const CPoint at = piece->PatternToScreen(8000, 10000);
    View().OnMouseMove(0, at);
    View().OnLButtonDown(MK_LBUTTON, at);
    View().OnLButtonUp(0, at);
    ASSERT_EQ(Style()->GetPatternCount(), 2);
    CGPattern* second = Style()->GetPatternAt(1);
    EXPECT_TRUE(g_PatternSelection.IsSelected(second));
    EXPECT_FALSE(g_PatternSelection.IsSelected(Style()->GetPatternAt(0)));
    for (const auto& [index, width] : {std::pair{0, 8000.0}, std::pair{1, 12000.0}}) {
        CGPPrimitive* found = nullptr;
        ASSERT_TRUE(Style()->GetPatternAt(index)->FindInSize(0, PK_BORDER, &found));
        CPointList outline;
        static_cast<CGPCurve*>(found)->GetPolyline(0, &outline);
        EXPECT_NEAR(std::fabs(PolygonSignedArea(outline)), width * 20000.0, 20000.0) << index;
    }
    View().repaint();
    EXPECT_FALSE(View().grabFramebuffer().isNull());
}

// The walk on the view: two clicks lay one square on the other, and a click on
// the fixed square's far corner walks there frame by frame on a timer of the
// view, which goes once the walking square stands on that corner.
TEST_F(DesignViewTools, AWalkStepAnimatesOnATimerOfTheViewThatGoesWhenItEnds) {
    CGPattern* a = AddSquare(CPoint(-30000, -20000));
    CGPattern* b = AddSquare(CPoint(-70000, -20000));
    ASSERT_TRUE(View().OnToolCommand(ID_TOOL_SEW_UP));
    auto* tool = dynamic_cast<CTSewUpPttn*>(View().GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    const auto timers = [this] { return View().findChildren<QTimer*>().size(); };
    const auto idle = timers();
    auto click = [this](CGPattern* piece, CPoint p) {
        const CPoint at = piece->PatternToScreen(p.x, p.y);
        View().OnMouseMove(0, at);
        View().OnLButtonDown(MK_LBUTTON, at);
        View().OnLButtonUp(0, at);
    };
    click(a, {20000, 0});
    click(b, {20000, 0});
    ASSERT_EQ(tool->m_nStep, 2);
    EXPECT_EQ(timers(), idle) << "laid on at once";
    click(b, {20000, 20000});
    ASSERT_EQ(tool->m_nWalkDistance, 20000);
    EXPECT_EQ(timers(), idle + 1);
    QElapsedTimer clock;
    clock.start();
    while (timers() > idle && clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(timers(), idle) << "no timer once the step is shown";
    const CWalkSeam& w = tool->m_Chain.front();
    const CPoint shown = CTSewUpPttn::PieceToWorkArea(a, w.m_ptCurrent);
    const CPoint target = CTSewUpPttn::PieceToWorkArea(b, {20000, 20000});
    EXPECT_LE(PointDistance(shown, target), 2);
    tool->Cancel();
    View().repaint();
}

// Command 24574 on a square turned 30 degrees: the first move links the
// top-to-bottom flip, the click mirrors the piece about the work area's level
// line through the middle of its shown box, so the box stays where it was.
// Command 24706 then grows it by 10 mm typed in 943 on every side.
TEST_F(DesignViewTools, AClickFlipsATurnedPieceWhereItLiesAndTheEnlargeToolGrowsIt) {
    CGPattern* piece = AddSquare(CPoint(-30000, -20000));
    piece->SetPlacement(1, CPoint(-30000, -20000), CPoint(10000, 10000), 30.0 * kPi / 180.0);
    const auto shownBox = [&] {
        CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        CGPPrimitive* border = nullptr;
        if (!piece->FindInSize(0, PK_BORDER, &border)) return box;
        CPointList outline;
        static_cast<CGPCurve*>(border)->GetPolyline(0, &outline);
        for (POSITION pos = outline.GetHeadPosition(); pos;) {
            const CPoint q = outline.GetNext(pos);
            const CPoint s = piece->PatternToScreen(q.x, q.y);
            box = CRect(std::min<LONG>(box.left, s.x), std::min<LONG>(box.top, s.y), std::max<LONG>(box.right, s.x),
                        std::max<LONG>(box.bottom, s.y));
        }
        return box;
    };
    const CRect before = shownBox();
    CGDPPoint* cornerPoint = nullptr;
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos && !cornerPoint;) {
        auto* p = dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos));
        if (p && p->GetPosCount() > 0 && p->GetPos(0) == CPoint(0, 0)) cornerPoint = p;
    }
    ASSERT_NE(cornerPoint, nullptr);
    const CPoint corner = piece->PatternToScreen(0, 0);
    ASSERT_TRUE(View().OnToolCommand(ID_TOOL_FLIP_PATTERN));
    auto* flip = dynamic_cast<CTFlipPattern*>(View().GetCurrentTool());
    ASSERT_NE(flip, nullptr);
    const CPoint at = piece->PatternToScreen(10000, 10000);
    View().OnMouseMove(0, at);
    View().OnMouseMove(0, at);
    ASSERT_NE(dynamic_cast<CTVFlipPattern*>(flip->SubTool()), nullptr);
    View().OnLButtonDown(MK_LBUTTON, at);
    View().OnLButtonUp(0, at);
    EXPECT_EQ(piece->m_nSpareNumber, 1);
    const CRect after = shownBox();
    EXPECT_LE(std::abs(after.left - before.left) + std::abs(after.top - before.top), 2);
    EXPECT_LE(std::abs(after.right - before.right) + std::abs(after.bottom - before.bottom), 2);
    // The corner went to the other side of the level middle line.
    const CPoint moved = piece->PatternToScreen(cornerPoint->GetPos(0).x, cornerPoint->GetPos(0).y);
    EXPECT_NEAR(moved.y, before.top + before.bottom - corner.y, 2);
    EXPECT_NEAR(moved.x, corner.x, 2);
    View().repaint();

    // Then enlarged by 10 mm: a click inside picks its border, a right click
    // ends the choice, a move shows the distance and a click opens 943.
    const int savedSizeDialog = g_UseSizeDialog;
    g_UseSizeDialog = 1;
    ASSERT_TRUE(View().OnToolCommand(ID_TOOL_INCREASE_PATTERN));
    auto* enlarge = dynamic_cast<CTIncreasePattern*>(View().GetCurrentTool());
    ASSERT_NE(enlarge, nullptr);
    // The side of the square outline, whatever its turn in its own frame.
    const auto side = [&] {
        CGPPrimitive* border = nullptr;
        if (!piece->FindInSize(0, PK_BORDER, &border)) return 0.0;
        CPointList outline;
        static_cast<CGPCurve*>(border)->GetPolyline(0, &outline);
        return std::sqrt(std::fabs(PolygonSignedArea(outline)));
    };
    const double square = side();
    View().OnMouseMove(0, at);
    View().OnLButtonDown(MK_LBUTTON, at);
    View().OnLButtonUp(0, at);
    ASSERT_EQ(enlarge->m_Outlines.size(), 1u);
    View().OnRButtonDown(MK_RBUTTON, at);
    View().OnRButtonUp(0, at);
    ASSERT_EQ(enlarge->m_nStep, 1);
    const CPoint outside = piece->PatternToScreen(-3000, 10000);
    View().OnMouseMove(0, outside);
    EXPECT_GT(enlarge->m_nDistance, 0) << "outside the piece: an enlargement";
    CScriptDialogRunner runner;
    const int typed = DialogTextLength("10");
    runner.ExpectDialog<CParallelMoveDlg>(IDD_PARALLEL_MOVE, [&](CParallelMoveDlg& d, CScriptDialogSite&) {
        d.m_strValue = "10";
        d.OnChangeValue();
        EXPECT_EQ(enlarge->m_nDistance, typed);
        View().repaint();
        d.OnOK();
    });
    View().OnLButtonDown(MK_LBUTTON, outside);
    View().OnLButtonUp(0, outside);
    EXPECT_TRUE(runner.Problems().empty());
    EXPECT_EQ(runner.PendingScripts(), 0u);
    EXPECT_NEAR(square, 20000.0, 2.0);
    EXPECT_NEAR(side(), square + 2.0 * typed, 2.0);
    EXPECT_EQ(enlarge->m_nStep, 0);
    View().repaint();
    g_UseSizeDialog = savedSizeDialog;
}

// Command 24575 through the view: a click on a closed assistant line of a
// turned square picks it (the view paints the filled loop), a right click
// makes it the piece's inner border and takes the line away.
TEST_F(DesignViewTools, AClosedAssistantLineBecomesAnInnerBorder) {
    CGPattern* piece = AddSquare(CPoint(-30000, -20000));
    piece->SetPlacement(1, CPoint(-30000, -20000), CPoint(10000, 10000), 30.0 * kPi / 180.0);
    auto* line = new CGDPLine(piece, 0, 1);
    CGDCtrlPointList nodes;
    for (CPoint c : {CPoint(5000, 5000), CPoint(15000, 5000), CPoint(15000, 15000), CPoint(5000, 15000)}) {
        auto* p = new CGDPPoint(piece, 0, 1);
        p->SetPos(-1, c.x, c.y);
        piece->AddCtrlPoint(p);
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = p;
        node->m_nType = NODE_CORNER;
        nodes.AddTail(node);
    }
    piece->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->SetClosed(1);
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
    curve->Rebuild(0);
    ASSERT_TRUE(View().OnToolCommand(ID_TOOL_INNER_SCISSORS));
    auto* tool = dynamic_cast<CTInnerScissors*>(View().GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    const CPoint on = piece->PatternToScreen(10000, 5000);
    View().OnMouseMove(0, on);
    View().OnLButtonDown(MK_LBUTTON, on);
    View().OnLButtonUp(0, on);
    ASSERT_EQ(tool->m_nWorkMode, CTInnerScissors::kModeAssistant);
    EXPECT_GT(tool->m_ContourOutline.GetCount(), 3);
    View().repaint();
    const CPoint inside = piece->PatternToScreen(10000, 10000);
    View().OnMouseMove(0, inside);
    View().OnRButtonDown(MK_RBUTTON, inside);
    View().OnRButtonUp(0, inside);
    int inner = 0, assistant = 0;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        const int kind = piece->GetNextPrimitive(pos)->GetKind();
        inner += kind == PK_INNER_BORDER;
        assistant += kind == PK_ASSISTANT_CURVE;
    }
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(assistant, 0);
    View().repaint();
    // Saved and read back, the piece keeps its inner border on the four corners.
    CReadResult result;
    std::unique_ptr<CGStyle> back = ReadStyleBytes(WriteStyleBytes(*Style(), 1), &result);
    ASSERT_NE(back, nullptr);
    POSITION first = back->GetFirstPatternPosition();
    ASSERT_NE(first, nullptr);
    CGPattern* read = back->GetNextPattern(first);
    const CGPCurve* readInner = nullptr;
    for (POSITION pos = read->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* primitive = read->GetNextPrimitive(pos);
        if (primitive->GetKind() == PK_INNER_BORDER) readInner = dynamic_cast<const CGPCurve*>(primitive);
    }
    ASSERT_NE(readInner, nullptr);
    EXPECT_EQ(readInner->GetCtrlPointCount(), 4);
}

// Command 24021 on a square piece with an assistant line from its top edge:
// the line's click opens the dialog (the preview drawn meanwhile), 20 mm
// makes the dart and the smoothing tool takes over; its right click ends the
// smoothing and the V-dart tool is current again.
TEST_F(DesignViewTools, AVDartAlongAnAssistantLineGoesOnToTheSmoothing) {
    CGPattern* piece = AddSquare(CPoint(-30000, -20000));
    AddAssistantLine(piece, CPoint(10000, 20000), CPoint(10000, 12000));
    ASSERT_TRUE(View().OnToolCommand(ID_TOOL_VDART));
    ASSERT_NE(dynamic_cast<CTVDart*>(View().GetCurrentTool()), nullptr);
    CScriptDialogRunner runner;
    bool previewed = false;
    runner.ExpectDialog<CVDartDlg>(IDD_VDART, [&](CVDartDlg& d, CScriptDialogSite&) {
        d.m_pWidths->assign(d.m_pWidths->size(), 2000);
        d.FillGrid();
        View().repaint();
        previewed = !View().grabFramebuffer().isNull();
        d.OnOK();
    });
    const CPoint at = piece->PatternToScreen(10000, 15000);
    View().OnMouseMove(0, at);
    View().OnLButtonDown(MK_LBUTTON, at);
    View().OnLButtonUp(0, at);
    EXPECT_TRUE(runner.Problems().empty());
    EXPECT_EQ(runner.PendingScripts(), 0u);
    EXPECT_TRUE(previewed);
    int darts = 0;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        darts += dynamic_cast<CGVDart*>(piece->GetNextPrimitive(pos)) != nullptr;
    EXPECT_EQ(darts, 1);
    ASSERT_NE(dynamic_cast<CTSmoothDartPleat*>(View().GetCurrentTool()), nullptr);
    View().repaint();
    const CPoint away = piece->PatternToScreen(-40000, -40000);
    View().OnMouseMove(0, away);
    View().OnRButtonDown(MK_RBUTTON, away);
    View().OnRButtonUp(0, away);
    EXPECT_NE(dynamic_cast<CTVDart*>(View().GetCurrentTool()), nullptr);
    EXPECT_EQ(View().GetCurToolCmd(), ID_TOOL_VDART);
    View().repaint();
}

// The insert-darts command on the real view: a click on a piece's edge and on
// an assistant line from it, a right click, 735 answered with 10 mm: one
// V-dart, its line gone, the command's tool current again with its variant
// let go.
TEST_F(DesignViewTools, InsertDartsAtALineOfAPiece) {
    CGPattern* piece = AddSquare(CPoint(-30000, -20000));
    AddAssistantLine(piece, CPoint(10000, 20000), CPoint(10000, 12000));
    ASSERT_TRUE(View().OnToolCommand(ID_TOOL_SPREAD_DART));
    auto* tool = dynamic_cast<CTSpreadDart*>(View().GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    CScriptDialogRunner runner;
    bool previewed = false;
    runner.ExpectDialog<CInsertDartLineDlg>(IDD_INSERT_DART_LINES, [&](CInsertDartLineDlg& d, CScriptDialogSite&) {
        d.m_Lengths = {1000};
        d.m_nEvenLength = 1000;
        d.Respread();
        View().repaint();
        previewed = !View().grabFramebuffer().isNull();
        d.OnOK();
    });
    auto click = [&](CPoint model, bool right) {
        const CPoint at = piece->PatternToScreen(model.x, model.y);
        View().OnMouseMove(0, at);
        if (right) {
            View().OnRButtonDown(MK_RBUTTON, at);
            View().OnRButtonUp(0, at);
        } else {
            View().OnLButtonDown(MK_LBUTTON, at);
            View().OnLButtonUp(0, at);
        }
    };
    click({4000, 20000}, false);
    ASSERT_NE(dynamic_cast<CTPTNSpreadDart*>(tool->Variant()), nullptr);
    click({10000, 15000}, false);
    click({15000, 5000}, true);
    EXPECT_TRUE(runner.Problems().empty());
    EXPECT_EQ(runner.PendingScripts(), 0u);
    EXPECT_TRUE(previewed);
    int darts = 0, assists = 0;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        darts += dynamic_cast<CGVDart*>(p) != nullptr;
        assists += dynamic_cast<CGAssistantCurve*>(p) != nullptr;
    }
    EXPECT_EQ(darts, 1);
    EXPECT_EQ(assists, 0);
    EXPECT_EQ(View().GetCurrentTool(), tool);
    EXPECT_EQ(tool->Variant(), nullptr);
    View().repaint();
}

}  // namespace
