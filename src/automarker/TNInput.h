// CTNInput: the engine's copies of one call's records. Pieces become TNPiece
// records, outlines an outline table plus vertex copies, the AMRecord44 records
// the engine's order of words; the other records are copied unchanged.
#pragma once

#include "automarker/TNApi.h"

#include <cstdint>
#include <memory>
#include <new>

// The caller's arrays of one call, each with its count.
struct CAMArrays {
    const AMPiece* m_pPieces = nullptr;
    std::int32_t m_pieceCount = 0;
    const std::int32_t* m_pVertexCounts = nullptr;
    AMVertex* const* m_ppOutlines = nullptr;
    std::int32_t m_outlineCount = 0;
    const AMRecord8* m_pRecords8 = nullptr;
    std::int32_t m_records8Count = 0;
    const AMRecord44* m_pRecords44 = nullptr;
    std::int32_t m_records44Count = 0;
    const AMRecord20* m_pRecords20 = nullptr;
    std::int32_t m_records20Count = 0;
    const AMRecord16* m_pRecords16 = nullptr;
    std::int32_t m_records16Count = 0;
    const AMRecord68* m_pRecords68 = nullptr;
    std::int32_t m_records68Count = 0;
};

// A zeroed array of a checked count. It always owns at least one element, so the
// engine gets a valid pointer even for an empty array.
template <class T>
class CTNArray {
public:
    bool Allocate(std::int32_t count) {
        m_data.reset(new (std::nothrow) T[count > 0 ? static_cast<std::size_t>(count) : 1]());
        m_count = m_data ? count : 0;
        return m_data != nullptr;
    }
    T* Data() { return m_data.get(); }
    std::int32_t Count() const { return m_count; }
    T& operator[](std::int32_t i) { return m_data[static_cast<std::size_t>(i)]; }

private:
    std::unique_ptr<T[]> m_data;
    std::int32_t m_count = 0;
};

void ConvertPiece(const AMPiece& from, TNPiece& to);
void ConvertRecord44(const AMRecord44& from, TNRecord44& to);

class CTNInput {
public:
    // Checks every count and array before anything is allocated; VAM_BAD_COUNT for
    // a negative count or a missing array that the count asks items of, else 0.
    // The piece count's lower bound of 1 is the caller's test, not this one's.
    static std::int32_t Check(const CAMArrays& arrays);

    // Converts the pieces only; false when memory ran out.
    bool BuildPieces(const CAMArrays& arrays);
    // Converts everything; false when memory ran out.
    bool Build(const CAMArrays& arrays);

    CTNArray<TNPiece> m_pieces;
    CTNArray<TNOutline> m_outlines;
    CTNArray<CTNArray<AMVertex>> m_vertexCopies;
    CTNArray<AMVertex*> m_vertexPointers;
    CTNArray<AMRecord8> m_records8;
    CTNArray<TNRecord44> m_records44;
    CTNArray<AMRecord20> m_records20;
    CTNArray<AMRecord16> m_records16;
    CTNArray<AMRecord68> m_records68;
};
