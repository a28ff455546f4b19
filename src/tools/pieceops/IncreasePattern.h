// Enlarging or reducing whole pieces: the user picks piece outlines (borders
// or inner borders, by click or box), ends the choice with a right click and
// sets one signed distance by moving the mouse or typing it in the distance
// dialog. Every picked outline is offset in parallel by that distance in the
// base size: the segments move sideways, neighbours are trimmed or extended
// to meet, the corners go to the new corners and the inner points follow
// along their normals. Grade differences stay; one undo entry for the whole
// change. A distance that is no finite number or would carry a point beyond
// the storable range is refused (no preview, and confirming abandons).
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/ParallelMoveDlg.h"
#include "tools/TKSTool.h"

#include <vector>

class CGPCurve;
class CGPCtrlPoint;
class CGDPPoint;
class CGPattern;

constexpr UINT kPromptIncreasePattern = 38037;
constexpr UINT kMsgIncreaseManyOutlines = 20324;
constexpr int kCursorIncreasePattern = 968;

class CTIncreasePattern : public CTKSTool, public CParallelMoveOwner {
public:
    CTIncreasePattern() { Reset(); }

    void Reset() override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    void Cancel() override;
    void Finish() override;
    int UndoStep() override { return 0; }
    int CanUndoStep() override { return 0; }
    void Draw(CDC* dc) override;
    // The box is a thin band over the outlines it catches, drawn once by the base.
    float BoxOutlineWidth() const override { return 1.0f; }

    // The distance dialog's calls.
    int IsParallelMove() const override { return 0; }
    void SetMoveAmount(int value) override { SetAmountFromDialog(value); }

    void SetAmountFromDialog(int distance);
    // A click on a piece: its picked outlines go, or else its border comes
    // (a piece with an inner border asks for the outline itself).
    void TogglePatternBorder(CGPattern* piece);
    // The cursor's distance (work-area point) from the nearest picked
    // outline, negative inside or on it. Sets m_bRefused for a distance out
    // of range.
    int GetSignedDistance(CPoint work);
    void BuildPreview(int distance);

    // The outline offset by the distance as one point list, and as one
    // polyline per segment joined to its neighbours (base size).
    static void OffsetBorderOutline(CGPCurve* outline, int distance, CPointList* out);
    static void OffsetBorderSegments(CGPCurve* outline, int distance, std::vector<CPointList>* out);
    // Trim (where they cross) or extend two neighbouring offset parts to meet.
    static void JoinOffsetParts(CPointList& a, CPointList& b, int unitsPerMM);
    static void ExtendPartsToMeet(CPointList& a, CPointList& b, int unitsPerMM);
    // Moves the outline's design points by the distance in the base size.
    void ApplyOffsetToBorder(CGPCurve* outline);
    // The inner control points of one segment onto its offset O along the
    // normals of its old polyline P; control points added where a segment
    // end's normal meets O more than 10 mm from O's end.
    static void MoveSegmentInnerPoints(const std::vector<CGPCtrlPoint*>& points, int size, const CPointList& P,
                                       const CPointList& O);
    static void SaveGradeOffsets(const CGDPPoint* point, std::vector<CPoint>* offsets, int size);
    static void ApplyGradeOffsets(CGDPPoint* point, const std::vector<CPoint>& offsets, int size);
    static CGPCtrlPoint* NewCtrlPointLike(const CGPCtrlPoint* source);
    static void CopyPointAllSizes(const CGDPPoint* from, CGDPPoint* to);

    std::vector<CGPCurve*> m_Outlines;
    std::vector<CPointList> m_Previews;
    int m_bDlgOpen = 0;
    int m_nDistance = 0;
    // The current distance cannot be applied (out of range).
    int m_bRefused = 0;

private:
    bool HasOutline(const CGPCurve* curve) const;
    void ToggleOutline(CGPCurve* curve);
    // Stores the distance and rebuilds the preview, refusing a distance that
    // would carry a point out of range (keepRefusal: a refusal of the cursor's
    // distance stands).
    void SetDistance(int distance, bool keepRefusal);
};
