// CTplPieceBorder: the outline item of a template piece. Its segments name
// the drafting lines and curves (each between two drafting points) that make
// up the seam line; its outer entries name the outline points that carry a
// seam allowance (start and end width, corner type, extension). Per size it
// joins the segments into one closed counter-clockwise outline and builds the
// cut line around it from the entries; both are cached until the size is
// marked dirty.
#pragma once

#include "template/pieces/TplLineCrossings.h"
#include "template/pieces/TplPieceItem.h"

#include "geometry/OutlineVertex.h"
#include "platform/Lists.h"

#include <optional>
#include <string>
#include <vector>

class CTplPieceBorder;
class CTplPoint;

// One piece of the outline: a line or a curve between two of its points.
class CTplBorderSegment {
public:
    explicit CTplBorderSegment(CTplPieceBorder* owner) : m_pOwner(owner) {}

    void Get(CTplElement*& element, CTplPoint*& start, CTplPoint*& end) const {
        element = m_pElement;
        start = m_pStart;
        end = m_pEnd;
    }
    void Set(CTplElement* element, CTplPoint* start, CTplPoint* end) {
        m_pElement = element;
        m_pStart = start;
        m_pEnd = end;
    }
    CTplPieceBorder* GetItem() const { return m_pOwner; }
    CTplStyle* GetStyle() const;
    // The segment's stretch at the size from its start to its end point;
    // empty when a reference or a position is missing.
    void GetPolyline(int size, CPointList& out) const;
    void Load(CArchive& ar);
    void Store(CArchive& ar) const;
    void CopyFrom(const CTplBorderSegment& other);
    void MarkElementsUsed() const;
    void RegisterWithElements() const;
    int RefersTo(const CTplElement* e) const;
    // 1 when a reference was replaced.
    int ReplaceElement(CTplElement* oldElement, CTplElement* newElement);
    void AppendElements(std::vector<CTplElement*>& out) const;

private:
    CTplPieceBorder* m_pOwner;
    CTplElement* m_pElement = nullptr;
    CTplPoint* m_pStart = nullptr;
    CTplPoint* m_pEnd = nullptr;
};

// One seam-allowance entry at a point of the outline. Widths and the
// extension are model units; a positive width lies outside the outline.
class CTplOuterSegment {
public:
    explicit CTplOuterSegment(CTplPieceBorder* owner) : m_pOwner(owner) {}

    void Get(CTplPoint*& point, int& startWidth, int& endWidth, int& cornerType, int& extension) const {
        point = m_pPoint;
        startWidth = m_nStartWidth;
        endWidth = m_nEndWidth;
        cornerType = m_nCornerType;
        extension = m_nExtension;
    }
    void Set(CTplPieceBorder* owner, CTplPoint* point, int startWidth, int endWidth, int cornerType, int extension) {
        m_pOwner = owner;
        m_pPoint = point;
        m_nStartWidth = startWidth;
        m_nEndWidth = endWidth;
        m_nCornerType = cornerType;
        m_nExtension = extension;
    }
    CTplPoint* GetPoint() const { return m_pPoint; }
    int GetStartWidth() const { return m_nStartWidth; }
    int GetEndWidth() const { return m_nEndWidth; }
    void SetStartWidth(int w) { m_nStartWidth = w; }
    CTplPieceBorder* GetItem() const { return m_pOwner; }
    CTplStyle* GetStyle() const;
    // Reads the entry per the style's version and turns the old blunted
    // corner types 8 and 9 into 12.
    void Load(CArchive& ar);
    void Store(CArchive& ar) const;
    void CopyFrom(const CTplOuterSegment& other);
    void MarkElementsUsed() const;
    void RegisterWithElements() const;
    int RefersTo(const CTplElement* e) const;
    int ReplaceElement(CTplElement* oldElement, CTplElement* newElement);
    void AppendElements(std::vector<CTplElement*>& out) const;

private:
    CTplPieceBorder* m_pOwner;
    CTplPoint* m_pPoint = nullptr;
    int m_nStartWidth = 0;
    int m_nEndWidth = 0;
    int m_nCornerType = 0;
    int m_nExtension = 0;
};

class CTplPieceBorder : public CTplPieceItem {
public:
    explicit CTplPieceBorder(CTplPiece* piece);
    ~CTplPieceBorder() override;

    // Positions are indices, -1 past the end.
    int GetFirstSegmentPosition() const { return m_lstSegments.empty() ? -1 : 0; }
    CTplBorderSegment* GetNextSegment(int& position) const;
    int GetFirstOuterPosition() const { return m_lstOuter.empty() ? -1 : 0; }
    CTplOuterSegment* GetNextOuter(int& position) const;
    int GetSegmentCount() const { return static_cast<int>(m_lstSegments.size()); }
    int GetOuterCount() const { return static_cast<int>(m_lstOuter.size()); }
    // The item takes the entries.
    CTplBorderSegment* AddSegment(CTplElement* element, CTplPoint* start, CTplPoint* end);
    CTplOuterSegment* AddOuter(CTplPoint* point, int startWidth, int endWidth, int cornerType, int extension);

    // Copies of the size's outlines, worked out first when the size is dirty;
    // nothing is copied for a size outside the arrays.
    void GetPolyline(int size, CPointList& out);
    void GetOuterPolyline(int size, CPointList& out);
    // The same without a copy, valid until the size is worked out again.
    const CPointList& PolylineAt(int size);
    const CPointList& OuterPolylineAt(int size);
    // The size's outlines for meeting lines with, built on first use after
    // the size was worked out; valid until it is worked out again.
    const CTplLineCrossings& SeamCrossings(int size);
    const CTplLineCrossings& OuterCrossings(int size);
    int HasOuterList() const { return m_lstOuter.empty() ? 0 : 1; }
    int IsOuterOffsetNegative() const;
    int HasMixedOffsets() const;
    int ContainsPoint(int size, int x, int y);
    int IsReversed() const { return m_bReversed; }

    // The outline at the base size as tagged vertices (corners 0 and 2, curve
    // points 1 and 100), followed at each entry's point by its seam
    // pseudo-vertices (tag 128).
    void GetOutlineVertices(double tolerance, int& typeCode, CVertexList& out);

    // The cut line of the size from the drafted outline d (closed, counter-
    // clockwise); the size's cut line is left as it was when there are no
    // entries or d has fewer than three points.
    void BuildOuterOutline(int size, const CPointList& d);
    // Loops of a closed list cut at their first self-meeting, the larger part
    // kept. The search runs through a box index of the segments; the plain form
    // scans every later segment and is kept as the reference it must equal.
    static void RemoveLoops(CPointList& ring);
    static void RemoveLoopsPlain(CPointList& ring);
    // The crossing of the line (or the ray from a) through a and b with an open
    // polyline that lies nearest z (the first of equally near ones); the
    // corner shapes find it through a box index, the plain scan is the
    // reference. 0 when there is none.
    static int NearestCrossing(const CPointList& ring, CPoint a, CPoint b, int ray, CPoint z, CPoint& out,
                               int indexed);
    // As RemoveLoops, but a part of area 0.2 or less is what goes.
    static void RemoveSmallLoops(CPointList& ring);
    static void RemoveSmallLoopsPlain(CPointList& ring);
    // Tips whose two arms end within one millimetre (s units) of each other.
    static void RemoveSpikes(CPointList& ring, int s);

    void RegisterStretches() override;
    void GetElements(std::vector<CTplElement*>& out) const override;
    BOOL RefersTo(const CTplElement* e) const override;
    void ReplaceElement(CTplElement* oldElement, CTplElement* newElement) override;
    BOOL Recompute(int size) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    // Over both outlines of the size; the turned form is empty without points.
    CRect GetBounds(int size) override;
    CRect GetRotatedBounds(int size, double cx, double cy, double sine, double cosine) override;
    // The seam and cut lines with darts folded in, and the seam widths'
    // labels (TplPieceBorderDraw.cpp).
    void Draw(int size, CDC* dc, const CViewTransform& view) override;
    void Plot(int size, CPlotJob* job, const CViewTransform& view) override;
    void DrawPlaced(int size, CDC* dc, const CViewTransform& view, const CPlacement& placement) override;
    // Pen 1 throughout; in cutting mode only the seam line, on a cutter.
    void PlotPlaced(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement) override;
    // The knife along the cut line, in cutting mode only.
    void PlotCut(int size, CPlotJob* job, const CViewTransform& view, const CPlacement& placement);
    void DrawSelected(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    void DrawInCurrentPen(int size, CDC* dc, const CViewTransform& view) override { Draw(size, dc, view); }
    // At the base size: the segment under the point with its two points in
    // walking order, or the nearest segment point within the tolerance.
    BOOL HitTestSegment(int x, int y, double tolerance, CTplElement** first, CTplElement** second, CPoint* foot,
                        double* distance) override;
    BOOL HitTestElement(int x, int y, double tolerance, CTplElement** element, double* distance) override;
    // The segment whose drafting element is under the point.
    int HitTestOutline(int x, int y, double tolerance, CTplElement** element, CTplElement** hit, CPoint* point,
                       double* distance);
    // 1 when the counter-clockwise outline leaves the segment at the point.
    int IsSegmentEnd(const CTplBorderSegment* segment, const CTplPoint* point);
    // One seam-width label: the text at its model point, its font.
    struct CWidthLabel {
        CPoint at;
        std::string text;
        LOGFONT font;
    };
    // The labels of a size for the given view scale; turned and with the
    // piece's rotation in the escapement when a placement is given.
    void GetWidthLabels(int size, double units, const CPlacement* placement, std::vector<CWidthLabel>& out);
    BOOL Load(CArchive& ar) override;
    BOOL StoreShape(int size, CArchive& ar) override;
    BOOL Store(CArchive& ar) override;
    void CopyFrom(const CTplPieceItem& other) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

private:
    std::vector<CTplBorderSegment*> m_lstSegments;
    std::vector<CTplOuterSegment*> m_lstOuter;
    std::vector<CPointList> m_aDrafted;
    std::vector<CPointList> m_aOuter;
    std::vector<std::optional<CTplLineCrossings>> m_aSeamCrossings;
    std::vector<std::optional<CTplLineCrossings>> m_aOuterCrossings;
    int m_bReversed = 0;
};
