// libFuzzer target over the reader of the recovery index "Restore.dat": any
// bytes read without fault into at most the entries the writer keeps, and the
// entries read are written to bytes that read back to the same entries.
#include "app/document/Backups.h"
#include "platform/File.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CRestoreIndex index;
    CMemFile in(data, size);
    index.ReadFrom(in);
    if (index.m_entries.size() > static_cast<std::size_t>(CRestoreIndex::kMaxEntries)) std::abort();
    CMemFile out;
    index.WriteTo(out);
    CRestoreIndex again;
    CMemFile back(out.GetData());
    again.ReadFrom(back);
    if (again.m_entries != index.m_entries) std::abort();
    return 0;
}
