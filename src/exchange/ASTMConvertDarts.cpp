// Darts have no entity of their own in an AAMA/ASTM file. Before writing,
// each dart of the copy becomes internal lines (its own legs and their mirror
// images), drill holes at its punch positions and, on a border, notches at its
// mouth. Every new design point gets a position in every size from the dart's
// points of that size, so the grade rules follow the dart.
#include "exchange/ASTMExporter.h"

#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"

#include <cmath>

namespace {

CPoint DartMidpoint(CPoint a, CPoint b) {
    CPoint out;
    Midpoint(a.x, a.y, b.x, b.y, out);
    return out;
}

CPoint MirroredAbout(CPoint p, CPoint axisStart, CPoint axisEnd) {
    CPoint out;
    MirrorPoint2P(p, axisStart, axisEnd, out);
    return out;
}

}  // namespace

// ---- shared pieces of the element conversion --------------------------------------

CPoint CASTMExporter::PointToward(CPoint a, CPoint b, double distance) {
    // One operand is widened first, so the subtraction runs in double and far-apart coordinates
    // cannot overflow an int.
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    // Coinciding points give no direction and would divide by zero below, so the start point
    // itself is the answer.
    if (length == 0.0) return a;
    // From (0,0) toward (300,400) the length is 500, so a distance of 100 gives (60,80). The
    // distance is not capped at the length: a larger one lands beyond b.
    return {RoundClamp(a.x + distance / length * dx), RoundClamp(a.y + distance / length * dy)};
}

void CASTMExporter::SetPositionsInSize(int size, const std::vector<CGDPPoint*>& points, const CPointList& at) {
    // Points and positions pair up by order. When the list is shorter, the remaining points keep
    // what they had in this size.
    POSITION pos = at.GetHeadPosition();
    for (CGDPPoint* point : points) {
        if (!pos) break;
        const CPoint p = at.GetNext(pos);
        point->SetPos(size, p.x, p.y);
    }
}

CGDPPoint* CASTMExporter::NewDesignPoint(CGPattern* piece) {
    auto* point = new CGDPPoint(piece, 0xFFFFFF, 1);
    piece->AddCtrlPoint(point);
    return point;
}

CGDPPoint* CASTMExporter::NewGradedPoint(CGPattern* piece, const CSizePoints& positions) {
    CGDPPoint* point = NewDesignPoint(piece);
    // The index into positions is the size index, so the vector has to be in the style's size
    // order, as SizePositions builds it.
    for (int s = 0; s < static_cast<int>(positions.size()); ++s) point->SetPos(s, positions[s].x, positions[s].y);
    return point;
}

CASTMExporter::CSizePoints CASTMExporter::SizePositions(const CGDPPoint* point) const {
    // The result has one entry per size of the style whatever the point holds. The dart steps
    // index several of these vectors with the same s and depend on equal lengths. A null point, or
    // a size it has no position for, leaves the default CPoint in that entry.
    CSizePoints out(static_cast<std::size_t>(m_pStyle->GetSizeCount()));
    for (int s = 0; s < static_cast<int>(out.size()); ++s)
        if (point && s < point->GetPosCount()) out[s] = point->GetPos(s);
    return out;
}

CASTMExporter::CSizePoints CASTMExporter::SizeMidpoints(const CGDPPoint* a, const CGDPPoint* b) const {
    CSizePoints out = SizePositions(a);
    const CSizePoints second = SizePositions(b);
    for (std::size_t s = 0; s < out.size(); ++s) out[s] = DartMidpoint(out[s], second[s]);
    return out;
}

void CASTMExporter::AddInternalLine(CGPattern* piece, CGDPLine* line) {
    auto* curve = new CGAssistantCurve(piece, line);
    piece->AddPrimitive(curve);
    piece->AddToSize(-1, curve);
}

CPoint CASTMExporter::InwardBisectorPoint(const CPointList& border, CPoint at) const {
    // Both start at the corner itself, so they hold a defined value before the walks along the
    // border.
    CPoint ahead = at, behind = at;
    VertexAtDistanceOnClosed(border, at.x, at.y, m_nUnitsPerMM, ahead);
    CPointList reversed;
    // Adding at the head turns the order round, so the same forward walk finds the neighbour on
    // the other side. The walking distance is the number of units in a millimetre, so both
    // neighbours lie 1 mm along the border.
    for (CPoint p : border) reversed.AddHead(p);
    VertexAtDistanceOnClosed(reversed, at.x, at.y, m_nUnitsPerMM, behind);
    // Turning the point behind by half the angle between the two neighbours puts it on the
    // bisector. On a straight border with neighbours at (-100,0) and (100,0) the angle is half a
    // turn, so the point turns by a quarter and stands square to the border at (0,100) or
    // (0,-100). The test below picks the side; sine 0 and cosine -1 are the half turn to the other
    // one.
    const double half = LineAngleDiff(at, behind, at, ahead) / 2.0;
    CPoint out;
    RotatePoint(behind.x, behind.y, at.x, at.y, std::sin(half), std::cos(half), out.x, out.y);
    // The bisector's other half points into the piece when this one leaves it.
    if (!IsPointInPolygonOrOn(out.x, out.y, border))
        RotatePoint(out.x, out.y, at.x, at.y, 0.0, -1.0, out.x, out.y);
    return out;
}

// ---- the steps every dart is made of ------------------------------------------------

// The dart's own line becomes an internal line as it is: its end nodes grade.
void CASTMExporter::WrapDartLine(CGPattern* piece, CGDPLine* line) {
    // A dart may lack a line, and an empty node list has no head or tail to mark.
    if (!line || line->GetNodeCount() == 0) return;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    // There is no SetNodes afterwards, so this relies on GetNodes handing out the line's own
    // nodes. MirrorDartLine later copies these flags, so a line is wrapped before it is mirrored.
    nodes.GetHead()->m_nGrading = 1;
    nodes.GetTail()->m_nGrading = 1;
    AddInternalLine(piece, line);
}

// The line's mirror image about each size's axis, from the counterpart of its
// start to the counterpart of its end.
void CASTMExporter::MirrorDartLine(CGPattern* piece, CGDPLine* line, const CSizePoints& axisStart,
                                   const CSizePoints& axisEnd, const CGDPPoint* start, CGDPPoint* newStart,
                                   CGDPPoint* newEnd) {
    if (!line) return;
    CGDCtrlPointList source;
    line->GetNodes(&source);
    std::vector<CGDPPoint*> points;
    // Without inner nodes the two given end points are the whole image, and no new design point is
    // needed.
    if (source.GetCount() < 3) {
        points = {newStart, newEnd};
    } else {
        std::vector<CGDPPoint*> inner;
        // The ends are design points the caller already has, so only the nodes between them get
        // new ones: a line of 5 nodes makes 3.
        for (int i = 0; i < source.GetCount() - 2; ++i) inner.push_back(NewDesignPoint(piece));
        for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) {
            // A node without a position in this size still adds an entry, so the list keeps
            // matching the nodes one to one.
            CPointList at;
            for (const CGDCtrlPoint* node : source)
                at.AddTail(node->m_pPoint && s < node->m_pPoint->GetPosCount() ? node->m_pPoint->GetPos(s) : CPoint());
            // The ends go before mirroring, because newStart and newEnd carry their own positions;
            // what remains matches inner in count and order.
            at.RemoveHead();
            at.RemoveTail();
            CPointList mirrored;
            MirrorPointList2P(at, axisStart[s], axisEnd[s], mirrored);
            SetPositionsInSize(s, inner, mirrored);
        }
        // The inner points follow the source's order, so the ends must too. If a leg is stored
        // from apex to legStart while start is legStart, the image runs newEnd, inner points,
        // newStart, which is apex to legEnd. Without the swap the image would double back on
        // itself.
        const bool forward = source.GetHead()->m_pPoint == start;
        points.push_back(forward ? newStart : newEnd);
        points.insert(points.end(), inner.begin(), inner.end());
        points.push_back(forward ? newEnd : newStart);
    }
    auto* mirror = new CGDPLine(piece, 0xFFFFFF, 1);
    piece->AddCtrlPoint(mirror);
    CGDCtrlPointList nodes;
    POSITION from = source.GetHeadPosition();
    for (CGDPPoint* point : points) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = point;
        // Type and grading come from the source node at the same place, so a curved leg gets a
        // curved image. An empty source leaves the new nodes at their defaults.
        if (from) {
            const CGDCtrlPoint* pair = source.GetNext(from);
            node->m_nType = pair->m_nType;
            node->m_nGrading = pair->m_nGrading;
        }
        nodes.AddTail(node);
    }
    mirror->SetNodes(nodes);
    AddInternalLine(piece, mirror);
}

// A drill hole at the distance from the from-point toward the other, in every size.
void CASTMExporter::DartDrillHole(CGPattern* piece, const CSizePoints& from, const CSizePoints& toward,
                                  int distance, int command, int radius) {
    CSizePoints at(from.size());
    // The distance is the same in all sizes while the two points grade, so the hole keeps its gap
    // to the from-point. The loop runs over from, and toward must be at least as long. Where both
    // points coincide, the hole falls on the from-point.
    for (std::size_t s = 0; s < from.size(); ++s) at[s] = PointToward(from[s], toward[s], distance);
    CGDrillAttr attributes;
    attributes.m_nOperation = command;
    attributes.m_nRadius = radius;
    auto* hole = new CGDrillHole(piece, NewGradedPoint(piece, at), attributes);
    piece->AddPrimitive(hole);
    piece->AddToSize(-1, hole);
}

// The notch where a leg meets the border, aimed along the leg from the inward
// bisector of the border there. Its command is always -1.
void CASTMExporter::DartBorderNotch(CGPattern* piece, CGPCurve* border, CGDPPoint* at, const CPointList& leg,
                                    bool straightLegs, const CLegNotch& settings, int notchKind) {
    // A leg of fewer than two points has no direction to aim along. The callers may also pass a
    // null point or border and get no notch.
    if (!border || !at || leg.GetCount() < 2) return;
    CPointList outline;
    // The outline is that of the base size, and the leg has to be too: the angle is measured once
    // there and serves the notch as a whole.
    border->GetPolyline(m_nBaseSize, &outline);
    // The leg must begin at the border, since its head is taken as the corner for the bisector and
    // for the angle.
    const CPoint head = leg.GetHead();
    const CPoint inward = InwardBisectorPoint(outline, head);
    // A straight leg can be aimed at its far end. A curved one bends away from that line, so the
    // aim moves to a point 1 mm along it, which follows the leg's direction at the mouth.
    CPoint aim = leg.GetTail();
    if (!straightLegs) VertexAtDistanceOnOpen(leg, head.x, head.y, m_nUnitsPerMM, aim);
    // Offset 0 puts the notch at the reference point itself, not further along the border.
    AddBorderNotch(piece, border, at, 0, settings.type, settings.depth, settings.width,
                   LineAngleDiff(head, inward, head, aim), -1, notchKind);
}

CGNotchBase* CASTMExporter::AddBorderNotch(CGPattern* piece, CGPCurve* border, CGDPPoint* reference, int offset,
                                           int type, int depth, int width, double radians, int command, int notchKind,
                                           int size) {
    CGNotchBase* notch = nullptr;
    // Both classes take the same arguments; the kind decides only which one is made, and
    // everything below treats them alike.
    if (notchKind == PK_SEAM_LINE_NOTCH) notch = new CGSeamLineNotch(piece, border, reference, offset, 1, 0);
    else notch = new CGNotch(piece, border, reference, offset, 1, 0);
    CNotchAttributes attributes;
    attributes.type = type;
    attributes.depth = depth;
    attributes.width = width;
    // Angles are in radians up to here, as LineAngleDiff gives them, while the attribute takes
    // degrees: a quarter of pi becomes 45.
    attributes.angle = radians * kASTMDegreesPerRadian;
    attributes.output = command;
    notch->SetNotchAttributes(attributes);
    piece->AddPrimitive(notch);
    piece->AddToSize(size, notch);
    return notch;
}

// ---- the five darts ------------------------------------------------------------------

void CASTMExporter::ConvertDart(CGPattern* piece, CGDart* dart) {
    // The sub-kind is the only evidence for the casts, which check nothing, so each case must name
    // the class its sub-kind is made with. A sub-kind without a case adds nothing to the piece.
    switch (dart->GetSubKind()) {
    case DART_V: ConvertVDart(piece, static_cast<CGVDartBase*>(dart)); break;
    case DART_INNER_V: ConvertInnerVDart(piece, static_cast<CGInnerVDart*>(dart)); break;
    case DART_TAPERED: ConvertTaperedDart(piece, static_cast<CGTaperedDartBase*>(dart)); break;
    case DART_DIAMOND: ConvertDiamondDart(piece, static_cast<CGDiamondDart*>(dart)); break;
    case DART_INNER_TAPERED: ConvertInnerTaperedDart(piece, static_cast<CGInnerTaperedDart*>(dart)); break;
    default: break;
    }
}

// The leg, its mirror image and the apex hole the two V darts share.
void CASTMExporter::ConvertVLegs(CGPattern* piece, CGDPPoint* legStart, CGDPPoint* legEnd, CGDPPoint* apex,
                                 CGDPLine* line, int tipDistance, int command, int radius) {
    // The axis runs from the middle of the mouth to the apex, in each size separately. With legs
    // from (0,0) and (100,0) to an apex at (50,200) the axis is x = 50, so an inner point of the
    // leg at (20,100) has its image at (80,100).
    const CSizePoints middle = SizeMidpoints(legStart, legEnd), tip = SizePositions(apex);
    WrapDartLine(piece, line);
    // The image of legStart is legEnd, and the apex lies on the axis and is its own image, so both
    // legs share one apex point.
    MirrorDartLine(piece, line, middle, tip, legStart, legEnd, apex);
    // The hole lies inside the dart: with the apex at (50,200), the middle at (50,0) and a
    // distance of 20 it is at (50,180).
    DartDrillHole(piece, tip, middle, tipDistance, command, radius);
}

// The notches of a border dart's mouth; the first leg decides for both
// whether they aim at the far end of their leg.
void CASTMExporter::DartMouthNotches(CGPattern* piece, CGBorderDart* dart, CGDPPoint* first, CGDPPoint* second,
                                     const CPointList& firstLeg, const CPointList& secondLeg) {
    // A polyline of two points is a single straight stretch; a fitted curve has more.
    const bool straight = firstLeg.GetCount() == 2;
    // The kind is fixed to plain notches here, whereas DartNotches asks MarkNotchKind about the
    // curve.
    DartBorderNotch(piece, dart->GetBorder(), first, firstLeg, straight, dart->GetNotch(), PK_NOTCH);
    DartBorderNotch(piece, dart->GetBorder(), second, secondLeg, straight, dart->GetNotch(), PK_NOTCH);
}

// ---- marks of the seam-line copies ----------------------------------------------------

// Notches of a seam-line kind on seam lines, plain ones on borders.
int CASTMExporter::MarkNotchKind(const CGPCurve* curve) {
    // The kind is tested as bits, so either seam-line bit is enough. A null curve counts as a
    // border.
    return curve && (curve->GetKind() & (PK_SEAM_LINE | PK_INNER_SEAM_LINE)) ? PK_SEAM_LINE_NOTCH : PK_NOTCH;
}

// A seam-line copy of a border dart marks where each leg meets its curve; each
// leg decides on its own whether its notch aims at its far end.
void CASTMExporter::DartNotches(CGDart* dart) {
    // Only notches are added here; the dart's lines and punch holes are left to the Convert
    // methods.
    CGPattern* piece = dart->GetPattern();
    CGDPPoint *first = nullptr, *second = nullptr;
    CPointList firstLeg, secondLeg;
    if (dart->GetSubKind() == DART_V) {
        auto* v = static_cast<CGVDartBase*>(dart);
        CVDartParams p;
        v->GetParams(&p);
        // The legs are taken in the base size because DartBorderNotch compares them with the
        // border's base-size outline.
        const CGVDartShape shape = v->GetSizeShape(m_nBaseSize);
        first = p.legStart, second = p.legEnd, firstLeg = shape.leg1, secondLeg = shape.leg2;
    } else if (dart->GetSubKind() == DART_TAPERED) {
        auto* t = static_cast<CGTaperedDartBase*>(dart);
        CTaperedDartParams p;
        t->GetParams(&p);
        const CGTaperedDartShape shape = t->GetSizeShape(m_nBaseSize);
        first = p.mouthStart, second = p.mouthEnd, firstLeg = shape.l1, secondLeg = shape.l3;
    } else {
        // Leaving here for the other sub-kinds is what makes the cast to CGBorderDart below valid.
        return;
    }
    auto* border = static_cast<CGBorderDart*>(dart);
    const int kind = MarkNotchKind(border->GetBorder());
    // The end points need no check before this call, since DartBorderNotch skips a null one and
    // the other leg still gets its notch.
    DartBorderNotch(piece, border->GetBorder(), first, firstLeg, firstLeg.GetCount() == 2, border->GetNotch(), kind);
    DartBorderNotch(piece, border->GetBorder(), second, secondLeg, secondLeg.GetCount() == 2, border->GetNotch(),
                    kind);
}

void CASTMExporter::ConvertVDart(CGPattern* piece, CGVDartBase* dart) {
    CVDartParams p;
    dart->GetParams(&p);
    // The check comes before anything is added, so an incomplete dart leaves no stray lines or
    // holes on the piece.
    if (!p.legStart || !p.legEnd || !p.apex) return;
    // The leg shapes are read before ConvertVLegs marks the nodes of the dart's own line.
    const CGVDartShape shape = dart->GetSizeShape(m_nBaseSize);
    int command = 0, radius = 0;
    dart->GetPunch(&command, &radius);
    ConvertVLegs(piece, p.legStart, p.legEnd, p.apex, p.dartLine, p.drillDistance, command, radius);
    DartMouthNotches(piece, dart, p.legStart, p.legEnd, shape.leg1, shape.leg2);
}

void CASTMExporter::ConvertInnerVDart(CGPattern* piece, CGInnerVDart* dart) {
    CInnerVDartParams p;
    dart->GetParams(&p);
    // The line itself is not required: WrapDartLine and MirrorDartLine pass over a null one, and
    // the drill holes are still made.
    if (!p.legStart || !p.legEnd || !p.apex) return;
    int command = 0, radius = 0;
    dart->GetPunch(&command, &radius);
    ConvertVLegs(piece, p.legStart, p.legEnd, p.apex, p.dartLine, p.tipDrillDistance, command, radius);
    const CSizePoints first = SizePositions(p.legStart), second = SizePositions(p.legEnd);
    // This dart has no border to notch, so holes mark its mouth instead. Each is set in from one
    // end toward the other: with ends at (0,0) and (100,0) and a distance of 10 they are at (90,0)
    // and (10,0).
    DartDrillHole(piece, second, first, p.baseDrillDistance, command, radius);
    DartDrillHole(piece, first, second, p.baseDrillDistance, command, radius);
}

// The two lines of a waisted dart wrapped as they are, and the new point at the
// waist's mirror image about each size's axis (its positions returned too).
CGDPPoint* CASTMExporter::WrapLinesAndMirrorWaist(CGPattern* piece, CGDPLine* first, CGDPLine* second,
                                                  const CSizePoints& waist, const CSizePoints& axisStart,
                                                  const CSizePoints& axisEnd, CSizePoints* mirroredWaist) {
    // Wrapping first sets the end nodes' grading, which the callers' MirrorDartLine calls then
    // copy to the images.
    WrapDartLine(piece, first);
    WrapDartLine(piece, second);
    mirroredWaist->resize(waist.size());
    for (std::size_t s = 0; s < waist.size(); ++s)
        (*mirroredWaist)[s] = MirroredAbout(waist[s], axisStart[s], axisEnd[s]);
    // One design point serves both mirrored lines, so they meet at the waist in every size and
    // grade together.
    return NewGradedPoint(piece, *mirroredWaist);
}

// The legs, mirrored legs and drill holes the tapered and the diamond dart share.
void CASTMExporter::ConvertTaperedLegs(CGPattern* piece, const CTaperedLegs& legs, int command, int radius) {
    const CSizePoints middle = SizeMidpoints(legs.mouthStart, legs.mouthEnd), tip = SizePositions(legs.tip);
    // With the mouth at (0,0) and (100,0), the tip at (50,300) and the waist at (30,150), the axis
    // is x = 50 and the mirrored waist is (70,150).
    const CSizePoints waist = SizePositions(legs.waist);
    CSizePoints mirroredWaist;
    CGDPPoint* waist2 = WrapLinesAndMirrorWaist(piece, legs.upper, legs.lower, waist, middle, tip, &mirroredWaist);
    // The upper image joins the other mouth point to the new waist, and the lower one joins that
    // waist to the tip, which lies on the axis and is shared by both sides.
    MirrorDartLine(piece, legs.upper, middle, tip, legs.mouthStart, legs.mouthEnd, waist2);
    MirrorDartLine(piece, legs.lower, middle, tip, legs.waist, waist2, legs.tip);
    DartDrillHole(piece, tip, middle, legs.tipDistance, command, radius);
    // The waist holes are set in from either side: for waists at (30,150) and (70,150) and a
    // distance of 5 they are at (65,150) and (35,150).
    DartDrillHole(piece, mirroredWaist, waist, legs.waistDistance, command, radius);
    DartDrillHole(piece, waist, mirroredWaist, legs.waistDistance, command, radius);
}

void CASTMExporter::ConvertTaperedDart(CGPattern* piece, CGTaperedDartBase* dart) {
    CTaperedDartParams p;
    dart->GetParams(&p);
    if (!p.mouthStart || !p.mouthEnd || !p.waistPoint || !p.tipPoint) return;
    const CGTaperedDartShape shape = dart->GetSizeShape(m_nBaseSize);
    int command = 0, radius = 0;
    dart->GetPunch(&command, &radius);
    // The braces fill CTaperedLegs by position. Neighbouring fields share a type, so two swapped
    // values would still compile and put the legs or holes in the wrong place.
    ConvertTaperedLegs(piece,
                       {p.mouthStart, p.mouthEnd, p.waistPoint, p.tipPoint, p.upperLine, p.lowerLine,
                        p.tipDrillDistance, p.waistDrillDistance},
                       command, radius);
    DartMouthNotches(piece, dart, p.mouthStart, p.mouthEnd, shape.l1, shape.l3);
}

void CASTMExporter::ConvertDiamondDart(CGPattern* piece, CGDiamondDart* dart) {
    CDiamondDartParams p;
    dart->GetParams(&p);
    if (!p.mouthStart || !p.mouthEnd || !p.waistPoint || !p.tipPoint) return;
    int command = 0, radius = 0;
    dart->GetPunch(&command, &radius);
    // The legs are those of the tapered dart, but the mouth is marked by the two holes below
    // rather than by notches.
    ConvertTaperedLegs(piece,
                       {p.mouthStart, p.mouthEnd, p.waistPoint, p.tipPoint, p.upperLine, p.lowerLine,
                        p.tipDrillDistance, p.waistDrillDistance},
                       command, radius);
    const CSizePoints first = SizePositions(p.mouthStart), second = SizePositions(p.mouthEnd);
    DartDrillHole(piece, second, first, p.baseDrillDistance, command, radius);
    DartDrillHole(piece, first, second, p.baseDrillDistance, command, radius);
}

void CASTMExporter::ConvertInnerTaperedDart(CGPattern* piece, CGInnerTaperedDart* dart) {
    CInnerTaperedDartParams p;
    dart->GetParams(&p);
    if (!p.firstTip || !p.secondTip || !p.waistPoint) return;
    const CSizePoints first = SizePositions(p.firstTip), second = SizePositions(p.secondTip);
    const CSizePoints waist = SizePositions(p.waistPoint);
    CSizePoints mirroredWaist;
    // The axis is the line between the two tips, so only the waist needs a counterpart. With tips
    // at (0,0) and (0,200) a waist at (30,100) gives (-30,100).
    CGDPPoint* waist2 = WrapLinesAndMirrorWaist(piece, p.firstLine, p.secondLine, waist, first, second, &mirroredWaist);
    // Both lines name the waist as their start, whichever way they are stored; MirrorDartLine
    // swaps the ends when the line begins at the tip.
    MirrorDartLine(piece, p.firstLine, first, second, p.waistPoint, waist2, p.firstTip);
    MirrorDartLine(piece, p.secondLine, first, second, p.waistPoint, waist2, p.secondTip);
    int command = 0, radius = 0;
    dart->GetPunch(&command, &radius);
    // Each tip's hole is set in toward the other tip: for tips at (0,0) and (0,200) and a distance
    // of 15 they are at (0,185) and (0,15).
    DartDrillHole(piece, second, first, p.tipDrillDistance, command, radius);
    DartDrillHole(piece, first, second, p.tipDrillDistance, command, radius);
    DartDrillHole(piece, mirroredWaist, waist, p.waistDrillDistance, command, radius);
    DartDrillHole(piece, waist, mirroredWaist, p.waistDrillDistance, command, radius);
}
