/*
 * Reads texts from two presses followed by characters, and picks existing points to be entered per
 * size. The text handler holds an anchor, a direction point and the string so far; characters are
 * taken only once the direction is set, and FinishText makes the element. Each step pushes one
 * undo record, and UndoStep goes back through them: the finished text, then the characters, the
 * direction and the anchor. The grade point handler makes no element and only remembers the points
 * picked, which stay the piece's.
 */
#include "digitize/tablet/DigiHandlers.h"

#include "digitize/tablet/DigitizerWnd.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewTransform.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"
#include "platform/Tone.h"
#include "settings/ViewSettings.h"

#include <algorithm>

namespace {

// Borders, inner borders and assistant curves.
constexpr int kGradePickMask = PK_BORDER | PK_INNER_BORDER | PK_ASSISTANT_CURVE;

}  // namespace

// ---- texts

CDigiTextHandler::CDigiTextHandler(CDigitizerWnd* window) : CDigiElementHandler(window) {
    m_pPreview = std::make_unique<CGPatternText>(window->GetPiece());
}

CDigiTextHandler::~CDigiTextHandler() { Reset(); }

// Takes the pointer by reference so that the member itself becomes null. The window drops the
// point as its grade point first, and a null point is allowed.
void CDigiTextHandler::DeletePoint(CGDPPoint*& point) {
    if (point && m_pWnd->GetGradePoint() == point) m_pWnd->SetGradePoint(nullptr);
    delete point;
    point = nullptr;
}

// Goes further than BeginText: it also frees the direction points kept in m_used for undoing
// finished texts.
void CDigiTextHandler::Reset() {
    DeletePoint(m_pAnchor);
    DeletePoint(m_pDirection);
    for (CGDPPoint* p : m_used) delete p;
    m_used.clear();
    m_usedAppends.clear();
    m_strText.clear();
    m_appended.clear();
}

void CDigiTextHandler::OnGradeCornerPoint(int x, int y) {
    if (!m_pWnd->GetPiece()) return;
    m_pWnd->SetGradePoint(nullptr);
    // A repeat within 0.3 mm of the anchor is ignored without a tone. A further point while both
    // are set is refused until the text is finished, begun anew or undone.
    if (m_pAnchor && 0.3 * m_pWnd->GetStyle()->GetUnitsPerMM() > DistanceTo(m_pAnchor, x, y)) return;
    if (m_pDirection) {
        ToneRefused();
        return;
    }
    CGDPPoint* point = NewPoint(x, y);
    if (m_pAnchor) {
        ToneFalling();
        m_pDirection = point;
        m_pWnd->m_ptLastInput = CPoint(-1, -1);
    } else {
        ToneRising();
        m_pAnchor = point;
        m_pWnd->m_ptLastInput = CPoint(x, y);
    }
    m_pWnd->SetGradePoint(point);
    m_pWnd->PushUndo(GetReadSize(), m_pPreview.get());
}

void CDigiTextHandler::BeginText() {
    DeletePoint(m_pAnchor);
    DeletePoint(m_pDirection);
    m_strText.clear();
    m_appended.clear();
}

void CDigiTextHandler::AppendChar(char c) {
    if (!m_pDirection) {
        ToneRefused();
        return;
    }
    m_strText += c;
    // The length of each append is kept so that one undo step takes back one whole entry. After
    // "A" and then "FRONT" the lengths are 1 and 5, and the first undo leaves "A".
    m_appended.push_back(1);
    m_pWnd->PushUndo(GetReadSize(), m_pPreview.get());
}

void CDigiTextHandler::AppendString(const std::string& text) {
    // Gives no tone, unlike AppendChar. An empty string gets no undo record, as that step would
    // change nothing.
    if (!m_pDirection || text.empty()) return;
    m_strText += text;
    m_appended.push_back(text.size());
    m_pWnd->PushUndo(GetReadSize(), m_pPreview.get());
}

void CDigiTextHandler::FinishText() {
    CGPattern* piece = m_pWnd->GetPiece();
    // The direction is set only after the anchor and never remains without it, so this test covers
    // both points read below.
    if (!piece || !m_pDirection || m_strText.empty()) {
        ToneRefused();
        return;
    }
    ToneFalling();
    const int size = GetReadSizeOrBase();
    const CPoint a = m_pAnchor->GetPos(size), b = m_pDirection->GetPos(size);
    LOGFONT font = g_TextToolFont;
    // The font setting is in ten-thousandths of a millimetre: at 100 units per mm, 50000 becomes
    // 500 units. The product is made in 64 bits so that it cannot overflow before the division.
    font.lfHeight = static_cast<LONG>(static_cast<long long>(m_pWnd->GetStyle()->GetUnitsPerMM()) * font.lfHeight / 10000);
    // LOGFONT takes tenths of a degree, so a line angle of -pi / 4 gives 450.
    font.lfEscapement = font.lfOrientation = RoundClamp(-LineAngle(a, b) * 180.0 / kDigiPi * 10.0);
    CGPatternText* text = CGPatternText::CGPatternTextFromParams(piece, m_pAnchor, font, m_strText);
    piece->AddCtrlPoint(m_pAnchor);
    const int readSize = GetReadSize();
    AddToPiece(piece, readSize, text);
    m_pWnd->PushUndo(readSize, text);
    m_pWnd->SetGradePoint(nullptr);
    // Only the anchor goes to the piece. The direction point and the append lengths are kept here
    // for UndoStep; the two lists must grow and shrink together, as their last entries belong to
    // the same text.
    m_used.push_back(m_pDirection);
    m_usedAppends.push_back(std::move(m_appended));
    m_pAnchor = m_pDirection = nullptr;
    m_strText.clear();
    // Cleared explicitly because a vector that has been moved from has no specified content.
    m_appended.clear();
}

int CDigiTextHandler::UndoStep(CGPattern* piece, int size, CGPPrimitive* element) {
    if (IsPieceElement(element, piece)) {
        // Finished again, the same text comes out.
        auto* text = static_cast<CGPatternText*>(element);
        CGDPPoint* anchor = nullptr;
        std::vector<std::string> texts;
        LOGFONT font;
        text->GetTextAttributes(&anchor, &texts, &font);
        // Drops whatever text was begun since, before the finished one is set up again from the
        // attributes read above.
        BeginText();
        m_strText = texts.empty() ? std::string() : texts.front();

        m_pAnchor = NewPoint(0, 0);
        if (anchor) CopyPositions(m_pAnchor, anchor);
        if (!m_used.empty()) {
            m_pDirection = m_used.back();
            m_used.pop_back();
            m_appended = std::move(m_usedAppends.back());
            m_usedAppends.pop_back();
        }
        m_pWnd->DeleteFromPiece(size, element);
    } else if (!m_strText.empty()) {
        // Without a stored length one character is taken off. The cut is limited to the length of
        // the string, since the unsigned size would otherwise wrap below zero.
        const size_t n = m_appended.empty() ? 1 : m_appended.back();
        if (!m_appended.empty()) m_appended.pop_back();
        m_strText.resize(m_strText.size() - std::min(n, m_strText.size()));
    } else if (m_pDirection) {
        DeletePoint(m_pDirection);
    } else {
        DeletePoint(m_pAnchor);
    }
    return 1;
}

// Marks the anchor and, once it is set, the direction point and the line between them, at the base
// size. The characters are not drawn here.
void CDigiTextHandler::Draw(CDC* dc, double unitsPerPixel) {
    if (!m_pAnchor) return;
    const CViewTransform view(unitsPerPixel, CPoint(0, 0));
    const CGStyle* style = m_pWnd->GetStyle();
    const int base = style->GetBaseSizeIndex();
    CPen pen(PS_SOLID, 1, style->GetSize(base)->GetColor());
    CPen* old = dc->SelectObject(&pen);
    const CPoint a = view.ModelToScreen(m_pAnchor->GetPos(base));
    DrawPointCross(dc, a);
    if (m_pDirection) {
        const CPoint b = view.ModelToScreen(m_pDirection->GetPos(base));
        dc->MoveTo(a);
        dc->LineTo(b);
        DrawPointCross(dc, b);
    }
    dc->SelectObject(old);
}

// ---- existing points entered per size

void CDigiGradePointHandler::OnGradeCornerPoint(int x, int y) {
    CGPattern* piece = m_pWnd->GetPiece();
    if (!piece) return;
    m_pWnd->SetGradePoint(nullptr);
    // The pick finds hidden points too; the display comes back on every path.
    struct CShowAll {
        // Member initialisers run before the constructor body, so the old settings are saved
        // before both are switched to 1.
        int grading = g_ShowGradePoints, other = g_ShowNonGradePoints;
        CShowAll() { g_ShowGradePoints = g_ShowNonGradePoints = 1; }
        ~CShowAll() {
            g_ShowGradePoints = grading;
            g_ShowNonGradePoints = other;
        }
    } show;
    CGDCtrlPoint* lineNode = nullptr;
    CGPCtrlPoint* curveNode = nullptr;
    CGPPrimitive* primitive = nullptr;
    double distance = 0.0;
    const int base = m_pWnd->GetStyle()->GetBaseSizeIndex();
    CGDPPoint* point = nullptr;
    // Picks at the base size within 10 mm. The result may be a curve's node or a line's node, and
    // the curve's wins if both are set.
    if (piece->PickNode(base, kGradePickMask, x, y, 10.0 * m_pWnd->GetStyle()->GetUnitsPerMM(), &lineNode, &curveNode,
                        &primitive, &distance, 1, 1))
        point = curveNode ? curveNode->m_pPoint : lineNode ? lineNode->m_pPoint : nullptr;
    if (!point) {
        ToneRefused();
        return;
    }
    ToneGradePoint();
    m_pWnd->SetGradePoint(point);
    m_picked.push_back(point);
}

// Returns 0 when no pick is left to take back. Otherwise the point's base position is written with
// size -1, the value for all sizes, and the piece is told only if it still has the point.
int CDigiGradePointHandler::UndoStep(CGPattern* piece, int, CGPPrimitive*) {
    if (m_picked.empty()) return 0;
    CGDPPoint* point = m_picked.back();
    m_picked.pop_back();
    const CPoint p = point->GetPos(m_pWnd->GetStyle()->GetBaseSizeIndex());
    point->SetPos(-1, p.x, p.y);
    if (piece && piece->FindCtrlPoint(point)) piece->UpdateCtrlPoint(point);
    m_pWnd->SetGradePoint(nullptr);
    return 1;
}

void CDigiGradePointHandler::Draw(CDC* dc, double unitsPerPixel) {
    for (const CGDPPoint* p : m_picked) DrawSizeCrosses(dc, unitsPerPixel, p);
}

// The points belong to the piece, so the list is emptied without deleting them.
void CDigiGradePointHandler::Reset() { m_picked.clear(); }
