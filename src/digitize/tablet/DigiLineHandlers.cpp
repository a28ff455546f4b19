/*
 * Turns tablet presses into assistant curves: one handler collects an open or closed line node by
 * node until a close press, the other builds a circle from three presses. The points wait in
 * m_pending, owned by the handler, until the curve is made and they are handed to the piece.
 * Accepted presses and finished curves go on the window's undo records, with a preview element
 * standing in while the piece has no element yet. UndoStep tells the two apart by asking whether
 * the element is the piece's.
 */
#include "digitize/tablet/DigiHandlers.h"

#include "digitize/tablet/DigitizerWnd.h"
#include "geometry/ViewTransform.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"
#include "platform/Tone.h"

#include <cmath>

namespace {

// The design line of a read line or circle: the piece's, shown, line type 1.
CGAssistantCurve* MakeAssistCurve(CGPattern* piece, const CGDCtrlPointList& nodes, bool closed, int height) {
    auto* line = new CGDPLine(piece, RGB(0, 0, 0), 1);
    line->SetLineType(1);
    line->SetDecoration(1, 1, height, 1);
    line->SetNodes(nodes);
    if (closed) line->SetClosed(1);
    // Every node's point and then the line itself are registered with the piece, so the caller
    // must not keep the points as its own. Both callers empty m_pending before they call.
    for (POSITION pos = nodes.GetHeadPosition(); pos;) piece->AddCtrlPoint(nodes.GetNext(pos)->m_pPoint);
    piece->AddCtrlPoint(line);
    auto* curve = new CGAssistantCurve(piece, line);
    curve->SetLineStyle(0);
    return curve;
}

}  // namespace

CDigiAssistLineHandler::CDigiAssistLineHandler(CDigitizerWnd* window, bool closed)
    : CDigiElementHandler(window), m_bClosed(closed) {
    // Stands for a pending press in the undo records. It is not put into the piece here, so
    // UndoStep takes such a record as one node to drop.
    m_pPreview = std::make_unique<CGAssistantCurve>(window->GetPiece());
}

CDigiAssistLineHandler::~CDigiAssistLineHandler() { Reset(); }

// Deletes the nodes and their points, which are the handler's only while they are in m_pending.
// OnClose empties the list, so nothing of a finished line is freed here.
void CDigiAssistLineHandler::Reset() {
    for (CGDCtrlPoint* node : m_pending) {
        delete node->m_pPoint;
        delete node;
    }
    m_pending.clear();
}

void CDigiAssistLineHandler::AddPoint(int x, int y, int grading, int curve) {
    CGPattern* piece = m_pWnd->GetPiece();
    if (!piece) return;
    if (!m_pending.empty()) {
        // A press less than one millimetre from the previous node is dropped without a tone. With
        // 100 units per mm, an offset of 60 and 70 is about 92 units and is ignored; 60 and 80 is
        // exactly 100 and is kept.
        const CPoint last = m_pending.back()->m_pPoint->GetPos(m_pWnd->GetStyle()->GetBaseSizeIndex());
        if (std::hypot(static_cast<double>(x) - last.x, static_cast<double>(y) - last.y) <
            m_pWnd->GetStyle()->GetUnitsPerMM())
            return;
    }
    m_pWnd->m_ptLastInput = CPoint(x, y);
    if (grading)
        ToneMarkedPoint();
    else
        TonePoint();
    auto* node = new CGDCtrlPoint();
    node->m_nType = curve ? NODE_CURVE : NODE_CORNER;
    node->m_nGrading = grading;
    node->m_pPoint = NewPoint(x, y);
    m_pending.push_back(node);
    m_pWnd->m_nInputState = m_bClosed ? DIGI_INPUT_CLOSED_ASSIST : DIGI_INPUT_OPEN_ASSIST;
    // Only a graded node becomes the grade point; a plain node clears the one set before it.
    m_pWnd->SetGradePoint(grading ? node->m_pPoint : nullptr);
    m_pWnd->PushUndo(GetReadSize(), m_pPreview.get());
}

void CDigiAssistLineHandler::OnClose(int, int) {
    CGPattern* piece = m_pWnd->GetPiece();
    // A closed line needs three nodes and an open one two. With fewer, the nodes read so far stay
    // pending and reading can go on.
    if (!piece || static_cast<int>(m_pending.size()) < (m_bClosed ? 3 : 2)) {
        ToneRefused();
        return;
    }
    ToneFalling();
    CGDCtrlPointList nodes;
    for (CGDCtrlPoint* node : m_pending) nodes.AddTail(node);
    // Emptied before the curve is built, because Reset and the destructor would otherwise delete
    // points that the piece now holds.
    m_pending.clear();
    CGAssistantCurve* curve = MakeAssistCurve(piece, nodes, m_bClosed, 1);
    const int size = GetReadSize();
    AddToPiece(piece, size, curve);
    m_pWnd->m_nInputState = DIGI_INPUT_IDLE;
    m_pWnd->PushUndo(size, curve);
    m_pWnd->SetGradePoint(nullptr);
    m_pWnd->m_ptLastInput = CPoint(-1, -1);
}

// Brings the window's input state and last input point in line with the nodes that are left, which
// UndoStep needs after adding or dropping some. The point (-1, -1) stands for no last input.
void CDigiAssistLineHandler::SetCollecting() {
    if (!m_pending.empty()) {
        m_pWnd->m_nInputState = m_bClosed ? DIGI_INPUT_CLOSED_ASSIST : DIGI_INPUT_OPEN_ASSIST;
        m_pWnd->m_ptLastInput = m_pending.back()->m_pPoint->GetPos(GetReadSizeOrBase());
    } else {
        m_pWnd->m_nInputState = DIGI_INPUT_IDLE;
        m_pWnd->m_ptLastInput = CPoint(-1, -1);
    }
}

int CDigiAssistLineHandler::UndoStep(CGPattern* piece, int, CGPPrimitive* element) {
    if (IsPieceElement(element, piece)) {
        // The finished line goes back to being read, with all of its nodes.
        CGDCtrlPointList nodes;
        if (CGDPLine* line = static_cast<CGAssistantCurve*>(element)->GetLine()) line->GetNodes(&nodes);
        for (POSITION pos = nodes.GetHeadPosition(); pos;) {
            const CGDCtrlPoint* old = nodes.GetNext(pos);
            auto* node = new CGDCtrlPoint();
            node->m_nType = old->m_nType;
            node->m_nGrading = old->m_nGrading;
            // New points get copies of the old positions, and this must be done before
            // DeleteFromPiece removes the element whose nodes are being read.
            node->m_pPoint = NewPoint(0, 0);
            if (old->m_pPoint) CopyPositions(node->m_pPoint, old->m_pPoint);
            m_pending.push_back(node);
        }
        m_pWnd->DeleteFromPiece(-1, element);
        if (m_pWnd->Host()) {
            m_pWnd->Host()->SetCurrentKind(m_bClosed ? DIGI_KIND_CLOSED_ASSIST : DIGI_KIND_OPEN_ASSIST);
            m_pWnd->Host()->ShowData();
        }
    } else if (!m_pending.empty()) {
        CGDCtrlPoint* node = m_pending.back();
        m_pending.pop_back();
        // The window has to let go of the point before it is deleted, or its grade point would
        // dangle.
        if (m_pWnd->GetGradePoint() == node->m_pPoint) m_pWnd->SetGradePoint(nullptr);
        delete node->m_pPoint;
        delete node;
    }
    SetCollecting();
    return 1;
}

// Joins the pending nodes with straight segments at their base size positions, curve nodes
// included. A closed line is not joined back to its start while it is being read.
void CDigiAssistLineHandler::Draw(CDC* dc, double unitsPerPixel) {
    if (m_pending.empty()) return;
    const CViewTransform view(unitsPerPixel, CPoint(0, 0));
    const int base = m_pWnd->GetStyle()->GetBaseSizeIndex();
    bool first = true;
    for (const CGDCtrlPoint* node : m_pending) {
        const CPoint p = view.ModelToScreen(node->m_pPoint->GetPos(base));
        if (first)
            dc->MoveTo(p);
        else
            dc->LineTo(p);
        first = false;
    }
    // A second pass, so that drawing the crosses cannot disturb the pen position from which LineTo
    // continues.
    for (const CGDCtrlPoint* node : m_pending)
        if (node->m_nGrading) DrawSizeCrosses(dc, unitsPerPixel, node->m_pPoint);
}

CDigiCircleHandler::CDigiCircleHandler(CDigitizerWnd* window) : CDigiElementHandler(window) {
    m_pPreview = std::make_unique<CGAssistantCurve>(window->GetPiece());
}

CDigiCircleHandler::~CDigiCircleHandler() { Reset(); }

void CDigiCircleHandler::Reset() {
    for (CGDPPoint* p : m_pending) delete p;
    m_pending.clear();
}

// The first two presses are stored and wait. The third turns all three points into graded arc
// nodes of a closed curve and stays the grade point.
void CDigiCircleHandler::OnCirclePoint(int x, int y) {
    CGPattern* piece = m_pWnd->GetPiece();
    if (!piece) return;
    // Each press is measured from the one before it only.
    const int least = RoundClamp(0.3 * m_pWnd->GetStyle()->GetUnitsPerMM());
    // With 100 units per mm the limit is 30 units, and a press at exactly 30 is still ignored.
    if (!m_pending.empty() && DistanceTo(m_pending.back(), x, y) <= least) return;
    ToneRising();
    CGDPPoint* point = NewPoint(x, y);
    const int size = GetReadSize();
    if (m_pending.size() < 2) {
        m_pending.push_back(point);
        m_pWnd->SetGradePoint(point);
        m_pWnd->PushUndo(size, m_pPreview.get());
        return;
    }
    m_pending.push_back(point);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : m_pending) {
        auto* node = new CGDCtrlPoint();
        node->m_nType = NODE_ARC;
        node->m_nGrading = 1;
        node->m_pPoint = p;
        nodes.AddTail(node);
    }
    // The nodes hold the points from here on; the empty list also makes the next press the first
    // of a new circle.
    m_pending.clear();
    CGAssistantCurve* circle = MakeAssistCurve(piece, nodes, true, 0);
    m_pWnd->SetGradePoint(point);
    AddToPiece(piece, size, circle);
    m_pWnd->PushUndo(size, circle);
}

int CDigiCircleHandler::UndoStep(CGPattern* piece, int size, CGPPrimitive* element) {
    if (IsPieceElement(element, piece)) {
        // Its first two points are pending again: the next press makes a circle.
        Reset();
        CGDCtrlPointList nodes;
        if (CGDPLine* line = static_cast<CGAssistantCurve*>(element)->GetLine()) line->GetNodes(&nodes);
        // Stops after two of the three nodes, as the third press is the one being taken back. The
        // points are copies because the element is deleted below.
        for (POSITION pos = nodes.GetHeadPosition(); pos && m_pending.size() < 2;) {
            const CGDCtrlPoint* node = nodes.GetNext(pos);
            CGDPPoint* p = NewPoint(0, 0);
            if (node->m_pPoint) CopyPositions(p, node->m_pPoint);
            m_pending.push_back(p);
        }
        m_pWnd->DeleteFromPiece(size, element);
    } else if (!m_pending.empty()) {
        if (m_pWnd->GetGradePoint() == m_pending.back()) m_pWnd->SetGradePoint(nullptr);
        delete m_pending.back();
        m_pending.pop_back();
    }
    return 1;
}

// Shows the waiting points as crosses only; no arc is drawn before the third press.
void CDigiCircleHandler::Draw(CDC* dc, double unitsPerPixel) {
    if (m_pending.empty()) return;
    const CViewTransform view(unitsPerPixel, CPoint(0, 0));
    const CGStyle* style = m_pWnd->GetStyle();
    const int base = style->GetBaseSizeIndex();
    CPen pen(PS_SOLID, 1, style->GetSize(base)->GetColor());
    CPen* old = dc->SelectObject(&pen);
    for (const CGDPPoint* p : m_pending) {
        DrawPointCross(dc, view.ModelToScreen(p->GetPos(base)));
    }
    // The old pen goes back before the local one is destroyed, since a GDI pen must not be deleted
    // while it is selected into a device context.
    dc->SelectObject(old);
}
