// The installed style codec; the design-file codec when none is installed.
#include "app/document/StyleCodec.h"

#include "app/document/DesignFileCodec.h"

#include <atomic>

namespace {
std::atomic<CStyleCodec*> g_codec{nullptr};
}

CStyleCodec* GetStyleCodec() {
    static CDesignFileCodec designFile;
    CStyleCodec* codec = g_codec.load();
    return codec ? codec : &designFile;
}

CStyleCodec* SetStyleCodec(CStyleCodec* codec) { return g_codec.exchange(codec); }
