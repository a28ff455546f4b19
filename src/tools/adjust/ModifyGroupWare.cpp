// The craft-picture sub-tool: handles, drags with their refusals, the preview
// and the scale dialog.
#include "tools/adjust/ModifyGroupWare.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/ScaleDlg.h"
#include "tools/CursorHold.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPiGroupWare = 2 * 3.14159265358979323846;
// Handles within this many pixels (or a quarter of the shorter side).
constexpr double kGroupWareHandlePixels = 10.0;
// A stretch may not leave a side of 2 mm or 4 pixels or less.
constexpr int kGroupWareMinMM = 2;
constexpr double kGroupWareMinPixels = 4.0;
// The corner across from each corner, and its neighbours along a height edge
// (edges 2 and 4) and along a width edge (edges 1 and 3).
constexpr int kHeightNeighbour[4] = {3, 2, 1, 0};
constexpr int kWidthNeighbour[4] = {1, 0, 3, 2};

double Span(CPoint a, CPoint b) { return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y); }

CPoint Midpoint(CPoint a, CPoint b) {
    return CPoint(static_cast<int>(std::lround((static_cast<double>(a.x) + b.x) / 2)),
                  static_cast<int>(std::lround((static_cast<double>(a.y) + b.y) / 2)));
}

// From a towards b by the length (rounded); a itself when a and b coincide.
CPoint Toward(CPoint a, CPoint b, double length) {
    const double d = Span(a, b);
    if (d <= 0.0) return a;
    return AddClamped(a, (b.x - a.x) / d * length, (b.y - a.y) / d * length);
}

CPoint Foot(CPoint p, CPoint a, CPoint b) {
    CPoint out;
    FootOnLine2P(p, a, b, out);
    return out;
}

constexpr double kCosOneDegree = 0.99984769515639127;

}  // namespace

void CTModifyGroupWare::Reset() {
    m_pPicture = nullptr;
    m_Preview.clear();
    m_InitialParts.clear();
    m_dAngle = 0.0;
    m_nDrag = kNone;
    m_nHover = kNone;
    m_bUndoSaved = 0;
    CTKSTool::Reset();
}

int CTModifyGroupWare::RunDialog(CDialog& dlg) { return static_cast<int>(dlg.DoModal()); }

int CTModifyGroupWare::CursorForMode(int mode) const {
    if (mode == kInside) return kCursorGroupWareMove;
    if (mode == kRotate) return kCursorGroupWareRotate;
    if (mode == kNone) return kCursorGroupWareNone;
    return kCursorGroupWareStretch;
}

int CTModifyGroupWare::Grab() {
    const CPickInfo& pick = m_PickState.m_Pick;
    auto* picture = dynamic_cast<CGCraftPicture*>(pick.m_pHost);
    if (!picture || picture->GetKind() != PK_CRAFT_PICTURE || !picture->GetPattern()) return 0;
    m_pPicture = picture;
    m_nSize = pick.m_nSize;
    m_nDrag = kNone;
    m_nHover = kNone;
    m_dAngle = 0.0;
    m_Preview.clear();
    m_InitialParts.clear();
    picture->GetPartValues(&m_Preview);
    picture->GetPartValues(&m_InitialParts);
    const CRect r = picture->GetBounds(m_nSize);
    m_Initial[0] = CPoint(r.left, r.top);
    m_Initial[1] = CPoint(r.right, r.top);
    m_Initial[2] = CPoint(r.right, r.bottom);
    m_Initial[3] = CPoint(r.left, r.bottom);
    std::copy(std::begin(m_Initial), std::end(m_Initial), std::begin(m_Current));
    m_ptInitialCentre = m_ptCentre = Midpoint(m_Initial[0], m_Initial[2]);
    return 1;
}

int CTModifyGroupWare::FindHandle(CPoint p, bool ctrl) const {
    CGStyle* style = GetStyle();
    const double scale = style ? style->GetViewScale() : 1.0;
    double t = std::lround(std::min(Span(m_Current[0], m_Current[1]), Span(m_Current[1], m_Current[2])) / 4);
    t = std::min(t, static_cast<double>(std::lround(kGroupWareHandlePixels * scale)));
    int nearest = -1;
    double best = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double d = Span(p, m_Current[i]);
        if (d <= t && (nearest < 0 || d < best)) {
            nearest = i;
            best = d;
        }
    }
    if (nearest >= 0) return ctrl ? kCorner1 + nearest : kRotate;
    int code = kNone;
    for (int e = 0; e < 4; ++e) {
        const CPoint a = m_Current[e], b = m_Current[(e + 1) % 4];
        const CPoint f = Foot(p, a, b);
        if (f.x < std::min(a.x, b.x) || f.x > std::max(a.x, b.x) || f.y < std::min(a.y, b.y) ||
            f.y > std::max(a.y, b.y))
            continue;
        const double d = Span(f, p);
        if (d < t) {
            t = d;
            code = kEdge1 + e;
        }
    }
    if (code != kNone) return code;
    CPointList frame;
    for (CPoint c : m_Current) frame.AddTail(c);
    return IsPointInPolygonOrOn(p.x, p.y, frame) ? kInside : kNone;
}

int CTModifyGroupWare::OnMouseMove(UINT flags, CPoint pt) {
    if (!m_pPicture) return 1;
    CGPattern* piece = m_pPicture->GetPattern();
    SetPrompt(IDS_PROMPT_GROUP_WARE);
    const CPoint cursor = piece->ScreenToPattern(pt.x, pt.y);
    m_ptHold = cursor;
    int result = 1;
    if (m_nDrag == kNone) {
        m_nHover = FindHandle(cursor, (flags & MK_CONTROL) != 0);
        result = m_nHover != kNone;
    } else {
        DragStep(cursor);
    }
    SetCursorId(CursorForMode(m_nDrag != kNone ? m_nDrag : m_nHover));
    if (m_nDrag != kNone && g_CursorHolder) {
        const CPoint at = piece->PatternToScreen(m_ptHold.x, m_ptHold.y);
        if (!g_ToolHost || g_ToolHost->GetCursorPos() != at) g_CursorHolder->MoveCursorTo(at);
    }
    RedrawToolGraphics();
    return result;
}

void CTModifyGroupWare::DragStep(CPoint cursor) {
    const CPoint previous = m_ptNow;
    m_ptNow = cursor;
    const CPoint* c = m_Current;
    double h = Span(c[0], c[3]);
    double w = Span(c[0], c[1]);
    bool valid = true;
    const int m = m_nDrag;
    auto along = [&](CPoint from, CPoint to, double* length) {
        const CPoint f = Foot(cursor, from, to);
        valid = valid && IsSameDirection(from, f, from, to, kCosOneDegree);
        *length = Span(from, f);
    };
    if (m == 1) along(c[3], c[0], &h);
    else if (m == 2) along(c[3], c[2], &w);
    else if (m == 3) along(c[0], c[3], &h);
    else if (m == 4) along(c[1], c[0], &w);
    else if (m >= kCorner1 && m <= kCorner4) {
        const int o = (m - kCorner1 + 2) % 4;
        along(c[o], c[kHeightNeighbour[o]], &h);
        along(c[o], c[kWidthNeighbour[o]], &w);
    }
    if (m == kInside || m == kRotate) {
        m_ptPress = previous;
    } else {
        CGStyle* style = GetStyle();
        const double least = std::max<double>(kGroupWareMinMM * StyleUnitsPerMM(),
                                              kGroupWareMinPixels * (style ? style->GetViewScale() : 1.0));
        if (valid && h > least && w > least) m_ptPress = previous;
        else m_ptNow = previous;
    }
    UpdateFrame();
    RebuildPreview();
    if (m >= kEdge1 && m <= kEdge4) m_ptHold = Foot(cursor, m_Current[m - 1], m_Current[m % 4]);
    else m_ptHold = m_ptNow;
}

void CTModifyGroupWare::UpdateFrame() {
    const CPoint* i0 = m_Initial;
    const double w0 = Span(i0[0], i0[1]), h0 = Span(i0[0], i0[3]);
    // A flat picture (no height or no width at the grab) keeps its frame:
    // the stretch factors would divide by zero.
    if (i0[0] == i0[3] || w0 <= 0.0 || h0 <= 0.0) return;
    const CPoint* c = m_Current;
    double w = Span(c[0], c[1]), h = Span(c[0], c[3]);
    const CPoint p = m_ptNow, q = m_ptPress, o = m_ptInitialCentre;
    const CPoint mid1 = Midpoint(c[0], c[1]), mid2 = Midpoint(c[1], c[2]), mid3 = Midpoint(c[2], c[3]),
                 mid4 = Midpoint(c[3], c[0]);
    switch (m_nDrag) {
    case 1:
        h = DistanceToLine2P(p, c[2], c[3]);
        m_ptCentre = Toward(mid3, mid1, h / 2);
        break;
    case 2:
        w = DistanceToLine2P(p, c[3], c[0]);
        m_ptCentre = Toward(mid4, mid2, w / 2);
        break;
    case 3:
        h = DistanceToLine2P(p, c[0], c[1]);
        m_ptCentre = Toward(mid1, mid3, h / 2);
        break;
    case 4:
        w = DistanceToLine2P(p, c[1], c[2]);
        m_ptCentre = Toward(mid2, mid4, w / 2);
        break;
    case kInside:
        m_ptCentre = AddClamped(m_ptCentre, static_cast<double>(p.x) - q.x, static_cast<double>(p.y) - q.y);
        break;
    case kRotate:
        m_dAngle += LineAngleDiff(m_ptCentre, q, m_ptCentre, p);
        while (m_dAngle >= kTwoPiGroupWare) m_dAngle -= kTwoPiGroupWare;
        while (m_dAngle <= -kTwoPiGroupWare) m_dAngle += kTwoPiGroupWare;
        break;
    default:
        if (m_nDrag >= kCorner1 && m_nDrag <= kCorner4) {
            const int k = m_nDrag - kCorner1;
            const int opposite = (k + 2) % 4;
            const CPoint across = c[opposite], wide = c[kWidthNeighbour[opposite]], high = c[kHeightNeighbour[opposite]];
            h = k <= 1 ? DistanceToLine2P(p, c[2], c[3]) : DistanceToLine2P(p, c[0], c[1]);
            w = h * w0 / h0;
            CPoint dragged = across;
            if (across != wide && across != high) {
                const CPoint byWidth = Toward(across, wide, w);
                dragged = Toward(byWidth, AddClamped(byWidth, static_cast<double>(high.x) - across.x,
                                                     static_cast<double>(high.y) - across.y),
                                 h);
            }
            m_ptNow = dragged;
            m_ptCentre = Midpoint(across, dragged);
        }
        break;
    }
    const double sine = std::sin(m_dAngle), cosine = std::cos(m_dAngle);
    for (int i = 0; i < 4; ++i) {
        CPoint corner = AddClamped(o, std::lround((static_cast<double>(i0[i].x) - o.x) * w / w0),
                                   std::lround((static_cast<double>(i0[i].y) - o.y) * h / h0));
        RotatePointInPlace(corner, o, sine, cosine);
        m_Current[i] = AddClamped(corner, static_cast<double>(m_ptCentre.x) - o.x, static_cast<double>(m_ptCentre.y) - o.y);
    }
}

void CTModifyGroupWare::RebuildPreview() {
    const double w0 = Span(m_Initial[0], m_Initial[1]), h0 = Span(m_Initial[0], m_Initial[3]);
    if (w0 <= 0.0 || h0 <= 0.0) return;
    const double sx = Span(m_Current[0], m_Current[1]) / w0, sy = Span(m_Current[0], m_Current[3]) / h0;
    const CPoint o = m_ptInitialCentre;
    const CPoint offset(m_ptCentre.x - o.x, m_ptCentre.y - o.y);
    m_Preview.clear();
    for (const CGPicturePart& part : m_InitialParts) {
        CGPicturePart copy(part);
        copy.Transform(o, std::sin(m_dAngle), std::cos(m_dAngle), sx, sy, offset);
        m_Preview.push_back(copy);
    }
}

int CTModifyGroupWare::OnLButtonDown(UINT flags, CPoint pt) {
    if (!OnMouseMove(flags, pt)) return 0;
    if (!m_pPicture) return Grab();
    if (m_nDrag == kNone) {
        m_nDrag = m_nHover;
        m_ptPress = m_ptNow = m_pPicture->GetPattern()->ScreenToPattern(pt.x, pt.y);
        if (!m_bUndoSaved) m_bUndoSaved = SaveUndo();
        return 1;
    }
    // The drop writes the preview; a further drag goes on from this frame.
    m_pPicture->SetPartValues(m_Preview);
    m_nDrag = kNone;
    Redraw();
    return 1;
}

int CTModifyGroupWare::OnRButtonDown(UINT, CPoint) {
    if (m_nDrag != kNone) return 1;
    if (!Grab()) return 0;
    const CRect r = m_pPicture->GetBounds(m_nSize);
    CScaleDlg dlg;
    dlg.m_nLength1 = r.Width();
    dlg.m_nLength2 = r.Height();
    if (RunDialog(dlg) == IDOK) {
        const int least = kGroupWareMinMM * StyleUnitsPerMM();
        // Only a picture more than 2 mm wide and high is scaled, by the new
        // extents over the old; a new extent of 0 would flatten it for good.
        if (r.Width() > least && r.Height() > least && dlg.m_nLength1 > 0 && dlg.m_nLength2 > 0) {
            if (!m_bUndoSaved) m_bUndoSaved = SaveUndo();
            m_pPicture->Transform(Midpoint(CPoint(r.left, r.top), CPoint(r.right, r.bottom)), 0.0, 1.0,
                                  static_cast<double>(dlg.m_nLength1) / r.Width(),
                                  static_cast<double>(dlg.m_nLength2) / r.Height(), CPoint(0, 0));
        }
    }
    Finish();
    return 1;
}

void CTModifyGroupWare::Cancel() {
    // Every drop since the grab goes with the grab's entry; the redo list
    // stays as it was.
    if (m_bUndoSaved) {
        m_bUndoSaved = 0;
        m_pPicture = nullptr;
        RollBack();
    }
    CTKSTool::Cancel();
    Redraw();
}

void CTModifyGroupWare::Finish() {
    CTKSTool::Finish();
    Reset();
    Redraw();
}

void CTModifyGroupWare::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!m_pPicture || !style) return;
    CGPattern* piece = m_pPicture->GetPattern();
    const CViewTransform view = piece->GetPlacedView(style->GetViewScale());
    for (CGPicturePart& part : m_Preview) part.Draw(dc, g_MarkColor1, piece->GetPlacement(), view, 0, 0.0, 0.0, 0.0);
    const float width = g_LineThickness + 1.0f;
    CPointList frame;
    for (CPoint c : m_Current) frame.AddTail(c);
    DrawClosedPointList(piece, dc, frame, 2, width, g_MarkColor2);
    const int half = static_cast<int>(std::lround(style->GetViewScale() * g_PointMarkSize3 / 2));
    for (int i = 0; i < 4; ++i) {
        for (CPoint h : {m_Current[i], Midpoint(m_Current[i], m_Current[(i + 1) % 4])})
            DrawFilledRect(piece, dc, h.x - half, h.y - half, h.x + half, h.y + half, 0, width, g_MarkColor1,
                           g_MarkColor1);
    }
    // The way the active handle moves: across its edge, or along the
    // diagonal through its corner.
    const int mode = m_nDrag != kNone ? m_nDrag : m_nHover;
    CPoint at, toward;
    if (mode >= kEdge1 && mode <= kEdge4) {
        at = Midpoint(m_Current[mode - 1], m_Current[mode % 4]);
        toward = m_ptCentre;
    } else if (mode >= kCorner1 && mode <= kCorner4) {
        at = m_Current[mode - kCorner1];
        toward = m_Current[(mode - kCorner1 + 2) % 4];
    } else {
        return;
    }
    // About 12 pixels end to end, with a head at each end whose barbs are a
    // third of that long and spread 30 degrees from the shaft.
    const double reach = 6.0 * style->GetViewScale();
    const CPoint tips[2] = {Toward(at, toward, reach), Toward(at, toward, -reach)};
    const COLORREF colour = ~g_ViewBackColor & 0xFFFFFF;
    CPointList shaft;
    shaft.AddTail(tips[0]);
    shaft.AddTail(tips[1]);
    DrawPointList(piece, dc, shaft, 0, width, colour);
    constexpr double kBarbTurn = 0.52359877559829887;  // 30 degrees
    for (int end = 0; end < 2; ++end) {
        const CPoint tip = tips[end];
        CPoint left = Toward(tip, tips[1 - end], 4.0 * style->GetViewScale()), right = left;
        RotatePointInPlace(left, tip, std::sin(kBarbTurn), std::cos(kBarbTurn));
        RotatePointInPlace(right, tip, -std::sin(kBarbTurn), std::cos(kBarbTurn));
        CPointList head;
        head.AddTail(left);
        head.AddTail(tip);
        head.AddTail(right);
        DrawPointList(piece, dc, head, 0, width, colour);
    }
}
