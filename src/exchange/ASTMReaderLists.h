// What the AAMA/ASTM reader collects while it reads one block, with the
// indexes that keep its look-ups by position linear in what the block holds.
#pragma once

#include "exchange/ASTMReader.h"
#include "exchange/ASTMText.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Lists.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Warnings of an import that went on without part of its input.
constexpr unsigned IDS_ASTM_FLAT_OUTLINE = 58200;   // %1 piece: its outline has no area
constexpr unsigned IDS_ASTM_RULES_MISSING = 58201;  // %1 rule file not found or unreadable
constexpr unsigned IDS_ASTM_RULES_EMPTY = 58202;    // %1 rule file empty
constexpr unsigned IDS_ASTM_RULES_NONE = 58203;     // %1 rule file without a whole rule
constexpr unsigned IDS_ASTM_RULES_CUT = 58204;      // %1 rule file, %2 last whole rule, %3 points ungraded
// A rule file's header not taken (%1 rule file, %2 its line): %3 a sample
// size not in its list; %3 a sample size none of the DXF's pieces is in, %4
// their sizes; %3 a second sample size, %4 the first; %3 the size count, %4
// the names its list gives; %3 a size its list names twice.
constexpr unsigned IDS_ASTM_RULES_BAD_SAMPLE = 58207;
constexpr unsigned IDS_ASTM_RULES_SAMPLE_NOT_DXF = 58233;
constexpr unsigned IDS_ASTM_RULES_TWO_SAMPLES = 58234;
constexpr unsigned IDS_ASTM_RULES_COUNT_NOT_LIST = 58235;
constexpr unsigned IDS_ASTM_RULES_SIZE_TWICE = 58236;

namespace astm {
inline std::uint64_t PointKey(CPoint p) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) | static_cast<std::uint32_t>(p.y);
}

// Whether every point of a lies closer than limit to the polyline b. Each
// point starts its search at the segment where the one before found its
// match, so lines that run together cost about their length, and the first
// point too far away ends the test.
bool LiesWithin(const std::vector<CPoint>& a, const std::vector<CPoint>& b, double limit);
// Both ways: neither line strays limit or more from the other.
inline bool RunTogether(const std::vector<CPoint>& a, const std::vector<CPoint>& b, double limit) {
    return LiesWithin(a, b, limit) && LiesWithin(b, a, limit);
}

inline std::vector<CGPCtrlPoint*> CtrlPointsOf(const CGPCurve* curve) {
    CCtrlPointList list;
    curve->CopyCtrlPoints(&list);
    return ListToVector(list);
}

inline std::vector<CGDCtrlPoint*> NodesOf(const CGPPrimitive* assistant) {
    CGDCtrlPointList list;
    const auto* curve = static_cast<const CGAssistantCurve*>(assistant);
    if (curve->GetLine()) curve->GetLine()->GetNodes(&list);
    return ListToVector(list);
}

inline std::vector<CGPPrimitive*> SizeElements(const CGPattern* piece, int size) {
    std::vector<CGPPrimitive*> out;
    for (POSITION pos = piece->GetFirstInSize(size); pos;) out.push_back(piece->GetNextInSize(size, pos));
    return out;
}

// The primitives of the list of one kind, in order.
inline std::vector<CGPPrimitive*> OfKind(const std::vector<CGPPrimitive*>& list, int kind) {
    std::vector<CGPPrimitive*> out;
    for (CGPPrimitive* p : list)
        if (p->GetKind() == kind) out.push_back(p);
    return out;
}

// The inner lines of the list with two nodes (pass 0) or more (pass 1), in
// order: the size merge pairs the two kinds apart.
inline std::vector<CGPPrimitive*> InnerLinesOfPass(const std::vector<CGPPrimitive*>& list, int pass) {
    std::vector<CGPPrimitive*> out;
    for (CGPPrimitive* p : OfKind(list, PK_ASSISTANT_CURVE))
        if ((NodesOf(p).size() == 2) == (pass == 0)) out.push_back(p);
    return out;
}

// A piece's fabric record of a number (counted from 1), appended when the
// piece has fewer; its count array holds one entry per size (0 each when it
// did not). Null past the number of records an import may make.
inline CGPieceFabric* FabricRecordAt(CGPattern* piece, int number, int sizes) {
    CGPieceFabricList& fabrics = piece->GetFabrics();
    if (number < 1 || number > CASTMLimits::kMaxFabrics) return nullptr;
    if (number > fabrics.GetCount()) {
        CArray<int> counts;
        for (int s = 0; s < sizes; ++s) counts.Add(0);
        fabrics.AddTail(CGPieceFabric("", counts));
        return &fabrics.GetTail();
    }
    CGPieceFabric& f = fabrics.GetAt(fabrics.FindIndex(number - 1));
    if (f.m_counts.GetSize() != sizes) {
        f.m_counts.RemoveAll();
        for (int s = 0; s < sizes; ++s) f.m_counts.Add(0);
    }
    return &f;
}

// A QUANTITY text: every size's count of the record of that number, from the
// value's leading integer kept within 0 to 9999. False past the records an
// import may make.
inline bool SetFabricQuantity(CGPattern* piece, int number, int sizes, const std::string& value) {
    CGPieceFabric* record = FabricRecordAt(piece, number, sizes);
    if (!record) return false;
    const int q = std::clamp(GroupCode(Trim(value)), 0, 9999);
    for (int s = 0; s < record->m_counts.GetSize(); ++s) record->m_counts.SetAt(s, q);
    return true;
}

inline std::vector<CGPPrimitive*> PrimitivesOf(const CGPattern* piece) {
    std::vector<CGPPrimitive*> out;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) out.push_back(piece->GetNextPrimitive(pos));
    return out;
}

// Marks an imported piece's primitives changed in every size. No other piece
// links to its curves yet, so a curve marks itself alone: its SetModified
// would look through every piece of the style for such links, which makes an
// import of many pieces quadratic.
inline void MarkImportedPieceChanged(const CGPattern* piece) {
    for (CGPPrimitive* p : PrimitivesOf(piece)) {
        if (auto* curve = dynamic_cast<CGPCurve*>(p)) curve->SetModifiedInPiece(-1);
        else p->SetModified(-1);
    }
}
}  // namespace astm

struct CASTMReader::CBlockLists {
    using CSegments = std::vector<std::vector<CPoint>>;
    CSegments boundary, astmBoundary, sew, astmSew, internal, astmInternal;
    std::vector<CPoint> turn, curve, aamaVertices, astmVertices;
    std::vector<CASTMGradePoint> grade;
    // Grade points by position, in the order they were read, with the first
    // one not yet used (they are used in order).
    struct CGradeSlot {
        std::vector<int> ids;
        std::size_t next = 0;
    };
    std::unordered_map<std::uint64_t, CGradeSlot> gradeAt;
    std::unordered_set<std::uint64_t> turnSet, curveSet;

    void Add(std::vector<CPoint>& list, CPoint p) { list.push_back(p); }
    void AddGradePoint(const CASTMGradePoint& g) {
        gradeAt[astm::PointKey(CPoint(g.x, g.y))].ids.push_back(static_cast<int>(grade.size()));
        grade.push_back(g);
    }
    // The grade point at exactly this position: the first one not yet used,
    // else the last used one; it is marked used. False when none is there.
    bool TakeGradePoint(CPoint at, int* rule) {
        const auto found = gradeAt.find(astm::PointKey(at));
        if (found == gradeAt.end()) return false;
        CGradeSlot& slot = found->second;
        const int pick = slot.next < slot.ids.size() ? slot.ids[slot.next++] : slot.ids.back();
        CASTMGradePoint& g = grade[static_cast<std::size_t>(pick)];
        g.used = 1;
        *rule = g.rule;
        return true;
    }
    void IndexPoints() {
        for (const CPoint& p : turn) turnSet.insert(astm::PointKey(p));
        for (const CPoint& p : curve) curveSet.insert(astm::PointKey(p));
    }
    bool IsTurn(CPoint p) const { return turnSet.count(astm::PointKey(p)) != 0; }
    bool IsCurve(CPoint p) const { return curveSet.count(astm::PointKey(p)) != 0; }

    // The list of a POLYLINE or LINE entity's layer; null when ignored.
    CSegments* SegmentsOfLayer(int layer, bool astm, bool polyline) {
        switch (layer) {
        case 1: return &boundary;
        case 8:
        case 11: return &internal;
        case 9:
        case 10:
            if (astm) return polyline ? &astmInternal : nullptr;
            return &internal;
        case 14: return &sew;
        case 84:
            if (astm) return &astmBoundary;
            return polyline ? nullptr : &internal;
        case 85:
        case 86: return astm ? &astmInternal : nullptr;
        case 87: return astm ? &astmSew : nullptr;
        default: return astm ? &astmInternal : &internal;
        }
    }
};
