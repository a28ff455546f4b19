// CPlacement: where a piece lies in the work area. Its points are turned about
// a centre (in piece coordinates) by an angle given as its sine and cosine, and
// the offset is then taken away, so the offset is the turned point that lands
// on the frame's origin. A value type: copied freely, compared exactly.
#pragma once

#include "geometry/PointsLines.h"
#include "platform/Lists.h"
#include "platform/Types.h"

#include <cmath>

class CPlacement {
public:
    // No turn and no offset.
    constexpr CPlacement() = default;
    constexpr CPlacement(CPoint offset, CPoint turnCentre, double sine, double cosine)
        : m_offset(offset), m_centre(turnCentre), m_sine(sine), m_cosine(cosine) {}
    // A piece stores its angle (radians, growing from +x towards +y).
    static CPlacement FromAngle(CPoint offset, CPoint turnCentre, double angle) {
        return {offset, turnCentre, std::sin(angle), std::cos(angle)};
    }

    constexpr CPoint Offset() const { return m_offset; }
    constexpr CPoint Centre() const { return m_centre; }
    constexpr double Sine() const { return m_sine; }
    constexpr double Cosine() const { return m_cosine; }

    // The same turn with another offset.
    constexpr CPlacement WithOffset(CPoint offset) const { return {offset, m_centre, m_sine, m_cosine}; }
    // The turn the other way about the same centre (sin(-a) = -sin(a),
    // cos(-a) = cos(a)), the offset kept.
    constexpr CPlacement Inverse() const { return {m_offset, m_centre, -m_sine, m_cosine}; }

    // The point turned about the centre, rounded to model units (RotatePoint).
    CPoint Turn(CPoint p) const {
        RotatePointInPlace(p, m_centre, m_sine, m_cosine);
        return p;
    }
    CPointList Turn(const CPointList& points) const {
        CPointList out;
        RotatePointList(points, m_centre, m_sine, m_cosine, out);
        return out;
    }
    // Piece point to placed point: turned (rounded), then the offset taken away
    // in doubles and rounded again, so far-out values clamp instead of wrapping.
    CPoint Apply(CPoint p) const {
        const CPoint t = Turn(p);
        return {RoundClamp(static_cast<double>(t.x) - m_offset.x), RoundClamp(static_cast<double>(t.y) - m_offset.y)};
    }
    CPointList Apply(const CPointList& points) const;
    // The same unrounded: turned in doubles, the offset taken away.
    CDPoint ApplyD(CPoint p) const {
        double x = 0.0, y = 0.0;
        RotatePointD(p.x, p.y, m_centre.x, m_centre.y, m_sine, m_cosine, x, y);
        return {x - m_offset.x, y - m_offset.y};
    }
    // Placed point back to the piece: the offset added and the point turned back
    // in doubles, rounded once at the end.
    CPoint Invert(CPoint q) const { return InvertD(static_cast<double>(q.x), static_cast<double>(q.y)); }
    // The same from an unrounded placed point.
    CPoint InvertD(double x, double y) const {
        double rx = 0.0, ry = 0.0;
        RotatePointD(x + m_offset.x, y + m_offset.y, m_centre.x, m_centre.y, -m_sine, m_cosine, rx, ry);
        return {RoundClamp(rx), RoundClamp(ry)};
    }

    constexpr bool operator==(const CPlacement&) const = default;

private:
    CPoint m_offset;
    CPoint m_centre;
    double m_sine = 0.0;
    double m_cosine = 1.0;
};
