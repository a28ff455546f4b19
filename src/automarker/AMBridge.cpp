// The bridge's operations. Order within a marker call: the library is claimed
// (one call at a time), the engine is loaded and its entry point looked up, the
// counts are checked, the records converted; the callbacks are open only while the
// engine runs and are closed before the copies are freed and the engine unloaded.
#include "automarker/AMBridge.h"

#include "automarker/AMCallState.h"
#include "automarker/EngineLibrary.h"

namespace {

// Opens the callbacks for the engine's run and closes them (waiting for any still
// running) before the converted arrays it points into go away.
class CAMCallbacksOpen {
public:
    // The state keeps these pointers, not copies: during the run callback 1 walks m_pieceCount
    // entries of both arrays and writes results into the caller's own pieces. So input must keep
    // its piece array unchanged in place until Close has returned.
    CAMCallbacksOpen(const CAMCall& call, CTNInput& input) {
        CAMCallState::Get().Open(call.m_pCallerPieces, input.m_pieces.Data(),
                                 call.m_arrays.m_pieceCount, call.m_pfnCallback1,
                                 call.m_pfnCallback2, call.m_pfnCallback3);
    }
    CAMCallbacksOpen(const CAMCallbacksOpen&) = delete;
    CAMCallbacksOpen& operator=(const CAMCallbacksOpen&) = delete;
    ~CAMCallbacksOpen() { CAMCallState::Get().Close(); }
};

// The call must match the engine's 53 positions one by one, since nearly all are plain integers
// and a swapped pair would still compile. v[0] to v[17] land at positions 18 to 35, six zeros fill
// 36 to 41, and v[18] to v[25] land at 42 to 49, ahead of the callbacks.
std::int32_t CallTessellon(void* entry, const CAMCall& c, CTNInput& in) {
    const std::int32_t* v = c.m_values;
    const CAMArrays& a = c.m_arrays;
    return reinterpret_cast<PFNTessellon>(entry)(
        1, in.m_pieces.Data(), a.m_pieceCount, in.m_outlines.Data(), in.m_vertexPointers.Data(),
        a.m_outlineCount, in.m_records8.Data(), a.m_records8Count, in.m_records44.Data(),
        a.m_records44Count, in.m_records20.Data(), c.m_records20Value, a.m_records20Count,
        in.m_records16.Data(), a.m_records16Count, in.m_records68.Data(), a.m_records68Count,
        v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13],
        v[14], v[15], v[16], v[17], 0, 0, 0, 0, 0, 0, v[18], v[19], v[20], v[21], v[22], v[23],
        v[24], v[25], AMCallback1, AMCallback2, AMCallback3, 0);
}

// Differs from CallTessellon in more than the name: m_optValue is argument 2, there is no
// AMRecord68 pair, and six more zeros stand at 17 to 22. That puts v[0] at 23, v[18] at 47 and the
// mode at 55. The AMOptCallback set is required here, because the state turns away callbacks whose
// kind is not the claimed one.
std::int32_t CallTessellonMOS(void* entry, const CAMCall& c, CTNInput& in) {
    const std::int32_t* v = c.m_values;
    const CAMArrays& a = c.m_arrays;
    return reinterpret_cast<PFNTessellonMOS>(entry)(
        1, c.m_optValue, in.m_pieces.Data(), a.m_pieceCount, in.m_outlines.Data(),
        in.m_vertexPointers.Data(), a.m_outlineCount, in.m_records8.Data(), a.m_records8Count,
        in.m_records44.Data(), a.m_records44Count, in.m_records20.Data(), c.m_records20Value,
        a.m_records20Count, in.m_records16.Data(), a.m_records16Count, 0, 0, 0, 0, 0, 0, v[0],
        v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14],
        v[15], v[16], v[17], 0, 0, 0, 0, 0, 0, v[18], v[19], v[20], v[21], v[22], v[23], v[24],
        v[25], c.m_mode, AMOptCallback1, AMOptCallback2, AMOptCallback3, 0);
}

using PFNCallEngine = std::int32_t (*)(void*, const CAMCall&, CTNInput&);

// The checks run in a fixed order, which decides the code a caller sees: a call with bad counts
// made while another runs gets VAM_BUSY, and one made without an engine gets VAM_NOT_AVAILABLE.
std::int32_t RunMarkerCall(const CAMCall& call, EAMCallKind kind, const char* entryName,
                           PFNCallEngine pfnCall) noexcept {
    try {
        // The locals below are destroyed in reverse order, so their declaration order is the
        // clean-up order: callbacks closed, arrays freed, engine unloaded, claim released. Moving
        // one changes that.
        CAMCallClaim claim(kind);
        if (!claim.IsClaimed()) return VAM_BUSY;
        CEngineLibrary engine;
        if (!engine.Load()) return VAM_NOT_AVAILABLE;
        void* entry = engine.Find(entryName);
        if (!entry) return VAM_NOT_AVAILABLE;
        // Check accepts a piece count of 0, so it is refused here. Check must pass before Build,
        // which indexes the caller's arrays without testing them.
        if (call.m_arrays.m_pieceCount <= 0 || CTNInput::Check(call.m_arrays) != 0)
            return VAM_BAD_COUNT;
        CTNInput input;
        if (!input.Build(call.m_arrays)) return VAM_NO_MEMORY;
        CAMCallbacksOpen callbacks(call, input);
        // The result is taken before the destructors run, so it outlives the engine's unloading.
        return pfnCall(entry, call, input);
    } catch (...) {
        // Whatever is thrown becomes this code, since leaving a noexcept function by exception
        // would end the process.
        return VAM_NO_MEMORY;
    }
}

}  // namespace

std::int32_t RunTessellonAM(const CAMCall& call) noexcept {
    return RunMarkerCall(call, EAMCallKind::Marker, "Tessellon", CallTessellon);
}

std::int32_t RunTessellonOpt(const CAMCall& call) noexcept {
    // Tested before the claim, so a mode such as 2 is reported as VAM_BAD_MODE even while another
    // call runs.
    if (call.m_mode != 0 && call.m_mode != 1 && call.m_mode != 4) return VAM_BAD_MODE;
    // TessellonMOS takes no AMRecord68 array. Clearing the pair in a copy keeps a caller's
    // leftover count or pointer from failing Check or being copied by Build.
    CAMCall withoutRecords68 = call;
    withoutRecords68.m_arrays.m_pRecords68 = nullptr;
    withoutRecords68.m_arrays.m_records68Count = 0;
    return RunMarkerCall(withoutRecords68, EAMCallKind::Optimise, "TessellonMOS",
                         CallTessellonMOS);
}

std::int32_t RunGetTNOptEnvironment(const AMPiece* pPieces, std::int32_t pieceCount) noexcept {
    try {
        // This kind never opens the callbacks, so one arriving meanwhile returns 0. A busy library
        // is reported as VAM_NOT_AVAILABLE here, not VAM_BUSY.
        CAMCallClaim claim(EAMCallKind::Environment);
        if (!claim.IsClaimed()) return VAM_NOT_AVAILABLE;
        CEngineLibrary engine;
        if (!engine.Load()) return VAM_NOT_AVAILABLE;
        auto pfn = reinterpret_cast<PFNGetTNEnvironment>(engine.Find("GetTNEnvironment"));
        if (!pfn) return VAM_NOT_AVAILABLE;
        CAMArrays arrays;
        arrays.m_pPieces = pPieces;
        arrays.m_pieceCount = pieceCount;
        CTNInput input;
        // Unlike a marker call, a piece count of 0 is not refused by Check here. Only the pieces
        // are converted, and nothing is copied back to the caller.
        if (CTNInput::Check(arrays) != 0 || !input.BuildPieces(arrays)) return VAM_NOT_AVAILABLE;
        return pfn(input.m_pieces.Data(), pieceCount);
    } catch (...) {
        return VAM_NOT_AVAILABLE;
    }
}

std::int32_t RunDeleteTNOptEnvironment(std::int32_t value) noexcept {
    try {
        CAMCallClaim claim(EAMCallKind::Environment);
        if (!claim.IsClaimed()) return VAM_NOT_AVAILABLE;
        CEngineLibrary engine;
        if (!engine.Load()) return VAM_NOT_AVAILABLE;
        auto pfn = reinterpret_cast<PFNDeleteTNEnvironment>(engine.Find("DeleteTNEnvironment"));
        if (!pfn) return VAM_NOT_AVAILABLE;
        // Must come before Unload, as pfn points into the engine library. Unload clears the
        // handle, so the destructor's second Unload does nothing.
        pfn(value);
        // The engine's own answer is not passed on: the caller learns whether the
        // engine library could be unloaded again.
        return engine.Unload() ? 1 : 0;
    } catch (...) {
        return VAM_NOT_AVAILABLE;
    }
}
