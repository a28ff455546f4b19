// libFuzzer target over the reader of "config.dat": any bytes read without
// fault; a refused file leaves every setting as it was, and a file that reads
// is written again as the newest version, which reads back and writes the
// same bytes.
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/ConfigFile.h"
#include "settings/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<BYTE> StoredSettings() {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    WriteConfigData(ar);
    ar.Close();
    return file.GetData();
}

CConfigResult ReadSettings(const std::vector<BYTE>& bytes) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    return ReadConfigData(ar);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetDefaultSettings();
    static const std::vector<BYTE> defaults = StoredSettings();
    if (ReadSettings(std::vector<BYTE>(data, data + size)).m_status != CConfigResult::Read) {
        if (StoredSettings() != defaults) std::abort();
        return 0;
    }
    const std::vector<BYTE> once = StoredSettings();
    SetDefaultSettings();
    if (ReadSettings(once).m_status != CConfigResult::Read) std::abort();
    if (StoredSettings() != once) std::abort();
    return 0;
}
