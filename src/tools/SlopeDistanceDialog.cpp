// The installed maker of the per-size distance dialog.
#include "tools/SlopeDistanceDialog.h"

namespace {

SlopeDistanceDialogFactory& Factory() {
    static SlopeDistanceDialogFactory factory;
    return factory;
}

}  // namespace

void SetSlopeDistanceDialogFactory(SlopeDistanceDialogFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<ISlopeDistanceDialog> MakeSlopeDistanceDialog() { return Factory() ? Factory()() : nullptr; }
