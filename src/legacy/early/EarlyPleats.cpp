// The early pleat curves (kinds 7, 20, 25: points in pairs, one fold line a
// pair) turned into plain open assistant lines before a piece is upgraded,
// and the upgraded mark on the curves the upgrade takes over. The fold lines
// a pleat shape could add are computed from three pleat-line lengths that
// are fixed at 0 here, so they add none.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurve.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"

#include <vector>

namespace {

// The curves of the chain once around, as they stand now.
std::vector<COldEarlyCurve*> ChainOf(const COldEarlyPiece& piece) {
    std::vector<COldEarlyCurve*> out;
    COldEarlyCurve* c = piece.GetFirstCurve();
    for (int k = 0; k < piece.GetCurveCount() && c; ++k, c = c->next) out.push_back(c);
    return out;
}

bool TakenOver(int kind) {
    return (kind >= 0 && kind <= 11) || (kind >= 13 && kind <= 16) || (kind >= 21 && kind <= 25) || kind == 29;
}

}  // namespace

void COldEarlyPiece::ConvertPleatCurves() {
    COldEarlyCurve* seven = nullptr;
    if (!FindCurve(7, &seven)) return;
    int pleatKind = 7;
    COldEarlyCurve* other = nullptr;
    if (FindCurve(12, &other) && HasNegativeParameter()) pleatKind = 20;
    else if (FindCurve(21, &other) && !HasNegativeParameter()) pleatKind = 25;
    const int n = EarlySizeCount();
    const std::vector<COldEarlyCurve*> chain = ChainOf(*this);
    for (COldEarlyCurve* c : chain) {
        if (c->GetKind() != pleatKind) continue;
        const auto* base = dynamic_cast<const COldEarlyCurve7Base*>(c);
        int points = c->GetPointCount();
        COldCurveNode* node = c->GetHead();
        int left = c->GetNodeCount();
        while (points > 1 && n > 0 && left >= 2 * n && node) {
            COldEarlyCurve* line = NewEarlyCurve(9);
            if (base && base->baseFlag == 0) line->secondStoredValue = 1;
            for (int end = 0; end < 2; ++end)
                for (int s = 0; s < n && node; ++s, --left, node = node->next)
                    line->NewTail(node->x, node->y, s == 0 ? 0 : kOldSizeCopy, 0);
            line->styleWord = 1;
            COldEarlyCurve* added = line;
            AddCurve(added);
            if (auto* smooth = dynamic_cast<COldEarlySmoothCurve*>(line)) smooth->RebuildCache();
            points -= 2;
        }
    }
    for (COldEarlyCurve* c : chain)
        if (c->GetKind() == 7 || c->GetKind() == 20 || c->GetKind() == 25) RemoveCurve(c);
    RefreshCurves();
}

void COldEarlyPiece::MarkCurvesUpgraded() {
    for (COldEarlyCurve* c : ChainOf(*this))
        if (TakenOver(c->GetKind())) c->storedValue = 1;
}
