// The items of a template piece that stand on its points: grain lines,
// drill holes, texts, point marks, assistant lines and curves and
// buttonholes, each one primitive of the pattern in every size. An item
// whose point the reader linked to nothing makes nothing.
#include "legacy/convert/StyleConverter.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPattern.h"
#include "template/TplStyle.h"
#include "template/pieces/TplPieceButtonHole.h"
#include "template/pieces/TplPieceDrill.h"
#include "template/pieces/TplPieceGrainLine.h"
#include "template/pieces/TplPieceItem.h"
#include "template/pieces/TplPieceMarks.h"
#include "template/pieces/TplPieceText.h"

#include <algorithm>

// Size index -1 stands for all sizes, so one call enters the primitive in each of them after it
// has joined the piece.
void CStyleConverter::AddToPiece(CGPattern* piece, CGPPrimitive* primitive) {
    piece->AddPrimitive(primitive);
    piece->AddToSize(-1, primitive);
}

CGDPPoint* CStyleConverter::NewGradedPiecePoint(CGPattern* piece, const std::vector<CPoint>& placed,
                                                CGDPPointVector& points) {
    const int n = static_cast<int>(placed.size());
    // A base index outside the sizes is pinned to the nearest valid one: with four sizes, -1
    // becomes 0 and 9 becomes 3. The inner max keeps the upper bound from falling below the lower
    // when there are no sizes.
    const int b = std::clamp(m_pStyle->GetBaseSizeIndex(), 0, std::max(n - 1, 0));
    // The base position goes in first, and for all sizes, because the point is entered in the list
    // under it. The loop then changes only the other sizes, which leaves that entry valid.
    CGDPPoint* d = NewPiecePoint(piece, n > 0 ? placed[static_cast<std::size_t>(b)] : CPoint(0, 0), points);
    for (int i = 0; i < n; ++i)
        if (i != b) d->SetPos(i, placed[static_cast<std::size_t>(i)].x, placed[static_cast<std::size_t>(i)].y);
    return d;
}

// Two things are added to the piece: the drawn line, as an element, and the assistant curve that
// refers to it, as a primitive. Both points must be non-null, since MakeLineNode stores them
// unchecked; the caller here tests the source points beforehand.
void CStyleConverter::AddAssistLine(CGPattern* piece, CGDPPoint* d1, CGDPPoint* d2) {
    CGDCtrlPointList nodes;
    nodes.AddTail(MakeLineNode(NODE_CORNER, d1, nullptr, nullptr, 1, 0));
    nodes.AddTail(MakeLineNode(NODE_CORNER, d2, nullptr, nullptr, 1, 0));
    auto* line = new CGDPLine(piece, RGB(255, 255, 255), 0);
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    AddToPiece(piece, new CGAssistantCurve(piece, line));
}

void CStyleConverter::AddPieceText(CGPattern* piece, CGDPPoint* anchor, LOGFONT font, const std::string& text,
                                   double scale) {
    // The font was passed by value, so the caller's stays as it was. Only the height follows the
    // scale: height 12 at scale 2.5 becomes 30, while a width of 12 stays 12.
    font.lfHeight = Scaled(font.lfHeight * scale);
    // The width is kept as stored, but a design file holds it as a model
    // length: one beyond that range refuses the conversion.
    font.lfWidth = Scaled(font.lfWidth);
    AddToPiece(piece, CGPatternText::CGPatternTextFromParams(piece, anchor, font, text));
}

void CStyleConverter::ConvertTemplateItem(CGPattern* piece, CGPCurve* /*border*/, CTplPieceItem* item, double scale,
                                          CGDPPointVector& points) {
    const int n = m_pStyle->GetSizeCount();
    CTplStyle* tpl = item->GetStyle();
    // Without the item's style there are no sizes to read from, and without sizes there is nothing
    // to place, so the item is dropped without a note.
    if (!tpl || n == 0) return;
    const CPoint offset = m_ptTemplateOffset;
    // Passes a null link on as null, which the cases below take as a reason to make nothing.
    // Points go through FindOrAddTemplatePoint, so items standing on one source point share a
    // design point.
    auto converted = [&](CTplPoint* p) {
        return p ? FindOrAddTemplatePoint(piece, p, scale, points, offset.x, offset.y) : nullptr;
    };
    switch (item->GetKind()) {
    case CTplPieceItem::kGrainLine: {
        auto* grain = static_cast<CTplPieceGrainLine*>(item);
        CPoint start, end;
        std::vector<CPoint> first(static_cast<std::size_t>(n)), second(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            // The ends are read as positions for each size, not as links to points. TemplateSize
            // chooses which template size answers for size i.
            grain->GetEnds(TemplateSize(tpl, i), start, end);
            first[static_cast<std::size_t>(i)] = PlaceTemplate(start, scale, offset.x, offset.y);
            second[static_cast<std::size_t>(i)] = PlaceTemplate(end, scale, offset.x, offset.y);
        }
        // Always two new points, even where the piece has a point at the same place, so the grain
        // line does not share its ends with the border or another item.
        CGDPPoint* d1 = NewGradedPiecePoint(piece, first, points);
        CGDPPoint* d2 = NewGradedPiecePoint(piece, second, points);
        AddToPiece(piece, new CGGrainLine(piece, d1, d2));
        break;
    }
    case CTplPieceItem::kDrill: {
        CTplPoint* anchor = nullptr;
        CTplDrillValues values;
        static_cast<CTplPieceDrill*>(item)->GetParams(anchor, values);
        // The anchor is resolved before any attributes are built; an unlinked drill leaves the
        // piece unchanged.
        CGDPPoint* d = converted(anchor);
        if (!d) break;
        // The five words in their order: operation, radius, drill code,
        // matching, number; the rectangle's operations 4 and 5 drill.
        CGDrillAttr attr;
        // Operations 4 and 5 both become 1, and other values pass through as they are. Of the
        // numbers copied, only the radius is a length and takes the scale.
        attr.m_nOperation = values.symbol == 4 || values.symbol == 5 ? 1 : values.symbol;
        attr.m_nRadius = Scaled(values.radius * scale);
        attr.m_nMatchNumber = values.number;
        attr.m_bMatchX = values.matchX;
        attr.m_bMatchY = values.matchY;
        AddToPiece(piece, new CGDrillHole(piece, d, attr));
        break;
    }
    case CTplPieceItem::kText: {
        CPoint position;
        std::string text;
        LOGFONT font;
        static_cast<CTplPieceText*>(item)->GetParams(position, text, font);
        // A text has one position for every size, so its anchor is a new point that does not
        // grade. It takes the template offset like the linked points do.
        CGDPPoint* anchor = MakePiecePoint(piece, position.x, position.y, scale, points, offset.x, offset.y);
        AddPieceText(piece, anchor, font, text, scale);
        break;
    }
    case CTplPieceItem::kPointMark: {
        CTplPoint* point = nullptr;
        static_cast<CTplPiecePointMark*>(item)->GetPoint(point);
        // The mark stands on the converted point itself, so it shares that point's place in each
        // size.
        if (CGDPPoint* d = converted(point)) AddToPiece(piece, CGPointMark::CGPointMarkWithPoint(piece, d));
        break;
    }
    case CTplPieceItem::kAssistLine: {
        CTplPoint* start = nullptr;
        CTplPoint* end = nullptr;
        static_cast<CTplPieceAssistLine*>(item)->GetParams(start, end);
        // Tested before either point is converted. Otherwise a line with one end linked would
        // leave a new point in the list that nothing uses.
        if (!start || !end) break;
        AddAssistLine(piece, converted(start), converted(end));
        break;
    }
    case CTplPieceItem::kAssistCurve:
        // Curves and buttonholes have converters of their own, which get the same point list and
        // so can reuse the points made for earlier items.
        ConvertTemplateAssistCurve(piece, static_cast<CTplPieceAssistCurve*>(item), scale, points);
        break;
    case CTplPieceItem::kButtonHole:
        ConvertTemplateButtonHole(piece, static_cast<CTplPieceButtonHole*>(item), scale, points);
        break;
    default: break;  // the kinds not converted yet make nothing
    }
}
