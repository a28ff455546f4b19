// The key points of a piece of one curve segment, chosen by the segment's
// type, as the tools that rebuild part of a border from a polyline need them.
#pragma once

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "tools/TKSTool.h"

#include <vector>

// What KeyPointsByType chose.
enum : int { kKeysPlain = 0, kKeysCurve = 1, kKeysCurveUnfitted = 2, kKeysArc = 3 };

// How closely a cut spline piece is refitted, in millimetres: the flatness
// of the trial spline and the deviation allowed from the piece.
struct CCurveRefit {
    double flatness = 0.05;
    double deviation = 0.1;
    // A piece of an arc with only its two ends is a chord: plain, not an
    // arc through a third point on it.
    bool plainChords = false;
    // Inner keys nearer than this (mm) to the key before them or to the last
    // key are left out, where the nodes made on them would share one point.
    double minKeyGap = 0.0;
    // A fit that keeps fewer than three keys counts as failed: the piece
    // keeps all its points.
    bool fitNeedsThreeKeys = false;
    // Of four arc keys the second goes when the first two lie no farther
    // apart than the last two (else only when strictly nearer).
    bool arcTiesDropSecond = false;
};

// One segment of a design line: its type and its nodes.
struct CLineSegment {
    int type = 0;
    CGDCtrlPointList nodes;
};

// A design line's segments appended in order, each one's polyline in the
// size to polylines at the same index; a line of one segment gives it
// whole, closed up when the line is closed.
inline void AppendLineSegments(CGDPLine* line, int size, std::vector<CLineSegment>& segments,
                               CPointListArray& polylines) {
    int single = 0;
    if (line->GetSingleSegmentType(&single)) {
        segments.push_back({single, {}});
        line->GetNodes(&segments.back().nodes);
        CPointList polyline;
        line->BuildSizePolyline(size, &polyline);
        if (line->IsClosed() && polyline.GetCount() > 2 && polyline.GetTail() != polyline.GetHead())
            polyline.AddTail(polyline.GetHead());
        polylines.Add(polyline);
        return;
    }
    for (const CGDPLine::CSegment& s : line->GetSegments()) {
        CPointList polyline;
        line->BuildSegment(s.type, size, s.nodes, &polyline);
        segments.push_back({s.type, {}});
        segments.back().nodes.AddTail(s.nodes);
        polylines.Add(polyline);
    }
}

// The keys without inner ones nearer than gap (model units) to the key kept
// before them or to the last key.
inline void DropCloseKeys(double gap, CPointList* keys) {
    if (gap <= 0.0 || keys->GetCount() < 3) return;
    const CPoint last = keys->GetTail();
    CPointList kept;
    kept.AddTail(keys->GetHead());
    for (POSITION pos = keys->GetHeadPosition(); pos;) {
        const CPoint p = keys->GetNext(pos);
        if (!pos || p == kept.GetHead()) continue;
        if (PointDistance(p, kept.GetTail()) >= gap && PointDistance(p, last) >= gap) kept.AddTail(p);
    }
    kept.AddTail(last);
    *keys = kept;
}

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
                                 CPoint(), 0, 0) &&
            (!refit.fitNeedsThreeKeys || keys->GetCount() >= 3)) {
            DropCloseKeys(refit.minKeyGap * u, keys);
            return kKeysCurve;
        }
        *keys = samples;
        DropCloseKeys(refit.minKeyGap * u, keys);
        return kKeysCurveUnfitted;
    case SEG_ARC:
    case SEG_CIRCLE:
        if (refit.plainChords && samples.GetCount() <= 2) return kKeysPlain;
        DropCloseKeys(refit.minKeyGap * u, keys);
        if (keys->GetCount() == 2) {
            double length = 0.0;
            PolylineLengthEx(samples, length);
            CPoint mid = samples.GetHead();
            PointAtDistanceFromPos(samples, samples.GetHeadPosition(), length / 2.0, mid);
            keys->InsertAfter(keys->GetHeadPosition(), mid);
        } else if (keys->GetCount() == 4) {
            const int first = PointDistance(keys->GetAt(keys->FindIndex(0)), keys->GetAt(keys->FindIndex(1)));
            const int last = PointDistance(keys->GetAt(keys->FindIndex(2)), keys->GetAt(keys->FindIndex(3)));
            const bool dropSecond = refit.arcTiesDropSecond ? first <= last : first < last;
            keys->RemoveAt(keys->FindIndex(dropSecond ? 1 : 2));
        } else if (keys->GetCount() == 5) {
            keys->RemoveAt(keys->FindIndex(3));
            keys->RemoveAt(keys->FindIndex(1));
        }
        return kKeysArc;
    default: return kKeysPlain;
    }
}
