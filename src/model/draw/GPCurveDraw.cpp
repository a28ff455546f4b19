// Drawing a size of a curve in the design view or on a device context, from a
// screen cache kept per size for one set of view parameters, and plotting it
// through the plot job with pens and knives chosen by the outline roles.
#include "model/piece/GPCurve.h"

#include "geometry/PointInPolygon.h"
#include "geometry/MarkerText.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/ViewDraw.h"
#include "model/draw/PlotJob.h"
#include "settings/Settings.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/piece/GPattern.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/draw/PlotHelpers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {
bool PointLess(const CPoint& a, const CPoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

void PartsToScreen(const CGPolyPartList& parts, const CViewTransform& view, const CPlacement& placement,
                   CGPolyPartDList* out) {
    out->RemoveAll();
    for (const CGPolyPart& part : parts) {
        CGPolyPartD d;
        d.m_nType = part.m_nType;
        d.m_points = view.ModelToScreenD(part.m_points, placement);
        out->AddTail(d);
    }
}

int ShownSizeCount(const CGStyle* style) {
    int n = 0;
    for (int i = 0; i < style->GetSizeCount(); ++i) n += style->GetSize(i)->IsShown() ? 1 : 0;
    return n;
}

void PlotRotated(CPlotJob* job, const CPointList& list, const CPlacement& placement, const CViewTransform& view) {
    PlotPointList(job, placement.Turn(list), view);
}
}  // namespace

bool CGPCurve::MakeScreenForms(bool gl, const CPlacement& placement, std::size_t s, const CViewTransform& view) {
    const CGPattern* piece = GetPattern();
    const bool axis = piece && piece->HasSymmetryAxis();
    // A repaint with the same view converts nothing.
    // The screen forms follow the view and the turn; the placement's offset plays no part in them.
    const CPlacement turn = placement.WithOffset(CPoint());
    const bool sameTurn = m_screenTurn == turn;
    const bool sameView = m_screenView == view && sameTurn;
    // In OpenGL the forms made for another origin at the same scale serve,
    // moved by the origins' difference: a pan or a moved piece converts nothing.
    // A device context draws from the polylines: let go, they are made again.
    if (!gl && m_ScreenKept[s].listsDropped) m_ScreenValid[s] = 0;
    const bool anyMade = std::find(m_ScreenValid.begin(), m_ScreenValid.end(), 1) != m_ScreenValid.end();
    const bool keep = anyMade && (sameView || (gl && sameTurn && m_screenView.Scale() == view.Scale()));
    if (m_ScreenValid[s] && keep) return true;
    if (!keep) {
        // One view serves every size: sizes converted for another are stale now.
        std::fill(m_ScreenValid.begin(), m_ScreenValid.end(), 0);
        m_screenView = view;
        m_screenTurn = turn;
    }
    m_ScreenValid[s] = 1;
    if (s < m_DrawnSeamValueTexts.size()) m_DrawnSeamValueTexts[s].valid = false;
    // Made again with the forms; the strips keep their room for them.
    CScreenKept& forget = m_ScreenKept[s];
    for (CKeptStrip& strip : forget.strips) strip.Forget();
    forget.marksFound = false;
    forget.listsDropped = false;
    // Made through the view the other sizes' forms were made for.
    const CViewTransform& made = m_screenView;
    const CCurveOutlines& built = BuiltAt(s);
    m_ScreenPolylines[s] = made.ModelToScreenD(built.polyline, placement);
    m_ScreenSeamPolylines[s] = made.ModelToScreenD(built.seamPolyline, placement);
    PartsToScreen(built.stitchParts, made, placement, &m_ScreenStitchParts[s]);
    if (axis) {
        m_ScreenUnfoldedPolylines[s] = made.ModelToScreenD(built.unfoldedPolyline, placement);
        m_ScreenUnfoldedSeamPolylines[s] = made.ModelToScreenD(built.unfoldedSeamPolyline, placement);
        PartsToScreen(built.unfoldedStitchParts, made, placement, &m_ScreenUnfoldedStitchParts[s]);
    }
    return false;
}

bool CGPCurve::ShowsGradeLabels() const {
    if (!g_ShowGradeNotes) return false;
    for (const CGPCtrlPoint* p : m_CtrlPoints)
        if (p->m_pGradeLabel) return true;
    return false;
}

void CGPCurve::KeepPlacedBound(const CPlacement& placement, int size, const CViewTransform& view) {
    const std::size_t s = static_cast<std::size_t>(size);
    CScreenKept& kept = m_ScreenKept[s];
    // The placed bound is kept in work-area terms: the offset from the style's view origin.
    const CGStyle* style = GetStyle();
    const CPoint viewOrigin = style ? style->GetViewOrigin() : CPoint();
    const CPoint origin = view.Origin();
    const CPlacement placed = placement.WithOffset(CPoint(origin.x - viewOrigin.x, origin.y - viewOrigin.y));
    // It follows the outlines and the placement, not the scale: after a
    // zoom the bound a frame computed for the same placement stands while
    // the outlines have not changed (which forgets it) and nothing else
    // has put another there. A zoom about another point moves the pieces
    // with the view, which leaves the bound marked stale though its
    // placement in work-area terms is the same: it is put back as it was.
    // Grade labels shown take part in it through their own rectangles.
    const bool labels = ShowsGradeLabels();
    const bool stands = kept.placedMade && !labels && kept.placedFor == placed &&
                        kept.placedSeams == (g_ShowSeamLines != 0) &&
                        (IsPlacedStale(size) || GetPlacedRect(size) == kept.placed);
    if (stands) {
        SetPlacedCache(size, kept.placed);
        return;
    }
    kept.placed = CalcPlacedRect(size, placed);
    kept.placedFor = placed;
    kept.placedSeams = g_ShowSeamLines != 0;
    kept.placedMade = !labels;
}

bool CGPCurve::PrepareScreenForms(const CPlacement& placement, int size, const CViewTransform& view) {
    if (!ValidSize(size) || IsChanged(size) || ShowsGradeLabels()) return false;
    const std::size_t s = static_cast<std::size_t>(size);
    if (MakeScreenForms(true, placement, s, view)) return true;
    // The strips the OpenGL drawing below takes, in its places.
    CScreenKept& kept = m_ScreenKept[s];
    auto make = [&kept](std::size_t k, const CDPointList& screen, bool closed) {
        if (kept.strips.size() <= k) kept.strips.resize(k + 1);
        if (!screen.IsEmpty()) kept.strips[k].For(screen, closed);
    };
    const CGPattern* piece = GetPattern();
    const bool axis = piece && piece->HasSymmetryAxis();
    std::size_t k = 4;
    for (const CGPolyPartD& part : m_ScreenStitchParts[s]) make(k++, part.m_points, false);
    if (axis)
        for (const CGPolyPartD& part : m_ScreenUnfoldedStitchParts[s]) make(k++, part.m_points, false);
    make(0, m_ScreenPolylines[s], true);
    make(1, m_ScreenSeamPolylines[s], true);
    if (axis) {
        make(2, m_ScreenUnfoldedPolylines[s], true);
        make(3, m_ScreenUnfoldedSeamPolylines[s], true);
    }
    const int kind = GetKind();
    if (kind == PK_BORDER || kind == PK_INNER_BORDER) {
        FindPointsOnOutline(BuiltAt(s).polyline, size, kept.onOutline);
        kept.marksFound = true;
    }
    KeepPlacedBound(placement, size, view);
    // The strips stand for the polylines now. The stitch parts keep their
    // line types, the strips' order.
    m_ScreenPolylines[s].RemoveAll();
    m_ScreenSeamPolylines[s].RemoveAll();
    m_ScreenUnfoldedPolylines[s].RemoveAll();
    m_ScreenUnfoldedSeamPolylines[s].RemoveAll();
    for (CGPolyPartD& part : m_ScreenStitchParts[s]) part.m_points.RemoveAll();
    for (CGPolyPartD& part : m_ScreenUnfoldedStitchParts[s]) part.m_points.RemoveAll();
    kept.listsDropped = true;
    return true;
}

std::size_t CGPCurve::ScreenListPoints(int size) const {
    if (!ValidSize(size)) return 0;
    const std::size_t s = static_cast<std::size_t>(size);
    std::size_t n = 0;
    for (const auto* lists : {&m_ScreenPolylines, &m_ScreenSeamPolylines, &m_ScreenUnfoldedPolylines,
                              &m_ScreenUnfoldedSeamPolylines})
        n += static_cast<std::size_t>((*lists)[s].GetCount());
    for (const auto* parts : {&m_ScreenStitchParts, &m_ScreenUnfoldedStitchParts})
        for (const CGPolyPartD& part : (*parts)[s]) n += static_cast<std::size_t>(part.m_points.GetCount());
    return n;
}

void CGPCurve::DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                             const CViewTransform& view) {
    if (!ValidSize(size)) return;
    RebuildIfChanged(size);
    const std::size_t s = static_cast<std::size_t>(size);
    const CGPattern* piece = GetPattern();
    const bool axis = piece && piece->HasSymmetryAxis();
    const bool reuse = MakeScreenForms(!dc, placement, s, view);
    std::optional<CGLStripShift> moved;
    if (!(m_screenView == view)) moved.emplace(ScreenShift(m_screenView, view));
    CScreenKept& kept = m_ScreenKept[s];
    // The strips by their place: the four outlines, then the stitch parts.
    auto strip = [&kept](std::size_t k) {
        if (kept.strips.size() <= k) kept.strips.resize(k + 1);
        return &kept.strips[k];
    };
    const int flags = GetDrawFlags();
    const float width = g_LineThickness + 1.0f;
    // Polylines let go (OpenGL only: a device context made them again above)
    // are drawn by their strips.
    const bool stripsAlone = reuse && kept.listsDropped;
    auto draw = [&](const CDPointList& screen, int style, bool closed, std::size_t k) {
        if (stripsAlone) {
            if (strip(k)->IsMade()) DrawKeptStrip(*strip(k), style, width, colour);
        } else if (closed) {
            DrawClosedPolyline(dc, screen, style, width, colour, strip(k));
        } else {
            DrawPolyline(dc, screen, style, width, colour, strip(k));
        }
    };
    if (flags & CURVE_DRAW_STITCH_LINES) {
        std::size_t k = 4;
        for (const CGPolyPartD& part : m_ScreenStitchParts[s]) draw(part.m_points, part.m_nType, false, k++);
        if (axis)
            for (const CGPolyPartD& part : m_ScreenUnfoldedStitchParts[s]) draw(part.m_points, part.m_nType, false, k++);
    }
    const int kind = GetKind();
    const int polyStyle = kind == PK_SEAM_LINE || kind == PK_INNER_SEAM_LINE ? 2 : 0;
    const bool line = flags & CURVE_DRAW_POLYLINE;
    const bool inner = kind == PK_INNER_BORDER || kind == PK_INNER_SEAM_LINE;
    if (!axis || inner) {
        if (line) draw(m_ScreenPolylines[s], polyStyle, true, 0);
        if (flags & CURVE_DRAW_SEAM_OUTLINE) draw(m_ScreenSeamPolylines[s], 2, true, 1);
    }
    if (axis) {
        if (line) draw(m_ScreenUnfoldedPolylines[s], polyStyle, true, 2);
        if (flags & CURVE_DRAW_SEAM_OUTLINE) draw(m_ScreenUnfoldedSeamPolylines[s], 2, true, 3);
    }
    // The texts and marks below are drawn through the view itself.
    moved.reset();
    if (flags & CURVE_DRAW_SEAM_TEXTS) OutputSeamValueTexts(dc, nullptr, placement, size, colour, view);
    if (line && (kind == PK_BORDER || kind == PK_INNER_BORDER)) {
        // The marks are drawn without smoothing: held off once for the run of
        // marks, given back before a mark whose grade label wants it.
        std::optional<CGLSmoothingOff> off;
        if (!dc) off.emplace();
        const std::size_t count = static_cast<std::size_t>(m_CtrlPoints.GetCount());
        if (!kept.marksFound || kept.onOutline.size() != count) {
            // Only points on the drawn outline get a mark. Found once with the
            // size's screen forms; a list of another length than the points'
            // is found again.
            const CPointList& polyline = BuiltAt(s).polyline;
            FindPointsOnOutline(polyline, size, kept.onOutline);
            kept.marksFound = true;
        }
        // The marks go as a run, a primitive for all the dots and one for all
        // the squares; a mark with a label ends the run before it.
        CMarkRun run(dc, colour);
        std::size_t i = 0;
        for (const CGPCtrlPoint* p : m_CtrlPoints) {
            if (!kept.onOutline[i++] || !p->m_pPoint || !(p->m_bGrading ? g_ShowGradePoints : g_ShowNonGradePoints))
                continue;
            if (!p->DrawsLabel(size)) {
                p->AddMark(run, size, placement, view);
                continue;
            }
            run.Flush();
            off.reset();
            p->Draw(dc, size, placement, colour, view);
        }
        run.Flush();
    }
    const CGStyle* shownStyle = GetStyle();
    if (line && (kind == PK_BORDER || kind == PK_INNER_BORDER) && g_ShowSegmentLengths && piece && !piece->IsShadow() &&
        g_ShowGradePoints && shownStyle &&
        (size == shownStyle->GetBaseSizeIndex() || ShownSizeCount(shownStyle) == 1))
        DrawSegmentLengths(dc, placement, size, view);
    if (!reuse) KeepPlacedBound(placement, size, view);
}

void CGPCurve::FindPointsOnOutline(const CPointList& polyline, int size, std::vector<char>& on) const {
    std::vector<CPoint> outline;
    outline.reserve(static_cast<std::size_t>(polyline.GetCount()));
    for (const CPoint& q : polyline) outline.push_back(q);
    on.assign(static_cast<std::size_t>(m_CtrlPoints.GetCount()), 0);
    // The control points lie on the outline in its order, mostly: each is
    // looked for from where the one before was found, around the outline at
    // most once. Past a budget of steps (points off the outline, or out of
    // order) the rest are looked up in the outline sorted, as all were before.
    const std::size_t n = outline.size();
    std::size_t budget = 8 * n + 64, cursor = 0;
    std::vector<CPoint> sorted;
    std::size_t i = 0;
    for (const CGPCtrlPoint* p : m_CtrlPoints) {
        char& found = on[i++];
        if (!p->m_pPoint || n == 0) continue;
        const CPoint q = p->m_pPoint->GetPos(size);
        if (budget >= n) {
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t at = cursor + k < n ? cursor + k : cursor + k - n;
                if (outline[at] == q) {
                    found = 1;
                    cursor = at;
                    budget -= k;
                    break;
                }
            }
            if (!found) budget -= n;
            continue;
        }
        if (sorted.empty()) {
            sorted = outline;
            std::sort(sorted.begin(), sorted.end(), PointLess);
        }
        found = std::binary_search(sorted.begin(), sorted.end(), q, PointLess) ? 1 : 0;
    }
}

void CGPCurve::PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                             const CViewTransform& view) {
    if (!ValidSize(size) || !job) return;
    RebuildIfChanged(size);
    const std::size_t s = static_cast<std::size_t>(size);
    double m = g_PlotOuterLineType ? g_PlotDashLength1 / 10000.0 : 3.0;
    if (m < 1.0) m = 1.0;
    double o = g_PlotInnerLineStyle ? g_PlotDashLength1 / 10000.0 : 3.0;
    if (o < 1.0) o = 1.0;
    const double w = g_PlotLineWidth / 10000.0;
    const int flags = GetPlotFlags();
    const int kind = GetKind();
    const bool partnered = (kind & PK_MASK_BORDERS) && GetPairedCurve();
    const CGPattern* piece = GetPattern();
    const bool axis = piece && piece->HasSymmetryAxis();
    const bool whole = axis && g_PlotSymmetricWhole;
    if (flags & CURVE_PLOT_STITCH_LINES) {
        auto plotParts = [&](const CGPolyPartList& parts) {
            for (const CGPolyPart& part : parts) {
                job->SetPen(1, part.m_nType, w, PlotPatternLengthMM(part.m_nType));
                job->SetPenColor(1, colour);
                PlotRotated(job, part.m_points, placement, view);
            }
        };
        plotParts(BuiltAt(s).stitchParts);
        if (whole) plotParts(BuiltAt(s).unfoldedStitchParts);
    }
    auto outlines = [&](const CPointList& polyIn, const CPointList& seamIn, bool withInnerSeam, bool seamLineKind) {
        CPointList poly = polyIn, seam = seamIn;
        if (!poly.IsEmpty()) poly.AddTail(poly.GetHead());
        if (!seam.IsEmpty()) seam.AddTail(seam.GetHead());
        if (flags & CURVE_PLOT_SEAM_KNIFE) {
            job->SetKnife(2, g_PlotOuterLineType, w, m);
            PlotRotated(job, seam, placement, view);
        }
        if (flags & CURVE_PLOT_SEAM_PEN) {
            job->SetPen(1, g_PlotOuterLineType, w, m);
            job->SetPenColor(1, colour);
            PlotRotated(job, seam, placement, view);
        }
        if ((flags & CURVE_PLOT_SEAM_INNER_PEN) && withInnerSeam) {
            job->SetPen(1, g_PlotInnerLineStyle, w, o);
            job->SetPenColor(1, colour);
            PlotRotated(job, seam, placement, view);
        }
        if (flags & CURVE_PLOT_LINE_KNIFE) {
            job->SetKnife(2, g_PlotOuterLineType, w, m);
            PlotRotated(job, poly, placement, view);
        }
        if (flags & CURVE_PLOT_LINE_PEN) {
            if (seamLineKind || partnered || m_bHasSeamAllowance)
                job->SetPen(1, g_PlotOuterLineType, w, m);
            else
                job->SetPen(1, g_PlotInnerLineStyle, w, o);
            job->SetPenColor(1, colour);
            PlotRotated(job, poly, placement, view);
        }
        if (flags & CURVE_PLOT_LINE_INNER_PEN) {
            job->SetPen(1, g_PlotInnerLineStyle, w, o);
            job->SetPenColor(1, colour);
            PlotRotated(job, poly, placement, view);
        }
    };
    const bool borderKind = kind == PK_BORDER || kind == PK_SEAM_LINE;
    const bool seamLineKind = kind == PK_SEAM_LINE || kind == PK_INNER_SEAM_LINE;
    const CCurveOutlines& built = BuiltAt(s);
    const CPointList& poly = borderKind && whole ? built.unfoldedPolyline : built.polyline;
    const CPointList& seam = borderKind && whole ? built.unfoldedSeamPolyline : built.seamPolyline;
    outlines(poly, seam, true, seamLineKind);
    if (!borderKind && whole)
        outlines(built.unfoldedPolyline, built.unfoldedSeamPolyline, false, kind == PK_INNER_SEAM_LINE);
    if (g_PlotPass != 1 && axis && !g_PlotSymmetricWhole && borderKind) {
        CPointList closed = poly;
        if (!closed.IsEmpty()) closed.AddTail(closed.GetHead());
        PlotFoldMarks(job, placement, size, colour, view, closed);
    }
    if (flags & CURVE_PLOT_SEAM_TEXTS) OutputSeamValueTexts(nullptr, job, placement, size, colour, view);
    const CGStyle* style = GetStyle();
    if (g_ShowGradeNotes && g_PlotPass != 1 && style && size == style->GetBaseSizeIndex() &&
        (GetDrawFlags() & CURVE_DRAW_POLYLINE) && (kind & PK_MASK_BORDERS)) {
        for (CGPCtrlPoint* p : m_CtrlPoints)
            if (p->m_pGradeLabel) p->m_pGradeLabel->Plot(job, placement, colour, view);
    }
}

void CGPCurve::PlotFoldMarks(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                             const CViewTransform& view, const CPointList& poly) {
    const CGStyle* style = GetStyle();
    const CGPattern* piece = GetPattern();
    if (!style || !piece) return;
    // Fold marks in one size: the base size when shown, else the first shown
    // after it, else the last shown before it.
    if (g_PlotFoldMarksOneSize) {
        const int base = style->GetBaseSizeIndex(), n = style->GetSizeCount();
        int chosen = -1;
        if (style->GetSize(base)->IsShown()) chosen = base;
        for (int i = base + 1; i < n && chosen < 0; ++i)
            if (style->GetSize(i)->IsShown()) chosen = i;
        for (int i = base - 1; i >= 0 && chosen < 0; --i)
            if (style->GetSize(i)->IsShown()) chosen = i;
        if (chosen != size) return;
    }
    CGDPPoint *pa = nullptr, *pb = nullptr;
    piece->GetSymmetryAxis(&pa, &pb);
    if (!pa || !pb) return;
    const CPoint A = pa->GetPos(size), B = pb->GetPos(size);
    const CPoint M(RoundClamp((A.x + B.x) / 2.0), RoundClamp((A.y + B.y) / 2.0));
    CPointList amb;
    amb.AddTail(A);
    amb.AddTail(M);
    amb.AddTail(B);
    const int u = UnitsPerMM();
    CPoint Pp, Pm, Qp, Qm;
    PointAtDistanceOnOpenExtend(u, amb, M.x, M.y, 5.0 * u, Pp);
    PointAtDistanceOnOpenExtend(u, amb, M.x, M.y, -5.0 * u, Pm);
    PointAtDistanceOnOpenExtend(u, amb, M.x, M.y, 3.5 * u, Qp);
    PointAtDistanceOnOpenExtend(u, amb, M.x, M.y, -3.5 * u, Qm);
    CPoint R = Qp, S = Pp;
    RotatePointInPlace(R, M, 1.0, 0.0);
    if (IsPointInPolygonOrOn(R.x, R.y, poly)) {
        RotatePointInPlace(S, M, 1.0, 0.0);
    } else {
        R = Qp;
        RotatePointInPlace(R, M, -1.0, 0.0);
        RotatePointInPlace(S, M, -1.0, 0.0);
    }
    CPointList big, small;
    ArcPolylineThrough3Points(Pp.x, Pp.y, S.x, S.y, Pm.x, Pm.y, big, 0.025 * u);
    ArcPolylineThrough3Points(Qp.x, Qp.y, R.x, R.y, Qm.x, Qm.y, small, 0.025 * u);
    // Solid: the fold marks are drawn with the pen of a piece without stitch lines.
    job->SetPen(1, 0, g_PlotLineWidth / 10000.0, 3.0);
    job->SetPenColor(1, colour);
    PlotRotated(job, big, placement, view);
    PlotRotated(job, small, placement, view);
}
