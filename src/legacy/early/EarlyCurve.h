// The graded curves of the oldest files' early pieces. A curve owns one
// circular node list in which every point occurs once per size: its own node
// (size 0) and N-1 size copies (code 64). Fixed nodes (102-105) and parameter
// nodes (128) are single. N and the units per millimetre come from
// g_EarlyBlock; point ids from g_OldStyle (none: 0).
//
// COldNodeList is the plain ring of the per-size polyline caches and of the
// per-size lists the grading splits a curve into.
#pragma once

#include "legacy/OldCurveNode.h"
#include "legacy/early/EarlyRing.h"
#include "platform/Types.h"

#include <memory>
#include <vector>

class CDC;
class CPlotJob;
class CViewTransform;
class COldEarlyPiece;
class COldEarlySize;
class COldEarlyClosedCurve;

// The one conversion of computed doubles into model ints by truncation: not
// finite or out of range clamps as RoundClamp does.
int EarlyTrunc(double v);

class COldNodeList : public TEarlyRing<COldCurveNode> {
public:
    COldCurveNode* GetHead() const { return head; }
    COldCurveNode* GetTail() const { return Tail(); }
    static COldCurveNode* GetNext(COldCurveNode* n) { return n ? n->next : nullptr; }
    static COldCurveNode* GetPrev(COldCurveNode* n) { return n ? n->previous : nullptr; }
    int GetCount() const { return count; }
    // Deletes count nodes from the head without resetting the fields.
    void DeleteNodes();
    void RemoveAll() { DeleteAll(); }
    // 1-based position of node counted from start; 0 when not reached.
    int IndexFrom(COldCurveNode* start, COldCurveNode* node) const;

    COldCurveNode* NewHead(int x, int y, int kindWord, int id);
    COldCurveNode* NewTail(int x, int y, int kindWord, int id);
    // A position of none is accepted only by an empty list; else none, nothing made.
    COldCurveNode* NewBefore(COldCurveNode* position, int x, int y, int kindWord, int id);
    COldCurveNode* NewAfter(COldCurveNode* position, int x, int y, int kindWord, int id);
    COldCurveNode* InsertBefore(COldCurveNode* position, COldCurveNode* node);
    COldCurveNode* InsertAfter(COldCurveNode* position, COldCurveNode* node);
    COldCurveNode* RemoveHead();
    COldCurveNode* RemoveTail();
    COldCurveNode* RemoveAt(COldCurveNode* node);

    COldCurveNode* FindExact(int x, int y, int kindWord) const;
    COldCurveNode* FindPoint(int x, int y) const;
    COldCurveNode* FindSmooth(int x, int y) const;
    COldCurveNode* FindCorner(int x, int y) const;
};

// Bounds start at these and stay there when nothing is counted.
constexpr int kEarlyMinStart = 2147483647;
constexpr int kEarlyMaxStart = -2147483647 - 1;

class COldEarlyCurve {
public:
    COldEarlyCurve(int kind, COldEarlyCurve* previous = nullptr, COldEarlyCurve* next = nullptr);
    virtual ~COldEarlyCurve();
    COldEarlyCurve(const COldEarlyCurve&) = delete;
    COldEarlyCurve& operator=(const COldEarlyCurve&) = delete;

    virtual void Draw(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece);
    virtual void DrawAlt(CDC& dc, const CViewTransform& view, COldEarlyPiece* piece);
    virtual void Plot(CPlotJob& job, const CViewTransform& view, COldEarlyPiece* piece);
    virtual void DrawBaseSelected(CDC& dc, double unitsPerPixel);
    virtual void DrawBaseErase(CDC& dc, double unitsPerPixel);
    virtual COldCurveNode* NewHead(int x, int y, int kindWord, int pointId);
    virtual void AddHead(COldCurveNode* node);
    virtual COldCurveNode* NewTail(int x, int y, int kindWord, int pointId);
    virtual void AddTail(COldCurveNode* node);
    virtual COldCurveNode* NewBefore(COldCurveNode* position, int x, int y, int kindWord, int pointId);
    virtual void InsertBefore(COldCurveNode* position, COldCurveNode* node);
    virtual COldCurveNode* NewAfter(COldCurveNode* position, int x, int y, int kindWord, int pointId);
    virtual void InsertAfter(COldCurveNode* position, COldCurveNode* node);
    virtual COldCurveNode* RemoveNode(COldCurveNode* node);
    virtual COldCurveNode* RemovePoint(COldCurveNode* node);
    virtual void RemoveIntermediatePoints(COldCurveNode* node);
    virtual COldCurveNode* NextPoint(COldCurveNode* node) const;
    virtual COldCurveNode* PrevPoint(COldCurveNode* node) const;
    virtual COldCurveNode* NextNode(COldCurveNode* node) const;
    virtual COldCurveNode* PrevNode(COldCurveNode* node) const;
    virtual void GetSizeBounds(const COldEarlySize* size, int* minX, int* maxX, int* minY, int* maxY) const;
    virtual void GetBounds(int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const;
    virtual CRect GetBoundsRect() const;

    int GetKind() const { return m_nKind; }
    int GetNodeCount() const { return m_nodes.count; }
    COldCurveNode* GetHead() const { return m_nodes.head; }
    int GetPointCount() const;

    int FindNearNode(int x, int y, double tolerance, COldCurveNode** out, int shownOnly) const;
    int FindNearNodeInRange(int x, int y, double tolerance, COldCurveNode* first, COldCurveNode* last,
                            COldCurveNode** out, int shownOnly) const;
    COldCurveNode* FindPointAt(int x, int y) const;
    COldCurveNode* FindNodeExact(int x, int y, int kindWord) const;
    COldCurveNode* FindPointInRange(int x, int y, COldCurveNode* first, COldCurveNode* last) const;
    COldCurveNode* FindNodeInRange(int x, int y, int kindWord, COldCurveNode* first, COldCurveNode* last) const;
    COldCurveNode* FindNodeFrom(int x, int y, int code, COldCurveNode* start) const;
    COldCurveNode* FindPointFrom(int x, int y, COldCurveNode* start) const;
    void RemoveCoincidentPoints();
    // The points in reverse order, each keeping directly after it the nodes
    // that followed it; keepHead leaves the head point first.
    void ReversePoints(bool keepHead);
    // Appends a node as it is (a copy's: no id rule).
    void AppendCopy(COldCurveNode* node) { m_nodes.AddTail(node); }
    // Elements (two point runs and two single nodes, the last the reference
    // node) whose points no longer lie on the outline are retargeted or removed.
    int ValidateOutlineLinks(const COldEarlyClosedCurve* outline);
    int RelinkToOutline(const COldEarlyClosedCurve* outline, const COldEarlyClosedCurve*, int) {
        return ValidateOutlineLinks(outline);
    }
    // 1 when two of a, b, c are the same point; else walking from b, 0 when c comes before a.
    int IsBetween(COldCurveNode* a, COldCurveNode* b, COldCurveNode* c) const;
    // Kinds 13, 18, 23: points of code 1 with a reference mode field above 8.
    int CountReferenceNotchPoints() const;
    // Closed curves: loops through a stored point lose their shorter way, far
    // points go, and points within a millimetre of a neighbour merge (a point
    // with seam parameters or an attachment mark stays); ends at three points.
    int TidyPoints();
    // A cut line's points closer than a millimetre to the one before, or at a
    // spike (thresholds by the allowance's sign s), go.
    void RemoveCutLineSpikes(int s);
    // Deletes every node (the curve stays, empty).
    void DeleteNodes() { m_nodes.DeleteAll(); }

    // The node of a point's run that holds size i (the point itself for 0).
    static COldCurveNode* RunNode(COldCurveNode* point, int sizeIndex);

    int styleWord = 0;
    COldEarlyCurve* previous = nullptr;
    COldEarlyCurve* next = nullptr;
    int storedValue = 0;
    // Kind 9's extra word: its notch flag (not 0: the line is notched where
    // it meets the outline).
    int secondStoredValue = 0;
    // The kind as the block stored it: 14, 15 and 16 are kinds 8, 9 and 10
    // drawn in the line style.
    int storedKind = 0;

protected:
    void ApplyIdRule(COldCurveNode* node) const;
    COldCurveNode* NearWalk(int x, int y, double tolerance, COldCurveNode* first, COldCurveNode* last, int shownOnly,
                            double* best) const;
    // Bounds over the points' positions in one size index, or in every size but one.
    void NodeSizeBounds(int sizeIndex, bool allButIt, int* minX, int* maxX, int* minY, int* maxY) const;
    void NodeBounds(int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const;
    // Widens by a centre's run in the sizes taken (skipSize >= 0: all but it;
    // else size 0 and, with shownSizes, the shown ones), each position by a
    // radius: the size's node of radiusRun (its x) when given, else radius.
    static void WidenCentre(COldCurveNode* centre, COldCurveNode* radiusRun, double radius, int skipSize,
                            int shownSizes, int* minX, int* maxX, int* minY, int* maxY);

    int m_nKind = 0;
    TEarlyRing<COldCurveNode> m_nodes;
};

// Bases with per-size bounds over their nodes.
class COldEarlyCurve13Base : public COldEarlyCurve {
public:
    using COldEarlyCurve::COldEarlyCurve;
    void GetSizeBounds(const COldEarlySize* size, int* minX, int* maxX, int* minY, int* maxY) const override;
    void GetBounds(int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const override;
};
class COldEarlyCurve6Base : public COldEarlyCurve {
public:
    using COldEarlyCurve::COldEarlyCurve;
    // Every size other than the given one.
    void GetSizeBounds(const COldEarlySize* size, int* minX, int* maxX, int* minY, int* maxY) const override;
    void GetBounds(int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const override;
};
class COldEarlyCurve7Base : public COldEarlyCurve {
public:
    using COldEarlyCurve::COldEarlyCurve;
    void GetSizeBounds(const COldEarlySize* size, int* minX, int* maxX, int* minY, int* maxY) const override;
    void GetBounds(int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const override;
    int baseFlag = 0;
};
class COldEarlyCurve5Base : public COldEarlyCurve {
public:
    using COldEarlyCurve::COldEarlyCurve;
    void GetSizeBounds(const COldEarlySize* size, int* minX, int* maxX, int* minY, int* maxY) const override;
    void GetBounds(int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const override;
};

// A curve with a polyline cache: one COldNodeList per size, the smooth runs
// filled with spline points. The cache is a snapshot: rebuilt after changes.
class COldEarlySmoothCurve : public COldEarlyCurve {
public:
    using COldEarlyCurve::COldEarlyCurve;
    ~COldEarlySmoothCurve() override;

    void GetSizeBounds(const COldEarlySize* size, int* minX, int* maxX, int* minY, int* maxY) const override;
    void GetBounds(int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const override;

    COldCurveNode* PrevCorner(COldCurveNode* node) const;
    COldCurveNode* NextCorner(COldCurveNode* node) const;
    COldCurveNode* FindCacheNode(const COldEarlySize* size, int x, int y, int code) const;
    COldCurveNode* FindCacheNodeAt(const COldEarlySize* size, int x, int y) const;
    COldCurveNode* CacheNodeOfPoint(const COldEarlySize* size, COldCurveNode* node) const;
    COldCurveNode* PointOfCacheNode(const COldEarlySize* size, COldCurveNode* cacheNode) const;
    COldCurveNode* CacheNodeAfter(const COldEarlySize* size, COldCurveNode* cacheNode) const;
    COldCurveNode* CacheNodeBefore(const COldEarlySize* size, COldCurveNode* cacheNode) const;
    void BuildCache();
    void RebuildCache();
    // The same, taking over `like`'s list of a size (spline points included)
    // where its key points are the ones this curve would fill: a copy of a
    // curve whose cache is current then samples no spline again.
    void RebuildCacheLike(const COldEarlySmoothCurve* like);
    int GetCacheCount(const COldEarlySize* size) const;
    COldCurveNode* GetCacheHead(const COldEarlySize* size) const;

    void BuildCacheOfSize(int sizeIndex);
    void RebuildCacheOfSize(int sizeIndex);
    bool HasCache() const { return m_cache != nullptr; }
    // The distance (truncated) from (x, y) to size k's polyline, strictly
    // nearest segment first, and through out the point after that segment.
    int NearestOutlinePoint(int x, int y, int sizeIndex, COldCurveNode** out) const;
    // A smooth point (and its copies) at the intermediate cache node halfway
    // between a point and its neighbour; none when there is none.
    COldCurveNode* InsertMidPointBefore(COldCurveNode* point);
    COldCurveNode* InsertMidPointAfter(COldCurveNode* point);
    // The size's cache positions; empty without a cache.
    void GetCachePolyline(const COldEarlySize* size, std::vector<CPoint>& out) const;
    // Inside size 0's polyline or within 1.5 units of it.
    int ContainsPoint(int x, int y) const;
    // 0 when b comes before a walking the nodes from the head, else 1.
    int IsBefore(const COldCurveNode* a, const COldCurveNode* b) const;
    // The list of a size index, none outside the cache.
    COldNodeList* CacheList(int sizeIndex) const;
    void FreeCache();

protected:
    void FillSplinePoints(int sizeIndex);
    // Pairs of consecutive points at one place become corners (the cache's first step).
    void MarkCoincidentCorners();
    // 1 when filled, its intermediate nodes passed over, is keys node for node (place and kind word).
    static bool SameKeyNodes(const COldNodeList& keys, const COldNodeList& filled);
    // HitCache on size 0, then the curve point of the first non-intermediate cache node from the hit.
    int HitPointOf(bool closed, int x, int y, double tolerance, COldCurveNode** out, int* hitX, int* hitY) const;

    std::unique_ptr<COldNodeList[]> m_cache;
    int m_nCacheSizes = 0;
};

class COldEarlyClosedCurve : public COldEarlySmoothCurve {
public:
    using COldEarlySmoothCurve::COldEarlySmoothCurve;
    // 1 with the hit point when the hit lies from first before last along the
    // cache (or is last and exactly at (x, y)).
    int HitBetween(const COldEarlySize* size, int x, int y, double tolerance, COldCurveNode* first,
                   COldCurveNode* last, int* hitX, int* hitY) const;
    // The point at a length beside (x, y), turned from the bisector of the
    // curve's directions there by an angle in tenths of a degree.
    void PointAside(const COldEarlySize* size, int x, int y, double length, int angle, int* outX, int* outY) const;
    COldCurveNode* NearestCacheNode(const COldEarlySize* size, int x, int y, COldCurveNode** out) const;
    int HitCache(const COldEarlySize* size, int x, int y, double tolerance, COldCurveNode** out, int* hitX,
                 int* hitY) const;
    int HitPoint(int x, int y, double tolerance, COldCurveNode** out, int* hitX, int* hitY) const;
};

class COldEarlyOpenCurve : public COldEarlySmoothCurve {
public:
    using COldEarlySmoothCurve::COldEarlySmoothCurve;
    int HitBetween(const COldEarlySize* size, int x, int y, double tolerance, COldCurveNode* first,
                   COldCurveNode* last, int* hitX, int* hitY) const;
    COldCurveNode* PrevPointClamped(COldCurveNode* node) const;
    COldCurveNode* NextPointClamped(COldCurveNode* node) const;
    COldCurveNode* PrevCornerClamped(COldCurveNode* node) const;
    COldCurveNode* NextCornerClamped(COldCurveNode* node) const;
    COldCurveNode* NearestCacheNode(const COldEarlySize* size, int x, int y, COldCurveNode** out) const;
    int HitCache(const COldEarlySize* size, int x, int y, double tolerance, COldCurveNode** out, int* hitX,
                 int* hitY) const;
    int HitPoint(int x, int y, double tolerance, COldCurveNode** out, int* hitX, int* hitY) const;
};

// Two crossings of two curves: the first curve's and the second's segment
// ends and the points of each.
// A spread element as the crossing record's point moves read it: per size
// index the amounts at its start, at its second reference point (when it has
// one) and at its end; its spread mode; and where those three lie.
struct COldEarlySpread {
    std::vector<int> startAmounts, middleAmounts, endAmounts;
    int mode = 1;  // 1 along x, 2 along y, 3 along its direction from start to end
    CPoint start, end;
    int hasMiddle = 0;
    CPoint middle;
    // Size i's amount at a point (its size-0 position): the common amount when
    // the three are equal (without a second point: start and end), else
    // interpolated piecewise linearly by the point's x (1), y (2) or place
    // along the direction (3, the foot of its perpendicular; within 5 units of
    // an end it counts as there); beyond the ends the end's amount.
    int AmountAt(int sizeIndex, CPoint at) const;
};

class COldCurveCrossing {
public:
    COldCurveCrossing() = default;
    virtual ~COldCurveCrossing() = default;

    // The size copies of a point (sizes 1 .. N-1) moved by the spread's
    // amounts: along x, y or its direction. A point on the far side of
    // crossing 1 (beyond it along the first curve's recorded segment) moves
    // back by the amount and any other forward; SpreadPointBack the other way
    // round. 1 when moved; 0 for a node that is no point or with one size.
    int SpreadPoint(COldCurveNode* point, const COldEarlySpread& spread) const;
    int SpreadPointBack(COldCurveNode* point, const COldEarlySpread& spread) const;

    // 0, 1 or 2 crossings of the second curve's node polyline with the first
    // curve's node segments; points closer than 2 units in both axes are one.
    int FindCrossings(COldEarlyPiece* piece, const COldEarlyCurve& first, const COldEarlyCurve& second);
    int FindCrossingPoints(const COldEarlyCurve& first, const COldEarlyCurve& second);
    static int HasNodeAt(const COldEarlyCurve& curve, CPoint point);

    COldCurveNode* first1[2] = {nullptr, nullptr};
    COldCurveNode* first2[2] = {nullptr, nullptr};
    COldCurveNode* second1[2] = {nullptr, nullptr};
    COldCurveNode* second2[2] = {nullptr, nullptr};
    CPoint point1;
    CPoint point2;
    int spare = 0;
};

// The hit test of the caches over any node list: the nearest segment point
// (foot within the segment, else the nearer end, the start on a tie; later
// segments win ties; the end node when (x, y) is exactly on it), a hit when
// nearer than tolerance millimetres. Open lists leave out the closing segment.
int HitEarlyNodeList(const COldNodeList* list, bool closed, int x, int y, double tolerance, COldCurveNode** out,
                     int* hx, int* hy);

// Per-size polylines of a curve's points (fixed nodes included); the number of
// nodes made, 0 for kind 11. The From forms close on their first node.
int BaseSizePolyline(COldNodeList& out, const COldEarlyCurve& curve);
int BaseSizePolylineRange(COldNodeList& out, const COldEarlyCurve& curve, COldCurveNode* first, COldCurveNode* last);
int BaseSizePolylineFrom(COldNodeList& out, const COldEarlyCurve& curve, COldCurveNode* first);
int SizePolyline(COldNodeList& out, const COldEarlyCurve& curve, int sizeIndex);
int SizePolylineRange(COldNodeList& out, const COldEarlyCurve& curve, COldCurveNode* first, COldCurveNode* last,
                      int sizeIndex);
int SizePolylineFrom(COldNodeList& out, const COldEarlyCurve& curve, COldCurveNode* first, int sizeIndex);
