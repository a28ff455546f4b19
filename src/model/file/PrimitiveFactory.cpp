// The registry of primitive kinds and the head of a primitive's stored body.
#include "model/file/PrimitiveFactory.h"

#include "model/piece/GPPrimitive.h"
#include "model/file/StoredForm.h"
#include "model/kinds/GLaserTemplate.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/kinds/GQuiltLines.h"

bool KindHasSubKind(int kind) {
    return kind == PK_DART || kind == PK_SEAM_LINE_DART || kind == PK_PLEAT || kind == PK_SEAM_LINE_PLEAT;
}

bool KindHasParam(int kind) { return kind == PK_PLEAT || kind == PK_SEAM_LINE_PLEAT; }

CPrimitiveFactory& CPrimitiveFactory::Instance() {
    static CPrimitiveFactory factory;
    return factory;
}

void CPrimitiveFactory::Register(int kind, int subKind, CreateFn create) {
    m_rows[{kind, KindHasSubKind(kind) ? subKind : 0}] = create;
}

void CPrimitiveFactory::Unregister(int kind, int subKind) {
    m_rows.erase({kind, KindHasSubKind(kind) ? subKind : 0});
}

bool CPrimitiveFactory::IsRegistered(int kind, int subKind) const {
    return m_rows.count({kind, KindHasSubKind(kind) ? subKind : 0}) != 0;
}

std::vector<std::pair<int, int>> CPrimitiveFactory::Rows() const {
    std::vector<std::pair<int, int>> rows;
    for (const auto& row : m_rows) rows.push_back(row.first);
    return rows;
}

CPrimitiveHeader CPrimitiveFactory::ReadHeader(CArchive& ar) {
    CPrimitiveHeader header;
    header.kind = ReadInt32(ar);
    if (KindHasSubKind(header.kind)) header.subKind = ReadInt32(ar);
    if (KindHasParam(header.kind)) header.param = ReadInt32(ar);
    return header;
}

CPrimitiveHeader CPrimitiveFactory::HeaderOf(const CGPPrimitive& primitive) {
    CPrimitiveHeader header;
    header.kind = primitive.GetKind();
    header.subKind = KindHasSubKind(header.kind) ? primitive.GetSubKind() : 0;
    header.param = KindHasParam(header.kind) ? primitive.GetCreateParam() : 0;
    return header;
}

namespace {
// Each kind registers its row from its own file when that file is linked, and
// a static library links a file only when something names it: a program that
// only reads and writes design files names no piece text or point mark, so
// the factory names them here (registering a row again changes nothing).
void RegisterKindsNothingElseNames() {
    static const bool registered = (RegisterPatternTextKind(), RegisterPointMarkKind(), RegisterQuiltLinesKind(),
                                          RegisterLaserTemplateKind(), true);
    (void)registered;
}
}  // namespace

CGPPrimitive* CPrimitiveFactory::Create(const CPrimitiveHeader& header, CGPattern* piece) const {
    RegisterKindsNothingElseNames();
    auto it = m_rows.find({header.kind, KindHasSubKind(header.kind) ? header.subKind : 0});
    if (it == m_rows.end()) return nullptr;
    return it->second(piece, header.param);
}
