#include "template/elements/TplText.h"

#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/points/TplPoint.h"

#include "geometry/Palette.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/TextMeasure.h"
#include "model/draw/PlotJob.h"
#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// Font sizes beyond this many device units are capped.
constexpr double kLargestFontUnits = 32000.0;

// The angle of a text's escapement as the box turns (radians).
double TurnOf(const LOGFONT& font) { return -font.lfEscapement / 1800.0 * 3.14159265359; }

CPoint Turned(CPoint p, const CPoint& about, const LOGFONT& font) {
    const double a = TurnOf(font);
    RotatePointInPlace(p, about.x, about.y, std::sin(a), std::cos(a));
    return p;
}

}  // namespace

CTplText::CTplText(CTplStyle* style, WORD color) : CTplElement(kText, style, color) {}

CTplText::CTplText(CTplStyle* style, WORD color, CPoint pos, const std::string& text, const LOGFONT& font)
    : CTplElement(kText, style, color) {
    SetAll(pos, text, font);
}

void CTplText::SetAll(CPoint pos, const std::string& text, const LOGFONT& font) {
    m_ptPos = pos;
    m_strText = text;
    m_lf = font;
    Layout();
}

void CTplText::GetAll(CPoint& pos, std::string& text, LOGFONT& font) const {
    pos = m_ptPos;
    text = m_strText;
    font = m_lf;
}

void CTplText::GetCorners(CPoint& topRight, CPoint& bottomRight, CPoint& bottomLeft) const {
    topRight = m_ptTopRight;
    bottomRight = m_ptBottomRight;
    bottomLeft = m_ptBottomLeft;
}

void CTplText::Layout() {
    // One pixel of the screen measure stands for one model unit.
    MeasureTextWithFont(m_lf, m_strText, m_ptPos, m_ptBottomLeft, m_ptTopRight, m_ptBottomRight, 1.0);
}

int CTplText::ContainsPoint(int x, int y) const {
    const CPointList box{m_ptPos, m_ptTopRight, m_ptBottomRight, m_ptBottomLeft};
    return IsPointInPolygonOrOn(x, y, box) ? 1 : 0;
}

CRect CTplText::GetBounds(int) {
    CRect r(m_ptPos.x, m_ptPos.y, m_ptPos.x, m_ptPos.y);
    for (const CPoint& p : {m_ptTopRight, m_ptBottomLeft, m_ptBottomRight}) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

int CTplText::GetReferences(std::vector<CTplElement*>& out) const {
    out.clear();
    return 1;
}

CDPoint CTplText::LineStep(int height, int lines) const {
    if (lines <= 0) return {};
    const CPoint below = Turned(CPoint(m_ptPos.x, TplClampSum(static_cast<std::int64_t>(m_ptPos.y) + height)), m_ptPos, m_lf);
    return {(static_cast<double>(below.x) - m_ptPos.x) / lines, (static_cast<double>(below.y) - m_ptPos.y) / lines};
}

void CTplText::WriteLines(int lines, CDPoint step, const CViewTransform& view, CDC* dc, CPlotJob* job) const {
    for (int i = 0; i < lines; ++i) {
        const CPoint origin(TplClampSum(static_cast<std::int64_t>(m_ptPos.x) + RoundClamp(i * step.x)),
                            TplClampSum(static_cast<std::int64_t>(m_ptPos.y) + RoundClamp(i * step.y)));
        const CPoint at = view.ModelToScreen(origin);
        const std::string line = GetTextLine(m_strText, i);
        if (dc) dc->TextOut(at.x, at.y, line);
        if (job) job->TextOut(at.x, at.y, line);
    }
}

void CTplText::DrawText(CDC* dc, const CViewTransform& view, int colour) {
    const double scale = view.Scale();
    LOGFONT lf = m_lf;
    double h = m_lf.lfHeight / scale;
    double minimum = 0.0;
    const int minimumOn = g_TplSettings.textTrueSize == 0;
    if (h >= kLargestFontUnits) {
        lf.lfHeight = static_cast<LONG>(kLargestFontUnits);
    } else {
        if (minimumOn) {
            const double mm = g_TplSettings.textMinHeight / 100.0;
            minimum = dc->IsPrinting() ? mm * 10.0 : dc->GetDeviceCaps(LOGPIXELSY) * mm / 25.4;
            if (h < 0) minimum = -minimum;
            if (std::fabs(minimum) > std::fabs(h)) h = minimum;
        }
        lf.lfHeight = RoundClamp(h);
    }
    if (std::abs(lf.lfHeight) < 1) lf.lfHeight = lf.lfHeight < 0 ? -1 : 1;
    if (m_lf.lfWidth != 0 && m_lf.lfHeight != 0) {
        double w = m_lf.lfWidth / scale;
        if (w >= kLargestFontUnits) {
            lf.lfWidth = static_cast<LONG>(kLargestFontUnits);
        } else {
            if (minimumOn) {
                // The minimum height with the font's own proportions.
                const double wider = std::fabs(minimum) / m_lf.lfHeight * m_lf.lfWidth;
                if (std::fabs(wider) > std::fabs(w)) w = wider;
            }
            lf.lfWidth = RoundClamp(w);
        }
    }
    // Measured unturned.
    lf.lfEscapement = lf.lfOrientation = 0;
    int lines = 0;
    CSize extent;
    {
        CFont measuring;
        measuring.CreateFontIndirect(&lf);
        CFont* old = dc->SelectObject(&measuring);
        extent = MultilineTextExtent(dc, m_strText, lines);
        dc->SelectObject(old);
    }
    const CDPoint step = LineStep(RoundClamp(extent.cy * scale), lines);
    lf.lfEscapement = m_lf.lfEscapement;
    lf.lfOrientation = m_lf.lfOrientation;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    int oldMode = 0;
    COLORREF oldColour = 0;
    if (colour >= 0) {
        oldMode = dc->SetBkMode(TRANSPARENT);
        oldColour = dc->SetTextColor(GetPaletteColor(static_cast<WORD>(colour)));
    }
    WriteLines(lines, step, view, dc, nullptr);
    if (colour >= 0) {
        dc->SetTextColor(oldColour);
        dc->SetBkMode(oldMode);
    }
    dc->SelectObject(old);
}

void CTplText::Draw(int, CDC* dc, const CViewTransform& view) {
    if (dc) DrawText(dc, view, GetColor());
}

void CTplText::DrawHighlight(int, CDC* dc, const CViewTransform& view) {
    if (dc) DrawText(dc, view, -1);
}

void CTplText::Plot(int, CPlotJob* job, const CViewTransform& view) {
    if (!job) return;
    const double scale = view.Scale();
    // The proportions of the screen font at its height in tenths of a millimetre.
    LOGFONT screen = m_lf;
    screen.lfHeight = RoundClamp(m_lf.lfHeight / static_cast<double>(GetStyle()->GetScale()) * 10.0);
    const CSize onScreen = TextSizeWithFont(screen, m_strText);
    const double h = m_lf.lfHeight / scale;
    int lines = 0;
    const CSize stroke = job->GetTextExtent(m_strText, std::abs(RoundClamp(h)), &lines);
    double ratio = 1.0;
    if (onScreen.cx > 0 && onScreen.cy > 0 && stroke.cx > 0 && stroke.cy > 0) {
        const double screenShape = static_cast<double>(onScreen.cx) / onScreen.cy;
        const double strokeShape = static_cast<double>(stroke.cx) / stroke.cy;
        // A stroke font relatively wider than the screen font is made lower.
        if (screenShape < strokeShape) ratio = strokeShape / screenShape;
    }
    const CDPoint step = LineStep(RoundClamp(stroke.cy * scale), lines);
    LOGFONT lf = m_lf;
    lf.lfHeight = RoundClamp(h / ratio);
    job->SetFont(lf);
    job->SetPen(1, 0, 0.35, 3.0);
    WriteLines(lines, step, view, nullptr, job);
}

CTplElement* CTplText::Clone() const {
    // The copy is visible even of a hidden text.
    return new CTplText(GetStyle(), GetColor(), m_ptPos, m_strText, m_lf);
}

int CTplText::Load(CArchive& ar) {
    int visible = 0;
    WORD color = 0;
    ar >> visible >> color >> m_ptPos >> m_strText >> m_lf;
    SetVisibleFlag(visible != 0 ? 1 : 0);
    SetColor(color);
    Layout();
    return 1;
}

int CTplText::Store(CArchive& ar) const {
    ar << static_cast<int>(kText) << IsVisible() << GetColor() << m_ptPos << m_strText << m_lf;
    return 1;
}

void CTplText::CopyFrom(const CTplElement* source) {
    const auto* text = dynamic_cast<const CTplText*>(source);
    if (!text) return;
    SetVisibleFlag(text->IsVisible());
    SetColor(text->GetColor());
    m_ptPos = text->m_ptPos;
    m_strText = text->m_strText;
    m_lf = text->m_lf;
    Layout();
}
