// The hole tools' shared placement: anchors, offsets, rows and runs of holes.
#include "tools/details/HolePlacement.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "model/ModelDocument.h"
#include "model/edit/ReferenceEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDrillHole.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tools/TKSTool.h"

#include <algorithm>
#include <cmath>

namespace {

// A null piece or one without a style counts as zero sizes, so the size loops do nothing and the
// arrays sized from it are empty.
int SizeCount(const CGPattern* piece) {
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    return style ? style->GetSizeCount() : 0;
}

// A size beyond the end of a dialog array reads as 0, so a short array means no offset or spacing
// there instead of a bad index.
int At(const std::vector<int>& v, int s) {
    return s >= 0 && s < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(s)] : 0;
}

// The point joins the piece at once, before any hole uses it. A path that then makes nothing has
// to remove it, which Discard does through the hole standing on it.
CGDPPoint* NewHiddenPoint(CGPattern* piece) {
    auto* point = new CGDPPoint(piece, g_LineColor, 0);
    piece->AddCtrlPoint(point);
    return point;
}

// Takes over the position of every size, so the copy keeps the grading and can then be shifted
// without moving the hole that stands on the source.
CGDPPoint* CopyOfPoint(CGPattern* piece, const CGDPPoint* source) {
    CGDPPoint* point = NewHiddenPoint(piece);
    for (int s = 0; s < source->GetPosCount(); ++s) {
        const CPoint p = source->GetPos(s);
        point->SetPos(s, p.x, p.y);
    }
    return point;
}

// A hole primitive that made nothing goes with the points only it used.
void Discard(CGPattern* piece, CGHoleRow* hole) {
    piece->DeletePrimitive(-1, hole);
}

// Counts beyond what a row can place are held to it, group size included.
void HoldCounts(std::vector<int>* counts, int perGroup) {
    // The limit is on single holes while the counts are groups, so it is divided by the group
    // size: groups of 4 may number a quarter of kMaxHolesPerSize. Negative counts become 0.
    const long long most = kMaxHolesPerSize / std::max(1, perGroup);
    for (int& c : *counts) c = static_cast<int>(std::clamp<long long>(c, 0, most));
}

// The index-th hole of a row in a size; false when the size has no such hole.
bool RowHole(CGHoleRow* row, int size, int index, CPoint* at) {
    // Both kinds answer through the same test, so callers can probe any index; an index past the
    // end gives false and is no error.
    if (auto* drill = dynamic_cast<CGDrillHole*>(row)) return drill->GetHole(size, index, at, nullptr) != 0;
    auto* buttonhole = dynamic_cast<CGButtonHole*>(row);
    CGButtonHoleAttr hole;
    if (!buttonhole || index < 0 || !buttonhole->GetHoleAttributes(size, index, &hole)) return false;
    *at = hole.GetPosition();
    return true;
}

// A point on a hole of a row along a line: the row's hole nearest the pick in
// the hit size, graded along the row's line, and in every size that has as
// many holes the hole of the same index there. Empty when the pick is on no
// such row.
std::vector<CPoint> OnRowHole(const CPickInfo& pick, int sizes) {
    std::vector<CPoint> positions;
    auto* row = dynamic_cast<CGHoleRow*>(pick.m_pHost);
    auto* line = row ? dynamic_cast<CGDPLine*>(row->GetAnchor()) : nullptr;
    const int hit = pick.m_nSize;
    int index = -1;
    // A hole standing on a point has no line here and leaves with an empty list, as does a pick
    // without a valid size; the caller then fills in the picked position.
    if (!line || hit < 0 || hit >= sizes) return positions;
    auto* drill = dynamic_cast<CGDrillHole*>(row);
    auto* buttonhole = dynamic_cast<CGButtonHole*>(row);
    if (drill) NearestDrillHoleIndex(hit, pick.m_pt.x, pick.m_pt.y, drill, &index);
    else if (buttonhole) NearestButtonholeIndex(hit, pick.m_pt.x, pick.m_pt.y, buttonhole, &index);
    CPoint at;
    if (index < 0 || !RowHole(row, hit, index, &at)) return positions;
    // A scratch point carries the grading along the line.
    CGDPPoint scratch(row->GetPattern(), 0, 0);
    for (int s = 0; s < sizes; ++s) scratch.SetPos(s, at.x, at.y);
    // The hit size is the reference: the scratch point starts at the hole's place there, and its
    // positions in the other sizes are read back below.
    line->GradePointAlong(hit, &scratch);
    for (int s = 0; s < sizes; ++s) {
        CPoint own;
        // The row's own hole wins over the graded place. If the hole with index 3 was picked, a
        // size with only two holes has none at that index and takes the scratch point's position.
        positions.push_back(RowHole(row, s, index, &own) ? own : scratch.GetPos(s));
    }
    return positions;
}

}  // namespace

CGDPPoint* CHolePlacement::MakeAnchorPoint(const CPickInfo& pick) {
    CGPattern* piece = pick.m_pPiece;
    if (!piece) return nullptr;
    const int sizes = SizeCount(piece);
    std::vector<CPoint> positions;
    const auto* row = dynamic_cast<const CGHoleRow*>(pick.m_pHost);
    const auto* anchor = row ? dynamic_cast<const CGDPPoint*>(row->GetAnchor()) : nullptr;
    // A pick on a hole that stands on a point takes that point's positions size by size, so the
    // new hole starts out graded like the old one. A hole in a row along a line has no such point
    // and goes to OnRowHole.
    if (pick.m_nKind == PICK_PIECE_ELEMENT && anchor) {
        for (int s = 0; s < anchor->GetPosCount(); ++s) positions.push_back(anchor->GetPos(s));
    } else if (pick.m_nKind == PICK_PIECE_ELEMENT) {
        positions = OnRowHole(pick, sizes);
    } else {
        positions = GetPickSizePositions(pick);
    }
    // Makes exactly one position per size: surplus entries are cut, and sizes the pick gave
    // nothing for get the picked position itself, ungraded.
    positions.resize(static_cast<std::size_t>(sizes), pick.m_pt);
    CGDPPoint* point = NewHiddenPoint(piece);
    for (int s = 0; s < sizes; ++s) {
        const CPoint p = positions[static_cast<std::size_t>(s)];
        point->SetPos(s, p.x, p.y);
    }
    return point;
}

void CHolePlacement::ApplySizeOffsets(CGDPPoint* point, bool includeBase, const std::vector<int>& offsetsX,
                                      const std::vector<int>& offsetsY) {
    CGPattern* piece = point ? point->GetOwnerPattern() : nullptr;
    const int sizes = SizeCount(piece);
    if (!piece || static_cast<int>(offsetsX.size()) != sizes || static_cast<int>(offsetsY.size()) != sizes) return;
    const int b = piece->GetStyle()->GetBaseSizeIndex();
    for (int s = 0; s < sizes && s < point->GetPosCount(); ++s) {
        // Skipping the base size keeps a single hole where the user clicked, while the other sizes
        // still move by their offsets.
        if (s == b && !includeBase) continue;
        // The typed y runs against the stored y, hence the minus. In an unturned piece, offsets of
        // 10 and 20 move the point by +10 in x and -20 in y.
        const CPoint d = piece->UnrotatePoint(offsetsX[static_cast<std::size_t>(s)], -offsetsY[static_cast<std::size_t>(s)]);
        const CPoint p = point->GetPos(s);
        point->SetPos(s, p.x + d.x, p.y + d.y);
    }
    // Told to the piece once, after all sizes have moved.
    piece->UpdateCtrlPoint(point);
}

// Only a strictly larger entry replaces the best, so the first of equal sizes is reported: {2, 5,
// 5} gives 5 at index 1. An empty array leaves *index unwritten, and index may be null.
int CHolePlacement::MaxPerSizeCount(const std::vector<int>& counts, int* index) {
    if (counts.empty()) return 0;
    int best = counts[0], at = 0;
    for (std::size_t i = 1; i < counts.size(); ++i)
        if (counts[i] > best) {
            best = counts[i];
            at = static_cast<int>(i);
        }
    if (index) *index = at;
    return best;
}

CPoint CHolePlacement::RowEndPoint(const CGPattern* piece, CPoint start, int count, int offsetX, int offsetY,
                                   bool grouped, int perGroup, int groupSpacing) {
    if (count == 0) return start;
    const CPoint d = piece->UnrotatePoint(offsetX, -offsetY);
    // The length of the offset is the distance from the last hole of one group to the first of the
    // next, not from group start to group start.
    const double b = std::hypot(double(d.x), double(d.y));
    // Three groups of 2 with an offset of 50 and a group spacing of 10 need 2 * 50 + 1 * 10 * 3 =
    // 130. Without groups, three holes need 2 * 50 = 100.
    const double n = count;
    const double length =
        grouped ? (n - 1) * b + (perGroup - 1.0) * groupSpacing * n : (n - 1) * b;
    CPoint end = start;
    if (length != 0.0) {
        // The offset gives the direction and the computed length the distance. With a zero offset
        // there is no direction to follow, so the groups' own spacing is laid out along x.
        if (b != 0.0) end = PointTowards(start, CPoint(start.x + d.x, start.y + d.y), length);
        else end = CPoint(start.x + static_cast<int>(std::lround((perGroup - 1.0) * groupSpacing * n)), start.y);
    }
    // The two ends of the row's line never coincide.
    if (end == start) end.x += piece->GetStyle()->GetUnitsPerMM();
    return end;
}

// The sizes come from the current style, not from the line's piece. Each length is measured on the
// polyline built for that size, and a null line gives an empty array.
std::vector<int> CHolePlacement::LinePerSizeLengths(CGDPLine* line) {
    std::vector<int> out;
    const CGStyle* style = line ? GetCurrentStyle() : nullptr;
    for (int s = 0; style && s < style->GetSizeCount(); ++s) {
        CPointList polyline;
        line->BuildSizePolyline(s, &polyline);
        out.push_back(PolylineLength(polyline));
    }
    return out;
}

int CHolePlacement::Run(CTKSTool& tool, CHoleKind& kind, const CPickInfo& pick) {
    if (pick.m_nKind == PICK_NONE) return 0;
    // Saved before the pick is resolved, because resolving may already add a temporary copy to the
    // piece, and a rollback has to cover that too.
    tool.SaveUndo();
    m_bStyleChanged = 0;
    int made = 0;
    // A working copy, since resolving a drafting pick replaces it with a pick on the copied
    // element; the branches below then see a piece pick like any other.
    CPickInfo use = pick;
    if (use.m_pPiece || kind.ResolveDraftingPick(&use)) {
        if (use.m_nKind == PICK_PIECE_ELEMENT && dynamic_cast<CGAssistantCurve*>(use.m_pHost))
            made = HolesOnLine(kind, use);
        else if (use.m_pPiece)
            made = HolesAtPoint(tool, kind, use);
    }
    // Runs on success and failure alike, and only after the holes exist, so that a temporary copy
    // is dropped once nothing more has to be picked from it.
    kind.EndAction();
    // Nothing made: the entry goes back, so the undo list has no empty step.
    if (!made && !m_bStyleChanged) tool.RollBack();
    CTKSTool::Redraw();
    return made;
}

int CHolePlacement::HolesAtPoint(CTKSTool&, CHoleKind& kind, const CPickInfo& pick) {
    CGPattern* piece = pick.m_pPiece;
    const int b = piece->GetStyle()->GetBaseSizeIndex();
    // A trial hole on its own anchor goes into the piece first, so the dialog has a real hole to
    // change and show. It is kept only when a single hole results.
    CGDPPoint* anchor = MakeAnchorPoint(pick);
    CGHoleRow* hole = kind.NewHole(piece);
    hole->SetOnPoint(anchor);
    piece->AddPrimitive(hole);
    CHolePointValues v;
    v.Fresh(SizeCount(piece));
    if (kind.RunPointDialog(hole, anchor->GetPos(b), &v) != IDOK) {
        m_bStyleChanged = v.styleChanged;
        Discard(piece, hole);
        return 0;
    }
    // The group size is raised to at least 1 before the counts are held, as they are limited by it
    // and multiplied with it below.
    v.perGroup = std::max(1, v.perGroup);
    HoldCounts(&v.counts, v.grouped ? v.perGroup : 1);
    // One group can still be several holes: a largest count of 1 with groups of 3 gives 3 and
    // takes the row branch, not the single-hole one.
    const int n = MaxPerSizeCount(v.counts, nullptr) * (v.grouped ? v.perGroup : 1);
    if (n <= 0) {
        Discard(piece, hole);
        return 0;
    }
    if (n == 1) {
        // One hole: the base size keeps the clicked place.
        ApplySizeOffsets(anchor, false, v.startX, v.startY);
        CTKSTool::AddToAllSizes(hole);
        return 1;
    }
    // Read before the trial hole is deleted, as the dialog's attribute changes live only in it.
    // The branches below build new anchors from the pick, since the trial's anchor goes with it.
    kind.TakeAttributesFrom(hole);
    Discard(piece, hole);
    if (v.linked) MakeRowOnNewLine(kind, pick, v);
    else MakeSeparateHoles(kind, pick, v);
    return 1;
}

void CHolePlacement::MakeRowOnNewLine(CHoleKind& kind, const CPickInfo& pick, const CHolePointValues& v) {
    CGPattern* piece = pick.m_pPiece;
    const int sizes = SizeCount(piece);
    CGDPPoint* first = MakeAnchorPoint(pick);
    // Here the base size moves too, unlike for a single hole.
    ApplySizeOffsets(first, true, v.startX, v.startY);
    CGDPPoint* last = NewHiddenPoint(piece);
    std::vector<int> counts = v.counts;
    counts.resize(static_cast<std::size_t>(sizes), 0);
    for (int s = 0; s < sizes; ++s) {
        const int ox = At(v.offsetX, s), oy = At(v.offsetY, s);
        const CPoint end = RowEndPoint(piece, first->GetPos(s), counts[static_cast<std::size_t>(s)], ox, oy,
                                       v.grouped != 0, v.perGroup, At(v.groupSpacings, s));
        last->SetPos(s, end.x, end.y);
        // Without an offset nothing separates one group from the next, so this size places a
        // single group. The row's end has already been worked out from the typed count.
        if (ox == 0 && oy == 0) counts[static_cast<std::size_t>(s)] = 1;
    }
    auto* line = new CGDPLine(piece, g_LineColor, 0);
    CGDCtrlPointList nodes;
    // Head and tail are the row's first and last point, which matches direction 1 and the start
    // and end points set below.
    for (CGDPPoint* p : {first, last}) {
        auto* node = new CGDCtrlPoint();
        node->m_pPoint = p;
        node->m_nType = NODE_CORNER;
        node->m_nGrading = 1;
        nodes.AddTail(node);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    CHoleRowParams params;
    params.anchor = line;
    // The typed spacing is not stored but comes out of the line's length: 4 holes with an offset
    // of 100 put the end 300 away, and spreading them evenly gives 100 again.
    params.mode = HOLES_EVENLY;
    params.counts = counts;
    params.startPoint = first;
    params.direction = 1;
    params.firstDistances.assign(static_cast<std::size_t>(sizes), 0);
    params.endPoint = last;
    params.lastDistances.assign(static_cast<std::size_t>(sizes), 0);
    params.groupSize = v.grouped ? v.perGroup : 1;
    params.groupSpacings = v.groupSpacings;
    params.gaps.assign(static_cast<std::size_t>(sizes), {});
    CGHoleRow* hole = kind.NewHole(piece);
    hole->SetParams(params);
    piece->AddPrimitive(hole);
    CTKSTool::AddToAllSizes(hole);
}

void CHolePlacement::MakeSeparateHoles(CHoleKind& kind, const CPickInfo& pick, const CHolePointValues& v) {
    CGPattern* piece = pick.m_pPiece;
    const int sizes = SizeCount(piece);
    // Each separate hole is added to all sizes, so the number of groups can't differ by size:
    // counts of {2, 3, 3} make 3 groups everywhere.
    const int groups = MaxPerSizeCount(v.counts, nullptr);
    const int perGroup = v.grouped ? v.perGroup : 1;
    CGDPPoint* point = MakeAnchorPoint(pick);
    // The step inside a group, per size, from the anchor before any offset.
    std::vector<int> stepX(static_cast<std::size_t>(sizes)), stepY(static_cast<std::size_t>(sizes));
    for (int s = 0; s < sizes; ++s) {
        const int ox = At(v.offsetX, s), oy = At(v.offsetY, s), d = At(v.groupSpacings, s);
        // With no offset to give a direction, the holes of a group step along x.
        CPoint step(d, 0);
        if (ox != 0 || oy != 0) {
            const CPoint p = point->GetPos(s);
            const CPoint dir = piece->UnrotatePoint(ox, oy);
            const CPoint q = d == 0 ? p : PointTowards(p, CPoint(p.x + dir.x, p.y + dir.y), d);
            // Turned forward again because ApplySizeOffsets turns it back and flips y itself. In
            // an unturned piece, an offset of (300, 400) with a spacing of 100 gives the step (60,
            // 80).
            step = piece->RotatePoint(q.x - p.x, q.y - p.y);
        }
        stepX[static_cast<std::size_t>(s)] = step.x;
        stepY[static_cast<std::size_t>(s)] = step.y;
    }
    ApplySizeOffsets(point, true, v.startX, v.startY);
    auto place = [&](CGDPPoint* at) {
        CGHoleRow* hole = kind.NewHole(piece);
        hole->SetOnPoint(at);
        piece->AddPrimitive(hole);
        CTKSTool::AddToAllSizes(hole);
    };
    // Each hole is placed relative to the one before it. With groups of 2, a spacing of 20 and an
    // offset of 100 in x, the holes fall at 0, 20, 120, 140, 240 and 260.
    CGDPPoint* last = point;
    for (int g = 0; g < groups; ++g) {
        if (g > 0) {
            // Every hole needs a point of its own: shifting a shared one would move the holes
            // already placed on it.
            last = CopyOfPoint(piece, last);
            ApplySizeOffsets(last, true, v.offsetX, v.offsetY);
        }
        place(last);
        for (int i = 1; i < perGroup; ++i) {
            last = CopyOfPoint(piece, last);
            ApplySizeOffsets(last, true, stepX, stepY);
            place(last);
        }
    }
}

int CHolePlacement::HolesOnLine(CHoleKind& kind, const CPickInfo& pick) {
    // The cast relies on Run, which comes here only after checking that the host is an assistant
    // curve.
    auto* curve = static_cast<CGAssistantCurve*>(pick.m_pHost);
    CGPattern* piece = pick.m_pPiece;
    CGDPLine* line = curve->GetLine();
    if (!line) return 0;
    const int sizes = SizeCount(piece);
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    if (nodes.GetCount() < 2 || !nodes.GetHead()->m_pPoint || !nodes.GetTail()->m_pPoint) return 0;
    CGDPPoint* first = nodes.GetHead()->m_pPoint;
    CGDPPoint* last = nodes.GetTail()->m_pPoint;
    int direction = 1;
    // A closed line starts and ends at its head node, so the picked end doesn't matter. On an open
    // line picked from its tail, the two points and the direction change together; they must
    // agree.
    if (line->IsClosed()) {
        last = first;
    } else if (!pick.m_bFromStart) {
        std::swap(first, last);
        direction = 0;
    }
    CHoleRowParams params;
    params.anchor = line;
    params.direction = direction;
    // Two holes per size and no end distances are the opening state shown while the dialog is up;
    // WriteHoleRow puts the accepted values in their place.
    params.counts.assign(static_cast<std::size_t>(sizes), 2);
    params.startPoint = first;
    params.endPoint = last;
    params.firstDistances.assign(static_cast<std::size_t>(sizes), 0);
    params.lastDistances.assign(static_cast<std::size_t>(sizes), 0);
    params.groupSpacings.assign(static_cast<std::size_t>(sizes), 0);
    params.gaps.assign(static_cast<std::size_t>(sizes), {});
    CGHoleRow* hole = kind.NewHole(piece);
    hole->SetParams(params);
    piece->AddPrimitive(hole);
    // In every size from the start: the row shows what the dialog types.
    CTKSTool::AddToAllSizes(hole);
    CHoleLineValues v;
    v.Fresh(sizes);
    if (kind.RunLineDialog(hole, direction, LinePerSizeLengths(line), &v) != IDOK) {
        // Kept from the dialog even on cancel, so Run leaves the undo entry in place when the
        // style itself was changed.
        m_bStyleChanged = v.styleChanged;
        Discard(piece, hole);
        return 0;
    }
    v.perGroup = std::max(1, v.perGroup);
    HoldCounts(&v.counts, v.grouped ? v.perGroup : 1);
    if (MaxPerSizeCount(v.counts, nullptr) <= 0) {
        Discard(piece, hole);
        return 0;
    }
    // The kind sets its own flags on the row before the values are written to it.
    kind.OnLineAccepted(hole, v);
    WriteHoleRow(hole, v);
    return 1;
}
