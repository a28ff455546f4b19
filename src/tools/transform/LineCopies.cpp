#include "tools/transform/LineCopies.h"

#include "model/edit/ReferenceEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"

void CopyLineLook(const CGDPLine* from, CGDPLine* to) {
    int style = 0, variant = 0, height = 0, step = 0;
    from->GetDecoration(&style, &variant, &height, &step);
    to->SetDecoration(style, variant, height, step);
    to->SetClosed(from->IsClosed());
    to->SetLineType(from->GetLineType());
    to->SetLineWidth(from->GetLineWidth());
}

CGDPLine* CopyLineOnPoints(CGStyle* style, CGPattern* piece, const CGDPLine* line, int visible,
                           const std::function<CGDPPoint*(CGDPPoint*)>& pointFor) {
    auto* copy = piece ? new CGDPLine(piece, line->GetColor(), visible) : new CGDPLine(style, line->GetColor(), visible);
    if (piece) piece->AddCtrlPoint(copy);
    else style->AddCtrlPoint(copy);
    CGDCtrlPointList nodes;
    for (POSITION pos = line->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* n = line->GetNextNode(pos);
        auto* node = new CGDCtrlPoint();
        node->m_nType = n->m_nType;
        node->m_nGrading = n->m_nGrading;
        node->m_nSectionMode = n->m_nSectionMode;
        node->m_pPoint = n->m_pPoint ? pointFor(n->m_pPoint) : nullptr;
        node->m_pStartTangent = n->m_pStartTangent ? pointFor(n->m_pStartTangent) : nullptr;
        node->m_pEndTangent = n->m_pEndTangent ? pointFor(n->m_pEndTangent) : nullptr;
        nodes.AddTail(node);
    }
    copy->SetNodes(nodes);
    CopyLineLook(line, copy);
    copy->MarkChanged(-1);
    return copy;
}

void HandOverLineDependants(CGDPLine* oldLine, CGDPLine* newLine) {
    CGLengthRecordList records;
    oldLine->GetDependants2(&records);
    for (CGLengthRecord* r : records) {
        ReplaceLengthItemLine(r, oldLine, newLine);
        r->Recalculate();
    }
    CGPPrimitiveList users;
    oldLine->GetDependants3(&users);
    for (CGPPrimitive* u : users) {
        ReplacePrimitiveLine(u, oldLine, newLine);
        u->SetModified(-1);
    }
}
