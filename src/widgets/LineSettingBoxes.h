// The owner-drawn drop-down lists that set the attributes of new lines
// (colour, line type, curve shape, output of assistant lines) and the
// buttonhole list of the buttonhole dialogs. Each keeps no strings: the
// items are indexes, drawn through the platform CDC (the output pictures'
// tips come from the language file); selecting one sets the settings it
// stands for. The Qt combo box (LineSettingBoxView.h) shows them.
#pragma once

#include "widgets/OwnerDrawLists.h"

#include <string>
#include <vector>

// The height of the closed box and of every item of the lists.
constexpr int kSettingBoxItemHeight = 20;

// Pictures of the output-type list (60 x 20) and the buttonhole list
// (48 x 20, white drawing on black), in list order.
constexpr UINT kOutputTypePictures[] = {212, 213, 214};
constexpr UINT kButtonholePictures[] = {270, 269, 268, 278, 267, 266, 265, 264, 263};
// Beside the value fields of each buttonhole type (48 x 24, the type's
// outline with the field's measure in red), in field order; 0: no field.
constexpr UINT kButtonholeFieldPictures[9][5] = {
    {243, 244, 273, 0, 0},     {245, 246, 272, 0, 0},     {248, 247, 249, 271, 277},
    {280, 279, 281, 282, 283}, {250, 252, 251, 253, 276}, {254, 256, 255, 257, 0},
    {258, 274, 0, 0, 0},       {259, 260, 275, 0, 0},     {261, 262, 0, 0, 0}};
// The picture of the id; an empty picture for any other id.
const CPixelImage& SettingBoxPicture(UINT id);

// A drop-down list of `count` items, each kSettingBoxItemHeight high; the
// empty selection is drawn too.
class CSettingComboBox : public COwnerDrawListBox {
public:
    explicit CSettingComboBox(int count);
    void DrawItem(const DRAWITEMSTRUCT& dis) const override { DispatchDraw(dis); }
    // The user chose the current entry: the settings follow (the empty
    // selection changes nothing).
    virtual void OnSelChange() {}
    // The entry that shows the current settings, selected when the box is made.
    virtual int SettingChoice() const { return -1; }
    // What an entry's picture stands for, shown as its tip; empty: no tip.
    virtual std::string ItemTip(int) const { return {}; }

protected:
    // The item's background: the window colour, the active-caption colour
    // when selected.
    static void PaintBackground(const DRAWITEMSTRUCT& dis);
    static bool IsSelected(const DRAWITEMSTRUCT& dis) { return (dis.itemState & ODS_SELECTED) != 0; }
};

// The 64 colours of g_LineColorPalette; the choice sets g_LineColor.
class CLineColorComboBox : public CSettingComboBox {
public:
    CLineColorComboBox();
    void OnSelChange() override;
    int SettingChoice() const override;

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override;
};

// Solid, two dashed, dash-dot and the double-width solid line; the choice
// sets g_LineStyle and g_LineKind. No selection shows the last picture.
class CLineTypeComboBox : public CSettingComboBox {
public:
    static constexpr int kCount = 5;
    CLineTypeComboBox() : CSettingComboBox(kCount) {}
    void OnSelChange() override;
    int SettingChoice() const override;
    // Whether the pattern of item i has its pixel at step x from its start.
    static bool PatternOn(int item, int x);

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override;
};

// The plain line and eleven decorations of curves; the choice sets
// g_CurveShapeKind and g_CurveShapeVariant (the plain line keeps the variant).
class CCurveShapeComboBox : public CSettingComboBox {
public:
    static constexpr int kCount = 12;
    CCurveShapeComboBox() : CSettingComboBox(kCount) {}
    void OnSelChange() override;
    int SettingChoice() const override;
    // The pixels of item i in an item rectangle: its base line and its
    // decoration, each inside the rectangle.
    static void ItemPixels(int item, const CRect& rect, std::vector<CPoint>* base, std::vector<CPoint>* decoration);

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override;
};

// A pen, a knife cutting in, a knife cutting through; the choice sets
// g_AssistLineOutput.
// Their tips: drawn with the pen, cut through with the knife, cut partway.
constexpr UINT IDS_OUTPUT_TYPE_PEN = 52720;
constexpr UINT IDS_OUTPUT_TYPE_KNIFE = 52721;
constexpr UINT IDS_OUTPUT_TYPE_KNIFE_PARTWAY = 52722;

class COutputTypeComboBox : public CSettingComboBox {
public:
    COutputTypeComboBox() : CSettingComboBox(3) {}
    void OnSelChange() override;
    int SettingChoice() const override;
    std::string ItemTip(int item) const override;

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override;
};

// The nine buttonhole shapes; the dialogs read and set the selection.
class CButtonholeComboBox : public CSettingComboBox {
public:
    CButtonholeComboBox() : CSettingComboBox(9) {}

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override;
};
