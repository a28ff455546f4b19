// What the early kinds' drawing shares: the shown sizes walked from the last,
// model-to-device conversion, scoped pens and brushes, clamped device offsets
// and crosses.
#pragma once

#include "geometry/ViewTransform.h"
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurve.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <functional>
#include <memory>
#include <vector>

namespace early_draw {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// Sizes from the last back to size 0, shown ones only: fn(index, entry).
inline void ShownSizesBackward(const std::function<void(int, const COldEarlySize&)>& fn) {
    const int n = EarlySizeCount();
    const COldEarlySize* first = g_EarlyBlock.GetFirstSize();
    if (!first) return;
    const COldEarlySize* s = first->previous;
    for (int i = n - 1; i >= 0 && s; --i, s = s->previous)
        if (s->shown) fn(i, *s);
}

inline CPoint Screen(const CViewTransform& view, int x, int y) { return view.ModelToScreen(CPoint(x, y)); }
inline CPoint Base(double upp, int x, int y) { return CPoint(RoundClamp(x / upp), RoundClamp(y / upp)); }

inline std::vector<CPoint> CacheOnScreen(const COldNodeList& list, const CViewTransform& view) {
    std::vector<CPoint> pts;
    const COldCurveNode* p = list.head;
    for (int i = 0; i < list.count && p; ++i, p = p->next) pts.push_back(Screen(view, p->x, p->y));
    return pts;
}

// A pen selected for a scope and put back with the brush.
class CPenScope {
public:
    CPenScope(CDC& dc, int style, COLORREF colour, bool nullBrush) : m_dc(dc) {
        if (style >= 0) {
            m_pen = std::make_unique<CPen>(style, 1, colour);
            m_oldPen = dc.SelectObject(m_pen.get());
        }
        if (nullBrush) m_oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
        m_brushSet = nullBrush;
    }
    CPenScope(CDC& dc, int style, COLORREF colour, COLORREF brush) : m_dc(dc) {
        m_pen = std::make_unique<CPen>(style, 1, colour);
        m_oldPen = dc.SelectObject(m_pen.get());
        m_brush = std::make_unique<CBrush>(brush);
        m_oldBrush = dc.SelectObject(m_brush.get());
        m_brushSet = true;
    }
    ~CPenScope() {
        if (m_pen) m_dc.SelectObject(m_oldPen);
        if (m_brushSet && m_oldBrush) m_dc.SelectObject(m_oldBrush);
    }
    CPenScope(const CPenScope&) = delete;
    CPenScope& operator=(const CPenScope&) = delete;

private:
    CDC& m_dc;
    std::unique_ptr<CPen> m_pen;
    std::unique_ptr<CBrush> m_brush;
    CPen* m_oldPen = nullptr;
    CBrush* m_oldBrush = nullptr;
    bool m_brushSet = false;
};

// v + d for device coordinates, clamped: a far point stays an int.
inline int Off(int v, int d) { return RoundClamp(static_cast<double>(v) + d); }

inline void Cross(CDC& dc, CPoint p, int arm) {
    dc.MoveTo(Off(p.x, -arm), p.y);
    dc.LineTo(Off(p.x, arm + 1), p.y);
    dc.MoveTo(p.x, Off(p.y, -arm));
    dc.LineTo(p.x, Off(p.y, arm + 1));
}


}  // namespace early_draw
