#include "legacy/early/EarlyKinds.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyDisplay.h"
#include "legacy/early/EarlyMath.h"
#include "platform/Rounding.h"

#include <algorithm>

namespace {


void StartBounds(int* minX, int* maxX, int* minY, int* maxY) {
    *minX = *minY = kEarlyMinStart;
    *maxX = *maxY = kEarlyMaxStart;
}

}  // namespace

void COldEarlyCurve6::MoveLegPoint(const COldNodeList& positions, COldCurveNode* leg) {
    if (!leg || positions.IsEmpty()) return;
    COldCurveNode* after = NextPoint(leg);
    COldCurveNode* tip = nullptr;
    COldCurveNode* other = nullptr;
    if (after && after->Code() == 5) {
        tip = after;
        other = NextPoint(tip);
    } else {
        tip = PrevPoint(leg);
        other = PrevPoint(tip);
    }
    if (!tip || !other) return;
    const int n = EarlySizeCount();
    const COldCurveNode* pos = positions.head;
    for (int i = 0; i < n && pos; ++i, pos = pos->next) {
        COldCurveNode* l = RunNode(leg, i);
        COldCurveNode* o = RunNode(other, i);
        COldCurveNode* t = RunNode(tip, i);
        const int oldMx = RoundClamp((double(l->x) + o->x) / 2), oldMy = RoundClamp((double(l->y) + o->y) / 2);
        l->x = pos->x;
        l->y = pos->y;
        const int newMx = RoundClamp((double(l->x) + o->x) / 2), newMy = RoundClamp((double(l->y) + o->y) / 2);
        t->x = RoundClamp(double(t->x) + newMx - oldMx);
        t->y = RoundClamp(double(t->y) + newMy - oldMy);
    }
}

void COldEarlyCurve9::Reverse() { ReversePoints(false); }

void COldEarlyCurve10::CircleBounds(int skipSize, int shownSizes, int* minX, int* maxX, int* minY, int* maxY) const {
    StartBounds(minX, maxX, minY, maxY);
    const int n = EarlySizeCount();
    COldCurveNode* p = m_nodes.head;
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next) {
        if (!p->IsPoint()) continue;
        // The radius run: the next value node after the centre.
        COldCurveNode* r = p->next;
        for (int k = 0; k < m_nodes.count && r->Code() != kOldValueNode; ++k) r = r->next;
        if (r->Code() != kOldValueNode) continue;
        const COldEarlySize* size = g_EarlyBlock.GetFirstSize();
        for (int s = 0; s < n; ++s, size = size ? size->next : nullptr) {
            const bool skip = skipSize >= 0 ? s == skipSize : s > 0 && (!shownSizes || !size || !size->shown);
            if (skip) continue;
            const COldCurveNode* c = RunNode(p, s);
            const double rad = RunNode(r, s)->x;
            EarlyWiden(RoundClamp(c->x - rad), RoundClamp(c->y - rad), minX, maxX, minY, maxY);
            EarlyWiden(RoundClamp(c->x + rad), RoundClamp(c->y + rad), minX, maxX, minY, maxY);
        }
    }
}
void COldEarlyCurve10::GetSizeBounds(const COldEarlySize* size, int* a, int* b, int* c, int* d) const {
    // Every size but the given one (all of them when it is not in the list).
    const int index = EarlySizeIndex(size);
    CircleBounds(index < 0 ? EarlySizeCount() : index, 1, a, b, c, d);
}
void COldEarlyCurve10::GetBounds(int shownSizes, int* a, int* b, int* c, int* d) const {
    CircleBounds(-1, shownSizes, a, b, c, d);
}

COldEarlyCurve11::COldEarlyCurve11(COldEarlyCurve* previous, COldEarlyCurve* next)
    : COldEarlyCurve(11, previous, next), font(g_EarlyTextFont) {
    font.lfHeight = EarlyTrunc(EarlyUnits() * (g_EarlyTextFont.lfHeight / 40.0));
}

void COldEarlyCurve11::GetBounds(int, int* minX, int* maxX, int* minY, int* maxY) const {
    StartBounds(minX, maxX, minY, maxY);
}

COldEarlyCurve26::COldEarlyCurve26(COldEarlyCurve* previous, COldEarlyCurve* next)
    : COldEarlyCurve(26, previous, next) {
    for (auto& a : arrays) a.assign(static_cast<std::size_t>(std::max(0, EarlySizeCount())), 0);
}

COldEarlyCurve26::~COldEarlyCurve26() { m_display.DeleteAll(); }

void COldEarlyCurve26::BuildDisplayList() {
    m_display.DeleteAll();
    m_hasDisplayList = true;
    COldCurveNode* p = m_nodes.head;
    for (int i = 0; i < m_nodes.count && p; ++i, p = p->next)
        if (p->IsPoint()) m_display.NewTail(p->x, p->y, p->kindWord, 0);
}
void COldEarlyCurve26::RebuildDisplayList() { BuildDisplayList(); }

void COldEarlyCurve26::GetBounds(int, int* minX, int* maxX, int* minY, int* maxY) const {
    StartBounds(minX, maxX, minY, maxY);
    const COldCurveNode* p = m_display.head;
    for (int i = 0; i < m_display.count && p; ++i, p = p->next) EarlyWiden(p->x, p->y, minX, maxX, minY, maxY);
}

COldEarlyCurve* NewEarlyCurve(int blockKind, COldEarlyCurve* previous, COldEarlyCurve* next) {
    switch (blockKind) {
        case 0: return new COldEarlyCurve0(previous, next);
        case 1: return new COldEarlyCurve1(previous, next);
        case 2: return new COldEarlyCurve2(previous, next);
        case 3: return new COldEarlyCurve3(previous, next);
        case 4: return new COldEarlyCurve4(previous, next);
        case 5: return new COldEarlyCurve5(previous, next);
        case 6: return new COldEarlyCurve6(previous, next);
        case 7: return new COldEarlyCurve7(previous, next);
        case 8: case 14: return new COldEarlyCurve8(previous, next);
        case 9: case 15: return new COldEarlyCurve9(previous, next);
        case 10: case 16: return new COldEarlyCurve10(previous, next);
        case 11: return new COldEarlyCurve11(previous, next);
        case 12: return new COldEarlyCurve12(previous, next);
        case 13: return new COldEarlyCurve13(previous, next);
        case 17: return new COldEarlyCurve17(previous, next);
        case 18: return new COldEarlyCurve18(previous, next);
        case 19: return new COldEarlyCurve19(previous, next);
        case 20: return new COldEarlyCurve20(previous, next);
        case 21: return new COldEarlyCurve21(previous, next);
        case 22: return new COldEarlyCurve22(previous, next);
        case 23: return new COldEarlyCurve23(previous, next);
        case 24: return new COldEarlyCurve24(previous, next);
        case 25: return new COldEarlyCurve25(previous, next);
        case 26: return new COldEarlyCurve26(previous, next);
        case 27: return new COldEarlyCurve27(previous, next);
        case 28: return new COldEarlyCurve28(previous, next);
        case 29: return new COldEarlyCurve29(previous, next);
        default: return nullptr;
    }
}
