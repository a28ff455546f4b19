#include "legacy/convert/OldStyleOpen.h"

#include "legacy/convert/ConvertMessages.h"
#include "legacy/convert/StyleConverter.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyCurve.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/pieces/OldPiece.h"
#include "legacy/pieces/OldPieceMessages.h"
#include "legacy/style/OldMessages.h"
#include "legacy/style/OldStyle.h"
#include "model/elements/GStyle.h"
#include "platform/ResourceStrings.h"
#include "settings/ViewSettings.h"

#include <limits>
#include <memory>

namespace {

// No early piece outlives the file it came from.
struct CEarlyBlockReset {
    ~CEarlyBlockReset() { g_EarlyBlock.Reset(); }
};

// The old piece items and early curve kinds read but not yet converted into
// the current model: a file holding one is refused naming it, so that
// nothing it holds is dropped unsaid (0 when every item converts).
UINT UnconvertedItemName(const COldStyle& old) {
    for (POSITION pos = old.GetFirstPiecePosition(); pos;) {
        const COldPiece* piece = old.GetNextPiece(pos);
        if (!piece) continue;
        for (POSITION item = piece->GetFirstItemPosition(); item;) {
            const COldPieceItem* it = piece->GetNextItem(item);
            if (!it) continue;
            switch (it->GetKind()) {
            case COldPieceItem::kDart: return IDS_OLD_NAME_DARTS;
            default: break;
            }
        }
    }
    // The early pieces' V-darts (6), notches (13) and pleat lines (7, 18-20,
    // 23-25) have no converter yet.
    const auto& pieces = g_EarlyBlock.Pieces();
    const COldEarlyPiece* piece = pieces.head;
    for (int k = 0; k < pieces.count && piece; ++k) {
        const COldEarlyCurve* curve = piece->GetFirstCurve();
        for (int c = 0; c < piece->GetCurveCount() && curve; ++c) {
            switch (curve->GetKind()) {
            case 6: return IDS_OLD_NAME_DARTS;
            case 13: return IDS_OLD_NAME_NOTCHES;
            case 7: case 18: case 19: case 20: case 23: case 24: case 25: return IDS_OLD_NAME_PLEATS;
            default: break;
            }
            curve = curve->next;
            if (curve == piece->GetFirstCurve()) break;
        }
        piece = piece->next;
        if (piece == pieces.head) break;
    }
    return 0;
}

}  // namespace

CReadResult ReadOldDesignFile(CArchive& ar, CGStyle* style, CConvertHost* host) {
    CEarlyBlockReset reset;
    CReadResult result;
    // Deleted inside the guard's span: the pieces and items ask g_OldStyle
    // while they go.
    auto old = std::make_unique<COldStyle>("", "", "", "", "", g_SystemDisplayFont, 162, 1, 100);
    COldStyleGuard guard(old.get());
    int contentKind = 0;
    if (old->Read(ar, contentKind, &result) != 1) {
        old.reset();
        result.code = 0;
        return result;
    }
    if (const UINT name = UnconvertedItemName(*old)) {
        old.reset();
        CReadResult refused;
        refused.messageId = IDS_OLD_CANNOT_READ_YET;
        refused.args = {LoadResString(name)};
        return refused;
    }
    // The drafting's top-left in the base size comes to the origin; a file
    // without drafting keeps its positions.
    const CRect bounds = old->GetBounds(old->GetBaseSizeIndex());
    // A damaged file's corner may lie at the int limit, whose negation has
    // no int: the place one unit off is beyond the range anyway.
    auto negated = [](LONG v) { return v == std::numeric_limits<LONG>::min() ? std::numeric_limits<LONG>::max() : -v; };
    CStyleConverter converter(style, host);
    const int converted =
        converter.ConvertOldStyle(old.get(), contentKind, negated(bounds.left), negated(bounds.top), 0);
    old.reset();
    if (!converted) {
        CReadResult refused;
        refused.messageId = IDS_CONVERT_OUT_OF_RANGE;
        return refused;
    }
    style->CleanUpAfterLoad();
    CReadResult done;
    done.code = 1;
    return done;
}
