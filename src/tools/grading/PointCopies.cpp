/*
 * Separates a design point from lines that only pass through it, so that the point can move while
 * those lines keep their shape. PieceLines can supply the lines, GivePassingLinesOwnCopy picks the
 * passing ones, and GiveOwnCopy does the replacing.
 */
#include "tools/grading/PointCopies.h"

#include "model/elements/GDPLine.h"
#include "model/piece/GPattern.h"

void KeepAttribute(CGDPPoint* copy, const CGDPPoint* point) {
    if (copy && point) copy->SetAttrValue(point->GetAttrValue());
}

std::vector<CGDPLine*> PieceLines(const CGPattern* piece) {
    std::vector<CGDPLine*> lines;
    for (POSITION pos = piece ? piece->GetFirstCtrlPointPosition() : nullptr; pos;)
        if (auto* line = dynamic_cast<CGDPLine*>(piece->GetNextCtrlPoint(pos))) lines.push_back(line);
    return lines;
}

CGDPPoint* GivePassingLinesOwnCopy(CGPattern* piece, CGDPPoint* point, const std::vector<CGDPLine*>& lines,
                                   const std::vector<CGPPrimitive*>& primitives) {
    CGStyle* style = piece ? piece->GetStyle() : nullptr;
    if (!style || !point) return nullptr;
    std::vector<CGDPLine*> passing;
    for (CGDPLine* line : lines)
        if (CGDCtrlPoint* node = line->FindNodeOfPoint(point); node && !node->m_nGrading) passing.push_back(line);
    // When no line passes, the template returns null before cloning, so no stray point is added.
    // Otherwise all the passing lines share one copy.
    return GiveOwnCopy(piece, style, point, passing, primitives,
                       [](CGPPrimitive* p, CGDPLine* line) { return p->UsesElement(line) != 0; },
                       [](CGLengthRecord* r, CGDPLine* line) { return r->RefersToElement(line) != 0; });
}
