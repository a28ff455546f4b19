#include "platform/HeapSettings.h"

#include <malloc.h>

namespace {
constexpr int kArenas = 4;
}

void SetHeapForLargeDocuments() {
#ifdef M_MXFAST
    // 0 turns the quick lists off; the per-thread caches of the smallest
    // blocks stay, so a short burst of small allocations is as fast as before.
    mallopt(M_MXFAST, 0);
#endif
    mallopt(M_ARENA_MAX, kArenas);
}
