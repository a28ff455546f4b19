// The printed sheets: layouts, page state and the drawing of each page.
#include "output/PrintSheets.h"

#include "geometry/Distances.h"
#include "geometry/LengthUnits.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewTransform.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPPrimitive.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GMeasure.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "model/pick/StylePick.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "platform/Text.h"
#include "settings/DigitizerSettings.h"
#include "settings/PlotSettings.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <initializer_list>

namespace {

// Texts of the sheets.
constexpr UINT IDS_PRODUCT_TITLE = 0xE000;
constexpr UINT IDS_GLOBAL_DATA_TITLE = 44000;
constexpr UINT IDS_SHEET_STYLE = 44001;
constexpr UINT IDS_SHEET_FILE_NAME = 44002;
constexpr UINT IDS_SHEET_DESCRIPTION = 44003;
constexpr UINT IDS_SHEET_CUSTOMER = 44004;
constexpr UINT IDS_SHEET_ORDER = 44005;
constexpr UINT IDS_SHEET_PIECE_COUNT = 44006;
constexpr UINT IDS_SHEET_SIZE_COUNT = 44007;
constexpr UINT IDS_SHEET_FABRIC = 44008;
constexpr UINT IDS_SHEET_SIZE = 44009;
constexpr UINT IDS_HEAD_PIECE_NAME = 44010;
constexpr UINT IDS_HEAD_QUANTITY_1 = 44011;
constexpr UINT IDS_HEAD_QUANTITY_2 = 44012;
constexpr UINT IDS_HEAD_NOTCHES_1 = 44013;
constexpr UINT IDS_HEAD_NOTCHES_2 = 44014;
constexpr UINT IDS_HEAD_DRILLS_1 = 44015;
constexpr UINT IDS_HEAD_DRILLS_2 = 44016;
constexpr UINT IDS_HEAD_NET = 44017;
constexpr UINT IDS_HEAD_GROSS = 44018;
constexpr UINT IDS_HEAD_AREA = 44019;
constexpr UINT IDS_HEAD_PERIMETER = 44020;
constexpr UINT IDS_HEAD_NOTES = 44021;
constexpr UINT IDS_TOTALS_NET = 44022;
constexpr UINT IDS_TOTALS_PERIMETER = 44023;
constexpr UINT IDS_TOTALS_GROSS = 44024;
constexpr UINT IDS_PAGE_NUMBER = 44026;      // "第%d页"
constexpr UINT IDS_PAGE_OF_PAGES = 44027;    // "共%d页  第%d页"
constexpr UINT IDS_PIECE_INFO_TITLE = 44028;
constexpr UINT IDS_INFO_PIECE = 44029;
constexpr UINT IDS_INFO_NOTES = 44030;
constexpr UINT IDS_INFO_WARP = 44031;
constexpr UINT IDS_INFO_WEFT = 44032;
constexpr UINT IDS_INFO_CODE = 44033;
constexpr UINT IDS_INFO_QUANTITY = 44034;
constexpr UINT IDS_INFO_NOTCHES = 44035;    // "剪口:%d个"
constexpr UINT IDS_INFO_DRILLS = 44036;     // "打孔%d个"
constexpr UINT IDS_INFO_TILT = 44037;       // "最大倾斜=%s度"
constexpr UINT IDS_INFO_REMARKS = 44038;
constexpr UINT IDS_SIZE_TABLE_TITLE = 44039;
constexpr UINT IDS_SIZE_TABLE_UNIT = 44040;  // "单位"
constexpr UINT IDS_SEWING_LINE = 20213;
constexpr UINT IDS_TICK_LINE = 20214;
constexpr UINT IDS_MENU_FIRST = 20027;       // cells 0 to 23
constexpr UINT IDS_MENU_SPACE = 44050;
constexpr UINT IDS_MENU_ENTER = 44051;
constexpr UINT IDS_MENU_FIELDS = 44052;      // cells 80 to 93

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr UINT kBottom = 0x8;  // a text at the bottom of its rectangle

// "%d" and "%s" of a text filled in order.
std::string Fill(std::string text, std::initializer_list<std::string> values) {
    std::size_t at = 0;
    for (const std::string& v : values) {
        const std::size_t d = text.find('%', at);
        if (d == std::string::npos || d + 1 >= text.size()) break;
        text.replace(d, 2, v);
        at = d + v.size();
    }
    return text;
}

std::string Number(int n) { return std::to_string(n); }

// The drawing state of one page: the device context's state saved and put
// back, the sheet mapping, a solid black pen of width 2 and the fonts.
class CSheetPage {
public:
    CSheetPage(CDC* dc, int mapMode, int penWidth = 2) : m_dc(dc), m_pen(PS_SOLID, penWidth, kBlack) {
        m_level = dc->SaveDC();
        dc->SetMapMode(mapMode);
        dc->SelectObject(&m_pen);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(kBlack);
    }
    ~CSheetPage() { m_dc->RestoreDC(m_level); }
    CSheetPage(const CSheetPage&) = delete;
    CSheetPage& operator=(const CSheetPage&) = delete;

    // A font of the interface language, or a copy of a given one, selected.
    void LanguageFont(int height) {
        CreateLanguageFont(&NextFont(), height);
        m_dc->SelectObject(&m_fonts.back());
    }
    void CopyFont(const LOGFONT& from, int height, LONG weight) {
        LOGFONT lf = from;
        lf.lfHeight = height;
        if (weight) lf.lfWeight = weight;
        NextFont().CreateFontIndirect(&lf);
        m_dc->SelectObject(&m_fonts.back());
    }

private:
    CFont& NextFont() { return m_fonts.emplace_back(); }
    CDC* m_dc;
    CPen m_pen;
    std::deque<CFont> m_fonts;  // a font stays where it was made while selected
    int m_level = 0;
};

// Lines and texts relative to an origin; a pen that does not draw only lets
// a layout be measured (the pages a sheet needs).
struct CSheetPen {
    CSheetPen(CDC* d, int x, int y, bool drawn = true) : dc(d), ox(x), oy(y), draw(drawn) {}
    CDC* dc;
    int ox, oy;
    bool draw;
    void Across(int x0, int x1, int y) const {
        if (!draw) return;
        dc->MoveTo(ox + x0, oy + y);
        dc->LineTo(ox + x1, oy + y);
    }
    void Down(int x, int y0, int y1) const {
        if (!draw) return;
        dc->MoveTo(ox + x, oy + y0);
        dc->LineTo(ox + x, oy + y1);
    }
    // A row of a table of the given width: its bottom line and its two sides.
    void RowFrame(int width, int height) const {
        Across(0, width, height);
        Down(0, 0, height);
        Down(width, 0, height);
    }
    // One line of text: DT_LEFT, DT_CENTER or DT_RIGHT with DT_VCENTER, kBottom or neither (top).
    void Text(const std::string& text, int l, int t, int r, int b, UINT format) const {
        if (!draw) return;
        CRect rect(ox + l, oy + t, ox + r, oy + b);
        if (format & kBottom) {
            rect.top = rect.bottom - dc->GetTextExtent(text).cy;
            format &= ~(kBottom | DT_VCENTER);
        }
        dc->DrawText(text, rect, format | DT_SINGLELINE);
    }
    void Left(const std::string& text, int l, int t, int r, int b) const { Text(text, l, t, r, b, DT_LEFT | DT_VCENTER); }
    void Centre(const std::string& text, int l, int t, int r, int b) const {
        Text(text, l, t, r, b, DT_CENTER | DT_VCENTER);
    }
};

std::string Unit() { return UnitSuffixText(g_LengthUnit); }
std::string Area(double area) {
    return AreaToText(area, GetCurrentUnitsPerMM(), g_LengthUnit, g_LengthPrecision);
}

}  // namespace

std::string PrintDateText(const std::tm& date) {
    char text[48];
    std::snprintf(text, sizeof text, "%i-%i-%i", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
    return text;
}

void CPrintSheetView::SetDocument(CGStyle* style, std::string pathName) {
    m_pStyle = style;
    m_strPathName = std::move(pathName);
}

std::string CPrintSheetView::DateText() const {
    if (m_clock) return PrintDateText(m_clock());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return PrintDateText(local);
}

// ================================================================ text in cells

namespace {

// Bytes of the UTF-8 character at i (a stray byte counts one).
std::size_t Utf8Length(const std::string& text, std::size_t i) { return NextCharPos(text, i) - i; }

// The check box a form's choices start with ("□yes"): it stands with the
// choice after it, Latin word or Chinese character.
constexpr std::string_view kCheckBox = "\u25A1";
bool IsCheckBoxAt(const std::string& text, std::size_t i) { return std::string_view(text).substr(i).starts_with(kCheckBox); }

// Where a line of text may break: after a blank, and before or after any
// character outside ASCII (Chinese text breaks between any two characters),
// but never before a colon, comma or the like: a label's "纸样:" stays
// whole, and the text after it may start the next line; never after a check
// box.
std::vector<std::string> BreakUnits(const std::string& text) {
    std::vector<std::string> units;
    std::string word;
    static const std::string kClosing = ":;,.!?%)]}=";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8Length(text, i);
        if (word.empty() && !units.empty() && static_cast<unsigned char>(units.back()[0]) >= 0x80 &&
            kClosing.find(text[i]) != std::string::npos) {
            units.back() += text[i];
        } else if (IsCheckBoxAt(text, i)) {
            // A box after a word starts a unit of its own.
            if (!word.empty() && !word.ends_with(kCheckBox)) {
                units.push_back(std::move(word));
                word.clear();
            }
            word += kCheckBox;
        } else if (c >= 0x80) {
            if (word.ends_with(kCheckBox)) {
                units.push_back(word + text.substr(i, n));
            } else {
                if (!word.empty()) units.push_back(std::move(word));
                units.push_back(text.substr(i, n));
            }
            word.clear();
        } else {
            word += text[i];
            if (c == ' ') {
                units.push_back(std::move(word));
                word.clear();
            }
        }
        i += n;
    }
    if (!word.empty()) units.push_back(std::move(word));
    return units;
}

// The text cut to the width with a trailing "..." (at least the ellipsis).
std::string CutToWidth(const CDC* dc, std::string text, int width) {
    static const std::string kEllipsis = "...";
    while (!text.empty() && dc->GetTextExtent(text + kEllipsis).cx > width) {
        std::size_t last = 0;  // the start of the last character
        for (std::size_t at = 0; at < text.size(); at = NextCharPos(text, at)) last = at;
        text.resize(last);
    }
    return text + kEllipsis;
}

// A word cut after each hyphen, slash and underscore: where a word wider
// than a line breaks before it breaks inside a part ("FRONT-", "LEFT-",
// "0042-", "B").
std::vector<std::string> WordParts(const std::string& word) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : word) {
        part += c;
        if (c == '-' || c == '/' || c == '_') {
            parts.push_back(std::move(part));
            part.clear();
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

// One text broken into lines no wider than the width in the selected font,
// between words (Chinese between any two characters); a word wider than a
// line breaks after a hyphen, slash or underscore, and a part still wider
// by characters; past maxLines the last line is cut with "...".
std::vector<std::string> WrapToWidth(const CDC* dc, const std::string& text, int width, int maxLines) {
    std::vector<std::string> lines;
    std::string line;
    auto trimmed = [](std::string t) {
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    };
    auto fits = [&](const std::string& t) { return dc->GetTextExtent(trimmed(t)).cx <= width; };
    auto push = [&](std::string& l) {
        lines.push_back(trimmed(l));
        l.clear();
    };
    // The piece on the line, else on a line of its own; false when it is
    // wider than a line (the line before it then ended).
    auto place = [&](const std::string& piece) {
        if (fits(line + piece)) {
            line += piece;
            return true;
        }
        if (!line.empty()) push(line);
        if (!fits(piece)) return false;
        line = piece;
        return true;
    };
    for (const std::string& unit : BreakUnits(text)) {
        if (place(unit)) continue;
        // A word wider than a line on its own: part by part, and a part
        // still wider character by character.
        for (const std::string& part : WordParts(unit)) {
            if (place(part)) continue;
            for (std::size_t i = 0; i < part.size();) {
                const std::size_t n = Utf8Length(part, i);
                if (!line.empty() && !fits(line + part.substr(i, n))) push(line);
                line += part.substr(i, n);
                i += n;
            }
        }
    }
    if (!line.empty() || lines.empty()) push(line);
    if (maxLines > 0 && static_cast<int>(lines.size()) > maxLines) {
        lines.resize(static_cast<std::size_t>(maxLines));
        lines.back() = CutToWidth(dc, lines.back(), width);
    }
    return lines;
}

// Column widths that add up to the total: where every text fits, the room
// is shared as the weights share it, no column narrower than its text; where
// they cannot all fit, the narrow texts keep their widths and the wide ones
// share the rest evenly (their texts then wrap).
std::vector<int> ColumnWidths(const std::vector<int>& natural, const std::vector<int>& weights, int total) {
    const std::size_t n = natural.size();
    std::vector<int> widths(n, 0);
    std::vector<bool> fixed(n, false);
    long long need = 0;
    for (int w : natural) need += w;
    if (need <= total) {
        for (bool changed = true; changed;) {
            changed = false;
            long long room = total, weight = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (fixed[i]) room -= widths[i];
                else weight += weights[i];
            }
            for (std::size_t i = 0; i < n; ++i) {
                if (fixed[i]) continue;
                const int share = weight > 0 ? static_cast<int>(room * weights[i] / weight) : 0;
                if (share < natural[i]) {
                    widths[i] = natural[i];
                    fixed[i] = true;
                    changed = true;
                } else {
                    widths[i] = share;
                }
            }
        }
    } else {
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&natural](std::size_t a, std::size_t b) { return natural[a] < natural[b]; });
        long long room = total;
        for (std::size_t k = 0; k < n; ++k) {
            const int fair = static_cast<int>(room / static_cast<long long>(n - k));
            widths[order[k]] = std::min(natural[order[k]], fair);
            room -= widths[order[k]];
        }
    }
    // Rounding left over goes to the last column.
    long long sum = 0;
    for (int w : widths) sum += w;
    if (n > 0) widths[n - 1] += static_cast<int>(total - sum);
    return widths;
}

// As ColumnWidths, but where the texts cannot all fit each column keeps at
// least its minimum and the room above the minimums is shared as
// ColumnWidths shares it; with no room even for the minimums, as
// ColumnWidths.
std::vector<int> ColumnWidthsAtLeast(const std::vector<int>& natural, const std::vector<int>& minimum,
                                     const std::vector<int>& weights, int total) {
    long long need = 0, floor = 0;
    for (int w : natural) need += w;
    for (int w : minimum) floor += w;
    if (need <= total || floor > total || minimum.size() != natural.size()) return ColumnWidths(natural, weights, total);
    std::vector<int> extra(natural.size(), 0);
    for (std::size_t i = 0; i < natural.size(); ++i) extra[i] = std::max(0, natural[i] - minimum[i]);
    std::vector<int> widths = ColumnWidths(extra, weights, static_cast<int>(total - floor));
    for (std::size_t i = 0; i < widths.size(); ++i) widths[i] += minimum[i];
    return widths;
}

// Sheet units of the table's right margin within the printable area.
constexpr int kSheetRightMargin = 100;
constexpr int kCellPad = 10;       // text inside a cell, each side
constexpr int kCellMaxLines = 3;   // past it a cell's text is cut with "..."

// A cell's text wrapped to its width less the padding on both sides.
std::vector<std::string> CellLines(const CDC* dc, const std::string& text, int width, int maxLines = kCellMaxLines) {
    return WrapToWidth(dc, text, std::max(1, width - 2 * kCellPad), maxLines);
}

// The height of a cell holding that many lines, at least minHeight.
int CellHeight(std::size_t lines, int lineHeight, int minHeight) {
    return std::max(minHeight, static_cast<int>(lines) * lineHeight + 2 * kCellPad);
}

// The lines of a cell stacked in the middle of its height, each aligned
// DT_LEFT or DT_CENTER inside the padding.
void DrawCellLines(const CSheetPen& pen, const std::vector<std::string>& lines, int left, int right, int top,
                   int height, int lineHeight, UINT align) {
    int y = top + (height - static_cast<int>(lines.size()) * lineHeight) / 2;
    for (const std::string& l : lines) {
        pen.Text(l, left + kCellPad, y, right - kCellPad, y + lineHeight, align);
        y += lineHeight;
    }
}

// The width of the text's widest word (its blank after it left out).
int WidestWord(const CDC* dc, const std::string& text) {
    int widest = 0;
    for (std::string unit : BreakUnits(text)) {
        while (!unit.empty() && unit.back() == ' ') unit.pop_back();
        widest = std::max(widest, dc->GetTextExtent(unit).cx);
    }
    return widest;
}

// The narrowest width (padding included) in which the text wraps to no
// more than the given lines without breaking a word.
int WidthForLines(const CDC* dc, const std::string& text, int lines) {
    int high = dc->GetTextExtent(text).cx + 1;
    int low = std::max(1, std::min(high, WidestWord(dc, text)));
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (static_cast<int>(WrapToWidth(dc, text, mid, 0).size()) <= lines) high = mid;
        else low = mid + 1;
    }
    return high + 2 * kCellPad;
}

// A form line whose runs of blanks only space its groups ("□no      Washing:")
// with the longest runs shortened, one blank at a time, until it fits the
// width or no run is longer than two: where the page has the room it stays
// one line instead of wrapping its last choice.
std::string SqueezedToWidth(const CDC* dc, std::string text, int width) {
    while (dc->GetTextExtent(text).cx > width) {
        std::size_t longest = 0, at = 0;
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] != ' ') {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < text.size() && text[j] == ' ') ++j;
            if (j - i > longest) {
                longest = j - i;
                at = i;
            }
            i = j;
        }
        if (longest <= 2) break;
        text.erase(at, 1);
    }
    return text;
}

// The printable height of the device in sheet units.
int SheetPageHeight(const CDC* dc) {
    const int dpi = dc->GetDeviceCaps(LOGPIXELSY);
    return dpi > 0 ? RoundClamp(dc->GetDeviceCaps(VERTRES) * 254.0 / dpi) : 0;
}

// The x of every column edge, from 0, for the widths.
std::vector<int> ColumnEdges(const std::vector<int>& widths) {
    std::vector<int> edges{0};
    for (int w : widths) edges.push_back(edges.back() + w);
    return edges;
}

}  // namespace

int SheetTableWidth(const CDC* dc, int originX) {
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    const int printable = dpi > 0 ? RoundClamp(dc->GetDeviceCaps(HORZRES) * 254.0 / dpi) : 0;
    // A page too narrow for a table still gets one, its texts wrapped.
    return std::max(printable - originX - kSheetRightMargin, 600);
}

// ================================================================ size table

CSizeTableLayout SizeTableLayout(int rows, int sizes, int firstRows, int laterRows) {
    CSizeTableLayout l;
    l.firstRows = std::max(1, firstRows);
    l.laterRows = std::max(1, laterRows);
    l.groupsAcross = std::max(1, (sizes + 4) / 5);
    l.blocks = rows > l.firstRows && sizes == 1 ? 3 : rows > l.firstRows && sizes == 2 ? 2 : 1;
    const int first = l.firstRows * l.blocks, later = l.laterRows * l.blocks;
    l.pagesDown = rows <= first ? 1 : 1 + (rows - first + later - 1) / later;
    l.pages = l.groupsAcross * l.pagesDown;
    return l;
}

CSizeTablePage SizeTablePage(const CSizeTableLayout& layout, int rows, int sizes, int page) {
    CSizeTablePage p;
    const int g = std::max(1, layout.groupsAcross);
    const int index = std::max(0, page - 1);
    p.pageRow = index / g;
    if (layout.blocks > 1) {
        p.firstSize = 0;
        p.endSize = sizes;
    } else {
        p.firstSize = 5 * (index % g);
        p.endSize = std::min(sizes, p.firstSize + 5);
    }
    p.rowsPerBlock = p.pageRow == 0 ? layout.firstRows : layout.laterRows;
    p.firstRow = p.pageRow == 0 ? 0
                                : layout.firstRows * layout.blocks + (p.pageRow - 1) * layout.laterRows * layout.blocks;
    p.firstRow = std::min(p.firstRow, rows);
    return p;
}

namespace {

// Sheet units below the size table's lowest line: the page line.
constexpr int kNameAndValueLines = 2;  // a name or heading wraps to two lines at most

std::string SizeHeading(const CGStyle* style, int s) {
    const CGSize* size = style->GetSize(s);
    return style->GetGroupCount() > 1 ? size->GetGroupName() + "\\" + size->GetName() : size->GetName();
}

// The body font of the size table, selected.
void SizeTableBodyFont(CSheetPage& sheet) { sheet.CopyFont(g_TextToolFont, 40, 0); }

}  // namespace

int CPrintSizeTableView::BeginPrinting(CDC* dc) {
    if (!m_pStyle) return 0;
    Measure(dc);
    return m_layout.pages;
}

void CPrintSizeTableView::Measure(CDC* dc) {
    CSheetPage sheet(dc, MM_LOMETRIC_DOWN);
    SizeTableBodyFont(sheet);
    const int rows = m_pStyle->GetMeasureCount(), sizes = m_pStyle->GetSizeCount();
    m_nWidth = SheetTableWidth(dc, m_nOriginX);
    m_nLineHeight = dc->GetTextExtent("Ag").cy;
    // The title block: two columns over two rows, the description below.
    const std::string cells[5] = {
        LoadResString(IDS_SHEET_STYLE) + m_pStyle->GetStyleName(), LoadResString(IDS_SHEET_FILE_NAME) + m_strPathName,
        LoadResString(IDS_SHEET_CUSTOMER) + m_pStyle->GetCustomer(), LoadResString(IDS_SHEET_ORDER) + m_pStyle->GetOrderNo(),
        LoadResString(IDS_SHEET_DESCRIPTION) + m_pStyle->GetDescription()};
    const int left = std::max(dc->GetTextExtent(cells[0]).cx, dc->GetTextExtent(cells[2]).cx) + 2 * kCellPad;
    const int right = std::max(dc->GetTextExtent(cells[1]).cx, dc->GetTextExtent(cells[3]).cx) + 2 * kCellPad;
    m_nSplit = ColumnWidths({left, right}, {600, 980}, m_nWidth)[0];
    int bottom = 380;
    for (int r = 0; r < 2; ++r)
        bottom += CellHeight(std::max(CellLines(dc, cells[2 * r], m_nSplit).size(),
                                      CellLines(dc, cells[2 * r + 1], m_nWidth - m_nSplit).size()),
                             m_nLineHeight, 65);
    bottom += CellHeight(CellLines(dc, cells[4], m_nWidth).size(), m_nLineHeight, 65);
    m_nTitleBottom = bottom;
    // Six columns: a block's name column and its size columns, as often as
    // the blocks repeat; each as wide as its widest text.
    int nameWidth = 0, valueWidth = 0;
    for (int r = 0; r < rows; ++r) {
        const CGMeasure* measure = m_pStyle->GetMeasureAt(r);
        nameWidth = std::max(nameWidth, dc->GetTextExtent(measure->GetName()).cx);
        for (int s = 0; s < sizes && s < measure->GetValueCount(); ++s)
            valueWidth = std::max(valueWidth, dc->GetTextExtent(LengthToTextCurrent(measure->GetValue(s))).cx);
    }
    // A heading may take two lines.
    for (int s = 0; s < sizes; ++s)
        valueWidth = std::max(valueWidth, WidthForLines(dc, SizeHeading(m_pStyle, s), kNameAndValueLines) - 2 * kCellPad);
    const int pageLine = std::max(65, m_nLineHeight + 2 * kCellPad);
    const int foot = std::max(SheetPageHeight(dc) - pageLine, m_nOriginY + m_nTitleBottom + 3 * 65);
    // 29 rows under the title block and 37 on later pages, as the sheet has
    // them; fewer only where the page, or rows that wrap, leave no room. The
    // blocks depend on the rows a page holds, the rows on their height, the
    // height on the columns, the columns on the blocks: from rows of 65
    // until the blocks stay.
    auto layout = [&] {
        m_layout = SizeTableLayout(rows, sizes,
                                   std::min(kSizeTableFirstRows, (foot - m_nOriginY - m_nTitleBottom) / m_nRowHeight - 1),
                                   std::min(kSizeTableLaterRows, (foot - m_nOriginY) / m_nRowHeight - 1));
    };
    m_nRowHeight = 65;
    int blocks = 0;
    for (int pass = 0; pass < 3; ++pass) {
        layout();
        if (m_layout.blocks == blocks) break;
        blocks = m_layout.blocks;
        const int perBlock = blocks > 1 ? sizes : 5;
        // A size column no page fills (fewer than five sizes) asks for no room.
        std::vector<int> natural;
        for (int c = 0; c < 6; ++c) {
            const int slot = c % (1 + perBlock);
            natural.push_back((slot == 0 ? nameWidth : slot <= sizes ? valueWidth : 0) + 2 * kCellPad);
        }
        m_columns = ColumnEdges(ColumnWidths(natural, std::vector<int>(6, 1), m_nWidth));
        // Every row as high as the tallest cell wrapped in its column.
        m_nRowHeight = 65;
        auto tallest = [&](const std::string& text, int column) {
            const int width =
                m_columns[static_cast<std::size_t>(column) + 1] - m_columns[static_cast<std::size_t>(column)];
            m_nRowHeight = std::max(m_nRowHeight,
                                    CellHeight(CellLines(dc, text, width, kNameAndValueLines).size(), m_nLineHeight, 65));
        };
        for (int c = 0; c < 6; ++c) {
            const bool nameColumn = c % (1 + perBlock) == 0;
            for (int r = 0; nameColumn && r < rows; ++r) tallest(m_pStyle->GetMeasureAt(r)->GetName(), c);
            for (int s = 0; !nameColumn && s < sizes; ++s) tallest(SizeHeading(m_pStyle, s), c);
        }
    }
    layout();
}

void CPrintSizeTableView::DrawTitleBlock(CDC* dc) {
    const CSheetPen pen{dc, m_nOriginX, m_nOriginY};
    const int W = m_nWidth;
    CFont title;
    LOGFONT lf = g_TextToolFont;
    lf.lfHeight = 70;
    lf.lfWeight = 700;
    title.CreateFontIndirect(&lf);
    CFont* body = dc->SelectObject(&title);
    for (const std::string& l : WrapToWidth(dc, LoadResString(IDS_SIZE_TABLE_TITLE), W, 1)) pen.Centre(l, 0, 70, W, 150);
    dc->SelectObject(body);
    for (const std::string& l : WrapToWidth(dc, DateText() + "   " + LoadResString(IDS_SIZE_TABLE_UNIT) + ":" + Unit(), W, 1))
        pen.Text(l, 0, 300, W, 370, DT_RIGHT | kBottom);
    const std::string cells[5] = {
        LoadResString(IDS_SHEET_STYLE) + m_pStyle->GetStyleName(), LoadResString(IDS_SHEET_FILE_NAME) + m_strPathName,
        LoadResString(IDS_SHEET_CUSTOMER) + m_pStyle->GetCustomer(), LoadResString(IDS_SHEET_ORDER) + m_pStyle->GetOrderNo(),
        LoadResString(IDS_SHEET_DESCRIPTION) + m_pStyle->GetDescription()};
    const int lh = m_nLineHeight;
    int top = 380;
    pen.Across(0, W, top);
    for (int r = 0; r < 2; ++r) {
        const std::vector<std::string> a = CellLines(dc, cells[2 * r], m_nSplit);
        const std::vector<std::string> b = CellLines(dc, cells[2 * r + 1], W - m_nSplit);
        const int height = CellHeight(std::max(a.size(), b.size()), lh, 65);
        DrawCellLines(pen, a, 0, m_nSplit, top, height, lh, DT_LEFT);
        DrawCellLines(pen, b, m_nSplit, W, top, height, lh, DT_LEFT);
        pen.Down(m_nSplit, top, top + height);
        top += height;
        pen.Across(0, W, top);
    }
    const std::vector<std::string> d = CellLines(dc, cells[4], W);
    const int height = CellHeight(d.size(), lh, 65);
    DrawCellLines(pen, d, 0, W, top, height, lh, DT_LEFT);
    top += height;
    pen.Across(0, W, top);
    pen.Down(0, 380, top);
    pen.Down(W, 380, top);
}

void CPrintSizeTableView::PrintPage(CDC* dc, int page) {
    if (!m_pStyle) return;
    if (m_columns.size() != 7) Measure(dc);
    m_nPage = page;
    CSheetPage sheet(dc, MM_LOMETRIC_DOWN);
    SizeTableBodyFont(sheet);
    const int rows = m_pStyle->GetMeasureCount(), sizes = m_pStyle->GetSizeCount();
    int rowTop = 0;
    if (page == 1) {
        DrawTitleBlock(dc);
        rowTop = m_nTitleBottom;
    }
    const int W = m_nWidth, R = m_nRowHeight, lh = m_nLineHeight;
    const CSheetPen pen{dc, m_nOriginX, m_nOriginY + rowTop};
    const CSizeTablePage p = SizeTablePage(m_layout, rows, sizes, page);
    const int lines = p.rowsPerBlock;
    const int H = (lines + 1) * R;
    for (int q = 0; q <= lines; ++q) pen.Across(0, W, q * R);
    for (int x : m_columns) pen.Down(x, 0, H);
    const int perBlock = p.endSize - p.firstSize;
    auto cell = [&](const std::string& text, int column, int y) {
        const int l = m_columns[static_cast<std::size_t>(column)], r = m_columns[static_cast<std::size_t>(column) + 1];
        DrawCellLines(pen, CellLines(dc, text, r - l, kNameAndValueLines), l, r, y, R, lh, DT_CENTER);
    };
    int row = p.firstRow;
    for (int block = 0; block < m_layout.blocks; ++block) {
        const int c0 = block * (1 + perBlock);
        for (int s = p.firstSize; s < p.endSize; ++s) cell(SizeHeading(m_pStyle, s), c0 + 1 + s - p.firstSize, 0);
        for (int i = 0; i < p.rowsPerBlock && row < rows; ++i, ++row) {
            const CGMeasure* measure = m_pStyle->GetMeasureAt(row);
            const int y = (1 + i) * R;
            cell(measure->GetName(), c0, y);
            for (int s = p.firstSize; s < p.endSize; ++s) {
                const int value = s < measure->GetValueCount() ? measure->GetValue(s) : 0;
                cell(LengthToTextCurrent(value), c0 + 1 + s - p.firstSize, y);
            }
        }
    }
    pen.Across(0, W, H);
    pen.Text(Fill(LoadResString(IDS_PAGE_OF_PAGES), {Number(m_layout.pages), Number(page)}), 0, H, W,
             H + std::max(65, lh + 2 * kCellPad), DT_RIGHT | DT_VCENTER);
}

// ================================================================ digitizer menu

void CPrintMenuView::SetMenu(int rows, int columns, int width, int height) {
    if (rows == 0 || columns == 0) rows = columns = 0;
    m_nRows = rows;
    m_nColumns = columns;
    m_nWidth = std::max(0, width);
    m_nHeight = std::max(0, height);
}

int CPrintMenuView::BeginPrinting(CDC*) { return m_nRows > 0 && m_nWidth > 0 && m_nHeight > 0 ? 1 : 0; }

std::string CPrintMenuView::CellText(int d) {
    static const char* const kSigns[] = {"+", "-", "*", "/", "~", "!", "@", "#", "$", "%", "&"};
    static const char* const kPunctuation[] = {"(", ")", "'", "\"", "|", ",", "."};
    if (d < 0 || d >= kCellCount) return {};
    if (d < 24) return LoadResString(IDS_MENU_FIRST + static_cast<UINT>(d));
    if (d < 34) return std::string(1, static_cast<char>('0' + d - 24));
    if (d < 60) return std::string(1, static_cast<char>('A' + d - 34));
    if (d < 71) return kSigns[d - 60];  // the ampersand of cell 70 prints as one
    if (d == 71) return LoadResString(IDS_MENU_SPACE);
    if (d < 79) return kPunctuation[d - 72];
    if (d == 79) return LoadResString(IDS_MENU_ENTER);
    if (d < 94) return LoadResString(IDS_MENU_FIELDS + static_cast<UINT>(d - 80));
    if (d < 96) return {};
    return g_DigitizerSettings.m_strFreeAreaTexts[d - 96];
}

void CPrintMenuView::PrintPage(CDC* dc, int) {
    if (!dc->IsPrinting() || m_nWidth == 0 || m_nHeight == 0 || m_nRows <= 0 || m_nColumns <= 0) return;
    const int cw = RoundClamp(static_cast<double>(m_nWidth) / m_nColumns);
    const int ch = RoundClamp(static_cast<double>(m_nHeight) / m_nRows);
    CSheetPage sheet(dc, MM_HIMETRIC, 20);
    auto at = [](int x, int y) { return CPoint(1000 + x, -(1000 + y)); };
    for (int i = 0; i <= m_nColumns; ++i) {
        dc->MoveTo(at(i * cw, 0));
        dc->LineTo(at(i * cw, m_nHeight));
    }
    for (int j = 0; j <= m_nRows; ++j) {
        dc->MoveTo(at(0, j * ch));
        dc->LineTo(at(m_nWidth, j * ch));
    }
    const int h = std::min(ch - 200, (cw - 200) / 6);
    // A cell too small for any text gets none.
    if (h <= 0) return;
    sheet.LanguageFont(h);
    for (int d = 0; d < kCellCount; ++d) {
        const int c = d % m_nColumns, r = d / m_nColumns;
        const CPoint tl = at(c * cw + 100, r * ch + 100), br = at((c + 1) * cw - 100, (r + 1) * ch - 100);
        // y grows upwards: the rectangle's top is the larger y.
        const std::string text = CellText(d);
        const CSize extent = dc->GetTextExtent(text);
        const int x = tl.x + ((br.x - tl.x) - extent.cx) / 2;
        const int y = tl.y - ((tl.y - br.y) - extent.cy) / 2;
        if (!text.empty()) dc->TextOut(x, y, text);
    }
}

// ================================================================ global data sheet

std::vector<std::string> StyleFabricNameList(const CGStyle& style) {
    std::vector<std::string> names;
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) {
        const CGPattern* piece = style.GetNextPattern(pos);
        if (piece->IsShadow()) continue;
        for (const CGPieceFabric& fabric : piece->GetFabrics())
            if (std::find(names.begin(), names.end(), fabric.m_strName) == names.end())
                names.push_back(fabric.m_strName);
    }
    return names;
}

void CPrintGlobalDataView::SetChoice(CGlobalDataChoice choice) {
    m_bAllSizes = choice.allSizes;
    m_nStartSize = choice.allSizes ? 0 : std::max(0, choice.size);
    m_fabrics = std::move(choice.fabrics);
}

void CPrintGlobalDataView::ResetPrintState() {
    m_pFirst = m_pPiece = m_pStyle ? m_pStyle->GetFirstFrontPiece() : nullptr;
    m_nFabric = 0;
    m_nSize = m_nStartSize;
    m_nOriginX = 280;
    m_nOriginY = 100;
    m_bFirstPage = true;
    m_dNetArea = m_dGrossArea = 0.0;
    m_nNetPerimeter = m_nGrossPerimeter = 0;
    m_nPageNo = 1;
    m_nLastPage = 0;
    m_pageStates.clear();
}

CPrintGlobalDataView::SState CPrintGlobalDataView::Current() const {
    return {m_nFabric, m_nSize, m_pPiece, m_dNetArea, m_dGrossArea, m_nNetPerimeter, m_nGrossPerimeter};
}

void CPrintGlobalDataView::Restore(const SState& s) {
    m_nFabric = s.fabric;
    m_nSize = s.size;
    m_pPiece = s.piece;
    m_dNetArea = s.netArea;
    m_dGrossArea = s.grossArea;
    m_nNetPerimeter = s.netPerimeter;
    m_nGrossPerimeter = s.grossPerimeter;
}

int CPrintGlobalDataView::CountPages() const {
    if (!m_pStyle) return 1;
    int pages = 1, rows = 3;
    const int sizes = m_bAllSizes ? m_pStyle->GetSizeCount() : 1;
    for (const std::string& fabric : m_fabrics)
        for (int s = 0; s < sizes; ++s) {
            int n = 0;
            for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
                const CGPattern* piece = m_pStyle->GetNextPattern(pos);
                if (!piece->IsShadow() && PieceHasFabric(piece, fabric)) n += 2;
            }
            if (n > 0 && rows > 27) {
                ++pages;
                rows = 0;
            }
            while (n > 0) {
                rows += 3;
                if (rows + n <= 32) {
                    rows += n;
                    n = 0;
                } else {
                    const int k = 2 * ((32 - rows) / 2);
                    n -= k;
                    ++pages;
                    rows = 0;
                }
            }
            if (rows >= 32) {
                ++pages;
                rows = 1;
            } else {
                ++rows;
            }
        }
    return pages;
}

namespace {

// The table's columns: the miniature, the piece name, quantity, notches,
// drill holes, net area and perimeter, gross area and perimeter, notes; their
// widths in the A4 layout share the room.
enum EGlobalColumn { kMiniature, kName, kQuantity, kNotches, kDrills, kNetArea, kNetPerimeter, kGrossArea,
                     kGrossPerimeter, kNotes, kGlobalColumns };
const std::vector<int> kGlobalWeights = {240, 240, 80, 80, 80, 160, 160, 160, 160, 220};
constexpr int kMiniatureMinWidth = 130;
constexpr int kPieceRowHeight = 130;
// Sheet units from the page's printable foot to the page number's line.
constexpr int kGlobalFoot = 340;
// The headings written in two lines: the first over the second.
constexpr UINT kStackedHeadings[3][2] = {{IDS_HEAD_QUANTITY_1, IDS_HEAD_QUANTITY_2},
                                         {IDS_HEAD_NOTCHES_1, IDS_HEAD_NOTCHES_2},
                                         {IDS_HEAD_DRILLS_1, IDS_HEAD_DRILLS_2}};

// A label and what follows it, a blank between two Latin words: the
// language files keep no blank at a text's end ("Area" and "cm" would run
// together), and Chinese labels need none.
std::string Spaced(const std::string& label, const std::string& next) {
    const auto latin = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    const bool blank = !label.empty() && !next.empty() && latin(label.back()) && latin(next.front());
    return label + (blank ? " " : "") + next;
}

std::string AreaHeading() { return Spaced(LoadResString(IDS_HEAD_AREA), Unit() + "2"); }
std::string PerimeterHeading() { return Spaced(LoadResString(IDS_HEAD_PERIMETER), Unit()); }

}  // namespace

std::string CPrintGlobalDataView::Cell(int column, CGPattern* piece, int size) const {
    const std::string& fabric = m_fabrics.empty() ? std::string() : m_fabrics[static_cast<std::size_t>(m_nFabric)];
    switch (column) {
    case kName: return piece->m_strName;
    case kQuantity: return Number(FabricPieceCount(piece, fabric));
    case kNotches: return Number(piece->CountElementsOfKind(size, PK_NOTCH));
    case kDrills: return Number(piece->CountElementsOfKind(size, PK_DRILL_HOLE));
    case kNetArea: return Area(piece->GetArea(size, 0));
    case kNetPerimeter: return LengthToTextCurrent(RoundClamp(piece->GetPerimeter(size, 0)));
    case kGrossArea: return Area(piece->GetArea(size, 1));
    case kGrossPerimeter: return LengthToTextCurrent(RoundClamp(piece->GetPerimeter(size, 1)));
    case kNotes: return piece->m_strDescription;
    default: return {};
    }
}

void CPrintGlobalDataView::Measure(CDC* dc) {
    CSheetPage sheet(dc, MM_LOMETRIC_DOWN);
    sheet.LanguageFont(kSheetBodyFont);
    m_nWidth = SheetTableWidth(dc, m_nOriginX);
    m_nLineHeight = dc->GetTextExtent("Ag").cy;
    m_nFooterTop = std::min(2530, std::max(SheetPageHeight(dc) - m_nOriginY - kGlobalFoot, 1000));
    std::vector<int> natural(kGlobalColumns, 0);
    auto widen = [&](int column, const std::string& text) {
        natural[static_cast<std::size_t>(column)] =
            std::max(natural[static_cast<std::size_t>(column)], dc->GetTextExtent(text).cx + 2 * kCellPad);
    };
    // Where the texts do not all fit, the miniature asks for less room than
    // the A4 layout gives it, and the headings for two lines: the piece names
    // and notes get the rest.
    natural[kMiniature] = kMiniatureMinWidth;
    auto widenTwoLines = [&](int column, const std::string& text, int less) {
        natural[static_cast<std::size_t>(column)] =
            std::max(natural[static_cast<std::size_t>(column)], WidthForLines(dc, text, 2) - less);
    };
    widenTwoLines(kName, LoadResString(IDS_HEAD_PIECE_NAME), kMiniatureMinWidth);
    for (int i = 0; i < 3; ++i)
        for (UINT id : kStackedHeadings[i]) widen(kQuantity + i, LoadResString(id));
    for (int c : {kNetArea, kGrossArea}) widenTwoLines(c, AreaHeading(), 0);
    for (int c : {kNetPerimeter, kGrossPerimeter}) widenTwoLines(c, PerimeterHeading(), 0);
    widenTwoLines(kNotes, LoadResString(IDS_HEAD_NOTES), 0);
    // The counts and measures never wrap; a piece name and notes may.
    std::vector<int> minimum = natural;
    // The values of every piece listed, in every size listed.
    const int fabric = m_nFabric;
    for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = m_pStyle->GetNextPattern(pos);
        if (piece->IsShadow()) continue;
        bool listed = false;
        for (std::size_t f = 0; f < m_fabrics.size(); ++f) {
            if (!PieceHasFabric(piece, m_fabrics[f])) continue;
            listed = true;
            m_nFabric = static_cast<int>(f);
            widen(kQuantity, Cell(kQuantity, piece, 0));
        }
        if (!listed) continue;
        for (int s = m_bAllSizes ? 0 : m_nStartSize; s < m_pStyle->GetSizeCount(); ++s) {
            for (int c = kName; c < kGlobalColumns; ++c)
                if (c != kQuantity) widen(c, Cell(c, piece, s));
            if (!m_bAllSizes) break;
        }
    }
    m_nFabric = fabric;
    for (int c = kQuantity; c < kNotes; ++c) minimum[static_cast<std::size_t>(c)] = natural[static_cast<std::size_t>(c)];
    m_columns = ColumnEdges(ColumnWidthsAtLeast(natural, minimum, kGlobalWeights, m_nWidth));
}

int CPrintGlobalDataView::BeginPrinting(CDC* dc) {
    ResetPrintState();
    if (!m_pStyle || !m_pFirst || m_pStyle->GetSizeCount() == 0) return 0;
    Measure(dc);
    // The pages laid out with the device's metrics, each page's first state kept.
    for (bool done = false; !done;) {
        m_pageStates.push_back(Current());
        m_bFirstPage = m_pageStates.size() == 1;
        done = Draw(dc, false) || m_pageStates.size() >= 10000;
    }
    const int pages = static_cast<int>(m_pageStates.size());
    const std::vector<SState> states = m_pageStates;
    ResetPrintState();
    m_pageStates = states;
    m_nLastPage = pages;
    return pages;
}

void CPrintGlobalDataView::EndPrinting() {
    // The fabric names stay: the repeat of the last print lists them again.
    m_pageStates.clear();
}

void CPrintGlobalDataView::PrintPage(CDC* dc, int page) {
    if (!m_pStyle || !m_pFirst || page < 1) return;
    if (m_columns.size() != kGlobalColumns + 1) Measure(dc);
    m_bFirstPage = page == 1;
    if (m_pageStates.size() < static_cast<std::size_t>(page)) m_pageStates.resize(static_cast<std::size_t>(page));
    // A page drawn before (paging back in preview, or the same page again)
    // starts from the state it first began with.
    if (page <= m_nLastPage) Restore(m_pageStates[static_cast<std::size_t>(page - 1)]);
    else m_pageStates[static_cast<std::size_t>(page - 1)] = Current();
    m_nLastPage = std::max(m_nLastPage, page);
    m_nPageNo = page;
    Draw(dc, true);
}

bool CPrintGlobalDataView::Draw(CDC* dc, bool draw) {
    CSheetPage sheet(dc, MM_LOMETRIC_DOWN);
    const CSheetPen pen{dc, m_nOriginX, m_nOriginY, draw};
    const int W = m_nWidth;
    sheet.LanguageFont(kSheetTitleFont);
    for (const std::string& l : WrapToWidth(dc, LoadResString(IDS_GLOBAL_DATA_TITLE), W, 1)) pen.Centre(l, 0, 70, W, 150);
    sheet.LanguageFont(kSheetBodyFont);
    pen.Text(DateText(), 0, 260, W, 330, DT_RIGHT | kBottom);
    pen.Across(0, W, 340);
    const int tableTop = m_nOriginY + 340;
    m_nRowTop = tableTop;
    if (m_bFirstPage) {
        DrawStyleBlock(dc, draw);
        m_bFirstPage = false;
    }
    // Rows end above the page number's line.
    const int limit = m_nOriginY + m_nFooterTop - 110;
    const int sizes = m_pStyle->GetSizeCount();
    const int fabrics = static_cast<int>(m_fabrics.size());
    bool done = m_nFabric >= fabrics || !m_pPiece;
    bool drawnHere = false;  // a part of a table on this page
    bool headerHere = false;
    while (!done) {
        const bool header = m_pPiece == m_pFirst || !headerHere;
        const bool row = PieceHasFabric(m_pPiece, m_fabrics[static_cast<std::size_t>(m_nFabric)]) != 0;
        const bool last = m_pStyle->NextPieceCyclic(m_pPiece) == m_pFirst;
        const int need = (header ? TableHeader(dc).total : 0) + (row ? PieceRowHeight(dc, m_pPiece) : 0) +
                         (last ? TotalsRowHeight(dc) : 0);
        // A page takes at least one step of a table, however tall.
        if (drawnHere && m_nRowTop + need > limit) break;
        drawnHere = true;
        if (header) {
            DrawTableHeader(dc, draw);
            headerHere = true;
        }
        if (row) DrawPieceRow(dc, draw);
        m_pPiece = m_pStyle->NextPieceCyclic(m_pPiece);
        if (m_pPiece == m_pFirst) {
            DrawTotalsRow(dc, draw);
            m_dNetArea = m_dGrossArea = 0.0;
            m_nNetPerimeter = m_nGrossPerimeter = 0;
            if (m_bAllSizes) m_nSize = (m_nSize + 1) % sizes;
            if ((m_nSize == 0 || !m_bAllSizes) && ++m_nFabric >= fabrics) done = true;
        }
    }
    const int footer = m_nFooterTop;
    pen.Text(Fill(LoadResString(IDS_PAGE_NUMBER), {Number(m_nPageNo)}), 0, footer, W, footer + 80, DT_RIGHT);
    for (const std::string& l : WrapToWidth(dc, LoadResString(IDS_PRODUCT_TITLE), W - 550, 1))
        pen.Text(l, 550, footer + 10, W, footer + 100, DT_LEFT | kBottom);
    return done;
}

void CPrintGlobalDataView::DrawStyleBlock(CDC* dc, bool draw) {
    const CSheetPen pen{dc, m_nOriginX, m_nRowTop, draw};
    const int W = m_nWidth, lh = m_nLineHeight;
    const std::vector<std::vector<std::string>> rows = {
        {LoadResString(IDS_SHEET_STYLE) + m_pStyle->GetPictureFile(), LoadResString(IDS_SHEET_FILE_NAME) + m_strPathName},
        {LoadResString(IDS_SHEET_DESCRIPTION) + m_pStyle->GetDescription()},
        {LoadResString(IDS_SHEET_CUSTOMER) + m_pStyle->GetCustomer(), LoadResString(IDS_SHEET_ORDER) + m_pStyle->GetOrderNo(),
         LoadResString(IDS_SHEET_PIECE_COUNT) + Number(m_pStyle->GetPatternCount()),
         LoadResString(IDS_SHEET_SIZE_COUNT) + Number(m_pStyle->GetSizeCount())}};
    const std::vector<std::vector<int>> weights = {{530, 1050}, {1580}, {530, 420, 270, 360}};
    int top = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<int> natural;
        for (const std::string& t : rows[r]) natural.push_back(dc->GetTextExtent(t).cx + 2 * kCellPad);
        const std::vector<int> x = ColumnEdges(ColumnWidths(natural, weights[r], W));
        std::vector<std::vector<std::string>> lines;
        std::size_t most = 1;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            lines.push_back(CellLines(dc, rows[r][c], x[c + 1] - x[c]));
            most = std::max(most, lines.back().size());
        }
        const int height = CellHeight(most, lh, 65);
        for (std::size_t c = 0; c < lines.size(); ++c) {
            DrawCellLines(pen, lines[c], x[c], x[c + 1], top, height, lh, DT_LEFT);
            pen.Down(x[c], top, top + height);
        }
        pen.Down(W, top, top + height);
        top += height;
        pen.Across(0, W, top);
    }
    m_nRowTop += top;
}

CPrintGlobalDataView::SHeader CPrintGlobalDataView::TableHeader(CDC* dc) const {
    SHeader h;
    const int lh = m_nLineHeight;
    auto width = [this](int from, int to) {
        return m_columns[static_cast<std::size_t>(to)] - m_columns[static_cast<std::size_t>(from)];
    };
    auto lines = [&](UINT id, int from, int to) { return CellLines(dc, LoadResString(id), width(from, to)).size(); };
    const std::string fabric = LoadResString(IDS_SHEET_FABRIC) + m_fabrics[static_cast<std::size_t>(m_nFabric)];
    const std::string size = LoadResString(IDS_SHEET_SIZE) + m_pStyle->GetSize(m_nSize)->GetName();
    h.split = ColumnEdges(ColumnWidths(
        {dc->GetTextExtent(fabric).cx + 2 * kCellPad, dc->GetTextExtent(size).cx + 2 * kCellPad}, {400, 1180}, m_nWidth));
    h.fabric = CellLines(dc, fabric, h.split[1]);
    h.size = CellLines(dc, size, m_nWidth - h.split[1]);
    h.first = CellHeight(std::max(h.fabric.size(), h.size.size()), lh, 65);
    std::size_t upper = std::max(lines(IDS_HEAD_NET, kNetArea, kGrossArea), lines(IDS_HEAD_GROSS, kGrossArea, kNotes));
    std::size_t lower = 1;
    for (int i = 0; i < 3; ++i) {
        upper = std::max(upper, lines(kStackedHeadings[i][0], kQuantity + i, kQuantity + i + 1));
        lower = std::max(lower, lines(kStackedHeadings[i][1], kQuantity + i, kQuantity + i + 1));
    }
    for (int c : {kNetArea, kGrossArea}) lower = std::max(lower, CellLines(dc, AreaHeading(), width(c, c + 1)).size());
    for (int c : {kNetPerimeter, kGrossPerimeter})
        lower = std::max(lower, CellLines(dc, PerimeterHeading(), width(c, c + 1)).size());
    // The piece name and the notes stand over both heading rows.
    const int spanning = CellHeight(std::max(lines(IDS_HEAD_PIECE_NAME, kMiniature, kQuantity),
                                             lines(IDS_HEAD_NOTES, kNotes, kGlobalColumns)),
                                    lh, 130);
    const int upperHeight = CellHeight(upper, lh, 65);
    h.middle = h.first + upperHeight;
    h.total = h.first + std::max(upperHeight + CellHeight(lower, lh, 65), spanning);
    return h;
}

void CPrintGlobalDataView::DrawTableHeader(CDC* dc, bool draw) {
    const CSheetPen pen{dc, m_nOriginX, m_nRowTop, draw};
    const int lh = m_nLineHeight, W = m_nWidth;
    auto at = [this](int c) { return m_columns[static_cast<std::size_t>(c)]; };
    const SHeader h = TableHeader(dc);
    pen.Across(0, W, h.first);
    pen.Across(at(kNetArea), at(kNotes), h.middle);
    pen.RowFrame(W, h.total);
    pen.Down(h.split[1], 0, h.first);
    for (int c : {kQuantity, kNotches, kDrills, kNetArea, kGrossArea, kNotes}) pen.Down(at(c), h.first, h.total);
    // The area and perimeter columns part below the net and gross headings.
    for (int c : {kNetPerimeter, kGrossPerimeter}) pen.Down(at(c), h.middle, h.total);
    DrawCellLines(pen, h.fabric, 0, h.split[1], 0, h.first, lh, DT_LEFT);
    DrawCellLines(pen, h.size, h.split[1], W, 0, h.first, lh, DT_LEFT);
    auto cell = [&](const std::string& text, int from, int to, int top, int bottom) {
        DrawCellLines(pen, CellLines(dc, text, at(to) - at(from)), at(from), at(to), top, bottom - top, lh, DT_CENTER);
    };
    cell(LoadResString(IDS_HEAD_PIECE_NAME), kMiniature, kQuantity, h.first, h.total);
    for (int i = 0; i < 3; ++i) {
        cell(LoadResString(kStackedHeadings[i][0]), kQuantity + i, kQuantity + i + 1, h.first, h.middle);
        cell(LoadResString(kStackedHeadings[i][1]), kQuantity + i, kQuantity + i + 1, h.middle, h.total);
    }
    cell(LoadResString(IDS_HEAD_NET), kNetArea, kGrossArea, h.first, h.middle);
    cell(AreaHeading(), kNetArea, kNetPerimeter, h.middle, h.total);
    cell(PerimeterHeading(), kNetPerimeter, kGrossArea, h.middle, h.total);
    cell(LoadResString(IDS_HEAD_GROSS), kGrossArea, kNotes, h.first, h.middle);
    cell(AreaHeading(), kGrossArea, kGrossPerimeter, h.middle, h.total);
    cell(PerimeterHeading(), kGrossPerimeter, kNotes, h.middle, h.total);
    cell(LoadResString(IDS_HEAD_NOTES), kNotes, kGlobalColumns, h.first, h.total);
    m_nRowTop += h.total;
}

std::vector<std::string> CPrintGlobalDataView::PieceCellLines(CDC* dc, CGPattern* piece, int column) const {
    const int width = m_columns[static_cast<std::size_t>(column) + 1] - m_columns[static_cast<std::size_t>(column)];
    // A piece name and notes may take a line more than other cells.
    const bool words = column == kName || column == kNotes;
    return CellLines(dc, Cell(column, piece, m_nSize), width, words ? kCellMaxLines + 1 : kCellMaxLines);
}

int CPrintGlobalDataView::PieceRowHeight(CDC* dc, CGPattern* piece) const {
    std::size_t most = 1;
    for (int c = kName; c < kGlobalColumns; ++c) most = std::max(most, PieceCellLines(dc, piece, c).size());
    return CellHeight(most, m_nLineHeight, kPieceRowHeight);
}

void CPrintGlobalDataView::DrawPieceRow(CDC* dc, bool draw) {
    const CSheetPen pen{dc, m_nOriginX, m_nRowTop, draw};
    CGPattern* piece = m_pPiece;
    const int s = m_nSize;
    const int height = PieceRowHeight(dc, piece);
    const std::vector<int>& x = m_columns;
    pen.Across(0, m_nWidth, height);
    for (std::size_t c = 0; c < x.size(); ++c)
        if (c != kName) pen.Down(x[c], 0, height);
    if (draw)
        DrawPieceMiniature(dc, piece, s,
                           CRect(m_nOriginX + 10, m_nRowTop + 5, m_nOriginX + x[kName] - 10, m_nRowTop + height - 5));
    for (int c = kName; c < kGlobalColumns; ++c) {
        const int l = x[static_cast<std::size_t>(c)], r = x[static_cast<std::size_t>(c) + 1];
        DrawCellLines(pen, PieceCellLines(dc, piece, c), l, r, 0, height, m_nLineHeight,
                      c == kName || c == kNotes ? DT_LEFT : DT_CENTER);
    }
    const int q = FabricPieceCount(piece, m_fabrics[static_cast<std::size_t>(m_nFabric)]);
    const double netArea = piece->GetArea(s, 0), grossArea = piece->GetArea(s, 1);
    const int netPerimeter = RoundClamp(piece->GetPerimeter(s, 0));
    const int grossPerimeter = RoundClamp(piece->GetPerimeter(s, 1));
    m_dNetArea += q * netArea;
    m_dGrossArea += q * grossArea;
    m_nNetPerimeter = RoundClamp(static_cast<double>(m_nNetPerimeter) + static_cast<double>(q) * netPerimeter);
    m_nGrossPerimeter =
        RoundClamp(static_cast<double>(m_nGrossPerimeter) + static_cast<double>(q) * grossPerimeter);
    m_nRowTop += height;
}

std::string CPrintGlobalDataView::TotalsText() const {
    const std::string unit = Unit();
    // The perimeter's label stands apart from the area before it (the blanks
    // it begins with in the language files are lost on reading).
    const std::string perimeter = "  " + LoadResString(IDS_TOTALS_PERIMETER);
    return LoadResString(IDS_TOTALS_NET) + Area(m_dNetArea) + unit + "2" + perimeter +
           LengthToTextCurrent(m_nNetPerimeter) + unit + LoadResString(IDS_TOTALS_GROSS) + Area(m_dGrossArea) + unit +
           "2" + perimeter + LengthToTextCurrent(m_nGrossPerimeter) + unit + ")";
}

int CPrintGlobalDataView::TotalsRowHeight(CDC* dc) const {
    // Measured before the last row adds to the sums: where a longer sum wraps
    // to one more line, the room above the page number's line takes it.
    const std::vector<std::string> lines = CellLines(dc, TotalsText(), m_nWidth - 10);
    return CellHeight(lines.size(), m_nLineHeight, 65);
}

void CPrintGlobalDataView::DrawTotalsRow(CDC* dc, bool draw) {
    const CSheetPen pen{dc, m_nOriginX, m_nRowTop, draw};
    const std::vector<std::string> lines = CellLines(dc, TotalsText(), m_nWidth - 10);
    const int height = CellHeight(lines.size(), m_nLineHeight, 65);
    pen.RowFrame(m_nWidth, height);
    DrawCellLines(pen, lines, 10, m_nWidth, 0, height, m_nLineHeight, DT_LEFT);
    m_nRowTop += height;
}

namespace {

// The scale and offset that fit a model rectangle into a sheet rectangle
// shrunk by 5 on every side: model point p lands at (p - offset) / scale.
bool FitInto(const CRect& bounds, CRect rect, double* scale, CPoint* offset) {
    rect.DeflateRect(5, 5);
    if (bounds.Width() <= 0 && bounds.Height() <= 0) return false;
    if (rect.Width() <= 0 || rect.Height() <= 0) return false;
    *scale = std::max(static_cast<double>(bounds.Width()) / rect.Width(),
                      static_cast<double>(bounds.Height()) / rect.Height());
    const CRect scaled(RoundClamp(rect.left * *scale), RoundClamp(rect.top * *scale), RoundClamp(rect.right * *scale),
                       RoundClamp(rect.bottom * *scale));
    const CPoint bc((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    const CPoint sc((scaled.left + scaled.right) / 2, (scaled.top + scaled.bottom) / 2);
    *offset = CPoint(bc.x - sc.x, bc.y - sc.y);
    return *scale > 0.0;
}

}  // namespace

void DrawPieceMiniature(CDC* dc, CGPattern* piece, int size, const CRect& cell) {
    CGPPrimitive* found = nullptr;
    if (!piece->FindInSize(size, PK_BORDER, &found)) return;
    auto* border = dynamic_cast<CGPCurve*>(found);
    if (!border) return;
    CPointList outline;
    if (piece->HasSymmetryAxis()) border->GetUnfoldedPolyline(size, &outline);
    else border->GetPolyline(size, &outline);
    const CPlacement placement = piece->GetPlacement();
    const bool turned = std::fabs(piece->GetRotation()) > 0.017453292519944444;
    if (turned) outline = placement.Turn(outline);
    if (outline.GetCount() < 2) return;
    // The cell holds the grain line too, which may run past the outline.
    CGPPrimitive* grain = nullptr;
    CPointList fitted = outline;
    if (piece->FindInSize(size, PK_GRAIN_LINE, &grain)) {
        CGDPPoint *start = nullptr, *end = nullptr;
        static_cast<CGGrainLine*>(grain)->GetEnds(&start, &end);
        CPointList ends;
        for (const CGDPPoint* e : {start, end})
            if (e && size < e->GetPosCount()) ends.AddTail(e->GetPos(size));
        if (turned) ends = placement.Turn(ends);
        for (const CPoint& e : ends) fitted.AddTail(e);
    }
    double scale = 1.0;
    CPoint offset;
    if (!FitInto(PointListExtent(fitted), cell, &scale, &offset)) return;
    const CViewTransform view(scale, offset);
    std::vector<CPoint> points;
    for (const CPoint& p : outline) points.push_back(view.ModelToScreen(p));
    points.push_back(points.front());
    dc->Polyline(points.data(), static_cast<int>(points.size()));
    if (grain) {
        const int showInfo = g_GrainLineShowInfo;
        g_GrainLineShowInfo = 0;
        const CPlacement turn = turned ? placement.WithOffset(CPoint()) : CPlacement();
        grain->DrawWithColor(dc, turn, size, kBlack, view);
        g_GrainLineShowInfo = showInfo;
    }
}

// ================================================================ piece information sheets

namespace {

// A piece's placement and its shadow's, put back when the scope ends.
class CPlacementKeep {
public:
    explicit CPlacementKeep(CGPattern* piece) : m_piece(piece) {
        piece->GetPlacement(&m_shown, &m_offset, &m_centre, &m_angle);
        int flag = 0;
        piece->GetShadowLink(&flag, &m_shadow);
        if (m_shadow == piece) m_shadow = nullptr;
        if (m_shadow) m_shadow->GetPlacement(&m_sShown, &m_sOffset, &m_sCentre, &m_sAngle);
    }
    ~CPlacementKeep() {
        m_piece->SetPlacement(m_shown, m_offset, m_centre, m_angle);
        if (m_shadow) m_shadow->SetPlacement(m_sShown, m_sOffset, m_sCentre, m_sAngle);
    }
    CPlacementKeep(const CPlacementKeep&) = delete;
    CPlacementKeep& operator=(const CPlacementKeep&) = delete;
    int Shown() const { return m_shown; }
    CPoint Centre() const { return m_centre; }

private:
    CGPattern* m_piece;
    CGPattern* m_shadow = nullptr;
    int m_shown = 0, m_sShown = 0;
    CPoint m_offset, m_centre, m_sOffset, m_sCentre;
    double m_angle = 0.0, m_sAngle = 0.0;
};

std::string Percent(double fraction) {
    char text[64];
    std::snprintf(text, sizeof text, "%2.2f%%", fraction * 100.0);
    return text;
}

}  // namespace

void DrawPieceFitted(CDC* dc, CGPattern* piece, int size, const CRect& rect) {
    CPlacementKeep keep(piece);
    double scale = 1.0;
    CPoint offset;
    if (!FitInto(piece->GetSizeBounds(size), rect, &scale, &offset)) return;
    piece->SetPlacement(keep.Shown(), offset, keep.Centre(), 0.0);
    piece->DrawSizeElements(dc, size, CViewTransform(scale, offset));
}

int CPrintPatternInfoView::BeginPrinting(CDC*) {
    if (!m_pStyle) return 0;
    m_bUseAll = m_bAllPieces && m_pStyle->GetPatternCount() > 0;
    const int pages = m_bUseAll ? m_pStyle->GetPatternCount() : m_pStyle->GetShownPatternCount();
    m_pPiece = PieceOfPage(1);
    return pages;
}

CGPattern* CPrintPatternInfoView::PieceOfPage(int page) const {
    if (!m_pStyle || page < 1) return nullptr;
    if (m_bUseAll) {
        CGPattern* piece = m_pStyle->GetFirstFrontPiece();
        int i = 1;
        for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
            CGPattern* p = m_pStyle->GetNextPattern(pos);
            if (p->IsShadow()) continue;
            if (i++ == page) return p;
        }
        return page == 1 ? piece : nullptr;
    }
    int i = 1;
    for (POSITION pos = m_pStyle->GetFirstShownPatternPosition(); pos;) {
        CGPattern* p = m_pStyle->GetNextShownPattern(pos);
        if (i++ == page) return p;
    }
    return nullptr;
}

void CPrintPatternInfoView::PrintPage(CDC* dc, int page) {
    m_pPiece = PieceOfPage(page);
    if (m_pPiece) Draw(dc);
}


void CPrintPatternInfoView::Draw(CDC* dc) {
    CSheetPage sheet(dc, MM_LOMETRIC_DOWN);
    const CSheetPen pen{dc, m_nOriginX, m_nOriginY};
    CGPattern* piece = m_pPiece;
    if (m_logo.GetWidth() > 0 && m_logo.GetHeight() > 0)
        dc->StretchBlt(m_nOriginX, m_nOriginY, 300, 300, m_logo, 0, 0, m_logo.GetWidth(), m_logo.GetHeight(),
                       SRCCOPY);
    // The table spans the printable width; its cells are laid out from the
    // device's own font metrics, so no text runs into its neighbour.
    const int W = SheetTableWidth(dc, m_nOriginX);
    sheet.LanguageFont(kSheetTitleFont);
    for (const std::string& l : WrapToWidth(dc, LoadResString(IDS_PIECE_INFO_TITLE), W, 1)) pen.Centre(l, 0, 70, W, 150);
    sheet.LanguageFont(kSheetBodyFont);
    const int lineHeight = dc->GetTextExtent("Ag").cy;
    const std::string date = DateText();
    const int dateWidth = dc->GetTextExtent(date).cx;
    pen.Text(date, 0, 300, W, 370, DT_RIGHT | kBottom);
    {
        // The style name left of the date, its lines stacked up from the row's foot.
        const std::vector<std::string> lines =
            WrapToWidth(dc, LoadResString(IDS_SHEET_STYLE) + m_pStyle->GetStyleName(), W - dateWidth - 4 * kCellPad, 2);
        int bottom = 370;
        for (auto it = lines.rbegin(); it != lines.rend(); ++it, bottom -= lineHeight)
            pen.Text(*it, 0, bottom - lineHeight, W - dateWidth - 4 * kCellPad, bottom, DT_LEFT | kBottom);
    }
    const CGPieceFabricList& fabrics = piece->GetFabrics();
    const bool several = fabrics.GetCount() >= 2;
    std::string names, counts;
    for (const CGPieceFabric& f : fabrics) {
        names += f.m_strName + (several ? ";" : "");
        counts += Number(f.m_counts.GetSize() > 0 ? f.m_counts[0] : 0) + (several ? ";" : "");
    }
    const int base = m_pStyle->GetBaseSizeIndex();
    char tilt[64];
    std::snprintf(tilt, sizeof tilt, "%2.2f", piece->m_dMaxTilt);
    const std::string rows[2][5] = {
        {LoadResString(IDS_INFO_PIECE) + piece->m_strName, LoadResString(IDS_INFO_NOTES) + piece->m_strDescription,
         LoadResString(IDS_SHEET_FABRIC) + names, LoadResString(IDS_INFO_WARP) + Percent(piece->m_dShrinkageX),
         LoadResString(IDS_INFO_WEFT) + Percent(piece->m_dShrinkageY)},
        {LoadResString(IDS_INFO_CODE) + piece->m_strCode, LoadResString(IDS_INFO_QUANTITY) + counts,
         Fill(LoadResString(IDS_INFO_NOTCHES), {Number(piece->CountElementsOfKind(base, PK_NOTCH))}),
         Fill(LoadResString(IDS_INFO_DRILLS), {Number(piece->CountElementsOfKind(base, PK_DRILL_HOLE))}),
         Fill(LoadResString(IDS_INFO_TILT), {tilt})},
    };
    // Columns as wide as their longest text, the room shared as the fixed
    // layout shares its 158 mm; where the texts cannot all fit, each column
    // at least as wide as its widest word, so texts wrap between words
    // wherever the page is wide enough for that.
    std::vector<int> natural(5, 0), words(5, 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < 5; ++i) {
            natural[i] = std::max(natural[i], dc->GetTextExtent(row[i]).cx + 2 * kCellPad);
            words[i] = std::max(words[i], WidestWord(dc, row[i]) + 2 * kCellPad);
        }
    const std::vector<int> widths = ColumnWidthsAtLeast(natural, words, {330, 330, 290, 315, 315}, W);
    std::vector<int> columnX{0};
    for (int w : widths) columnX.push_back(columnX.back() + w);
    // Each row as high as its tallest cell, at least the fixed layout's 65.
    auto rowOf = [&](const std::vector<std::string>& cells, const std::vector<int>& left, const std::vector<int>& right) {
        std::vector<std::vector<std::string>> lines;
        int height = 65;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            lines.push_back(WrapToWidth(dc, cells[i], right[i] - left[i] - 2 * kCellPad, kCellMaxLines));
            height = std::max(height, static_cast<int>(lines.back().size()) * lineHeight + 2 * kCellPad);
        }
        return std::make_pair(lines, height);
    };
    auto drawRow = [&](const std::vector<std::vector<std::string>>& lines, const std::vector<int>& left,
                       const std::vector<int>& right, int top, int height) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int block = static_cast<int>(lines[i].size()) * lineHeight;
            int y = top + (height - block) / 2;
            for (const std::string& l : lines[i]) {
                pen.Text(l, left[i] + kCellPad, y, right[i] - kCellPad, y + lineHeight, DT_LEFT);
                y += lineHeight;
            }
        }
    };
    const std::vector<int> lefts(columnX.begin(), columnX.end() - 1), rights(columnX.begin() + 1, columnX.end());
    int y = 380;
    std::vector<int> across{y};
    for (const auto& row : rows) {
        const auto [lines, height] = rowOf(std::vector<std::string>(std::begin(row), std::end(row)), lefts, rights);
        drawRow(lines, lefts, rights, y, height);
        y += height;
        across.push_back(y);
    }
    const int columnsBottom = y;
    for (UINT fixedText : {IDS_SEWING_LINE, IDS_TICK_LINE}) {
        const auto [lines, height] = rowOf({SqueezedToWidth(dc, LoadResString(fixedText), W - 2 * kCellPad)}, {0}, {W});
        drawRow(lines, {0}, {W}, y, height);
        y += height;
        across.push_back(y);
    }
    // The file's path over up to two lines under the foot line, the product
    // title beside or below it: the footer is as tall as they need, at least
    // the fixed layout's 100.
    const std::string product = LoadResString(IDS_PRODUCT_TITLE);
    const std::vector<std::string> path =
        WrapToWidth(dc, LoadResString(IDS_SHEET_FILE_NAME) + m_strPathName, W - 2 * kCellPad, 2);
    const int footer = std::max(100, 10 + static_cast<int>(path.size() + 1) * lineHeight + kCellPad);
    // The sheet's foot line stands where the A4 layout has it (a printer's
    // margins leave room for it and its footer), higher only on a page too
    // short for both; the remarks line parts what the rows leave above it as
    // the A4 layout parts it, the piece filling the room between.
    const int foot = std::min(2530, std::max(SheetPageHeight(dc) - m_nOriginY - footer, y + 400));
    const int remarks = y + (foot - y) * (1570 - 640) / (2530 - 640);
    for (int at : {remarks, foot}) across.push_back(at);
    for (int at : across) pen.Across(0, W, at);
    pen.Down(0, 380, foot - 10);
    pen.Down(W, 380, foot - 10);
    for (std::size_t i = 1; i + 1 < columnX.size(); ++i) pen.Down(columnX[i], 380, columnsBottom);
    // The piece scaled to the width the fixed layout gives it.
    const int inset = 100 * W / 1580;
    DrawPieceFitted(dc, piece, base,
                    CRect(m_nOriginX + inset, m_nOriginY + y + 100, m_nOriginX + W - inset, m_nOriginY + remarks - 100));
    pen.Text(LoadResString(IDS_INFO_REMARKS), 10, remarks + 10, W, remarks + 100, DT_LEFT);
    int pathY = foot + 10;
    for (const std::string& l : path) {
        pen.Text(l, kCellPad, pathY, W - kCellPad, pathY + lineHeight, DT_LEFT);
        pathY += lineHeight;
    }
    // The product title in the footer's right part, from x 1100 of the A4
    // layout, at its foot; below the path when the path takes two lines.
    const int productBottom = std::max(foot + 100, pathY + lineHeight + kCellPad);
    pen.Text(product, 1100 * W / 1580, productBottom - lineHeight, W, productBottom, DT_LEFT | kBottom);
}

// ================================================================ pieces and drafting

CPiecesPrintSettings PiecesPrintSettings() {
    CPiecesPrintSettings s;
    s.top = g_PrintValue1;
    s.bottom = g_PrintValue2;
    s.left = g_PrintValue3;
    s.right = g_PrintValue4;
    s.overlapped = g_PrintOption1 != 0;
    s.sizeMode = g_PrintOption3;
    s.scale = g_PrintScale;
    s.frame = g_PrintOption4 != 0;
    s.selectedOnly = g_PrintOption2 != 0;
    return s;
}

void SetPiecesPrintSettings(const CPiecesPrintSettings& s) {
    g_PrintValue1 = s.top;
    g_PrintValue2 = s.bottom;
    g_PrintValue3 = s.left;
    g_PrintValue4 = s.right;
    g_PrintOption1 = s.overlapped ? 1 : 0;
    g_PrintOption3 = s.sizeMode;
    g_PrintScale = s.scale;
    g_PrintOption4 = s.frame ? 1 : 0;
    g_PrintOption2 = s.selectedOnly ? 1 : 0;
}

namespace {

// Every size's shown flag replaced by the print's selection, put back when
// the scope ends.
class CShownSizesSwap {
public:
    CShownSizesSwap(CGStyle* style, const std::vector<int>& selection) : m_style(style) {
        for (int s = 0; s < style->GetSizeCount(); ++s) {
            m_saved.push_back(style->GetSize(s)->IsShown());
            const bool chosen = s < static_cast<int>(selection.size()) && selection[static_cast<std::size_t>(s)];
            style->GetSize(s)->SetShown(chosen ? 1 : 0);
        }
    }
    ~CShownSizesSwap() {
        for (int s = 0; s < m_style->GetSizeCount() && s < static_cast<int>(m_saved.size()); ++s)
            m_style->GetSize(s)->SetShown(m_saved[static_cast<std::size_t>(s)]);
    }
    CShownSizesSwap(const CShownSizesSwap&) = delete;
    CShownSizesSwap& operator=(const CShownSizesSwap&) = delete;

private:
    CGStyle* m_style;
    std::vector<int> m_saved;
};

}  // namespace

bool CPrintPatternView::Selected(int size) const {
    return size >= 0 && size < static_cast<int>(m_sizes.size()) && m_sizes[static_cast<std::size_t>(size)] != 0;
}

bool CPrintPatternView::Printed(const CGPattern* piece) const {
    if (piece->IsShadow() || !piece->IsShown()) return false;
    return !m_settings.selectedOnly || std::find(m_selected.begin(), m_selected.end(), piece) != m_selected.end();
}

int CPrintPatternView::BeginPrinting(CDC* dc) {
    m_nPagesAcross = m_nPagesDown = 0;
    if (!m_pStyle || m_pStyle->GetSizeCount() == 0) return 0;
    const double u = m_pStyle->GetUnitsPerMM();
    m_nDpiX = std::max(1, dc->GetDeviceCaps(LOGPIXELSX));
    m_nDpiY = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
    int n = 0;
    for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) n += Selected(s) ? 1 : 0;
    {
        const CShownSizesSwap swap(m_pStyle, m_sizes);
        // Shown length annotations are drawn with the drafting even where no
        // drafting element is visible, so they take their room in the layout.
        m_rcDrafting = DraftingBounds(m_pStyle);
        m_rcPieces = CRect();
        if (g_ShowPieces && n > 0)
            for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
                CGPattern* piece = m_pStyle->GetNextPattern(pos);
                if (Printed(piece)) m_rcPieces.UnionRect(m_rcPieces, PieceShownSizesBounds(m_pStyle, piece));
            }
    }
    CRect total;
    total.UnionRect(m_rcDrafting, m_rcPieces);
    if (total.IsRectEmpty()) return 0;
    double W = total.Width();
    const double H = total.Height();
    if (!m_settings.overlapped && n > 1) W += static_cast<double>(m_rcPieces.Width()) * (n - 1);
    m_nPrintWidth = static_cast<int>(std::lround(dc->GetDeviceCaps(HORZRES) -
                                                 (m_settings.left + m_settings.right) / 25.4 * m_nDpiX));
    m_nPrintHeight = static_cast<int>(std::lround(dc->GetDeviceCaps(VERTRES) -
                                                  (m_settings.top + m_settings.bottom) / 25.4 * m_nDpiY));
    // Margins wider than the page leave nothing to print on.
    if (m_nPrintWidth <= 0 || m_nPrintHeight <= 0) return 0;
    const double pw = m_nPrintWidth, ph = m_nPrintHeight;
    switch (m_settings.sizeMode) {
    case 1:
        m_dScale = std::max(W / (pw / m_nDpiX * 25.4 * 10), H / (ph / m_nDpiY * 25.4 * 10));
        m_nPagesAcross = m_nPagesDown = 1;
        break;
    case 2: {
        const double f = m_settings.scale > 0.0 ? m_settings.scale : 1.0;
        m_dScale = u / 10 / f;
        m_nPagesAcross = static_cast<int>(std::ceil(W / u / 25.4 * m_nDpiX * f / pw));
        m_nPagesDown = static_cast<int>(std::ceil(H / u / 25.4 * m_nDpiY * f / ph));
        break;
    }
    default:
        m_dScale = u / 10;
        m_nPagesAcross = static_cast<int>(std::ceil(W / u / 25.4 * m_nDpiX / pw));
        m_nPagesDown = static_cast<int>(std::ceil(H / u / 25.4 * m_nDpiY / ph));
        break;
    }
    if (!(m_dScale > 0.0)) return 0;
    m_nPagesAcross = std::max(1, m_nPagesAcross);
    m_nPagesDown = std::max(1, m_nPagesDown);
    m_ptOrigin = CPoint(RoundClamp(total.left - m_settings.left * 10 * m_dScale),
                        RoundClamp(total.top - m_settings.top * 10 * m_dScale));
    return m_nPagesAcross * m_nPagesDown;
}

CRect CPrintPatternView::ClipRect(CDC* dc) const {
    const int left = std::max(0, RoundClamp(m_settings.left / 25.4 * m_nDpiX) - 1);
    const int top = std::max(0, RoundClamp(m_settings.top / 25.4 * m_nDpiY) - 1);
    int right = left + m_nPrintWidth + 2, bottom = top + m_nPrintHeight + 2;
    if (right <= left) right = dc->GetDeviceCaps(HORZRES);
    if (bottom <= top) bottom = dc->GetDeviceCaps(VERTRES);
    return {left, top, right, bottom};
}

void CPrintPatternView::DrawPageFrame(CDC* dc) {
    CPen dotted(PS_DOT, 1, kBlack);
    CPen* old = dc->SelectObject(&dotted);
    const int left = std::max(0, RoundClamp(m_settings.left * 10));
    const int top = std::max(0, RoundClamp(m_settings.top * 10));
    const int w = RoundClamp(static_cast<double>(m_nPrintWidth) / m_nDpiX * 25.4 * 10);
    const int h = RoundClamp(static_cast<double>(m_nPrintHeight) / m_nDpiY * 25.4 * 10);
    const int right = w > 1 ? left + w - 1 : w, bottom = h > 1 ? top + h - 1 : h;
    const CPoint corners[5] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
    dc->Polyline(corners, 5);
    dc->SelectObject(old);
}

void CPrintPatternView::PrintPage(CDC* dc, int page) {
    if (!m_pStyle || m_nPagesAcross <= 0 || page < 1) return;
    const CShownSizesSwap swap(m_pStyle, m_sizes);
    CSheetPage sheet(dc, MM_LOMETRIC_DOWN);
    dc->SetBkColor(RGB(255, 255, 255));
    if (m_settings.frame) DrawPageFrame(dc);
    const double u = m_pStyle->GetUnitsPerMM();
    const double k = u / 10 / m_dScale;
    const int c = (page - 1) % m_nPagesAcross, r = (page - 1) / m_nPagesAcross;
    const CPoint pageOffset(
        RoundClamp(m_ptOrigin.x + u * m_nPrintWidth / m_nDpiX * 25.4 / k * c),
        RoundClamp(m_ptOrigin.y + u * m_nPrintHeight / m_nDpiY * 25.4 / k * r));
    const CViewTransform pageView(m_dScale, pageOffset);
    if (g_ShowDrafting) {
        if (g_ShowVariableNotes) DrawLengthRecords(m_pStyle, dc, pageView);
        const int base = m_pStyle->GetBaseSizeIndex();
        for (POSITION pos = m_pStyle->GetFirstCtrlPointPosition(); pos;) {
            CGDPPrimitive* e = m_pStyle->GetNextCtrlPoint(pos);
            if (e->IsVisible()) e->Draw(base, dc, pageView);
        }
    }
    if (!g_ShowPieces) return;
    const int labelSize = g_LabelSize;
    const CPoint viewOrigin = m_pStyle->GetViewOrigin();
    for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = m_pStyle->GetNextPattern(pos);
        if (!Printed(piece)) continue;
        g_LabelSize = GrainLineDrawSize(m_pStyle, piece);
        int linkFlag = 0;
        CGPattern* shadow = nullptr;
        piece->GetShadowLink(&linkFlag, &shadow);
        const bool withShadow = shadow && shadow != piece && shadow->IsShadow() && piece->IsShadowShown();
        int i = 0;
        for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) {
            if (!Selected(s)) continue;
            // The placed piece lies at its placement offset less the view
            // origin; sizes apart stand side by side to the right.
            CPoint origin(piece->GetPlacementOffset().x - viewOrigin.x + pageOffset.x,
                          piece->GetPlacementOffset().y - viewOrigin.y + pageOffset.y);
            if (!m_settings.overlapped) origin.x -= i * m_rcPieces.Width();
            ++i;
            // The piece's view maps a placed point p to (p - origin) / scale.
            const CViewTransform view(m_dScale, origin);
            for (CGPattern* drawn : {withShadow ? shadow : nullptr, piece}) {
                if (!drawn) continue;
                drawn->UpdateViewCache(s);
                drawn->DrawSizeElements(dc, s, view);
                drawn->UpdateViewCache(s);
            }
        }
    }
    g_LabelSize = labelSize;
}
