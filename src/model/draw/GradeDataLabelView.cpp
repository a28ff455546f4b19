// The grade label's anchor, grade-step texts and layout, its drawing and
// plotting, and the placed bound and hit test on its last layout.
#include "model/elements/GGradeDataLabel.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/LengthUnits.h"
#include "geometry/MarkerText.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewDraw.h"
#include "model/CurrentUnits.h"
#include "model/draw/PlotJob.h"
#include "settings/Settings.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/draw/PlotHelpers.h"
#include "platform/Dc.h"
#include "platform/TextMetrics.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"

#include <cfloat>
#include <cmath>

namespace {
// The piece whose placement turns the label: the piece of the owner point (a
// piece control point's, or a node's of an assistant curve); none for a point
// of the drafting area.
const CGPattern* OwnerPiece(const CObject* owner, const CGDPPoint* point) {
    if (point && point->GetOwnerPattern()) return point->GetOwnerPattern();
    const auto* node = dynamic_cast<const CGPCtrlPoint*>(owner);
    return node && node->GetCurve() ? node->GetCurve()->GetPattern() : nullptr;
}

struct CGrowth {
    int dx = 0, dy = 0;  // direction from smaller to larger sizes, in the placed orientation
};

CGrowth Growth(const CGDPPoint* point, const CGStyle* style, const CGPattern* piece) {
    const int base = style->GetBaseSizeIndex(), last = style->GetSizeCount() - 1;
    const bool toLast = base != last;
    CPoint P = point->GetPos(base), Q = point->GetPos(toLast ? last : 0);
    if (piece) {
        P = piece->RotatePoint(P.x, P.y);
        Q = piece->RotatePoint(Q.x, Q.y);
    }
    return toLast ? CGrowth{Q.x - P.x, Q.y - P.y} : CGrowth{P.x - Q.x, P.y - Q.y};
}

// A vector turned back from the placed orientation into the piece's.
CPoint Unrotated(const CGPattern* piece, int x, int y) {
    if (!piece) return CPoint(x, y);
    const CPoint a = piece->UnrotatePoint(x, y), o = piece->UnrotatePoint(0, 0);
    return CPoint(a.x - o.x, a.y - o.y);
}

void LayAnchor(CGGradeDataLabel& label, const CGDPPoint* point, const CGStyle* style, const CGPattern* piece) {
    const CPoint P = point->GetPos(style->GetBaseSizeIndex());
    label.m_ptAnchor = CPoint(P.x + label.m_ptOffset.x, P.y + label.m_ptOffset.y);
    const CGrowth g = Growth(point, style, piece);
    const int m = SettingToUnits(g_GradeNoteSize2, style->GetUnitsPerMM());
    const CPoint vx = Unrotated(piece, g.dx >= 0 ? m : -m, 0), vy = Unrotated(piece, 0, g.dy > 0 ? m : -m);
    label.m_ptXDirection = CPoint(label.m_ptAnchor.x + vx.x, label.m_ptAnchor.y + vx.y);
    label.m_ptYDirection = CPoint(label.m_ptAnchor.x + vy.x, label.m_ptAnchor.y + vy.y);
}

void MakeTexts(CGGradeDataLabel& label, const CGDPPoint* point, const CGStyle* style, const CGPattern* piece,
               const CPlacement& placement) {
    label.m_xTexts.clear();
    label.m_yTexts.clear();
    const int n = style->GetSizeCount(), base = style->GetBaseSizeIndex();
    if (n < 2) return;
    const int u = style->GetUnitsPerMM();
    const double stepUnit = u / 10.0;  // grade steps are shown to 0.1 mm
    const int U = RoundClamp(stepUnit);
    const CGrowth g = Growth(point, style, piece);
    std::vector<CPoint> pos;
    for (int i = 0; i < n; ++i) pos.push_back(placement.Turn(point->GetPos(i)));
    auto steps = [&](int v) { return RoundClamp(v / stepUnit) * U; };
    auto text = [&](int v, bool negate) {
        std::string t = LengthToTextCurrent(negate ? -steps(v) : steps(v), u);
        TrimTrailingZeros(t);
        return t;
    };
    const CPoint first(pos[1].x - pos[0].x, pos[1].y - pos[0].y);
    bool uniformX = true, uniformY = true;
    for (int i = 1; i + 1 < n && (uniformX || uniformY); ++i) {
        uniformX = uniformX && pos[i + 1].x - pos[i].x == first.x;
        uniformY = uniformY && pos[i + 1].y - pos[i].y == first.y;
    }
    if (uniformX) label.m_xTexts.push_back(text(first.x, g.dx < 0));
    if (uniformY) label.m_yTexts.push_back(text(first.y, g.dy < 0));
    if (uniformX && uniformY) return;
    for (int i = 0; i < n; ++i) {
        const int j = i < base ? i + 1 : i > base ? i - 1 : i;
        const CPoint d(pos[i].x - pos[j].x, pos[i].y - pos[j].y);
        if (!uniformX) label.m_xTexts.push_back(text(d.x, g.dx < 0));
        if (!uniformY) label.m_yTexts.push_back(text(d.y, g.dy < 0));
    }
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) all += (all.empty() ? "" : "\r\n") + t;
    return all;
}

// Arrows and text boxes in model units: arrow length, head length and half
// width given in model units, the texts measured by measure (width, height).
template <class Measure>
void LayOut(CGGradeDataLabel& label, const CGStyle* style, const CGPattern* piece, double arrow, double head,
            double halfWidth, Measure measure) {
    const CGrowth g = Growth(label.GetOwnerPoint(), style, piece);
    auto build = [&](CPoint dir, CPoint* tip, CPoint* c1, CPoint* c2) {
        const double ex = static_cast<double>(dir.x) - label.m_ptAnchor.x, ey = static_cast<double>(dir.y) - label.m_ptAnchor.y;
        const double len = std::hypot(ex, ey);
        const double ux = len > 0 ? ex / len : 0.0, uy = len > 0 ? ey / len : 0.0;
        const CPoint b = label.m_ptAnchor;
        *tip = CPoint(b.x + RoundClamp(ux * arrow), b.y + RoundClamp(uy * arrow));
        const CPoint neck(b.x + RoundClamp(ux * (arrow - head)), b.y + RoundClamp(uy * (arrow - head)));
        *c1 = CPoint(neck.x + RoundClamp(-uy * halfWidth), neck.y + RoundClamp(ux * halfWidth));
        *c2 = CPoint(neck.x - RoundClamp(-uy * halfWidth), neck.y - RoundClamp(ux * halfWidth));
    };
    label.m_xArrow[0] = label.m_ptAnchor;
    build(label.m_ptXDirection, &label.m_xArrow[1], &label.m_xArrow[2], &label.m_xArrow[3]);
    build(label.m_ptYDirection, &label.m_yArrow[0], &label.m_yArrow[1], &label.m_yArrow[2]);
    auto box = [&](const std::vector<std::string>& texts, CPoint tip, bool negative, CPoint out[4]) {
        const std::string all = Joined(texts);
        for (int i = 0; i < 4; ++i) out[i] = tip;
        if (all.empty()) return;
        CPoint up, right, far;
        measure(all, &up, &right, &far);
        // The box's right side against the tip when the arrow points back, else its left side.
        const CPoint ref = negative ? CPoint((right.x + far.x) / 2, (right.y + far.y) / 2) : CPoint(up.x / 2, up.y / 2);
        const CPoint shift(tip.x - ref.x, tip.y - ref.y);
        const CPoint corners[4] = {CPoint(), up, far, right};
        for (int i = 0; i < 4; ++i) out[i] = CPoint(corners[i].x + shift.x, corners[i].y + shift.y);
    };
    box(label.m_xTexts, label.m_xArrow[1], g.dx < 0, label.m_xTextBox);
    box(label.m_yTexts, label.m_yArrow[0], g.dy < 0, label.m_yTextBox);
    label.m_bLayoutStale = 0;
}

// The boxes are laid out in the piece's frame with the piece's turn as the
// texts' escapement, so that the placement turns them upright beside their
// arrows, which stand square to the work area.
int Escapement(const CGPattern* piece) {
    return RoundClamp(AngleInFirstTurn(piece ? piece->GetRotation() / kPi * 1800.0 : 0.0, 3600.0));
}

// The font as the device writes a text laid out with it: the placement turns
// the text with its box, so a label reads as its arrows stand.
LOGFONT PlacedFont(LOGFONT font, const CGPattern* piece) {
    font.lfEscapement = EscapementOnPlacedPiece(font.lfEscapement, piece ? piece->GetRotation() : 0.0);
    return font;
}

// Device units per millimetre: a printing dc's by its mapping mode, else the
// pixels of the dc, or of the screen for the OpenGL view.
double DeviceUnitsPerMM(const CDC* dc) {
    if (!dc) return GetScreenTextMetrics().GetLogPixels() / 25.4;
    if (!dc->IsPrinting()) return dc->GetDeviceCaps(LOGPIXELSX) / 25.4;
    switch (dc->GetMapMode()) {
    case MM_LOMETRIC: return 10.0;
    case MM_HIMETRIC: return 100.0;
    case MM_LOENGLISH: return 100.0 / 25.4;
    case MM_HIENGLISH: return 1000.0 / 25.4;
    default: return 10.0;
    }
}

// The label font at the device's size for the view scale, turned with the piece.
LOGFONT DeviceFont(double perMM, double scale, const CGPattern* piece) {
    LOGFONT font = g_GradeNoteFont;
    font.lfHeight = RoundClamp(scale * g_GradeNoteFont.lfHeight / 10000.0 * perMM);
    font.lfEscapement = Escapement(piece);
    return font;
}
}  // namespace

const CGDPPoint* CGGradeDataLabel::GetOwnerPoint() const {
    if (const auto* node = dynamic_cast<const CGPCtrlPoint*>(m_pOwner)) return node->m_pPoint;
    if (const auto* node = dynamic_cast<const CGDCtrlPoint*>(m_pOwner)) return node->m_pPoint;
    return nullptr;
}

void CGGradeDataLabel::UpdateAnchor() {
    const CGDPPoint* point = GetOwnerPoint();
    const CGStyle* style = point ? point->GetStyle() : nullptr;
    if (style && style->GetSizeCount() > 0) LayAnchor(*this, point, style, OwnerPiece(m_pOwner, point));
}

void CGGradeDataLabel::UpdateTexts(const CPlacement& placement) {
    const CGDPPoint* point = GetOwnerPoint();
    const CGStyle* style = point ? point->GetStyle() : nullptr;
    if (!style) {
        m_xTexts.clear();
        m_yTexts.clear();
        return;
    }
    MakeTexts(*this, point, style, OwnerPiece(m_pOwner, point), placement);
}

CRect CGGradeDataLabel::GetRect(const CPlacement& placement) const {
    if (m_bLayoutStale) return CRect();
    CPointList points;
    for (const CPoint& p : m_xArrow) points.AddTail(p);
    for (const CPoint& p : m_yArrow) points.AddTail(p);
    for (const CPoint& p : m_xTextBox) points.AddTail(p);
    for (const CPoint& p : m_yTextBox) points.AddTail(p);
    return PointListExtent(points, placement);
}

int CGGradeDataLabel::HitTest(int x, int y, double tol, double* distance) const {
    *distance = DBL_MAX;
    // A label not laid out yet has no shape to hit (its points all lie at the origin).
    if (m_bLayoutStale) return 0;
    for (const CPoint* box : {m_xTextBox, m_yTextBox}) {
        CPointList outline;
        for (int i = 0; i < 4; ++i) outline.AddTail(box[i]);
        if (IsPointInPolygonOrOn(x, y, outline)) {
            *distance = 0.0;
            return 1;
        }
    }
    CPointList xShaft, yShaft;
    xShaft.AddTail(m_xArrow[0]);
    xShaft.AddTail(m_xArrow[1]);
    yShaft.AddTail(m_ptAnchor);
    yShaft.AddTail(m_yArrow[0]);
    bool hit = false;
    for (const CPointList* shaft : {&xShaft, &yShaft}) {
        CPoint snapped;
        double d = 0.0;
        POSITION a = nullptr, b = nullptr, c = nullptr;
        if (LocateOnPolyline(*shaft, tol, x, y, snapped, d, a, b, c) && d < *distance) {
            *distance = d;
            hit = true;
        }
    }
    return hit;
}

void CGGradeDataLabel::Draw(CDC* dc, const CPlacement& placement, COLORREF colour, const CViewTransform& view) {
    const CGDPPoint* point = GetOwnerPoint();
    const CGStyle* style = point ? point->GetStyle() : nullptr;
    if (!style || style->GetSizeCount() < 2) return;
    const CGPattern* piece = OwnerPiece(m_pOwner, point);
    const double perMM = DeviceUnitsPerMM(dc);
    const double scale = view.Scale();
    const LOGFONT font = DeviceFont(perMM, scale, piece);
    // Laid out again when the point moved in any size or the view or the
    // placement changed; otherwise the last layout stands.
    const CPlacement turn = placement.WithOffset(CPoint());
    const bool moved = m_lastTurn != turn || m_dLastScale != scale;
    if (m_bLayoutStale || moved || point->IsChanged(-1)) {
        LayAnchor(*this, point, style, piece);
        MakeTexts(*this, point, style, piece, placement);
        const double arrow = RoundClamp(g_GradeNoteSize1 / 10000.0 * perMM) * scale;
        const double head = RoundClamp(3.0 * perMM) * scale, half = RoundClamp(0.5 * perMM) * scale;
        LayOut(*this, style, piece, arrow, head, half, [&](const std::string& t, CPoint* up, CPoint* right, CPoint* far) {
            MeasureTextWithFont(font, t, CPoint(), *up, *right, *far, scale);
        });
        m_lastTurn = turn;
        m_dLastScale = scale;
    }
    const float width = g_LineThickness + 1.0f;
    const LOGFONT shown = PlacedFont(font, piece);
    auto arrow = [&](CPoint base, CPoint tip, CPoint c1, CPoint c2, const std::vector<std::string>& texts,
                     const CPoint box[4]) {
        CPointList shaft = {base, tip}, headList = {c1, tip, c2};
        DrawPointListRotated(dc, shaft, 0, width, colour, placement, view);
        DrawFilledPointListRotated(dc, headList, 0, width, colour, colour, placement, view);
        const std::string all = Joined(texts);
        if (all.empty()) return;
        const CPoint at = placement.Turn(box[0]);
        DrawMultilineText(dc, at.x, at.y, shown, all, colour, view);
    };
    arrow(m_xArrow[0], m_xArrow[1], m_xArrow[2], m_xArrow[3], m_xTexts, m_xTextBox);
    arrow(m_ptAnchor, m_yArrow[0], m_yArrow[1], m_yArrow[2], m_yTexts, m_yTextBox);
}

void CGGradeDataLabel::Plot(CPlotJob* job, const CPlacement& placement, COLORREF colour,
                            const CViewTransform& view) {
    const CGDPPoint* point = GetOwnerPoint();
    const CGStyle* style = point ? point->GetStyle() : nullptr;
    if (!job || !style || style->GetSizeCount() < 2) return;
    const CGPattern* piece = OwnerPiece(m_pOwner, point);
    const double u = style->GetUnitsPerMM();
    LayAnchor(*this, point, style, piece);
    MakeTexts(*this, point, style, piece, placement);
    const int textHeight = SettingToUnits(g_GradeNoteFont.lfHeight, style->GetUnitsPerMM());
    LOGFONT font = g_GradeNoteFont;
    font.lfHeight = RoundClamp(u * g_GradeNoteFont.lfHeight / 10000.0 / view.Scale());
    font.lfEscapement = Escapement(piece);
    LayOut(*this, style, piece, SettingToUnits(g_GradeNoteSize2, style->GetUnitsPerMM()), 3.0 * u, RoundClamp(0.5 * u),
           [&](const std::string& t, CPoint* up, CPoint* right, CPoint* far) {
               // The job's own extent, its corners turned by the escapement
               // as the screen's measure turns them.
               int lines = 0;
               const CSize extent = job->GetTextExtent(t, textHeight, &lines);
               const double turn = -font.lfEscapement / 1800.0 * kPi;
               const double sine = std::sin(turn), cosine = std::cos(turn);
               *up = CPoint(0, extent.cy);
               *right = CPoint(extent.cx, 0);
               *far = CPoint(extent.cx, extent.cy);
               for (CPoint* corner : {up, right, far}) RotatePointInPlace(*corner, CPoint(), sine, cosine);
           });
    job->SetPenColor(1, colour);
    auto plot = [&](const CPointList& list) { PlotPointList(job, placement.Turn(list), view); };
    plot(CPointList{m_xArrow[0], m_xArrow[1]});
    plot(CPointList{m_xArrow[2], m_xArrow[1], m_xArrow[3], m_xArrow[2]});
    plot(CPointList{m_ptAnchor, m_yArrow[0]});
    plot(CPointList{m_yArrow[1], m_yArrow[0], m_yArrow[2], m_yArrow[1]});
    job->SetFont(PlacedFont(font, piece));
    for (const auto& [texts, box] : {std::pair{&m_xTexts, m_xTextBox}, std::pair{&m_yTexts, m_yTextBox}}) {
        const std::string all = Joined(*texts);
        if (all.empty()) continue;
        const CPoint page = view.ModelToScreen(box[0], placement);
        job->TextOut(page.x, page.y, all);
    }
}
