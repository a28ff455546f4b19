// What a tool drew, through a recording device context: the calls of one
// drawing as text, whether another drawing's calls stand among them in one
// run, and a tool whose own marks, polylines and highlights a test can draw
// where it expects them.
#pragma once

#include "model/elements/GDPLine.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "platform/RecordingDC.h"
#include "settings/ViewSettings.h"
#include "tools/TKSTool.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

inline std::vector<std::string> DrawnCallTexts(const CRecordingDC& dc) {
    std::vector<std::string> out;
    for (const SDCCall& c : dc.GetCalls()) out.push_back(c.ToString());
    return out;
}

// The points of each polyline of a drawing drawn in the colour, in order.
inline std::vector<std::vector<CPoint>> PolylinesInColour(const CRecordingDC& dc, COLORREF colour) {
    std::vector<std::vector<CPoint>> out;
    COLORREF pen = 0;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectPen) pen = c.colour;
        if (c.kind == SDCCall::EKind::Polyline && pen == colour) out.push_back(c.points);
    }
    return out;
}

// The pen colour of the last polyline of a drawing that runs between the two
// view points (either way, within two pixels), or none: what shows on top
// along that line.
inline std::optional<COLORREF> TopColourBetween(const CRecordingDC& dc, CPoint a, CPoint b) {
    auto near = [](CPoint p, CPoint q) { return std::abs(p.x - q.x) <= 2 && std::abs(p.y - q.y) <= 2; };
    std::optional<COLORREF> top;
    COLORREF pen = 0;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectPen) pen = c.colour;
        if (c.kind != SDCCall::EKind::Polyline || c.points.size() < 2) continue;
        const CPoint first = c.points.front(), last = c.points.back();
        if ((near(first, a) && near(last, b)) || (near(first, b) && near(last, a))) top = pen;
    }
    return top;
}

// The width of the pen each polyline of a drawing was drawn with, in order.
inline std::vector<int> PolylinePenWidths(const CRecordingDC& dc) {
    std::vector<int> widths;
    int pen = -1;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectPen) pen = c.width;
        if (c.kind == SDCCall::EKind::Polyline) widths.push_back(pen);
    }
    return widths;
}

// The same of what the tool draws now.
inline std::vector<int> PolylinePenWidths(CTKSTool& tool) {
    CRecordingDC dc;
    tool.Draw(&dc);
    return PolylinePenWidths(dc);
}

// The pen a piece's own lines are drawn with (its first polyline in the base
// size, as the view draws it): the normal line a tool's lines stand out from.
inline int PieceLinePenWidth(CGPattern* piece) {
    CRecordingDC dc;
    const CGStyle* style = piece->GetStyle();
    piece->DrawSizeElements(&dc, style->GetBaseSizeIndex(), piece->GetPlacedView(style->GetViewScale()));
    const std::vector<int> widths = PolylinePenWidths(dc);
    return widths.empty() ? -1 : widths.front();
}

// The pen widths of every closed box outline through the two view corners,
// in drawing order (a device context's polyline may run one pixel on past its
// last point).
inline std::vector<int> BoxOutlinePenWidths(const CRecordingDC& dc, CPoint a, CPoint b) {
    const int l = std::min(a.x, b.x), r = std::max(a.x, b.x), t = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const std::vector<CPoint> box{{l, t}, {r, t}, {r, bottom}, {l, bottom}, {l, t}};
    std::vector<int> found;
    int pen = -1;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectPen) pen = c.width;
        if (c.kind == SDCCall::EKind::Polyline && c.points.size() >= box.size() &&
            std::equal(box.begin(), box.end(), c.points.begin()))
            found.push_back(pen);
    }
    return found;
}

// The pen width of the last such outline, or -1 when none was drawn.
inline int BoxOutlinePenWidth(const CRecordingDC& dc, CPoint a, CPoint b) {
    const std::vector<int> widths = BoxOutlinePenWidths(dc, a, b);
    return widths.empty() ? -1 : widths.back();
}

// 1 when something of the drawing in the colour (a pen's stroke, or a filled
// shape's brush) reaches within the reach of the view point: a mark or a line
// standing there.
inline bool DrawnNear(const CRecordingDC& dc, COLORREF colour, CPoint at, int reach) {
    auto near = [&](CPoint p) { return std::abs(p.x - at.x) <= reach && std::abs(p.y - at.y) <= reach; };
    COLORREF pen = 0, brush = 0;
    bool nullBrush = true;
    for (const SDCCall& c : dc.GetCalls()) {
        if (c.kind == SDCCall::EKind::SelectPen) pen = c.colour;
        if (c.kind == SDCCall::EKind::SelectBrush) {
            brush = c.colour;
            nullBrush = c.null;
        }
        const bool shape = c.kind == SDCCall::EKind::Ellipse || c.kind == SDCCall::EKind::Polygon;
        const bool stroke = shape || c.kind == SDCCall::EKind::Polyline || c.kind == SDCCall::EKind::MoveTo || c.kind == SDCCall::EKind::LineTo ||
                            c.kind == SDCCall::EKind::Arc;
        if (!stroke || (pen != colour && !(shape && !nullBrush && brush == colour))) continue;
        if (c.kind == SDCCall::EKind::Ellipse || c.kind == SDCCall::EKind::Arc) {
            if (c.points.size() >= 2 &&
                near(CPoint((c.points[0].x + c.points[1].x) / 2, (c.points[0].y + c.points[1].y) / 2)))
                return true;
            continue;
        }
        if (std::any_of(c.points.begin(), c.points.end(), near)) return true;
    }
    return false;
}

inline bool DrawsWithin(const CRecordingDC& whole, const CRecordingDC& part) {
    const std::vector<std::string> w = DrawnCallTexts(whole), p = DrawnCallTexts(part);
    return !p.empty() && std::search(w.begin(), w.end(), p.begin(), p.end()) != w.end();
}

// 1 when every node stands in the drawing by its own mark in the first mark
// colour, in the piece's frame and the size.
inline bool NodeMarksWithin(const CRecordingDC& whole, const std::vector<CGDCtrlPoint*>& nodes, int size,
                            CGPattern* piece) {
    const CViewTransform view = piece->GetPlacedView(CTKSTool::GetStyle()->GetViewScale());
    for (CGDCtrlPoint* node : nodes) {
        CRecordingDC mark;
        node->Draw(&mark, size, piece->GetPlacement(), g_MarkColor1, view);
        if (!DrawsWithin(whole, mark)) return false;
    }
    return true;
}

template <class Tool>
struct CMarkProbe : Tool {
    using CTKSTool::DrawDotMark;
    using CTKSTool::DrawPointList;
    using CTKSTool::HighlightPrimitive;
    using CTKSTool::DrawPointMark;
    using CTKSTool::DrawXMark;
    using CTKSTool::DrawSquareMark;
    using CTKSTool::HighlightDraftElement;
};
