// An old-format piece as a pattern of the style: texts, marker attributes,
// fabrics from its '@' lists, the border and every item by its kind's row.
// Positions take the old offset before they are scaled.
#include "legacy/convert/ConvertSegment.h"
#include "legacy/convert/StyleConverter.h"

#include "legacy/entities/OldCurve.h"
#include "legacy/entities/OldElement.h"
#include "legacy/entities/OldLine.h"
#include "legacy/entities/OldPoint.h"
#include "legacy/items/OldPieceDart.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/pieces/OldPieceAssist.h"
#include "legacy/pieces/OldPieceBorder.h"
#include "legacy/pieces/OldPieceButtonHole.h"
#include "legacy/pieces/OldPieceMarks.h"
#include "legacy/pieces/OldPieceNotch.h"
#include "legacy/pieces/OldPiecePleat.h"
#include "legacy/pieces/OldPieceShapes.h"
#include "legacy/style/OldStyle.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GPointMark.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Builds one pattern from one old-format piece. ConvertOldPiece makes the pattern, then the
// border, and only then walks the items, since folds and notches are given that border to work on.
// ConvertOldItem picks a converter from the row table in two passes, early rows first and late
// rows second. One point vector is handed by reference through the border, item and seam steps and
// goes into the pattern at the end, so no step may be moved behind that.
std::string Trimmed(const std::string& s) {
    const char* space = " \t\r\n\v\f";
    const std::size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// atoi gives 0 for text with no leading number, so empty, unreadable, zero and negative counts all
// become 1. "3" gives 3, "4 pcs" gives 4, "-2" gives 1.
int CountOf(const std::string& text) { return std::max(std::atoi(text.c_str()), 1); }

}  // namespace

// Splits two '@' lists side by side and gives the piece one fabric per name. With names "A@B@C"
// and counts "2@3", A gets 2, B gets 3 and C gets 3 again, because the last count stays in use
// once the count list has no '@' left. Only the outer ends are trimmed, so blanks next to an inner
// '@' stay in the name.
void CStyleConverter::AddFabricsFromTexts(CGPattern* piece, std::string names, std::string counts) {
    names = Trimmed(names);
    counts = Trimmed(counts);
    const int n = m_pStyle->GetSizeCount();
    piece->GetFabrics().RemoveAll();
    auto add = [&](const std::string& name, const std::string& count) {
        CArray<int> quantities;
        // Old texts hold one count per fabric, so each size of the style gets the same number.
        for (int i = 0; i < n; ++i) quantities.Add(CountOf(count));
        piece->GetFabrics().AddTail(CGPieceFabric(name, quantities));
        // A fabric without a name still counts for the piece but makes no entry in the style's
        // materials.
        if (!name.empty()) m_pStyle->AddMaterial(name, RGB(255, 255, 255));
    };
    // An empty name list still leaves the piece with one unnamed fabric, carrying the count text's
    // first number.
    if (names.empty()) {
        add("", counts);
        return;
    }
    for (std::size_t at = names.find('@'); at != std::string::npos; at = names.find('@')) {
        const std::string name = names.substr(0, at);
        names.erase(0, at + 1);
        std::string count = counts;
        // The count is cut off only while an '@' remains; otherwise the rest is left in place for
        // the names that follow.
        if (const std::size_t c = counts.find('@'); c != std::string::npos) {
            count = counts.substr(0, c);
            counts.erase(0, c + 1);
        }
        add(name, count);
    }
    // The last name has no '@' behind it. For "A@" nothing is left here, so a trailing '@' adds no
    // extra fabric.
    if (!names.empty()) add(names, counts);
}

// Puts an old line or curve into the form ConvertSegment shares with the template side. It returns
// false before touching the input when the element is missing or of another kind. Polylines are
// left to the caller, because a border segment and an assist curve read them from different
// places.
bool CStyleConverter::OldSegmentInput(CGPattern* piece, COldElement* element, COldPoint* a, COldPoint* b,
                                      double scale, CGDPPointVector& points, CSegmentInput& in) {
    if (!element || (element->GetKind() != COldElement::kLine && element->GetKind() != COldElement::kCurve))
        return false;
    const COldStyle* old = element->GetStyle();
    const int n = m_pStyle->GetSizeCount();
    // Positions are stored in old units, one per size of the new style, so the index is the new
    // size and OldSize picks the old one. A null point gives a null id and no positions.
    auto source = [&](COldPoint* p) {
        CSegmentPoint sp;
        sp.id = p;
        if (!p) return sp;
        for (int i = 0; i < n; ++i) {
            CPoint at(0, 0);
            p->GetPosition(old ? OldSize(old, i) : 0, at);
            sp.positions.push_back(at);
        }
        return sp;
    };
    in.kind = element->GetKind();
    in.a = source(a);
    in.b = source(b);
    in.sourceScale = old ? old->GetScale() : 1;
    // The id is the COldPoint pointer stored by the lambda above, which is what makes the cast
    // back valid. The closure keeps a reference to the point vector, so the input must not outlive
    // it.
    in.convert = [this, piece, scale, &points](const CSegmentPoint& p) {
        return FindOrAddOldPoint(piece, const_cast<COldPoint*>(static_cast<const COldPoint*>(p.id)), scale, points);
    };
    if (in.kind == COldElement::kCurve) {
        auto* curve = static_cast<COldCurve*>(element);
        in.subKind = curve->GetSubKind();
        in.oldSpline = 1;
        COldElementList defining;
        curve->GetControlPoints(defining);
        // An entry that is not a point becomes null and then an empty segment point, so the later
        // entries keep their index.
        for (POSITION pos = defining.GetHeadPosition(); pos;)
            in.points.push_back(source(dynamic_cast<COldPoint*>(defining.GetNext(pos))));
        COldElement* first = nullptr;
        COldElement* last = nullptr;
        curve->GetNaturalEnds(first, last);
        // A curve that names no natural ends takes its first and last defining points instead.
        if (!first && !defining.IsEmpty()) {
            first = defining.GetHead();
            last = defining.GetTail();
        }
        in.first = first;
        in.last = last;
    }
    return true;
}

// Feeds the border's segments to JoinBorder one at a time. A missing item, or one that is not a
// border, leaves the position null, so the first call ends the run and the result is a border
// without points.
CGPCurve* CStyleConverter::ConvertOldBorder(CGPattern* piece, COldPieceItem* item, double scale,
                                            CGDPPointVector& points) {
    auto* outline = item && item->GetKind() == COldPieceItem::kBorder ? static_cast<COldPieceBorder*>(item) : nullptr;
    const int n = m_pStyle->GetSizeCount();
    POSITION pos = outline ? outline->GetFirstSegmentPosition() : nullptr;
    return JoinBorder(piece, scale, points, [&](CSegmentInput& in) {
        if (!pos) return 0;
        const COldBorderSegment* seg = outline->GetNextSegment(pos);
        // 0 ends the run while -1 drops just this segment, and the position has already moved on,
        // so the run continues with the next one.
        if (!seg) return -1;
        COldElement* element = nullptr;
        COldPoint* a = nullptr;
        COldPoint* b = nullptr;
        seg->Get(element, a, b);
        const COldStyle* old = seg->GetStyle();
        if (!a || !b || !OldSegmentInput(piece, element, a, b, scale, points, in)) return -1;
        for (int i = 0; i < n; ++i) {
            // One polyline per size of the new style, in size order. Sizes the old style lacks
            // repeat the one OldSize falls back to.
            CPointList part;
            seg->GetPolyline(old ? OldSize(old, i) : 0, part);
            in.polylines.push_back(part);
        }
        return 1;
    });
}

namespace {

// A row's converter: what it makes is in the piece, except a fold (a pleat)
// it returns, which the piece takes once every fold is made.
using COldItemConverter = CGPPrimitive* (*)(CStyleConverter&, CGPattern*, CGPCurve*, COldPieceItem*, double,
                                            CGDPPointVector&);

// Ties an item kind to its converter and to the pass it runs in.
struct COldItemRow {
    int kind;
    COldItemConverter convert;
    // Converted after the others, on the outline with every fold in (the
    // notches, measured along it).
    bool late = false;
};

// The ends are plain coordinates for each size and not old points, so two new graded points are
// made for them and no existing point is looked up.
CGPPrimitive* OldGrainLine(CStyleConverter& c, CGPattern* piece, CGPCurve*, COldPieceItem* item, double scale,
                           CGDPPointVector& points) {
    auto* grain = static_cast<COldPieceGrainLine*>(item);
    const COldStyle* old = item->GetStyle();
    const int n = c.GetStyle()->GetSizeCount();
    std::vector<CPoint> first(static_cast<std::size_t>(n)), second(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        CPoint a, b;
        // The ends are worked out again in a size marked changed.
        grain->GetEnds(old ? c.OldSize(old, i) : 0, a, b);
        first[static_cast<std::size_t>(i)] = c.PlaceOld(a, scale);
        second[static_cast<std::size_t>(i)] = c.PlaceOld(b, scale);
    }
    CGDPPoint* d1 = c.NewGradedPiecePoint(piece, first, points);
    CGDPPoint* d2 = c.NewGradedPiecePoint(piece, second, points);
    CStyleConverter::AddToPiece(piece, new CGGrainLine(piece, d1, d2));
    return nullptr;
}

// The anchor is checked before any point is requested, so a drill that is dropped leaves no stray
// point in the piece.
CGPPrimitive* OldDrill(CStyleConverter& c, CGPattern* piece, CGPCurve*, COldPieceItem* item, double scale,
                       CGDPPointVector& points) {
    COldPoint* anchor = nullptr;
    COldDrillValues values;
    static_cast<COldPieceDrill*>(item)->GetParams(anchor, values);
    if (!anchor) return nullptr;
    CGDPPoint* d = c.FindOrAddOldPoint(piece, anchor, scale, points);
    // The five words in their order: operation (the rectangle's 4 and 5
    // drill), radius, drill code, matching, number.
    CGDrillAttr attr;
    attr.m_nOperation = values.type == 4 || values.type == 5 ? 1 : values.type;
    // The radius is the one length among these values, so it alone is scaled.
    attr.m_nRadius = c.Scaled(values.radius * scale);
    attr.m_nMatchNumber = values.attr2;
    attr.m_bMatchX = values.flag1;
    attr.m_bMatchY = values.flag2;
    CStyleConverter::AddToPiece(piece, new CGDrillHole(piece, d, attr));
    return nullptr;
}

// The old text has a single position, so it is repeated for every size and the anchor does not
// move with grading.
CGPPrimitive* OldText(CStyleConverter& c, CGPattern* piece, CGPCurve*, COldPieceItem* item, double scale,
                      CGDPPointVector& points) {
    CPoint position;
    std::string text;
    LOGFONT font;
    static_cast<COldPieceText*>(item)->GetParams(position, text, font);
    CGDPPoint* anchor = c.NewGradedPiecePoint(
        piece, std::vector<CPoint>(static_cast<std::size_t>(c.GetStyle()->GetSizeCount()), c.PlaceOld(position, scale)),
        points);
    c.AddPieceText(piece, anchor, font, text, scale);
    return nullptr;
}

CGPPrimitive* OldPointMark(CStyleConverter& c, CGPattern* piece, CGPCurve*, COldPieceItem* item, double scale,
                           CGDPPointVector& points) {
    COldPoint* point = nullptr;
    static_cast<COldPiecePointMark*>(item)->GetPoint(point);
    if (point)
        CStyleConverter::AddToPiece(piece,
                                    CGPointMark::CGPointMarkWithPoint(piece, c.FindOrAddOldPoint(piece, point, scale, points)));
    return nullptr;
}

// Both ends must exist before either is converted; otherwise one end would be added for a line
// that is never made.
CGPPrimitive* OldAssistLine(CStyleConverter& c, CGPattern* piece, CGPCurve*, COldPieceItem* item, double scale,
                            CGDPPointVector& points) {
    COldPoint* start = nullptr;
    COldPoint* end = nullptr;
    static_cast<COldPieceAssistLine*>(item)->GetParams(start, end);
    if (!start || !end) return nullptr;
    CGDPPoint* d1 = c.FindOrAddOldPoint(piece, start, scale, points);
    CGDPPoint* d2 = c.FindOrAddOldPoint(piece, end, scale, points);
    CStyleConverter::AddAssistLine(piece, d1, d2);
    return nullptr;
}

// All checks come before the curve is handed on: the references, the style, at least one size, and
// a sub kind from 1 to 8. The style must be present here because the polyline loop reads it
// directly.
CGPPrimitive* OldAssistCurve(CStyleConverter& c, CGPattern* piece, CGPCurve*, COldPieceItem* item, double scale,
                             CGDPPointVector& points) {
    COldCurve* curve = nullptr;
    COldPoint* start = nullptr;
    COldPoint* end = nullptr;
    const auto* assist = static_cast<COldPieceAssistCurve*>(item);
    assist->GetRefs(curve, start, end);
    const COldStyle* old = item->GetStyle();
    const int n = c.GetStyle()->GetSizeCount();
    if (!curve || !start || !end || !old || n == 0) return nullptr;
    const int sub = curve->GetSubKind();
    if (sub < 1 || sub > 8) return nullptr;
    CSegmentInput in;
    if (!c.OldSegmentInput(piece, curve, start, end, scale, points, in)) return nullptr;
    for (int i = 0; i < n; ++i) {
        CPointList part;
        // With 3 old sizes, base index 1 and 5 new sizes, new sizes 0 to 2 use their own polyline
        // and sizes 3 and 4 use that of size 1.
        assist->GetPolyline(i < old->GetSizeCount() ? i : old->GetBaseSizeIndex(), part);
        in.polylines.push_back(part);
    }
    // The callback gets ids back as untyped pointers, which here are COldPoint. It answers 0 for
    // point sub kinds 1 and 20 and 1 for the others.
    c.AddAssistCurve(piece, in, start, end, scale, points, [](const void* id) {
        const int kind = static_cast<const COldPoint*>(id)->GetSubKind();
        return kind == 1 || kind == 20 ? 0 : 1;
    });
    return nullptr;
}

CGPPrimitive* OldButtonHole(CStyleConverter& c, CGPattern* piece, CGPCurve*, COldPieceItem* item, double scale,
                            CGDPPointVector& points) {
    COldPoint* anchor = nullptr;
    std::vector<int> values;
    double angle = 0.0;
    static_cast<COldPieceButtonHole*>(item)->GetParams(anchor, values, angle);
    // The number of values is tested against the sub kind first, since MakeButtonHole is handed
    // the values as they stand.
    if (!anchor || !CStyleConverter::ButtonHoleFits(item->GetSubKind(), values.size())) return nullptr;
    c.MakeButtonHole(piece, item->GetSubKind(), values, angle, c.FindOrAddOldPoint(piece, anchor, scale, points),
                     scale);
    return nullptr;
}

CGPPrimitive* OldNotch(CStyleConverter& c, CGPattern* piece, CGPCurve* border, COldPieceItem* item, double scale,
                       CGDPPointVector& points) {
    c.ConvertOldNotch(piece, border, static_cast<COldPieceNotch*>(item), scale, points);
    return nullptr;
}

// The dart is returned and not added here, so that darts and pleats converted after it still meet
// the outline without folds.
CGPPrimitive* OldDart(CStyleConverter& c, CGPattern* piece, CGPCurve* border, COldPieceItem* item, double scale,
                      CGDPPointVector& points) {
    return c.ConvertOldDart(piece, border, static_cast<COldPieceDart*>(item), scale, points);
}

CGPPrimitive* OldPleat(CStyleConverter& c, CGPattern* piece, CGPCurve* border, COldPieceItem* item, double scale,
                       CGDPPointVector& points) {
    return c.ConvertOldPleat(piece, border, static_cast<COldPiecePleat*>(item), scale, points);
}

// One row per item kind converted.
constexpr COldItemRow kOldItemRows[] = {
    {COldPieceItem::kGrainLine, OldGrainLine},
    {COldPieceItem::kDrill, OldDrill},
    {COldPieceItem::kText, OldText},
    {COldPieceItem::kPointMark, OldPointMark},
    {COldPieceItem::kAssistLine, OldAssistLine},
    {COldPieceItem::kAssistCurve, OldAssistCurve},
    {COldPieceItem::kButtonHole, OldButtonHole},
    {COldPieceItem::kNotch, OldNotch, true},
    {COldPieceItem::kDart, OldDart},
    {COldPieceItem::kPleat, OldPleat},
};

}  // namespace

// Runs the item's converter if its row belongs to the current pass. Null can mean that the item
// put its result into the piece itself, belongs to the other pass, has no row, or could not be
// made, so callers must not read it as a failure. A notch, for example, gives null in the first
// pass and is converted in the second.
CGPPrimitive* CStyleConverter::ConvertOldItem(CGPattern* piece, CGPCurve* border, COldPieceItem* item, double scale,
                                              CGDPPointVector& points, bool late) {
    if (!item || m_pStyle->GetSizeCount() == 0) return nullptr;
    for (const COldItemRow& row : kOldItemRows)
        if (row.kind == item->GetKind())
            return row.late == late ? row.convert(*this, piece, border, item, scale, points) : nullptr;
    return nullptr;
}

// The pattern joins the style before anything is converted into it, so the style already holds the
// pointer this returns.
CGPattern* CStyleConverter::ConvertOldPiece(COldStyle* old, COldPiece* source) {
    const double scale = ConversionScale(old->GetScale());
    auto* piece = new CGPattern(m_pStyle);
    m_pStyle->AddPattern(piece);
    piece->m_strName = source->GetText1();
    piece->m_strDescription = source->GetText2();
    piece->m_strCode = source->GetText3();
    // Read into locals first because the pattern stores fractions: 2.5 here becomes 0.025.
    double shrinkX = 0.0, shrinkY = 0.0;
    source->GetShrinkage(shrinkX, shrinkY);
    // The old piece holds percentages.
    piece->m_dShrinkageX = shrinkX / 100.0;
    piece->m_dShrinkageY = shrinkY / 100.0;
    piece->m_nFoldFlags = source->GetAttr1();
    piece->m_nGrainDirection = source->GetAttr2();
    piece->m_bAllowFlip = source->GetAttr3();
    piece->m_nPositioning = source->GetAttr4();
    piece->m_dMaxTilt = source->GetAttr5();
    piece->m_nCutLoss = source->GetAttr6();
    AddFabricsFromTexts(piece, source->GetMaterials(), source->GetCountText());

    const int n = m_pStyle->GetSizeCount();
    // The inner max keeps the upper bound at 0 when the style has no sizes, as clamp needs a range
    // that is not reversed. A base index of -1 becomes 0.
    CGDPPointVector points(std::clamp(m_pStyle->GetBaseSizeIndex(), 0, std::max(n - 1, 0)));
    COldPieceItem* outline = nullptr;
    source->FindItem(COldPieceItem::kBorder, outline);
    CGPCurve* border = ConvertOldBorder(piece, outline, scale, points);
    // As on the template side: the folds (darts and pleats) join the piece once all are made,
    // each one's border search meeting the outline without folds; the
    // notches come last, on the outline with every fold in.
    std::vector<CGPPrimitive*> folds;
    for (bool late : {false, true}) {
        // At the start of the second pass the folds go in and the border is marked changed, before
        // the first notch is measured. Folds are added only here, so a row marked late must not
        // return one.
        if (late) {
            for (CGPPrimitive* fold : folds) AddToPiece(piece, fold);
            border->SetModified(-1);
        }
        for (POSITION pos = source->GetFirstItemPosition(); pos;) {
            COldPieceItem* item = source->GetNextItem(pos);
            // The border was converted above, so its item is passed over in both passes.
            if (item && item->GetKind() != COldPieceItem::kBorder)
                if (CGPPrimitive* fold = ConvertOldItem(piece, border, item, scale, points, late))
                    folds.push_back(fold);
        }
    }
    // The seam outline is built at once, as on the template side, not after
    // another edit marks the border changed.
    // Seam values on the border's control points, as on the template side.
    if (outline && outline->GetKind() == COldPieceItem::kBorder) {
        const auto* marks = static_cast<COldPieceBorder*>(outline);
        for (POSITION pos = marks->GetFirstOuterPosition(); pos;) {
            const COldOuterSegment* outer = marks->GetNextOuter(pos);
            if (!outer) continue;
            COldPoint* at = nullptr;
            int startWidth = 0, endWidth = 0, corner = 0, extension = 0;
            outer->Get(at, startWidth, endWidth, corner, extension);
            // The seam value lands only if this lookup gives the same design point that a border
            // control point holds; AddSeamValue does nothing for any other point.
            if (at)
                AddSeamValue(border, FindOrAddOldPoint(piece, at, scale, points), startWidth, endWidth, corner,
                             extension, scale);
        }
    }
    // Marked again because the seam values were set after the previous mark.
    border->SetModified(-1);
    // Each point goes in at the head, so walking backwards keeps the collected order: p1, p2, p3
    // are added as p3, p2, p1 and end up as p1, p2, p3.
    for (auto it = points.rbegin(); it != points.rend(); ++it) piece->AddCtrlPointHead(*it);
    return piece;
}
