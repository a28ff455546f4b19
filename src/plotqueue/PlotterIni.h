// "Plotter.ini": the port, the serial settings and the data folder in four LF lines.
// Reading keeps every field optional, because each of the program's readers fills the
// gaps of a short or damaged file with its own defaults.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Serial values as the file stores them (codes as in the communication dialog).
struct CSerialSettings {
    int m_nBaudRate = 0;
    int m_nDataBits = 0;
    int m_nParity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int m_nStopBits = 0;  // 0 one, 1 one and a half, 2 two
    int m_bRtsCts = 0;
    int m_bDtrDsr = 0;
    int m_bXonXoff = 0;
};

class CPlotterIni {
public:
    std::optional<std::string> m_strPort;  // line 1: one word, no colon
    std::optional<int> m_nBaudRate, m_nDataBits, m_nParity, m_nStopBits;  // line 2
    std::optional<int> m_bDtrDsr, m_bRtsCts, m_bXonXoff;                  // line 3
    std::optional<std::string> m_strDataFolder;  // line 4 as it stands

    // Puts the serial values the file holds into *serial; the others stay as they are.
    void FillSerial(CSerialSettings* serial) const;

    // A settings file of four short lines: what lies beyond this is not read.
    static constexpr std::size_t kMaxBytes = 8192;
    // Nothing when the file cannot be opened. Hostile input only leaves fields unset.
    static std::optional<CPlotterIni> Read(const std::string& path);
    // The file's bytes (their first kMaxBytes) as Read takes them.
    static CPlotterIni Parse(std::string_view bytes);
    // The four lines Write stores.
    static std::string Format(const std::string& port, const CSerialSettings& serial, const std::string& dataFolder);

    // Writes the four lines to a temporary file and renames it over the target, so
    // readers only ever see a complete file or the old one.
    static bool Write(const std::string& path, const std::string& port,
                      const CSerialSettings& serial, const std::string& dataFolder);
};

// The data folder rule: a value is kept only when it names, in any letter case, an
// existing direct sub-folder of the root followed by '/'; anything else (and a
// missing line) gives the root's "Plot" folder. Returns the folder with the real
// letter case of the root and of the sub-folder's name.
std::string ResolveDataFolder(const std::optional<std::string>& line, const std::string& root);
