#include "digitize/tablet/DigiHandlers.h"

#include "digitize/tablet/DigitizerWnd.h"
#include "geometry/Distances.h"
#include "geometry/ViewTransform.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "platform/Dc.h"
#include "platform/Tone.h"
#include "settings/DigitizerSettings.h"

int DigiNotchPointKind() {
    return g_DigitizerNotchPointType >= 0 && g_DigitizerNotchPointType <= 3 ? g_DigitizerNotchPointType : 2;
}

void DrawPointCross(CDC* dc, CPoint p) {
    dc->MoveTo(p.x - 3, p.y);
    dc->LineTo(p.x + 4, p.y);
    dc->MoveTo(p.x, p.y - 3);
    dc->LineTo(p.x, p.y + 4);
}

CDigiElementHandler::~CDigiElementHandler() = default;

void CDigiElementHandler::SetPreviewPiece(CGPattern* piece) {
    if (m_pPreview) m_pPreview->SetPattern(piece);
}

int CDigiElementHandler::GetReadSize() const {
    const int choice = m_pWnd->Host() ? m_pWnd->Host()->SizeChoice() : 0;
    const int count = m_pWnd->GetStyle()->GetSizeCount();
    return choice >= 1 && choice <= count ? choice - 1 : -1;
}

int CDigiElementHandler::GetReadSizeOrBase() const {
    const int size = GetReadSize();
    return size >= 0 ? size : m_pWnd->GetStyle()->GetBaseSizeIndex();
}

int CDigiElementHandler::DistanceTo(const CGDPPoint* point, int x, int y) const {
    return PointDistance(point->GetPos(GetReadSizeOrBase()), CPoint(x, y));
}

bool CDigiElementHandler::IsPieceElement(const CGPPrimitive* element, const CGPattern* piece) {
    return element && piece && piece->FindPrimitive(element) != nullptr;
}

void CDigiElementHandler::AddToPiece(CGPattern* piece, int size, CGPPrimitive* element) {
    piece->AddPrimitive(element);
    piece->AddToSize(size, element);
}

void CDigiElementHandler::CopyPositions(CGDPPoint* target, const CGDPPoint* source) const {
    for (int s = 0; s < m_pWnd->GetStyle()->GetSizeCount(); ++s) {
        const CPoint p = source->GetPos(s);
        target->SetPos(s, p.x, p.y);
    }
}

CGDPPoint* CDigiElementHandler::NewPoint(int x, int y) const {
    auto* point = new CGDPPoint(m_pWnd->GetPiece(), 0, 1);
    point->SetPos(-1, x, y);
    return point;
}

void CDigiElementHandler::DrawSizeCrosses(CDC* dc, double unitsPerPixel, const CGDPPoint* point) const {
    const CViewTransform view(unitsPerPixel, CPoint(0, 0));
    const CGStyle* style = m_pWnd->GetStyle();
    for (int s = 0; s < style->GetSizeCount(); ++s) {
        CPen pen(PS_SOLID, 1, style->GetSize(s)->GetColor());
        CPen* old = dc->SelectObject(&pen);
        DrawPointCross(dc, view.ModelToScreen(point->GetPos(s)));
        dc->SelectObject(old);
    }
}


CDigiBorderHandler::CDigiBorderHandler(CDigitizerWnd* window) : CDigiBorderHandler(window, false) {}

CDigiBorderHandler::CDigiBorderHandler(CDigitizerWnd* window, bool inner)
    : CDigiElementHandler(window), m_bInner(inner) {
    if (inner)
        m_pPreview = std::make_unique<CGInnerBorder>(window->GetPiece());
    else
        m_pPreview = std::make_unique<CGBorder>(window->GetPiece());
}

CDigiBorderHandler::~CDigiBorderHandler() { DeletePending(); }

void CDigiBorderHandler::DeletePending() {
    for (CGPCtrlPoint* c : m_pending) {
        delete c->m_pPoint;
        delete c;
    }
    m_pending.RemoveAll();
}

void CDigiBorderHandler::Reset() {
    DeletePending();
    m_details.RemoveAll();
}

int CDigiBorderHandler::PointType(int grading, int curve) const {
    if (curve) return CPT_CURVE;
    return grading && !m_bInner ? CPT_CORNER : CPT_STRAIGHT;
}

bool CDigiBorderHandler::AddPoint(int x, int y, int grading, int curve) {
    CGPattern* piece = m_pWnd->GetPiece();
    if (!piece) return false;
    const bool accepted =
        m_pending.IsEmpty() || DistanceTo(m_pending.GetTail()->m_pPoint, x, y) >= m_pWnd->GetStyle()->GetUnitsPerMM();
    if (accepted) {
        m_pWnd->m_ptLastInput = CPoint(x, y);
        if (grading)
            ToneMarkedPoint();
        else
            TonePoint();
        auto* node = new CGPCtrlPoint();
        node->m_nType = PointType(grading, curve);
        node->m_bGrading = grading;
        node->m_pPoint = new CGDPPoint(piece, 0, 1);
        node->m_pPoint->SetPos(-1, x, y);
        m_pending.AddTail(node);
        m_pWnd->SetGradePoint(grading ? node->m_pPoint : nullptr);
        m_pWnd->PushUndo(GetReadSize(), m_pPreview.get());
    }
    if (m_bInner) {
        if (accepted) m_pWnd->m_nInputState = DIGI_INPUT_INNER_BORDER;
    } else {
        m_pWnd->m_nInputState = m_pending.IsEmpty() ? DIGI_INPUT_IDLE : DIGI_INPUT_BORDER;
    }
    return accepted;
}

void CDigiBorderHandler::OnClose(int, int) {
    CGPattern* piece = m_pWnd->GetPiece();
    if (!piece || m_pending.GetCount() < 3) {
        ToneRefused();
        return;
    }
    ToneFalling();
    const int size = GetReadSize();
    if (!m_bInner) {
        // The new outline replaces the piece's border in the size or sizes read.
        const int count = m_pWnd->GetStyle()->GetSizeCount();
        for (int s = size < 0 ? 0 : size; s < (size < 0 ? count : size + 1); ++s) {
            CGPPrimitive* old = nullptr;
            if (piece->FindInSize(s, PK_BORDER, &old) && old) m_pWnd->DeleteFromPiece(s, old);
        }
    } else {
        for (CGPCtrlPoint* c : m_pending)
            if (c->m_nType == CPT_STRAIGHT) {
                c->m_nType = CPT_CORNER;
                break;
            }
    }
    CGPCurve* curve = m_bInner ? static_cast<CGPCurve*>(new CGInnerBorder(piece)) : new CGBorder(piece);
    for (CGPCtrlPoint* c : m_pending) {
        piece->AddCtrlPoint(c->m_pPoint);
        c->m_pCurve = curve;
    }
    curve->SetCtrlPoints(m_pending, 1);
    m_pending.RemoveAll();
    if (!m_bInner) curve->MakeCounterClockwise();
    AddToPiece(piece, size, curve);
    if (m_bInner) {
        m_pWnd->AttachDetails(piece, curve, m_details);
        m_pWnd->PushUndo(size, curve);
    } else {
        m_pWnd->PushUndo(size, curve);
        m_pWnd->AttachDetails(piece, curve, m_details);
    }
    m_pWnd->m_nInputState = DIGI_INPUT_IDLE;
    if (!m_bInner && m_pWnd->Host()) m_pWnd->Host()->SetCurrentKind(DIGI_KIND_OPEN_ASSIST);
    m_pWnd->SetGradePoint(nullptr);
    m_details.RemoveAll();
    m_pWnd->m_ptLastInput = CPoint(-1, -1);
}

int CDigiBorderHandler::UndoStep(CGPattern* piece, int, CGPPrimitive* element) {
    if (IsPieceElement(element, piece)) {
        // The closed curve goes back to being read, with all of its points.
        auto* curve = static_cast<CGPCurve*>(element);
        m_pWnd->DetachDetails(piece, curve, &m_details);
        for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
            const CGPCtrlPoint* c = curve->GetNextCtrlPoint(pos);
            auto* node = new CGPCtrlPoint();
            node->m_nType = c->m_nType;
            node->m_bGrading = c->m_bGrading;
            node->m_pPoint = new CGDPPoint(piece, 0, 1);
            if (c->m_pPoint) CopyPositions(node->m_pPoint, c->m_pPoint);
            m_pending.AddTail(node);
        }
        m_pWnd->DeleteFromPiece(-1, element);
        if (m_pWnd->Host()) {
            m_pWnd->Host()->SetCurrentKind(m_bInner ? DIGI_KIND_INNER_BORDER : DIGI_KIND_BORDER);
            m_pWnd->Host()->ShowData();
        }
    } else if (!m_pending.IsEmpty()) {
        CGPCtrlPoint* node = m_pending.RemoveTail();
        if (!m_bInner) {
            // A notch read at this point goes with it.
            for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
                CGPPrimitive* p = piece->GetNextPrimitive(pos);
                if (p->GetKind() != PK_NOTCH) continue;
                CNotchPlacement placement;
                static_cast<CGNotchBase*>(p)->GetPlacement(&placement);
                if (placement.pointA == node->m_pPoint) {
                    m_pWnd->DeleteFromPiece(-1, p);
                    if (POSITION at = m_details.Find(p)) m_details.RemoveAt(at);
                    break;
                }
            }
        }
        if (m_pWnd->GetGradePoint() == node->m_pPoint) m_pWnd->SetGradePoint(nullptr);
        delete node->m_pPoint;
        delete node;
    }
    if (!m_pending.IsEmpty()) {
        m_pWnd->m_nInputState = m_bInner ? DIGI_INPUT_INNER_BORDER : DIGI_INPUT_BORDER;
        m_pWnd->m_ptLastInput = m_pending.GetTail()->m_pPoint->GetPos(GetReadSizeOrBase());
    } else {
        m_pWnd->m_nInputState = DIGI_INPUT_IDLE;
        m_pWnd->m_ptLastInput = CPoint(-1, -1);
    }
    return 1;
}

void CDigiBorderHandler::Draw(CDC* dc, double unitsPerPixel) {
    if (m_pending.IsEmpty()) return;
    const CViewTransform view(unitsPerPixel, CPoint(0, 0));
    const CGStyle* style = m_pWnd->GetStyle();
    const int base = style->GetBaseSizeIndex();
    bool first = true;
    for (const CGPCtrlPoint* c : m_pending) {
        const CPoint p = view.ModelToScreen(c->m_pPoint->GetPos(base));
        if (first)
            dc->MoveTo(p);
        else
            dc->LineTo(p);
        first = false;
    }
    for (const CGPCtrlPoint* c : m_pending)
        if (c->m_bGrading) DrawSizeCrosses(dc, unitsPerPixel, c->m_pPoint);
}
