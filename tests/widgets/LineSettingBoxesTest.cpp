// The settings boxes of the quick toolbar and the buttonhole list: what each
// choice sets and which entry a box opens on (tables), their items painted
// into images and checked by pixel with the palette pinned, and the
// equal-parts box's keys, changes, focus and Enter on a stand-in frame.
#include "widgets/LineSettingBoxView.h"

#include "PinnedPaletteTest.h"
#include "common/QtTestApp.h"
#include "platform/SysColors.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "widgets/OwnerDrawListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPalette>

#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

// Named, so that its helpers stay apart from other files of the program.
namespace line_setting_boxes_test {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kCaption = RGB(10, 36, 106);
constexpr int kWidth = 68;
constexpr int kMiddle = kSettingBoxItemHeight / 2;

COLORREF At(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// The columns of row y that hold the colour.
std::vector<int> Columns(const QImage& image, int y, COLORREF colour) {
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (At(image, x, y) == colour) columns.push_back(x);
    return columns;
}

class LineSettingBoxesTest : public PinnedPaletteTest {
protected:
    void SetUp() override {
        PinnedPaletteTest::SetUp();
        m_place = std::make_unique<QWidget>();
        m_place->setFixedSize(kWidth, 30);
    }
    void TearDown() override {
        m_control.reset();
        m_place.reset();
        PinnedPaletteTest::TearDown();
    }
    CSettingComboView* Make(UINT id) {
        m_control.reset(MakeLineSettingControl(id, m_place.get()));
        auto* combo = dynamic_cast<CSettingComboView*>(m_control.get());
        EXPECT_NE(combo, nullptr);
        return combo;
    }
    std::unique_ptr<QWidget> m_place;
    std::unique_ptr<QWidget> m_control;
};

QImage Paint(const CSettingComboBox& box, int item, UINT state = 0) {
    return PaintOwnerDrawItem(box, item, QSize(kWidth, kSettingBoxItemHeight), state);
}

}  // namespace

// The boxes open on the entry of the current settings; a user's choice sets
// them. The colour box takes the highest matching entry and, without one,
// opens on entry 0 leaving the colour alone.
TEST_F(LineSettingBoxesTest, EachBoxOpensOnTheSettingsAndItsChoicesSetThem) {
    struct CCase {
        const char* what;
        UINT id;
        std::function<void()> before;
        int opens;
        std::vector<int> choices;
        std::function<void()> check;
    };
    const COLORREF odd = RGB(1, 2, 3);
    const std::vector<CCase> cases = {
        {"colour in two entries", 24328, [] { g_LineColorPalette[3] = g_LineColorPalette[40] = g_LineColor = RGB(9, 9, 9); },
         40, {5}, [] { EXPECT_EQ(g_LineColor, g_LineColorPalette[5]); }},
        {"colour in none", 24328, [&] { g_LineColor = odd; }, 0, {}, [&] { EXPECT_EQ(g_LineColor, odd); }},
        {"line type 4 then 1", 24326, [] { g_LineKind = 2; g_LineStyle = 3; }, 4, {4, 1},
         [] { EXPECT_EQ(g_LineKind, 1); EXPECT_EQ(g_LineStyle, 1); }},
        {"line type 4", 24326, [] {}, 0, {4}, [] { EXPECT_EQ(g_LineKind, 2); EXPECT_EQ(g_LineStyle, 0); }},
        {"dash-dot", 24326, [] { g_LineStyle = 7; }, 3, {3}, [] { EXPECT_EQ(g_LineStyle, 3); EXPECT_EQ(g_LineKind, 1); }},
        {"curve 6 then 0", 24329, [] { g_CurveShapeKind = 8; g_CurveShapeVariant = 1; }, 8, {6, 0},
         [] { EXPECT_EQ(g_CurveShapeKind, 1); EXPECT_EQ(g_CurveShapeVariant, 4); }},
        {"curve 10", 24329, [] {}, 0, {10}, [] { EXPECT_EQ(g_CurveShapeKind, 16); EXPECT_EQ(g_CurveShapeVariant, 2); }},
        {"output 2", 24023, [] { g_AssistLineOutput = 5; }, 2, {1, 2}, [] { EXPECT_EQ(g_AssistLineOutput, 2); }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetDefaultSettings();
        c.before();
        CSettingComboView* combo = Make(c.id);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentIndex(), c.opens);
        EXPECT_EQ(combo->Box().GetCurSel(), c.opens);
        EXPECT_EQ(combo->height(), kSettingBoxItemHeight + 4);
        for (int choice : c.choices) emit combo->activated(choice);
        c.check();
    }
    EXPECT_EQ(MakeLineSettingControl(24194, m_place.get()), nullptr);
}

// Line types by pixel along the middle row: the dash tables, the double row
// of item 4 (also shown for no selection), the window colour when selected.
TEST_F(LineSettingBoxesTest, LineTypePicturesByPixel) {
    CLineTypeComboBox box;
    const auto dashes = [](int on, int period, int dotFrom = -1, int dotTo = -1) {
        std::vector<int> columns;
        for (int x = 1; x < kWidth - 1; ++x) {
            const int k = (x - 1) % period;
            if (k < on || (k >= dotFrom && k < dotTo)) columns.push_back(x);
        }
        return columns;
    };
    const struct {
        int item;
        std::vector<int> columns;
        bool second;
    } cases[] = {{0, dashes(kWidth, kWidth), false},
                 {1, dashes(8, 13), false},
                 {2, dashes(4, 8), false},
                 {3, dashes(7, 13, 9, 11), false},
                 {4, dashes(kWidth, kWidth), true},
                 {-1, dashes(kWidth, kWidth), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const QImage image = Paint(box, c.item);
        EXPECT_EQ(Columns(image, kMiddle, kBlack), c.columns);
        EXPECT_EQ(Columns(image, kMiddle + 1, kBlack), c.second ? c.columns : std::vector<int>());
        EXPECT_EQ(At(image, 0, 0), kWhite);
    }
    const QImage selected = Paint(box, 1, ODS_SELECTED);
    EXPECT_EQ(At(selected, 0, 0), kCaption);
    EXPECT_EQ(Columns(selected, kMiddle, kWhite), dashes(8, 13));
}

// Curve shapes by pixel: the plain line in the decoration colour, the base
// lines at their offsets in the caption colour (window XOR caption when
// selected), square teeth and zigzags at their periods.
TEST_F(LineSettingBoxesTest, CurveShapePicturesByPixel) {
    CCurveShapeComboBox box;
    const QImage plain = Paint(box, 0);
    EXPECT_EQ(Columns(plain, kMiddle, kBlack).size(), std::size_t(kWidth - 2));
    EXPECT_TRUE(Columns(plain, kMiddle, kCaption).empty());

    const QImage teeth = Paint(box, 7);  // base at Y + 2, teeth 8 high every 16
    // The base line from 1 to the width less 1, the first tooth's foot at 0.
    EXPECT_EQ(Columns(teeth, kMiddle + 2, kCaption).size() + Columns(teeth, kMiddle + 2, kBlack).size(),
              std::size_t(kWidth - 1));
    std::vector<int> tops;
    for (int x = 0; x < kWidth; x += 16)
        for (int k = 0; k <= 8 && x + k < kWidth; ++k) tops.push_back(x + k);
    EXPECT_EQ(Columns(teeth, kMiddle - 6, kBlack), tops);
    for (int x = 0; x < kWidth; x += 16) EXPECT_EQ(At(teeth, x, kMiddle - 2), kBlack) << x;

    const QImage zigzag = Paint(box, 4);  // peaks at x + 6, Y - 6, every 12
    std::vector<int> peaks;
    for (int x = 6; x < kWidth; x += 12) peaks.push_back(x);
    EXPECT_EQ(Columns(zigzag, kMiddle - 6, kBlack), peaks);

    const QImage below = Paint(box, 11);  // half circles below the line at Y - 2
    EXPECT_FALSE(Columns(below, kMiddle - 2, kCaption).empty());
    EXPECT_TRUE(Columns(below, kMiddle - 6, kBlack).empty());
    EXPECT_FALSE(Columns(below, kMiddle + 7, kBlack).empty());

    const QImage selected = Paint(box, 7, ODS_SELECTED);
    EXPECT_EQ(At(selected, 3, kMiddle + 2), kWhite ^ kCaption);
    EXPECT_EQ(At(selected, 1, kMiddle - 6), kWhite);
    EXPECT_EQ(At(selected, 30, 1), kCaption);

    std::vector<CPoint> base, decoration;
    for (int item = 0; item < CCurveShapeComboBox::kCount; ++item) {
        CCurveShapeComboBox::ItemPixels(item, CRect(0, 0, kWidth, kSettingBoxItemHeight), &base, &decoration);
        EXPECT_FALSE(decoration.empty()) << item;
        for (CPoint p : decoration) EXPECT_TRUE(CRect(0, 0, kWidth, kSettingBoxItemHeight).PtInRect(p)) << item;
    }
}

// Each box opened: its list's rows 20 pixels high, the closed box showing
// its entry. Saved as PNGs to $VL_SCREENSHOT_DIR when that is set.
TEST_F(LineSettingBoxesTest, TheOpenedBoxes) {
    const char* folder = std::getenv("VL_SCREENSHOT_DIR");
    const struct {
        UINT id;
        const char* shot;
    } boxes[] = {{24328, "box-line-colour"}, {24326, "box-line-type"}, {24329, "box-curve-shape"}, {24023, "box-output-type"}};
    m_place->show();
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.shot);
        CSettingComboView* combo = Make(b.id);
        ASSERT_NE(combo, nullptr);
        combo->show();
        combo->showPopup();
        QApplication::processEvents();
        QAbstractItemView* list = combo->view();
        EXPECT_EQ(list->visualRect(list->model()->index(1, 0)).height(), kSettingBoxItemHeight);
        EXPECT_FALSE(combo->ClosedPicture().isNull());
        if (folder && *folder) {
            const QString base = QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(b.shot);
            list->window()->grab().save(base + QStringLiteral("-open.png"));
            combo->grab().save(base + QStringLiteral(".png"));
        }
        combo->hidePopup();
    }
}

// The colour swatch with its outline; the output pictures copied; the
// buttonholes combined by XOR, dark on the window colour.
TEST_F(LineSettingBoxesTest, ColourOutputAndButtonholeItems) {
    CLineColorComboBox colours;
    g_LineColorPalette[2] = RGB(200, 0, 0);
    const QImage swatch = Paint(colours, 2);
    EXPECT_EQ(At(swatch, 1, 1), kWhite);
    EXPECT_EQ(At(swatch, 2, 2), kBlack);
    EXPECT_EQ(At(swatch, 10, 10), RGB(200, 0, 0));
    EXPECT_EQ(At(swatch, kWidth - 3, kSettingBoxItemHeight - 3), kBlack);
    EXPECT_EQ(Columns(Paint(colours, -1), kMiddle, kWhite).size(), std::size_t(kWidth));

    COutputTypeComboBox outputs;
    for (int i = 0; i < 3; ++i) {
        const QImage image = PaintOwnerDrawItem(outputs, i, QSize(63, 21), 0);  // the picture 1:1
        const CPixelImage& picture = SettingBoxPicture(kOutputTypePictures[i]);
        ASSERT_EQ(picture.GetWidth(), 60);
        int differing = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x) differing += At(image, x + 2, y) != picture.GetPixel(x, y);
        EXPECT_EQ(differing, 0) << i;
    }
    // The pictures show what the types do: the knife of "cut" goes through
    // the board (bottom edge at y 17) to its base, that of "cut partway"
    // stops inside it.
    const CPixelImage& cut = SettingBoxPicture(kOutputTypePictures[1]);
    const CPixelImage& partway = SettingBoxPicture(kOutputTypePictures[2]);
    const auto bladeBelowTheBoard = [](const CPixelImage& picture) {
        int ink = 0;
        for (int x = 26; x <= 34; ++x) ink += picture.GetPixel(x, 18) == kBlack;
        return ink;
    };
    EXPECT_GT(bladeBelowTheBoard(cut), 0);
    EXPECT_NE(cut.GetPixel(5, 19), kWhite);
    EXPECT_EQ(bladeBelowTheBoard(partway), 0);
    EXPECT_EQ(partway.GetPixel(5, 19), kWhite);
    EXPECT_EQ(partway.GetPixel(30, 14), kBlack);

    CButtonholeComboBox holes;
    std::set<std::vector<COLORREF>> distinct;
    for (int i = 0; i < 9; ++i) {
        const CPixelImage& picture = SettingBoxPicture(kButtonholePictures[i]);
        ASSERT_EQ(picture.GetWidth(), 48);
        distinct.insert(picture.Pixels());
        for (bool selected : {false, true}) {
            const QImage image = PaintOwnerDrawItem(holes, i, QSize(51, 21), selected ? ODS_SELECTED : 0);
            const COLORREF window = selected ? kCaption : kWhite;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 48; ++x)
                    ASSERT_EQ(At(image, x + 2, y), picture.GetPixel(x, y) ^ window) << i << " " << x << "," << y;
        }
    }
    EXPECT_EQ(distinct.size(), 9u);

    // Each value field of a type has a picture of its own: the type's outline
    // in black with the field's measure in red; a type has none for the
    // fields it does not show.
    const int fields[9] = {3, 3, 5, 5, 5, 4, 2, 3, 2};
    std::set<UINT> ids;
    for (int type = 0; type < 9; ++type) {
        std::set<std::vector<COLORREF>> ofType;
        for (int field = 0; field < 5; ++field) {
            const UINT id = kButtonholeFieldPictures[type][field];
            if (field >= fields[type]) {
                EXPECT_EQ(id, 0u) << type << " " << field;
                continue;
            }
            ASSERT_NE(id, 0u) << type << " " << field;
            ids.insert(id);
            const CPixelImage& picture = SettingBoxPicture(id);
            ASSERT_EQ(picture.GetWidth(), 48);
            ASSERT_EQ(picture.GetHeight(), 24);
            const auto count = [&](COLORREF c) { return std::count(picture.Pixels().begin(), picture.Pixels().end(), c); };
            EXPECT_GT(count(kBlack), 0) << type << " " << field;
            EXPECT_GT(count(RGB(255, 0, 0)), 0) << type << " " << field;
            ofType.insert(picture.Pixels());
        }
        EXPECT_EQ(ofType.size(), static_cast<std::size_t>(fields[type])) << type;
    }
    EXPECT_EQ(ids.size(), 32u);
}

namespace {

// The window the equal-parts box sits in, recording what it is asked.
class CFakeFrame : public QWidget, public CDivisionCountTarget {
public:
    bool HasDesignView() const override { return m_bView; }
    void SendToDesignView(UINT command) override { m_calls.push_back("send " + std::to_string(command)); }
    void SetFocusOnHover(BOOL on) override { m_calls.push_back(on ? "hover on" : "hover off"); }
    void EnterInDesignView() override { m_calls.push_back("enter"); }
    bool m_bView = true;
    std::vector<std::string> m_calls;
};

void Type(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

}  // namespace

// Only digits and Backspace get in; every change goes to the view as 24503;
// focus clears the view's hover focus; Enter goes to the view once and
// leaves the text.
TEST_F(LineSettingBoxesTest, TheEqualPartsBox) {
    g_EqualParts = 7;
    CFakeFrame frame;
    QWidget* place = new QWidget(&frame);
    place->setFixedSize(40, 30);
    auto* edit = dynamic_cast<CDivisionCountEdit*>(MakeLineSettingControl(24500, place));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    EXPECT_EQ(edit->m_nCommandId, 24500u);
    EXPECT_TRUE(frame.m_calls.empty());  // filling it sent nothing
    edit->selectAll();
    const struct {
        int key;
        const char* text;
        const char* after;
    } keys[] = {{Qt::Key_1, "1", "1"},  {Qt::Key_A, "a", "1"},  {Qt::Key_2, "2", "12"}, {Qt::Key_Period, ".", "12"},
                {Qt::Key_Minus, "-", "12"}, {Qt::Key_Backspace, "\b", "1"}, {Qt::Key_0, "0", "10"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.text);
        Type(edit, k.key, QString::fromLatin1(k.text));
        EXPECT_EQ(edit->text().toStdString(), k.after);
    }
    EXPECT_EQ(frame.m_calls, std::vector<std::string>(4, "send 24503"));  // one per change of the text
    // Pasting, by Ctrl+V, Shift+Insert or the edit menu, brings no letters in.
    QApplication::clipboard()->setText(QStringLiteral("3x"));
    for (const auto& [key, modifiers, text] : {std::tuple{Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")},
                                               std::tuple{Qt::Key_Insert, Qt::ShiftModifier, QString()},
                                               std::tuple{Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")}}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(edit, &press);
        EXPECT_EQ(edit->text(), QStringLiteral("10")) << key;
    }
    edit->paste();
    EXPECT_EQ(edit->text(), QStringLiteral("10"));
    frame.m_calls.clear();
    frame.m_calls.clear();
    Type(edit, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(frame.m_calls, std::vector<std::string>{"enter"});
    EXPECT_EQ(edit->text(), QStringLiteral("10"));
    frame.m_calls.clear();
    frame.m_bView = false;
    Type(edit, Qt::Key_5, QStringLiteral("5"));
    EXPECT_TRUE(frame.m_calls.empty());
    edit->m_bFreeInput = 1;
    Type(edit, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(edit->text(), QStringLiteral("105a"));
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &focus);
    EXPECT_EQ(frame.m_calls, std::vector<std::string>{"hover off"});
}

}  // namespace line_setting_boxes_test
