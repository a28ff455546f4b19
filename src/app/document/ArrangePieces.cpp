#include "app/document/ArrangePieces.h"

#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"

namespace {

constexpr double kQuarterTurn = 1.570796326795;

CRect PieceRect(CGPattern& piece, const std::vector<int>& sizes) {
    CRect rect;
    for (int size : sizes) {
        piece.MarkBoundsChanged(size);
        rect.UnionRect(rect, piece.GetPlacedBounds(size));
    }
    return rect;
}

int LayoutWidth(const CArrangeBoxList& boxes) {
    CRect all;
    for (const CArrangeBox& box : boxes) all.UnionRect(all, box.m_rect);
    return all.right - all.left;
}

// The piece moves by (box - rect) and then by the start point: the
// placement takes its offset away from every point, so the offset moves the
// other way. Far-out values clamp instead of wrapping.
CPoint MovedOffset(CPoint offset, const CRect& box, const CRect& rect, CPoint start) {
    const double dx = double(box.left) - rect.left, dy = double(box.top) - rect.top;
    return CPoint(RoundClamp(double(offset.x) - dx - start.x), RoundClamp(double(offset.y) - dy - start.y));
}

}  // namespace

std::vector<CRect> ShownPieceRects(CGStyle& style, const std::vector<int>& sizes) {
    std::vector<CRect> rects;
    for (POSITION pos = style.GetFirstShownPatternPosition(); pos;)
        rects.push_back(PieceRect(*style.GetNextShownPattern(pos), sizes));
    return rects;
}

CArrangeBoxList ArrangeRects(const std::vector<CRect>& rects, int strip, int gap, bool turning) {
    CArrangeBoxList straight = MakeBoxes(rects);
    PackBoxes(strip, gap, straight, FALSE);
    if (!turning) return straight;
    CArrangeBoxList turned = MakeBoxes(rects);
    PackBoxes(strip, gap, turned, TRUE);
    return LayoutWidth(turned) < LayoutWidth(straight) ? turned : straight;
}

bool ArrangeShownPieces(CGStyle& style, const CArrangeChoice& choice) {
    std::vector<int> sizes;
    for (int size : choice.m_sizes)
        if (size >= 0 && size < style.GetSizeCount()) sizes.push_back(size);
    std::vector<CGPattern*> pieces;
    for (POSITION pos = style.GetFirstShownPatternPosition(); pos;) pieces.push_back(style.GetNextShownPattern(pos));
    if (pieces.empty()) return false;
    const std::vector<CRect> rects = ShownPieceRects(style, sizes);
    const CArrangeBoxList boxes = ArrangeRects(rects, choice.m_nStrip, choice.m_nGap, choice.m_bTurning);
    for (std::size_t i = 0; i < pieces.size() && i < boxes.size(); ++i) {
        CGPattern& piece = *pieces[i];
        int shown = 0;
        CPoint offset, centre;
        double angle = 0.0;
        piece.GetPlacement(&shown, &offset, &centre, &angle);
        CRect rect = rects[i];
        if (boxes[i].m_bTurned) {
            // A quarter turn about the middle of the piece's rectangle; where
            // the turn leaves it is measured again.
            piece.SetPlacement(shown, offset, rect.CenterPoint(), angle + kQuarterTurn);
            rect = PieceRect(piece, sizes);
            piece.GetPlacement(&shown, &offset, &centre, &angle);
        }
        piece.SetPlacement(shown, MovedOffset(offset, boxes[i].m_rect, rect, choice.m_ptStart), centre, angle);
    }
    for (int s = 0; s < style.GetSizeCount(); ++s) style.GetSize(s)->SetShown(0);
    for (int size : sizes) style.GetSize(size)->SetShown(1);
    return true;
}
