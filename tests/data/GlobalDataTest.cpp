// The global data dialog: fabrics listed once each and sorted, the pieces of a
// fabric with their areas and perimeters times the first size's copies (or
// once each), the totals in 64 bits, the outline pictures, the lists' one top
// row; and the size and find combo boxes it uses.
#include "data/ui/GlobalDataDlg.h"

#include "common/QtModal.h"
#include "common/QtTestApp.h"
#include "data/ui/DataDialogViews.h"
#include "platform/QtDialogRunner.h"

#include "data/PieceListStyle.h"
#include "geometry/LengthUnits.h"
#include "model/elements/GSize.h"
#include "platform/RecordingDC.h"
#include "platform/ScriptDialogRunner.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace piece_data_test;

namespace {

void AddFabric(CGPattern* piece, const std::string& name, std::vector<int> counts) {
    CArray<int> c;
    for (int n : counts) c.Add(n);
    piece->GetFabrics().AddTail(CGPieceFabric(name, c));
}

class GlobalDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        g_LengthUnit = kUnitMm;
        g_LengthPrecision = 1;
        m_style.style->InsertSize(1, "L", RGB(255, 0, 0), 1, "", 0);
        // 10 mm squares, 20 mm and 30 mm.
        for (int side : {1000, 2000, 3000}) m_style.Add(side, side)->GetFabrics().RemoveAll();
    }
    // The dialog run with the fabric, size and flags chosen; the script
    // looks at it before it closes.
    void Run(const std::function<void(CGlobalDataDlg&)>& look) {
        CScriptDialogRunner runner;
        runner.ExpectDialog<CGlobalDataDlg>(IDD_GLOBAL_DATA, [&look](CGlobalDataDlg& dlg) {
            look(dlg);
            dlg.OnOK();
        });
        CGlobalDataDlg dlg(m_style.style.get());
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(runner.Problems().empty());
    }

    CSquareStyle m_style{0};
    CRecordingListHost m_host{m_style.style.get()};
};

}  // namespace

TEST_F(GlobalDataTest, FabricsAreListedOnceSortedAndByExactName) {
    AddFabric(m_style.pieces[0], "Shell", {3, 7});
    AddFabric(m_style.pieces[0], "lining", {1, 1});
    AddFabric(m_style.pieces[1], "Lining", {1, 1});
    AddFabric(m_style.pieces[2], "Shell", {2, 2});
    AddFabric(m_style.pieces[2], "Shell", {5, 5});  // the first of the name counts
    Run([](CGlobalDataDlg& dlg) {
        ASSERT_EQ(dlg.m_FabricBox.GetCount(), 3);
        EXPECT_EQ(dlg.m_FabricBox.GetText(0), "Lining");
        EXPECT_EQ(dlg.m_FabricBox.GetText(1), "Shell");
        EXPECT_EQ(dlg.m_FabricBox.GetText(2), "lining");
        EXPECT_EQ(dlg.m_FabricBox.FindExact("shell"), -1);
        EXPECT_EQ(dlg.m_strLengthUnit, "mm");
        EXPECT_EQ(dlg.m_strAreaUnit, "mm2");

        struct Case {
            int fabric, size, single;
            std::vector<std::string> areas, perimeters;
            const char *count, *area, *perimeter;
        };
        const Case cases[] = {
            // Shell: 3 copies of the 10 mm square, 2 of the 30 mm one.
            {1, 0, 0, {"300", "1800"}, {"120", "240"}, "2", "2100", "360"},
            // Another size keeps the first size's copies (not 7).
            {1, 1, 0, {"300", "1800"}, {"120", "240"}, "2", "2100", "360"},
            // Each piece once.
            {1, 0, 1, {"100", "900"}, {"40", "120"}, "2", "1000", "160"},
            {0, 0, 0, {"400"}, {"80"}, "1", "400", "80"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.fabric) + "/" + std::to_string(c.size) + "/" + std::to_string(c.single));
            dlg.m_nFabricIndex = c.fabric;
            dlg.m_nSizeIndex = c.size;
            dlg.m_bSinglePiece = c.single;
            dlg.Refill();
            EXPECT_EQ(dlg.m_AreaTexts, c.areas);
            EXPECT_EQ(dlg.m_PerimeterTexts, c.perimeters);
            EXPECT_EQ(dlg.m_strPieceCount, c.count);
            EXPECT_EQ(dlg.m_strTotalArea, c.area);
            EXPECT_EQ(dlg.m_strTotalPerimeter, c.perimeter);
            EXPECT_EQ(dlg.m_Pieces.GetCount(), static_cast<int>(c.areas.size()));
        }
        // The check inverts the flag.
        dlg.m_bSinglePiece = 0;
        dlg.OnSinglePieceClick();
        EXPECT_EQ(dlg.m_bSinglePiece, 1);
    });
}

TEST_F(GlobalDataTest, NoFabricsNoCopiesAndTotalsBeyondTheIntRange) {
    Run([](CGlobalDataDlg& dlg) {
        EXPECT_EQ(dlg.m_FabricBox.GetCount(), 0);
        EXPECT_EQ(dlg.m_strPieceCount, "0");
        EXPECT_EQ(dlg.m_strTotalArea, "0");
        EXPECT_EQ(dlg.m_strTotalPerimeter, "0");
    });
    // No copies in the first size: listed with zero, its own values once each.
    AddFabric(m_style.pieces[0], "Shell", {0, 4});
    Run([](CGlobalDataDlg& dlg) {
        EXPECT_EQ(dlg.m_PerimeterTexts, std::vector<std::string>{"0"});
        dlg.OnSinglePieceClick();
        EXPECT_EQ(dlg.m_PerimeterTexts, std::vector<std::string>{"40"});
    });
    // 4 * 10^8 units a perimeter, ten copies: 4 * 10^9 units does not fit an int.
    m_style.pieces[0]->GetFabrics().RemoveAll();
    CGPattern* big = m_style.Add(100000000, 100000000);
    big->GetFabrics().RemoveAll();
    AddFabric(big, "Shell", {10, 10});
    Run([](CGlobalDataDlg& dlg) {
        EXPECT_EQ(dlg.m_nTotalPerimeter, 4000000000LL);
        EXPECT_EQ(dlg.m_strTotalPerimeter, "40000000");
    });
}

TEST_F(GlobalDataTest, OutlinePicturesFitCentredInTheSizeColour) {
    struct Case {
        int side;            // model units
        CRect picture;       // where the piece is drawn
        CPoint first, third;  // two corners in pixels
    };
    const Case cases[] = {
        // Inside by 5 pixels: 49 x 14, so 3000 / 14 = 214 units a pixel.
        {3000, CRect(0, 0, 59, 24), CPoint(22, 5), CPoint(37, 19)},
        // Smaller than the picture: one unit a pixel, its bounds (0, 0, 11, 11)
        // centred on the picture's centre (29.5, 12).
        {10, CRect(0, 0, 59, 24), CPoint(24, 7), CPoint(34, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        CGPattern* piece = m_style.Add(c.side, c.side);
        CRecordingDC dc;
        CPieceThumbListBox::DrawPiece(dc, piece, 1, c.picture);
        const SDCCall* line = nullptr;
        for (const SDCCall& call : dc.GetCalls())
            if (call.kind == SDCCall::EKind::Polyline) line = &call;
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->points.size(), 5u);
        EXPECT_EQ(line->points[0], c.first);
        EXPECT_EQ(line->points[2], c.third);
        EXPECT_EQ(line->points[4], line->points[0]);
    }
    // The pen in the size's colour.
    CRecordingDC dc;
    CPieceThumbListBox::DrawPiece(dc, m_style.pieces[0], 1, CRect(0, 0, 59, 24));
    bool red = false;
    for (const SDCCall& call : dc.GetCalls()) red = red || (call.kind == SDCCall::EKind::SelectPen && call.colour == RGB(255, 0, 0));
    EXPECT_TRUE(red);
}

TEST_F(GlobalDataTest, SizeComboDrawsSwatchAndName) {
    CInPlaceComboBox box(20);
    const CGSize* size = m_style.style->GetSize(1);
    box.AddItem(size);
    struct Case {
        int item;
        UINT state;
        bool drawn;
    };
    for (const Case& c : {Case{0, ODS_SELECTED, true}, Case{0, 0, true}, Case{-1, 0, false}}) {
        SCOPED_TRACE(c.item);
        CRecordingDC dc;
        DRAWITEMSTRUCT dis;
        dis.itemID = c.item;
        dis.itemState = c.state;
        dis.pDC = &dc;
        dis.rcItem = CRect(10, 40, 200, 60);
        dis.itemData = c.item < 0 ? nullptr : size;
        box.DrawItem(dis);
        const std::string drawing = dc.DumpDrawing();
        if (!c.drawn) {
            EXPECT_EQ(drawing.find("TextOut"), std::string::npos);
            continue;
        }
        // The swatch from left + 2 to left + 18 (16 pixels), the name at left + 26.
        EXPECT_NE(drawing.find("Polyline 12,42 27,42 27,57 12,57 12,42"), std::string::npos) << drawing;
        EXPECT_NE(drawing.find("TextOut 36,42 \"L\""), std::string::npos) << drawing;
        bool white = false;
        for (const SDCCall& call : dc.GetCalls())
            white = white || (call.kind == SDCCall::EKind::SetTextColor && call.colour == RGB(255, 255, 255));
        EXPECT_EQ(white, c.state == ODS_SELECTED);
    }
}

// The real dialog: the piece, area and perimeter lists keep one top row,
// whether the perimeter list's scroll bar moved or the area list's current
// row went down by the keyboard.
TEST_F(GlobalDataTest, TheThreeListsKeepOneTopRow) {
    EnsureQtApplication();
    RegisterDataDialogViews();
    CQtDialogRunner qt;
    CDialogRunner* previous = SetDialogRunner(&qt);
    for (int i = 0; i < 30; ++i) m_style.Add(1000, 1000)->GetFabrics().RemoveAll();
    for (CGPattern* piece : m_style.pieces) AddFabric(piece, "Shell", {1, 1});
    std::vector<std::vector<int>> tops;
    WhenModal([&](QWidget* view) {
        QListWidget* lists[] = {DialogControl<QListWidget>(view, IDC_GLOBAL_PIECES),
                                DialogControl<QListWidget>(view, IDC_GLOBAL_AREAS),
                                DialogControl<QListWidget>(view, IDC_GLOBAL_PERIMETERS)};
        const auto top = [&] {
            std::vector<int> out;
            for (QListWidget* list : lists) out.push_back(list->verticalScrollBar()->value());
            return out;
        };
        ASSERT_EQ(lists[2]->count(), 33);
        lists[2]->verticalScrollBar()->setValue(5);
        tops.push_back(top());
        lists[1]->setCurrentRow(0);
        QApplication::processEvents();
        for (int i = 0; i < 20; ++i) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(lists[1], &down);
        }
        QApplication::processEvents();
        tops.push_back(top());
        DialogControl<QPushButton>(view, IDOK)->click();
    });
    CGlobalDataDlg dlg(m_style.style.get());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    SetDialogRunner(previous);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0], (std::vector<int>{5, 5, 5}));
    EXPECT_GT(tops[1][1], 5);
    EXPECT_EQ(tops[1], (std::vector<int>(3, tops[1][1])));
}

// The real dialog: the unit labels beside "面积:" and "周长:" show the current
// length unit's short text, the area one squared; the cun among them.
TEST_F(GlobalDataTest, TheUnitLabelsShowTheLengthUnit) {
    EnsureQtApplication();
    RegisterDataDialogViews();
    CQtDialogRunner qt;
    CDialogRunner* previous = SetDialogRunner(&qt);
    AddFabric(m_style.pieces[0], "Shell", {1, 1});
    const struct {
        int unit;
        const char *length, *area;
    } cases[] = {
        {kUnitInchFraction, "in.", "in.2"}, {kUnitInchDecimal, "in.", "in.2"}, {kUnitCm, "cm", "cm2"},
        {kUnitMm, "mm", "mm2"},             {kUnitCun, "寸", "寸2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        g_LengthUnit = c.unit;
        QString length, area;
        WhenModal([&](QWidget* view) {
            length = DialogControl<QLabel>(view, IDC_GLOBAL_LENGTH_UNIT)->text();
            area = DialogControl<QLabel>(view, IDC_GLOBAL_AREA_UNIT)->text();
            DialogControl<QPushButton>(view, IDOK)->click();
        });
        CGlobalDataDlg dlg(m_style.style.get());
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(length.toStdString(), c.length);
        EXPECT_EQ(area.toStdString(), c.area);
    }
    SetDialogRunner(previous);
}
