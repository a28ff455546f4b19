// CGDrillHole: the punch marks of a piece (kind 8), one at a design point or a
// row along a design line, with per-size placement values and one attribute
// record (CGDrillAttr). CGHoleRow holds the references, the placement values
// and the walk along the line that the drill hole shares with the buttonhole,
// and their common stored fields.
#pragma once

#include "model/piece/GPPrimitive.h"
#include "platform/Lists.h"

#include <cstdint>
#include <vector>

class CGDPPoint;

// What the plotter does with a hole (0 drill, 1 draw only, 2-4 the cutter's
// drill tools), its radius in model units and the plaid-matching marks: five
// signed 32-bit words in their stored order. A new record holds 0, 200, 0, 0,
// 0; assignment copies all five.
struct CGDrillAttr {
    std::int32_t m_nOperation = 0;
    std::int32_t m_nRadius = 200;
    std::int32_t m_nMatchNumber = 0;
    std::int32_t m_bMatchX = 0;
    std::int32_t m_bMatchY = 0;
    bool operator==(const CGDrillAttr&) const = default;
    // The five words in their order; the radius must lie in the model range.
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
};
static_assert(sizeof(CGDrillAttr) == 5 * sizeof(std::int32_t));

// Placement modes of a row.
enum : int { HOLES_EVENLY = 0, HOLES_BY_SPACING = 1 };

// A row places at most this many holes in one size (count x group size): a
// row asking for more places none there. Its values are kept, so a file that
// holds such a row is written back as it was read.
constexpr long long kMaxHolesPerSize = 10000;

// Every placement value of a row; the per-size arrays hold one entry per size.
struct CHoleRowParams {
    CGDPPrimitive* anchor = nullptr; // a design point or a design line
    int mode = HOLES_EVENLY;
    std::vector<int> counts;
    CGDPPoint* startPoint = nullptr;
    int direction = 1;
    std::vector<int> firstDistances;
    CGDPPoint* endPoint = nullptr;
    std::vector<int> lastDistances;
    int showFirst = 1;
    int showLast = 1;
    int groupSize = 1;
    std::vector<int> groupSpacings;
    std::vector<std::vector<int>> gaps;
};

// Invariant: every per-size array has one entry per size of the style.
// Ownership: the referenced elements belong to the piece.
class CGHoleRow : public CGPPrimitive {
public:
    CGDPPrimitive* GetAnchor() const { return m_Params.anchor; }
    void GetRefs(CGDPPoint** start, CGDPPoint** end) const;
    CGDPPoint* GetStartPoint() const { return m_Params.startPoint; }
    CGDPPoint* GetEndPoint() const { return m_Params.endPoint; }
    int GetCount(int size) const;
    int GetGroupSize() const { return m_Params.groupSize; }
    // One hole at the point in every size.
    void SetOnPoint(CGDPPoint* anchor);
    // Holes at the first distance from the start point and then gap after gap
    // (a size's gap list may be empty), forwards or backwards along the line.
    void SetBySpacing(CGDPPrimitive* line, const std::vector<int>& counts, CGDPPoint* start, int direction,
                      const std::vector<int>& firstDistances, const std::vector<std::vector<int>>& gaps);
    // Groups spread evenly between the first and the last point.
    void SetEvenly(CGDPPrimitive* line, const std::vector<int>& counts, CGDPPoint* first,
                   const std::vector<int>& firstDistances, CGDPPoint* last, const std::vector<int>& lastDistances,
                   int showFirst, int showLast, int groupSize, const std::vector<int>& groupSpacings);
    // Takes every value; short per-size arrays are padded with zeros (empty gap
    // lists), so the row keeps one entry per size. Marks every size changed.
    void SetParams(const CHoleRowParams& params);
    void GetParams(CHoleRowParams* params) const { *params = m_Params; }

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    void ResolveRefs() override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

protected:
    CGHoleRow(int kind, CGPattern* piece);
    bool HasSize(int size) const { return size >= 0 && size < static_cast<int>(m_Params.counts.size()); }
    int UnitsPerMM() const;
    // The positions of a size. The drill hole's even rows need the room for
    // every group on the part (withGroups); the buttonhole's only the first
    // and the last distance.
    void PlaceRow(int size, bool withGroups, CPointList* out) const;
    // The anchor line's polyline of a size; false when the anchor is no line.
    bool AnchorPolyline(int size, CPointList* out) const;
    // The piece's symmetry axis in a size, turned like the piece: false
    // without an axis there.
    bool TurnedAxis(int size, const CPlacement& placement, double* a, double* b, double* c) const;
    // Every value but the references and the stored indices, for a copy.
    void CopyRowFrom(const CGHoleRow& source);
    // Every value, with each present reference cloned for a copy of the row.
    CHoleRowParams CloneParams(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) const;
    // Files of this style version and later hold the per-size values; older
    // ones one count and distance for every size and a record per hole.
    bool ReadsPerSizeValues() const;
    void StoreRefs(CArchive& ar) const;
    void LoadRefs(CArchive& ar);
    // Mode, direction, show first, show last and group size.
    void StoreHead(CArchive& ar) const;
    void LoadHead(CArchive& ar);
    // Count, first and last distance, group spacing and the gaps of each size.
    void StorePerSize(CArchive& ar) const;
    void LoadPerSize(CArchive& ar);
    // The older form: one count, first and last distance for every size and
    // the defaults for the rest. Returns the count.
    int LoadOldCounts(CArchive& ar);
    // Distances, spacings and gaps times the factor.
    void ScaleRow(double factor);

private:
    void WalkBySpacing(int size, const CPointList& line, bool closed, CPoint start, CPointList* out) const;
    void WalkEvenly(int size, const CPointList& line, bool closed, CPoint start, CPoint end, bool withGroups,
                    CPointList* out) const;

    CHoleRowParams m_Params;
    int m_nStoredAnchor = -1;
    int m_nStoredStart = -1;
    int m_nStoredEnd = -1;
};

class CGDrillHole : public CGHoleRow {
public:
    explicit CGDrillHole(CGPattern* piece);
    CGDrillHole(CGPattern* piece, CGDPPoint* anchor, const CGDrillAttr& attributes);
    CGDrillHole(CGPattern* piece, CGDPPrimitive* line, const std::vector<int>& counts, CGDPPoint* start,
                int direction, const std::vector<int>& firstDistances, const std::vector<std::vector<int>>& gaps,
                const CGDrillAttr& attributes);
    CGDrillHole(CGPattern* piece, CGDPPrimitive* line, const std::vector<int>& counts, CGDPPoint* first,
                const std::vector<int>& firstDistances, CGDPPoint* last, const std::vector<int>& lastDistances,
                int showFirst, int showLast, int groupSize, const std::vector<int>& groupSpacings,
                const CGDrillAttr& attributes);

    CGDrillAttr GetAttributes() const { return m_Attributes; }
    // Marks every size changed.
    void SetAttributes(const CGDrillAttr& attributes);
    // The holes cached for the size; a size marked changed is not rebuilt.
    int GetHoleCount(int size) const;
    // 0 when the size has no i-th hole; rebuilds a size marked changed first.
    int GetHole(int size, int index, CPoint* position, CGDrillAttr* attributes);

    // One hole symbol at the model point (x, y): circles and crosses by the
    // operation, never smaller than two pixels. unitsPerMM is the style's.
    static void DrawSymbol(CDC* dc, COLORREF colour, int x, int y, const CGDrillAttr& attributes,
                           const CViewTransform& view, int unitsPerMM);
    // The same at the point turned by the placement.
    static void DrawSymbolAt(CDC* dc, const CPlacement& placement, COLORREF colour, CPoint centre,
                             const CGDrillAttr& attributes, const CViewTransform& view, int unitsPerMM);
    // One hole on paper: cut with the knife in the cutting pass (drill holes
    // only), else drawn 0.35 mm wide, never smaller than two millimetres.
    static void PlotSymbol(CPlotJob* job, CPoint centre, const CGDrillAttr& attributes, const CViewTransform& view,
                           int unitsPerMM);

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void Rebuild(int size) override;
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    void DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    void PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int StoreSize(int size, CArchive& ar, int mirrored) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    CGPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    void Scale(double factor) override;

protected:
    // For Rebuild: a size's hole centres and their bounds.
    void SetSizeHoles(int size, const CPointList& holes);

private:
    CGDrillAttr m_Attributes;
    std::vector<CPointList> m_Holes;
};

// The factory row of kind 8.
void RegisterDrillHoleKind();
