// Defaults of the digitizer settings, their stored body and "DigiConfig.dat".
#include "settings/DigitizerSettings.h"
#include "settings/SettingsStrings.h"

#include "platform/Archive.h"
#include "platform/File.h"

namespace {

// The free cells 1 to 38 of a fresh menu name the usual pieces and materials
// (data of the menu file, which keeps them as they are in every language).
constexpr const char* kDefaultFreeTexts[] = {
    "前幅", "后幅", "袖", "领", "门襟", "担干", "机头", "袋盖", "前中", "后中",  // ui-literal-ok: menu file data
    "大袖", "上级领", "里襟", "前担干", "前机头", "前袋", "前侧", "后侧", "小袖", "下级领",  // ui-literal-ok: menu file data
    "挂面", "后担干", "后机头", "后袋", "前腰头", "后腰头", "腰头", "袢", "袖叉", "介英",  // ui-literal-ok: menu file data
    "贴", "袋布", "面", "里", "朴", "衬布", "撞色", "实样"};  // ui-literal-ok: menu file data
static_assert(sizeof kDefaultFreeTexts / sizeof kDefaultFreeTexts[0] == 38);

}  // namespace

void SetDigitizerDefaults() {
    CDigitizerSettings& d = g_DigitizerSettings;
    d = CDigitizerSettings();
    for (int k = 0; k < CDigitizerSettings::kKeyCount; ++k) d.m_nKeyFunctions[k] = k + 1;
    d.m_nReadWindowWidth = 730;
    d.m_nReadWindowHeight = 428;
    d.m_nModel = 23;
    d.m_nPort = 0;
    d.m_nSize = 1;
    d.m_nMenuColumns = 8;
    d.m_nMenuRows = (8 + 151) / 8;  // 152 menu cells over 8 columns
    d.m_nBaudRate = 3;
    d.m_nFormat = 0;
    d.m_nParity = 2;
    d.m_nDataBits = 4;
    d.m_nStopBits = 0;
    d.m_nUseConfig = 0;
    d.m_nResolution = 2;
    d.m_nXonXoff = 0;
    d.m_nInterval = 1;
    d.m_nXonLim = 6;
    d.m_nXoffLim = 11;
    d.m_nCalibrationX = 10000000;
    d.m_nCalibrationY = 5000000;
    int i = 0;
    for (const char* text : kDefaultFreeTexts) d.m_strFreeAreaTexts[i++] = text;
    g_DigitizerNotchPointType = 2;
}

void CDigitizerSettings::Serialize(CArchive& ar) {
    // Every int field of the body in file order: the 16 key functions, then 26 more.
    int* const ints[] = {&m_nReadWindowWidth, &m_nReadWindowHeight, &m_nModel, &m_nPort, &m_nSize,
                         &m_nMenuColumns, &m_nMenuRows, &m_nMenuCorners[0], &m_nMenuCorners[1],
                         &m_nMenuCorners[2], &m_nMenuCorners[3], &m_nMenuCorners[4], &m_nMenuCorners[5],
                         &m_nBaudRate, &m_nFormat, &m_nParity, &m_nDataBits, &m_nStopBits, &m_nUseConfig,
                         &m_nResolution, &m_nXonXoff, &m_nInterval, &m_nXonLim, &m_nXoffLim,
                         &m_nCalibrationX, &m_nCalibrationY};
    static_assert(sizeof ints / sizeof ints[0] == 26);
    if (ar.IsStoring()) {
        for (int v : m_nKeyFunctions) ar << v;
        for (int* v : ints) ar << *v;
        for (const std::string& text : m_strFreeAreaTexts) ar.WriteCString(text);
    } else {
        for (int& v : m_nKeyFunctions) ar >> v;
        for (int* v : ints) ar >> *v;
        for (std::string& text : m_strFreeAreaTexts) text = ar.ReadCString();
    }
}

namespace {
constexpr const char* kDigitizerSignature = "VLGTZ";
constexpr int kDigitizerFileVersion = 100;
}  // namespace

std::string LoadDigitizerConfig(const std::string& path) {
    CFile file;
    CFileException openError(CFileException::none, path);
    if (!file.Open(path, CFile::modeRead, &openError))
        return openError.m_cause == CFileException::fileNotFound ? std::string() : "cannot open " + path;
    CDigitizerSettings settings = g_DigitizerSettings;
    int notchPointType = 0;
    try {
        CArchive ar(&file, CArchive::load);
        if (ar.ReadCString() != kDigitizerSignature) return "not a digitizer settings file";
        int version = 0;
        ar >> version;  // no layout has differed between versions
        settings.Serialize(ar);
        ar >> notchPointType;
    } catch (const CException& e) {
        return std::string("damaged digitizer settings file: ") + e.what();
    }
    g_DigitizerSettings = settings;
    g_DigitizerNotchPointType = notchPointType;
    return {};
}

bool SaveDigitizerConfig(const std::string& path, std::string* error) {
    try {
        CAtomicSaveFile file(path);
        CArchive ar(&file, CArchive::store);
        ar.WriteCString(kDigitizerSignature);
        ar << kDigitizerFileVersion;
        g_DigitizerSettings.Serialize(ar);
        ar << g_DigitizerNotchPointType;
        ar.Close();
        file.Commit();
        return true;
    } catch (const CException& e) {
        if (error) *error = FormatResString(IDS_CANNOT_WRITE_SETTINGS, {path, e.what()});
        return false;
    }
}
