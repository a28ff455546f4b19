// The texts a curve writes beside its outline: the seam widths of each stretch
// between two seam records, and the lengths between grading points.
#include "model/piece/GPCurve.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/LengthUnits.h"
#include "geometry/MarkerText.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewDraw.h"
#include "model/CurrentUnits.h"
#include "model/draw/PlotJob.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
COLORREF SizeColour(const CGStyle* style, int size) {
    return style && size >= 0 && size < style->GetSizeCount() ? style->GetSize(size)->GetColor() : 0;
}

// The point at half the stretch's length, put into it as a vertex.
CPoint HalfWay(CPointList& stretch) {
    double len = 0.0;
    PolylineLengthEx(stretch, len);
    CPoint mid;
    POSITION start = nullptr, vertex = nullptr, end = nullptr;
    PointAtDistanceFromEnds(stretch, len / 2.0, mid, start, vertex, end);
    if (!vertex && start) stretch.InsertAfter(start, mid);
    return mid;
}
// A vertex where the outline turns by more than this (radians) ends a run.
constexpr double kRunCornerTurn = 0.2;
}  // namespace

bool PlaceSeamLabel(const CPointList& stretch, double length, double clearance, CPoint* middle, CDPoint* direction) {
    std::vector<CPoint> p;
    for (POSITION pos = stretch.GetHeadPosition(); pos;) {
        const CPoint q = stretch.GetNext(pos);
        if (p.empty() || q != p.back()) p.push_back(q);
    }
    if (p.size() < 2) return false;
    std::vector<double> at(p.size(), 0.0);  // arc length at each point
    for (std::size_t i = 1; i < p.size(); ++i)
        at[i] = at[i - 1] + std::hypot(static_cast<double>(p[i].x) - p[i - 1].x, static_cast<double>(p[i].y) - p[i - 1].y);
    const double total = at.back();
    if (!(total > 0.0)) return false;
    std::vector<std::size_t> corners{0};
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        const double ax = static_cast<double>(p[i].x) - p[i - 1].x, ay = static_cast<double>(p[i].y) - p[i - 1].y;
        const double bx = static_cast<double>(p[i + 1].x) - p[i].x, by = static_cast<double>(p[i + 1].y) - p[i].y;
        if (std::atan2(std::abs(ax * by - ay * bx), ax * bx + ay * by) > kRunCornerTurn) corners.push_back(i);
    }
    corners.push_back(p.size() - 1);
    const double half = total / 2.0, need = length + 2.0 * clearance;
    // The chosen run as arc lengths [from, to].
    double from = 0.0, to = 0.0, best = -1.0;
    bool roomy = false;
    for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
        const double a = at[corners[k]], b = at[corners[k + 1]];
        const bool room = b - a >= need;
        // Nearer the middle is better among runs with room; otherwise longer.
        const double score = room ? 1e300 - (half < a ? a - half : half > b ? half - b : 0.0) : b - a;
        if ((room && !roomy) || (room == roomy && score > best)) {
            from = a;
            to = b;
            best = score;
            roomy = room;
        }
    }
    const double centre = roomy ? std::clamp(half, from + clearance + length / 2.0, to - clearance - length / 2.0)
                                : (from + to) / 2.0;
    std::size_t j = 0;
    while (j + 2 < p.size() && at[j + 1] < centre) ++j;
    const double seg = at[j + 1] - at[j];
    const double dx = (static_cast<double>(p[j + 1].x) - p[j].x) / seg, dy = (static_cast<double>(p[j + 1].y) - p[j].y) / seg;
    const double t = centre - at[j];
    *middle = CPoint(RoundClamp(p[j].x + dx * t), RoundClamp(p[j].y + dy * t));
    *direction = CDPoint(dx, dy);
    return true;
}

void CGPCurve::LayOutSeamValueTexts(int size, double scale, bool plotting,
                                    std::vector<CSeamValueText>& out) const {
    out.clear();
    const int u = UnitsPerMM();
    LOGFONT font = g_SeamAmountFont;
    const int hmax = SettingToUnits(font.lfHeight, u);
    const bool inward = HasInwardSeam();
    const bool inner = GetKind() == PK_INNER_BORDER || GetKind() == PK_INNER_SEAM_LINE;
    const double rotation = GetPattern() ? GetPattern()->GetRotation() : 0.0;
    std::vector<const CGPCtrlPoint*> records;
    for (const CGPCtrlPoint* p : m_CtrlPoints)
        if (p->m_pSeam && p->m_pPoint) records.push_back(p);
    const std::size_t n = records.size();
    // The outline turned counter-clockwise once for all its stretches, as
    // each stretch would take it.
    CPointList ccw;
    if (n > 0) {
        ccw = BuiltAt(static_cast<std::size_t>(size)).polyline;
        if (IsClockwise(ccw)) ReverseClosedPointList(ccw, ccw);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const CGPCtrlPoint* prev = records[i];
        const CGPCtrlPoint* next = records[(i + 1) % n];
        const int a = prev->m_pSeam->m_nWidthAfter, b = next->m_pSeam->m_nWidthBefore;
        const double mean = (std::abs(a) + std::abs(b)) / 2.0;
        int h = RoundClamp(mean);
        if (h > u) h -= u;
        if (h > hmax) h = hmax;
        if (!plotting && h < RoundClamp(12 * scale)) h = RoundClamp(10 * scale);
        if (a == 0 && b == 0) continue;
        const CPoint P = prev->m_pPoint->GetPos(size), C = next->m_pPoint->GetPos(size);
        CPointList stretch;
        if (!ExtractClosedPartForward(u, ccw, P.x, P.y, C.x, C.y, stretch)) continue;
        auto text = [&](int x) { return LengthToTextCurrent(inner ? -x : x, u); };
        const std::string value = (a == b ? text(b) : text(a) + " ~ " + text(b)) + UnitSuffixText(g_LengthUnit);
        // The label clear of the corners at its stretch's ends: of their
        // marks on the screen and of the neighbouring allowance's cut line,
        // which meets this one within a seam width of the corner.
        LOGFONT level = font;
        level.lfHeight = h;
        level.lfEscapement = 0;
        CPoint up, right, far;
        const double length = MeasureTextWithFont(level, value, CPoint(0, 0), up, right, far, scale).cx;
        const double clearance = mean + (plotting ? 0.0 : (std::max(g_PointMarkSize2, g_PointMarkSize3) + 2) * scale);
        CPoint M;
        CDPoint e;
        if (!PlaceSeamLabel(stretch, length, clearance, &M, &e)) continue;
        const CPoint Q(RoundClamp(M.x + e.x * 10.0 * u), RoundClamp(M.y + e.y * 10.0 * u));
        // Along the stretch as the piece lies, but never upside down: a
        // stretch running the other way writes its text turned half round,
        // from its far end back along the stretch.
        bool turned = false;
        font.lfEscapement = UprightEscapement(
            RoundClamp(-GetLineAngle(M, Q) / kPi * 1800) - RoundClamp(rotation / kPi * 1800), &turned);
        font.lfHeight = h;
        // Beside the stretch, on the side of the allowance, the text's height
        // centred in it: its top edge farther from the outline, or nearer
        // once turned; its middle on the label's place.
        const double o = turned ? (mean - h) / 2.0 : (mean - h) / 2.0 + h;
        const double along = turned ? length / 2.0 : -length / 2.0;
        const double sx = M.x + e.x * along, sy = M.y + e.y * along;
        const double vx = e.x * o, vy = e.y * o;
        const CPoint at = inward ? CPoint(RoundClamp(sx - vy), RoundClamp(sy + vx))
                                 : CPoint(RoundClamp(sx + vy), RoundClamp(sy - vx));
        out.push_back({at, font, value});
    }
}

void CGPCurve::OutputSeamValueTexts(CDC* dc, CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                                    const CViewTransform& view) {
    const CGStyle* style = GetStyle();
    if (!style || !ValidSize(size)) return;
    const double scale = view.Scale();
    if (job) {
        std::vector<CSeamValueText> texts;
        LayOutSeamValueTexts(size, scale, true, texts);
        for (CSeamValueText& t : texts) {
            t.font.lfHeight = RoundClamp(t.font.lfHeight / scale);
            const CPoint page = view.ModelToScreen(t.at, placement);
            job->SetPen(1, 0, g_PlotLineWidth / 10000.0, 3.0);
            job->SetPenColor(1, colour);
            job->SetFont(t.font);
            job->TextOut(page.x, page.y, t.value);
        }
        return;
    }
    // The layout holds while the screen forms do (a rebuild or a change of
    // view lays it out again) and the settings it reads are unchanged.
    if (m_DrawnSeamValueTexts.empty()) m_DrawnSeamValueTexts.resize(m_Outlines.size());
    CSeamValueTexts& drawn = m_DrawnSeamValueTexts[static_cast<std::size_t>(size)];
    const double rotation = GetPattern() ? GetPattern()->GetRotation() : 0.0;
    if (!drawn.valid || drawn.view != view || !(drawn.font == g_SeamAmountFont) || drawn.unit != g_LengthUnit ||
        drawn.precision != g_LengthPrecision || drawn.rotation != rotation) {
        LayOutSeamValueTexts(size, scale, false, drawn.texts);
        drawn.valid = true;
        drawn.view = view;
        drawn.font = g_SeamAmountFont;
        drawn.unit = g_LengthUnit;
        drawn.precision = g_LengthPrecision;
        drawn.rotation = rotation;
    }
    for (const CSeamValueText& t : drawn.texts) {
        const CPoint at = placement.Turn(t.at);
        DrawMultilineText(dc, at.x, at.y, t.font, t.value, SizeColour(style, size), view);
    }
}

void CGPCurve::DrawSegmentLengths(CDC* dc, const CPlacement& placement, int size, const CViewTransform& view) {
    const CGStyle* style = GetStyle();
    if (!style || !ValidSize(size)) return;
    const CPointList& poly = BuiltAt(static_cast<std::size_t>(size)).polyline;
    std::vector<CPoint> grading;
    for (const CGPCtrlPoint* p : m_CtrlPoints) {
        if (!p->m_bGrading || !p->m_pPoint) continue;
        const CPoint pos = p->m_pPoint->GetPos(size);
        if (FindPointInList(poly, pos.x, pos.y)) grading.push_back(pos);
    }
    if (grading.empty()) return;
    LOGFONT font = g_SizeVariableFont;
    font.lfHeight = RoundClamp(16 * view.Scale());
    const int u = UnitsPerMM();
    for (std::size_t i = 0; i < grading.size(); ++i) {
        const CPoint from = grading[i], to = grading[(i + 1) % grading.size()];
        CPointList part;
        if (!ExtractClosedPartForward(u, poly, from.x, from.y, to.x, to.y, part)) continue;
        double len = 0.0;
        PolylineLengthEx(part, len);
        const CPoint anchor = placement.Turn(HalfWay(part));
        DrawMultilineText(dc, anchor.x, anchor.y, font, LengthToTextCurrent(RoundClamp(len), u),
                          SizeColour(style, size), view);
    }
}
