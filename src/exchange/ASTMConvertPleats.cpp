// Pleats have no entity of their own in an AAMA/ASTM file either. Before
// writing, each knife or box pleat of the copy becomes internal lines along
// its drawn lines, hatch lines, and notches on its borders. The lines rest on
// points placed in every size from the pleat's drawn shape of that size;
// geometry decided once (key points, notch angles, free notch places) is
// decided in the base size.
#include "exchange/ASTMExporter.h"
#include "exchange/ASTMGradeRuns.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "model/edit/ElementUpdate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GKnifePleat.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"

void CASTMExporter::ConvertPleat(CGPattern* piece, CGPleat* pleat) {
    switch (pleat->GetSubKind()) {
    case PLEAT_KNIFE: ConvertKnifePleat(piece, static_cast<CGKnifePleatBase*>(pleat)); break;
    case PLEAT_BOX: ConvertBoxPleat(piece, static_cast<CGBoxPleatBase*>(pleat)); break;
    default: break;
    }
}

CGDPPoint* CASTMExporter::FindOrAddDesignPoint(int size, CGPattern* piece, CPoint at) {
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) {
        CGDPPrimitive* element = piece->GetNextCtrlPoint(pos);
        if (element->GetKind() != DP_POINT) continue;
        auto* point = static_cast<CGDPPoint*>(element);
        if (size < point->GetPosCount() && point->GetPos(size) == at) return point;
    }
    CGDPPoint* point = NewDesignPoint(piece);
    point->SetPos(-1, at.x, at.y);
    return point;
}

// Gives the points between two grading nodes their places in the other sizes
// from the movement of the two; the walk does not wrap.
void CASTMExporter::GradeBetweenNodes(const CGDCtrlPointList& nodes) {
    GradeGradingRuns(
        nodes, [](const CGDCtrlPoint* n) { return n->m_nGrading != 0; }, [](const CGDCtrlPoint*) { return 0; });
}

// An internal line along one drawn line of the pleat: key points fitted in
// the base size, the ends placed at the drawn line's ends in every size and the
// points between graded from them.
void CASTMExporter::PleatLine(CGPattern* piece, const std::vector<const CPointList*>& sizeLines) {
    const CPointList& base = *sizeLines[static_cast<std::size_t>(m_nBaseSize)];
    if (base.GetCount() < 2) return;
    CPointList keys;
    keys.AddTail(base.GetHead());
    keys.AddTail(base.GetTail());
    if (!FitSplineKeyPointsEx(m_nUnitsPerMM, base, keys, m_nUnitsPerMM * 0.05, m_dSnapTolerance, 0, CPoint(), 0,
                              CPoint(), 0, 1)) {
        keys = base;
        RemoveDuplicatePointsOpen(keys);
    }
    if (keys.GetCount() < 2) return;
    CGDCtrlPointList nodes;
    int index = 0;
    for (CPoint key : keys) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = FindOrAddDesignPoint(m_nBaseSize, piece, key);
        const bool first = index == 0, last = index == keys.GetCount() - 1;
        node->m_nType = first || last ? NODE_CORNER : NODE_CURVE;
        node->m_nGrading = first || last ? 1 : 0;
        if (first || last) {
            for (std::size_t s = 0; s < sizeLines.size(); ++s) {
                if (sizeLines[s]->IsEmpty()) continue;
                const CPoint end = first ? sizeLines[s]->GetHead() : sizeLines[s]->GetTail();
                node->m_pPoint->SetPos(static_cast<int>(s), end.x, end.y);
            }
        }
        nodes.AddTail(node);
        ++index;
    }
    GradeBetweenNodes(nodes);
    auto* line = new CGDPLine(piece, 0xFFFFFF, 1);
    piece->AddCtrlPoint(line);
    line->SetNodes(nodes);
    AddInternalLine(piece, line);
}

// Two-node lines across the pleat, one per hatch segment; a size with fewer
// segments keeps the base size's places for the rest.
void CASTMExporter::PleatHatchLines(CGPattern* piece, const std::vector<const CSlashList*>& sizeSlashes, int count) {
    if (count <= 0) return;
    std::vector<CGDPPoint*> points;
    for (int i = 0; i < 2 * count; ++i) points.push_back(NewDesignPoint(piece));
    const auto place = [&](int size, const CSlashList& slashes) {
        int k = 0;
        for (const CSlash& slash : slashes) {
            if (k >= count) break;
            points[2 * k]->SetPos(size, slash.from.x, slash.from.y);
            points[2 * k + 1]->SetPos(size, slash.to.x, slash.to.y);
            ++k;
        }
    };
    for (int s = 0; s < static_cast<int>(sizeSlashes.size()); ++s) place(s, *sizeSlashes[static_cast<std::size_t>(m_nBaseSize)]);
    for (int s = 0; s < static_cast<int>(sizeSlashes.size()); ++s) place(s, *sizeSlashes[static_cast<std::size_t>(s)]);
    for (int k = 0; k < count; ++k) {
        auto* line = new CGDPLine(piece, 0xFFFFFF, 1);
        piece->AddCtrlPoint(line);
        CGDCtrlPointList nodes;
        for (CGDPPoint* point : {points[2 * k], points[2 * k + 1]}) {
            auto* node = new CGDCtrlPoint();
            node->m_pPoint = point;
            node->m_nGrading = 1;
            nodes.AddTail(node);
        }
        line->SetNodes(nodes);
        AddInternalLine(piece, line);
    }
}

// A notch at a design point of the border, aimed at the target from the
// inward bisector.
void CASTMExporter::PleatPointNotch(CGPattern* piece, CGPCurve* border, CGDPPoint* at, CPoint target,
                                    const CLegNotch& settings, int command, int notchKind) {
    if (!border || !at) return;
    CPointList outline;
    border->GetPolyline(m_nBaseSize, &outline);
    const CPoint p = at->GetPos(m_nBaseSize);
    AddBorderNotch(piece, border, at, 0, settings.type, settings.depth, settings.width,
                   LineAngleDiff(p, InwardBisectorPoint(outline, p), p, target), command, notchKind);
}

// A notch at a drawn point that is no design point: snapped onto the border
// and placed by its distance from the control point that begins the segment.
void CASTMExporter::PleatFreeNotch(CGPattern* piece, CGPCurve* border, CPoint at, CPoint target,
                                   const CLegNotch& settings, int command, int notchKind) {
    if (!border) return;
    CPointList outline;
    border->GetPolyline(m_nBaseSize, &outline);
    if (outline.GetCount() < 2) return;
    const double radians = LineAngleDiff(at, InwardBisectorPoint(outline, at), at, target);
    CPoint snapped = at;
    double distance = 0.0;
    NearestPointOnPolyline(outline, at, snapped, distance);
    CPoint hit;
    CGPCtrlPoint *start = nullptr, *onPoint = nullptr, *end = nullptr;
    if (!border->PickSegmentEx(m_nBaseSize, m_dSnapTolerance, snapped.x, snapped.y, &hit, &distance, &start, &onPoint,
                               &end))
        return;  // a border that does not pass the snapped point makes no notch
    CGPCtrlPoint* reference = onPoint ? onPoint : start;
    if (!reference || !reference->m_pPoint) return;
    int offset = 0;
    if (!onPoint) {
        const CPoint from = reference->m_pPoint->GetPos(m_nBaseSize);
        CPointList part;
        const bool closed = outline.GetHead() == outline.GetTail();
        const auto measure = [&](CPoint to) {
            part.RemoveAll();
            const int taken = closed ? ExtractClosedPartForward(m_nUnitsPerMM, outline, from.x, from.y, to.x, to.y, part)
                                     : ExtractOpenPart(m_nUnitsPerMM, outline, from.x, from.y, to.x, to.y, part);
            return taken != 0;
        };
        // The pick lies on the border's own segment, which a fold beside it
        // may leave off the folded outline; the snapped point is on it. An
        // offset of 0 would put the notch at the corner.
        if (measure(hit) || measure(snapped)) offset = PolylineLength(part);
    }
    AddBorderNotch(piece, border, reference->m_pPoint, offset, settings.type, settings.depth, settings.width, radians,
                   command, notchKind);
}

void CASTMExporter::ConvertKnifePleat(CGPattern* piece, CGKnifePleatBase* pleat) {
    CPleatParams p;
    pleat->GetParams(&p);
    std::vector<CGKnifePleatShape> shapes;
    for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) shapes.push_back(pleat->GetSizeShape(s));
    if (m_nBaseSize >= static_cast<int>(shapes.size())) return;
    const auto lines = [&](CPointList CGKnifePleatShape::*member) {
        std::vector<const CPointList*> out;
        for (const CGKnifePleatShape& shape : shapes) out.push_back(&(shape.*member));
        return out;
    };
    PleatLine(piece, lines(&CGKnifePleatShape::A));
    PleatLine(piece, lines(&CGKnifePleatShape::B));
    PleatLine(piece, lines(&CGKnifePleatShape::C));
    std::vector<const CSlashList*> slashes;
    for (const CGKnifePleatShape& shape : shapes) slashes.push_back(&shape.slashes);
    int interval = 0, count = 0, first = 0;
    pleat->GetLineAttributes(&interval, &count, &first);
    PleatHatchLines(piece, slashes, count);
    CLegNotch settings;
    pleat->GetNotches(&settings.command, &settings.type, &settings.depth, &settings.width);
    KnifePleatMarks(pleat, settings.command, PK_NOTCH);
}

// The notches at a knife pleat's four leg points, on the second curve only
// for a pleat that reaches it.
void CASTMExporter::KnifePleatMarks(CGKnifePleatBase* pleat, int command, int notchKind) {
    CPleatParams p;
    pleat->GetParams(&p);
    CLegNotch settings;
    pleat->GetNotches(&settings.command, &settings.type, &settings.depth, &settings.width);
    CGPattern* piece = pleat->GetPattern();
    const auto base = [&](const CGDPPoint* point) { return point ? point->GetPos(m_nBaseSize) : CPoint(); };
    PleatPointNotch(piece, p.firstBorder, p.lineStart1, base(p.lineEnd1), settings, command, notchKind);
    PleatPointNotch(piece, p.firstBorder, p.lineStart2, base(p.lineEnd2), settings, command, notchKind);
    if (pleat->GetParam() == 0) {
        PleatPointNotch(piece, p.secondBorder, p.lineEnd1, base(p.lineStart1), settings, command, notchKind);
        PleatPointNotch(piece, p.secondBorder, p.lineEnd2, base(p.lineStart2), settings, command, notchKind);
    }
}

void CASTMExporter::ConvertBoxPleat(CGPattern* piece, CGBoxPleatBase* pleat) {
    CPleatParams p;
    pleat->GetParams(&p);
    std::vector<CGBoxPleatShape> shapes;
    for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) shapes.push_back(pleat->GetSizeShape(s));
    if (m_nBaseSize >= static_cast<int>(shapes.size())) return;
    const auto lines = [&](CPointList CGBoxPleatShape::*member) {
        std::vector<const CPointList*> out;
        for (const CGBoxPleatShape& shape : shapes) out.push_back(&(shape.*member));
        return out;
    };
    const bool shown = p.hidden == 0;
    for (CPointList CGBoxPleatShape::*member : {&CGBoxPleatShape::A, &CGBoxPleatShape::B, &CGBoxPleatShape::D,
                                                &CGBoxPleatShape::E, &CGBoxPleatShape::C})
        PleatLine(piece, lines(member));
    if (shown) {
        PleatLine(piece, lines(&CGBoxPleatShape::F));
        PleatLine(piece, lines(&CGBoxPleatShape::G));
    }
    int interval = 0, count = 0, first = 0;
    pleat->GetLineAttributes(&interval, &count, &first);
    for (CSlashList CGBoxPleatShape::*member : {&CGBoxPleatShape::slashes1, &CGBoxPleatShape::slashes2}) {
        std::vector<const CSlashList*> slashes;
        for (const CGBoxPleatShape& shape : shapes) slashes.push_back(&(shape.*member));
        PleatHatchLines(piece, slashes, count);
    }
    BoxPleatMarks(pleat, shapes[static_cast<std::size_t>(m_nBaseSize)], PK_NOTCH);
}

// The notches of a box pleat (its base-size shape given), all with command -1: a shown pleat marks its
// leg points and middle line, a hidden one its quarter and outer lines.
void CASTMExporter::BoxPleatMarks(CGBoxPleatBase* pleat, const CGBoxPleatShape& b, int notchKind) {
    CPleatParams p;
    pleat->GetParams(&p);
    CLegNotch settings;
    pleat->GetNotches(&settings.command, &settings.type, &settings.depth, &settings.width);
    CGPattern* piece = pleat->GetPattern();
    const bool bothEnds = pleat->GetParam() == 0;
    if (p.hidden) {
        PleatPointNotch(piece, p.firstBorder, p.lineStart1, b.P2, settings, -1, notchKind);
        PleatPointNotch(piece, p.firstBorder, p.lineStart2, b.P4, settings, -1, notchKind);
        PleatFreeNotch(piece, p.firstBorder, b.M1, b.M2, settings, -1, notchKind);
        if (bothEnds) {
            PleatPointNotch(piece, p.secondBorder, p.lineEnd1, b.P1, settings, -1, notchKind);
            PleatPointNotch(piece, p.secondBorder, p.lineEnd2, b.P3, settings, -1, notchKind);
            PleatFreeNotch(piece, p.secondBorder, b.M2, b.M1, settings, -1, notchKind);
        }
        return;
    }
    for (const auto& [at, target] : {std::pair{b.Q1, b.Q2}, {b.Q3, b.Q4}, {b.R1, b.R2}, {b.R3, b.R4}})
        PleatFreeNotch(piece, p.firstBorder, at, target, settings, -1, notchKind);
    if (bothEnds)
        for (const auto& [at, target] : {std::pair{b.Q2, b.Q1}, {b.Q4, b.Q3}, {b.R2, b.R1}, {b.R4, b.R3}})
            PleatFreeNotch(piece, p.secondBorder, at, target, settings, -1, notchKind);
}

// A seam-line copy of a pleat marks where its lines meet its curves; the
// first curve's kind decides the kind of every notch, and every command is -1.
void CASTMExporter::PleatNotches(CGPleat* pleat) {
    CGPCurve *first = nullptr, *second = nullptr;
    pleat->GetBorders(&first, &second);
    const int kind = MarkNotchKind(first);
    if (pleat->GetSubKind() == PLEAT_KNIFE) KnifePleatMarks(static_cast<CGKnifePleatBase*>(pleat), -1, kind);
    if (pleat->GetSubKind() != PLEAT_BOX) return;
    auto* box = static_cast<CGBoxPleatBase*>(pleat);
    BoxPleatMarks(box, box->GetSizeShape(m_nBaseSize), kind);
}
