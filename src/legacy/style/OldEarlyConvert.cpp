// The curves of one early piece made into the items of its old-format piece
// and the drafting elements they stand on. Only a point's own node (size 0)
// is read: the other sizes stay in the early model, where the conversion
// into a current style finds them through the ids the points and items take
// here. Positions are shifted right by the piece's dx (the layout), and each
// shifted point raises the layout x. Nothing is reported: a group left short
// at the end of its curve ends the conversion, an item that cannot be made is
// passed over, and what was made before it stays.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/entities/OldEntities.h"
#include "legacy/items/OldPieceBorderVDarts.h"
#include "legacy/items/OldPieceTaperedDarts.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/pieces/OldPieceAssist.h"
#include "legacy/pieces/OldPieceBorder.h"
#include "legacy/pieces/OldPieceButtonHole.h"
#include "legacy/pieces/OldPieceMarks.h"
#include "legacy/pieces/OldPieceNotch.h"
#include "legacy/pieces/OldPieceShapes.h"
#include "legacy/style/OldEarlyConvert.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The nodes of a curve from its head, once around by its count.
template <class Visit>
void ForEachNode(const COldEarlyCurve& c, Visit&& visit) {
    // The count ends the walk where the list closes into a ring, and the null test ends it where a
    // link is missing. The next link is read after the visit, so a visitor must leave the node in
    // place.
    COldCurveNode* n = c.GetHead();
    for (int i = 0; i < c.GetNodeCount() && n; ++i, n = n->next) visit(n);
}

// The notch curves' reference node: placed, but it does not widen the layout.
constexpr int kEarlyNotchReference = 104;

// Converters that read nodes in pairs, threes or fours skip these copies first; one let through
// would shift every later group by a place.
bool IsSizeCopy(const COldCurveNode* n) { return n->Code() == kOldSizeCopy; }

// The early corner type and extension of a seam node as the border's corner
// code; e:k is (e << 16) | k.
int CornerCode(int type, int extension) {
    // Thirteen entries for types 0 to 12, so the range test below must change together with the
    // table. Type 3 gives 4, type 12 gives 1.
    static constexpr int kPlain[] = {5, 1, 3, 4, 1, 2, 1, 2, 3, 4, 5, 6, 1};
    if (type >= 0 && type <= 12) return kPlain[type];
    // The shift is done on an unsigned value so that a negative extension is well defined.
    // Extension 5 with type 13 gives 327680 | 10 = 327690; the code stays readable in the low
    // half.
    const int e = static_cast<int>(static_cast<unsigned>(extension) << 16);
    switch (type) {
        case 13: return e | 10;
        case 14: return e | 11;
        case 15: return 7;
        case 16: return e | 8;
        case 17: return e | 9;
        case 18: return e | 12;
        case 19: return e | 13;
        case 20: return e | 14;
        case 21: return e | 15;
        default: return 1;
    }
}

// Both halves are sign-extended through short: the word 0x0003FFFE reads as -2 in the low half and
// 3 in the high half.
int LowHalf(int word) { return static_cast<short>(word & 0xFFFF); }
int HighHalf(int word) { return static_cast<short>((static_cast<unsigned>(word) >> 16) & 0xFFFF); }
// The inverse of the two readers. Masking the low half keeps a negative value's sign bits out of
// the high half: Pack(-2, 3) gives 0x0003FFFE. A value outside the range of a short loses its
// upper bits.
int Pack(int low, int high) {
    return static_cast<int>((static_cast<unsigned>(low) & 0xFFFF) | (static_cast<unsigned>(high) << 16));
}

// Smooth points start a curve run; parameter nodes take no part in runs.
bool IsSmoothCode(int code) { return code == kOldFollowingSmooth || code == kOldGradedSmooth; }

// The entries turned so that the first corner (code 0 or 2) comes first; no
// such entry: as they are.
void RotateToFirstCorner(COldEarlyRun& e) {
    // The cyclic order is kept, so a parameter entry still follows the entry it belongs to.
    // Starting at a corner keeps the walk from beginning in the middle of a smooth stretch and
    // cutting it in two: smooth, smooth, corner, smooth becomes corner, smooth, smooth, smooth.
    for (std::size_t i = 0; i < e.size(); ++i) {
        const int code = e[i].Code();
        if (code == kOldGradedCorner || code == kOldFollowingCorner) {
            std::rotate(e.begin(), e.begin() + static_cast<std::ptrdiff_t>(i), e.end());
            return;
        }
    }
}

// The entries cut into runs: a smooth stretch with the corners at its ends,
// the corners between smooth stretches. What is left at the end is for the
// caller, as the border and the assistant lines close it differently.
struct CRunWalk {
    // The entries collected since the last run went out; after the walk, the remainder the caller
    // has to close.
    COldEarlyRun run;
    // Set by a smooth entry and cleared when the corner that closes the stretch sends the run out.
    bool curve = false;
    // Tells the caller whether the remainder is only a tail to be joined to the start, or the
    // whole curve.
    bool emitted = false;
};

// For corners A, B, a smooth S and corners C, D it emits A-B and B-S-C and returns C-D with
// emitted set. Neighbouring runs share their end entry, so the line has no gaps.
template <class Emit>
CRunWalk WalkRuns(const COldEarlyRun& entries, Emit&& emit) {
    CRunWalk w;
    for (const COldEarlyEntry& e : entries) {
        const int code = e.Code();
        if (IsSmoothCode(code)) {
            // At least two collected entries are needed for a straight run. A single corner before
            // the smooth entry simply becomes the start of the curve.
            if (!w.curve && w.run.size() >= 2) {
                emit(w.run, false);
                w.emitted = true;
                // Copied out first, because the assignment that follows replaces the vector
                // holding it.
                const COldEarlyEntry last = w.run.back();
                w.run = {last, e};
            } else {
                w.run.push_back(e);
            }
            w.curve = true;
        } else if (code == kOldParameterNode) {
            // Parameter entries are left out of the run only; they stay in the caller's entries,
            // where the outline reads them for its seam marks.
            continue;
        } else if (w.curve && w.run.size() >= 2) {
            // The corner ends this curve and also begins the next run, so it is put in both.
            w.run.push_back(e);
            emit(w.run, false);
            w.emitted = true;
            w.run = {e};
            w.curve = false;
        } else {
            w.run.push_back(e);
        }
    }
    return w;
}

// One smooth entry is enough to make the whole run a spline; the corners at its ends are then
// control points of that spline.
bool RunIsSmooth(const COldEarlyRun& run) {
    return std::any_of(run.begin(), run.end(), [](const COldEarlyEntry& e) { return IsSmoothCode(e.Code()); });
}

// The curve over a run's points: smooth or straight, closed or open; pen
// style as given, visible, id 1 (it stands for no early node).
COldCurve* MakeRunCurve(COldStyle& style, bool smooth, bool closed, int penStyle, const COldElementList& points) {
    COldCurve* curve = nullptr;
    if (smooth && closed) curve = new COldCurveClosedSpline(&style, 0, penStyle);
    else if (smooth) curve = new COldCurveSpline(&style, 0, penStyle);
    else if (closed) curve = new COldCurvePolygon(&style, 0, penStyle);
    else curve = new COldCurvePolyline(&style, 0, penStyle);
    // The control points must be set before the ends, which are read back from the curve below.
    // The casts there rely on the list holding points only, as the callers here ensure.
    curve->SetControlPoints(points);
    // Its natural ends: the first control point, and the last one of an open
    // run; the visible curve is then the whole curve.
    COldElementList control;
    curve->GetControlPoints(control);
    // A curve that has no control points keeps its ends unset instead of taking the head of an
    // empty list.
    if (!control.IsEmpty()) {
        auto* first = static_cast<COldPoint*>(control.GetHead());
        curve->SetEndPoints(first, closed ? first : static_cast<COldPoint*>(control.GetTail()));
    }
    curve->SetVisibleFlag(1);
    curve->SetIdValue(1);
    style.AddElement(curve);
    return curve;
}

// The element a run entry makes: the ends of an open run are free points,
// other entries follow their neighbours unless they are graded themselves
// (codes 0 and 3).
bool MakesFreePoint(const COldEarlyRun& run, std::size_t i, bool closed) {
    // In an open run of five smooth entries with code kOldFollowingSmooth, entries 0 and 4 become
    // free and 1 to 3 follow. A closed run has no ends, so there the code alone decides.
    if (!closed && (i == 0 || i + 1 == run.size())) return true;
    const int code = run[i].Code();
    return code == kOldGradedCorner || code == kOldGradedSmooth;
}

// The stored family (kinds 21-25) replaces the first one's outline, line
// marks, darts, pleats and notches (kinds 0, 5, 6, 7, 13) when a piece has it.
bool IsStoredFamily(int kind) { return kind >= 21 && kind <= 25; }
bool IsReplacedByStoredFamily(int kind) { return kind == 0 || kind == 5 || kind == 6 || kind == 7 || kind == 13; }

}  // namespace

// The shift is added before rounding and to x only. With f 1, dx 1000 and a node at x 250 the
// result is 1250, and a layout x of 1100 rises to 1250; it is never lowered.
CPoint COldStyle::ShiftedEarlyPosition(const COldCurveNode& n, int& x, int dx, double f, bool raise) {
    const CPoint p(RoundClamp(f * n.x + dx), RoundClamp(f * n.y));
    if (raise) x = std::max<int>(x, p.x);
    return p;
}

// Makes a new element on every call, even for a position already used. Callers that want a shared
// point have to look it up in the border points first. The casts give both branches of the choice
// one common type.
COldPoint* COldStyle::AddEarlyPoint(CPoint at, int id, bool following, int visible) {
    COldPoint* p = following ? static_cast<COldPoint*>(new COldPointRelative(this, 0, at.x, at.y))
                             : static_cast<COldPoint*>(new COldPointFree(this, 0, at.x, at.y));
    p->SetVisibleFlag(visible);
    p->SetIdValue(id);
    AddElement(p);
    return p;
}

// Ids 0 and 1 both mean that the node names no point; 1 is also what the curves made here carry.
// Such a node asks for a new id at each call, so a caller must keep the result.
int COldStyle::EarlyEntryId(COldCurveNode& n) { return n.pointId == 0 || n.pointId == 1 ? NewElementId() : n.pointId; }

// Works in two passes over the same entries: first the runs become border segments and fill the
// border points, then the parameter entries become seam marks on those points. Darts and notches
// look up the same border points, so the outline has to be converted before they are.
int COldStyle::ConvertOutline(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f,
                              COldEarlyBorderPoints& border) {
    COldEarlyRun entries;
    // A negative count is raised to 0, since the cast would otherwise turn it into an enormous
    // reservation.
    entries.reserve(static_cast<std::size_t>(std::max(curve.GetNodeCount(), 0)));
    ForEachNode(curve, [&](COldCurveNode* n) {
        if (IsSizeCopy(n)) return;
        COldEarlyEntry e;
        e.kind = n->kindWord;
        if (n->Code() == kOldParameterNode) {
            // A parameter node's x holds two seam widths, one in each half. They are scaled
            // separately, as scaling the packed word would carry from one half into the other.
            // Widths 100 and 150 at f 1 are packed again as 150 * 65536 + 100 = 9830500.
            const int leaving = RoundClamp(f * LowHalf(n->x));
            const int arriving = RoundClamp(f * HighHalf(n->x));
            // For a parameter entry the position is only storage: packed widths in x, corner code
            // in y. It is therefore neither shifted by dx nor allowed to raise the layout x, and
            // must not be used as a place on the border.
            e.position = CPoint(Pack(leaving, arriving), CornerCode(LowHalf(n->y), HighHalf(n->y)));
        } else {
            e.position = ShiftedEarlyPosition(*n, x, dx, f, true);
        }
        // The new id stays with the entry: the node is the block's own, and
        // a point made from an id-less node names no early node.
        e.id = EarlyEntryId(*n);
        entries.push_back(e);
    });
    // An outline without a point (a damaged file's) makes no border: an
    // empty one at the head would hide the piece's real one.
    if (std::none_of(entries.begin(), entries.end(),
                     [](const COldEarlyEntry& e) { return e.Code() != kOldParameterNode; }))
        return 1;
    auto* item = new COldPieceBorder(piece);
    // Done before both passes, so the runs and the seam marks see the same order of entries.
    RotateToFirstCorner(entries);
    CList<COldBorderSegment*> segments;
    auto emit = [&](const COldEarlyRun& run, bool closed) { EmitBorderRun(piece, item, run, closed, border, segments); };
    CRunWalk w = WalkRuns(entries, emit);
    // When runs have already gone out, the remainder is led back to the first entry. Its point is
    // then found in the border points, so the last segment ends on the very point where the first
    // one starts.
    if (w.emitted && !entries.empty()) w.run.push_back(entries.front());
    // With nothing emitted before, the remainder is the whole outline, as with one corner followed
    // by smooth points, and becomes a single closed spline. Otherwise it is the open curve back to
    // the start.
    if (w.curve && w.run.size() > 2) {
        emit(w.run, !w.emitted);
    } else if (!w.curve && w.run.size() > 1) {
        if (!w.emitted) {
            // Corners only: every side its own straight run.
            for (std::size_t i = 0; i + 1 < w.run.size(); ++i) emit({w.run[i], w.run[i + 1]}, false);
            // The closing side: corners A, B, C give A-B and B-C from the loop and C-A here.
            emit({w.run.back(), w.run.front()}, false);
        } else {
            // Corners left after the last curve stay together in one open straight run up to the
            // first entry.
            emit(w.run, false);
        }
    }
    item->SetSegments(segments);
    piece->AddItemHead(item);

    // The seam marks: each parameter entry at the border point made for the
    // entry before it; corners 10 and 11 take the next entry's x as their
    // length.
    std::vector<COldOuterSegment*> marks;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const COldEarlyEntry& e = entries[i];
        if (e.Code() != kOldParameterNode) continue;
        // An entry at index 0 has none before it and gets no mark. The point is looked up by
        // position, which works because the runs have registered their points by now.
        const int at = i > 0 ? border.Find(entries[i - 1].position) : -1;
        const int corner = e.position.y;
        int extra = 0;
        if (corner == 10 || corner == 11) {
            if (i + 1 < entries.size()) extra = entries[i + 1].position.x;
            // The entry that supplied the length is consumed here, so it is not read as a mark
            // itself. This comes before the test for a missing point, so it is skipped even when
            // no mark is made.
            ++i;
        }
        if (at < 0) continue;
        // The halves go in with the high one, the arriving width, first and the low one, the
        // leaving width, second.
        marks.push_back(new COldOuterSegment(item, border.points[static_cast<std::size_t>(at)],
                                             HighHalf(e.position.x), LowHalf(e.position.x), corner, extra));
    }
    item->AddOuterRanges(marks);
    return 1;
}

// Turns one run into a curve and a segment on it. Empty runs are ignored, so first and last are
// set by the time the segment is made.
void COldStyle::EmitBorderRun(COldPiece*, COldPieceBorder* item, const COldEarlyRun& run, bool closed,
                              COldEarlyBorderPoints& border, CList<COldBorderSegment*>& segments) {
    if (run.empty()) return;
    COldElementList points;
    COldPoint* first = nullptr;
    COldPoint* last = nullptr;
    for (std::size_t i = 0; i < run.size(); ++i) {
        // A corner shared by two runs must be one element, or the border would come apart when a
        // point moves. The run that meets a position first also decides whether its point is free
        // or following.
        const int at = border.Find(run[i].position);
        COldPoint* p = nullptr;
        if (at >= 0) {
            p = border.points[static_cast<std::size_t>(at)];
        } else {
            p = AddEarlyPoint(run[i].position, run[i].id, !MakesFreePoint(run, i, closed), 1);
            border.Add(run[i].position, p);
        }
        points.AddTail(p);
        if (!first) first = p;
        last = p;
    }
    COldCurve* curve = MakeRunCurve(*this, RunIsSmooth(run), closed, 0, points);
    // A closed run starts and ends at its first point; an open one runs from its first to its
    // last.
    segments.AddTail(new COldBorderSegment(item, curve, first, closed ? first : last));
}

// The first two positions make the line, and fewer than two make nothing. Only nodes with the
// graded corner code raise the layout x.
int COldStyle::ConvertGrainLine(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f) {
    std::vector<CPoint> at;
    ForEachNode(curve, [&](COldCurveNode* n) {
        if (!IsSizeCopy(n)) at.push_back(ShiftedEarlyPosition(*n, x, dx, f, n->Code() == kOldGradedCorner));
    });
    if (at.size() < 2) return 1;
    auto* line = new COldPieceGrainLine(piece, at[0].x, at[0].y, at[1].x, at[1].y);
    piece->AddItem(line);
    COldCurveNode* head = curve.GetHead();
    COldCurveNode* second = curve.NextPoint(head);
    // The line is built from coordinates, but it also refers to two hidden points. They carry the
    // early nodes' ids, through which the other sizes can be found later.
    COldPoint* a = AddEarlyPoint(at[0], head ? head->pointId : 0, false, 0);
    COldPoint* b = AddEarlyPoint(at[1], second ? second->pointId : 0, false, 0);
    line->SetRefs(a, b);
    return 1;
}

// Reads entries in threes: the centre, a pair with radius and angle, a pair with width and height.
// Holes and drill holes share this layout and differ only in whether the angle is read.
int COldStyle::ConvertEarlyDrills(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f, bool holes) {
    COldEarlyRun e;
    ForEachNode(curve, [&](COldCurveNode* n) {
        if (IsSizeCopy(n)) return;
        // Value nodes hold measures, not places, so they are scaled without dx and leave the
        // layout x alone.
        const bool value = n->Code() == kOldFixedPaired;
        const CPoint p = value ? CPoint(RoundClamp(f * n->x), RoundClamp(f * n->y))
                               : ShiftedEarlyPosition(*n, x, dx, f, true);
        e.push_back({p, n->kindWord, n->pointId});
    });
    // A short last group is dropped: seven entries make two items, and the seventh makes not even
    // a point.
    for (std::size_t i = 0; i + 2 < e.size(); i += 3) {
        const COldEarlyEntry& c = e[i];
        const CPoint r = e[i + 1].position;
        const CPoint s = e[i + 2].position;
        // The centre's kind word packs the attributes above its low byte: bits 8-11 type, 12-15
        // attr1, 16 flag1, 17 flag2, 18-23 attr2. 0x53200 gives type 2, attr1 3, flag1 1, flag2 0
        // and attr2 1.
        const unsigned k = static_cast<unsigned>(c.kind);
        COldDrillValues v;
        v.type = static_cast<int>(k >> 8 & 0xF);
        v.attr1 = static_cast<int>(k >> 12 & 0xF);
        v.attr2 = static_cast<int>(k >> 18 & 0x3F);
        v.flag1 = static_cast<int>(k >> 16 & 1);
        v.flag2 = static_cast<int>(k >> 17 & 1);
        v.radius = r.x;
        v.width = s.x;
        v.height = s.y;
        // The angle is stored in tenths, so 450 becomes 45.0.
        v.angle = holes ? r.y / 10.0 : 0.0;
        piece->AddItem(new COldPieceDrill(piece, AddEarlyPoint(c.position, c.id, false, 1), v));
    }
    return 1;
}

int COldStyle::ConvertHoles(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f) {
    return ConvertEarlyDrills(piece, curve, x, dx, f, true);
}

int COldStyle::ConvertDrillHoles(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f) {
    return ConvertEarlyDrills(piece, curve, x, dx, f, false);
}

// Every node that is not a size copy counts as a point and raises the layout x. Ids are taken as
// they stand, without replacing 0 or 1.
COldEarlyRun COldStyle::EarlyPointEntries(COldEarlyCurve& curve, int& x, int dx, double f) {
    COldEarlyRun e;
    ForEachNode(curve, [&](COldCurveNode* n) {
        if (!IsSizeCopy(n)) e.push_back({ShiftedEarlyPosition(*n, x, dx, f, true), n->kindWord, n->pointId});
    });
    return e;
}

int COldStyle::ConvertButtonholes(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f) {
    // The measures sit in the derived curve class. A curve of another class is left before any
    // position is read, so it does not widen the layout either.
    const auto* b = dynamic_cast<const COldEarlyCurve3*>(&curve);
    if (!b) return 1;
    const COldEarlyRun e = EarlyPointEntries(curve, x, dx, f);
    for (std::size_t i = 0; i + 1 < e.size(); i += 2) {
        const CPoint p = e[i].position, q = e[i + 1].position;
        // The line angle is negated, turned from radians into degrees and brought into 0 to 360: a
        // line at pi/6 gives -30 and then 330.
        double a = -GetLineAngle(p, q) / 3.14159265359 * 180;
        while (a > 360) a -= 360;
        while (a < 0) a += 360;
        // Only the first point of a pair becomes an element, and a hidden one; the second serves
        // for the angle and, in style 0, the length.
        COldPoint* anchor = AddEarlyPoint(p, e[i].id, false, 0);
        int subKind = b->style;
        std::vector<int> v;
        // The order of the values is part of each sub-kind's layout. Styles 4 and 8 take the same
        // five measures with the last two exchanged, so the lists cannot be merged.
        switch (b->style) {
            // Style 0 has no stored length: it becomes sub-kind 1, with the distance between its
            // two points as the length.
            case 0: subKind = 1; v = {PointDistance(p, q), 300, 100}; break;
            case 1: v = {b->spareLength, b->barLength, b->tackLength}; break;
            case 2: v = {b->innerRadius, b->eyeRadius, b->spareLength}; break;
            case 4: v = {b->innerRadius, b->eyeRadius, b->spareLength, b->tackLength, b->width}; break;
            case 8: v = {b->innerRadius, b->eyeRadius, b->spareLength, b->width, b->tackLength}; break;
            case 16: v = {b->innerRadius, b->eyeRadius, b->spareLength, b->width, b->barLength}; break;
            case 32: v = {b->innerRadius, b->eyeRadius, b->spareLength, b->width}; break;
            case 64: v = {b->spareLength, b->tackLength}; break;
            case 128: v = {b->spareLength, b->barLength, b->tackLength}; break;
            case 256: v = {b->innerRadius, b->eyeRadius}; break;
            // Inside the switch, continue acts on the loop and goes on with the next pair.
            default: continue;  // the point stays, no item
        }
        auto* hole = new COldPieceButtonHole(piece, subKind, anchor);
        hole->SetParams(v, a);
        piece->AddItem(hole);
    }
    return 1;
}

// Each pair becomes a visible straight assistant line on points of its own, even where a border
// point lies at the same place. An odd last entry makes nothing.
int COldStyle::ConvertLineMarks(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f) {
    const COldEarlyRun e = EarlyPointEntries(curve, x, dx, f);
    for (std::size_t i = 0; i + 1 < e.size(); i += 2) {
        COldPoint* p = AddEarlyPoint(e[i].position, e[i].id, false, 1);
        COldPoint* q = AddEarlyPoint(e[i + 1].position, e[i + 1].id, false, 1);
        COldElementList ends;
        ends.AddTail(p);
        ends.AddTail(q);
        COldCurve* line = MakeRunCurve(*this, false, false, 0, ends);
        piece->AddItem(new COldPieceAssistCurve(piece, 0, 0, line, p, q));
    }
    return 1;
}

// Expects three points in the order leg, tip, leg, besides a node with the fold side and depth.
// The legs attach to border points where the outline has put them.
int COldStyle::ConvertDart(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f,
                           COldEarlyBorderPoints& border) {
    COldEarlyRun e;
    int side = 0, depth = 0;
    ForEachNode(curve, [&](COldCurveNode* n) {
        if (IsSizeCopy(n)) return;
        // This node is no position: bits 8-9 of its kind word give the side and its x the depth,
        // so it stays out of the count of three.
        if (n->Code() == kOldFixedLast) {
            side = static_cast<int>(static_cast<unsigned>(n->kindWord) >> 8 & 3);
            depth = RoundClamp(f * n->x);
            return;
        }
        e.push_back({ShiftedEarlyPosition(*n, x, dx, f, true), n->kindWord, n->pointId});
    });
    if (e.size() != 3) return 0;
    // Legs reuse a border point at their position, which ties the dart to the outline. The tip
    // always gets a new point. Each new point is registered, so later lookups can find it.
    auto legOrNew = [&](const COldEarlyEntry& entry, bool reuse) {
        const int at = reuse ? border.Find(entry.position) : -1;
        if (at >= 0) return border.points[static_cast<std::size_t>(at)];
        COldPoint* p = AddEarlyPoint(entry.position, entry.id, false, 1);
        border.Add(entry.position, p);
        return p;
    };
    COldPoint* p1 = legOrNew(e[0], true);
    COldPoint* p3 = legOrNew(e[2], true);
    COldPoint* p2 = legOrNew(e[1], false);
    COldPieceBorderVDart::CParams params;
    // The dart wants both legs first and the tip last, unlike the order of the nodes.
    params.points = {p1, p3, p2};
    params.values.foldSide = side;
    params.values.markMode = 1;
    params.values.length = depth;
    auto* dart = new COldPieceVDart16(piece, params);
    // The dart is identified by the tip node's id.
    dart->SetId(e[1].id);
    piece->AddItem(dart);
    // Two straight curves from the legs to the tip; they belong to the style's elements and are
    // not added to the piece as items.
    for (COldPoint* leg : {p1, p3}) {
        COldElementList ends;
        ends.AddTail(leg);
        ends.AddTail(p2);
        MakeRunCurve(*this, false, false, 0, ends);
    }
    return 1;
}

int COldStyle::ConvertPleatMarks(COldPiece*, COldEarlyCurve&, int&, int, double, COldEarlyBorderPoints&) {
    // The pleat curves became open assistant lines before the piece was
    // converted.
    return 1;
}

// Follows the same run walk as the outline, but only point nodes take part and there are no seam
// marks.
int COldStyle::ConvertEarlyLines(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f, bool closed) {
    COldEarlyRun entries;
    ForEachNode(curve, [&](COldCurveNode* n) {
        if (n->IsPoint()) entries.push_back({ShiftedEarlyPosition(*n, x, dx, f, true), n->kindWord, EarlyEntryId(*n)});
    });
    // The pen style is the low four bits less one: a style word of 0x23 gives 2.
    const int penStyle = (curve.styleWord & 0xF) - 1;
    // An open line keeps its order, since turning it would move its ends into the middle.
    if (closed) RotateToFirstCorner(entries);
    auto emit = [&](const COldEarlyRun& run, bool isClosed) { EmitLineRun(piece, run, isClosed, penStyle); };
    CRunWalk w = WalkRuns(entries, emit);
    if (closed && w.emitted && !entries.empty()) w.run.push_back(entries.front());
    // A remaining curve needs three entries, a straight rest two. Closed corners without a curve
    // become one polygon here, while the outline makes a segment of each side. For corner A,
    // smooth S, corners B and C, the walk emits A-S-B and this line the open rest B-C-A.
    if ((w.curve && w.run.size() > 2) || (!w.curve && w.run.size() > 1)) emit(w.run, closed && !w.emitted);
    return 1;
}

int COldStyle::ConvertClosedLines(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f) {
    return ConvertEarlyLines(piece, curve, x, dx, f, true);
}

int COldStyle::ConvertOpenLines(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f) {
    return ConvertEarlyLines(piece, curve, x, dx, f, false);
}

void COldStyle::EmitLineRun(COldPiece* piece, const COldEarlyRun& run, bool closed, int penStyle) {
    if (run.empty()) return;
    // A line of no length is kept as a mark on a single point.
    if (run.size() == 2 && run[0].position == run[1].position) {
        piece->AddItem(new COldPiecePointMark(piece, 0, AddEarlyPoint(run[0].position, run[0].id, false, 1)));
        return;
    }
    COldElementList points;
    COldPoint* first = nullptr;
    COldPoint* last = nullptr;
    for (std::size_t i = 0; i < run.size(); ++i) {
        // No lookup is made, so a corner shared by two runs becomes two points with the same id,
        // one for each curve.
        COldPoint* p = AddEarlyPoint(run[i].position, run[i].id, !MakesFreePoint(run, i, closed), 1);
        points.AddTail(p);
        if (!first) first = p;
        last = p;
    }
    COldCurve* curve = MakeRunCurve(*this, RunIsSmooth(run), closed, penStyle, points);
    piece->AddItem(new COldPieceAssistCurve(piece, 0, penStyle, curve, first, closed ? first : last));
}

int COldStyle::ConvertCircles(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f) {
    const double tenth = 0.1 * g_EarlyBlock.GetUnitsPerMM();
    auto isTenth = [&](const COldCurveNode* n) {
        // The stored radius is compared before scaling and must match exactly: at 100 units per
        // millimetre a radius of 10 is dropped. The centre checks its next node in the same way,
        // so centre and radius vanish together and the pairs stay aligned.
        return n && n->Code() == kOldValueNode && static_cast<double>(n->x) == tenth;
    };
    // Centres and radii as they come; a circle of 0.1 mm is dropped whole.
    struct CEntry {
        CPoint at;
        bool centre;
    };
    std::vector<CEntry> e;
    ForEachNode(curve, [&](COldCurveNode* n) {
        if (n->Code() == kOldValueNode && !isTenth(n)) e.push_back({{RoundClamp(f * n->x), RoundClamp(f * n->y)}, false});
        else if (n->Code() == kOldGradedCorner && !isTenth(curve.NextNode(n)))
            e.push_back({ShiftedEarlyPosition(*n, x, dx, f, true), true});
    });
    for (std::size_t i = 0; i + 1 < e.size(); i += 2) {
        const CPoint c = e[i].at;
        // The radius travels in the x of its entry, which was scaled but not shifted.
        const int r = e[i + 1].at.x;
        COldPoint* centre = AddEarlyPoint(c, 0, false, 1);
        // The point on the circle lies straight to the right: centre (500, 200) and radius 80 give
        // (580, 200). The sum is taken in double, so a huge radius is clamped instead of
        // overflowing. It does not raise the layout x; only the centre does.
        COldPoint* on = AddEarlyPoint(CPoint(RoundClamp(static_cast<double>(c.x) + r), c.y), 0, false, 1);
        auto* circle = new COldCurveCircle(this, 0, 0, 1, centre, on);
        circle->SetVisibleFlag(1);
        circle->SetIdValue(1);
        AddElement(circle);
        // The circle starts and ends at the same point, which makes the item the full circle.
        piece->AddItem(new COldPieceAssistCurve(piece, 0, 0, circle, on, on));
    }
    return 1;
}

int COldStyle::ConvertText(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f) {
    const auto* t = dynamic_cast<const COldEarlyCurve11*>(&curve);
    if (!t) return 1;
    // Added in 64 bits, as the scaled value may already be at the limit of an int and dx could
    // push it over; the next line clamps the sum back.
    const long long px = static_cast<long long>(RoundClamp(f * t->x)) + dx;
    const CPoint at(static_cast<int>(std::clamp<long long>(px, INT_MIN, INT_MAX)), RoundClamp(f * t->y));
    // The layout x rises even for an empty text, which makes no item.
    x = std::max<int>(x, at.x);
    if (!t->text.empty()) piece->AddItem(new COldPieceText(piece, at, t->text, t->font));
    return 1;
}

// Only gathers the nodes, since placing a notch needs the border polyline and points that
// BuildNotches takes. Calls append, so several notch curves add up in one list.
int COldStyle::CollectNotches(COldPiece*, COldEarlyCurve& curve, int& x, int dx, double f,
                              COldEarlyNotchEntries& notches) {
    ForEachNode(curve, [&](COldCurveNode* n) {
        if (IsSizeCopy(n)) return;
        const int code = n->Code();
        CPoint p;
        // Only x is scaled and y stays as stored: BuildNotches reads the third node of a group as
        // a width and an angle in tenths.
        if (code == kOldFixedFirst) p = CPoint(RoundClamp(f * n->x), n->y);
        else p = ShiftedEarlyPosition(*n, x, dx, f, code != kEarlyNotchReference);
        notches.positions.push_back(p);
        notches.kinds.push_back(n->kindWord);
        // Ids are kept for graded corners only, so this list is shorter than the other two;
        // BuildNotches steps through it once per group.
        if (code == kOldGradedCorner) notches.ids.push_back(n->pointId);
    });
    return 1;
}

// Takes the gathered nodes in fours: the notch's place, its inner end, width with angle, and the
// reference border point. Each notch is stored relative to two neighbouring border points, as a
// distance from one of them or as a ratio between them.
void COldStyle::BuildNotches(COldPiece* piece, const COldEarlyNotchEntries& notches,
                             const COldEarlyBorderPoints& border) {
    const int base = GetBaseSizeIndex();
    CPointList outline;
    piece->GetBorderPolyline(base, outline);
    const int scale = GetScale();
    const int tenth = RoundClamp(scale / 10.0);
    auto positionOf = [&](COldPoint* p) {
        CPoint at;
        if (p) p->GetPosition(base, at);
        return at;
    };
    // The length along the outline from u counter-clockwise to v, so swapping the arguments
    // measures the other way round. Points within the tolerance count as 0; if v lay just before
    // u, the part would otherwise be nearly the whole outline.
    auto along = [&](CPoint u, CPoint v) {
        if (PointDistance(u, v) <= tenth) return 0;
        CPointList part;
        if (!ExtractClosedPartCCW(scale, outline, u.x, u.y, v.x, v.y, part)) return 0;
        return PolylineLength(part);
    };
    const std::size_t n = border.points.size();
    std::size_t nextId = 0;
    for (std::size_t g = 0; g + 3 < notches.positions.size(); g += 4) {
        const int id = nextId < notches.ids.size() ? notches.ids[nextId] : 0;
        // Advanced before any group can be skipped, so the following groups keep their own ids.
        ++nextId;
        const unsigned k1 = static_cast<unsigned>(notches.kinds[g]);
        const CPoint p1 = notches.positions[g];
        const CPoint p2 = notches.positions[g + 1];
        const CPoint vw = notches.positions[g + 2];
        const int o = static_cast<int>(static_cast<unsigned>(notches.kinds[g + 3]) >> 8 & 0xFF);
        // The lookup works because reference nodes were shifted by the same dx as the outline.
        const int at = border.Find(notches.positions[g + 3]);
        if (at < 0 || o > 5 || n == 0) continue;
        const std::size_t i = static_cast<std::size_t>(at);
        COldPoint* m = border.points[i];
        // Neighbours wrap around the list: with five points, index 4 is followed by 0. Adding n
        // before subtracting keeps the unsigned index from going below zero at index 0.
        COldPoint* next = border.points[(i + 1) % n];
        COldPoint* before = border.points[(i + n - 1) % n];
        CPoint l = p1, snapped;
        double distance = 0.0;
        POSITION segStart = nullptr, vertex = nullptr, segEnd = nullptr;
        // The place is moved onto the outline when it lies within the tolerance; otherwise it is
        // used as it is.
        if (LocateOnClosedPolyline(outline, scale / 10.0, p1.x, p1.y, snapped, distance, segStart, vertex, segEnd))
            l = snapped;
        COldNotchParams p;
        // The notch lies before the reference point, so the distance runs from the notch forward
        // to that point.
        if (o == 2 || o == 5) {
            p.first = before;
            p.second = m;
            p.distance = along(l, positionOf(m));
            p.mode = 4;
        } else if (o == 1 || o == 4) {
            // The notch lies after the reference point, so the distance runs from that point to
            // the notch.
            p.first = m;
            p.second = next;
            p.distance = along(positionOf(m), l);
            p.mode = 3;
        } else {
            p.first = m;
            p.second = next;
            const int toL = along(positionOf(m), l);
            const int rest = along(l, positionOf(next));
            // The share of the way from the reference point to the next: 300 done and 100 left
            // give 0.75. With nothing left it is 1.0, which also avoids dividing zero by zero.
            p.ratio = rest == 0 ? 1.0 : static_cast<double>(toL) / (toL + rest);
            p.mode = 1;
        }
        p.type = static_cast<int>(static_cast<unsigned>(notches.kinds[g + 1]) >> 8 & 0xF);
        // Measured from the original place, not from the one moved onto the outline.
        p.depth = PointDistance(p1, p2);
        p.width = vw.x;
        p.angle = vw.y / 10.0;
        // The same bit layout as for drills, but the six-bit field comes third, before the two
        // flags.
        p.attr[0] = static_cast<int>(k1 >> 8 & 0xF);
        p.attr[1] = static_cast<int>(k1 >> 12 & 0xF);
        p.attr[2] = static_cast<int>(k1 >> 18 & 0x3F);
        p.attr[3] = static_cast<int>(k1 >> 16 & 1);
        p.attr[4] = static_cast<int>(k1 >> 17 & 1);
        auto* notch = new COldPieceNotch(piece, p);
        notch->SetId(id);
        piece->AddItem(notch);
    }
}

// The first four points form the dart's closed outline, and the fifth is passed to the dart as
// well. The last two nodes give only values and make no elements.
int COldStyle::ConvertInnerTaperedDart(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f) {
    // Tips, sides and guide point (five points), then the two marks' points
    // (the last two of the seven: in one size the list's last two nodes).
    if (curve.GetPointCount() < 7) return 1;
    COldCurveNode* node[7] = {};
    node[0] = curve.GetHead();
    for (int k = 1; k < 7; ++k) node[k] = curve.NextPoint(node[k - 1]);
    // All seven nodes are checked before the first point is made, so a broken list leaves no stray
    // points behind.
    for (COldCurveNode* n : node)
        if (!n) return 1;
    const COldCurveNode* t1 = node[5];
    const COldCurveNode* t2 = node[6];
    COldPoint* p[5] = {};
    for (int k = 0; k < 5; ++k)
        p[k] = AddEarlyPoint(ShiftedEarlyPosition(*node[k], x, dx, f, true), node[k]->pointId, false, 1);
    COldElementList outline;
    for (int k = 0; k < 4; ++k) outline.AddTail(p[k]);
    MakeRunCurve(*this, false, true, 2, outline);
    // The width is the distance between the second and fourth points. Converting before
    // subtracting keeps far apart coordinates from overflowing: (0, 150) and (0, -150) give 300.
    const double across = std::hypot(static_cast<double>(node[1]->x) - node[3]->x,
                                     static_cast<double>(node[1]->y) - node[3]->y);
    COldFormula width(this);
    width.SetAll(this, {}, EarlyTrunc(across * f), 1.0, 1.0, 0);
    COldPieceInnerTaperedDart::CParams params;
    // The dart takes the first, fifth and third points; the second and fourth enter only through
    // the width and the outline.
    params.points = {p[0], p[4], p[2]};
    params.formulas = {width};
    // The two marks go to places 3-4 and 7-8 as plain scaled values, without the layout shift.
    params.values = {0, 0, 0, EarlyTrunc(f * t1->x), EarlyTrunc(f * t1->y), 0, 0, EarlyTrunc(f * t2->x),
                     EarlyTrunc(f * t2->y)};
    auto* dart = new COldPieceInnerTaperedDart(piece);
    dart->SetParams(params);
    piece->AddItem(dart);
    return 1;
}

// Chooses a starting curve, then sends each curve to its converter by kind. The converters share
// the layout x, the border points and the notch entries, so what one curve leaves there affects
// those after it.
void COldStyle::ConvertEarlyCurves(COldPiece* piece, COldEarlyPiece& early, int& x, int dx,
                                   COldEarlyBorderPoints& border, COldEarlyNotchEntries& notches) {
    const int count = early.GetCurveCount();
    COldEarlyCurve* first = early.GetFirstCurve();
    COldEarlyCurve* storedFamily = nullptr;
    COldEarlyCurve* c = first;
    for (int i = 0; i < count && c && !storedFamily; ++i, c = c->next)
        if (IsStoredFamily(c->GetKind())) storedFamily = c;
    COldEarlyCurve* start = first;
    COldEarlyCurve* found = nullptr;
    // Starting at the outline fills the border points before darts look for them. Without a kind
    // 21 curve the first stored one starts the walk, and without any outline the first curve of
    // the piece does.
    if (storedFamily) start = early.FindCurve(21, &found) && found ? found : storedFamily;
    else if (early.FindCurve(0, &found) && found) start = found;
    // Positions keep the early units here; the converters still take the factor.
    const double f = 1.0;
    c = start;
    // Takes as many steps as there are curves, starting from the chosen one; in a ring, those
    // before it come last.
    for (int i = 0; i < count && c; ++i, c = c->next) {
        const int kind = c->GetKind();
        if (storedFamily && IsReplacedByStoredFamily(kind)) continue;
        switch (kind) {
            case 0:
            case 21: ConvertOutline(piece, *c, x, dx, f, border); break;
            case 1: ConvertGrainLine(piece, *c, x, dx, f); break;
            case 2: ConvertHoles(piece, *c, x, dx, f); break;
            case 3: ConvertButtonholes(piece, *c, x, dx, f); break;
            case 4: ConvertDrillHoles(piece, *c, x, dx, f); break;
            case 5:
            case 22: ConvertLineMarks(piece, *c, x, dx, f); break;
            case 6:
            // The result is not used: a dart without exactly three points makes no item, and the
            // walk goes on.
            case 24: ConvertDart(piece, *c, x, dx, f, border); break;
            case 7:
            case 25: ConvertPleatMarks(piece, *c, x, dx, f, border); break;
            case 8:
            case 14: ConvertClosedLines(piece, *c, x, dx, f); break;
            case 9:
            case 15: ConvertOpenLines(piece, *c, x, dx, f); break;
            case 10:
            case 16: ConvertCircles(piece, *c, x, dx, f); break;
            case 11: ConvertText(piece, *c, x, dx, f); break;
            case 13:
            case 23: CollectNotches(piece, *c, x, dx, f, notches); break;
            case 29: ConvertInnerTaperedDart(piece, *c, x, dx, f); break;
            default: break;  // 12, 17-20, 26-28: not converted
        }
    }
}
