// The point-grading bar's rotated X axis: the angle box, its spin, the axis
// menu (along the front or back tangent of the line at the point, or turned
// by 90 degrees) and the switch of angle grading. Only the shown values
// follow the angle; a point keeps an angle when values are written to it.
#include "sizes/ui/GradeBar.h"

#include "geometry/LengthUnits.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/pick/SelItem.h"
#include "platform/PopupMenu.h"
#include "settings/ToolSettings.h"
#include "sizes/GradeSelection.h"
#include "tools/select/SelectTool.h"

#include <cmath>

void CGradeBar::ApplyAngle() {
    const CGStyle* style = m_pHost->GetStyle();
    const std::vector<CGDPPoint*> points = GradePoints();
    const double angle = Angle();
    if (!style || !SelectTool() || points.empty() || std::fabs(angle - m_dLastAngle) < 0.01) return;
    std::vector<CPoint> values;
    if (!ComputeGradeValues(points.front(), *style, GradeBarMode(), m_bAngleGrading, angle, &values)) return;
    m_dLastAngle = angle;
    FillGrid(values);
    Changed();
    m_pHost->RedrawView();
}

void CGradeBar::OnSpinDelta(int delta) {
    m_strAngle = DoubleToText2(Angle() - delta);
    ApplyAngle();
    Changed();
}

bool CGradeBar::OnAxisCommand(UINT id) {
    const CGStyle* style = m_pHost->GetStyle();
    if (!style) return false;
    CTSelect* select = SelectTool();
    CSelItem item;
    if (select && select->GetFirstGradeItem(&item)) {
        double angle = Angle();
        switch (id) {
        case ID_AXIS_FRONT_TANGENT:
            g_GradeBarOption2 = 1;
            angle = TangentAngle(item, *style, false);
            break;
        case ID_AXIS_BACK_TANGENT:
            g_GradeBarOption2 = 2;
            angle = TangentAngle(item, *style, true);
            break;
        case ID_AXIS_CLOCKWISE:
            angle -= 90;
            if (angle < -360) angle += 360;
            break;
        case ID_AXIS_ANTICLOCKWISE:
            angle += 90;
            if (angle > 360) angle -= 360;
            break;
        default: return true;
        }
        m_strAngle = DoubleToText2(angle);
        ApplyAngle();
    }
    Changed();
    return true;
}

void CGradeBar::ToggleAngleGrading() {
    m_bAngleGrading = !m_bAngleGrading;
    if (!m_bAngleGrading) m_strAngle = "0";
    if (m_fnShowAngleControls) m_fnShowAngleControls(m_bAngleGrading != 0);
    RefreshFromSelection(0);
    m_pHost->RedrawView();
}

void CGradeBar::FollowTangentAxis() {
    // An axis that follows a tangent is turned to it again once the angle is 0.
    if (!m_bAngleGrading || std::fabs(Angle()) >= 0.01) return;
    if (g_GradeBarOption2 == 1) OnAxisCommand(ID_AXIS_FRONT_TANGENT);
    else if (g_GradeBarOption2 == 2) OnAxisCommand(ID_AXIS_BACK_TANGENT);
}

void CGradeBar::OnAxisMenu() {
    std::vector<CPopupMenuEntry> entries = LoadResPopupEntries(IDM_GRADE_AXIS, 0);
    for (CPopupMenuEntry& entry : entries) {
        switch (entry.m_nId) {
        case ID_AXIS_FRONT_TANGENT: entry.m_nBitmap = IDB_AXIS_FRONT_TANGENT; break;
        case ID_AXIS_BACK_TANGENT: entry.m_nBitmap = IDB_AXIS_BACK_TANGENT; break;
        case ID_AXIS_CLOCKWISE: entry.m_nBitmap = IDB_AXIS_CLOCKWISE; break;
        case ID_AXIS_ANTICLOCKWISE: entry.m_nBitmap = IDB_AXIS_ANTICLOCKWISE; break;
        default: break;
        }
    }
    if (entries.empty()) return;
    const CPoint at = m_fnAxisMenuPoint ? m_fnAxisMenuPoint() : CPoint(0, 0);
    if (const UINT id = GetPopupMenuRunner().TrackPopupMenu(entries, at, m_pAxisMenuOwner)) OnCommand(id);
}
