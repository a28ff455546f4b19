// COldEarlyBlock::AttachToOutlines: after an early file of one node per point
// is read, what hangs on a piece's outline is tied to it. Drill holes gather
// into one curve, V-darts' ends and kind-7 points become marked outline
// points, notches gather into one curve with their reference node on the
// outline, and pieces without an outline go. Every walk is bounded by the
// counts it starts with, so a damaged chain cannot hang the read.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurve.h"
#include "legacy/early/EarlyPiece.h"

#include <vector>

namespace {

constexpr int kDartEndMark = 0x800;
constexpr int kSevenPointMark = 0x1000;

// A smooth point becomes a corner of the same grading role.
void Demote(COldCurveNode* p) {
    if (!p) return;
    const int code = p->Code();
    if (code == kOldFollowingSmooth) p->kindWord = (p->kindWord & ~0xFF) | kOldFollowingCorner;
    else if (code == kOldGradedSmooth) p->kindWord = (p->kindWord & ~0xFF) | kOldGradedCorner;
}

// The points of a curve once around, as they stand before any change.
std::vector<COldCurveNode*> PointsOf(const COldEarlyCurve& c) {
    std::vector<COldCurveNode*> out;
    COldCurveNode* head = c.GetHead();
    if (!head) return out;
    COldCurveNode* p = head->IsPoint() ? head : c.NextPoint(head);
    COldCurveNode* first = p;
    for (int i = 0; i < c.GetNodeCount() && p && p->IsPoint(); ++i) {
        out.push_back(p);
        p = c.NextPoint(p);
        if (p == first) break;
    }
    return out;
}

// A new outline point run of the given kind word before the point after
// `hit`, each size at the matching node of `at`'s run; that next point is demoted.
void InsertOutlinePoint(COldEarlyClosedCurve& outline, COldCurveNode* hit, const COldCurveNode* at, int word) {
    COldCurveNode* next = outline.NextPoint(hit);
    if (!next) return;
    const int n = EarlySizeCount();
    COldCurveNode* own = outline.NewBefore(next, at->x, at->y, word, 0);
    const COldCurveNode* src = at;
    for (int s = 1; s < n; ++s) {
        src = src && src->next && src->next->Code() == kOldSizeCopy ? src->next : src;
        outline.NewBefore(next, src ? src->x : at->x, src ? src->y : at->y, kOldSizeCopy, own->pointId);
    }
    Demote(next);
}

// A point of a V-dart or a kind-7 curve tied to the outline: an outline point
// at it takes the mark, else one within 2 mm gets a marked point inserted
// after it. 1 when the outline changed so that its cache must be rebuilt.
int AttachPoint(COldEarlyClosedCurve& outline, const COldCurveNode* p, int mark, bool demotePrevious) {
    if (COldCurveNode* on = outline.FindPointAt(p->x, p->y)) {
        on->kindWord |= mark;
        Demote(on);
        if (demotePrevious) Demote(outline.PrevPoint(on));
        return 0;
    }
    COldCurveNode* hit = nullptr;
    int hx = 0, hy = 0;
    if (!outline.HitPoint(p->x, p->y, 2.0, &hit, &hx, &hy) || !hit) return 0;
    InsertOutlinePoint(outline, hit, p, mark | kOldFollowingCorner);
    return 1;
}

struct CNotchNodes {
    std::vector<COldCurveNode*> nodes;  // A's run, B's run, C, D
};

// A notch curve cut into its notches of 2N + 2 nodes; a short rest is left out.
std::vector<CNotchNodes> NotchesOf(const COldEarlyCurve& c) {
    const int n = EarlySizeCount();
    const int per = 2 * n + 2;
    std::vector<CNotchNodes> out;
    COldCurveNode* p = c.GetHead();
    const int whole = per > 0 ? c.GetNodeCount() / per : 0;
    for (int k = 0; k < whole && p; ++k) {
        CNotchNodes notch;
        for (int i = 0; i < per && p; ++i, p = p->next) notch.nodes.push_back(p);
        out.push_back(std::move(notch));
    }
    return out;
}

// Where a notch's reference node D belongs: where it is when an outline point
// lies there, else at the outline point hit near A, else at the outline's head.
void PlaceReference(const COldEarlyClosedCurve& outline, const COldCurveNode* a, int* x, int* y) {
    if (outline.FindPointAt(*x, *y)) return;
    COldCurveNode* hit = nullptr;
    int hx = 0, hy = 0;
    const COldCurveNode* to = outline.HitPoint(a->x, a->y, 2.0, &hit, &hx, &hy) && hit ? hit : outline.GetHead();
    if (!to) return;
    *x = to->x;
    *y = to->y;
}

void AttachPiece(COldEarlyPiece& piece, COldEarlyClosedCurve& outline) {
    COldEarlyCurve* holes = nullptr;
    COldEarlyCurve* notches = nullptr;
    // The chain as it stands: curves merged into others go as the walk passes them.
    std::vector<COldEarlyCurve*> curves;
    COldEarlyCurve* c = piece.GetFirstCurve();
    for (int k = 0; k < piece.GetCurveCount() && c; ++k, c = c->next) curves.push_back(c);
    for (COldEarlyCurve* curve : curves) {
        switch (curve->GetKind()) {
        case 2:
            if (!holes) {
                holes = curve;
                break;
            }
            for (COldCurveNode* p = curve->GetHead(); p;) {
                holes->NewTail(p->x, p->y, p->kindWord, p->pointId);
                p = p->next == curve->GetHead() ? nullptr : p->next;
            }
            piece.RemoveCurve(curve);
            break;
        case 6:
        case 24: {
            const std::vector<COldCurveNode*> points = PointsOf(*curve);
            if (points.size() < 3) break;
            // An end the outline neither holds nor passes within 2 mm stays
            // where it is: the dart then stays off the outline.
            if (AttachPoint(outline, points[0], kDartEndMark, true)) outline.RebuildCache();
            if (AttachPoint(outline, points[2], kDartEndMark, true)) outline.RebuildCache();
            break;
        }
        case 7:
        case 25:
            // Later points are hit against the outline as it now stands.
            for (const COldCurveNode* p : PointsOf(*curve))
                if (AttachPoint(outline, p, kSevenPointMark, false)) outline.RebuildCache();
            break;
        case 13:
        case 23: {
            std::vector<CNotchNodes> list = NotchesOf(*curve);
            if (!notches) {
                notches = curve;
                for (CNotchNodes& notch : list) {
                    COldCurveNode* d = notch.nodes.back();
                    PlaceReference(outline, notch.nodes.front(), &d->x, &d->y);
                }
                break;
            }
            for (CNotchNodes& notch : list) {
                const COldCurveNode* a = notch.nodes.front();
                for (std::size_t i = 0; i + 1 < notch.nodes.size(); ++i) {
                    const COldCurveNode* p = notch.nodes[i];
                    notches->NewTail(p->x, p->y, p->kindWord, p->pointId);
                }
                const COldCurveNode* d = notch.nodes.back();
                int x = d->x, y = d->y;
                PlaceReference(outline, a, &x, &y);
                notches->NewTail(x, y, d->kindWord, a->pointId);
            }
            piece.RemoveCurve(curve);
            break;
        }
        default: break;
        }
    }
}

}  // namespace

int COldEarlyBlock::AttachToOutlines(int allPieces) {
    COldEarlyPiece* piece = m_pieces.head;
    const int count = m_pieces.count;
    for (int i = 0; i < count && piece; ++i) {
        COldEarlyPiece* next = piece->next == m_pieces.head ? nullptr : piece->next;
        // Pieces not chosen (state word 0) are passed over unless all are asked.
        if (allPieces || piece->stateWord != 0) {
            COldEarlyCurve* found = nullptr;
            auto* outline = piece->FindCurve(0, &found) ? dynamic_cast<COldEarlyClosedCurve*>(found) : nullptr;
            if (!outline || !outline->GetHead()) RemovePiece(piece);
            else AttachPiece(*piece, *outline);
        }
        piece = next;
    }
    return m_pieces.count > 0 && m_sizes.count > 0 ? 1 : 0;
}
