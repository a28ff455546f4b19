// The arcs and circles of the oldest format: the arc through three points
// (3), the circle through three points (4), the arc about a centre from a
// start point towards an end point in a stored direction (7) and the circle
// about a centre through a circle point (8). Their defining points give each
// size its own circle, sampled within 0.5 units (never finer than 3 degrees).
//
// A size whose defining positions fail takes the base size's polyline (one
// level: the base size never falls back); 7 and 8 then answer 0, 3 and 4
// always 1 (three points on no circle are their own polyline at the base
// size). A missing defining point leaves the curve without geometry (empty
// polyline, 0). A position not asked after an invalid one stands at that
// point's last position. The base size's centre and radius, kept by
// BuildPolyline, filter the hit tests; a failed circle of 3 and 4 keeps them.
#pragma once

#include "legacy/entities/OldCurve.h"

#include <vector>

template <class Base>
class TOldArcCurve : public Base {
public:
    COldPoint* GetDefiningPoint(int i) const { return m_aDef[static_cast<std::size_t>(i)]; }
    int GetDefiningCount() const { return static_cast<int>(m_aDef.size()); }
    // Defining points and end points; the whole flag as the constructors set it.
    void SetDefinition(const std::vector<COldPoint*>& points, COldPoint* first, COldPoint* last);
    // The defining points in order and the two end points.
    void GetDefinition(std::vector<COldPoint*>& points, COldPoint*& first, COldPoint*& last) const;
    CPoint GetBaseCentre() const { return m_ptBaseCentre; }
    int GetBaseRadius() const { return m_nBaseRadius; }
    // The circle at a size: 1 when worked out (a failed circle of 3 and 4 writes nothing).
    virtual int GetCircleAtSize(int size, CPoint& centre, int& radius) const = 0;

    void SetVisible(int visible) override;
    int GetReferences(COldElementList& out) const override;
    int RefersTo(const COldElement* e) const override;
    void ReplaceReference(COldElement* oldElement, COldElement* newElement) override;
    int HitTest(int x, int y, double tolerance, int size, CPoint* at, double* distance) override;
    int HitTestVisible(int x, int y, double tolerance, int size, CPoint* at, double* distance) override;
    // The curve's own points instead of the curve: its points on it (the
    // arc about a centre also that centre), the nearest whose own hit test
    // takes the place; the visible forms, of a shown curve, its end points
    // and the points on its visible part. The pick forms take only points of
    // their own position, PickAtVisible only shown ones and end points.
    int PickAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override;
    int FindAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override;
    int PickAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override;
    int FindAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override;
    // Each queued pair once: a new shown arc through three points from the
    // pair's first point through a new free point at the middle of the
    // stretch between them (placed in every size) to the second, nothing for
    // a stretch of fewer than four points; on a circle a pair of one point
    // twice gives a circle through three points (the circle about a centre:
    // that point and new free points a quarter turn back and a half turn
    // round; the one through three points: its own), as a single pair of the
    // three-point kinds' natural ends gives a like curve through its own
    // points. Colour, pen style and width are this curve's; the queue empties.
    void CreatePartCurves() override;
    // The control points about a place on the full polyline (closed ones wrap).
    int FindControlSpan(int size, int x, int y, double tolerance, CPoint* at, double* distance, COldElement** before,
                        COldElement** on, COldElement** after) const override;
    COldElement* Clone() const override;
    void LinkReferences() override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const COldElement* other) override;
    void MarkReferencedUsed() override;
    void RegisterAsDependant() override;
    int BuildPolyline(int size, CPointList& out) const override;
    void GetControlPoints(COldElementList& out) const override;
    int HasAssociated() const override { return m_pAssociated != nullptr; }
    int IsAssociated(const COldElement* e) const override { return m_pAssociated && m_pAssociated == e; }
    COldElement* GetAssociated() const override { return m_pAssociated; }
    void SetEndPoints(COldPoint* first, COldPoint* last) override;
    void GetNaturalEnds(COldElement*& first, COldElement*& last) const override;
    int UsesElement(const COldElement* e) const override;

protected:
    // The definition constructors' tail: end points not given (null) are the
    // kind's own, then the associated element.
    void Define(const std::vector<COldPoint*>& points, COldPoint* first, COldPoint* last, COldPoint* defaultFirst,
                COldPoint* defaultLast, COldElement* associated);
    // natural: the defining points that are the natural ends; control: the
    // control points' defining positions.
    TOldArcCurve(COldStyle* style, WORD color, int subKind, int penStyle, int penWidth, int points, int natural1,
                 int natural2, std::vector<int> control);
    // The kind's own polyline of a size (every defining point set): steps of
    // its construction, falling back on the base size as it says.
    virtual int Shape(int size, CPointList& out) const = 0;
    // The whole flag of end points (or their stored indices) against the
    // defining ones: read and copied records, SetDefinition, SetEndPoints.
    enum EWholeRule { kRecord, kDefinition, kEndPoints };
    template <class T>
    int WholeOf(const std::vector<T>& def, T first, T last, EWholeRule rule) const;
    // The record's values among the indices (7: the direction flag).
    virtual void LoadValues(CArchive&) {}
    virtual void StoreValues(CArchive&) const {}
    virtual void CopyValues(const TOldArcCurve&) {}
    int HasAllDefining() const;
    // The point's position, or its last one when not asked.
    static CPoint LastOf(const COldPoint* p, int size) { return p->GetStoredPosition(size); }
    int BaseIndex() const;
    int RingFilter(int x, int y, double tolerance, int size) const;
    // The points the picks test: pick (own positions only), visible (of a
    // shown curve: the ends and the points on its visible part), shown (the
    // visible pick's shown points and end points).
    std::vector<COldPoint*> PickCandidates(int size, int pick, int visible) const;

    std::vector<COldPoint*> m_aDef;
    std::vector<int> m_aDefIndex;
    COldElement* m_pAssociated = nullptr;
    int m_nAssociatedIndex = -1;
    mutable CPoint m_ptBaseCentre;
    mutable int m_nBaseRadius = 0;

private:
    int m_nNatural1;
    int m_nNatural2;
    std::vector<int> m_aControl;
};

class COldCurveCircle : public TOldArcCurve<COldCurveClosed> {
public:
    COldCurveCircle(COldStyle* style, WORD color, int penStyle = 0, int penWidth = 1);
    // From its definition; ends not given are the circle point twice (a whole
    // circle: the early pieces' upgrade).
    COldCurveCircle(COldStyle* style, WORD color, int penStyle, int penWidth, COldPoint* centre, COldPoint* onCircle,
                    COldPoint* first = nullptr, COldPoint* last = nullptr, COldElement* associated = nullptr);
    int GetCircleAtSize(int size, CPoint& centre, int& radius) const override;

protected:
    int Shape(int size, CPointList& out) const override;
};

class COldCurveArc : public TOldArcCurve<COldCurveOpen> {
public:
    COldCurveArc(COldStyle* style, WORD color, int penStyle = 0, int penWidth = 1);
    // From its definition; ends not given are the start and the end point.
    COldCurveArc(COldStyle* style, WORD color, int penStyle, int penWidth, COldPoint* centre, COldPoint* start,
                 COldPoint* end, int direction, COldPoint* first = nullptr, COldPoint* last = nullptr,
                 COldElement* associated = nullptr);
    int GetDirection() const { return m_nDirection; }
    void SetDirection(int d) { m_nDirection = d, MarkDirty(-1); }
    int GetCircleAtSize(int size, CPoint& centre, int& radius) const override;

protected:
    int Shape(int size, CPointList& out) const override;
    void LoadValues(CArchive& ar) override;
    void StoreValues(CArchive& ar) const override;
    void CopyValues(const TOldArcCurve& other) override;

private:
    int m_nDirection = 1;
};

// The three-point kinds remember their points' base positions and follow
// their anchors as the curves through points do.
template <class Base>
class TOldCurve3P : public TOldArcCurve<Base> {
public:
    int GetCircleAtSize(int size, CPoint& centre, int& radius) const override;
    void RememberBasePositions() override;
    int FollowAnchors() override;

protected:
    TOldCurve3P(COldStyle* style, WORD color, int subKind, int penStyle, int penWidth)
        : TOldArcCurve<Base>(style, color, subKind, penStyle, penWidth, 3, 0, 2, {0, 1, 2}) {}
    // The circle or arc through the three positions (0: none).
    virtual int Through(const CPoint& a, const CPoint& b, const CPoint& c, CPointList& out) const = 0;
    int Shape(int size, CPointList& out) const override;

private:
    std::vector<CPoint> m_aRemembered;
    int m_bRemembered = 0;
};

class COldCurveArc3P : public TOldCurve3P<COldCurveOpen> {
public:
    COldCurveArc3P(COldStyle* style, WORD color, int penStyle = 0, int penWidth = 1)
        : TOldCurve3P(style, color, 3, penStyle, penWidth) {}
    // Through three points; ends not given are the first and the third.
    COldCurveArc3P(COldStyle* style, WORD color, int penStyle, int penWidth, COldPoint* a, COldPoint* b, COldPoint* c,
                   COldPoint* first = nullptr, COldPoint* last = nullptr, COldElement* associated = nullptr)
        : COldCurveArc3P(style, color, penStyle, penWidth) {
        Define({a, b, c}, first, last, a, c, associated);
    }

protected:
    int Through(const CPoint& a, const CPoint& b, const CPoint& c, CPointList& out) const override;
};

class COldCurveCircle3P : public TOldCurve3P<COldCurveClosed> {
public:
    COldCurveCircle3P(COldStyle* style, WORD color, int penStyle = 0, int penWidth = 1)
        : TOldCurve3P(style, color, 4, penStyle, penWidth) {}
    // Through three points; ends not given are the first point twice.
    COldCurveCircle3P(COldStyle* style, WORD color, int penStyle, int penWidth, COldPoint* a, COldPoint* b,
                      COldPoint* c, COldPoint* first = nullptr, COldPoint* last = nullptr,
                      COldElement* associated = nullptr)
        : COldCurveCircle3P(style, color, penStyle, penWidth) {
        Define({a, b, c}, first, last, a, a, associated);
    }

protected:
    int Through(const CPoint& a, const CPoint& b, const CPoint& c, CPointList& out) const override;
};
