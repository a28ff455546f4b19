/*
 * Reads drill-hole rows, buttonhole rows and notches as ordered point lists, one list for each
 * size, and draws single items or picked points in the placed piece. An index found by
 * NearestIndex in one size's list can be given to IndexedPositions, which looks the same index up
 * in the lists of the other sizes. Nothing is stored here between calls: the lists are built anew
 * from the piece item each time.
 */
#include "tools/grading/PieceItemPoints.h"

#include "geometry/Distances.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GNotchBase.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPattern.h"

CPointList HoleRowPositions(CGPPrimitive* row, int size) {
    CPointList out;
    // A null row or a size outside the row's slots gives an empty list, so the calls below run
    // only with a size the row has.
    if (!row || size < 0 || size >= row->GetSizeSlotCount()) return out;
    // The counts are read from the placed holes: a row marked changed is
    // placed again first.
    if (row->IsBoundsStale(size)) row->Rebuild(size);
    if (row->GetKind() == PK_DRILL_HOLE) {
        auto* hole = static_cast<CGDrillHole*>(row);
        for (int i = 0; i < hole->GetHoleCount(size); ++i) {
            CPoint at;
            CGDrillAttr attributes;
            if (hole->GetHole(size, i, &at, &attributes)) out.AddTail(at);
        }
    } else if (row->GetKind() == PK_BUTTONHOLE) {
        auto* hole = static_cast<CGButtonHole*>(row);
        for (int i = 0; i < hole->GetHoleCount(size); ++i) {
            CGButtonHoleAttr attributes;
            if (hole->GetHoleAttributes(size, i, &attributes)) out.AddTail(attributes.GetPosition());
        }
    }
    return out;
}

CPointList NotchRecordPoints(CGNotchBase* notch, int size) {
    CPointList out;
    CGNotchGeometryList records;
    // The notch is used without a null test and the size is passed straight on, so the caller must
    // give a real notch and a size it has.
    notch->GetGeometry(size, &records);
    for (POSITION pos = records.GetHeadPosition(); pos;) out.AddTail(records.GetNext(pos).m_Base);
    return out;
}

int NearestIndex(const CPointList& points, CPoint p) {
    int best = -1, i = 0;
    int bestDistance = 0;
    for (POSITION pos = points.GetHeadPosition(); pos; ++i) {
        const int d = PointDistance(points.GetNext(pos), p);
        // The first point is taken whatever its distance, since best is still -1. After that only
        // a strictly smaller distance wins, so distances 7, 3, 3 give index 1.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<CPoint> IndexedPositions(int sizes, int index, const std::function<CPointList(int)>& points,
                                     const std::function<CPoint(int)>& fallback) {
    std::vector<CPoint> out;
    for (int s = 0; s < sizes; ++s) {
        const CPointList list = points(s);
        // With index 4, a size with five points gives its last one and a size with three takes its
        // fallback. A negative index takes the fallback in every size, so the result has one entry
        // for each size.
        POSITION at = index >= 0 ? list.FindIndex(index) : nullptr;
        out.push_back(at ? list.GetAt(at) : fallback(s));
    }
    return out;
}

bool HighlightItemAt(CDC* dc, const CGStyle* style, CGPPrimitive* item, int size, int index, COLORREF colour,
                     COLORREF background) {
    CGPattern* piece = item ? item->GetPattern() : nullptr;
    if (!style || !piece || index < 0) return false;
    const CPlacement placement = piece->GetPlacement();
    const CViewTransform view = piece->GetPlacedView(style->GetViewScale());
    // Each branch fetches its item's data before setting this, so a missing index returns false
    // with nothing drawn. Kept as a function, the same drawing can run twice in different colours.
    std::function<void(COLORREF)> draw;
    if (item->GetKind() == PK_NOTCH) {
        CGNotchGeometryList records;
        static_cast<CGNotchBase*>(item)->GetGeometry(size, &records);
        POSITION at = records.FindIndex(index);
        if (!at) return false;
        const CGNotchGeometry record = records.GetAt(at);
        draw = [=](COLORREF c) { static_cast<CGNotchBase*>(item)->DrawShapePlaced(dc, placement, 0, c, record, view); };
    } else if (item->GetKind() == PK_DRILL_HOLE) {
        CPoint centre;
        CGDrillAttr attributes;
        if (!static_cast<CGDrillHole*>(item)->GetHole(size, index, &centre, &attributes)) return false;
        const int upm = style->GetUnitsPerMM();
        draw = [=](COLORREF c) { CGDrillHole::DrawSymbolAt(dc, placement, c, centre, attributes, view, upm); };
    } else if (item->GetKind() == PK_BUTTONHOLE) {
        CGButtonHoleAttr hole;
        if (!static_cast<CGButtonHole*>(item)->GetHoleAttributes(size, index, &hole)) return false;
        draw = [=](COLORREF c) { hole.DrawSymbol(dc, c, placement, view, 0, 0.0, 0.0, 0.0); };
    } else {
        return false;
    }
    // Under OpenGL the highlight stands out over the background drawn first.
    if (!dc) draw(background);
    draw(colour);
    return true;
}

bool DrawOwnPointMark(CDC* dc, const CGStyle* style, const CGPattern* piece, const CGPCtrlPoint* cp,
                      const CGDCtrlPoint* node, int size, COLORREF colour) {
    if (!style || !piece || (!cp && !node)) return false;
    const CViewTransform view = piece->GetPlacedView(style->GetViewScale());
    // When both are given, the control point is drawn and the node is ignored.
    if (cp) cp->Draw(dc, size, piece->GetPlacement(), colour, view);
    else node->Draw(dc, size, piece->GetPlacement(), colour, view);
    return true;
}
