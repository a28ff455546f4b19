// The outline of an old-format piece.
//
// COldBorderSegment: one stretch of the outline, along a drafting line or
// curve between two drafting points; its polyline in a size is computed on
// every call (geometry/CurvePart.h, the rule the assistant curves follow).
// COldOuterSegment: one seam-allowance mark at a drafting point of the
// outline: the widths arriving at and leaving the point, a corner type and
// its length.
// COldPieceBorder: the item of kind 1 holding both lists. Its segments'
// polylines joined in list order (geometry/OutlineJoin.h) give the closed
// outline of each size, anticlockwise, cached until the size is dirty. It
// draws and plots nothing: the piece answers for its outline through it.
//
// References are borrowed from the style and resolved by kind (a segment's
// element a line or a curve, its ends and a mark's point points); an entry
// missing one contributes nothing.
#pragma once

#include "legacy/pieces/OldPieceItem.h"

#include "geometry/OutlineIndex.h"
#include "platform/Lists.h"

#include <initializer_list>
#include <memory>
#include <vector>

class COldPieceBorder;
class COldPoint;

class COldBorderSegment {
public:
    explicit COldBorderSegment(COldPieceBorder* owner) : m_pOwner(owner) {}
    COldBorderSegment(COldPieceBorder* owner, COldElement* element, COldPoint* start, COldPoint* end) {
        Set(owner, element, start, end);
    }

    // A line or a curve; another kind leaves the element none.
    void Set(COldPieceBorder* owner, COldElement* element, COldPoint* start, COldPoint* end);
    void Get(COldElement*& element, COldPoint*& start, COldPoint*& end) const {
        element = m_pElement;
        start = m_pStart;
        end = m_pEnd;
    }
    COldPieceBorder* GetOwner() const { return m_pOwner; }
    COldStyle* GetStyle() const;
    // The stretch in the size: a line's two ends; the part of a curve between
    // the two points; empty for another kind or a missing reference.
    void GetPolyline(int size, CPointList& out) const;

    int Load(CArchive& ar);
    int Store(CArchive& ar) const;
    void CopyFrom(const COldBorderSegment& other);
    int RefersTo(const COldElement* e) const;
    void ReplaceElement(COldElement* oldElement, COldElement* newElement);
    // Empties the list, then the element, start and end that are set.
    void GetElements(std::vector<COldElement*>& out) const;
    void AppendElements(std::vector<COldElement*>& out) const;
    void MarkElementsUsed() const;
    void RegisterWithElements() const;
    // Tells the line (when its two points differ) or the curve the span the
    // outline runs along.
    void MarkUsedSpan() const;
    int IsChanged(int size) const;
    // The nearest place on the stretch at the base size within the tolerance.
    int LocateOnSegment(double x, double y, double tolerance, int size, COldPoint*& start, COldPoint*& end,
                        CPoint& at, double& distance) const;
    // The end point that hits, the nearer (the start on a tie).
    int PickEndPoint(double x, double y, double tolerance, int size, COldPoint*& point, double& distance) const;
    // The style's hit on the element, accepted where it lies on this stretch.
    int HitTest(double x, double y, double tolerance, COldElement*& element, COldElement*& reference, CPoint& at,
                double& distance) const;

private:
    COldPieceBorder* m_pOwner = nullptr;
    COldElement* m_pElement = nullptr;
    COldPoint* m_pStart = nullptr;
    COldPoint* m_pEnd = nullptr;
};

class COldOuterSegment {
public:
    explicit COldOuterSegment(COldPieceBorder* owner) : m_pOwner(owner) {}
    COldOuterSegment(COldPieceBorder* owner, COldPoint* point, int arriving, int leaving, int cornerType,
                     int cornerLength) {
        Set(owner, point, arriving, leaving, cornerType, cornerLength);
    }

    void Set(COldPieceBorder* owner, COldPoint* point, int arriving, int leaving, int cornerType, int cornerLength);
    void Get(COldPoint*& point, int& arriving, int& leaving, int& cornerType, int& cornerLength) const {
        point = m_pPoint;
        arriving = m_nArriving;
        leaving = m_nLeaving;
        cornerType = m_nCornerType;
        cornerLength = m_nCornerLength;
    }
    COldPoint* GetPoint() const { return m_pPoint; }
    int GetArrivingWidth() const { return m_nArriving; }
    int GetLeavingWidth() const { return m_nLeaving; }
    void SetArrivingWidth(int width) { m_nArriving = width; }
    int GetCornerType() const { return m_nCornerType; }
    int GetCornerLength() const { return m_nCornerLength; }
    COldPieceBorder* GetOwner() const { return m_pOwner; }
    COldStyle* GetStyle() const;

    int Load(CArchive& ar);
    int Store(CArchive& ar) const;
    void CopyFrom(const COldOuterSegment& other);
    int RefersTo(const COldElement* e) const { return e && e == static_cast<const COldElement*>(m_pPoint) ? 1 : 0; }
    void ReplaceElement(COldElement* oldElement, COldElement* newElement);
    void GetElements(std::vector<COldElement*>& out) const;
    void MarkElementsUsed() const;
    void RegisterWithElements() const;

private:
    COldPieceBorder* m_pOwner = nullptr;
    COldPoint* m_pPoint = nullptr;
    int m_nArriving = 0;
    int m_nLeaving = 0;
    int m_nCornerType = 0;
    int m_nCornerLength = 0;
};

class COldPieceBorder : public COldPieceItem {
public:
    explicit COldPieceBorder(COldPiece* piece);
    ~COldPieceBorder() override;

    // Takes the segments over in their order (the list is emptied) and
    // recomputes every size.
    void SetSegments(CList<COldBorderSegment*>& segments);
    POSITION GetFirstSegmentPosition() const { return m_lstSegments.GetHeadPosition(); }
    COldBorderSegment* GetNextSegment(POSITION& pos) const { return m_lstSegments.GetNext(pos); }
    COldBorderSegment* GetPrevSegment(POSITION& pos) const { return m_lstSegments.GetPrev(pos); }
    int GetSegmentCount() const { return m_lstSegments.GetCount(); }
    POSITION GetFirstOuterPosition() const { return m_lstOuter.GetHeadPosition(); }
    COldOuterSegment* GetNextOuter(POSITION& pos) const { return m_lstOuter.GetNext(pos); }
    COldOuterSegment* GetPrevOuter(POSITION& pos) const { return m_lstOuter.GetPrev(pos); }
    int GetOuterCount() const { return m_lstOuter.GetCount(); }

    // The closed outline of the size (no repeated closing point,
    // anticlockwise), rebuilt first when the size is dirty; empty for a size
    // the item does not have.
    void GetPolyline(int size, CPointList& out);
    // The cached outline itself (recomputed first when dirty); empty for a
    // size outside. Valid until the size is marked dirty again.
    const CPointList& PolylineAt(int size);
    // The index of that outline, made at the first question and kept with it
    // (notches and pleats of the size ask through it). Valid as PolylineAt's.
    const COutlineIndex& IndexAt(int size);
    // The border keeps no outer outline: always empty.
    void GetOuterPolyline(int, CPointList& out) const { out.RemoveAll(); }
    // 1 when the outline last built had to be turned to run anticlockwise.
    int IsReversed() const { return m_bReversed; }

    // The drafting points of the outline in outline order, at the base size.
    void GetOutlinePoints(std::vector<COldPoint*>& out);
    // Takes the marks a and b (one mark: both the same) over as the marks of
    // their points: the marks between and next to them (nearer than the
    // style's scale) go; a single mark without widths leaves no marks. A mark
    // whose point is off the outline joins at the tail, nothing removed.
    // Recomputes this item and then every other item of the piece.
    void AddOuterRange(COldOuterSegment* a, COldOuterSegment* b);
    // The same for each pair of consecutive marks in order (one mark: as
    // both ends); the other items are recomputed once at the end, the outline
    // (which the marks do not change) not at all.
    void AddOuterRanges(const std::vector<COldOuterSegment*>& marks);
    // Takes s over as the mark of its point, after the mark before it.
    void SetOuterMark(COldOuterSegment* s);
    // The seam allowance at a point of the outline: its mark's, else the
    // widths between the marks around it in proportion to the length along
    // the outline (corner 1, length 0); 0 when the point is not on it.
    int GetSeamAllowanceAt(const COldPoint* point, int& arriving, int& leaving, int& cornerType, int& cornerLength);

    // The widths of the marks: the first non-zero one's sign; whether both
    // signs occur.
    int IsOuterOffsetNegative() const;
    int HasMixedOuterOffsets() const;
    // Inside or on the outline of the size.
    int ContainsPoint(int size, CPoint p);
    // The border plots nothing placed either.
    void PlotPlaced(int, CPlotJob*, const CViewTransform&) override {}
    // The segment hit (the style's hit on its element, on the stretch)
    // nearest; the first of equals.
    int HitTestSegments(double x, double y, double tolerance, COldElement*& element, COldElement*& reference,
                        CPoint& at, double& distance) const;

    void MarkUsedSpans() override;
    void GetElements(std::vector<COldElement*>& out) const override;
    int UsesElement(const COldElement* e) const override;
    void ReplaceElement(COldElement* oldElement, COldElement* newElement) override;
    int Recompute(int size) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, CPoint centre, double sine, double cosine) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    // The base size's folded outline as early-piece vertices: corners at
    // segment ends (0), curve points (1; 2 on polylines and polygons; 3 for
    // key points in mode 1), other corners (2), curves between reduced to
    // key points; each mark's widths and corner after its vertex (128).
    // Another size adds nothing.
    int GetOutline(int size, double tolerance, int& typeCode, CVertexList& out) override;
    void CopyFrom(const COldPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;
    // The segment passing nearest at the base size, its two points leading
    // first (along the outline), the place on it and the distance.
    int HitTestSegment(CPoint p, double tolerance, COldElement** first, COldElement** second, CPoint* foot,
                       double* distance) override;
    // The segment end point nearest at the base size.
    int HitTestElement(CPoint p, double tolerance, COldElement** point, double* distance) override;

private:
    // The outline points of the base size with the marked ones only (a mark
    // of the list, or one of the extra marks, stands at them).
    std::vector<COldPoint*> MarkedOutlinePoints(std::initializer_list<const COldOuterSegment*> extra);
    std::vector<COldPoint*> MarkedOf(std::vector<COldPoint*> outline,
                                     std::initializer_list<const COldOuterSegment*> extra) const;
    // AddOuterRange without the recompute, on the outline points given.
    void TakeOuterRange(COldOuterSegment* a, COldOuterSegment* b, const std::vector<COldPoint*>& outline);
    // The first mark of the list at the point.
    COldOuterSegment* MarkAt(const COldPoint* point) const;
    void RecomputeWithPiece();
    void RecomputeOtherItems();
    int BaseSize() const;
    CList<COldBorderSegment*> m_lstSegments;
    CList<COldOuterSegment*> m_lstOuter;
    std::vector<CPointList> m_aOutlines;
    // Per size, made on demand; a copy of the border starts without them (an
    // index refers to its own list's positions).
    struct CIndexes {
        std::vector<std::unique_ptr<COutlineIndex>> at;
        CIndexes() = default;
        CIndexes(const CIndexes&) {}
        CIndexes& operator=(const CIndexes&) {
            at.clear();
            return *this;
        }
    };
    CIndexes m_indexes;
    int m_bReversed = 0;
    // Per size: whether that size's outline was turned.
    std::vector<int> m_aReversed;
};
