#include "app/document/ArrangeBoxes.h"

#include <algorithm>
#include <cstdlib>

namespace {

double AreaOf(const CRect& r) {
    return double(r.right - r.left) * double(r.bottom - r.top);
}

// Left at x, bottom at y.
void PlaceAt(CArrangeBox& box, CPoint at) {
    const int w = box.Width(), h = box.Height();
    box.m_rect = CRect(at.x, at.y - h, at.x + w, at.y);
}

// The box as the turning rule would consider it against the room left.
CArrangeBox Considered(const CArrangeBox& box, int room, bool turning) {
    CArrangeBox c = box;
    if (!turning) return c;
    const bool turn = box.m_bTall ? box.Height() > room : box.Width() < room;
    if (turn) {
        c.m_rect = TurnBox(box.m_rect);
        c.m_bTurned = 1;
    }
    return c;
}

void AppendCorners(CCornerList& corners, CPoint p, int w, int h) {
    corners.push_back(CPoint(p.x + w, p.y));
    corners.push_back(CPoint(p.x + w, p.y - h));
}

// One hole-phase placement: the first box that fits the first hole it fits.
bool FillOneHole(CCornerList& corners, CArrangeBoxList& input, CArrangeBoxList& placed, int c, bool turning) {
    for (std::size_t k = 0; k + 1 < corners.size(); k += 2) {
        const CPoint a = corners[k], b = corners[k + 1];
        const long long hw = (long long)c - b.x, hh = (long long)a.y - b.y;
        const double holeArea = double(hw) * double(hh);
        for (std::size_t i = 0; i < input.size(); ++i) {
            CArrangeBox box = input[i];
            if (!(box.m_dArea < holeArea)) continue;
            bool fits = hh >= box.Height() && hw >= box.Width();
            if (!fits && turning && hh >= box.Width() && hw >= box.Height()) {
                box.m_rect = TurnBox(box.m_rect);
                box.m_bTurned = 1;
                fits = true;
            }
            if (!fits) continue;
            PlaceAt(box, a);
            const int w = box.Width(), h = box.Height();
            corners[k] = CPoint(a.x + w, a.y);
            corners.insert(corners.begin() + std::ptrdiff_t(k) + 1, CPoint(a.x + w, a.y - h));
            corners.insert(corners.begin() + std::ptrdiff_t(k) + 2, CPoint(b.x, a.y - h));
            placed.push_back(box);
            input.erase(input.begin() + std::ptrdiff_t(i));
            return true;
        }
    }
    return false;
}

void HolePhase(CCornerList& corners, CArrangeBoxList& input, CArrangeBoxList& placed, int c, bool turning) {
    while (corners.size() > 2) {
        if (FillOneHole(corners, input, placed, c, turning)) continue;
        // A pass that places nothing and merges nothing ends the phase (a box
        // of exactly a hole's area would otherwise keep it going for ever).
        if (!MergeHoles(corners, input, c)) break;
    }
}

}  // namespace

CArrangeBoxList MakeBoxes(const std::vector<CRect>& rects) {
    CArrangeBoxList boxes;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        CArrangeBox box;
        box.m_rect = rects[i];
        box.m_nIndex = int(i);
        box.m_dArea = AreaOf(rects[i]);
        box.m_bTall = box.Height() > box.Width();
        boxes.push_back(box);
    }
    return boxes;
}

void GrowBoxes(CArrangeBoxList& boxes, int d) {
    for (CArrangeBox& box : boxes) {
        box.m_rect = CRect(box.m_rect.left - d, box.m_rect.top - d, box.m_rect.right + d, box.m_rect.bottom + d);
        box.m_dArea = AreaOf(box.m_rect);
    }
}

void SortBoxesByArea(CArrangeBoxList& boxes) {
    for (CArrangeBox& box : boxes) box.m_dArea = AreaOf(box.m_rect);
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const CArrangeBox& a, const CArrangeBox& b) { return a.m_dArea > b.m_dArea; });
}

CRect TurnBox(const CRect& r) {
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    return CRect(cx + cy - r.bottom, cy + r.left - cx, cx + cy - r.top, cy + r.right - cx);
}

void RestoreBoxOrder(CArrangeBoxList& boxes) {
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const CArrangeBox& a, const CArrangeBox& b) { return a.m_nIndex < b.m_nIndex; });
}

bool MergeHoles(CCornerList& corners, const CArrangeBoxList& remaining, int c) {
    const CCornerList before = corners;
    if (corners.size() <= 2) return false;
    if (remaining.empty()) {
        corners = {corners.front(), corners.back()};
        return corners != before;
    }
    const CArrangeBox* ref = &remaining.front();
    for (const CArrangeBox& box : remaining)
        if (box.m_dArea < remaining.front().m_dArea) {
            ref = &box;
            break;
        }
    const double a0 = ref->m_dArea;
    const long long w0 = ref->Width(), h0 = ref->Height();
    const auto erase2 = [&corners](std::size_t i, std::size_t j) {
        corners.erase(corners.begin() + std::ptrdiff_t(j));
        corners.erase(corners.begin() + std::ptrdiff_t(i));
    };
    for (std::size_t k = 0; k + 1 < corners.size() && corners.size() > 2;) {
        const bool hasNext = k + 3 < corners.size();
        const bool isLast = k + 2 >= corners.size();
        const bool hasPrev = k >= 2;
        CPoint& a = corners[k];
        CPoint& b = corners[k + 1];
        if (a.x == c) {
            k += 2;
            continue;
        }
        const long long hh = std::llabs((long long)a.y - b.y), hw = std::llabs((long long)c - a.x);
        bool merge = double(hh) * double(hw) < a0;
        if (!merge) {
            if (hasNext && b.x == corners[k + 2].x) {
                erase2(k + 1, k + 2);  // b and e: the pair becomes (a, f)
                k += 2;
                continue;
            }
            if (isLast && hasPrev && corners[k - 1].x == a.x) {
                erase2(k - 1, k);  // d and a: the previous pair becomes (c, b)
                break;
            }
            merge = w0 > hh || w0 > hw || h0 > hh || h0 > hw;
        }
        if (!merge) {
            k += 2;
            continue;
        }
        if (hasNext) {
            CPoint& f = corners[k + 3];
            if (corners[k + 2].x < b.x) f.x = a.x;
            else a.x = corners[k + 2].x;
            erase2(k + 1, k + 2);
            k += 2;
        } else if (isLast && hasPrev) {
            CPoint& cc = corners[k - 2];
            CPoint& d = corners[k - 1];
            if (b.x > d.x) {
                cc.x = a.x;
                erase2(k - 1, k);  // d and a: (c, b)
            } else {
                d.y = b.y;
                erase2(k, k + 1);  // a and b: (c, d)
            }
            break;
        } else {
            k += 2;
        }
    }
    // Touching duplicates.
    for (std::size_t k = 0; k + 1 < corners.size() && corners.size() > 2;) {
        if (k + 3 < corners.size() && corners[k + 1] == corners[k + 2]) {
            erase2(k + 1, k + 2);
            continue;
        }
        if (k + 2 >= corners.size() && k >= 2 && corners[k] == corners[k - 1]) {
            erase2(k - 1, k);
            break;
        }
        k += 2;
    }
    return corners != before;
}

void PackBoxes(int s, int g, CArrangeBoxList& boxes, BOOL turning) {
    const int w = s + g;
    const int h2 = g >= 0 ? (g + 1) / 2 : -((1 - g) / 2);
    GrowBoxes(boxes, h2);
    SortBoxesByArea(boxes);
    CArrangeBoxList input = boxes, placed;
    CCornerList corners;
    CPoint p(0, 0);
    int room = w;
    int right = 0;
    if (!input.empty()) {
        CArrangeBox box = Considered(input.front(), room, turning);
        PlaceAt(box, p);
        right = p.x + box.Width();
        room -= box.Height();
        if (room < 0) {
            p = CPoint(p.x + box.Width(), p.y);
            room = w;
        } else {
            AppendCorners(corners, p, box.Width(), box.Height());
            p.y -= box.Height();
        }
        placed.push_back(box);
        input.erase(input.begin());
    }
    while (!input.empty()) {
        bool chosen = false;
        for (std::size_t i = 0; i < input.size(); ++i) {
            CArrangeBox box = Considered(input[i], room, turning);
            const bool last = i + 1 == input.size();
            if (box.Height() < room) {
                PlaceAt(box, p);
                room -= box.Height();
                right = std::max(right, p.x + box.Width());
                AppendCorners(corners, p, box.Width(), box.Height());
                p.y -= box.Height();
                placed.push_back(box);
                input.erase(input.begin() + std::ptrdiff_t(i));
                chosen = true;
                break;
            }
            if (last && room == w) {
                // Too high for any column: alone at the top of this one.
                PlaceAt(box, p);
                right = p.x + box.Width();
                placed.push_back(box);
                input.erase(input.begin() + std::ptrdiff_t(i));
                p = CPoint(right, p.y);
                room = w;
                break;
            }
        }
        if (chosen) continue;
        if (!corners.empty()) {
            corners.back().y = -w;
            p = CPoint(right, 0);
            room = w;
        }
        HolePhase(corners, input, placed, right, turning != 0);
        corners.clear();
    }
    boxes = placed;
    RestoreBoxOrder(boxes);
    GrowBoxes(boxes, -h2);
}
