#include "data/ui/PictureListBox.h"

#include "platform/FolderList.h"
#include "platform/Picture.h"
#include "platform/SysColors.h"

#include <algorithm>
#include <system_error>

namespace {

std::optional<std::filesystem::file_time_type> ModificationTime(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return time;
}

// Each pixel of the w x h result the average of the source pixels it covers.
CPixelImage ShrinkPixels(const CPixelImage& source, int w, int h) {
    CPixelImage out(w, h);
    const int W = source.GetWidth(), H = source.GetHeight();
    for (int y = 0; y < h; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * H / h);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * H / h));
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * W / w);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * W / w));
            unsigned long long r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const COLORREF c = source.GetPixel(sx, sy);
                    r += GetRValue(c), g += GetGValue(c), b += GetBValue(c), ++n;
                }
            out.SetPixel(x, y, RGB(static_cast<BYTE>(r / n), static_cast<BYTE>(g / n), static_cast<BYTE>(b / n)));
        }
    }
    return out;
}

}  // namespace

const CThumbnailCache::CThumb* CThumbnailCache::Get(const std::string& path, int w, int h) {
    if (path.empty() || w <= 0 || h <= 0) return nullptr;
    const auto time = ModificationTime(path);
    auto found = m_thumbs.find(path);
    if (found == m_thumbs.end() || found->second.time != time || found->second.boxWidth != w ||
        found->second.boxHeight != h) {
        CEntry entry;
        entry.time = time;
        entry.boxWidth = w;
        entry.boxHeight = h;
        if (time) {
            ++m_nDecodes;
            const CPictureFile picture(path, PictureTypeFromName(path));
            entry.refusal = picture.GetPaintingRefusal();
            if (picture.IsValid()) {
                entry.thumb.width = picture.GetWidth();
                entry.thumb.height = picture.GetHeight();
                const CRect fit = FitPictureRect(picture.GetWidth(), picture.GetHeight(), CRect(0, 0, w, h));
                entry.thumb.pixels = fit.Width() < picture.GetWidth() || fit.Height() < picture.GetHeight()
                                         ? ShrinkPixels(picture.Pixels(), std::max(1, fit.Width()),
                                                        std::max(1, fit.Height()))
                                         : picture.Pixels();
            }
        }
        found = m_thumbs.insert_or_assign(path, std::move(entry)).first;
    }
    const CThumb& thumb = found->second.thumb;
    return thumb.width > 0 && thumb.height > 0 ? &thumb : nullptr;
}

std::string CThumbnailCache::Refusal(const std::string& path) const {
    const auto found = m_thumbs.find(path);
    return found == m_thumbs.end() ? std::string() : found->second.refusal;
}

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
    if (const CThumbnailCache::CThumb* picture = m_thumbs.Get(picturePath, thumb.Width(), thumb.Height())) {
        const CRect fit = FitPictureRect(picture->width, picture->height, thumb);
        const CPixelImage& pixels = picture->pixels;
        if (fit.Width() > 0 && fit.Height() > 0)
            dc.StretchBlt(fit.left, fit.top, fit.Width(), fit.Height(), pixels, 0, 0, pixels.GetWidth(),
                          pixels.GetHeight(), SRCCOPY);
    } else if (const std::string refusal = m_thumbs.Refusal(picturePath); !refusal.empty()) {
        DrawPictureReason(dc, refusal, thumb);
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
