// The free items of an early piece from its curves' kind-point tables: grain
// line, drill holes, buttonholes, assistant lines, curves, attached lines and circles, the text
// and the inner tapered dart; the rows of every kind, those on an outline too. Each walk stops where the table's entries run out: nothing is
// read past its end, and an incomplete rest makes nothing.
#include "legacy/convert/ConvertEarlyItems.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurve.h"
#include "legacy/early/EarlyKinds.h"
#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ToolSettings.h"

#include <algorithm>
#include <cmath>

// The entry must hold at least one point. A base index outside it falls back to point 0, so an
// entry with a single point for all sizes can be read the same way as one with a point per size.
const CKindPoint& EarlyAtBase(const CStyleConverter& c, const CKindPointArray& e) {
    const int base = c.GetStyle()->GetBaseSizeIndex();
    return e[base >= 0 && base < static_cast<int>(e.size()) ? static_cast<std::size_t>(base) : 0];
}

// The table is returned by value, so a caller may change its entries without touching the curve;
// EarlyButtonHoles relies on this when it shifts its anchors.
CKindPointTable EarlyTableOf(const CStyleConverter& c, const COldEarlyCurve* curve) {
    CKindPointTable table;
    c.BuildEarlyKindPoints(curve, table);
    return table;
}

// The node list has to be complete before the call, because the line goes into the piece here.
// Callers delete the nodes of a list they give up, but not those of a list passed to this
// function.
CGDPLine* EarlyPieceLine(CGPattern* piece, const CGDCtrlPointList& nodes, int lineType, int closed) {
    auto* line = new CGDPLine(piece, 0, 0);
    line->SetClosed(closed);
    line->SetNodes(nodes);
    line->SetLineType(lineType);
    piece->AddCtrlPoint(line);
    return line;
}

// The group of nodes from `node` (the point and its size copies) as an entry:
// per size when it has one node per size of the style, else its first node.
CKindPointArray EarlyNodeGroup(const CStyleConverter& c, const COldEarlyCurve* curve, COldCurveNode* node) {
    CKindPointArray group;
    if (!node) return group;
    // Every entry of the group carries the kind word of this first node, not the size-copy code of
    // its own node. Reading the kind at the base size therefore gives the same word whichever size
    // is the base.
    group.push_back({node->x, node->y, node->kindWord});
    const int count = curve->GetNodeCount();
    // The walk ends at the first node that is not a size copy. The test against the starting node
    // stops it after one lap of a ring, and the count bounds it if the links loop without coming
    // back to the start.
    for (COldCurveNode* n = node->next; n && n != node && static_cast<int>(group.size()) < count &&
                                        EarlyNodeCode(n->kindWord) == kOldSizeCopy;
         n = n->next)
        group.push_back({n->x, n->y, node->kindWord});
    const int sizes = c.GetStyle()->GetSizeCount();
    if (static_cast<int>(group.size()) != sizes) return {group.front()};
    // The group's first node holds the base size, the others follow without it.
    const int b = std::clamp(c.GetStyle()->GetBaseSizeIndex(), 0, sizes - 1);
    // The group holds at least one point and its size equals the size count here, so the count is
    // at least 1 and the clamp range above is valid.
    CKindPointArray bySize(group.size());
    // With five sizes and base index 2, group nodes 0, 1, 2, 3, 4 go to sizes 2, 0, 1, 3, 4. Sizes
    // below the base take the node one place further on, and sizes above it keep their own number.
    for (int j = 0; j < sizes; ++j) bySize[static_cast<std::size_t>(j == 0 ? b : (j <= b ? j - 1 : j))] = group[static_cast<std::size_t>(j)];
    return bySize;
}

namespace {

// The line code of an assistant curve: its design line's type and the
// assistant curve's line-style flag.
void LineCode(int code, int& lineType, int& lineStyle) {
    // Codes 0 and 2 both give type 1. Code 5 shares type 0 with code 1 and differs from it only by
    // the style flag. A code outside 0 to 5 gives type 0 with the flag clear, so the table is not
    // indexed out of range.
    static constexpr int kTypes[] = {1, 0, 1, 2, 3, 0};
    lineType = code >= 0 && code <= 5 ? kTypes[code] : 0;
    lineStyle = code == 5 ? 1 : 0;
}

CGAssistantCurve* AddAssistant(CGPattern* piece, CGDPLine* line, int lineStyle) {
    // The line is expected to be in the piece already, which EarlyPieceLine sees to. The assistant
    // curve is returned so that the callers with tied ends can set them afterwards.
    auto* assistant = new CGAssistantCurve(piece, line);
    assistant->SetLineStyle(lineStyle);
    CStyleConverter::AddToPiece(piece, assistant);
    return assistant;
}

void EarlyGrainLine(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
                    CGDPPointVector& points, CGPCurve*, const COldEarlyCurve*, const COldEarlyPiece*) {
    COldCurveNode* first = curve->GetHead();
    COldCurveNode* second = first ? curve->NextPoint(first) : nullptr;
    // In a ring with one point the next point is the first again, and a grain line needs two
    // different ones. The nodes are read straight from the curve here, not from its kind-point
    // table.
    if (!first || !second || second == first) return;
    CGDPPoint* a = c.FindOrAddEarlyPoint(piece, EarlyNodeGroup(c, curve, first), scale, points);
    CGDPPoint* b = c.FindOrAddEarlyPoint(piece, EarlyNodeGroup(c, curve, second), scale, points);
    CStyleConverter::AddToPiece(piece, new CGGrainLine(piece, a, b));
}

// Kinds 2 (shared anchors, triples marked 0x800 skipped, an unknown operation
// the previous hole's) and 4 (anchors of their own, an unknown operation 2).
void EarlyHoles(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
                CGDPPointVector& points, int drills) {
    const CKindPointTable e = EarlyTableOf(c, curve);
    const int unitsPerMM = c.GetStyle()->GetUnitsPerMM();
    int previous = 0;
    // A hole takes three entries: the anchor with its kind word, one whose x is the radius, and a
    // third that is counted but not read. Seven entries make at most two holes and the seventh is
    // left over.
    for (std::size_t i = 0; i + 2 < e.size(); i += 3) {
        const int w = EarlyAtBase(c, e[i]).kind;
        // A skipped triple leaves before the operation is stored, so a later unknown operation
        // repeats that of the last hole actually made.
        if (!drills && (w & 0x800)) continue;
        CGDrillAttr attr;
        // Bits 8 to 11 choose the operation. For kind 2 an unknown value in the first hole gives
        // 0, the starting value of previous; after a hole with 0x300 it gives 3.
        switch (w & 0xF00) {
        case 0x000: attr.m_nOperation = 0; break;
        case 0x100:
        case 0x400: attr.m_nOperation = 1; break;
        case 0x200: attr.m_nOperation = 2; break;
        case 0x300: attr.m_nOperation = 3; break;
        default: attr.m_nOperation = drills ? 2 : previous; break;
        }
        previous = attr.m_nOperation;
        // The radius is read at the base size and used for the whole hole. It is raised to one
        // millimetre if it comes out smaller, which also covers zero and negative values.
        attr.m_nRadius = std::max(c.Scaled(scale * EarlyAtBase(c, e[i + 1]).x), unitsPerMM);
        // Bits 18 to 23 hold a number from 0 to 63, with the X and Y flags in bits 16 and 17 below
        // it. The word 0x150200 gives match number 5, X set, Y clear and operation 2.
        attr.m_nMatchNumber = (w >> 18) & 0x3F;
        attr.m_bMatchX = (w >> 16) & 1;
        attr.m_bMatchY = (w >> 17) & 1;
        CGDPPoint* anchor = drills ? c.MakeEarlyPoint(piece, e[i], scale) : c.FindOrAddEarlyPoint(piece, e[i], scale, points);
        CStyleConverter::AddToPiece(piece, new CGDrillHole(piece, anchor, attr));
    }
}

void EarlyHoles2(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
                 CGDPPointVector& points, CGPCurve*, const COldEarlyCurve*, const COldEarlyPiece*) {
    EarlyHoles(c, piece, curve, scale, points, 0);
}

void EarlyDrills(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
                 CGDPPointVector& points, CGPCurve*, const COldEarlyCurve*, const COldEarlyPiece*) {
    EarlyHoles(c, piece, curve, scale, points, 1);
}

void EarlyButtonHoles(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
                      CGDPPointVector&, CGPCurve*, const COldEarlyCurve*, const COldEarlyPiece*) {
    const auto* holes = dynamic_cast<const COldEarlyCurve3*>(curve);
    // Style and dimensions are fields of this curve class, not table entries, so a curve of
    // another class makes no buttonhole.
    if (!holes) return;
    CKindPointTable e = EarlyTableOf(c, curve);
    const int p[6] = {holes->spareLength, holes->barLength, holes->tackLength,
                      holes->width,       holes->innerRadius, holes->eyeRadius};
    const int g = holes->style;
    int type = 0;
    double d[5] = {};
    // The style is a single bit, and each one puts the stored dimensions in its own order. Style 8
    // becomes type 3 with spare length, eye radius, inner radius, width and tack length. An
    // unlisted style keeps type 0 with all dimensions zero.
    switch (g) {
    case 0:
        if (e.size() >= 2) {
            // Style 0 takes its length from the distance between the first pair of points at the
            // base size. Every hole of the curve then gets that length, however far apart its own
            // pair lies.
            const CKindPoint& a = EarlyAtBase(c, e[0]);
            const CKindPoint& b = EarlyAtBase(c, e[1]);
            d[0] = PointDistance(a.x, a.y, b.x, b.y);
        }
        // Five millimetres are divided by the scale because all of d is multiplied by it below.
        // With 100 units per millimetre and scale 2 this stores 250, and 250 times 2 is 500 units
        // again. A scale of zero or less gives 0 instead of a division by zero.
        d[1] = scale > 0.0 ? RoundClamp(5.0 * c.GetStyle()->GetUnitsPerMM() / scale) : 0;
        break;
    case 1: d[0] = p[0], d[1] = p[1], d[2] = p[2]; break;
    case 2: type = 1, d[0] = p[0], d[1] = p[5], d[2] = p[4]; break;
    case 4: type = 2, d[0] = p[0], d[1] = p[5], d[2] = p[2], d[3] = p[3], d[4] = p[4]; break;
    case 8: type = 3, d[0] = p[0], d[1] = p[5], d[2] = p[4], d[3] = p[3], d[4] = p[2]; break;
    case 16: type = 4, d[0] = p[0], d[1] = p[5], d[2] = p[1], d[3] = p[4], d[4] = p[3]; break;
    case 32: type = 5, d[0] = p[0], d[1] = p[5], d[2] = p[3], d[3] = p[4]; break;
    case 64: type = 6, d[0] = p[0], d[1] = p[2]; break;
    case 128: type = 7, d[0] = p[0], d[1] = p[1], d[2] = p[2]; break;
    case 256: type = 8, d[0] = p[5], d[1] = p[4]; break;
    default: break;
    }
    CGButtonHoleAttr attr;
    attr.m_nType = type;
    int* dims[5] = {&attr.m_nD1, &attr.m_nD2, &attr.m_nD3, &attr.m_nD4, &attr.m_nD5};
    for (int k = 0; k < 5; ++k) *dims[k] = c.Scaled(scale * d[k]);
    const bool moves = g == 1 || g == 64 || g == 128;
    // Two entries make one hole: its anchor and a point that gives the direction. An odd last
    // entry is ignored. Type and dimensions stay the same for all holes of the curve, and only the
    // angle is set anew.
    for (std::size_t k = 0; k + 1 < e.size(); k += 2) {
        CKindPointArray& a = e[k];
        const CKindPointArray& to = e[k + 1];
        const CKindPoint& ab = EarlyAtBase(c, a);
        const CKindPoint& db = EarlyAtBase(c, to);
        // The angle is taken before the anchor moves, since a shift longer than the distance to
        // the second point would reverse the direction. The sign is turned and negative results
        // are raised by 360, so a quarter turn of +90 degrees is stored as 270.
        const double angle = -GetLineAngle(CPoint(ab.x, ab.y), CPoint(db.x, db.y)) / 3.14159265359 * 180.0;
        attr.m_dAngle = angle < 0.0 ? angle + 360.0 : angle;
        if (moves) {
            // Each size moves along its own direction. If the second entry has fewer sizes than
            // the anchor, the remaining sizes stay where they are.
            for (std::size_t i = 0; i < a.size() && i < to.size(); ++i) {
                const double dx = static_cast<double>(to[i].x) - a[i].x;
                const double dy = static_cast<double>(to[i].y) - a[i].y;
                const double len = std::hypot(dx, dy);
                // Coincident entries give no direction: the anchor stays.
                if (len <= 0.0) continue;
                // The shift is the tack length in early units, taken along the unit vector towards
                // the second point. With a difference of (30, 40) and a tack length of 10 the
                // distance is 50 and the anchor moves by (6, 8).
                a[i].x = RoundClamp(a[i].x + RoundClamp(dx * p[2] / len));
                a[i].y = RoundClamp(a[i].y + RoundClamp(dy * p[2] / len));
            }
        }
        // The anchor point is made only now because it has to take the shifted coordinates.
        auto* hole = new CGButtonHole(piece, c.MakeEarlyPoint(piece, a, scale), attr);
        CStyleConverter::AddToPiece(piece, hole);
    }
}

void EarlyAssistantLine(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
                        CGDPPointVector& points, CGPCurve* border, const COldEarlyCurve*, const COldEarlyPiece*) {
    const CKindPointTable e = EarlyTableOf(c, curve);
    // Only the first two entries are used; any further ones are ignored.
    if (e.size() < 2) return;
    CGDCtrlPointList nodes;
    nodes.AddTail(CStyleConverter::MakeLineNode(NODE_CORNER, c.FindOrAddEarlyPoint(piece, e[0], scale, points),
                                                nullptr, nullptr, 1, 0));
    nodes.AddTail(CStyleConverter::MakeLineNode(NODE_CORNER, c.FindOrAddEarlyPoint(piece, e[1], scale, points),
                                                nullptr, nullptr, 1, 0));
    CGAssistantCurve* assistant = AddAssistant(piece, EarlyPieceLine(piece, nodes, 0, 0), 1);
    // Its start lies on the border and follows it; its end is free.
    CAssistantEnd start, end;
    start.m_nType = TIE_FOLLOWS;
    start.m_pPrimitive = border;
    end.m_nType = TIE_FREE;
    assistant->SetParams(start, end);
}

void EarlyAssistantCurve(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
                         CGDPPointVector& points, CGPCurve*, const COldEarlyCurve*, const COldEarlyPiece*) {
    const CKindPointTable e = EarlyTableOf(c, curve);
    CGDCtrlPointList nodes;
    for (const CKindPointArray& entry : e) {
        const int k = EarlyNodeCode(EarlyAtBase(c, entry).kind);
        if (k >= 64) continue;
        // Codes 1 and 3 make natural curve nodes and the others corners, while codes 0 and 3 set
        // the flag passed after the null pointers. Code 3 is thus a curve node with the flag, and
        // code 2 a corner without it.
        nodes.AddTail(CStyleConverter::MakeLineNode(k == 1 || k == 3 ? NODE_CURVE_NATURAL : NODE_CORNER,
                                                    c.FindOrAddEarlyPoint(piece, entry, scale, points), nullptr,
                                                    nullptr, k == 0 || k == 3 ? 1 : 0, 0));
    }
    // No line has taken the nodes yet, so they are deleted here. Entries with code 64 or above
    // were not counted: four entries with two of those make nothing.
    if (nodes.GetCount() <= 2) {
        while (!nodes.IsEmpty()) delete nodes.RemoveHead();
        return;
    }
    // The line is closed when all its nodes have the same type and open when corners and curve
    // nodes are mixed. At least three nodes are left here, so the head exists.
    bool same = true;
    const int firstType = nodes.GetHead()->m_nType;
    for (POSITION pos = nodes.GetHeadPosition(); pos;)
        if (nodes.GetNext(pos)->m_nType != firstType) same = false;
    int lineType = 0, lineStyle = 0;
    LineCode(curve->styleWord, lineType, lineStyle);
    // Kind 14 sets the style flag whatever the style word says, but keeps the line type: style
    // word 3 still gives type 2.
    if (curve->storedKind == 14) lineStyle = 1;
    AddAssistant(piece, EarlyPieceLine(piece, nodes, lineType, same ? 1 : 0), lineStyle);
}

// Kinds 9 (and 15): an open line whose ends may be tied to the border, the
// tie of each end from bits 12-15 of its point, with the guide points that
// follow a tie by distance (one) or by ratio (two). Entries of kind 104 at the
// end are not used; nothing is read past the last used entry.
int EndCode(int kindWord, int current) {
    // Only bits 12 to 15 count, so 0x2041 ties by ratio. A value above 0x3000 keeps the tie passed
    // in, which lets a point without a known code carry on the one before it.
    switch (kindWord & 0xF000) {
    case 0x0000: return TIE_FREE;
    case 0x1000: return TIE_BY_DISTANCE;
    case 0x2000: return TIE_BY_RATIO;
    case 0x3000: return TIE_FOLLOWS;
    default: return current;
    }
}

void EarlyAttachedLine(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
                       CGDPPointVector& points, CGPCurve* border, const COldEarlyCurve*, const COldEarlyPiece*) {
    const CKindPointTable e = EarlyTableOf(c, curve);
    // The entries are the start point, its guides, the middle points, the end point and its
    // guides. Take six used entries with a start by distance and ratio bits in entry 3: entry 1 is
    // the start's guide, entry 2 a middle point and entry 3 the end, leaving 4 and 5 as its
    // guides.
    int t = static_cast<int>(e.size()) - 1;
    while (t >= 0 && EarlyNodeCode(EarlyAtBase(c, e[static_cast<std::size_t>(t)]).kind) == 104) --t;
    if (t < 0) return;
    auto point = [&](int i) { return c.FindOrAddEarlyPoint(piece, e[static_cast<std::size_t>(i)], scale, points); };
    // The index moves on only when a guide is taken, so the middle begins at entry 1 after a free
    // start, at 2 after a tie by distance and at 3 after a tie by ratio.
    auto guides = [&](int code, int& at, CAssistantEnd& end) {
        // A guide entry past the last used one is not there.
        if ((code == TIE_BY_DISTANCE || code == TIE_BY_RATIO) && at <= t) end.m_pElement1 = point(at++);
        if (code == TIE_BY_RATIO && at <= t) end.m_pElement2 = point(at++);
    };
    CGDCtrlPointList nodes;
    CAssistantEnd start, end;
    start.m_nType = EndCode(EarlyAtBase(c, e[0]).kind, TIE_FREE);
    nodes.AddTail(CStyleConverter::MakeLineNode(NODE_CORNER, point(0), nullptr, nullptr, 1, 0));
    int at = 1;
    guides(start.m_nType, at, start);
    end.m_nType = TIE_FREE;
    int last = t;
    // The last used entry is left out of this walk. It becomes the end point when no middle entry
    // with a tie by distance or ratio stops the walk earlier.
    for (int u = at; u < t; ++u) {
        const int k = EarlyNodeCode(EarlyAtBase(c, e[static_cast<std::size_t>(u)]).kind);
        if (k >= 64) continue;
        end.m_nType = EndCode(EarlyAtBase(c, e[static_cast<std::size_t>(u)]).kind, end.m_nType);
        if (end.m_nType == TIE_BY_DISTANCE || end.m_nType == TIE_BY_RATIO) {
            last = u;
            break;
        }
        nodes.AddTail(CStyleConverter::MakeLineNode(k == 1 || k == 3 ? NODE_CURVE_NATURAL : NODE_CORNER, point(u),
                                                    nullptr, nullptr, k == 0 || k == 3 ? 1 : 0, 0));
    }
    // A single entry is no line (its one node is dropped below).
    if (last > 0) nodes.AddTail(CStyleConverter::MakeLineNode(NODE_CORNER, point(last), nullptr, nullptr, 1, 0));
    // The end's guides: a line whose middle ran through to its last entry ends free.
    int after = last + 1;
    if (after > t) {
        end.m_nType = TIE_FREE;
    } else {
        if (end.m_nType == TIE_BY_DISTANCE || end.m_nType == TIE_BY_RATIO) end.m_pElement1 = point(after++);
        if (after > t) end.m_nType = TIE_FREE;
        else if (end.m_nType == TIE_BY_RATIO) end.m_pElement2 = point(after++);
    }
    if (nodes.GetCount() <= 1) {
        while (!nodes.IsEmpty()) delete nodes.RemoveHead();
        return;
    }
    int lineType = 0, lineStyle = 0;
    LineCode(curve->styleWord, lineType, lineStyle);
    if (curve->storedKind == 15) lineStyle = 1;
    CGAssistantCurve* assistant = AddAssistant(piece, EarlyPieceLine(piece, nodes, lineType, 0), lineStyle);
    // Only the two ties that use guide points get the border. This has to run after the end's type
    // is settled above, or an end turned free would keep a border.
    auto tie = [border](CAssistantEnd& x) {
        x.m_pPrimitive = x.m_nType == TIE_FREE || x.m_nType == TIE_FOLLOWS ? nullptr : border;
    };
    tie(start);
    tie(end);
    assistant->SetParams(start, end);
    // A notched line has a notch of the default depth and width at both ends.
    if (curve->secondStoredValue) {
        const int units = c.GetStyle()->GetUnitsPerMM();
        CAssistantNotchParams notches;
        notches.atStart = 1;
        notches.atEnd = 1;
        notches.output = 0;
        notches.type = 1;
        // The settings count in ten-thousandths of a millimetre. With 100 units per millimetre a
        // setting of 30000 gives 300 units, or 3 millimetres.
        notches.depth = RoundClamp(units * g_NotchDepth / 10000.0);
        notches.width = RoundClamp(units * g_NotchWidth / 10000.0);
        assistant->SetNotchParams(notches);
    }
}

void EarlyCircles(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
                  CGDPPointVector&, CGPCurve*, const COldEarlyCurve*, const COldEarlyPiece*) {
    const CKindPointTable e = EarlyTableOf(c, curve);
    int lineType = 0, lineStyle = 0;
    LineCode(curve->styleWord, lineType, lineStyle);
    if (curve->storedKind == 16) lineStyle = 1;
    for (std::size_t k = 0; k + 1 < e.size(); k += 2) {
        const CKindPointArray& centre = e[k];
        const CKindPointArray& radius = e[k + 1];
        // Each size needs its own radius, so entries of different length are passed over. Together
        // with the check for an empty centre this also makes it valid to read the last radius
        // next.
        if (centre.empty() || radius.size() != centre.size()) continue;
        // A circle of ten early units or less in the last size makes nothing.
        if (radius.back().x <= 10) continue;
        CKindPointArray at[3];
        for (std::size_t i = 0; i < centre.size(); ++i) {
            const long long r = radius[i].x;
            // The circle is given by its left point, the one at centre y minus radius, and its
            // right point. Centre (100, 50) with radius 20 gives (80, 50), (100, 30) and (120,
            // 50). The sums run in double, so large coordinates do not overflow an int before they
            // are rounded.
            at[0].push_back({RoundClamp(centre[i].x - static_cast<double>(r)), centre[i].y, 0});
            at[1].push_back({centre[i].x, RoundClamp(centre[i].y - static_cast<double>(r)), 0});
            at[2].push_back({RoundClamp(centre[i].x + static_cast<double>(r)), centre[i].y, 0});
        }
        CGDCtrlPointList nodes;
        for (const CKindPointArray& a : at)
            nodes.AddTail(CStyleConverter::MakeLineNode(NODE_ARC, c.MakeEarlyPoint(piece, a, scale), nullptr, nullptr, 1, 0));
        AddAssistant(piece, EarlyPieceLine(piece, nodes, lineType, 1), lineStyle);
    }
}

void EarlyText(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
               CGDPPointVector& points, CGPCurve*, const COldEarlyCurve*, const COldEarlyPiece*) {
    const auto* text = dynamic_cast<const COldEarlyCurve11*>(curve);
    if (!text) return;
    // The position comes from the text curve itself, without a kind-point table. The same placed
    // point is repeated for every size below, so the text does not move between sizes.
    const CPoint at = c.PlaceOld(CPoint(text->x, text->y), scale);
    CGDPPoint* anchor = c.NewGradedPiecePoint(
        piece, std::vector<CPoint>(static_cast<std::size_t>(c.GetStyle()->GetSizeCount()), at), points);
    // The height scaled, the width checked against a design file's range.
    c.AddPieceText(piece, anchor, text->font, text->text, scale);
}

// Kind 29 (entries 0 to 6): tips e[0] and e[2], the waist e[3], the punch of
// e[5] or e[6] (bit 8; e[6] wins), the two distances from their x.
void EarlyInnerTaperedDart(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
                           CGDPPointVector&, CGPCurve*, const COldEarlyCurve*, const COldEarlyPiece*) {
    const CKindPointTable e = EarlyTableOf(c, curve);
    if (e.size() < 7) return;
    const int unitsPerMM = c.GetStyle()->GetUnitsPerMM();
    // These values hold when neither entry has bit 8 set: code 1 and a punch distance of two
    // millimetres.
    int code = 1, distance = 2 * unitsPerMM;
    for (std::size_t k : {5u, 6u}) {
        const CKindPoint& at = EarlyAtBase(c, e[k]);
        if (at.kind & 0x100) {
            code = 0;
            // The punch distance is the y of the entry, at least one millimetre, while the x of
            // the same entry serves as a drill distance below.
            distance = std::max(c.Scaled(scale * at.y), unitsPerMM);
        }
    }
    CInnerTaperedDartParams params;
    params.firstTip = c.MakeEarlyPoint(piece, e[0], scale);
    params.secondTip = c.MakeEarlyPoint(piece, e[2], scale);
    params.waistPoint = c.MakeEarlyPoint(piece, e[3], scale);
    auto line = [&](CGDPPoint* from, CGDPPoint* to) {
        CGDCtrlPointList nodes;
        nodes.AddTail(CStyleConverter::MakeLineNode(NODE_CORNER, from, nullptr, nullptr, 1, 0));
        nodes.AddTail(CStyleConverter::MakeLineNode(NODE_CORNER, to, nullptr, nullptr, 1, 0));
        return EarlyPieceLine(piece, nodes, 0, 0);
    };
    // Both lines start from the same waist point object, so they stay joined there. The three
    // points must be made before the lines that refer to them.
    params.firstLine = line(params.waistPoint, params.firstTip);
    params.secondLine = line(params.waistPoint, params.secondTip);
    params.tipDrillDistance = c.Scaled(scale * EarlyAtBase(c, e[5]).x);
    params.waistDrillDistance = c.Scaled(scale * EarlyAtBase(c, e[6]).x);
    auto* dart = new CGInnerTaperedDart(piece);
    dart->SetParam(code);
    dart->SetPunch(1, distance);
    dart->SetParams(params);
    CStyleConverter::AddToPiece(piece, dart);
}

// The details on an outline or seam line (ConvertEarlyOutlineItems.cpp).
void EarlyNotches(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
                  CGDPPointVector& points, CGPCurve* on, const COldEarlyCurve* onCurve, const COldEarlyPiece*) {
    // This wrapper and the next two only bring the shared row signature into the converter's
    // argument order. The V dart needs neither the early curve it lies on nor the early piece, and
    // only the pleats pass on the piece.
    c.ConvertEarlyNotches(piece, on, curve, onCurve, scale, points);
}

void EarlyVDart(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
                CGDPPointVector& points, CGPCurve* on, const COldEarlyCurve*, const COldEarlyPiece*) {
    c.ConvertEarlyVDart(piece, on, curve, scale, points);
}

void EarlyPleats(CStyleConverter& c, CGPattern* piece, const COldEarlyCurve* curve, double scale,
                 CGDPPointVector& points, CGPCurve* on, const COldEarlyCurve* onCurve, const COldEarlyPiece* early) {
    c.ConvertEarlyPleats(piece, on, early, curve, onCurve, scale, points);
}

// One row per early curve kind.
constexpr CEarlyItemRow kEarlyItemRows[] = {
    {1, 0, EarlyGrainLine},       {2, 0, EarlyHoles2},          {3, 0, EarlyButtonHoles},
    {4, 0, EarlyDrills},          {5, 1, EarlyAssistantLine},   {17, 1, EarlyAssistantLine},
    {22, 1, EarlyAssistantLine},  {8, 0, EarlyAssistantCurve},  {14, 0, EarlyAssistantCurve},
    {9, 1, EarlyAttachedLine},    {15, 1, EarlyAttachedLine},
    {10, 0, EarlyCircles},        {16, 0, EarlyCircles},        {11, 0, EarlyText},
    {29, 0, EarlyInnerTaperedDart}, {26, 0, nullptr},           {27, 0, nullptr},
    {28, 0, nullptr},
    {13, 1, EarlyNotches},        {18, 2, EarlyNotches},        {23, 2, EarlyNotches},
    {6, 1, EarlyVDart},           {19, 2, EarlyVDart},          {24, 2, EarlyVDart},
    {7, 1, EarlyPleats},          {20, 2, EarlyPleats},         {25, 2, EarlyPleats},
};

}  // namespace

// Two results mean that no item is made: null for a kind without a row, such as 12 or 21, and a
// row with a null function for kinds 26 to 28. A caller has to test both before it calls. The row
// lies in static storage, so the pointer stays valid.
const CEarlyItemRow* FindEarlyItemRow(int kind) {
    // The second number of a row is 0 where the function ignores the outline curve or is null, and
    // 1 or 2 where it uses that curve. A new row has to keep to this. Each kind stands in the
    // table once, so the order of the rows does not matter.
    for (const CEarlyItemRow& row : kEarlyItemRows)
        if (row.kind == kind) return &row;
    return nullptr;
}
