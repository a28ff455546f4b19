// The installed style codec.
#include "app/document/StyleCodec.h"

#include <atomic>

namespace {
std::atomic<CStyleCodec*> g_codec{nullptr};
}

CStyleCodec* GetStyleCodec() { return g_codec.load(); }

CStyleCodec* SetStyleCodec(CStyleCodec* codec) { return g_codec.exchange(codec); }
