// One group of the merge-adjust tool: a line to modify with the seams it is
// sewn along at its junctions with the previous and the next group, and where
// the group lies now compared with where it lies in the model. The groups of
// one adjustment form a chain: the first stays at home, every later one is
// laid with its incoming seam along the previous group's outgoing seam, so the
// lines to modify read as one curve.
//
// Every per-size array holds one entry per size of the style or none at all;
// an operation meeting another count skips that array (AlignGroups empties
// and resizes it). Turns are carried as cosine and sine, never as angles.
#pragma once

#include "geometry/Placement.h"
#include "geometry/ViewTransform.h"
#include "platform/Lists.h"
#include "tools/PickRecords.h"

#include <vector>

class CGDPLine;
class CGDPPoint;
class CGDPPrimitive;
class CGStyle;

struct CAssemblingGroup {
    CGDPLine* m_pLine = nullptr;         // the line to modify
    CGDPLine* m_pInSeam = nullptr;       // at the junction with the previous group
    CGDPLine* m_pOutSeam = nullptr;      // at the junction with the next group
    std::vector<CPointList> m_InSeamPolylines;   // per size, the seam as used now
    std::vector<CPointList> m_OutSeamPolylines;  // per size
    // Per size, empty or p0 p1 (home) p2 p3 (now): the displacement is the
    // move that lays p0 p1 onto p2 p3.
    std::vector<CPointList> m_AlignPoints;
    std::vector<CPointList> m_FlipAxes;                  // per size, empty or two points
    std::vector<std::vector<CLineRef>> m_AttachedPolylines;  // per size, one per attached ref
    std::vector<CLineRef> m_AttachedRefs;
    int m_bLineForward = 0, m_bInSeamForward = 0, m_bOutSeamForward = 0;
    int m_bFlipped = 0;
    // Where the group's piece lay in the work area when the group was built.
    double m_dViewScale = 1.0;
    CPlacement m_Placement;
    CViewTransform m_View;

    void Clear() { *this = CAssemblingGroup(); }
    // The style of the first line that is set; null when none is.
    CGStyle* GetStyle() const;
    // The design points of the group's lines (nodes and handles), without repeats.
    static void CollectLinePoints(const CGDPLine* line, std::vector<CGDPPoint*>* points);
    std::vector<CGDPPoint*> CollectGroupPoints() const;

    // Size -1: every size. The lines are not updated (Restore updates them).
    void Translate(int size, int dx, int dy);
    void Rotate(int size, int cx, int cy, double cosA, double sinA);
    // Back home in the sizes that hold four alignment points; those are emptied.
    void Restore(int size);
    void UpdateLines() const;

    static void TranslateRefPoints(CPointList& polyline, int dx, int dy);
    static void RotateRefPoints(CPointList& polyline, int cx, int cy, double cosA, double sinA);

private:
    template <class F>
    void ForEachShape(int size, F&& apply);
    int SizeCount() const;
};

using CAssemblingGroups = std::vector<CAssemblingGroup>;

// The neighbour in chain order; null before the first and after the last.
CAssemblingGroup* PrevGroup(const CAssemblingGroup* group, CAssemblingGroups& groups);
CAssemblingGroup* NextGroup(const CAssemblingGroup* group, CAssemblingGroups& groups);

// Lays the chain together in the size (-1 every size): at the seam heads
// (matchAtHeads 1) or with both seams ending at the same far point (0, the
// shorter seam's length measured back from the tails).
void AlignGroups(int size, int matchAtHeads, CAssemblingGroups& groups);
// Every group home in every size, mirrored groups mirrored back.
void RestoreAllGroups(CAssemblingGroups& groups);
// Mirrors the group about its own incoming seam (the first millimetre from
// its head) in the size; a second mirror undoes the first.
void MirrorGroup(int size, CAssemblingGroup& group);
// The group and every later one mirrored and the chain laid together again;
// nothing for the first group or a chain of one.
void FlipGroupsFrom(int size, const CAssemblingGroup* group, int matchAtHeads, CAssemblingGroups& groups);
// A drafting line attached to a group moves with it (shown, never changed):
// detached when some group holds it, else attached to the first group laid
// out in the size whose line to modify has an end within 5 mm of one of the
// line's ends there. 1 when something was attached or detached.
int ToggleAttachedLine(int size, CGDPLine* line, CAssemblingGroups& groups);

// A piece element (a border or inner border part, an assistant curve) moves
// with the group of its piece: found on some group it is detached, else it
// is attached to the last group whose line to modify belongs to the
// element's piece. 1 when something was attached or detached.
int ToggleAttachedElement(const CLineRef& ref, CAssemblingGroups& groups);
// The element's polyline in every size, in the work area with its piece's
// placement, mirrored and carried where the group lies now.
void AttachElement(const CLineRef& ref, CAssemblingGroup& group);
// The index of the reference in the list: the same assistant curve, or the
// same first and last control points of as many; -1 when absent.
int FindAttachedRef(const CLineRef& ref, const std::vector<CLineRef>& refs);
