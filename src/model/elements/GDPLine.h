// CGDPLine and its node CGDCtrlPoint: the graded design line, a list of nodes
// each standing on a design point, with a polyline per size built from the
// nodes by the segment rules and kept until the size is marked changed.
#pragma once

#include "geometry/ViewDraw.h"
#include "geometry/ViewTransform.h"
#include "model/elements/GDPPrimitive.h"
#include "platform/Lists.h"

#include <vector>

class CGDPPoint;
class CGGradeDataLabel;

// Node types, one bit each.
enum : int { NODE_CORNER = 1, NODE_CURVE = 2, NODE_CURVE_NATURAL = 4, NODE_ARC = 8 };
constexpr int NODE_NON_CORNER = NODE_CURVE | NODE_CURVE_NATURAL | NODE_ARC;

// Segment types the segment walk gives and the segment builder takes.
enum : int {
    SEG_SPLINE = 1,          // open spline, parabolic end spans
    SEG_SPLINE_NATURAL = 2,  // open spline with natural ends
    SEG_CLOSED_SPLINE = 4,   // the whole closed line, all curve nodes
    SEG_STRAIGHT = 8,        // corner run, or any run of two nodes
    SEG_POLYGON = 16,        // the whole closed line as a polygon
    SEG_ARC = 32,            // a run with exactly one arc node
    SEG_CIRCLE = 64,         // the whole closed line, all arc nodes
};

// Ownership: the node owns its grade label; it never owns its design points.
class CGDCtrlPoint : public CObject {
public:
    CGDCtrlPoint() = default;
    ~CGDCtrlPoint() override;
    CGDCtrlPoint(const CGDCtrlPoint&) = delete;
    CGDCtrlPoint& operator=(const CGDCtrlPoint&) = delete;
    static CObject* CreateObject() { return new CGDCtrlPoint(); }

    void SetGradeLabel(CGGradeDataLabel* label);  // takes ownership
    // A new node with this one's type, words and a grade label of its own
    // at the same offset; on no points yet.
    CGDCtrlPoint* NewLike() const;
    // The node's marker at its point in a size, turned by the placement: a
    // filled square for a grading node, else a dot. Draw is the larger outline
    // the tools highlight picked nodes with.
    void DrawMark(CDC* dc, int size, const CPlacement& placement, COLORREF colour,
                  const CViewTransform& view) const;
    void Draw(CDC* dc, int size, const CPlacement& placement, COLORREF colour,
              const CViewTransform& view) const;
    CGGradeDataLabel* GetGradeLabel() const { return m_pLabel; }

    int m_nType = NODE_CORNER;
    CGDPPoint* m_pPoint = nullptr;
    CGDPPoint* m_pStartTangent = nullptr;  // the segment leaves the node towards it
    CGDPPoint* m_pEndTangent = nullptr;    // the segment arrives from its direction
    int m_nGrading = 0;                    // a grading node bounds the refitted sections
    int m_nSectionMode = 0;
    // Element numbers read from a file or copied, bound by ResolveRefs.
    int m_nPointIndex = -1, m_nStartTangentIndex = -1, m_nEndTangentIndex = -1;

private:
    void DrawLabel(CDC* dc, int size, const CPlacement& placement, COLORREF colour,
                   const CViewTransform& view) const;

    CGGradeDataLabel* m_pLabel = nullptr;
};

using CGDCtrlPointList = CList<CGDCtrlPoint*>;

// Invariant: the polyline arrays hold one entry per size of the style; a size's
// polyline is valid while its changed mark is clear. Ownership: the line owns
// its nodes; the owner's element list owns the points the nodes stand on.
class CGDPLine : public CGDPPrimitive {
public:
    CGDPLine(CGStyle* owner, COLORREF colour, int visible);
    CGDPLine(CGPattern* owner, COLORREF colour, int visible);
    ~CGDPLine() override;

    void SetClosed(int closed);
    int IsClosed() const { return m_bClosed; }
    void SetLineType(int type) { m_nLineType = type; }
    int GetLineType() const { return m_nLineType; }
    void SetLineWidth(int width) { m_nLineWidth = width; }
    int GetLineWidth() const { return m_nLineWidth; }
    void SetDecoration(int style, int variant, int height, int step);
    void GetDecoration(int* style, int* variant, int* height, int* step) const;
    CRect GetBaseRect();

    // Nodes.
    void GetNodes(CGDCtrlPointList* list) const;
    void SetNodes(const CGDCtrlPointList& list);
    POSITION GetFirstNodePosition() const { return m_nodes.GetHeadPosition(); }
    int GetNodeCount() const { return m_nodes.GetCount(); }
    CGDCtrlPoint* GetNodeAt(POSITION pos) const { return pos ? m_nodes.GetAt(pos) : nullptr; }
    CGDCtrlPoint* GetNextNode(POSITION& pos) const { return pos ? m_nodes.GetNext(pos) : nullptr; }
    CGDCtrlPoint* GetPrevNode(POSITION& pos) const { return pos ? m_nodes.GetPrev(pos) : nullptr; }
    POSITION FindNode(const CGDCtrlPoint* node) const;
    void InsertNode(POSITION after, CGDCtrlPoint* node);
    CGDCtrlPoint* FindNodeOfPoint(const CGDPPrimitive* point) const;
    int HasPoint(const CGDPPrimitive* point) const { return FindNodeOfPoint(point) != nullptr; }
    int GetNodeBefore(const CGDCtrlPoint* node, CGDCtrlPoint** before) const;
    int GetNodeAfter(const CGDCtrlPoint* node, CGDCtrlPoint** after) const;
    void DemoteNodeType4();

    // Per-size polylines and the segment walk.
    int BuildSizePolyline(int size, CPointList* out);
    void GetSizePolyline(int size, CPointList* out);
    POSITION GetFirstSegmentStart(POSITION* stop) const;
    int GetNextSegment(POSITION stop, POSITION* pos, CGDCtrlPointList* nodes) const;
    void BuildSegment(int type, int size, const CGDCtrlPointList& nodes, CPointList* out) const;
    int GetSingleSegmentType(int* type) const;
    struct CSegment {
        int type;
        CGDCtrlPointList nodes;
    };
    // Every segment of the walk, in order.
    std::vector<CSegment> GetSegments() const;

    // Queries along the line.
    // The node positions around a hit within tol: the node that starts the hit
    // stretch, the node the hit lies on (none between nodes) and the next node.
    int HitSegmentNodes(int size, double tol, int x, int y, CPoint* point, double* distance,
                        POSITION* start, POSITION* onNode, POSITION* end);
    int HitTestNodes(int size, double tol, int x, int y, CPoint* point, double* distance,
                     CGDCtrlPoint** start, CGDCtrlPoint** onNode, CGDCtrlPoint** end);
    // The segment hit within tol: its nodes, type, the snapped point and the
    // two nodes around it.
    int HitTestSegment(int size, int x, int y, double tol, CGDCtrlPoint** start, CGDCtrlPoint** end,
                       CPoint* point, double* distance, int* segmentType, CGDCtrlPointList* segmentNodes);
    // Places a point lying on the line in one size at the same relative place
    // between the same two nodes in every other size.
    void GradePointAlong(int size, CGDPPoint* point);
    int FindNearestNode(int x, int y, double tol, int size, CGDCtrlPoint** node, double* distance) const;
    int FindNearestHandle(int x, int y, double tol, int size, CGDPPoint** handle,
                          CGDCtrlPoint** node, double* distance) const;
    int GetLengthBetween(int size, const CGDPPoint* a, const CGDPPoint* b, int forward);

    // The element slots.
    int UsesElement(const CGDPPrimitive* element) const override;
    void GetElements(CGDPPrimitiveList* list) const override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;
    CRect GetBounds(int size) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void Invalidate() override;
    int HitTest(int x, int y, double radius, int size, CPoint* nearest, double* distance) override;
    int PickPoint(int x, int y, double radius, int size, CGDPPrimitive** element,
                  double* distance) override;
    // Whether the line's point pick offers the node's point: a corner's
    // always, another node's only while its point is shown.
    static bool OffersNodePoint(const CGDCtrlPoint* node);
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                    const CViewTransform& view) override;
    void DrawPlacedWithNodes(int size, CDC* dc, const CPlacement& placement, COLORREF colour,
                             const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;
    void PrefetchStored(int stage) const override;
    void CopyFrom(const CGDPPrimitive* other) override;
    CGDPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    void ResolveRefs() override;
    void Scale(double factor) override;
    void AddDependant(CGPPrimitive* primitive) override;

    int IsScreenCacheValid() const { return m_bScreenValid; }
    int GetPolylineSlotCount() const { return static_cast<int>(m_polylines.size()); }
    int GetDecorationSlotCount() const { return static_cast<int>(m_decorations.size()); }

private:
    void Init();
    // The decorated polyline of a size from its plain one; empty for a plain
    // line until the decorations are built.
    void BuildDecoration(int size, const CPointList& plain, CPointList* out) const;
    int UnitsPerMM() const;
    double Flatness() const;

    int m_bClosed = 0;
    int m_nLineType = 0;
    int m_nLineWidth = 1;
    int m_nDecoStyle = 1;  // 1 = plain line
    int m_nDecoVariant = 0;
    int m_nDecoHeight = 0;
    int m_nDecoStep = 0;
    CGDCtrlPointList m_nodes;
    std::vector<CPointList> m_polylines;
    std::vector<CPointList> m_decorations;
    CRect m_rcBase;
    int m_bScreenValid = 0;
    CViewTransform m_screenView;  // the view the screen copies were made for
    int m_screenSize = -1;        // and the size (the base size then)
    CDPointList m_screenPolyline;
    CDPointList m_screenDecoration;
    CKeptStrip m_screenStrips[2];  // of the two copies above, made again with them
};
