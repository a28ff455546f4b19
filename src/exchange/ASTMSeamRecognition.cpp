// Seam allowance recognition of imported pieces: the cut line kept beside the
// border as a temporary inner line becomes the border's seam allowance.
#include "exchange/ASTMReader.h"
#include "exchange/ASTMReaderLists.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/ResourceStrings.h"

#include <cmath>
#include <vector>

namespace {

void CloseRing(CPointList& list) {
    if (!list.IsEmpty() && list.GetTail() != list.GetHead()) list.AddTail(list.GetHead());
}

}  // namespace

int CASTMReader::SeamWidthAt(CPoint p, const std::vector<CPoint>& reference, const std::vector<CPoint>& target,
                             CPoint* hit) {
    *hit = p;
    if (reference.size() < 2 || target.size() < 2) return 0;
    const CPointList ref = VectorToPointList(reference);
    CPoint t;
    if (!PointAtDistanceOnClosed(ref, p.x, p.y, m_nUnitsPerMM, t)) return 0;
    RotatePointInPlace(t, p, 1.0, 0.0);
    CPointList crossings;
    IntersectRayPolyline(t.x, t.y, p.x, p.y, VectorToPointList(target), crossings);
    if (crossings.IsEmpty()) return 0;
    const CRect box = RectFromPoints(p.x, p.y, t.x, t.y);
    CPoint best;
    double bestD = -1.0;
    for (const CPoint& c : crossings) {
        if (crossings.GetCount() > 1 && IsPointInBox(c.x, c.y, box.left, box.top, box.right, box.bottom)) continue;
        const double d = SquaredDistance(c, p);
        if (bestD < 0.0 || d < bestD) bestD = d, best = c;
    }
    if (bestD < 0.0) {
        int dist = 0;
        best = NearestPointInList(p.x, p.y, crossings, dist);
    }
    *hit = best;
    return PointDistance(p, best);
}

// What is built: the uniform width when the cut line keeps one distance from
// the border all round, else one record per control point with the widths
// measured just before and after it. The finer steps of other systems'
// recognisers (corner shapes, smoothing of width steps) are not made.
void CASTMReader::RecogniseSeamAllowance(CGPattern* piece) {
    const int b = m_nSampleSize;
    CGBorder* border = nullptr;
    CGAssistantCurve* target = nullptr;
    for (POSITION pos = piece->GetFirstInSize(b); pos && !(border && target);) {
        CGPPrimitive* p = piece->GetNextInSize(b, pos);
        if (p->GetKind() == PK_BORDER) border = static_cast<CGBorder*>(p);
        else if (p->GetKind() == PK_ASSISTANT_CURVE && !target && static_cast<CGAssistantCurve*>(p)->IsTemporary())
            target = static_cast<CGAssistantCurve*>(p);
    }
    if (!border || !target) return;
    std::vector<CGPPrimitive*> temporary;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (p->GetKind() == PK_ASSISTANT_CURVE && static_cast<CGAssistantCurve*>(p)->IsTemporary())
            temporary.push_back(p);
    }
    CPointList borderLine, targetLine;
    border->GetPolyline(b, &borderLine);
    target->GetPolyline(b, &targetLine);
    CloseRing(borderLine);
    CloseRing(targetLine);
    const long long pairs = static_cast<long long>(borderLine.GetCount()) * targetLine.GetCount();
    const int points = border->GetCtrlPointCount();
    // Each control point measures a few widths against the whole target line.
    if (!SpendWork(pairs * 4 + static_cast<long long>(points) * targetLine.GetCount() * 8)) {
        for (CGPPrimitive* p : temporary) static_cast<CGAssistantCurve*>(p)->SetTemporary(0);
        m_warnings.push_back(FormatResString(46256, {piece->m_strName}));
        return;
    }
    if (astm::LiesWithin(ListToVector(borderLine), ListToVector(targetLine), m_nUnitsPerMM)) {
        for (CGPPrimitive* p : temporary) piece->DeletePrimitive(-1, p);
        return;
    }
    for (CGPPrimitive* p : temporary) static_cast<CGAssistantCurve*>(p)->SetTemporary(0);
    const std::vector<CPoint> ref = ListToVector(borderLine);
    const std::vector<CPoint> tgt = ListToVector(targetLine);
    CCtrlPointList cps;
    border->CopyCtrlPoints(&cps);
    bool uniform = false;
    for (CGPCtrlPoint* cp : cps) {
        const CPoint at = cp->m_pPoint->GetPos(b);
        CPoint ahead, back, hit;
        if (!PointAtDistanceOnClosed(borderLine, at.x, at.y, 10.0 * m_nUnitsPerMM, ahead) ||
            !PointAtDistanceOnClosed(borderLine, at.x, at.y, -10.0 * m_nUnitsPerMM, back))
            continue;
        const int w1 = SeamWidthAt(ahead, ref, tgt, &hit), w2 = SeamWidthAt(back, ref, tgt, &hit);
        if (std::abs(w1 - w2) >= m_nUnitsPerMM) continue;
        border->SetSeamAllowanceWhole(new CGSeamAllowance(cp, w1, w1, 1, 0, nullptr));
        border->SetModified(b);
        CPointList seam;
        border->GetSeamPolyline(b, &seam);
        CloseRing(seam);
        uniform = astm::RunTogether(ListToVector(seam), ListToVector(targetLine), 2.0 * m_nUnitsPerMM);
        break;
    }
    if (!uniform) {
        for (CGPCtrlPoint* cp : cps) {
            const CPoint at = cp->m_pPoint->GetPos(b);
            CPoint ahead, back, hit;
            PointAtDistanceOnClosed(borderLine, at.x, at.y, m_nUnitsPerMM, ahead);
            PointAtDistanceOnClosed(borderLine, at.x, at.y, -m_nUnitsPerMM, back);
            const int wb = SeamWidthAt(back, ref, tgt, &hit), wf = SeamWidthAt(ahead, ref, tgt, &hit);
            if (cp->m_pSeam) {
                cp->m_pSeam->m_nWidthBefore = wb;
                cp->m_pSeam->m_nWidthAfter = wf;
            } else {
                cp->m_pSeam = new CGSeamAllowance(cp, wb, wf, 1, 0, nullptr);
            }
        }
        border->SetModified(-1);
    }
    piece->DeletePrimitive(-1, target);
}
