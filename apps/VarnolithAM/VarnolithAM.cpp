// libVarnolithAM.so: the four exports of the auto-marker bridge. Each gathers its
// arguments and hands them to the bridge; nothing else is exported.
#include "automarker/AMBridge.h"

namespace {

// Shared by the two long exports, so the array arguments they have in common are stored in one
// place. Only pointers and counts are stored: no element is copied, and the caller's arrays must
// stay alive while the call runs. A null pointer or a zero count goes on to the bridge as it came.
void TakeRecords(CAMCall& call, AMPiece* pieces, std::int32_t pieceCount,
                 const std::int32_t* vertexCounts, AMVertex* const* outlines,
                 std::int32_t outlineCount, const AMRecord8* records8, std::int32_t records8Count,
                 const AMRecord44* records44, std::int32_t records44Count,
                 const AMRecord20* records20, std::int32_t records20Value,
                 std::int32_t records20Count, const AMRecord16* records16,
                 std::int32_t records16Count) {
    CAMArrays& a = call.m_arrays;
    // The same pointer goes into the call and into its arrays, so both start out naming the
    // caller's own array, the one array of records taken without const.
    call.m_pCallerPieces = pieces;
    a.m_pPieces = pieces;
    a.m_pieceCount = pieceCount;
    a.m_pVertexCounts = vertexCounts;
    a.m_ppOutlines = outlines;
    a.m_outlineCount = outlineCount;
    a.m_pRecords8 = records8;
    a.m_records8Count = records8Count;
    a.m_pRecords44 = records44;
    a.m_records44Count = records44Count;
    a.m_pRecords20 = records20;
    a.m_records20Count = records20Count;
    // In the argument list this value stands between the records20 pointer and their count. Both
    // are 32-bit integers, so swapping them would still compile.
    call.m_records20Value = records20Value;
    a.m_pRecords16 = records16;
    a.m_records16Count = records16Count;
}

}  // namespace

extern "C" {

// C linkage leaves the parameter types out of the exported name, so a caller built against another
// order would still link and pass wrong values. The numbers in the names are argument positions
// counted from 1: value11 is the eleventh, v42 the last before the callbacks.
int32_t TessellonAM(AMPiece* pieces, int32_t pieceCount, const int32_t* vertexCounts,
                    AMVertex* const* outlines, int32_t outlineCount, const AMRecord8* records8,
                    int32_t records8Count, const AMRecord44* records44, int32_t records44Count,
                    const AMRecord20* records20, int32_t value11, int32_t records20Count,
                    const AMRecord16* records16, int32_t records16Count,
                    const AMRecord68* records68, int32_t records68Count, int32_t v17,
                    int32_t v18, int32_t v19, int32_t v20, int32_t v21, int32_t v22, int32_t v23,
                    int32_t v24, int32_t v25, int32_t v26, int32_t v27, int32_t v28, int32_t v29,
                    int32_t v30, int32_t v31, int32_t v32, int32_t v33, int32_t v34, int32_t v35,
                    int32_t v36, int32_t v37, int32_t v38, int32_t v39, int32_t v40, int32_t v41,
                    int32_t v42, AMTwoIntCallback callback1, AMTwoIntCallback callback2,
                    AMOneIntCallback callback3) {
    CAMCall call;
    TakeRecords(call, pieces, pieceCount, vertexCounts, outlines, outlineCount, records8,
                records8Count, records44, records44Count, records20, value11, records20Count,
                records16, records16Count);
    // Only this export takes the 68 records, so they are set here and not in the shared helper.
    call.m_arrays.m_pRecords68 = records68;
    call.m_arrays.m_records68Count = records68Count;
    // Slot k holds argument 17 + k: v17 lands in slot 0 and v42 in slot 25.
    const int32_t values[26] = {v17, v18, v19, v20, v21, v22, v23, v24, v25,
                                v26, v27, v28, v29, v30, v31, v32, v33, v34,
                                v35, v36, v37, v38, v39, v40, v41, v42};
    for (int k = 0; k < 26; ++k) call.m_values[k] = values[k];
    call.m_pfnCallback1 = callback1;
    call.m_pfnCallback2 = callback2;
    call.m_pfnCallback3 = callback3;
    return RunTessellonAM(call);
}

// One argument is added in front and the 68 records are left out, so the run of 26 values starts
// at position 16 instead of 17. The mode then takes position 42, and the callbacks are again 43 to
// 45.
int32_t TessellonOpt(int32_t value1, AMPiece* pieces, int32_t pieceCount,
                     const int32_t* vertexCounts, AMVertex* const* outlines,
                     int32_t outlineCount, const AMRecord8* records8, int32_t records8Count,
                     const AMRecord44* records44, int32_t records44Count,
                     const AMRecord20* records20, int32_t value12, int32_t records20Count,
                     const AMRecord16* records16, int32_t records16Count, int32_t v16,
                     int32_t v17, int32_t v18, int32_t v19, int32_t v20, int32_t v21, int32_t v22,
                     int32_t v23, int32_t v24, int32_t v25, int32_t v26, int32_t v27, int32_t v28,
                     int32_t v29, int32_t v30, int32_t v31, int32_t v32, int32_t v33, int32_t v34,
                     int32_t v35, int32_t v36, int32_t v37, int32_t v38, int32_t v39, int32_t v40,
                     int32_t v41, int32_t mode, AMTwoIntCallback callback1,
                     AMTwoIntCallback callback2, AMOneIntCallback callback3) {
    CAMCall call;
    call.m_optValue = value1;
    TakeRecords(call, pieces, pieceCount, vertexCounts, outlines, outlineCount, records8,
                records8Count, records44, records44Count, records20, value12, records20Count,
                records16, records16Count);
    // Slot k holds argument 16 + k here, so v20 lands in slot 4, where the other export puts its
    // v21.
    const int32_t values[26] = {v16, v17, v18, v19, v20, v21, v22, v23, v24,
                                v25, v26, v27, v28, v29, v30, v31, v32, v33,
                                v34, v35, v36, v37, v38, v39, v40, v41};
    for (int k = 0; k < 26; ++k) call.m_values[k] = values[k];
    call.m_mode = mode;
    call.m_pfnCallback1 = callback1;
    call.m_pfnCallback2 = callback2;
    call.m_pfnCallback3 = callback3;
    return RunTessellonOpt(call);
}

// Needs no call record: the pieces are read-only here and the bridge's result is returned
// unchanged.
int32_t GetTNOptEnvironment(const AMPiece* pieces, int32_t pieceCount) {
    return RunGetTNOptEnvironment(pieces, pieceCount);
}

int32_t DeleteTNOptEnvironment(int32_t value) {
    return RunDeleteTNOptEnvironment(value);
}

}  // extern "C"
