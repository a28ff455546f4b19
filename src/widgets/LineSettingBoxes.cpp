// The settings boxes: their drawing, pixel by pixel from tables where the
// pictures are patterns, and what each choice sets.
#include "widgets/LineSettingBoxes.h"

#include "platform/GdiRaster.h"
#include "platform/ResourceStrings.h"
#include "platform/SysColors.h"
#include "settings/QuickBarChoices.h"
#include "settings/ViewSettings.h"

#include <map>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

void Plot(CDC& dc, const std::vector<CPoint>& pixels, COLORREF colour) {
    for (CPoint p : pixels) dc.FillSolidRect(CRect(p.x, p.y, p.x + 1, p.y + 1), colour);
}

// The rectangle filled and outlined by a one-pixel pen; the DC's pen and
// brush are put back.
void FramedRectangle(CDC& dc, const CRect& r, COLORREF outline, COLORREF fill) {
    CPen pen(PS_SOLID, 1, outline);
    CBrush brush(fill);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    DrawFilledRectangle(dc, r);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// The pixels of a chain of one-pixel lines, its last point included.
void ChainPixels(std::initializer_list<CPoint> points, const CRect& clip, std::vector<CPoint>* out) {
    std::vector<SRasterPixel> raster;
    const CPoint* previous = nullptr;
    for (const CPoint& p : points) {
        if (previous) RasterizeLine(*previous, p, clip, raster);
        previous = &p;
    }
    for (const SRasterPixel& r : raster) out->push_back(r.pt);
    if (previous && clip.PtInRect(*previous)) out->push_back(*previous);
}

// The upper (or lower) half of the outline of the ellipse in the box, the
// middle row belonging to both.
void HalfEllipsePixels(const CRect& box, bool upper, const CRect& clip, std::vector<CPoint>* out) {
    std::vector<CPoint> outline;
    std::vector<SRasterSpan> interior;
    EllipseOutline(box, clip, outline, interior);
    const LONG middle2 = box.top + box.bottom - 1;  // twice the middle row
    for (CPoint p : outline)
        if (upper ? 2 * p.y <= middle2 : 2 * p.y >= middle2) out->push_back(p);
}

// ---- the pictures ---------------------------------------------------------------

struct CPictureCanvas {
    CPixelImage image;
    COLORREF ink;
    void Line(std::initializer_list<CPoint> points) {
        std::vector<CPoint> pixels;
        ChainPixels(points, CRect(0, 0, image.GetWidth(), image.GetHeight()), &pixels);
        for (CPoint p : pixels) image.SetPixel(p.x, p.y, ink);
    }
    void Ellipse(const CRect& box) {
        std::vector<CPoint> pixels;
        const CRect all(0, 0, image.GetWidth(), image.GetHeight());
        HalfEllipsePixels(box, true, all, &pixels);
        HalfEllipsePixels(box, false, all, &pixels);
        for (CPoint p : pixels) image.SetPixel(p.x, p.y, ink);
    }
};

// A pen writing a line (entry 0, drawn only); a knife through a board to its
// base (entry 1, cut with the knife); a knife into the board, its tip held
// inside (entry 2, cut partway).
CPixelImage OutputTypePicture(int kind) {
    CPictureCanvas c{CPixelImage(60, 20, kWhite), kBlack};
    if (kind == 0) {
        c.Line({{4, 16}, {38, 16}});
        for (int k = 0; k < 3; ++k) c.Line({{40 + k, 14}, {53 + k, 2}});  // the pen's body
        c.Line({{38, 16}, {40, 14}});
        return c.image;
    }
    c.ink = kGrey;
    c.Line({{2, 11}, {57, 11}, {57, 17}, {2, 17}, {2, 11}});  // the board
    if (kind == 1) c.Line({{0, 19}, {59, 19}});               // its base
    c.ink = kBlack;
    const int tip = kind == 1 ? 19 : 14;
    c.Line({{26, 1}, {34, 1}, {31, tip}, {29, tip}, {26, 1}});  // the blade
    c.Line({{28, 0}, {32, 0}});
    return c.image;
}

// White buttonholes on black: the slit's two sides, then what ends them.
// The outline of a buttonhole type, in the canvas's ink.
void DrawButtonholeShape(CPictureCanvas& c, int item) {
    const auto sides = [&](int from, int to) {
        c.Line({{from, 8}, {to, 8}});
        c.Line({{from, 12}, {to, 12}});
    };
    const auto eye = [&](int left) { c.Ellipse(CRect(left, 4, left + 12, 16)); };
    switch (item) {
    case 0:  // bar tacks at both ends
        sides(8, 40);
        c.Line({{8, 5}, {8, 15}});
        c.Line({{40, 5}, {40, 15}});
        break;
    case 1:  // keyhole, pointed end
        eye(3);
        sides(15, 38);
        c.Line({{38, 8}, {44, 10}, {38, 12}});
        break;
    case 2:  // keyhole, square end
        eye(3);
        sides(15, 40);
        c.Line({{40, 8}, {40, 12}});
        break;
    case 3:  // keyhole, crossed end
        eye(3);
        sides(15, 38);
        c.Line({{37, 5}, {44, 15}});
        c.Line({{37, 15}, {44, 5}});
        break;
    case 4:  // keyhole, bar at the end
        eye(3);
        sides(15, 40);
        c.Line({{40, 4}, {40, 16}});
        break;
    case 5:  // eyes at both ends
        eye(3);
        eye(33);
        sides(15, 33);
        break;
    case 6: c.Line({{6, 10}, {42, 10}}); break;
    case 7: c.Line({{6, 6}, {42, 6}, {42, 14}, {6, 14}, {6, 6}}); break;
    default: c.Ellipse(CRect(16, 2, 32, 18)); break;
    }
}

CPixelImage ButtonholePicture(int item) {
    CPictureCanvas c{CPixelImage(48, 20, kBlack), kWhite};
    DrawButtonholeShape(c, item);
    return c.image;
}

// What a value field of a buttonhole type measures, drawn in red over the
// type's outline (black on white), so the field beside it explains itself.
CPixelImage ButtonholeFieldPicture(int type, int field) {
    CPictureCanvas c{CPixelImage(48, 24, kWhite), kBlack};
    DrawButtonholeShape(c, type);
    c.ink = RGB(255, 0, 0);
    // A length along the buttonhole, below it, with end ticks.
    const auto along = [&](int from, int to) {
        c.Line({{from, 21}, {to, 21}});
        c.Line({{from, 19}, {from, 23}});
        c.Line({{to, 19}, {to, 23}});
    };
    // A width across it, with end ticks.
    const auto across = [&](int x, int top, int bottom) {
        c.Line({{x, top}, {x, bottom}});
        c.Line({{x - 2, top}, {x + 2, top}});
        c.Line({{x - 2, bottom}, {x + 2, bottom}});
    };
    // The placing point at a distance from the start.
    const auto placed = [&](int x, int y) {
        along(type == 0 ? 8 : 6, x);
        c.Line({{x - 2, y}, {x + 2, y}});
        c.Line({{x, y - 2}, {x, y + 2}});
    };
    // The radius of an eye's outer circle, or its inner circle with its radius.
    const auto outer = [&](int left, int top, int size) {
        c.Line({{left + size / 2, top + size / 2}, {left, top + size / 2}});
        c.Line({{left + size / 2, top + size / 2 - 1}, {left, top + size / 2 - 1}});
    };
    const auto inner = [&](int left, int top, int size) {
        const int q = size / 4;
        c.Ellipse(CRect(left + q, top + q, left + size - q, top + size - q));
        c.Line({{left + size / 2, top + size / 2}, {left + q, top + size / 2}});
    };
    switch (type * 10 + field) {
    case 0: along(8, 40); break;
    case 1: c.Line({{8, 5}, {8, 15}}); c.Line({{40, 5}, {40, 15}}); break;
    case 2: placed(24, 10); break;
    case 10: along(3, 44); break;
    case 11: outer(3, 4, 12); break;
    case 12: inner(3, 4, 12); break;
    case 20: along(3, 40); break;
    case 21: outer(3, 4, 12); break;
    case 22: along(15, 40); break;
    case 23: across(43, 8, 12); break;
    case 24: inner(3, 4, 12); break;
    case 30: along(3, 44); break;
    case 31: outer(3, 4, 12); break;
    case 32: inner(3, 4, 12); break;
    case 33: c.Line({{37, 5}, {44, 15}}); c.Line({{37, 15}, {44, 5}}); break;
    case 34: along(40, 44); break;
    case 40: along(3, 40); break;
    case 41: outer(3, 4, 12); break;
    case 42: c.Line({{40, 4}, {40, 16}}); break;
    case 43: inner(3, 4, 12); break;
    case 44: across(28, 8, 12); break;
    case 50: along(3, 45); break;
    case 51: outer(3, 4, 12); break;
    case 52: across(24, 8, 12); break;
    case 53: inner(3, 4, 12); break;
    case 60: along(6, 42); break;
    case 61: placed(24, 10); break;
    case 70: along(6, 42); break;
    case 71: across(45, 6, 14); break;
    case 72: placed(24, 10); break;
    case 80: outer(16, 2, 16); break;
    case 81: inner(16, 2, 16); break;
    default: break;
    }
    return c.image;
}

// The picture's rectangle in an item: from (left + 2, top), one pixel
// short of the bottom and three of the width.
void DrawPicture(CDC& dc, const CRect& r, UINT id, DWORD rop) {
    const CPixelImage& picture = SettingBoxPicture(id);
    dc.StretchBlt(r.left + 2, r.top, r.Width() - 3, r.Height() - 1, picture, 0, 0, picture.GetWidth(),
                  picture.GetHeight(), rop);
}

}  // namespace

const CPixelImage& SettingBoxPicture(UINT id) {
    static const std::map<UINT, CPixelImage> pictures = [] {
        std::map<UINT, CPixelImage> made;
        for (int i = 0; i < 3; ++i) made[kOutputTypePictures[i]] = OutputTypePicture(i);
        for (int i = 0; i < 9; ++i) made[kButtonholePictures[i]] = ButtonholePicture(i);
        for (int type = 0; type < 9; ++type)
            for (int field = 0; field < 5; ++field)
                if (const UINT id = kButtonholeFieldPictures[type][field])
                    made[id] = ButtonholeFieldPicture(type, field);
        return made;
    }();
    static const CPixelImage none;
    const auto it = pictures.find(id);
    return it == pictures.end() ? none : it->second;
}

// ---- the base -------------------------------------------------------------------

CSettingComboBox::CSettingComboBox(int count) {
    m_bPaintsNoItem = true;
    m_nItemHeight = kSettingBoxItemHeight;
    for (int i = 0; i < count; ++i) AddItem(nullptr);
}

void CSettingComboBox::PaintBackground(const DRAWITEMSTRUCT& dis) {
    const COLORREF colour = GetSysColor(IsSelected(dis) ? COLOR_ACTIVECAPTION : COLOR_WINDOW);
    FramedRectangle(*dis.pDC, dis.rcItem, colour, colour);
}

// ---- line colour ------------------------------------------------------------------

CLineColorComboBox::CLineColorComboBox() : CSettingComboBox(kLineColorPaletteSize) {}

void CLineColorComboBox::PaintItem(const DRAWITEMSTRUCT& dis) const {
    PaintBackground(dis);
    if (dis.itemID < 0 || dis.itemID >= kLineColorPaletteSize) return;
    const CRect& r = dis.rcItem;
    FramedRectangle(*dis.pDC, CRect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2), GetSysColor(COLOR_WINDOWTEXT),
                    g_LineColorPalette[dis.itemID]);
}

void CLineColorComboBox::OnSelChange() {
    const int i = GetCurSel();
    if (i >= 0 && i < kLineColorPaletteSize) g_LineColor = g_LineColorPalette[i];
}

int CLineColorComboBox::SettingChoice() const { return LineColorChoice(); }

// ---- line type --------------------------------------------------------------------

bool CLineTypeComboBox::PatternOn(int item, int x) {
    switch (item) {
    case 1: return x % 13 < 8;
    case 2: return x % 8 < 4;
    case 3: return x % 13 < 7 || (x % 13 >= 9 && x % 13 < 11);
    default: return true;
    }
}

void CLineTypeComboBox::PaintItem(const DRAWITEMSTRUCT& dis) const {
    PaintBackground(dis);
    // No selection shows the double-width line.
    const int item = dis.itemID < 0 ? kCount - 1 : dis.itemID;
    if (item >= kCount) return;
    const CRect& r = dis.rcItem;
    const int y = (r.top + r.bottom) / 2;
    std::vector<CPoint> pixels;
    for (LONG x = r.left + 1; x < r.right - 1; ++x) {
        if (!PatternOn(item, x - r.left - 1)) continue;
        pixels.push_back({x, y});
        if (item == 4) pixels.push_back({x, y + 1});
    }
    Plot(*dis.pDC, pixels, GetSysColor(IsSelected(dis) ? COLOR_WINDOW : COLOR_WINDOWTEXT));
}

void CLineTypeComboBox::OnSelChange() {
    static constexpr int kStyle[kCount] = {0, 1, 2, 3, 0};
    const int i = GetCurSel();
    if (i < 0 || i >= kCount) return;
    g_LineStyle = kStyle[i];
    g_LineKind = i == 4 ? 2 : 1;
}

int CLineTypeComboBox::SettingChoice() const { return LineTypeChoice(); }

// ---- curve shape ------------------------------------------------------------------

namespace {

// What each item draws: the base line's offset from the middle row, the
// period of the decoration, its style and variant (0: the variant is kept).
struct CShapeRow {
    int baseOffset;
    int period;
    int style;
    int variant;
};
constexpr CShapeRow kShapes[CCurveShapeComboBox::kCount] = {
    {0, 0, 1, 0},    {3, 16, 2, 2},  {0, 20, 2, 1},  {-3, 16, 2, 4}, {2, 12, 4, 2},  {0, 16, 4, 1},
    {-2, 12, 4, 4}, {2, 16, 8, 2},  {0, 12, 8, 1},  {-2, 16, 8, 4}, {2, 14, 16, 2}, {-2, 14, 16, 4}};

// One period of item i's decoration starting at x, about the middle row y.
void DecorationPixels(int item, int x, int y, const CRect& clip, std::vector<CPoint>* out) {
    const auto wave = [&](int width, int top, int bottom) {
        HalfEllipsePixels(CRect(x, top, x + width, bottom), true, clip, out);
        HalfEllipsePixels(CRect(x + width - 1, top, x + 2 * width - 1, bottom), false, clip, out);
    };
    switch (item) {
    case 1: wave(9, y - 9, y); break;
    case 2: wave(11, y - 5, y + 6); break;
    case 3: wave(9, y + 1, y + 10); break;
    case 4: ChainPixels({{x, y}, {x + 6, y - 6}, {x + 12, y}}, clip, out); break;
    case 5: ChainPixels({{x, y}, {x + 4, y + 4}, {x + 12, y - 4}, {x + 16, y}}, clip, out); break;
    case 6: ChainPixels({{x, y}, {x + 6, y + 6}, {x + 12, y}}, clip, out); break;
    case 7: ChainPixels({{x, y + 2}, {x, y - 6}, {x + 8, y - 6}, {x + 8, y + 2}}, clip, out); break;
    case 8: ChainPixels({{x, y}, {x, y - 6}, {x + 6, y - 6}, {x + 6, y + 6}, {x + 12, y + 6}, {x + 12, y}}, clip, out); break;
    case 9: ChainPixels({{x, y - 2}, {x, y + 6}, {x + 8, y + 6}, {x + 8, y - 2}}, clip, out); break;
    case 10: HalfEllipsePixels(CRect(x, y - 7, x + 15, y + 8), true, clip, out); break;
    case 11: HalfEllipsePixels(CRect(x, y - 7, x + 15, y + 8), false, clip, out); break;
    default: break;
    }
}

}  // namespace

void CCurveShapeComboBox::ItemPixels(int item, const CRect& r, std::vector<CPoint>* base,
                                     std::vector<CPoint>* decoration) {
    base->clear();
    decoration->clear();
    if (item < 0 || item >= kCount) return;
    const int y = (r.top + r.bottom) / 2;
    const CShapeRow& row = kShapes[item];
    std::vector<CPoint>* line = item == 0 ? decoration : base;  // the plain line is drawn as a decoration
    for (LONG x = r.left + 1; x < r.right - 1; ++x) line->push_back({x, y + row.baseOffset});
    if (row.period <= 0) return;
    for (LONG x = r.left; x < r.right - 1; x += row.period) DecorationPixels(item, x, y, r, decoration);
}

void CCurveShapeComboBox::PaintItem(const DRAWITEMSTRUCT& dis) const {
    PaintBackground(dis);
    std::vector<CPoint> base, decoration;
    ItemPixels(dis.itemID, dis.rcItem, &base, &decoration);
    const bool selected = IsSelected(dis);
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    // Selected, the base line stands apart from the caption-coloured
    // background in the window colour XOR the caption colour.
    Plot(*dis.pDC, base, selected ? (GetSysColor(COLOR_WINDOW) ^ caption) : caption);
    Plot(*dis.pDC, decoration, GetSysColor(selected ? COLOR_WINDOW : COLOR_WINDOWTEXT));
}

void CCurveShapeComboBox::OnSelChange() {
    const int i = GetCurSel();
    if (i < 0 || i >= kCount) return;
    g_CurveShapeKind = kShapes[i].style;
    if (kShapes[i].variant) g_CurveShapeVariant = kShapes[i].variant;
}

int CCurveShapeComboBox::SettingChoice() const { return CurveShapeChoice(); }

// ---- output type and buttonholes ----------------------------------------------------

void COutputTypeComboBox::PaintItem(const DRAWITEMSTRUCT& dis) const {
    PaintBackground(dis);
    if (dis.itemID >= 0 && dis.itemID < 3) DrawPicture(*dis.pDC, dis.rcItem, kOutputTypePictures[dis.itemID], SRCCOPY);
}

void COutputTypeComboBox::OnSelChange() {
    const int i = GetCurSel();
    if (i >= 0 && i < 3) g_AssistLineOutput = i;
}

int COutputTypeComboBox::SettingChoice() const { return AssistOutputChoice(); }

std::string COutputTypeComboBox::ItemTip(int item) const {
    static constexpr UINT kTips[] = {IDS_OUTPUT_TYPE_PEN, IDS_OUTPUT_TYPE_KNIFE, IDS_OUTPUT_TYPE_KNIFE_PARTWAY};
    return item >= 0 && item < 3 ? LoadResString(kTips[item]) : std::string();
}

void CButtonholeComboBox::PaintItem(const DRAWITEMSTRUCT& dis) const {
    PaintBackground(dis);
    // White on black combined by XOR: the drawing shows dark on the window colour.
    if (dis.itemID >= 0 && dis.itemID < 9) DrawPicture(*dis.pDC, dis.rcItem, kButtonholePictures[dis.itemID], SRCINVERT);
}
