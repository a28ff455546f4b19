// CPrimitiveFactory: makes a piece primitive of the right class from the head
// of its stored body (kind code, and for darts and pleats the sub-kind, for
// pleats also the stored parameter), so the piece reader and the piece copy can
// make kinds that are added later. Each kind registers one row.
#pragma once

#include "platform/Types.h"

#include <map>
#include <utility>
#include <vector>

class CArchive;
class CGPattern;
class CGPPrimitive;

// What is read before the object is made.
struct CPrimitiveHeader {
    int kind = 0;
    int subKind = 0;
    int param = 0;
};

// The fewest bytes a stored primitive takes, its kind code included: a curve
// of no points (kind and point count). Every kind's smallest record is at
// least this long, so a primitive count is bounded by the bytes left.
constexpr unsigned long long kMinPrimitiveBytes = 4 + 4;

// Darts (64, 0x10000) store a sub-kind after the kind code; pleats (128,
// 0x20000) a sub-kind and a parameter their constructor takes.
bool KindHasSubKind(int kind);
bool KindHasParam(int kind);

class CPrimitiveFactory {
public:
    using CreateFn = CGPPrimitive* (*)(CGPattern* piece, int param);

    static CPrimitiveFactory& Instance();

    // A later row for the same kind and sub-kind replaces the earlier one.
    void Register(int kind, int subKind, CreateFn create);
    void Unregister(int kind, int subKind);
    bool IsRegistered(int kind, int subKind) const;
    // Every registered kind and sub-kind, in order.
    std::vector<std::pair<int, int>> Rows() const;

    // Reads the kind code, and the sub-kind and parameter where the kind has them.
    static CPrimitiveHeader ReadHeader(CArchive& ar);
    // The header of an existing primitive, for a copy of the same class.
    static CPrimitiveHeader HeaderOf(const CGPPrimitive& primitive);
    // A new primitive of the piece, not yet added to it; NULL for an unknown kind.
    CGPPrimitive* Create(const CPrimitiveHeader& header, CGPattern* piece) const;

private:
    CPrimitiveFactory() = default;
    std::map<std::pair<int, int>, CreateFn> m_rows;
};
