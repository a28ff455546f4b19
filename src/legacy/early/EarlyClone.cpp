/*
 * Makes deep copies of curves and whole pieces, and offers two small clean-up entries for curve
 * nodes and the shared block. A piece is copied field by field, then its curve chain is walked and
 * each curve goes through CloneEarlyCurve before joining the new piece. A curve copy starts as an
 * empty curve of the same kind, gets the common words, then the nodes, and last the fields that
 * belong to its class.
 */
#include "legacy/early/EarlyClone.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"

// The mode decides how nodes are carried. For a point with pointId 7, mode 0 duplicates the whole
// node and so keeps 7, mode 1 passes 1 to NewTail, and any other value passes 0. The result is
// null when NewEarlyCurve gives nothing for the kind.
COldEarlyCurve* CloneEarlyCurve(const COldEarlyCurve& curve, int mode) {
    COldEarlyCurve* copy = NewEarlyCurve(curve.GetKind());
    if (!copy) return nullptr;
    copy->styleWord = curve.styleWord;
    copy->storedValue = curve.storedValue;
    copy->secondStoredValue = curve.secondStoredValue;
    // Copied apart from the kind used to create the curve, since the two can differ:
    // SplitAtOutline stores 15 on a COldEarlyCurve9.
    copy->storedKind = curve.storedKind;
    const COldCurveNode* p = curve.GetHead();
    // The walk ends at the node count or a broken link, whichever comes first.
    for (int i = 0; i < curve.GetNodeCount() && p; ++i, p = p->next) {
        if (mode == 0) {
            auto* n = new COldCurveNode(*p);
            // Cleared so the duplicate does not enter the new chain with pointers to the source's
            // neighbours.
            n->previous = n->next = nullptr;
            copy->AppendCopy(n);
            continue;
        }
        // Mode 1 numbers every point 1; mode 2 lets the copy number its points anew.
        COldCurveNode* n = copy->NewTail(p->x, p->y, p->kindWord, mode == 1 ? 1 : 0);
        // NewTail takes no extraValue, so it is set afterwards.
        if (n) n->extraValue = p->extraValue;
    }
    // The source's class is tested, while the copy is cast unchecked: this relies on NewEarlyCurve
    // building the same class for that kind. A curve that matches no branch has only the common
    // words and nodes copied.
    if (auto* s3 = dynamic_cast<const COldEarlyCurve3*>(&curve)) {
        auto* d = static_cast<COldEarlyCurve3*>(copy);
        d->style = s3->style;
        d->spareLength = s3->spareLength;
        d->barLength = s3->barLength;
        d->tackLength = s3->tackLength;
        d->width = s3->width;
        d->innerRadius = s3->innerRadius;
        d->eyeRadius = s3->eyeRadius;
    } else if (auto* s7 = dynamic_cast<const COldEarlyCurve7Base*>(&curve)) {
        static_cast<COldEarlyCurve7Base*>(copy)->baseFlag = s7->baseFlag;
    } else if (auto* s11 = dynamic_cast<const COldEarlyCurve11*>(&curve)) {
        auto* d = static_cast<COldEarlyCurve11*>(copy);
        d->x = s11->x;
        d->y = s11->y;
        d->font = s11->font;
        d->text = s11->text;
    } else if (auto* s26 = dynamic_cast<const COldEarlyCurve26*>(&curve)) {
        auto* d = static_cast<COldEarlyCurve26*>(copy);
        for (int k = 0; k < 3; ++k) d->arrays[k] = s26->arrays[k];
        d->wordA = s26->wordA;
        // The node is owned by its curve, so the copy gets one of its own; only kindWord, x and y
        // are carried over.
        if (s26->extraNode) {
            d->extraNode = std::make_unique<COldCurveNode>();
            d->extraNode->kindWord = s26->extraNode->kindWord;
            d->extraNode->x = s26->extraNode->x;
            d->extraNode->y = s26->extraNode->y;
        }
    } else if (auto* s27 = dynamic_cast<const COldEarlyCurve27*>(&curve)) {
        static_cast<COldEarlyCurve27*>(copy)->word = s27->word;
    } else if (auto* s28 = dynamic_cast<const COldEarlyCurve28*>(&curve)) {
        auto* d = static_cast<COldEarlyCurve28*>(copy);
        d->type = s28->type;
        d->firstKind = s28->firstKind;
        d->secondKind = s28->secondKind;
        d->name = s28->name;
    }
    return copy;
}

// Empties the curve of nodes; the curve object itself is not deleted here.
void FreeEarlyCurveNodes(COldEarlyCurve& curve) { curve.DeleteNodes(); }

// The block is global and COutlineClip reads its first size from it, so a reset reaches beyond any
// single piece.
void ResetEarlyBlock() { g_EarlyBlock.Reset(); }

COldEarlyPiece* CloneEarlyPiece(const COldEarlyPiece& piece) {
    auto* copy = new COldEarlyPiece();
    copy->identifier = piece.identifier;
    copy->stateWord = piece.stateWord;
    copy->upgradedFlag = piece.upgradedFlag;
    copy->changedFlag = piece.changedFlag;
    copy->rotation = piece.rotation;
    copy->flipHorizontal = piece.flipHorizontal;
    copy->flipVertical = piece.flipVertical;
    copy->markerWord = piece.markerWord;
    for (int i = 0; i < 4; ++i) copy->reserved[i] = piece.reserved[i];
    copy->text1 = piece.text1;
    copy->text2 = piece.text2;
    copy->text3 = piece.text3;
    copy->countText = piece.countText;
    copy->materialText = piece.materialText;
    copy->shrinkage1 = piece.shrinkage1;
    copy->shrinkage2 = piece.shrinkage2;
    copy->firstAttribute = piece.firstAttribute;
    copy->grainArrowStyle = piece.grainArrowStyle;
    copy->secondAttribute = piece.secondAttribute;
    copy->thirdAttribute = piece.thirdAttribute;
    copy->fourthAttribute = piece.fourthAttribute;
    copy->fifthAttribute = piece.fifthAttribute;
    // The bounds are taken as stored, not worked out again from the copied curves.
    copy->minX = piece.minX;
    copy->maxX = piece.maxX;
    copy->minY = piece.minY;
    copy->maxY = piece.maxY;
    copy->trackLeft = piece.trackLeft;
    copy->trackTop = piece.trackTop;
    copy->trackRight = piece.trackRight;
    copy->trackBottom = piece.trackBottom;
    copy->refX = piece.refX;
    copy->refY = piece.refY;
    copy->refVecX = piece.refVecX;
    copy->refVecY = piece.refVecY;
    copy->storedInt1 = piece.storedInt1;
    copy->storedInt2 = piece.storedInt2;
    const COldEarlyCurve* c = piece.GetFirstCurve();
    for (int i = 0; i < piece.GetCurveCount() && c; ++i, c = c->next) {
        COldEarlyCurve* cc = CloneEarlyCurve(*c);
        copy->AddCurve(cc);
    }
    return copy;
}
