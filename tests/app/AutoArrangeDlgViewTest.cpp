// The arrangement dialog's Qt view offscreen: it opens with the gap of 5 mm in
// the current unit, one colour row per size with the shown sizes selected and
// the turning check; the rows the user selects, the typed gap and the check
// come back after OK, and OK with no row selected ends it as cancelled.
#include "AppTestSupport.h"

#include "app/AutoArrangeDlg.h"
#include "common/QtModal.h"
#include "model/CurrentUnits.h"
#include "model/DesignFileFixtures.h"
#include "model/ModelDocument.h"
#include "platform/QtDialogRunner.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class CArrangeModelDocument : public CModelDocument {
public:
    explicit CArrangeModelDocument(CGStyle* style) : m_pStyle(style) {}
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle;
};

class AutoArrangeDlgViewTest : public ::testing::Test {
protected:
    AutoArrangeDlgViewTest() : m_pStyle(MakeRichStyle()), m_model(m_pStyle.get()) {
        SetModelDocument(&m_model);
        m_previous = SetDialogRunner(&m_runner);
        RegisterAutoArrangeView();
    }
    ~AutoArrangeDlgViewTest() override {
        SetDialogRunner(m_previous);
        SetModelDocument(nullptr);
    }
    std::unique_ptr<CGStyle> m_pStyle;
    CArrangeModelDocument m_model;
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
};

TEST_F(AutoArrangeDlgViewTest, ShowsTheChoicesAndHandsBackTheUsers) {
    const int unitsPerMM = m_pStyle->GetUnitsPerMM();
    CAutoArrangeDlg dlg(m_pStyle.get());
    dlg.m_nGap = 5 * unitsPerMM;
    dlg.m_bRotate = 1;
    QString gapShown;
    std::vector<bool> selectedShown;
    bool rotateShown = false;
    const QString typed = QString::fromStdString(LengthToTextCurrent(8 * unitsPerMM, unitsPerMM));
    WhenModal([&](QWidget* view) {
        auto* gap = DialogControl<QLineEdit>(view, IDC_ARRANGE_GAP);
        auto* sizes = DialogControl<QListWidget>(view, IDC_ARRANGE_SIZES);
        auto* rotate = DialogControl<QCheckBox>(view, IDC_ARRANGE_ROTATE);
        if (gap && sizes && rotate) {
            gapShown = gap->text();
            for (int i = 0; i < sizes->count(); ++i) selectedShown.push_back(sizes->item(i)->isSelected());
            rotateShown = rotate->isChecked();
            if (sizes->count() == 3) {
                sizes->item(1)->setSelected(false);
                sizes->item(2)->setSelected(true);
            }
            TypeInto(gap, typed);
            rotate->setChecked(false);
        }
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(gapShown.toStdString(), LengthToTextCurrent(5 * unitsPerMM, unitsPerMM));
    EXPECT_EQ(selectedShown, std::vector<bool>({true, true, false}));  // S and M are shown
    EXPECT_TRUE(rotateShown);
    EXPECT_EQ(dlg.m_chosenSizes, std::vector<int>({0, 2}));
    EXPECT_EQ(dlg.m_nGap, 8 * unitsPerMM);
    EXPECT_EQ(dlg.m_bRotate, 0);
}

TEST_F(AutoArrangeDlgViewTest, OkWithoutASizeEndsAsCancelled) {
    CAutoArrangeDlg dlg(m_pStyle.get());
    WhenModal([](QWidget* view) {
        if (auto* sizes = DialogControl<QListWidget>(view, IDC_ARRANGE_SIZES)) sizes->clearSelection();
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.m_chosenSizes.empty());
}

}  // namespace
