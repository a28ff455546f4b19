// CInPlaceComboBox: a drop-down list of the style's sizes, each item a swatch
// of the size's display colour and the size's name. Items are the CGSize
// objects of the current style in size order (not owned); the Qt view
// (CQtOwnerDrawCombo) paints each item through DrawItem.
#pragma once

#include "widgets/OwnerDrawLists.h"

class CInPlaceComboBox : public COwnerDrawListBox {
public:
    // The item size in pixels: the height of every item and the swatch's width.
    explicit CInPlaceComboBox(int itemSize) : m_nItemSize(itemSize) { m_nItemHeight = itemSize; }
    int GetItemSize() const { return m_nItemSize; }

    void MeasureItem(MEASUREITEMSTRUCT& mis) const override;
    // The whole item or its selection: the item, then the focus rectangle
    // when focused; a focus change alone: the focus rectangle. An index below
    // 0 draws no item, only the focus rectangle.
    void DrawItem(const DRAWITEMSTRUCT& dis) const override;

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override;

private:
    int m_nItemSize;
};
