// Folders of the plot-queue program: the program folder (where the executable lies)
// and the writable data root below which the "Plot" folder, "Plotter.ini" and the
// port map live. The design program resolves the same root, so both meet in "Plot".
#pragma once

#include <string>

class CSpindrelPaths {
public:
    // Every folder string ends with '/'.
    std::string m_strProgramFolder;
    std::string m_strDataRoot;

    // The data root is the program folder when it is writable, otherwise
    // $XDG_DATA_HOME/vl-gtz (~/.local/share/vl-gtz when the variable is unset).
    static CSpindrelPaths ForProgramFolder(const std::string& programFolder);
    // Both roots the same folder: what tests use.
    static CSpindrelPaths ForRoot(const std::string& root);

    std::string PlotFolder() const { return m_strDataRoot + "Plot/"; }
    std::string IniPath() const { return m_strDataRoot + "Plotter.ini"; }
    std::string PortMapPath() const { return m_strDataRoot + "SpindrelPorts.ini"; }
    // The design program's language choice (SpindrelStrings.h).
    std::string LanguagePath() const { return m_strDataRoot + "SpindrelLanguage.ini"; }
};

// Appends '/' unless the text already ends with one.
std::string WithSlash(std::string folder);
// ASCII letter case folded; plot folders are compared this way.
bool EqualNoCase(const std::string& a, const std::string& b);
