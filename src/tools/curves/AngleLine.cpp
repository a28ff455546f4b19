// The angle line: its steps, keys, typed values, dialogs and drawing.
#include "tools/curves/AngleLine.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "geometry/ViewDraw.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/NumberText.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/LengthDlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr double kToolPi = 3.14159265359;
constexpr int kCursorAngle = 727;
constexpr int kCursorTangent = 728;
constexpr UINT kPromptAngleIdle = 38000;
constexpr UINT kPromptAngleLine = 38001;
constexpr UINT kPromptTangent = 38002;
constexpr UINT kPromptTangentIdle = 38005;
constexpr int kAngleMask = 0xC7;
constexpr int kPieceEndMask = 0xF0C7;

int UnitsPerMM() {
    CGStyle* style = CTKSTool::GetStyle();
    return style ? style->GetUnitsPerMM() : 100;
}
CPoint Turned(CPoint p, CPoint centre, double degrees) {
    const double r = degrees * kToolPi / 180.0;
    RotatePointInPlace(p, centre, std::sin(r), std::cos(r));
    return p;
}
std::string AngleText(double degrees) {
    return FixedText(degrees, 2);
}
// Two points, the one with the larger x first (the first given on equal x).
CPointList LargerXFirst(CPoint a, CPoint b) {
    return b.x > a.x ? CPointList{b, a} : CPointList{a, b};
}
CPointList SmallerYFirst(CPoint a, CPoint b) {
    return b.y < a.y ? CPointList{b, a} : CPointList{a, b};
}
// The polyline of the line a pick lies on, in the pick's size.
void PickedLinePolyline(const CPickInfo& pick, CPointList* out) {
    out->RemoveAll();
    if (!IsOnLinePick(pick.m_nKind)) return;
    const CLineRef& line = pick.m_Line1;
    if (line.m_pLine) line.m_pLine->BuildSizePolyline(pick.m_nSize, out);
    else if (auto* curve = dynamic_cast<CGPCurve*>(line.m_pCurve)) curve->GetPolyline(pick.m_nSize, out);
}
// A line a·x + b·y + c = 0 through s as two points f either side.
void LinePoints(double a, double b, double c, CPoint s, double f, CPoint* p1, CPoint* p2) {
    if (std::abs(b) >= 1e-10) {
        const double k = std::abs(b) / std::sqrt(a * a + b * b);
        const int x1 = RoundClamp(s.x + k * f), x2 = RoundClamp(s.x - k * f);
        *p1 = CPoint(x1, RoundClamp(-(a * x1 + c) / b));
        *p2 = CPoint(x2, RoundClamp(-(a * x2 + c) / b));
    } else {
        *p1 = CPoint(s.x, RoundClamp(s.y + f));
        *p2 = CPoint(s.x, RoundClamp(s.y - f));
    }
}
// The tangent (or normal) of the polyline at p as a·x + b·y + c = 0.
bool CurveLineAt(const CPointList& r, CPoint p, bool tangent, int u, double* a, double* b, double* c) {
    if (r.GetCount() < 2) return false;
    const bool closed = r.GetHead() == r.GetTail();
    if (tangent)
        return (closed ? TangentLineOnOutline(u, r, p.x, p.y, u, *a, *b, *c)
                       : TangentLineOnPolyline(u, r, p.x, p.y, u, *a, *b, *c)) != 0;
    return (closed ? NormalLineOnOutline(u, r, p.x, p.y, u, *a, *b, *c)
                   : NormalLineOnPolyline(u, r, p.x, p.y, u, *a, *b, *c)) != 0;
}
}  // namespace

bool IsOnReferencePolyline(int u, CPoint p, const CPointList& polyline) {
    if (polyline.GetCount() < 2) return false;
    CPointList work;
    if (!(polyline.GetHead() == polyline.GetTail())) {
        const CPoint a = polyline.GetHead(), b = polyline.GetTail();
        return IsPointOnOpenPart(u, p.x, p.y, a.x, a.y, b.x, b.y, polyline, work) != 0;
    }
    CPointList chain = polyline;
    chain.RemoveTail();
    const CPoint a = chain.GetHead(), b = chain.GetTail();
    if (chain.GetCount() >= 2 && IsPointOnOpenPart(u, p.x, p.y, a.x, a.y, b.x, b.y, chain, work)) return true;
    CPointList closing{b, polyline.GetTail()};
    return IsPointOnOpenPart(u, p.x, p.y, b.x, b.y, closing.GetTail().x, closing.GetTail().y, closing, work) != 0;
}

CTAngleLine::CTAngleLine() {
    CTAngleLine::Reset();
    m_nStartSide = 2;
    m_bHVReference = 0;
    m_bTangent = 1;
    m_nMode = 1;
    m_bReverseAngle = 0;
}

void CTAngleLine::Reset() {
    CTKSTool::Reset();
    m_pickStart.Clear();
    m_pickSecond.Clear();
    m_pickReference.Clear();
    m_bDialogOpen = m_bDialogEndNew = m_bShiftDown = 0;
    m_bEnterHeld = 0;
    m_bLengthDialogOpen = 0;
    m_nExtendEnd = 0;
    m_ptsRef1.RemoveAll();
    m_ptsRef2.RemoveAll();
    m_ptsReference.RemoveAll();
    m_strTyped.clear();
    m_bTypedInput = 1;
    m_bAngleTyped = 0;
}

CPoint CTAngleLine::ToScreen(CPoint framePoint) const {
    if (CGPattern* piece = StartPiece()) return piece->PatternToScreen(framePoint.x, framePoint.y);
    CGStyle* style = GetStyle();
    return style ? style->ModelToScreen(framePoint) : framePoint;
}

CPoint CTAngleLine::ToFrame(CPoint screen) const {
    if (CGPattern* piece = StartPiece()) return piece->ScreenToPattern(screen.x, screen.y);
    CGStyle* style = GetStyle();
    return style ? style->ScreenToModel(screen) : screen;
}

double CTAngleLine::ToolAngle(CPoint u1, CPoint u2, CPoint v1, CPoint v2) const {
    const double ccw = LineAngleDiff(u1, u2, v1, v2) * 180.0 / kToolPi;
    return m_bReverseAngle ? ccw : 360.0 - ccw;
}

void CTAngleLine::SetDialogEnd(CPoint end, int extended) {
    m_ptDialogEnd = end;
    m_bDialogEndNew = 1;
    m_nExtendEnd = extended;
    RedrawToolGraphics();
}

// ---- moves.

int CTAngleLine::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(m_nMode ? kCursorAngle : kCursorTangent);
    const int result = m_nMode ? OnAngleMove(flags, pt) : OnTangentMove(flags, pt);
    UINT prompt = kIdlePromptId;
    if (m_nStep == 0) prompt = m_nMode ? kPromptAngleIdle : kPromptTangentIdle;
    else if (m_nStep == 2 && m_nMode && !m_bLineReference) prompt = 0;
    else if (m_nStep == 2 && m_nMode) prompt = kPromptAngleLine;
    else if (m_nStep == 2 && m_bTangent) prompt = kPromptTangent;
    if (prompt && static_cast<int>(prompt) != m_PickState.m_nPromptId) SetPrompt(prompt);
    RedrawToolGraphics();
    return result;
}

int CTAngleLine::OnAngleMove(UINT flags, CPoint pt) {
    m_bSnapped = 0;
    if (!m_bPlacing) m_ptMouse = pt;
    CPickState& state = m_PickState;
    CGPattern* piece = StartPiece();
    if (m_nStep == 0) {
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        state.m_pPieceFilter = nullptr;
        state.m_nSizeFilter = -1;
        state.m_nDetailMask = kAngleMask;
    } else if (m_nStep == 1 || m_nStep == 2) {
        state.SetPieceFilter(piece);
        state.m_nSizeFilter = piece ? m_pickStart.m_nSize : -1;
        if (m_nStep == 1) state.m_nDetailMask = kAngleMask;
        else state.m_nDetailMask = piece ? kPieceEndMask : (m_bLineReference ? 0xC5 : kAngleMask);
    } else {
        return 0;
    }
    const int result = CTKSTool::OnMouseMove(flags, pt);
    if (m_nStep != 2) return result;

    CPickInfo& pick = state.m_Pick;
    const CPoint s = m_pickStart.m_pt;
    m_nLength = PointDistance(s, pick.m_pt);
    if (!m_bLineReference) {
        m_dAngle = ToolAngle(s, m_pickSecond.m_pt, s, pick.m_pt);
        m_dSnapAngle = m_dAngle;
    } else {
        if (!m_bHVReference) {
            if (m_ptsRef1.GetCount() == 2) {
                const CPoint a = m_ptsRef1.GetHead(), b = m_ptsRef1.GetTail();
                if (AreParallel(a, b, CPoint(0, 0), CPoint(0, 1000000)) ||
                    AreParallel(a, b, CPoint(0, 0), CPoint(1000000, 0)))
                    m_bHVReference = 1;
            }
            BuildReferenceLines();
        }
        const CPoint zero = m_bHVReference || m_ptsRef1.GetCount() < 1 ? CPoint(s.x + 1000, s.y) : m_ptsRef1.GetHead();
        m_dAngle = ToolAngle(s, zero, s, pick.m_pt);
        m_dSnapAngle = m_dAngle;
        for (int k : {0, 90, 180, 270, 360}) {
            if (std::abs(m_dAngle - k) >= 2.0) continue;
            m_dSnapAngle = k % 360;
            m_bSnapped = 1;
            CGStyle* style = GetStyle();
            const CPoint r0 = m_bHVReference ? CPoint(s.x + RoundClamp((style ? style->GetViewScale() : 1.0) * 5000), s.y)
                                             : zero;
            const CPoint q = EndPointAtAngle(r0, s, m_dSnapAngle, m_nLength);
            // The pick becomes the free position at the snapped end's pixel.
            CTKSTool::OnMouseMove(MK_CONTROL, ToScreen(q));
            break;
        }
        auto side = [&](double& a, bool above) {
            switch (m_nStartSide) {
            case 1: a += above ? -90.0 : 270.0; break;
            case 2: a += above ? -180.0 : 180.0; break;
            case 3: a += above ? -270.0 : 90.0; break;
            default: break;
            }
        };
        const bool above = m_nStartSide == 1   ? m_dAngle > 90.0
                           : m_nStartSide == 2 ? m_dAngle >= 180.0
                                               : m_dAngle >= 270.0;
        side(m_dAngle, above);
        side(m_dSnapAngle, above);
    }
    if (std::abs(m_dAngle - 360.0) < 0.001 || std::abs(m_dSnapAngle - 360.0) < 0.001) m_dAngle = m_dSnapAngle = 0.0;

    // The angle and length beside the cursor.
    double shown = m_dAngle;
    if (m_bLineReference && m_bSnapped) shown = std::abs(m_dSnapAngle - 270.0) < 0.001 ? 90.0 : m_dSnapAngle;
    else if (m_bLineReference) shown = m_dAngle <= 180.0 ? m_dAngle : 360.0 - m_dAngle;
    CGStyle* style = GetStyle();
    if (!style) return result;
    const CPoint at = style->ScreenToModel(pt);
    CCursorText angle, length;
    if (m_bAngleTyped) {
        angle.m_strText = "A=" + AngleText(m_dTypedAngle);
        length.m_strText = "L=" + m_strTyped;
        angle.m_bHighlight = length.m_bHighlight = 1;
    } else if (!m_strTyped.empty()) {
        angle.m_strText = "A=" + m_strTyped;
        angle.m_bHighlight = 1;
        if (IsOnLinePick(pick.m_nKind)) {
            length.SetLengthText("L=", m_nLength, style->GetUnitsPerMM());
        } else {
            length.m_strText = "L=?";
            length.m_bHighlight = 1;
        }
    } else {
        angle.m_strText = "A=" + AngleText(shown);
        length.SetLengthText("L=", m_nLength, style->GetUnitsPerMM());
    }
    ClearCursorTexts();
    AddCursorText(at.x, at.y, angle);
    AddCursorText(at.x, at.y, length);
    return result;
}

bool CTAngleLine::DirectionThrough(const CPointList& curve, CPoint s, CPoint toward, CPoint* second) const {
    const int u = UnitsPerMM();
    if (curve.GetCount() < 2) return false;
    if (!(s == curve.GetHead()) && !(s == curve.GetTail())) {
        double a = 0, b = 0, c = 0;
        if (!CurveLineAt(curve, s, m_bTangent != 0, u, &a, &b, &c)) return false;
        if (std::abs(a) < 1e-10) *second = CPoint(toward.x, s.y);
        else if (std::abs(b) < 1e-10) *second = CPoint(s.x, toward.y);
        else FootOnLinePt(toward, a, b, c, *second);
        return true;
    }
    CPoint d;
    if (!VertexOneMmFromEnd(curve, s == curve.GetHead(), u, &d)) return false;
    if (!m_bTangent) d = Turned(d, s, 90.0);
    if (AreParallel(s, d, CPoint(0, 0), CPoint(0, 1000000))) *second = CPoint(s.x, toward.y);
    else if (AreParallel(s, d, CPoint(0, 0), CPoint(1000000, 0))) *second = CPoint(toward.x, s.y);
    else FootOnLine2P(toward, s, d, *second);
    return true;
}

int CTAngleLine::OnTangentMove(UINT flags, CPoint pt) {
    if (!m_bPlacing) m_ptMouse = pt;
    CPickState& state = m_PickState;
    if (m_nStep == 1) {
        state.SetPieceFilter(m_pickReference.m_pPiece);
        state.m_nSizeFilter = m_pickReference.m_pPiece ? m_pickReference.m_nSize : -1;
        state.m_nDetailMask = kAngleMask;
        return CTKSTool::OnMouseMove(flags, pt);
    }
    if (m_nStep != 2) {
        state.m_nKindMask = PICK_AREA_DRAFTING | PICK_AREA_PIECES;
        state.m_pPieceFilter = nullptr;
        state.m_nSizeFilter = -1;
        state.m_nDetailMask = PD_FREE | PD_ON_LINE;
        return CTKSTool::OnMouseMove(flags, pt);
    }
    CGPattern* piece = StartPiece();
    state.SetPieceFilter(piece);
    state.m_nSizeFilter = piece ? m_pickStart.m_nSize : -1;
    state.m_nDetailMask = PD_FREE | PD_ON_LINE;
    CPickInfo& pick = state.m_Pick;
    const CPoint s = m_pickStart.m_pt;
    int result = 0;
    CPoint o;
    if (m_bLengthDialogOpen) {
        // The length dialog places the end itself, in the pick's frame.
        CTKSTool::OnMouseMove(flags, pt);
        o = pick.m_pt;
        pick.m_nKind = PICK_FREE;
    } else {
        result = CTKSTool::OnMouseMove(flags, pt);
        const CPoint m = ToFrame(pt);
        if (!DirectionThrough(m_ptsReference, s, m, &o)) o = s;
        state.m_nDetailMask = PD_ON_LINE;
        // A line crossing the shown line at its end is picked there.
        if (!CTKSTool::OnMouseMove(flags, ToScreen(o)) || pick.m_nKind == PICK_NONE) pick.m_nKind = PICK_FREE;
        pick.m_pt = o;
    }
    pick.m_pPiece = piece;
    ShownLine() = CPointList{s, o};
    if (!m_bLengthDialogOpen) {
        CGStyle* style = GetStyle();
        if (style) {
            const CPoint at = style->ScreenToModel(pt);
            CCursorText text;
            if (m_strTyped.empty()) {
                text.SetLengthText(" L=", PointDistance(s, o), style->GetUnitsPerMM());
            } else {
                text.m_strText = " L=" + m_strTyped;
                text.m_bHighlight = 1;
            }
            ClearCursorTexts();
            AddCursorText(at.x, at.y, text);
        }
    }
    return result;
}

// ---- the reference lines and the ends.

void CTAngleLine::BuildReferenceLines() {
    m_ptsRef1.RemoveAll();
    m_ptsRef2.RemoveAll();
    CGStyle* style = GetStyle();
    if (!style) return;
    const int u = style->GetUnitsPerMM();
    const CPoint s = m_pickStart.m_pt;
    const CPointList& r = m_ptsReference;
    const CPoint tl = style->ScreenToModel(g_ViewClientRect.TopLeft());
    const CPoint br = style->ScreenToModel(g_ViewClientRect.BottomRight());
    const int dx = std::abs(br.x - tl.x), dy = std::abs(br.y - tl.y);
    double f = dx > dy ? dx : dy;
    if (f == 0) f = static_cast<int>(style->GetViewScale() * 5000);
    const bool onLine = IsOnReferencePolyline(u, s, r);
    const int fi = RoundClamp(f);
    if (m_bHVReference) {
        CPoint h1(s.x + fi, s.y), h2(s.x - fi, s.y), v1(s.x, s.y + fi), v2(s.x, s.y - fi);
        if (!onLine && r.GetCount() >= 2) {
            CPointList crossings;
            CPoint c;
            IntersectLine2PPolyline(h1.x, h1.y, h2.x, h2.y, r, crossings);
            if (NearestOfPoints(crossings, s, &c)) (c.x <= s.x ? h2 : h1) = c;
            IntersectLine2PPolyline(v1.x, v1.y, v2.x, v2.y, r, crossings);
            if (NearestOfPoints(crossings, s, &c)) (c.y <= s.y ? v2 : v1) = c;
        }
        m_ptsRef1 = CPointList{h1, h2};
        m_ptsRef2 = CPointList{v2, v1};
        return;
    }
    const bool atEnd = r.GetCount() >= 2 && (s == r.GetHead() || s == r.GetTail());
    if (atEnd) {
        CPoint d;
        if (!VertexOneMmFromEnd(r, s == r.GetHead(), u, &d) && !VertexOneMmFromEnd(r, !(s == r.GetHead()), u, &d))
            d = CPoint(s.x + u, s.y);
        const CPoint t = PointTowards(s, d, f);
        m_ptsRef1 = LargerXFirst(t, Turned(t, s, 180.0));
        m_ptsRef2 = SmallerYFirst(Turned(t, s, 90.0), Turned(t, s, -90.0));
    } else if (onLine || r.GetCount() < 2) {
        double ta = 0, tb = 1, tc = -s.y, na = 1, nb = 0, nc = -s.x;
        if (r.GetCount() >= 2) {
            if (!CurveLineAt(r, s, true, u, &ta, &tb, &tc)) ta = 0, tb = 1, tc = -s.y;
            if (!CurveLineAt(r, s, false, u, &na, &nb, &nc)) na = 1, nb = 0, nc = -s.x;
        }
        CPoint p1, p2;
        LinePoints(ta, tb, tc, s, f, &p1, &p2);
        m_ptsRef1 = CPointList{p1, p2};
        LinePoints(na, nb, nc, s, f, &p1, &p2);
        m_ptsRef2 = SmallerYFirst(p1, p2);
    } else if (IsNearlyStraight(r, 2.0 * u)) {
        CPoint foot;
        FootOnLine2P(s, r.GetHead(), r.GetTail(), foot);
        const CPoint t = PointTowards(s, Turned(foot, s, 180.0), f);
        m_ptsRef2 = SmallerYFirst(t, foot);
        m_ptsRef1 = LargerXFirst(Turned(t, s, 90.0), Turned(t, s, -90.0));
    } else {
        int distance = 0;
        const CPoint n = NearestPointInList(s.x, s.y, r, distance);
        const CPoint t = PointTowards(s, Turned(n, s, 180.0), f);
        if (std::abs(n.y - s.y) < std::abs(n.x - s.x)) {
            m_ptsRef1 = LargerXFirst(t, n);
            m_ptsRef2 = SmallerYFirst(Turned(t, s, 90.0), Turned(t, s, -90.0));
        } else {
            m_ptsRef2 = SmallerYFirst(n, t);
            m_ptsRef1 = LargerXFirst(Turned(t, s, 90.0), Turned(t, s, -90.0));
        }
    }
}

CPoint CTAngleLine::ReferencePoint() const {
    if (!m_bLineReference) return m_pickSecond.m_pt;
    const CPointList& line = m_nStartSide == 0 || m_nStartSide == 2 ? m_ptsRef1 : m_ptsRef2;
    if (line.GetCount() < 2) return CPoint(m_pickStart.m_pt.x + 1000, m_pickStart.m_pt.y);
    return m_nStartSide < 2 ? line.GetHead() : line.GetTail();
}

CPoint CTAngleLine::EndPointAtAngle(CPoint r, CPoint p, double a, int length) const {
    if (!m_bReverseAngle) a = 360.0 - a;
    const int d = PointDistance(p, r);
    if (d == 0) return p;
    return PointTowards(p, Turned(r, p, a), length);
}

CPoint CTAngleLine::EndPointFromTypedAngle(double a, int length) const {
    if (!std::isfinite(a)) a = 0.0;
    if (m_bReverseAngle) a = 360.0 - a;
    if (a > 360.0) a -= 360.0 * std::trunc(a / 360.0);
    if (a < -360.0) a += 360.0 * std::trunc(a / -360.0);
    double r = -a * kToolPi / 180.0;
    if (m_bLineReference && m_dAngle > 178.0) r = -r;
    const CPoint p = m_pickStart.m_pt;
    CPoint rotated = ReferencePoint();
    RotatePointInPlace(rotated, p, std::sin(r), std::cos(r));
    const CPickInfo& pick = m_PickState.m_Pick;
    CPointList target;
    PickedLinePolyline(pick, &target);
    if (target.GetCount() < 2) return PointTowards(p, rotated, length);
    CPoint end;
    AngleLineEndOnTarget(p, rotated, target, pick.m_pt, UnitsPerMM(), &end);
    return end;
}

// ---- clicks and keys.

int CTAngleLine::OnLButtonDown(UINT flags, CPoint pt) {
    if (!OnMouseMove(flags, pt)) return 0;
    const int result = m_nMode ? OnAngleClick(flags, pt) : OnTangentClick(flags, pt);
    // Finish redraws the style when it changed it; the steps only change the tool's graphics.
    RedrawToolGraphics();
    return result;
}

int CTAngleLine::OnAngleClick(UINT flags, CPoint pt) {
    CPickInfo& pick = m_PickState.m_Pick;
    const int kind = pick.m_nKind;
    if (m_nStep == 0) {
        if (kind == PICK_POINT || kind == PICK_CROSSING || kind == PICK_DIVISION ||
            (IsOnLinePick(kind) && !m_strTyped.empty())) {
            m_bLineReference = 0;
            CTKSTool::OnLButtonDown(flags, pt);
            m_pickStart = m_pickSecond = pick;
            m_nStep = 1;
            return 1;
        }
        if (IsOnLinePick(kind)) {
            m_bLineReference = 1;
            m_ptsReference = pick.m_Line1.m_Polyline;
            m_pickStart = m_pickReference = pick;
            m_nStep = 1;
            return 1;
        }
        return 0;
    }
    if (m_nStep == 1) {
        if (!CTKSTool::OnLButtonDown(flags, pt)) return 0;
        if (m_bLineReference) {
            m_pickStart = m_pickSecond = pick;
            BuildReferenceLines();
        } else {
            // The second point gives the zero direction: it must lie off the start.
            if (pick.m_nKind == PICK_FREE || pick.m_pt == m_pickStart.m_pt) return 0;
            m_pickSecond = pick;
        }
        m_nStep = 2;
        return 1;
    }
    if (m_nStep != 2) return 0;
    if (!m_strTyped.empty() && IsOnLinePick(kind)) {
        // The ray at the typed (or the confirmed) angle ends on the line clicked.
        if (!m_bAngleTyped) m_dTypedAngle = StrictTextNumber(m_strTyped);
        const CPoint end = EndPointFromTypedAngle(m_dTypedAngle, 0);
        m_nStep = 3;
        pick.m_pt = end;
        pick.m_nKind = PICK_FREE;
        Finish();
        return 1;
    }
    if (!m_strTyped.empty()) {
        ConfirmAngle();
        return 0;
    }
    const CPoint s = m_pickStart.m_pt, r = ReferencePoint();
    if (m_bSnapped) pick.m_pt = EndPointAtAngle(r, s, m_dSnapAngle, m_nLength);
    CPointList target;
    PickedLinePolyline(pick, &target);
    m_ptsTarget = target;
    m_bDialogOpen = 1;
    m_bDialogEndNew = 0;
    const int answer = RunAngleDialog(s, r, pick.m_pt, target);
    m_bDialogOpen = 0;
    if (answer != IDOK) {
        Reset();
        return 0;
    }
    if (m_bDialogEndNew) pick.m_pt = m_ptDialogEnd;
    m_bDialogEndNew = 0;
    // An end beyond the model's range is refused; the step stays.
    if (!InModelRange(pick.m_pt)) return 0;
    m_nStep = 3;
    Finish();
    return 1;
}

int CTAngleLine::OnTangentClick(UINT flags, CPoint pt) {
    CPickInfo& pick = m_PickState.m_Pick;
    if (m_nStep == 0) {
        if (!IsOnLinePick(pick.m_nKind)) return 0;
        if (!m_strTyped.empty()) {
            m_strTyped.clear();
            return 0;
        }
        m_ptsReference = pick.m_Line1.m_Polyline;
        m_pickReference = pick;
        m_nStep = 1;
        return 1;
    }
    if (m_nStep == 1) {
        if (!CTKSTool::OnLButtonDown(flags, pt)) return 0;
        if (!IsOnReferencePolyline(UnitsPerMM(), pick.m_pt, m_ptsReference)) return 0;
        m_pickStart = pick;
        m_nStep = 2;
        return 1;
    }
    if (m_nStep != 2) return 0;
    if (!m_strTyped.empty()) {
        ConfirmTangent();
        return 1;
    }
    const CPointList shown = ShownLine();
    if (shown.GetCount() < 2) return 0;
    if (pick.m_nKind == PICK_FREE) {
        m_bLengthDialogOpen = 1;
        const int answer = RunLengthDialog(shown.GetHead(), shown.GetTail());
        m_bLengthDialogOpen = 0;
        if (answer != IDOK) {
            Reset();
            return 0;
        }
        if (!InModelRange(ShownLine().GetTail())) return 0;
        m_nStep = 3;
        Finish();
        return 1;
    }
    // A line crosses the shown line at its end: the end lies on it.
    m_PickState.m_nDetailMask = PD_ON_LINE;
    CTKSTool::OnMouseMove(flags, ToScreen(shown.GetTail()));
    ShownLine() = CPointList{shown.GetHead(), pick.m_nKind == PICK_NONE ? shown.GetTail() : pick.m_pt};
    m_nStep = 3;
    Finish();
    return 1;
}

int CTAngleLine::RunAngleDialog(CPoint start, CPoint reference, CPoint end, const CPointList& target) {
    CAngleLineDlg dlg(this);
    dlg.m_bReverse = m_bReverseAngle;
    dlg.m_ptStart = start;
    dlg.m_ptReference = reference;
    dlg.m_ptCursor = end;
    dlg.m_Target = target;
    return dlg.DoModal();
}

int CTAngleLine::RunLengthDialog(CPoint start, CPoint end) {
    return CLengthDlg::Run(this, start, end);
}

int CTAngleLine::OnConfirm() {
    return m_nMode ? ConfirmAngle() : ConfirmTangent();
}

int CTAngleLine::ConfirmAngle() {
    if (m_strTyped.empty() || m_nStep != 2) return 0;
    const int typed = StrictTextLength(m_strTyped);
    if (typed == 0) return 0;
    if (!m_bAngleTyped) {
        // Read without the locale; a text that is no finite number is 0 and
        // is not confirmed.
        const double angle = StrictTextNumber(m_strTyped);
        if (angle == 0.0) return 0;
        m_dTypedAngle = angle;
        m_strTyped.clear();
        m_bAngleTyped = 1;
        OnMouseMove(0, g_ToolHost ? g_ToolHost->GetCursorPos() : m_ptMouse);
        return 0;
    }
    // A length beyond the model's range, or an end beyond it, is refused.
    if (std::abs(static_cast<long long>(typed)) > kModelValueLimit) return 0;
    const CPoint end = EndPointFromTypedAngle(m_dTypedAngle, typed);
    if (!InModelRange(end)) return 0;
    m_nTypedLength = typed;
    CPickInfo& pick = m_PickState.m_Pick;
    pick.m_pt = end;
    pick.m_nKind = PICK_FREE;
    Finish();
    return 1;
}

int CTAngleLine::ConfirmTangent() {
    if (m_strTyped.empty() || m_nStep != 2) return 0;
    const int typed = StrictTextLength(m_strTyped);
    const long long v = std::abs(static_cast<long long>(typed));
    if (v == 0 || v > kModelValueLimit) return 0;
    CPointList& shown = ShownLine();
    if (shown.GetCount() < 2) return 0;
    const CPoint h = shown.GetHead(), t = shown.GetTail();
    CPoint end = t;
    if (!(h == t)) {
        double d = 0.0;
        PointDistanceEx(h, t, d);
        end = CPoint(h.x + RoundClamp((t.x - h.x) * static_cast<double>(v) / d),
                     h.y + RoundClamp((t.y - h.y) * static_cast<double>(v) / d));
    }
    if (!InModelRange(end)) return 0;
    shown = CPointList{h, end};
    m_PickState.m_Pick.m_nKind = PICK_FREE;
    Finish();
    return 1;
}

int CTAngleLine::OnShiftDown() {
    if (m_bShiftDown) return 0;
    int result = 0;
    if (m_nStep == 0) {
        m_nMode = m_nMode ? 0 : 1;
        result = OnMouseMove(0, m_ptMouse);
    } else if (m_nStep == 2 && m_nMode && m_bLineReference) {
        m_bHVReference = m_bHVReference ? 0 : 1;
        BuildReferenceLines();
        result = OnMouseMove(0, m_ptMouse);
    }
    m_bShiftDown = 1;
    return result;
}

int CTAngleLine::OnShiftUp() {
    m_bShiftDown = 0;
    return 1;
}

int CTAngleLine::OnRButtonDown(UINT flags, CPoint pt) {
    if (m_nStep == 0) CTKSTool::OnRButtonDown(flags, pt);
    else if (m_nStep == 2 && m_nMode) m_nStartSide = (m_nStartSide + 1) % 4;
    else if (m_nStep == 2) m_bTangent = m_bTangent ? 0 : 1;
    return OnMouseMove(flags, pt);
}

void CTAngleLine::Cancel() {
    CTKSTool::Cancel();
    RedrawToolGraphics();
}

int CTAngleLine::UndoStep() {
    int result = 0;
    if (m_nStep == 0) {
        Reset();
        result = 1;
    } else if (m_nStep == 1) {
        m_pickStart.Clear();
        m_nStep = 0;
        result = 1;
    } else if (m_nStep == 2) {
        m_pickSecond.Clear();
        m_bAngleTyped = 0;
        m_nStep = 1;
        result = 1;
    }
    RedrawToolGraphics();
    return result;
}

// ---- the line.

void CTAngleLine::Finish() {
    CGStyle* style = GetStyle();
    CPickInfo& pick = m_PickState.m_Pick;
    const bool angleMode = m_nMode != 0;
    const CPoint endPos = angleMode ? pick.m_pt : (ShownLine().GetCount() ? ShownLine().GetTail() : m_pickStart.m_pt);
    if (!style || (angleMode && m_pickStart.m_pt == endPos) || !InModelRange(endPos)) {
        Reset();
        RedrawToolGraphics();
        return;
    }
    SaveUndo();
    CGPattern* piece = StartPiece();
    CPickInfo startPick = m_pickStart;
    CGDPPoint* start = startPick.MakePoint();
    auto* end = piece ? new CGDPPoint(piece, g_LineColor, 0) : new CGDPPoint(style, g_LineColor, 0);
    end->SetPos(-1, endPos.x, endPos.y);
    if (piece) piece->AddCtrlPoint(end);
    else style->AddCtrlPoint(end);
    if (piece && start) {
        if (angleMode) GradeAngleEnd(GetPickSizePositions(m_pickSecond), start, end);
        else GradeTangentEnd(start, end);
    }
    if (CGDPLine* line = AddStraightLine(piece, start, end, 0)) {
        line->SetLineWidth(g_LineKind);
        line->Invalidate();
    }
    CTKSTool::Finish();
    Reset();
    Redraw();
}

// ---- drawing.

void CTAngleLine::BuildAngleArcs(CPoint c, CPoint a, CPoint b, CPointList* arc1, CPointList* arc2) const {
    arc1->RemoveAll();
    arc2->RemoveAll();
    CGStyle* style = GetStyle();
    if (b == c || a == c || !style) return;
    const double scale = style->GetViewScale();
    const CPoint p1 = PointTowards(c, a, RoundClamp(scale * 20)), p2 = PointTowards(c, a, RoundClamp(scale * 25));
    const double u = LineAngleDiff(c, a, c, b);
    const double w = 360.0 - u * 180.0 / kToolPi;
    const double v = 6.28318530718 - u;
    int n = 0;
    if (w > 0 && w <= 45) n = 3;
    else if (w > 45 && w <= 90) n = 5;
    else if (w > 90 && w <= 135) n = 7;
    else if (w > 135 && w <= 180) n = 9;
    else if (w > 180 && w <= 225) n = 11;
    else if (w > 225 && w <= 270) n = 13;
    else if (w > 270 && w <= 315) n = 15;
    else if (w > 315 && w < 359) n = 17;
    if (n == 0) {
        if (std::abs(w) < 0.001 || std::abs(w - 360.0) < 0.001) return;
        arc1->AddTail(p1);
        arc2->AddTail(p2);
        return;
    }
    const double step = -v / n;
    CPoint q1 = p1, q2 = p2;
    arc1->AddTail(q1);
    arc2->AddTail(q2);
    for (int i = 0; i < n; ++i) {
        RotatePointInPlace(q1, c, std::sin(step), std::cos(step));
        RotatePointInPlace(q2, c, std::sin(step), std::cos(step));
        arc1->AddTail(q1);
        arc2->AddTail(q2);
    }
}

void CTAngleLine::DrawReferenceLines(CDC* dc) const {
    const float width = ToolLineWidth();
    CGPattern* piece = StartPiece();
    auto nearAxis = [&](double a, double b) {
        return std::abs(m_dAngle - a) < 2.0 || std::abs(m_dAngle - b) < 2.0;
    };
    const bool sideEven = m_nStartSide == 0 || m_nStartSide == 2;
    const bool line1Hot = sideEven ? nearAxis(0, 180) || std::abs(m_dAngle - 360) < 2.0 : nearAxis(90, 270);
    const bool line2Hot = sideEven ? nearAxis(90, 270) : nearAxis(0, 180) || std::abs(m_dAngle - 360) < 2.0;
    DrawPointList(piece, dc, m_ptsRef1, 1, width, line1Hot ? g_MarkColor1 : g_MarkColor2);
    DrawPointList(piece, dc, m_ptsRef2, 1, width, line2Hot ? g_MarkColor1 : g_MarkColor2);
    const CPoint s = m_pickStart.m_pt, e = m_PickState.m_Pick.m_pt;
    if (s == e) return;
    const CPoint r = ReferencePoint();
    const bool forward = (m_bReverseAngle && m_dAngle > 178) || (!m_bReverseAngle && m_dAngle <= 178);
    CPointList arc1, arc2;
    if (forward) BuildAngleArcs(s, r, e, &arc1, &arc2);
    else BuildAngleArcs(s, e, r, &arc1, &arc2);
    DrawPointList(piece, dc, arc1, 0, width, g_MarkColor1);
    DrawPointList(piece, dc, arc2, 0, width, g_MarkColor1);
}

void CTAngleLine::Draw(CDC* dc) {
    if (!GetStyle()) return;
    const float width = ToolLineWidth();
    CPickInfo& pick = m_PickState.m_Pick;
    CPointList picked;
    PickedLinePolyline(pick, &picked);
    auto drawPick = [&] {
        if (picked.GetCount() >= 2) DrawPointList(pick.m_pPiece, dc, picked, 0, width, g_MarkColor1);
        else CTKSTool::Draw(dc);
    };
    CGPattern* piece = StartPiece();
    if (!m_nMode) {
        if (m_nStep == 0) {
            if (picked.GetCount() >= 2) DrawPointList(pick.m_pPiece, dc, picked, 0, width, g_MarkColor1);
        } else if (m_nStep == 1) {
            DrawPointList(m_pickReference.m_pPiece, dc, m_ptsReference, 0, width, g_MarkColor1);
            CTKSTool::Draw(dc);
        } else {
            if (picked.GetCount() >= 2) DrawPointList(pick.m_pPiece, dc, picked, 0, width, g_MarkColor1);
            DrawPointList(piece, dc, m_ptsReference, 0, width, g_MarkColor1);
            DrawPointList(piece, dc, m_bTangent ? m_ptsRef1 : m_ptsRef2, 0, width, g_MarkColor1);
        }
        DrawCursorTexts(dc);
        return;
    }
    if (m_nStep == 0) {
        CTKSTool::Draw(dc);
    } else if (m_nStep == 1) {
        CTKSTool::Draw(dc);
        if (m_bLineReference)
            DrawPointList(m_pickReference.m_pPiece, dc, m_ptsReference, 0, width, g_MarkColor1);
        else
            DrawPointList(piece, dc, CPointList{m_pickStart.m_pt, pick.m_pt}, 0, width, g_MarkColor1);
    } else if (m_nStep == 2) {
        if (m_bDialogOpen) {
            if (m_bDialogEndNew) pick.m_pt = m_ptDialogEnd;
            m_bDialogEndNew = 0;
            if (pick.m_nKind != PICK_FREE) drawPick();
            ClearCursorTexts();
        } else {
            drawPick();
        }
        const CPoint s = m_pickStart.m_pt;
        if (m_bLineReference) {
            BuildReferenceLines();
            DrawReferenceLines(dc);
        } else {
            DrawPointList(piece, dc, CPointList{s, m_pickSecond.m_pt}, 0, width, g_MarkColor1);
        }
        CPoint from;
        if (m_nExtendEnd && VertexOneMmFromEnd(m_ptsTarget, m_nExtendEnd == 1, UnitsPerMM(), &from))
            DrawPointList(piece, dc, CPointList{from, m_ptDialogEnd}, 0, width, g_MarkColor2);
        DrawPointList(piece, dc, CPointList{s, pick.m_pt}, 0, width, g_MarkColor1);
        if (!m_bLineReference) {
            CPointList arc1, arc2;
            if (m_bReverseAngle) BuildAngleArcs(s, pick.m_pt, m_pickSecond.m_pt, &arc1, &arc2);
            else BuildAngleArcs(s, m_pickSecond.m_pt, pick.m_pt, &arc1, &arc2);
            DrawPointList(piece, dc, arc1, 0, width, g_MarkColor1);
            DrawPointList(piece, dc, arc2, 0, width, g_MarkColor1);
        }
    }
    DrawCursorTexts(dc);
}
