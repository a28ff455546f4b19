// Piece outlines copied into the drafting area.
#include "model/edit/PieceToDrafting.h"

#include "geometry/Placement.h"
#include "model/edit/LineFromPolyline.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

namespace {

// The values that stay fixed during one copy operation. Copy makes a new point on every call, so a
// point named by two nodes is duplicated and the resulting lines share no points.
struct CSketch {
    CGStyle* style;
    int base;
    CPlacement placement;
    CPoint origin;

    // A new invisible drafting point at the placed base position, or none.
    CGDPPoint* Copy(const CGDPPoint* from) const {
        // A null source gives null, so a node without a tangent stays without one.
        if (!from || base >= from->GetPosCount()) return nullptr;
        // The placement is applied first and the view origin added afterwards: a placed position
        // of (120, 40) with origin (1000, 500) ends at (1120, 540).
        const CPoint p = placement.Apply(from->GetPos(base));
        auto* point = new CGDPPoint(style, g_LineColor, 0);
        point->SetPos(-1, p.x + origin.x, p.y + origin.y);
        style->AddCtrlPoint(point);
        return point;
    }
    CGDPLine* AddLine(const CGDCtrlPointList& nodes) const {
        auto* line = new CGDPLine(style, g_LineColor, 1);
        line->SetNodes(nodes);
        style->AddCtrlPoint(line);
        return line;
    }
};

// Opening points become plain corners, as a drafting line has no opening here; a type not listed
// gives 0.
int NodeTypeOf(int pointType) {
    switch (pointType) {
    case CPT_STRAIGHT:
    case CPT_CORNER:
    case CPT_OPENING_FIRST:
    case CPT_OPENING_SECOND: return NODE_CORNER;
    case CPT_CURVE: return NODE_CURVE;
    case CPT_FREE_CURVE: return NODE_CURVE_NATURAL;
    case CPT_ARC: return NODE_ARC;
    default: return 0;
    }
}

// Walks the border from its first corner and turns each non-empty segment into a line of its own,
// so a border that yields four segments gives four lines. The segment type serves merely to end
// the loop at 0.
int CopyBorder(const CSketch& sketch, CGPCurve* border) {
    POSITION stop = nullptr;
    POSITION pos = border->FindFirstCorner(&stop);
    CCtrlPointList segment;
    int made = 0;
    for (int type; (type = border->GetNextSegment(stop, &pos, &segment)) != 0;) {
        CGDCtrlPointList nodes;
        for (const CGPCtrlPoint* c : segment) {
            auto* node = new CGDCtrlPoint;
            node->m_pPoint = sketch.Copy(c->m_pPoint);
            node->m_pStartTangent = sketch.Copy(c->m_pStartTangent);
            node->m_pEndTangent = sketch.Copy(c->m_pEndTangent);
            node->m_nType = NodeTypeOf(c->m_nType);
            // Border nodes are all made grade points, whereas CopyAssistant takes over the grading
            // of its source nodes.
            node->m_nGrading = 1;
            nodes.AddTail(node);
        }
        if (nodes.IsEmpty()) continue;
        sketch.AddLine(nodes);
        ++made;
    }
    return made;
}

// The source is already a design line, so it is copied whole, with node types taken over
// unconverted. A missing or empty line adds nothing to the count.
int CopyAssistant(const CSketch& sketch, const CGAssistantCurve* curve) {
    const CGDPLine* source = curve->GetLine();
    if (!source || source->GetNodeCount() == 0) return 0;
    CGDCtrlPointList from, nodes;
    source->GetNodes(&from);
    for (const CGDCtrlPoint* n : from) {
        auto* node = new CGDCtrlPoint;
        node->m_pPoint = sketch.Copy(n->m_pPoint);
        node->m_pStartTangent = sketch.Copy(n->m_pStartTangent);
        node->m_pEndTangent = sketch.Copy(n->m_pEndTangent);
        node->m_nType = n->m_nType;
        node->m_nGrading = n->m_nGrading;
        nodes.AddTail(node);
    }
    CGDPLine* line = sketch.AddLine(nodes);
    line->SetClosed(source->IsClosed());
    TakeLineLook(line, *source);
    return 1;
}

}  // namespace

// Returns the number of lines made, 0 for a null piece or one without a style. The new points and
// lines belong to the style; the piece itself is only read.
int CopyPieceToDrafting(CGPattern* piece, CPoint viewOrigin) {
    CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!style) return 0;
    const CSketch sketch{style, style->GetBaseSizeIndex(), piece->GetPlacement(), viewOrigin};
    int made = 0;
    // Walks the base size alone, so a primitive absent from that size is not copied.
    for (POSITION pos = piece->GetFirstInSize(sketch.base); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(sketch.base, pos);
        // Borders are chosen by kind mask. An assistant line must pass both the cast and the exact
        // kind test, so an object of that class with another kind is skipped.
        if (p->GetKind() & PK_MASK_BORDERS) {
            if (auto* border = dynamic_cast<CGPCurve*>(p)) made += CopyBorder(sketch, border);
        } else if (auto* assistant = dynamic_cast<CGAssistantCurve*>(p); assistant && p->GetKind() == PK_ASSISTANT_CURVE) {
            made += CopyAssistant(sketch, assistant);
        }
    }
    return made;
}
