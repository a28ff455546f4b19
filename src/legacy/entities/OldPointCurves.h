// The curves through control points: the polyline (5) and the polygon (6),
// joined by straight segments, and their curved twins the open spline (1) and
// the closed spline (2), a smooth interpolating cubic sampled at 0.1 mm.
//
// In the base size the full polyline comes from every control point's
// position; in another size the points with a position of their own anchor
// it and the others follow their anchors by the similarity of the surrounding
// anchor pair (RedistributeAroundAnchors). Positions are asked while every
// earlier one succeeded; later entries repeat the last one and the result is
// 0. An open spline built in another size writes its followers' positions back
// into them (they become non-parametric there).
//
// Damaged files: a stored index that names no point is left out at linking
// (the stored indices stay as read, for the direction questions); a record
// without control points reads whole with no end points and builds an empty
// polyline, result 0.
#pragma once

#include "legacy/entities/OldCurve.h"

#include <vector>

template <class Base>
class TOldPointCurve : public Base {
public:
    void SetControlPoints(const COldElementList& points) override;
    void GetControlPoints(COldElementList& out) const override;
    const std::vector<COldPoint*>& ControlPoints() const { return m_aPoints; }
    const std::vector<int>& StoredIndices() const { return m_aStored; }
    int GetReferences(COldElementList& out) const override;
    void GetNaturalEnds(COldElement*& first, COldElement*& last) const override;
    int RefersTo(const COldElement* e) const override;
    void ReplaceReference(COldElement* oldElement, COldElement* newElement) override;
    int HasAssociated() const override { return m_pAssociated != nullptr; }
    int IsAssociated(const COldElement* e) const override { return m_pAssociated && m_pAssociated == e; }
    COldElement* GetAssociated() const override { return m_pAssociated; }
    void SetVisible(int visible) override;
    void SetEndPoints(COldPoint* first, COldPoint* last) override;
    void MarkReferencedUsed() override;
    void RegisterAsDependant() override;
    void LinkReferences() override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const COldElement* other) override;
    int BuildPolyline(int size, CPointList& out) const override;
    void RememberBasePositions() override;
    int FollowAnchors() override;
    int UsesElement(const COldElement* e) const override;
    // The part pairs' points not yet among the control points go in where
    // they lie along the curve at the base size; then each part between a
    // pair becomes a new shown curve of the style (MakePart) with this
    // curve's colour, pen style and width, open from the first point of the
    // pair to the second (a closed curve's forward round its outline). A
    // closed curve whose one pair names a control point twice is copied
    // whole. The queue is emptied.
    void CreatePartCurves() override;
    // On the base size's polyline; a control point's place is where its
    // base position lies on it (the splines' sampled points between them).
    int LocatePosition(int x, int y, double tolerance, COldElement*& after, int& existing) const override;
    // The control point nearest under the position (by the points' own hit
    // test); the visible forms only for a shown curve, among the control
    // points on its visible part.
    int PickAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override;
    int FindAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override {
        return PickControl(x, y, tolerance, size, nullptr, hit, at, 0);
    }
    int PickAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override;
    int FindAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override {
        return PickAtVisible(x, y, tolerance, size, hit, at);
    }
    int FindControlSpan(int size, int x, int y, double tolerance, CPoint* at, double* distance, COldElement** before,
                        COldElement** on, COldElement** after) const override;
    int LocateControlSpan(int size, int x, int y, double tolerance, CPoint* at, double* distance, int* before,
                          int* on, int* after) const override;

protected:
    TOldPointCurve(COldStyle* style, WORD color, int subKind, int penStyle, int penWidth)
        : Base(style, color, subKind, penStyle, penWidth) {}
    // The record from the count on: count, indices, associated, the two ends.
    // Negative control indices are replaced by the one before (polylines).
    void LoadIndices(CArchive& ar, int replaceNegative);
    // The end indices by the whole rule, then the whole flag; mode 2 or a
    // hidden record take the natural ends. No indices: whole, no ends.
    void SettleEnds(int naturalEnds);
    // Anchor (0) or follower (1) in a size other than the base size.
    virtual unsigned FollowFlag(const COldPoint* p) const;
    // The work list made a polyline (the splines sample it).
    virtual void Shape(int size, const std::vector<CPoint>& work, const std::vector<unsigned>& flags,
                       CPointList& out) const;
    // Positions at the base size and, redistributed, at the size: 1 when
    // every position was obtained (stop at the first failure).
    int WorkPositions(int size, std::vector<CPoint>& work, std::vector<unsigned>& flags, int followAll) const;
    int IsNaturalPair(int first, int last) const;
    // filtered: only the points PickAt takes.
    int PickControl(int x, int y, double tolerance, int size, const CPointList* onPart, COldElement** hit,
                    CPoint* at, int filtered) const;
    // Whether PickAt takes a control point (the splines pass over some).
    virtual int TakesInPick(const COldPoint*) const { return 1; }
    // A new curve of the part's kind (the polyline's for the straight
    // kinds, the open spline's for the splines; whole: this kind), not listed.
    virtual COldCurve* MakePart(int whole) const = 0;
    int HasRemembered() const { return m_bRemembered; }

    std::vector<int> m_aStored;
    int m_nStoredAssociated = -1;

private:
    std::vector<COldPoint*> m_aPoints;
    COldElement* m_pAssociated = nullptr;
    std::vector<CPoint> m_aRemembered;
    int m_bRemembered = 0;
};

class COldCurvePolyline : public TOldPointCurve<COldCurveOpen> {
public:
    COldCurvePolyline(COldStyle* style, WORD color, int penStyle = 0, int penWidth = 1)
        : COldCurvePolyline(style, color, 5, penStyle, penWidth) {}
    int Load(CArchive& ar) override;
    int GetFollowingEndPosition(int size, const COldPoint* point, CPoint& out) const override;
    // A first or last control point that is a relative point gives way to a
    // vertex point of this curve at its base position, with its colour and
    // visible flag: listed in the style, swapped in everywhere, the relative
    // point removed (hidden while a dimension still measures it).
    void ReplaceRelativeEnds() override;

protected:
    COldCurve* MakePart(int whole) const override;

protected:
    COldCurvePolyline(COldStyle* style, WORD color, int subKind, int penStyle, int penWidth)
        : TOldPointCurve(style, color, subKind, penStyle, penWidth) {}

private:
    mutable std::vector<std::uint8_t> m_aFollowBusy;
};

class COldCurvePolygon : public TOldPointCurve<COldCurveClosed> {
public:
    COldCurvePolygon(COldStyle* style, WORD color, int penStyle = 0, int penWidth = 1)
        : COldCurvePolygon(style, color, 6, penStyle, penWidth) {}
    int Load(CArchive& ar) override;

protected:
    COldCurve* MakePart(int whole) const override;
    COldCurvePolygon(COldStyle* style, WORD color, int subKind, int penStyle, int penWidth)
        : TOldPointCurve(style, color, subKind, penStyle, penWidth) {}
};

class COldCurveSpline : public COldCurvePolyline {
public:
    COldCurveSpline(COldStyle* style, WORD color, int penStyle = 0, int penWidth = 1)
        : COldCurvePolyline(style, color, 1, penStyle, penWidth) {}
    int Load(CArchive& ar) override;
    // The stored control indices, as read.
    int IsFirstStoredIndex(int index) const;
    int IsStoredBefore(int a, int b) const;

protected:
    // PickAt takes only points of their own position, and shown ones: a
    // follower moves with its anchors and is not picked off the curve.
    int TakesInPick(const COldPoint* p) const override { return p->HasOwnPosition() && p->IsVisible(); }
    COldCurve* MakePart(int whole) const override;
    void Shape(int size, const std::vector<CPoint>& work, const std::vector<unsigned>& flags,
               CPointList& out) const override;
};

class COldCurveClosedSpline : public COldCurvePolygon {
public:
    COldCurveClosedSpline(COldStyle* style, WORD color, int penStyle = 0, int penWidth = 1)
        : COldCurvePolygon(style, color, 2, penStyle, penWidth) {}
    int Load(CArchive& ar) override;

protected:
    // PickAt takes only points of their own position.
    int TakesInPick(const COldPoint* p) const override { return p->HasOwnPosition(); }
    COldCurve* MakePart(int whole) const override;
    void Shape(int size, const std::vector<CPoint>& work, const std::vector<unsigned>& flags,
               CPointList& out) const override;
};
