// The print dialogs' Qt views on the offscreen platform: switches enable the
// lists they govern, the size list paints each size's colour, and what the
// controls show is what the dialog hands the printing.
#include "output/dialogs/PrintDialogs.h"
#include "output/ui/SheetPrinter.h"

#include "PrintStyleFixture.h"
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "platform/QtDialogRunner.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Each test runs on a fresh CPrintStyle, with the print settings at their defaults and the Qt
// runner installed.
class QtPrintDialogViews : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        // The settings are shared by the whole process, and a dialog closed with OK writes to
        // them, for example the pieces' print scale. They are therefore reset before each test and
        // again in TearDown.
        SetDefaultSettings();
        m_previous = SetDialogRunner(&m_runner);
        RegisterPrintDialogViews();
    }
    void TearDown() override {
        // The runner is a member of this fixture, so it must be uninstalled before the fixture
        // goes away.
        SetDialogRunner(m_previous);
        SetDefaultSettings();
    }
    CQtDialogRunner m_runner;
    CDialogRunner* m_previous = nullptr;
    CPrintStyle m_style;
};

// The colour at the middle of a row's swatch, as the list shows it.
QColor SwatchColour(QListWidget* list, int row) {
    // The swatch is at the left end of the row, so half a row height in from the left falls inside
    // it: 10 pixels for a row 20 high. The viewport is grabbed as drawn, so the row has to be
    // scrolled into view.
    const QRect r = list->visualItemRect(list->item(row));
    const QImage shown = list->viewport()->grab().toImage();
    return shown.pixelColor(r.left() + r.height() / 2, r.center().y());
}

}  // namespace

TEST_F(QtPrintDialogViews, GlobalDataSwitchesGovernTheirListsAndPreviewHandsBackTheChoice) {
    CPrintGlobalDataDlg dlg(m_style.style.get());
    // Each flag starts at the opposite of its expected value, so a callback that does not run
    // cannot pass.
    bool fabricsBefore = true, sizesBefore = true, fabricsAfter = false, sizesAfter = false;
    int fabricRows = 0, sizeRows = 0;
    WhenModal([&](QWidget* view) {
        auto* fabrics = DialogControl<QComboBox>(view, CPrintGlobalDataDlg::kFabricList);
        auto* sizes = DialogControl<QComboBox>(view, CPrintGlobalDataDlg::kSizeList);
        fabricRows = fabrics->count();
        sizeRows = sizes->count();
        fabricsBefore = fabrics->isEnabled();
        sizesBefore = sizes->isEnabled();
        // Both boxes start checked, which is why the lists are disabled at first; a click unchecks
        // the box and enables its list.
        DialogControl<QCheckBox>(view, CPrintGlobalDataDlg::kAllFabrics)->click();
        DialogControl<QCheckBox>(view, CPrintGlobalDataDlg::kAllSizes)->click();
        fabricsAfter = fabrics->isEnabled();
        sizesAfter = sizes->isEnabled();
        // Index 1 is the second fabric, 里布, and index 2 is size L.
        fabrics->setCurrentIndex(1);
        sizes->setCurrentIndex(2);
        // Preview closes the dialog with IDOK just as OK does; only the preview flag in Choice
        // tells them apart.
        DialogControl<QPushButton>(view, CPrintGlobalDataDlg::kPreview)->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Four pieces carry five fabric entries between them, yet each fabric name is listed once.
    EXPECT_EQ(fabricRows, 2);
    EXPECT_EQ(sizeRows, 3);
    EXPECT_FALSE(fabricsBefore);
    EXPECT_FALSE(sizesBefore);
    EXPECT_TRUE(fabricsAfter);
    EXPECT_TRUE(sizesAfter);
    const CGlobalDataChoice choice = dlg.Choice();
    EXPECT_EQ(choice.fabrics, (std::vector<std::string>{"里布"}));
    EXPECT_FALSE(choice.allSizes);
    EXPECT_EQ(choice.size, 2);
    EXPECT_TRUE(choice.preview);
}

// The global data sheet's size list shows the chosen size as its colour
// swatch and name, as the key moves the choice down the list.
TEST_F(QtPrintDialogViews, GlobalDataSizeListShowsEachSizesSwatch) {
    const COLORREF colours[3] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    for (int s = 0; s < 3; ++s) m_style.style->GetSize(s)->SetColor(colours[s]);
    CPrintGlobalDataDlg dlg(m_style.style.get());
    // Pixels of each size's colour in the closed box, for each size chosen.
    std::vector<std::vector<int>> shown;
    WhenModal([&](QWidget* view) {
        // Unchecking "all sizes" enables the list, which otherwise would not take the keys.
        DialogControl<QCheckBox>(view, CPrintGlobalDataDlg::kAllSizes)->click();
        auto* sizes = DialogControl<QComboBox>(view, CPrintGlobalDataDlg::kSizeList);
        sizes->setFocus();
        for (int step = 0; step < 3; ++step) {
            if (step > 0) {
                // sendEvent delivers the key before it returns, so the grab below already shows
                // the new choice. The first pass sends no key and sees size 0; the two after it
                // see sizes 1 and 2.
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                QApplication::sendEvent(sizes, &down);
            }
            const QImage image = sizes->grab().toImage();
            // Only exact colour matches are counted, so blended edge pixels and text do not add to
            // any size.
            std::vector<int> counts(3, 0);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    for (int s = 0; s < 3; ++s)
                        counts[std::size_t(s)] += image.pixelColor(x, y) == QColor(GetRValue(colours[s]), GetGValue(colours[s]), GetBValue(colours[s]));
            shown.push_back(counts);
        }
        DialogControl<QPushButton>(view, 1)->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(shown.size(), 3u);
    for (int step = 0; step < 3; ++step)
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "chosen " << step << ", size " << s);
            // The chosen size's swatch must fill at least 100 pixels, and neither of the other two
            // colours may appear at all.
            if (s == step) EXPECT_GE(shown[std::size_t(step)][std::size_t(s)], 100);
            else EXPECT_EQ(shown[std::size_t(step)][std::size_t(s)], 0);
        }
    EXPECT_EQ(dlg.Choice().size, 2);
}

// With pieces in the work area the option is enabled and choosing it gives 1; with none it is
// disabled and the choice stays 0.
TEST_F(QtPrintDialogViews, CutListOffersTheWorkAreaOnlyWithAPlacedPiece) {
    struct Case {
        bool placed;
        int choice;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.placed);
        // All three ordinary pieces are switched together, since a single one left in the work
        // area would count as placed. The shadow piece is not touched.
        for (CGPattern* p : {m_style.front, m_style.back, m_style.sleeve}) p->SetShownInWorkArea(c.placed ? 1 : 0);
        CPrintCutListDlg dlg(m_style.style.get());
        // Starts wrong on purpose for either case, so the check after DoModal needs the value read
        // from the view.
        bool offered = !c.placed;
        WhenModal([&](QWidget* view) {
            auto* workArea = DialogControl<QRadioButton>(view, CPrintCutListDlg::kWorkAreaPieces);
            offered = workArea->isEnabled();
            if (offered) workArea->click();
            DialogControl<QPushButton>(view, 1)->click();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(offered, c.placed);
        EXPECT_EQ(dlg.m_nChoice, c.choice);
        EXPECT_EQ(dlg.m_bPreview, 0);
    }
}

TEST_F(QtPrintDialogViews, PatternSizeListShowsEachSizesColourAndItsSelection) {
    const COLORREF colours[3] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    for (int s = 0; s < 3; ++s) m_style.style->GetSize(s)->SetColor(colours[s]);
    // A hidden size is listed but not preselected, which gives the expected {true, false, true}.
    m_style.style->GetSize(1)->SetShown(0);
    CPrintPatternDlg dlg(m_style.style.get());
    std::vector<bool> selected;
    std::vector<QColor> swatches;
    int rowHeight = 0;
    bool refusedStayedOpen = false;
    QString refusedSelection;
    WhenModal([&](QWidget* view) {
        auto* list = DialogControl<QListWidget>(view, CPrintPatternDlg::kSizeList);
        // Read before the selection is changed. Rows 0 and 2 are selected at this point, so the
        // check also shows that the highlight leaves the swatch colour alone.
        for (int i = 0; i < list->count(); ++i) {
            selected.push_back(list->item(i)->isSelected());
            swatches.push_back(SwatchColour(list, i));
        }
        rowHeight = list->visualItemRect(list->item(0)).height();
        // From {1, 0, 1} these two changes make {1, 1, 0}, the selection the dialog must hand
        // back.
        list->item(1)->setSelected(true);
        list->item(2)->setSelected(false);
        // A percentage the layout cannot divide by keeps the window open.
        DialogControl<QRadioButton>(view, CPrintPatternDlg::kScaled)->click();
        auto* percent = DialogControl<QLineEdit>(view, CPrintPatternDlg::kScaleEdit);
        percent->setText(QStringLiteral("0"));
        // This OK is refused. The selected text has to be read before the next setText, which
        // clears the selection.
        DialogControl<QPushButton>(view, 1)->click();
        refusedStayedOpen = view->isVisible();
        refusedSelection = percent->selectedText();
        // The arrows and the Up key step the typed percentage.
        percent->setText(QStringLiteral("38"));
        auto* spin = DialogControl<QSpinBox>(view, CPrintPatternDlg::kSpin);
        // 38 goes up to 39 and 40, down to 39, and the Up key brings it back to 40, so the stored
        // scale is 0.4.
        ClickSpinArrow(spin, true);
        ClickSpinArrow(spin, true);
        ClickSpinArrow(spin, false);
        SendKey(percent, Qt::Key_Up);
        DialogControl<QPushButton>(view, 1)->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(selected, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(swatches.size(), 3u);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(swatches[s], QColor(GetRValue(colours[s]), GetGValue(colours[s]), GetBValue(colours[s]))) << s;
    EXPECT_EQ(rowHeight, 20);
    EXPECT_TRUE(refusedStayedOpen);
    EXPECT_EQ(refusedSelection, QStringLiteral("0"));
    EXPECT_EQ(dlg.m_sizeSelected, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(dlg.m_nSizeMode, 2);
    // The scale is checked in the shared print settings, not in the dialog, so this also covers OK
    // storing it there.
    EXPECT_DOUBLE_EQ(PiecesPrintSettings().scale, 0.4);
}
