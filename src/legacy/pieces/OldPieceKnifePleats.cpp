// The old-format pleats' own shapes: knife pleats (sub-kinds 1, 2, 4, 8) and
// box pleats (16, 32), laid on the piece's outline of a size, drawn and
// plotted with their hatch.
#include "legacy/pieces/OldPiecePleat.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "geometry/OutlineIndex.h"
#include "geometry/PleatLines.h"
#include "geometry/PointBounds.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/ViewTransform.h"
#include "model/draw/PlotJob.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

// Serves both the screen and the plot job, which share MoveTo and LineTo. Points are converted one
// by one and joined in list order; the line is not closed, so a closed figure has to repeat its
// first point.
template <class Device>
void Polyline(Device* device, const CViewTransform& view, std::initializer_list<CPoint> points) {
    bool first = true;
    for (const CPoint& p : points) {
        const CPoint s = view.ModelToScreen(p);
        if (first) device->MoveTo(s.x, s.y);
        else device->LineTo(s.x, s.y);
        first = false;
    }
}

// Pairs the lists entry by entry and stops at the end of the shorter one, so a start without an
// end draws no stroke.
template <class Device>
void Strokes(Device* device, const CViewTransform& view, const CPointList& starts, const CPointList& ends) {
    POSITION a = starts.GetHeadPosition();
    POSITION b = ends.GetHeadPosition();
    while (a && b) Polyline(device, view, {starts.GetNext(a), ends.GetNext(b)});
}

// 0 for no outline to lay on (the crossings take it as closed).
int HasOutline(const COutlineIndex& outline) { return outline.Count() >= 2 ? 1 : 0; }

}  // namespace

// ---- Knife pleats.

COldPieceKnifePleat::COldPieceKnifePleat(COldPiece* piece, int subKind)
    : TOldPleatFrame<COldPleatShape>(piece, subKind) {}

// Fills the eight points of one size and answers 1, or 0 with the pleat collapsed onto its two
// places. The steps build on each other: places and widths, then the free lines, then their ends
// on the outline, then the fold points. Each step runs only while ok still holds.
int COldPieceKnifePleat::ComputeOn(int size, const COutlineIndex& index, CPoint (&p)[8]) {
    int ok = Places(size, p[kPleatA], p[kPleatB]);
    const int w1 = m_startWidth.Evaluate(size);
    const int w2 = m_endWidth.Evaluate(size);
    // Start and end at one place give no direction; sub-kinds 4 and 8 cannot
    // reach ends further apart than the line is long.
    if (ok) ok = Centred() ? PleatLinesCentred(p, w1, w2) : PleatLinesByStayingLine(p, w1, w2);
    if (ok) ok = HasOutline(index);
    if (ok) {
        // The start ends are laid on the outline in every case, the far ends only when the pleat
        // opens there too; otherwise B1 and B2 stay where the line construction put them, inside
        // the piece.
        PleatEndOntoOutline(p[kPleatB1], p[kPleatA1], index, ok);
        PleatEndOntoOutline(p[kPleatB2], p[kPleatA2], index, ok);
        if (OpensAtEnd()) {
            PleatEndOntoOutline(p[kPleatA1], p[kPleatB1], index, ok);
            PleatEndOntoOutline(p[kPleatA2], p[kPleatB2], index, ok);
        }
    }
    if (ok) {
        // The opening is made vertices of the index's copy for the walks below.
        CPointList& outline = index.Scratch();
        // Must stay in scope over the walks below, which need the opening's two points as vertices
        // of the scratch outline.
        CScratchVertices opening(outline);
        const int scale = OldItemScale(*this);
        if (PleatOpeningOnOutline(scale, outline, p[kPleatA1], p[kPleatA2], opening.added)) {
            // Both ends swap together: exchanging A1 and A2 alone would join each start to the far
            // end of the other line.
            std::swap(p[kPleatA1], p[kPleatA2]);
            std::swap(p[kPleatB1], p[kPleatB2]);
        }
        if (OpensAtEnd()) {
            PleatFoldPoints(outline, scale, m_nFold, p, p[kPleatMA], p[kPleatMB]);
        } else {
            // With no opening at the far end there is no fold to lift there, so the middle line
            // runs to B itself.
            p[kPleatMA] = PleatPeakAtA(outline, scale, m_nFold, p);
            p[kPleatMB] = p[kPleatB];
        }
    } else {
        // Leaves defined points behind a failure: everything at the start falls on A and
        // everything at the end on B, so no half-computed line survives in the shape.
        p[kPleatA1] = p[kPleatA2] = p[kPleatMA] = p[kPleatA];
        p[kPleatB1] = p[kPleatB2] = p[kPleatMB] = p[kPleatB];
    }
    return ok;
}

// Tests the base size, whatever size is on display. The second list walks along the start profile
// and back along the end profile, which makes one ring that does not jump between the two ends.
int COldPieceKnifePleat::HitTest(CPoint p, double tolerance, double* distance) {
    COldPleatShape s;
    if (!GetShape(OldItemBaseSize(*this), s)) return 0;
    const auto& q = s.GetPoints();
    return HitKeysOrInside(p.x, p.y, tolerance, distance, {q[2], q[3], q[4], q[5], q[6], q[7], q[0], q[1]},
                           {q[2], q[6], q[4], q[5], q[7], q[3]});
}

// Each list holds indices into the shape's points, in the order the profile is walked. The end
// profile runs the opposite way to the start profile, so the two follow each other round the pleat
// as in the hit ring.
std::vector<std::vector<int>> COldPieceKnifePleat::Profiles() const {
    // Sub-kind 8 ends inside the piece but folds its end profile too: it
    // changes the outline only where that profile meets it twice.
    if (GetSubKind() == 2) return {{2, 6, 4}};
    return {{2, 6, 4}, {5, 7, 3}};
}

template <class Device>
void COldPieceKnifePleat::Output(int size, Device* device, const CViewTransform& view, bool middle) {
    // The device is tested first, so a null one fetches no shape entry.
    COldPleatShape* s = device ? ShapeEntry(size) : nullptr;
    if (!s) return;
    const auto& q = s->GetPoints();
    Polyline(device, view, {q[2], q[6], q[4]});
    if (OpensAtEnd()) Polyline(device, view, {q[3], q[7], q[5]});
    Polyline(device, view, {q[2], q[3]});
    Polyline(device, view, {q[4], q[5]});
    if (middle) Polyline(device, view, {q[6], q[7]});
    // The hatch is worked out in model places from the finished shape and the fold side, and
    // converted by the view only when stroked.
    CPointList starts, ends;
    GetKnifeHatch(*s, m_nFold, starts, ends);
    Strokes(device, view, starts, ends);
}

// The fold line P6-P7 is drawn, not plotted.
void COldPieceKnifePleat::Draw(int size, CDC* dc, const CViewTransform& view) { Output(size, dc, view, true); }
void COldPieceKnifePleat::Plot(int size, CPlotJob* job, const CViewTransform& view) { Output(size, job, view, false); }

int COldPieceKnifePleat::GetOutline(int size, double d, int& typeCode, CVertexList& out) {
    // Sub-kind 4 brings its base size up to date first.
    if (GetSubKind() == 4) {
        // The copy is not used; the call is made for its effect on the base size's cached shape,
        // and a failure here does not stop the outline of the requested size.
        COldPleatShape base;
        GetShape(OldItemBaseSize(*this), base);
    }
    return TOldPleatFrame<COldPleatShape>::GetOutline(size, d, typeCode, out);
}

// ---- Box pleats.

namespace {

// Indices into the ten points of a box pleat. The geometry helpers take the same points as a plain
// array, so these values cannot be reordered here alone.
enum { kA, kB, kA1, kB1, kA2, kB2, kM1, kN1, kM2, kN2 };

}  // namespace

COldPieceBoxPleat::COldPieceBoxPleat(COldPiece* piece, int subKind)
    : TOldPleatFrame<COldBoxPleatShape>(piece, subKind) {}

// Follows the knife pleat's sequence with two more lines, M1-N1 and M2-N2, between the edges and
// the centre line A-B. Failure again collapses the start points onto A and the end points onto B.
int COldPieceBoxPleat::ComputeOn(int size, const COutlineIndex& index, CPoint (&p)[10]) {
    int ok = Places(size, p[kA], p[kB]);
    const int wa = m_startWidth.Evaluate(size);
    const int wb = m_endWidth.Evaluate(size);
    // Subtracted as doubles, because far-apart places could overflow an int difference.
    const double length = std::hypot(static_cast<double>(p[kB].x) - p[kA].x, static_cast<double>(p[kB].y) - p[kA].y);
    // Widths 400 and 200 over a length of 100 give 200 / 4 / 100 = 0.5, an angle of 60 degrees.
    // Over a length of 40 the quotient is 1.25, which has no arccos and yields NaN.
    const double c = std::acos(std::fabs(static_cast<double>(wa) - wb) / 4.0 / length);
    // An arccos without a real value (ends too far apart, or no length).
    if (!std::isfinite(c)) ok = 0;
    // Called even after a failure, with 0.0 in place of the unusable angle; the collapse below
    // then overwrites the eight derived points.
    BoxPleatLines(p, wa, wb, ok ? c : 0.0);
    if (ok) ok = HasOutline(index);
    if (ok) {
        const bool both = OpensAtEnd();
        PleatEndOntoOutline(p[kB1], p[kA1], index, ok);
        if (both) PleatEndOntoOutline(p[kA1], p[kB1], index, ok);
        PleatEndOntoOutline(p[kB2], p[kA2], index, ok);
        if (both) PleatEndOntoOutline(p[kA2], p[kB2], index, ok);
        PleatEndOntoOutline(p[kN1], p[kM1], index, ok);
        if (both) PleatEndOntoOutline(p[kM1], p[kN1], index, ok);
        PleatEndOntoOutline(p[kN2], p[kM2], index, ok);
        if (both) PleatEndOntoOutline(p[kM2], p[kN2], index, ok);
    }
    if (ok) {
        // The opening is made vertices of the index's copy for the walks below.
        CPointList& outline = index.Scratch();
        CScratchVertices opening(outline);
        const int scale = OldItemScale(*this);
        if (PleatOpeningOnOutline(scale, outline, p[kA1], p[kA2], opening.added)) {
            // All four pairs change sides together, so M1-N1 remains the line next to A1-B1 and
            // the profile A1, M1, A, M2, A2 does not cross itself.
            std::swap(p[kA1], p[kA2]);
            std::swap(p[kB1], p[kB2]);
            std::swap(p[kM1], p[kM2]);
            std::swap(p[kN1], p[kN2]);
        }
        BoxPleatPeaks(outline, scale, OpensAtEnd(), p);
    } else {
        p[kA1] = p[kM1] = p[kM2] = p[kA2] = p[kA];
        p[kB1] = p[kN1] = p[kN2] = p[kB2] = p[kB];
    }
    return ok;
}

// The ring follows the start profile from A1 to A2 and returns along the end profile from B2 to
// B1. All ten points are also keys, including the centre line's ends A and B.
int COldPieceBoxPleat::HitTest(CPoint p, double tolerance, double* distance) {
    COldBoxPleatShape s;
    if (!GetShape(OldItemBaseSize(*this), s)) return 0;
    const auto& q = s.GetPoints();
    return HitKeysOrInside(p.x, p.y, tolerance, distance,
                           {q[kA1], q[kB1], q[kA2], q[kB2], q[kM1], q[kN1], q[kM2], q[kN2], q[kA], q[kB]},
                           {q[kA1], q[kM1], q[kA], q[kM2], q[kA2], q[kB2], q[kN2], q[kB], q[kN1], q[kB1]});
}

// The end profile is listed from side 2 to side 1, against the start profile, to keep one sense of
// travel round the pleat.
std::vector<std::vector<int>> COldPieceBoxPleat::Profiles() const {
    if (!OpensAtEnd()) return {{kA1, kM1, kA, kM2, kA2}};
    return {{kA1, kM1, kA, kM2, kA2}, {kB2, kN2, kB, kN1, kB1}};
}

template <class Device>
void COldPieceBoxPleat::Output(int size, Device* device, const CViewTransform& view, bool middle) {
    COldBoxPleatShape* s = device ? ShapeEntry(size) : nullptr;
    if (!s) return;
    const auto& q = s->GetPoints();
    Polyline(device, view, {q[kA1], q[kM1], q[kA], q[kM2], q[kA2]});
    if (OpensAtEnd()) Polyline(device, view, {q[kB1], q[kN1], q[kB], q[kN2], q[kB2]});
    Polyline(device, view, {q[kA1], q[kB1]});
    Polyline(device, view, {q[kA], q[kB]});
    Polyline(device, view, {q[kA2], q[kB2]});
    if (middle) {
        Polyline(device, view, {q[kM1], q[kN1]});
        Polyline(device, view, {q[kM2], q[kN2]});
    }
    // Two separate sets of strokes: l1 pairs with l2 and l3 with l4.
    CPointList l1, l2, l3, l4;
    GetBoxHatch(*s, m_nFold, l1, l2, l3, l4);
    Strokes(device, view, l1, l2);
    Strokes(device, view, l3, l4);
}

// The middle lines are drawn, not plotted.
void COldPieceBoxPleat::Draw(int size, CDC* dc, const CViewTransform& view) { Output(size, dc, view, true); }
void COldPieceBoxPleat::Plot(int size, CPlotJob* job, const CViewTransform& view) { Output(size, job, view, false); }
