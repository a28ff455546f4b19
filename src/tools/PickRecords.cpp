// The pick records' operations and the making of a design point from a pick.
#include "tools/PickRecords.h"

#include "geometry/LengthUnits.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/RectMapping.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

int CPickElemRef::IsGradePoint() const {
    if (m_pCtrlPoint) return m_pCtrlPoint->m_bGrading;
    if (m_pNode) return m_pNode->m_nGrading;
    return 0;
}

CGDPPoint* CPickElemRef::GetDesignPoint() const {
    if (m_pCtrlPoint) return m_pCtrlPoint->m_pPoint;
    if (m_pNode) return m_pNode->m_pPoint;
    return nullptr;
}

void CCursorText::SetLengthText(const std::string& label, int length, int unitsPerMM) {
    m_strText = label + LengthToTextCurrent(length, unitsPerMM) + UnitSuffixText(g_LengthUnit);
}

void CPickState::Reset() {
    m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
    m_nDetailMask = PD_DEFAULT;
    m_nElementKinds = 3;
    m_nPieceKinds = 0x303;
    m_nSizeFilter = -1;
    m_pPieceFilter = nullptr;
    m_Candidate.Clear();
    m_Pick.Clear();
    m_CursorTexts.clear();
    m_nPromptId = 0;
}

bool CPickState::operator==(const CPickState& o) const {
    return m_nKindMask == o.m_nKindMask && m_nDetailMask == o.m_nDetailMask && m_nElementKinds == o.m_nElementKinds &&
           m_nPieceKinds == o.m_nPieceKinds && m_nSizeFilter == o.m_nSizeFilter &&
           m_pPieceFilter == o.m_pPieceFilter && m_Candidate == o.m_Candidate && m_Pick == o.m_Pick;
}

void CPickState::SetPieceFilter(CGPattern* piece) {
    m_pPieceFilter = piece;
    m_nKindMask = piece ? PICK_AREA_PIECES : PICK_AREA_DRAFTING;
}

namespace {

// A line of a crossing in one size: a drafting line (or an assistant curve's
// line) by its nodes, a piece curve by its outline. Closed ones repeat their
// first point so that a crossing on the closing stretch is found too.
void CrossingLinePolyline(const CLineRef& line, int size, CPointList* out) {
    out->RemoveAll();
    bool closed = false;
    CGDPLine* designLine = line.m_pLine;
    if (!designLine)
        if (auto* assistant = dynamic_cast<CGAssistantCurve*>(line.m_pCurve)) designLine = assistant->GetLine();
    if (designLine) {
        designLine->BuildSizePolyline(size, out);
        closed = designLine->IsClosed() != 0;
    } else if (auto* curve = dynamic_cast<CGPCurve*>(line.m_pCurve)) {
        curve->GetPolyline(size, out);
        closed = true;
    }
    if (closed && out->GetCount() > 1 && !(out->GetHead() == out->GetTail())) out->AddTail(out->GetHead());
}

// Places a new point lying on the pick's host in the pick's size and lets the
// host carry it into the other sizes by its relative place along it.
bool GradeAlongHost(CGPPrimitive* host, int size, CGDPPoint* point) {
    if (!host) return false;
    const int kind = host->GetKind();
    if (kind == PK_BORDER || kind == PK_INNER_BORDER) {
        if (auto* curve = dynamic_cast<CGPCurve*>(host)) {
            curve->GradePointAlongCurve(size, point);
            return true;
        }
    } else if (kind == PK_ASSISTANT_CURVE) {
        auto* assistant = static_cast<CGAssistantCurve*>(host);
        if (assistant->GetLine()) {
            assistant->GetLine()->GradePointAlong(size, point);
            return true;
        }
    }
    return false;
}

}  // namespace

void CPickInfo::SetCtrlPoint(CGPattern* piece, int size, CGPPrimitive* curve, CGPCtrlPoint* point, CGDCtrlPoint* node) {
    Clear();
    CGDPPoint* at = point ? point->m_pPoint : node ? node->m_pPoint : nullptr;
    if (!at) return;
    m_nKind = PICK_CTRL_POINT;
    m_pPiece = piece;
    m_nSize = size;
    m_pt = at->GetPos(size);
    m_pHost = curve;
    m_pPoint = at;
    m_pElement = at;
    m_Elem.m_pCtrlPoint = point;
    m_Elem.m_pNode = point ? nullptr : node;
    m_Elem.m_pCurve = curve;
    m_Elem.m_nSize = size;
}

CGDPPoint* CPickInfo::MakePoint() {
    switch (m_nKind) {
    case PICK_POINT: return m_pPoint;
    case PICK_CTRL_POINT: return m_Elem.GetDesignPoint();
    case PICK_FREE:
    case PICK_ON_LINE:
    case PICK_ON_LINE_RATIO:
    case PICK_DIVISION:
    case PICK_CROSSING:
    case PICK_CROSSING_OFFSET:
    case PICK_POINT_OFFSET:
    case PICK_DIVISION_OFFSET: break;
    default: return nullptr;
    }
    CGStyle* style = m_pPiece ? m_pPiece->GetStyle() : GetCurrentStyle();
    if (!style) return nullptr;
    const int sizes = style->GetSizeCount();
    const int base = style->GetBaseSizeIndex();
    // A new point is hidden, in the colour of new lines: the callers that
    // mark it make it visible. (A visible point of the view's white lay over
    // every line through it as a gap.)
    CGDPPoint* point = m_pPiece ? new CGDPPoint(m_pPiece, g_LineColor, 0) : new CGDPPoint(style, g_LineColor, 0);
    if (m_pPiece) m_pPiece->AddCtrlPoint(point);
    else style->AddCtrlPoint(point);

    switch (m_nKind) {
    case PICK_ON_LINE:
    case PICK_ON_LINE_RATIO:
    case PICK_DIVISION:
        point->SetPos(-1, m_pt.x, m_pt.y);
        if (m_pPiece) GradeAlongHost(m_pHost, m_nSize, point);
        break;
    case PICK_CROSSING:
    case PICK_CROSSING_OFFSET: {
        // The picked size holds the crossing picked; each walk away from it
        // follows the crossing size by size, taking the crossing nearest the
        // one of the size before, so a size where the lines part keeps the
        // last crossing found. An offset pick holds the crossing in m_ptRef
        // and the moved point in m_pt.
        const CSize offset = m_nKind == PICK_CROSSING_OFFSET ? m_szOffset : CSize(0, 0);
        const CPoint origin = m_nKind == PICK_CROSSING_OFFSET ? m_ptRef : m_pt;
        const int picked = m_nSize >= 0 && m_nSize < sizes ? m_nSize : base;
        CPointList a, b, crossings;
        const auto follow = [&](int size, CPoint& running) {
            CrossingLinePolyline(m_Line1, size, &a);
            CrossingLinePolyline(m_Line2, size, &b);
            crossings.RemoveAll();
            if (IntersectPolylines(a, b, crossings) > 0 && !crossings.IsEmpty()) {
                int distance = 0;
                running = NearestPointInList(running.x, running.y, crossings, distance);
            }
            point->SetPos(size, running.x + offset.cx, running.y + offset.cy);
        };
        point->SetPos(picked, origin.x + offset.cx, origin.y + offset.cy);
        CPoint running = origin;
        for (int s = picked + 1; s < sizes; ++s) follow(s, running);
        running = origin;
        for (int s = picked - 1; s >= 0; --s) follow(s, running);
        break;
    }
    case PICK_POINT_OFFSET:
        for (int s = 0; s < sizes; ++s) {
            const CPoint p = m_pPoint && s < m_pPoint->GetPosCount() ? m_pPoint->GetPos(s) : m_pt;
            point->SetPos(s, p.x + m_szOffset.cx, p.y + m_szOffset.cy);
        }
        break;
    case PICK_DIVISION_OFFSET: {
        const int kind = m_pHost ? m_pHost->GetKind() : 0;
        if (m_pPiece && (kind == PK_BORDER || kind == PK_INNER_BORDER || kind == PK_ASSISTANT_CURVE)) {
            m_pt = CPoint(m_pt.x - m_szOffset.cx, m_pt.y - m_szOffset.cy);
            point->SetPos(-1, m_pt.x, m_pt.y);
            GradeAlongHost(m_pHost, m_nSize, point);
            for (int s = 0; s < sizes; ++s) {
                const CPoint p = point->GetPos(s);
                point->SetPos(s, p.x + m_szOffset.cx, p.y + m_szOffset.cy);
            }
        } else {
            point->SetPos(-1, m_pt.x, m_pt.y);
        }
        break;
    }
    default: point->SetPos(-1, m_pt.x, m_pt.y); break;
    }
    point->MarkChanged(-1);
    return point;
}

std::vector<CPoint> GetPickSizePositions(const CPickInfo& pick) {
    std::vector<CPoint> out;
    // MakePoint may adjust the pick it runs on; the caller's stays as it is.
    CPickInfo copy = pick;
    const bool existing = pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CTRL_POINT;
    CGDPPoint* point = copy.MakePoint();
    if (!point) return out;
    CGStyle* style = pick.m_pPiece ? pick.m_pPiece->GetStyle() : GetCurrentStyle();
    const int sizes = style ? style->GetSizeCount() : point->GetPosCount();
    out.resize(static_cast<std::size_t>(sizes), CPoint(-1, -1));
    for (int s = 0; s < sizes && s < point->GetPosCount(); ++s) out[static_cast<std::size_t>(s)] = point->GetPos(s);
    if (!existing) {
        if (pick.m_pPiece) pick.m_pPiece->DeleteCtrlPoint(point);
        else if (style) style->DeleteCtrlPoint(point);
    }
    return out;
}
