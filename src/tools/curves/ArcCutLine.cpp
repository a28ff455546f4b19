// Arc corner cut: picks and boxes of the three line kinds, the lines brought
// to their corner, the arc for a radius, and the result: trimmed lines joined
// by the arc, a rebuilt border corner, or the arc kept as a line of its own.
#include "tools/curves/ArcCutLine.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/LineFromPolyline.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/Rounding.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {
constexpr int kCursorArcCut = 955;
constexpr UINT kPromptArcCut = 40119;

// A null line gives an empty list, so callers can pass the result of a failed cast straight in.
// The lines inside assistant curves go through here too.
CPointList DraftPolyline(CGDPLine* line, int size) {
    CPointList out;
    if (line) line->BuildSizePolyline(size, &out);
    return out;
}

// Null counts as closed, so one test turns away both a failed cast and a line without two free
// ends.
bool IsClosedLine(const CGDPLine* line) {
    return !line || line->IsClosed();
}

// A polyline cut at every crossing whose both parts keep two points.
std::vector<CPointList> CutAtCrossings(int u, const CPointList& line, const CPointList& crossings) {
    // The list starts with the whole line and each crossing is tried on every piece so far, so two
    // crossings well inside a line can give three pieces. A piece that a crossing cannot split
    // passes on unchanged, which means the result holds at least one piece.
    std::vector<CPointList> pieces{line};
    for (const CPoint& c : crossings) {
        std::vector<CPointList> next;
        for (const CPointList& piece : pieces) {
            CPointList a, b;
            if (PolylineStartToPoint(u, piece, c.x, c.y, a) && PolylinePointToEnd(u, piece, c.x, c.y, b) &&
                a.GetCount() >= 2 && b.GetCount() >= 2) {
                next.push_back(a);
                next.push_back(b);
            } else {
                next.push_back(piece);
            }
        }
        pieces.swap(next);
    }
    return pieces;
}

// The piece nearest the point; the earlier one on a tie.
CPointList NearestPiece(const std::vector<CPointList>& pieces, CPoint point) {
    // The list must not be empty, because an entry is read whatever the loop found; CutAtCrossings
    // meets this. A best distance of -1 means nothing has been measured yet, and the strict
    // comparison keeps the earlier piece on a tie.
    std::size_t best = 0;
    double bestDistance = -1.0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const double d = PointToPolylineDistance(point, pieces[i]);
        if (bestDistance < 0.0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return pieces[best];
}

// The ray out of one end of a line (through the point 1 mm beyond it) cuts
// the other line at its nearest hit; the other keeps its part nearer its
// click (the part after the hit on a tie).
void CutByEndRay(int u, const CPointList& line, bool fromLast, CPointList& other, CPoint click) {
    // Only the other line is changed, and it stays whole on every early return: too few points, no
    // direction for the ray, no hit, or a hit that leaves one side with fewer than two points.
    if (line.GetCount() < 2 || other.GetCount() < 2) return;
    const CPoint origin = fromLast ? line.GetTail() : line.GetHead();
    CPoint beyond;
    // The sign makes the step leave the line: forwards from the tail, backwards from the head. If
    // the result falls on the end itself there is no direction to shoot in.
    if (!PointAtDistanceFromPosExtend(u, line, fromLast ? line.GetTailPosition() : line.GetHeadPosition(),
                                      fromLast ? u : -u, beyond) ||
        beyond == origin)
        return;
    CPointList hits;
    if (IntersectRayPolyline(origin.x, origin.y, beyond.x, beyond.y, other, hits) <= 0 || hits.IsEmpty()) return;
    // The ray may meet a bent line several times. The hit closest to the ray's origin is where the
    // prolonged line first arrives, so that one becomes the corner.
    CPoint hit = hits.GetHead();
    for (const CPoint& h : hits)
        if (PointDistance(h, origin) < PointDistance(hit, origin)) hit = h;
    CPointList before, after;
    if (!PolylineStartToPoint(u, other, hit.x, hit.y, before) || !PolylinePointToEnd(u, other, hit.x, hit.y, after) ||
        before.GetCount() < 2 || after.GetCount() < 2)
        return;
    other = PointToPolylineDistance(click, before) < PointToPolylineDistance(click, after) ? before : after;
}

}  // namespace

CTArcCutLine::CTArcCutLine() {
    // The qualified name fixes the call to this class's version; a virtual call made during
    // construction could not reach a further derived one anyway.
    CTArcCutLine::Reset();
}

// Drops everything about the current pair of lines, then lets the base class drop its own state. A
// size of -1 makes the next mouse move take the style's base size again. The dialog member is not
// touched, so its settings outlive one corner.
void CTArcCutLine::Reset() {
    m_pPiece = nullptr;
    m_nSize = -1;
    m_Lines.clear();
    m_ClickPoints.RemoveAll();
    m_Candidates.RemoveAll();
    m_ptsArc.RemoveAll();
    m_nLineKind = kDraftLines;
    m_ptArcCentre = CPoint(0, 0);
    CTKSTool::Reset();
}

// Lengths in this tool are written as multiples of this value, so 2.0 * u is 2 mm, or 200 units at
// the fallback of 100 used without a style.
int CTArcCutLine::UnitsPerMM() const {
    CGStyle* style = GetStyle();
    return style ? style->GetUnitsPerMM() : 100;
}

void CTArcCutLine::Cancel() {
    CTKSTool::Cancel();
    Reset();
    RedrawToolGraphics();
}

int CTArcCutLine::UndoStep() {
    // There is no way back from the second pick to the first: one undo step drops the whole
    // operation.
    Cancel();
    return 1;
}

int CTArcCutLine::OnRButtonDown(UINT flags, CPoint pt) {
    // The base class sees the right button only while nothing is picked and no box is open. Later
    // the click is swallowed, so it cannot disturb a half-made pick.
    if (m_nStep == 0 && m_Lines.empty() && !m_bBoxPick) CTKSTool::OnRButtonDown(flags, pt);
    RedrawToolGraphics();
    return 1;
}

CPoint CTArcCutLine::NearerEnd(const CPointList& polyline, CPoint point) {
    // The nearer end is judged along the line where the point splits it: 30 mm from the start of a
    // 100 mm line gives the head, even if the line bends back and brings its tail closer. If the
    // split fails, straight distance decides. A tie gives the head either way, and an empty line
    // gives (0, 0).
    if (polyline.IsEmpty()) return CPoint(0, 0);
    if (polyline.GetCount() == 1) return polyline.GetHead();
    CGStyle* style = GetStyle();
    const int u = style ? style->GetUnitsPerMM() : 100;
    CPointList a, b;
    if (PolylineStartToPoint(u, polyline, point.x, point.y, a) && PolylinePointToEnd(u, polyline, point.x, point.y, b))
        return PolylineLength(b) < PolylineLength(a) ? polyline.GetTail() : polyline.GetHead();
    return PointDistance(polyline.GetTail(), point) < PointDistance(polyline.GetHead(), point) ? polyline.GetTail()
                                                                                              : polyline.GetHead();
}

// ---- picks.

void CTArcCutLine::SetFilter(int kind) {
    // The pick state is reset first so that no mask of the kind tried before stays in force. The
    // piece filter applies once a first line has set m_pPiece, which holds the second pick to the
    // same piece; before that, lines of any piece can be found.
    CPickState& state = m_PickState;
    state.Reset();
    state.m_nSizeFilter = m_nSize;
    if (kind != kDraftLines && m_pPiece) state.m_pPieceFilter = m_pPiece;
    switch (kind) {
    case kDraftLines:
        state.m_nKindMask = PICK_AREA_DRAFTING;
        state.m_nDetailMask = PD_ELEMENT;
        state.m_nElementKinds = 2;
        break;
    case kBorderSegments:
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
        state.m_nPieceKinds = PK_MASK_BORDERS;
        break;
    default:
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nDetailMask = PD_PIECE_ELEMENT;
        state.m_nPieceKinds = PK_ASSISTANT_CURVE;
        break;
    }
}

bool CTArcCutLine::Refused(int kind, const CPickInfo& pick) const {
    // Drafting lines need an element pick and an open line. The cast result may be null here,
    // which IsClosedLine turns into a refusal.
    if (kind == kDraftLines) {
        auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement);
        return pick.m_nKind != PICK_ELEMENT || IsClosedLine(line);
    }
    if (pick.m_nKind != PICK_PIECE_ELEMENT || !pick.m_pHost) return true;
    // A border segment is known by its first and last control points, so one with fewer than two
    // is of no use. A border for which GetSingleSegmentType answers yes is turned away as well.
    if (kind == kBorderSegments) {
        auto* curve = dynamic_cast<CGPCurve*>(pick.m_pHost);
        int single = 0;
        return !curve || !(curve->GetKind() & PK_MASK_BORDERS) || curve->GetSingleSegmentType(&single) ||
               pick.m_Line1.m_CtrlPoints.size() < 2;
    }
    auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost);
    return !curve || IsClosedLine(curve->GetLine());
}

CLineRef CTArcCutLine::RefOfPick(int kind, const CPickInfo& pick) const {
    // Which members get filled depends on the kind: a drafting line has only m_pLine, a border
    // segment has its curve with control points and segment kind, and an assistant curve has both
    // the curve and its line. A host of another type leaves the reference empty, with an empty
    // polyline.
    CLineRef ref;
    if (kind == kDraftLines) {
        ref.m_pLine = dynamic_cast<CGDPLine*>(pick.m_pElement);
    } else if (kind == kBorderSegments) {
        ref = pick.m_Line1;
    } else if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost)) {
        ref.m_pCurve = curve;
        ref.m_pLine = curve->GetLine();
    }
    ref.m_Polyline = PolylineOf(kind, ref);
    return ref;
}

CPointList CTArcCutLine::PolylineOf(int kind, const CLineRef& ref) const {
    CPointList out;
    // The polyline is built afresh from the model in the working size, whatever cutting was done
    // to the reference's own m_Polyline. TrimmedAtArc relies on this to get the whole line back.
    if (kind == kBorderSegments) {
        auto* curve = dynamic_cast<CGPCurve*>(ref.m_pCurve);
        if (!curve) return out;
        CCtrlPointList segment;
        for (CGPCtrlPoint* cp : ref.m_CtrlPoints) segment.AddTail(cp);
        curve->BuildSegmentPolyline(ref.m_nSegmentKind, m_nSize, segment, &out);
        return out;
    }
    return DraftPolyline(ref.m_pLine, m_nSize);
}

int CTArcCutLine::FindLineRef(const CLineRef& ref) const {
    // Returns the index of the same line among those taken, or -1. Drafting lines compare by line
    // and assistant curves by curve, but segments of one border share their curve and need their
    // end points as well.
    for (std::size_t i = 0; i < m_Lines.size(); ++i) {
        const CLineRef& other = m_Lines[i];
        if (ref.m_pCurve) {
            if (!other.m_pCurve) continue;
            if (ref.m_pCurve->GetKind() & PK_MASK_BORDERS) {
                // The end points are compared in order. On a border with just two corners A and B,
                // the segments A to B and B to A have the same ends and must still count as
                // different lines.
                if (ref.m_pCurve == other.m_pCurve && ref.m_CtrlPoints.size() >= 2 && other.m_CtrlPoints.size() >= 2 &&
                    ref.m_CtrlPoints.front() == other.m_CtrlPoints.front() &&
                    ref.m_CtrlPoints.back() == other.m_CtrlPoints.back())
                    return static_cast<int>(i);
            } else if (ref.m_pCurve == other.m_pCurve) {
                return static_cast<int>(i);
            }
        } else if (ref.m_pLine && ref.m_pLine == other.m_pLine) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CTArcCutLine::AcceptsSecond(const CPickInfo& pick) const {
    // The second line must be of the first one's kind. Border segments must also lie on the same
    // border, assistant curves in the same piece, and the first line cannot be picked again.
    if (m_Lines.empty() || Refused(m_nLineKind, pick)) return false;
    const CLineRef ref = RefOfPick(m_nLineKind, pick);
    if (m_nLineKind == kBorderSegments && ref.m_pCurve != m_Lines[0].m_pCurve) return false;
    if (m_nLineKind == kAssistantCurves && ref.m_pCurve && ref.m_pCurve->GetPattern() != m_pPiece) return false;
    return FindLineRef(ref) < 0;
}

void CTArcCutLine::FilterBox(int kind, CPoint centrePx, int keep) {
    // Reduces what the box caught to at most "keep" usable lines, in the order found. Each kept
    // line adds one candidate, its end nearer the box centre, in the same order; OnLButtonUp pairs
    // the two lists by position and uses the candidates as click points.
    CGStyle* style = GetStyle();
    auto addCandidate = [&](const CPointList& polyline, CGPattern* piece) {
        // The centre arrives in screen pixels. A piece has its own coordinates, so the conversion
        // goes through the piece when there is one and through the style for drafting lines.
        const CPoint centre = piece ? piece->ScreenToPattern(centrePx.x, centrePx.y) : style->ScreenToModel(centrePx);
        m_Candidates.AddTail(NearerEnd(polyline, centre));
    };
    if (kind == kDraftLines) {
        std::vector<CGDPPrimitive*> kept;
        for (CGDPPrimitive* e : m_BoxElements) {
            auto* line = dynamic_cast<CGDPLine*>(e);
            if (IsClosedLine(line) || (m_nStep == 1 && line == m_Lines[0].m_pLine)) continue;
            kept.push_back(e);
            addCandidate(DraftPolyline(line, m_nSize), nullptr);
            if (static_cast<int>(kept.size()) == keep) break;
        }
        m_BoxElements = kept;
        return;
    }
    if (kind == kBorderSegments) {
        std::vector<CLineRef> kept;
        for (const CLineRef& segment : m_BoxSegments) {
            auto* curve = dynamic_cast<CGPCurve*>(segment.m_pCurve);
            int single = 0;
            if (!curve || curve->GetSingleSegmentType(&single) || segment.m_CtrlPoints.size() < 2) continue;
            // The first segment kept settles which border the box works on, unless the first pick
            // already did. Segments of other borders are passed over, since a corner needs both
            // lines on one border.
            const CGPPrimitive* first = m_nStep == 1 ? m_Lines[0].m_pCurve : (kept.empty() ? curve : kept[0].m_pCurve);
            if (curve != first || (m_nStep == 1 && FindLineRef(segment) >= 0)) continue;
            kept.push_back(segment);
            addCandidate(segment.m_Polyline, curve->GetPattern());
            if (static_cast<int>(kept.size()) == keep) break;
        }
        m_BoxSegments = kept;
        return;
    }
    std::vector<CGPPrimitive*> kept;
    for (CGPPrimitive* p : m_BoxPrimitives) {
        auto* curve = dynamic_cast<CGAssistantCurve*>(p);
        if (!curve || IsClosedLine(curve->GetLine())) continue;
        // The same rule by piece: the first kept curve, or the earlier pick, decides the piece,
        // and curves of other pieces are dropped.
        const CGPattern* piece = m_nStep == 1 ? m_pPiece : (kept.empty() ? curve->GetPattern() : kept[0]->GetPattern());
        if (curve->GetPattern() != piece || (m_nStep == 1 && curve == m_Lines[0].m_pCurve)) continue;
        kept.push_back(p);
        addCandidate(DraftPolyline(curve->GetLine(), m_nSize), curve->GetPattern());
        if (static_cast<int>(kept.size()) == keep) break;
    }
    m_BoxPrimitives = kept;
}

int CTArcCutLine::OnMouseMove(UINT flags, CPoint pt) {
    // Both button handlers call this first, so it is the one place where picks are found and
    // checked. It leaves the accepted pick in the pick state, or the kept lines in the box lists,
    // with the matching ends in m_Candidates.
    SetCursorId(kCursorArcCut);
    CGStyle* style = GetStyle();
    if (!style) return 0;
    // The working size is settled once and then stays until Reset, so both lines and the arc are
    // measured in the same size.
    if (m_nSize < 0) m_nSize = style->GetBaseSizeIndex();
    m_Candidates.RemoveAll();
    CPickInfo& pick = m_PickState.m_Pick;
    // This point matters only while a box is open: corners at (100, 40) and (300, 80) give the
    // centre (200, 60).
    const CPoint centre((m_ptBoxStart.x + pt.x) / 2, (m_ptBoxStart.y + pt.y) / 2);
    auto boxList = [&](int kind) {
        return kind == kDraftLines ? !m_BoxElements.empty()
               : kind == kBorderSegments ? !m_BoxSegments.empty()
                                         : !m_BoxPrimitives.empty();
    };
    int result = 0;
    if (m_nStep == 0) {
        // The order is a priority: a drafting line wins over a border segment, and that over an
        // assistant curve. The loop stops at the first kind that yields something, because both
        // lines have to be of one kind.
        for (int kind : {kDraftLines, kBorderSegments, kAssistantCurves}) {
            SetFilter(kind);
            CTKSTool::OnMouseMove(flags, pt);
            if (m_bBoxPick) {
                FilterBox(kind, centre, 2);
                if (boxList(kind)) {
                    result = 1;
                    break;
                }
                m_Candidates.RemoveAll();
                pick.Clear();
            } else if (!Refused(kind, pick)) {
                m_Candidates.AddTail(NearerEnd(RefOfPick(kind, pick).m_Polyline, pick.m_pt));
                result = 1;
                break;
            } else {
                // A refused pick has to be wiped, because OnLButtonDown takes the first line on
                // the strength of the pick's kind alone, without asking Refused again.
                pick.Clear();
            }
        }
    } else if (m_nStep == 1) {
        SetFilter(m_nLineKind);
        CTKSTool::OnMouseMove(flags, pt);
        if (m_bBoxPick) {
            FilterBox(m_nLineKind, centre, 1);
            result = boxList(m_nLineKind) ? 1 : 0;
            if (!result) pick.Clear();
        } else if (AcceptsSecond(pick)) {
            // At this step the candidate also acts as the sign of acceptance: OnLButtonDown takes
            // the second line only if m_Candidates is not empty.
            m_Candidates.AddTail(NearerEnd(RefOfPick(m_nLineKind, pick).m_Polyline, pick.m_pt));
            result = 1;
        } else {
            pick.Clear();
        }
    }
    SetPrompt(kPromptArcCut);
    RedrawToolGraphics();
    return result;
}

int CTArcCutLine::OnLButtonDown(UINT flags, CPoint pt) {
    // The pick is refreshed at the exact click position, so the click does not depend on an
    // earlier mouse move.
    OnMouseMove(flags, pt);
    // A copy is kept because the pick state is cleared below while the picked objects are still
    // needed.
    const CPickInfo pick = m_PickState.m_Pick;
    int taken = 0;
    if (m_nStep == 0 && !m_bBoxPick && (pick.m_nKind == PICK_ELEMENT || pick.m_nKind == PICK_PIECE_ELEMENT)) {
        int kind = kDraftLines;
        if (pick.m_nKind == PICK_PIECE_ELEMENT) {
            // The kind is worked out again from the picked host, since OnMouseMove does not hand
            // it back. A host that is neither border nor assistant curve gives -1, and the click
            // then opens a box instead.
            const int primitiveKind = pick.m_pHost ? pick.m_pHost->GetKind() : 0;
            kind = (primitiveKind & PK_MASK_BORDERS) ? kBorderSegments
                   : primitiveKind == PK_ASSISTANT_CURVE ? kAssistantCurves
                                                         : -1;
        }
        if (kind >= 0) {
            m_Lines.push_back(RefOfPick(kind, pick));
            m_ClickPoints.AddTail(pick.m_pt);
            m_nLineKind = kind;
            // A null piece stands for drafting lines from here on; NewPiecePoint and MakeArcLine
            // choose the owner of new elements by it.
            m_pPiece = kind == kDraftLines ? nullptr : pick.m_pHost->GetPattern();
            m_nStep = 1;
            taken = 1;
        }
        m_PickState.m_Pick.Clear();
        m_Candidates.RemoveAll();
    } else if (m_nStep == 1 && !m_bBoxPick && !m_Candidates.IsEmpty()) {
        m_Lines.push_back(RefOfPick(m_nLineKind, pick));
        m_ClickPoints.AddTail(pick.m_pt);
        // The step changes before PrepareCorner opens the dialog, because Draw shows the arc only
        // in step 2.
        m_nStep = 2;
        PrepareCorner();
        return 1;
    }
    // A click that took no line starts a box with both corners at the click. Step 2 is left out,
    // as both lines are then known.
    if (!taken && !m_bBoxPick && m_nStep < 2) {
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
        taken = 1;
    }
    RedrawToolGraphics();
    return taken;
}

int CTArcCutLine::OnLButtonUp(UINT flags, CPoint pt) {
    // This last move filters the box lists while the box still counts as open. Without an open box
    // the release does nothing more, the click having been handled on the way down.
    OnMouseMove(flags, pt);
    if (!m_bBoxPick) return 0;
    // The lines the box kept, of the first kind that has any.
    std::vector<CLineRef> refs;
    int kind = m_nStep == 1 ? m_nLineKind : kDraftLines;
    auto collect = [&](int k) {
        refs.clear();
        if (k == kDraftLines) {
            for (CGDPPrimitive* e : m_BoxElements) {
                CLineRef ref;
                ref.m_pLine = dynamic_cast<CGDPLine*>(e);
                ref.m_Polyline = PolylineOf(k, ref);
                refs.push_back(ref);
            }
        } else if (k == kBorderSegments) {
            for (const CLineRef& s : m_BoxSegments) refs.push_back(s);
        } else {
            for (CGPPrimitive* p : m_BoxPrimitives) {
                CLineRef ref;
                ref.m_pCurve = p;
                // The cast needs no check, because FilterBox kept nothing but assistant curves in
                // this list.
                ref.m_pLine = static_cast<CGAssistantCurve*>(p)->GetLine();
                ref.m_Polyline = PolylineOf(k, ref);
                refs.push_back(ref);
            }
        }
    };
    if (m_nStep == 0) {
        for (int k : {kDraftLines, kBorderSegments, kAssistantCurves}) {
            collect(k);
            if (!refs.empty()) {
                kind = k;
                break;
            }
        }
    } else {
        collect(kind);
    }
    // The candidates are copied, and the references collected, before the shared lists are emptied
    // below; the copies are what the tool works with.
    const CPointList candidates = m_Candidates;
    m_bBoxPick = 0;
    m_PickState.m_Pick.Clear();
    m_Candidates.RemoveAll();
    m_BoxElements.clear();
    m_BoxPrimitives.clear();
    m_BoxPrimitiveSizes.clear();
    m_BoxSegments.clear();
    m_BoxSegmentSizes.clear();
    int taken = 0;
    // Every line needs its click point, so fewer candidates than lines means nothing is taken. The
    // second step also accepts exactly one line.
    const bool enough = static_cast<int>(candidates.GetCount()) >= static_cast<int>(refs.size());
    if (!refs.empty() && enough && (m_nStep == 0 || refs.size() == 1)) {
        if (m_nStep == 0) {
            m_nLineKind = kind;
            m_pPiece = kind == kDraftLines ? nullptr : refs[0].m_pCurve->GetPattern();
        }
        POSITION c = candidates.GetHeadPosition();
        for (const CLineRef& ref : refs) {
            m_Lines.push_back(ref);
            m_ClickPoints.AddTail(candidates.GetNext(c));
        }
        // The step follows the number of lines held: a box that caught two goes straight on to the
        // corner, while one line leaves the tool waiting for the second.
        m_nStep = static_cast<int>(m_Lines.size());
        taken = 1;
        if (m_nStep == 2) {
            PrepareCorner();
            return 1;
        }
    }
    RedrawToolGraphics();
    return taken;
}

// ---- the corner.

bool CTArcCutLine::ValidateLines() {
    // Confirms two different lines of one kind, then reads both polylines again from the model, so
    // BringToCorner starts from whole lines. It expects exactly two entries in m_Lines, which
    // PrepareCorner checks beforehand.
    CLineRef& a = m_Lines[0];
    CLineRef& b = m_Lines[1];
    if (m_nLineKind == kDraftLines) {
        if (!a.m_pLine || !b.m_pLine || a.m_pLine == b.m_pLine) return false;
    } else if (m_nLineKind == kBorderSegments) {
        if (!a.m_pCurve || a.m_pCurve != b.m_pCurve || a.m_CtrlPoints.size() < 2 || b.m_CtrlPoints.size() < 2)
            return false;
        if (a.m_CtrlPoints.front() == b.m_CtrlPoints.front() && a.m_CtrlPoints.back() == b.m_CtrlPoints.back())
            return false;
    } else {
        if (!a.m_pCurve || !b.m_pCurve || a.m_pCurve == b.m_pCurve ||
            a.m_pCurve->GetPattern() != b.m_pCurve->GetPattern() || a.m_pLine == b.m_pLine)
            return false;
    }
    for (CLineRef& ref : m_Lines) ref.m_Polyline = PolylineOf(m_nLineKind, ref);
    return a.m_Polyline.GetCount() >= 2 && b.m_Polyline.GetCount() >= 2;
}

void CTArcCutLine::BringToCorner() {
    // Works on the polylines held in the references; the model is not changed here. Lines that
    // cross like an X each lose the arm that was not clicked. Lines that do not cross go through
    // the end rays, which shorten a line where the other one, prolonged, would meet it.
    const int u = UnitsPerMM();
    CPointList& a = m_Lines[0].m_Polyline;
    CPointList& b = m_Lines[1].m_Polyline;
    const CPoint clickA = m_ClickPoints.GetHead(), clickB = m_ClickPoints.GetTail();
    CPointList crossings;
    IntersectPolylines(a, b, crossings);
    if (!crossings.IsEmpty()) {
        const CPointList cutA = NearestPiece(CutAtCrossings(u, a, crossings), clickA);
        const CPointList cutB = NearestPiece(CutAtCrossings(u, b, crossings), clickB);
        a = cutA;
        b = cutB;
        return;
    }
    // The extended line itself is never lengthened: only the line met is cut.
    CutByEndRay(u, a, false, b, clickB);
    CutByEndRay(u, a, true, b, clickB);
    // The order counts: b may already have been cut by the rays from a, so its own rays start from
    // the ends it has now.
    CutByEndRay(u, b, false, a, clickA);
    CutByEndRay(u, b, true, a, clickA);
}

void CTArcCutLine::PrepareCorner() {
    // Anything short of two valid lines with two click points abandons the operation and returns
    // the tool to its start.
    if (m_Lines.size() != 2 || m_ClickPoints.GetCount() != 2 || !ValidateLines()) {
        Reset();
        Redraw();
        return;
    }
    BringToCorner();
    m_dlg.m_pOwner = this;
    m_dlg.m_nLength = 0;
    SetPrompt(kIdlePromptId);
    RedrawToolGraphics();
    // The dialog is modal and works on this tool as its owner, so the arc must be in m_ptsArc by
    // the time it closes. OK without an arc ends the same way as a cancel: nothing in the model
    // changes.
    if (m_dlg.DoModal() == IDOK && m_ptsArc.GetCount() > 1) {
        Finish();
        return;
    }
    Reset();
    Redraw();
}

CPointList CTArcCutLine::KeyPoints(int index) const {
    // Collects the points where a line may change direction: corner nodes of a line, or the
    // straight, corner and opening points of a border segment. Points that merely shape a curve
    // are left out, so FindArcCentres does not break a curve in the middle.
    const CLineRef& ref = m_Lines[static_cast<std::size_t>(index)];
    CPointList keys;
    if (m_nLineKind == kBorderSegments) {
        for (CGPCtrlPoint* cp : ref.m_CtrlPoints)
            if (cp->m_pPoint && (cp->m_nType & (CPT_STRAIGHT | CPT_CORNER | CPT_OPENING_FIRST | CPT_OPENING_SECOND)))
                keys.AddTail(cp->m_pPoint->GetPos(m_nSize));
    } else if (ref.m_pLine) {
        for (POSITION pos = ref.m_pLine->GetFirstNodePosition(); pos;) {
            CGDCtrlPoint* node = ref.m_pLine->GetNextNode(pos);
            if (node->m_nType == NODE_CORNER && node->m_pPoint) keys.AddTail(node->m_pPoint->GetPos(m_nSize));
        }
    }
    // Walked from the end nearer the click.
    const CPointList& polyline = ref.m_Polyline;
    const CPoint click = m_ClickPoints.GetAt(m_ClickPoints.FindIndex(index));
    // The keys are turned round when the click is closer to the tail, measured in a straight line;
    // on a tie they keep the line's own direction.
    if (!polyline.IsEmpty() && PointDistance(click, polyline.GetTail()) < PointDistance(click, polyline.GetHead())) {
        CPointList reversed;
        for (const CPoint& p : keys) reversed.AddHead(p);
        keys = reversed;
    }
    return keys;
}

CTArcCutLine::CCentres CTArcCutLine::FindArcCentres(int radius) {
    // A circle touching both lines has its centre at the radius from each, so the centres are the
    // crossings of the two lines' offsets. For sides running from (0, 0) along +x and +y and a
    // radius of 10, the offsets y = 10 and x = 10 cross at (10, 10), with tangent points (10, 0)
    // and (0, 10).
    const int u = UnitsPerMM();
    const double r = std::abs(radius);
    auto partsOf = [&](int index) {
        const CPointList& polyline = m_Lines[static_cast<std::size_t>(index)].m_Polyline;
        const CPointList keys = KeyPoints(index);
        std::vector<CPointList> parts;
        // Two keys would mark a single stretch, so splitting starts at three. When no stretch can
        // be cut out, the whole polyline serves as the one part, and each line therefore has at
        // least one.
        if (keys.GetCount() >= 3) {
            POSITION pos = keys.GetHeadPosition();
            CPoint prev = keys.GetNext(pos);
            while (pos) {
                const CPoint next = keys.GetNext(pos);
                CPointList part;
                if (ExtractOpenPart(u, polyline, prev.x, prev.y, next.x, next.y, part) && part.GetCount() >= 2)
                    parts.push_back(part);
                prev = next;
            }
        }
        if (parts.empty()) parts.push_back(polyline);
        return parts;
    };
    std::vector<CPointList> parts[2] = {partsOf(0), partsOf(1)};
    // Each part's offsets to side 1 and side 0, made once.
    std::vector<std::array<CPointList, 2>> offsets[2];
    for (int line = 0; line < 2; ++line)
        for (CPointList& part : parts[line]) {
            std::array<CPointList, 2> both;
            for (int side = 0; side < 2; ++side) OffsetPolylineTapered(part, r, r, side, both[side], 0.05 * u);
            offsets[line].push_back(both);
        }
    CCentres out;
    for (std::size_t i = 0; i < parts[0].size(); ++i) {
        for (std::size_t j = 0; j < parts[1].size(); ++j) {
            // Which side faces the inside of the corner depends on the direction of each line, so
            // all four combinations are tried and SetRadius chooses among the centres. The side
            // number is also the index into the stored pair.
            for (int sa : {1, 0}) {
                for (int sb : {1, 0}) {
                    CPointList crossings;
                    IntersectPolylines(offsets[0][i][sa], offsets[1][j][sb], crossings);
                    for (const CPoint& c : crossings) {
                        CPoint ta, tb;
                        double d = 0.0;
                        // The tangent point is the point of the part nearest the centre. The three
                        // lists grow together, so one index names a centre and its two tangent
                        // points.
                        NearestPointOnPolyline(parts[0][i], c, ta, d);
                        NearestPointOnPolyline(parts[1][j], c, tb, d);
                        out.centres.push_back(c);
                        out.tangent1.push_back(ta);
                        out.tangent2.push_back(tb);
                    }
                }
            }
        }
    }
    return out;
}

void CTArcCutLine::SetRadius(int radius) {
    // The old arc goes first, so every early return below leaves no arc, which PrepareCorner and
    // Finish read as nothing to make.
    m_ptsArc.RemoveAll();
    // The value is widened before its sign is dropped, because the magnitude of the lowest int
    // does not fit in an int. A negative radius works like its positive twin, and zero gives no
    // arc.
    const long long magnitude = std::llabs(static_cast<long long>(radius));
    RedrawToolGraphics();
    if (magnitude == 0 || magnitude > kModelValueLimit) return;
    const int r = static_cast<int>(magnitude);
    if (m_Lines.size() != 2 || m_ClickPoints.GetCount() != 2 || m_Lines[0].m_Polyline.GetCount() < 2 ||
        m_Lines[1].m_Polyline.GetCount() < 2)
        return;
    const CCentres found = FindArcCentres(r);
    if (found.centres.empty()) return;
    std::size_t index = 0;
    // Among several centres the one nearest the midpoint of the clicks wins. With clicks at (100,
    // 0) and (0, 100) the midpoint is (50, 50), so a centre at (20, 20) is preferred to one at
    // (20, -20).
    if (found.centres.size() > 1) {
        CPoint mid;
        Midpoint(m_ClickPoints.GetHead().x, m_ClickPoints.GetHead().y, m_ClickPoints.GetTail().x,
                 m_ClickPoints.GetTail().y, mid);
        CPointList centres;
        for (const CPoint& c : found.centres) centres.AddTail(c);
        int d = 0;
        const CPoint nearest = NearestPointInList(mid.x, mid.y, centres, d);
        // The index is needed to reach the tangent points. The nearest point comes out of the same
        // list, so it is found; if a centre occurs twice, the first one's tangent points are used.
        index = static_cast<std::size_t>(std::find(found.centres.begin(), found.centres.end(), nearest) -
                                         found.centres.begin());
    }
    const CPoint centre = found.centres[index];
    CPoint tangent[2] = {found.tangent1[index], found.tangent2[index]};
    for (int i = 0; i < 2; ++i) {
        CPointList hits;
        // Points are whole units, so the circle may cut a line slightly or miss it. Where it meets
        // the line, the meeting point closest to the computed tangent point replaces it; where it
        // misses, the computed point stays.
        if (IntersectPolylineCircle(m_Lines[static_cast<std::size_t>(i)].m_Polyline, centre.x, centre.y, r, hits) > 0 &&
            !hits.IsEmpty())
        {
            int d = 0;
            tangent[i] = NearestPointInList(tangent[i].x, tangent[i].y, hits, d);
        }
    }
    if (tangent[0] == tangent[1]) return;
    CPoint mid;
    Midpoint(tangent[0].x, tangent[0].y, tangent[1].x, tangent[1].y, mid);
    // Tangent points exactly opposite each other put the midpoint on the centre, and there is no
    // direction left in which to place the arc's middle.
    if (mid == centre) return;
    // Going from the centre towards the chord's midpoint picks the shorter arc, the one facing the
    // corner. With centre (10, 10), radius 10 and tangent points (10, 0) and (0, 10), the midpoint
    // (5, 5) leads to a middle near (3, 3).
    const CPoint middle = PointTowards(centre, mid, r);
    const int u = UnitsPerMM();
    CPointList arc;
    if (!ArcPolylineThrough3Points(tangent[0].x, tangent[0].y, middle.x, middle.y, tangent[1].x, tangent[1].y, arc,
                                   0.05 * u))
        return;
    // Each tangent point keeps 2 mm from both ends of its line's piece.
    const CPoint ends[2] = {arc.GetHead(), arc.GetTail()};
    for (int i = 0; i < 2; ++i) {
        const CPointList& line = m_Lines[static_cast<std::size_t>(i)].m_Polyline;
        CPointList a, b;
        // Both lengths start at zero, so a split that fails is refused as well. The corner end
        // counts too: where two straight sides meet at a right angle the tangent points lie one
        // radius from the corner, so a 1 mm radius gives no arc.
        double la = 0.0, lb = 0.0;
        if (PolylineStartToPoint(u, line, ends[i].x, ends[i].y, a)) PolylineLengthEx(a, la);
        if (PolylinePointToEnd(u, line, ends[i].x, ends[i].y, b)) PolylineLengthEx(b, lb);
        if (la < 2.0 * u || lb < 2.0 * u) return;
    }
    // The arc and its centre are stored together, and only after every check has passed;
    // TrimmedAtArc needs the two to match.
    m_ptsArc = arc;
    m_ptArcCentre = centre;
}

// ---- the result.

CGDPPoint* CTArcCutLine::NewPiecePoint(CPoint at) {
    // The new point is registered with the piece, or with the style for drafting lines, before it
    // is returned, so callers only have to link it to a node.
    auto* point = m_pPiece ? new CGDPPoint(m_pPiece, g_LineColor, 0) : new CGDPPoint(GetStyle(), g_LineColor, 0);
    point->SetPos(-1, at.x, at.y);
    if (m_pPiece) m_pPiece->AddCtrlPoint(point);
    else GetStyle()->AddCtrlPoint(point);
    return point;
}

CGDPLine* CTArcCutLine::MakeArcLine(CGDPLine* first, CGDPLine* second) {
    // Given two lines, the arc takes over their nearest node points, so line and arc share one
    // point object at each joint. Given nulls, it gets end points of its own. An arc of fewer than
    // three points gives no line.
    if (m_ptsArc.GetCount() < 3) return nullptr;
    CGStyle* style = GetStyle();
    const int u = style->GetUnitsPerMM();
    CPoint m = m_ptsArc.GetHead();
    PointAtDistanceFromPos(m_ptsArc, m_ptsArc.GetHeadPosition(), PolylineLength(m_ptsArc) / 2.0, m);
    auto nearestNodePoint = [&](CGDPLine* line, CPoint to) {
        // Nodes without a point are skipped, and -1 marks that nothing has been measured yet. A
        // line with no usable node gives null, which stops the arc line from being made.
        CGDPPoint* best = nullptr;
        int bestDistance = -1;
        for (POSITION pos = line->GetFirstNodePosition(); pos;) {
            CGDPPoint* p = line->GetNextNode(pos)->m_pPoint;
            if (!p) continue;
            const int d = PointDistance(p->GetPos(m_nSize), to);
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
        return best;
    };
    CGDPPoint* start = first ? nearestNodePoint(first, m_ptsArc.GetHead()) : NewPiecePoint(m_ptsArc.GetHead());
    CGDPPoint* middle = NewPiecePoint(m);
    CGDPPoint* end = second ? nearestNodePoint(second, m_ptsArc.GetTail()) : NewPiecePoint(m_ptsArc.GetTail());
    if (!start || !end) return nullptr;
    CGDCtrlPointList nodes;
    // The line is described by three nodes: corner, arc, corner. Only the two ends carry the
    // grading mark, the middle one does not.
    const struct {
        CGDPPoint* point;
        int type, grading;
    } spec[] = {{start, NODE_CORNER, 1}, {middle, NODE_ARC, 0}, {end, NODE_CORNER, 1}};
    for (const auto& n : spec) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = n.point;
        node->m_nType = n.type;
        node->m_nGrading = n.grading;
        nodes.AddTail(node);
    }
    CGDPLine* line = m_pPiece ? new CGDPLine(m_pPiece, g_LineColor, 0) : new CGDPLine(style, g_LineColor, 1);
    if (m_pPiece) m_pPiece->AddCtrlPoint(line);
    else style->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->SetLineType(g_LineStyle);
    line->SetDecoration(1, g_CurveShapeVariant, SettingToUnits(g_SpreadLength1, u), SettingToUnits(g_SpreadLength2, u));
    line->SetLineWidth(g_LineKind);
    line->SetClosed(0);
    line->Invalidate();
    // The assistant curve is made here only when the arc joins two trimmed lines in a piece.
    // KeepCornerAsLine passes nulls and wraps the line itself, so it is not wrapped twice.
    if (first && second && m_pPiece) {
        auto* curve = new CGAssistantCurve(m_pPiece, line);
        m_pPiece->AddPrimitive(curve);
        m_pPiece->AddToSize(-1, curve);
        if (style->GetSizeCount() > 1) {
            CSelItemList items;
            for (int s = 0; s < style->GetSizeCount(); ++s) UpdateElementInSize(s, curve, items);
        }
        curve->SetModified(-1);
    }
    return line;
}

void CTArcCutLine::KeepCornerAsLine() {
    // The picked lines stay as they are and the arc gets points of its own. For drafting lines the
    // work ends once the line exists; in a piece it still needs an assistant curve and its
    // grading.
    CGDPLine* line = MakeArcLine(nullptr, nullptr);
    if (!line || m_nLineKind == kDraftLines || !m_pPiece) return;
    CGStyle* style = GetStyle();
    auto* curve = new CGAssistantCurve(m_pPiece, line);
    m_pPiece->AddPrimitive(curve);
    m_pPiece->AddToSize(-1, curve);
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    CGDPPoint* ends[2] = {nodes.GetHead()->m_pPoint, nodes.GetTail()->m_pPoint};
    for (int i = 0; i < 2; ++i) {
        // Each end is graded along the line it touches: the arc runs from the first line to the
        // second, so end i belongs to line i. Both border segments lie on one curve, so the first
        // reference serves for either end.
        if (m_nLineKind == kAssistantCurves) m_Lines[static_cast<std::size_t>(i)].m_pLine->GradePointAlong(m_nSize, ends[i]);
        else if (auto* border = dynamic_cast<CGPCurve*>(m_Lines[0].m_pCurve)) border->GradePointAlongCurve(m_nSize, ends[i]);
    }
    if (style->GetSizeCount() > 1) {
        // The arc's middle follows its ends into the other sizes.
        CSelItemList items;
        for (int i = 0; i < 2; ++i) {
            // Each item names an end point with its node, line and curve in the working size, as
            // the change that the update carries to the sizes other than the base size.
            CSelItem item;
            item.m_pPoint = ends[i];
            item.m_pNode = i == 0 ? nodes.GetHead() : nodes.GetTail();
            item.m_pLine = line;
            item.m_pElement = curve;
            item.m_nSize = m_nSize;
            items.push_back(item);
        }
        for (int s = 0; s < style->GetSizeCount(); ++s)
            if (s != style->GetBaseSizeIndex()) UpdateElementInSize(s, curve, items);
    }
    m_pPiece->UpdatePrimitive(curve, 1);
}

CPointList CTArcCutLine::TrimmedAtArc(int index) const {
    const int u = UnitsPerMM();
    const CLineRef& ref = m_Lines[static_cast<std::size_t>(index)];
    // The whole line is trimmed, not the piece cut by BringToCorner, so whatever lay beyond a
    // crossing on the kept side is still there.
    const CPointList whole = PolylineOf(m_nLineKind, ref);
    const bool first = index == 0;
    const CPoint at = first ? m_ptsArc.GetHead() : m_ptsArc.GetTail();
    // p lies 1 mm back along the line from the tangent point, q 1 mm into the arc. If both are on
    // one side of the radius through the tangent point, the arc leaves towards the line's start,
    // and the rest up to the end is kept. In millimetres, a line from (0, 0) to (100, 0) with its
    // tangent point at (10, 0) and an arc turning towards the start keeps (10, 0) to (100, 0).
    CPoint p = at, q = at;
    PointAtDistanceOnOpenExtend(u, whole, at.x, at.y, -u, p);
    PointAtDistanceFromPosExtend(u, m_ptsArc, first ? m_ptsArc.GetHeadPosition() : m_ptsArc.GetTailPosition(),
                                 first ? u : -u, q);
    CPointList part;
    if (SameSideOfLine(p.x, p.y, q.x, q.y, m_ptArcCentre.x, m_ptArcCentre.y, at.x, at.y))
        PolylinePointToEnd(u, whole, at.x, at.y, part);
    else
        PolylineStartToPoint(u, whole, at.x, at.y, part);
    return part;
}

void CTArcCutLine::Finish() {
    // Without an arc the tool closes before an undo step is saved, so an empty run leaves no trace
    // in the undo list.
    if (m_ptsArc.GetCount() <= 1) {
        CTKSTool::Finish();
        Reset();
        Redraw();
        return;
    }
    // The undo state must be saved before the first change to the model. The result tells whether
    // there is a step to roll back if the lines cannot be made.
    const int pushed = SaveUndo();
    if (m_dlg.m_bKeepCorner) {
        KeepCornerAsLine();
    } else {
        // Both trimmed lines are worked out before anything changes, because they are read from
        // the picked lines in the model.
        CPointList trimmed[2] = {TrimmedAtArc(0), TrimmedAtArc(1)};
        if (m_nLineKind == kBorderSegments) {
            RebuildBorderCorner(trimmed);
        } else {
            CGDPLine* made[2] = {nullptr, nullptr};
            for (int i = 0; i < 2; ++i)
                made[i] = CreateLineFromPolyline(m_nSize, m_Lines[static_cast<std::size_t>(i)].m_pLine, trimmed[i], 0);
            if (!made[0] || !made[1]) {
                // A side that gives no line of its own gives no arc either:
                // the picked lines stay as they were, and so does the file.
                if (pushed) RollBack();
            } else {
                MakeArcLine(made[0], made[1]);
                for (CLineRef& ref : m_Lines) {
                    if (m_nLineKind == kDraftLines) {
                        // A picked line is deleted only if the style or the piece still lists it,
                        // and its reference is cleared straight after so that no pointer to it
                        // stays behind.
                        if (GetStyle()->FindCtrlPoint(ref.m_pLine)) GetStyle()->DeleteCtrlPoint(ref.m_pLine);
                    } else if (m_pPiece->FindPrimitive(ref.m_pCurve)) {
                        m_pPiece->DeletePrimitive(-1, ref.m_pCurve);
                    }
                    ref.Clear();
                }
            }
        }
    }
    CTKSTool::Finish();
    // Reset has to follow the work above, which reads the lines, the arc and the piece; it also
    // drops the remaining pointers to the picked lines.
    Reset();
    Redraw();
}

// ---- the border corner.

void CTArcCutLine::RebuildSegmentCtrlPoints(CGPCurve* curve, int type, const std::vector<CGPCtrlPoint*>& old,
                                            CPointList piece, std::vector<CGPCtrlPoint*>* made) {
    // Fills "made" with the control points for a shortened segment: old ones where their position
    // still lies on a vertex of the piece, new ones elsewhere. A piece that shrinks to one point
    // leaves the list empty, and the caller then keeps the segment's old points.
    made->clear();
    RemoveDuplicatePointsOpen(piece);
    if (piece.GetCount() <= 1) return;
    const int u = UnitsPerMM();
    // The piece's vertices on old control points, between its two ends.
    CPointList kept;
    kept.AddTail(piece.GetHead());
    for (const CPoint& v : piece)
        for (CGPCtrlPoint* cp : old)
            if (cp->m_pPoint && cp->m_pPoint->GetPos(m_nSize) == v) kept.AddTail(v);
    kept.AddTail(piece.GetTail());
    RemoveDuplicatePointsOpen(kept);
    // This is the type for the points between the ends. A piece of only two vertices is straight,
    // whatever kind of segment it was cut from.
    int newType = CPT_STRAIGHT;
    if (piece.GetCount() > 2) {
        if (type & (SEG_SPLINE | SEG_SPLINE_NATURAL | SEG_CLOSED_SPLINE)) {
            CPointList keys = kept;
            if (FitSplineKeyPointsEx(u, piece, keys, 0.05 * u, 0.1 * u, 0, CPoint(), 0, CPoint(), 0, 0)) {
                kept = keys;
                newType = CPT_CURVE;
            } else {
                // If no spline can be fitted, every vertex becomes a point of straight type, so
                // the shape is held by short chords instead of a curve.
                kept = piece;
            }
        } else if (type & (SEG_ARC | SEG_CIRCLE)) {
            // The aim is three points for an arc. Two get a middle at half the length. Of four,
            // the inner point closer to its end goes: gaps of 5 at the start and 20 at the end
            // drop the second point. Five lose the second and the fourth, the later one first so
            // that the earlier index still fits.
            std::vector<CPoint> v;
            for (const CPoint& p : kept) v.push_back(p);
            if (v.size() == 2) {
                CPoint m = piece.GetHead();
                PointAtDistanceFromPos(piece, piece.GetHeadPosition(), PolylineLength(piece) / 2.0, m);
                v.insert(v.begin() + 1, m);
            } else if (v.size() == 4) {
                v.erase(v.begin() + (PointDistance(v[0], v[1]) < PointDistance(v[3], v[2]) ? 1 : 2));
            } else if (v.size() == 5) {
                v.erase(v.begin() + 3);
                v.erase(v.begin() + 1);
            }
            kept.RemoveAll();
            for (const CPoint& p : v) kept.AddTail(p);
            newType = CPT_ARC;
        }
    }
    const int sizes = GetStyle()->GetSizeCount();
    for (const CPoint& at : kept) {
        CGPCtrlPoint* reused = nullptr;
        for (CGPCtrlPoint* cp : old)
            if (cp->m_pPoint && cp->m_pPoint->GetPos(m_nSize) == at) reused = cp;
        if (!reused) {
            reused = new CGPCtrlPoint(curve);
            reused->m_nType = CPT_STRAIGHT;
            reused->m_pPoint = NewPiecePoint(at);
            // The new point is graded while the curve still has its old control points;
            // RebuildBorderCorner replaces them only after all segments are done.
            if (sizes > 1) curve->GradePointAlongCurve(m_nSize, reused->m_pPoint);
        }
        made->push_back(reused);
    }
    for (std::size_t i = 0; i < made->size(); ++i) {
        CGPCtrlPoint* cp = (*made)[i];
        const bool isNew = std::find(old.begin(), old.end(), cp) == old.end();
        // A new end point is marked for grading, while an old one keeps its settings. The inner
        // points take the new type, reused ones included.
        if (i == 0 || i + 1 == made->size()) {
            if (isNew) cp->m_bGrading = 1;
        } else {
            cp->m_nType = newType;
        }
    }
}

void CTArcCutLine::RebuildBorderCorner(const CPointList (&trimmed)[2]) {
    auto* curve = dynamic_cast<CGPCurve*>(m_Lines[0].m_pCurve);
    if (!curve || !m_pPiece) return;
    const int u = UnitsPerMM();
    struct CSegment {
        std::vector<CGPCtrlPoint*> points;
        int type = 0;
        CPointList polyline;
        std::vector<CGPCtrlPoint*> made;
    };
    // The border is read into segments with their control points and polylines, the segments
    // touched by the trimmed lines are rebuilt, and the control point list is put together again.
    // With corner B between A and C and tangent points P and Q, the points A, B, C become A, P, Q,
    // C, and the arc's point then goes between P and Q.
    std::vector<CSegment> segments;
    POSITION stop = nullptr;
    POSITION pos = curve->FindFirstCorner(&stop);
    CCtrlPointList list;
    for (int type = 0; (type = curve->GetNextSegment(stop, &pos, &list)) != 0;) {
        CSegment s;
        for (CGPCtrlPoint* cp : list) s.points.push_back(cp);
        s.type = type;
        curve->BuildSegmentPolyline(type, m_nSize, list, &s.polyline);
        segments.push_back(s);
        // The list is emptied before the next segment is read into it. The count below ends the
        // walk if the border never reports its last segment.
        list.RemoveAll();
        if (segments.size() > 10000) break;
    }
    if (segments.empty()) return;
    // The cuts are the ends of all segments. A trimmed line that passes one of them is split
    // there, so each stretch can be matched to a single segment.
    CPointList cuts;
    cuts.AddTail(segments.front().polyline.GetHead());
    CPointListArray segmentPolylines;
    for (const CSegment& s : segments) {
        cuts.AddTail(s.polyline.GetTail());
        segmentPolylines.Add(s.polyline);
    }
    for (const CPointList& line : trimmed) {
        // The trimmed line in the stretches between the segments' ends.
        CPointList keys;
        keys.AddTail(line.GetHead());
        for (const CPoint& v : line)
            for (const CPoint& c : cuts)
                if (v == c) keys.AddTail(v);
        keys.AddTail(line.GetTail());
        RemoveDuplicatePointsOpen(keys);
        CPointListArray pieces;
        SplitPolylineAtPoints(line, keys, pieces);
        for (int i = 0; i < pieces.GetSize(); ++i) {
            CPointList piece = pieces[i];
            RemoveDuplicatePointsOpen(piece);
            if (piece.GetCount() <= 1) continue;
            const int at = NearestPieceToMidpoint(piece, segmentPolylines);
            if (at < 0) continue;
            CSegment& s = segments[static_cast<std::size_t>(at)];
            // The first stretch that gives a segment two points wins; a later stretch matched to
            // the same segment is ignored.
            if (s.made.size() < 2) RebuildSegmentCtrlPoints(curve, s.type, s.points, piece, &s.made);
        }
    }
    CCtrlPointList points;
    // Segments that were not rebuilt hand on their old points. Neighbouring segments share an end
    // point, so each point is added once only.
    for (const CSegment& s : segments)
        for (CGPCtrlPoint* cp : s.made.size() >= 2 ? s.made : s.points)
            if (!points.Find(cp)) points.AddTail(cp);
    curve->SetCtrlPoints(points, 1);
    curve->SetModified(-1);

    // The arc's own control point, after the tangent point where the arc
    // runs the shorter way round the border.
    CPointList outline, forward, backward;
    // The outline has to come from the new control points, which is why they are set before this.
    // Between the tangent points it now runs along the cut, normally far shorter than the way
    // round the rest of the border.
    curve->GetPolyline(m_nSize, &outline);
    const CPoint head = m_ptsArc.GetHead(), tail = m_ptsArc.GetTail();
    ExtractClosedPartCCW(u, outline, head.x, head.y, tail.x, tail.y, forward);
    ExtractClosedPartCCW(u, outline, tail.x, tail.y, head.x, head.y, backward);
    // The arc point must follow the tangent point that comes first in the border's direction. If
    // the way from the arc's head to its tail is the shorter one, that is the head, otherwise the
    // tail.
    const CPoint anchorAt = PolylineLength(forward) <= PolylineLength(backward) ? head : tail;
    POSITION anchor = nullptr;
    int bestDistance = -1;
    for (POSITION p = points.GetHeadPosition(); p;) {
        const POSITION here = p;
        CGPCtrlPoint* cp = points.GetNext(p);
        if (!cp->m_pPoint) continue;
        // The nearest control point is taken instead of an exact match, so a small difference in
        // position does not lose the anchor.
        const int d = PointDistance(cp->m_pPoint->GetPos(m_nSize), anchorAt);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            anchor = here;
        }
    }
    CPoint middle = head;
    PointAtDistanceFromPos(m_ptsArc, m_ptsArc.GetHeadPosition(), PolylineLength(m_ptsArc) / 2.0, middle);
    auto* arcPoint = new CGPCtrlPoint(curve);
    arcPoint->m_nType = CPT_ARC;
    arcPoint->m_pPoint = NewPiecePoint(middle);
    const POSITION inserted = anchor ? points.InsertAfter(anchor, arcPoint) : points.AddTail(arcPoint);
    // The list is set a second time so that the curve holds the arc point before seam widths are
    // read and other sizes updated.
    curve->SetCtrlPoints(points, 1);

    // Its neighbours (the list wraps round) keep the seam widths met there.
    POSITION before = inserted, after = inserted;
    // GetPrev and GetNext move the position and leave it null past either end of the list, which
    // is how the wrap to the tail or the head is recognised.
    points.GetPrev(before);
    points.GetNext(after);
    CGPCtrlPoint* neighbours[2] = {before ? points.GetAt(before) : points.GetTail(),
                                   after ? points.GetAt(after) : points.GetHead()};
    for (CGPCtrlPoint* n : neighbours) {
        // A neighbour without a seam record of its own gets one with the widths the curve reports
        // at that point, so that the corner type set below has somewhere to go.
        if (curve->HasSeamAllowance() && !n->m_pSeam) {
            int w0 = 0, w1 = 0, corner = 0, extension = 0;
            curve->GetSeamAllowanceAt(n->m_pPoint, &w0, &w1, &corner, &extension);
            n->m_pSeam = new CGSeamAllowance(n, w0, w1, corner, extension, nullptr);
        }
        if (n->m_pSeam) n->m_pSeam->m_nCornerType = 1;
    }
    CGStyle* style = GetStyle();
    if (style->GetSizeCount() > 1) {
        CSelItemList items;
        // The two neighbours are passed as the changed points of the working size, and the curve
        // is then updated in every size but the base size.
        for (CGPCtrlPoint* n : neighbours) {
            CSelItem item;
            item.m_pElement = curve;
            item.m_pCtrlPoint = n;
            item.m_pPoint = n->m_pPoint;
            item.m_nSize = m_nSize;
            items.push_back(item);
        }
        for (int s = 0; s < style->GetSizeCount(); ++s)
            if (s != style->GetBaseSizeIndex()) UpdateCurveInSize(s, curve, items);
    }
    curve->SetModified(-1);
    m_pPiece->UpdatePrimitive(curve, 1);
}

// ---- drawing.

void CTArcCutLine::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    const float width = ToolLineWidth();
    const COLORREF colour = g_MarkColor1;
    // With both lines taken only the arc is drawn, and an empty arc draws nothing. Before that,
    // the first line stays marked while the second is sought.
    if (m_nStep == 2) {
        DrawPointList(m_pPiece, dc, m_ptsArc, 0, width, colour);
        return;
    }
    if (m_nStep == 1 && !m_Lines.empty()) DrawPointList(m_pPiece, dc, m_Lines[0].m_Polyline, 0, width, colour);
    if (m_bBoxPick) {
        DrawBoxOutline(dc, width, colour);
        // Drafting lines are drawn without a piece, while segments and assistant curves pass their
        // own piece along with their points. An open box shows its lines and returns, so no single
        // pick is drawn beneath it.
        for (CGDPPrimitive* e : m_BoxElements)
            DrawPointList(nullptr, dc, DraftPolyline(dynamic_cast<CGDPLine*>(e), m_nSize), 0, width, colour);
        for (const CLineRef& s : m_BoxSegments) DrawPointList(s.m_pCurve->GetPattern(), dc, s.m_Polyline, 0, width, colour);
        for (CGPPrimitive* p : m_BoxPrimitives)
            DrawPointList(p->GetPattern(), dc, DraftPolyline(static_cast<CGAssistantCurve*>(p)->GetLine(), m_nSize), 0,
                          width, colour);
        return;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_ELEMENT) {
        DrawPointList(nullptr, dc, DraftPolyline(dynamic_cast<CGDPLine*>(pick.m_pElement), m_nSize), 0, width, colour);
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost) {
        // The pick may be of any kind while the first line is sought, so the kind is read from the
        // host here and not from m_nLineKind, which is not settled yet.
        const int kind = (pick.m_pHost->GetKind() & PK_MASK_BORDERS) ? kBorderSegments : kAssistantCurves;
        DrawPointList(pick.m_pHost->GetPattern(), dc, RefOfPick(kind, pick).m_Polyline, 0, width, colour);
    }
}
