// CGCurveRange: one stretch of a piece's outline path - part of a piece curve,
// part of a design line, or the plain segment between two design points - and
// CGRangePrimitive, the common base of the two kinds whose shape is a chain of
// such stretches (quilting lines and laser templates): it owns the ranges and
// answers for the elements and primitives they name, their stored form and
// copies, and keeps the per-size screen-cache flags.
#pragma once

#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "model/piece/GPPrimitive.h"
#include "platform/Lists.h"
#include "platform/Types.h"

#include <vector>

class CGDPLine;
class CGDPPoint;
class CGPCurve;

// A range means, in a size: with a curve, the curve's stretch from the start
// point forward to the end point (the whole curve when both are one point);
// without a curve but with a line, the line's stretch between the points;
// with neither, the segment from the start to the end point.
class CGCurveRange : public CObject {
public:
    CGCurveRange() = default;
    CGCurveRange(CGPCurve* curve, CGDPLine* line, CGDPPoint* start, CGDPPoint* end)
        : m_pCurve(curve), m_pLine(line), m_pStart(start), m_pEnd(end) {}
    CGCurveRange(const CGCurveRange&) = default;
    CGCurveRange& operator=(const CGCurveRange&) = default;

    // The four stored indices: curve index in the piece, line, start and end
    // numbers (-1 for none). Returns 1.
    int Load(CArchive& ar);
    int Store(CArchive& ar) const;
    // This range's indices from the other's references, as Store writes them.
    void PrepareIndices(const CGCurveRange& other);
    // Binds the indices to the piece: a curve index that names no curve, or a
    // number that names no line (no point), gives none.
    void ResolveRefs(const CGPattern* piece);
    // A new range on the same curve, its elements duplicated for a copy.
    CGCurveRange* Duplicate(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) const;
    // 1 when the curve was oldCurve and is now newCurve.
    int ReplaceCurve(const CGPPrimitive* oldCurve, CGPCurve* newCurve);

    CGPCurve* m_pCurve = nullptr;
    CGDPLine* m_pLine = nullptr;
    CGDPPoint* m_pStart = nullptr;
    CGDPPoint* m_pEnd = nullptr;
    int m_nCurveIndex = -1;
    int m_nLineNumber = -1;
    int m_nStartNumber = -1;
    int m_nEndNumber = -1;
};

using CGCurveRangeList = std::vector<CGCurveRange*>;

// Each range takes at least its four stored ints.
constexpr unsigned long long kStoredRangeBytes = 16;

// Invariant: the screen-cache flags hold one entry per size of the style.
// Ownership: the ranges belong to the primitive; what they name belongs to
// the piece.
class CGRangePrimitive : public CGPPrimitive {
public:
    ~CGRangePrimitive() override;

    // The primitive's own range pointers (not copies).
    void GetRanges(CGCurveRangeList* out) const { *out = m_Ranges; }
    int GetRangeCount() const { return static_cast<int>(m_Ranges.size()); }

    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void SetModified(int size) override;
    void OnPrimitiveChanged(int size, CGPPrimitive* changed) override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) override;
    void GetPrimitives(CGPPrimitiveList* list) override;
    int UsesPrimitive(const CGPPrimitive* primitive) override;
    void ResolveRefs() override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;
    void InvalidateRect(int size) override;
    // Every range needs its two points; the reader removes the primitive
    // when one is missing.
    int HasRequiredRefs() const override;

    // For tests of the screen cache: how many outlines or lines the repaints
    // converted to the screen so far.
    int GetScreenConversions() const { return m_nScreenConversions; }

protected:
    CGRangePrimitive(int kind, CGPattern* piece);
    // The design points the kind names besides its ranges' (quilting's two
    // reference points).
    virtual std::vector<CGDPPoint**> OwnPoints() { return {}; }
    // Ranges of the old list that are not in the new one are deleted; the
    // new ones are adopted.
    void AdoptRanges(const CGCurveRangeList& ranges);
    // The count and the ranges; a count beyond the bytes left is a damaged file.
    void LoadRanges(CArchive& ar);
    void StoreRanges(CArchive& ar) const;
    // One new range per range of the other, holding its indices.
    void CopyRangesFrom(const CGRangePrimitive& other);
    // Duplicates of the ranges whose start, end and line the copy run already
    // holds (every range when flag is 0): a copy must not name, or make, an
    // element of the source's owner.
    CGCurveRangeList DuplicateMappedRanges(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) const;
    bool HasSize(int size) const { return size >= 0 && size < static_cast<int>(m_ScreenValid.size()); }
    int UnitsPerMM() const;
    // The point's position in the size; false when it has none there.
    static bool PositionIn(const CGDPPoint* point, int size, CPoint* out);
    // The piece's symmetry axis in the size; false without one there.
    bool AxisIn(int size, CPoint* a, CPoint* b) const;
    // The screen cache of the size is valid for this view and turn; else the
    // caller converts and calls KeepScreen.
    bool ScreenValid(int size, const CViewTransform& view, const CPlacement& placement) const;
    void KeepScreen(int size, const CViewTransform& view, const CPlacement& placement, int conversions);
    void ForgetScreen(int size);

    CGCurveRangeList m_Ranges;

private:
    std::vector<int> m_ScreenValid;
    CViewTransform m_screenView;
    CPlacement m_screenTurn;
    int m_nScreenConversions = 0;
};
