// The small adaptor a conversion reads a source model's drafting through: the
// element kinds, their positions per size, a line's or curve's defining points
// and a text. Each algorithm of the conversion is written once over it; a
// source format supplies one implementation and its placement rule.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <string>
#include <vector>

// The sub-kinds of a source curve.
enum : int { kOpenSpline = 1, kClosedSpline, kArc3, kCircle3, kPolyline, kPolygon, kArcCentre, kCircleCentre };

class CConvertSource {
public:
    enum : int { kPoint = 1, kLine = 2, kCurve = 4, kText = 8 };

    struct CHead {
        int kind = 0;
        int subKind = 0;
        int visible = 0;
        WORD colour = 0;
    };
    // A line's end points or a curve's line points, as element list
    // positions (-1: a reference that links to nothing), and the spline's end
    // conditions where the source has them.
    struct CLineDef {
        int lineType = 0;
        int lineWidth = 0;
        std::vector<int> points;
        int hasEndConditions = 0;
        int natural = 0;
        int startFlag = 0;
        int start = -1;
        int endFlag = 0;
        int end = -1;
    };

    virtual ~CConvertSource() = default;
    // Units per millimetre of the source's coordinates.
    virtual int GetScale() const = 0;
    // The source's size that serves the style's size `size`.
    virtual int SourceSize(int size) const = 0;
    // Makes every curve's per-size polylines current for the style's n sizes.
    virtual void BuildCurvePolylines(int n) = 0;
    // Reorders the element list: points first, each group keeping its order.
    virtual void PutPointsFirst() = 0;
    virtual int GetElementCount() const = 0;
    virtual CHead GetHead(int index) const = 0;
    // A point's position in the style's size `size`, source units.
    virtual CPoint GetPointPosition(int index, int size) = 0;
    virtual CLineDef GetLineDef(int index) = 0;
    // A curve's polyline in the style's size `size`, source units.
    virtual void GetPolyline(int index, int size, CPointList& out) = 0;
    // A circle about a centre: the centre and the point on the circle.
    virtual void GetCircle(int index, int& centre, int& point) = 0;
    virtual void GetText(int index, CPoint& position, std::string& text, LOGFONT& font) = 0;
};
