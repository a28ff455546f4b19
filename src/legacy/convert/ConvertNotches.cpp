// Notches of a template piece. A notch whose reference points are control
// points of the new border keeps the template's one value for every size;
// otherwise its reference is moved onto a border control point next to it
// and the notch's place is measured along the border in every size, from the
// template's own notch shape, so that it lands where the template put it.
#include "legacy/convert/StyleConverter.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "template/TplStyle.h"
#include "template/items/TplPieceNotch.h"
#include "legacy/pieces/OldPieceNotch.h"

#include <algorithm>
#include <vector>

namespace {

// The reference a point off the control points is measured from: the end of
// the segment it lies on that is the point itself, else the segment's start
// (for B its end). Null when it lies on no segment within the tolerance.
CGDPPoint* PickReference(CGPCurve* border, int base, double tolerance, CGDPPoint* point, bool fromEnd) {
    const CPoint at = point->GetPos(base);
    CPoint hit;
    double distance = 0.0;
    CGPCtrlPoint* start = nullptr;
    CGPCtrlPoint* atEnd = nullptr;
    CGPCtrlPoint* end = nullptr;
    if (!border->PickSegmentEx(base, tolerance, at.x, at.y, &hit, &distance, &start, &atEnd, &end)) return nullptr;
    CGPCtrlPoint* chosen = atEnd ? atEnd : (fromEnd ? end : start);
    return chosen ? chosen->m_pPoint : nullptr;
}

}  // namespace

CGNotch* CStyleConverter::ConvertTemplateNotch(CGPattern* piece, CGPCurve* border, CTplPieceNotch* item,
                                               double scale, CGDPPointVector& points) {
    CTplPieceNotch::CParams in;
    item->GetParams(in);
    const int mode = in.placementMode;
    const bool needsB = mode == 1 || mode == 2 || mode == 4;
    if (!border || mode < 0 || mode > 4 || !in.pointA || (needsB && !in.pointB)) {
        NoteLeftOut(piece, kLeftNotchUnplaced);
        return nullptr;
    }
    CTplStyle* tpl = item->GetStyle();
    const int n = m_pStyle->GetSizeCount();
    if (!tpl || n == 0) return nullptr;
    const int b = std::clamp(m_pStyle->GetBaseSizeIndex(), 0, n - 1);
    const CPoint offset = m_ptTemplateOffset;

    CGDPPoint* dA = FindOrAddTemplatePoint(piece, in.pointA, scale, points, offset.x, offset.y);
    CGDPPoint* dB = in.pointB ? FindOrAddTemplatePoint(piece, in.pointB, scale, points, offset.x, offset.y) : nullptr;
    const bool onA = border->FindCtrlPointByPoint(dA) != nullptr;
    const bool onB = !dB || border->FindCtrlPointByPoint(dB) != nullptr;

    auto* notch = new CGNotch(piece);
    if (onA && onB) {
        const double ratio =
            mode == 1 ? (in.ratio >= 0 ? in.ratio : in.ratio - 1.0) : (in.ratio >= 0 ? -in.ratio : 1.0 - in.ratio);
        PlaceUniformNotch(notch, border, mode, dA, dB, ratio, in.distance * scale);
    } else {
        const int units = m_pStyle->GetUnitsPerMM();
        const double tolerance = 0.05 * units;
        CGDPPoint* refA = onA ? dA : PickReference(border, b, tolerance, dA, false);
        CGDPPoint* refB = onB ? dB : PickReference(border, b, tolerance, dB, true);
        if (!refA || (dB && !refB)) {
            delete notch;
            NoteLeftOut(piece, kLeftNotchUnplaced);
            return nullptr;
        }
        std::vector<int> distances(static_cast<std::size_t>(n));
        std::vector<double> ratios(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            CTplNotchShape shape;
            CPointList outline;
            border->GetPolyline(i, &outline);
            const bool shaped = item->GetShape(TemplateSize(tpl, i), shape);
            const CPoint N = Place(shape.points[0], scale);
            const CPoint Ai = refA->GetPos(i);
            const CPoint Bi = refB ? refB->GetPos(i) : CPoint();
            // The exact length of the border walked forwards from x to y; false
            // when either is off it.
            auto forward = [&](CPoint x, CPoint y, double& length) {
                CPointList part;
                if (!ExtractClosedPartForward(units, outline, x.x, x.y, y.x, y.y, part)) return false;
                PolylineLengthEx(part, length);
                return true;
            };
            double l1 = 0.0, l2 = 0.0;
            bool ok = shaped;
            switch (mode) {
            case 0: ok = ok && forward(Ai, N, l1); distances[static_cast<std::size_t>(i)] = RoundClamp(l1); break;
            case 1:
            case 2:
                ok = ok && (mode == 1 ? forward(Ai, N, l1) : forward(N, Bi, l1)) && forward(Ai, Bi, l2) && l2 > 0.0;
                if (ok) ratios[static_cast<std::size_t>(i)] = mode == 1 ? l1 / l2 : -l1 / l2;
                break;
            case 3:
                ok = ok && (in.distance >= 0 ? forward(Ai, N, l1) : forward(N, Ai, l1));
                distances[static_cast<std::size_t>(i)] = in.distance >= 0 ? RoundClamp(l1) : -RoundClamp(l1);
                break;
            default:
                ok = ok && (in.distance >= 0 ? forward(N, Bi, l1) : forward(Bi, N, l1));
                distances[static_cast<std::size_t>(i)] = in.distance >= 0 ? -RoundClamp(l1) : RoundClamp(l1);
                break;
            }
            if (!ok) {
                delete notch;
                NoteLeftOut(piece, kLeftNotchUnplaced);
                return nullptr;
            }
        }
        if (mode == 1 || mode == 2)
            notch->SetByPosition(border, refA, refB, ratios, 1, 0, 0);
        else
            notch->SetByDistance(border, mode == 4 ? refB : refA, distances, 1, 0, 0);
    }
    FinishNotch(piece, notch,
                {in.notchType, in.depth, in.width, in.angle, in.option1, in.option3, in.option4, in.option5}, scale);
    return notch;
}

void CStyleConverter::PlaceUniformNotch(CGNotch* notch, CGPCurve* border, int mode, CGDPPoint* a, CGDPPoint* b,
                                        double ratio, double distance) {
    switch (mode) {
    case 0: notch->SetByUniformDistance(border, a, 0, 1, 0, 0); break;
    case 1:
    case 2: notch->SetByUniformPosition(border, a, b, ratio, 1, 0, 0); break;
    case 3: notch->SetByUniformDistance(border, a, Scaled(distance), 1, 0, 0); break;
    default: notch->SetByUniformDistance(border, b, -Scaled(distance), 1, 0, 0); break;
    }
}

void CStyleConverter::FinishNotch(CGPattern* piece, CGNotchBase* notch, const CNotchValues& values, double scale,
                                  bool inSizes) {
    CNotchAttributes attr;
    attr.type = values.type;
    attr.depth = Scaled(values.depth * scale);
    attr.width = Scaled(values.width * scale);
    attr.angle = values.angle;
    attr.output = values.display;
    attr.matchNumber = values.number;
    attr.matchX = values.matchX;
    attr.matchY = values.matchY;
    notch->SetNotchAttributes(attr);
    notch->SetPolylinePlacement();
    piece->AddPrimitive(notch);
    if (inSizes) piece->AddToSize(-1, notch);
}

CGNotch* CStyleConverter::ConvertOldNotch(CGPattern* piece, CGPCurve* border, COldPieceNotch* item, double scale,
                                          CGDPPointVector& points) {
    COldNotchParams in;
    item->GetParams(in);
    const int mode = in.mode;
    const bool needsB = mode == 1 || mode == 2 || mode == 4;
    if (!border || mode < 0 || mode > 4 || !in.first || (needsB && !in.second) || m_pStyle->GetSizeCount() == 0) {
        NoteLeftOut(piece, kLeftNotchUnplaced);
        return nullptr;
    }
    CGDPPoint* dA = FindOrAddOldPoint(piece, in.first, scale, points);
    CGDPPoint* dB = in.second ? FindOrAddOldPoint(piece, in.second, scale, points) : nullptr;
    // Always one value for every size; a negative position is measured from
    // B towards A instead.
    const double ratio = mode == 2 ? -in.ratio : in.ratio;
    if ((mode == 1 || mode == 2) && in.ratio < 0) std::swap(dA, dB);
    auto* notch = new CGNotch(piece);
    PlaceUniformNotch(notch, border, mode, dA, dB, ratio, in.distance * scale);
    // attr: display code, a word not used, number, match X, match Y.
    FinishNotch(piece, notch, {in.type, in.depth, in.width, in.angle, in.attr[0], in.attr[2], in.attr[3], in.attr[4]},
                scale);
    return notch;
}
