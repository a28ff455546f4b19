// CViewTransform: the mapping between model units and screen (or page) units
// of a view: the scale in model units per pixel and the origin, the model point
// at pixel (0, 0). Screen = (model - origin) / scale and model = origin +
// screen * scale, both axes alike: y grows down the screen as in the model.
// The placed forms turn a piece point by its CPlacement first (rounded to
// model units), then map; back from the screen they map first (unrounded) and
// then turn back. The offset of the placement plays no part: the view's origin
// says where the frame starts. A value type: copied freely, compared exactly.
#pragma once

#include "geometry/Placement.h"
#include "geometry/PointsLines.h"
#include "platform/Lists.h"
#include "platform/Types.h"

class CViewTransform {
public:
    // One model unit a pixel, origin (0, 0).
    constexpr CViewTransform() = default;
    constexpr CViewTransform(double unitsPerPixel, CPoint origin) : m_scale(unitsPerPixel), m_origin(origin) {}

    constexpr double Scale() const { return m_scale; }
    constexpr CPoint Origin() const { return m_origin; }

    // ---- Model to screen: (model - origin) / scale in doubles.
    CDPoint ModelToScreenD(CPoint model) const {
        return {(static_cast<double>(model.x) - m_origin.x) / m_scale,
                (static_cast<double>(model.y) - m_origin.y) / m_scale};
    }
    CDPoint ModelToScreenD(CPoint model, const CPlacement& placement) const {
        return ModelToScreenD(placement.Turn(model));
    }
    // Rounded (RoundClamp) per coordinate.
    CPoint ModelToScreen(CPoint model) const { return Rounded(ModelToScreenD(model)); }
    CPoint ModelToScreen(CPoint model, const CPlacement& placement) const {
        return Rounded(ModelToScreenD(model, placement));
    }
    // A model point in doubles, rounded once.
    CPoint ModelToScreen(CDPoint model) const {
        return {RoundClamp((model.x - m_origin.x) / m_scale), RoundClamp((model.y - m_origin.y) / m_scale)};
    }
    // Every point; the list forms return a new list.
    CDPointList ModelToScreenD(const CPointList& model) const;
    CDPointList ModelToScreenD(const CPointList& model, const CPlacement& placement) const;
    CPointList ModelToScreen(const CPointList& model, const CPlacement& placement) const;

    // ---- Screen to model: screen * scale rounded, added to the origin in
    // doubles (exact for two ints) and rounded again, so far-out origins clamp.
    CPoint ScreenToModel(CDPoint screen) const {
        return {RoundClamp(m_origin.x + static_cast<double>(RoundClamp(screen.x * m_scale))),
                RoundClamp(m_origin.y + static_cast<double>(RoundClamp(screen.y * m_scale)))};
    }
    CPoint ScreenToModel(CPoint screen) const {
        return ScreenToModel(CDPoint(static_cast<double>(screen.x), static_cast<double>(screen.y)));
    }
    // Mapped unrounded, then turned back by the placement, rounded once.
    CPoint ScreenToModel(CDPoint screen, const CPlacement& placement) const {
        return placement.WithOffset(m_origin).InvertD(screen.x * m_scale, screen.y * m_scale);
    }
    CPoint ScreenToModel(CPoint screen, const CPlacement& placement) const {
        return ScreenToModel(CDPoint(static_cast<double>(screen.x), static_cast<double>(screen.y)), placement);
    }
    CPointList ScreenToModel(const CPointList& screen, const CPlacement& placement) const;

    constexpr bool operator==(const CViewTransform&) const = default;

private:
    static CPoint Rounded(CDPoint p) { return {RoundClamp(p.x), RoundClamp(p.y)}; }

    double m_scale = 1.0;
    CPoint m_origin;
};
