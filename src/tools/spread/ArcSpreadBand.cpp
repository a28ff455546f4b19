// The arc band (a ring sector drawn as four lines and, when asked, cut as a
// piece) and the arc spread's line making: fitted and straight lines, a
// drafting line copied onto a piece, and a border's control points from a line.
#include "tools/spread/ArcSpread.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "geometry/Splines.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "platform/Rounding.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "tools/spread/SpreadBuilder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Returns the node's own point object, not a copy, so the band's side lines built on it share the
// arcs' ends. A null or empty line gives null.
CGDPPoint* EndPoint(const CGDPLine* line, bool first) {
    if (!line || line->GetNodeCount() == 0) return nullptr;
    POSITION pos = line->GetFirstNodePosition();
    const CGDCtrlPoint* node = nullptr;
    while (pos) {
        node = line->GetNextNode(pos);
        if (first) break;
    }
    return node ? node->m_pPoint : nullptr;
}

// The last node's point moved to the given length along the line in the size.
void EndAtLength(CGDPLine* line, int size, int length, int u) {
    CGDPPoint* end = EndPoint(line, false);
    if (!end) return;
    CPointList polyline;
    line->BuildSizePolyline(size, &polyline);
    if (polyline.GetCount() < 2) return;
    CPoint at;
    PointAtDistanceFromPosExtend(u, polyline, polyline.GetHeadPosition(), length, at);
    end->SetPos(-1, at.x, at.y);
    line->Invalidate();
    line->MarkChanged(-1);
}

}  // namespace

// The k inner points cut the length into k + 1 equal parts: a length of 300 with k = 2 gives
// points at 100 and 200 between the exact head and tail.
void CTArcSpread::ResampleEqual(const CPointList& polyline, int k, CPointList& out) {
    out.RemoveAll();
    if (polyline.GetCount() == 0) return;
    double length = 0.0;
    PolylineLengthEx(polyline, length);
    out.AddTail(polyline.GetHead());
    for (int i = 1; i <= k; ++i) {
        CPoint p;
        if (PointAtDistanceFromPos(polyline, polyline.GetHeadPosition(), i * length / (k + 1), p)) out.AddTail(p);
    }
    out.AddTail(polyline.GetTail());
    RemoveDuplicatePointsOpen(out);
}

CGDPLine* CTArcSpread::NewLineFromPoints(CPointList points, CGPattern* onPiece) {
    RemoveDuplicatePointsOpen(points);
    if (points.GetCount() < 2) return nullptr;
    const int u = std::max(1, StyleUnitsPerMM());
    CGStyle* style = GetStyle();
    if (!onPiece && !style) return nullptr;
    CSpreadBuilder builder = onPiece ? CSpreadBuilder(onPiece, u) : CSpreadBuilder(style, u);
    CGDCtrlPointList nodes;
    if (points.GetCount() == 2) {
        for (CPoint p : points) nodes.AddTail(builder.NewNode(p, NODE_CORNER, 1));
    } else {
        double length = 0.0;
        PolylineLengthEx(points, length);
        // A list shorter than 20 mm still gets its one division.
        const int divisions = std::max(1, static_cast<int>(std::min(length / (20.0 * u), 1e5)));
        CPointList keys;
        // Tries k = 1, 2, 3 and so on, so the first fit has the fewest nodes. A 100 mm list allows
        // up to 5 inner keys; if none of these follows closely enough, keys still holds the last
        // and densest try and the line is made from that.
        for (int k = 1; k <= divisions; ++k) {
            ResampleEqual(points, k, keys);
            CPointList spline;
            MakeSplineThroughPoints(keys, 0, 0.05 * u, spline, 0);
            // The spline is made from the keys alone but compared with all the given points, so a
            // shape lost between two keys shows up here and calls for another division.
            if (MaxDeviationBetween(spline, points) < 0.1 * u) break;
        }
        for (CPoint p : keys) nodes.AddTail(builder.NewNode(p, NODE_CURVE, 0));
        for (CGDCtrlPoint* end : {nodes.GetHead(), nodes.GetTail()}) {
            end->m_nType = NODE_CORNER;
            end->m_nGrading = 1;
        }
    }
    CGDPLine* line = builder.NewLine(nodes, g_LineColor);
    builder.DrawingSettings(line);
    return line;
}

// The nodes take the given points themselves, so the new line is joined to whatever else uses
// them. Null or equal points give no line, which lets MakeArcBand pass on EndPoint's results
// unchecked.
CGDPLine* CTArcSpread::NewStraightLine(CGDPPoint* p, CGDPPoint* q) {
    CGStyle* style = GetStyle();
    if (!style || !p || !q || p == q) return nullptr;
    CGDCtrlPointList nodes;
    for (CGDPPoint* at : {p, q}) {
        auto* node = new CGDCtrlPoint();
        node->m_nType = NODE_CORNER;
        node->m_nGrading = 1;
        node->m_pPoint = at;
        nodes.AddTail(node);
    }
    CSpreadBuilder builder(style, std::max(1, StyleUnitsPerMM()));
    CGDPLine* line = builder.NewLine(nodes, g_LineColor);
    builder.DrawingSettings(line);
    return line;
}

CGDPLine* CTArcSpread::CopyLineToPiece(const CGDPLine* line, CGPattern* onPiece) {
    if (!line || !onPiece) return nullptr;
    CSpreadBuilder builder(onPiece, std::max(1, StyleUnitsPerMM()));
    return builder.CopyLine(line);
}

// Appends without clearing, so two calls in a row lay one ring in out. The control points refer to
// the line's own points and tangents instead of copying them.
void CTArcSpread::AppendLineCtrlPoints(const CGDPLine* line, CGBorder* border, std::vector<CGPCtrlPoint*>& out) {
    if (!line || !border) return;
    const int count = line->GetNodeCount();
    int i = 0;
    for (POSITION pos = line->GetFirstNodePosition(); pos; ++i) {
        const CGDCtrlPoint* node = line->GetNextNode(pos);
        auto* cp = new CGPCtrlPoint(border);
        cp->m_pPoint = node->m_pPoint;
        cp->m_pStartTangent = node->m_pStartTangent;
        cp->m_pEndTangent = node->m_pEndTangent;
        // Both ends become corners whatever their node type was, because there the arc meets a
        // straight side of the band. The nodes between keep their type and get no grading.
        const bool end = i == 0 || i == count - 1;
        cp->m_nType = end ? CPT_CORNER : node->m_nType;
        cp->m_bGrading = end ? 1 : 0;
        cp->m_nFlagA = 1;
        out.push_back(cp);
    }
}

void CTArcSpread::UpdateBandPreview() {
    innerArc.RemoveAll();
    outerArc.RemoveAll();
    const double a = std::abs(static_cast<double>(bandDlg.m_nInside));
    const double b = std::abs(static_cast<double>(bandDlg.m_nOutside));
    const double w = std::abs(static_cast<double>(bandDlg.m_nWidth));
    // Equal lengths would divide by zero below, and an inner length above the outer one would give
    // a negative radius. The arcs then stay empty, which MakeArcBand takes as nothing to build.
    if (a == 0.0 || b == 0.0 || w == 0.0 || a >= b) {
        RedrawToolGraphics();
        return;
    }
    const int u = std::max(1, StyleUnitsPerMM());
    // Both arcs span one angle, so a / r = b / (r + w). With a = 100, b = 150 and w = 50, r is 100
    // and the outer radius 150, and each arc turns by 1 radian.
    const int r = RoundClamp(w * a / (b - a));
    const CPoint p = bandStart;
    const CPoint centre(p.x, RoundClamp(static_cast<double>(p.y) - r));
    SampleArc(centre, p, 1, a, innerArc, u);
    SampleArc(centre, CPoint(p.x, RoundClamp(p.y + w)), 1, b, outerArc, u);
    RedrawToolGraphics();
}

void CTArcSpread::MakeArcBand() {
    CGStyle* style = GetStyle();
    if (!style) return;
    // The dialog object lives as long as the tool, so the values of its last use are cleared, and
    // the old arcs with them.
    bandDlg.m_nInside = bandDlg.m_nOutside = bandDlg.m_nWidth = 0;
    bandDlg.m_strInside.clear();
    bandDlg.m_strOutside.clear();
    bandDlg.m_strWidth.clear();
    innerArc.RemoveAll();
    outerArc.RemoveAll();
    SetPrompt(kIdlePromptId);
    m_nStep = 4;
    const bool ok = bandDlg.DoModal() == IDOK;
    // The arcs were emptied above, so points in them come from UpdateBandPreview while the dialog
    // was open. An OK with unusable values therefore ends here like a cancel, before SaveUndo.
    if (!ok || innerArc.GetCount() < 3 || outerArc.GetCount() < 3) {
        Reset();
        Redraw();
        return;
    }
    CPointList inner = innerArc, outer = outerArc;
    RemoveDuplicatePointsOpen(inner);
    RemoveDuplicatePointsOpen(outer);
    SaveUndo();
    CGDPLine* innerLine = NewLineFromPoints(inner, nullptr);
    CGDPLine* outerLine = NewLineFromPoints(outer, nullptr);
    if (sizeIndex < 0) sizeIndex = StyleBaseSize();
    const int u = std::max(1, StyleUnitsPerMM());
    // Negative lengths count by their size here as in the preview.
    EndAtLength(innerLine, sizeIndex, std::abs(bandDlg.m_nInside), u);
    // A fitted spline can differ a little from the typed length, so both arcs have their last
    // point moved. This comes before the copying onto the piece, which takes the lines as they
    // stand then.
    EndAtLength(outerLine, sizeIndex, std::abs(bandDlg.m_nOutside), u);
    NewStraightLine(EndPoint(innerLine, true), EndPoint(outerLine, true));
    NewStraightLine(EndPoint(innerLine, false), EndPoint(outerLine, false));
    CGPattern* made = nullptr;
    if (bandDlg.m_bMakePiece && innerLine && outerLine) {
        made = new CGPattern(style);
        style->AddPattern(made);
        made->SetPlacement(1, style->GetViewport().Origin(), CPoint(0, 0), 0.0);
        CGDPLine* innerCopy = CopyLineToPiece(innerLine, made);
        CGDPLine* outerCopy = CopyLineToPiece(outerLine, made);
        CPointList ring = innerArc;
        CPointList back;
        ReversePointList(outerArc, back);
        ring.AddTail(back);
        // The border is the inner copy followed by the outer one, so exactly one of them has to be
        // reversed to make a ring. The sign of the ring's area decides which, and with it the
        // sense in which the border is walked: a positive area keeps the inner arc's direction,
        // otherwise the outer arc's is kept.
        ReverseLine(PolygonSignedArea(ring) > 0.0 ? outerCopy : innerCopy);
        auto* border = new CGBorder(made);
        made->AddPrimitive(border);
        made->AddToSize(-1, border);
        border->SetSeamLinePartner(static_cast<CGSeamLine*>(nullptr));
        std::vector<CGPCtrlPoint*> points;
        AppendLineCtrlPoints(innerCopy, border, points);
        AppendLineCtrlPoints(outerCopy, border, points);
        if (!points.empty() && g_AutoSeamAllowance && g_AutoSeamAmount != 0) {
            const int width = SettingToUnits(g_AutoSeamAmount, u);
            points.front()->m_pSeam = new CGSeamAllowance(points.front(), width, width, 1, 0, nullptr);
        }
        CCtrlPointList list;
        for (CGPCtrlPoint* cp : points) list.AddTail(cp);
        border->SetCtrlPoints(list, 1);
        border->SetModified(-1);
        for (int s = 0; s < style->GetSizeCount(); ++s) border->Rebuild(s);
        RegenerateGrainline(made);
        g_PatternSelection.SelectOnly(made);
        g_PatternSelection.SyncListBox();
        made->MarkChanged(-1);
    }
    // The qualified call runs the base class's Finish and not this tool's own override.
    CTKSTool::Finish();
    Reset();
    if (made && g_ToolHost) g_ToolHost->RedrawBars();
    Redraw();
}
