#include "data/ui/PictureListBox.h"

#include "platform/FolderList.h"
#include "platform/Picture.h"
#include "platform/SysColors.h"

void CPictureListBox::SplitItem(const std::string& item, std::string* file, std::string* picture) {
    const std::size_t lf = item.find('\n');
    *file = item.substr(0, lf);
    *picture = lf == std::string::npos ? std::string() : item.substr(lf + 1);
}

void CPictureListBox::DrawItem(const DRAWITEMSTRUCT& dis) const {
    if (dis.itemID < 0 || !dis.pDC || !dis.itemData) return;
    if (!(dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    CDC& dc = *dis.pDC;
    std::string file, picturePath;
    SplitItem(*static_cast<const std::string*>(dis.itemData), &file, &picturePath);
    const CRect& r = dis.rcItem;
    dc.FillSolidRect(r, GetSysColor(COLOR_WINDOW));
    const CRect thumb(r.left + 2, r.top + 2, r.right - 2, r.bottom - 20);
    const CPictureFile picture(picturePath, PictureTypeFromName(picturePath));
    if (picture.IsValid()) {
        const CRect fit = FitPictureRect(picture.GetWidth(), picture.GetHeight(), thumb);
        picture.Draw(dc, fit.left, fit.top, fit.Width(), fit.Height());
    } else {
        CGdiObject* old = dc.SelectStockObject(BLACK_PEN);
        dc.MoveTo(thumb.left, thumb.top);
        dc.LineTo(thumb.right, thumb.bottom);
        dc.MoveTo(thumb.right, thumb.top);
        dc.LineTo(thumb.left, thumb.bottom);
        dc.SelectObject(old);
    }
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    const CRect caption(r.left + 2, r.bottom - 18, r.right - 2, r.bottom);
    dc.FillSolidRect(caption, GetSysColor(selected ? COLOR_ACTIVECAPTION : COLOR_WINDOW));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(selected ? COLOR_WINDOW : COLOR_WINDOWTEXT));
    dc.DrawText(FileTitleOf(file), caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
