/*
 * Shows one of three things: a picture file decoded in the background, a preview made of line
 * records, or a cross when there is neither. The view of a picture is a scale, in picture pixels
 * per window pixel, and a centre in picture pixels. Fit mode derives both from the window size, a
 * rectangle dragged with the left button replaces them, and the right button returns to fit. While
 * m_pTicket is set a picture is still awaited and just the ground is painted.
 */
#include "data/ui/StylePictureWnd.h"

#include "platform/Dc.h"
#include "platform/Rounding.h"
#include "platform/SysColors.h"

#include <algorithm>

void CStylePictureWnd::ShowPictureFile(const std::string& path) {
    m_pImage.reset();
    m_pTicket.reset();
    // A drag begun on the old picture would otherwise go on over the new one.
    m_bDragging = 0;
    m_records.clear();
    m_nFitMode = 1;
    if (!path.empty()) {
        // The callback may run before this call returns or later. In the first case m_pImage is
        // already set and the ticket is not stored, since a stored one would keep Paint at the
        // bare ground. In the second the callback takes the ticket out of m_pTicket and holds it
        // until it has finished.
        std::unique_ptr<CPictureTicket> ticket =
            DecodePictureLater(path, PictureTypeFromName(path), CSize(), [this](SDecodedPicture&& decoded) {
                m_pImage = std::make_unique<CPictureFile>(std::move(decoded.picture));
                // Last: the ticket whose callback this is (none when it came at once).
                std::unique_ptr<CPictureTicket> done = std::move(m_pTicket);
                ComputeFit();
                Invalidate();
            });
        // Without an event loop the picture came before the call returned.
        if (!m_pImage) m_pTicket = std::move(ticket);
    }
    Invalidate();
}

void CStylePictureWnd::ShowVectorPreview(COLORREF background, const std::vector<CPreviewLine>& records) {
    // Used as the ground only when there are records; an empty list gives the window colour and
    // the cross.
    m_crBackground = background;
    m_records = records;
    m_pImage.reset();
    m_pTicket.reset();
    m_bDragging = 0;
    Invalidate();
}

void CStylePictureWnd::SetClientSize(int width, int height) {
    m_nWidth = std::max(0, width);
    m_nHeight = std::max(0, height);
    // A zoomed view keeps its scale and centre, so a larger window shows more of the picture at
    // the same size.
    if (m_pImage && m_nFitMode) ComputeFit();
}

void CStylePictureWnd::ComputeFit() {
    if (!m_pImage || !m_pImage->IsValid() || m_nWidth <= 0 || m_nHeight <= 0) return;
    const double a = static_cast<double>(m_pImage->GetWidth()) / m_nWidth;
    const double b = static_cast<double>(m_pImage->GetHeight()) / m_nHeight;
    // The larger ratio makes both sides fit: 800 x 600 in a window of 200 x 200 gives 4 and 3, so
    // the scale is 4 and the centre is (400, 300).
    m_dScale = std::max(a, b);
    m_nCentreX = RoundClamp(m_pImage->GetWidth() / 2.0);
    m_nCentreY = RoundClamp(m_pImage->GetHeight() / 2.0);
}

// Cuts the visible part out of the picture, then maps the cut edges back to the window. With 800 x
// 600, a 200 x 200 window, scale 4 and centre (400, 300), the height wanted is -100 to 700, cut to
// 0 to 600, which lands on rows 25 to 175. The caller must have checked that m_pImage is set.
bool CStylePictureWnd::ZoomedParts(CRect* source, CRect* target) const {
    const int W = m_pImage->GetWidth(), H = m_pImage->GetHeight();
    const double s = m_dScale;
    // Written this way round so that a NaN is refused as well as zero and negative scales.
    if (!(s > 0)) return false;
    const int w = m_nWidth, h = m_nHeight;
    const int sx0 = std::max(0, m_nCentreX - RoundClamp(w / 2.0 * s));
    const int sx1 = std::min(W, m_nCentreX + RoundClamp(w / 2.0 * s));
    const int sy0 = std::max(0, m_nCentreY - RoundClamp(h / 2.0 * s));
    const int sy1 = std::min(H, m_nCentreY + RoundClamp(h / 2.0 * s));
    *source = CRect(sx0, sy0, sx1, sy1);
    *target = CRect(RoundClamp(w / 2.0 + (sx0 - m_nCentreX) / s), RoundClamp(h / 2.0 + (sy0 - m_nCentreY) / s),
                    RoundClamp(w / 2.0 + (sx1 - m_nCentreX) / s), RoundClamp(h / 2.0 + (sy1 - m_nCentreY) / s));
    return source->Width() > 0 && source->Height() > 0 && target->Width() > 0 && target->Height() > 0;
}

CRect CStylePictureWnd::GetPictureRect() const {
    if (!m_pImage || !m_pImage->IsValid() || m_nWidth <= 0 || m_nHeight <= 0) return CRect();
    if (m_nFitMode) {
        const int W = m_pImage->GetWidth(), H = m_pImage->GetHeight();
        const double a = static_cast<double>(W) / m_nWidth;
        const double b = static_cast<double>(H) / m_nHeight;
        int cx, cy;
        // The side with the larger ratio fills the window and the other follows: 800 x 600 in 200
        // x 200 gives 200 x 150, placed 25 pixels down.
        if (a > b) {
            cx = m_nWidth;
            cy = RoundClamp(H / a);
        } else {
            cy = m_nHeight;
            cx = RoundClamp(W / b);
        }
        const int x = (m_nWidth - cx) / 2, y = (m_nHeight - cy) / 2;
        return CRect(x, y, x + cx, y + cy);
    }
    CRect source, target;
    return ZoomedParts(&source, &target) ? target : CRect();
}

void CStylePictureWnd::Paint(CDC& dc) {
    const int w = m_nWidth, h = m_nHeight;
    // ShowPictureFile clears the records, so a picture file stands on the window colour.
    dc.FillSolidRect(CRect(0, 0, w, h), m_records.empty() ? GetSysColor(COLOR_WINDOW) : m_crBackground);
    if (m_pTicket) return;  // the ground until the picture arrives
    if (m_pImage) {
        if (m_pImage->IsValid()) {
            if (m_nFitMode) {
                const CRect r = GetPictureRect();
                m_pImage->Draw(dc, r.left, r.top, r.Width(), r.Height());
            } else {
                CRect source, target;
                if (ZoomedParts(&source, &target))
                    m_pImage->DrawPart(dc, target.left, target.top, target.Width(), target.Height(), source.left,
                                       source.top, source.Width(), source.Height());
            }
        } else {
            DrawPictureReason(dc, m_pImage->GetPaintingRefusal(), CRect(4, 4, w - 4, h - 4));
        }
        if (m_bDragging) {
            CPen red(PS_SOLID, 1, RGB(255, 0, 0));
            CPen* old = dc.SelectObject(&red);
            dc.MoveTo(m_ptDragStart);
            dc.LineTo(m_ptDragEnd.x, m_ptDragStart.y);
            dc.LineTo(m_ptDragEnd);
            dc.LineTo(m_ptDragStart.x, m_ptDragEnd.y);
            dc.LineTo(m_ptDragStart);
            // The old pen goes back before red is destroyed, so the device context is not left
            // with a dead pen; the records below follow the same order.
            dc.SelectObject(old);
        }
        return;
    }
    if (!m_records.empty()) {
        for (const CPreviewLine& record : m_records) {
            if (record.m_points.GetCount() < 2) continue;
            std::vector<CPoint> points;
            points.reserve(static_cast<std::size_t>(record.m_points.GetCount()));
            // The drawing calls take an array, so the linked list is copied into one first.
            for (POSITION pos = record.m_points.GetHeadPosition(); pos;) points.push_back(record.m_points.GetNext(pos));
            // A nonzero kind is a filled, closed polygon with outline and filling in one colour;
            // zero is an open line in the record's own line type.
            if (record.m_nKind) {
                CPen pen(PS_SOLID, 1, record.m_crColor);
                CBrush brush(record.m_crColor);
                CPen* oldPen = dc.SelectObject(&pen);
                CBrush* oldBrush = dc.SelectObject(&brush);
                dc.Polygon(points.data(), static_cast<int>(points.size()));
                dc.SelectObject(oldBrush);
                dc.SelectObject(oldPen);
            } else {
                CPen pen(record.m_nLineType, 1, record.m_crColor);
                CPen* old = dc.SelectObject(&pen);
                dc.Polyline(points.data(), static_cast<int>(points.size()));
                dc.SelectObject(old);
            }
        }
        return;
    }
    CGdiObject* old = dc.SelectStockObject(BLACK_PEN);
    dc.MoveTo(0, 0);
    dc.LineTo(w, h);
    dc.MoveTo(w, 0);
    dc.LineTo(0, h);
    dc.SelectObject(old);
}

void CStylePictureWnd::OnLButtonDown(CPoint point) {
    // While a picture is still being decoded m_pImage is empty, so no drag can start.
    if (!m_pImage) return;
    m_ptDragStart = m_ptDragEnd = point;
    m_bDragging = 1;
}

void CStylePictureWnd::OnMouseMove(CPoint point) {
    if (!m_pImage || !m_bDragging) return;
    m_ptDragEnd = point;
    Invalidate();
}

void CStylePictureWnd::OnLButtonUp(CPoint point) {
    if (!m_pImage || !m_bDragging) return;
    m_ptDragEnd = point;
    m_bDragging = 0;
    // A rectangle dragged up or left counts as the same rectangle; one without
    // width or height would give a scale of 0 (a picture flipped or divided
    // by zero when painted), so it keeps the view.
    const int left = std::min(m_ptDragStart.x, m_ptDragEnd.x), right = std::max(m_ptDragStart.x, m_ptDragEnd.x);
    const int top = std::min(m_ptDragStart.y, m_ptDragEnd.y), bottom = std::max(m_ptDragStart.y, m_ptDragEnd.y);
    const double s = m_dScale;
    const double hw = m_nWidth / 2.0, hh = m_nHeight / 2.0;
    // Turns window points into picture points with the view still in force. At scale 4 and centre
    // (400, 300) in a 200 x 200 window, a drag from (50, 50) to (100, 100) covers x 200 to 400 and
    // y 100 to 300. The new scale is 200 / 200 = 1 and the new centre is (300, 200).
    const int x0 = RoundClamp((left - hw) * s) + m_nCentreX, x1 = RoundClamp((right - hw) * s) + m_nCentreX;
    const int y0 = RoundClamp((top - hh) * s) + m_nCentreY, y1 = RoundClamp((bottom - hh) * s) + m_nCentreY;
    if (x1 > x0 && y1 > y0 && m_nWidth > 0 && m_nHeight > 0) {
        m_dScale = std::max(static_cast<double>(x1 - x0) / m_nWidth, static_cast<double>(y1 - y0) / m_nHeight);
        m_nCentreX = RoundClamp((x0 + x1) / 2.0);
        m_nCentreY = RoundClamp((y0 + y1) / 2.0);
        m_nFitMode = 0;
    }
    // Needed even if the view was kept, to remove the red rectangle.
    Invalidate();
}

void CStylePictureWnd::OnRButtonDown(CPoint) {
    if (!m_pImage) return;
    m_nFitMode = 1;
    // The window may have been resized while zoomed, when SetClientSize skips the fit, so it is
    // worked out afresh.
    ComputeFit();
    Invalidate();
}
