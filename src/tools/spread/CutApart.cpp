// The cut-apart tool's first pick and hand-over, and the operations both
// variants share: spreading the sections, splitting lines at the cut lines,
// finding the section of a piece or a point, and drawing the preview.
#include "tools/spread/CutApart.h"

#include "geometry/Distances.h"
#include "geometry/KeyPoints.h"
#include "geometry/Offsets.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "geometry/Splines.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPPrimitive.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// The point at half the polyline's length; its first point for a polyline
// without length.
CPoint HalfwayPoint(const CPointList& polyline) {
    // An empty polyline gives (0, 0) and a single point gives itself, since the walk to half the
    // length only runs with two points or more. A line from (0, 0) to (100, 0) has length 100 and
    // yields (50, 0).
    double length = 0.0;
    PolylineLengthEx(polyline, length);
    CPoint at = polyline.GetCount() > 0 ? polyline.GetHead() : CPoint(0, 0);
    if (polyline.GetCount() >= 2) PointAtDistanceFromPos(polyline, polyline.GetHeadPosition(), length / 2.0, at);
    return at;
}

// The smallest distance from a vertex of a to the polyline b.
double MinVertexDistance(const CPointList& a, const CPointList& b) {
    // An empty list a returns the largest double, so a caller that keeps the smallest distance
    // never prefers it.
    double best = std::numeric_limits<double>::max();
    for (POSITION pos = a.GetHeadPosition(); pos;) {
        const CPoint p = a.GetNext(pos);
        best = std::min(best, DistanceToPolyline(p.x, p.y, b));
    }
    return best;
}

// The outline of a section: its fixed part, end cut, stretching part back and
// start cut back.
CPointList SectionOutline(const CCutApartSection& s) {
    // The walk closes a ring only because cuts run from the fixed edge to the stretching edge:
    // along the fixed part, across the end cut, back along the stretching part and back across the
    // start cut. A cut stored the other way round would make the ring cross itself. Parts that are
    // empty, such as the start cut of the first section, add no points.
    CPointList outline = s.fixedPart.m_Polyline;
    outline.AddTail(s.endCut.m_Polyline);
    CPointList back;
    ReversePointList(s.stretchPart.m_Polyline, back);
    outline.AddTail(back);
    back.RemoveAll();
    ReversePointList(s.startCut.m_Polyline, back);
    outline.AddTail(back);
    return outline;
}


}  // namespace

// ---------------------------------------------------------------- CCutApartSection

void CCutApartSection::Clear() {
    fixedPart.Clear();
    stretchPart.Clear();
    startCut.Clear();
    endCut.Clear();
    innerParts.clear();
}

// Turns all parts about the same centre, so the section moves as a rigid body and its cuts keep
// meeting its edges. Each list is both source and target of the rotation.
void CCutApartSection::Rotate(int cx, int cy, double sine, double cosine) {
    auto turn = [&](CLineRef& ref) {
        if (ref.m_Polyline.GetCount() > 0) RotatePointList(ref.m_Polyline, cx, cy, sine, cosine, ref.m_Polyline);
    };
    turn(fixedPart);
    turn(stretchPart);
    turn(startCut);
    turn(endCut);
    for (CLineRef& part : innerParts) turn(part);
}

// ---------------------------------------------------------------- CTCutApart

CTCutApart::CTCutApart() {
    CTCutApart::Reset();
}

// The floor of 1 keeps tolerances built on this value, such as 0.05 * u or 0.1 * u, from falling
// to zero.
int CTCutApart::Units() {
    return std::max(1, StyleUnitsPerMM());
}

// Clears undoPushed without rolling anything back, so a run whose changes must be withdrawn has to
// go through AbandonRun first.
void CTCutApart::Reset() {
    ReleaseHelper();
    undoPushed = 0;
    connectMode = 0;
    spreadAmount = 0;
    fixedGuidePoints.RemoveAll();
    fixedSmoothLine.RemoveAll();
    stretchGuidePoints.RemoveAll();
    stretchSmoothLine.RemoveAll();
    CTKSTool::Reset();
}

// Rolls back only when a step was recorded, and drops the flag afterwards so that a second call
// does not roll back a further step.
void CTCutApart::AbandonRun() {
    if (undoPushed) {
        RollBack();
        undoPushed = 0;
    }
}

// Finds one cut that exists both before and after spreading, which is enough to tell how the
// section moved. The start cut is preferred; the end cut serves the first section, which has no
// start cut. *spread is written only when the result is not null.
const CPointList* CTCutApart::ReferenceCut(const CCutApartSection& before, const CCutApartSection& after,
                                           const CPointList** spread) {
    if (HasTwoPoints(before.startCut) && HasTwoPoints(after.startCut)) {
        *spread = &after.startCut.m_Polyline;
        return &before.startCut.m_Polyline;
    }
    if (HasTwoPoints(before.endCut) && HasTwoPoints(after.endCut)) {
        *spread = &after.endCut.m_Polyline;
        return &before.endCut.m_Polyline;
    }
    return nullptr;
}

// Takes the stretch up to p off the front of rest and puts it in part, leaving rest to begin at
// the cut. Calling it repeatedly therefore walks along an edge, and the cuts must come in edge
// order. If the edge cannot be split at p, part ends up empty and rest is unchanged.
void CTCutApart::CutEdgeAt(int u, CPointList& rest, CPoint p, CPointList* part) {
    // A cut where the rest begins (a second cut from the same point) leaves
    // that point alone as the part, in every size alike.
    if (!rest.IsEmpty() && PointDistance(rest.GetHead(), p) <= 0.05 * u) {
        part->RemoveAll();
        part->AddTail(rest.GetHead());
        return;
    }
    CPointList before, after;
    if (PolylineSplitAtPoint(u, rest, p.x, p.y, before, after)) {
        *part = before;
        rest = after;
    } else {
        part->RemoveAll();
    }
}

// Divides both edges into count + 1 equal lengths and joins matching division points by straight
// cuts. The edges are taken by value because the loop uses them up from the front. With too few
// points or no count, out is left empty.
void CTCutApart::BuildEvenSectionsOn(int u, CPointList ef, CPointList es, int count, CCutApartSectionList& out,
                                     EShortSections rule) {
    out.clear();
    if (ef.GetCount() < 2 || es.GetCount() < 2 || count <= 0) return;
    double lf = 0.0, ls = 0.0;
    PolylineLengthEx(ef, lf);
    PolylineLengthEx(es, ls);
    // Distances are measured from the head of what remains, so the step stays constant. An edge of
    // length 300 with count 2 gives a step of 100: the cuts fall at 100 and 200, and the last 100
    // becomes the final section.
    const double df = lf / (count + 1), ds = ls / (count + 1);
    for (int i = 0; i < count; ++i) {
        CCutApartSection section;
        // The tails are the fallback position, should the walk along the edge leave p or q unset.
        CPoint p = ef.GetTail(), q = es.GetTail();
        PointAtDistanceFromPos(ef, ef.GetHeadPosition(), df, p);
        PointAtDistanceFromPos(es, es.GetHeadPosition(), ds, q);
        CutEdgeAt(u, ef, p, &section.fixedPart.m_Polyline);
        CutEdgeAt(u, es, q, &section.stretchPart.m_Polyline);
        section.endCut.m_Polyline.AddTail(p);
        section.endCut.m_Polyline.AddTail(q);
        out.push_back(section);
    }
    CCutApartSection last;
    last.fixedPart.m_Polyline = ef;
    last.stretchPart.m_Polyline = es;
    out.push_back(last);
    // Neighbours share one cut line, stored twice. Copying it before short sections are erased
    // means that each remaining section keeps its own start cut even when the section ahead of it
    // goes.
    for (std::size_t i = 1; i < out.size(); ++i) out[i].startCut = out[i - 1].endCut;
    if (rule == EShortSections::Piece)
        std::erase_if(out, [u](const CCutApartSection& section) {
            return PolylineLength(section.fixedPart.m_Polyline) < u && PolylineLength(section.stretchPart.m_Polyline) < u;
        });
}

// The order matters: Reset zeroes undoPushed, so running it first would leave the pushed step in
// place with nothing to trigger the roll-back.
void CTCutApart::EndRun() {
    AbandonRun();
    Reset();
    Redraw();
}

// The preview starts as an unspread copy, so the redraw behind the dialog shows the sections in
// their original place. The count handed over is that of the cuts, one less than the sections:
// four sections mean three cuts. Anything but OK withdraws the run.
void CTCutApart::RunSpreadDialog(int pickedCutLines, int onPiece) {
    spreadSections = sections;
    Redraw();
    SetPrompt(kIdlePromptId);
    COneWaySpreadDlg dlg(this);
    dlg.m_bOnPiece = onPiece;
    dlg.m_nPickedCutLines = pickedCutLines;
    dlg.m_nCount = static_cast<int>(sections.size()) - 1;
    if (dlg.DoModal() == IDOK) Finish();
    else EndRun();
}

// Builds one section per picked cut plus a last one from what is left of the edges. Each cut must
// have its head on ef and its tail on es, and the cuts must be sorted along the edges, because
// CutEdgeAt consumes both from the front. A cut with fewer than two points returns 0, with out
// possibly half filled, so its content counts only when the result is 1.
int CTCutApart::BuildCutSectionsOn(int u, CPointList ef, CPointList es, const std::vector<CLineRef>& cuts,
                                   CCutApartSectionList& out, EShortSections rule) {
    out.clear();
    for (const CLineRef& cut : cuts) {
        CCutApartSection section;
        section.endCut = cut;
        if (section.endCut.m_Polyline.GetCount() < 2) return 0;
        CutEdgeAt(u, ef, section.endCut.m_Polyline.GetHead(), &section.fixedPart.m_Polyline);
        CutEdgeAt(u, es, section.endCut.m_Polyline.GetTail(), &section.stretchPart.m_Polyline);
        out.push_back(section);
    }
    // What remains after the last cut closes the list, so out holds at least one section from here
    // on and size() - 1 below cannot wrap.
    CCutApartSection last;
    last.fixedPart.m_Polyline = ef;
    last.stretchPart.m_Polyline = es;
    out.push_back(last);
    // The backward loop tests the inner sections only; with four sections it looks at indices 2
    // and 1. Going from the end keeps the indices still to be visited valid after an erase.
    if (rule == EShortSections::Drafting) {
        // Two cut lines closer than 1 mm along both edges leave a single cut.
        // Cut lines fanning from one point of an edge keep the section
        // between them: it has a long stretch of the other edge, and the
        // rebuild drops every picked line, so removing it would lose that
        // stretch and the second cut line.
        for (std::size_t i = out.size() - 1; i-- > 1;)
            if (PolylineLength(out[i].fixedPart.m_Polyline) < u && PolylineLength(out[i].stretchPart.m_Polyline) < u)
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        // Start cuts are linked after the erasing here. When a narrow section goes, its end cut
        // goes with it, and the next section takes the end cut of the one before, so both sides
        // share the surviving line.
        for (std::size_t i = 1; i < out.size(); ++i) out[i].startCut = out[i - 1].endCut;
        return 1;
    }
    // In this branch the linking comes before the erasing, so a section behind a dropped one keeps
    // the dropped section's end cut as its start, which is where its own edges begin.
    for (std::size_t i = 1; i < out.size(); ++i) out[i].startCut = out[i - 1].endCut;
    // The first and last sections can go too, for instance when a cut sits at the very end of both
    // edges. A missing edge part is enough to drop a section, while a single-point part, as left
    // by fanning cuts, counts as length zero and needs the other edge to be short as well.
    std::erase_if(out, [u](const CCutApartSection& section) {
        const CPointList& f = section.fixedPart.m_Polyline;
        const CPointList& t = section.stretchPart.m_Polyline;
        return f.IsEmpty() || t.IsEmpty() || (PolylineLength(f) < u && PolylineLength(t) < u);
    });
    return 1;
}

// Shortens the unspread stretching edge to the stretch that survived in the spread section. The
// ends of the spread edge are carried back by undoing the section's movement, and the part between
// them is cut out. Without a common cut, a usable angle or a successful extraction, before stays
// as it was.
void CTCutApart::TrimToSpread(int u, CCutApartSection& before, const CCutApartSection& after) {
    if (!HasTwoPoints(before.stretchPart) || !HasTwoPoints(after.stretchPart)) return;
    const CPointList* spread = nullptr;
    const CPointList* cut = ReferenceCut(before, after, &spread);
    if (!cut) return;
    double cosine = 1.0, sine = 0.0;
    if (!AngleCosSin(spread->GetHead(), spread->GetTail(), cut->GetHead(), cut->GetTail(), cosine, sine)) return;
    // The shift comes first because it brings the head of the spread cut onto the head of the
    // original one, which is then the centre of the turn. If the cut went from (0, 0)-(0, 100) to
    // (50, 0)-(50, 100), the shift is (-50, 0), no turn is left, and an edge end at (80, 100)
    // returns to (30, 100).
    const CSize shift(cut->GetHead().x - spread->GetHead().x, cut->GetHead().y - spread->GetHead().y);
    CPoint a = after.stretchPart.m_Polyline.GetHead() + shift;
    CPoint b = after.stretchPart.m_Polyline.GetTail() + shift;
    RotatePointInPlace(a, cut->GetHead(), sine, cosine);
    RotatePointInPlace(b, cut->GetHead(), sine, cosine);
    CPointList part;
    if (ExtractOpenPart(u, before.stretchPart.m_Polyline, a.x, a.y, b.x, b.y, part)) before.stretchPart.m_Polyline = part;
}

// Each preview is computed afresh from the unspread sections, so trying several amounts in a row
// does not add them up.
void CTCutApart::PreviewSpread(int amount, int mode) {
    SpreadSections(amount, mode, sections, spreadSections);
    RedrawToolGraphics();
}

// Picks in two passes with different masks. The state is filled in again on every move, because
// the second pass overwrites the masks the first one needs.
int CTCutApart::OnMouseMove(UINT flags, CPoint pt) {
    if (CTCutApart* variant = Variant()) return variant->OnMouseMove(flags, pt);
    SetCursorId(kCursorCutApart);
    m_strTyped.clear();
    CPickState& state = m_PickState;
    state.m_nSizeFilter = StyleBaseSize();
    state.m_pPieceFilter = nullptr;
    // The drafting elements first: where one lies under the cursor it wins
    // over a piece border.
    state.m_nKindMask = PICK_AREA_DRAFTING;
    state.m_nDetailMask = PD_ELEMENT;
    state.m_nElementKinds = 3;
    int found = CTKSTool::OnMouseMove(flags, pt);
    if (!found) {
        // Reached only when no drafting element was found; this pass is limited to piece borders
        // and their segments.
        state.m_nKindMask = PICK_AREA_PIECES;
        state.m_nDetailMask = PD_PIECE_ELEMENT | PD_SEGMENTS;
        state.m_nPieceKinds = PK_BORDER;
        found = CTKSTool::OnMouseMove(flags, pt);
    }
    SetPrompt(kPromptCutApartOperated);
    RedrawToolGraphics();
    return found;
}

// Hands the run to the variant registered under className. The cast also turns a sub-tool of
// another type into null, and the check against this keeps the tool from becoming its own helper.
// The variant is deactivated before being activated, then given its owner. For a box pick it
// receives the corners too, so it can treat the following button release as the end of its own
// box.
CTCutApart* CTCutApart::TakeOver(const char* className, bool boxed) {
    auto* variant = dynamic_cast<CTCutApart*>(FindSubTool(className));
    if (!variant || variant == this) return nullptr;
    variant->Deactivate();
    variant->Activate();
    variant->SetOwner(this);
    SetHelper(variant);
    if (boxed) {
        variant->m_bBoxPick = 1;
        variant->m_ptBoxStart = m_ptBoxStart;
        variant->m_ptBoxEnd = m_ptBoxEnd;
    }
    return variant;
}

int CTCutApart::OnLButtonDown(UINT flags, CPoint pt) {
    if (CTCutApart* variant = Variant()) return variant->OnLButtonDown(flags, pt);
    // Refreshes the pick for exactly this point before it is read, rather than relying on the last
    // mouse move.
    OnMouseMove(flags, pt);
    // While a box is open, a further press closes it just as a release does.
    if (m_bBoxPick) return OnLButtonUp(flags, pt);
    const int kind = m_PickState.m_Pick.m_nKind;
    int result = 0;
    if (kind == PICK_ELEMENT || kind == PICK_PIECE_ELEMENT) {
        // The variant gets the same press again, so the element that chose it also becomes its
        // first pick. If no variant takes over, the result stays 0.
        if (CTCutApart* variant = TakeOver(kind == PICK_ELEMENT ? kCutApartDraftClass : kCutApartPieceClass, false))
            result = variant->OnLButtonDown(flags, pt);
    } else {
        // A press on empty ground opens a box whose two corners coincide until the mouse moves.
        m_bBoxPick = 1;
        m_ptBoxStart = m_ptBoxEnd = pt;
        result = 1;
    }
    RedrawToolGraphics();
    return result;
}

// Closes the box and chooses the variant by its content. Drafting elements win over piece lines,
// in the same order of preference as the hover pick; an empty box only gets cleared.
int CTCutApart::OnLButtonUp(UINT flags, CPoint pt) {
    if (CTCutApart* variant = Variant()) return variant->OnLButtonUp(flags, pt);
    OnMouseMove(flags, pt);
    int result = 0;
    if (m_bBoxPick) {
        const char* className = nullptr;
        if (!m_BoxElements.empty()) className = kCutApartDraftClass;
        else if (!m_BoxPrimitives.empty() || !m_BoxSegments.empty()) className = kCutApartPieceClass;
        if (className)
            if (CTCutApart* variant = TakeOver(className, true)) result = variant->OnLButtonUp(flags, pt);
    }
    // Must follow TakeOver, which copies the box corners from this tool.
    ClearBoxPick();
    RedrawToolGraphics();
    return result;
}

int CTCutApart::OnRButtonDown(UINT flags, CPoint pt) {
    if (CTCutApart* variant = Variant()) return variant->OnRButtonDown(flags, pt);
    // The press is swallowed while a box is open, so the base class does not act on it in the
    // middle of a pick.
    if (m_bBoxPick) return 1;
    return CTKSTool::OnRButtonDown(flags, pt);
}

int CTCutApart::OnRButtonUp(UINT flags, CPoint pt) {
    if (CTCutApart* variant = Variant()) return variant->OnRButtonUp(flags, pt);
    return 1;
}

void CTCutApart::Cancel() {
    if (CTCutApart* variant = Variant()) {
        variant->Cancel();
        return;
    }
    CTKSTool::Cancel();
    Redraw();
}

void CTCutApart::Finish() {
    if (CTCutApart* variant = Variant()) {
        variant->Finish();
        return;
    }
    // The base class finishes before Reset clears the connect mode, the amount and the smooth
    // lines.
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// With a box open, only the box is dropped, and a simulated move to its last corner brings the
// hover pick up to date. Otherwise the tool starts over.
int CTCutApart::UndoStep() {
    if (CTCutApart* variant = Variant()) return variant->UndoStep();
    if (m_bBoxPick) {
        ClearBoxPick();
        OnMouseMove(0, m_ptBoxEnd);
    } else {
        Reset();
    }
    return 1;
}

int CTCutApart::CanUndoStep() {
    if (CTCutApart* variant = Variant()) return variant->CanUndoStep();
    // Before a variant takes over, an open box is the one step that can be taken back.
    return m_bBoxPick ? 1 : 0;
}

void CTCutApart::Draw(CDC* dc) {
    if (CTCutApart* variant = Variant()) {
        variant->Draw(dc);
        return;
    }
    // An open box replaces the hover highlight: the frame and what it has caught are drawn, and
    // the single pick below is not reached.
    if (m_bBoxPick) {
        CPointList box;
        MakeBoxOutline(m_ptBoxStart.x, m_ptBoxStart.y, m_ptBoxEnd.x, m_ptBoxEnd.y, box);
        DrawPointList(nullptr, dc, box, 0, ToolLineWidth(), g_MarkColor1);
        for (CGDPPrimitive* element : m_BoxElements) HighlightDraftElement(dc, element, g_MarkColor1);
        // Only what a variant could take as a segment: a line with two
        // control points at least.
        for (const CLineRef& ref : m_BoxSegments)
            if (ref.m_pCurve && ref.m_CtrlPoints.size() >= 2 && ref.m_Polyline.GetCount() >= 2)
                DrawPointList(ref.m_pCurve->GetPattern(), dc, ref.m_Polyline, 0, ToolLineWidth(), g_MarkColor1);
        return;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_ELEMENT && pick.m_pElement) HighlightDraftElement(dc, pick.m_pElement, g_MarkColor1);
    else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost && pick.m_Line1.m_Polyline.GetCount() >= 2)
        // The piece line the pick found: a border's segment, not the whole border.
        DrawPointList(pick.m_pHost->GetPattern(), dc, pick.m_Line1.m_Polyline, 0, ToolLineWidth(), g_MarkColor1);
    else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost)
        HighlightPrimitive(dc, pick.m_pHost, StyleBaseSize(), true, g_MarkColor1);
}

// Takes screen coordinates and returns a closed outline of five points in model coordinates, the
// first repeated at the end. Model corners (0, 0) and (10, 5) give (0, 0), (10, 0), (10, 5), (0,
// 5), (0, 0). A box without extent, or a missing style, gives an empty list, so the result can be
// empty.
void CTCutApart::MakeBoxOutline(int x1, int y1, int x2, int y2, CPointList& out) {
    out.RemoveAll();
    CGStyle* style = GetStyle();
    if ((x1 == x2 && y1 == y2) || !style) return;
    const CPoint a = style->ScreenToModel(CPoint(x1, y1));
    const CPoint b = style->ScreenToModel(CPoint(x2, y2));
    for (CPoint p : {a, CPoint(b.x, a.y), b, CPoint(a.x, b.y), a}) out.AddTail(p);
}

// ---- spreading

void CTCutApart::SpreadSections(int amount, int mode, const CCutApartSectionList& src, CCutApartSectionList& dst) {
    dst = src;
    // Mode and amount are recorded before the early returns because DrawSection and DrawSections
    // read them even when nothing is turned.
    connectMode = mode;
    spreadAmount = amount;
    const std::size_t n = dst.size();
    if (n < 2 || amount == 0) return;
    // All sections are checked before any is moved, so a bad one leaves dst a plain copy of src
    // instead of a half-spread row. A start cut needs two distinct ends, as its length is the
    // radius of the turn, and one edge must be usable to tell which way is forward.
    for (std::size_t i = 1; i < n; ++i) {
        const CCutApartSection& s = dst[i];
        if (!HasTwoPoints(s.startCut) || s.startCut.m_Polyline.GetHead() == s.startCut.m_Polyline.GetTail()) return;
        if (!HasTwoPoints(s.fixedPart) && !HasTwoPoints(s.stretchPart)) return;
    }
    const int u = Units();
    const int d = std::abs(amount);
    // Opens each cut like a hinge. The head h on the fixed edge stays put, and the tail t moves to
    // a point that is still r from h but d away from its old place. With h (0, 0), t (0, 100) and
    // d = 60, the two candidates are about (57, 82) and (-57, 82). Since the cut is read from dst,
    // it already includes the turns made at earlier cuts.
    for (std::size_t i = 1; i < n; ++i) {
        const CPoint h = dst[i].startCut.m_Polyline.GetHead();
        const CPoint t = dst[i].startCut.m_Polyline.GetTail();
        const int r = PointDistance(h, t);
        CPoint p1, p2;
        const int count = IntersectCirclesPt(h.x, h.y, r, t.x, t.y, d, p1, p2);
        // The circles do not meet when the amount exceeds twice the cut's length, for example 250
        // on a cut of 100. The loop then ends, and turns already made at earlier cuts remain.
        if (count <= 0) break;
        CPoint to = p1;
        if (count >= 2) {
            // The stretching edge gives the forward direction, with the fixed edge standing in
            // when there is none. Both candidates are projected onto the line through its ends: a
            // positive amount takes the one further along, which opens a gap, and a negative
            // amount takes the one further back, which makes the sections overlap.
            const CLineRef& ref = HasTwoPoints(dst[i].stretchPart) ? dst[i].stretchPart : dst[i].fixedPart;
            const CPoint a = ref.m_Polyline.GetHead(), b = ref.m_Polyline.GetTail();
            CPoint f1, f2;
            FootOnLinePts(a, b, p1, f1);
            FootOnLinePts(a, b, p2, f2);
            const double t1 = SegmentParameter(f1, a, b), t2 = SegmentParameter(f2, a, b);
            if (amount > 0) to = t1 > t2 ? p1 : p2;
            else to = t1 < t2 ? p1 : p2;
        }
        double cosine = 1.0, sine = 0.0;
        if (!AngleCosSin(h, t, h, to, cosine, sine)) continue;
        // Every later section turns along, so the row stays connected at the hinges and the angles
        // accumulate: the third section is turned by the first cut and by the second.
        for (std::size_t j = i; j < n; ++j) dst[j].Rotate(h.x, h.y, sine, cosine);
    }
    if (amount < 0) {
        // The overlapping stretching edges are cut back to their crossing.
        for (std::size_t e = 0; e + 1 < n; ++e) {
            CPointList& a = dst[e].stretchPart.m_Polyline;
            CPointList& b = dst[e + 1].stretchPart.m_Polyline;
            if (a.GetCount() < 2 || b.GetCount() < 2) continue;
            CPointList crossings;
            if (IntersectPolylines(a, b, crossings) <= 0) continue;
            // Both edges are cut at the same crossing, the first in the list: the earlier edge
            // keeps its start and the later one its end, so they now meet in a single point.
            const CPoint x = crossings.GetHead();
            CPointList before, after;
            if (PolylineStartToPoint(u, a, x.x, x.y, before)) a = before;
            if (PolylinePointToEnd(u, b, x.x, x.y, after)) b = after;
        }
    }
    // Guide points and curves belong to one result only, so the old ones go before the mode
    // decides whether new ones are made.
    fixedGuidePoints.RemoveAll();
    fixedSmoothLine.RemoveAll();
    stretchGuidePoints.RemoveAll();
    stretchSmoothLine.RemoveAll();
    if (mode != 1) return;
    for (const CCutApartSection& s : dst)
        if (!HasTwoPoints(s.fixedPart) || !HasTwoPoints(s.stretchPart)) return;
    for (const CCutApartSection& s : dst) {
        fixedGuidePoints.AddTail(HalfwayPoint(s.fixedPart.m_Polyline));
        stretchGuidePoints.AddTail(HalfwayPoint(s.stretchPart.m_Polyline));
    }
    // The outer ends are added around the midpoints so that the curves start and end exactly where
    // the edges do. Three sections give five guide points on each side.
    fixedGuidePoints.AddHead(dst.front().fixedPart.m_Polyline.GetHead());
    fixedGuidePoints.AddTail(dst.back().fixedPart.m_Polyline.GetTail());
    stretchGuidePoints.AddHead(dst.front().stretchPart.m_Polyline.GetHead());
    stretchGuidePoints.AddTail(dst.back().stretchPart.m_Polyline.GetTail());
    MakeSplineThroughPoints(fixedGuidePoints, 0, 0.05 * u, fixedSmoothLine, 0);
    MakeSplineThroughPoints(stretchGuidePoints, 0, 0.05 * u, stretchSmoothLine, 0);
}

// ---- splitting and assigning

void CTCutApart::SplitAtCutLines(CPointList& polyline, const CPointListArray& cutters, CPointListArray& out) {
    // Also changes the caller's polyline, from which repeated points are removed. The result is
    // empty when the polyline has fewer than two points or there are no cutters at all; cutters
    // that merely miss it give the whole polyline as one piece.
    out.RemoveAll();
    RemoveDuplicatePointsOpen(polyline);
    if (polyline.GetCount() < 2 || cutters.GetSize() == 0) return;
    const double e = 0.1 * Units();
    CPointList crossings;
    // Crossings are collected without repeats, so two cutters through the same point cause one
    // split there.
    for (int c = 0; c < cutters.GetSize(); ++c) {
        if (cutters[c].GetCount() < 2) continue;
        CPointList found;
        IntersectPolylines(cutters[c], polyline, found);
        for (POSITION pos = found.GetHeadPosition(); pos;) {
            const CPoint x = found.GetNext(pos);
            if (!FindPointInList(crossings, x.x, x.y)) crossings.AddTail(x);
        }
    }
    if (crossings.GetCount() == 0) {
        out.Add(polyline);
        return;
    }
    // Each crossing has to become a vertex of the working copy before the split. CPoint holds
    // whole numbers, so a crossing on a slanted segment is usually rounded slightly off it, which
    // is why the search below accepts a distance under e instead of demanding an exact hit.
    CPointList w = polyline;
    for (POSITION cpos = crossings.GetHeadPosition(); cpos;) {
        const CPoint x = crossings.GetNext(cpos);
        bool taken = false;
        for (POSITION pos = w.GetHeadPosition(); pos && !taken;) {
            const POSITION at = pos;
            const CPoint a = w.GetNext(pos);
            if (!pos) break;
            const CPoint b = w.GetAt(pos);
            // The crossing is a vertex already; inserting it again would create a segment without
            // length.
            if (x == a || x == b) {
                taken = true;
                break;
            }
            CPoint foot;
            FootOnLinePts(a, b, x, foot);
            const double t = SegmentParameter(foot, a, b);
            double distance = 0.0;
            PointDistanceEx(x, foot, distance);
            // The foot must lie strictly between the segment's ends. Inserting behind its first
            // vertex keeps the points in order along the line.
            if (t > 0.0 && t < 1.0 && distance < e) {
                w.InsertAfter(at, x);
                taken = true;
            }
        }
        if (!taken) {
            // A crossing off every segment moves the nearest vertex onto itself.
            int dist = 0;
            const CPoint nearest = NearestPointInList(x.x, x.y, w, dist);
            if (POSITION p = FindPointInList(w, nearest.x, nearest.y)) w.SetAt(p, x);
        }
    }
    SplitPolylineAtPoints(w, crossings, out);
}

// Tries five tests from the most to the least certain and returns the first match. An empty list
// or part also gives 0, which cannot be told from a real first section, so callers need a
// non-empty list.
int CTCutApart::FindSectionOfPart(const CPointList& part, const CCutApartSectionList& list) {
    const double e = Units();
    const int n = static_cast<int>(list.size());
    if (n == 0 || part.GetCount() == 0) return 0;
    const int u = Units();
    const CPoint first = part.GetHead(), last = part.GetTail();
    // 1. A piece that crosses an edge part well inside both belongs there.
    for (int i = 0; i < n; ++i)
        for (const CLineRef* edge : {&list[i].fixedPart, &list[i].stretchPart}) {
            if (!HasTwoPoints(*edge)) continue;
            CPointList crossings;
            IntersectPolylines(part, edge->m_Polyline, crossings);
            for (POSITION pos = crossings.GetHeadPosition(); pos;) {
                const CPoint x = crossings.GetNext(pos);
                CPointList a, b, c, d;
                if (!PolylineSplitAtPoint(u, part, x.x, x.y, a, b)) continue;
                if (!PolylineSplitAtPoint(u, edge->m_Polyline, x.x, x.y, c, d)) continue;
                // The crossing must leave at least about 1 mm on either side of both lines. A part
                // that only touches an edge with its end, as one ending on the border does, is
                // left to the later tests.
                if (PolylineLength(a) >= e && PolylineLength(b) >= e && PolylineLength(c) > e &&
                    PolylineLength(d) > e)
                    return i;
            }
        }
    auto near = [&](CPoint p, const CLineRef& cut) { return DistanceToPolyline(p.x, p.y, cut.m_Polyline) < e; };
    // 2. A piece that runs from one cut of a section to the other.
    for (int i = 0; i < n; ++i) {
        const CCutApartSection& s = list[static_cast<std::size_t>(i)];
        if (!HasTwoPoints(s.startCut) || !HasTwoPoints(s.endCut)) continue;
        // The part may run in either direction, so both pairings of its ends with the cuts are
        // tried.
        if ((near(first, s.startCut) && near(last, s.endCut)) || (near(last, s.startCut) && near(first, s.endCut)))
            return i;
    }
    // 3. The outer sections, which have a cut on one side only.
    if (n > 2) {
        // Skipped for two sections: their only cut is the end of one and the start of the other,
        // so being close to it does not tell which side the part lies on.
        if (HasTwoPoints(list.front().endCut) && (near(first, list.front().endCut) || near(last, list.front().endCut)))
            return 0;
        if (HasTwoPoints(list.back().startCut) && (near(first, list.back().startCut) || near(last, list.back().startCut)))
            return n - 1;
    }
    // 4. The midpoint inside a section's outline.
    const CPoint mid = HalfwayPoint(part);
    for (int i = 0; i < n; ++i)
        if (PointInPolygon(mid, SectionOutline(list[static_cast<std::size_t>(i)])) == 1) return i;
    // 5. The nearest section.
    int best = 0;
    // Measures from the vertices of the part to the edges and to inner parts already assigned, so
    // parts lying close together tend to end up in the same section. The strict comparison lets
    // the earlier section win a tie.
    double bestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < n; ++i) {
        const CCutApartSection& s = list[static_cast<std::size_t>(i)];
        double d = std::numeric_limits<double>::max();
        if (HasTwoPoints(s.fixedPart)) d = std::min(d, MinVertexDistance(part, s.fixedPart.m_Polyline));
        if (HasTwoPoints(s.stretchPart)) d = std::min(d, MinVertexDistance(part, s.stretchPart.m_Polyline));
        for (const CLineRef& inner : s.innerParts)
            if (HasTwoPoints(inner)) d = std::min(d, MinVertexDistance(part, inner.m_Polyline));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // With two sections and nothing within 1 mm, the part is compared with the outer ends of the
    // row instead. If the edge heads are at (0, 0) and (0, 100) and the tails at (200, 0) and
    // (200, 100), then m0 is (0, 50) and m1 is (200, 50); a short part near (150, 50) is closer to
    // m1 and goes to section 1. A tie also gives 1.
    if (bestDistance > e && n == 2 && HasTwoPoints(list[0].fixedPart) && HasTwoPoints(list[0].stretchPart) &&
        HasTwoPoints(list[1].fixedPart) && HasTwoPoints(list[1].stretchPart)) {
        CPoint m0, m1;
        Midpoint(list[0].fixedPart.m_Polyline.GetHead().x, list[0].fixedPart.m_Polyline.GetHead().y,
                 list[0].stretchPart.m_Polyline.GetHead().x, list[0].stretchPart.m_Polyline.GetHead().y, m0);
        Midpoint(list[1].fixedPart.m_Polyline.GetTail().x, list[1].fixedPart.m_Polyline.GetTail().y,
                 list[1].stretchPart.m_Polyline.GetTail().x, list[1].stretchPart.m_Polyline.GetTail().y, m1);
        best = DistanceToPolyline(m1.x, m1.y, part) <= DistanceToPolyline(m0.x, m0.y, part) ? 1 : 0;
    }
    return best;
}

// A section whose outline contains the point wins; otherwise the one with the nearest line does.
// Unlike the search for a part, this one measures to the cuts as well. An empty list gives 0.
int CTCutApart::FindSectionAtPoint(CPoint point, const CCutApartSectionList& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        const CCutApartSection& s = list[static_cast<std::size_t>(i)];
        if (HasTwoPoints(s.fixedPart) && HasTwoPoints(s.stretchPart) && PointInPolygon(point, SectionOutline(s)) == 1) return i;
    }
    int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < n; ++i) {
        const CCutApartSection& s = list[static_cast<std::size_t>(i)];
        auto consider = [&](const CLineRef& ref) {
            if (!HasTwoPoints(ref)) return;
            const double d = DistanceToPolyline(point.x, point.y, ref.m_Polyline);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        };
        consider(s.fixedPart);
        consider(s.stretchPart);
        consider(s.startCut);
        consider(s.endCut);
        for (const CLineRef& inner : s.innerParts) consider(inner);
    }
    return best;
}

// Returns an index into candidates, or -1 when there is nothing to choose from, so the result must
// be checked before use. A single candidate is taken without measuring.
int CTCutApart::NearestToMidpoint(const CPointList& polyline, const CPointListArray& candidates) {
    if (polyline.GetCount() == 0 || candidates.GetSize() == 0) return -1;
    if (candidates.GetSize() == 1) return 0;
    return NearestPieceToMidpoint(polyline, candidates);
}

// ---- drawing

void CTCutApart::DrawSection(CDC* dc, CGPattern* piece, const CCutApartSection& section, int cutFlag,
                             COLORREF colour) const {
    const float width = ToolLineWidth();
    auto draw = [&](const CLineRef& ref) {
        if (HasTwoPoints(ref)) DrawPointList(piece, dc, ref.m_Polyline, 0, width, colour);
    };
    // In connect mode 1 the smooth curves stand in for the edges, so the edges are left out here,
    // and the cuts appear only if cutFlag asks for them.
    if (connectMode != 1) {
        draw(section.fixedPart);
        draw(section.stretchPart);
    }
    if (cutFlag > 0 || connectMode != 1) {
        draw(section.startCut);
        draw(section.endCut);
    }
    for (const CLineRef& inner : section.innerParts) {
        // An inner part can be a single point, which the line drawing would skip, so it is shown
        // as a dot.
        if (inner.m_Polyline.GetCount() == 1) {
            const CPoint p = inner.m_Polyline.GetHead();
            DrawDotMark(piece, dc, p.x, p.y, colour, g_PointDotSize);
        } else {
            draw(inner);
        }
    }
}

void CTCutApart::DrawSections(CDC* dc, CGPattern* piece, int cutFlag) const {
    for (const CCutApartSection& s : spreadSections) DrawSection(dc, piece, s, cutFlag, g_MarkColor1);
    // The curves run across all sections, so they are drawn once here and not per section.
    if (connectMode == 1 && fixedSmoothLine.GetCount() >= 2 && stretchSmoothLine.GetCount() >= 2) {
        DrawPointList(piece, dc, fixedSmoothLine, 0, ToolLineWidth(), g_MarkColor1);
        DrawPointList(piece, dc, stretchSmoothLine, 0, ToolLineWidth(), g_MarkColor1);
    }
    // Mode 2 bridges each gap with a straight line on the stretching side, from tail to tail of
    // the two cut copies. The heads need no line, as they are the hinges and still coincide. A
    // negative amount opens no gap.
    if (connectMode == 2 && spreadAmount > 0)
        for (std::size_t i = 1; i < spreadSections.size(); ++i) {
            const CLineRef& before = spreadSections[i - 1].endCut;
            const CLineRef& after = spreadSections[i].startCut;
            if (!HasTwoPoints(before) || !HasTwoPoints(after)) continue;
            CPointList gap;
            gap.AddTail(before.m_Polyline.GetTail());
            gap.AddTail(after.m_Polyline.GetTail());
            DrawPointList(piece, dc, gap, 0, ToolLineWidth(), g_MarkColor1);
        }
}
