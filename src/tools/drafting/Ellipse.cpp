// The ellipse tool.
#include "tools/drafting/Ellipse.h"

#include "tools/drafting/Measure.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/Splines.h"
#include "model/CurrentUnits.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
// Draws an ellipse from two clicks and a modal dialog, then turns it into a closed line of design
// points. The first click fixes the mode and seeds both picks; the second click runs the dialog,
// whose answer leads to Finish or Reset. Shape turns the picks into a centre, semi-axes and an
// angle in the work area, SampleEllipse turns those into points, and ShapePoints carries them back
// to the piece, so the preview and the finished line share one calculation. In axis mode on a
// piece, Finish repeats the sampling for the other sizes.
constexpr int kCursorEllipse = 928;

// A null piece means the point is already in work area coordinates, so it passes through
// unchanged. FromWork goes the other way under the same rule.
CPoint ToWork(const CGPattern* piece, CPoint p) {
    return piece ? PatternToWorkPoint(piece, p.x, p.y) : p;
}
CPoint FromWork(const CGPattern* piece, CPoint p) {
    return piece ? WorkToPatternPoint(piece, p.x, p.y) : p;
}
bool WithinModel(const CPointList& points) {
    for (CPoint p : points)
        if (!CTKSTool::InModelRange(p)) return false;
    return true;
}
// The position of a pick's design point in a size, else the pick's own.
CPoint PickPosIn(const CPickInfo& pick, int size) {
    // A pick without a design point, or a size the point has no position for, falls back to the
    // picked position, so that axis end does not move from size to size.
    CGDPPoint* point = pick.m_nKind == PICK_CTRL_POINT ? pick.m_Elem.GetDesignPoint() : pick.m_pPoint;
    return point && size < point->GetPosCount() ? point->GetPos(size) : pick.m_pt;
}
}  // namespace

CTEllipse::CTEllipse() {
    m_nCursorId = kCursorEllipse;
    m_nPromptId = 0;
    CTEllipse::Reset();
}

void CTEllipse::Reset() {
    CTRectangle::Reset();
    m_bCornerMode = 1;
}

int CTEllipse::OnMouseMove(UINT flags, CPoint pt) {
    // The opposite corner of a box may be any free position, so points are left out of the pick
    // there. The first click and the second axis end accept both.
    m_nPickDetail = m_nStep == 1 && m_bCornerMode ? PD_FREE : PD_FREE | PD_POINT;
    // Both picks must belong to one size, since Finish treats the first pick's size as the one
    // already drawn.
    if (m_nStep == 1 && m_FirstPick.m_pPiece) m_PickState.m_nSizeFilter = m_FirstPick.m_nSize;
    const int result = CTRectangle::OnMouseMove(flags, pt);
    if (m_nStep == 1 && !m_bCornerMode) ClearCursorTexts();
    return result;
}

int CTEllipse::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_NONE) return 0;
    if (m_nStep == 0) {
        // The second pick starts equal to the first, so a preview drawn before the next move has
        // no extent instead of using an old position.
        m_FirstPick = m_SecondPick = pick;
        m_bCornerMode = pick.m_nKind == PICK_FREE ? 1 : 0;
        m_nStep = 1;
        RedrawToolGraphics();
        return 1;
    }
    m_SecondPick = pick;
    if (!m_bCornerMode) {
        CGPattern* piece = m_FirstPick.m_pPiece;
        // The first axis is measured in the work area, where Shape also works. The second starts
        // at zero, so the ellipse is flat until the dialog calls SetSecondAxis.
        m_nLenA = PointDistance(ToWork(piece, m_FirstPick.m_pt), ToWork(piece, m_SecondPick.m_pt));
        m_nLenB = 0;
    }
    // The flag is up only while the modal dialog runs; in axis mode it makes Draw show the ellipse
    // in place of the plain axis.
    m_bDialogOpen = 1;
    const int answer = RunSizeDialog();
    m_bDialogOpen = 0;
    if (answer == IDOK) {
        Finish();
    } else {
        Reset();
        RedrawToolGraphics();
    }
    return 1;
}

int CTEllipse::RunSizeDialog() {
    CEllipseDlg dlg(this, this);
    dlg.m_bBoxMode = m_bCornerMode;
    dlg.m_ptFirst = m_FirstPick.m_pt;
    dlg.m_ptSecond = m_SecondPick.m_pt;
    dlg.m_pPiece = m_FirstPick.m_pPiece;
    return dlg.DoModal();
}

void CTEllipse::SetSecondAxis(int length) {
    m_nLenB = length;
    RedrawToolGraphics();
}

int CTEllipse::OnConfirm() {
    if (m_nStep != 1 || !m_bCornerMode) return 0;
    if (m_bWidthEntered) {
        // A corner beyond the model's range is refused: the width and height are asked again.
        const int height = m_strTyped.empty() ? 0 : TextToLengthCurrent(m_strTyped);
        const CPoint p1 = ToFrame(m_FirstPick.m_pt);
        // The sums are taken in double so that large typed values cannot overflow an int. Absolute
        // values on both sides make the test hold whichever way the box extends from the first
        // corner.
        if (std::abs(double(p1.x)) + std::abs(double(m_nTypedWidth)) > kModelValueLimit ||
            std::abs(double(p1.y)) + std::abs(double(height)) > kModelValueLimit) {
            m_strTyped.clear();
            m_bWidthEntered = 0;
            m_nTypedWidth = 0;
            RedrawToolGraphics();
            return 1;
        }
    }
    return CTRectangle::OnConfirm();
}

int CTEllipse::Shape(CPoint* centre, int* a, int* b, double* angle) const {
    CGPattern* piece = m_FirstPick.m_pPiece;
    const CPoint c1 = ToWork(piece, m_FirstPick.m_pt), c2 = ToWork(piece, m_SecondPick.m_pt);
    *angle = 0.0;
    if (m_bCornerMode) {
        const CPoint q1 = ToFrame(m_FirstPick.m_pt), q2 = ToFrame(m_SecondPick.m_pt);
        *a = static_cast<int>(std::abs(double(q1.x) - q2.x) / 2);
        *b = static_cast<int>(std::abs(double(q1.y) - q2.y) / 2);
        *centre = CPoint(static_cast<int>((double(c1.x) + c2.x) / 2), static_cast<int>((double(c1.y) + c2.y) / 2));
        // Halving truncates: a box 101 by 40 gives semi-axes 50 and 20, and one under 2 units both
        // ways counts as empty. A box flat in one direction is still accepted.
        return *a || *b;
    }
    // The second axis divides by the first: ends that coincide make nothing.
    if (c1 == c2 || (!m_nLenA && !m_nLenB)) return 0;
    Midpoint(c1.x, c1.y, c2.x, c2.y, *centre);
    *angle = GetLineAngle(c1, c2);
    *a = m_nLenA / 2;
    *b = std::abs(m_nLenB) / 2;
    return 1;
}

int CTEllipse::ShapePoints(CPointList* out) const {
    out->RemoveAll();
    CPoint centre;
    int a = 0, b = 0;
    double angle = 0.0;
    if (!Shape(&centre, &a, &b, &angle)) return 0;
    CPointList work;
    SampleEllipse(centre, a, b, angle, &work);
    CGPattern* piece = m_FirstPick.m_pPiece;
    for (CPoint p : work) out->AddTail(FromWork(piece, p));
    return 1;
}

// The step is a full turn divided by 28, so every seventh point is an axis end. With the centre at
// 0,0, semi-axes 100 and 50 and no turn, points 0, 7, 14 and 21 are (100,0), (0,50), (-100,0) and
// (0,-50). The start is not repeated at the end.
void CTEllipse::SampleEllipse(CPoint centre, int a, int b, double angle, CPointList* out) {
    out->RemoveAll();
    const double sine = std::sin(angle), cosine = std::cos(angle);
    for (int i = 0; i < kEllipseNodes; ++i) {
        const double t = i * 0.2243994752564286;
        CPoint p(static_cast<int>(a * std::cos(t) + centre.x), static_cast<int>(b * std::sin(t) + centre.y));
        RotatePointInPlace(p, centre, sine, cosine);
        out->AddTail(p);
    }
}

void CTEllipse::Finish() {
    CGStyle* style = GetStyle();
    CPointList points;
    // Every refusal comes before SaveUndo, so a shape that is empty or out of range adds neither
    // an undo step nor any points.
    if (m_nStep < 1 || !style || !ShapePoints(&points) || !WithinModel(points)) {
        Reset();
        RedrawToolGraphics();
        return;
    }
    SaveUndo();
    CGPattern* piece = m_FirstPick.m_pPiece;
    CGDCtrlPointList nodes;
    std::vector<CGDPPoint*> made;
    int k = 0;
    for (CPoint p : points) {
        CGDPPoint* point = NewDesignPoint(piece, p, 0);
        auto* node = new CGDCtrlPoint();
        node->m_nType = NODE_CURVE;
        // Nodes 0, 7, 14 and 21 are the axis ends in the sampling order, and these four alone
        // become grading points.
        node->m_nGrading = k % 7 == 0 ? 1 : 0;
        node->m_pPoint = point;
        nodes.AddTail(node);
        made.push_back(point);
        ++k;
    }
    CGDPLine* line = AddLineOnNodes(piece, nodes, 1, 0);
    line->SetLineWidth(g_LineKind);
    if (piece && !m_bCornerMode) {
        // Each other size takes the ellipse on its own axis ends, the second
        // axis in proportion to the first.
        for (int s = 0; s < style->GetSizeCount(); ++s) {
            if (s == m_FirstPick.m_nSize) continue;
            const CPoint c1 = ToWork(piece, PickPosIn(m_FirstPick, s)), c2 = ToWork(piece, PickPosIn(m_SecondPick, s));
            const int ds = PointDistance(c1, c2);
            // With axes of 200 and 100 in the picked size and 300 between the ends in this one,
            // the second axis becomes 150 and the semi-axes 150 and 75.
            const int bs = m_nLenA ? static_cast<int>(double(std::abs(m_nLenB)) * ds / m_nLenA) : 0;
            CPoint centre;
            Midpoint(c1.x, c1.y, c2.x, c2.y, centre);
            CPointList work;
            SampleEllipse(centre, ds / 2, bs / 2, GetLineAngle(c1, c2), &work);
            std::size_t i = 0;
            for (CPoint p : work) {
                const CPoint q = FromWork(piece, p);
                // The samples come in the same order and number as the points in made, so the
                // index pairs each point with its own place on the ellipse.
                made[i++]->SetPos(s, q.x, q.y);
            }
        }
    }
    for (CGDPPoint* p : made) p->MarkChanged(-1);
    CTKSTool::Finish();
    Reset();
    Redraw();
}

int CTEllipse::UndoStep() {
    if (m_nStep == 0) {
        Reset();
    } else {
        // The mode is left as it is, because the next first click sets it again.
        m_FirstPick.Clear();
        m_nStep = 0;
    }
    RedrawToolGraphics();
    return 1;
}

void CTEllipse::Draw(CDC* dc) {
    CTKSTool::Draw(dc);
    if (m_nStep != 1) return;
    CGPattern* piece = m_FirstPick.m_pPiece;
    const float width = ToolLineWidth();
    if (!m_bCornerMode && !m_bDialogOpen) {
        CPointList segment{m_FirstPick.m_pt, m_SecondPick.m_pt};
        DrawPointList(piece, dc, segment, 0, width, g_MarkColor1);
        return;
    }
    CPointList points;
    if (!ShapePoints(&points)) return;
    // The samples stop one step short of the start, so the head is added again to close the
    // outline before smoothing. If no spline can be made, the straight segments are drawn.
    if (!(points.GetTail() == points.GetHead())) points.AddTail(points.GetHead());
    CPointList smooth;
    if (!MakeSplineThroughPointsEx(points, 1, 0.05 * GetCurrentUnitsPerMM(), smooth, 0, CPoint(), 0, CPoint(), 0))
        smooth = points;
    DrawPointList(piece, dc, smooth, 0, width, g_MarkColor1);
}
