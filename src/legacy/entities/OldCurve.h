// COldCurve: the base of the curves of the oldest format (kind 4), with its
// two intermediate classes COldCurveOpen and COldCurveClosed. A sub-kind holds
// the control points and builds the full polyline of a size (BuildPolyline);
// the base keeps, per size, that full polyline and the visible one cut between
// the two end points, each behind its own flag (the element's dirty flag for
// the full one, the recut flag for the visible one), and measures along them.
//
// Mends of a damaged file: a missing end point counts as the natural end (the
// visible polyline is the full one); a ratio or distance that is not finite
// counts as 0; a closed walk takes whole laps off first and a zero perimeter
// answers the located point, so no walk runs without end. A size outside the
// style changes nothing and BuildPolyline answers 0 for it.
#pragma once

#include "legacy/entities/OldPoint.h"

#include "legacy/entities/OldFormula.h"

#include "platform/NestingGuard.h"

#include <cstdint>

class COldCurve : public COldElement {
public:
    COldCurve(COldStyle* style, WORD color, int subKind, int penStyle = 0, int penWidth = 1, int closed = -1);

    int GetSubKind() const override { return m_nSubKind; }
    void SetLineType(int t) { m_nPenStyle = t; }
    int GetLineType() const { return m_nPenStyle; }
    void SetLineWidth(int w) { m_nPenWidth = w; }
    int GetLineWidth() const { return m_nPenWidth; }
    int IsClosed() const { return m_bClosed; }
    void GetEndPoints(COldElement*& first, COldElement*& last) const;
    int IsWholeCurve() const { return m_bWhole; }
    int IsEndPoint(const COldElement* e) const { return e && (e == m_pFirstEnd || e == m_pLastEnd); }
    void MarkTrimDirty(int size) const;
    int IsTrimDirty(int size) const;
    void AddPartPair(COldPoint* a, COldPoint* b);
    // The base size's polyline bounds grown by one (built first when dirty).
    CRect GetBaseBounds() const;
    void UpdateScreenCache(const CViewTransform& view) const;
    int PointAtDistanceByFormula(int size, const COldPoint* ref, int direction, COldFormula formula, int* x,
                                 int* y) const;
    int PointAtDistanceAltByFormula(int size, const COldPoint* ref, int direction, COldFormula formula, int* x,
                                    int* y) const;
    // The end point nearer (x, y) along the visible polyline of the size: the
    // first when (x, y) is not on it or the curve is a whole closed outline,
    // the last on a tie (a missing end counts as the natural one).
    COldElement* NearestEnd(int size, int x, int y) const;
    // The visible polyline's length, and the length from its start to (x, y)
    // (from its end when `end` is the last end point); whole curves measure as
    // GetPartLengths does. A place off the polyline measures the chord.
    void GetPartLengthsAt(int size, const COldPoint* end, int x, int y, int direction, int* whole,
                          int* part) const;
    // The cached full polyline of a size as last built (empty outside).
    const CPointList& FullPolyline(int size) const;

    CRect GetBounds(int size) const override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void Recompute() override;
    void MarkReferencedUsed() override;
    void RegisterAsDependant() override;
    int Load(CArchive&) override { return 0; }
    int Store(CArchive&) const override { return 0; }

    // ---- The curve's own operations, in slot order.
    virtual void CreatePartCurves() {}
    // 0 here; the open and closed classes answer along the visible polyline
    // of the base size (BetweenAlong, InOrderAlong).
    virtual int IsBetween(int, int, int, int, int, int) const { return 0; }
    virtual int IsInOrder(int, int, int, int) const { return 0; }
    // The visible polyline of the size (always 1 for the open and closed classes).
    virtual int GetPolyline(int size, CPointList& out) const;
    // The full polyline: from the cache when the size is clean, else built
    // from the control points; nonzero when every position was obtained.
    virtual int BuildPolyline(int size, CPointList& out) const;
    virtual void SetControlPoints(const COldElementList&) {}
    virtual void GetControlPoints(COldElementList& out) const { out.RemoveAll(); }
    virtual int HasAssociated() const { return 0; }
    virtual int IsAssociated(const COldElement*) const { return 0; }
    virtual COldElement* GetAssociated() const { return nullptr; }
    virtual void SetEndPoints(COldPoint* first, COldPoint* last);
    virtual void RememberBasePositions() {}
    virtual int FollowAnchors() { return 0; }
    virtual int GetFollowingEndPosition(int, const COldPoint*, CPoint&) const { return 0; }
    virtual void ReplaceRelativeEnds() {}
    virtual int PointAtRatioFrom(int size, const COldPoint* from, const COldPoint* to, int direction, double ratio,
                                 int* x, int* y) const;
    virtual int PointAtRatio(int size, const COldPoint* ref, int direction, double ratio, int* x, int* y) const;
    virtual int PointAtDistance(int size, const COldPoint* ref, int direction, int distance, int* x, int* y) const;
    virtual int PointAtDistanceAlt(int size, const COldPoint* ref, int direction, int distance, int* x,
                                   int* y) const;
    virtual int GetPartLength(int size, const COldElement* first, const COldElement* second, int direction) const;
    virtual void GetPartLengths(int size, const COldPoint* point, int x, int y, int direction, int* whole,
                                int* part) const;
    virtual void GetNaturalEnds(COldElement*&, COldElement*&) const {}
    // (x, y) placed on the full polyline of the size within the tolerance:
    // the place, its distance and the control points before, at and after it
    // (or their positions in the control list, -1 for none). 0 here.
    virtual int FindControlSpan(int, int, int, double, CPoint*, double*, COldElement**, COldElement**,
                                COldElement**) const {
        return 0;
    }
    virtual int LocateControlSpan(int, int, int, double, CPoint*, double*, int*, int*, int*) const { return 0; }
    virtual int UsesElement(const COldElement* e) const;

    // ---- The container's questions of the kinds.
    // Where the position lies along the curve at the base size, within the
    // tolerance: 1 and the control point it follows (after), and whether it
    // is that control point's own place (existing); 0 when not on the curve.
    virtual int LocatePosition(int, int, double, COldElement*& /*after*/, int& /*existing*/) const { return 0; }
    virtual int IsDerived() const { return 0; }
    virtual COldElement* GetBaseCurve() const { return nullptr; }
    // Re-fits the shape through its points (the spline kinds); nonzero when it changed.
    virtual void Refit() {}

protected:
    // The control span of FindControlSpan and LocateControlSpan: each control
    // point's place on the full polyline is where its position at the size
    // lies, searched onward from the one before (a point not found there
    // bounds nothing); a closed curve's span wraps round.
    int ControlSpanAt(int size, int x, int y, double tolerance, CPoint* at, double* distance, int* before, int* on,
                      int* after) const;
    // Going on from the first point, the second is met before the third (or
    // the end; a whole closed outline goes round once). A point off the
    // curve is never met.
    int BetweenAlong(int x1, int y1, int x2, int y2, int x3, int y3) const;
    // The first point is met before the second walking from the start (a
    // second point off the curve is never met); at a start that is also the
    // end, the point there counts as the end nearer the other point.
    int InOrderAlong(int x1, int y1, int x2, int y2) const;
    // BuildPolyline's frame: a clean size's cache (1); a size asked again
    // while being built, or nested too deep, its cache (0, left dirty); else
    // build(list) makes the polyline, which is stored and handed out.
    template <class Build>
    int BuildCached(int size, CPointList& out, Build build) const {
        if (!HasSize(size)) {
            out.RemoveAll();
            return 0;
        }
        if (!IsDirty(size)) {
            out = FullPolyline(size);
            return 1;
        }
        CNestingGuard guard(BusyMark(size));
        if (!guard) {
            out = FullPolyline(size);
            return 0;
        }
        CPointList built;
        const int r = build(built);
        StoreBuilt(size, built);
        out = built;
        return r;
    }
    // The points that follow (flag nonzero) moved from their remembered base
    // positions around the anchors' current ones; relative points, and this
    // curve's own vertex points where vertices count, take the new position
    // and spread the change. 1 when one moved.
    int MoveFollowers(const std::vector<COldPoint*>& points, const std::vector<CPoint>& remembered,
                      const std::vector<unsigned>& flags, int vertices);
    // The length along the full polyline between two positions, chosen by
    // the kind (a part that cannot be cut: the chord).
    virtual int PartBetween(const CPointList& full, CPoint a, CPoint b, int direction) const;
    // The visible polyline of the open and closed classes: built and cut when
    // stale, the full one when whole (a missing end point counts as the
    // natural end).
    int CutPolyline(int size, CPointList& out) const;
    // Stores a built polyline of the size: dirty cleared, recut set, and at the
    // base size the base bounds and the screen cache.
    void StoreBuilt(int size, const CPointList& built) const;
    // The per-size mark of the evaluation guard.
    std::uint8_t& BusyMark(int size) const { return m_aBusy[static_cast<std::size_t>(size)]; }
    void SetEndPointsRaw(COldPoint* first, COldPoint* last) { m_pFirstEnd = first, m_pLastEnd = last; }
    // The queued part pairs, first and second point by turns; emptied once made.
    const CList<COldPoint*>& PartPairs() const { return m_lstPartPairs; }
    void ClearPartPairs() { m_lstPartPairs.RemoveAll(); }
    COldPoint* FirstEnd() const { return m_pFirstEnd; }
    COldPoint* LastEnd() const { return m_pLastEnd; }
    void SetWhole(int whole) { m_bWhole = whole; }
    // The cached visible polyline of a size (within the sizes).
    CPointList& VisibleSlot(int size) const { return m_aVisible[static_cast<std::size_t>(size)]; }
    void SetBaseBounds(const CRect& r) const { m_rcBase = r; }
    void ClearTrimDirty(int size) const { m_aRecut[static_cast<std::size_t>(size)] = 0; }
    int m_nFirstEndIndex = -1;
    int m_nLastEndIndex = -1;

private:
    int m_nSubKind;
    int m_nPenStyle;
    int m_nPenWidth;
    COldPoint* m_pFirstEnd = nullptr;
    COldPoint* m_pLastEnd = nullptr;
    int m_bWhole = 1;
    int m_bClosed;
    mutable std::vector<CPointList> m_aFull;
    mutable std::vector<CPointList> m_aVisible;
    mutable std::vector<int> m_aRecut;
    mutable std::vector<std::uint8_t> m_aBusy;
    mutable CRect m_rcBase;
    CList<COldPoint*> m_lstPartPairs;

protected:
    mutable int m_bScreenValid = 0;
    mutable double m_dScreenScale = 0.0;
    mutable CPoint m_ptScreenOrigin;
    mutable CPointList m_lstScreen;
};

// The nearest of the candidates whose own hit test takes (x, y) at the size
// and, with a polyline given, whose hit lies on it (within 5 units).
int PickNearestPoint(const std::vector<COldPoint*>& candidates, int x, int y, double tolerance, int size,
                     const CPointList* onPart, COldElement** hit, CPoint* at);

class COldCurveOpen : public COldCurve {
public:
    COldCurveOpen(COldStyle* style, WORD color, int subKind, int penStyle = 0, int penWidth = 1)
        : COldCurve(style, color, subKind, penStyle, penWidth, 0) {}
    int HitTest(int x, int y, double tolerance, int size, CPoint* at, double* distance) override;
    int HitTestVisible(int x, int y, double tolerance, int size, CPoint* at, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void DrawMarker(int size, CDC* dc, const CViewTransform& view) override;
    // The full polyline in the current pen's colour, width 1, then every control point highlighted.
    void DrawHighlighted(int size, CDC* dc, const CViewTransform& view) override;
    int IsBetween(int x1, int y1, int x2, int y2, int x3, int y3) const override {
        return BetweenAlong(x1, y1, x2, y2, x3, y3);
    }
    int IsInOrder(int x1, int y1, int x2, int y2) const override { return InOrderAlong(x1, y1, x2, y2); }
    int GetPolyline(int size, CPointList& out) const override;
    int PointAtRatioFrom(int size, const COldPoint* from, const COldPoint* to, int direction, double ratio, int* x,
                         int* y) const override;
    int PointAtRatio(int size, const COldPoint* ref, int direction, double ratio, int* x, int* y) const override;
    int PointAtDistance(int size, const COldPoint* ref, int direction, int distance, int* x, int* y) const override;
    int PointAtDistanceAlt(int size, const COldPoint* ref, int direction, int distance, int* x,
                           int* y) const override;

private:
    int DistanceWalk(int size, const COldPoint* ref, int direction, int distance, int extend, int* x, int* y) const;
    int PartBetween(const CPointList& full, CPoint a, CPoint b, int direction) const override;
    // The part between A and B as the part lengths and the ratio from A cut it.
    void OpenPart(const CPointList& full, CPoint a, CPoint b, int direction, int reverse, CPointList& part) const;
};

class COldCurveClosed : public COldCurve {
public:
    COldCurveClosed(COldStyle* style, WORD color, int subKind, int penStyle = 0, int penWidth = 1)
        : COldCurve(style, color, subKind, penStyle, penWidth, 1) {}
    int HitTest(int x, int y, double tolerance, int size, CPoint* at, double* distance) override;
    int HitTestVisible(int x, int y, double tolerance, int size, CPoint* at, double* distance) override;
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void DrawMarker(int size, CDC* dc, const CViewTransform& view) override;
    // The full polyline in the current pen's colour, width 1, then every control point highlighted.
    void DrawHighlighted(int size, CDC* dc, const CViewTransform& view) override;
    int IsBetween(int x1, int y1, int x2, int y2, int x3, int y3) const override {
        return BetweenAlong(x1, y1, x2, y2, x3, y3);
    }
    int IsInOrder(int x1, int y1, int x2, int y2) const override { return InOrderAlong(x1, y1, x2, y2); }
    int GetPolyline(int size, CPointList& out) const override;
    int PointAtRatioFrom(int size, const COldPoint* from, const COldPoint* to, int direction, double ratio, int* x,
                         int* y) const override;
    int PointAtRatio(int size, const COldPoint* ref, int direction, double ratio, int* x, int* y) const override;
    int PointAtDistance(int size, const COldPoint* ref, int direction, int distance, int* x, int* y) const override;
    int PointAtDistanceAlt(int size, const COldPoint* ref, int direction, int distance, int* x,
                           int* y) const override {
        return PointAtDistance(size, ref, direction, distance, x, y);
    }

protected:
    int PartBetween(const CPointList& full, CPoint a, CPoint b, int direction) const override;

private:
    // Round the outline from the reference point placed on it, by a length
    // (or a share of the perimeter), whole laps taken off first.
    int WalkFrom(int size, const COldPoint* ref, int forward, double length, int byRatio, int* x, int* y) const;
};
