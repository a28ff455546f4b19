// A template piece as a pattern of the style: texts, marker attributes,
// fabrics, the border joined from its segments, the seam values and the
// piece's own design points.
#include "legacy/convert/ConvertSegment.h"
#include "legacy/convert/StyleConverter.h"

#include "geometry/Distances.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/curves/TplCurveSpline.h"
#include "template/elements/TplElement.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceBorder.h"
#include "template/items/TplPieceDart.h"
#include "template/items/TplPieceNotch.h"
#include "template/items/TplPiecePleat.h"
#include "template/pieces/TplPieceItem.h"
#include "template/points/TplPoint.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Builds patterns from template pieces and holds the border joining that old-format pieces use as
// well. JoinBorder pulls segments from a callback, converts each one and lets CBorderJoin chain
// them into a single outline, whatever direction each segment runs in. ConvertTemplatePiece drives
// the rest in a fixed order: border, items, folds, notches, then seam values. The points gathered
// on the way are handed to the pattern last.
int MapCornerType(int corner) {
    // The source and target codes overlap, so the mapping may be applied only once: 6 becomes 10,
    // but a second pass would turn that 10 back into 6. Both 8 and 9 end as 12, so the two cannot
    // be told apart afterwards.
    switch (corner) {
    case 6: return 10;
    case 7: return 11;
    case 8:
    case 9: return 12;
    case 10: return 6;
    case 11: return 7;
    case 14: return 8;
    case 15: return 9;
    default: return corner;
    }
}

// Compares through the double that PointDistanceEx fills in; its return value is not used.
double BaseDistance(const CGPCtrlPoint* a, const CGPCtrlPoint* b, int size) {
    double exact = 0.0;
    PointDistanceEx(a->m_pPoint->GetPos(size), b->m_pPoint->GetPos(size), exact);
    return exact;
}

}  // namespace

// ---------------------------------------------------------------- joining

void CStyleConverter::CBorderJoin::Add(std::vector<CGPCtrlPoint*> seg) {
    // The state is 0 with nothing joined, 1 with one segment and 2 once the growing end is
    // settled. An empty segment leaves the chain as it is, so callers may pass one for a segment
    // they dropped.
    if (!seg.empty()) {
        // emplace keeps the first control point registered for a design point; a later one at the
        // same point does not replace it.
        for (CGPCtrlPoint* c : seg) m_byPoint.emplace(c->m_pPoint, c);
        if (m_nState == 0) {
            m_list.assign(seg.begin(), seg.end());
            m_nState = 1;
        } else {
            CGPCtrlPoint* H = m_list.front();
            CGPCtrlPoint* T = m_list.back();
            CGPCtrlPoint* h = seg.front();
            CGPCtrlPoint* t = seg.back();
            // Ends meet when they share a design point, but apply drops an entry only when both
            // are the very same control point. Two control points on one design point therefore
            // both stay in the outline.
            auto meets = [](const CGPCtrlPoint* x, const CGPCtrlPoint* y) { return x->m_pPoint == y->m_pPoint; };
            // Rules 1 to 4: where the segment goes and which of its ends it drops.
            auto apply = [&](int rule, bool dropping) {
                // Rules 1 and 2 put the segment before the head, 3 and 4 after the tail, and 1 and
                // 3 also reverse it. With chain A B C, segment C D falls under rule 4: the shared
                // C is dropped and A B C D results. Segment D C falls under rule 3: C is dropped
                // from its end and the outcome is the same. The drop must come before the
                // reversal, which moves the shared entry to the other end.
                switch (rule) {
                case 1:
                    if (dropping && h == H) seg.erase(seg.begin());
                    std::reverse(seg.begin(), seg.end());
                    m_list.insert(m_list.begin(), seg.begin(), seg.end());
                    break;
                case 2:
                    if (dropping && t == H) seg.pop_back();
                    m_list.insert(m_list.begin(), seg.begin(), seg.end());
                    break;
                case 3:
                    if (dropping && t == T) seg.pop_back();
                    std::reverse(seg.begin(), seg.end());
                    m_list.insert(m_list.end(), seg.begin(), seg.end());
                    break;
                default:
                    if (dropping && h == T) seg.erase(seg.begin());
                    m_list.insert(m_list.end(), seg.begin(), seg.end());
                    break;
                }
            };
            const int b = m_nBase;
            // Only the second segment may join at either end, because the direction of the first
            // one is not known yet. Shared points are tried before distances, and the head before
            // the tail.
            if (m_nState == 1) {
                int rule = 0;
                if (meets(H, h)) rule = 1;
                else if (meets(H, t)) rule = 2;
                else if (meets(T, t)) rule = 3;
                else if (meets(T, h)) rule = 4;
                if (rule) {
                    apply(rule, true);
                } else {
                    // With no shared point the nearest pair of ends in the base size decides. On a
                    // tie the first test that holds wins, so equal distances all round give rule
                    // 1.
                    const double d1 = BaseDistance(H, h, b), d2 = BaseDistance(H, t, b), d3 = BaseDistance(T, h, b),
                                 d4 = BaseDistance(T, t, b);
                    if (d1 <= d2 && d1 <= d3 && d1 <= d4) rule = 1;
                    else if (d2 <= d1 && d2 <= d3 && d2 <= d4) rule = 2;
                    else if (d4 <= d1 && d4 <= d2 && d4 <= d3) rule = 3;
                    else rule = 4;
                    apply(rule, false);
                }
                // This fixes the growing end for good: later segments join there even if the other
                // end lies nearer.
                m_bGrowHead = rule <= 2;
                m_nState = 2;
            } else if (m_bGrowHead) {
                // Growing at the head, only the segment's direction is still open: its first point
                // at the head means it is reversed, its last point there means it goes in as it
                // is.
                if (meets(H, h)) apply(1, true);
                else if (meets(H, t)) apply(2, true);
                else apply(BaseDistance(H, h, b) <= BaseDistance(H, t, b) ? 1 : 2, false);
            } else {
                // The mirror case at the tail: a segment whose last point meets the tail is
                // reversed. On equal distances it keeps its own direction.
                if (meets(T, t)) apply(3, true);
                else if (meets(T, h)) apply(4, true);
                else apply(BaseDistance(T, h, b) <= BaseDistance(T, t, b) ? 4 : 3, false);
            }
        }
    }
    // A closed outline does not repeat its first entry; a single point is no
    // outline (it is new, so nothing else holds it).
    if (m_list.size() == 1) {
        // The point map is cleared along with the list, or it would keep a pointer to the deleted
        // control point. With the state back at 0, the next segment starts the chain afresh.
        delete m_list.back();
        m_list.clear();
        m_byPoint.clear();
        m_nState = 0;
    } else if (!m_list.empty() && m_list.front() == m_list.back()) {
        // This runs after each added segment, so a chain A B C A is held as A B C.
        m_list.pop_back();
    }
}

// Hands over the outline with each control point once, at its first place: A B C B D comes out as
// A B C D. The join's list and map are emptied, so the caller holds the result.
std::vector<CGPCtrlPoint*> CStyleConverter::CBorderJoin::Finish() {
    std::vector<CGPCtrlPoint*> once;
    std::unordered_set<const CGPCtrlPoint*> seen;
    for (CGPCtrlPoint* c : m_list)
        if (seen.insert(c).second) once.push_back(c);
    if (once.size() > 1 && once.front() == once.back()) once.pop_back();
    m_list.clear();
    m_byPoint.clear();
    return once;
}

// ---------------------------------------------------------------- template pieces

int CStyleConverter::TemplateSize(const CTplStyle* tpl, int size) const {
    // Maps a size of the style to one the template has. With 3 template sizes and base 1, size 2
    // stays 2 and size 4 becomes 1; with an invalid base it becomes 0.
    if (size >= 0 && size < tpl->GetSizeCount()) return size;
    const int base = tpl->GetBaseSizeIndex();
    return base >= 0 && base < tpl->GetSizeCount() ? base : 0;
}

// The template side's counterpart of OldSegmentInput. The style pointer is read without a test, so
// the caller must have checked it. The end points may be null and then become entries without
// positions. Polylines are again the caller's part.
bool CStyleConverter::TemplateSegmentInput(CGPattern* piece, CTplStyle* tpl, CTplElement* element, CTplPoint* a,
                                           CTplPoint* b, double scale, CGDPPointVector& points, CSegmentInput& in) {
    if (!element || (element->GetKind() != CTplElement::kLine && element->GetKind() != CTplElement::kCurve)) return false;
    const int n = m_pStyle->GetSizeCount();
    auto source = [&](CTplPoint* p) {
        CSegmentPoint sp;
        sp.id = p;
        if (!p) return sp;
        for (int i = 0; i < n; ++i) {
            CPoint at(0, 0);
            p->GetPosition(TemplateSize(tpl, i), at);
            sp.positions.push_back(at);
        }
        return sp;
    };
    in.kind = element->GetKind();
    in.a = source(a);
    in.b = source(b);
    in.sourceScale = tpl->GetScale();
    // The offset is read through this when the closure runs, not when it is made, so it must not
    // change while a piece is being converted.
    in.convert = [this, piece, scale, &points](const CSegmentPoint& p) {
        return FindOrAddTemplatePoint(piece, const_cast<CTplPoint*>(static_cast<const CTplPoint*>(p.id)), scale,
                                      points, m_ptTemplateOffset.x, m_ptTemplateOffset.y);
    };
    if (in.kind == CTplElement::kCurve) {
        auto* curve = static_cast<CTplCurve*>(element);
        in.subKind = curve->GetSubKind();
        std::vector<CTplPoint*> defining;
        curve->GetPoints(defining);
        for (CTplPoint* p : defining) in.points.push_back(source(p));
        CTplPoint* first = nullptr;
        CTplPoint* last = nullptr;
        curve->GetFirstLastPoints(first, last);
        if (!first && !defining.empty()) {
            first = defining.front();
            last = defining.back();
        }
        in.first = first;
        in.last = last;
        // Only spline curves carry end conditions. The flag tells the converter that they were
        // filled in, and a start or end point may still be empty.
        if (const auto* spline = dynamic_cast<const CTplCurveSpline*>(curve)) {
            CTplPoint* start = nullptr;
            CTplPoint* end = nullptr;
            spline->GetEndConditions(in.natural, in.startFlag, start, in.endFlag, end);
            in.hasEndConditions = 1;
            in.start = source(start);
            in.end = source(end);
        }
    }
    return true;
}

// The callback answers 0 to stop, a positive number when it has filled the input, and a negative
// one to skip a segment. It must reach 0 in the end, as nothing else leaves the loop.
CGPCurve* CStyleConverter::JoinBorder(CGPattern* piece, double scale, CGDPPointVector& points,
                                      const std::function<int(CSegmentInput&)>& next) {
    auto* border = new CGBorder(piece);
    // The border joins the piece before any segment is read, so even a piece without usable
    // segments has one, and callers use the result without a null test.
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    const int n = m_pStyle->GetSizeCount();
    const int base = std::clamp(m_pStyle->GetBaseSizeIndex(), 0, std::max(n - 1, 0));
    CBorderJoin join(base);
    std::vector<CGPCtrlPoint*> segment;
    for (;;) {
        // A fresh input for each round: the callbacks append points and polylines, so a reused one
        // would carry over those of the segment before.
        CSegmentInput in;
        const int got = next(in);
        if (got == 0) break;
        segment.clear();
        if (got > 0) ConvertSegment(border, scale, in, points, &join, segment);
        join.Add(segment);
    }
    const std::vector<CGPCtrlPoint*> outline = join.Finish();
    CCtrlPointList list;
    for (CGPCtrlPoint* c : outline) list.AddTail(c);
    border->SetCtrlPoints(list, 1);
    // The direction can be settled only once the control points are set, and an empty outline has
    // none to turn.
    if (!outline.empty()) border->MakeCounterClockwise();
    return border;
}

// Puts a seam on the border's control point at the given design point. A null point, or one that
// is not on the border, changes nothing.
void CStyleConverter::AddSeamValue(CGPCurve* border, CGDPPoint* at, int startWidth, int endWidth, int corner,
                                   int extension, double scale) {
    CGPCtrlPoint* c = at ? border->FindCtrlPointByPoint(at) : nullptr;
    if (!c) return;
    // Widths and extension are lengths and are scaled; the corner is a code and is mapped instead.
    auto* seam = new CGSeamAllowance(c, Scaled(startWidth * scale), Scaled(endWidth * scale), MapCornerType(corner),
                                     Scaled(extension * scale), nullptr);
    // The control point owns its seam, so the one it had is deleted before the new one takes its
    // place. If two entries name the same point, the later one stays.
    delete c->m_pSeam;
    c->m_pSeam = seam;
}

// Here a position is a plain number, and a negative one means the end. Without an item it starts
// at -1, so the border comes back without points.
CGPCurve* CStyleConverter::ConvertTemplateBorder(CGPattern* piece, CTplPieceBorder* item, double scale,
                                                 CGDPPointVector& points) {
    const int n = m_pStyle->GetSizeCount();
    CTplStyle* tpl = item ? item->GetStyle() : nullptr;
    int pos = item ? item->GetFirstSegmentPosition() : -1;
    return JoinBorder(piece, scale, points, [&](CSegmentInput& in) {
        if (pos < 0) return 0;
        const CTplBorderSegment* seg = item->GetNextSegment(pos);
        // An item without a style has all its segments skipped, since the size lookups below read
        // the style directly.
        if (!seg || !tpl) return -1;
        CTplElement* element = nullptr;
        CTplPoint* a = nullptr;
        CTplPoint* b = nullptr;
        seg->Get(element, a, b);
        if (!TemplateSegmentInput(piece, tpl, element, a, b, scale, points, in)) return -1;
        for (int i = 0; i < n; ++i) {
            CPointList part;
            seg->GetPolyline(TemplateSize(tpl, i), part);
            in.polylines.push_back(part);
        }
        return 1;
    });
}

CGPattern* CStyleConverter::ConvertTemplatePiece(CTplStyle* tpl, CTplPiece* source) {
    const double scale = ConversionScale(tpl->GetScale());
    auto* piece = new CGPattern(m_pStyle);
    m_pStyle->AddPattern(piece);
    piece->m_strName = source->GetText1();
    piece->m_strDescription = source->GetText2();
    piece->m_strCode = source->GetText3();
    // Written straight into the pattern's fields, with no division by 100 as for an old piece.
    source->GetShrinkage(piece->m_dShrinkageX, piece->m_dShrinkageY);
    piece->m_nFoldFlags = source->GetPlaceFlags();
    piece->m_nGrainDirection = source->GetGrainDirection();
    piece->m_bAllowFlip = source->GetFlipAllowed();
    piece->m_nPositioning = source->GetFoldMode();
    piece->m_dMaxTilt = source->GetMaxTilt();
    piece->m_nCutLoss = source->GetCutLoss();

    const int n = m_pStyle->GetSizeCount();
    CArray<int> counts;
    for (int i = 0; i < n; ++i) counts.Add(source->GetCount());
    piece->GetFabrics().RemoveAll();
    piece->GetFabrics().AddTail(CGPieceFabric(source->GetMaterial(), counts));
    m_pStyle->AddMaterial(source->GetMaterial(), RGB(255, 255, 255));

    CGDPPointVector points(std::clamp(m_pStyle->GetBaseSizeIndex(), 0, std::max(n - 1, 0)));
    CTplPieceBorder* item = nullptr;
    // The first border item is the outline; further ones are ignored, as the item loop below
    // passes over that kind.
    for (CTplPieceItem* i : source->Items())
        if (i && i->GetKind() == CTplPieceItem::kBorder) {
            item = static_cast<CTplPieceBorder*>(i);
            break;
        }
    CGPCurve* border = ConvertTemplateBorder(piece, item, scale, points);
    // Darts and pleats join the piece once all of them are made: each one's
    // border search then meets the outline the template placed it on, with no
    // fold worked in. Notches come last and are measured along the outline
    // with every fold in, which is the outline they are placed on.
    std::vector<CGPPrimitive*> folds;
    for (CTplPieceItem* other : source->Items()) {
        if (!other) continue;
        // Stays null for items that put their result into the piece themselves, so only darts and
        // pleats reach the list.
        CGPPrimitive* fold = nullptr;
        switch (other->GetKind()) {
        case CTplPieceItem::kBorder:
        case CTplPieceItem::kNotch: break;
        case CTplPieceItem::kDart:
            fold = ConvertTemplateDart(piece, border, static_cast<CTplPieceDart*>(other), scale, points);
            break;
        case CTplPieceItem::kPleat:
            fold = ConvertTemplatePleat(piece, border, static_cast<CTplPiecePleat*>(other), scale, points);
            break;
        default: ConvertTemplateItem(piece, border, other, scale, points); break;
        }
        if (fold) folds.push_back(fold);
    }
    for (CGPPrimitive* fold : folds) {
        piece->AddPrimitive(fold);
        piece->AddToSize(-1, fold);
    }
    // Must come between the folds and the notches: the notches are measured on the outline that
    // this marks as changed.
    border->SetModified(-1);
    for (CTplPieceItem* other : source->Items())
        if (other && other->GetKind() == CTplPieceItem::kNotch)
            ConvertTemplateNotch(piece, border, static_cast<CTplPieceNotch*>(other), scale, points);

    // Seam values on the border's control points.
    for (int pos = item ? item->GetFirstOuterPosition() : -1; pos >= 0;) {
        const CTplOuterSegment* outer = item->GetNextOuter(pos);
        if (!outer) continue;
        CTplPoint* at = nullptr;
        int startWidth = 0, endWidth = 0, corner = 0, extension = 0;
        outer->Get(at, startWidth, endWidth, corner, extension);
        if (!at) continue;
        // The lookup takes the same scale and offset as the border's points did, as the seam is
        // matched by design point and not by position.
        AddSeamValue(border,
                     FindOrAddTemplatePoint(piece, at, scale, points, m_ptTemplateOffset.x, m_ptTemplateOffset.y),
                     startWidth, endWidth, corner, extension, scale);
    }
    border->SetModified(-1);
    // Runs last because the notches and seam values above may still add points. Going backwards
    // while adding at the head keeps their order.
    for (auto it = points.rbegin(); it != points.rend(); ++it) piece->AddCtrlPointHead(*it);
    return piece;
}
