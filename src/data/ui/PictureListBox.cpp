#include "data/ui/PictureListBox.h"

#include "platform/FolderList.h"
#include "platform/Picture.h"
#include "platform/SysColors.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace {

std::optional<std::filesystem::file_time_type> ModificationTime(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return time;
}

}  // namespace

const CThumbnailCache::CThumb* CThumbnailCache::Get(const std::string& path, int w, int h) {
    if (path.empty() || w <= 0 || h <= 0) return nullptr;
    const auto time = ModificationTime(path);
    auto found = m_thumbs.find(path);
    if (found == m_thumbs.end() || found->second.time != time || found->second.boxWidth != w ||
        found->second.boxHeight != h) {
        // The entry replaced drops a picture it still waited for.
        CEntry entry;
        entry.time = time;
        entry.boxWidth = w;
        entry.boxHeight = h;
        entry.decoding = time.has_value();
        found = m_thumbs.insert_or_assign(path, std::move(entry)).first;
        if (time) {
            ++m_nDecodes;
            // Without an event loop the picture arrives before the call returns.
            std::unique_ptr<CPictureTicket> ticket =
                DecodePictureLater(path, PictureTypeFromName(path), CSize(w, h),
                                   [this, path](SDecodedPicture&& decoded) { Arrived(path, std::move(decoded)); });
            found = m_thumbs.find(path);
            if (found->second.decoding) found->second.ticket = std::move(ticket);
        }
    }
    const CThumb& thumb = found->second.thumb;
    return thumb.width > 0 && thumb.height > 0 ? &thumb : nullptr;
}

void CThumbnailCache::Arrived(const std::string& path, SDecodedPicture&& decoded) {
    const auto found = m_thumbs.find(path);
    if (found == m_thumbs.end() || !found->second.decoding) return;
    CEntry& entry = found->second;
    entry.decoding = false;
    entry.refusal = decoded.picture.GetPaintingRefusal();
    if (decoded.picture.IsValid()) {
        entry.thumb.width = decoded.picture.GetWidth();
        entry.thumb.height = decoded.picture.GetHeight();
        entry.thumb.pixels = std::move(decoded.fitted);
    }
    // Last: the ticket whose callback this is.
    std::unique_ptr<CPictureTicket> done = std::move(entry.ticket);
    if (m_fnArrived) m_fnArrived();
}

bool CThumbnailCache::IsDecoding(const std::string& path) const {
    const auto found = m_thumbs.find(path);
    return found != m_thumbs.end() && found->second.decoding;
}

void CThumbnailCache::DropPending(const std::function<bool(const std::string&)>& keep) {
    for (auto it = m_thumbs.begin(); it != m_thumbs.end();)
        it = it->second.decoding && !(keep && keep(it->first)) ? m_thumbs.erase(it) : std::next(it);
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
    } else if (!m_thumbs.IsDecoding(picturePath)) {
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
