// libFuzzer target over the preview's head reader: any bytes give a head or
// none without fault; a head read whole names a layout, one refused is empty.
#include "model/file/DesignFileHead.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDesignFileHead head;
    const bool read = ReadDesignFileHead(data, size, &head);
    if (read != (head.m_nKind != HEAD_NONE)) std::abort();
    if (!read && (!head.m_records.empty() || !head.m_strPicturePath.empty())) std::abort();
    CDesignFileHead old;
    if (ReadOldStyleTexts(data, size, &old) && old.m_dwMagic != 0xB5686E9D) std::abort();
    return 0;
}
