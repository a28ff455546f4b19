// The piece variant of the cut-apart tool: the picks on one piece border, the
// start of the spread, the sections of every size and the order of the work
// at OK (the border rebuild is CutApartPieceBorder.cpp, the items inside it
// CutApartPieceInner.cpp).
#include "tools/spread/SpreadBuilder.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Gives the length of the chain from its start to p, which StartSpread uses to sort the cut lines.
// The result stays 0 when PolylineStartToPoint fails, so such a point sorts as if it lay at the
// chain's start.
double LengthTo(int u, const CPointList& chain, CPoint p) {
    CPointList part;
    double length = 0.0;
    if (PolylineStartToPoint(u, chain, p.x, p.y, part)) PolylineLengthEx(part, length);
    return length;
}

// The control points of a chain of segments, each once, in chain order.
// The point of the chain nearest to p.
CPoint NearestOnChain(const CPointList& chain, CPoint p) {
    // Starting from p itself means that p comes back unchanged if nothing is located. The reach of
    // 1e9 keeps distance from ruling out a point of the chain.
    CPoint snapped = p;
    double distance = 0.0;
    POSITION start = nullptr, vertex = nullptr, end = nullptr;
    LocateOnPolyline(chain, 1e9, p.x, p.y, snapped, distance, start, vertex, end);
    return snapped;
}

}  // namespace

CTCutApart_P::CTCutApart_P() {
    // The qualified name runs exactly this class's Reset, which clears the piece picks and then
    // calls the base class's.
    CTCutApart_P::Reset();
}

void CTCutApart_P::Reset() {
    border = nullptr;
    fixedSegments.clear();
    stretchSegments.clear();
    cutLines.clear();
    fixedChainReversed = 0;
    CTCutApart::Reset();
}

CGPattern* CTCutApart_P::Piece() const {
    // The piece is not stored but follows from the picked border, so it is null until the first
    // fixed segment is taken and again after Reset.
    return border ? border->GetPattern() : nullptr;
}

// Two references mean the same segment when they share the curve and the first and last control
// points, compared as pointers and in that direction. The polylines play no part. Returns the
// index in the list, or -1, also for a segment with fewer than two control points.
int CTCutApart_P::FindSegment(const CLineRef& segment, const std::vector<CLineRef>& list) {
    if (list.empty() || !segment.m_pCurve || segment.m_CtrlPoints.size() < 2) return -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CLineRef& s = list[i];
        if (s.m_pCurve == segment.m_pCurve && !s.m_CtrlPoints.empty() &&
            s.m_CtrlPoints.front() == segment.m_CtrlPoints.front() &&
            s.m_CtrlPoints.back() == segment.m_CtrlPoints.back())
            return static_cast<int>(i);
    }
    return -1;
}

// Puts segments picked in any order into border order by growing a chain from the first pick at
// both ends. With picks B, A, C, where A ends on B's first control point and C starts on B's last,
// A goes in front, then C at the back, giving A, B, C. Only segments connected to the first pick
// this way remain in the list.
void CTCutApart_P::ChainSegments(std::vector<CLineRef>& list) {
    if (list.size() < 2) return;
    std::vector<CLineRef> chain{list.front()};
    std::vector<CLineRef> rest(list.begin() + 1, list.end());
    for (bool joined = true; joined && !rest.empty();) {
        joined = false;
        // The joined flag ends both searches right after an erase, so i is not used again on the
        // shifted vector. The outer loop then starts over, because the new end may fit a segment
        // passed over before.
        for (std::size_t i = 0; i < rest.size() && !joined; ++i)
            if (rest[i].m_CtrlPoints.back() == chain.front().m_CtrlPoints.front()) {
                chain.insert(chain.begin(), rest[i]);
                rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
            }
        for (std::size_t i = 0; i < rest.size() && !joined; ++i)
            if (rest[i].m_CtrlPoints.front() == chain.back().m_CtrlPoints.back()) {
                chain.push_back(rest[i]);
                rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
            }
    }
    list = chain;
}

// Joins the segments in list order into one polyline for the given size. ChainSegments must have
// run first, or the polyline would jump between segments that do not touch.
void CTCutApart_P::ChainPolyline(const std::vector<CLineRef>& list, int size, bool reversed, CPointList* out) const {
    out->RemoveAll();
    for (const CLineRef& segment : list) {
        // The polylines stored with the picks are in the base size and are used as they are. The
        // other sizes are rebuilt from the control points, which needs the border.
        if (size == StyleBaseSize() || !border) {
            out->AddTail(segment.m_Polyline);
            continue;
        }
        CCtrlPointList points;
        for (CGPCtrlPoint* cp : segment.m_CtrlPoints) points.AddTail(cp);
        CPointList polyline;
        border->BuildSegmentPolyline(segment.m_nSegmentKind, size, points, &polyline);
        out->AddTail(polyline);
    }
    // Neighbouring segments share a control point, so each joint would otherwise be in the
    // polyline twice.
    RemoveDuplicatePointsOpen(*out);
    if (reversed) {
        CPointList back;
        ReversePointList(*out, back);
        *out = back;
    }
}

// Exactly one chain is turned. In border order, two facing edges run in opposite directions, so
// turning one makes them run side by side from the same end, as the section builders take them.
// Returns 1 only if both chains have at least two points.
int CTCutApart_P::Chains(int size, CPointList* fixedChain, CPointList* stretchChain) const {
    ChainPolyline(fixedSegments, size, fixedChainReversed == 1, fixedChain);
    ChainPolyline(stretchSegments, size, fixedChainReversed == 0, stretchChain);
    return fixedChain->GetCount() >= 2 && stretchChain->GetCount() >= 2 ? 1 : 0;
}

// ---------------------------------------------------------------- picking

int CTCutApart_P::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorCutApart);
    m_strTyped.clear();
    CPickState& state = m_PickState;
    // The filters are set on every move because the detail and the kinds to pick depend on the
    // step, and the piece on the border picked so far.
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nSizeFilter = StyleBaseSize();
    state.m_pPieceFilter = Piece();
    int found = 0;
    if (m_nStep <= 1) {
        state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
        state.m_nPieceKinds = PK_BORDER;
        found = CTKSTool::OnMouseMove(flags, pt);
        // Once a border is chosen, segments of other curves no longer count: a box loses just
        // those, while a single pick is cleared as a whole and reported as nothing found.
        if (border) {
            if (m_bBoxPick) {
                std::erase_if(m_BoxSegments, [&](const CLineRef& s) { return s.m_pCurve != border; });
            } else if (state.m_Pick.m_Line1.m_pCurve != border) {
                state.m_Pick.Clear();
                found = 0;
            }
        }
        SetPrompt(m_nStep == 0 ? kPromptCutApartFixed : kPromptCutApartStretch);
    } else if (m_nStep == 2) {
        state.m_nDetailMask = PD_PIECE_ELEMENT;
        state.m_nPieceKinds = PK_ASSISTANT_CURVE;
        found = CTKSTool::OnMouseMove(flags, pt);
        SetPrompt(kPromptCutApartCuts);
    }
    RedrawToolGraphics();
    return found;
}

// Adds a segment to the list of the current step, or takes it out if it is already there. Returns
// 0 only after a Reset, which tells OnLButtonDown that the whole selection is gone.
int CTCutApart_P::PickSegment(const CLineRef& segment, UINT flags) {
    std::vector<CLineRef>& list = m_nStep == 0 ? fixedSegments : stretchSegments;
    const int at = FindSegment(segment, list);
    if (at >= 0) {
        list.erase(list.begin() + at);
        // The fixed segments decide the border, so when the last one goes the border must go too,
        // or picks would stay tied to it.
        if (m_nStep == 0 && list.empty()) {
            // Reset unlinks this variant from its owner, which resets too.
            Reset();
            return 0;
        }
        return 1;
    }
    if (segment.m_CtrlPoints.size() < 2) return 1;
    // The first fixed segment decides the border. The next test turns away segments of another
    // curve, and also a first pick whose curve is not a CGPCurve, since border is then still null.
    if (m_nStep == 0 && !border) border = dynamic_cast<CGPCurve*>(segment.m_pCurve);
    if (segment.m_pCurve != border || !border) return 1;
    // A segment cannot be fixed and stretching at once.
    if (m_nStep == 1 && FindSegment(segment, fixedSegments) >= 0) return 1;
    list.push_back(segment);
    // With Shift held the step stays, so more segments can be added; without it one click
    // completes the step.
    if (!(flags & MK_SHIFT)) ++m_nStep;
    return 1;
}

int CTCutApart_P::OnLButtonDown(UINT flags, CPoint pt) {
    // While a box is open, a second press closes it just as releasing the button does.
    if (m_bBoxPick) return OnLButtonUp(flags, pt);
    if (m_nStep > 2) return 0;
    // Refreshes the pick for this very position before it is read below.
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    const bool onPiece = pick.m_nKind == PICK_PIECE_ELEMENT;
    if (onPiece && m_nStep <= 1 && pick.m_Line1.m_CtrlPoints.size() >= 2) {
        if (!PickSegment(pick.m_Line1, flags)) {
            // Reset: the picks drawn so far go with it.
            Redraw();
            return 1;
        }
    } else if (onPiece && m_nStep == 2 && dynamic_cast<CGAssistantCurve*>(pick.m_pHost)) {
        auto* curve = static_cast<CGAssistantCurve*>(pick.m_pHost);
        // A click on a cut line already chosen takes it out again.
        auto it = std::find(cutLines.begin(), cutLines.end(), curve);
        if (it != cutLines.end()) cutLines.erase(it);
        else cutLines.push_back(curve);
    } else {
        // A click that picks nothing usable for the step starts a selection box at that point.
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
    }
    RedrawToolGraphics();
    return 1;
}

int CTCutApart_P::OnLButtonUp(UINT flags, CPoint pt) {
    if (!m_bBoxPick) return 0;
    // Brings the box contents up to the release point before they are read.
    OnMouseMove(flags, pt);
    const int step = m_nStep;
    if (step == 0) {
        // Unlike a click, a box only adds: segments already chosen stay, and the step does not
        // advance. The first usable curve becomes the border, so of a box over curves X and Y with
        // X first, only X's segments are taken.
        for (const CLineRef& s : m_BoxSegments) {
            if (FindSegment(s, fixedSegments) >= 0 || s.m_CtrlPoints.size() < 2) continue;
            if (!border) border = dynamic_cast<CGPCurve*>(s.m_pCurve);
            if (s.m_pCurve == border && border) fixedSegments.push_back(s);
        }
    } else if (step == 1) {
        for (const CLineRef& s : m_BoxSegments)
            if (s.m_pCurve == border && border && s.m_CtrlPoints.size() >= 2 && FindSegment(s, fixedSegments) < 0 &&
                FindSegment(s, stretchSegments) < 0)
                stretchSegments.push_back(s);
    } else if (step == 2) {
        for (CGPPrimitive* p : m_BoxPrimitives)
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(p))
                if (std::find(cutLines.begin(), cutLines.end(), curve) == cutLines.end()) cutLines.push_back(curve);
    }
    // Comes after the loops, which still read the box lists.
    ClearBoxPick();
    if (step == 0 && fixedSegments.empty()) {
        Reset();
        Redraw();
        return 1;
    }
    RedrawToolGraphics();
    return step <= 2 ? 1 : 0;
}

// The right button ends a step: from fixed to stretching segments, then to cut lines, then to the
// run. The first two steps need at least one segment to move on, while cut lines may be left out.
// In the last step the click position also tells which end of the chains to start from.
int CTCutApart_P::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0) {
        if (fixedSegments.empty()) return CTKSTool::OnRButtonDown(flags, pt);
        m_nStep = 1;
    } else if (m_nStep == 1) {
        if (!stretchSegments.empty()) m_nStep = 2;
    } else if (m_nStep == 2) {
        ClearBoxPick();
        const CGPattern* piece = Piece();
        // The click is in screen coordinates, but StartSpread compares it with chain points, so it
        // is converted through the piece.
        StartSpread(piece ? piece->ScreenToPattern(pt.x, pt.y) : pt);
        return 1;
    }
    ClearBoxPick();
    RedrawToolGraphics();
    return 1;
}

void CTCutApart_P::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

int CTCutApart_P::UndoStep() {
    return 1;
}

int CTCutApart_P::CanUndoStep() {
    return m_nStep != 0 || !fixedSegments.empty() ? 1 : 0;
}

void CTCutApart_P::Draw(CDC* dc) {
    CGPattern* piece = Piece();
    // From step 4 on the sections take the place of the picks.
    if (m_nStep >= 4) {
        DrawSections(dc, piece, static_cast<int>(cutLines.size()));
        return;
    }
    const float width = ToolLineWidth();
    for (const CLineRef& s : fixedSegments) DrawPointList(piece, dc, s.m_Polyline, 0, width, g_MarkColor2);
    for (const CLineRef& s : stretchSegments) DrawPointList(piece, dc, s.m_Polyline, 0, width, g_MarkColor3);
    for (CGAssistantCurve* c : cutLines) HighlightPrimitive(dc, c, StyleBaseSize(), true, g_MarkColor4);
    const COLORREF colours[] = {g_MarkColor2, g_MarkColor3, g_MarkColor4};
    // The clamp keeps the index within the three colours whatever the step.
    const COLORREF step = colours[std::clamp(m_nStep, 0, 2)];
    if (m_bBoxPick) {
        CPointList box;
        MakeBoxOutline(m_ptBoxStart.x, m_ptBoxStart.y, m_ptBoxEnd.x, m_ptBoxEnd.y, box);
        DrawPointList(nullptr, dc, box, 0, width, step);
        for (const CLineRef& s : m_BoxSegments)
            DrawPointList(s.m_pCurve ? s.m_pCurve->GetPattern() : nullptr, dc, s.m_Polyline, 0, width, step);
        // Without segments in the box, the elements it caught.
        if (m_BoxSegments.empty())
            for (std::size_t i = 0; i < m_BoxPrimitives.size(); ++i)
                HighlightPrimitive(dc, m_BoxPrimitives[i], m_BoxPrimitiveSizes[i], false, step);
    } else if (m_PickState.m_Pick.m_nKind == PICK_PIECE_ELEMENT && m_PickState.m_Pick.m_pPiece) {
        const CPickInfo& pick = m_PickState.m_Pick;
        if (pick.m_Line1.m_CtrlPoints.size() >= 2)
            DrawPointList(pick.m_pPiece, dc, pick.m_Line1.m_Polyline, 0, width, step);
        else if (pick.m_pHost)
            HighlightPrimitive(dc, pick.m_pHost, StyleBaseSize(), true, step);
    }
}

// ---------------------------------------------------------------- the run

void CTCutApart_P::StartSpread(CPoint fixedSide) {
    // Step 4 makes Draw show the sections and OnLButtonDown ignore clicks.
    m_nStep = 4;
    // The state is saved before the fitting below changes the cut lines, and the flag keeps a
    // second call from saving it again.
    if (!undoPushed) {
        SaveUndo();
        undoPushed = 1;
    }
    // Both lists must be in border order before any polyline is made from them.
    ChainSegments(fixedSegments);
    ChainSegments(stretchSegments);
    const int base = StyleBaseSize();
    CPointList ef, es;
    fixedChainReversed = 0;
    int ok = !fixedSegments.empty() && !stretchSegments.empty();
    if (ok) {
        // Both chains in border order first; the fixed side picks which turns.
        ChainPolyline(fixedSegments, base, false, &ef);
        ChainPolyline(stretchSegments, base, false, &es);
        ok = ef.GetCount() >= 2 && es.GetCount() >= 2;
    }
    if (ok && !cutLines.empty()) {
        // Fitted in the base size against both chains; a cut line that does
        // not reach both ends the run. Every other size keeps its grading and
        // is fitted against its own chains (where it does not reach them,
        // the sections of that size start at the chain points nearest its ends).
        for (CGAssistantCurve* curve : cutLines) {
            CGDPLine* line = curve->GetLine();
            const POSITION head = line ? line->GetFirstNodePosition() : nullptr;
            // The first node is remembered because FitCutLine may turn the line round; a different
            // first node afterwards shows that it did.
            const CGDCtrlPoint* first = line ? line->GetNodeAt(head) : nullptr;
            if (!line || !FitCutLine(line, ef, es, base)) {
                ok = 0;
                break;
            }
            if (line->GetNodeAt(line->GetFirstNodePosition()) != first) {
                // Turned round: its end notches change ends with it.
                CAssistantNotchParams notches = curve->GetNotchParams();
                std::swap(notches.atStart, notches.atEnd);
                curve->SetNotchParams(notches);
                curve->SetModified(-1);
            }
        }
        CGStyle* style = GetStyle();
        for (int s = 0; ok && style && s < style->GetSizeCount(); ++s) {
            if (s == base) continue;
            CPointList sf, ss;
            ChainPolyline(fixedSegments, s, false, &sf);
            ChainPolyline(stretchSegments, s, false, &ss);
            // A size in which either chain has fewer than two points is passed over, so its cut
            // lines stay unfitted there.
            if (sf.GetCount() < 2 || ss.GetCount() < 2) continue;
            for (CGAssistantCurve* curve : cutLines) FitCutLine(curve->GetLine(), sf, ss, s);
        }
    }
    if (ok) {
        // With both chains in border order, the head of one faces the tail of the other, so m1 and
        // m2 are the middles of the two ends. For a fixed edge from (0,0) to (100,0) and a
        // stretching edge from (100,60) to (0,60) they are (0,30) and (100,30). A click at (90,30)
        // is nearer m2, so the fixed chain is turned and both then run from x = 100 to 0.
        const CPoint m1((ef.GetHead().x + es.GetTail().x) / 2, (ef.GetHead().y + es.GetTail().y) / 2);
        const CPoint m2((ef.GetTail().x + es.GetHead().x) / 2, (ef.GetTail().y + es.GetHead().y) / 2);
        fixedChainReversed = PointDistance(fixedSide, m1) < PointDistance(fixedSide, m2) ? 0 : 1;
        // Builds both chains again, now in their final directions; until here they were in border
        // order.
        ok = Chains(base, &ef, &es);
    }
    if (ok && cutLines.empty()) {
        // Without picked cut lines the chains are divided evenly by the default number of cuts.
        BuildEvenSectionsOn(Units(), ef, es, kCutApartEvenCuts, sections, EShortSections::Piece);
        ok = sections.size() >= 2;
    } else if (ok) {
        std::vector<CLineRef> cuts;
        for (CGAssistantCurve* curve : cutLines) {
            CLineRef ref;
            ref.m_pLine = curve->GetLine();
            ref.m_pCurve = curve;
            ref.m_pLine->BuildSizePolyline(base, &ref.m_Polyline);
            cuts.push_back(ref);
        }
        // In their order along the fixed chain.
        std::stable_sort(cuts.begin(), cuts.end(), [&](const CLineRef& a, const CLineRef& b) {
            // Each cut line is placed by its first point, the end that belongs to the fixed chain.
            // The stable sort keeps the pick order for equal lengths.
            return LengthTo(Units(), ef, a.m_Polyline.GetHead()) < LengthTo(Units(), ef, b.m_Polyline.GetHead());
        });
        ok = BuildCutSectionsOn(Units(), ef, es, cuts, sections, EShortSections::Piece) && sections.size() >= 2;
    }
    if (ok) {
        AssignInnerParts(sections);
        AddSideParts(sections);
        RunSpreadDialog(static_cast<int>(cutLines.size()), 1);
    } else {
        EndRun();
    }
}

void CTCutApart_P::SetCutLineCount(int count) {
    // Only the size of the number counts, so -3 gives the same sections as 3.
    count = std::abs(count);
    if (count == 0) {
        sections.clear();
        spreadSections.clear();
        return;
    }
    // A number of cuts makes one section more, so 4 cuts with 5 sections present need no rebuild
    // and the current spread is kept.
    if (count + 1 == static_cast<int>(sections.size())) return;
    sections.clear();
    spreadSections.clear();
    CPointList ef, es;
    // If the chains cannot be built, both lists stay empty, and Finish then ends the run at its
    // size test.
    if (!Chains(StyleBaseSize(), &ef, &es)) return;
    BuildEvenSectionsOn(Units(), ef, es, count, sections, EShortSections::Piece);
    AssignInnerParts(sections);
    AddSideParts(sections);
    // The spread starts as a copy of the unspread sections, so both lists have equal length, as
    // Finish requires.
    spreadSections = sections;
}

// Repeats the sections and their spread in every size, so that built[s][k] and spread[s][k] are
// section k in size s. The base size takes the sections of the preview. Returns 0 as soon as one
// size cannot be divided into the same number of sections.
int CTCutApart_P::BuildSizeSections(std::vector<CCutApartSectionList>& built,
                                    std::vector<CCutApartSectionList>& spread) {
    CGStyle* style = GetStyle();
    const int sizes = style ? style->GetSizeCount() : 0;
    const int base = StyleBaseSize();
    built.assign(static_cast<std::size_t>(std::max(sizes, 0)), {});
    spread.assign(built.size(), {});
    if (base < 0 || base >= sizes) return 0;
    // The base lengths of the fixed and the stretching chain, summed over their sections, are what
    // the shares of the even cuts refer to.
    double baseLengths[2] = {0.0, 0.0};
    for (const CCutApartSection& section : sections) {
        double f = 0.0, t = 0.0;
        PolylineLengthEx(section.fixedPart.m_Polyline, f);
        PolylineLengthEx(section.stretchPart.m_Polyline, t);
        baseLengths[0] += f;
        baseLengths[1] += t;
    }
    for (int s = 0; s < sizes; ++s) {
        if (s == base) continue;
        CPointList ef, es;
        if (!Chains(s, &ef, &es)) return 0;
        // A picked cut line meets the size's chains where it ends in that
        // size; an even cut at the share of their lengths at which it meets
        // the base size's (so both sizes are divided evenly).
        double lf = 0.0, ls = 0.0, af = 0.0, as = 0.0;
        PolylineLengthEx(ef, lf);
        PolylineLengthEx(es, ls);
        std::vector<CLineRef> cuts;
        // There is one cut fewer than sections, since the last section ends at the chain's end.
        // The sums af and as hold the base lengths from the start up to cut k.
        for (std::size_t k = 0; k + 1 < sections.size(); ++k) {
            double f = 0.0, t = 0.0;
            PolylineLengthEx(sections[k].fixedPart.m_Polyline, f);
            PolylineLengthEx(sections[k].stretchPart.m_Polyline, t);
            af += f;
            as += t;
            CLineRef cut;
            CPoint p = ef.GetTail(), q = es.GetTail();
            CPointList own;
            // A section from even cuts has no line here, so own stays empty and the branch for
            // shares of the length applies.
            if (CGDPLine* line = sections[k].endCut.m_pLine) line->BuildSizePolyline(s, &own);
            if (own.GetCount() >= 2) {
                p = NearestOnChain(ef, own.GetHead());
                q = NearestOnChain(es, own.GetTail());
            } else {
                // With a base length of 400 and a first section of 100, a size whose chain is 480
                // long gets its first cut at 480 * 100 / 400 = 120. The lower bound of 1.0 avoids
                // dividing by zero.
                PointAtDistanceFromPos(ef, ef.GetHeadPosition(), lf * af / std::max(baseLengths[0], 1.0), p);
                PointAtDistanceFromPos(es, es.GetHeadPosition(), ls * as / std::max(baseLengths[1], 1.0), q);
            }
            cut.m_Polyline.AddTail(p);
            cut.m_Polyline.AddTail(q);
            cuts.push_back(cut);
        }
        // The counts must agree because the border and the inner parts are later rebuilt with one
        // index k for all sizes.
        if (!BuildCutSectionsOn(Units(), ef, es, cuts, built[s], EShortSections::Piece) ||
            built[s].size() != sections.size())
            return 0;
        // The guide lists of the base size's preview are the ones kept.
        const CPointList guides[] = {fixedGuidePoints, fixedSmoothLine, stretchGuidePoints, stretchSmoothLine};
        SpreadSections(spreadAmount, connectMode, built[s], spread[s]);
        fixedGuidePoints = guides[0];
        fixedSmoothLine = guides[1];
        stretchGuidePoints = guides[2];
        stretchSmoothLine = guides[3];
    }
    built[base] = sections;
    spread[base] = spreadSections;
    return 1;
}

void CTCutApart_P::Finish() {
    std::vector<CCutApartSectionList> built, spread;
    CGPattern* piece = Piece();
    // Ends the run before the piece is touched when there is nothing to spread: no piece, too few
    // or unequal sections, a zero amount, or a size that cannot be divided.
    if (!piece || spreadSections.size() < 2 || spreadSections.size() != sections.size() || spreadAmount == 0 ||
        !BuildSizeSections(built, spread)) {
        EndRun();
        return;
    }
    // Every assistant curve there is before anything is made: the cut lines
    // and the curves cut apart are replaced by their spread copies.
    std::vector<CGAssistantCurve*> old;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetNextPrimitive(pos))) old.push_back(curve);
    CSpreadBuilder builder(piece, Units());
    // Collects everything made for the sections, for the clean-up of points and the sharing of
    // points further down.
    std::vector<CGPPrimitive*> kept;
    for (std::size_t k = 0; k < sections.size(); ++k) {
        SpreadInnerParts(k, built, spread, builder, kept);
        if (!cutLines.empty()) CopyCutLines(k, built, spread, builder, kept);
    }
    // The new points no new line stands on go before the border is rebuilt:
    // that may delete notches, which cleans up every unused element.
    std::vector<CGDPPrimitive*> lines;
    for (CGPPrimitive* primitive : kept)
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive))
            if (curve->GetLine()) lines.push_back(curve->GetLine());
    builder.DropUnusedPoints(lines, {});
    // Mode 1 draws new smooth edges through guide points; any other mode keeps the shape of the
    // border segments.
    if (connectMode == 1) RebuildBorderSmooth(built, spread);
    else RebuildBorder(built, spread);
    // The border joins the list only after its rebuild, so that the sharing works on its new
    // control points.
    kept.push_back(border);
    CGDPPrimitiveList givenUp;
    // Points within a tenth of a millimetre are shared. Of those given up, only the ones nothing
    // uses any more are deleted, and the Find keeps each from being listed twice.
    for (CGDPPoint* p : SharePoints(kept, 0.1 * Units()))
        if (!piece->IsCtrlPointUsed(p) && !givenUp.Find(p)) {
            p->SetVisible(0);
            givenUp.AddTail(p);
        }
    if (!givenUp.IsEmpty()) piece->DeleteUnusedCtrlPoints(&givenUp);
    for (CGAssistantCurve* curve : old)
        if (piece->FindPrimitive(curve)) piece->DeletePrimitive(-1, curve);
    piece->MarkChanged(-1);
    // Cleared so that the next run saves its own undo state.
    undoPushed = 0;
    CTKSTool::Finish();
    // Must come before Redraw, because cutLines still points to curves deleted above.
    Reset();
    Redraw();
}
