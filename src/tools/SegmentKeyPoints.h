// The key points of a piece of one curve segment, chosen by the segment's
// type, as the tools that rebuild part of a border from a polyline need them.
#pragma once

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "tools/TKSTool.h"

// What KeyPointsByType chose.
enum : int { kKeysPlain = 0, kKeysCurve = 1, kKeysCurveUnfitted = 2, kKeysArc = 3 };

// How closely a cut spline piece is refitted, in millimetres: the flatness
// of the trial spline and the deviation allowed from the piece.
struct CCurveRefit {
    double flatness = 0.05;
    double deviation = 0.1;
};

// The key points of a piece q of a segment of the type, starting from q's
// points that lie on the segment's own points (positions): a spline's keys
// fitted by the refit's tolerances (all of q's points when the fit fails),
// an arc's brought to three points, any other type's kept.
inline int KeyPointsByType(int u, const CPointList& q, const CPointList& positions, int type, CPointList* keys,
                           CCurveRefit refit = {}) {
    CPointList samples = q;
    keys->RemoveAll();
    CTKSTool::FilterPolylinePoints(samples, positions, keys);
    if (keys->GetCount() < 2) {
        keys->RemoveAll();
        keys->AddTail(samples.GetHead());
        keys->AddTail(samples.GetTail());
    }
    switch (type) {
    case SEG_SPLINE:
    case SEG_SPLINE_NATURAL:
    case SEG_CLOSED_SPLINE:
        if (samples.GetCount() <= 2) return kKeysPlain;
        if (FitSplineKeyPointsEx(u, samples, *keys, refit.flatness * u, refit.deviation * u, 0, CPoint(), 0,
                                 CPoint(), 0, 0))
            return kKeysCurve;
        *keys = samples;
        return kKeysCurveUnfitted;
    case SEG_ARC:
    case SEG_CIRCLE:
        if (keys->GetCount() == 2) {
            double length = 0.0;
            PolylineLengthEx(samples, length);
            CPoint mid = samples.GetHead();
            PointAtDistanceFromPos(samples, samples.GetHeadPosition(), length / 2.0, mid);
            keys->InsertAfter(keys->GetHeadPosition(), mid);
        } else if (keys->GetCount() == 4) {
            const bool dropSecond = PointDistance(keys->GetAt(keys->FindIndex(0)), keys->GetAt(keys->FindIndex(1))) <
                                    PointDistance(keys->GetAt(keys->FindIndex(2)), keys->GetAt(keys->FindIndex(3)));
            keys->RemoveAt(keys->FindIndex(dropSecond ? 1 : 2));
        } else if (keys->GetCount() == 5) {
            keys->RemoveAt(keys->FindIndex(3));
            keys->RemoveAt(keys->FindIndex(1));
        }
        return kKeysArc;
    default: return kKeysPlain;
    }
}
