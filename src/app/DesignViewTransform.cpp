// The design view's transform: scale and origin, the drawing's extent, rulers, scroll bars and the zooms.
#include "app/DesignView.h"

#include "data/ui/RulerView.h"
#include "geometry/PointsLines.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/pick/StylePick.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "tools/pieceops/MovePattern.h"

#include <malloc.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Zoom steps: the keypad changes the scale by 5 % a press, the wheel by 20 % a notch.
constexpr double kKeypadZoomFactor = 0.95;
constexpr double kWheelZoomFactor = 0.8;
// Wheel turns right after a middle-button press are the user's finger leaving
// the wheel, not a scroll.
constexpr double kWheelQuietAfterMiddle = 0.3;
// The scrollable area stays within this many pixels: beyond it window-system
// coordinates of the scroll range overflow.
constexpr int kMaxScrollPixels = 30000;

}  // namespace

// ---------------------------------------------------------------- transform

double CDesignView::GetScale() const { return m_pDoc->GetViewport().Scale(); }

CPoint CDesignView::GetOrigin() const { return m_pDoc->GetViewport().Origin(); }

CPoint CDesignView::ScreenToModel(CPoint pt) const { return m_pDoc->GetViewport().ScreenToModel(pt); }

CPoint CDesignView::ModelToScreen(CPoint pt) const { return m_pDoc->GetViewport().ModelToScreen(pt); }

void CDesignView::SetScaleAndOrigin(double scale, int x, int y, BOOL updateScrollBars) {
    if (!m_pDoc->HasStyle()) return;
    CPoint oldOrigin = GetOrigin();
    // Keep the tool's rubber band on its model point.
    CPoint cursor = m_pCurTool->GetBoxAnchor(m_pCurTool);
    if (cursor != ModelToScreen(m_ptToolAnchor)) m_ptToolAnchor = ScreenToModel(cursor);
    m_pDoc->SetViewport(CViewTransform(scale, CPoint(x, y)));
    m_pCurTool->SetBoxAnchor(ModelToScreen(m_ptToolAnchor), m_pCurTool);
    // Pieces scroll and zoom with the drafting.
    m_pDoc->ShiftPiecePlacements(x - oldOrigin.x, y - oldOrigin.y);
    SyncRulers();
    if (updateScrollBars) UpdateScrollBars();
    RedrawAll();
}

void CDesignView::SetScale(double scale, BOOL updateScrollBars) {
    CPoint origin = GetOrigin();
    SetScaleAndOrigin(scale, origin.x, origin.y, updateScrollBars);
}

bool CDesignView::GetDrawingExtent(CRect* extent) {
    CRect e = m_pDoc->GetDrawingExtent();
    bool any = !(e.right < e.left || e.bottom < e.top) && !e.IsRectNull();
    m_rcExtent = any ? e : CRect();
    m_nExtentLeft = m_rcExtent.left;
    *extent = m_rcExtent;
    return any;
}

CRect CDesignView::GetDraftingBounds() const { return DraftingBounds(m_pDoc->GetStyle()); }

CRect CDesignView::GetPieceShownSizesBounds(CGPattern* piece) const {
    return PieceShownSizesBounds(m_pDoc->GetStyle(), piece);
}

CRect CDesignView::GetShownPiecesBounds() const { return ShownPiecesBounds(m_pDoc->GetStyle()); }

void CDesignView::SetOrigin(int x, int y) {
    if (CGStyle* style = m_pDoc->GetStyle()) style->SetPickPoint(x, y);
    SyncRulers();
}

// ---------------------------------------------------------------- rulers

void CDesignView::AttachRulers(CRulerBar* horizontal, CRulerBar* vertical) {
    m_pHRuler = horizontal;
    m_pVRuler = vertical;
    SyncRulers();
}

void CDesignView::SyncRulers() {
    if (!m_pHRuler || !m_pVRuler) return;
    const CGStyle* style = m_pDoc->GetStyle();
    const CPoint origin = GetOrigin();
    const CPoint zero = style ? style->GetPickPoint() : CPoint(0, 0);
    m_pHRuler->SetScale(GetScale(), origin.x);
    m_pVRuler->SetScale(GetScale(), origin.y);
    m_pHRuler->SetZero(zero.x);
    m_pVRuler->SetZero(zero.y);
}

// ---------------------------------------------------------------- scroll bars

int CDesignView::ScrollBarExtent() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

bool CDesignView::IsScrollBarShown(bool horizontal) const {
    const CScrollInfo& info = horizontal ? m_hScroll : m_vScroll;
    return info.nMin != info.nMax;
}

void CDesignView::UpdateScrollBars() {
    if (!m_pDoc->HasStyle()) return;
    int w = ClientWidth() + (IsScrollBarShown(false) ? ScrollBarExtent() : 0);
    int h = ClientHeight() + (IsScrollBarShown(true) ? ScrollBarExtent() : 0);
    double scale = GetScale();
    CPoint origin = GetOrigin();
    auto visible = [&](int cw, int ch) {
        CPoint br = ScreenToModel(CPoint(cw - 1, ch - 1));
        return CRect(ScreenToModel(CPoint(0, 0)), CPoint(br.x + 1, br.y + 1));
    };
    CRect v = visible(w, h);
    CRect e;
    bool hasExtent = GetDrawingExtent(&e);
    int hMax = 0, hPos = 0, vMax = 0, vPos = 0;
    if (!hasExtent) {
        m_ptScrollBase = CPoint(0, 0);
    } else if (e.left > v.left && e.right < v.right && e.top > v.top && e.bottom < v.bottom) {
        m_ptScrollBase = v.TopLeft();
    } else {
        // Extents and scales near the int limits (damaged or extreme files)
        // clamp instead of wrapping.
        const double margin = RoundClamp(g_ViewFitMargin * scale);
        e = CRect(RoundClamp(e.left - margin), RoundClamp(e.top - margin), RoundClamp(e.right + margin),
                  RoundClamp(e.bottom + margin));
        bool hBar = false, vBar = false;
        for (;;) {
            bool taken = false;
            if (!hBar && (e.left < v.left || e.right > v.right)) {
                hBar = taken = true;
                h -= ScrollBarExtent();
                v = visible(w, h);
            }
            if (!vBar && (e.top < v.top || e.bottom > v.bottom)) {
                vBar = taken = true;
                w -= ScrollBarExtent();
                v = visible(w, h);
            }
            if (!taken) break;
        }
        e.UnionRect(e, v);
        double rx = (double(e.right) - e.left) - (double(v.right) - v.left);
        double ry = (double(e.bottom) - e.top) - (double(v.bottom) - v.top);
        if (hBar) {
            hMax = rx > 0 ? std::max(1, RoundClamp(rx / scale)) : 0;
            hPos = RoundClamp((double(origin.x) - e.left) / scale);
        }
        if (vBar) {
            vMax = ry > 0 ? std::max(1, RoundClamp(ry / scale)) : 0;
            vPos = RoundClamp((double(origin.y) - e.top) / scale);
        }
        m_ptScrollBase = e.TopLeft();
    }
    // The maximum holds the page too, so it must leave room for it.
    hMax = std::min(hMax, std::numeric_limits<int>::max() - w / 2);
    vMax = std::min(vMax, std::numeric_limits<int>::max() - h / 2);
    CScrollInfo hi{0, hMax ? hMax + w / 2 : 0, w / 2, hPos};
    CScrollInfo vi{0, vMax ? vMax + h / 2 : 0, h / 2, vPos};
    ApplyScrollInfo(true, hi);
    ApplyScrollInfo(false, vi);
}

void CDesignView::AttachScrollBars(QScrollBar* horizontal, QScrollBar* vertical) {
    m_pHBar = horizontal;
    m_pVBar = vertical;
    for (bool horz : {true, false}) {
        QScrollBar* bar = horz ? m_pHBar : m_pVBar;
        bar->hide();
        QObject::connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, horz](int action) {
            UINT code;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINERIGHT; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINELEFT; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGERIGHT; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGELEFT; break;
            case QAbstractSlider::SliderToMinimum: code = SB_LEFT; break;
            case QAbstractSlider::SliderToMaximum: code = SB_RIGHT; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: return;
            }
            OnScroll(horz, code, bar->sliderPosition());
        });
    }
}

void CDesignView::ApplyScrollInfo(bool horizontal, const CScrollInfo& info) {
    (horizontal ? m_hScroll : m_vScroll) = info;
    QScrollBar* bar = horizontal ? m_pHBar : m_pVBar;
    if (!bar) return;
    QSignalBlocker block(bar);
    // The bar's own maximum is the last position of the thumb's left edge.
    int last = info.nMax > 0 ? std::max(0, info.nMax - info.nPage) : 0;
    bar->setRange(info.nMin, last);
    bar->setPageStep(std::max(1, info.nPage));
    bar->setSingleStep(1);
    bar->setValue(std::min(info.nPos, last));
    bar->setVisible(info.nMin != info.nMax);
}

void CDesignView::OnHScroll(UINT code, int thumbPos) {
    OnScroll(true, code, thumbPos);
}

void CDesignView::OnVScroll(UINT code, int thumbPos) {
    OnScroll(false, code, thumbPos);
}

void CDesignView::OnScroll(bool horizontal, UINT code, int thumbPos) {
    if (!m_pDoc->HasStyle()) return;
    CScrollInfo info = horizontal ? m_hScroll : m_vScroll;
    int pos = info.nPos;
    switch (code) {
    case SB_LINELEFT: pos -= 1; break;
    case SB_LINERIGHT: pos += 1; break;
    case SB_PAGELEFT: pos -= info.nPage; break;
    case SB_PAGERIGHT: pos += info.nPage; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = thumbPos; break;
    case SB_LEFT: pos = info.nMin; break;
    case SB_RIGHT: pos = info.nMax; break;
    default: break;
    }
    pos = std::clamp(pos, info.nMin, std::max(info.nMin, info.nMax));
    info.nPos = pos;
    (horizontal ? m_hScroll : m_vScroll) = info;
    if (QScrollBar* bar = horizontal ? m_pHBar : m_pVBar) {
        QSignalBlocker block(bar);
        bar->setSliderPosition(std::min(pos, bar->maximum()));
    }
    double scale = GetScale();
    CPoint origin = GetOrigin();
    if (horizontal) origin.x = m_ptScrollBase.x + RoundClamp(pos * scale);
    else origin.y = m_ptScrollBase.y + RoundClamp(pos * scale);
    SetScaleAndOrigin(scale, origin.x, origin.y, FALSE);
}

// ---------------------------------------------------------------- zoom

void CDesignView::FitTransform(const CRect& e, bool hasExtent, double* scale, CPoint* origin) {
    // The fit is a little tighter while bars are shown.
    int w = ClientWidth() - (IsScrollBarShown(false) ? ScrollBarExtent() : 0);
    int h = ClientHeight() - (IsScrollBarShown(true) ? ScrollBarExtent() : 0);
    int fitW = w - 2 * g_ViewFitMargin - 1;
    int fitH = h - 2 * g_ViewFitMargin - 1;
    // A window too small for its margins keeps the scale instead of dividing
    // by zero or turning the picture over.
    if (hasExtent && (e.Height() > 10 || e.Width() > 10) && fitW > 0 && fitH > 0) {
        *scale = std::max(e.Width() / double(fitW), e.Height() / double(fitH));
        double cx = (double(e.left) + e.right) / 2.0;
        double cy = (double(e.top) + e.bottom) / 2.0;
        *origin = CPoint(RoundClamp(cx - (w - 1) / 2.0 * *scale), RoundClamp(cy - (h - 1) / 2.0 * *scale));
    }
}

void CDesignView::ZoomToFit() {
    if (!m_pDoc->HasStyle()) return;
    double scale = GetScale();
    CPoint origin = GetOrigin();
    CRect e;
    bool hasExtent = GetDrawingExtent(&e);
    // The plot paper band, while shown, comes into view whole: it usually
    // reaches far above what is laid out.
    if (hasExtent && g_ShowPaperRange && m_nBandTop < m_nBandBottom) {
        e.top = std::min(e.top, m_nBandTop);
        e.bottom = std::max(e.bottom, m_nBandBottom);
    }
    FitTransform(e, hasExtent, &scale, &origin);
    SetScaleAndOrigin(scale, origin.x, origin.y, TRUE);
}

void CDesignView::FitStyleToView(CGStyle* style) {
    if (!style) return;
    if (style == m_pDoc->GetStyle()) {
        ZoomToFit();
        return;
    }
    // A style the view does not show yet: its viewport takes the fit, which
    // ResetAfterOpen applies.
    CRect e;
    e.UnionRect(DraftingBounds(style), ShownPiecesBounds(style));
    const bool hasExtent = !(e.right < e.left || e.bottom < e.top) && !e.IsRectNull();
    CViewTransform view = style->GetViewport();
    double scale = view.Scale();
    CPoint origin = view.Origin();
    FitTransform(e, hasExtent, &scale, &origin);
    style->SetViewport(CViewTransform(scale, origin));
}

void CDesignView::ZoomToRect(int left, int top, int right, int bottom) {
    if (!m_pDoc->HasStyle()) return;
    int w = ClientWidth() + (IsScrollBarShown(false) ? ScrollBarExtent() : 0);
    int h = ClientHeight() + (IsScrollBarShown(true) ? ScrollBarExtent() : 0);
    if (w <= 0 || h <= 0) return;
    CRect e;
    bool hasExtent = GetDrawingExtent(&e);
    double cx = (double(left) + right) / 2.0;
    double cy = (double(top) + bottom) / 2.0;
    double scale = 1.0;
    CRect v;
    auto horizontalOf = [&](double s) {
        v.left = RoundClamp(cx - (w - 1) / 2.0 * s);
        v.right = RoundClamp(cx + (w - 1) / 2.0 * s);
    };
    auto verticalOf = [&](double s) {
        v.top = RoundClamp(cy - (h - 1) / 2.0 * s);
        v.bottom = RoundClamp(cy + (h - 1) / 2.0 * s);
    };
    bool hBar = false, vBar = false;
    for (;;) {
        scale = std::max((double(right) - left + 1) / w, (double(bottom) - top + 1) / h);
        horizontalOf(scale);
        verticalOf(scale);
        CRect u = v;
        if (hasExtent) u.UnionRect(e, v);
        bool capped = false;
        if (RoundClamp((double(u.right) - u.left + 1) / scale) > kMaxScrollPixels - 1) {
            scale = (double(u.right) - u.left + 1) / kMaxScrollPixels;
            capped = true;
        }
        if (RoundClamp((double(u.bottom) - u.top + 1) / scale) > kMaxScrollPixels - 1) {
            scale = (double(u.bottom) - u.top + 1) / kMaxScrollPixels;
            capped = true;
        }
        if (capped) {
            horizontalOf(scale);
            verticalOf(scale);
            u = hasExtent ? e : v;
        }
        bool taken = false;
        if (!hBar && (u.left < v.left || u.right > v.right)) {
            hBar = taken = true;
            h -= ScrollBarExtent();
            verticalOf(scale);
        }
        if (!vBar && (u.top < v.top || u.bottom > v.bottom)) {
            vBar = taken = true;
            w -= ScrollBarExtent();
            horizontalOf(scale);
        }
        if (!taken || w <= 0 || h <= 0) break;
    }
    // A rectangle of no size zooms to the closest scale, not to none.
    const double clamped = ClampZoomScale(scale);
    if (clamped != scale) {
        scale = clamped;
        horizontalOf(scale);
        verticalOf(scale);
    }
    SetScaleAndOrigin(scale, v.left, v.top, TRUE);
}

void CDesignView::ZoomActualSize() {
    QScreen* screen = QGuiApplication::primaryScreen();
    int pixels = screen ? screen->geometry().width() : 0;
    if (pixels <= 0 || g_ScreenWidthMM <= 0) return;
    SetScale(m_pDoc->GetUnitsPerMM() * g_ScreenWidthMM / pixels, TRUE);
}

double CDesignView::ClampZoomScale(double scale) const {
    // No closer than 0.02 mm a pixel, and never below one model unit a pixel.
    double least = m_pDoc->GetUnitsPerMM() * 0.02;
    if (scale < least) scale = least;
    if (scale < 1.0) scale = 1.0;
    return scale;
}

bool CDesignView::OnMouseWheel(UINT flags, int delta, CPoint pt) {
    if (!m_pDoc->HasStyle()) return false;
    QWidget* grabber = QWidget::mouseGrabber();
    if (grabber && grabber != this) return false;
    if (!hasFocus()) return false;
    // Quiet only after a middle click: a view just opened takes the wheel at once.
    if (m_middleButtonTicks.isValid() && m_middleButtonTicks.elapsed() / 1000.0 < kWheelQuietAfterMiddle)
        return false;

    double scale = GetScale();
    CPoint origin = GetOrigin();
    double newScale = scale;
    CPoint newOrigin = origin;
    bool changed = false;
    bool moveCursor = false;
    CPoint centre = CRect(0, 0, ClientWidth(), ClientHeight()).CenterPoint();
    if (IsKeyDown(VK_SPACE) || g_WheelZoom) {
        int threshold = std::max(10, RoundClamp(std::min(ClientWidth(), ClientHeight()) / 16.0));
        newScale = ClampZoomScale(delta < 0 ? scale * kWheelZoomFactor : scale / kWheelZoomFactor);
        if (m_pDoc->HasElementsOrPieces()) {
            CPoint m = ScreenToModel(pt);
            if (std::hypot(double(pt.x - centre.x), double(pt.y - centre.y)) > threshold) {
                // The point under the cursor comes to the window's centre.
                newOrigin = CPoint(m.x - RoundClamp(centre.x * newScale), m.y - RoundClamp(centre.y * newScale));
                moveCursor = true;
            } else {
                newOrigin = CPoint(m.x - RoundClamp(pt.x * newScale), m.y - RoundClamp(pt.y * newScale));
            }
        }
        changed = true;
    } else if (m_pDoc->HasElementsOrPieces()) {
        int d = RoundClamp(delta * scale);
        if (flags & MK_SHIFT) newOrigin.x -= d;
        else newOrigin.y -= d;
        changed = true;
    }
    if (changed) {
        SetScaleAndOrigin(newScale, newOrigin.x, newOrigin.y, TRUE);
        if (moveCursor) QCursor::setPos(mapToGlobal(QPoint(centre.x, centre.y)));
    }
    if (changed) AfterZoomDuringSpace(moveCursor ? centre : pt);
    return true;
}

void CDesignView::KeypadZoom(bool zoomIn) {
    if (!m_pDoc->HasStyle()) return;
    QWidget* grabber = QWidget::mouseGrabber();
    if ((grabber && grabber != this) || !hasFocus()) return;
    if (!m_pDoc->HasElementsOrPieces()) return;
    QPoint q = mapFromGlobal(QCursor::pos());
    CPoint p(q.x(), q.y());
    CPoint m = ScreenToModel(p);
    double scale = GetScale();
    CPoint origin = GetOrigin();
    double newScale = ClampZoomScale(zoomIn ? scale * kKeypadZoomFactor : scale / kKeypadZoomFactor);
    // The model point under the cursor stays there.
    CPoint newOrigin(m.x - RoundClamp((m.x - origin.x) * newScale / scale),
                     m.y - RoundClamp((m.y - origin.y) * newScale / scale));
    SetScaleAndOrigin(newScale, newOrigin.x, newOrigin.y, TRUE);
    AfterZoomDuringSpace(p);
}

void CDesignView::AfterZoomDuringSpace(CPoint cursor) {
    // A dragged piece stays under the cursor: the zoom tool's, else the one
    // the move tool holds.
    CTZoom* zoom = ZoomTool();
    if (zoom && m_bZoomEngaged && zoom->IsDraggingPiece()) zoom->KeepGrabUnderCursor(cursor);
    else if (auto* move = dynamic_cast<CTMovePattern*>(m_pCurTool); move && move->m_movingPiece)
        move->KeepGrabUnderCursor(cursor);
    if (zoom && m_bZoomEngaged) zoom->CancelSpaceTap();
}

void CDesignView::ResetAfterOpen() {
    // A floating template or merge style was made for the style that went.
    DropFloatingObject();
    // So was a paper band the arrangement switched on: the next style's fits
    // would take in its empty band.
    if (m_bBandForArrangement) {
        m_bBandForArrangement = false;
        g_ShowPaperRange = 0;
    }
    if (m_pDoc->HasStyle()) {
        // The selection pointed into the style that was replaced.
        g_PatternSelection.Clear();
        m_pDoc->GetStyle()->SetPickPoint(0, 0);
        ApplyStyleView();
    }
    SyncRulers();
    m_pDoc->ClearUndoList();
    m_pDoc->ClearRedoList();
    ReleaseReplacedStyleFrames();
    // The replaced style, its snapshots and frames went back to the heap;
    // the allocator keeps freed pages (most of them in the middle of its
    // arenas, where it never shrinks them by itself) until asked.
    malloc_trim(0);
}

void CDesignView::ApplyStyleView() {
    if (!m_pDoc->HasStyle()) return;
    double scale = GetScale();
    // A stored scale that is no number or not above zero (a damaged file)
    // shows a millimetre a pixel, as a new style does; one closer than
    // the zoom allows is taken back to that limit.
    if (!std::isfinite(scale) || scale <= 0.0) scale = m_pDoc->GetUnitsPerMM();
    scale = ClampZoomScale(scale);
    CPoint origin = GetOrigin();
    SetScaleAndOrigin(scale, origin.x, origin.y, TRUE);
}
