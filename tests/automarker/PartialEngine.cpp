// A test engine that lacks entry points: built once with only "GetTNEnvironment"
// (answering 77) and once with only "DeleteTNEnvironment".
#include "EngineEvents.h"

#include "automarker/TNApi.h"

VL_ENGINE_EVENTS()

extern "C" {
#ifdef VL_ONLY_GET
std::int32_t GetTNEnvironment(TNPiece*, std::int32_t) { return 77; }
#else
std::int32_t DeleteTNEnvironment(std::int32_t) { return 0; }
#endif
}
