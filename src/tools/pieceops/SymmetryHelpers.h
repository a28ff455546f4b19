// Small look-ups the symmetry, fold and dart-line operations share.
#pragma once

#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"

#include <vector>

namespace symops {

inline CGPattern* PieceOf(const CGPCtrlPoint* p) { return p && p->m_pCurve ? p->m_pCurve->GetPattern() : nullptr; }
inline int UnitsOf(const CGPattern* piece) {
    return piece && piece->GetStyle() ? piece->GetStyle()->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}
inline int UnitsOf(const CGPCurve* curve) { return UnitsOf(curve ? curve->GetPattern() : nullptr); }
inline int BaseOf(const CGPattern* piece) {
    return piece && piece->GetStyle() ? piece->GetStyle()->GetBaseSizeIndex() : 0;
}
inline int BaseOf(const CGPCurve* curve) { return BaseOf(curve ? curve->GetPattern() : nullptr); }
inline int SizesOf(const CGPattern* piece) { return piece && piece->GetStyle() ? piece->GetStyle()->GetSizeCount() : 0; }
inline CPoint PosOf(const CGPCtrlPoint* p, int size) { return p->m_pPoint->GetPos(size); }

// A border's segments from its first segment start: type, control points
// and polyline in the size.
struct CBorderSegment {
    int type = 0;
    CCtrlPointList points;
    CPointList polyline;
};
inline std::vector<CBorderSegment> BorderSegments(const CGPCurve* curve, int size) {
    std::vector<CBorderSegment> out;
    POSITION stop = nullptr;
    POSITION pos = curve->FindFirstCorner(&stop);
    CCtrlPointList segment;
    for (int t; (t = curve->GetNextSegment(stop, &pos, &segment)) != 0;) {
        CBorderSegment s;
        s.type = t;
        s.points = segment;
        curve->BuildSegmentPolyline(t, size, segment, &s.polyline);
        out.push_back(std::move(s));
    }
    return out;
}

// A seam record for `at` when it has none, with the values `from` has at
// the design point.
inline void GiveSeamRecord(CGPCtrlPoint* at, const CGPCurve* from, const CGDPPoint* point) {
    if (!at || at->m_pSeam) return;
    int before = 0, after = 0, corner = 0, extension = 0;
    from->GetSeamAllowanceAt(point, &before, &after, &corner, &extension);
    at->m_pSeam = new CGSeamAllowance(at, before, after, corner, extension, nullptr);
}

}  // namespace symops
