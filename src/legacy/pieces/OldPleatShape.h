// The computed geometry of one old-format pleat in one size: its key points
// and the hatch strokes laid over its folded part, cached under the hatch
// parameters that built them. COldPleatShape is a knife pleat's (eight
// points), COldBoxPleatShape a box pleat's (ten points, two halves).
//
// The cache is keyed by count, spacing and offset, not by the side: a request
// that differs only in its side gets the strokes laid for the earlier side.
// Spacing 0 empties the cache and stores the key without touching the dirty
// flag, so the next non-zero request still builds. A record made without
// points is dirty with count -1, a key no request matches.
#pragma once

#include "geometry/PleatHatch.h"
#include "platform/Lists.h"
#include "platform/Types.h"

class COldPleatShapeBase {
public:
    int GetDirty() const { return m_nDirty; }
    int GetSpacing() const { return m_nSpacing; }
    int GetCount() const { return m_nCount; }
    int GetOffset() const { return m_nOffset; }
    // How often the strokes were laid (each a rebuild of the cache).
    int GetBuilds() const { return m_nBuilds; }

    // How the two old hatch laying rules pick a stroke's far end.
    static constexpr EHatchGreatest kGreatest = EHatchGreatest::Last;

protected:
    enum class EServe { Empty, Cached, Rebuild };
    // Stores the key as the request asks and says what the record must do.
    EServe Serve(int count, int spacing, int offset);
    void PointsChanged() { m_nDirty = 1; }

private:
    int m_nDirty = 1;
    int m_nSpacing = 0;
    int m_nCount = -1;
    int m_nOffset = 0;
    int m_nBuilds = 0;
};

class COldPleatShape : public COldPleatShapeBase {
public:
    static constexpr int kPoints = 8;
    COldPleatShape() = default;
    // P0 x, P0 y, P1 x, ... P7 y.
    explicit COldPleatShape(const int (&xy)[16]) { SetPoints(xy); }
    explicit COldPleatShape(const CPoint (&p)[8]) { SetPoints(p); }
    // Empties the strokes and marks the record dirty; the key stays.
    void SetPoints(const int (&xy)[16]);
    void SetPoints(const CPoint (&p)[8]);
    CPoint GetPoint(int i) const { return i >= 0 && i < 8 ? m_points[i] : CPoint(); }
    const CPoint (&GetPoints() const)[8] { return m_points; }
    int GetSide() const { return m_nSide; }
    // (least x, least y, greatest x + 1, greatest y + 1) over the points.
    CRect GetBounds() const;
    // The points turned about the centre; their extremes, no + 1.
    CRect GetRotatedBounds(CPoint centre, double sine, double cosine) const;
    void GetHatchLines(int count, int spacing, int offset, int side, CPointList& starts, CPointList& ends);

private:
    CPoint m_points[8];
    CPointList m_starts;
    CPointList m_ends;
    int m_nSide = 0;
};

class COldBoxPleatShape : public COldPleatShapeBase {
public:
    static constexpr int kPoints = 10;
    COldBoxPleatShape() = default;
    explicit COldBoxPleatShape(const int (&xy)[20]) { SetPoints(xy); }
    explicit COldBoxPleatShape(const CPoint (&p)[10]) { SetPoints(p); }
    void SetPoints(const int (&xy)[20]);
    void SetPoints(const CPoint (&p)[10]);
    CPoint GetPoint(int i) const { return i >= 0 && i < 10 ? m_points[i] : CPoint(); }
    const CPoint (&GetPoints() const)[10] { return m_points; }
    int GetSide() const { return m_nSide; }
    CRect GetBounds() const;
    CRect GetRotatedBounds(CPoint centre, double sine, double cosine) const;
    // First half's starts and ends, then the second half's.
    void GetHatchLines(int count, int spacing, int offset, int side, CPointList& firstStarts, CPointList& firstEnds,
                       CPointList& secondStarts, CPointList& secondEnds);

private:
    CPoint m_points[10];
    CPointList m_lists[4];
    int m_nSide = 0;
};
