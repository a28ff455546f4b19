// The butt-join tool: the reference by points or lines, the selection with
// its moved preview, and the rigid motion of copies in every size.
#include "tools/transform/MoveRotatePaste.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/transform/LineCopies.h"
#include "tools/transform/RotatePaste.h"

#include <algorithm>

namespace {
constexpr int kButtCursorCopy = 835;
constexpr int kButtCursorMove = 834;
constexpr UINT kButtPromptFirst = 40081;
constexpr UINT kButtPromptPoint = 40082;
constexpr UINT kButtPromptLine = 40083;
constexpr UINT kButtPromptSelect = 40084;
// The steps run 0 for the first reference, 1 to 3 for the points B, C and D, 4 for the second
// line, and 5 for the selection. Points skip step 4 and lines skip steps 1 to 3.
constexpr int kSelectStep = 5;
constexpr double kArrowHalfAngle = 0.26179938779916667;  // 15°

// PICK_CTRL_POINT does not count, unlike in CTRotatePaste::IsPointPick, so the mouse steps and
// CanMakeReferencePoints both refuse it.
bool IsReferencePointPick(int kind) {
    return kind == PICK_POINT || kind == PICK_CROSSING || kind == PICK_DIVISION;
}

// The polyline of a line pick (a drafting line or an assistant curve) in a size.
bool PickPolyline(const CPickInfo& pick, int size, CPointList* out) {
    // Emptied first because callers reuse one list for several picks or sizes, and points left
    // from the last use would pass the count test below.
    out->RemoveAll();
    if (pick.m_nKind == PICK_ELEMENT) {
        if (auto* line = dynamic_cast<CGDPLine*>(pick.m_pElement)) line->BuildSizePolyline(size, out);
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT) {
        if (auto* curve = dynamic_cast<CGAssistantCurve*>(pick.m_pHost)) curve->GetPolyline(size, out);
    }
    return out->GetCount() >= 2;
}

// True when the line's last point is nearer the click than its first (the
// first wins a tie).
bool LastEndNearer(const CPointList& poly, CPoint click) {
    return PointDistance(poly.GetTail(), click) < PointDistance(poly.GetHead(), click);
}

// The chosen end of a polyline and the point 10 mm beyond it, straight on
// along the chord of its last millimetre.
void EndAndBeyond(const CPointList& poly, bool last, CPoint* end, CPoint* beyond) {
    const int u = CTKSTool::StyleUnitsPerMM();
    *end = last ? poly.GetTail() : poly.GetHead();
    *beyond = *end;
    // The distance is signed along the polyline, so +10 mm from the last point and -10 mm from the
    // first both lead off the line. The pair is a position and an outward direction, which is how
    // one line stands in for two of the four reference points.
    PointAtDistanceFromPosExtend(u, poly, last ? poly.GetTailPosition() : poly.GetHeadPosition(),
                                 last ? 10.0 * u : -10.0 * u, *beyond);
}

// Moved by the offset, then turned about the centre.
void CarryPoint(CPoint& p, CPoint offset, CPoint centre, double sine, double cosine) {
    // The order matters, since the centre is B, where A has arrived once the offset is added. With
    // A (0, 0), C (100, 0), B (500, 0) and D (500, 100) the offset is (500, 0): C goes to (600, 0)
    // and the quarter turn about B brings it to (500, 100), on D. Turning first would swing A away
    // from its own place.
    p = AddClamped(p, offset.x, offset.y);
    RotatePointInPlace(p, centre, sine, cosine);
}

// The arrow from p to q: the segment when it is no longer than 10 mm, else
// the head's two barbs through q.
CPointList BuildArrow(CPoint p, CPoint q) {
    CPointList out;
    const int tenMM = CTKSTool::StyleUnitsPerMM() * 10;
    if (PointDistance(p, q) <= tenMM) {
        out.AddTail(p);
        out.AddTail(q);
        return out;
    }
    // Both barbs start 10 mm back from q towards p and are turned 15° to either side about q. The
    // shaft is not in this list; Draw adds it.
    CPoint w1 = PointTowards(q, p, tenMM), w2 = w1;
    RotatePointInPlace(w1, q, std::sin(kArrowHalfAngle), std::cos(kArrowHalfAngle));
    RotatePointInPlace(w2, q, std::sin(-kArrowHalfAngle), std::cos(-kArrowHalfAngle));
    out.AddTail(w1);
    out.AddTail(q);
    out.AddTail(w2);
    return out;
}
}  // namespace

CTMoveRotatePaste::CTMoveRotatePaste() {
    CTMoveRotatePaste::Reset();
}

// Puts back the state of one use. m_copyMode is not among it, so the mode chosen with Shift
// carries over. The zero offset and identity turn also remain in force when ComputeTransform
// returns early.
void CTMoveRotatePaste::Reset() {
    CTKSTool::Reset();
    m_refA = m_refB = m_refC = m_refD = m_rotCentre = m_offset = CPoint(0, 0);
    m_sin = 0.0;
    m_cos = 1.0;
    m_shiftDown = 0;
    m_shiftReleased = 1;
    m_refPiece = nullptr;
    m_refSize = -1;
    m_refPicks.clear();
    m_selElements.clear();
    m_selPrimitives.clear();
    m_outlines.clear();
}

int CTMoveRotatePaste::OnShiftDown() {
    // Cleared before the test for a repeat, so the release is still reported after a held key has
    // sent several presses. m_shiftDown lets just the first of them switch the mode.
    m_shiftReleased = 0;
    if (m_shiftDown) return 0;
    m_shiftDown = 1;
    m_copyMode = m_copyMode ? 0 : 1;
    OnMouseMove(0, m_ptLastMouse);
    return 1;
}

int CTMoveRotatePaste::OnShiftUp() {
    m_shiftDown = 0;
    if (m_shiftReleased) return 0;
    m_shiftReleased = 1;
    RedrawToolGraphics();
    return 1;
}

bool CTMoveRotatePaste::IsNewReferencePoint(int size, const CPickInfo& pick) const {
    // Compared in the reference size and with every pick taken, not just the one it pairs with. So
    // A lies apart from C, and B from D, and both directions that ComputeTransform needs have a
    // length there. A gap of exactly 0.1 mm passes.
    const CPoint p = CTRotatePaste::GetPickPosition(size, pick);
    const double least = StyleUnitsPerMM() * 0.1;
    for (const CPickInfo& taken : m_refPicks) {
        double d = 0.0;
        PointDistanceEx(p, CTRotatePaste::GetPickPosition(size, taken), d);
        if (d < least) return false;
    }
    return true;
}

// Must run before the first item is selected, because AddOutline stores outlines already carried
// by these values. If a line gives no polyline, ApplyButtJoin meets the same failure in
// CanMakeReferencePoints and changes nothing.
void CTMoveRotatePaste::ComputeTransform() {
    if (LineReferences()) {
        CPointList first, second;
        if (!PickPolyline(m_refPicks[0], m_refSize, &first) || !PickPolyline(m_refPicks[1], m_refSize, &second)) return;
        // A and B are the chosen ends, C and D the points 10 mm beyond them. Both directions point
        // out of their lines, so matching them lays the first line over the second and not end to
        // end against it.
        EndAndBeyond(first, LastEndNearer(first, m_refPicks[0].m_pt), &m_refA, &m_refC);
        EndAndBeyond(second, LastEndNearer(second, m_refPicks[1].m_pt), &m_refB, &m_refD);
    } else if (m_refPicks.size() == 4) {
        m_refA = CTRotatePaste::GetPickPosition(m_refSize, m_refPicks[0]);
        m_refB = CTRotatePaste::GetPickPosition(m_refSize, m_refPicks[1]);
        m_refC = CTRotatePaste::GetPickPosition(m_refSize, m_refPicks[2]);
        m_refD = CTRotatePaste::GetPickPosition(m_refSize, m_refPicks[3]);
    }
    m_offset = CPoint(m_refB.x - m_refA.x, m_refB.y - m_refA.y);
    m_rotCentre = m_refB;
    // AngleCosSin can leave its results as they are when a direction has no length, so the
    // identity is set first.
    m_cos = 1.0;
    m_sin = 0.0;
    AngleCosSin(m_refA, m_refC, m_refB, m_refD, m_cos, m_sin);
}

void CTMoveRotatePaste::SetPickFilter() {
    CPickState& s = m_PickState;
    // Both filters come from the first pick: -1 and null until then, afterwards its size and
    // piece, which hold for the reference and the selection alike.
    s.m_nSizeFilter = m_refSize;
    s.m_pPieceFilter = m_refPiece;
    const int area = m_refPiece ? PICK_AREA_PIECES : PICK_AREA_DRAFTING;
    const int whole = m_refPiece ? PD_PIECE_ELEMENT : PD_ELEMENT;
    switch (m_nStep) {
    case 0:
        s.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        s.m_nDetailMask = PD_POINT | PD_CROSSING | PD_DIVISION | PD_ELEMENT | PD_PIECE_ELEMENT;
        s.m_nElementKinds = 2;
        s.m_nPieceKinds = PK_ASSISTANT_CURVE;
        break;
    case 1:
    case 2:
    case 3:
        s.m_nKindMask = area;
        s.m_nDetailMask = PD_POINT | PD_CROSSING | PD_DIVISION;
        break;
    case 4:
        s.m_nKindMask = area;
        s.m_nDetailMask = whole;
        s.m_nElementKinds = 2;
        s.m_nPieceKinds = PK_ASSISTANT_CURVE;
        break;
    default:
        s.m_nKindMask = area;
        s.m_nDetailMask = whole;
        s.m_nElementKinds = 3;
        s.m_nPieceKinds = PK_POINT_MARK | PK_ASSISTANT_CURVE;
        break;
    }
}

int CTMoveRotatePaste::OnMouseMove(UINT flags, CPoint pt) {
    m_ptLastMouse = pt;
    SetCursorId(m_copyMode ? kButtCursorCopy : kButtCursorMove);
    ClearCursorTexts();
    m_strTyped.clear();
    m_strTypedX.clear();
    m_strTypedY.clear();
    // The filter has to be in place before the base class looks for a pick, and the step may have
    // changed since the last move.
    SetPickFilter();
    const int found = CTKSTool::OnMouseMove(flags, pt);
    static constexpr UINT kPrompts[6] = {kButtPromptFirst, kButtPromptPoint, kButtPromptPoint,
                                         kButtPromptPoint, kButtPromptLine, kButtPromptSelect};
    SetPrompt(kPrompts[std::clamp(m_nStep, 0, kSelectStep)]);
    // Only the tool's own graphics change on a move.
    RedrawToolGraphics();
    return found;
}

void CTMoveRotatePaste::AddOutline(CPointList list) {
    // The same order as CarryPoint, in the reference size, so the preview shows where
    // ApplyButtJoin will put the copies.
    OffsetPointList(list, m_offset.x, m_offset.y, list);
    RotatePointList(list, m_rotCentre, m_sin, m_cos, list);
    m_outlines.push_back(std::move(list));
}

namespace {
// Takes a selected item out with its outline (at the same index); false when
// it was not selected.
template <class T>
bool Deselect(std::vector<T*>& list, T* item, std::vector<CPointList>& outlines) {
    // The index into outlines is the index into this one list. That holds because a use fills
    // either m_selElements or m_selPrimitives, depending on m_refPiece, while m_outlines serves
    // both. The outline goes first, as erasing from the list invalidates the iterator that gives
    // the index.
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    outlines.erase(outlines.begin() + (it - list.begin()));
    list.erase(it);
    return true;
}
}  // namespace

void CTMoveRotatePaste::ToggleSelected(CGDPPrimitive* element, CGPPrimitive* primitive) {
    CPointList outline;
    if (element) {
        if (Deselect(m_selElements, element, m_outlines)) return;
        m_selElements.push_back(element);
        if (auto* p = dynamic_cast<CGDPPoint*>(element)) outline.AddTail(p->GetPos(m_refSize));
        else if (auto* l = dynamic_cast<CGDPLine*>(element)) l->BuildSizePolyline(m_refSize, &outline);
    } else if (primitive) {
        if (Deselect(m_selPrimitives, primitive, m_outlines)) return;
        m_selPrimitives.push_back(primitive);
        if (auto* mark = dynamic_cast<CGPointMark*>(primitive)) {
            if (mark->GetPoint()) outline.AddTail(mark->GetPoint()->GetPos(m_refSize));
        } else if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) {
            curve->GetPolyline(m_refSize, &outline);
        }
    } else {
        return;
    }
    // Stored even when the outline is empty, as for a mark without a point: leaving it out would
    // shift later outlines against their items.
    AddOutline(std::move(outline));
}

int CTMoveRotatePaste::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    const bool linePick = (pick.m_nKind == PICK_ELEMENT && dynamic_cast<CGDPLine*>(pick.m_pElement)) ||
                          (pick.m_nKind == PICK_PIECE_ELEMENT && dynamic_cast<CGAssistantCurve*>(pick.m_pHost));
    switch (m_nStep) {
    case 0:
        if (IsReferencePointPick(pick.m_nKind) || linePick) {
            // The first pick settles the rest of the use: piece or drafting area, the reference
            // size, and whether points (step 1) or a second line (step 4) follow.
            m_refPiece = pick.m_pPiece;
            m_refSize = pick.m_nSize;
            m_refPicks.push_back(pick);
            m_nStep = IsReferencePointPick(pick.m_nKind) ? 1 : 4;
        }
        break;
    case 1:
    case 2:
    case 3:
        if (IsReferencePointPick(pick.m_nKind) && IsNewReferencePoint(m_refSize, pick)) {
            m_refPicks.push_back(pick);
            // Steps 1, 2 and 3 take B, C and D. After D the count reaches 4, which belongs to the
            // line path, so the same click goes on to the selection at 5.
            if (++m_nStep == 4) {
                ComputeTransform();
                m_nStep = kSelectStep;
            }
        }
        break;
    case 4:
        // Both lines must come from the same area: a piece curve with m_refPiece set, or a
        // drafting line without it.
        if (linePick && (pick.m_nKind == PICK_PIECE_ELEMENT) == (m_refPiece != nullptr)) {
            m_refPicks.push_back(pick);
            ComputeTransform();
            m_nStep = kSelectStep;
        }
        break;
    default:
        if (m_refPiece && pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost) {
            ToggleSelected(nullptr, pick.m_pHost);
        } else if (!m_refPiece && pick.m_nKind == PICK_ELEMENT && pick.m_pElement) {
            ToggleSelected(pick.m_pElement, nullptr);
        } else if (!m_bBoxPick) {
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
            SetBoxAnchor(pt, this);
        }
        break;
    }
    Redraw();
    return 1;
}

int CTMoveRotatePaste::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    // A plain click comes through here too, but its release lies on the point just taken and
    // IsNewReferencePoint refuses it. Dragging takes A on the press and B on the release, then C
    // and D the same way.
    if ((m_nStep == 1 || m_nStep == 3) && IsReferencePointPick(pick.m_nKind) && IsNewReferencePoint(m_refSize, pick)) {
        // A press on one point and a release on another give a pair.
        m_refPicks.push_back(pick);
        if (m_nStep == 1) {
            m_nStep = 2;
        } else {
            ComputeTransform();
            m_nStep = kSelectStep;
        }
    } else if (m_nStep == kSelectStep && m_bBoxPick) {
        // A box only adds.
        if (!m_refPiece)
            for (CGDPPrimitive* e : m_BoxElements)
                if (std::find(m_selElements.begin(), m_selElements.end(), e) == m_selElements.end()) ToggleSelected(e, nullptr);
        // ToggleSelected would drop an item already chosen, hence the search before it. Items of
        // other pieces are passed over, because the reference points belong to m_refPiece.
        if (m_refPiece)
            for (CGPPrimitive* p : m_BoxPrimitives)
                if (p->GetPattern() == m_refPiece &&
                    std::find(m_selPrimitives.begin(), m_selPrimitives.end(), p) == m_selPrimitives.end())
                    ToggleSelected(nullptr, p);
    }
    if (m_bBoxPick) {
        ClearBoxPick();
        m_ptBoxStart = m_ptBoxEnd = pt;
    }
    Redraw();
    return 1;
}

int CTMoveRotatePaste::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (m_nStep == 0) return m_bBoxPick ? 1 : CTKSTool::OnRButtonDown(flags, pt);
    if (m_nStep == kSelectStep && (m_refPiece ? !m_selPrimitives.empty() : !m_selElements.empty())) ApplyButtJoin();
    Redraw();
    return 1;
}

// The order is fixed: test the references, save the undo state, make A to D as real points, copy
// the selection, move the copies, settle, reset. The selection is read as late as
// SettleSelectionCopy, so Finish, which clears it, comes last.
void CTMoveRotatePaste::ApplyButtJoin() {
    CGStyle* style = GetStyle();
    if (!style) return;
    // References that cannot give their points end the tool with nothing
    // changed and no entry.
    if (!CanMakeReferencePoints()) {
        Finish();
        return;
    }
    // Before the reference points are made: one undo takes them back too.
    SaveUndo();
    CGDPPoint* ref[4] = {nullptr, nullptr, nullptr, nullptr};  // A, B, C, D
    if (LineReferences()) {
        for (int k = 0; k < 2; ++k) {
            CPointList poly;
            if (!PickPolyline(m_refPicks[k], m_refSize, &poly)) break;
            // Decided once, in the reference size, and used for the other sizes too. A line whose
            // length differs between sizes could otherwise change ends relative to the click.
            const bool last = LastEndNearer(poly, m_refPicks[k].m_pt);
            CGDPPoint* end = m_refPiece ? new CGDPPoint(m_refPiece, g_MarkColor1, 0) : new CGDPPoint(style, g_MarkColor1, 0);
            CGDPPoint* beyond = m_refPiece ? new CGDPPoint(m_refPiece, g_MarkColor1, 0) : new CGDPPoint(style, g_MarkColor1, 0);
            for (CGDPPoint* p : {end, beyond}) {
                if (m_refPiece) m_refPiece->AddCtrlPoint(p);
                else style->AddCtrlPoint(p);
            }
            CPoint e0, b0;
            EndAndBeyond(poly, last, &e0, &b0);
            for (int i = 0; i < end->GetPosCount(); ++i) {
                CPoint e = e0, b = b0;
                CPointList sizePoly;
                // A size without a polyline of its own keeps the reference size's ends.
                if (i != m_refSize && PickPolyline(m_refPicks[k], i, &sizePoly)) EndAndBeyond(sizePoly, last, &e, &b);
                end->SetPos(i, e.x, e.y);
                beyond->SetPos(i, b.x, b.y);
            }
            // The first line gives A and C, the second B and D, hence the step of two: k = 1 fills
            // ref[1] and ref[3].
            ref[k] = end;
            ref[k + 2] = beyond;
        }
    } else if (m_refPicks.size() == 4) {
        for (int k = 0; k < 4; ++k) {
            CPickInfo pick = m_refPicks[k];
            ref[k] = pick.MakePoint();
        }
    }
    if (!ref[0] || !ref[1] || !ref[2] || !ref[3]) {
        // What was made goes again with the entry.
        RollBack();
        Finish();
        return;
    }
    if (m_refPiece) m_refPiece->RebuildLinks();
    else style->RebuildLinks();

    // In butt-join mode the copies take over what measured or rested on the selection.
    const CSelectionCopy copy = CopySelection(style, m_refPiece, m_selElements, m_selPrimitives, !m_copyMode);
    // Each size moves by its own reference.
    for (int i = 0; i < style->GetSizeCount(); ++i) {
        // The distance may differ by size: with A at (0, 0) in two sizes and B at (500, 0) in one
        // and (520, 0) in the other, the copies move 500 and 520 units.
        const CPoint a = ref[0]->GetPos(i), b = ref[1]->GetPos(i), c = ref[2]->GetPos(i), d = ref[3]->GetPos(i);
        // Where C lies on A or D on B the size turns as the reference size does.
        double cosine = m_cos, sine = m_sin;
        AngleCosSin(a, c, b, d, cosine, sine);
        const CPoint offset(b.x - a.x, b.y - a.y);
        for (auto& [source, point] : copy.m_points) {
            CPoint q = point->GetPos(i);
            CarryPoint(q, offset, b, sine, cosine);
            point->SetPos(i, q.x, q.y);
        }
    }
    SettleSelectionCopy(style, m_refPiece, copy, m_selElements, m_selPrimitives, !m_copyMode);
    Finish();
}

void CTMoveRotatePaste::Cancel() {
    CTKSTool::Cancel();
    Reset();
    Redraw();
}

bool CTMoveRotatePaste::CanMakeReferencePoints() const {
    // Asks what ApplyButtJoin depends on without changing the model. One list serves both lines
    // because PickPolyline empties it first.
    if (LineReferences()) {
        CPointList poly;
        return PickPolyline(m_refPicks[0], m_refSize, &poly) && PickPolyline(m_refPicks[1], m_refSize, &poly);
    }
    if (m_refPicks.size() != 4) return false;
    for (const CPickInfo& pick : m_refPicks)
        if (!IsReferencePointPick(pick.m_nKind) || (pick.m_nKind == PICK_POINT && !pick.m_pPoint)) return false;
    return true;
}

void CTMoveRotatePaste::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

int CTMoveRotatePaste::CanUndoStep() {
    return (m_nStep > 0 || m_bBoxPick || !m_selElements.empty() || !m_selPrimitives.empty()) ? 1 : 0;
}

int CTMoveRotatePaste::UndoStep() {
    // An open box goes first, then the last selected item, then the whole reference. Reference
    // picks are not undone one by one: steps 1 to 4 go straight to Reset.
    if (m_bBoxPick) {
        ClearBoxPick();
    } else if (m_nStep == kSelectStep) {
        if (!m_selElements.empty()) {
            m_selElements.pop_back();
            // The last outline belongs to the last item, so the two lists shrink together.
            m_outlines.pop_back();
        } else if (!m_selPrimitives.empty()) {
            m_selPrimitives.pop_back();
            m_outlines.pop_back();
        } else {
            Reset();
        }
    } else if (m_nStep > 0) {
        Reset();
    }
    OnMouseMove(0, m_ptLastMouse);
    return 1;
}

void CTMoveRotatePaste::Draw(CDC* dc) {
    const float width = g_LineThickness + 1.0f;
    CGPattern* piece = m_refPiece;
    // A reference line highlighted with a mark on its chosen end.
    auto drawLine = [&](const CPickInfo& pick, COLORREF colour) {
        if (pick.m_nKind == PICK_ELEMENT) HighlightDraftElement(dc, pick.m_pElement, colour);
        else HighlightPrimitive(dc, pick.m_pHost, m_refSize, false, colour);
        CPointList poly;
        if (!PickPolyline(pick, m_refSize, &poly)) return;
        // The same choice of end as in ComputeTransform, so the marks show which ends will meet.
        const CPoint end = LastEndNearer(poly, pick.m_pt) ? poly.GetTail() : poly.GetHead();
        DrawPointMark(piece, dc, end.x, end.y, colour, g_PointDotSize, g_PointMarkSize2);
    };
    if (m_nStep >= 1 && m_nStep <= 4) {
        for (const CPickInfo& pick : m_refPicks) {
            if (IsReferencePointPick(pick.m_nKind)) {
                const CPoint p = CTRotatePaste::GetPickPosition(m_refSize, pick);
                DrawDotMark(piece, dc, p.x, p.y, g_MarkColor1, g_PointDotSize);
            } else {
                drawLine(pick, g_MarkColor1);
            }
        }
    } else if (m_nStep == kSelectStep) {
        if (LineReferences()) {
            for (const CPickInfo& pick : m_refPicks) drawLine(pick, g_MarkColor2);
        } else {
            DrawPointList(piece, dc, BuildArrow(m_refA, m_refB), 0, width, g_MarkColor2);
            DrawPointList(piece, dc, BuildArrow(m_refC, m_refD), 0, width, g_MarkColor2);
            // BuildArrow returns the bare head for a longer arrow, so the shafts are drawn here.
            for (auto [p, q] : {std::pair{m_refA, m_refB}, std::pair{m_refC, m_refD}}) {
                CPointList segment;
                segment.AddTail(p);
                segment.AddTail(q);
                DrawPointList(piece, dc, segment, 0, width, g_MarkColor2);
            }
        }
        if (m_bBoxPick) {
            DrawBoxOutline(dc, ToolLineWidth(), g_MarkColor1);
            for (CGDPPrimitive* e : m_BoxElements) HighlightDraftElement(dc, e, g_MarkColor1);
            for (CGPPrimitive* p : m_BoxPrimitives) HighlightPrimitive(dc, p, m_refSize, false, g_MarkColor1);
        }
        // Two or more points are a line, one is a point, and an empty outline draws nothing.
        for (const CPointList& list : m_outlines) {
            if (list.GetCount() >= 2) DrawPointList(piece, dc, list, 0, width, g_MarkColor1);
            else if (list.GetCount() == 1) DrawDotMark(piece, dc, list.GetHead().x, list.GetHead().y, g_MarkColor1, g_PointDotSize);
        }
        if (m_bBoxPick) return;
    }
    CTKSTool::Draw(dc);
}
