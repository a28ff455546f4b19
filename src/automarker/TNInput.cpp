// Checking and converting a call's records for the engine.
#include "automarker/TNInput.h"

#include <cstring>

namespace {

// A count below 0, or items asked of an array that is missing.
template <class T>
bool IsBadArray(const T* pArray, std::int32_t count) {
    // A null pointer with count 0 is accepted: an absent array is a valid empty one.
    return count < 0 || (count > 0 && !pArray);
}

template <class T>
bool CopyUnchanged(CTNArray<T>& to, const T* pFrom, std::int32_t count) {
    // With count 0 pFrom may be null, and memcpy must not be given null even for zero bytes, hence
    // the test before copying.
    if (!to.Allocate(count)) return false;
    if (count > 0) std::memcpy(to.Data(), pFrom, sizeof(T) * static_cast<std::size_t>(count));
    return true;
}

}  // namespace

// All 29 caller words are carried over, but the last 13 move: word 28 goes to 16, and words 16 to
// 27 go to 20 to 31. CAMCallState::Callback1 undoes part of this, copying engine word 20 back to
// caller word 16, so the two must change together.
void ConvertPiece(const AMPiece& from, TNPiece& to) {
    for (int w = 0; w <= 15; ++w) to.m_words[w] = from.m_words[w];
    to.m_words[16] = from.m_words[28];
    to.m_words[17] = -1;
    to.m_words[18] = 0;
    to.m_words[19] = 0;
    for (int w = 20; w <= 31; ++w) to.m_words[w] = from.m_words[w - 4];
}

// The caller's word 0 is dropped; its place is taken by word 10.
void ConvertRecord44(const AMRecord44& from, TNRecord44& to) {
    to.m_words[0] = from.m_words[10];
    for (int w = 1; w <= 9; ++w) to.m_words[w] = from.m_words[w];
    // Nothing of the caller's fills the last word; it must not carry stale memory.
    to.m_words[10] = 0;
}

std::int32_t CTNInput::Check(const CAMArrays& a) {
    if (IsBadArray(a.m_pPieces, a.m_pieceCount) || a.m_outlineCount < 0 ||
        (a.m_outlineCount > 0 && (!a.m_pVertexCounts || !a.m_ppOutlines)) ||
        IsBadArray(a.m_pRecords8, a.m_records8Count) ||
        IsBadArray(a.m_pRecords44, a.m_records44Count) ||
        IsBadArray(a.m_pRecords20, a.m_records20Count) ||
        IsBadArray(a.m_pRecords16, a.m_records16Count) ||
        IsBadArray(a.m_pRecords68, a.m_records68Count))
        return VAM_BAD_COUNT;
    // Reached only once both outline tables are known to be present. An outline of 0 vertices may
    // have a null pointer.
    for (std::int32_t j = 0; j < a.m_outlineCount; ++j)
        if (IsBadArray(a.m_ppOutlines[j], a.m_pVertexCounts[j])) return VAM_BAD_COUNT;
    return 0;
}

// Relies on Check having passed. It stands apart from Build because the environment call needs the
// pieces alone.
bool CTNInput::BuildPieces(const CAMArrays& a) {
    if (!m_pieces.Allocate(a.m_pieceCount)) return false;
    for (std::int32_t i = 0; i < a.m_pieceCount; ++i) ConvertPiece(a.m_pPieces[i], m_pieces[i]);
    return true;
}

// On false the arrays may be partly filled, so the object is fit only to be destroyed.
bool CTNInput::Build(const CAMArrays& a) {
    if (!BuildPieces(a)) return false;
    if (!m_outlines.Allocate(a.m_outlineCount) || !m_vertexCopies.Allocate(a.m_outlineCount) ||
        !m_vertexPointers.Allocate(a.m_outlineCount))
        return false;
    for (std::int32_t j = 0; j < a.m_outlineCount; ++j) {
        const std::int32_t vertexCount = a.m_pVertexCounts[j];
        // Only the count is written; the entry's other two words stay as Allocate left them.
        m_outlines[j].m_words[0] = vertexCount;
        if (!CopyUnchanged<AMVertex>(m_vertexCopies[j], a.m_ppOutlines[j], vertexCount))
            return false;
        // Taken after the copy, because Allocate provides the storage. The engine thus gets
        // pointers to the copies, not to the caller's vertices.
        m_vertexPointers[j] = m_vertexCopies[j].Data();
    }
    if (!CopyUnchanged(m_records8, a.m_pRecords8, a.m_records8Count) ||
        !m_records44.Allocate(a.m_records44Count))
        return false;
    for (std::int32_t k = 0; k < a.m_records44Count; ++k)
        ConvertRecord44(a.m_pRecords44[k], m_records44[k]);
    return CopyUnchanged(m_records20, a.m_pRecords20, a.m_records20Count) &&
           CopyUnchanged(m_records16, a.m_pRecords16, a.m_records16Count) &&
           CopyUnchanged(m_records68, a.m_pRecords68, a.m_records68Count);
}
