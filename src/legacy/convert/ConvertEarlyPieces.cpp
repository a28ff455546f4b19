// An early piece of the oldest files as a pattern of the style: texts,
// shrinkage, marker attributes, fabrics, the outline and seam lines from the
// curves' kind-point tables, then every other curve by its kind's row.
// Positions take the old offset before they are scaled by the style's units
// over the early block's.
#include "legacy/convert/ConvertEarlyItems.h"
#include "legacy/convert/StyleConverter.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurve.h"
#include "legacy/early/EarlyPiece.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cstdint>

namespace {

// Kinds 0, 11, 12 and 21 are compared with a curve's GetKind(), while 104 and 128 are node codes
// from the low byte of a kind word, so the two groups must not be mixed.
constexpr int kEarlyOutline = 0;
constexpr int kEarlyText = 11;
constexpr int kEarlySeamLine = 12;
constexpr int kEarlySeamLineOpen = 21;
constexpr int kEarlyBaseOnly = 104;
constexpr int kEarlyPackedSeam = 128;

// A graded code opens a run with one node per early size, and the whole run is one table entry.
bool IsGraded(int code) { return (code >= 0 && code <= 6) || code == 100 || code == 101; }
// A shared code is a single node that serves every size. A code in neither range makes no entry.
bool IsShared(int code) { return (code >= 102 && code <= 105) || code == kEarlyPackedSeam; }

// The packed seam allowance's corner codes: corner type and what the
// extension is (0 none, 1 E, 2 the larger width, 3 the start width, 4 the end
// width); codes from 22 set nothing.
struct CEarlyCorner {
    int corner;
    int extension;
};
// The index is the low half of the packed y word. Code 12 gives corner 12 with the larger width,
// and code 16 gives the same corner with the start width.
constexpr CEarlyCorner kEarlyCorners[22] = {
    {5, 0},  {1, 0},  {3, 0},  {4, 0},  {1, 0},  {2, 0},  {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0},
    {10, 0}, {12, 2}, {6, 1},  {7, 1},  {11, 0}, {12, 3}, {12, 4}, {12, 1}, {13, 1}, {8, 1}, {9, 1},
};

// The section bits of an outline point: 01 in bits 8-9 is 3, 10 is 12.
int SectionBits(int kindWord) {
    switch ((kindWord >> 8) & 3) {
    case 1: return 3;
    case 2: return 12;
    // Both 00 and 11 end here. The -1 lets the caller leave a reused control point's section as it
    // was, while a new one gets 0.
    default: return -1;
    }
}

}  // namespace

std::vector<CPoint> CStyleConverter::PlaceEarly(const CKindPointArray& entry, double scale) {
    std::vector<CPoint> placed;
    PlaceEarly(entry, scale, placed);
    return placed;
}

// Gives one position per style size. An entry is read size by size only when its length equals the
// style's size count; otherwise its element 0 serves all sizes, so 3 early sizes in a style of 5
// put all five at the first one's place. An empty entry leaves default points.
void CStyleConverter::PlaceEarly(const CKindPointArray& entry, double scale, std::vector<CPoint>& placed) {
    const int n = m_pStyle->GetSizeCount();
    const bool perSize = static_cast<int>(entry.size()) == n;
    placed.assign(static_cast<std::size_t>(n), CPoint());
    for (int i = 0; i < n && !entry.empty(); ++i) {
        const CKindPoint& k = entry[perSize ? static_cast<std::size_t>(i) : 0];
        placed[static_cast<std::size_t>(i)] = PlaceOld(CPoint(k.x, k.y), scale);
    }
}

// Fills one entry per point of the curve, each as long as the early size count and indexed by
// size. A null or text curve returns 0 before the table is cleared, so the caller's old contents
// stay.
int CStyleConverter::BuildEarlyKindPoints(const COldEarlyCurve* curve, CKindPointTable& table) const {
    if (!curve || curve->GetKind() == kEarlyText) return 0;
    table.clear();
    const int n = EarlySizeCount();
    const int base = m_pStyle->GetBaseSizeIndex();
    // The group's first node holds the base size, the others follow in
    // index order without it.
    const int b = base >= 0 && base < n ? base : 0;
    // With b = 2 and four sizes, the nodes of a run go to sizes 2, 0, 1, 3. With b = 0 the order
    // is unchanged.
    auto sizeOf = [b](int j) { return j == 0 ? b : (j <= b ? j - 1 : j); };
    const int count = curve->GetNodeCount();
    // A node makes one entry at most.
    table.reserve(static_cast<std::size_t>(std::max(count, 0)));
    COldCurveNode* node = curve->GetHead();
    int walked = 0;
    // The node count ends the walk as well as a null link, since the nodes may be linked in a
    // ring.
    while (node && walked < count) {
        const int code = EarlyNodeCode(node->kindWord);
        if (IsGraded(code) && n > 0) {
            CKindPointArray entry(static_cast<std::size_t>(n));
            // Taken before the walk moves on: all sizes of the entry carry the first node's word,
            // and the words of the later nodes in the run are not read.
            const int kindWord = node->kindWord;
            int j = 0;
            for (; j < n && node && walked < count; ++j) {
                entry[static_cast<std::size_t>(sizeOf(j))] = CKindPoint{node->x, node->y, kindWord};
                node = node->next;
                ++walked;
            }
            // A group the ring ends inside still gives its point: the sizes
            // it lacks (those of the nodes it did not reach) keep the base
            // size's place.
            for (; j < n; ++j) entry[static_cast<std::size_t>(sizeOf(j))] = entry[static_cast<std::size_t>(b)];
            table.push_back(std::move(entry));
            // The inner loop has already moved to the node after the run, so the single step at
            // the bottom must be skipped or a node would be lost.
            continue;
        }
        if (IsShared(code) && n > 0) table.emplace_back(static_cast<std::size_t>(n), CKindPoint{node->x, node->y, node->kindWord});
        node = node->next;
        ++walked;
    }
    return static_cast<int>(table.size());
}

// Entries that fall on the same positions share one design point. The border code depends on this,
// because it compares the returned pointers to merge neighbours and to close the outline. A new
// point goes only into the list here; ConvertEarlyPiece hands the list to the piece at the end.
CGDPPoint* CStyleConverter::FindOrAddEarlyPoint(CGPattern* piece, const CKindPointArray& entry, double scale,
                                                CGDPPointVector& points) {
    const int n = m_pStyle->GetSizeCount();
    const int base = m_pStyle->GetBaseSizeIndex();
    const int b = base >= 0 && base < static_cast<int>(entry.size()) ? base : 0;
    // A member buffer reused between calls to spare an allocation per point. The next call
    // overwrites it, so no reference to it may be kept.
    std::vector<CPoint>& placed = m_earlyPlaced;
    PlaceEarly(entry, scale, placed);
    if (!entry.empty() && EarlyNodeCode(entry[static_cast<std::size_t>(b)].kind) == kEarlyBaseOnly && base >= 0 && base < n) {
        // Compared in the base size alone.
        const int first = points.FirstAtBase(placed[static_cast<std::size_t>(base)]);
        // The first listed point at this base position is taken even when its other sizes lie
        // elsewhere.
        if (first >= 0) return points[first];
    } else if (base >= 0 && base < n) {
        // Points sharing the base position are only candidates, and each is accepted only if all n
        // sizes match exactly. With a base index outside the style's sizes no search is made and a
        // new point results.
        for (int at = points.FirstAtBase(placed[static_cast<std::size_t>(base)]); at >= 0; at = points.NextAtBase(at)) {
            CGDPPoint* listed = points[at];
            bool same = listed->GetPosCount() >= n;
            for (int i = 0; same && i < n; ++i) same = listed->GetPos(i) == placed[static_cast<std::size_t>(i)];
            if (same) return listed;
        }
    }
    auto* made = new CGDPPoint(piece, 0, 0);
    for (int i = 0; i < n; ++i) made->SetPos(i, placed[static_cast<std::size_t>(i)].x, placed[static_cast<std::size_t>(i)].y);
    points.push_back(made);
    return made;
}

// Unlike FindOrAddEarlyPoint this makes a point without looking for an equal one, and gives it to
// the piece at once without entering it in the shared list.
CGDPPoint* CStyleConverter::MakeEarlyPoint(CGPattern* piece, const CKindPointArray& entry, double scale) {
    const std::vector<CPoint> placed = PlaceEarly(entry, scale);
    auto* made = new CGDPPoint(piece, 0, 0);
    for (std::size_t i = 0; i < placed.size(); ++i) made->SetPos(static_cast<int>(i), placed[i].x, placed[i].y);
    piece->AddCtrlPointHead(made);
    return made;
}

// Turns the table into control points in one round trip. Codes below 64 are points, a packed seam
// entry belongs to the control point before it, and other codes are passed over. The curve is
// added to the piece even when it has no points.
CGPCurve* CStyleConverter::ConvertEarlyBorder(CGPattern* piece, const COldEarlyCurve* curve, double scale,
                                              CGDPPointVector& points) {
    CKindPointTable table;
    const int n = BuildEarlyKindPoints(curve, table);
    const int seam = curve->GetKind() == kEarlySeamLine || curve->GetKind() == kEarlySeamLineOpen;
    CGPCurve* made = seam ? static_cast<CGPCurve*>(new CGSeamLine(piece)) : new CGBorder(piece);
    const int base = m_pStyle->GetBaseSizeIndex();
    auto baseOf = [base](const CKindPointArray& e) -> const CKindPoint& {
        return e[base >= 0 && base < static_cast<int>(e.size()) ? static_cast<std::size_t>(base) : 0];
    };
    std::vector<CGPCtrlPoint*> list;
    list.reserve(static_cast<std::size_t>(n));
    int start = -1;
    // Starting at a point entry gives a seam entry at the head of the table its owner: for seam,
    // P0, P1 the walk is P0, P1, seam, so the allowance goes to P1.
    for (int k = 0; k < n && start < 0; ++k)
        if (EarlyNodeCode(baseOf(table[static_cast<std::size_t>(k)]).kind) < 64) start = k;
    CGPCtrlPoint* last = nullptr;
    for (int step = 0; start >= 0 && step < n; ++step) {
        const CKindPointArray& entry = table[static_cast<std::size_t>((start + step) % n)];
        const CKindPoint& e = baseOf(entry);
        const int k = EarlyNodeCode(e.kind);
        if (k < 64) {
            CGDPPoint* p = FindOrAddEarlyPoint(piece, entry, scale, points);
            CGPCtrlPoint* reused = nullptr;
            // Neighbouring entries on one design point become one control point instead of a
            // segment of no length.
            if (!list.empty() && list.back()->m_pPoint == p) reused = list.back();
            // The outline closes on its first point.
            else if (step == n - 1 && !list.empty() && list.front()->m_pPoint == p) reused = list.front();
            const int graded = k == 0 || k == 3;
            const int section = SectionBits(e.kind);
            if (reused) {
                // Merging only adds: grading is switched on but never off, and a corner overrides
                // a curve point. Code 1 followed by code 0 at the same place ends as a graded
                // straight point.
                if (graded) reused->m_bGrading = 1;
                if (section >= 0) reused->m_nFlagB = section;
                if (k == 0) reused->m_nType = CPT_STRAIGHT;
                last = reused;
            } else {
                auto* c = new CGPCtrlPoint(made);
                c->m_pPoint = p;
                c->m_bGrading = graded;
                c->m_nFlagB = std::max(section, 0);
                c->m_nType = k == 1 || k == 3 ? CPT_FREE_CURVE : CPT_STRAIGHT;
                list.push_back(c);
                last = c;
            }
        } else if (k == kEarlyPackedSeam && last) {
            // Each word packs two 16-bit halves; the widths are signed, the extension is not.
            // Before scaling, x = 0x000A0014 is start width 10 and end width 20. y = 0x0005000C is
            // extension 5 with code 12, whose table row ignores that 5 and takes the larger width,
            // 20.
            const auto x = static_cast<std::uint32_t>(e.x);
            const auto y = static_cast<std::uint32_t>(e.y);
            const int startWidth = Scaled(scale * static_cast<std::int16_t>(x >> 16));
            const int endWidth = Scaled(scale * static_cast<std::int16_t>(x & 0xFFFF));
            const int extensionE = Scaled(scale * static_cast<double>(y >> 16));
            const unsigned code = y & 0xFFFF;
            // These zeros stay for a code beyond the table, but the allowance is still made with
            // its two widths.
            int corner = 0, extension = 0;
            if (code < std::size(kEarlyCorners)) {
                corner = kEarlyCorners[code].corner;
                switch (kEarlyCorners[code].extension) {
                case 1: extension = extensionE; break;
                case 2: extension = std::max(startWidth, endWidth); break;
                case 3: extension = startWidth; break;
                case 4: extension = endWidth; break;
                default: break;
                }
            }
            // A merged point may already carry an allowance, and the later entry replaces it.
            // Deleting null does nothing.
            delete last->m_pSeam;
            last->m_pSeam = new CGSeamAllowance(last, startWidth, endWidth, corner, extension, nullptr);
        }
    }
    // A curve with curve points starts at the corner before its first one.
    const auto curvePoint = [](const CGPCtrlPoint* c) { return c->m_nType == CPT_FREE_CURVE || c->m_nType == CPT_CURVE; };
    const auto firstCurve = std::find_if(list.begin(), list.end(), curvePoint);
    const bool hasCorner = std::any_of(list.begin(), list.end(), [](const CGPCtrlPoint* c) { return c->m_nType == CPT_STRAIGHT; });
    if (firstCurve != list.end() && hasCorner) {
        // Steps back from the first curve point, wrapping at the front: curve, curve, corner
        // becomes corner, curve, curve. The loop ends only because hasCorner has been checked.
        std::size_t at = static_cast<std::size_t>(firstCurve - list.begin());
        while (list[at]->m_nType != CPT_STRAIGHT) at = at == 0 ? list.size() - 1 : at - 1;
        std::rotate(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(at), list.end());
    }
    CCtrlPointList ctrl;
    for (CGPCtrlPoint* c : list) ctrl.AddTail(c);
    made->SetCtrlPoints(ctrl, 1);
    piece->AddPrimitive(made);
    piece->AddToSize(-1, made);
    return made;
}

// The order matters: the outline comes first because seam lines are tied to it, and the other
// items come last because they may stand on either.
CGPattern* CStyleConverter::ConvertEarlyPiece(COldEarlyPiece* source) {
    const int units = EarlyUnits();
    const double scale = ConversionScale(units);
    auto* piece = new CGPattern(m_pStyle);
    piece->m_strName = source->text1;
    piece->m_strDescription = source->text2;
    piece->m_strCode = source->text3;
    // The stored values are hundredths, so 250 becomes 2.5.
    piece->m_dShrinkageX = source->shrinkage1 / 100.0;
    piece->m_dShrinkageY = source->shrinkage2 / 100.0;
    // The first to fifth attributes with the arrow style, in stored order.
    piece->m_nFoldFlags = source->firstAttribute;
    piece->m_nGrainDirection = source->grainArrowStyle;
    piece->m_bAllowFlip = source->secondAttribute;
    piece->m_nPositioning = source->thirdAttribute;
    piece->m_dMaxTilt = source->fourthAttribute;
    piece->m_nCutLoss = source->fifthAttribute;
    AddFabricsFromTexts(piece, source->materialText, source->countText);
    m_pStyle->AddPattern(piece);

    const int n = m_pStyle->GetSizeCount();
    // One list serves the whole piece, so outline, seam lines and items that meet at a position
    // share the design point. It is built with the base size index because lookups go by base
    // position.
    CGDPPointVector points(std::clamp(m_pStyle->GetBaseSizeIndex(), 0, std::max(n - 1, 0)));
    // The chain's walks end after its count, so a chain the reader got wrong
    // cannot hang the open.
    auto forEachCurve = [source](auto&& visit) {
        const COldEarlyCurve* curve = source->GetFirstCurve();
        for (int k = 0; k < source->GetCurveCount() && curve; ++k) {
            visit(curve);
            curve = curve->next;
            if (curve == source->GetFirstCurve()) break;
        }
    };
    CGBorder* border = nullptr;
    const COldEarlyCurve* outline = nullptr;
    forEachCurve([&](const COldEarlyCurve* curve) {
        // The visitor cannot stop the walk, so this test is what keeps the first outline when
        // there are several.
        if (!outline && curve->GetKind() == kEarlyOutline) outline = curve;
    });
    if (outline) border = static_cast<CGBorder*>(ConvertEarlyBorder(piece, outline, scale, points));
    CGSeamLine* seamLine = nullptr;
    const COldEarlyCurve* seamCurve = nullptr;
    forEachCurve([&](const COldEarlyCurve* curve) {
        const int kind = curve->GetKind();
        if (kind != kEarlySeamLine && kind != kEarlySeamLineOpen) return;
        // Each seam line is made and tied to the border, but these two variables keep the last
        // one, and that is the one later items stand on. They must change together, since items
        // measure on the early curve and are placed on the converted one.
        seamLine = static_cast<CGSeamLine*>(ConvertEarlyBorder(piece, curve, scale, points));
        seamCurve = curve;
        if (border) {
            seamLine->SetBorder(border, kind == kEarlySeamLine ? 1 : 0);
            border->SetSeamLinePartner(seamLine);
        }
    });
    forEachCurve([&](const COldEarlyCurve* curve) {
        const CEarlyItemRow* row = FindEarlyItemRow(curve->GetKind());
        if (!row || !row->convert) return;
        // Items that stand on an outline or a seam line the piece lacks are skipped.
        if ((row->on == 1 && !border) || (row->on == 2 && !seamLine)) return;
        // A row that stands on nothing gets a null curve here, though the early curve passed
        // beside it may still be the seam line's.
        CGPCurve* on = row->on == 1 ? static_cast<CGPCurve*>(border) : row->on == 2 ? seamLine : nullptr;
        row->convert(*this, piece, curve, scale, points, on, row->on == 1 ? outline : seamCurve, source);
    });
    // Done after the items, because V-darts and pleats can insert control points into these curves
    // and change their types.
    if (border) border->SetModified(-1);
    if (seamLine) seamLine->SetModified(-1);
    // Adding at the head in reverse keeps creation order: for A, B, C the calls go C, B, A and the
    // piece lists A, B, C, ahead of the points the items added directly.
    for (auto it = points.rbegin(); it != points.rend(); ++it) piece->AddCtrlPointHead(*it);
    return piece;
}
