// A new pattern maker's tapered dart in the real program under the test X
// display: a regular piece of 20 by 30 cm made with its dialog, and a piece
// whose edge is a curve of several points (as a spread leaves it); the tapered
// dart tool chosen, a click on the edge, then one inside or on the opposite
// edge, through the window system; the dart's dialog typed into with the keys
// a user presses. Values that make no dart are said so while the dialog stays
// open for them; mended, they make the dart on the edge.
#define QTEST_QPA_MOUSE_HANDLING  // presses through the window system
#include "ShownProgramFixture.h"
#include "common/CornerPiece.h"

#include "app/DesignView.h"
#include "geometry/Distances.h"
#include "model/elements/GDPPoint.h"
#include "model/kinds/GTaperedDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "tooldialogs/TaperedDartDlg.h"
#include "tools/darts/SmoothDartPleat.h"
#include "tools/darts/TaperedDart.h"
#include "tools/darts/TaperedDartBuild.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// GridCellClick.cpp
void ClickGridCell(QWidget* gridWindow, int row, int col, int line);

namespace {

class TaperedDartUserTest : public ShownProgramTest {
protected:
    QWidget* ViewWidget() { return m_pFrame->View(); }
    // A piece whose first edge runs from (0, 0) to (200 mm, 0) through the
    // curve points between, closed by corners at (200, 300) and (0, 300) mm.
    CGPattern* AddPiece(const std::vector<CPoint>& edge) {
        std::vector<CPoint> points = edge;
        points.insert(points.end(), {CPoint(20000, 30000), CPoint(0, 30000)});
        const int last = static_cast<int>(edge.size()) - 1;
        return AddOutlinePiece(
            m_pDoc->GetStyle(), static_cast<int>(points.size()),
            [&](int i, int) { return points[static_cast<std::size_t>(i)]; },
            [last](int i) { return i == 0 || i >= last ? static_cast<int>(CPT_CORNER) : static_cast<int>(CPT_CURVE); });
    }
    // The piece alone in the work area, whole in the view.
    void ShowAlone(CGPattern* shown) {
        for (POSITION pos = m_pDoc->GetStyle()->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = m_pDoc->GetStyle()->GetNextPattern(pos);
            piece->SetShownInWorkArea(piece == shown ? 1 : 0);
        }
        shown->SetPlacement(1, CPoint(0, 0), CPoint(0, 0), 0.0);
        m_pFrame->View()->SetScaleAndOrigin(50.0, -5000, -5000, TRUE);
        QApplication::processEvents();
    }
    QPoint At(const CGPattern* piece, CPoint p) {
        const CPoint s = piece->PatternToScreen(p.x, p.y);
        return QPoint(s.x, s.y);
    }
    void Click(QPoint at) {
        MovePointerTo(ViewWidget(), at);
        QTest::mouseClick(ViewWidget(), Qt::LeftButton, Qt::NoModifier, at);
    }
    static std::vector<CGTaperedDart*> DartsOf(const CGPattern* piece) {
        std::vector<CGTaperedDart*> out;
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
            if (auto* dart = dynamic_cast<CGTaperedDart*>(piece->GetNextPrimitive(pos))) out.push_back(dart);
        return out;
    }
};

// Each modal window in turn while the clicks run: the dart's dialog goes to
// `dart`, any other (where on the edge a point lies) is taken with OK.
class CModalWindows {
public:
    explicit CModalWindows(std::function<void(QWidget*)> dart) : m_dart(std::move(dart)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == m_pHandled) return;
            m_pHandled = modal;
            // As a window manager does: the new window has the keyboard.
            modal->activateWindow();
            RunEventLoopUntil([modal] { return QApplication::activeWindow() == modal; });
            if (modal->findChild<QWidget*>(QStringLiteral("c%1").arg(IDC_TDART_GRID))) {
                m_dart(modal);
            } else if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("c%1").arg(IDOK))) {
                ok->click();
            }
        });
        m_timer.start(5);
    }

private:
    std::function<void(QWidget*)> m_dart;
    QWidget* m_pHandled = nullptr;
    QTimer m_timer;
};

// What the user types into a cell that has the focus, ended by Tab.
void TypeCellThenTab(const char* text) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    QTest::keyClicks(focus, text);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : focus, Qt::Key_Tab);
    QApplication::processEvents();
}

}  // namespace

// W1 4, W2 0, D1 9 and D2 15 typed, OK: a waist of no width makes no dart,
// and OK says so with the dialog left open; W2 2 typed over it, OK makes the
// dart 4 cm open on the edge clicked, which goes on to the smoothing. On the
// regular piece from a click inside and from a click on the opposite edge,
// and on a spread piece's curved edge.
TEST_F(TaperedDartUserTest, TheClicksAndTypedValuesMakeTheDartOrSayWhyNot) {
    CGPattern* regular = MakeRegularPieceByDialog("30", "20");
    ASSERT_NE(regular, nullptr);
    CGPattern* spread = AddPiece({{0, 0}, {5000, -700}, {9000, -1000}, {13000, -900}, {17000, -500}, {20000, 0}});
    struct Case {
        const char* what;
        CGPattern* piece;
        CPoint onEdge, second;
    };
    // The second dart clear of the first one's opening.
    const Case cases[] = {
        {"regular piece, a click inside", regular, {6300, 0}, {6300, 12000}},
        {"regular piece, a click on the opposite edge", regular, {14300, 0}, {14300, 30000}},
        {"spread piece, a click inside", spread, {11000, -970}, {11000, 12000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowAlone(c.piece);
        const std::size_t dartsBefore = DartsOf(c.piece).size();
        m_pFrame->OnCommand(ID_TOOL_TAPERED_DART);
        QApplication::processEvents();
        const std::size_t messages = m_reporter.Count();
        bool opened = false, keptOpen = false, closedByOk = false;
        CModalWindows windows([&](QWidget* dialog) {
            opened = true;
            for (const char* value : {"4", "0", "9", "15"}) TypeCellThenTab(value);
            auto* ok = DialogControl<QPushButton>(dialog, IDOK);
            if (!ok) return;
            ok->click();
            QApplication::processEvents();
            keptOpen = dialog->isVisible();
            if (!keptOpen) return;
            ClickGridCell(dialog->findChild<QWidget*>(QStringLiteral("c%1").arg(IDC_TDART_GRID)), 1, 2 + TDART_W2, 0);
            TypeCellThenTab("2");
            ok->click();
            QApplication::processEvents();
            closedByOk = !dialog->isVisible();
            // A dialog OK leaves open would hold the test: Cancel ends it.
            if (auto* cancel = DialogControl<QPushButton>(dialog, IDCANCEL); cancel && dialog->isVisible())
                cancel->click();
        });
        EXPECT_EQ(m_pFrame->GetPromptId(), kPromptTaperedDart);
        Click(At(c.piece, c.onEdge));
        // The first point taken, the prompt names what may follow it.
        EXPECT_EQ(m_pFrame->GetPromptId(), kPromptTaperedDartNext);
        Click(At(c.piece, c.second));
        RunEventLoopUntil([&] { return opened && !QApplication::activeModalWidget(); });
        EXPECT_TRUE(opened) << "no dialog";
        EXPECT_TRUE(keptOpen) << "OK with W2 0 closed the dialog";
        EXPECT_TRUE(closedByOk) << "OK with W2 2 left the dialog open";
        ASSERT_EQ(m_reporter.Count(), messages + 1) << "OK with W2 0 said nothing";
        const std::string said = m_reporter.Last().text;
        EXPECT_EQ(said.rfind(LoadResString(IDS_TDART_NO_DART), 0), 0u) << said;
        EXPECT_NE(said.find(LoadResString(IDS_TDART_W2)), std::string::npos) << said;
        const std::vector<CGTaperedDart*> darts = DartsOf(c.piece);
        ASSERT_EQ(darts.size(), dartsBefore + 1);
        CTaperedDartParams params;
        darts.back()->GetParams(&params);
        ASSERT_TRUE(params.mouthStart && params.mouthEnd && params.tipPoint);
        const int base = m_pDoc->GetStyle()->GetBaseSizeIndex();
        EXPECT_NEAR(PointDistance(params.mouthStart->GetPos(base), params.mouthEnd->GetPos(base)), 4000, 30);
        EXPECT_NE(dynamic_cast<CTSmoothDartPleat*>(m_pFrame->View()->GetCurrentTool()), nullptr);
        // The smoothing ends with a right click; the next case starts afresh.
        QTest::mouseClick(ViewWidget(), Qt::RightButton, Qt::NoModifier, At(c.piece, {-3000, -3000}));
        QApplication::processEvents();
    }
}

// The values mended or not, Cancel after the message makes nothing: the
// style is as it was and the tool waits for a first point again.
TEST_F(TaperedDartUserTest, CancelAfterTheMessageLeavesTheStyleAsItWas) {
    CGPattern* piece = MakeRegularPieceByDialog("30", "20");
    ASSERT_NE(piece, nullptr);
    ShowAlone(piece);
    m_pFrame->OnCommand(ID_TOOL_TAPERED_DART);
    QApplication::processEvents();
    const int undo = m_pDoc->GetUndoList().GetCount();
    bool opened = false;
    CModalWindows windows([&](QWidget* dialog) {
        opened = true;
        for (const char* value : {"3", "0", "8", "15"}) TypeCellThenTab(value);
        if (auto* ok = DialogControl<QPushButton>(dialog, IDOK)) ok->click();
        QApplication::processEvents();
        if (auto* cancel = DialogControl<QPushButton>(dialog, IDCANCEL)) cancel->click();
    });
    Click(At(piece, {8300, 0}));
    Click(At(piece, {8300, 12000}));
    RunEventLoopUntil([&] { return opened && !QApplication::activeModalWidget(); });
    EXPECT_TRUE(opened);
    EXPECT_EQ(m_reporter.Count(), 1u);
    EXPECT_TRUE(DartsOf(piece).empty());
    EXPECT_EQ(m_pDoc->GetUndoList().GetCount(), undo);
    auto* tool = dynamic_cast<CTFastigiateDart*>(m_pFrame->View()->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->Delegate(), nullptr);
}
