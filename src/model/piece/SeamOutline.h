// CSeamOutline: turns the outline points of one size of a curve, with the seam
// widths and corner types placed on them, into the cut line: width interpolation
// along the length, mitred joints, the thirteen corner shapes and the loop,
// spike and sliver clean-ups. Stateless apart from the scale and the curve's own
// polyline, so the curve, the seam tools and the DXF export share it.
#pragma once

#include "model/piece/SeamCorners.h"
#include "platform/Lists.h"

#include <vector>

// One outline vertex with the seam values placed on it; a new vertex carries
// no record (SEAM_CORNER_NONE).
struct CSeamVertex {
    int x = 0;
    int y = 0;
    int cornerType = SEAM_CORNER_NONE;
    int widthBefore = 0;  // the stretch that arrives here
    int widthAfter = 0;   // the stretch that leaves here
    int extension = 0;
    CPoint Point() const { return CPoint(x, y); }
    bool operator==(const CSeamVertex&) const = default;
};
using CSeamVertexList = std::vector<CSeamVertex>;

// Widths are signed model units and lie to the right of the direction of
// travel: outside a counter-clockwise border, inside for negated widths.
class CSeamOutline {
public:
    // u: model units per millimetre; ownPolyline: the curve's polyline of the
    // size, which an inside allowance that stops at a point ends on (may be null).
    CSeamOutline(int u, const CPointList* ownPolyline) : m_nUnitsPerMM(u), m_pOwnPolyline(ownPolyline) {}

    // The cut line with every corner type; empty for fewer than three vertices.
    // Callers pass at least one vertex with a corner type.
    void BuildSeamOutline(const CSeamVertexList& vertices, CPointList& out) const;
    // The same with every corner of the second pass built again (none of the
    // first pass's mitres kept): the reference BuildSeamOutline must equal.
    void BuildSeamOutlinePlain(const CSeamVertexList& vertices, CPointList& out) const;
    // The same widths with a mitre at every vertex.
    void BuildMitredOutline(const CSeamVertexList& vertices, CPointList& out) const;

    // Every vertex strictly between two seam vertices gets corner type 1 and the
    // width that changes linearly with the length along the outline. A stretch
    // of zero length keeps its start's width. Returns the index of the first seam
    // vertex, -1 when there is none (nothing changes then).
    static int InterpolateWidths(CSeamVertexList& vertices);

    // The joint of C: corner type 1, and the dispatch over all types.
    void MitreCorner(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN, const CPointList& reference,
                     CPointList& out) const;
    void BuildCorner(CPoint P, int wP, CPoint C, int wCin, int wCout, int type, int ext, CPoint N, int wN,
                     const CPointList& reference, CPointList& out) const;
    void HemCornerAtEnd(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN, const CPointList& ref,
                        CPointList& out) const;
    void HemCornerAtStart(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN, const CPointList& ref,
                          CPointList& out) const;
    void SquareCornerAtEnd(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN, const CPointList& ref,
                           CPointList& out) const;
    void SquareCornerAtStart(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN, const CPointList& ref,
                             CPointList& out) const;
    void ExtendedSquareCornerAtEnd(CPoint P, int wP, CPoint C, int wCin, int wCout, int ext, CPoint N, int wN,
                                   const CPointList& ref, CPointList& out) const;
    void ExtendedSquareCornerAtStart(CPoint P, int wP, CPoint C, int wCin, int wCout, int ext, CPoint N, int wN,
                                     const CPointList& ref, CPointList& out) const;
    void SteppedCornerAtEnd(CPoint P, int wP, CPoint C, int wCin, int wCout, int ext, CPoint N, int wN,
                            const CPointList& ref, CPointList& out) const;
    void SteppedCornerAtStart(CPoint P, int wP, CPoint C, int wCin, int wCout, int ext, CPoint N, int wN,
                              const CPointList& ref, CPointList& out) const;
    void PerpendicularCorner(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN,
                             const CPointList& ref, CPointList& out) const;
    void EdgeLineCorner(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN, const CPointList& ref,
                        CPointList& out) const;
    void BisectorCutCorner(CPoint P, int wP, CPoint C, int wCin, int wCout, int ext, CPoint N, int wN,
                           const CPointList& ref, CPointList& out) const;
    void ReflectedCutCorner(CPoint P, int wP, CPoint C, int wCin, int wCout, int ext, CPoint N, int wN,
                            const CPointList& ref, CPointList& out) const;

    // The incoming (a1 to a2) and outgoing (b1 to b2) offset segments. P != C != N.
    static void ComputeOffsetSegments(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN, CPoint* a1,
                                      CPoint* a2, CPoint* b1, CPoint* b2);
    // The line through the mirror images of p and q about the line (a, b, c).
    static void MirrorLine(CPoint p, CPoint q, const double line[3], double out[3]);

    // Clean-ups of a ring (no closing repeat), in place. Of the two rings a
    // crossing splits the outline into, the larger stays; the scan order decides
    // which crossing is cut first.
    static void RemoveOutlineLoops(CPointList& ring);
    // The same scan over every later segment with the ring in a vector: the
    // reference the sweep must equal.
    static void RemoveOutlineLoopsPlain(CPointList& ring);
    // Tips sharper than 3 degrees whose arms end within 1 mm of each other.
    void RemoveOutlineSpikes(CPointList& ring) const;
    // The sliver around the ring's point X (the unfolded axis end), out to limit.
    void SmoothOutlineAt(CPointList& ring, CPoint X, int limit) const;

private:
    void BuildSeamOutline(const CSeamVertexList& vertices, CPointList& out, bool keepMitres) const;
    // The clean-ups on a ring kept in an array.
    static void RemoveLoops(std::vector<CPoint>& ring);
    void RemoveSpikes(std::vector<CPoint>& ring) const;
    // First pass, clean-up and closing of the reference outline.
    void CleanRing(CPointList& ring) const;
    // kept (when given) gets, corner by corner, the number of points the mitre
    // added, or -n - 1 for n points that depended on the (here empty) reference.
    void AppendMitres(const CSeamVertexList& v, int first, CPointList& out, std::vector<int>* kept = nullptr) const;
    // MitreCorner, setting *readsReference when its points depend on reference.
    void MitreCornerNoting(CPoint P, int wP, CPoint C, int wCin, int wCout, CPoint N, int wN,
                           const CPointList& reference, CPointList& out, bool* readsReference) const;

    int m_nUnitsPerMM;
    const CPointList* m_pOwnPolyline;
};
