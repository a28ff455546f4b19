// CGDrillHole: the punch marks of a piece (kind 8), one at a design point or a
// row along a design line, with per-size placement values and one attribute
// record (CGDrillAttr). CGHoleRow holds the references and placement values
// the drill hole shares with the buttonhole. The placement along a line, the
// drawing and the stored form come with the drill holes themselves.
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
};
static_assert(sizeof(CGDrillAttr) == 5 * sizeof(std::int32_t));

// Placement modes of a row.
enum : int { HOLES_EVENLY = 0, HOLES_BY_SPACING = 1 };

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
    // Takes every value; short per-size arrays are padded with zeros (empty gap
    // lists), so the row keeps one entry per size. Marks every size changed.
    void SetParams(const CHoleRowParams& params);
    void GetParams(CHoleRowParams* params) const { *params = m_Params; }

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;

protected:
    CGHoleRow(int kind, CGPattern* piece);
    bool HasSize(int size) const { return size >= 0 && size < static_cast<int>(m_Params.counts.size()); }
    // The positions of a size as far as they need no walk along a line: the
    // anchor point's position for a row on a point, else none.
    void PositionsWithoutLine(int size, CPointList* out) const;

private:
    CHoleRowParams m_Params;
};

class CGDrillHole : public CGHoleRow {
public:
    explicit CGDrillHole(CGPattern* piece);
    CGDrillHole(CGPattern* piece, CGDPPoint* anchor, const CGDrillAttr& attributes);

    CGDrillAttr GetAttributes() const { return m_Attributes; }
    // Marks every size changed.
    void SetAttributes(const CGDrillAttr& attributes);
    // The holes cached for the size; a size marked changed is not rebuilt.
    int GetHoleCount(int size) const;
    // 0 when the size has no i-th hole; rebuilds a size marked changed first.
    int GetHole(int size, int index, CPoint* position, CGDrillAttr* attributes);

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    // Until the walk along a line is built, a row on a line has no holes.
    void Rebuild(int size) override;

protected:
    // For Rebuild: a size's hole centres and their bounds.
    void SetSizeHoles(int size, const CPointList& holes);

private:
    CGDrillAttr m_Attributes;
    std::vector<CPointList> m_Holes;
};
