// The notch-turning sub-tool: grab, swing with snapping, turn.
#include "tools/adjust/ModifyNotch.h"

#include "geometry/PointsLines.h"
#include "geometry/RectMapping.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

namespace {

// Step 0 finds notches only; step 1 the piece's points, lines and crossings
// (or the free cursor) on borders, inner borders and assistant lines.
constexpr int kNotchGrabDetail = PD_PIECE_ELEMENT;
constexpr int kNotchSwingDetail = PD_DEFAULT;
constexpr int kNotchSwingKinds = static_cast<int>(PK_MASK_BORDERS) | PK_ASSISTANT_CURVE;
// The snap to the outline's tangent and normal reaches this far, in pixels.
constexpr double kNotchSnapPixels = 10.0;
constexpr double kNotchDegreesPerRadian = 180.0 / 3.14159265359;

// The first drawn notch of the size; false when it has none.
bool FirstNotchShape(CGNotchBase* notch, int size, CGNotchGeometry* out) {
    // When no shape is drawn the result is false and out keeps its old value, so a caller has to
    // test the result before reading it.
    CGNotchGeometryList shapes;
    notch->GetGeometry(size, &shapes);
    if (shapes.IsEmpty()) return false;
    *out = shapes.GetHead();
    return true;
}

CPoint NotchLineFoot(CPoint p, const CLineCoefficients& line) {
    CPoint foot;
    FootOnLinePt(p, line.a, line.b, line.c, foot);
    return foot;
}

}  // namespace

// With a threshold of 10, distances of 4 to the tangent and 7 to the normal give the foot on the
// tangent; 4 and 4 give the normal; 12 and 15 leave the point where it is. If the tangent is
// nearer but out of reach, the normal is farther still, so the second test fails as well.
CPoint CTModifyNotch::SnapTarget(CPoint free, const CLineCoefficients& tangent, const CLineCoefficients& normal,
                                 double threshold) {
    const double d1 = DistanceToLine(free.x, free.y, tangent.a, tangent.b, tangent.c);
    const double d2 = DistanceToLine(free.x, free.y, normal.a, normal.b, normal.c);
    if (d1 < d2 && d1 < threshold) return NotchLineFoot(free, tangent);
    if (d2 < threshold) return NotchLineFoot(free, normal);
    return free;
}

// The line angles are in radians and the notch angle in degrees. Example: angle 30, tip direction
// 1.5708, target direction 0.7854; the difference of 0.7854 is 45 degrees, so the result is -15.
double CTModifyNotch::TurnedAngle(double angle, CPoint base, CPoint tip, CPoint target) {
    const double a0 = LineAngle(base, tip);
    const double a1 = LineAngle(base, target);
    return angle - (a0 - a1) * kNotchDegreesPerRadian;
}

void CTModifyNotch::Reset() {
    // Draw and Apply both stop at a null notch, so clearing it switches off the highlight and a
    // pending turn.
    m_pNotch = nullptr;
    CTKSTool::Reset();
}

// The pick settings are written again on every move because grab and swing look for different
// things through the same m_PickState.
int CTModifyNotch::OnMouseMove(UINT flags, CPoint pt) {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    if (m_nStep == 0 || !m_pNotch) {
        SetPrompt(IDS_PROMPT_NOTCH_GRAB);
        state.m_nDetailMask = kNotchGrabDetail;
        state.m_nPieceKinds = PK_NOTCH;
        // The swing limits picking to one piece; the grab has to lift that limit to find notches
        // on other pieces.
        state.m_pPieceFilter = nullptr;
        // Ctrl frees the swing from every snap; the grab still finds the notch.
        CTKSTool::OnMouseMove(flags & ~MK_CONTROL, pt);
    } else {
        SetPrompt(IDS_PROMPT_NOTCH_SWING);
        state.m_nDetailMask = kNotchSwingDetail;
        state.m_nPieceKinds = kNotchSwingKinds;
        state.SetPieceFilter(m_pNotch->GetPattern());
        CTKSTool::OnMouseMove(flags, pt);
        ChooseTarget(flags, pt);
    }
    RedrawToolGraphics();
    return 1;
}

// Sets the free end of the rubber line in the coordinates of the notch's own piece. A picked point
// or line is taken as it is; a free position may still be drawn to the tangent or normal.
void CTModifyNotch::ChooseTarget(UINT flags, CPoint pt) {
    CGStyle* style = GetStyle();
    CGPattern* piece = m_pNotch->GetPattern();
    if (!style || !piece) return;
    const CPickInfo& pick = m_PickState.m_Pick;
    const bool ctrl = (flags & MK_CONTROL) != 0;
    // A free pick over another piece carries a position that does not belong to this piece, so the
    // cursor is converted afresh.
    if (pick.m_nKind == PICK_NONE || (pick.m_nKind == PICK_FREE && pick.m_pPiece != piece)) {
        m_ptTarget = piece->ScreenToPattern(pt.x, pt.y);
    } else {
        m_ptTarget = pick.m_pt;
    }
    if (!ctrl && (pick.m_nKind == PICK_FREE || pick.m_nKind == PICK_NONE))
        m_ptTarget = SnapTarget(m_ptTarget, m_Tangent, m_Normal, style->GetViewScale() * kNotchSnapPixels);
    // The base is the middle of the rubber line: base (100, 50) and target (130, 90) give the
    // mirror point (70, 10).
    m_ptMirror = CPoint(2 * m_ptBase.x - m_ptTarget.x, 2 * m_ptBase.y - m_ptTarget.y);
}

int CTModifyNotch::OnLButtonDown(UINT flags, CPoint pt) {
    // Refreshes the pick for the grab, or the target for the turn, at the exact place of the
    // click.
    OnMouseMove(flags, pt);
    if (m_nStep == 0) return Grab(flags, pt);
    Apply();
    return 1;
}

// Checks everything before it stores anything: a click that misses, or a notch without shape,
// curve or outline, returns 1 with the tool still waiting for a notch.
int CTModifyNotch::Grab(UINT flags, CPoint pt) {
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* notch = pick.m_nKind == PICK_PIECE_ELEMENT ? dynamic_cast<CGNotchBase*>(pick.m_pHost) : nullptr;
    CGStyle* style = GetStyle();
    CGNotchGeometry shape;
    if (!notch || !style || !notch->GetPattern() || !FirstNotchShape(notch, pick.m_nSize, &shape)) return 1;
    CNotchPlacement placement;
    notch->GetPlacement(&placement);
    if (!placement.curve) return 1;
    CPointList outline;
    placement.curve->GetPolyline(pick.m_nSize, &outline);
    if (outline.IsEmpty()) return 1;
    // The first point is repeated at the end so that the stretch from last to first counts as part
    // of the outline, for a notch that sits there.
    outline.AddTail(outline.GetHead());
    m_pNotch = notch;
    m_nSize = pick.m_nSize;
    m_ptBase = shape.m_Base;
    m_ptTip = shape.m_Tip;
    const int u = style->GetUnitsPerMM();
    // Both lines start from zero so that no coefficients of a previously grabbed notch carry over.
    m_Tangent = m_Normal = CLineCoefficients();
    TangentLineOnOutline(u, outline, m_ptBase.x, m_ptBase.y, u, m_Tangent.a, m_Tangent.b, m_Tangent.c);
    NormalLineOnOutline(u, outline, m_ptBase.x, m_ptBase.y, u, m_Normal.a, m_Normal.b, m_Normal.c);
    m_nStep = 1;
    // A target is set at once, so the rubber line can be drawn before the mouse moves again.
    m_ptTarget = notch->GetPattern()->ScreenToPattern(pt.x, pt.y);
    if (!(flags & MK_CONTROL))
        m_ptTarget = SnapTarget(m_ptTarget, m_Tangent, m_Normal, style->GetViewScale() * kNotchSnapPixels);
    m_ptMirror = CPoint(2 * m_ptBase.x - m_ptTarget.x, 2 * m_ptBase.y - m_ptTarget.y);
    SetPrompt(IDS_PROMPT_NOTCH_SWING);
    RedrawToolGraphics();
    return 1;
}

// Measures the drawn direction anew from the notch and falls back on the points stored at the grab
// if it has no shape now.
void CTModifyNotch::Apply() {
    if (!m_pNotch) return;
    CGNotchGeometry shape;
    if (!FirstNotchShape(m_pNotch, m_nSize, &shape)) shape = CGNotchGeometry(m_ptBase.x, m_ptBase.y, m_ptTip.x, m_ptTip.y,
                                                                       0, 0, 0, 0, 0, 0, 0, 0);
    const CPoint base = shape.m_Base, tip = shape.m_Tip;
    // Undo is saved before the attributes are written, so the entry holds the old angle.
    SaveUndo();
    // The full set is read, one value changed and the set written back, which keeps the notch's
    // other attributes.
    CNotchAttributes attributes = m_pNotch->GetNotchAttributes();
    attributes.angle = TurnedAngle(attributes.angle, base, tip, m_ptTarget);
    // The angle is one value of the notch: every size turns.
    m_pNotch->SetNotchAttributes(attributes);
    m_pNotch->SetModified(-1);
    Finish();
}

void CTModifyNotch::Cancel() {
    CTKSTool::Cancel();
    Redraw();
}

void CTModifyNotch::Finish() {
    CTKSTool::Finish();
    // Drops the notch after the turn, so the next click grabs again.
    Reset();
    Redraw();
}

void CTModifyNotch::Draw(CDC* dc) {
    if (!m_pNotch) return;
    CGPattern* piece = m_pNotch->GetPattern();
    if (!piece) return;
    HighlightPrimitive(dc, m_pNotch, m_nSize, false, g_MarkColor1);
    // The marks and the rubber line belong to the swing; before it the highlight is enough.
    if (m_nStep != 1) return;
    const CPickInfo& pick = m_PickState.m_Pick;
    // Points and crossings get a dot mark, places on a line an X, and a free position no mark.
    if (pick.m_nKind == PICK_POINT || pick.m_nKind == PICK_CROSSING)
        DrawPointMark(piece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointDotSize, g_PointMarkSize2);
    else if (IsOnLinePick(pick.m_nKind))
        DrawXMark(piece, dc, pick.m_pt.x, pick.m_pt.y, g_MarkColor1, g_PointMarkSize2);
    CPointList rubber;
    rubber.AddTail(m_ptMirror);
    rubber.AddTail(m_ptTarget);
    DrawPointList(piece, dc, rubber, 0, g_LineThickness + 1.0f, g_MarkColor2);
}
