// CGPieceFabric: one fabric a piece is cut from, with the number of pieces to
// cut in each size; and the two lookups by fabric name.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <string>

class CGPattern;

class CGPieceFabric : public CObject {
public:
    CGPieceFabric() = default;
    CGPieceFabric(std::string name, CArray<int> counts)
        : m_strName(std::move(name)), m_counts(std::move(counts)) {}
    CGPieceFabric(const CGPieceFabric&) = default;
    CGPieceFabric& operator=(const CGPieceFabric&) = default;
    bool operator==(const CGPieceFabric& o) const { return m_strName == o.m_strName && m_counts == o.m_counts; }
    void Copy(const CGPieceFabric& other) { *this = other; }

    std::string m_strName;
    CArray<int> m_counts;  // one count per size, in size order
};

using CGPieceFabricList = CList<CGPieceFabric>;

// 1 when a fabric record of the piece has exactly that name (case counts).
int PieceHasFabric(const CGPattern* piece, const std::string& name);
// The first count of the first record with that name; 0 when there is none.
int FabricPieceCount(const CGPattern* piece, const std::string& name);
