// The rotate tool: selection, centre, start and end, the direction snap, the
// preview, and the rotation of copies in every size.
#include "tools/transform/RotatePaste.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/transform/LineCopies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {
constexpr int kRotateCursorCopy = 831;
constexpr int kRotateCursorRotate = 830;
constexpr UINT kRotatePromptSelect = 40077;
constexpr UINT kRotatePromptCentre = 40078;
constexpr UINT kRotatePromptStart = 40079;
constexpr UINT kRotatePromptEnd = 40080;
// pi as the rotation's conversions take it.
constexpr double kRotatePi = 3.14159265359;
constexpr double kSnapTangent = 0.17453292519944444;  // tan(10°), as the snap has always compared

// A typed angle in degrees; false for text that is no finite number.
bool ReadAngle(const std::string& text, double* degrees) {
    // The text must be a number from end to end: "45" is taken, "45x" and "inf" are refused, and
    // the caller's value stays as it was on false. std::isfinite also turns away a number too
    // large for a double, which strtod returns as infinity.
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return false;
    *degrees = value;
    return true;
}

template <class T>
bool Remove(std::vector<T>& list, const T& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
}  // namespace

CTRotatePaste::CTRotatePaste() {
    CTRotatePaste::Reset();
}

void CTRotatePaste::Reset() {
    CTKSTool::Reset();
    m_selElements.clear();
    m_selPrimitives.clear();
    m_pSelPiece = nullptr;
    m_nSelSize = -1;
    m_Centre.Clear();
    m_Start.Clear();
    m_End.Clear();
    m_SourceOutlines.clear();
    m_PreviewOutlines.clear();
    m_bShiftDown = 0;
    m_bShiftReleased = 1;
    m_bSnapped = 0;
    m_dSnappedAngle = 0.0;
}

int CTRotatePaste::OnShiftDown() {
    m_bShiftReleased = 0;
    if (m_bShiftDown) return 0;
    m_bShiftDown = 1;
    m_copyMode = m_copyMode ? 0 : 1;
    OnMouseMove(0, m_ptLastMouse);
    return 1;
}

int CTRotatePaste::OnShiftUp() {
    m_bShiftDown = 0;
    if (m_bShiftReleased) return 0;
    m_bShiftReleased = 1;
    return 1;
}

// Gives a pick's place in one size. A pick that carries a point is looked up in that size;
// crossings, divisions and free picks give the position of the pick whatever the size. The same
// happens for size -1 or one beyond the point's count, which keeps GetPos within its range.
CPoint CTRotatePaste::GetPickPosition(int size, const CPickInfo& pick) {
    CGDPPoint* point = nullptr;
    if (pick.m_nKind == PICK_POINT) point = pick.m_pPoint;
    else if (pick.m_nKind == PICK_CTRL_POINT) {
        point = dynamic_cast<CGDPPoint*>(pick.m_pElement);
        if (!point) point = pick.m_Elem.GetDesignPoint();
    }
    if (point && size >= 0 && size < point->GetPosCount()) return point->GetPos(size);
    return pick.m_pt;
}

bool CTRotatePaste::IsPointPick(int kind) const {
    return kind == PICK_POINT || kind == PICK_CROSSING || kind == PICK_DIVISION || kind == PICK_CTRL_POINT;
}

bool CTRotatePaste::FarEnough(CPoint p, CPoint from) const {
    // The mouse steps use this for centre to start, centre to end and start to end, so both arms
    // of the angle have a length and a click cannot ask for a turn of nothing. Exactly 0.1 mm is
    // enough.
    return PointDistance(p, from) >= StyleUnitsPerMM() * 0.1;
}

void CTRotatePaste::SetPickFilter() {
    CPickState& s = m_PickState;
    s.m_nSizeFilter = m_nSelSize;
    s.m_pPieceFilter = m_pSelPiece;
    const bool piece = m_pSelPiece != nullptr;
    switch (m_nStep) {
    case 0:
        s.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        s.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT;
        s.m_nElementKinds = 3;
        s.m_nPieceKinds = PK_POINT_MARK | PK_ASSISTANT_CURVE;
        break;
    case 1:
        // Once something is selected the other area is shut out, since m_pSelPiece stands for the
        // whole selection: primitives of one piece, or drafting elements when it is null.
        s.m_nKindMask = piece ? PICK_AREA_PIECES : PICK_AREA_DRAFTING;
        s.m_nDetailMask = piece ? PD_PIECE_ELEMENT : PD_ELEMENT;
        s.m_nElementKinds = 3;
        s.m_nPieceKinds = PK_POINT_MARK | PK_ASSISTANT_CURVE;
        break;
    default:
        s.m_nKindMask = piece ? PICK_AREA_PIECES : PICK_AREA_DRAFTING;
        if (piece) s.m_nPieceKinds = 0x303;
        s.m_nDetailMask = m_nStep == 4 ? 0xC7 : 0xC3;
        break;
    }
}

CPoint CTRotatePaste::TurnedOnScreen(CPoint v) const {
    // A direction on screen, in the selection piece's own frame.
    return m_pSelPiece ? m_pSelPiece->UnrotatePoint(v.x, v.y) : v;
}

int CTRotatePaste::SnapEndDirection(CPoint centre, CPoint start, CPoint* cursor) {
    m_bSnapped = 0;
    if (*cursor == centre || *cursor == start) return 0;
    const int d = StyleUnitsPerMM() * 10;
    const CPoint steps[8] = {{d, 0}, {d, d}, {0, d}, {-d, d}, {-d, 0}, {-d, -d}, {0, -d}, {d, -d}};
    // Tries the eight directions at 45° steps. The accepted zones reach about 9.9° to either side
    // and so do not overlap, which means the order of the loop does not decide the result.
    for (int i = 0; i < 8; ++i) {
        const CPoint v = TurnedOnScreen(steps[i]);
        const CPoint dir(centre.x + v.x, centre.y + v.y);
        CPoint foot;
        FootOnLinePts(centre, dir, *cursor, foot);
        // A foot on the centre means the cursor is square to this direction, and the distance
        // along it would be zero in the division below.
        if (foot == centre) continue;
        double off = 0, along = 0;
        PointDistanceEx(*cursor, foot, off);
        PointDistanceEx(centre, foot, along);
        // The line runs both ways from the centre, and a foot on the far side belongs to the
        // opposite direction. The products are taken in double because those of two int
        // coordinates could overflow.
        const bool sameSide = static_cast<double>(foot.x - centre.x) * v.x + static_cast<double>(foot.y - centre.y) * v.y > 0;
        // In the drafting area, with the centre at (0, 0) and the cursor at (1000, 100), direction
        // 0 has its foot at (1000, 0): 100 / 1000 = 0.1 lies below 0.1745 and snaps. At (1000,
        // 300) the ratio is 0.3 for direction 0 and about 0.54 for 45°, so the cursor stays free.
        if (!sameSide || off / along >= kSnapTangent) continue;
        *cursor = dir;
        // Kept as an angle on screen, for SpreadEndPointToSizes to repeat in the other sizes. The
        // cursor has just been given some point on the direction; OnMouseMove then brings it to
        // the right distance.
        m_dSnappedAngle = 45.0 * i;
        m_bSnapped = 1;
        return 1;
    }
    return 0;
}

int CTRotatePaste::OnMouseMove(UINT flags, CPoint pt) {
    m_ptLastMouse = pt;
    SetCursorId(m_copyMode ? kRotateCursorCopy : kRotateCursorRotate);
    static constexpr UINT kPrompts[5] = {kRotatePromptSelect, kRotatePromptSelect, kRotatePromptCentre, kRotatePromptStart, kRotatePromptEnd};
    SetPrompt(kPrompts[std::clamp(m_nStep, 0, 4)]);
    SetPickFilter();
    if (m_nStep <= 2) m_strTyped.clear();
    const int found = CTKSTool::OnMouseMove(flags, pt);
    if (m_nStep == 4) {
        CPickInfo& pick = m_PickState.m_Pick;
        const CPoint c = GetPickPosition(m_nSelSize, m_Centre), s = GetPickPosition(m_nSelSize, m_Start);
        if (pick.m_nKind == PICK_FREE) {
            CPoint cursor = pick.m_pt;
            // Ctrl lets the end turn freely. m_bSnapped is then cleared, as it is for a pick on a
            // real target, because ApplyRotation and SpreadEndPointToSizes read it later.
            if (!(flags & MK_CONTROL)) SnapEndDirection(c, s, &cursor);
            else m_bSnapped = 0;
            // A free end is put on the circle through the start point. The pick itself is changed,
            // so the click reads the new value. With centre (0, 0), start (300, 0) and the cursor
            // at (0, 50), the end becomes (0, 300). On the centre itself there is no direction to
            // follow.
            pick.m_pt = cursor == c ? c : PointTowards(c, cursor, PointDistance(c, s));
        } else {
            m_bSnapped = 0;
        }
        ClearCursorTexts();
        if (!m_strTyped.empty()) SetCursorText(pick.m_pt.x, pick.m_pt.y, CCursorText(pick.m_pt, "A=" + m_strTyped));
        UpdatePreview(c, s, pick.m_pt);
    }
    RedrawToolGraphics();
    return found;
}

void CTRotatePaste::ToggleElement(CGDPPrimitive* element) {
    if (!element) return;
    if (!Remove(m_selElements, element)) m_selElements.push_back(element);
}

void CTRotatePaste::TogglePrimitive(CGPPrimitive* primitive) {
    if (!primitive) return;
    if (!Remove(m_selPrimitives, primitive)) m_selPrimitives.push_back(primitive);
}

int CTRotatePaste::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    switch (m_nStep) {
    case 0:
    case 1: {
        if (pick.m_nKind == PICK_ELEMENT && pick.m_pElement && (m_nStep == 0 || !m_pSelPiece)) {
            if (m_nStep == 0) m_nSelSize = pick.m_nSize, m_pSelPiece = nullptr;
            ToggleElement(pick.m_pElement);
            m_nStep = 1;
        } else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost && (m_nStep == 0 || m_pSelPiece)) {
            if (m_nStep == 0) m_nSelSize = pick.m_nSize, m_pSelPiece = pick.m_pHost->GetPattern();
            TogglePrimitive(pick.m_pHost);
            m_nStep = 1;
        } else if (!m_bBoxPick) {
            m_bBoxPick = 1;
            m_ptBoxStart = m_ptBoxEnd = pt;
            SetBoxAnchor(pt, this);
        }
        // Clicking the last selected item away leaves nothing to turn, so the tool starts over and
        // a new size and area can be chosen.
        if (m_nStep == 1 && m_selElements.empty() && m_selPrimitives.empty()) Reset();
        break;
    }
    case 2:
        if (IsPointPick(pick.m_nKind)) {
            m_Centre = pick;
            m_nStep = 3;
        }
        break;
    case 3:
        if (IsPointPick(pick.m_nKind) && FarEnough(GetPickPosition(m_nSelSize, pick), GetPickPosition(m_nSelSize, m_Centre))) {
            m_Start = pick;
            BuildSourceOutlines();
            m_nStep = 4;
        }
        break;
    case 4: {
        bool usable = pick.m_nKind == PICK_FREE || IsPointPick(pick.m_nKind);
        // A pick on a line goes to the base class first, whose result says whether it can serve as
        // an end. The position is read from m_PickState after that call, in case the call has
        // changed it.
        if (IsOnLinePick(pick.m_nKind)) usable = CTKSTool::OnLButtonDown(flags, pt) != 0;
        const CPoint e = GetPickPosition(m_nSelSize, m_PickState.m_Pick);
        if (usable && FarEnough(e, GetPickPosition(m_nSelSize, m_Centre)) &&
            FarEnough(e, GetPickPosition(m_nSelSize, m_Start))) {
            m_End = m_PickState.m_Pick;
            ApplyRotation();
        }
        break;
    }
    default: break;
    }
    Redraw();
    return 1;
}

int CTRotatePaste::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (m_bBoxPick && m_nStep <= 1) {
        if (!m_BoxElements.empty() && (m_nStep == 0 || !m_pSelPiece)) {
            // A box has no single picked size, so drafting elements are measured in the base size.
            // When a first box holds both kinds, the drafting elements win and the piece branch is
            // not reached.
            if (m_nStep == 0) m_nSelSize = StyleBaseSize(), m_pSelPiece = nullptr;
            for (CGDPPrimitive* e : m_BoxElements)
                if (std::find(m_selElements.begin(), m_selElements.end(), e) == m_selElements.end())
                    m_selElements.push_back(e);
            m_nStep = 1;
        } else if (!m_BoxPrimitives.empty() && (m_nStep == 0 || m_pSelPiece)) {
            // The first primitive decides the size and the piece; those of other pieces in the box
            // are left out below.
            if (m_nStep == 0) m_nSelSize = m_BoxPrimitiveSizes.front(), m_pSelPiece = m_BoxPrimitives.front()->GetPattern();
            for (CGPPrimitive* p : m_BoxPrimitives)
                if (p->GetPattern() == m_pSelPiece &&
                    std::find(m_selPrimitives.begin(), m_selPrimitives.end(), p) == m_selPrimitives.end())
                    m_selPrimitives.push_back(p);
            m_nStep = 1;
        }
        ClearBoxPick();
        m_ptBoxStart = m_ptBoxEnd = pt;
    } else if (m_nStep == 3 && IsPointPick(pick.m_nKind) &&
               FarEnough(GetPickPosition(m_nSelSize, pick), GetPickPosition(m_nSelSize, m_Centre))) {
        // Pressing on the centre and releasing on another point gives centre and start in one
        // drag. The release of a plain click lies on the centre and changes nothing.
        m_Start = pick;
        BuildSourceOutlines();
        m_nStep = 4;
    } else if (m_nStep == 4 && IsPointPick(pick.m_nKind)) {
        // The release of the click that set the start also arrives here, and is turned away
        // because it lies too near the start. A release in free space does not end the turn; that
        // takes a press.
        const CPoint e = GetPickPosition(m_nSelSize, pick);
        if (FarEnough(e, GetPickPosition(m_nSelSize, m_Centre)) && FarEnough(e, GetPickPosition(m_nSelSize, m_Start))) {
            m_End = pick;
            ApplyRotation();
        }
    }
    Redraw();
    return 1;
}

int CTRotatePaste::OnRButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    if (m_nStep == 0) return CTKSTool::OnRButtonDown(flags, pt);
    if (m_nStep == 1 && (m_pSelPiece ? !m_selPrimitives.empty() : !m_selElements.empty())) {
        m_nStep = 2;
        // Run again because the prompt and the pick filter depend on the step, which has just
        // changed.
        OnMouseMove(flags, pt);
    }
    Redraw();
    return 1;
}

int CTRotatePaste::OnConfirm() {
    if (m_nStep == 4 && !m_strTyped.empty()) {
        // The pick under the cursor is still needed: ApplyRotation uses its side to choose the
        // sense of the typed angle.
        m_End = m_PickState.m_Pick;
        ApplyRotation();
        Redraw();
    }
    return 1;
}

void CTRotatePaste::BuildSourceOutlines() { m_SourceOutlines = SelectionOutlines(m_nSelSize); }

CPointList CTRotatePaste::ElementOutline(CGDPPrimitive* element, int size) {
    CPointList list;
    if (auto* p = dynamic_cast<CGDPPoint*>(element)) list.AddTail(p->GetPos(size));
    else if (auto* l = dynamic_cast<CGDPLine*>(element)) l->BuildSizePolyline(size, &list);
    return list;
}

CPointList CTRotatePaste::PrimitiveOutline(CGPPrimitive* primitive, int size) {
    CPointList list;
    if (auto* mark = dynamic_cast<CGPointMark*>(primitive)) {
        if (mark->GetPoint()) list.AddTail(mark->GetPoint()->GetPos(size));
    } else if (auto* curve = dynamic_cast<CGAssistantCurve*>(primitive)) {
        curve->GetPolyline(size, &list);
    }
    return list;
}

// Elements come first, then primitives, with one list per item even if it is empty. UpdatePreview
// pairs source and preview outlines by this index.
std::vector<CPointList> CTRotatePaste::SelectionOutlines(int size) const {
    std::vector<CPointList> out;
    for (CGDPPrimitive* e : m_selElements) out.push_back(ElementOutline(e, size));
    for (CGPPrimitive* p : m_selPrimitives) out.push_back(PrimitiveOutline(p, size));
    return out;
}

void CTRotatePaste::UpdatePreview(CPoint centre, CPoint start, CPoint end) {
    double cosine = 1.0, sine = 0.0;
    AngleCosSin(centre, start, centre, end, cosine, sine);
    // The outlines keep their points from move to move: only the positions change.
    if (m_PreviewOutlines.size() != m_SourceOutlines.size()) m_PreviewOutlines = m_SourceOutlines;
    for (std::size_t i = 0; i < m_SourceOutlines.size(); ++i) {
        // Turned from the source outlines at each call and not from the last preview, so rounding
        // to whole units does not add up over many moves.
        const CPointList& from = m_SourceOutlines[i];
        CPointList& to = m_PreviewOutlines[i];
        if (to.GetCount() != from.GetCount()) to = from;
        POSITION a = from.GetHeadPosition(), b = to.GetHeadPosition();
        while (a && b) {
            CPoint p = from.GetNext(a);
            RotatePointInPlace(p, centre, sine, cosine);
            to.GetNext(b) = p;
        }
    }
}

// Shows a proposed end point in the preview without touching the model. m_End takes it as well,
// though ApplyRotation sets the final position from the dialog's last target.
void CTRotatePaste::OnDialogEndPoint(int x, int y) {
    m_PickState.m_Pick.m_pt = CPoint(x, y);
    m_End.m_pt = CPoint(x, y);
    UpdatePreview(GetPickPosition(m_nSelSize, m_Centre), GetPickPosition(m_nSelSize, m_Start), CPoint(x, y));
    RedrawToolGraphics();
}

// Fills in the end point for the other sizes. Its position in the given size must be set already,
// since the angle and the chord are measured there. Mode 1 keeps the distance from start to end, a
// snap keeps the direction on screen, and otherwise the angle is kept.
void CTRotatePaste::SpreadEndPointToSizes(CGDPPoint* c, CGDPPoint* s, CGDPPoint* e, int size, int mode) {
    if (!c || !s || !e) return;
    const CPoint cs = c->GetPos(size), ss = s->GetPos(size), es = e->GetPos(size);
    double cosine = 1.0, sine = 0.0;
    AngleCosSin(cs, ss, cs, es, cosine, sine);
    const int chord = PointDistance(ss, es);
    for (int i = 0; i < e->GetPosCount(); ++i) {
        if (i == size) continue;
        const CPoint ci = c->GetPos(i), si = s->GetPos(i);
        CPoint ei = si;
        if (mode == 1) {
            CPoint a, b;
            // The end must lie on this size's own circle about its centre and at the reference
            // chord from its start. With centre (0, 0), start (300, 0) and end (0, 300) the chord
            // is 424; a size with the same centre and its start at (400, 0) then turns by about
            // 64° instead of 90°.
            const int n = IntersectCirclesPt(ci.x, ci.y, PointDistance(ci, si), si.x, si.y, chord, a, b);
            if (n == 1) ei = a;
            else if (n >= 2) {
                // Both crossings fit the chord; the one nearer the reference end keeps the turn to
                // the same side.
                double da = 0, db = 0;
                PointDistanceEx(a, es, da);
                PointDistanceEx(b, es, db);
                ei = db < da ? b : a;
            } else {
                // A chord longer than twice the radius, such as 424 on a circle of radius 200, has
                // no crossing, so the reference end is used as it stands.
                ei = es;
            }
        } else if (m_bSnapped) {
            // The same direction on screen in every size.
            const int r = PointDistance(ci, si);
            // The vector starts along the screen's horizontal, brought into the piece's frame, and
            // is then turned by the snapped angle. Its length is this size's own radius.
            const CPoint v = TurnedOnScreen(CPoint(r, 0));
            ei = CPoint(ci.x + v.x, ci.y + v.y);
            const double a = m_dSnappedAngle * kRotatePi / 180.0;
            RotatePointInPlace(ei, ci, std::sin(a), std::cos(a));
        } else {
            RotatePointInPlace(ei, ci, sine, cosine);
        }
        e->SetPos(i, ei.x, ei.y);
    }
}

int CTRotatePaste::ApplyRotation() {
    CGStyle* style = GetStyle();
    if (!style) return 0;
    const int size = m_nSelSize >= 0 ? m_nSelSize : style->GetBaseSizeIndex();
    const CPoint c = GetPickPosition(size, m_Centre), s = GetPickPosition(size, m_Start);
    enum { kPicked, kTyped, kSnapped, kDialog } how = kPicked;
    CPoint end = m_End.m_pt;
    int spreadMode = 0;
    // A pick on a real target goes on as it is. For a free end a typed angle comes before a snap,
    // and the dialog opens when there is neither.
    if (m_End.m_nKind == PICK_FREE) {
        if (!m_strTyped.empty()) {
            double degrees = 0.0;
            if (!ReadAngle(m_strTyped, &degrees)) return 0;
            how = kTyped;
            // The size of the angle; its sense follows the cursor's side.
            const double a = std::fabs(degrees) * kRotatePi / 180.0;
            CPoint plus = s, minus = s;
            RotatePointInPlace(plus, c, std::sin(a), std::cos(a));
            RotatePointInPlace(minus, c, std::sin(-a), std::cos(-a));
            double dp = 0, dm = 0;
            PointDistanceEx(plus, m_End.m_pt, dp);
            PointDistanceEx(minus, m_End.m_pt, dm);
            // Both senses are tried and the one ending nearer the cursor wins, with plus on a tie.
            // So 30 and -30 give the same result for the same cursor.
            end = dm < dp ? minus : plus;
            m_bSnapped = 0;  // a typed angle turns every size by itself
        } else if (m_bSnapped) {
            how = kSnapped;
        } else {
            how = kDialog;
            CRotateDlg dlg;
            dlg.m_ptCentre = c;
            dlg.m_ptReference = s;
            dlg.m_ptTarget = m_End.m_pt;
            dlg.m_pOwner = this;
            SetPrompt(kIdlePromptId);
            if (RunRotateDialog(&dlg) != IDOK) {
                Reset();
                Redraw();
                return 0;
            }
            end = dlg.m_ptLastTarget;
            spreadMode = dlg.m_nMode == 1 ? 1 : 0;
        }
    }
    // Nothing has changed before this point: a cancelled dialog leaves no entry.
    SaveUndo();
    CPickInfo picks[3] = {m_Centre, m_Start, m_End};
    CGDPPoint* pc = picks[0].MakePoint();
    CGDPPoint* ps = picks[1].MakePoint();
    CGDPPoint* pe = picks[2].MakePoint();
    if (!pc || !ps || !pe) {
        Finish();
        return 1;
    }
    // kPicked keeps the positions MakePoint gave, so sizes may turn by different angles. The other
    // ways know the end in one size and have to set it here; spreadMode counts in the spread
    // branch alone.
    if (how != kPicked) {
        const bool spread = m_pSelPiece || how == kSnapped;
        if (spread) {
            pe->SetPos(size, end.x, end.y);
            SpreadEndPointToSizes(pc, ps, pe, size, spreadMode);
        } else {
            pe->SetPos(-1, end.x, end.y);
        }
    }
    if (m_pSelPiece) m_pSelPiece->RebuildLinks();
    else style->RebuildLinks();

    // In rotate mode the rotated lines take over what measured or rested on the old ones.
    const CSelectionCopy copy = CopySelection(style, m_pSelPiece, m_selElements, m_selPrimitives, !m_copyMode);
    // Each size turns by its own angle.
    for (int f = 0; f < style->GetSizeCount(); ++f) {
        // Centre, start and end are read anew for the size. If the end stands 30° from the start
        // in one size and 35° in another, the copies turn by 30° and 35°, about the centre of that
        // size.
        const CPoint cf = pc->GetPos(f), sf = ps->GetPos(f), ef = pe->GetPos(f);
        double cosine = 1.0, sine = 0.0;
        AngleCosSin(cf, sf, cf, ef, cosine, sine);
        for (auto& [source, point] : copy.m_points) {
            CPoint q = point->GetPos(f);
            RotatePointInPlace(q, cf, sine, cosine);
            point->SetPos(f, q.x, q.y);
        }
    }
    // Takes the same selection and flag as CopySelection, and has to come before Finish, which
    // clears the selection.
    SettleSelectionCopy(style, m_pSelPiece, copy, m_selElements, m_selPrimitives, !m_copyMode);
    Finish();
    return 1;
}

void CTRotatePaste::Cancel() {
    CTKSTool::Cancel();
    Reset();
    Redraw();
}

void CTRotatePaste::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

int CTRotatePaste::CanUndoStep() {
    return (m_nStep > 0 || m_bBoxPick || !m_selElements.empty() || !m_selPrimitives.empty()) ? 1 : 0;
}

int CTRotatePaste::UndoStep() {
    if (m_bBoxPick) {
        ClearBoxPick();
    } else if (m_nStep == 4) {
        return 0;
    } else if (m_nStep == 3) {
        m_nStep = 2;
    } else if (m_nStep == 2 || m_nStep == 1) {
        // From step 2 the undo reopens the selection and also takes its last item off. When that
        // empties it, Reset frees the size and the area for a new choice.
        m_nStep = 1;
        if (!m_selElements.empty()) m_selElements.pop_back();
        else if (!m_selPrimitives.empty()) m_selPrimitives.pop_back();
        if (m_selElements.empty() && m_selPrimitives.empty()) Reset();
    }
    OnMouseMove(0, m_ptLastMouse);
    return 1;
}

void CTRotatePaste::Draw(CDC* dc) {
    // What the tool shows, the selection, what a box would add, the element
    // a click would take, its turned copy and the construction lines, stands
    // out from the lines beneath it: one unit wider than a normal line.
    const float width = WideToolLineWidth();
    auto outline = [&](CGPattern* piece, const CPointList& list) {
        if (list.GetCount() == 1) DrawDotMark(piece, dc, list.GetHead().x, list.GetHead().y, g_MarkColor1, g_PointDotSize);
        else DrawPointList(piece, dc, list, 0, width, g_MarkColor1);
    };
    // In the size it was picked in, where the turn is measured.
    for (const CPointList& list : SelectionOutlines(m_nSelSize)) outline(m_pSelPiece, list);
    if (m_nStep <= 1 && m_bBoxPick) {
        // Only what the release would add: the selection already shows.
        const bool pieces = m_nStep == 1 && m_pSelPiece;
        if (m_nStep == 0 || !pieces) {
            const int base = StyleBaseSize();
            for (CGDPPrimitive* e : m_BoxElements)
                if (std::find(m_selElements.begin(), m_selElements.end(), e) == m_selElements.end())
                    outline(e->GetOwnerPattern(), ElementOutline(e, base));
        }
        if (m_nStep == 0 || pieces) {
            for (std::size_t i = 0; i < m_BoxPrimitives.size(); ++i) {
                CGPPrimitive* p = m_BoxPrimitives[i];
                if (std::find(m_selPrimitives.begin(), m_selPrimitives.end(), p) == m_selPrimitives.end())
                    outline(p->GetPattern(), PrimitiveOutline(p, m_BoxPrimitiveSizes[i]));
            }
        }
        DrawBoxOutline(dc, width, g_MarkColor1);
        DrawCursorTexts(dc);
        return;
    }
    const CPickInfo& pick = m_PickState.m_Pick;
    // Nothing is selected yet and m_nSelSize is still -1, so the element under the cursor is drawn
    // in the size of its own pick.
    if (m_nStep == 0) {
        if (pick.m_nKind == PICK_ELEMENT && pick.m_pElement)
            outline(pick.m_pElement->GetOwnerPattern(), ElementOutline(pick.m_pElement, pick.m_nSize));
        else if (pick.m_nKind == PICK_PIECE_ELEMENT && pick.m_pHost)
            outline(pick.m_pHost->GetPattern(), PrimitiveOutline(pick.m_pHost, pick.m_nSize));
        DrawCursorTexts(dc);
        return;
    }
    if (m_nStep == 3) {
        CPointList band;
        band.AddTail(GetPickPosition(m_nSelSize, m_Centre));
        band.AddTail(pick.m_pt);
        DrawPointList(m_pSelPiece, dc, band, 0, width, g_MarkColor2);
    } else if (m_nStep == 4) {
        for (const CPointList& list : m_PreviewOutlines) outline(m_pSelPiece, list);
        // Start, centre and end in one line show the two arms of the angle. For a free end
        // OnMouseMove has already put pick.m_pt on the circle, so the arms are equally long.
        CPointList band;
        band.AddTail(GetPickPosition(m_nSelSize, m_Start));
        band.AddTail(GetPickPosition(m_nSelSize, m_Centre));
        band.AddTail(pick.m_pt);
        DrawPointList(m_pSelPiece, dc, band, 0, width, g_MarkColor2);
    }
    CTKSTool::Draw(dc);
}
