// The piece variant's interaction: choosing the cap and the spread lines,
// the drawing, and the finish with its dialog and its roll-back.
#include "tools/darts/SpreadDartPiece.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PolylineIntersect.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/darts/SpreadDartCap.h"
#include "tools/darts/SpreadDartDesign.h"

#include <algorithm>

namespace {

// The box outline in Draw appears once the drag is longer than this: a distance of 4 draws
// nothing, 5 draws the box. A box that has caught segments is drawn at any length.
constexpr int kMinBoxPixels = 4;


CGDPLine* AssistLine(CGPPrimitive* primitive) {
    auto* assist = dynamic_cast<CGAssistantCurve*>(primitive);
    return assist ? assist->GetLine() : nullptr;
}

}  // namespace

void CTPTNSpreadDart::Reset() {
    if (m_bResetting) return;
    m_CapSegments.clear();
    m_CapStart = m_CapEnd = nullptr;
    CTSpreadDartVariant::Reset();
}

// Picked by points, m_CapStart names the curve before any segment exists. Picked by segments,
// m_CapStart stays null until Finish sets it, so the first segment answers. With neither, nullptr
// tells the callers that no curve is chosen yet.
CGPCurve* CTPTNSpreadDart::CapCurve() const {
    if (m_CapStart) return m_CapStart->GetCurve();
    return m_CapSegments.empty() ? nullptr : dynamic_cast<CGPCurve*>(m_CapSegments.front().m_pCurve);
}

// Segments A-B and B-C repeat their joint when appended, A B B C, and the last call brings that
// back to A B C. The list must already run in order along the curve, as ChainCapSegments and
// CollectCapSegments leave it.
void CTPTNSpreadDart::JoinCapPolyline() {
    m_Outline.RemoveAll();
    for (const CLineRef& ref : m_CapSegments) m_Outline.AddTail(ref.m_Polyline);
    RemoveDuplicatePointsOpen(m_Outline);
}

// The selecting fields are all written on each pass, because m_PickState is shared by passes with
// different masks and a value left over would steer the next one.
void CTPTNSpreadDart::PickPass(UINT flags, CPoint pt, int detail, int pieceKinds, CGPattern* piece) {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nDetailMask = detail;
    state.m_nElementKinds = 0;
    state.m_nPieceKinds = pieceKinds;
    state.m_nSizeFilter = StyleBaseSize();
    state.m_pPieceFilter = piece;
    // The call has to name the base class: this class's own OnMouseMove calls PickPass, so an
    // unqualified call would recurse without end. A pass that finds nothing clears the pick, so an
    // earlier hit can't linger.
    if (!CTKSTool::OnMouseMove(flags, pt)) state.m_Pick.Clear();
}

// Turns a hit on a design point into the result a hit on a control point gives, so the callers
// need just one test. A hit that leads to no control point of a border curve is cleared.
void CTPTNSpreadDart::PickHiddenCtrlPoint(UINT flags, CPoint pt, CGPattern* piece) {
    // With points hidden on screen a border's design point stands for its control point.
    if (g_ShowGradePoints && g_ShowNonGradePoints) return;
    PickPass(flags, pt, PD_POINT, 1, piece);
    CPickInfo& pick = m_PickState.m_Pick;
    auto* curve = dynamic_cast<CGPCurve*>(pick.m_pHost);
    CGPCtrlPoint* cp = curve && pick.m_pPoint ? curve->FindCtrlPointByPoint(pick.m_pPoint) : nullptr;
    if (!cp) {
        pick.Clear();
        return;
    }
    pick.m_nKind = PICK_CTRL_POINT;
    pick.m_pPiece = curve->GetPattern();
    pick.m_Elem.m_pCtrlPoint = cp;
    pick.m_Elem.m_pCurve = curve;
    pick.m_pt = spread_cap::CtrlPos(cp, StyleBaseSize());
}

// Picks what the present step can use and so decides what a click may take: the button handlers
// call it first and then act on m_Pick. Step 0 looks for a segment or control point, step 1 for an
// element to serve as a spread line; later steps run no pass.
int CTPTNSpreadDart::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kSpreadDartCursor);
    m_ptBoxEnd = pt;
    CGPCurve* curve = CapCurve();
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        if (!m_CapSegments.empty()) {
            PickPass(flags, pt, PD_PIECE_ELEMENT | PD_SEGMENTS, 1, piece);
            // The cap is a run of one curve, so segments of other curves are dropped, both under
            // the cursor and among those a window caught.
            if (pick.m_Line1.m_pCurve != curve) pick.Clear();
            if (m_bBoxPick) {
                std::erase_if(m_BoxSegments, [&](const CLineRef& r) { return r.m_pCurve != curve; });
                if (m_BoxSegments.empty()) pick.Clear();
            }
        } else if (m_CapStart) {
            // The cap's other end: another control point of the same curve.
            PickPass(flags, pt, PD_BORDER_GRADING | PD_BORDER_OTHER, 1, piece);
            if (pick.m_nKind != PICK_CTRL_POINT) PickHiddenCtrlPoint(flags, pt, piece);
            if (pick.m_nKind != PICK_CTRL_POINT || pick.m_Elem.m_pCurve != curve ||
                pick.m_Elem.m_pCtrlPoint == m_CapStart)
                pick.Clear();
        } else {
            // With nothing chosen both ways are open, by segment or by two points. Hidden points
            // are tried just when this pass finds nothing, so a segment under the cursor wins over
            // them.
            PickPass(flags, pt, PD_PIECE_ELEMENT | PD_SEGMENTS | PD_BORDER_GRADING | PD_BORDER_OTHER, 1, nullptr);
            if (pick.m_nKind == PICK_NONE) PickHiddenCtrlPoint(flags, pt, nullptr);
        }
        SetPrompt(kPromptChooseCap);
    } else if (m_nStep == 1) {
        PickPass(flags, pt, PD_PIECE_ELEMENT, 0x200, piece);
        SetPrompt(m_SpreadLines.empty() ? kPromptNoLines : kPromptLinesChosen);
    }
    RedrawToolGraphics();
    return pick.m_nKind != PICK_NONE;
}

// A click on an element toggles it or makes it an end of the cap; a click on nothing opens a
// window, except while the cap's second end is awaited. With a window already open, the click
// closes it.
int CTPTNSpreadDart::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_bBoxPick) return OnLButtonUp(flags, pt);
    OnMouseMove(flags, pt);
    // A copy, because OnRButtonDown and OnMouseMove, called further down, pick again and overwrite
    // m_Pick.
    const CPickInfo pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_Line1.m_pCurve) {
            const int at = FindCapSegment(pick.m_Line1, m_CapSegments);
            if (at >= 0)
                m_CapSegments.erase(m_CapSegments.begin() + at);
            else if (m_CapSegments.empty() || m_CapSegments.front().m_pCurve == pick.m_Line1.m_pCurve)
                m_CapSegments.push_back(pick.m_Line1);
            // A clicked segment goes straight on to the right-click step, which chains the
            // segments and moves to the lines. A window alone leaves the tool in step 0, so a
            // later click can still add or remove a segment.
            if (!m_CapSegments.empty()) return OnRButtonDown(flags, pt);
            Reset();
            RedrawToolGraphics();
            return 1;
        }
        if (pick.m_nKind == PICK_CTRL_POINT && pick.m_Elem.m_pCtrlPoint) {
            CGPCtrlPoint* point = pick.m_Elem.m_pCtrlPoint;
            if (!m_CapStart) {
                m_CapStart = point;
            } else if (point != m_CapStart) {
                // The run goes forward along the curve from the first point to the second, so
                // clicking the same two points in the other order takes the rest of the border.
                CollectCapSegments(StyleBaseSize(), m_CapStart, point, m_CapSegments);
                // No run between them: the first point stays and another second one is awaited.
                if (!m_CapSegments.empty()) {
                    m_CapEnd = point;
                    JoinCapPolyline();
                    m_nStep = 1;
                }
            }
            RedrawToolGraphics();
            return 1;
        }
        if (!m_CapStart) return StartBox(pt);
        return 0;
    }
    if (m_nStep == 1) {
        if (pick.m_nKind == PICK_PIECE_ELEMENT) {
            if (CGDPLine* line = AssistLine(pick.m_pHost)) {
                const auto it = std::find(m_SpreadLines.begin(), m_SpreadLines.end(), line);
                if (it != m_SpreadLines.end())
                    m_SpreadLines.erase(it);
                else
                    m_SpreadLines.push_back(line);
                OnMouseMove(flags, pt);
                return 1;
            }
        }
        return StartBox(pt);
    }
    return 0;
}

// Caught segments join the cap if they lie on its curve, or on the curve of the first one caught
// while the cap is empty; the step stays 0. Caught assistant lines of the cap's piece are added if
// not yet listed; unlike a click, a window never removes one.
int CTPTNSpreadDart::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        if (m_bBoxPick && !m_BoxSegments.empty()) {
            const CGPPrimitive* reference =
                m_CapSegments.empty() ? m_BoxSegments.front().m_pCurve : m_CapSegments.front().m_pCurve;
            for (const CLineRef& ref : m_BoxSegments)
                if (ref.m_pCurve == reference) m_CapSegments.push_back(ref);
        } else if (!m_bBoxPick && m_CapStart && pick.m_nKind == PICK_CTRL_POINT) {
            // Pressed on the cap's first point and released on another.
            ClearBoxPick();
            return OnLButtonDown(flags, pt);
        }
    } else if (m_nStep == 1 && m_bBoxPick) {
        CGPCurve* curve = CapCurve();
        for (CGPPrimitive* p : m_BoxPrimitives) {
            CGDPLine* line = AssistLine(p);
            if (!line || !curve || p->GetPattern() != curve->GetPattern()) continue;
            if (std::find(m_SpreadLines.begin(), m_SpreadLines.end(), line) == m_SpreadLines.end())
                m_SpreadLines.push_back(line);
        }
    }
    ClearBoxPick();
    RedrawToolGraphics();
    return 1;
}

// Moves the tool on, from the cap to the lines and from the lines to the dialog. Spread lines are
// optional: with none, fitting is skipped and Finish runs at once.
int CTPTNSpreadDart::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0) {
        if (m_bBoxPick) return 0;
        if (m_CapSegments.empty()) return CTKSTool::OnRButtonDown(flags, pt);
        ChainCapSegments(m_CapSegments);
        if (m_CapSegments.empty()) {
            Reset();
            return 1;
        }
        JoinCapPolyline();
        m_nStep = 1;
        OnMouseMove(flags, pt);
        return 1;
    }
    if (m_nStep != 1) return 0;
    if (!m_SpreadLines.empty()) {
        // Read from the segments, since m_CapStart and m_CapEnd are still null when the cap was
        // picked by segments.
        CGPCtrlPoint* start = m_CapSegments.front().m_CtrlPoints.front();
        CGPCtrlPoint* end = m_CapSegments.back().m_CtrlPoints.back();
        if (!FitSpreadLinesToCap(start, end, m_SpreadLines, &m_UndoPushed)) {
            // Nothing changed yet: the cap and the lines stay chosen for another try.
            if (!m_UndoPushed) {
                Redraw();
                return 1;
            }
            TakeBack();
            return 1;
        }
    }
    Finish();
    return 1;
}

void CTPTNSpreadDart::Finish() {
    CGPCurve* curve = nullptr;
    if (!m_CapSegments.empty() && !m_CapSegments.front().m_CtrlPoints.empty() &&
        !m_CapSegments.back().m_CtrlPoints.empty()) {
        // From here on both ways of choosing look alike: SpreadEverySize and WriteSpread read the
        // cap's ends from these two members.
        m_CapStart = m_CapSegments.front().m_CtrlPoints.front();
        m_CapEnd = m_CapSegments.back().m_CtrlPoints.back();
        curve = CapCurve();
    }
    int ok = 0;
    if (curve) {
        const int base = StyleBaseSize();
        const std::vector<CPointList> caps = spread_cap::CapsInSizes(curve, m_CapStart, m_CapEnd, StyleUnitsPerMM());
        m_Outline = base < static_cast<int>(caps.size()) ? caps[static_cast<std::size_t>(base)] : CPointList();
        ok = BuildAndAskSpread(2);
    }
    if (!ok) {
        TakeBack();
        return;
    }
    CGPattern* piece = curve->GetPattern();
    // Each opening made from a chosen line stands on its own copy, so what stands on the chosen
    // line can go. A line the piece no longer finds is passed over before DeleteLineUsers would
    // read it.
    for (CGDPLine* line : m_SpreadLines)
        if (piece && piece->FindCtrlPoint(line)) DeleteLineUsers(line);
    m_SpreadLines.clear();
    Reset();
    CTKSTool::Finish();
    Redraw();
}

void CTPTNSpreadDart::CtrlPointMark(CDC* dc, const CGPCtrlPoint* point) const {
    CGStyle* style = GetStyle();
    CGPattern* piece = point && point->GetCurve() ? point->GetCurve()->GetPattern() : nullptr;
    if (!style || !piece) return;
    point->Draw(dc, StyleBaseSize(), piece->GetPlacement(), g_MarkColor1, piece->GetPlacedView(style->GetViewScale()));
}

// Shows what the next click would take, by the same tests the handlers use. After steps 0 and 1
// the slashes come from m_Working, or from the unspread m_Template while no spread has been
// computed.
void CTPTNSpreadDart::Draw(CDC* dc) {
    const float width = ToolLineWidth();
    CGPCurve* curve = CapCurve();
    CGPattern* piece = curve ? curve->GetPattern() : nullptr;
    const CPickInfo& pick = m_PickState.m_Pick;
    auto line = [&](CGPattern* p, const CPointList& list, COLORREF colour, int style = 0) {
        if (list.GetCount() >= 2) DrawPointList(p, dc, list, style, width, colour);
    };
    if (m_nStep == 0) {
        for (const CLineRef& ref : m_CapSegments) line(piece, ref.m_Polyline, g_MarkColor1);
        if (m_bBoxPick) {
            if (PointDistance(m_ptBoxStart, m_ptBoxEnd) > kMinBoxPixels || !m_BoxSegments.empty())
                DrawBoxOutline(dc, width, g_MarkColor1);
            if (!m_BoxSegments.empty()) {
                const CGPPrimitive* reference =
                    m_CapSegments.empty() ? m_BoxSegments.front().m_pCurve : m_CapSegments.front().m_pCurve;
                for (const CLineRef& ref : m_BoxSegments)
                    if (ref.m_pCurve == reference)
                        line(ref.m_pCurve ? ref.m_pCurve->GetPattern() : nullptr, ref.m_Polyline, g_MarkColor1);
            }
        } else if (m_CapStart && piece && m_CapStart->m_pPoint) {
            const CPoint from = m_CapStart->m_pPoint->GetPos(StyleBaseSize());
            // m_ptBoxEnd holds the last mouse position even without a window. The line follows it
            // and snaps to a control point once one is picked.
            CPoint to = piece->ScreenToPattern(m_ptBoxEnd.x, m_ptBoxEnd.y);
            if (pick.m_nKind == PICK_CTRL_POINT) to = pick.m_pt;
            CtrlPointMark(dc, m_CapStart);
            if (pick.m_nKind == PICK_CTRL_POINT) CtrlPointMark(dc, pick.m_Elem.m_pCtrlPoint);
            line(piece, CPointList{from, to}, g_MarkColor1, 2);
        } else if (pick.m_nKind == PICK_PIECE_ELEMENT) {
            line(pick.m_pPiece, pick.m_Line1.m_Polyline, g_MarkColor1);
        } else if (pick.m_nKind == PICK_CTRL_POINT) {
            CtrlPointMark(dc, pick.m_Elem.m_pCtrlPoint);
        }
        return;
    }
    if (m_nStep == 1) {
        line(piece, m_Outline, g_MarkColor1);
        // The chosen and the caught lines by their own drawing, so a dashed
        // or thick assistant line shows as it is.
        for (CGDPLine* l : m_SpreadLines) HighlightDraftElement(dc, l, g_MarkColor2);
        if (m_bBoxPick) {
            DrawBoxOutline(dc, width, g_MarkColor2);
            for (CGPPrimitive* p : m_BoxPrimitives)
                if (AssistLine(p) && p->GetPattern() == piece)
                    HighlightPrimitive(dc, p, StyleBaseSize(), false, g_MarkColor2);
        } else if (CGDPLine* l = pick.m_nKind == PICK_PIECE_ELEMENT ? AssistLine(pick.m_pHost) : nullptr) {
            line(piece, spread::LinePolylineAtSize(l, StyleBaseSize()), g_MarkColor2);
        }
        return;
    }
    const CSpreadElementList& shown = m_Working.IsEmpty() ? m_Template : m_Working;
    for (const CSpreadElement& e : shown) DrawElement(piece, dc, e, g_MarkColor1);
    line(piece, m_Curve, g_MarkColor2);
}
