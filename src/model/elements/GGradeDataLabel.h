// CGGradeDataLabel: the grade label a design-line node or a piece control
// point may carry: two arrows along the piece's axes with the grade steps of the
// point in every size. Only the offset from the owner's point is stored; the
// rest is the layout, made again whenever the label is shown.
#pragma once

#include "geometry/Placement.h"
#include "platform/Types.h"

#include <cfloat>
#include <string>
#include <vector>

class CArchive;
class CDC;
class CPlotJob;
class CViewTransform;
class CGDPPoint;

class CGGradeDataLabel : public CObject {
public:
    CGGradeDataLabel() = default;
    CGGradeDataLabel(CObject* owner, CPoint offset) : m_pOwner(owner), m_ptOffset(offset) {}
    // Copies the owner, offset, stale flag, layout points and texts; the view
    // the layout was made for is not copied, so the copy lays itself out again.
    CGGradeDataLabel(const CGGradeDataLabel& other);
    CGGradeDataLabel& operator=(const CGGradeDataLabel&) = delete;

    CPoint GetOffset() const { return m_ptOffset; }
    void SetOffset(CPoint offset) {
        m_ptOffset = offset;
        m_bLayoutStale = 1;
    }
    // The design point the label stands at: the node's point or the piece
    // control point's point; none without an owner.
    const CGDPPoint* GetOwnerPoint() const;
    // The anchor and the two direction points, towards the larger sizes in the
    // piece's placed orientation.
    void UpdateAnchor();
    // The grade steps of the owner point along x and y, turned by the placement.
    void UpdateTexts(const CPlacement& placement);
    // Drawing (a null dc draws with OpenGL), plotting, the placed bound (the
    // label turned, less the placement's offset) and the hit test of the
    // laid-out label; all follow the piece's placement.
    void Draw(CDC* dc, const CPlacement& placement, COLORREF colour, const CViewTransform& view);
    void Plot(CPlotJob* job, const CPlacement& placement, COLORREF colour, const CViewTransform& view);
    CRect GetRect(const CPlacement& placement) const;
    // No hit before the first layout.
    int HitTest(int x, int y, double tol, double* distance) const;
    // Stored form: the offset as two int32.
    void Load(CArchive& ar);
    void Store(CArchive& ar) const;

    CObject* m_pOwner = nullptr;  // the node or control point that owns the label
    CPoint m_ptOffset;            // from the owner's base-size position, model units
    int m_bLayoutStale = 1;
    CPoint m_ptAnchor;
    CPoint m_ptXDirection, m_ptYDirection;
    CPoint m_xArrow[4];  // base, tip, two head corners
    CPoint m_yArrow[3];  // tip, two head corners (the base is the anchor)
    CPoint m_xTextBox[4], m_yTextBox[4];
    std::vector<std::string> m_xTexts, m_yTexts;
    // The turn and the view scale of the last layout (the offsets play no part in it).
    CPlacement m_lastTurn;
    double m_dLastScale = 0.0;
};

// The nearest of the labels offered to it within the tolerance; on equal
// distances the first offered stays. Curves and assistant curves pick their
// node labels through it.
class CGradeLabelNearest {
public:
    void Offer(CGGradeDataLabel* label, int x, int y, double tol);
    int Take(double tol, CGGradeDataLabel** label, double* distance) const;

private:
    CGGradeDataLabel* m_pBest = nullptr;
    double m_dBest = DBL_MAX;
};
