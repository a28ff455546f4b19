// One element of a dart being moved: the outline parts that turn with it, the
// dart leg on the fixed side and the same leg on the turned side, and further
// lines carried along. Every piece is held as key points (what new lines are
// made of) and as the curve through them. The record lives only while a tool
// works; it is never written to a file.
#pragma once

#include "geometry/ViewTransform.h"
#include "platform/Lists.h"
#include "platform/Types.h"

#include <vector>

class CDC;

class CTDElement : public CObject {
public:
    CTDElement() = default;
    CTDElement(const CTDElement&) = default;
    CTDElement& operator=(const CTDElement&) = default;
    ~CTDElement() override = default;
    static CObject* CreateObject() { return new CTDElement(); }

    // Everything emptied, leg type 0, active again.
    void Clear();
    // Every curve again from its key points.
    void Rebuild();
    // One curve from key points by curve type: splines (1, 2, 4; closed when
    // the first key is the last), the keys themselves (8, 16), the arc
    // through the first, second and last key (32, 64); two keys are always
    // the two points; fewer than two or any other type give an empty curve.
    static void BuildCurve(const CPointList& keys, int type, CPointList& out);
    // Turns the element about the centre. Whole (carried by a later
    // element's turn): both sides turn alike; otherwise only the moved side.
    // The further lines turn either way.
    void Rotate(CPoint centre, double sinA, double cosA, int whole);
    // Neighbouring lists whose ends lie less than 0.1 mm apart meet at their midpoint.
    static void JoinEnds(CPointListArray& lists);
    // Trues the moved leg: with equal legs both legs start at one point and
    // have the same length, the moved leg keeping its direction at the
    // outline; otherwise the moved leg takes the fixed leg's shape and keeps
    // its own end. Nothing happens for an inactive element.
    void FitMovedLeg(int equalLegs);
    // Extras, moved parts and both legs as polylines, as the style's viewport gives.
    void Draw(CDC* dc, int penStyle, float width, COLORREF colour, const CViewTransform& view) const;

    CPointListArray m_PartCurves;
    CPointListArray m_PartKeys;
    CPointListArray m_MovedPartCurves;
    CPointListArray m_MovedPartKeys;
    CPointListArray m_ExtraCurves;
    CPointListArray m_ExtraKeys;
    std::vector<int> m_PartTypes;
    std::vector<int> m_ExtraTypes;
    CPointList m_LegCurve;
    // From the dart point to the outline.
    CPointList m_LegKeys;
    CPointList m_MovedLegCurve;
    CPointList m_MovedLegKeys;
    int m_LegType = 0;
    int m_Active = 1;
};
