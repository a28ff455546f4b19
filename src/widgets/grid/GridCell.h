// CGridCell: one cell of the grid control, kept and laid out by its cell table
// (CCellTable). A passive record of text, colours, font, rectangle, four border
// lines and the kind of in-place control the grid opens on it; the row writes
// the check-box and swatch rectangles while drawing and the grid's hit tests
// read them. The cell owns its font copy and border lines, never its table.
#pragma once

#include "platform/Types.h"

#include <memory>
#include <string>
#include <vector>

class CCellTable;
class CDC;

// One border line of a cell: a solid line from start to end (the end pixel
// left out, as line drawing does).
class CGridBorderLine : public CObject {
public:
    CGridBorderLine() = default;
    CGridBorderLine(int width, COLORREF colour, CPoint start, CPoint end)
        : m_nWidth(width), m_crColor(colour), m_ptStart(start), m_ptEnd(end) {}
    bool operator==(const CGridBorderLine& o) const {
        return m_nWidth == o.m_nWidth && m_crColor == o.m_crColor && m_ptStart == o.m_ptStart &&
               m_ptEnd == o.m_ptEnd;
    }
    void Draw(CDC* dc) const;

    int m_nWidth = 1;
    COLORREF m_crColor = 0;
    CPoint m_ptStart;
    CPoint m_ptEnd;
};

// Alignment codes of a cell (drawing goes by the draw style, not by these).
constexpr int CELL_ALIGN_LEFT = 13;
constexpr int CELL_ALIGN_CENTRE = 14;

// Which in-place control the grid opens on a cell.
enum ECellKind {
    CELL_HEAD_COMBO = 0,   // editable combo box on a row-head cell (column 0)
    CELL_TITLE_COMBO = 1,  // editable combo box on a line-title cell (column 1)
    CELL_DROP_LIST = 2,
    CELL_UNUSED = 3,       // refused by the grid's kind setters
    CELL_EDIT = 4,
    CELL_READ_ONLY = 5,
};

// Draw styles: which insets and alignment the text takes (see CGridCell::Draw).
constexpr int CELL_STYLE_CENTRED = 20;
constexpr int CELL_STYLE_ROW_TITLE = 21;
constexpr int CELL_STYLE_SWATCH = 22;
constexpr int CELL_STYLE_LINE_CHECK_SWATCH = 23;
constexpr int CELL_STYLE_LINE_CHECK = 24;
constexpr int CELL_STYLE_ROW_TITLE_EXPAND = 25;

// The face colour of raised cells and title drawing, RGB(236, 233, 216).
constexpr COLORREF kCellFaceColor = 0xD8E9EC;
// A rectangle the row has not drawn this time.
constexpr CRect kNoCellRect{-1, -1, -1, -1};

class CGridCell : public CObject {
public:
    CGridCell();
    CGridCell(CCellTable* owner, const std::string& text, int alignment, const LOGFONT* font,
              COLORREF textColor, COLORREF backColor, int borderWidth, COLORREF borderColor,
              const CRect& rect);
    ~CGridCell() override;
    CGridCell(const CGridCell&) = delete;
    CGridCell& operator=(const CGridCell&) = delete;

    virtual std::string GetText() const { return m_strText; }
    virtual void SetText(const std::string& text) { m_strText = text; }
    // Hooks a cell kind of its own may fill in; a plain cell does nothing.
    virtual void OnHook(int, int, int, int) {}
    virtual void OnHook() {}
    virtual void OnHook(int) {}

    CCellTable* GetOwner() const { return m_pOwner; }
    void SetOwner(CCellTable* owner) { m_pOwner = owner; }

    const CRect& GetRect() const { return m_rect; }
    // Stores the rectangle and moves the border lines onto it.
    void SetRect(int left, int top, int right, int bottom);
    void SetRect(const CRect& r) { SetRect(r.left, r.top, r.right, r.bottom); }
    int GetWidth() const { return m_rect.Width(); }
    int GetHeight() const { return m_rect.Height(); }
    CPoint GetTopLeft() const { return {m_rect.left, m_rect.top}; }
    CPoint GetBottomRight() const { return {m_rect.right, m_rect.bottom}; }

    int GetAlignment() const { return m_nAlignment; }
    void SetAlignment(int alignment) { m_nAlignment = alignment; }
    COLORREF GetTextColor() const { return m_crText; }
    void SetTextColor(COLORREF colour) { m_crText = colour; }
    COLORREF GetBackColor() const { return m_crBack; }
    void SetBackColor(COLORREF colour) { m_crBack = colour; }

    // A null font changes nothing; else the cell keeps its own copy.
    void SetFont(const LOGFONT* font);
    const LOGFONT* GetFont() const { return m_pFont.get(); }

    // Border lines in the order left, top, right, bottom.
    void GetBorderLines(std::vector<CGridBorderLine>* lines) const;
    void SetBorderLines(const std::vector<CGridBorderLine>& lines);
    void SetBorderColor(COLORREF colour);
    void SetBorderWidth(int width);
    // Adds the four lines on the rectangle unless two or more are there.
    void CreateBorderLines(int width, COLORREF colour);
    // Moves the first four lines onto the rectangle, keeping width and colour.
    void UpdateBorderLines();

    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }

    void SetCheckRect(const CRect& r) { m_rcCheck = r; }
    const CRect& GetCheckRect() const { return m_rcCheck; }
    void SetSwatchRect(const CRect& r) { m_rcSwatch = r; }
    const CRect& GetSwatchRect() const { return m_rcSwatch; }

    void SetRaised(int raised) { m_bRaised = raised; }
    int IsRaised() const { return m_bRaised; }
    COLORREF GetFaceColor() const { return m_crFace; }
    // Not raised, the standard face colour.
    void ResetLook();

    // Fill (face colour for a title, else the back colour, one pixel wider and
    // taller than the cell so neighbours meet), raised face, borders, and the
    // text on one line as the style places it. The text takes the DC's text
    // colour: the grid never sets one, so cell text is black. Nothing for a
    // cell without owner or DC, or narrower or lower than one pixel.
    void Draw(CDC* dc, int style, int title) const;

private:
    void DrawRaisedFace(CDC* dc) const;

    std::string m_strText;
    int m_nAlignment = CELL_ALIGN_CENTRE;
    COLORREF m_crText = 0;
    COLORREF m_crBack = 0xFFFFFF;
    std::unique_ptr<LOGFONT> m_pFont;
    CRect m_rect;
    CRect m_rcCheck = kNoCellRect;
    CRect m_rcSwatch = kNoCellRect;
    std::vector<CGridBorderLine> m_borderLines;
    CCellTable* m_pOwner = nullptr;  // the table that holds the cell; not owned
    COLORREF m_crFace = kCellFaceColor;
    int m_bRaised = 0;
    int m_nKind = CELL_EDIT;  // set by the grid on every cell it builds
};
