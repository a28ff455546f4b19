// Assistant curve output: the end notches (shown even for a hidden line),
// the line from a per-size screen cache with its mirrored half and the
// output-kind mark, node marks, plotting by pass and output kind, placed
// bounds, the picks and the single-size form.
#include "model/kinds/GAssistantCurve.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewDraw.h"
#include "model/draw/PlotHelpers.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPattern.h"
#include "platform/Archive.h"
#include "settings/Settings.h"

#include <cmath>

namespace {
// The output-kind marks, in pixels from the line's first point (y down): a
// knife blade, and for the second cutter the blade on its stand.
struct CMarkPolyline {
    // How many rows of xy are in use, at most six. The rows after them are zero and must stay out
    // of the loop, or the mark would gain a stroke back to the point it hangs on.
    int count;
    int xy[6][2];
};
constexpr CMarkPolyline kKnifeMark = {4, {{0, -8}, {0, 8}, {6, 2}, {6, -8}}};
constexpr CMarkPolyline kStandMarks[] = {
    {3, {{6, 5}, {13, 5}, {13, 8}}},
    {3, {{-2, 5}, {-10, 5}, {-10, 8}}},
    {6, {{13, 9}, {-10, 9}, {-10, 10}, {13, 10}, {13, 11}, {-10, 11}}},
};

// The offsets are added in device pixels, after the view has been applied, so a mark keeps its
// size at every zoom. With the anchor at (100, 50) the blade runs (100, 42), (100, 58), (106, 52),
// (106, 42).
void DrawMarkPolyline(CDC* dc, int x, int y, const CMarkPolyline& mark, COLORREF colour) {
    CDPointList points;
    for (int i = 0; i < mark.count; ++i) points.AddTail(CDPoint(x + mark.xy[i][0], y + mark.xy[i][1]));
    DrawPolyline(dc, points, 0, g_LineThickness + 1.0f, colour);
}
}  // namespace

// ---- end notches -----------------------------------------------------------------------------

// While the seam lines are hidden, end notches show only where the cut line
// they sit on is the one left showing: the outline's seam lies inward.
bool CGAssistantCurve::EndNotchesShown() const {
    // The border is looked up in the base size and that answer serves the other sizes too. Without
    // a piece, a style or a border there is nothing to decide by, and the notches stay visible.
    const CGPattern* piece = GetPattern();
    const CGStyle* style = GetStyle();
    CGPPrimitive* found = nullptr;
    if (!piece || !style || !piece->FindInSize(style->GetBaseSizeIndex(), PK_BORDER, &found)) return true;
    const auto* border = dynamic_cast<const CGBorder*>(found);
    if (!border) return true;
    // With no partner, or one whose flag is set, the border answers for itself and must have an
    // inward seam. Otherwise the partner decides and the test turns round: an inward seam on the
    // partner hides the notches.
    const CGSeamLine* partner = border->GetSeamLinePartner();
    if (!partner || partner->GetFlag()) return border->HasInwardSeam() != 0;
    return partner->HasInwardSeam() == 0;
}

void CGAssistantCurve::DrawNotchShape(CDC* dc, COLORREF colour, const CGNotchGeometry& g,
                                      const CViewTransform& view) const {
    std::vector<CPointList> polylines;
    NotchShapePolylines(m_Notch.type, m_Notch.width, g, view.Scale(), &polylines);
    for (const CPointList& poly : polylines) DrawPointList(dc, poly, 0, g_LineThickness + 1.0f, colour, view);
}

void CGAssistantCurve::PlotNotchShape(CPlotJob* job, const CGNotchGeometry& g, const CViewTransform& view) const {
    std::vector<CPointList> polylines;
    NotchShapePolylines(m_Notch.type, m_Notch.width, g, view.Scale(), &polylines);
    for (const CPointList& poly : polylines) PlotPointList(job, poly, view);
}

void CGAssistantCurve::DrawEndNotch(CDC* dc, const CGNotchGeometry& g, const CPlacement& placement, int size,
                                    COLORREF colour, const CViewTransform& view) const {
    if (!g_ShowSeamLines && !EndNotchesShown()) return;
    DrawNotchShape(dc, colour, g.Turned(placement), view);
    CPoint A, B;
    // The axis A-B is in the piece's own coordinates, as the notch is, so the notch is mirrored
    // first and turned afterwards. Mirroring a turned notch about the unturned axis would misplace
    // it on a turned piece.
    if (!GetPattern() || !GetPattern()->GetSymmetryAxisAt(size, &A, &B)) return;
    double a = 0, b = 0, c = 0;
    LineCoefficients(A, B, a, b, c);
    DrawNotchShape(dc, colour, g.Mirrored(a, b, c).Turned(placement), view);
}

void CGAssistantCurve::PlotEndNotch(CPlotJob* job, const CGNotchGeometry& g, const CPlacement& placement, int size,
                                    const CViewTransform& view) const {
    if (!g_ShowSeamLines && !EndNotchesShown()) return;
    PlotNotchShape(job, g.Turned(placement), view);
    // The mirrored notch needs g_PlotSymmetricWhole here, while on screen an axis is enough. This
    // method sends outlines without choosing a tool; PlotWithColor must have set the knife or pen
    // before the call.
    CPoint A, B;
    if (!g_PlotSymmetricWhole || !GetPattern() || !GetPattern()->GetSymmetryAxisAt(size, &A, &B)) return;
    double a = 0, b = 0, c = 0;
    LineCoefficients(A, B, a, b, c);
    PlotNotchShape(job, g.Mirrored(a, b, c).Turned(placement), view);
}

void CGAssistantCurve::DrawOutputMark(CDC* dc, int outputKind, int x, int y, COLORREF colour) {
    if (outputKind != ASSIST_KNIFE && outputKind != ASSIST_TOOL2) return;
    DrawMarkPolyline(dc, x, y, kKnifeMark, colour);
    if (outputKind == ASSIST_TOOL2)
        for (const CMarkPolyline& part : kStandMarks) DrawMarkPolyline(dc, x, y, part, colour);
}

// ---- drawing ----------------------------------------------------------------------------------

void CGAssistantCurve::DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                                     const CViewTransform& view) {
    // HasSize must pass first because s indexes the per-size vectors, and a stale size is rebuilt
    // before its notch geometry and polyline are read.
    if (!HasSize(size)) return;
    if (IsBoundsStale(size)) Rebuild(size);
    const std::size_t s = static_cast<std::size_t>(size);
    const CGPattern* piece = GetPattern();
    CPoint A, B;
    const bool axis = piece && piece->GetSymmetryAxisAt(size, &A, &B);
    // The end notches belong to the cut line: they show even when the line
    // itself is hidden.
    if (m_Notch.atStart && !m_StartNotches[s].IsEmpty())
        DrawEndNotch(dc, m_StartNotches[s], placement, size, colour, view);
    if (m_Notch.atEnd && !m_EndNotches[s].IsEmpty()) DrawEndNotch(dc, m_EndNotches[s], placement, size, colour, view);
    if (IsHidden() || !m_pLine) return;

    // The temporary colour replaces the size's own colour and no other: a caller that passes a
    // different colour gets it unchanged. End notches and node marks use the colour as passed.
    COLORREF shown = colour;
    const CGStyle* style = GetStyle();
    if (piece && !piece->IsShadow() && m_bTemporary && style && size < style->GetSizeCount() &&
        colour == style->GetSize(size)->GetColor())
        shown = g_TempAssistLineColor;

    // The screen forms follow the view and the turn; the offset plays no part.
    const CPlacement turn = placement.WithOffset(CPoint());
    // The view and turn are kept once for all sizes, the valid flag per size, so both are tested.
    // After a zoom, drawing size 0 stores the new view; if the other flags were not cleared then,
    // size 1 would pass as current and be drawn from points of the old zoom.
    const bool sameView = m_screenView == view && m_screenTurn == turn;
    if (!(m_ScreenValid[s] && sameView)) {
        // One view serves every size: sizes converted for another are stale now.
        if (!sameView) std::fill(m_ScreenValid.begin(), m_ScreenValid.end(), 0);
        CPointList poly;
        GetShownPolyline(size, &poly);
        m_ScreenValid[s] = 1;
        m_screenView = view;
        m_screenTurn = turn;
        m_ScreenPolylines[s] = view.ModelToScreenD(poly, placement);
        // The strips are handed to DrawPolyline together with these points and outlive the call,
        // so they are dropped whenever the points are replaced.
        for (CKeptStrip& strip : m_ScreenStrips[s]) strip.Forget();
        ++m_nScreenConversions;
        // Emptied before the axis is considered, so a conversion without an axis leaves no half
        // from an earlier one; the drawing loop skips an empty list.
        m_ScreenMirroredPolylines[s].RemoveAll();
        if (axis) {
            CPointList mirrored;
            MirrorPointList2P(poly, A, B, mirrored);
            m_ScreenMirroredPolylines[s] = view.ModelToScreenD(mirrored, placement);
        }
    }
    const float width = static_cast<float>(m_pLine->GetLineWidth()) + g_LineThickness;
    const int penStyle = m_pLine->GetLineType();
    std::size_t k = 0;
    for (const CDPointList* screen : {&m_ScreenPolylines[s], &m_ScreenMirroredPolylines[s]}) {
        // The index moves on before the empty test, so strip 0 stays with the line and strip 1
        // with its mirrored half even when a list is skipped.
        CKeptStrip& strip = m_ScreenStrips[s][k++];
        if (screen->IsEmpty()) continue;
        DrawPolyline(dc, *screen, penStyle, width, shown, &strip);
        const CDPoint first = screen->GetHead();
        DrawOutputMark(dc, m_nOutputKind, RoundClamp(first.x), RoundClamp(first.y), shown);
    }
    // One of two display switches applies to each node, chosen by its m_nGrading. The marks go on
    // the line itself, not on the mirrored half.
    for (POSITION pos = m_pLine->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = m_pLine->GetNextNode(pos);
        if (node->m_nGrading ? g_ShowGradePoints : g_ShowNonGradePoints)
            node->DrawMark(dc, size, placement, colour, view);
    }
}

// ---- plotting ---------------------------------------------------------------------------------

void CGAssistantCurve::PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                                     const CViewTransform& view) {
    // Notches, line and grade labels each decide for themselves whether the current pass concerns
    // them. The notches come before the hidden test, so a hidden line still has them plotted.
    if (!job || !HasSize(size)) return;
    if (IsBoundsStale(size)) Rebuild(size);
    const std::size_t s = static_cast<std::size_t>(size);
    const double penWidth = g_PlotLineWidth / 10000.0;

    // End notches: cut in the cutting pass (or whenever outlines are not cut
    // apart), drawn outside it.
    const bool cutNotch = m_Notch.output == 0 || m_Notch.output == 2;
    // Output 0 or 2 takes the knife, 1 the pen, and another value plots no notch. In pass 0 with
    // g_PlotCutOutline set, a notch of output 2 is left out until pass 1, while one of output 1 is
    // drawn; with g_PlotCutOutline off, the first is cut in pass 0 as well.
    const bool notchTool = cutNotch ? (g_PlotPass == 1 || !g_PlotCutOutline) : (m_Notch.output == 1 && g_PlotPass != 1);
    const bool startShown = m_Notch.atStart && !m_StartNotches[s].IsEmpty();
    const bool endShown = m_Notch.atEnd && !m_EndNotches[s].IsEmpty();
    // PlotEndNotch makes the same visibility test; making it here too spares the job a tool change
    // for notches that would then be left out.
    if (notchTool && (startShown || endShown) && (g_ShowSeamLines || EndNotchesShown())) {
        if (cutNotch)
            job->SetKnife(1, 0, penWidth, 3.0);
        else
            job->SetPen(1, 0, penWidth, 3.0);
        if (startShown) PlotEndNotch(job, m_StartNotches[s], placement, size, view);
        if (endShown) PlotEndNotch(job, m_EndNotches[s], placement, size, view);
    }
    if (IsHidden() || !m_pLine) return;

    const int lineType = m_pLine->GetLineType();
    const double width = penWidth * m_pLine->GetLineWidth();
    const double pattern = PlotPatternLengthMM(lineType);
    // Cleared where this pass has no part in the line. Without it the points below would go out
    // with whatever tool the notches had left set.
    bool tool = true;
    switch (m_nOutputKind) {
    case ASSIST_PEN:
        tool = g_PlotPass != 1;
        if (tool) job->SetPen(1, lineType, width, pattern);
        break;
    case ASSIST_KNIFE:
        // A single pass cuts when the device can; the drawing pass of a
        // cutter leaves the line to the cutting pass.
        if (g_PlotPass == 1 || (g_PlotPass == 0 && job->HasCutter()))
            job->SetKnife(1, lineType, width, pattern);
        else if (g_PlotPass == 0)
            job->SetPen(1, lineType, width, pattern);
        else
            tool = false;
        break;
    case ASSIST_TOOL2:
        // There is no pen fallback as for the knife: outside pass 1 the line is left out, whether
        // or not the device has a cutter.
        tool = g_PlotPass == 1;
        if (tool) job->SetTool2(1, lineType, width, pattern);
        break;
    default: tool = false; break;
    }
    if (tool) {
        job->SetPenColor(1, colour);
        CPointList poly;
        GetShownPolyline(size, &poly);
        // The turned points serve both halves, so the axis ends are turned as well before
        // mirroring; points and axis must be in the same coordinates.
        const CPointList turned = placement.Turn(poly);
        PlotPointList(job, turned, view);
        CPoint A, B;
        if (g_PlotSymmetricWhole && GetPattern() && GetPattern()->GetSymmetryAxisAt(size, &A, &B)) {
            CPointList mirrored;
            MirrorPointList2P(turned, placement.Turn(A), placement.Turn(B), mirrored);
            PlotPointList(job, mirrored, view);
        }
    }
    const CGStyle* style = GetStyle();
    // The labels do not depend on the line's tool: a second-cutter line is missing from pass 0,
    // yet its labels are plotted there. Keeping to the base size stops a label from being repeated
    // for every size plotted.
    if (g_ShowGradeNotes && g_PlotPass != 1 && style && size == style->GetBaseSizeIndex()) {
        for (POSITION pos = m_pLine->GetFirstNodePosition(); pos;)
            if (CGGradeDataLabel* label = m_pLine->GetNextNode(pos)->GetGradeLabel())
                label->Plot(job, placement, colour, view);
    }
}

// ---- bounds and picks ------------------------------------------------------------------------

CRect CGAssistantCurve::CalcPlacedRect(int size, const CPlacement& placement) {
    if (IsHidden() || !m_pLine) return CRect();
    // The box covers the shown line and, while grade notes are on, the node labels; the mirrored
    // half is not added.
    CPointList poly;
    GetShownPolyline(size, &poly);
    CRect rc = poly.IsEmpty() ? CRect() : PointListExtent(poly, placement);
    if (g_ShowGradeNotes) {
        for (POSITION pos = m_pLine->GetFirstNodePosition(); pos;)
            if (const CGGradeDataLabel* label = m_pLine->GetNextNode(pos)->GetGradeLabel())
                rc.UnionRect(rc, label->GetRect(placement));
    }
    return rc;
}

int CGAssistantCurve::HitTestPoint(int size, int x, int y, double tol, CGDPPrimitive** element, double* distance) {
    CGDCtrlPoint* node = nullptr;
    double d = 0.0;
    if (IsHidden() || !m_pLine || !m_pLine->FindNearestNode(x, y, tol, size, &node, &d) || !node) return 0;
    *element = node->m_pPoint;
    *distance = d;
    return 1;
}

int CGAssistantCurve::HitTestEx(int size, int x, int y, double tol, CGDPPrimitive** first, CGDPPrimitive** second,
                                CPoint* hit, double* distance) {
    CGDCtrlPoint *start = nullptr, *on = nullptr, *end = nullptr;
    CPoint at;
    double d = 0.0;
    // Either neighbour may be missing and is then passed on as null, so a caller has to test both
    // elements even after a return of 1. On 0 the output arguments are left as they were.
    if (IsHidden() || !m_pLine || !m_pLine->HitTestNodes(size, tol, x, y, &at, &d, &start, &on, &end)) return 0;
    *first = start ? start->m_pPoint : nullptr;
    *second = end ? end->m_pPoint : nullptr;
    *hit = at;
    *distance = d;
    return 1;
}

int CGAssistantCurve::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    if (IsHidden() || !m_pLine) return 0;
    return m_pLine->HitTest(x, y, tol, size, nearest, distance);
}

// The nearest node of the line that shows: corner nodes always, the others
// by the grading-point display; the first of equally near nodes wins.
int CGAssistantCurve::PickPoint(int size, int x, int y, double tol, CGDPPrimitive** line, CGDPPrimitive** point,
                                double* distance) {
    if (IsHidden() || !m_pLine) return 0;
    // The added 1 lets a node at exactly tol pass the strict comparison, and the test after the
    // loop removes what it let in too freely. With tol 5, a node 3 across and 4 down has 25 < 26
    // and is taken at distance 5; with tol 5.5 the limit is 31.25, so a squared distance of 31
    // enters but its root, 5.57, is refused.
    double best = tol * tol + 1;
    CGDPPoint* found = nullptr;
    for (POSITION pos = m_pLine->GetFirstNodePosition(); pos;) {
        const CGDCtrlPoint* node = m_pLine->GetNextNode(pos);
        const bool takes = node->m_nType == NODE_CORNER || (node->m_nGrading ? g_ShowGradePoints : g_ShowNonGradePoints);
        if (!takes || !node->m_pPoint || size < 0 || size >= node->m_pPoint->GetPosCount()) continue;
        const CPoint p = node->m_pPoint->GetPos(size);
        const double dx = static_cast<double>(p.x) - x, dy = static_cast<double>(p.y) - y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            found = node->m_pPoint;
        }
    }
    const double d = std::sqrt(best);
    if (!found || d > tol) return 0;
    *line = m_pLine;
    *point = found;
    *distance = d;
    return 1;
}

// ---- single-size form ---------------------------------------------------------------------------

int CGAssistantCurve::StoreSize(int size, CArchive& ar, int mirrored) {
    // The order of the writes is the record's format: the base part, line and output fields,
    // counted points, notch fields, then the two ends. A reader has to take them in the same
    // sequence.
    CGPPrimitive::StoreSize(size, ar, mirrored);
    const bool valid = HasSize(size);
    if (valid && IsBoundsStale(size)) Rebuild(size);
    ar << (m_pLine ? m_pLine->GetLineType() : 0) << (m_pLine ? m_pLine->GetLineWidth() : 0) << m_nOutputKind
       << m_bTemporary;
    // A null piece makes write store points unchanged, which happens when no mirroring is asked
    // for and also when the curve has no piece. Otherwise polyline and notch points alike are
    // reflected across the axis of this size.
    const CGPattern* piece = mirrored ? GetPattern() : nullptr;
    const auto write = [&](const CPoint& p) { ar << (piece ? piece->MirrorAcrossAxis(size, p.x, p.y) : p); };
    CPointList poly;
    GetShownPolyline(size, &poly);
    ar << static_cast<int>(poly.GetCount());
    for (const CPoint& p : poly) write(p);
    ar << 0 << m_Notch.output << m_Notch.type << m_Notch.depth << m_Notch.width;
    const auto writeEnd = [&](int flag, const CGNotchGeometry& g) {
        // The flag's own value is stored, or 0 when the end has no notch or an empty shape. After
        // a 0 no points follow; after another value they follow without a count, unlike those of
        // the polyline.
        const int present = flag && !g.IsEmpty() ? flag : 0;
        ar << present;
        if (!present) return;
        CPointList points;
        g.ToList(&points);
        for (const CPoint& p : points) write(p);
    };
    writeEnd(m_Notch.atStart, GetStartNotchGeometry(size));
    writeEnd(m_Notch.atEnd, GetEndNotchGeometry(size));
    return 1;
}
