// CGCraftPicture: a craft picture on a piece (kind 2048), a logo, embroidery
// or decoration outline made of parts (CGPicturePart): points, splines and
// polylines in piece coordinates with their own line type and width. A
// picture does not grade: its parts are the same in every size.
#pragma once

#include "model/piece/GPPrimitive.h"
#include "platform/Lists.h"

#include <vector>

class CGCraftPicture;

// Outline kinds of a part.
enum : int {
    PICTURE_POINT = 0,
    PICTURE_OPEN_SPLINE = 1,
    PICTURE_CLOSED_SPLINE = 2,
    PICTURE_POLYLINE = 3,
    PICTURE_CLOSED_POLYLINE = 4,
};

// One part: its points and, built on demand, its outline. Every setter marks
// it changed; Load and AssignValues serve new parts and leave the flag.
// A part whose outline is empty (a kind that builds none, a spline whose
// tangent points leave fewer than two points) draws and plots nothing, and
// its bounds are an empty rectangle that takes no part in the picture's.
class CGPicturePart : public CObject {
public:
    CGPicturePart() = default;
    explicit CGPicturePart(CGCraftPicture* owner) : m_pOwner(owner) {}
    CGPicturePart(CGCraftPicture* owner, int kind, int lineType, int lineWidth, const CPointList& points,
                  int startTangent, int endTangent);
    CGPicturePart(const CGPicturePart& other);
    CGPicturePart& operator=(const CGPicturePart& other);

    void Set(CGCraftPicture* owner, int kind, int lineType, int lineWidth, const CPointList& points,
             int startTangent, int endTangent);
    void Get(CGCraftPicture** owner, int* kind, int* lineType, int* lineWidth, CPointList* points,
             int* startTangent, int* endTangent) const;
    // All seven values, the owner included; marked changed.
    void CopyFrom(const CGPicturePart& other);
    // The six values without the owner; the changed flag stays.
    void AssignValues(const CGPicturePart& other);
    void SetOwner(CGCraftPicture* owner) { m_pOwner = owner; }
    CGCraftPicture* GetOwner() const { return m_pOwner; }
    int GetKind() const { return m_nKind; }
    const CPointList& GetPoints() const { return m_Points; }

    void MarkChanged() { m_bChanged = 1; }
    int IsChanged() const { return m_bChanged; }
    // Builds the outline and its bounds when marked changed.
    void Build();
    void GetOutline(CPointList* out);
    CRect GetBounds();
    // Each point scaled about the origin by the factors, turned about it by
    // the sine and cosine, then moved by the offset.
    void Transform(CPoint origin, double sine, double cosine, double xFactor, double yFactor, CPoint offset);
    // Each point scaled about the model origin.
    void Scale(double factor);
    // Within the bounds, the distance to the outline (taken as open) within
    // the tolerance.
    int HitTest(int x, int y, double tol, double* distance);
    // The outline turned by the placement, with mirror set reflected about
    // the line a x + b y + c = 0 (in placed coordinates).
    void Draw(CDC* dc, COLORREF colour, const CPlacement& placement, const CViewTransform& view, int mirror, double a,
              double b, double c);
    void Plot(CPlotJob* job, COLORREF colour, const CPlacement& placement, const CViewTransform& view, int mirror,
              double a, double b, double c);

    int Load(CArchive& ar);
    int Store(CArchive& ar) const;
    // Kind, line type, width and the built outline, plain or mirrored.
    int StoreOutline(CArchive& ar);
    int StoreOutlineMirrored(CArchive& ar, double a, double b, double c);

private:
    int UnitsPerMM() const;
    // The outline turned and mirrored as Draw and Plot show it.
    CPointList ShownOutline(const CPlacement& placement, int mirror, double a, double b, double c);
    void WriteOutline(CArchive& ar, const CPointList& outline) const;

    CGCraftPicture* m_pOwner = nullptr;
    int m_nKind = PICTURE_POINT;
    int m_nLineType = 0;
    int m_nLineWidth = 0;
    CPointList m_Points;
    int m_bStartTangent = 0;
    int m_bEndTangent = 0;
    int m_bChanged = 1;
    CPointList m_Outline;
    CRect m_rcBounds;
};
using CGPicturePartList = CList<CGPicturePart*>;
using CGPicturePartValues = std::vector<CGPicturePart>;

// Ownership: the picture owns its parts.
class CGCraftPicture : public CGPPrimitive {
public:
    explicit CGCraftPicture(CGPattern* piece);
    // Takes over the parts (the caller hands over ownership).
    CGCraftPicture(CGPattern* piece, const CGPicturePartList& parts);

    // Deletes the current parts and takes over the given ones; marks every
    // size changed.
    void SetParts(const CGPicturePartList& parts);
    // The picture's part pointers; the picture keeps them.
    void GetParts(CGPicturePartList* out) const;
    // Value copies of every part.
    void GetPartValues(CGPicturePartValues* out) const;
    // One new part of this picture per value; marks every size changed.
    void SetPartValues(const CGPicturePartValues& values);
    void Transform(CPoint origin, double sine, double cosine, double xFactor, double yFactor, CPoint offset);
    int GetPartCount() const { return static_cast<int>(m_Parts.GetCount()); }

    void SetModified(int size) override;
    void Rebuild(int size) override;
    // The query point itself is the hit point; outside the bounds nothing hits.
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    void DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    // The mirrored half only when symmetric pieces are plotted whole.
    void PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int StoreSize(int size, CArchive& ar, int mirrored) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    CGPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    void Scale(double factor) override;

private:
    COwnedList<CGPicturePart> m_Parts;
};

// The factory row of kind 2048.
void RegisterCraftPictureKind();
