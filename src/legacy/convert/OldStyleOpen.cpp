#include "legacy/convert/OldStyleOpen.h"

#include "legacy/convert/ConvertMessages.h"
#include "legacy/convert/StyleConverter.h"

#include "legacy/early/EarlyBlock.h"
#include "legacy/style/OldMessages.h"
#include "legacy/style/OldStyle.h"
#include "model/elements/GStyle.h"
#include "settings/ViewSettings.h"

#include <limits>
#include <memory>

namespace {

// No early piece outlives the file it came from.
struct CEarlyBlockReset {
    ~CEarlyBlockReset() { g_EarlyBlock.Reset(); }
};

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
    // The drafting's top-left in the base size comes to the origin, an early
    // file's pieces moved with it; a file without drafting keeps its
    // positions.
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
    // What the conversion could not place, the user is told once.
    converter.LeftOutWarning(&done);
    return done;
}
