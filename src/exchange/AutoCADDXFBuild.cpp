// The AutoCAD DXF reader's piece building: sizes from the drawing's texts,
// open lines chained into closed contours, one piece per large outline with
// what lies inside it, the rest in one piece bordered by its extent.
#include "exchange/AutoCADDXFReader.h"

#include "exchange/ASTMReader.h"
#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointListOps.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GElementList.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "settings/SettingUnits.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

constexpr COLORREF kAcadPointColour = RGB(255, 255, 255);
constexpr int kChainTolerance = 5;
constexpr UINT IDS_ACAD_BASE_SIZE = 20015;

bool Meet(CPoint a, CPoint b) { return std::abs(a.x - b.x) < kChainTolerance && std::abs(a.y - b.y) < kChainTolerance; }

std::uint64_t CellKey(int cx, int cy) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) | static_cast<std::uint32_t>(cy);
}

int CellOf(int v) { return v >= 0 ? v / kChainTolerance : -((-v + kChainTolerance - 1) / kChainTolerance); }

bool BoxesMeet(const CRect& a, const CRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

// Named, not anonymous: the reader's own CPickers holds its pickers.
namespace acadbuild {

// The boxes of a list of contours filed in a uniform grid of about one cell
// per contour, so that the contours whose boxes meet a given one are found
// from the cells it covers. Boxes are closed (edges included), as BoxesMeet
// takes them: two boxes that meet share the cell of a common point. The
// cells' contours stand in one list, cell after cell (counted first, then
// filed), not in a list of their own each.
class CContourGrid {
public:
    explicit CContourGrid(std::vector<CRect> boxes) : m_boxes(std::move(boxes)) {
        if (m_boxes.empty()) return;
        CRect& all = m_all;
        all = m_boxes.front();
        for (const CRect& b : m_boxes) {
            all.left = std::min(all.left, b.left);
            all.top = std::min(all.top, b.top);
            all.right = std::max(all.right, b.right);
            all.bottom = std::max(all.bottom, b.bottom);
        }
        m_x0 = all.left;
        m_y0 = all.top;
        m_side = std::max<long long>(1, static_cast<long long>(std::sqrt(static_cast<double>(m_boxes.size()))));
        m_w = (static_cast<long long>(all.right) - all.left) / m_side + 1;
        m_h = (static_cast<long long>(all.bottom) - all.top) / m_side + 1;
        m_start.assign(static_cast<std::size_t>(m_side * m_side) + 1, 0);
        for (const CRect& b : m_boxes) ForCells(b, [&](std::size_t cell) { ++m_start[cell + 1]; });
        for (std::size_t c = 1; c < m_start.size(); ++c) m_start[c] += m_start[c - 1];
        m_items.resize(m_start.back());
        std::vector<std::size_t> fill(m_start.begin(), m_start.end() - 1);
        for (std::size_t i = 0; i < m_boxes.size(); ++i)
            ForCells(m_boxes[i], [&](std::size_t cell) { m_items[fill[cell]++] = i; });
    }

    // The contours whose boxes meet contour k's, in ascending order.
    void Meeting(std::size_t k, std::vector<std::size_t>* out) const { Meeting(m_boxes[k], out); }

    // The contours whose boxes meet the box, in ascending order. The cells
    // looked at are those of the part of the box within the grid.
    void Meeting(const CRect& box, std::vector<std::size_t>* out) const {
        out->clear();
        if (m_boxes.empty() || !BoxesMeet(box, m_all)) return;
        const CRect within(std::max(box.left, m_all.left), std::max(box.top, m_all.top),
                           std::min(box.right, m_all.right), std::min(box.bottom, m_all.bottom));
        ForCells(within, [&](std::size_t cell) {
            for (std::size_t k2 = m_start[cell]; k2 < m_start[cell + 1]; ++k2)
                if (BoxesMeet(m_boxes[m_items[k2]], box)) out->push_back(m_items[k2]);
        });
        std::sort(out->begin(), out->end());
        out->erase(std::unique(out->begin(), out->end()), out->end());
    }

private:
    template <class F>
    void ForCells(const CRect& b, F f) const {
        const long long x1 = (b.left - m_x0) / m_w, x2 = (b.right - m_x0) / m_w;
        const long long y1 = (b.top - m_y0) / m_h, y2 = (b.bottom - m_y0) / m_h;
        for (long long y = y1; y <= y2; ++y)
            for (long long x = x1; x <= x2; ++x) f(static_cast<std::size_t>(y * m_side + x));
    }

    std::vector<CRect> m_boxes;
    CRect m_all;
    std::vector<std::size_t> m_start;  // cell c's contours: m_items[m_start[c]] up to m_items[m_start[c + 1]]
    std::vector<std::size_t> m_items;
    long long m_x0 = 0, m_y0 = 0, m_side = 1, m_w = 1, m_h = 1;
};

// The elements of one list (arcs, lines, texts ...) that the pieces take in
// turn: an outline is offered only the elements whose boxes meet its own and
// that no piece took before, in list order, as a walk over the whole list
// would meet them (a sheet of many pieces with a line in each walked every
// line for every piece).
class CElementPicker {
public:
    explicit CElementPicker(std::vector<CRect> boxes) : m_taken(boxes.size(), 0), m_grid(std::move(boxes)) {}

    // take(i) says whether the piece took element i.
    template <class F>
    void Offer(const CRect& box, F take) {
        m_grid.Meeting(box, &m_candidates);
        for (std::size_t i : m_candidates)
            if (!m_taken[i] && take(i)) m_taken[i] = 1;
    }
    // The list without the elements taken, the others in their order.
    template <class T>
    void DropTaken(std::vector<T>& list) const {
        std::vector<T> kept;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!m_taken[i]) kept.push_back(std::move(list[i]));
        list.swap(kept);
    }

private:
    std::vector<int> m_taken;
    CContourGrid m_grid;
    std::vector<std::size_t> m_candidates;
};

CElementPicker PickerOf(const std::vector<CPointList>& list) {
    std::vector<CRect> boxes;
    boxes.reserve(list.size());
    for (const CPointList& p : list) boxes.push_back(PointListExtent(p));
    return CElementPicker(std::move(boxes));
}

}  // namespace acadbuild

using acadbuild::CContourGrid;
using acadbuild::CElementPicker;
using acadbuild::PickerOf;

// The element lists' pickers while the pieces are built.
struct CAutoCADDXFReader::CPickers {
    CElementPicker arcs, circles, ellipses, splines, openLines, small, texts;
};

// The pool of open lines and splines the chaining draws from, with its
// endpoints in a grid of the chaining tolerance: a search looks at the cells
// around a point instead of walking the pool.
struct CAutoCADDXFReader::CChainPool {
    std::vector<CPointList> items;
    std::vector<CPoint> first, last;
    std::vector<int> removed;  // taken into a closed chain, or the chain itself
    std::vector<int> mark;     // per chain: 0 free, 1 joined, 2 rejected
    // The items whose mark the chain being extended set: a chain clears only
    // these, not the marks of the whole pool (which made chaining quadratic).
    std::vector<int> marked;
    std::unordered_map<std::uint64_t, std::vector<int>> cells;

    void Index() {
        for (std::size_t i = 0; i < items.size(); ++i) {
            first.push_back(items[i].GetHead());
            last.push_back(items[i].GetTail());
            for (CPoint p : {first.back(), last.back()}) {
                std::vector<int>& cell = cells[CellKey(CellOf(p.x), CellOf(p.y))];
                if (cell.empty() || cell.back() != static_cast<int>(i)) cell.push_back(static_cast<int>(i));
            }
        }
        removed.assign(items.size(), 0);
        mark.assign(items.size(), 0);
    }
    bool Free(int i) const { return !removed[i] && mark[i] == 0; }
    void Mark(int i, int value) {
        if (value != 0) marked.push_back(i);
        mark[static_cast<std::size_t>(i)] = value;
    }
    void ClearMarks() {
        for (int i : marked) mark[static_cast<std::size_t>(i)] = 0;
        marked.clear();
    }
    // Free items with an end within the tolerance of p, after index `after`.
    void Near(CPoint p, int after, std::vector<int>* out) const {
        const int cx = CellOf(p.x), cy = CellOf(p.y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto it = cells.find(CellKey(cx + dx, cy + dy));
                if (it == cells.end()) continue;
                for (int i : it->second)
                    if (i > after && Free(i) && (Meet(first[i], p) || Meet(last[i], p))) out->push_back(i);
            }
    }
    // Free items that start or end exactly at p.
    int CountEndpointUses(CPoint p) const {
        int n = 0;
        const auto it = cells.find(CellKey(CellOf(p.x), CellOf(p.y)));
        if (it == cells.end()) return 0;
        for (int i : it->second)
            if (Free(i) && (first[i] == p || last[i] == p)) ++n;
        return n;
    }
};

int CAutoCADDXFReader::HasGeometry() {
    const bool any = !m_Arcs.empty() || !m_Circles.empty() || !m_Ellipses.empty() || !m_Splines.empty() ||
                     !m_OpenLines.empty() || !m_ClosedLines.empty();
    m_nMode = m_ClosedLines.empty() ? 0 : 1;
    return any ? 1 : 0;
}

void CAutoCADDXFReader::CreateSizes() {
    if (m_SizeNames.empty()) {
        m_pStyle->InsertSize(0, LoadResString(IDS_ACAD_BASE_SIZE), RGB(0, 0, 0), 1, "", 1);
        m_pStyle->SetBaseSize(0);
        return;
    }
    int base = 0;
    for (std::size_t i = 0; i < m_SizeNames.size(); ++i) {
        const int index = static_cast<int>(i);
        m_pStyle->InsertSize(index, m_SizeNames[i], ASTMImportSizeColour(index), 1, "", 0);
        if (m_SizeNames[i] == m_strSampleSize && base == 0) base = index;
    }
    m_pStyle->SetBaseSize(base);
    m_pStyle->GetSize(base)->SetColor(RGB(0, 0, 0));
}

int CAutoCADDXFReader::Build() {
    if (!HasGeometry()) return 0;
    CreateSizes();
    // A drawing made only of LINE entities is never chained.
    if (m_nMode == 0 && m_bLongPolyline && (!m_OpenLines.empty() || !m_Splines.empty())) {
        ChainContours();
        if (!m_ClosedLines.empty()) m_nMode = 1;
    }
    if (m_nMode == 0) {
        CGPattern* made = nullptr;
        return BuildSinglePiece(&made);
    }
    return BuildPieces();
}

// ---- chaining ---------------------------------------------------------------------------------

bool CAutoCADDXFReader::ExtendChain(CPointList& chain, CChainPool& pool) {
    if (chain.GetCount() < 2) return false;
    pool.ClearMarks();
    const CPointList start = chain;
    bool closed = false, joinedAny = false;
    const std::size_t passes = pool.items.size() + 1;
    std::vector<int> candidates;
    for (std::size_t pass = 0; pass < passes && !closed; ++pass) {
        bool joined = false;
        int cursor = -1;
        // The items in pool order, as a walk over every free item would meet
        // them, but only those with an end near one of the chain's ends.
        while (!closed) {
            candidates.clear();
            pool.Near(chain.GetHead(), cursor, &candidates);
            pool.Near(chain.GetTail(), cursor, &candidates);
            if (candidates.empty()) break;
            const int i = *std::min_element(candidates.begin(), candidates.end());
            cursor = i;
            const CPointList& item = pool.items[static_cast<std::size_t>(i)];
            const CPoint cs = chain.GetHead(), ce = chain.GetTail(), is = pool.first[i], ie = pool.last[i];
            if (!joinedAny && ie == ce) continue;
            int pairing = 0;
            if (Meet(cs, is)) pairing = 1;
            else if (Meet(cs, ie)) pairing = 2;
            else if (Meet(ce, is)) pairing = 3;
            else if (Meet(ce, ie)) pairing = 4;
            if (pairing == 0) continue;
            if (item.GetCount() == 2) {
                // The item's other end and the chain's other end.
                const CPoint itemOther = (pairing == 1 || pairing == 3) ? ie : is;
                const CPoint chainOther = pairing <= 2 ? ce : cs;
                pool.Mark(i, -1);
                const bool alone = pool.CountEndpointUses(chainOther) == 0;
                pool.Mark(i, 0);
                if (Meet(itemOther, chainOther) && alone) {
                    pool.Mark(i, 2);
                    continue;
                }
            }
            switch (pairing) {
            case 1:
                for (POSITION pos = item.GetHeadPosition(); pos;) chain.AddHead(item.GetNext(pos));
                break;
            case 2:
                for (POSITION pos = item.GetTailPosition(); pos;) chain.AddHead(item.GetPrev(pos));
                break;
            case 3:
                for (POSITION pos = item.GetHeadPosition(); pos;) chain.AddTail(item.GetNext(pos));
                break;
            default:
                for (POSITION pos = item.GetTailPosition(); pos;) chain.AddTail(item.GetPrev(pos));
                break;
            }
            if (static_cast<std::size_t>(chain.GetCount()) > kMaxPoints) Refuse(46252);
            pool.Mark(i, 1);
            joined = joinedAny = true;
            if (Meet(chain.GetHead(), chain.GetTail())) closed = true;
        }
        // A pass that joined nothing leaves everything as it was: the next
        // one would do the same.
        if (!joined) break;
    }
    if (closed) {
        for (int i : pool.marked)
            if (pool.mark[static_cast<std::size_t>(i)] != 0) pool.removed[static_cast<std::size_t>(i)] = 1;
        RemoveDuplicatePoints(chain);
        return true;
    }
    chain = start;
    return false;
}

void CAutoCADDXFReader::ChainContours() {
    if (m_OpenLines.empty() && m_Splines.empty()) return;
    CChainPool pool;
    const std::size_t lineCount = m_OpenLines.size();
    for (CPointList& l : m_OpenLines) pool.items.push_back(l);
    for (CPointList& s : m_Splines) pool.items.push_back(s);
    pool.Index();
    std::vector<CPointList> lines, splines;
    for (std::size_t next = 0; next < pool.items.size(); ++next) {
        if (pool.removed[next]) continue;
        pool.removed[next] = 1;
        CPointList chain = pool.items[next];
        if (ExtendChain(chain, pool)) {
            if (chain.GetCount() >= 3) m_ClosedLines.push_back(std::move(chain));
            continue;
        }
        // A chain that is one of the splines stays a spline.
        const bool spline = next >= lineCount;
        (spline ? splines : lines).push_back(std::move(chain));
    }
    m_OpenLines.swap(lines);
    m_Splines.swap(splines);
}

// ---- pieces ------------------------------------------------------------------------------------

CRect CAutoCADDXFReader::UnionExtent() const {
    CRect r(0, 0, 0, 0);
    bool any = false;
    for (const auto* list : {&m_ClosedLines, &m_Splines, &m_OpenLines, &m_Arcs, &m_Circles, &m_Ellipses})
        for (const CPointList& p : *list) {
            if (p.IsEmpty()) continue;
            const CRect e = PointListExtent(p);
            if (!any) r = e;
            else {
                r.left = std::min(r.left, e.left);
                r.top = std::min(r.top, e.top);
                r.right = std::max(r.right, e.right);
                r.bottom = std::max(r.bottom, e.bottom);
            }
            any = true;
        }
    return r;
}

CGPattern* CAutoCADDXFReader::NewPiece(const std::string& name) {
    auto* piece = new CGPattern(m_pStyle.get());
    piece->m_strName = name;
    m_pStyle->AddPattern(piece);
    return piece;
}

int CAutoCADDXFReader::BuildSinglePiece(CGPattern** made) {
    *made = nullptr;
    const CRect r = UnionExtent();
    const int minimum = 10 * m_nUnitsPerMM;
    if (r.right - r.left < minimum || r.bottom - r.top < minimum) return 0;
    CGPattern* piece = NewPiece("1");
    CPointList box;
    box.AddTail(CPoint(r.left, r.top));
    box.AddTail(CPoint(r.right, r.top));
    box.AddTail(CPoint(r.right, r.bottom));
    box.AddTail(CPoint(r.left, r.bottom));
    RemoveDuplicatePoints(box);
    if (!BuildBorder(piece, box)) {
        m_pStyle->DeletePattern(piece);
        return 0;
    }
    for (const CPointList& p : m_Arcs) BuildArcCurve(piece, p);
    for (const CPointList& p : m_Circles) BuildCircleCurve(piece, p);
    for (const CPointList& p : m_Ellipses) BuildEllipseCurve(piece, p);
    for (const CPointList& p : m_ClosedLines) BuildPolylineCurve(piece, p, true);
    for (const CPointList& p : m_Splines) BuildSplineCurve(piece, p);
    for (const CPointList& p : m_OpenLines) BuildPolylineCurve(piece, p, false);
    if (m_bReadTexts)
        for (const CDXFTextRecord& t : m_Texts)
            if (t.pos.x >= r.left && t.pos.x < r.right && t.pos.y >= r.top && t.pos.y < r.bottom) BuildText(piece, t);
    piece->CreateGrainline(0.0, 0.618);
    *made = piece;
    return 1;
}

// An outline asked about many elements: closed once, its segments in a box
// tree for the crossing test and its point-test rings made once, so an
// element costs its own points and the outline edges near them, not a walk
// (and a copy) of the whole outline for each element and each point.
class CVoteOutline {
public:
    explicit CVoteOutline(const CPointList& outline)
        : m_count(outline.GetCount()),
          m_box(PointListExtent(outline)),
          m_closed(Closed(outline)),
          m_tree(m_closed.data(), static_cast<int>(m_closed.size()), 0),
          m_closedTest(ClosedList(m_closed)),
          m_openTest(outline) {}

    bool IsEmpty() const { return m_count == 0; }
    long long Count() const { return m_count; }
    const CRect& Box() const { return m_box; }
    bool Crosses(const CPointList& p) const {
        CPointList hits;
        return IntersectPolylines(PointListToVector(p), m_closed, m_tree, hits) > 0 || !hits.IsEmpty();
    }
    // The point test against the closed outline (the votes) and against the
    // outline as given (centres and texts); each counts the edges it looked at.
    bool HoldsVote(CPoint q) const { return Holds(m_closedTest, q); }
    bool Holds(CPoint q) const { return Holds(m_openTest, q); }

private:
    static std::vector<CPoint> Closed(const CPointList& outline) {
        std::vector<CPoint> v = PointListToVector(outline);
        if (!v.empty() && !(v.back() == v.front())) v.push_back(v.front());
        return v;
    }
    static CPointList ClosedList(const std::vector<CPoint>& v) {
        CPointList l;
        for (const CPoint& q : v) l.AddTail(q);
        return l;
    }
    static bool Holds(const CPolygonTester& t, CPoint q) {
        int visited = 0;
        const bool in = t.Test(q, &visited) >= 0;
        CGElementList::CountSearchSteps(visited + 1);
        return in;
    }

    long long m_count;
    CRect m_box;
    std::vector<CPoint> m_closed;
    CSegmentBoxTree m_tree;
    CPolygonTester m_closedTest, m_openTest;
};

bool CAutoCADDXFReader::IsInsideByVotes(const CPointList& p, const CVoteOutline& outline) {
    if (p.IsEmpty() || outline.IsEmpty()) return false;
    // Boxes apart: outside without walking a point.
    if (!BoxesMeet(PointListExtent(p), outline.Box())) return false;
    const bool crossing = outline.Crosses(p);
    int n = 10;
    if (crossing) {
        n = static_cast<int>(p.GetCount());
        if (n > 4) n /= 2;
    }
    int inside = 0, outside = 0;
    bool walkedAll = true;
    for (POSITION pos = p.GetHeadPosition(); pos;) {
        if (inside >= n && outside >= n) {
            walkedAll = false;
            break;
        }
        const CPoint q = p.GetNext(pos);
        if (outline.HoldsVote(q)) ++inside;
        else ++outside;
    }
    if (inside == n) return true;
    if (outside == n) return false;
    if (walkedAll) return crossing ? inside >= outside : inside > outside;
    return false;
}

bool CAutoCADDXFReader::IsInsideByCentre(const CPointList& p, const CVoteOutline& outline) {
    if (p.GetCount() <= 2 || outline.Count() <= 2) return false;
    const CRect e = PointListExtent(p), o = outline.Box();
    if (e.IsRectEmpty() || o.IsRectEmpty() || !BoxesMeet(e, o)) return false;
    const CPoint c((e.left + e.right) / 2, (e.top + e.bottom) / 2);
    return outline.Holds(c);
}

CGPattern* CAutoCADDXFReader::BuildPiece(const std::string& name, CPointList outline,
                                         std::span<const CPointList* const> group, std::vector<CPointList>& small,
                                         CPickers& pickers) {
    if (outline.GetCount() < 3) return nullptr;
    RemoveDuplicatePoints(outline);
    if (outline.GetCount() < 3) return nullptr;
    CGPattern* piece = NewPiece(name);
    BuildBorder(piece, outline);
    for (const CPointList* c : group) BuildPolylineCurve(piece, *c, true);
    // An element whose box does not meet the outline's is outside without a
    // vote (IsInsideByVotes's own first test), so only those that meet it are offered.
    const CRect box = PointListExtent(outline);
    const CVoteOutline ring(outline);
    auto takeInside = [&](CElementPicker& picker, std::vector<CPointList>& list, auto build) {
        picker.Offer(box, [&](std::size_t i) {
            if (!IsInsideByVotes(list[i], ring)) return false;
            build(list[i]);
            return true;
        });
    };
    takeInside(pickers.arcs, m_Arcs, [&](const CPointList& p) { BuildArcCurve(piece, p); });
    takeInside(pickers.circles, m_Circles, [&](const CPointList& p) { BuildCircleCurve(piece, p); });
    takeInside(pickers.ellipses, m_Ellipses, [&](const CPointList& p) { BuildEllipseCurve(piece, p); });
    takeInside(pickers.splines, m_Splines, [&](const CPointList& p) { BuildSplineCurve(piece, p); });
    takeInside(pickers.openLines, m_OpenLines, [&](const CPointList& p) { BuildPolylineCurve(piece, p, false); });
    takeInside(pickers.small, small, [&](const CPointList& p) { BuildPolylineCurve(piece, p, true); });
    if (m_bReadTexts) {
        // A text is offered when it stands in the outline's box, edges included.
        pickers.texts.Offer(box, [&](std::size_t i) {
            const CDXFTextRecord& t = m_Texts[i];
            if (!ring.Holds(t.pos)) return false;
            BuildText(piece, t);
            return true;
        });
    }
    piece->CreateGrainline(0.0, 0.618);
    return piece;
}

int CAutoCADDXFReader::BuildPieces() {
    const double limit = static_cast<double>(m_nUnitsPerMM) * m_nUnitsPerMM * 400.0;
    // The big contours stay where the scan filed them: each is an outline or
    // inside one, and an outline is moved into its piece, never copied (a
    // sheet of 100,000 pieces made three copies of each).
    std::vector<CPointList*> big;
    std::vector<CPointList> small;
    std::vector<double> area;
    for (CPointList& c : m_ClosedLines) {
        const double a = std::fabs(PolygonSignedArea(c));
        if (a > limit) {
            big.push_back(&c);
            area.push_back(a);
        } else {
            small.push_back(c);
        }
    }
    // Outlines (their indices in big) by decreasing area (the first of equal
    // ones first), each with the big contours inside it: outline k's group
    // is members[groupEnd[k - 1]] up to members[groupEnd[k]].
    std::vector<std::size_t> outlines, groupEnd;
    std::vector<const CPointList*> members;
    std::vector<int> taken(big.size(), 0);
    std::vector<std::size_t> order(big.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return area[a] > area[b]; });
    // A contour lies inside an outline only where their boxes meet: each
    // outline tests the contours of the grid cells its box covers, in their
    // order, never every pair (a sheet of 100,000 pieces).
    std::vector<CRect> bigBoxes;
    bigBoxes.reserve(big.size());
    for (const CPointList* c : big) bigBoxes.push_back(PointListExtent(*c));
    const CContourGrid grid(std::move(bigBoxes));
    std::vector<std::size_t> candidates;
    for (std::size_t k : order) {
        if (taken[k]) continue;
        taken[k] = 1;
        outlines.push_back(k);
        grid.Meeting(k, &candidates);
        std::unique_ptr<CVoteOutline> ring;
        for (std::size_t c : candidates) {
            if (taken[c]) continue;
            if (!ring) ring = std::make_unique<CVoteOutline>(*big[k]);
            if (IsInsideByVotes(*big[c], *ring) || IsInsideByCentre(*big[c], *ring)) {
                taken[c] = 1;
                members.push_back(big[c]);
            }
        }
        groupEnd.push_back(members.size());
    }
    if (outlines.empty()) {
        CGPattern* made = nullptr;
        BuildSinglePiece(&made);
        return 1;
    }
    std::vector<CRect> textBoxes;
    textBoxes.reserve(m_Texts.size());
    for (const CDXFTextRecord& t : m_Texts) textBoxes.emplace_back(t.pos.x, t.pos.y, t.pos.x, t.pos.y);
    CPickers pickers{PickerOf(m_Arcs),      PickerOf(m_Circles),   PickerOf(m_Ellipses),
                     PickerOf(m_Splines),   PickerOf(m_OpenLines), PickerOf(small),
                     CElementPicker(std::move(textBoxes))};
    const std::span<const CPointList* const> all(members);
    for (std::size_t k = 0; k < outlines.size(); ++k) {
        const std::size_t begin = k == 0 ? 0 : groupEnd[k - 1];
        BuildPiece(std::to_string(k + 1), std::move(*big[outlines[k]]), all.subspan(begin, groupEnd[k] - begin),
                   small, pickers);
    }
    pickers.arcs.DropTaken(m_Arcs);
    pickers.circles.DropTaken(m_Circles);
    pickers.ellipses.DropTaken(m_Ellipses);
    pickers.splines.DropTaken(m_Splines);
    pickers.openLines.DropTaken(m_OpenLines);
    pickers.small.DropTaken(small);
    pickers.texts.DropTaken(m_Texts);
    m_ClosedLines.clear();
    HasGeometry();
    if (!m_OpenLines.empty() || !m_Arcs.empty() || !m_Circles.empty() || !m_Ellipses.empty() || !m_Splines.empty()) {
        m_ClosedLines = small;
        CGPattern* rest = nullptr;
        if (BuildSinglePiece(&rest) && rest) rest->m_strName = std::to_string(outlines.size() + 1);
    }
    return 1;
}

// ---- element makers ------------------------------------------------------------------------------

CGBorder* CAutoCADDXFReader::BuildBorder(CGPattern* piece, const CPointList& outline) {
    if (outline.GetCount() < 3) return nullptr;
    const bool few = outline.GetCount() <= 4;
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    CCtrlPointList list;
    auto addNode = [&](CPoint p) {
        auto* node = new CGPCtrlPoint(border);
        auto* point = new CGDPPoint(piece, kAcadPointColour, 1);
        point->SetPos(-1, p.x, p.y);
        piece->AddCtrlPoint(point);
        node->m_pPoint = point;
        node->m_nType = m_ArcMiddles.count({p.x, p.y}) != 0 ? CPT_ARC : few ? CPT_CORNER : CPT_STRAIGHT;
        node->m_bGrading = few ? 1 : 0;
        list.AddTail(node);
    };
    // The border runs counter-clockwise from the outline's first point: a
    // clockwise outline is walked from its last point back to its second
    // (ReverseClosedPointList's order) instead of being copied reversed.
    addNode(outline.GetHead());
    if (IsClockwise(outline)) {
        for (POSITION pos = outline.GetTailPosition(); pos != outline.GetHeadPosition();) addNode(outline.GetPrev(pos));
    } else {
        for (POSITION pos = CPointList::NextPosition(outline.GetHeadPosition()); pos;) addNode(outline.GetNext(pos));
    }
    border->SetCtrlPoints(list, 1);
    return border;
}

void CAutoCADDXFReader::BuildCurve(CGPattern* piece, const CPointList& points, const std::vector<int>& types,
                                   const std::vector<int>& graded, bool closed) {
    auto* line = new CGDPLine(piece, kAcadPointColour, 1);
    piece->AddCtrlPoint(line);
    CGDCtrlPointList nodes;
    std::size_t k = 0;
    for (POSITION pos = points.GetHeadPosition(); pos; ++k) {
        const CPoint p = points.GetNext(pos);
        auto* point = new CGDPPoint(piece, kAcadPointColour, 1);
        point->SetPos(-1, p.x, p.y);
        piece->AddCtrlPoint(point);
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = point;
        node->m_nType = types[k];
        node->m_nGrading = graded[k];
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    line->SetClosed(closed ? 1 : 0);
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
    curve->SetModified(-1);
}

void CAutoCADDXFReader::BuildArcCurve(CGPattern* piece, CPointList points) {
    RemoveDuplicatePoints(points);
    if (points.GetCount() != 3) return;
    BuildCurve(piece, points, {NODE_CORNER, NODE_ARC, NODE_CORNER}, {1, 1, 1}, false);
}

void CAutoCADDXFReader::BuildCircleCurve(CGPattern* piece, CPointList points) {
    RemoveDuplicatePoints(points);
    if (points.GetCount() != 3) return;
    BuildCurve(piece, points, {NODE_ARC, NODE_ARC, NODE_ARC}, {1, 1, 1}, true);
}

void CAutoCADDXFReader::BuildEllipseCurve(CGPattern* piece, const CPointList& points) {
    const std::size_t n = static_cast<std::size_t>(points.GetCount());
    if (n < 2) return;
    std::vector<int> types(n, NODE_CURVE), graded(n, 0);
    const bool full = n == static_cast<std::size_t>(kEllipseSamples);
    if (full) {
        for (std::size_t i = 0; i < n; i += 7) graded[i] = 1;
    } else {
        types.front() = types.back() = NODE_CORNER;
        graded.front() = graded.back() = 1;
    }
    BuildCurve(piece, points, types, graded, full);
}

void CAutoCADDXFReader::BuildSplineCurve(CGPattern* piece, const CPointList& points) {
    const std::size_t n = static_cast<std::size_t>(points.GetCount());
    if (n < 2) return;
    std::vector<int> types(n, NODE_CURVE), graded(n, 0);
    types.front() = types.back() = NODE_CORNER;
    graded.front() = graded.back() = 1;
    BuildCurve(piece, points, types, graded, false);
}

void CAutoCADDXFReader::BuildPolylineCurve(CGPattern* piece, CPointList points, bool closed) {
    if (!closed && points.GetCount() > 2 && points.GetHead() == points.GetTail()) closed = true;
    RemoveDuplicatePoints(points);
    const std::size_t n = static_cast<std::size_t>(points.GetCount());
    if (n < 2) return;
    std::vector<int> types(n, NODE_CORNER), graded(n, closed && n < 5 ? 1 : 0);
    std::size_t k = 0;
    for (POSITION pos = points.GetHeadPosition(); pos; ++k) {
        const CPoint p = points.GetNext(pos);
        if (m_ArcMiddles.count({p.x, p.y}) != 0) types[k] = NODE_ARC;
    }
    if (!closed) graded.front() = graded.back() = 1;
    BuildCurve(piece, points, types, graded, closed);
}

void CAutoCADDXFReader::BuildText(CGPattern* piece, const CDXFTextRecord& text) {
    if (text.text.empty()) return;
    LOGFONT font = g_TextToolFont;
    font.lfHeight = SettingToUnits(g_TextToolFont.lfHeight, m_nUnitsPerMM);
    auto* anchor = new CGDPPoint(piece, kAcadPointColour, 1);
    anchor->SetPos(-1, text.pos.x, text.pos.y);
    piece->AddCtrlPoint(anchor);
    CGPatternText* made = CGPatternText::CGPatternTextFromParams(piece, anchor, font, text.text);
    piece->AddPrimitive(made);
    piece->AddToSize(-1, made);
}
