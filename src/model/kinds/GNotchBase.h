// CGNotchBase: a notch, or a group of equally spaced notches, on one curve of a
// piece (kind 32 on a border, 0x8000 on a seam line), with its placement per
// size, its attributes and the drawn notch records (CGNotchGeometry) per size.
// The placement walk that turns the values into geometry comes with the notches.
#pragma once

#include "model/piece/GPPrimitive.h"
#include "platform/Lists.h"

#include <vector>

class CGPCurve;
class CGDPPoint;

// One drawn notch: where it meets its line, its inner end and the four corners
// half the notch width to either side of both.
class CGNotchGeometry {
public:
    CGNotchGeometry() = default;
    CGNotchGeometry(int baseX, int baseY, int tipX, int tipY, int x3, int y3, int x4, int y4, int x5, int y5,
                    int x6, int y6);
    void Assign(const CGNotchGeometry& other) { *this = other; }
    // From the smallest to the largest + 1 of the six points.
    CRect GetExtent() const;
    bool operator==(const CGNotchGeometry&) const = default;

    CPoint m_Base;
    CPoint m_Tip;
    CPoint m_BaseMinus;
    CPoint m_BasePlus;
    CPoint m_TipPlus;
    CPoint m_TipMinus;
};
using CGNotchGeometryList = CList<CGNotchGeometry>;

// Placement modes.
enum : int { NOTCH_BY_DISTANCE = 0, NOTCH_BY_RATIO = 1, NOTCH_AT_CTRL_POINT = 2 };

// Everything GetPlacement hands out at once.
struct CNotchPlacement {
    CGPCurve* curve = nullptr;
    CGDPPoint* pointA = nullptr;
    CGDPPoint* pointB = nullptr;
    int mode = NOTCH_BY_DISTANCE;
    int backEdge = 0;
    std::vector<int> distances; // per size, mode 0
    std::vector<double> ratios; // per size, mode 1
    int count = 1;
    int spacing = 0;
    int oneWay = 0;
};

// The eight attributes: type 1 T, 2 V, 3 U, 4 I, 5 BOX; depth and width in
// model units; angle in degrees; output 0 knife, 1 draw only; plaid matching.
struct CNotchAttributes {
    int type = 1;
    int depth = 0;
    int width = 0;
    double angle = 0.0;
    int output = 0;
    int matchNumber = 0;
    int matchX = 0;
    int matchY = 0;
    bool operator==(const CNotchAttributes&) const = default;
};

// Invariant: the per-size arrays and geometry lists hold one entry per size.
// Ownership: the curve and the points belong to the piece.
class CGNotchBase : public CGPPrimitive {
public:
    // Placement setters; each marks every size changed.
    void SetAtCtrlPoint(CGPCurve* curve, int backEdge, CGDPPoint* pointA);
    void SetByUniformDistance(CGPCurve* curve, CGDPPoint* pointA, int distance, int count, int spacing, int oneWay);
    void SetByDistance(CGPCurve* curve, CGDPPoint* pointA, const std::vector<int>& distances, int count, int spacing,
                       int oneWay);
    void SetByUniformPosition(CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB, double ratio, int count,
                              int spacing, int oneWay);
    void SetByPosition(CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB, const std::vector<double>& ratios,
                       int count, int spacing, int oneWay);
    void GetPlacement(CNotchPlacement* out) const;
    // A corner notch also loses its distances, group and angle.
    void SetNotchAttributes(const CNotchAttributes& attributes);
    CNotchAttributes GetNotchAttributes() const { return m_Attributes; }

    CGPCurve* GetCurve() const { return m_pCurve; }
    int GetCount() const { return m_nNotchCount; }
    int GetPlacementMode() const { return m_nPlacement; }
    void SetOneWayGroup(int oneWay) { m_bOneWay = oneWay; }
    int IsOneWayGroup() const { return m_bOneWay; }
    void SetPolylinePlacement() { m_bOnPolyline = 1; }
    int IsPolylinePlacement() const { return m_bOnPolyline; }

    // The drawn notches of a size on the curve (net line) and on its seam
    // outline (cut line); a size marked changed is rebuilt first.
    void GetGeometry(int size, CGNotchGeometryList* out);
    void GetCutLineGeometry(int size, CGNotchGeometryList* out);

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    // Until the placement walk is built a notch has no drawn notches.
    void Rebuild(int size) override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) override;
    void GetPrimitives(CGPPrimitiveList* list) override;
    int UsesPrimitive(const CGPPrimitive* primitive) override;
    void Scale(double factor) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

protected:
    CGNotchBase(int kind, CGPattern* piece);
    // For Rebuild: the size's records and bounds from both lists.
    void SetSizeGeometry(int size, const CGNotchGeometryList& net, const CGNotchGeometryList& cut);

private:
    void Place(CGPCurve* curve, CGDPPoint* pointA, CGDPPoint* pointB, int mode, int count, int spacing, int oneWay);
    bool HasSize(int size) const { return size >= 0 && size < static_cast<int>(m_Net.size()); }

    CGPCurve* m_pCurve = nullptr;
    CGDPPoint* m_pPointA = nullptr;
    CGDPPoint* m_pPointB = nullptr;
    int m_nPlacement = NOTCH_BY_DISTANCE;
    int m_bBackEdge = 0;
    std::vector<int> m_Distances;
    std::vector<double> m_Ratios;
    int m_nNotchCount = 1;
    int m_bOneWay = 0;
    int m_nSpacing = 0;
    int m_bOnPolyline = 0;
    CNotchAttributes m_Attributes;
    std::vector<CGNotchGeometryList> m_Net;
    std::vector<CGNotchGeometryList> m_Cut;
};

class CGSeamLineNotch;

// A notch on a border or inner border; it may know its copy on the seam line.
class CGNotch : public CGNotchBase {
public:
    explicit CGNotch(CGPattern* piece) : CGNotchBase(PK_NOTCH, piece) {}
    void SetSeamLinePartner(CGSeamLineNotch* partner) { m_pSeamLinePartner = partner; }
    CGSeamLineNotch* GetSeamLinePartner() const { return m_pSeamLinePartner; }

private:
    CGSeamLineNotch* m_pSeamLinePartner = nullptr;
};

// A notch on a seam line; it may know the notch it was made from.
class CGSeamLineNotch : public CGNotchBase {
public:
    explicit CGSeamLineNotch(CGPattern* piece) : CGNotchBase(PK_SEAM_LINE_NOTCH, piece) {}
    void SetSource(CGNotch* source, int flag);
    CGNotch* GetSource() const { return m_pSource; }
    int GetSourceFlag() const { return m_nSourceFlag; }

private:
    CGNotch* m_pSource = nullptr;
    int m_nSourceFlag = 0;
};
