// The views of the correction options and the text dialogs, offscreen: the
// options' enabled states follow the clicks, and typing in the text dialog
// reaches the element at once while Cancel gives it back.
#include "common/GridKeyDrive.h"
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "platform/QtDialogRunner.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/editing/HVCorrectDlg.h"
#include "tooldialogs/editing/TextDialogs.h"
#include "tooldialogs/ui/ToolDialogViews.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <stdlib.h>

namespace {

class CTextStyleDocument : public CModelDocument {
public:
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle = nullptr;
};

class TextDialogViews : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        ResetModelSettings();
        g_LengthUnit = 3;
        m_previous = SetDialogRunner(&m_runner);
        RegisterToolDialogViews();
        for (int i = 0; i < 3; ++i) m_style.InsertSize(i, "S" + std::to_string(i), 0, 1, "", 0);
        m_style.SetBaseSize(1);
        m_doc.m_pStyle = &m_style;
        SetModelDocument(&m_doc);
        // The text list the OK writes goes to a scratch data root.
        m_root = (std::filesystem::temp_directory_path() / "vl-text-views-XXXXXX").string();
        ASSERT_NE(::mkdtemp(m_root.data()), nullptr);
        SetDataRootOverride(m_root + "/");
    }
    void TearDown() override {
        SetDataRootOverride("");
        std::filesystem::remove_all(m_root);
        SetModelDocument(nullptr);
        SetDialogRunner(m_previous);
    }
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CGStyle m_style{"", "test", "", "", "", CGStyle::kCurrentVersion, 100};
    CTextStyleDocument m_doc;
    std::string m_root;
};

TEST_F(TextDialogViews, CorrectionOptionsEnableByTheClickedChoices) {
    g_HVCorrectValue1 = 0;
    g_HVCorrectValue2 = 0;
    g_HVCorrectValue3 = 1;
    auto* first = new CGDPPoint(&m_style, 0, 1);
    auto* last = new CGDPPoint(&m_style, 0, 1);
    m_style.AddCtrlPoint(first);
    m_style.AddCtrlPoint(last);
    CHVCorrectDlg dlg;
    dlg.m_nPointCount = 5;
    dlg.m_pFirstEnd = dlg.m_pFixedEnd = first;
    dlg.m_pLastEnd = last;
    struct {
        bool collinear, otherEnd;
    } atOpen{}, afterAllPoints{}, afterBothEnds{};
    WhenModal([&](QWidget* view) {
        auto enabled = [&](int id) { return DialogControl<QWidget>(view, id)->isEnabled(); };
        atOpen = {enabled(IDC_HV_COLLINEAR), enabled(IDC_HV_OTHER_END)};
        DialogControl<QRadioButton>(view, IDC_HV_ALL_POINTS)->click();
        afterAllPoints = {enabled(IDC_HV_COLLINEAR), enabled(IDC_HV_OTHER_END)};
        DialogControl<QPushButton>(view, IDC_HV_OTHER_END)->click();
        DialogControl<QRadioButton>(view, IDC_HV_BOTH_ENDS)->click();
        afterBothEnds = {enabled(IDC_HV_COLLINEAR), enabled(IDC_HV_OTHER_END)};
        DialogControl<QPushButton>(view, 1)->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(atOpen.collinear);
    EXPECT_TRUE(atOpen.otherEnd);
    EXPECT_TRUE(afterAllPoints.collinear);
    EXPECT_FALSE(afterBothEnds.otherEnd);
    EXPECT_EQ(dlg.m_pFixedEnd, last);
    EXPECT_EQ(g_HVCorrectValue1, 1);
    EXPECT_EQ(g_HVCorrectValue2, 1);
}

TEST_F(TextDialogViews, TypingReachesTheTextAndCancelGivesItBack) {
    auto* text = new CGDPText(&m_style, 0, 1);
    LOGFONT font;
    font.lfHeight = -500;
    text->SetTextAttributes({0, 0}, "old", font);
    m_style.AddCtrlPoint(text);
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        CTextEditDlg dlg;
        dlg.m_pDesignText = text;
        std::string during;
        QString height;
        WhenModal([&](QWidget* view) {
            height = DialogControl<QLineEdit>(view, IDC_TEXT_HEIGHT)->text();
            auto* edit = DialogControl<QPlainTextEdit>(view, IDC_TEXT_TEXT);
            edit->setFocus();
            edit->selectAll();
            edit->insertPlainText(QStringLiteral("领口"));
            during = text->GetText();
            DialogControl<QPushButton>(view, ok ? 1 : 2)->click();
        });
        dlg.DoModal();
        EXPECT_EQ(height.toStdString(), "5");
        EXPECT_EQ(during, "领口");
        EXPECT_EQ(text->GetText(), ok ? "领口" : "old");
    }
}

}  // namespace

// The per-size texts' grid in styles of one, two and three sizes, as the
// other grid dialogs' key table: Enter, Tab and the arrows keep the window
// open and the text typed, Esc closes it, and Enter in the only cell of a
// one-size style presses OK.
TEST_F(TextDialogViews, SizeTextsTakeEnterTabEscAndArrowsWithOneTwoAndThreeSizes) {
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(n) + " size(s)");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CGStyle style("", "keys", "", "", "", CGStyle::kCurrentVersion, 100);
        for (int i = 0; i < n; ++i) style.InsertSize(i, "S" + std::to_string(i), 0, 1, "", i == 0);
        style.SetBaseSize(0);
        m_doc.m_pStyle = &style;
        CSizeTextDlg dlg;
        dlg.m_Texts.assign(static_cast<std::size_t>(n), "A");
        SGridKeyRun run;
        WhenModal([&run](QWidget* view) { DriveGridKeys(view, &run); });
        const int result = dlg.DoModal();
        EXPECT_EQ(result, run.closedByEnter ? IDOK : IDCANCEL);
        EXPECT_EQ(run.grids, 1);
        EXPECT_EQ(run.closedByEnter, n == 1);
        EXPECT_EQ(run.keys, 7 * run.grids - run.singleCellGrids);
        for (const std::string& fault : run.faults) ADD_FAILURE() << fault;
        // The view goes before the dialog, as after a box shown between the
        // end of a modal run and the dialog's end: the dialog's close must
        // not reach into the grid its window took with it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_doc.m_pStyle = &m_style;
    }
}
