// CGButtonHole: the buttonholes of a piece (kind 1024), placed like the drill
// hole's row (CGHoleRow) with a buttonhole shape (CGButtonHoleAttr) at every
// position. The shapes' geometry, the turning with the line, the drawing and
// the stored form come with the buttonholes themselves.
#pragma once

#include "model/kinds/GDrillHole.h"

#include <vector>

// The user's shape (type 0-8, angle in degrees, five dimensions in model
// units) and, once placed, its position P0 and shape points P1-P9.
class CGButtonHoleAttr {
public:
    CGButtonHoleAttr() = default;
    CGButtonHoleAttr(int type, double angle, int d1, int d2, int d3, int d4, int d5) {
        SetValues(type, angle, d1, d2, d3, d4, d5);
    }
    void SetValues(int type, double angle, int d1, int d2, int d3, int d4, int d5);
    CPoint GetPosition() const { return m_Points[0]; }
    bool operator==(const CGButtonHoleAttr&) const = default;

    int m_nType = 0;
    double m_dAngle = 0.0;
    int m_nD1 = 1000;
    int m_nD2 = 600;
    int m_nD3 = 0;
    int m_nD4 = 0;
    int m_nD5 = 0;
    CPoint m_Points[10];
    int m_bPointsStale = 1;
};
using CGButtonHoleAttrList = CList<CGButtonHoleAttr>;

class CGButtonHole : public CGHoleRow {
public:
    explicit CGButtonHole(CGPattern* piece);

    CGButtonHoleAttr GetAttributes() const { return m_Attributes; }
    // Marks every size changed; the angle-follows-line flag stays.
    void SetAttributes(const CGButtonHoleAttr& attributes);
    int GetExtraValue() const { return m_bAngleFollowsLine; }
    void SetExtraValue(int follows);
    // The buttonholes cached for the size; a size marked changed is not rebuilt.
    int GetHoleCount(int size) const;
    // The placed buttonholes of the size in placement order; a size marked
    // changed is rebuilt first. Returns 1.
    int GetHoles(int size, CGButtonHoleAttrList* out);
    // 0 when the size has no i-th buttonhole.
    int GetHoleAttributes(int size, int index, CGButtonHoleAttr* out);

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    // Until the walk along a line and the shapes are built, a row on a line has
    // no buttonholes and a buttonhole on a point only its position.
    void Rebuild(int size) override;

protected:
    // For Rebuild: a size's placed buttonholes and their bounds.
    void SetSizeHoles(int size, const CGButtonHoleAttrList& holes, const CRect& bounds);

private:
    bool HasHoleSize(int size) const { return size >= 0 && size < static_cast<int>(m_Placed.size()); }

    CGButtonHoleAttr m_Attributes;
    int m_bAngleFollowsLine = 0;
    std::vector<CGButtonHoleAttrList> m_Placed;
};
