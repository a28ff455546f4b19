/*
 * Moves recognised photo geometry from picture pixels into a style's model. ConvertPhotoResult
 * drives it under the window's lock: the X and Y of the vertices are filled first, corrected or as
 * plain pixel positions, FitsDesignFile then checks the scaled positions, and only after that does
 * MakePieceFromOutline or MakeDraftingFromLines create objects. Both builders get their points
 * from FindOrCreateDesignPoint, and the CPhotoConversion they pass along lets near positions share
 * one point. The correction solves a linear system of eight unknowns for a mesh cell and maps the
 * vertices inside that cell.
 */
#include "digitize/photo/PhotoConvert.h"

#include "digitize/photo/OPRWnd.h"
#include "digitize/photo/PhotoStrings.h"
#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <cmath>
#include <cstring>
#include <string>

// Multiplying u = (h0 x + h1 y + h2) / w out by w makes it linear in h: h0 x + h1 y + h2 - u x h6
// - u y h7 = u, and likewise for v. Four corners therefore give eight equations. p holds the
// source corners in 0..7 and the target corners in 8..15; rows 0..3 of m are for u, rows 4..7 for
// v, column 8 is the right side, and row 8 is left untouched.
void BuildCellEquations(const int p[16], double m[9][9]) {
    for (int k = 0; k < 4; ++k) {
        const double x = p[2 * k], y = p[2 * k + 1], u = p[8 + 2 * k], v = p[8 + 2 * k + 1];
        const double rowU[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
        const double rowV[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
        std::memcpy(m[k], rowU, sizeof rowU);
        std::memcpy(m[4 + k], rowV, sizeof rowV);
    }
}

// Gaussian elimination with back substitution, done in place, so m is destroyed. The pivot is the
// first entry of the column above kTiny in size, not the largest one.
int SolveCellEquations(double m[9][9], double h[8]) {
    constexpr double kTiny = 1e-6;
    for (int i = 0; i < 7; ++i) {
        int j = i;
        while (j < 8 && std::abs(m[j][i]) <= kTiny) ++j;
        if (j == 8) return 0;
        // Columns left of i are already zero in both rows, so the swap can start at i.
        if (j != i)
            for (int l = i; l < 9; ++l) std::swap(m[i][l], m[j][l]);
        for (int k = i + 1; k < 8; ++k) {
            const double f = m[k][i] / m[i][i];
            for (int l = i + 1; l < 9; ++l) m[k][l] -= f * m[i][l];
            m[k][i] = 0;
        }
    }
    // The loop above stops at column 6, so the last pivot is tested here; a tiny one sets h[7] to
    // 1.0 and does not make the call return 0.
    h[7] = std::abs(m[7][7]) > kTiny ? m[7][8] / m[7][7] : 1.0;
    for (int i = 6; i >= 0; --i) {
        // Entries of h above i are already known; their share is taken off the right side before
        // dividing by the pivot.
        for (int j = 7; j > i; --j) m[i][8] -= m[i][j] * h[j];
        h[i] = std::abs(m[i][i]) > kTiny ? m[i][8] / m[i][i] : 1.0;
    }
    return 1;
}

int ComputeCellTransform(const CPointList& source, const CPointList& target, double h[8]) {
    // Cleared before the first return, and the solution goes through a local array, so h is all
    // zeros whenever 0 is returned.
    for (int k = 0; k < 8; ++k) h[k] = 0;
    if (source.GetCount() < 4 || target.GetCount() < 4) return 0;
    int p[16];
    int k = 0;
    // Corners are paired by position in the lists, so both cells must list them in the same order.
    // Points after the fourth are ignored.
    for (POSITION pos = source.GetHeadPosition(); k < 4; ++k) {
        const CPoint q = source.GetNext(pos);
        p[2 * k] = q.x;
        p[2 * k + 1] = q.y;
    }
    k = 0;
    for (POSITION pos = target.GetHeadPosition(); k < 4; ++k) {
        const CPoint q = target.GetNext(pos);
        p[8 + 2 * k] = q.x;
        p[8 + 2 * k + 1] = q.y;
    }
    double m[9][9] = {};
    BuildCellEquations(p, m);
    double solved[8];
    if (!SolveCellEquations(m, solved)) return 0;
    std::memcpy(h, solved, sizeof solved);
    return 1;
}

void MapByCellTransform(const double h[8], int x, int y, CPoint& out, double& u, double& v) {
    const double w = h[6] * x + h[7] * y + 1.0;
    if (w == 0 || !std::isfinite(w)) {
        // A transform dividing by 0 maps nowhere: the caller keeps its vertex.
        out = CPoint(0, 0);
        u = v = 0;
        return;
    }
    u = (h[0] * x + h[1] * y + h[2]) / w;
    v = (h[3] * x + h[4] * y + h[5]) / w;
    // The clamp keeps the cast within a 32-bit LONG when w is close to 0; u and v stay unclamped.
    // Truncation goes toward 0, so 12.9 gives 12 and -12.9 gives -12.
    out = CPoint(static_cast<LONG>(std::trunc(std::clamp(u, -2e9, 2e9))),
                 static_cast<LONG>(std::trunc(std::clamp(v, -2e9, 2e9))));
}

void CorrectVerticesInCell(CPointList cell, const double h[8], COPRVertexListArray& lists) {
    // The polygon test gets a closed ring, so the first corner is repeated at the end. The cell is
    // a by-value copy, which leaves the caller's mesh as it was.
    if (!cell.IsEmpty()) cell.AddTail(cell.GetHead());
    for (int i = 0; i < lists.GetSize(); ++i) {
        for (COPRVertex& v : lists[i]) {
            // A corrected vertex already holds its target position, which may well lie inside
            // another source cell; without the flag that cell would map it a second time.
            if (v.corrected || PointInPolygon(v.Point(), cell) < 0) continue;
            CPoint p;
            double u = 0, w = 0;
            MapByCellTransform(h, v.x, v.y, p, u, w);
            // A truncated coordinate of 0 counts as not mapped, which covers the (0, 0) given for
            // a w of 0. The vertex keeps its position and its flag, so a later cell may still take
            // it.
            if (p.x == 0 || p.y == 0) continue;
            v.x = p.x;
            v.y = p.y;
            v.X = u;
            v.Y = w;
            v.corrected = 1;
        }
    }
}

void ApplyLocatingCorrection(const CPointListArray& sourceMesh, const CPointListArray& targetMesh,
                             COPRVertexListArray& lists) {
    if (lists.IsEmpty()) return;
    // X and Y start as the pixel position, so vertices outside the mesh, or in a cell without a
    // transform, still have usable values. With empty meshes this is the whole effect. Since x and
    // y are overwritten by the correction, a second call with the same meshes would move the
    // vertices again.
    for (int i = 0; i < lists.GetSize(); ++i)
        for (COPRVertex& v : lists[i]) {
            v.X = v.x;
            v.Y = v.y;
            v.corrected = 0;
        }
    for (int i = 0; i < sourceMesh.GetSize() && i < targetMesh.GetSize(); ++i) {
        double h[8];
        if (ComputeCellTransform(sourceMesh[i], targetMesh[i], h)) CorrectVerticesInCell(sourceMesh[i], h, lists);
    }
    for (int i = 0; i < lists.GetSize(); ++i)
        for (COPRVertex& v : lists[i]) v.corrected = 0;
}

// X and Y are picture pixels; the result is in model units. The first point made within 0.1 mm is
// reused, not the nearest, and owner is not compared: one CPhotoConversion must therefore not
// serve two pieces, or they would share points.
CGDPPoint* FindOrCreateDesignPoint(CPhotoConversion& c, double X, double Y, CGPattern* owner) {
    const CPoint p(RoundClamp(X * c.sx) + c.offset.x, RoundClamp(Y * c.sy) + c.offset.y);
    const int base = c.style->GetBaseSizeIndex();
    // With 100 units per mm this is 10 units: a point 9 units away is reused, one 10 units away is
    // not.
    const double near = 0.1 * c.style->GetUnitsPerMM();
    for (CGDPPoint* q : c.points)
        if (PointDistance(q->GetPos(base), p) < near) return q;
    CGDPPoint* point = owner ? new CGDPPoint(owner, g_LineColor, 0) : new CGDPPoint(c.style, g_LineColor, 0);
    c.points.push_back(point);
    point->SetPos(-1, p.x, p.y);
    if (owner)
        owner->AddCtrlPoint(point);
    else
        c.style->AddCtrlPoint(point);
    return point;
}

// Returns null when fewer than two distinct vertices remain. The list is taken by value because
// its tail may be removed. A null owner puts the points and the line into the style itself.
CGDPLine* MakeDesignLineFromVertices(CPhotoConversion& c, COPRVertexList vertices, CGPattern* owner) {
    if (vertices.GetCount() < 2) return nullptr;
    const bool closed = PointDistance(vertices.GetHead().Point(), vertices.GetTail().Point()) <
                        0.05 * c.style->GetUnitsPerMM();
    // The tail of a closed line repeats its head, so it is dropped and SetClosed below joins the
    // ends instead.
    if (closed) vertices.RemoveTail();
    CGDCtrlPointList nodes;
    std::vector<CPoint> seen;
    for (const COPRVertex& v : vertices) {
        // A position met anywhere earlier in the line is skipped, not just a repeat of the
        // previous vertex.
        if (std::find(seen.begin(), seen.end(), v.Point()) != seen.end()) continue;
        seen.push_back(v.Point());
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = FindOrCreateDesignPoint(c, v.X, v.Y, owner);
        node->m_nType = v.kind == 1 ? 2 : 1;
        node->m_nGrading = v.fixed ? 1 : 0;
        nodes.AddTail(node);
    }
    if (nodes.GetCount() < 2) {
        // Only the nodes are deleted. The points they refer to were already added to the piece or
        // style and stay in c.points for later use.
        for (CGDCtrlPoint* n : nodes) delete n;
        return nullptr;
    }
    CGDPLine* line = owner ? new CGDPLine(owner, g_LineColor, 0) : new CGDPLine(c.style, g_LineColor, 1);
    if (owner)
        owner->AddCtrlPoint(line);
    else
        c.style->AddCtrlPoint(line);
    line->SetNodes(nodes);
    line->SetClosed(closed ? 1 : 0);
    return line;
}

namespace {

void AddToPiece(CGPattern* piece, CGPPrimitive* primitive) {
    piece->AddPrimitive(primitive);
    piece->AddToSize(-1, primitive);
}

// False when the notch is left out because its distance along the border
// would pass the design file's range: a curved border can be longer than the
// traced outline's sides that were checked, and no save could write it.
bool AddNotch(CPhotoConversion& c, CGPattern* piece, CGBorder* border, const CPoint& pixel, double angle) {
    const int base = c.style->GetBaseSizeIndex();
    const double tol = 1.0 * c.style->GetUnitsPerMM();
    CPoint p(RoundClamp(pixel.x * c.sx) + c.offset.x, RoundClamp(pixel.y * c.sy) + c.offset.y);
    CPointList outline;
    border->GetPolyline(base, &outline);
    // True is returned for a notch that cannot be placed, here and after the pick below, so the
    // caller does not count it as left out for its range.
    if (outline.GetCount() < 3) return true;
    {
        CPoint snapped = p;
        double distance = 0;
        POSITION s = nullptr, v = nullptr, e = nullptr;
        // The search distance reaches past the outline's first point, so at least that point is
        // within it however far off the notch was recognised. The snapped position is what the
        // pick below works from.
        LocateOnClosedPolyline(outline, PointDistance(p, outline.GetHead()) + 1.0, p.x, p.y, snapped, distance, s, v,
                               e);
        p = snapped;
    }
    CPoint hit;
    double distance = 0;
    CGPCtrlPoint *start = nullptr, *atEnd = nullptr, *end = nullptr;
    if (!border->PickSegmentEx(base, tol, p.x, p.y, &hit, &distance, &start, &atEnd, &end) || !start || !end)
        return true;
    CGPCtrlPoint* anchor = atEnd;
    int along = 0;
    if (!anchor) {
        const int scale = c.style->GetUnitsPerMM();
        // Length of the border from a to b counterclockwise, or 0 when no such part can be
        // extracted. It relies on the border having been turned counterclockwise before notches
        // are added.
        auto partLength = [&](CPoint a, CPoint b) {
            CPointList part;
            return ExtractClosedPartCCW(scale, outline, a.x, a.y, b.x, b.y, part) ? PolylineLength(part) : 0;
        };
        const CPoint endPos = end->m_pPoint->GetPos(base), startPos = start->m_pPoint->GetPos(base);
        // A notch less than 1 mm before the segment's end is tied to the end point with distance
        // 0; otherwise it is tied to the start. With 100 units per mm, 300 units past the start is
        // kept as 300, while 80 becomes 0.
        if (partLength(p, endPos) < tol) {
            anchor = end;
        } else {
            anchor = start;
            const int l = partLength(startPos, p);
            along = l < tol ? 0 : l;
        }
    }
    // Tested before the notch is created, so a refusal leaves nothing to undo.
    if (along > kModelValueLimit || along < -kModelValueLimit) return false;
    auto* notch = new CGNotch(piece, border, anchor->m_pPoint, along, 1, 0);
    AddToPiece(piece, notch);
    CNotchAttributes a;
    a.type = g_NotchType;
    a.depth = SettingToUnits(g_NotchDepth, c.style->GetUnitsPerMM());
    a.width = SettingToUnits(g_NotchWidth, c.style->GetUnitsPerMM());
    a.angle = angle;
    a.output = g_NotchCommand;
    notch->SetNotchAttributes(a);
    return true;
}

}  // namespace

// The border comes from wnd.m_WorkVertices, not from outline i: the caller must copy that outline
// there first. The index i selects the notches, grain line, marks and inner lines, and each of
// those arrays may be shorter than i.
CGPattern* MakePieceFromOutline(COPRWnd& wnd, CGStyle& style, double sx, double sy, int i, int* notchesLeftOut) {
    // A fresh conversion for this piece keeps its points apart from other pieces, while its
    // border, grain line, marks and inner lines can share them. The offset stays (0, 0).
    CPhotoConversion c;
    c.style = &style;
    c.sx = sx;
    c.sy = sy;
    auto* piece = new CGPattern(&style);
    style.AddPattern(piece);
    auto* border = new CGBorder(piece);
    AddToPiece(piece, border);
    CCtrlPointList list;
    std::vector<CPoint> seen;
    for (const COPRVertex& v : wnd.m_WorkVertices) {
        if (std::find(seen.begin(), seen.end(), v.Point()) != seen.end()) continue;
        seen.push_back(v.Point());
        auto* node = new CGPCtrlPoint(border);
        node->m_pPoint = FindOrCreateDesignPoint(c, v.X, v.Y, piece);
        // Kind 0 becomes type 16 and is graded whatever its fixed flag says; kind 1 becomes type 2
        // and the rest type 1, both graded only when fixed.
        node->m_nType = v.kind == 0 ? 16 : v.kind == 1 ? 2 : 1;
        node->m_bGrading = v.kind == 0 ? 1 : (v.fixed ? 1 : 0);
        list.AddTail(node);
    }
    border->SetCtrlPoints(list, 1);
    // Has to come before the notches, whose distances are measured counterclockwise along the
    // finished border.
    border->MakeCounterClockwise();

    if (i < wnd.m_NotchPositions.GetSize()) {
        POSITION a = i < wnd.m_NotchAngles.GetSize() ? wnd.m_NotchAngles[i].GetHeadPosition() : nullptr;
        for (const CPoint& p : wnd.m_NotchPositions[i]) {
            // Angles are matched to positions in order; once they run out, the remaining notches
            // get 0.
            const double angle = a ? wnd.m_NotchAngles[i].GetNext(a) : 0.0;
            if (!AddNotch(c, piece, border, p, angle) && notchesLeftOut) ++*notchesLeftOut;
        }
    }
    if (i < wnd.m_GrainLines.GetSize() && wnd.m_GrainLines[i].GetCount() == 2) {
        const CPoint a = wnd.m_GrainLines[i].GetHead(), b = wnd.m_GrainLines[i].GetTail();
        CGDPPoint* pa = FindOrCreateDesignPoint(c, a.x, a.y, piece);
        CGDPPoint* pb = FindOrCreateDesignPoint(c, b.x, b.y, piece);
        AddToPiece(piece, new CGGrainLine(piece, pa, pb));
    } else {
        piece->CreateGrainline(0.0, 0.618);
    }
    if (i < wnd.m_PointMarks.GetSize())
        for (const CPoint& p : wnd.m_PointMarks[i])
            AddToPiece(piece, CGPointMark::CGPointMarkWithPoint(piece, FindOrCreateDesignPoint(c, p.x, p.y, piece)));
    if (i < wnd.m_InnerLineVertices.GetSize())
        for (int k = 0; k < wnd.m_InnerLineVertices[i].GetSize(); ++k) {
            if (wnd.m_InnerLineVertices[i][k].IsEmpty()) continue;
            if (CGDPLine* line = MakeDesignLineFromVertices(c, wnd.m_InnerLineVertices[i][k], piece)) {
                auto* curve = new CGAssistantCurve(piece, line);
                AddToPiece(piece, curve);
                curve->SetModified(-1);
            }
        }
    return piece;
}

// Unlike the pieces, all lines and marks go through one conversion with no owner, so lines meeting
// within 0.1 mm share a point. X and Y of the vertices must be set beforehand.
void MakeDraftingFromLines(COPRWnd& wnd, CGStyle& style, double sx, double sy) {
    CPhotoConversion c;
    c.style = &style;
    c.sx = sx;
    c.sy = sy;
    const CRect bounds = style.GetDesignBounds(style.GetBaseSizeIndex());
    // Taken before anything is added, since new lines would widen the bounds. The picture's origin
    // lands at the right edge of the existing design: with right at 5000 and sx 10, X = 12 becomes
    // 5120.
    c.offset = CPoint(bounds.right, bounds.top);
    // Outlines are closed even when their ends lie apart; the other lines keep what
    // MakeDesignLineFromVertices found.
    for (int i = 0; i < wnd.m_OutlineVertices.GetSize(); ++i)
        if (!wnd.m_OutlineVertices[i].IsEmpty())
            if (CGDPLine* line = MakeDesignLineFromVertices(c, wnd.m_OutlineVertices[i], nullptr)) line->SetClosed(1);
    for (int i = 0; i < wnd.m_InnerLineVertices.GetSize(); ++i)
        for (int k = 0; k < wnd.m_InnerLineVertices[i].GetSize(); ++k)
            if (!wnd.m_InnerLineVertices[i][k].IsEmpty())
                MakeDesignLineFromVertices(c, wnd.m_InnerLineVertices[i][k], nullptr);
    // A mark may fall on a point already made for a line; that point is then the one made visible.
    for (int i = 0; i < wnd.m_PointMarks.GetSize(); ++i)
        for (const CPoint& p : wnd.m_PointMarks[i]) FindOrCreateDesignPoint(c, p.x, p.y, nullptr)->SetVisible(1);
    for (int i = 0; i < wnd.m_LineVertices.GetSize(); ++i)
        if (wnd.m_LineVertices[i].GetCount() >= 2) MakeDesignLineFromVertices(c, wnd.m_LineVertices[i], nullptr);
}

namespace {

// Every point the conversion would make, and every border's length, lies
// within what a design file holds: a traced picture or a data file's lines far beyond it would give
// points that no save can write (and sums past the int range).
bool FitsDesignFile(const COPRWnd& wnd, double sx, double sy, CPoint offset, bool pattern) {
    const double limit = kModelValueLimit;
    const auto in = [&](double X, double Y) {
        const double x = X * sx + offset.x, y = Y * sy + offset.y;
        // Computed in double, so the test itself cannot overflow an int, and written as "within",
        // so a NaN is refused too.
        return std::fabs(x) <= limit && std::fabs(y) <= limit;
    };
    const auto verticesIn = [&](const COPRVertexList& list) {
        for (const COPRVertex& v : list)
            if (!in(v.X, v.Y)) return false;
        return true;
    };
    const auto pointsIn = [&](const CPointListArray& lists) {
        for (int i = 0; i < lists.GetSize(); ++i)
            for (const CPoint& p : lists[i])
                if (!in(p.x, p.y)) return false;
        return true;
    };
    for (int i = 0; i < wnd.m_OutlineVertices.GetSize(); ++i)
        if (!verticesIn(wnd.m_OutlineVertices[i])) return false;
    for (int i = 0; i < wnd.m_InnerLineVertices.GetSize(); ++i)
        for (int k = 0; k < wnd.m_InnerLineVertices[i].GetSize(); ++k)
            if (!verticesIn(wnd.m_InnerLineVertices[i][k])) return false;
    if (!pointsIn(wnd.m_PointMarks)) return false;
    if (pattern) {
        // A notch keeps its distance along the border: no border may be
        // longer than a stored length.
        for (int i = 0; i < wnd.m_OutlineVertices.GetSize(); ++i) {
            double length = 0;
            const COPRVertex* last = nullptr;
            for (const COPRVertex& v : wnd.m_OutlineVertices[i]) {
                if (last) length += std::hypot((v.X - last->X) * sx, (v.Y - last->Y) * sy);
                last = &v;
            }
            // Adds the closing side from the last vertex to the first. Corners (0,0), (300,0),
            // (300,400), (0,400) at scale 1 give 1000 in the loop and 1400 with this side. A null
            // last means an empty outline, which has no head to read.
            if (last) length += std::hypot((wnd.m_OutlineVertices[i].GetHead().X - last->X) * sx,
                                           (wnd.m_OutlineVertices[i].GetHead().Y - last->Y) * sy);
            if (length > limit) return false;
        }
        return pointsIn(wnd.m_NotchPositions) && pointsIn(wnd.m_GrainLines);
    }
    // Drafting ignores notches and grain lines, and pieces ignore these lines, so each mode checks
    // only what it will build.
    for (int i = 0; i < wnd.m_LineVertices.GetSize(); ++i)
        if (!verticesIn(wnd.m_LineVertices[i])) return false;
    return true;
}

}  // namespace

int ConvertPhotoResult(COPRWnd& wnd, CGStyle& style, std::vector<CGPattern*>* madePieces) {
    // Held to the end, through the message boxes and the clearing, so the window's lists cannot be
    // changed by another thread that takes this lock.
    std::lock_guard<std::recursive_mutex> lock(wnd.m_DataLock);
    double px = 0, py = 0;
    wnd.GetPixelsPerMM(px, py);
    const double u = style.GetUnitsPerMM();
    // Units per mm over pixels per mm gives units per pixel: 100 and 4 give 25. A resolution of 0
    // yields an infinity or NaN, which the test below catches.
    const double sx = u / px, sy = u / py;
    int converted = 0;
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx <= 0 || sy <= 0) {
        VLMessageBox(LoadResString(kPhotoScaleInvalid), MB_OK | MB_ICONERROR);
    } else if (!PhotoPatternDrawing()) {
        ApplyLocatingCorrection(wnd.m_SourceMesh, wnd.m_TargetMesh, wnd.m_LineVertices);
        // Points and outlines of a structure drawing are taken at their
        // pixel positions: only the lines went through the correction.
        for (int i = 0; i < wnd.m_OutlineVertices.GetSize(); ++i)
            for (COPRVertex& v : wnd.m_OutlineVertices[i]) v.X = v.x, v.Y = v.y;
        for (int i = 0; i < wnd.m_InnerLineVertices.GetSize(); ++i)
            for (int k = 0; k < wnd.m_InnerLineVertices[i].GetSize(); ++k)
                for (COPRVertex& v : wnd.m_InnerLineVertices[i][k]) v.X = v.x, v.Y = v.y;
        // The same corner MakeDraftingFromLines will use as its offset, so the check sees the
        // final positions; nothing may be added to the style in between.
        const CRect bounds = style.GetDesignBounds(style.GetBaseSizeIndex());
        if (FitsDesignFile(wnd, sx, sy, CPoint(bounds.right, bounds.top), false)) {
            MakeDraftingFromLines(wnd, style, sx, sy);
            converted = wnd.m_LineVertices.GetSize();
        } else {
            VLMessageBox(LoadResString(kPhotoBeyondDesignFile), MB_OK | MB_ICONERROR);
        }
    } else {
        ApplyLocatingCorrection(wnd.m_SourceMesh, wnd.m_TargetMesh, wnd.m_OutlineVertices);
        for (int i = 0; i < wnd.m_InnerLineVertices.GetSize(); ++i)
            ApplyLocatingCorrection(wnd.m_SourceMesh, wnd.m_TargetMesh, wnd.m_InnerLineVertices[i]);
        for (int i = 0; i < wnd.m_InnerContourVertices.GetSize(); ++i)
            ApplyLocatingCorrection(wnd.m_SourceMesh, wnd.m_TargetMesh, wnd.m_InnerContourVertices[i]);
        // Plain points have no X, Y or corrected flag, so they are corrected as temporary vertices
        // and written back as pixel positions, to be scaled when the piece is built.
        for (CPointListArray* points : {&wnd.m_NotchPositions, &wnd.m_GrainLines, &wnd.m_PointMarks}) {
            COPRVertexListArray vertices;
            PointListsToVertexLists(*points, vertices);
            ApplyLocatingCorrection(wnd.m_SourceMesh, wnd.m_TargetMesh, vertices);
            VertexListsToPointLists(vertices, *points);
        }
        const bool fits = FitsDesignFile(wnd, sx, sy, CPoint(0, 0), true);
        if (!fits) VLMessageBox(LoadResString(kPhotoBeyondDesignFile), MB_OK | MB_ICONERROR);
        // Notches left out for the range, named by piece (the pieces are
        // numbered as the picture's outlines).
        std::string leftOut;
        for (int i = 0; fits && i < wnd.m_OutlineVertices.GetSize(); ++i) {
            // Copied after the correction, so the X and Y the border is built from are the
            // corrected ones.
            wnd.m_WorkVertices = wnd.m_OutlineVertices[i];
            // Skipped outlines still use up their number: with 5, 3 and 6 vertices two pieces are
            // made, and a warning about the second one names piece 3.
            if (wnd.m_WorkVertices.GetCount() <= 3) continue;
            // Restarted for each piece because MakePieceFromOutline only adds to it.
            int notches = 0;
            CGPattern* piece = MakePieceFromOutline(wnd, style, sx, sy, i, &notches);
            if (madePieces) madePieces->push_back(piece);
            ++converted;
            if (notches > 0)
                leftOut +=
                    (leftOut.empty() ? "" : "\r\n") +
                    FormatResString(kPhotoNotchBeyondDesignFile, {std::to_string(i + 1), std::to_string(notches)});
        }
        if (!leftOut.empty()) VLMessageBox(leftOut, MB_OK | MB_ICONWARNING);
    }
    // Reached after a refusal as well, so the recognised items are gone and the same result cannot
    // be converted again.
    wnd.ClearRecognition();
    wnd.FinishPicture();
    return converted;
}
