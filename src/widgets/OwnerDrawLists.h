// Owner-drawn list boxes: lists that keep no strings, only item data the
// owning dialog supplies, and draw their items through the platform CDC.
//   CSysColorListBox  a grid of pictures (CPixelImage*), e.g. seam corners;
//   CColorListBox     a colour swatch and a text (CColorItem*);
//   CPaletteListBox   the 64 colours of g_LineColorPalette (item i: entry i);
//   CImageListBox     a picture with a caption (CImageItem*).
// A list is attached to a control of a running dialog (its rows go through
// the dialog's site, so the selection lives in the control); without a site
// it keeps its rows and selection itself. The Qt view (OwnerDrawListView.h)
// paints each item into an image through DrawItem.
#pragma once

#include "platform/Dc.h"

#include <functional>
#include <string>
#include <vector>

class CDialog;

// The owner-draw protocol.
constexpr UINT ODA_DRAWENTIRE = 0x1;
constexpr UINT ODA_SELECT = 0x2;
constexpr UINT ODA_FOCUS = 0x4;
constexpr UINT ODS_SELECTED = 0x1;
constexpr UINT ODS_GRAYED = 0x2;
constexpr UINT ODS_DISABLED = 0x4;
constexpr UINT ODS_FOCUS = 0x10;
// Focused, but the window shows no focus cues yet (the keyboard not used in it).
constexpr UINT ODS_NOFOCUSRECT = 0x200;

struct DRAWITEMSTRUCT {
    int itemID = -1;
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    CDC* pDC = nullptr;
    CRect rcItem;
    const void* itemData = nullptr;
};

struct MEASUREITEMSTRUCT {
    int itemID = -1;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
};

// The rectangle [left, right) x [top, bottom) filled with the brush colour
// and outlined by the pen: GDI's Rectangle.
void DrawFilledRectangle(CDC& dc, const CRect& r);

// The list box base: rows of item data, the selection, sizes and layout.
class COwnerDrawListBox {
public:
    virtual ~COwnerDrawListBox() = default;

    // Rows go through control `id` of the dialog from now on (null: none).
    void Attach(CDialog* dlg, int id);
    int GetDlgCtrlID() const { return m_nID; }

    int AddItem(const void* data);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const void* GetItemData(int index) const;
    // Single selection: the current row (-1 none).
    int GetCurSel() const;
    void SetCurSel(int index);
    // Multiple selection.
    bool GetSel(int index) const;
    void SetSel(int index, bool selected);
    void SetMultipleSel(bool multiple) { m_bMultipleSel = multiple; }
    bool IsMultipleSel() const { return m_bMultipleSel; }
    // Several columns, filled top to bottom (a column width is set).
    void SetMultiColumn(bool multi) { m_bMultiColumn = multi; }
    bool IsMultiColumn() const { return m_bMultiColumn; }
    virtual void SetItemHeight(int index, int height);
    virtual void SetColumnWidth(int width);
    int GetItemHeight() const { return m_nItemHeight; }
    int GetColumnWidth() const { return m_nColumnWidth; }
    void EnableWindow(bool enable) { m_bEnabled = enable; }
    bool IsWindowEnabled() const { return m_bEnabled; }

    // The view repaints every item (the Qt list sets it).
    void SetRepaint(std::function<void()> repaint) { m_repaint = std::move(repaint); }
    void Invalidate() const {
        if (m_repaint) m_repaint();
    }

    virtual void MeasureItem(MEASUREITEMSTRUCT& mis) const;
    virtual void DrawItem(const DRAWITEMSTRUCT& dis) const = 0;
    // The list's own double click (the palette edits its colour).
    virtual void OnDblClk() {}

protected:
    // The dispatch of the pictures, colours and images: the whole item or
    // its selection state paints the item (disabled, else selected, else
    // normal) and the focus rectangle when focused and the window shows
    // focus cues; a focus change alone toggles the focus rectangle.
    void DispatchDraw(const DRAWITEMSTRUCT& dis) const;
    virtual void PaintItem(const DRAWITEMSTRUCT& dis) const = 0;

    int m_nColumnWidth = 0;
    int m_nItemHeight = 0;
    // PaintItem draws the empty selection (index -1) too.
    bool m_bPaintsNoItem = false;

private:
    CDialog* m_pDlg = nullptr;
    int m_nID = 0;
    std::vector<const void*> m_items;
    int m_nCurSel = -1;
    std::vector<bool> m_selected;
    bool m_bMultipleSel = false;
    bool m_bMultiColumn = false;
    bool m_bEnabled = true;
    std::function<void()> m_repaint;
};

// Pictures in a grid: white, navy when selected, silver when disabled (the
// picture then combined by AND), the picture at (2, 2) of the item.
class CSysColorListBox : public COwnerDrawListBox {
public:
    void DrawItem(const DRAWITEMSTRUCT& dis) const override { DispatchDraw(dis); }

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override;
};

// The record a colour list's item points to.
struct CColorItem {
    COLORREF m_crColor = 0;
    std::string m_strText;
};

class CColorListBox : public COwnerDrawListBox {
public:
    void DrawItem(const DRAWITEMSTRUCT& dis) const override { DispatchDraw(dis); }

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override;
};

class CPaletteListBox : public COwnerDrawListBox {
public:
    // Every request repaints the item; selected items get a double dotted frame.
    void DrawItem(const DRAWITEMSTRUCT& dis) const override;
    // The colour dialog at the current entry's colour; OK stores the colour
    // into that entry of g_LineColorPalette and repaints the list.
    void OnDblClk() override;

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override;
};

// A picture an image list shows, drawn stretched into a rectangle;
// CPixelPicture for pictures in memory (the template chooser's thumbnails,
// decoded once when it lists a folder).
class CListPicture {
public:
    virtual ~CListPicture() = default;
    virtual void Draw(CDC& dc, const CRect& rect) const = 0;
};

class CPixelPicture : public CListPicture {
public:
    explicit CPixelPicture(CPixelImage image) : m_image(std::move(image)) {}
    void Draw(CDC& dc, const CRect& rect) const override;
    const CPixelImage& Image() const { return m_image; }

private:
    CPixelImage m_image;
};

struct CImageItem {
    const CListPicture* m_pPicture = nullptr;  // none: background and caption only
    std::string m_strCaption;
};

class CImageListBox : public COwnerDrawListBox {
public:
    CImageListBox() {
        m_nColumnWidth = 24;
        m_nItemHeight = 24;
    }
    // 0: picture left of the caption; else picture above it.
    void SetLayout(int layout) { m_nLayout = layout; }
    int GetLayout() const { return m_nLayout; }
    void DrawItem(const DRAWITEMSTRUCT& dis) const override { DispatchDraw(dis); }

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override;

private:
    int m_nLayout = 0;
};
