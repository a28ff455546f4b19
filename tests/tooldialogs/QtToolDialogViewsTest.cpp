// The Qt views of the point-entry dialogs on the offscreen platform: typing
// into a field reaches the dialog's handler (and so the owner), the fields the
// dialog recomputes show in the view, and OK hands back what the texts show.
#include "common/GridKeyDrive.h"
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/ModelSettings.h"
#include "platform/PlaceBeside.h"
#include "platform/QtDialogRunner.h"
#include "settings/FileSettings.h"
#include "settings/SettingUnits.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "sizes/Dictionary.h"
#include "tooldialogs/curves/AngleLineDlg.h"
#include "tooldialogs/curves/ArcCutDlg.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/curves/ArcLengthDlg.h"
#include "tooldialogs/ButtonHoleAttrDlg.h"
#include "tooldialogs/drafting/AddPointOnLineDlg.h"
#include "tooldialogs/ui/DetailDialogViews.h"
#include "widgets/DialogPictures.h"
#include "widgets/LineSettingBoxes.h"
#include "tooldialogs/PleatDlg.h"
#include "tooldialogs/PleatLengthsDlg.h"
#include "tooldialogs/pleats/PleatSpreadDlg.h"
#include "tooldialogs/pleats/FlounceLengthDlg.h"
#include "tooldialogs/pleats/SpiralFlounceDlg.h"
#include "tooldialogs/TaperedDartDlg.h"
#include "tooldialogs/darts/RotateDartDlg.h"
#include "tooldialogs/VDartDlg.h"
#include "widgets/grid/SizeValueGrid.h"
#include "widgets/GridWidget.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/GridWnd.h"
#include "tooldialogs/CalculatorDlg.h"
#include "tooldialogs/CursorDlg.h"
#include "model/CurrentUnits.h"
#include "sizes/GradeSteps.h"
#include "tooldialogs/curves/CompassDlg.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/cutting/ErrorInfoDlg.h"
#include "tooldialogs/HoleDialogs.h"
#include "tooldialogs/details/RatioNotchDlg.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/kinds/GNotchBase.h"
#include "tooldialogs/details/NotchPositionDlg.h"
#include "platform/ResourceStrings.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/curves/LineAdjustDlg.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tooldialogs/ParallelMoveDlg.h"
#include "tooldialogs/PointAttrDlg.h"
#include "model/elements/GDPLine.h"
#include "tooldialogs/drafting/ParallelLineDlg.h"
#include "tooldialogs/RectSizeDlg.h"
#include "tooldialogs/RotateGrainDlg.h"
#include "tooldialogs/transform/ScaleRulerDlg.h"
#include "tooldialogs/ScaleDlg.h"
#include "tooldialogs/details/LaserTemplateDlg.h"
#include "tooldialogs/details/EqualNotchDlg.h"
#include "tooldialogs/darts/MergeDartsDlg.h"
#include "tooldialogs/transform/ShrinkageDlg.h"
#include "tooldialogs/transform/LocalShrinkDlg.h"
#include "tooldialogs/PerSizeValuesDlg.h"
#include "tooldialogs/grading/DistanceDlg.h"
#include "tooldialogs/grading/ParallelGradeDlg.h"
#include "common/CornerPiece.h"
#include "model/piece/GGrainLine.h"
#include "tooldialogs/drafting/ReverseDivisionDlg.h"
#include "tooldialogs/drafting/EllipseDlg.h"
#include "tooldialogs/drafting/RefLineDlg.h"
#include "tooldialogs/drafting/ProtractorDlg.h"
#include "model/elements/GDPRefLine.h"
#include "model/elements/GStyle.h"
#include "tooldialogs/cutting/SeamDialogs.h"
#include "tooldialogs/DictionaryEditing.h"
#include "model/pick/PatternSelection.h"
#include "tooldialogs/PatternDataDlg.h"
#include "tooldialogs/FabricGrid.h"
#include "tooldialogs/PieceInfoDlg.h"
#include "tooldialogs/ui/DictComboView.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "widgets/CornerPictures.h"
#include "widgets/OwnerDrawListView.h"
#include "SmoothCornerOwner.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPattern.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "tooldialogs/ui/DialogViewParts.h"
#include "tooldialogs/DrillHoleAttrDlg.h"
#include "tooldialogs/details/CornerNotchDlg.h"
#include "tooldialogs/NotchAttrDlg.h"
#include "tooldialogs/adjust/NotchTypeDlg.h"
#include "tooldialogs/details/SleeveNotchDlg.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QDeadlineTimer>
#include <QPointer>
#include <QPushButton>
#include <QDialog>
#include <QCheckBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QComboBox>
#include <QTableWidget>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class CRecordingOwner : public CPointEntryOwner {
public:
    void MoveToPoint(int dx, int dy) override { m_moves.emplace_back(dx, dy); }
    void PlacePickPoint(CPoint point) override { m_placed.push_back(point); }
    void SwapReferenceEnd() override {}
    int PointAtPickLength(int, CPoint*) const override { return 0; }
    std::vector<CPoint> m_moves, m_placed;
};


QLineEdit* Edit(QWidget* view, int id) { return DialogControl<QLineEdit>(view, id); }


// The fabric grid's window in a piece dialog's view (window 201).
CGridWidget* FabricGridWindow(QWidget* view) { return DialogControl<CGridWidget>(view, 201); }

// A fabric line typed into the grid's window as a user does: its name cell
// clicked and the name typed into the list box, then its copies.
void TypeFabricLine(CGridWidget* widget, int line, const QString& name, const QString& copies) {
    ClickCell(widget, 0, line + 2, 0);
    TypeInto(widget->GetComboList()->lineEdit(), name);
    ClickCell(widget, 1, line + 2, 0);
    TypeInto(widget->GetEdit(), copies);
}
void Type(QLineEdit* edit, const QString& text) { TypeInto(edit, text); }

// The edit is its window's focus (whether or not the offscreen window is
// the active one) and its whole, non-empty text is selected, so the next
// keys replace it.
bool WholeTextFocused(QLineEdit* edit) {
    return edit->window()->focusWidget() == edit && !edit->text().isEmpty() && edit->selectedText() == edit->text();
}

// The size a shown window opened at, and the size a drag down to 1 x 1
// pixel leaves it.
std::pair<QSize, QSize> OpenedAndShrunk(QWidget* view) {
    QApplication::processEvents();
    const QSize opened = view->size();
    view->resize(1, 1);
    QApplication::processEvents();
    const QSize shrunk = view->size();
    view->resize(opened);
    return {opened, shrunk};
}

class QtToolDialogViews : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ResetModelSettings();
        g_LengthUnit = 3;
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
    }
    void TearDown() override { SetDialogRunner(m_previous); }
    // A box from (0, 0) to (-30, 20) mm shows 30 by 20; a typed width of 50
    // places the corner at (-50, 20) mm, on the side the box went.
    void ExpectWidthTypingPlacesTheCorner(CDialog& dlg, int widthId, int heightId) {
        QString width, height;
        WhenModal([&](QWidget* view) {
            width = Edit(view, widthId)->text();
            height = Edit(view, heightId)->text();
            Type(Edit(view, widthId), QStringLiteral("50"));
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(width.toStdString(), "30");
        EXPECT_EQ(height.toStdString(), "20");
        ASSERT_FALSE(m_owner.m_placed.empty());
        EXPECT_EQ(m_owner.m_placed.back(), CPoint(-5000, 2000));
    }
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CRecordingOwner m_owner;
};

// The error-information dialog shows its message, empty without a string id,
// and closes on its button.
TEST_F(QtToolDialogViews, ErrorInformationShowsItsMessage) {
    for (UINT id : {0u, 20017u}) {
        SCOPED_TRACE(id);
        std::unique_ptr<CErrorInfoDlg> dlg = id ? std::make_unique<CErrorInfoDlg>(id) : std::make_unique<CErrorInfoDlg>();
        const std::string expected = id ? LoadResString(id) : std::string();
        std::string shown = "-";
        WhenModal([&shown](QWidget* view) {
            shown = DialogControl<QLabel>(view, IDC_ERROR_INFO_TEXT)->text().toStdString();
            DialogControl<QPushButton>(view, 1)->click();
        });
        EXPECT_EQ(dlg->DoModal(), IDOK);
        EXPECT_EQ(shown, expected);
    }
}

// The name box as a user types into it: a character taken back with
// Backspace while the list is open stays gone when the list closes.
TEST_F(QtToolDialogViews, ADeletedCharacterStaysGoneWhenTheNameListCloses) {
    QWidget window;
    auto* box = new CQtDictComboBox(&window);
    box->addItems({QStringLiteral("Front"), QStringLiteral("Front yoke"), QStringLiteral("Back")});
    box->setEditText(QString());
    window.show();
    QApplication::processEvents();
    box->lineEdit()->setFocus();
    for (QChar c : QStringLiteral("fro")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box->lineEdit(), &press);
    }
    ASSERT_TRUE(box->IsListShown());
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(box->lineEdit(), &back);
    EXPECT_EQ(box->currentText(), QStringLiteral("fr"));
    ASSERT_TRUE(box->IsListShown());
    // The list closes as a click away from it closes it.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    popup->hide();
    QApplication::processEvents();
    EXPECT_FALSE(box->IsListShown());
    EXPECT_EQ(box->currentText(), QStringLiteral("fr"));
}

TEST_F(QtToolDialogViews, MoveAmountTypingReachesTheOwner) {
    CMoveAmountDlg dlg(&m_owner);
    dlg.m_nX = 3000;
    dlg.m_nY = -4000;
    QString distance, angle;
    WhenModal([&](QWidget* view) {
        distance = Edit(view, IDC_MOVE_DISTANCE)->text();
        Type(Edit(view, IDC_MOVE_X), QString::fromStdString(DialogLengthText(0)));
        angle = Edit(view, IDC_MOVE_ANGLE)->text();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(distance.toStdString(), DialogLengthText(5000));
    EXPECT_EQ(angle.toStdString(), "90");
    ASSERT_FALSE(m_owner.m_moves.empty());
    EXPECT_EQ(m_owner.m_moves.back(), CPoint(0, -4000));
    EXPECT_EQ(dlg.m_nX, 0);
    EXPECT_EQ(dlg.m_nY, -4000);
}

// A row labelled with its axis ("X", "Offset X", "Start Y") shows beside it
// an arrow along that axis, not the axis's letter once more: the offset and
// move dialogs, and the holes placed from a point.
TEST_F(QtToolDialogViews, AxisRowsShowTheirLetterOnceBesideTheArrow) {
    CMoveAmountDlg offset(&m_owner, IDD_OFFSET), move(&m_owner);
    CHolePointDlg holes(IDD_DRILL_POINT);
    holes.m_Values.Fresh(1);
    const struct {
        const char* name;
        CDialog& dlg;
    } cases[] = {{"788", offset}, {"move", move}, {"116", holes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<int> letterInk;
        int pictures = 0;
        WhenModal([&](QWidget* view) {
            for (const UINT id : {IDB_HOLE_X, IDB_HOLE_Y})
                for (auto* picture : view->findChildren<QLabel*>(QStringLiteral("p%1").arg(id))) {
                    ++pictures;
                    const QImage image = picture->pixmap().toImage();
                    int ink = 0;
                    // Where a letter beside the arrow would stand: clear of
                    // the arrow along X (its head reaches 4 pixels up) and
                    // along Y (at x 5).
                    for (int y = 2; y < 14; ++y)
                        for (int x = 9; x < std::min(23, image.width()); ++x)
                            ink += qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 100;
                    letterInk.push_back(ink);
                }
            view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
        });
        c.dlg.DoModal();
        EXPECT_GE(pictures, 2);
        for (const int ink : letterInk) EXPECT_EQ(ink, 0);
    }
}

TEST_F(QtToolDialogViews, PointPositionRatioPlacesThePoint) {
    CPointPositionDlg dlg(&m_owner);
    dlg.m_Line.AddTail(CPoint(0, 0));
    dlg.m_Line.AddTail(CPoint(10000, 0));
    dlg.m_ptPoint = CPoint(2500, 0);
    dlg.m_ptRefEnd = CPoint(0, 0);
    WhenModal([&](QWidget* view) {
        EXPECT_EQ(Edit(view, IDC_POSITION_RATIO)->text().toStdString(), "0.25");
        Edit(view, IDC_POSITION_RATIO)->setEnabled(true);
        Type(Edit(view, IDC_POSITION_RATIO), QStringLiteral("1/4"));
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_FALSE(m_owner.m_placed.empty());
    EXPECT_EQ(m_owner.m_placed.back(), CPoint(2500, 0));
}

// The point position, and "线上加点" built on it, open in the last mode:
// its radio checked and its edit focused with all its text selected, so the
// first keys typed replace the shown value.
TEST_F(QtToolDialogViews, PointPositionOpensReadyForTyping) {
    const int was = g_PointPositionMode;
    for (const bool asksKind : {false, true})
        for (int mode : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "kind " << asksKind << " mode " << mode);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            g_PointPositionMode = mode;
            std::unique_ptr<CPointPositionDlg> dlg = asksKind ? std::make_unique<CAddPointOnLineDlg>(&m_owner)
                                                               : std::make_unique<CPointPositionDlg>(&m_owner);
            dlg->m_Line.AddTail(CPoint(0, 0));
            dlg->m_Line.AddTail(CPoint(10000, 0));
            dlg->m_ptPoint = CPoint(2500, 0);
            dlg->m_ptRefEnd = CPoint(0, 0);
            bool ready = false, radioShown = false;
            QString typed;
            WhenModal([&](QWidget* view) {
                QLineEdit* active = Edit(view, mode == 0 ? IDC_LENGTH_VALUE : IDC_POSITION_RATIO);
                ready = WholeTextFocused(active);
                radioShown = DialogControl<QRadioButton>(view, IDC_POSITION_BY_LENGTH)->isChecked() == (mode == 0) &&
                             DialogControl<QRadioButton>(view, IDC_POSITION_BY_RATIO)->isChecked() == (mode == 1);
                for (QChar c : mode == 0 ? QStringLiteral("50") : QStringLiteral("0.5")) {
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(view->focusWidget(), &press);
                }
                typed = active->text();
                view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
            });
            EXPECT_EQ(dlg->DoModal(), IDOK);
            EXPECT_TRUE(ready);
            EXPECT_TRUE(radioShown);
            EXPECT_EQ(typed, mode == 0 ? QStringLiteral("50") : QStringLiteral("0.5"));
            ASSERT_FALSE(m_owner.m_placed.empty());
            EXPECT_EQ(m_owner.m_placed.back(), CPoint(5000, 0));
        }
    g_PointPositionMode = was;
}

// "线上加点", which the insert-point tool opens on a piece's line: the
// position, then the new point's kind (opening on the one the tool chose)
// and its grading, handed back on OK.
TEST_F(QtToolDialogViews, AddPointOnLineAsksThePositionKindAndGrading) {
    CAddPointOnLineDlg dlg(&m_owner);
    dlg.m_Line.AddTail(CPoint(0, 0));
    dlg.m_Line.AddTail(CPoint(10000, 0));
    dlg.m_ptPoint = CPoint(2500, 0);
    dlg.m_ptRefEnd = CPoint(0, 0);
    dlg.m_nKind = 1;
    bool curveShown = false, gradingOff = false;
    WhenModal([&](QWidget* view) {
        curveShown = DialogControl<QRadioButton>(view, IDC_POINT_KIND_CURVE)->isChecked();
        gradingOff = !DialogControl<QCheckBox>(view, IDC_POINT_KIND_GRADING)->isChecked();
        DialogControl<QRadioButton>(view, IDC_POINT_KIND_ARC)->click();
        DialogControl<QCheckBox>(view, IDC_POINT_KIND_GRADING)->click();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(curveShown);
    EXPECT_TRUE(gradingOff);
    EXPECT_EQ(dlg.m_nKind, 2);
    EXPECT_EQ(dlg.m_bGrading, 1);
}

TEST_F(QtToolDialogViews, CalculatorWritesItsLengthIntoTheFocusedEdit) {
    CPointPositionDlg dlg(&m_owner);
    dlg.m_Line.AddTail(CPoint(0, 0));
    dlg.m_Line.AddTail(CPoint(10000, 0));
    dlg.m_ptPoint = CPoint(2500, 0);
    dlg.m_ptRefEnd = CPoint(0, 0);
    QString opened, shown, line;
    WhenModal([&](QWidget* view) {
        QLineEdit* length = Edit(view, IDC_LENGTH_VALUE);
        length->setEnabled(true);
        Type(length, QStringLiteral("7.5"));
        WhenModal([&](QWidget* calculator) {
            QLineEdit* expression = Edit(calculator, IDC_CALC_EXPRESSION);
            opened = expression->text();
            Type(expression, QStringLiteral("12*2+1"));
            // The keys edit at the caret: "B" takes the 1 back off, "5" goes on.
            DialogControl<QPushButton>(calculator, IDC_CALC_BACK)->click();
            DialogControl<QPushButton>(calculator, IDC_CALC_DIGIT0 + 5)->click();
            line = DialogControl<QWidget>(calculator, IDC_CALC_RESULT)->property("text").toString();
            DialogControl<QPushButton>(calculator, IDOK)->click();
        });
        DialogControl<QPushButton>(view, 24521)->click();
        shown = length->text();
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(opened.toStdString(), LengthToTextCurrent(750));
    EXPECT_EQ(line.toStdString(), "=29mm");
    EXPECT_EQ(shown.toStdString(), LengthToTextCurrent(2900));
    // The edit's change notification passed the new length to the tool.
    ASSERT_FALSE(m_owner.m_placed.empty());
}

// The calculator button with no edit focused opens a plain calculator on the
// last length handled: that of the edit a cancelled run opened on, not the
// result of an earlier plain run, which goes nowhere.
TEST_F(QtToolDialogViews, APlainCalculatorStartsFromTheLastLengthHandled) {
    CPointPositionDlg dlg(&m_owner);
    dlg.m_Line.AddTail(CPoint(0, 0));
    dlg.m_Line.AddTail(CPoint(10000, 0));
    dlg.m_ptPoint = CPoint(2500, 0);
    dlg.m_ptRefEnd = CPoint(0, 0);
    std::vector<std::string> opened;
    QString kept;
    WhenModal([&](QWidget* view) {
        QLineEdit* length = Edit(view, IDC_LENGTH_VALUE);
        length->setEnabled(true);
        Type(length, QStringLiteral("7.5"));
        length->setFocus();
        auto* calculate = DialogControl<QPushButton>(view, 24521);
        const auto run = [&](const QString& typed, bool ok) {
            WhenModal([&](QWidget* calculator) {
                QLineEdit* expression = Edit(calculator, IDC_CALC_EXPRESSION);
                opened.push_back(expression->text().toStdString());
                if (!typed.isEmpty()) Type(expression, typed);
                if (ok) DialogControl<QPushButton>(calculator, IDOK)->click();
                else qobject_cast<QDialog*>(calculator)->reject();
            });
            calculate->click();
        };
        run(QString(), false);
        // The focus on a button: no edit takes the result.
        view->findChild<QPushButton*>(QStringLiteral("c1"))->setFocus();
        run(QStringLiteral("12*10"), true);
        run(QString(), false);
        kept = length->text();
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const std::string last = LengthToTextCurrent(750);
    EXPECT_EQ(opened, (std::vector<std::string>{last, last, last}));
    EXPECT_EQ(kept.toStdString(), "7.5");
}

TEST_F(QtToolDialogViews, SmoothCornerRatioMovesBothPointsAndTheOtherEndKeepsThem) {
    CCornerOwner owner;
    CSmoothCornerDlg dlg(&owner);
    QString second, ratio, other;
    WhenModal([&](QWidget* view) {
        DialogControl<QRadioButton>(view, IDC_SMOOTH_BY_RATIO)->click();
        Type(Edit(view, IDC_SMOOTH_LINE1), QStringLiteral("0.5"));
        second = Edit(view, IDC_SMOOTH_LINE2)->text();
        DialogControl<QRadioButton>(view, IDC_SMOOTH_BY_DISTANCE)->click();
        Type(Edit(view, IDC_SMOOTH_LINE1), QStringLiteral("250"));
        DialogControl<QRadioButton>(view, IDC_SMOOTH_BY_RATIO)->click();
        ratio = Edit(view, IDC_SMOOTH_LINE1)->text();
        DialogControl<QRadioButton>(view, IDC_SMOOTH_BY_DISTANCE)->click();
        DialogControl<QCheckBox>(view, IDC_SMOOTH_OTHER_END)->click();
        other = Edit(view, IDC_SMOOTH_LINE1)->text();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(second.toStdString(), "0.5");
    EXPECT_EQ(ratio.toStdString(), "0.25");
    EXPECT_EQ(other.toStdString(), "750");
    EXPECT_EQ(owner.m_starts[0], CPoint(25000, 0));
    EXPECT_EQ(dlg.m_bOtherEnd, 1);
}

// The selection as the point dialog's owner: one node, counted applications.
class CNodeOwner : public CPointAttrOwner {
public:
    CNodeOwner() {
        m_node.m_nType = NODE_CURVE;
        m_node.m_nGrading = 1;
        m_items.push_back(CSelItem{nullptr, nullptr, nullptr, &m_node, nullptr, 0});
    }
    const CSelItemList& GetSelectedItems() const override { return m_items; }
    void DemoteNode(CGPPrimitive*, CGDCtrlPoint*) override { ++m_nDemoted; }
    void DemoteCtrlPoint(CGPCtrlPoint*) override {}
    void OnPointsApplied() override { ++m_nApplied; }
    CGDCtrlPoint m_node;
    CSelItemList m_items;
    int m_nDemoted = 0, m_nApplied = 0;
};

TEST_F(QtToolDialogViews, PointAttributeDialogStaysOpenBesideTheViewUntilClosed) {
    CNodeOwner owner;
    CPointAttrDlg dlg;
    dlg.SetOwner(&owner);
    ASSERT_EQ(dlg.Open(), 1);
    QDialog* view = CQtDialogRunner::ModelessView(dlg);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isModal());
    auto radio = [&](int id) { return view->findChild<QRadioButton*>(QStringLiteral("c%1").arg(id)); };
    auto* grading = view->findChild<QCheckBox*>(QStringLiteral("c%1").arg(IDC_POINT_ATTR_GRADING));
    ASSERT_NE(grading, nullptr);
    // A node: curve point shown, grading checked, no border-segment end to choose.
    EXPECT_TRUE(radio(IDC_POINT_ATTR_CURVE)->isChecked());
    EXPECT_FALSE(radio(IDC_POINT_ATTR_SEGMENT_END)->isEnabled());
    EXPECT_TRUE(grading->isChecked());
    // Clearing the check and applying makes the node an ordinary point.
    grading->click();
    radio(IDC_POINT_ATTR_CORNER)->click();
    EXPECT_FALSE(radio(IDC_POINT_ATTR_CURVE)->isChecked());
    view->findChild<QPushButton*>(QStringLiteral("c%1").arg(IDC_POINT_ATTR_APPLY))->click();
    EXPECT_EQ(owner.m_nApplied, 1);
    EXPECT_EQ(owner.m_node.m_nGrading, 0);
    EXPECT_EQ(owner.m_nDemoted, 1);
    EXPECT_EQ(dlg.m_nKind, 1);
    view->findChild<QPushButton*>(QStringLiteral("c%1").arg(IDC_POINT_ATTR_CLOSE))->click();
    EXPECT_FALSE(dlg.IsOpen());
    EXPECT_EQ(CQtDialogRunner::ModelessView(dlg), nullptr);
    // Opened again, the window shows the selection as it is now.
    ASSERT_EQ(dlg.Open(), 1);
    EXPECT_FALSE(CQtDialogRunner::ModelessView(dlg)->findChild<QCheckBox*>(
        QStringLiteral("c%1").arg(IDC_POINT_ATTR_GRADING))->isChecked());
    dlg.Close();
}

// A drag from (0, 0) to (-30, 20) mm shows 30 by 20; typing a width of 50
// places the corner at (-50, 20) mm, on the side the drag went.
TEST_F(QtToolDialogViews, RectangleSizeTypingPlacesTheCorner) {
    CRectSizeDlg dlg(&m_owner);
    dlg.m_ptSecond = CPoint(-3000, 2000);
    ExpectWidthTypingPlacesTheCorner(dlg, IDC_RECT_WIDTH, IDC_RECT_HEIGHT);
}

// The scale dialogs: the old length read-only, typing a new length shows the
// ratio, typing a ratio the new length; 974 alone offers the pieces to scale
// and hands back the chosen radio.
TEST_F(QtToolDialogViews, ScaleDialogsKeepLengthAndRatioInStep) {
    for (UINT id : {IDD_SCALE_RULER, IDD_SCALE_RULER_SCOPE}) {
        SCOPED_TRACE(id);
        std::unique_ptr<CScaleRulerDlg> dlg = id == IDD_SCALE_RULER ? std::make_unique<CScaleRulerDlg>()
                                                                    : std::make_unique<CScaleRulerScopeDlg>();
        dlg->m_nOldLength = 10000;
        QString old, ratio, length;
        bool oldEnabled = true, hasScope = false;
        WhenModal([&](QWidget* view) {
            old = Edit(view, IDC_SCALE_OLD_LENGTH)->text();
            oldEnabled = Edit(view, IDC_SCALE_OLD_LENGTH)->isEnabled();
            Type(Edit(view, IDC_SCALE_NEW_LENGTH), QStringLiteral("150"));
            ratio = Edit(view, IDC_SCALE_RATIO)->text();
            Type(Edit(view, IDC_SCALE_RATIO), QStringLiteral("50"));
            length = Edit(view, IDC_SCALE_NEW_LENGTH)->text();
            auto* all = view->findChild<QRadioButton*>(QStringLiteral("c%1").arg(IDC_SCALE_SCOPE_ALL));
            hasScope = all != nullptr;
            if (all) all->click();
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        ASSERT_EQ(dlg->DoModal(), IDOK);
        EXPECT_EQ(old.toStdString(), "100");
        EXPECT_FALSE(oldEnabled);
        EXPECT_EQ(ratio.toStdString(), "150.00");
        EXPECT_EQ(length.toStdString(), "50");
        EXPECT_DOUBLE_EQ(dlg->m_dRatio, 0.5);
        EXPECT_EQ(hasScope, id == IDD_SCALE_RULER_SCOPE);
        if (auto* scope = dynamic_cast<CScaleRulerScopeDlg*>(dlg.get())) {
            EXPECT_EQ(scope->m_nScope, SCALE_SCOPE_ALL);
        }
    }
}

// The two-extent scale dialog's view: both rows opened with their old length
// read-only, the unit beside the new length and 100 %; a percentage typed in
// one row changes that row's length only, a length typed the percentage, and
// OK hands back what the length fields show. An old length of 0 leaves its
// percentage field off.
TEST_F(QtToolDialogViews, ScaleDialogRowsShowAndFollowTyping) {
    CScaleDlg dlg;
    dlg.m_nLength1 = 20000;
    dlg.m_nLength2 = 0;
    QString old1, unit2, percent1, percent2, new1, new2, typedPercent;
    bool old1Enabled = true, percent1Enabled = false, percent2Enabled = true, hasPictures = false;
    WhenModal([&](QWidget* view) {
        old1 = Edit(view, IDC_SCALE_OLD_1)->text();
        old1Enabled = Edit(view, IDC_SCALE_OLD_1)->isEnabled();
        unit2 = DialogControl<QLabel>(view, IDC_SCALE_UNIT_2)->text();
        percent1Enabled = Edit(view, IDC_SCALE_PERCENT_1)->isEnabled();
        percent2Enabled = Edit(view, IDC_SCALE_PERCENT_2)->isEnabled();
        percent2 = Edit(view, IDC_SCALE_PERCENT_2)->text();
        hasPictures = view->findChild<QWidget*>(QStringLiteral("p%1").arg(IDB_SCALE_WIDTH)) &&
                      view->findChild<QWidget*>(QStringLiteral("p%1").arg(IDB_SCALE_HEIGHT));
        Type(Edit(view, IDC_SCALE_PERCENT_1), QStringLiteral("50"));
        new1 = Edit(view, IDC_SCALE_NEW_1)->text();
        new2 = Edit(view, IDC_SCALE_NEW_2)->text();
        Type(Edit(view, IDC_SCALE_NEW_1), QStringLiteral("150"));
        typedPercent = Edit(view, IDC_SCALE_PERCENT_1)->text();
        Type(Edit(view, IDC_SCALE_NEW_2), QStringLiteral("12.5"));
        percent1 = Edit(view, IDC_SCALE_PERCENT_1)->text();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(old1.toStdString(), "200");
    EXPECT_FALSE(old1Enabled);
    EXPECT_EQ(unit2.toStdString(), "mm");
    EXPECT_TRUE(percent1Enabled);
    EXPECT_FALSE(percent2Enabled);
    EXPECT_EQ(percent2.toStdString(), "100");
    EXPECT_TRUE(hasPictures);
    EXPECT_EQ(new1.toStdString(), "100");
    EXPECT_EQ(new2.toStdString(), "0");
    EXPECT_EQ(typedPercent.toStdString(), "75");
    EXPECT_EQ(percent1.toStdString(), "75");
    EXPECT_EQ(dlg.m_nLength1, 15000);
    EXPECT_EQ(dlg.m_nLength2, 1250);
}

// The two rotation dialogs open beside the cursor, within the view's
// rectangle, and hand the typed degrees back in radians; their calculator
// button computes the angle as a plain number, in no length unit.
TEST_F(QtToolDialogViews, RotationAnglesOpenBesideTheCursor) {
    const CRect bounds(100, 50, 1500, 1150);
    SetCursorDialogBounds([bounds] { return bounds; });
    g_LengthUnit = 0;  // inch fractions: an angle must not be read as a length
    for (UINT id : {IDD_ROTATE_GRAIN, IDD_ROTATE_PIECE}) {
        SCOPED_TRACE(id);
        CRotateGrainDlg dlg(id);
        QPoint at, expected;
        QString opened, result, calculated;
        WhenModal([&](QWidget* view) {
            QApplication::processEvents();
            at = view->pos();
            const QPoint cursor = QCursor::pos();
            const QSize frame = view->frameGeometry().size();
            const CPoint corner =
                dlg.PlaceBesideCursor(CSize(frame.width(), frame.height()), CPoint(cursor.x(), cursor.y()), bounds);
            expected = QPoint(corner.x, corner.y);
            QLineEdit* angle = Edit(view, IDC_ROTATE_GRAIN_ANGLE);
            Type(angle, QStringLiteral("12.5"));
            WhenModal([&](QWidget* calculator) {
                QLineEdit* expression = Edit(calculator, IDC_CALC_EXPRESSION);
                opened = expression->text();
                Type(expression, QStringLiteral("180/4+45"));
                result = DialogControl<QWidget>(calculator, IDC_CALC_RESULT)->property("text").toString();
                DialogControl<QPushButton>(calculator, IDOK)->click();
            });
            auto* calc = view->findChild<QPushButton*>(DialogControlName(24521));
            if (calc) calc->click();
            calculated = angle->text();
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(at, expected);
        EXPECT_EQ(opened, QStringLiteral("12.5"));
        EXPECT_EQ(result, QStringLiteral("=90"));
        EXPECT_EQ(calculated, QStringLiteral("90"));
        EXPECT_NEAR(dlg.m_dAngle, 1.5707963267949, 1e-12);
    }
    SetCursorDialogBounds(nullptr);
}

// The laser template dialog opens on the settings' lengths (a new template),
// OK hands back what the fields show and keeps it for the next template;
// Cancel keeps the settings as they were.
TEST_F(QtToolDialogViews, LaserTemplateShowsAndStoresItsLengths) {
    SetDefaultSettings();
    g_LengthUnit = 3;
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        CLaserTemplateDlg dlg;
        dlg.TakeSettings();
        EXPECT_EQ(dlg.m_nWidth, 300);
        EXPECT_EQ(dlg.m_nStartLength, 500);
        EXPECT_EQ(dlg.m_nEndLength, 500);
        QString width, start, end;
        WhenModal([&](QWidget* view) {
            width = Edit(view, IDC_LASER_WIDTH)->text();
            start = Edit(view, IDC_LASER_START_LENGTH)->text();
            end = Edit(view, IDC_LASER_END_LENGTH)->text();
            Type(Edit(view, IDC_LASER_WIDTH), QStringLiteral("4.5"));
            Type(Edit(view, IDC_LASER_START_LENGTH), QStringLiteral("-8"));
            Type(Edit(view, IDC_LASER_END_LENGTH), QStringLiteral("0"));
            view->findChild<QPushButton*>(ok ? QStringLiteral("c1") : QStringLiteral("c2"))->click();
        });
        ASSERT_EQ(dlg.DoModal(), ok ? IDOK : IDCANCEL);
        EXPECT_EQ(width.toStdString(), "3");
        EXPECT_EQ(start.toStdString(), "5");
        EXPECT_EQ(end.toStdString(), "5");
        if (ok) {
            EXPECT_EQ(dlg.m_nWidth, 450);
            EXPECT_EQ(dlg.m_nStartLength, -800);
            EXPECT_EQ(dlg.m_nEndLength, 0);
        }
        EXPECT_EQ(g_HatchLength1, ok ? 45000 : 30000);
        EXPECT_EQ(g_HatchLength2, ok ? -80000 : 50000);
        EXPECT_EQ(g_HatchLength3, ok ? 0 : 50000);
    }
    // An edited template opens on its own lengths, in the current unit.
    g_LengthUnit = 2;
    CLaserTemplateDlg edited;
    edited.m_nWidth = 1250;
    QString width;
    WhenModal([&](QWidget* view) {
        width = Edit(view, IDC_LASER_WIDTH)->text();
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    edited.DoModal();
    EXPECT_EQ(width.toStdString(), "1.25");
}

// The parallel dialog hands every change to its tool: the distance and the
// number as absolute values, the spacing as typed; 816 places the end.
class CParallelValuesOwner : public CParallelLineOwner {
public:
    void SetParallelValues(int distance, int number, int spacing) override {
        m_values.push_back({distance, number, spacing});
    }
    std::vector<std::vector<int>> m_values;
};

// The parallel adjustment's Dx and Dy show the drag as sizes; a typed size
// keeps the drag's direction and places the moved point; the inner elements'
// box is read after OK, and locked when there are none.
TEST_F(QtToolDialogViews, ParallelAdjustTypingPlacesThePoint) {
    for (int locked : {0, 1}) {
        SCOPED_TRACE(locked);
        CParallelAdjustDlg dlg(&m_owner);
        dlg.m_bLockInner = locked;
        dlg.m_ptStart = CPoint(1000, 1000);
        dlg.m_ptEnd = CPoint(-1000, 1500);
        QString dx, dy, caption;
        bool enabled = false;
        WhenModal([&](QWidget* view) {
            caption = view->windowTitle();
            dx = Edit(view, IDC_ADJUST_DX)->text();
            dy = Edit(view, IDC_ADJUST_DY)->text();
            auto* inner = DialogControl<QCheckBox>(view, IDC_ADJUST_INNER);
            enabled = inner->isEnabled();
            if (enabled) inner->click();
            Type(Edit(view, IDC_ADJUST_DX), QStringLiteral("30"));
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(caption.toStdString(), LoadResString(22013));
        EXPECT_EQ(dx.toStdString(), "20");
        EXPECT_EQ(dy.toStdString(), "5");
        EXPECT_EQ(enabled, locked == 0);
        EXPECT_EQ(dlg.m_bMoveInner, locked ? 0 : 1);
        ASSERT_FALSE(m_owner.m_placed.empty());
        EXPECT_EQ(m_owner.m_placed.back(), CPoint(-2000, 1500));
    }
}

// The parallel move's distance view: captioned for the move (or for the
// piece scaling), it opens at the tool's distance and hands every typed
// change to the tool as it is typed.
TEST_F(QtToolDialogViews, ParallelMoveDistanceReachesTheToolWhileTyped) {
    class CAmountOwner : public CParallelMoveOwner {
    public:
        int IsParallelMove() const override { return m_bMove; }
        void SetMoveAmount(int value) override { m_values.push_back(value); }
        int m_bMove = 1;
        std::vector<int> m_values;
    };
    for (int move : {1, 0}) {
        SCOPED_TRACE(move);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CAmountOwner owner;
        owner.m_bMove = move;
        CParallelMoveDlg dlg(&owner);
        dlg.m_nValue = 1500;
        QString caption, shown;
        WhenModal([&](QWidget* view) {
            caption = view->windowTitle();
            shown = Edit(view, IDC_MOVE_AMOUNT_VALUE)->text();
            Edit(view, IDC_MOVE_AMOUNT_VALUE)->clear();
            Type(Edit(view, IDC_MOVE_AMOUNT_VALUE), QStringLiteral("25"));
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(caption.toStdString(), LoadResString(move ? 20249 : 20326));
        EXPECT_EQ(shown.toStdString(), "15");
        ASSERT_FALSE(owner.m_values.empty());
        EXPECT_EQ(owner.m_values.back(), 2500);
        EXPECT_EQ(dlg.m_nValue, 2500);
    }
}

// The one-distance dialog: its caption and label follow the tool (distance
// or enlarging), it shows the starting distance, and every typed change
// reaches the tool before OK reads the last one.
TEST_F(QtToolDialogViews, ParallelMoveShowsItsToolAndHandsOnEveryChange) {
    struct COwner : CParallelMoveOwner {
        int IsParallelMove() const override { return m_nMode; }
        void SetMoveAmount(int value) override { m_values.push_back(value); }
        int m_nMode = 0;
        std::vector<int> m_values;
    };
    struct Case {
        int mode;
        UINT caption, label;
    };
    for (const Case& c : {Case{0, 20326, 20325}, Case{1, 20249, 22000}}) {
        SCOPED_TRACE(c.mode);
        COwner owner;
        owner.m_nMode = c.mode;
        CParallelMoveDlg dlg(&owner);
        dlg.m_nValue = -1500;
        QString caption, label, shown;
        WhenModal([&](QWidget* view) {
            caption = view->windowTitle();
            for (auto* l : view->findChildren<QLabel*>())
                if (l->text() == QString::fromStdString(LoadResString(c.label))) label = l->text();
            shown = Edit(view, IDC_MOVE_AMOUNT_VALUE)->text();
            Type(Edit(view, IDC_MOVE_AMOUNT_VALUE), QStringLiteral("12"));
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(caption.toStdString(), LoadResString(c.caption));
        EXPECT_EQ(label.toStdString(), LoadResString(c.label));
        EXPECT_EQ(shown.toStdString(), "-15");
        ASSERT_FALSE(owner.m_values.empty());
        EXPECT_EQ(owner.m_values.back(), 1200);
        EXPECT_EQ(dlg.m_nValue, 1200);
    }
}

TEST_F(QtToolDialogViews, ParallelLineTypingReachesTheTool) {
    CParallelValuesOwner owner;
    CParallelLineDlg dlg(&owner);
    dlg.m_nDistance = 500;
    dlg.m_nNumber = 1;
    dlg.m_nSpacing = 200;
    QString distance, number;
    WhenModal([&](QWidget* view) {
        distance = Edit(view, IDC_PARALLEL_DISTANCE)->text();
        number = Edit(view, IDC_PARALLEL_NUMBER)->text();
        Type(Edit(view, IDC_PARALLEL_NUMBER), QStringLiteral("3"));
        Type(Edit(view, IDC_PARALLEL_SPACING), QStringLiteral("-2"));
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(distance.toStdString(), "5");
    EXPECT_EQ(number.toStdString(), "1");
    ASSERT_FALSE(owner.m_values.empty());
    EXPECT_EQ(owner.m_values.back(), (std::vector<int>{500, 3, -200}));
}

TEST_F(QtToolDialogViews, HorizontalVerticalLineTypingPlacesTheEnd) {
    CHVLineDlg dlg(&m_owner);
    dlg.m_ptSecond = CPoint(3000, -2000);
    WhenModal([&](QWidget* view) {
        Type(Edit(view, IDC_RECT_HEIGHT), QStringLiteral("40"));
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_FALSE(m_owner.m_placed.empty());
    EXPECT_EQ(m_owner.m_placed.back(), CPoint(3000, -4000));
}

// The seam dialogs: the inner border's amount shown positive and returned
// negated, the end box mirroring the start box, the corner lists and the
// extension box following the chosen type; Cancel returns nothing.
TEST_F(QtToolDialogViews, SeamAllowanceDialogs) {
    g_LengthUnit = 3;
    // The lists draw the corner pictures of their types, in list order.
    std::vector<const void*> startPictures, endPictures;
    WhenModal([&](QWidget* view) {
        for (auto [id, out] : {std::pair{IDC_SEAM_START_LIST, &startPictures}, std::pair{IDC_SEAM_END_LIST, &endPictures}})
            if (auto* list = DialogControl<CQtOwnerDrawList>(view, id))
                for (int row = 0; row < list->count(); ++row) out->push_back(list->List().GetItemData(row));
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    CSeamAllowanceDlg pictures;
    EXPECT_EQ(pictures.DoModal(), IDCANCEL);
    ASSERT_EQ(startPictures.size(), std::size_t(seamcorner::kCount));
    ASSERT_EQ(endPictures.size(), std::size_t(seamcorner::kCount));
    for (int row = 0; row < seamcorner::kCount; ++row) {
        EXPECT_EQ(startPictures[std::size_t(row)],
                  &NumberedCornerPicture(IDB_CORNER_FIRST + UINT(seamcorner::StartCode(row) - 1), row + 1));
        EXPECT_EQ(endPictures[std::size_t(row)],
                  &NumberedCornerPicture(IDB_CORNER_FIRST + 13 + UINT(seamcorner::EndCode(row) - 1), row + 1));
    }
    CGPattern piece(nullptr);
    CGInnerBorder inner(&piece);
    CSeamAllowanceDlg range;
    range.m_pBorder = &inner;
    range.m_nStartWidth = range.m_nEndWidth = -100;
    range.m_nEndCorner = 0;  // no end corner: its controls are off
    bool endListEnabled = true, startExtensionEnabled = true;
    int rows = 0;
    WhenModal([&](QWidget* view) {
        EXPECT_EQ(Edit(view, IDC_SEAM_START_WIDTH)->text().toStdString(), DialogLengthText(100));
        endListEnabled = DialogControl<QListWidget>(view, IDC_SEAM_END_LIST)->isEnabled();
        rows = DialogControl<QListWidget>(view, IDC_SEAM_START_LIST)->count();
        Type(Edit(view, IDC_SEAM_START_WIDTH), QStringLiteral("2"));
        EXPECT_EQ(Edit(view, IDC_SEAM_END_WIDTH)->text(), QStringLiteral("2"));
        DialogControl<QListWidget>(view, IDC_SEAM_START_LIST)->setCurrentRow(seamcorner::StartIndex(6));
        startExtensionEnabled = Edit(view, IDC_SEAM_START_EXTENSION)->isEnabled();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(range.DoModal(), IDOK);
    EXPECT_FALSE(endListEnabled);
    EXPECT_TRUE(startExtensionEnabled);
    EXPECT_EQ(rows, seamcorner::kCount);
    EXPECT_EQ(range.m_nStartWidth, -200);
    EXPECT_EQ(range.m_nEndWidth, -200);
    EXPECT_EQ(range.m_nStartCorner, 6);
    EXPECT_EQ(range.m_nEndCorner, -1);

    // The corners the line has show on their pictures, and OK untouched keeps them.
    for (const auto& [startType, endType] : {std::pair{6, 4}, std::pair{3, 2}, std::pair{11, 9}}) {
        SCOPED_TRACE(startType * 100 + endType);
        CSeamAllowanceDlg kept;
        kept.m_nStartCorner = startType;
        kept.m_nEndCorner = endType;
        kept.m_nStartWidth = kept.m_nEndWidth = 100;
        int shownStart = -2, shownEnd = -2;
        WhenModal([&](QWidget* view) {
            shownStart = DialogControl<QListWidget>(view, IDC_SEAM_START_LIST)->currentRow();
            shownEnd = DialogControl<QListWidget>(view, IDC_SEAM_END_LIST)->currentRow();
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        ASSERT_EQ(kept.DoModal(), IDOK);
        EXPECT_EQ(shownStart, seamcorner::StartIndex(startType));
        EXPECT_EQ(shownEnd, seamcorner::EndIndex(endType));
        EXPECT_EQ(kept.m_nStartCorner, startType);
        EXPECT_EQ(kept.m_nEndCorner, endType);
    }

    CPieceSeamDlg whole;
    whole.m_nWidth = 1000;
    WhenModal([&](QWidget* view) {
        EXPECT_EQ(Edit(view, IDC_PIECE_SEAM_WIDTH)->text().toStdString(), DialogLengthText(1000));
        Type(Edit(view, IDC_PIECE_SEAM_WIDTH), QStringLiteral("15"));
        view->findChild<QRadioButton*>(QStringLiteral("c2655"))->click();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(whole.DoModal(), IDOK);
    EXPECT_EQ(whole.m_nWidth, 1500);
    EXPECT_EQ(whole.m_nScope, 2);

    CCornerSeamTypeDlg corner;
    corner.m_nCornerType = 4;
    bool extensionEnabled = true;
    WhenModal([&](QWidget* view) {
        auto* list = DialogControl<QListWidget>(view, IDC_CORNER_LIST);
        EXPECT_EQ(list->currentRow(), 10);
        // Shown as chosen (the picture on the selection colour), not only current.
        EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(10)});
        extensionEnabled = Edit(view, IDC_CORNER_EXTENSION)->isEnabled();
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(corner.DoModal(), IDCANCEL);
    EXPECT_FALSE(extensionEnabled);
    EXPECT_EQ(corner.m_nCornerType, 4);
}

// The corner type dialog in an active window, the list holding the focus:
// the corner's type, and a picture clicked, show on the whole navy frame of
// a chosen picture, not broken up by a dotted focus frame over it; once a
// key walks the list, the focus frame shows on the picture it walks to.
TEST_F(QtToolDialogViews, CornerTypeDialogShowsTheCornersTypeChosen) {
    // The picture's frame: the item's outer ring, all navy, or how many are not.
    const auto brokenFrame = [](QListWidget* list, int row) {
        QApplication::processEvents();
        const QImage image = list->viewport()->grab().toImage();
        const QRect r = list->visualItemRect(list->item(row));
        int broken = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y : {r.top(), r.bottom()}) broken += image.pixel(x, y) != qRgb(0, 0, 128);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x : {r.left(), r.right()}) broken += image.pixel(x, y) != qRgb(0, 0, 128);
        return broken;
    };
    CCornerSeamTypeDlg corner;
    corner.m_nCornerType = 4;
    int opened = -1, clicked = -1, walked = -1, focusedFrame = -1;
    bool listFocused = false;
    WhenModal([&](QWidget* view) {
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view));
        auto* list = DialogControl<QListWidget>(view, IDC_CORNER_LIST);
        listFocused = QApplication::focusWidget() == list;
        opened = brokenFrame(list, 10);
        // Position 1, type 3: no extension, the focus stays in the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        clicked = list->currentRow() == 1 ? brokenFrame(list, 1) : -1;
        QTest::keyClick(list, Qt::Key_Down);
        walked = list->currentRow();
        focusedFrame = brokenFrame(list, 2);
        DialogControl<QPushButton>(view, 1)->click();
    });
    ASSERT_EQ(corner.DoModal(), IDOK);
    EXPECT_TRUE(listFocused);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(walked, 2);
    EXPECT_GT(focusedFrame, 0);
    EXPECT_EQ(corner.m_nCornerType, seamcorner::StartCode(2));
}

// The piece information dialog on a piece of the current style: the fields
// and fabric lines shown (the grid in its place, the style's materials
// offered), a name typed and a fabric line added (a click on the last line
// opens a new empty one), OK storing them.
class CStyleDocument : public CModelDocument {
public:
    void PushUndo() override { ++m_nPushes; }
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
    int m_nPushes = 0;
};

// The parallel grading of two picked lines, its values handed to nobody.
struct CTwoGradeLines : CParallelGradeOwner {
    int GetGradeLineCount() const override { return 2; }
    void SetSegmentValues(int, const std::vector<int>&) override {}
};

// A style of `sizes` sizes in one group, the first the base size, the
// current document's while it lives.
struct CSizedDocument {
    explicit CSizedDocument(int sizes) {
        for (int i = 0; i < sizes; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", i == 0);
        style.SetBaseSize(0);
        doc.m_pStyle = &style;
        SetModelDocument(&doc);
    }
    ~CSizedDocument() { SetModelDocument(nullptr); }
    CSizedDocument(const CSizedDocument&) = delete;
    CSizedDocument& operator=(const CSizedDocument&) = delete;
    CGStyle style{"", "test", "", "", "", CGStyle::kCurrentVersion, 100};
    CStyleDocument doc;
};

// The shrinkage dialog's window: the grid in its place, the scope radios
// with "selected pieces only" off when nothing was picked, the fabric list,
// and typing 5 % weft shrinkage showing 5.26 % scaling and the piece's
// weft size after; OK applies it.
TEST_F(QtToolDialogViews, ShrinkageDialogTypingShowsScaleAndSizes) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 3; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
    style.SetBaseSize(1);
    CGPattern* piece = AddPlacedRectPiece(&style, {0, 0}, 20000, 10000, 0);
    auto* a = new CGDPPoint(piece, 0, 0);
    a->SetPos(-1, 2000, 5000);
    piece->AddCtrlPoint(a);
    auto* b = new CGDPPoint(piece, 0, 0);
    b->SetPos(-1, 18000, 5000);
    piece->AddCtrlPoint(b);
    auto* grain = new CGGrainLine(piece, a, b);
    piece->AddPrimitive(grain);
    piece->AddToSize(-1, grain);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    CShrinkageDlg dlg;
    bool pickedEnabled = true, allChecked = false;
    int fabrics = 0;
    QString scale, after, caption;
    std::pair<QSize, QSize> sizes;
    WhenModal([&](QWidget* view) {
        sizes = OpenedAndShrunk(view);
        caption = view->windowTitle();
        pickedEnabled = DialogControl<QRadioButton>(view, IDC_SHRINKAGE_SCOPE_PICKED)->isEnabled();
        allChecked = DialogControl<QRadioButton>(view, IDC_SHRINKAGE_SCOPE_ALL)->isChecked();
        fabrics = DialogControl<QComboBox>(view, IDC_SHRINKAGE_FABRIC)->count();
        Type(Edit(view, IDC_SHRINKAGE_WEFT), QStringLiteral("5"));
        scale = Edit(view, IDC_SHRINKAGE_WEFT_SCALE)->text();
        CGridWidget* grid = DialogControl<CGridWidget>(view, IDC_SHRINKAGE_GRID);
        after = QString::fromStdString(grid->GetGrid()->GetCellText(1, 11, 0));
        DialogControl<QPushButton>(view, 1)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(sizes.second, sizes.first) << "never smaller than it opened";
    EXPECT_EQ(caption.toStdString(), dlg.GetCaption());
    EXPECT_FALSE(pickedEnabled);
    EXPECT_TRUE(allChecked);
    EXPECT_EQ(fabrics, 1);
    EXPECT_EQ(scale.toStdString(), "5.26");
    EXPECT_EQ(after.toStdString(), "105.26");
    EXPECT_EQ(doc.m_nPushes, 1);
    EXPECT_DOUBLE_EQ(piece->m_dShrinkageY, 0.05);
    SetModelDocument(nullptr);
}

// The merge darts window: the widths' grid in its place showing the tool's
// widths; widening the window moves OK and Cancel with its right edge and
// widens the grid by as much.
TEST_F(QtToolDialogViews, MergeDartsGridFollowsTheWindowsSize) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 3; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
    style.SetBaseSize(1);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    CMergeDartsDlg dlg(nullptr);
    dlg.m_OldWidths = {1000, 1200, 1400};
    dlg.m_NewWidths = {500, 600, 700};
    dlg.m_Sizes = {0, 1, 2};
    QString caption;
    std::string oldWidth, newWidth;
    int okMoved = 0, cancelMoved = 0, gridWidened = 0;
    WhenModal([&](QWidget* view) {
        caption = view->windowTitle();
        CGridWidget* grid = DialogControl<CGridWidget>(view, IDC_MERGE_DARTS_GRID);
        oldWidth = grid->GetGrid()->GetCellText(1, 2, 2);
        newWidth = grid->GetGrid()->GetCellText(1, 3, 0);
        auto* ok = DialogControl<QPushButton>(view, 1);
        auto* cancel = DialogControl<QPushButton>(view, 2);
        const int okX = ok->x(), cancelX = cancel->x(), gridWidth = grid->width();
        view->resize(view->width() + 120, view->height());
        QApplication::processEvents();
        okMoved = ok->x() - okX;
        cancelMoved = cancel->x() - cancelX;
        gridWidened = grid->width() - gridWidth;
        cancel->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(caption.toStdString(), LoadResString(IDS_MERGE_DARTS_CAPTION));
    EXPECT_EQ(oldWidth, "14");
    EXPECT_EQ(newWidth, "5");
    EXPECT_EQ(okMoved, 120);
    EXPECT_EQ(cancelMoved, 120);
    EXPECT_EQ(gridWidened, 120);
    SetModelDocument(nullptr);
}

TEST_F(QtToolDialogViews, PieceInformationDialog) {
    std::string root = (std::filesystem::temp_directory_path() / "vl-piece-info-XXXXXX").string();
    ASSERT_NE(::mkdtemp(root.data()), nullptr);
    SetDataRootOverride(root + "/");
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 2; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
    auto* piece = new CGPattern(&style);
    style.AddPattern(piece);
    piece->m_strName = "Back";
    piece->m_nGrainDirection = 3;
    piece->GetFabrics().RemoveAll();
    piece->GetFabrics().AddTail(CGPieceFabric("Wool", [] {
        CArray<int> counts;
        counts.Add(2);
        counts.Add(2);
        return counts;
    }()));
    CMaterialList materials;
    materials.AddTail(CMaterialColor{"Lining", RGB(0, 0, 255)});
    style.SetMaterials(materials);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    // The name dictionary's button reaches the editor the windows lend.
    struct CFakeEditing : CDictionaryEditing {
        bool EditDictionary(const std::string& extension) override {
            const int n = DictExtensionIndex(extension);
            g_DictionaryNames[n] = "coats";
            return WriteDictCategory(extension, "coats", {"Cuff", "Collar"});
        }
    } editing;
    SetDictionaryEditing(&editing);
    const std::string nameCategory = g_DictionaryNames[DictExtensionIndex(".d03")];
    QStringList namesAfterEditing;
    QString typedAfterEditing;
    CPatternInfoDlg dlg(piece);
    QString shownName;
    int lines = 0, linesAfterClick = 0;
    QStringList offered;
    bool fourWay = false, inPlace = false;
    WhenModal([&](QWidget* view) {
        shownName = DialogControl<QComboBox>(view, IDC_PIECE_NAME)->currentText();
        fourWay = DialogControl<QRadioButton>(view, IDC_PIECE_GRAIN_FOUR_WAY)->isChecked();
        CGridWidget* grid = FabricGridWindow(view);
        inPlace = grid->parentWidget() == DialogControl<QWidget>(view, IDC_PIECE_FABRICS);
        lines = static_cast<int>(dlg.FabricLines().size());
        for (int i = 0; i < grid->GetComboList()->count(); ++i) offered << grid->GetComboList()->itemText(i);
        // The last line's name clicked: an empty line follows it.
        ClickCell(grid, 0, 2, 0);
        linesAfterClick = static_cast<int>(dlg.FabricLines().size());
        TypeFabricLine(grid, 1, QStringLiteral("Lining"), QStringLiteral("1"));
        DialogControl<QComboBox>(view, IDC_PIECE_NAME)->setEditText(QStringLiteral("Back yoke"));
        DialogControl<QPushButton>(view, IDC_PIECE_NAME_DICT)->click();
        auto* names = DialogControl<QComboBox>(view, IDC_PIECE_NAME);
        for (int i = 0; i < names->count(); ++i) namesAfterEditing << names->itemText(i);
        typedAfterEditing = names->currentText();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    SetDictionaryEditing(nullptr);
    g_DictionaryNames[DictExtensionIndex(".d03")] = nameCategory;
    SetModelDocument(nullptr);
    SetDataRootOverride("");
    std::filesystem::remove_all(root);
    EXPECT_EQ(namesAfterEditing, (QStringList{QStringLiteral("Collar"), QStringLiteral("Cuff")}));
    EXPECT_EQ(typedAfterEditing, QStringLiteral("Back yoke"));
    EXPECT_EQ(shownName, QStringLiteral("Back"));
    EXPECT_TRUE(fourWay);
    EXPECT_TRUE(inPlace);
    EXPECT_EQ(offered, QStringList{QStringLiteral("Lining")});
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(linesAfterClick, 2);
    EXPECT_EQ(piece->m_strName, "Back yoke");
    EXPECT_EQ(piece->m_nGrainDirection, 3);
    ASSERT_EQ(piece->GetFabrics().GetCount(), 2);
    EXPECT_EQ(piece->GetFabrics().GetTail().m_strName, "Lining");
    EXPECT_EQ(piece->GetPieceCount(1), 3);
    EXPECT_EQ(doc.m_nPushes, 1);
}

// A piece just cut out has no name nor description: the dialog opens on the
// first entries of the sorted name and description lists, and OK gives them
// to the piece.
TEST_F(QtToolDialogViews, PieceInformationOfANewPieceOffersTheFirstEntries) {
    std::string root = (std::filesystem::temp_directory_path() / "vl-piece-info-XXXXXX").string();
    ASSERT_NE(::mkdtemp(root.data()), nullptr);
    SetDataRootOverride(root + "/");
    const std::string names = g_DictionaryNames[DictExtensionIndex(".d03")];
    const std::string descriptions = g_DictionaryNames[DictExtensionIndex(".d05")];
    g_DictionaryNames[DictExtensionIndex(".d03")] = "coats";
    g_DictionaryNames[DictExtensionIndex(".d05")] = "coats";
    ASSERT_TRUE(WriteDictCategory(".d03", "coats", {"Sleeve", "Front", "Back"}));
    ASSERT_TRUE(WriteDictCategory(".d05", "coats", {"Lined", "Fused"}));
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    style.InsertSize(0, "S0", RGB(0, 0, 0), 1, "", 0);
    auto* piece = new CGPattern(&style);
    style.AddPattern(piece);
    piece->m_strName.clear();
    piece->m_strDescription.clear();
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    CPatternInfoDlg dlg(piece);
    QString shownName, shownDescription;
    WhenModal([&](QWidget* view) {
        shownName = DialogControl<QComboBox>(view, IDC_PIECE_NAME)->currentText();
        shownDescription = DialogControl<QComboBox>(view, IDC_PIECE_DESCRIPTION)->currentText();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    SetModelDocument(nullptr);
    g_DictionaryNames[DictExtensionIndex(".d03")] = names;
    g_DictionaryNames[DictExtensionIndex(".d05")] = descriptions;
    SetDataRootOverride("");
    std::filesystem::remove_all(root);
    EXPECT_EQ(shownName, QStringLiteral("Back"));
    EXPECT_EQ(shownDescription, QStringLiteral("Fused"));
    EXPECT_EQ(piece->m_strName, "Back");
    EXPECT_EQ(piece->m_strDescription, "Fused");
}

// What the angle-line dialog hands its tool.
class CAngleOwner : public CAngleLineOwner {
public:
    int IsStartOnLine() const override { return m_bOnLine; }
    int GetReverseAngle() const override { return m_bReverse; }
    void SetReverseAngle(int reverse) override { m_bReverse = reverse; }
    void SetDialogEnd(CPoint end, int extended) override {
        m_ends.push_back(end);
        m_nExtended = extended;
    }
    int m_bOnLine = 0, m_bReverse = 0, m_nExtended = -1;
    std::vector<CPoint> m_ends;
};

// A at (0, 0), B at (1000, 0): the angle and length shown when it opens, the
// end for typed angles (whole turns taken off), on a target line (the
// crossing nearer the click, or an end segment extended) and the reverse
// check, which keeps the end while the angle is counted the other way.
TEST_F(QtToolDialogViews, AngleLineDialogShowsAndGivesTheEnd) {
    struct Case {
        const char* what;
        int onLine;
        CPoint cursor;
        std::vector<CPoint> target;
        const char* typed;  // into the angle box; null: nothing typed
        const char* shownAngle;
        CPoint end;
        int extended;
    } cases[] = {
        {"opening at 90 degrees counter-clockwise", 0, {0, 1000}, {}, "270", "270.00", {0, 1000}, 0},
        {"200 degrees from a start on a line", 1, {-9397, 3420}, {}, "160", "160.00", {-9397, 3419}, 0},
        {"725 is 5 degrees", 0, {1000, 0}, {}, "725", "360.00", {996, -87}, 0},
        {"-725 is -5 degrees", 0, {1000, 0}, {}, "-725", "360.00", {996, 87}, 0},
        {"two crossings, the nearer to the click", 0, {4000, 100},
         {{2000, -1000}, {2000, 1000}, {4000, 1000}, {4000, -1000}}, "360", "358.57", {4000, 0}, 0},
        {"a straight target short of the line, from its first end", 0, {2000, 1500},
         {{2000, 1500}, {2000, 500}}, "360", "323.13", {2000, 0}, 1},
        {"the same target the other way round, from its last end", 0, {2000, 1500},
         {{2000, 500}, {2000, 1500}}, "360", "323.13", {2000, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAngleOwner owner;
        owner.m_bOnLine = c.onLine;
        CAngleLineDlg dlg(&owner);
        dlg.m_ptStart = CPoint(0, 0);
        dlg.m_ptReference = CPoint(1000, 0);
        dlg.m_ptCursor = c.cursor;
        for (CPoint p : c.target) dlg.m_Target.AddTail(p);
        QString shown;
        bool lengthEnabled = true;
        WhenModal([&](QWidget* view) {
            shown = Edit(view, IDC_ANGLE_LINE_ANGLE)->text();
            lengthEnabled = Edit(view, IDC_ANGLE_LINE_LENGTH)->isEnabled();
            Type(Edit(view, IDC_ANGLE_LINE_ANGLE), QString::fromLatin1(c.typed));
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(shown.toStdString(), c.shownAngle);
        EXPECT_EQ(dlg.m_bFlipped, c.onLine);
        EXPECT_EQ(lengthEnabled, c.target.empty());
        ASSERT_FALSE(owner.m_ends.empty());
        EXPECT_EQ(owner.m_ends.back(), c.end);
        EXPECT_EQ(owner.m_nExtended, c.extended);
    }

    CAngleOwner owner;
    CAngleLineDlg dlg(&owner);
    dlg.m_ptReference = CPoint(1000, 0);
    dlg.m_ptCursor = CPoint(1000, 0);
    QString before, after;
    WhenModal([&](QWidget* view) {
        Type(Edit(view, IDC_ANGLE_LINE_ANGLE), QStringLiteral("30"));
        before = Edit(view, IDC_ANGLE_LINE_ANGLE)->text();
        view->findChild<QCheckBox*>(QStringLiteral("c%1").arg(IDC_ANGLE_LINE_REVERSE))->click();
        after = Edit(view, IDC_ANGLE_LINE_ANGLE)->text();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(before.toStdString(), "30");
    EXPECT_EQ(after.toStdString(), "330.00");
    EXPECT_EQ(owner.m_bReverse, 1);
    // The last end typed and the end after the switch are one.
    ASSERT_GE(owner.m_ends.size(), 2u);
    EXPECT_EQ(owner.m_ends[owner.m_ends.size() - 2], owner.m_ends.back());
}

// 733: the two-way radio enables its edit; typing a total there shows the
// half in the one-way edit and hands it to the tool; Cancel returns IDCANCEL.
TEST_F(QtToolDialogViews, ReverseDivisionTypingReachesTheTool) {
    struct CLengths : CReverseDivisionOwner {
        void OnReverseLengthChanged(int length) override { seen.push_back(length); }
        std::vector<int> seen;
    } owner;
    CReverseDivisionDlg dlg(&owner);
    dlg.m_nLength = 1000;
    QString oneWay, shownTwoWay;
    bool oneWayEnabled = true;
    WhenModal([&](QWidget* view) {
        shownTwoWay = Edit(view, IDC_REVERSE_TWO_WAY)->text();
        view->findChild<QRadioButton*>(QStringLiteral("c%1").arg(IDC_REVERSE_TWO_WAY_MODE))->click();
        oneWayEnabled = Edit(view, IDC_REVERSE_ONE_WAY)->isEnabled();
        Type(Edit(view, IDC_REVERSE_TWO_WAY), QStringLiteral("30"));
        oneWay = Edit(view, IDC_REVERSE_ONE_WAY)->text();
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shownTwoWay.toStdString(), "20");
    EXPECT_FALSE(oneWayEnabled);
    EXPECT_EQ(oneWay.toStdString(), "15");
    ASSERT_FALSE(owner.seen.empty());
    EXPECT_EQ(owner.seen.back(), 1500);
}

// 931 in box mode: the box's width and height show; a typed width places the
// tool's second corner on the same side of the first; in axis mode the first
// axis cannot be edited and a typed second axis reaches the tool.
TEST_F(QtToolDialogViews, EllipseTypingReachesTheTool) {
    struct CAxis : CEllipseAxisOwner {
        void SetSecondAxis(int length) override { seen.push_back(length); }
        std::vector<int> seen;
    } axis;
    {
        CEllipseDlg dlg(&m_owner, &axis);
        dlg.m_ptFirst = CPoint(0, 0);
        dlg.m_ptSecond = CPoint(-3000, 2000);
        ExpectWidthTypingPlacesTheCorner(dlg, IDC_ELLIPSE_FIRST, IDC_ELLIPSE_SECOND);
        EXPECT_TRUE(axis.seen.empty());
    }
    CEllipseDlg dlg(&m_owner, &axis);
    dlg.m_bBoxMode = 0;
    dlg.m_ptFirst = CPoint(0, 0);
    dlg.m_ptSecond = CPoint(0, 10000);
    QString first;
    bool firstEnabled = true;
    WhenModal([&](QWidget* view) {
        first = Edit(view, IDC_ELLIPSE_FIRST)->text();
        firstEnabled = Edit(view, IDC_ELLIPSE_FIRST)->isEnabled();
        Type(Edit(view, IDC_ELLIPSE_SECOND), QStringLiteral("40"));
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(first.toStdString(), "100");
    EXPECT_FALSE(firstEnabled);
    ASSERT_FALSE(axis.seen.empty());
    EXPECT_EQ(axis.seen.back(), 4000);
}

// 970 on an angled line: its radio checked and its angle shown as read on the
// screen; another radio disables the angle; OK hands back the kind, the
// distance in model units and, for an angle typed far beyond a turn, the
// angle folded into one half-turn.
TEST_F(QtToolDialogViews, RefLineShowsTheLineAndHandsBackItsValues) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    CGDPRefLine line(&style, 0xFFFFFF, 1);
    line.SetAngleLine(0, 0, 3.14159265359 * 0.75);  // 45 degrees on the screen
    struct Case {
        const char* what;
        int radio;
        QString angle, distance;
        int kind, modelDistance;
        double radians;
        bool angleEnabled;
    } cases[] = {
        {"vertical", IDC_REF_LINE_VERTICAL, QStringLiteral("45"), QStringLiteral("20"), 2, 2000, 0.0, false},
        {"angled, far beyond a turn", IDC_REF_LINE_ANGLED, QStringLiteral("1e300"), QStringLiteral("abc"), 3, 0,
         -1.0, true},
        {"angled, 30", IDC_REF_LINE_ANGLED, QStringLiteral("30"), QStringLiteral("-5"), 3, -500,
         150.0 / 180.0 * 3.14159265359, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRefLineDlg dlg;
        dlg.m_pLine = &line;
        bool angledChecked = false, angleEnabled = false;
        QString shownAngle;
        WhenModal([&](QWidget* view) {
            angledChecked = view->findChild<QRadioButton*>(QStringLiteral("c%1").arg(IDC_REF_LINE_ANGLED))->isChecked();
            shownAngle = Edit(view, IDC_REF_LINE_ANGLE)->text();
            view->findChild<QRadioButton*>(QStringLiteral("c%1").arg(c.radio))->click();
            angleEnabled = Edit(view, IDC_REF_LINE_ANGLE)->isEnabled();
            if (angleEnabled) Type(Edit(view, IDC_REF_LINE_ANGLE), c.angle);
            Type(Edit(view, IDC_REF_LINE_DISTANCE), c.distance);
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(angledChecked);
        EXPECT_EQ(shownAngle.toStdString(), "45");
        EXPECT_EQ(angleEnabled, c.angleEnabled);
        EXPECT_EQ(dlg.m_nKind, c.kind);
        EXPECT_EQ(dlg.m_nDistance, c.modelDistance);
        if (c.radians >= 0.0) {
            EXPECT_NEAR(dlg.m_dAngle, c.radians, 1e-9);
        } else {
            EXPECT_TRUE(std::isfinite(dlg.m_dAngle));
            EXPECT_GT(dlg.m_dAngle, 0.0);
            EXPECT_LE(dlg.m_dAngle, 3.14159265359);
        }
    }
}

namespace {
// Every text as "#" and its id, so that a test sees which text stands where.
struct CIdTexts : CStringSource {
    const std::string* FindString(UINT id) const override {
        auto [it, added] = texts.try_emplace(id, "#" + std::to_string(id));
        return &it->second;
    }
    mutable std::map<UINT, std::string> texts;
};
}  // namespace

// 752 with one size group and with three: a line per size in the groups'
// order, the group's name on its first line, the size's name with its
// colour and its values with two decimals; two columns of values for one
// line, one for two lines; the values of each group's base size on light
// green in the base size's group, light yellow in the others; the names 68
// pixels wide with one group, 52 with several, the values 12 wider, all in
// view; OK closes it.
TEST_F(QtToolDialogViews, ProtractorListsTheSizesByGroup) {
    const QColor white(255, 255, 255), green(202, 251, 200), yellow(249, 244, 185);
    struct Case {
        const char* what;
        std::vector<std::string> groups;  // one group name per size
        int base;
        int twoLines;
        std::vector<std::string> labels;
        std::vector<QColor> backgrounds;  // per line
        std::vector<int> widths;          // the group names', then each column's
        std::vector<UINT> titles;
    } cases[] = {
        {"one group, one line", {"", "", ""}, 1, 0, {"", "", ""}, {white, green, white}, {68, 68, 80, 80},
         {20148, 20247, 20248}},
        {"three groups, two lines", {"A", "B", "B", "C"}, 2, 1, {"A", "B", "", "C"}, {yellow, white, green, yellow},
         {52, 52, 64}, {20148, 20246}},
    };
    CIdTexts texts;
    CStringSourceScope scope(&texts);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
        for (std::size_t i = 0; i < c.groups.size(); ++i)
            style.InsertSize(static_cast<int>(i), "S" + std::to_string(i), RGB(40 * i, 200, 10), 1, c.groups[i], 0);
        style.SetBaseSize(c.base);
        CProtractorDlg dlg;
        dlg.m_bTwoLines = c.twoLines;
        dlg.SetSizes(style);
        for (std::size_t i = 0; i < c.groups.size(); ++i) {
            dlg.m_first.push_back(30.0 + static_cast<double>(i));
            dlg.m_second.push_back(60.0 - static_cast<double>(i));
        }
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> groupLabels;
        std::vector<QColor> swatches, backgrounds;
        bool sameBackgroundAcross = true;
        int columns = 0;
        std::vector<int> widths;
        std::vector<std::string> titles;
        bool wholeInView = false;
        WhenModal([&](QWidget* view) {
            auto* table = view->findChild<QTableWidget*>(QStringLiteral("c%1").arg(IDC_PROTRACTOR_GRID));
            if (table) {
                QApplication::processEvents();
                columns = table->columnCount();
                for (int k = 0; k < columns; ++k) titles.push_back(table->horizontalHeaderItem(k)->text().toStdString());
                widths.push_back(table->verticalHeader()->width());
                for (int k = 0; k < columns; ++k) widths.push_back(table->columnWidth(k));
                wholeInView = table->horizontalHeader()->length() <= table->viewport()->width();
                for (int r = 0; r < table->rowCount(); ++r) {
                    std::vector<std::string> row;
                    for (int k = 0; k < table->columnCount(); ++k) row.push_back(table->item(r, k)->text().toStdString());
                    rows.push_back(row);
                    groupLabels.push_back(table->verticalHeaderItem(r)->text().toStdString());
                    swatches.push_back(table->item(r, 0)->data(Qt::DecorationRole).value<QColor>());
                    backgrounds.push_back(table->item(r, 1)->background().color());
                    for (int k = 1; k < table->columnCount(); ++k)
                        sameBackgroundAcross = sameBackgroundAcross && table->item(r, k)->background().color() == backgrounds.back();
                }
            }
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(columns, c.twoLines ? 2 : 3);
        EXPECT_EQ(widths, c.widths);
        std::vector<std::string> expectedTitles;
        for (UINT id : c.titles) expectedTitles.push_back("#" + std::to_string(id));
        EXPECT_EQ(titles, expectedTitles);
        EXPECT_TRUE(wholeInView);
        ASSERT_EQ(rows.size(), c.groups.size());
        EXPECT_EQ(rows[1][0], "S1");
        EXPECT_EQ(rows[1][1], "31.00");
        if (!c.twoLines) {
            EXPECT_EQ(rows[1][2], "59.00");
        }
        EXPECT_EQ(groupLabels, c.labels);
        for (std::size_t i = 0; i < swatches.size(); ++i) EXPECT_EQ(swatches[i], QColor(int(40 * i), 200, 10)) << i;
        EXPECT_EQ(backgrounds, c.backgrounds);
        EXPECT_TRUE(sameBackgroundAcross);
    }
}

// The arc length dialog: its caption by mode, the grid in its place, and a
// window that grows but never shrinks below its first size.
// An arc on a piece of a style with `sizes` sizes in one group, the style
// the current document's.
struct CArcOnPiece : CArcLengthOwner {
    CArcOnPiece(int arcLength, int sizes) : m_nArcLength(arcLength), m_nSizes(sizes) {
        for (int i = 0; i < sizes; ++i) m_style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
        m_doc.m_pStyle = &m_style;
        SetModelDocument(&m_doc);
    }
    ~CArcOnPiece() override { SetModelDocument(nullptr); }
    int IsArcLengthMode() const override { return m_nArcLength; }
    int IsPerSize() const override { return 1; }
    std::vector<int> GetArcRadii() const override { return std::vector<int>(std::size_t(m_nSizes), 1000); }
    void SetPreviewValue(int) override {}
    int m_nArcLength, m_nSizes;
    CGStyle m_style{"", "test", "", "", "", CGStyle::kCurrentVersion, 100};
    CStyleDocument m_doc;
};

TEST_F(QtToolDialogViews, ArcLengthDialogHostsItsGridAndKeepsItsMinimumSize) {
    CArcOnPiece owner(1, 2);
    CArcLengthDlg dlg(&owner);
    dlg.m_values = {1571, 1571};
    QString title;
    QSize minimum, shrunk;
    bool hosted = false;
    WhenModal([&](QWidget* view) {
        title = view->windowTitle();
        hosted = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_ARC_GRID)) != nullptr;
        minimum = view->minimumSize();
        view->resize(10, 10);
        shrunk = view->size();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(title.toStdString(), LoadResString(IDS_ARC_LENGTH));
    EXPECT_TRUE(hosted);
    EXPECT_FALSE(minimum.isEmpty());
    EXPECT_GE(shrunk.width(), minimum.width());
    EXPECT_GE(shrunk.height(), minimum.height());
    EXPECT_EQ(dlg.m_values, (std::vector<int>{1571, 1571}));
}

// The parallel grading dialog: a range dragged across two line columns
// stays in the column it began in (each picked line keeps its own values),
// and the window grows but never gets smaller than it opened.
TEST_F(QtToolDialogViews, ParallelGradeRangesStayInOneColumnAndTheWindowKeepsItsFirstSize) {
    const CSizedDocument sized(3);
    CTwoGradeLines owner;
    CParallelGradeDlg dlg;
    dlg.m_pOwner = &owner;
    std::vector<CGridCellAddr> selected;
    QSize first, shrunk;
    bool hosted = false;
    WhenModal([&](QWidget* view) {
        QApplication::processEvents();
        first = view->size();
        CGridWidget* widget = nullptr;
        for (QWidget* child : view->findChildren<QWidget*>())
            if (auto* grid = dynamic_cast<CGridWidget*>(child); grid && grid->GetGrid()) widget = grid;
        hosted = widget != nullptr;
        if (widget) {
            CGridWnd* grid = widget->GetGrid();
            auto centre = [grid](int row, int col, int line) {
                const CRect r = grid->GetRow(row)->GetCell(col + 1, line + 1)->GetRect();
                return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            };
            // From the second size of line L1 to the third size of line L2.
            QTest::mousePress(widget, Qt::LeftButton, {}, centre(1, 2, 1));
            QTest::mouseMove(widget, centre(1, 3, 2));
            QTest::mouseRelease(widget, Qt::LeftButton, {}, centre(1, 3, 2));
            grid->GetSelection(&selected);
        }
        view->resize(1, 1);
        QApplication::processEvents();
        shrunk = view->size();
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    dlg.DoModal();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(hosted);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].col, 2);
    EXPECT_EQ(selected[1].col, 2);
    EXPECT_EQ(selected[1].line, 2);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_GE(shrunk.width(), first.width());
    EXPECT_GE(shrunk.height(), first.height());
}

// The arc length dialog's "grade steps" check is its own box: clicked, the
// grid shows each size's step from the base, and "all groups" is a box of
// its own beside it.
TEST_F(QtToolDialogViews, ArcLengthGradeStepsCheckShowsTheSteps) {
    CArcOnPiece owner(0, 3);
    const CGStyle& style = owner.m_style;
    CArcLengthDlg dlg(&owner);
    dlg.m_values = {1500, 1600, 1800};
    int stepsBoxes = -1, groupBoxes = -1;
    std::vector<int> shown;
    WhenModal([&](QWidget* view) {
        stepsBoxes = int(view->findChildren<QCheckBox*>(QStringLiteral("c%1").arg(IDC_ARC_GRADE_STEPS)).size());
        groupBoxes = int(view->findChildren<QCheckBox*>(QStringLiteral("c%1").arg(IDC_ARC_ALL_GROUPS)).size());
        auto* steps = view->findChild<QCheckBox*>(QStringLiteral("c%1").arg(IDC_ARC_GRADE_STEPS));
        if (steps) QTest::mouseClick(steps, Qt::LeftButton, Qt::NoModifier, QPoint(6, steps->height() / 2));
        const CGridWnd* grid = DialogControl<CGridWidget>(view, IDC_ARC_GRID)->GetGrid();
        for (int line = 0; line < 3; ++line) shown.push_back(TextToLengthCurrent(grid->GetCellText(1, 2, line)));
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(stepsBoxes, 1);
    EXPECT_EQ(groupBoxes, 1);
    // The steps in the style's own grading order, the base line at zero.
    std::vector<int> steps;
    GradeValuesToSteps({1500, 1600, 1800}, &steps, &style);
    steps[static_cast<std::size_t>(style.GetBaseSizeIndex())] = 0;
    EXPECT_NE(steps, (std::vector<int>{1500, 1600, 1800}));
    EXPECT_EQ(shown, steps);
}

// "各码相等" with "所有组" ticked (as the dialog opens), clicked on a size of
// the second group: on values only that group takes the size's value, the
// first keeps its own; on grade steps (its box clicked first) every group's
// steps inside it become 0, the group bases keeping theirs.
TEST_F(QtToolDialogViews, ArcLengthEqualSizesWithAllGroupsEqualsOnlyTheClickedGroupsValues) {
    const struct {
        const char* what;
        bool steps;
        std::vector<int> expected;
    } cases[] = {
        {"values", false, {1000, 1500, 2600, 2600}},
        {"grade steps", true, {1500, 1500, 2000, 2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CArcOnPiece owner(0, 0);
        owner.m_nSizes = 4;
        const char* names[] = {"S", "M", "L", "XL"};
        const char* groups[] = {"A", "A", "B", "B"};
        const int bases[] = {0, 1, 1, 0};
        for (int i = 0; i < 4; ++i) owner.m_style.InsertSize(i, names[i], RGB(0, 0, 0), 1, groups[i], bases[i]);
        owner.m_style.SetBaseSize(1);
        CArcLengthDlg dlg(&owner);
        dlg.m_values = {1000, 1500, 2000, 2600};
        bool allGroupsTicked = false;
        WhenModal([&](QWidget* view) {
            auto* allGroups = view->findChild<QCheckBox*>(QStringLiteral("c%1").arg(IDC_ARC_ALL_GROUPS));
            allGroupsTicked = allGroups && allGroups->isVisible() && allGroups->isChecked();
            if (c.steps) {
                auto* steps = view->findChild<QCheckBox*>(QStringLiteral("c%1").arg(IDC_ARC_GRADE_STEPS));
                if (steps) QTest::mouseClick(steps, Qt::LeftButton, Qt::NoModifier, QPoint(6, steps->height() / 2));
            }
            auto* widget = DialogControl<CGridWidget>(view, IDC_ARC_GRID);
            const CRect r = widget->GetGrid()->GetRow(2)->GetCell(3, 2)->GetRect();  // group B, XL
            const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
            view->findChild<QPushButton*>(QStringLiteral("c%1").arg(IDC_ARC_EQUAL_SIZES))->click();
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(allGroupsTicked);
        EXPECT_EQ(dlg.m_values, c.expected);
    }
}

// Where the placement puts a frame: centred on the cursor, its corner at
// the cursor, or centred over the view no lower than 100 pixels below its
// top; always whole within the view where it fits.
TEST(DialogPlacement, FramesGoWhereTheirDialogsOpen) {
    using P = dialogviews::CDialogPlacement;
    const QRect view(100, 50, 1400, 1100);
    const struct {
        P::EAt at;
        QSize frame;
        QPoint cursor, expected;
    } cases[] = {
        {P::CentredOnCursor, {300, 200}, {700, 500}, {550, 400}},
        {P::CentredOnCursor, {300, 200}, {120, 60}, {100, 50}},       // kept inside at the top left
        {P::CentredOnCursor, {300, 200}, {1490, 1140}, {1200, 950}},  // and at the bottom right
        {P::CornerAtCursor, {300, 200}, {700, 500}, {700, 500}},
        {P::CornerAtCursor, {300, 200}, {1400, 1100}, {1200, 950}},
        {P::CentredOverView, {300, 200}, {0, 0}, {650, 150}},     // the centre is lower: 100 below the top
        {P::CentredOverView, {300, 1000}, {0, 0}, {650, 100}},    // a tall one stays centred
    };
    for (const auto& c : cases) EXPECT_EQ(dialogviews::DialogPlace(c.at, c.frame, c.cursor, view), c.expected);
}

// The dialogs open where they are placed, through their own runs: the pleat
// dialog with its corner at the cursor, the hole rows centred over the view
// no lower than 100 pixels below its top; the per-size values, the distance
// and the tapered dart dialogs centred on the cursor and large enough for
// all their columns. The per-size values keep that size (no sizing frame,
// no colour chooser behind a size's colour); the tapered dart may grow but
// never shrinks below the size it had before it grew to its grid.
TEST_F(QtToolDialogViews, DialogsOpenWhereTheyArePlacedAndShowTheirWholeGrids) {
    const CRect bounds(100, 50, 1500, 1150);
    const QRect view(100, 50, 1400, 1100);
    SetCursorDialogBounds([bounds] { return bounds; });
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 2; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    QCursor::setPos(700, 500);
    const QPoint cursor = QCursor::pos();
    using P = dialogviews::CDialogPlacement;
    struct CShown {
        QRect frame;
        int gridWidth = 0, gridContent = 0, gridHeight = 0, gridContentBottom = 0;
        QSize least, most, hint, shrunk;
        int colourPick = -1;
        QString evenGrade;  // the per-size values' even-grade button
    };
    const auto run = [](CDialog& dlg) {
        CShown shown;
        WhenModal([&shown](QWidget* view) {
            QApplication::processEvents();
            shown.frame = view->frameGeometry();
            for (QWidget* child : view->findChildren<QWidget*>())
                if (auto* grid = dynamic_cast<CGridWidget*>(child); grid && grid->GetGrid()) {
                    shown.gridWidth = grid->width();
                    shown.gridContent = grid->GetGrid()->GetContentRight();
                    shown.gridHeight = grid->height();
                    shown.gridContentBottom = grid->GetGrid()->GetContentBottom();
                    shown.colourPick = grid->GetGrid()->GetColorPick();
                }
            if (auto* even = view->findChild<QPushButton*>(DialogControlName(IDC_PSV_EVEN_GRADE)))
                shown.evenGrade = even->text();
            shown.least = view->minimumSize();
            shown.most = view->maximumSize();
            shown.hint = view->sizeHint();
            view->resize(1, 1);
            QApplication::processEvents();
            shown.shrunk = view->size();
            view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
        });
        dlg.DoModal();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown;
    };
    CPleatDlg pleat;
    pleat.m_bNewPleat = 1;
    EXPECT_EQ(run(pleat).frame.topLeft(), DialogPlace(P::CornerAtCursor, QSize(), cursor, view));
    for (UINT id : {IDD_DRILL_LINE, IDD_BUTTONHOLE_POINT}) {
        SCOPED_TRACE(id);
        std::unique_ptr<CDialog> holes;
        if (id == IDD_DRILL_LINE) holes = std::make_unique<CHoleLineDlg>(id);
        else holes = std::make_unique<CHolePointDlg>(id);
        const CShown shown = run(*holes);
        EXPECT_EQ(shown.frame.topLeft(), DialogPlace(P::CentredOverView, shown.frame.size(), cursor, view));
        EXPECT_LE(shown.frame.top(), view.top() + 100);
    }
    {
        SCOPED_TRACE("per-size values");
        // Its even grade is spaced, unlike the notch position dialog's.
        const CStringTable texts{{IDS_PSV_EVEN_GRADE, "均 码"}, {IDS_NPOS_EVEN_GRADE, "均码"}};
        const CStringSourceScope scope(&texts);
        CPerSizeValuesDlg values;
        values.m_Titles = {"start X", "start Y", "step X", "step Y", "count", "spacing", "group spacing"};
        values.m_Inputs.assign(values.m_Titles.size(), std::vector<int>{1000, 1200});
        const CShown shown = run(values);
        EXPECT_EQ(shown.frame.topLeft(), DialogPlace(P::CentredOnCursor, shown.frame.size(), cursor, view));
        EXPECT_GT(shown.gridContent, 260);
        EXPECT_GE(shown.gridWidth, shown.gridContent);
        EXPECT_EQ(shown.least, shown.most) << "no sizing frame";
        EXPECT_EQ(shown.shrunk, shown.least);
        EXPECT_EQ(shown.colourPick, 0);
        EXPECT_EQ(shown.evenGrade.toStdString(), "均 码");
    }
    {
        SCOPED_TRACE("distance");
        CDistanceDlg distance;
        distance.m_Values = {1000, 1500};
        const CShown shown = run(distance);
        EXPECT_EQ(shown.frame.topLeft(), DialogPlace(P::CentredOnCursor, shown.frame.size(), cursor, view));
        EXPECT_GE(shown.gridWidth, shown.gridContent);
        EXPECT_GE(shown.gridHeight, shown.gridContentBottom);
    }
    {
        SCOPED_TRACE("tapered dart");
        std::vector<int> w1{1000, 1000}, w2{500, 600}, d1{4000, 4000}, d2{9000, 9000};
        CTaperedDartDlg dart;
        dart.SetDimensionArrays(&w1, &w2, &d1, &d2);
        const CShown shown = run(dart);
        EXPECT_EQ(shown.frame.topLeft(), DialogPlace(P::CentredOnCursor, shown.frame.size(), cursor, view));
        EXPECT_GE(shown.gridWidth, shown.gridContent + 25);
        EXPECT_GE(shown.gridHeight, shown.gridContentBottom + 25);
        EXPECT_EQ(shown.shrunk, shown.least);
        EXPECT_GE(shown.least.width(), shown.hint.width()) << "not below the size it opened at";
        EXPECT_GE(shown.least.height(), shown.hint.height());
    }
    SetModelDocument(nullptr);
    SetCursorDialogBounds(nullptr);
}

// The sleeve notch dialog's window: its caption, the grid in its place with
// nine columns and each size's colour beside its name, "all groups" hidden for one group, the other-end box handed
// to the tool with a repaint; dragged larger the grid grows with it, dragged
// smaller than at first it keeps its first size.
TEST_F(QtToolDialogViews, SleeveNotchDialogHostsItsGridAndGrowsIt) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 150, 0), RGB(0, 0, 220)};
    for (int i = 0; i < 3; ++i) style.InsertSize(i, "S" + std::to_string(i), colours[i], 1, "", 0);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    CSleeveNotchDlg dlg;
    dlg.ArmholeTotals() = {40000, 41000, 42000};
    dlg.CapTotals() = {42000, 43000, 44000};
    int changes = 0;
    dlg.m_fnChanged = [&] { ++changes; };
    QString title;
    QSize first, shrunk, gridFirst, gridGrown;
    bool allGroupsHidden = false;
    int columns = 0, afterOtherEnd = 0;
    std::vector<QColor> swatches;
    WhenModal([&](QWidget* view) {
        title = view->windowTitle();
        auto* grid = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_EQN_GRID));
        ASSERT_NE(grid, nullptr);
        columns = dlg.GetGrid()->GetColumnCount();
        // Each size's line shows the size's colour beside its name.
        QApplication::processEvents();
        const QImage image = grid->grab().toImage();
        for (int line = 0; line < 3; ++line) {
            const CRect swatch = dlg.GetGrid()->GetRow(1)->GetCell(2, line + 1)->GetSwatchRect();
            swatches.push_back(swatch.IsRectEmpty() ? QColor()
                                                    : image.pixelColor(swatch.CenterPoint().x, swatch.CenterPoint().y));
        }
        allGroupsHidden = view->findChild<QCheckBox*>(QStringLiteral("c%1").arg(IDC_SLN_ALL_GROUPS))->isHidden();
        QApplication::processEvents();
        first = view->size();
        gridFirst = grid->size();
        view->resize(first.width() + 200, first.height() + 100);
        QApplication::processEvents();
        gridGrown = grid->size();
        view->resize(10, 10);
        shrunk = view->size();
        changes = 0;
        view->findChild<QCheckBox*>(QStringLiteral("c%1").arg(IDC_SLN_OTHER_END))->click();
        afterOtherEnd = changes;
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(title.toStdString(), LoadResString(IDS_SLN_CAPTION));
    EXPECT_EQ(columns, 9);
    ASSERT_EQ(swatches.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(swatches[static_cast<std::size_t>(i)],
                  QColor(GetRValue(colours[i]), GetGValue(colours[i]), GetBValue(colours[i])))
            << "size " << i;
    EXPECT_TRUE(allGroupsHidden);
    EXPECT_GT(gridGrown.width(), gridFirst.width());
    EXPECT_GT(gridGrown.height(), gridFirst.height());
    EXPECT_GE(shrunk.width(), first.width());
    EXPECT_GE(shrunk.height(), first.height());
    EXPECT_EQ(afterOtherEnd, 1);
    EXPECT_EQ(dlg.OtherEnd(), 1);
    SetModelDocument(nullptr);
}

// The pleat lengths dialog: its caption, the grid in its place, and a length
// typed into the grid's model read back by OK.
TEST_F(QtToolDialogViews, PleatLengthsDialogHostsItsGrid) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 2; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    CPleatLengthsDlg dlg;
    dlg.m_lengths = {1000, 2000};
    QString title;
    bool hosted = false;
    WhenModal([&](QWidget* view) {
        title = view->windowTitle();
        hosted = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_PLEAT_LENGTHS_GRID)) != nullptr;
        dlg.GetGrid()->SetCellText(1, 2, 1, "-35");
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(title.toStdString(), LoadResString(IDS_PLEAT_LENGTHS_CAPTION));
    EXPECT_TRUE(hosted);
    EXPECT_EQ(dlg.m_lengths, (std::vector<int>{1000, 3500}));
    SetModelDocument(nullptr);
}

// The pleat dialog's window: the grid of widths hosted beside the choices, a
// click on the box pleat hides the fold-over check, and OK with a width typed
// closes with the width read back.
TEST_F(QtToolDialogViews, PleatDialogHostsItsGridAndFollowsTheType) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 2; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    CPleatDlg dlg;
    dlg.m_bNewPleat = 1;
    bool hosted = false, foldShownForKnife = false, foldShownForBox = true;
    WhenModal([&](QWidget* view) {
        hosted = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_PLEAT_GRID)) != nullptr;
        view->findChild<QRadioButton*>(QStringLiteral("c%1").arg(IDC_PLEAT_KNIFE))->click();
        foldShownForKnife = !view->findChild<QCheckBox*>(QStringLiteral("c%1").arg(IDC_PLEAT_FOLD_OVER))->isHidden();
        view->findChild<QRadioButton*>(QStringLiteral("c%1").arg(IDC_PLEAT_BOX))->click();
        foldShownForBox = !view->findChild<QCheckBox*>(QStringLiteral("c%1").arg(IDC_PLEAT_FOLD_OVER))->isHidden();
        dlg.GetGrid()->SetCellText(1, 2, 1, "12");
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(hosted);
    EXPECT_TRUE(foldShownForKnife);
    EXPECT_FALSE(foldShownForBox);
    EXPECT_EQ(dlg.m_nType, 1);
    EXPECT_EQ(dlg.m_upper, (std::vector<int>{0, 1200}));
    SetModelDocument(nullptr);
}

// The pleat window's grading row below the grid: the grade-step check shows
// steps (the base 0), "sizes equal" gives every size the current cell's value.
TEST_F(QtToolDialogViews, PleatDialogGradesItsGrid) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 2; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
    style.SetBaseSize(0);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    CPleatDlg dlg;
    dlg.m_bNewPleat = 1;
    dlg.m_upper = {1000, 1300};
    std::string baseStep, step, absolute;
    WhenModal([&](QWidget* view) {
        auto* steps = view->findChild<QCheckBox*>(QStringLiteral("c%1").arg(IDC_PLEAT_GRADE_STEPS));
        steps->click();
        baseStep = dlg.GetGrid()->GetCellText(1, 2, 0);
        step = dlg.GetGrid()->GetCellText(1, 2, 1);
        steps->click();
        absolute = dlg.GetGrid()->GetCellText(1, 2, 1);
        dlg.GetGrid()->SetCurrentCell(1, 2, 1);
        view->findChild<QPushButton*>(QStringLiteral("c%1").arg(IDC_PLEAT_EQUAL_SIZES))->click();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(baseStep, "0");
    EXPECT_EQ(step, LengthToTextCurrent(300));
    EXPECT_EQ(absolute, LengthToTextCurrent(1300));
    EXPECT_EQ(dlg.m_upper, (std::vector<int>{1300, 1300}));
    SetModelDocument(nullptr);
}

// The V-dart window: the grid comes into its place, the leg choice is hidden
// without a line, a disabled raise cannot be checked, a typed width reaches
// the caller's array, and the window grows but never below its first size.
TEST_F(QtToolDialogViews, VDartDialogHostsItsGridAndOnlyGrows) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 2; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
    style.SetBaseSize(0);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    std::vector<int> widths{0, 0}, depths{8000, 9000};
    CVDartDlg dlg;
    dlg.Setup(&widths, &depths, 1, 0, 0, 1, nullptr, 1, 1);
    dlg.m_bRaiseDisabled = 1;
    int previews = 0;
    dlg.m_fnPreview = [&previews] { ++previews; };
    bool hosted = false, legsHidden = false, raiseEnabled = true, raiseChecked = true;
    QSize first, smallest, grown;
    WhenModal([&](QWidget* view) {
        hosted = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_VDART_GRID)) != nullptr;
        legsHidden = view->findChild<QWidget*>(QStringLiteral("c%1").arg(IDC_VDART_LEG_GROUP))->isHidden();
        auto* raise = view->findChild<QCheckBox*>(QStringLiteral("c%1").arg(IDC_VDART_RAISE));
        raiseEnabled = raise->isEnabled();
        raiseChecked = raise->isChecked();
        first = view->size();
        view->resize(first / 2);
        smallest = view->size();
        view->resize(first + QSize(200, 100));
        grown = view->size();
        dlg.GetGrid()->SetCellText(1, 2, 1, "20");
        dlg.GetGrid()->SetCurrentCell(1, 2, 1);
        dlg.OnGridTextChanged(dlg.GetGrid());
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(hosted);
    EXPECT_TRUE(legsHidden);
    EXPECT_FALSE(raiseEnabled);
    EXPECT_FALSE(raiseChecked);
    EXPECT_EQ(smallest, first);
    EXPECT_EQ(grown, first + QSize(200, 100));
    EXPECT_EQ(widths, (std::vector<int>{0, 2000}));
    EXPECT_GT(previews, 0);
    SetModelDocument(nullptr);
}

// The rotate-dart window: caption, the grid hosted with the tool's widths,
// the radios from the settings; a width typed reaches the tool, whose depths
// show; a radio clicked is what OK takes; it only grows.
TEST_F(QtToolDialogViews, RotateDartDialogHostsItsGridAndHandsWidthsOn) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 2; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
    style.SetBaseSize(0);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    struct CTool : CRotateDartOwner {
        void ApplyDartWidths(std::vector<int>& widths, std::vector<int>& depths) override {
            ++applied;
            for (std::size_t k = 0; k < widths.size(); ++k) depths[k] = 2 * widths[k];
        }
        void PropagateBaseWidth(int, std::vector<int>&) override { ++spread; }
        int applied = 0, spread = 0;
    } tool;
    const int handling = g_MatchNotchValue1;
    g_MatchNotchValue1 = 1;
    CRotateDartDlg dlg(&tool);
    dlg.m_W = {1000, 1200};
    dlg.m_D = {5000, 6000};
    QString caption;
    std::string width, depth;
    bool noneChecked = false;
    QSize first, smallest;
    WhenModal([&](QWidget* view) {
        caption = view->windowTitle();
        CGridWidget* grid = DialogControl<CGridWidget>(view, IDC_ROTATE_DART_GRID);
        width = grid->GetGrid()->GetCellText(1, 2, 1);
        noneChecked = DialogControl<QRadioButton>(view, IDC_VDART_HANDLE_NONE)->isChecked();
        first = view->size();
        view->resize(first / 2);
        smallest = view->size();
        dlg.GetGrid()->SetCellText(1, 2, 1, "30");
        dlg.GetGrid()->SetCurrentCell(1, 2, 1);
        dlg.OnGridTextChanged(dlg.GetGrid());
        depth = grid->GetGrid()->GetCellText(1, 3, 1);
        DialogControl<QRadioButton>(view, IDC_VDART_HANDLE_CUT)->click();
        DialogControl<QPushButton>(view, 1)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    g_MatchNotchValue1 = handling;
    EXPECT_EQ(caption.toStdString(), LoadResString(IDS_ROTATE_DART_CAPTION));
    EXPECT_EQ(width, "12");
    EXPECT_TRUE(noneChecked);
    EXPECT_EQ(smallest, first);
    EXPECT_EQ(tool.applied, 1);
    EXPECT_EQ(tool.spread, 0) << "not the base size";
    EXPECT_EQ(depth, "60");
    EXPECT_EQ(dlg.m_nHandling, 2);
    SetModelDocument(nullptr);
}

// The slash lines window: the check enables the count and the lengths.
TEST_F(QtToolDialogViews, SlashAttrDialogFollowsItsCheck) {
    CSlashAttrDlg dlg;
    dlg.m_bUse = 0;
    bool enabledBefore = true, enabledAfter = false;
    WhenModal([&](QWidget* view) {
        enabledBefore = view->findChild<QLineEdit*>(QStringLiteral("c%1").arg(IDC_SLASH_COUNT))->isEnabled();
        view->findChild<QCheckBox*>(QStringLiteral("c%1").arg(IDC_SLASH_USE))->click();
        enabledAfter = view->findChild<QLineEdit*>(QStringLiteral("c%1").arg(IDC_SLASH_COUNT))->isEnabled();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(enabledBefore);
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(dlg.m_bUse, 1);
}

// The line adjust tool behind the dialog's views: the run's piece (none: a
// drafting line), what the run measures in each size, and what OK hands over.
struct CViewAdjustOwner : CLineAdjustOwner {
    CGPattern* GetPiece() const override { return m_pPiece; }
    int GetAdjustDirection() const override { return 0; }
    void SetAdjustDirection(int) override {}
    int GetAdjustKind() const override { return 0; }
    void SetAdjustKind(int) override {}
    int MeasureRunLength(int size) override { return m_fnLength(size); }
    void ApplyAdjust(const std::vector<int>&, const std::vector<int>& target, const std::vector<int>& change) override {
        m_target = target;
        m_change = change;
    }
    CGPattern* m_pPiece = nullptr;
    std::function<int(int)> m_fnLength = [](int) { return 123456; };
    std::vector<int> m_target, m_change;
};

// A piece of a style of `sizes` sizes in one group, the style the current
// document's, and the line adjust tool on it measuring `length` a size.
struct CAdjustOnPiece {
    CAdjustOnPiece(int sizes, int base, std::function<int(int)> length) {
        for (int i = 0; i < sizes; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 200, 0), 1, "", 0);
        style.SetBaseSize(base);
        auto* piece = new CGPattern(&style);
        style.AddPattern(piece);
        owner.m_pPiece = piece;
        owner.m_fnLength = std::move(length);
        doc.m_pStyle = &style;
        SetModelDocument(&doc);
    }
    ~CAdjustOnPiece() { SetModelDocument(nullptr); }
    CGStyle style{"", "test", "", "", "", CGStyle::kCurrentVersion, 100};
    CViewAdjustOwner owner;
    CStyleDocument doc;
};

// The line adjust dialog's grid shows every column without scrolling, in
// each of the three modes, at the window's first size.
TEST_F(QtToolDialogViews, LineAdjustGridShowsEveryColumn) {
    CViewAdjustOwner owner;
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 3; ++i) style.InsertSize(i, "Size " + std::to_string(i), RGB(0, 200, 0), 1, "", 0);
    style.SetBaseSize(1);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    CLineAdjustDlg dlg(&owner);
    std::vector<int> hidden;
    std::vector<bool> narrow;
    WhenModal([&](QWidget* view) {
        for (int mode = 0; mode < 3; ++mode) {
            view->findChild<QRadioButton*>(QStringLiteral("c%1").arg(IDC_ADJUST_MODE_LENGTH + mode))->click();
            QApplication::processEvents();
            auto* grid = DialogControl<CGridWidget>(view, IDC_ADJUST_GRID);
            hidden.push_back(grid->GetHorizontalBar()->isVisible() ? grid->GetHorizontalBar()->maximum() + 1 : 0);
            narrow.push_back(grid->width() < grid->GetGrid()->GetColumnsWidth());
        }
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(hidden, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(narrow, (std::vector<bool>{false, false, false})) << "a column cut off at the grid's edge";
    SetModelDocument(nullptr);
}

// A range typed over the line adjust dialog's per-size grid, as a user types
// into a selection: over the lengths each size's target becomes the typed
// length and its change the target minus what the size measures; with grade
// steps shown, steps typed over two sizes rebuild their lengths from the base
// size's. OK hands the targets and changes to the tool.
TEST_F(QtToolDialogViews, LineAdjustRangeInputSetsEverySize) {
    // 100 mm and 2 mm more a size.
    CAdjustOnPiece onPiece(5, 2, [](int size) { return 10000 + 200 * size; });
    CViewAdjustOwner& owner = onPiece.owner;
    CLineAdjustDlg dlg(&owner);
    std::vector<std::string> lengths, changes, rebuilt, steps;
    WhenModal([&](QWidget* view) {
        CGridWidget* widget = DialogControl<CGridWidget>(view, IDC_ADJUST_GRID);
        CGridWnd* grid = widget->GetGrid();
        const auto type = [&](const QString& text) {
            widget->setFocus();
            for (QChar c : text) {
                QKeyEvent key(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown,
                              Qt::NoModifier, QString(c));
                QApplication::sendEvent(widget, &key);
            }
            QApplication::processEvents();
        };
        const auto column = [&](int col) {
            std::vector<std::string> out;
            for (int line = 0; line < 5; ++line) out.push_back(grid->GetCellText(1, col, line));
            return out;
        };
        // The five lengths, as a drag down their column selects them.
        ASSERT_EQ(grid->SetSelection({{1, 2, 0}, {1, 2, 4}}), 1);
        type(QStringLiteral("120"));
        lengths = column(2);
        changes = column(3);
        DialogControl<QCheckBox>(view, IDC_ADJUST_GRADE_STEPS)->click();
        QApplication::processEvents();
        ASSERT_EQ(grid->SetSelection({{1, 3, 3}, {1, 3, 4}}), 1);
        type(QStringLiteral("5"));
        rebuilt = column(2);
        steps = column(3);
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(lengths, (std::vector<std::string>{"120", "120", "120", "120", "120"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"20", "18", "16", "14", "12"}));
    EXPECT_EQ(rebuilt, (std::vector<std::string>{"120", "120", "120", "125", "130"}));
    EXPECT_EQ(steps, (std::vector<std::string>{"0", "0", "0", "5", "5"}));
    EXPECT_EQ(owner.m_target, (std::vector<int>{12000, 12000, 12000, 12500, 13000}));
    EXPECT_EQ(owner.m_change, (std::vector<int>{2000, 1800, 1600, 1900, 2200}));
}

// The calculator over a cell being edited in the line adjust dialog's grid:
// it opens on the cell's length, its result lands in that cell as if typed
// (the change beside it follows) and the cell's editor shows it again.
// Cancelled, the cell keeps its text.
TEST_F(QtToolDialogViews, CalculatorWritesItsLengthIntoTheEditedGridCell) {
    CAdjustOnPiece onPiece(3, 1, [](int) { return 10000; });
    CViewAdjustOwner& owner = onPiece.owner;
    CLineAdjustDlg dlg(&owner);
    QString opened, cell, change, editor, kept;
    WhenModal([&](QWidget* view) {
        CGridWidget* widget = DialogControl<CGridWidget>(view, IDC_ADJUST_GRID);
        CGridWnd* grid = widget->GetGrid();
        ASSERT_EQ(grid->SetCurrentCell(1, 2, 0), 1);
        widget->SyncWithModel();
        QApplication::processEvents();
        ASSERT_TRUE(widget->GetEdit()->isVisible());
        widget->GetEdit()->setFocus();
        QApplication::processEvents();
        auto* calculate = DialogControl<QPushButton>(view, 24521);
        WhenModal([&](QWidget* calculator) {
            QLineEdit* expression = Edit(calculator, IDC_CALC_EXPRESSION);
            opened = expression->text();
            Type(expression, QStringLiteral("12*10"));
            DialogControl<QPushButton>(calculator, IDOK)->click();
        });
        calculate->click();
        QApplication::processEvents();
        cell = QString::fromStdString(grid->GetCellText(1, 2, 0));
        change = QString::fromStdString(grid->GetCellText(1, 3, 0));
        editor = widget->GetEdit()->isVisible() ? widget->GetEdit()->text() : QString();
        WhenModal([&](QWidget* calculator) {
            Type(Edit(calculator, IDC_CALC_EXPRESSION), QStringLiteral("7"));
            qobject_cast<QDialog*>(calculator)->reject();  // Esc
        });
        calculate->click();
        QApplication::processEvents();
        kept = QString::fromStdString(grid->GetCellText(1, 2, 0));
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(opened.toStdString(), LengthToTextCurrent(10000));
    EXPECT_EQ(cell.toStdString(), LengthToTextCurrent(12000));
    EXPECT_EQ(change.toStdString(), LengthToTextCurrent(2000));
    EXPECT_EQ(editor.toStdString(), LengthToTextCurrent(12000));
    EXPECT_EQ(kept.toStdString(), LengthToTextCurrent(12000));
    ASSERT_FALSE(owner.m_target.empty());
    EXPECT_EQ(owner.m_target[0], 12000);
}

// A dialog that asks to close after the calculator: the calculator's OK on a
// grid cell's editor puts the length into the cell and the dialog's own OK
// runs, handing the new length to the tool.
TEST_F(QtToolDialogViews, CalculatorOnAGridCellClosesADialogThatAsksForIt) {
    CAdjustOnPiece onPiece(3, 1, [](int) { return 10000; });
    CViewAdjustOwner& owner = onPiece.owner;
    CLineAdjustDlg dlg(&owner);
    dlg.m_bCloseAfterCalc = 1;
    bool stayed = true;
    WhenModal([&](QWidget* view) {
        CGridWidget* widget = DialogControl<CGridWidget>(view, IDC_ADJUST_GRID);
        ASSERT_EQ(widget->GetGrid()->SetCurrentCell(1, 2, 0), 1);
        widget->SyncWithModel();
        QApplication::processEvents();
        widget->GetEdit()->setFocus();
        QApplication::processEvents();
        WhenModal([&](QWidget* calculator) {
            Type(Edit(calculator, IDC_CALC_EXPRESSION), QStringLiteral("12*10"));
            DialogControl<QPushButton>(calculator, IDOK)->click();
        });
        DialogControl<QPushButton>(view, 24521)->click();
        QApplication::processEvents();
        stayed = view->isVisible();
        if (stayed) view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(stayed);
    ASSERT_FALSE(owner.m_target.empty());
    EXPECT_EQ(owner.m_target[0], 12000);
}

// The arc corner cut dialog's view: the radius edit opens at 0 and every
// typed radius reaches the tool's preview; the kept corner is its check box.
TEST_F(QtToolDialogViews, ArcCutRadiusReachesThePreview) {
    struct COwner : CArcCutOwner {
        void PreviewRadius(int radius) override { m_radii.push_back(radius); }
        std::vector<int> m_radii;
    } owner;
    CArcCutDlg dlg;
    dlg.m_pOwner = &owner;
    QString opened;
    WhenModal([&](QWidget* view) {
        opened = Edit(view, IDC_ARC_CUT_RADIUS)->text();
        Type(Edit(view, IDC_ARC_CUT_RADIUS), QStringLiteral("5"));
        DialogControl<QCheckBox>(view, IDC_ARC_CUT_KEEP_CORNER)->click();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(opened.toStdString(), "0");
    ASSERT_FALSE(owner.m_radii.empty());
    EXPECT_EQ(owner.m_radii.back(), 500);
    EXPECT_EQ(dlg.m_nLength, 500);
    EXPECT_EQ(dlg.m_bKeepCorner, 1);
}

// The dart width repaints the preview on every keystroke; OK with 0 gives 0.
TEST_F(QtToolDialogViews, DartWidthRepaintsThePreviewOnEveryKeystroke) {
    for (const char* typed : {"12", "0"}) {
        SCOPED_TRACE(typed);
        int repaints = 0;
        CDartWidthPreviewDlg dlg([&repaints] { ++repaints; });
        QString opened;
        WhenModal([&](QWidget* view) {
            opened = Edit(view, IDC_LENGTH_VALUE)->text();
            Edit(view, IDC_LENGTH_VALUE)->clear();
            Type(Edit(view, IDC_LENGTH_VALUE), QString::fromLatin1(typed));
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(opened.toStdString(), "0");
        EXPECT_GE(repaints, static_cast<int>(std::string(typed).size()));
        EXPECT_EQ(dlg.m_nLength, std::string(typed) == "12" ? 1200 : 0);
    }
}

}  // namespace

// The piece data window in its Qt view: modeless, placed over the view and
// sized compact or full by "...", showing the list's piece with its sizes in
// the size box and its fabric grid, Apply storing a line typed into the grid
// and moving on, typed keys in the name box opening its list, Close.
TEST_F(QtToolDialogViews, PieceDataWindow) {
    std::string root = (std::filesystem::temp_directory_path() / "vl-piece-data-XXXXXX").string();
    ASSERT_NE(::mkdtemp(root.data()), nullptr);
    SetDataRootOverride(root + "/");
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 2; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 255 * i), 1, "", 0);
    std::vector<CGPattern*> pieces;
    for (const char* name : {"Front", "Back"}) {
        auto* piece = new CGPattern(&style);
        style.AddPattern(piece);
        piece->m_strName = name;
        piece->GetFabrics().RemoveAll();
        pieces.push_back(piece);
    }
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    // The list's current row is the first selected piece.
    struct CHost : CPieceDataHost {
        int m_nUndo = 0;
        CGPattern* GetListedPiece() const override {
            return g_PatternSelection.GetSelected().empty() ? nullptr : g_PatternSelection.GetSelected()[0];
        }
        void PushPieceDataUndo() override { ++m_nUndo; }
        void SetViewFocusOnHover(bool) override {}
        void SyncPieceList() override {}
        void ZoomViewToFit() override {}
        void RedrawAfterPieceData() override {}
        bool GetViewScreenRect(CRect* rect) const override {
            *rect = CRect(100, 80, 1100, 1080);
            return true;
        }
    } host;
    g_PatternSelection.SelectOnly(pieces[0]);
    {
        CPatternDataDlg dlg(&host);
        dlg.Open();
        QDialog* view = CQtDialogRunner::ModelessView(dlg);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isVisible());
        auto* name = DialogControl<QComboBox>(view, IDC_PIECE_NAME);
        EXPECT_EQ(name->currentText(), QStringLiteral("Front"));
        EXPECT_EQ(DialogControl<QComboBox>(view, IDC_PIECE_DATA_SIZE)->count(), 2);
        // Compact, centred across the view and 100 pixels below its top; "..."
        // shows the size data and hides it again.
        const auto bottomBelow = [view](int mark) {
            return DialogControl<QWidget>(view, mark)->mapTo(view, QPoint(0, 0)).y() + 10;
        };
        EXPECT_EQ(view->height(), bottomBelow(IDC_PIECE_DATA_COMPACT_END));
        EXPECT_EQ(view->geometry().top(), 180);
        EXPECT_LE(std::abs(view->geometry().center().x() - 600), 1);
        auto* more = DialogControl<QPushButton>(view, IDC_PIECE_DATA_MORE);
        more->click();
        EXPECT_EQ(view->height(), bottomBelow(IDC_PIECE_DATA_FULL_END));
        EXPECT_GT(bottomBelow(IDC_PIECE_DATA_FULL_END), bottomBelow(IDC_PIECE_DATA_COMPACT_END));
        more->click();
        EXPECT_EQ(view->height(), bottomBelow(IDC_PIECE_DATA_COMPACT_END));
        EXPECT_EQ(view->geometry().top(), 180);
        // A piece without fabrics: only the headers, until the names header is
        // clicked; then a fabric line typed in.
        CGridWidget* grid = FabricGridWindow(view);
        EXPECT_EQ(grid->GetGrid(), static_cast<CGridWnd*>(dlg.GetFabricGrid()));
        EXPECT_TRUE(dlg.FabricLines().empty());
        ClickCell(grid, 0, 1, 0);
        TypeFabricLine(grid, 0, QStringLiteral("Shell"), QStringLiteral("2"));
        // Keys typed into the name box: its list opens while an entry begins with them.
        name->clear();
        name->addItems({QStringLiteral("Front"), QStringLiteral("Back")});
        name->setEditText(QString());
        TypeInto(name->lineEdit(), QStringLiteral("b"));
        EXPECT_EQ(name->currentText(), QStringLiteral("b"));
        EXPECT_TRUE(static_cast<CQtDictComboBox*>(name)->IsListShown());
        TypeInto(name->lineEdit(), QStringLiteral("bz"));
        EXPECT_FALSE(static_cast<CQtDictComboBox*>(name)->IsListShown());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(name->lineEdit(), &enter);
        EXPECT_TRUE(view->isVisible());  // Enter did not press Apply
        EXPECT_EQ(host.m_nUndo, 0);
        name->setEditText(QStringLiteral("Front left"));
        DialogControl<QPushButton>(view, IDC_PIECE_DATA_APPLY)->click();
        EXPECT_EQ(host.m_nUndo, 1);
        EXPECT_EQ(pieces[0]->m_strName, "Front left");
        ASSERT_EQ(pieces[0]->GetFabrics().GetCount(), 1);
        EXPECT_EQ(pieces[0]->GetFabrics().GetHead().m_strName, "Shell");
        EXPECT_EQ(pieces[0]->GetPieceCount(1), 2);
        EXPECT_EQ(dlg.GetPiece(), pieces[1]);
        // The next piece's grid took the place of the applied one's.
        EXPECT_EQ(FabricGridWindow(view)->GetGrid(), static_cast<CGridWnd*>(dlg.GetFabricGrid()));
        EXPECT_TRUE(dlg.FabricLines().empty());
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
        EXPECT_FALSE(dlg.IsCreated());
    }
    QApplication::processEvents();
    g_PatternSelection.Clear();
    SetModelDocument(nullptr);
    SetDataRootOverride("");
    std::filesystem::remove_all(root);
}

// The detail attribute dialogs' views: a plaid-matching number typed in
// unlocks its stripes; the choices made in the view come back after OK.
TEST_F(QtToolDialogViews, DetailAttributeDialogsTakeTheirChoices) {
    // Views of earlier runs go first: a view still waiting for deletion
    // would parent the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CNotchAttrDlg notch;
    bool lockedAtFirst = false, unlocked = false;
    int types = 0;
    WhenModal([&](QWidget* view) {
        types = DialogControl<QComboBox>(view, IDC_NATTR_TYPE)->count();
        lockedAtFirst = !DialogControl<QCheckBox>(view, IDC_NATTR_ALIGN_X)->isEnabled();
        Type(Edit(view, IDC_NATTR_MATCH_NUMBER), QStringLiteral("3"));
        unlocked = DialogControl<QCheckBox>(view, IDC_NATTR_ALIGN_X)->isEnabled();
        DialogControl<QCheckBox>(view, IDC_NATTR_ALIGN_Y)->setChecked(true);
        DialogControl<QComboBox>(view, IDC_NATTR_TYPE)->setCurrentIndex(2);
        DialogControl<QRadioButton>(view, IDC_NATTR_DRAW_ONLY)->setChecked(true);
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(notch.DoModal(), IDOK);
    EXPECT_EQ(types, 5);
    EXPECT_TRUE(lockedAtFirst);
    EXPECT_TRUE(unlocked);
    EXPECT_EQ(notch.m_nType, 3);
    EXPECT_EQ(notch.m_nCutMode, 1);
    EXPECT_EQ(notch.m_nMatchNumber, 3);
    EXPECT_EQ(notch.m_bAlignY, 1);
    // The first view goes before the second opens (it would parent it).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    CDrillHoleAttrDlg drill;
    WhenModal([&](QWidget* view) {
        DialogControl<QRadioButton>(view, IDC_DATTR_M44)->setChecked(true);
        Type(Edit(view, IDC_DATTR_RADIUS), QStringLiteral("2"));
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(drill.DoModal(), IDOK);
    EXPECT_EQ(drill.m_nCommand, 3);
    EXPECT_EQ(drill.m_nRadius, 200);
}

// The matching number with its stripes: a notch whose number is emptied to
// 0 loses its align ticks (boxes cleared and locked, none kept from the
// notch); a drill hole opened with matching switched off keeps the number it
// was given, shown greyed, and hands it back.
TEST_F(QtToolDialogViews, MatchingNumbersAndTheirStripes) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CNotchAttributes was;
    was.matchNumber = 5;
    was.matchX = 1;
    was.matchY = 1;
    CNotchAttrDlg notch;
    notch.m_nMatchNumber = was.matchNumber;
    notch.m_bAlignX = was.matchX;
    notch.m_bAlignY = was.matchY;
    bool stripesAtFirst = false, clearedAndLocked = false;
    WhenModal([&](QWidget* view) {
        auto* x = DialogControl<QCheckBox>(view, IDC_NATTR_ALIGN_X);
        auto* y = DialogControl<QCheckBox>(view, IDC_NATTR_ALIGN_Y);
        stripesAtFirst = x->isEnabled() && y->isEnabled();
        Type(Edit(view, IDC_NATTR_MATCH_NUMBER), QStringLiteral("0"));
        clearedAndLocked = !x->isChecked() && !y->isChecked() && !x->isEnabled() && !y->isEnabled();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(notch.DoModal(), IDOK);
    EXPECT_TRUE(stripesAtFirst);
    EXPECT_TRUE(clearedAndLocked);
    const CNotchAttributes next = notch.Edited(was);
    EXPECT_EQ(next.matchNumber, 0);
    EXPECT_EQ(next.matchX, 0);
    EXPECT_EQ(next.matchY, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    CDrillHoleAttrDlg drill;
    drill.m_nMatchNumber = 4;
    drill.m_bMatchingEnabled = 0;
    QString shown;
    bool locked = false;
    WhenModal([&](QWidget* view) {
        shown = Edit(view, IDC_DATTR_MATCH_NUMBER)->text();
        locked = !Edit(view, IDC_DATTR_MATCH_NUMBER)->isEnabled() &&
                 !DialogControl<QCheckBox>(view, IDC_DATTR_MATCH_X)->isEnabled() &&
                 !DialogControl<QCheckBox>(view, IDC_DATTR_MATCH_Y)->isEnabled();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(drill.DoModal(), IDOK);
    EXPECT_EQ(shown, QStringLiteral("4"));
    EXPECT_TRUE(locked);
    EXPECT_EQ(drill.GetAttributes().m_nMatchNumber, 4);
    EXPECT_EQ(drill.GetAttributes().m_bMatchX, 0);
}

// The notch-type views: 982 opens at the default type with the cut-mode
// radios and the angle edit locked until their checks are ticked, and gives
// back what was chosen (a typed sign on a length dropped); 983 without a
// selection or a piece in the work area can only work on the whole style.
TEST_F(QtToolDialogViews, NotchTypeViewsFollowTheirChecks) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_NotchType = 3;
    g_NotchAngle = 12.5;
    CNotchTypeDlg type;
    int items = 0, current = -1;
    bool radiosLocked = false, radiosFreed = false, angleLocked = false, angleFreed = false;
    QString angleText;
    WhenModal([&](QWidget* view) {
        auto* combo = DialogControl<QComboBox>(view, IDC_NTYPE_TYPE);
        items = combo->count();
        current = combo->currentIndex();
        radiosLocked = !DialogControl<QRadioButton>(view, IDC_NTYPE_DRAW_ONLY)->isEnabled();
        angleLocked = !Edit(view, IDC_NTYPE_ANGLE)->isEnabled();
        angleText = Edit(view, IDC_NTYPE_ANGLE)->text();
        DialogControl<QCheckBox>(view, IDC_NTYPE_CHANGE_CUT)->click();
        radiosFreed = DialogControl<QRadioButton>(view, IDC_NTYPE_DRAW_ONLY)->isEnabled();
        DialogControl<QRadioButton>(view, IDC_NTYPE_DRAW_ONLY)->setChecked(true);
        DialogControl<QCheckBox>(view, IDC_NTYPE_CHANGE_ANGLE)->click();
        angleFreed = Edit(view, IDC_NTYPE_ANGLE)->isEnabled();
        Edit(view, IDC_NTYPE_ANGLE)->clear();
        Type(Edit(view, IDC_NTYPE_ANGLE), QStringLiteral("45"));
        combo->setCurrentIndex(1);
        Edit(view, IDC_NTYPE_DEPTH)->clear();
        Type(Edit(view, IDC_NTYPE_DEPTH), QStringLiteral("-4"));
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(type.DoModal(), IDOK);
    EXPECT_EQ(items, 5);
    EXPECT_EQ(current, 2);
    EXPECT_TRUE(radiosLocked);
    EXPECT_TRUE(radiosFreed);
    EXPECT_TRUE(angleLocked);
    EXPECT_TRUE(angleFreed);
    EXPECT_EQ(angleText.toStdString(), "12.50");
    EXPECT_EQ(type.m_nType, 2);
    EXPECT_EQ(type.m_nDepth, 400);
    EXPECT_EQ(type.m_nCutMode, 1);
    EXPECT_EQ(type.m_bChangeCutMode, 1);
    EXPECT_EQ(type.m_dAngle, 45.0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    CReplaceNotchTypeDlg replace;
    bool selectedOff = false, workAreaOff = false, allChecked = false, newTypeChecked = false;
    WhenModal([&](QWidget* view) {
        selectedOff = !DialogControl<QRadioButton>(view, IDC_NTYPE_SCOPE_SELECTED)->isEnabled();
        workAreaOff = !DialogControl<QRadioButton>(view, IDC_NTYPE_SCOPE_WORK_AREA)->isEnabled();
        allChecked = DialogControl<QRadioButton>(view, IDC_NTYPE_SCOPE_ALL)->isChecked();
        newTypeChecked = DialogControl<QRadioButton>(view, kNewNotchTypeRadios[2])->isChecked();
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(replace.DoModal(), IDCANCEL);
    EXPECT_TRUE(selectedOff);
    EXPECT_TRUE(workAreaOff);
    EXPECT_TRUE(allChecked);
    EXPECT_TRUE(newTypeChecked);
}

// The buttonhole view and the buttonhole placing views: beside each shown
// value field stands the picture of what it measures for the current type,
// with the type box and the angle, and the pictures follow a change of type
// (a round hole has two fields: outer and inner radius). The drill placing
// view shows no shape.
// The drill row window: a start distance typed greys "hide the first hole"
// (and a start of 0 offers it again), the group's size and spacing take
// input only in groups, a click on "hide the last hole" and a
// spacing typed once the row is no longer divided evenly reach the dialog
// at once, so the row on screen follows them.
TEST_F(QtToolDialogViews, HoleRowViewPassesEveryEditOn) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The count's label: "个数", or "组数" while the holes are grouped; the
    // form's own text before it opens is neither.
    struct CCountTexts : CStringSource {
        const std::string* FindString(UINT id) const override {
            return id == IDS_HOLE_COUNT_UNGROUPED ? &count
                   : id == IDS_HOLE_COUNT_GROUPS  ? &groups
                   : id == IDS_HOLE_COUNT         ? &form
                                                  : nullptr;
        }
        std::string count = "count", groups = "groups", form = "form";
    } texts;
    CStringSourceScope scope(&texts);
    QString labelAtFirst, labelGrouped;
    const auto countLabel = [](QWidget* view, QWidget* field) {
        for (QFormLayout* form : view->findChildren<QFormLayout*>())
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(field))) return label->text();
        return QString();
    };
    CHoleLineDlg dlg(IDD_DRILL_LINE);
    dlg.m_Lengths = {10000};
    dlg.m_Values.Fresh(1);
    bool offeredAtTheEnd = false, offeredWithAStart = true, offeredAgain = false;
    bool groupOffAtFirst = false, groupOnWhenGrouped = false;
    QString groupSizeAtFirst;
    int hideLast = 0;
    std::vector<int> spacings;
    WhenModal([&](QWidget* view) {
        const auto check = [&](int id) { return DialogControl<QCheckBox>(view, id); };
        offeredAtTheEnd = check(dlg.m_idHideFirst)->isEnabled();
        Type(Edit(view, dlg.m_idFirst), QStringLiteral("5"));
        offeredWithAStart = check(dlg.m_idHideFirst)->isEnabled();
        Type(Edit(view, dlg.m_idFirst), QStringLiteral("0"));
        offeredAgain = check(dlg.m_idHideFirst)->isEnabled();
        check(IDC_HOLE_HIDE_LAST)->click();
        hideLast = dlg.m_Values.hideLast;
        labelAtFirst = countLabel(view, Edit(view, dlg.m_idCount));
        groupSizeAtFirst = Edit(view, IDC_HOLE_GROUP_COUNT_LINE)->text();
        groupOffAtFirst = !Edit(view, IDC_HOLE_GROUP_COUNT_LINE)->isEnabled() &&
                          !Edit(view, IDC_HOLE_GROUP_SPACING_LINE)->isEnabled();
        check(IDC_HOLE_GROUPED_LINE)->click();
        groupOnWhenGrouped = Edit(view, IDC_HOLE_GROUP_COUNT_LINE)->isEnabled() &&
                             Edit(view, IDC_HOLE_GROUP_SPACING_LINE)->isEnabled();
        labelGrouped = countLabel(view, Edit(view, dlg.m_idCount));
        check(IDC_HOLE_EVENLY)->click();
        Type(Edit(view, IDC_HOLE_SPACING), QStringLiteral("30"));
        spacings = dlg.m_Values.spacings;
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(offeredAtTheEnd);
    EXPECT_FALSE(offeredWithAStart);
    EXPECT_TRUE(offeredAgain);
    EXPECT_EQ(hideLast, 1);
    EXPECT_TRUE(groupOffAtFirst);
    EXPECT_TRUE(groupOnWhenGrouped);
    EXPECT_EQ(labelAtFirst, QStringLiteral("count"));
    EXPECT_EQ(groupSizeAtFirst, QStringLiteral("2")) << "a new row is ready for groups of two";
    EXPECT_EQ(labelGrouped, QStringLiteral("groups"));
    EXPECT_EQ(spacings, std::vector<int>{DialogTextLength("30")});
}

// The group section of a row along a line sits under "...": hidden as a
// fresh row opens, shown and hidden again by the button (the window growing
// and shrinking with it), and shown at once for a row that opens grouped.
TEST_F(QtToolDialogViews, HoleRowGroupSectionOpensUnderItsButton) {
    for (const int grouped : {0, 1}) {
        SCOPED_TRACE(grouped);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CHoleLineDlg dlg(IDD_BUTTONHOLE_LINE);
        dlg.m_Lengths = {10000};
        dlg.m_Values.Fresh(1);
        dlg.m_Values.grouped = grouped;
        dlg.m_Values.perGroup = grouped ? 2 : 1;
        struct Seen {
            bool check = false, count = false, spacing = false;
        } atFirst, afterClick, afterSecond;
        int heightAtFirst = 0, heightShown = 0, heightAfterSecond = 0;
        WhenModal([&](QWidget* view) {
            const auto seen = [&] {
                return Seen{DialogControl<QCheckBox>(view, IDC_HOLE_GROUPED_LINE)->isVisible(),
                            Edit(view, IDC_HOLE_GROUP_COUNT_LINE)->isVisible(),
                            Edit(view, IDC_HOLE_GROUP_SPACING_LINE)->isVisible()};
            };
            auto* more = view->findChild<QPushButton*>(DialogControlName(2921));
            if (!more) {
                ADD_FAILURE() << "no \"...\" button";
                view->close();
                return;
            }
            QApplication::processEvents();
            atFirst = seen();
            heightAtFirst = view->height();
            more->click();
            QApplication::processEvents();
            afterClick = seen();
            heightShown = view->height();
            more->click();
            QApplication::processEvents();
            afterSecond = seen();
            heightAfterSecond = view->height();
            view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        const bool shownFirst = grouped != 0;
        EXPECT_EQ(atFirst.check, shownFirst);
        EXPECT_EQ(atFirst.count, shownFirst);
        EXPECT_EQ(atFirst.spacing, shownFirst);
        EXPECT_EQ(afterClick.check, !shownFirst);
        EXPECT_EQ(afterClick.count, !shownFirst);
        EXPECT_EQ(afterClick.spacing, !shownFirst);
        EXPECT_EQ(afterSecond.check, shownFirst);
        if (shownFirst) EXPECT_LT(heightShown, heightAtFirst);
        else EXPECT_GT(heightShown, heightAtFirst);
        EXPECT_EQ(heightAfterSecond, heightAtFirst);
    }
}

// The forms at a point: a fresh placement shows groups of 2, "..." shows and
// hides the group section, the drill form's offsets take 30 characters at
// most, and offsets edited per size keep their signs (a start 10 mm to the
// left stays on the left). "关联" is offered and ticked once a count of 3
// makes several holes; unticked by the user, it is ticked again when the
// counts come back from "各码不同".
TEST_F(QtToolDialogViews, HolePointFormsGroupInTwosAndKeepOffsetSignsPerSize) {
    for (const UINT id : {IDD_DRILL_POINT, IDD_BUTTONHOLE_POINT}) {
        SCOPED_TRACE(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CSizedDocument sized(2);
        CHolePointDlg dlg(id);
        dlg.m_Values.Fresh(2);
        const bool drill = id == IDD_DRILL_POINT;
        QString groupSize;
        bool sectionAtFirst = true, sectionShown = false, sectionAgain = true;
        int longestStart = 0;
        bool perSizeRan = false, linkOffered = false, untickedByHand = false, tickedAfterGrid = false;
        WhenModal([&](QWidget* view) {
            auto* linked = DialogControl<QCheckBox>(view, IDC_HOLE_LINKED);
            const auto sectionVisible = [&] { return DialogControl<QCheckBox>(view, dlg.m_idGrouped)->isVisible(); };
            groupSize = Edit(view, dlg.m_idPerGroup)->text();
            QApplication::processEvents();
            sectionAtFirst = sectionVisible();
            auto* more = DialogControl<QPushButton>(view, drill ? 2464 : 2921);
            if (more) {
                more->click();
                sectionShown = sectionVisible();
                more->click();
                sectionAgain = sectionVisible();
            }
            Type(Edit(view, IDC_HOLE_START_X), QString(31, u'1'));
            longestStart = int(Edit(view, IDC_HOLE_START_X)->text().size());
            Type(Edit(view, IDC_HOLE_START_X), QStringLiteral("-10"));
            Type(Edit(view, IDC_HOLE_START_Y), QStringLiteral("5"));
            Type(Edit(view, dlg.m_idCount), QStringLiteral("3"));
            linkOffered = linked->isEnabled() && linked->isChecked();
            linked->click();
            untickedByHand = !linked->isChecked();
            Type(Edit(view, IDC_HOLE_OFFSET_X), QStringLiteral("-4"));
            Type(Edit(view, IDC_HOLE_OFFSET_Y), QStringLiteral("-6"));
            WhenModal([&](QWidget* grid) {
                perSizeRan = true;
                grid->findChild<QPushButton*>(QStringLiteral("c1"))->click();
            });
            view->findChild<QPushButton*>(DialogControlName(IDC_HOLE_PER_SIZE_POINT))->click();
            tickedAfterGrid = linked->isEnabled() && linked->isChecked();
            view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(groupSize, QStringLiteral("2"));
        EXPECT_FALSE(sectionAtFirst);
        EXPECT_TRUE(sectionShown);
        EXPECT_FALSE(sectionAgain);
        EXPECT_EQ(longestStart, drill ? 30 : 31);
        EXPECT_TRUE(perSizeRan);
        EXPECT_TRUE(linkOffered);
        EXPECT_TRUE(untickedByHand);
        EXPECT_TRUE(tickedAfterGrid);
        EXPECT_EQ(dlg.m_Values.linked, 1);
        EXPECT_EQ(dlg.m_Values.startX, std::vector<int>(2, DialogTextLength("-10")));
        EXPECT_EQ(dlg.m_Values.startY, std::vector<int>(2, DialogTextLength("5")));
        EXPECT_EQ(dlg.m_Values.offsetX, std::vector<int>(2, DialogTextLength("-4")));
        EXPECT_EQ(dlg.m_Values.offsetY, std::vector<int>(2, DialogTextLength("-6")));
        EXPECT_EQ(dlg.m_Values.counts, std::vector<int>(2, 3));
    }
}

// The four placement forms name their end boxes and group distance after
// what they place: the buttonhole forms say buttonholes ("隐藏首点扣眼",
// "隐藏尾点扣眼", "组间距离" on the form at a point), the drill forms drill
// holes; the count along a line opens as "个数" (its form's "扣眼数" is
// rewritten by the grouping as the form opens). Every text here stands for
// its id.
TEST_F(QtToolDialogViews, HolePlacementFormsNameWhatTheyPlace) {
    CIdTexts texts;
    CStringSourceScope scope(&texts);
    const auto idText = [](UINT id) { return "#" + std::to_string(id); };
    // The label of a form's row: of the field itself, or of the row the
    // field stands in after its picture.
    const auto fieldLabel = [](QWidget* view, QWidget* field) {
        for (QFormLayout* form : view->findChildren<QFormLayout*>())
            for (int r = 0; r < form->rowCount(); ++r) {
                QLayoutItem* item = form->itemAt(r, QFormLayout::FieldRole);
                QLayoutItem* label = form->itemAt(r, QFormLayout::LabelRole);
                if (!item || !label) continue;
                const bool here = item->widget() == field || (item->layout() && item->layout()->indexOf(field) >= 0);
                if (auto* text = qobject_cast<QLabel*>(label->widget()); here && text) return text->text().toStdString();
            }
        return std::string();
    };
    CHoleLineDlg buttonholeLine(IDD_BUTTONHOLE_LINE), drillLine(IDD_DRILL_LINE);
    CHolePointDlg buttonholePoint(IDD_BUTTONHOLE_POINT), drillPoint(IDD_DRILL_POINT);
    const struct {
        const char* name;
        CHoleLineDlg& dlg;
        UINT count, hideFirst, hideLast;
    } lines[] = {{"174", buttonholeLine, IDS_HOLE_COUNT_UNGROUPED, IDS_HOLE_BUTTONHOLE_HIDE_FIRST,
                  IDS_HOLE_BUTTONHOLE_HIDE_LAST},
                 {"122", drillLine, IDS_HOLE_COUNT_UNGROUPED, IDS_HOLE_HIDE_FIRST, IDS_HOLE_HIDE_LAST}};
    for (const auto& c : lines) {
        SCOPED_TRACE(c.name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        c.dlg.m_Lengths = {10000};
        c.dlg.m_Values.Fresh(1);
        std::string count, first, last, groupSpacing;
        WhenModal([&](QWidget* view) {
            count = fieldLabel(view, Edit(view, c.dlg.m_idCount));
            first = DialogControl<QCheckBox>(view, c.dlg.m_idHideFirst)->text().toStdString();
            last = DialogControl<QCheckBox>(view, IDC_HOLE_HIDE_LAST)->text().toStdString();
            groupSpacing = fieldLabel(view, Edit(view, IDC_HOLE_GROUP_SPACING_LINE));
            view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
        });
        EXPECT_EQ(c.dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(count, idText(c.count));
        EXPECT_EQ(first, idText(c.hideFirst));
        EXPECT_EQ(last, idText(c.hideLast));
        EXPECT_EQ(groupSpacing, idText(IDS_HOLE_GROUP_SPACING)) << "both on-line forms say 组内距离";
    }
    const struct {
        const char* name;
        CHolePointDlg& dlg;
        UINT groupSpacing;
    } points[] = {{"173", buttonholePoint, IDS_HOLE_BUTTONHOLE_GROUP_SPACING}, {"116", drillPoint, IDS_HOLE_GROUP_SPACING}};
    for (const auto& c : points) {
        SCOPED_TRACE(c.name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        c.dlg.m_Values.Fresh(1);
        std::string count, groupSpacing;
        WhenModal([&](QWidget* view) {
            // The point forms name the count by the box it stands in.
            if (auto* box = qobject_cast<QGroupBox*>(Edit(view, c.dlg.m_idCount)->parentWidget()))
                count = box->title().toStdString();
            groupSpacing = fieldLabel(view, Edit(view, c.dlg.m_idGroupSpacing));
            view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
        });
        EXPECT_EQ(c.dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(count, idText(IDS_HOLE_COUNT)) << "both point forms say 个数";
        EXPECT_EQ(groupSpacing, idText(c.groupSpacing));
    }
}

// "与线成固定角度" (2593) stands on both buttonhole forms and only its flag
// lets it be used: disabled at a point, enabled on a line when the tool sets
// the flag. The drill forms have no such box.
TEST_F(QtToolDialogViews, ButtonholeFixedAngleBoxFollowsItsFlag) {
    enum class EBox { None, Disabled, Enabled };
    const auto boxOf = [](QWidget* view) {
        auto* box = view->findChild<QCheckBox*>(DialogControlName(IDC_HOLE_FIXED_ANGLE));
        return !box ? EBox::None : box->isEnabled() ? EBox::Enabled : EBox::Disabled;
    };
    const auto cancel = [](QWidget* view) { view->findChild<QPushButton*>(QStringLiteral("c2"))->click(); };
    const struct {
        UINT id;
        int enabled;
        EBox expected;
    } lines[] = {{IDD_BUTTONHOLE_LINE, 1, EBox::Enabled},
                 {IDD_BUTTONHOLE_LINE, 0, EBox::Disabled},
                 {IDD_DRILL_LINE, 0, EBox::None}};
    for (const auto& c : lines) {
        SCOPED_TRACE(testing::Message() << c.id << " flag " << c.enabled);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CHoleLineDlg dlg(c.id);
        dlg.m_Lengths = {10000};
        dlg.m_Values.Fresh(1);
        dlg.m_bFixedAngleEnabled = c.enabled;
        EBox seen = EBox::None;
        WhenModal([&](QWidget* view) {
            seen = boxOf(view);
            cancel(view);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(seen, c.expected);
    }
    for (const auto& [id, expected] : {std::pair{IDD_BUTTONHOLE_POINT, EBox::Disabled}, std::pair{IDD_DRILL_POINT, EBox::None}}) {
        SCOPED_TRACE(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CHolePointDlg dlg(id);
        dlg.m_Values.Fresh(1);
        EBox seen = EBox::Enabled;
        WhenModal([&](QWidget* view) {
            seen = boxOf(view);
            cancel(view);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(QtToolDialogViews, ButtonholeFieldsShowWhatTheyMeasure) {
    CButtonHoleAttrDlg attr;
    CHolePointDlg point(IDD_BUTTONHOLE_POINT);
    CHoleLineDlg line(IDD_BUTTONHOLE_LINE);
    CHolePointDlg drill(IDD_DRILL_POINT);
    const struct {
        const char* name;
        CDialog& dlg;
        CButtonHoleShape* shape;
    } cases[] = {{"172", attr, &attr}, {"173", point, &point}, {"174", line, &line}, {"116", drill, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<UINT> first, round;
        bool redDrawn = false, hasType = false, hasAngle = false;
        WhenModal([&](QWidget* view) {
            const auto ids = [&] {
                std::vector<UINT> shown;
                for (const int id : kButtonHoleValuePictures) {
                    auto* picture = view->findChild<CButtonholeFieldPictureView*>(DialogControlName(id));
                    if (picture && picture->isVisibleTo(view)) shown.push_back(picture->PictureId());
                }
                return shown;
            };
            first = ids();
            hasAngle = view->findChild<QLineEdit*>(DialogControlName(IDC_BHATTR_ANGLE)) != nullptr;
            auto* type = view->findChild<QComboBox*>(DialogControlName(IDC_BHATTR_TYPE));
            hasType = type != nullptr;
            if (type) {
                type->setCurrentIndex(8);
                emit type->activated(8);
                round = ids();
                const QImage image =
                    view->findChild<CButtonholeFieldPictureView*>(DialogControlName(kButtonHoleValuePictures[1]))->grab().toImage();
                for (int y = 0; y < image.height() && !redDrawn; ++y)
                    for (int x = 0; x < image.width() && !redDrawn; ++x) redDrawn = image.pixel(x, y) == qRgb(255, 0, 0);
            }
            view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
        });
        c.dlg.DoModal();
        if (!c.shape) {
            EXPECT_FALSE(hasType);
            EXPECT_FALSE(hasAngle);
            EXPECT_TRUE(first.empty());
            continue;
        }
        EXPECT_TRUE(hasType);
        EXPECT_TRUE(hasAngle);
        ASSERT_EQ(first.size(), 3u) << "a straight buttonhole shows three values";
        for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], kButtonholeFieldPictures[0][i]) << i;
        EXPECT_EQ(round, (std::vector<UINT>{261, 262}));
        EXPECT_EQ(c.shape->m_nType, 8);
        EXPECT_TRUE(redDrawn);
    }
}

// Each buttonhole dialog opens on its first value, the length, its text all
// selected: digits typed at once, each to the control with the focus, replace
// it and reach the buttonhole's shape, and the type picker keeps its type.
TEST_F(QtToolDialogViews, ButtonholeDialogsOpenOnTheLengthReadyForTyping) {
    CButtonHoleAttrDlg attr;
    CHolePointDlg point(IDD_BUTTONHOLE_POINT);
    point.m_Values.Fresh(1);
    CHoleLineDlg line(IDD_BUTTONHOLE_LINE);
    line.m_Lengths = {10000};
    line.m_Values.Fresh(1);
    const struct {
        const char* name;
        CDialog& dlg;
        CButtonHoleShape& shape;
    } cases[] = {{"172", attr, attr}, {"173", point, point}, {"174", line, line}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bool lengthFocused = false;
        std::string opened, typed;
        int typeAfter = -1;
        WhenModal([&](QWidget* view) {
            QLineEdit* length = Edit(view, kButtonHoleValueEdits[0]);
            lengthFocused = WholeTextFocused(length);
            opened = length->text().toStdString();
            for (const QChar digit : QStringLiteral("22")) {
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent event(type, Qt::Key_2, Qt::NoModifier, QString(digit));
                    QApplication::sendEvent(view->focusWidget() ? view->focusWidget() : view, &event);
                }
            }
            typed = length->text().toStdString();
            typeAfter = DialogControl<QComboBox>(view, IDC_BHATTR_TYPE)->currentIndex();
            view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
        });
        c.dlg.DoModal();
        EXPECT_TRUE(lengthFocused);
        EXPECT_EQ(opened, LengthToTextCurrent(150000, kSettingUnitsPerMM)) << "the remembered length of type 0";
        EXPECT_EQ(typed, "22");
        EXPECT_EQ(c.shape.m_Values[0], 22 * kSettingUnitsPerMM);
        EXPECT_EQ(typeAfter, 0);
    }
}

// The drill-along-a-line view: a count typed in shows the even division's
// spacing at once; unticking the division keeps it as the fixed spacing.
TEST_F(QtToolDialogViews, HoleLineViewShowsTheEqualSpacingWhileTyping) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CHoleLineDlg dlg(IDD_DRILL_LINE);
    dlg.m_nBaseSize = 1;
    dlg.m_Lengths = {10000, 10000, 10000};
    dlg.m_Values.Fresh(3);
    QString opened, typed;
    WhenModal([&](QWidget* view) {
        opened = Edit(view, IDC_HOLE_SPACING)->text();
        QLineEdit* count = Edit(view, dlg.m_idCount);
        count->selectAll();
        Type(count, QStringLiteral("5"));
        typed = Edit(view, IDC_HOLE_SPACING)->text();
        DialogControl<QCheckBox>(view, IDC_HOLE_EVENLY)->click();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(opened.toStdString(), LengthToTextCurrent(10000));
    EXPECT_EQ(typed.toStdString(), LengthToTextCurrent(2500));
    EXPECT_EQ(dlg.m_Values.evenly, 0);
    EXPECT_EQ(dlg.m_Values.counts, std::vector<int>(3, 5));
    EXPECT_EQ(dlg.m_Values.spacings, std::vector<int>(3, 2500));
}

// A three-size style (base S1; of fewer sizes, base S0) as the current
// document's, with a 200 by 100 mm rectangle piece of grading corners; the
// style owns the piece.
CGPattern* RectanglePiece(CGStyle* style, CStyleDocument* doc, int sizes = 3) {
    for (int i = 0; i < sizes; ++i) style->InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
    style->SetBaseSize(sizes == 3 ? 1 : 0);
    doc->m_pStyle = style;
    SetModelDocument(doc);
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    for (CPoint c : {CPoint(0, 0), CPoint(20000, 0), CPoint(20000, 10000), CPoint(0, 10000)}) {
        auto* cp = new CGPCtrlPoint(border);
        cp->m_nType = CPT_CORNER;
        cp->m_bGrading = 1;
        auto* p = new CGDPPoint(piece, 0, 0);
        for (int s = 0; s < sizes; ++s) p->SetPos(s, c.x, c.y);
        piece->AddCtrlPoint(p);
        cp->m_pPoint = p;
        border->AddCtrlPointTail(cp, 0);
    }
    border->SetModified(-1);
    return piece;
}

// The boxes that frame a dialog's controls, each with its title: the
// buttonhole shape's "类型" (and "度" after the angle), the start offset and
// the count with its steps of the forms at a point (the count box counting
// groups while grouped), the ratio notch dialog's "剪口类型", the pleat's
// "褶长" and the local shrinkage's untitled box of the end radios.
TEST_F(QtToolDialogViews, GroupBoxesFrameTheirControls) {
    CIdTexts texts;
    CStringSourceScope scope(&texts);
    const auto idText = [](UINT id) { return QString::fromStdString("#" + std::to_string(id)); };
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    CStyleDocument doc;
    CGPattern* piece = RectanglePiece(&style, &doc);
    auto* border = static_cast<CGBorder*>(piece->GetPrimitiveAt(0));
    CButtonHoleAttrDlg attr;
    CHolePointDlg buttonholes(IDD_BUTTONHOLE_POINT), drills(IDD_DRILL_POINT);
    buttonholes.m_Values.Fresh(style.GetSizeCount());
    drills.m_Values.Fresh(style.GetSizeCount());
    CRatioNotchDlg notches;
    notches.m_pFirst = border->GetCtrlPointByIndex(0);
    notches.m_pSecond = border->GetCtrlPointByIndex(1);
    notches.m_pReference = notches.m_pFirst;
    notches.m_fnPushUndo = [] {};
    CPleatDlg pleat;
    pleat.m_bNewPleat = 1;
    pleat.m_bSingleLength = 1;
    CLocalShrinkDlg shrink;
    struct CFramed {
        int box;  // the box's control id, 0 for none
        QString title;
        std::vector<int> controls;
    };
    const struct {
        const char* name;
        CDialog& dlg;
        std::vector<CFramed> boxes;
    } cases[] = {
        {"172", attr, {{0, idText(IDS_BHATTR_TYPE), {IDC_BHATTR_TYPE, kButtonHoleValueEdits[0]}}}},
        {"173", buttonholes,
         {{0, idText(IDS_HOLE_START_OFFSET), {IDC_HOLE_START_X, IDC_HOLE_START_Y}},
          {2925, idText(IDS_HOLE_COUNT), {buttonholes.m_idCount, IDC_HOLE_OFFSET_X, IDC_HOLE_OFFSET_Y}}}},
        {"116", drills,
         {{0, idText(IDS_HOLE_START_OFFSET), {IDC_HOLE_START_X, IDC_HOLE_START_Y}},
          {2917, idText(IDS_HOLE_COUNT), {drills.m_idCount, IDC_HOLE_OFFSET_X, IDC_HOLE_OFFSET_Y}}}},
        {"ratio notches", notches, {{2187, idText(IDS_RATIO_NOTCH_KIND), {IDC_RATIO_NOTCH_BY_RATIO, IDC_RATIO_NOTCH_EQUAL}}}},
        {"pleat", pleat, {{IDC_PLEAT_LENGTH_LABEL, idText(IDS_PLEAT_LENGTH), {IDC_PLEAT_LENGTH, IDC_PLEAT_LENGTHS}}}},
        {"local shrinkage", shrink, {{0, QString(), {IDC_LOCAL_ONE_END, IDC_LOCAL_BOTH_ENDS}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<std::string> problems;
        QString degrees, groupedTitle;
        WhenModal([&](QWidget* view) {
            for (const CFramed& framed : c.boxes)
                for (int id : framed.controls) {
                    auto* control = view->findChild<QWidget*>(DialogControlName(id));
                    auto* box = control ? qobject_cast<QGroupBox*>(control->parentWidget()) : nullptr;
                    if (!box) problems.push_back(std::to_string(id) + " is in no box");
                    else if (box->title() != framed.title) problems.push_back(std::to_string(id) + " in " + box->title().toStdString());
                    else if (framed.box && box->objectName() != DialogControlName(framed.box))
                        problems.push_back(std::to_string(id) + " in another box");
                }
            if (&c.dlg == &attr)
                if (auto* angle = view->findChild<QLineEdit*>(DialogControlName(IDC_BHATTR_ANGLE)))
                    for (QLabel* label : view->findChildren<QLabel*>())
                        if (label->text() == idText(dialogviews::IDS_TOOL_DLG_DEGREES) &&
                            label->geometry().left() >= angle->geometry().right() &&
                            std::abs(label->geometry().center().y() - angle->geometry().center().y()) < 10)
                            degrees = label->text();
            if (&c.dlg == &buttonholes) {
                DialogControl<QCheckBox>(view, buttonholes.m_idGrouped)->click();
                groupedTitle = DialogControl<QGroupBox>(view, 2925)->title();
            }
            view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
        });
        c.dlg.DoModal();
        EXPECT_TRUE(problems.empty()) << problems.front();
        if (&c.dlg == &attr) {
            EXPECT_EQ(degrees, idText(dialogviews::IDS_TOOL_DLG_DEGREES)) << "after the angle";
        }
        if (&c.dlg == &buttonholes) {
            EXPECT_EQ(groupedTitle, idText(IDS_HOLE_COUNT_GROUPS));
        }
    }
    SetModelDocument(nullptr);
}

// The move amount forms with an angle show "度" after the angle's field, on
// its line, and no text before it.
TEST_F(QtToolDialogViews, TheAngleIsFollowedByItsUnit) {
    CIdTexts texts;
    CStringSourceScope scope(&texts);
    const QString degrees = QString::fromStdString("#" + std::to_string(dialogviews::IDS_TOOL_DLG_DEGREES));
    for (UINT id : {IDD_MOVE_AMOUNT, IDD_MOVE_AMOUNT_EX, IDD_LENGTH_ANGLE}) {
        SCOPED_TRACE(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CMoveAmountDlg dlg(&m_owner, id);
        int after = 0, before = 0;
        WhenModal([&](QWidget* view) {
            QApplication::processEvents();
            QLineEdit* angle = Edit(view, IDC_MOVE_ANGLE);
            const QRect field(angle->mapTo(view, QPoint(0, 0)), angle->size());
            for (QLabel* label : view->findChildren<QLabel*>()) {
                if (label->text() != degrees) continue;
                const QRect at(label->mapTo(view, QPoint(0, 0)), label->size());
                if (std::abs(at.center().y() - field.center().y()) >= 10) continue;
                (at.left() >= field.right() ? after : before)++;
            }
            view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
        });
        dlg.DoModal();
        EXPECT_EQ(after, 1);
        EXPECT_EQ(before, 0);
    }
}

// The notch position view on a notch 50 mm along a 200 mm edge: the grid in
// its place with the distance from the front point, "all groups" hidden with
// one size group; the ratio radio converts the notch in place (a quarter of
// the edge), the multiple-notch check and a typed count reach it, and the
// dialog's one undo entry comes before the first change.
namespace {
// A notch dialog's owner that does nothing the dialog asks of it.
struct CQuietNotchOwner : CNotchPositionOwner {
    void PushNotchUndo() override {}
    void AnchorNotchesOnCtrlPoints(const std::vector<CGNotchBase*>&, int) override {}
    void AskForReferencePoint() override {}
    void RestartTool() override {}
    void RepaintView() override {}
};
}  // namespace

TEST_F(QtToolDialogViews, NotchPositionViewConvertsAndCountsThroughItsControls) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    CStyleDocument doc;
    CGPattern* piece = RectanglePiece(&style, &doc);
    auto* border = static_cast<CGBorder*>(piece->GetPrimitiveAt(0));
    const CGDPPoint* corners[] = {border->GetCtrlPointByIndex(0)->m_pPoint};
    auto* notch = new CGNotch(piece);
    piece->AddPrimitive(notch);
    piece->AddToSize(-1, notch);
    notch->SetByDistance(border, const_cast<CGDPPoint*>(corners[0]), {5000, 5000, 5000}, 1, 0, 0);

    struct COwner : CNotchPositionOwner {
        void PushNotchUndo() override { pushedMode = notch->GetPlacementMode(); ++pushes; }
        void AnchorNotchesOnCtrlPoints(const std::vector<CGNotchBase*>&, int) override {}
        void AskForReferencePoint() override {}
        void RestartTool() override {}
        void RepaintView() override {}
        CGNotchBase* notch = nullptr;
        int pushes = 0, pushedMode = -1;
    } owner;
    owner.notch = notch;
    CNotchPositionDlg dlg;
    dlg.m_pOwner = &owner;
    dlg.m_bApplyMode = 0;
    dlg.m_Notches = {notch};
    bool hosted = false, fromFront = false, allGroupsShown = true;
    std::string distance, ratio;
    WhenModal([&](QWidget* view) {
        hosted = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_NPOS_GRID)) != nullptr;
        fromFront = DialogControl<QRadioButton>(view, IDC_NPOS_FROM_FRONT)->isChecked();
        allGroupsShown = DialogControl<QCheckBox>(view, IDC_NPOS_ALL_GROUPS)->isVisible();
        distance = dlg.GetGrid()->GetCellText(1, 2, 1);
        DialogControl<QRadioButton>(view, IDC_NPOS_RATIO)->click();
        ratio = dlg.GetGrid()->GetCellText(1, 2, 1);
        DialogControl<QCheckBox>(view, IDC_NPOS_MULTIPLE)->click();
        QLineEdit* count = Edit(view, IDC_NPOS_COUNT);
        count->selectAll();
        Type(count, QStringLiteral("3"));
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(hosted);
    EXPECT_TRUE(fromFront);
    EXPECT_FALSE(allGroupsShown);
    EXPECT_EQ(distance, LengthToTextCurrent(5000));
    EXPECT_EQ(owner.pushes, 1);
    EXPECT_EQ(owner.pushedMode, NOTCH_BY_DISTANCE);
    CNotchPlacement p;
    notch->GetPlacement(&p);
    EXPECT_EQ(p.mode, NOTCH_BY_RATIO);
    ASSERT_EQ(p.ratios.size(), 3u);
    for (double r : p.ratios) EXPECT_NEAR(r, 0.25, 1e-9);
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(notch->LocateOnCurve(1), CPoint(5000, 0));
    EXPECT_EQ(ratio, "0.25");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetModelDocument(nullptr);
}

// The notch position dialog opens on the distance in its grid with that
// cell's edit open and its text all selected: "1" "0" Enter typed at once,
// each to the control with the focus, leave 10 in the cell and move the
// notch there; no click in the cell comes first.
TEST_F(QtToolDialogViews, NotchPositionOpensWithItsDistanceReadyForTyping) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    CStyleDocument doc;
    CGPattern* piece = RectanglePiece(&style, &doc);
    auto* border = static_cast<CGBorder*>(piece->GetPrimitiveAt(0));
    auto* notch = new CGNotch(piece);
    piece->AddPrimitive(notch);
    piece->AddToSize(-1, notch);
    notch->SetByDistance(border, border->GetCtrlPointByIndex(0)->m_pPoint, {1800, 1800, 1800}, 1, 0, 0);
    CQuietNotchOwner owner;
    CNotchPositionDlg dlg;
    dlg.m_pOwner = &owner;
    dlg.m_bApplyMode = 0;
    dlg.m_Notches = {notch};
    bool editFocused = false;
    std::string opened, typed;
    WhenModal([&](QWidget* view) {
        auto* grid = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_NPOS_GRID));
        ASSERT_NE(grid, nullptr);
        editFocused = WholeTextFocused(grid->GetEdit());
        opened = grid->GetEdit()->text().toStdString();
        const QPointer<QWidget> open(view);
        for (const auto& [key, text] : {std::pair{Qt::Key_1, "1"}, {Qt::Key_0, "0"}, {Qt::Key_Return, "\r"}}) {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                if (!open || !open->isVisible()) break;
                QKeyEvent event(type, key, Qt::NoModifier, QString::fromLatin1(text));
                QApplication::sendEvent(view->focusWidget() ? view->focusWidget() : view, &event);
            }
            if (key == Qt::Key_0) typed = dlg.GetGrid()->GetCellText(1, 2, 1);
        }
        if (open && open->isVisible()) view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(editFocused);
    EXPECT_EQ(opened, LengthToTextCurrent(1800));
    EXPECT_EQ(typed, "10");
    EXPECT_EQ(notch->LocateOnCurve(1), CPoint(TextToLengthCurrent("10"), 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetModelDocument(nullptr);
}

// The notch tool's window for one notch at a time, as the user works: it
// opens beside the click that placed the notch, active, on the distance with
// its text selected; the user clicks in the work area and places the next
// notch, and the window, filled again, comes forward as active as it opened,
// where it stood, on the new notch's distance. Keys typed at once, each to
// the control with the focus, move the notch shown and no other.
TEST_F(QtToolDialogViews, NotchWindowComesForwardOnEachNewNotchReadyForTyping) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const CRect bounds(100, 50, 1500, 1150);
    SetCursorDialogBounds([bounds] { return bounds; });
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    CStyleDocument doc;
    CGPattern* piece = RectanglePiece(&style, &doc);
    auto* border = static_cast<CGBorder*>(piece->GetPrimitiveAt(0));
    const auto newNotch = [&](int distance) {
        auto* notch = new CGNotch(piece);
        piece->AddPrimitive(notch);
        piece->AddToSize(-1, notch);
        notch->SetByDistance(border, border->GetCtrlPointByIndex(0)->m_pPoint, {distance, distance, distance}, 1, 0, 0);
        return notch;
    };
    CGNotch* first = newNotch(1800);
    CGNotch* second = newNotch(2500);
    // The work area's window: the user's clicks there make it active.
    QMainWindow work;
    work.setGeometry(100, 50, 1400, 1100);
    work.show();
    const auto waitUntil = [](const std::function<bool()>& done) {
        QDeadlineTimer patience(10000);
        while (!done() && !patience.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    };
    const auto clickInWork = [&](QPoint at) {
        QCursor::setPos(at);
        work.activateWindow();
        return waitUntil([&] { return QApplication::activeWindow() == &work; });
    };
    CQuietNotchOwner owner;
    CNotchPositionDlg dlg;
    dlg.m_pOwner = &owner;
    dlg.m_bApplyMode = 1;
    struct CShown {
        bool active = false, editFocused = false;
        QPoint at;
        std::string opened;
    };
    const auto present = [&](CGNotch* notch) {
        dlg.m_Notches = {notch};
        dlg.Present();
        CShown shown;
        QDialog* view = CQtDialogRunner::ModelessView(dlg);
        if (!view) return shown;
        shown.active = waitUntil([&] { return QApplication::activeWindow() == view; });
        QApplication::processEvents();
        shown.at = view->frameGeometry().topLeft();
        if (auto* grid = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_NPOS_GRID))) {
            shown.editFocused = QApplication::focusWidget() == grid->GetEdit() && WholeTextFocused(grid->GetEdit());
            shown.opened = grid->GetEdit()->text().toStdString();
        }
        return shown;
    };
    const auto typeAtOnce = [](const QString& digits) {
        for (QChar c : digits + QChar(u'\r')) {
            const int key = c == u'\r' ? int(Qt::Key_Return) : int(Qt::Key_0) + c.digitValue();
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, Qt::NoModifier, QString(c));
                if (QWidget* focus = QApplication::focusWidget()) QApplication::sendEvent(focus, &event);
            }
        }
    };
    ASSERT_TRUE(clickInWork(QPoint(400, 300)));
    const CShown opened = present(first);
    ASSERT_NE(CQtDialogRunner::ModelessView(dlg), nullptr);
    const QSize frame = CQtDialogRunner::ModelessView(dlg)->frameGeometry().size();
    const CPoint beside = PlaceWindowBeside(CSize(frame.width(), frame.height()), CPoint(400, 300), bounds, kCursorDialogGap);
    EXPECT_TRUE(opened.active);
    EXPECT_EQ(opened.at, QPoint(beside.x, beside.y)) << "beside the click, not over it";
    EXPECT_TRUE(opened.editFocused);
    EXPECT_EQ(opened.opened, LengthToTextCurrent(1800));
    typeAtOnce(QStringLiteral("10"));
    EXPECT_EQ(first->LocateOnCurve(1), CPoint(TextToLengthCurrent("10"), 0));

    ASSERT_TRUE(clickInWork(QPoint(1200, 900)));
    const CShown again = present(second);
    EXPECT_TRUE(again.active) << "the window stays behind the work area";
    EXPECT_EQ(again.at, opened.at) << "the window stays where it stood";
    EXPECT_TRUE(again.editFocused) << "typed digits would go nowhere";
    EXPECT_EQ(again.opened, LengthToTextCurrent(2500));
    typeAtOnce(QStringLiteral("25"));
    EXPECT_EQ(second->LocateOnCurve(1), CPoint(TextToLengthCurrent("25"), 0));
    EXPECT_EQ(first->LocateOnCurve(1), CPoint(TextToLengthCurrent("10"), 0));
    dlg.CloseWindow();
    work.hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetCursorDialogBounds(nullptr);
    SetModelDocument(nullptr);
}

// The ratio notch dialog puts the focus where the user types next, the whole
// number selected: the parts at opening and on going back to equal parts,
// the count when "多剪口" is ticked. Keys typed at once replace the number.
TEST_F(QtToolDialogViews, RatioNotchFocusesTheNumberToTypeNext) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    CStyleDocument doc;
    CGPattern* piece = RectanglePiece(&style, &doc);
    auto* border = static_cast<CGBorder*>(piece->GetPrimitiveAt(0));
    CRatioNotchDlg dlg;
    dlg.m_pFirst = border->GetCtrlPointByIndex(0);
    dlg.m_pSecond = border->GetCtrlPointByIndex(1);
    dlg.m_pReference = dlg.m_pFirst;
    dlg.m_nSpacing = 500;
    dlg.m_fnPushUndo = [] {};
    bool partsAtOpening = false, partsAgain = false, countOnMultiple = false;
    std::size_t typedNotches = 0;
    WhenModal([&](QWidget* view) {
        QLineEdit* parts = Edit(view, IDC_RATIO_NOTCH_PARTS);
        partsAtOpening = WholeTextFocused(parts);
        DialogControl<QRadioButton>(view, IDC_RATIO_NOTCH_BY_RATIO)->click();
        DialogControl<QRadioButton>(view, IDC_RATIO_NOTCH_EQUAL)->click();
        partsAgain = WholeTextFocused(parts);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("3"));
        if (QWidget* focus = view->focusWidget()) QApplication::sendEvent(focus, &press);
        typedNotches = dlg.LiveNotches().size();
        DialogControl<QCheckBox>(view, IDC_RATIO_NOTCH_MULTIPLE)->click();
        countOnMultiple = WholeTextFocused(Edit(view, IDC_RATIO_NOTCH_COUNT));
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(partsAtOpening);
    EXPECT_TRUE(partsAgain);
    EXPECT_EQ(typedNotches, 2u) << "three parts";
    EXPECT_TRUE(countOnMultiple);
    SetModelDocument(nullptr);
}

// The ratio notch view: never smaller than it opened; the ratio grid in its
// place, greyed while dividing evenly; the ratio radio makes one notch whose ratio a cell typed into sets;
// "multiple" unlocks the count, and a typed count reaches the live notch.
TEST_F(QtToolDialogViews, RatioNotchViewHostsItsGridAndTakesTheMultipleControls) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    CStyleDocument doc;
    CGPattern* piece = RectanglePiece(&style, &doc);
    auto* border = static_cast<CGBorder*>(piece->GetPrimitiveAt(0));
    CRatioNotchDlg dlg;
    dlg.m_pFirst = border->GetCtrlPointByIndex(0);
    dlg.m_pSecond = border->GetCtrlPointByIndex(1);
    dlg.m_pReference = dlg.m_pFirst;
    dlg.m_nSpacing = 500;
    int pushes = 0;
    dlg.m_fnPushUndo = [&pushes] { ++pushes; };
    bool hosted = false, gridEnabledAtFirst = true, countLocked = false, countUnlocked = false;
    std::size_t equalNotches = 0;
    std::pair<QSize, QSize> sizes;
    WhenModal([&](QWidget* view) {
        sizes = OpenedAndShrunk(view);
        auto* grid = view->findChild<CGridWidget*>(QStringLiteral("c%1").arg(IDC_RATIO_NOTCH_GRID));
        hosted = grid != nullptr;
        gridEnabledAtFirst = grid && grid->isEnabled();
        equalNotches = dlg.LiveNotches().size();
        countLocked = !Edit(view, IDC_RATIO_NOTCH_COUNT)->isEnabled();
        DialogControl<QRadioButton>(view, IDC_RATIO_NOTCH_BY_RATIO)->click();
        dlg.GetGrid()->SetCurrentCell(1, 2, 1);
        dlg.GetGrid()->SetCellText(1, 2, 1, "0.4");
        dlg.OnGridTextChanged(dlg.GetGrid());
        DialogControl<QCheckBox>(view, IDC_RATIO_NOTCH_MULTIPLE)->click();
        countUnlocked = Edit(view, IDC_RATIO_NOTCH_COUNT)->isEnabled();
        QLineEdit* count = Edit(view, IDC_RATIO_NOTCH_COUNT);
        count->selectAll();
        Type(count, QStringLiteral("3"));
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    const int option = g_NotchOption;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(sizes.second, sizes.first) << "never smaller than it opened";
    EXPECT_TRUE(hosted);
    EXPECT_FALSE(gridEnabledAtFirst);
    EXPECT_EQ(equalNotches, 1u);
    EXPECT_TRUE(countLocked);
    EXPECT_TRUE(countUnlocked);
    EXPECT_EQ(pushes, 1);
    ASSERT_EQ(dlg.LiveNotches().size(), 1u);
    CNotchPlacement p;
    dlg.LiveNotches()[0]->GetPlacement(&p);
    EXPECT_EQ(p.ratios, (std::vector<double>{0.0, 0.4, 0.0}));
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.spacing, 500);
    EXPECT_EQ(dlg.LiveNotches()[0]->LocateOnCurve(1), CPoint(8000, 0));
    g_NotchOption = option;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetModelDocument(nullptr);
}

// The tapered dart window: the grid hosted, W2 typed into a cell reaching the
// caller's array at once (and its redraw), the overlap group disabled for a
// dart off the border, a processing radio read back after OK.
TEST_F(QtToolDialogViews, TaperedDartDialogEditsTheArraysAndReadsTheModes) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 2; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    std::vector<int> w1{1000, 1000}, w2{500, 600}, d1{4000, 4000}, d2{9000, 9000};
    CTaperedDartDlg dlg;
    dlg.SetDimensionArrays(&w1, &w2, &d1, &d2);
    dlg.m_bOverlapEnabled = 0;
    dlg.m_nProcessMode = 0;
    int redraws = 0;
    dlg.m_fnRedraw = [&redraws] { ++redraws; };
    bool hosted = false, overlapEnabled = true;
    std::vector<int> typed;
    int redrawsBeforeTyping = 0;
    WhenModal([&](QWidget* view) {
        auto* widget = DialogControl<CGridWidget>(view, IDC_TDART_GRID);
        hosted = widget != nullptr;
        overlapEnabled = DialogControl<QWidget>(view, IDC_TDART_OVERLAP_GROUP)->isEnabled() &&
                         DialogControl<QRadioButton>(view, IDC_TDART_OVERLAP_CW)->isEnabled();
        redrawsBeforeTyping = redraws;
        if (widget) {
            ClickCell(widget, 1, 3, 1);
            TypeInto(widget->GetEdit(), QStringLiteral("8"));
            ClickCell(widget, 1, 4, 1);
        }
        typed = w2;
        DialogControl<QRadioButton>(view, IDC_TDART_PROCESS_CUT)->click();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(hosted);
    EXPECT_FALSE(overlapEnabled);
    EXPECT_EQ(typed, (std::vector<int>{500, 800}));
    EXPECT_GT(redraws, redrawsBeforeTyping);
    EXPECT_EQ(w2, (std::vector<int>{500, 800}));
    EXPECT_EQ(dlg.m_nProcessMode, 2);
    SetModelDocument(nullptr);
}

// The designed-pleat window: a typed upper spread shows in the lower edit
// and previews; the open box pleat labels its line buttons 4 and 6 with the
// fold-over check off, a knife pleat 2 and 3 with it on; unchecking the
// slant strokes disables their edits.
TEST_F(QtToolDialogViews, PleatSpreadDialogPreviewsEveryChange) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    style.InsertSize(0, "S0", RGB(0, 0, 0), 1, "", 0);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    class COwner : public CPleatSpreadOwner {
    public:
        int GetSpreadLineCount() const override { return 0; }
        void SetPleatLineCount(int count) override { counts.push_back(count); }
        void PreviewSpread(const CPleatSpreadValues& values) override { previews.push_back(values); }
        std::vector<int> counts;
        std::vector<CPleatSpreadValues> previews;
    } owner;
    const int mode = g_PleatSpreadMode, effect = g_PleatSpreadValue2, slant = g_PleatSpreadFlag1;
    g_PleatSpreadMode = 1;
    g_PleatSpreadValue2 = 1;
    CPleatSpreadDlg dlg(&owner);
    QString lower, openLabels, knifeLabels;
    bool otherSideOnBox = true, otherSideOnKnife = false, slantEditEnabled = true;
    WhenModal([&](QWidget* view) {
        Type(DialogControl<QLineEdit>(view, IDC_PSPREAD_UPPER), QStringLiteral("30"));
        lower = DialogControl<QLineEdit>(view, IDC_PSPREAD_LOWER)->text();
        openLabels = DialogControl<QRadioButton>(view, IDC_PSPREAD_FEWER_LINES)->text() +
                     DialogControl<QRadioButton>(view, IDC_PSPREAD_MORE_LINES)->text();
        otherSideOnBox = DialogControl<QCheckBox>(view, IDC_PSPREAD_OTHER_SIDE)->isEnabled();
        DialogControl<QRadioButton>(view, IDC_PSPREAD_KNIFE)->click();
        knifeLabels = DialogControl<QRadioButton>(view, IDC_PSPREAD_FEWER_LINES)->text() +
                      DialogControl<QRadioButton>(view, IDC_PSPREAD_MORE_LINES)->text();
        otherSideOnKnife = DialogControl<QCheckBox>(view, IDC_PSPREAD_OTHER_SIDE)->isEnabled();
        DialogControl<QCheckBox>(view, IDC_PSPREAD_USE_SLANT)->click();
        slantEditEnabled = DialogControl<QLineEdit>(view, IDC_PSPREAD_SLANT_SPACING)->isEnabled();
        Type(DialogControl<QLineEdit>(view, IDC_PSPREAD_COUNT), QStringLiteral("4"));
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(lower, QStringLiteral("30"));
    EXPECT_EQ(openLabels, QStringLiteral("46"));
    EXPECT_FALSE(otherSideOnBox);
    EXPECT_EQ(knifeLabels, QStringLiteral("23"));
    EXPECT_TRUE(otherSideOnKnife);
    EXPECT_FALSE(slantEditEnabled);
    ASSERT_FALSE(owner.previews.empty());
    EXPECT_EQ(owner.previews.back().lower, 3000);
    EXPECT_EQ(owner.previews.back().type, 0);
    EXPECT_EQ(owner.counts, (std::vector<int>{4}));
    EXPECT_EQ(g_PleatSpreadMode, 0);
    g_PleatSpreadMode = mode;
    g_PleatSpreadValue2 = effect;
    g_PleatSpreadFlag1 = slant;
    SetModelDocument(nullptr);
}

// The round flounce dialog's view: the sliders open with the dialog's ranges
// (500 mm for the width) at its positions; the up arrow adds one unit of the
// display unit; a typed width at the slider's end grows its range by 100 mm,
// as does the handle let go at the end, but not the drag that takes it there;
// choosing the outer length enables its edit, arrows and slider and gives it
// the focus with its text selected, as the half circles do the diameter; the
// owner sees every change and its written-back length is shown.
TEST_F(QtToolDialogViews, FlounceLengthDialogKeepsEditsArrowsAndSlidersInStep) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    style.InsertSize(0, "S0", RGB(0, 0, 0), 1, "", 0);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    const int unit = g_LengthUnit;
    g_LengthUnit = 3;
    class COwner : public CFlounceLengthOwner {
    public:
        void PreviewRoundFlounce(CFlounceLengthParams& p) override {
            if (p.nLengthMode == 0) p.nOuterLength = 2 * p.nInnerLength;
            else p.nInnerLength = p.nOuterLength / 2;
            ++previews;
        }
        int previews = 0;
    } owner;
    CFlounceLengthDlg dlg(&owner);
    int openMax = 0, openPos = 0, grownMax = 0, draggedMax = 0, releasedMax = 0, releasedPos = 0;
    QString stepped, outerShown, dragged;
    bool outerOff = false, outerOn = false, outerArrowsOn = false, outerSliderOn = false;
    bool outerReady = false, diameterReady = false;
    WhenModal([&](QWidget* view) {
        auto* widthSlider = DialogControl<QSlider>(view, IDC_FLEN_WIDTH_SLIDER);
        openMax = widthSlider->maximum();
        openPos = widthSlider->value();
        outerShown = DialogControl<QLineEdit>(view, IDC_FLEN_OUTER)->text();
        outerOff = !DialogControl<QLineEdit>(view, IDC_FLEN_OUTER)->isEnabled();
        DialogControl<QWidget>(view, IDC_FLEN_WIDTH_SPIN)->findChildren<QToolButton*>().front()->click();
        stepped = DialogControl<QLineEdit>(view, IDC_FLEN_WIDTH)->text();
        Type(DialogControl<QLineEdit>(view, IDC_FLEN_WIDTH), QStringLiteral("600"));
        grownMax = widthSlider->maximum();
        // The handle dragged to the end and let go there.
        widthSlider->setSliderDown(true);
        widthSlider->setSliderPosition(widthSlider->maximum());
        draggedMax = widthSlider->maximum();
        dragged = DialogControl<QLineEdit>(view, IDC_FLEN_WIDTH)->text();
        widthSlider->setSliderDown(false);
        releasedMax = widthSlider->maximum();
        releasedPos = widthSlider->value();
        DialogControl<QRadioButton>(view, IDC_FLEN_OUTER_MODE)->click();
        outerOn = DialogControl<QLineEdit>(view, IDC_FLEN_OUTER)->isEnabled();
        outerArrowsOn = DialogControl<QWidget>(view, IDC_FLEN_OUTER_SPIN)->isEnabled();
        outerSliderOn = DialogControl<QSlider>(view, IDC_FLEN_OUTER_SLIDER)->isEnabled();
        outerReady = WholeTextFocused(DialogControl<QLineEdit>(view, IDC_FLEN_OUTER));
        DialogControl<QRadioButton>(view, IDC_FLEN_SPIRAL2)->click();
        DialogControl<QLineEdit>(view, IDC_FLEN_WIDTH)->setFocus();
        DialogControl<QRadioButton>(view, IDC_FLEN_SPIRAL1)->click();
        diameterReady = WholeTextFocused(DialogControl<QLineEdit>(view, IDC_FLEN_DIAMETER));
        Type(DialogControl<QLineEdit>(view, IDC_FLEN_OUTER), QStringLiteral("300"));
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(openMax, 50000);
    EXPECT_EQ(openPos, 500);
    EXPECT_EQ(outerShown, QStringLiteral("100"));
    EXPECT_TRUE(outerOff);
    EXPECT_EQ(stepped, QStringLiteral("15"));
    EXPECT_EQ(grownMax, 70000);
    EXPECT_EQ(draggedMax, 70000);
    EXPECT_EQ(dragged, QStringLiteral("700"));
    EXPECT_EQ(releasedMax, 80000);
    EXPECT_EQ(releasedPos, 70000);
    EXPECT_TRUE(outerOn);
    EXPECT_TRUE(outerArrowsOn);
    EXPECT_TRUE(outerSliderOn);
    EXPECT_TRUE(outerReady);
    EXPECT_TRUE(diameterReady);
    EXPECT_EQ(dlg.m_Params.nInnerLength, 15000);
    EXPECT_GE(owner.previews, 4);
    g_LengthUnit = unit;
    SetModelDocument(nullptr);
}

// The flounce dialog's view: it opens on the third form with 20 cuts, both
// amounts 0, every count and amount control enabled and the count focused
// with its text selected (again on coming back to that form); 150 cuts raise the
// count slider to 250; an amount's up arrow adds one display unit (10 mm in
// centimetres) and the down arrow stops at 0; the first form disables them
// and shows the amounts the tool wrote back; coming back to the third form
// resets the amounts to 0.
TEST_F(QtToolDialogViews, SpiralFlounceDialogFormsCountsAndAmounts) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    style.InsertSize(0, "S0", RGB(0, 0, 0), 1, "", 0);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    const int unit = g_LengthUnit;
    g_LengthUnit = 2;
    class COwner : public CSpiralFlounceOwner {
    public:
        void PreviewFoldFlounce(CSpiralFlounceParams& p) override {
            if (p.nSpiral != 2) {
                p.nUpperAmount = 12300;
                p.nLowerAmount = 0;
            }
            last = p;
        }
        CSpiralFlounceParams last;
    } owner;
    CSpiralFlounceDlg dlg(&owner);
    QString count, upperStepped, upperFirstForm, upperBack;
    bool allOn = true, offOnFirst = true, countReadyOnOpen = false, countReadyBack = false;
    int countMax = 0, atZero = -1;
    WhenModal([&](QWidget* view) {
        count = DialogControl<QLineEdit>(view, IDC_SFL_COUNT)->text();
        countReadyOnOpen = WholeTextFocused(DialogControl<QLineEdit>(view, IDC_SFL_COUNT));
        for (int id : {IDC_SFL_COUNT, IDC_SFL_UPPER, IDC_SFL_LOWER})
            allOn = allOn && DialogControl<QLineEdit>(view, id)->isEnabled();
        allOn = allOn && DialogControl<QSlider>(view, IDC_SFL_TIGHTNESS)->isEnabled();
        Type(DialogControl<QLineEdit>(view, IDC_SFL_COUNT), QStringLiteral("150"));
        countMax = DialogControl<QSlider>(view, IDC_SFL_COUNT_SLIDER)->maximum();
        auto arrows = DialogControl<QWidget>(view, IDC_SFL_UPPER_SPIN)->findChildren<QToolButton*>();
        arrows.front()->click();
        upperStepped = DialogControl<QLineEdit>(view, IDC_SFL_UPPER)->text();
        arrows.back()->click();
        arrows.back()->click();
        atZero = dlg.m_Params.nUpperAmount;
        DialogControl<QRadioButton>(view, IDC_SFL_SPIRAL1)->click();
        offOnFirst = DialogControl<QLineEdit>(view, IDC_SFL_UPPER)->isEnabled() ||
                     DialogControl<QSlider>(view, IDC_SFL_TIGHTNESS)->isEnabled();
        upperFirstForm = DialogControl<QLineEdit>(view, IDC_SFL_UPPER)->text();
        DialogControl<QRadioButton>(view, IDC_SFL_SPIRAL1)->setFocus();
        DialogControl<QRadioButton>(view, IDC_SFL_SPIRAL3)->click();
        countReadyBack = WholeTextFocused(DialogControl<QLineEdit>(view, IDC_SFL_COUNT));
        upperBack = DialogControl<QLineEdit>(view, IDC_SFL_UPPER)->text();
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(count, QStringLiteral("20"));
    EXPECT_TRUE(countReadyOnOpen);
    EXPECT_TRUE(countReadyBack);
    EXPECT_TRUE(allOn);
    EXPECT_EQ(countMax, 250);
    EXPECT_EQ(owner.last.nCount, 150);
    EXPECT_EQ(upperStepped, QStringLiteral("1"));
    EXPECT_EQ(atZero, 0);
    EXPECT_FALSE(offOnFirst);
    EXPECT_EQ(upperFirstForm, QStringLiteral("12.3"));
    EXPECT_EQ(upperBack, QStringLiteral("0"));
    EXPECT_EQ(owner.last.nSpiral, 2);
    EXPECT_EQ(owner.last.nUpperAmount, 0);
    g_LengthUnit = unit;
    SetModelDocument(nullptr);
}

// The dart drill window: a radio and a typed distance come back after OK.
TEST_F(QtToolDialogViews, DartDrillDialogHandsBackTheChoiceAndDistances) {
    int operation = 0, tip = 100, side = 200, base = 300, radius = 50;
    QString shownTip;
    WhenModal([&](QWidget* view) {
        shownTip = Edit(view, IDC_DDRILL_TIP)->text();
        DialogControl<QRadioButton>(view, IDC_DDRILL_M45)->click();
        Type(Edit(view, IDC_DDRILL_BASE), QStringLiteral("7"));
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    EXPECT_EQ(EditDartDrillValues(&operation, &tip, &side, &base, &radius), 1);
    EXPECT_EQ(shownTip.toStdString(), LengthToTextCurrent(100));
    EXPECT_EQ(operation, 4);
    EXPECT_EQ(base, 700);
    EXPECT_EQ(tip, 100);
}

// The corner-notch dialog's view: it opens on the size of the stored normal
// allowance and the pressed piece; a negative allowance typed in is stored
// as its size; the scope comes from the radios.
TEST_F(QtToolDialogViews, CornerNotchDialogStoresTheAllowanceSize) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int saved = g_CornerNotchValue;
    g_CornerNotchValue = UnitsToSetting(-1000);
    CCornerNotchDlg dlg;
    EXPECT_EQ(dlg.m_nScope, -1);
    QString shown;
    bool pieceFirst = false;
    WhenModal([&](QWidget* view) {
        shown = Edit(view, IDC_CORNER_NOTCH_ALLOWANCE)->text();
        pieceFirst = DialogControl<QRadioButton>(view, IDC_CORNER_NOTCH_SELECTED)->isChecked();
        Type(Edit(view, IDC_CORNER_NOTCH_ALLOWANCE), QString::fromStdString("-" + DialogLengthText(1500)));
        DialogControl<QRadioButton>(view, IDC_CORNER_NOTCH_STYLE)->click();
        view->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown.toStdString(), DialogLengthText(1000));
    EXPECT_TRUE(pieceFirst);
    EXPECT_EQ(dlg.m_nScope, CCornerNotchDlg::SCOPE_STYLE);
    EXPECT_EQ(dlg.m_nSeamAllowance, 1500);
    EXPECT_EQ(g_CornerNotchValue, UnitsToSetting(1500));
    g_CornerNotchValue = saved;
}

// "剪口属性" edits the notch defaults, their output too: it opens on them and
// its OK writes them back, which the corner-notch dialog's Cancel keeps.
TEST_F(QtToolDialogViews, CornerNotchDialogEditsTheNotchDefaults) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int savedCommand = g_NotchCommand, savedAllowance = g_CornerNotchValue, savedType = g_NotchType;
    g_NotchCommand = 1;
    g_NotchType = 2;
    CCornerNotchDlg dlg;
    bool drawOnlyShown = false;
    int typeShown = -1;
    WhenModal([&](QWidget* view) {
        WhenModal([&](QWidget* attributes) {
            drawOnlyShown = DialogControl<QRadioButton>(attributes, IDC_NATTR_DRAW_ONLY)->isChecked();
            typeShown = DialogControl<QComboBox>(attributes, IDC_NATTR_TYPE)->currentIndex();
            DialogControl<QRadioButton>(attributes, IDC_NATTR_CUT)->click();
            attributes->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        DialogControl<QPushButton>(view, IDC_CORNER_NOTCH_ATTRIBUTES)->click();
        view->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(drawOnlyShown);
    EXPECT_EQ(typeShown, 1) << "type 2 is the second entry";
    EXPECT_EQ(g_NotchCommand, 0);
    EXPECT_EQ(g_CornerNotchValue, savedAllowance);
    g_NotchCommand = savedCommand;
    g_NotchType = savedType;
}

// 891 shows its per-size lengths' grid above the places when it opens.
TEST_F(QtToolDialogViews, EqualNotchDialogShowsItsGrid) {
    CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
    for (int i = 0; i < 3; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", 0);
    style.SetBaseSize(1);
    CStyleDocument doc;
    doc.m_pStyle = &style;
    SetModelDocument(&doc);
    CEqualNotchDlg dlg;
    dlg.m_FirstLengths = {20000, 21000, 22000};
    dlg.m_SecondLengths = {19000, 21500, 22000};
    bool shown = false;
    int height = 0;
    std::string first;
    WhenModal([&](QWidget* view) {
        QApplication::processEvents();
        auto* grid = DialogControl<CGridWidget>(view, IDC_EQN_GRID);
        ASSERT_NE(grid, nullptr);
        shown = grid->isVisible();
        height = grid->height();
        first = grid->GetGrid()->GetCellText(1, 2, 0);
        DialogControl<QPushButton>(view, 2)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(shown);
    EXPECT_GT(height, 100);
    EXPECT_EQ(first, "200");
    SetModelDocument(nullptr);
}


// Every dialog holding the size grid, in styles of one, two and three sizes:
// Enter, Tab and the arrows in a cell being edited keep the dialog open and
// the value typed, and Esc closes it; Enter in a grid's only value cell
// presses the default button. With only the base size, Enter once recursed
// between the grid's moves until the stack ran out, and then stayed put.
TEST_F(QtToolDialogViews, GridDialogsTakeEnterTabEscAndArrowsWithOneTwoAndThreeSizes) {
    struct SDialogCase {
        const char* name;
        // Builds the dialog over the style (its sizes set, its document
        // current) and runs it; returns DoModal's answer.
        std::function<int(CGStyle&, CStyleDocument&, int, SGridKeyRun*)> run;
        // The base size's cell is locked: a one-size style leaves nothing to type into.
        bool baseLocked = false;
    };
    const auto modalWithKeys = [](CDialog& dlg, SGridKeyRun* run) {
        WhenModal([run](QWidget* view) { DriveGridKeys(view, run); });
        return dlg.DoModal();
    };
    const auto sizes = [](CGStyle& style, CStyleDocument& doc, int n) {
        for (int i = 0; i < n; ++i) style.InsertSize(i, "S" + std::to_string(i), RGB(0, 0, 0), 1, "", i == 0);
        style.SetBaseSize(0);
        doc.m_pStyle = &style;
        SetModelDocument(&doc);
    };
    const SDialogCase dialogs[] = {
        {"notch position",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             CGPattern* piece = RectanglePiece(&style, &doc, n);
             auto* border = static_cast<CGBorder*>(piece->GetPrimitiveAt(0));
             auto* notch = new CGNotch(piece);
             piece->AddPrimitive(notch);
             piece->AddToSize(-1, notch);
             notch->SetByDistance(border, border->GetCtrlPointByIndex(0)->m_pPoint,
                                  std::vector<int>(static_cast<std::size_t>(n), 5000), 1, 0, 0);
             CQuietNotchOwner owner;
             CNotchPositionDlg dlg;
             dlg.m_pOwner = &owner;
             dlg.m_bApplyMode = 0;
             dlg.m_Notches = {notch};
             return modalWithKeys(dlg, run);
         }},
        {"ratio notch",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             CGPattern* piece = RectanglePiece(&style, &doc, n);
             auto* border = static_cast<CGBorder*>(piece->GetPrimitiveAt(0));
             CRatioNotchDlg dlg;
             dlg.m_pFirst = border->GetCtrlPointByIndex(0);
             dlg.m_pSecond = border->GetCtrlPointByIndex(1);
             dlg.m_pReference = dlg.m_pFirst;
             dlg.m_nSpacing = 500;
             dlg.m_fnPushUndo = [] {};
             WhenModal([run](QWidget* view) {
                 DialogControl<QRadioButton>(view, IDC_RATIO_NOTCH_BY_RATIO)->click();
                 DriveGridKeys(view, run);
             });
             return dlg.DoModal();
         }},
        {"sleeve notch",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             sizes(style, doc, n);
             CSleeveNotchDlg dlg;
             dlg.ArmholeTotals() = std::vector<int>(static_cast<std::size_t>(n), 40000);
             dlg.CapTotals() = std::vector<int>(static_cast<std::size_t>(n), 42000);
             dlg.m_fnChanged = [] {};
             return modalWithKeys(dlg, run);
         }},
        {"arc length",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             sizes(style, doc, n);
             struct COwner : CArcLengthOwner {
                 int IsArcLengthMode() const override { return 1; }
                 int IsPerSize() const override { return 1; }
                 std::vector<int> GetArcRadii() const override { return radii; }
                 void SetPreviewValue(int) override {}
                 std::vector<int> radii;
             } owner;
             owner.radii.assign(static_cast<std::size_t>(n), 1000);
             CArcLengthDlg dlg(&owner);
             dlg.m_values.assign(static_cast<std::size_t>(n), 1571);
             return modalWithKeys(dlg, run);
         }},
        {"line adjust",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             sizes(style, doc, n);
             auto* piece = new CGPattern(&style);
             style.AddPattern(piece);
             CViewAdjustOwner owner;
             owner.m_pPiece = piece;
             CLineAdjustDlg dlg(&owner);
             return modalWithKeys(dlg, run);
         }},
        {"pleat lengths",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             sizes(style, doc, n);
             CPleatLengthsDlg dlg;
             dlg.m_lengths.assign(static_cast<std::size_t>(n), 1000);
             return modalWithKeys(dlg, run);
         }},
        {"pleat",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             sizes(style, doc, n);
             CPleatDlg dlg;
             dlg.m_bNewPleat = 1;
             return modalWithKeys(dlg, run);
         }},
        {"V-dart",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             sizes(style, doc, n);
             std::vector<int> widths(static_cast<std::size_t>(n), 1000), depths(static_cast<std::size_t>(n), 8000);
             CVDartDlg dlg;
             dlg.Setup(&widths, &depths, 1, 0, 0, 1, nullptr, 1, 1);
             dlg.m_fnPreview = [] {};
             return modalWithKeys(dlg, run);
         }},
        {"rotate dart",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             sizes(style, doc, n);
             struct CTool : CRotateDartOwner {
                 void ApplyDartWidths(std::vector<int>&, std::vector<int>&) override {}
                 void PropagateBaseWidth(int, std::vector<int>&) override {}
             } tool;
             CRotateDartDlg dlg(&tool);
             dlg.m_W.assign(static_cast<std::size_t>(n), 1000);
             dlg.m_D.assign(static_cast<std::size_t>(n), 5000);
             return modalWithKeys(dlg, run);
         }},
        {"tapered dart",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             sizes(style, doc, n);
             const std::size_t k = static_cast<std::size_t>(n);
             std::vector<int> w1(k, 1000), w2(k, 500), d1(k, 4000), d2(k, 9000);
             CTaperedDartDlg dlg;
             dlg.SetDimensionArrays(&w1, &w2, &d1, &d2);
             dlg.m_bOverlapEnabled = 0;
             dlg.m_nProcessMode = 0;
             dlg.m_fnRedraw = [] {};
             return modalWithKeys(dlg, run);
         }},
        {"equal notch",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             sizes(style, doc, n);
             CEqualNotchDlg dlg;
             dlg.m_FirstLengths.assign(static_cast<std::size_t>(n), 20000);
             dlg.m_SecondLengths.assign(static_cast<std::size_t>(n), 19000);
             return modalWithKeys(dlg, run);
         }},
        {"merge darts",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             sizes(style, doc, n);
             CMergeDartsDlg dlg(nullptr);
             dlg.m_OldWidths.assign(static_cast<std::size_t>(n), 1000);
             dlg.m_NewWidths.assign(static_cast<std::size_t>(n), 500);
             for (int i = 0; i < n; ++i) dlg.m_Sizes.push_back(i);
             return modalWithKeys(dlg, run);
         }},
        {"per-size values",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             sizes(style, doc, n);
             CPerSizeValuesDlg dlg;
             dlg.m_Inputs = {std::vector<int>(static_cast<std::size_t>(n), 3),
                             std::vector<int>(static_cast<std::size_t>(n), 2000)};
             dlg.m_Titles = {"n", "d"};
             return modalWithKeys(dlg, run);
         }},
        {"distance",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             sizes(style, doc, n);
             CDistanceDlg dlg;
             dlg.m_Values.assign(static_cast<std::size_t>(n), 1500);
             return modalWithKeys(dlg, run);
         },
         true},
        {"parallel grade",
         [&](CGStyle& style, CStyleDocument& doc, int n, SGridKeyRun* run) {
             sizes(style, doc, n);
             CTwoGradeLines owner;
             CParallelGradeDlg dlg;
             dlg.m_pOwner = &owner;
             return modalWithKeys(dlg, run);
         },
         true},
    };
    for (const SDialogCase& d : dialogs) {
        for (int n : {1, 2, 3}) {
            SCOPED_TRACE(std::string(d.name) + ", " + std::to_string(n) + " size(s)");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            CGStyle style("", "test", "", "", "", CGStyle::kCurrentVersion, 100);
            CStyleDocument doc;
            SGridKeyRun run;
            const int result = d.run(style, doc, n, &run);
            EXPECT_EQ(result, run.closedByEnter ? IDOK : IDCANCEL);
            if (d.baseLocked && n == 1) {
                EXPECT_EQ(run.grids, 0);
            } else {
                EXPECT_GE(run.grids, 1);
            }
            EXPECT_EQ(run.keys, 7 * run.grids - run.singleCellGrids);
            // The first-day case: one distance typed for the base size, Enter.
            if (n == 1 && std::string(d.name) == "notch position") {
                EXPECT_TRUE(run.closedByEnter);
            }
            for (const std::string& fault : run.faults) ADD_FAILURE() << fault;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            SetModelDocument(nullptr);
        }
    }
}
