// The views of the correction options and the text dialogs, offscreen: the
// options' enabled states follow the clicks, typing in the text dialog
// reaches the element at once while Cancel gives it back, each label's key
// goes to its own field and Esc in a font chooser cancels its whole dialog.
#include "common/GridKeyDrive.h"
#include "common/LanguageFileTexts.h"
#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "model/ModelDocument.h"
#include "model/ModelSettings.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "platform/FontDialog.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtFontDialog.h"
#include "platform/QtResourceStrings.h"
#include "settings/FileSettings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "sizes/Dictionary.h"
#include "tooldialogs/editing/HVCorrectDlg.h"
#include "tooldialogs/editing/TextDialogs.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "widgets/GridWidget.h"
#include "widgets/grid/SizeValueGrid.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QTest>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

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
    // A design text 5 mm high in the style.
    CGDPText* AddText(const char* shown) {
        auto* text = new CGDPText(&m_style, 0, 1);
        text->SetTextAttributes({0, 0}, shown, TextFont());
        m_style.AddCtrlPoint(text);
        return text;
    }
    static LOGFONT TextFont() {
        LOGFONT font;
        font.lfHeight = -500;
        return font;
    }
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
    CGDPText* text = AddText("old");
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

LOGFONT FontOf(const CGDPText* text) {
    CPoint at;
    std::string shown;
    LOGFONT font;
    text->GetTextAttributes(&at, &shown, &font);
    return font;
}

// Blank lines typed around a design text never reach it, also when the
// height or the angle is changed afterwards.
TEST_F(TextDialogViews, HeightAndAngleKeepTheTextWithoutItsBlankLines) {
    CGDPText* text = AddText("old");
    CTextEditDlg dlg;
    dlg.m_pDesignText = text;
    std::string typed, afterHeight, afterAngle;
    int heightAfter = 0, angleAfter = 0;
    WhenModal([&](QWidget* view) {
        auto* edit = DialogControl<QPlainTextEdit>(view, IDC_TEXT_TEXT);
        edit->setFocus();
        edit->selectAll();
        edit->insertPlainText(QStringLiteral("\n领口\n"));
        typed = text->GetText();
        QTest::keyClicks(DialogControl<QLineEdit>(view, IDC_TEXT_HEIGHT), QStringLiteral("0"));
        afterHeight = text->GetText();
        heightAfter = std::abs(static_cast<int>(FontOf(text).lfHeight));
        auto* angle = DialogControl<QLineEdit>(view, IDC_TEXT_ANGLE);
        angle->selectAll();
        QTest::keyClicks(angle, QStringLiteral("45"));
        afterAngle = text->GetText();
        angleAfter = FontOf(text).lfEscapement;
        DialogControl<QPushButton>(view, 1)->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(typed, "领口");
    EXPECT_EQ(heightAfter, 5000);
    EXPECT_EQ(afterHeight, "领口");
    EXPECT_EQ(angleAfter, 450);
    EXPECT_EQ(afterAngle, "领口");
    EXPECT_EQ(text->GetText(), "领口");
}

// A phrase double-clicked between blank lines goes into the box there; the
// design text takes it without the blank lines, as typed text.
TEST_F(TextDialogViews, APhraseReachesTheTextWithoutTheBlankLinesAroundIt) {
    const int n = DictExtensionIndex(kPhraseExtension);
    ASSERT_GE(n, 0);
    const std::string was = g_DictionaryNames[n];
    g_DictionaryNames[n] = "phrases";
    ASSERT_TRUE(WriteDictCategory(kPhraseExtension, "phrases", {"领口"}));
    CGDPText* text = AddText("old");
    CTextEditDlg dlg;
    dlg.m_pDesignText = text;
    QString shown;
    WhenModal([&](QWidget* view) {
        auto* edit = DialogControl<QPlainTextEdit>(view, IDC_TEXT_TEXT);
        edit->setPlainText(QStringLiteral("\n\n"));
        QTextCursor at = edit->textCursor();
        at.setPosition(1);
        edit->setTextCursor(at);
        auto* phrases = DialogControl<QListWidget>(view, IDC_TEXT_EDIT_PHRASES);
        if (phrases->count() > 0) emit phrases->itemDoubleClicked(phrases->item(0));
        shown = edit->toPlainText();
        DialogControl<QPushButton>(view, 1)->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    g_DictionaryNames[n] = was;
    EXPECT_EQ(shown, QStringLiteral("\n领口\n"));
    EXPECT_EQ(text->GetText(), "领口");
}

// Both text dialogs show their phrases sorted, letter case aside, whatever
// order the phrase file keeps; a double click puts the phrase under the
// mouse into the text box.
TEST_F(TextDialogViews, PhraseListsAreSortedAndADoubleClickTakesThePhraseShown) {
    const int n = DictExtensionIndex(kPhraseExtension);
    ASSERT_GE(n, 0);
    const std::string was = g_DictionaryNames[n];
    g_DictionaryNames[n] = "phrases";
    ASSERT_TRUE(WriteDictCategory(kPhraseExtension, "phrases", {"c腰围", "A领口", "b袖口"}));
    CStringDlg newText;
    CTextEditDlg editText;
    editText.m_pDesignText = AddText("old");
    for (auto [dlg, listId] : {std::pair<CDialog*, int>{&newText, IDC_STRING_PHRASES}, {&editText, IDC_TEXT_EDIT_PHRASES}}) {
        SCOPED_TRACE(listId);
        QStringList rows;
        QString typed;
        WhenModal([&, listId = listId](QWidget* view) {
            auto* edit = DialogControl<QPlainTextEdit>(view, IDC_TEXT_TEXT);
            edit->clear();
            auto* phrases = DialogControl<QListWidget>(view, listId);
            for (int row = 0; row < phrases->count(); ++row) rows << phrases->item(row)->text();
            const auto found = phrases->findItems(QStringLiteral("b袖口"), Qt::MatchExactly);
            if (!found.isEmpty()) {
                const QPoint at = phrases->visualItemRect(found.front()).center();
                // A user's double click: a click, then the second press.
                EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
                QTest::mouseClick(phrases->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseDClick(phrases->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            }
            typed = edit->toPlainText();
            DialogControl<QPushButton>(view, 2)->click();
        });
        dlg->DoModal();
        EXPECT_EQ(rows, (QStringList{QStringLiteral("A领口"), QStringLiteral("b袖口"), QStringLiteral("c腰围")}));
        EXPECT_EQ(typed, QStringLiteral("b袖口"));
    }
    g_DictionaryNames[n] = was;
}

// The key of a label text ("&Height", "高度(&H)"): the letter after its "&".
int MnemonicKey(UINT textId) {
    const QKeySequence key = QKeySequence::mnemonic(LoadResQString(textId));
    EXPECT_FALSE(key.isEmpty()) << textId;
    return key.isEmpty() ? 0 : key[0].key();
}

// Runs `act` on the next modal window other than `over`; a window that is
// still open once `act` has run is closed by its Cancel and counted.
void WhenModalOver(QWidget* over, std::function<void(QWidget*)> act, int* leftOpen) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, over, act, leftOpen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == over || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
        QApplication::processEvents();
        if (!modal->isVisible()) return;
        ++*leftOpen;
        if (auto* cancel = modal->findChild<QPushButton*>(QStringLiteral("c2"))) cancel->click();
    });
    timer->start(5);
}

// Presses Esc where the focus is inside a font dialog's chooser, as a user
// does in its family list; notes the title and whether the chooser was shown.
struct SFontEsc {
    QString title;
    bool chooserShown = false, gotFocus = false;
};
void PressEscInTheChooser(QWidget* fontView, SFontEsc* seen) {
    seen->title = fontView->windowTitle();
    // Over another dialog the window system's activation may come late.
    QApplication::setActiveWindow(fontView);
    auto* chooser = fontView->findChild<QFontDialog*>();
    ASSERT_NE(chooser, nullptr);
    // A widget put into a layout shows on the next turn of the event loop.
    seen->chooserShown = QTest::qWaitFor([chooser] { return chooser->isVisible(); }, 2000);
    QWidget* inside = nullptr;
    for (QWidget* w : chooser->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && w->isVisible()) {
            inside = w;
            break;
        }
    ASSERT_NE(inside, nullptr);
    inside->setFocus();
    seen->gotFocus = chooser->isAncestorOf(QApplication::focusWidget());
    QTest::keyClick(inside, Qt::Key_Escape);
}

// In both shipped languages: Alt with the letter of the text, height and
// angle labels puts the focus in that label's own field; Alt with the font
// button's letter opens the font dialog, titled without "&"; Esc inside its
// chooser cancels the font dialog whole (no empty frame left) and the text
// dialog stays open with its text. The platform font dialog's Esc likewise.
TEST_F(TextDialogViews, EachLabelsKeyGoesToItsOwnFieldAndEscCancelsTheWholeFontDialog) {
    CGDPText* text = AddText("collar");
    RegisterFontDialogView();
    for (const char* language : {"GTZ_En.LAN", "GTZ_Chs.LAN"}) {
        SCOPED_TRACE(language);
        CLanguageFileTexts texts(language);
        CTextEditDlg dlg;
        dlg.m_pDesignText = text;
        std::vector<std::string> wrong;
        SFontEsc seen;
        int leftOpen = 0;
        bool textViewShownAfter = false;
        WhenModal([&](QWidget* view) {
            view->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(view));
            const struct {
                UINT label;
                int field;
            } keys[] = {{49710, IDC_TEXT_HEIGHT}, {49711, IDC_TEXT_ANGLE}, {49709, IDC_TEXT_TEXT}};
            for (const auto& k : keys) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(MnemonicKey(k.label)), Qt::AltModifier);
                QWidget* field = DialogControl<QWidget>(view, k.field);
                if (QApplication::focusWidget() != field)
                    wrong.push_back(LoadResQString(k.label).toStdString() + " -> " +
                                    (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                 : std::string("nothing")));
            }
            bool fontRun = false;
            WhenModalOver(
                view,
                [&](QWidget* fontView) {
                    PressEscInTheChooser(fontView, &seen);
                    fontRun = true;
                },
                &leftOpen);
            // A button's key clicks it a moment later, as it shows itself pressed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(MnemonicKey(49713)), Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&fontRun] { return fontRun; }, 5000)) << "no font dialog";
            QApplication::processEvents();
            textViewShownAfter = view->isVisible();
            DialogControl<QPushButton>(view, 2)->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(wrong.empty()) << wrong.front();
        EXPECT_TRUE(seen.chooserShown);
        EXPECT_TRUE(seen.gotFocus);
        EXPECT_FALSE(seen.title.isEmpty());
        EXPECT_FALSE(seen.title.contains(u'&')) << seen.title.toStdString();
        EXPECT_EQ(leftOpen, 0) << "Esc left the font dialog open";
        EXPECT_TRUE(textViewShownAfter);
        EXPECT_EQ(text->GetText(), "collar");

        CFontDialog platform(TextFont());
        SFontEsc platformSeen;
        int platformLeftOpen = 0;
        WhenModalOver(nullptr, [&](QWidget* fontView) { PressEscInTheChooser(fontView, &platformSeen); },
                      &platformLeftOpen);
        EXPECT_EQ(platform.DoModal(), IDCANCEL);
        EXPECT_TRUE(platformSeen.chooserShown);
        EXPECT_EQ(platformLeftOpen, 0) << "Esc left the platform font dialog open";
        EXPECT_FALSE(platformSeen.title.contains(u'&'));
    }
}

}  // namespace

// The per-size texts' grid in styles of one, two and three sizes, as the
// other grid dialogs' key table: Enter, Tab and the arrows keep the window
// open and the text typed, Esc closes it, and Enter in the only cell of a
// one-size style presses OK.
// The per-size texts open on the base size's cell, also when the base size
// is not the first of its group; the texts come back trimmed, in size order.
TEST_F(TextDialogViews, SizeTextsOpenOnTheBaseSize) {
    CSizeTextDlg dlg;
    dlg.m_Texts = {" A ", "B", "C "};
    int row = -1, col = -1, line = -1;
    WhenModal([&](QWidget* view) {
        dlg.GetGrid()->GetCurrentCell(&row, &col, &line);
        DialogControl<QPushButton>(view, 1)->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(line, 1) << "the base size S1";
    EXPECT_EQ(dlg.m_Texts, (std::vector<std::string>{"A", "B", "C"}));
}

// Typing over a range of the per-size texts takes any text: Chinese from
// the keyboard and from an input method, and Backspace takes back a whole
// character.
TEST_F(TextDialogViews, SizeTextsTypedOverARangeTakeAnyText) {
    CSizeTextDlg dlg;
    dlg.m_Texts = {"A", "B", "C"};
    std::vector<std::string> seen;
    WhenModal([&](QWidget* view) {
        auto* widget = view->findChild<CGridWidget*>(QStringLiteral("c201"));
        CSizeValueGrid* grid = dlg.GetGrid();
        if (!widget || !grid) {
            ADD_FAILURE() << "no grid";
            view->close();
            return;
        }
        grid->SelectRange(1, 2, 0, 1, 2, 2);
        widget->setFocus();
        const auto cells = [&] {
            std::string all;
            for (int line = 0; line < 3; ++line) all += (line ? "|" : "") + grid->GetCellText(1, 2, line);
            return all;
        };
        QKeyEvent sleeve(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("袖"));
        QApplication::sendEvent(widget, &sleeve);
        seen.push_back(cells());
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("领口"));
        QApplication::sendEvent(widget, &composed);
        seen.push_back(cells());
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(widget, &back);
        seen.push_back(cells());
        DialogControl<QPushButton>(view, 1)->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"袖|袖|袖", "袖领口|袖领口|袖领口", "袖领|袖领|袖领"}));
    EXPECT_EQ(dlg.m_Texts, std::vector<std::string>(3, "袖领"));
}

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
