// libFuzzer target over the reader of "Plotter.ini": any bytes read without
// fault, the data folder rule walks only a folder of its own, and the values
// read, written again as the settings dialog writes them, read back the same.
#include "plotqueue/PlotterIni.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// A data root with two sub-folders, made once for the whole run.
const std::string& DataRoot() {
    static const std::string root = [] {
        char pattern[] = "/tmp/plotter-ini-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        const std::string path = std::string(made) + "/";
        std::filesystem::create_directory(path + "Plot");
        std::filesystem::create_directory(path + "Cut Files");
        return path;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const CPlotterIni ini = CPlotterIni::Parse(bytes);
    CSerialSettings serial;
    ini.FillSerial(&serial);
    // The folder line, alone and put under the data root.
    const std::string& root = DataRoot();
    for (const std::optional<std::string>& line :
         {ini.m_strDataFolder, std::optional<std::string>(root + ini.m_strDataFolder.value_or(""))}) {
        const std::string folder = ResolveDataFolder(line, root);
        if (folder.compare(0, root.size(), root) != 0 || folder.back() != '/') std::abort();
    }
    const std::string port = ini.m_strPort.value_or(""), dataFolder = ini.m_strDataFolder.value_or("");
    const std::string text = CPlotterIni::Format(port, serial, dataFolder);
    if (text.size() > CPlotterIni::kMaxBytes) return 0;
    const CPlotterIni back = CPlotterIni::Parse(text);
    CSerialSettings again;
    back.FillSerial(&again);
    if (back.m_strPort.value_or("") != port || back.m_strDataFolder.value_or("") != dataFolder) std::abort();
    if (again.m_nBaudRate != serial.m_nBaudRate || again.m_nDataBits != serial.m_nDataBits ||
        again.m_nParity != serial.m_nParity || again.m_nStopBits != serial.m_nStopBits ||
        again.m_bDtrDsr != serial.m_bDtrDsr || again.m_bRtsCts != serial.m_bRtsCts ||
        again.m_bXonXoff != serial.m_bXonXoff || !back.m_bXonXoff)
        std::abort();
    return 0;
}
