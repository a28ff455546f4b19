// CPictureListBox: thumbnails of design files with their titles. Each item's
// data is a text: the file path, a line feed, then the picture path (which
// may be missing); the picture is loaded only while its item is drawn.
#pragma once

#include "widgets/OwnerDrawLists.h"

#include <string>

class CPictureListBox : public COwnerDrawListBox {
public:
    CPictureListBox() {
        m_nItemHeight = 80;
        m_nColumnWidth = 80;
        SetMultiColumn(true);
    }
    void DrawItem(const DRAWITEMSTRUCT& dis) const override;
    // An item's text split at its first line feed.
    static void SplitItem(const std::string& item, std::string* file, std::string* picture);

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override { DrawItem(dis); }
};
