/*
 * Passes each beep to one replaceable handler, held in a function-local static that is built on
 * first use.
 */
#include "platform/Beep.h"

#include <utility>

namespace {

std::function<void(UINT)>& Handler() {
    static std::function<void(UINT)> handler;
    return handler;
}

}  // namespace

void MessageBeep(UINT type) {
    if (Handler()) Handler()(type);
}

void SetMessageBeepHandler(std::function<void(UINT)> handler) { Handler() = std::move(handler); }
