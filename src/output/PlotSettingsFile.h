// The plot settings "plotset.ini" (the next plot: plotter, paper, driver,
// margins, correction, orientation, output folder, switches; 17 lines read by
// number) and the plotter list "plotter.lst" (one entry per plotter with its
// own last settings, then the papers). Both are GB18030 text with CRLF lines
// on disk (LF read too). They are read from the data root, else from the copy
// the program folder ships, and written to the data root through a temporary
// file renamed over the target.
#pragma once

#include "platform/Text.h"  // LeadingInt

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kPlotSettingsFile = "plotset.ini";
inline constexpr const char* kPlotterListFile = "plotter.lst";
inline constexpr int kPlotSettingsLines = 17;
// The label of a paper of the user's own size ("自定义 890 x 500 mm") as the
// settings files store it in every language; the lists show it through
// ShownPaperName.
inline constexpr const char* kCustomPaperLabel = "自定义";  // ui-literal-ok: the files' own key

// The job's values of "plotset.ini"; the defaults are those of a short or
// missing file, whose driver name matches no driver.
struct CPlotSettings {
    std::string m_strDriverName = "HPGL_VL_MF";
    // The file gave a driver line: a plotter was chosen once (its driver may
    // still be one this program lacks).
    bool m_bDriverChosen = false;
    int m_nPaperWidth = 1600;    // mm across the paper
    int m_nPaperLength = -1;     // mm along the paper; -1 roll paper
    int m_nTopMargin = 0;        // mm, across
    int m_nBottomMargin = 0;     // mm, across
    int m_nRightMargin = 0;      // mm, along, after the plot
    int m_nJoinMarkSpacing = 200;
    int m_nLengthCorrection = 100000;  // what 1 m along the paper plots as, 1/100 mm
    int m_nWidthCorrection = 100000;
    int m_nOrientation = 1;      // 1: the plot's x along the paper
    std::string m_strOutputFolder;  // ends with '/'
    int m_nOutlineText = 0;
    int m_nPausePerPage = 0;
    int m_nOptimiseOrder = 0;
    int m_nQuality = 0;
};

// Where a settings file is read: the data root's copy when it exists, else
// the program folder's.
std::string PlotSettingsReadPath(const char* fileName);

// The lines of a settings text, decoded and trimmed of blanks at both ends.
// At most 1 MiB is read: a larger file is damaged and reads as its start.
// A missing file gives no lines.
std::vector<std::string> ReadSettingsLines(const std::string& path);
std::vector<std::string> SettingsLinesFromBytes(std::string_view bytes);
// The bytes of a settings file: every line in GB18030 followed by CRLF.
std::string SettingsBytesFromLines(const std::vector<std::string>& lines);
// Writes the lines with CRLF in GB18030 through a temporary file. False with
// the reason when the file cannot be written; the old file is then untouched.
bool WriteSettingsLines(const std::string& path, const std::vector<std::string>& lines, std::string* error);

// The plot folder Spindrel scans: the data root's "Plot/". The output folder
// line means it when it is empty, starts with "." or names that folder in any
// letter case; any other folder stands as written, with a final '/'.
std::string PlotFolder();
std::string ResolveOutputFolder(std::string_view line);

// The job's settings from "plotset.ini" (the data root's, else the shipped one).
CPlotSettings ReadPlotSettings();
CPlotSettings PlotSettingsFromLines(const std::vector<std::string>& lines);

// "自定义 890 x 500 mm"; ParseCustomPaper takes width and length back from
// the first and third words after the label (false when it is not one).
std::string CustomPaperLabel(int width, int length);
bool IsCustomPaperLabel(std::string_view text);
bool ParseCustomPaper(std::string_view text, int* width, int* length);
// A stored paper name as the user reads it: the custom label in the language
// in use, any other name as it is.
std::string ShownPaperName(const std::string& stored);

struct CPlotterEntry {
    std::string m_strKey;
    std::string m_strName;
    std::string m_strDriver;
    std::string m_strPapers;  // offered paper names, separated by ","
    std::string m_strPaper;   // current paper or custom label
    int m_nTopMargin = 0;
    int m_nBottomMargin = 0;
    int m_nRightMargin = 0;
    int m_nJoinMarkSpacing = 0;
    int m_nLengthCorrection = 0;
    int m_nWidthCorrection = 0;
    int m_nOrientation = 0;
    int m_nOutlineText = 0;
    int m_nPausePerPage = 0;
    int m_nOptimiseOrder = 0;
    int m_nQuality = 0;
    std::string m_strWorkFolder;  // the rest of the line: may hold ";"
    bool operator==(const CPlotterEntry&) const = default;
};

struct CPaperEntry {
    std::string m_strName;
    int m_nWidth = 0;
    int m_nLength = 0;
    bool operator==(const CPaperEntry&) const = default;
};

struct CPlotterList {
    std::string m_strHeader;
    std::vector<CPlotterEntry> m_plotters;
    std::string m_strPaperHeader;  // the "[" line; empty when the file has none
    std::vector<CPaperEntry> m_papers;
    bool operator==(const CPlotterList&) const = default;

    // The offered paper names of a plotter, trimmed, in their order.
    static std::vector<std::string> SplitPapers(std::string_view papers);
    const CPaperEntry* FindPaper(std::string_view name) const;
};

CPlotterList ParsePlotterList(const std::vector<std::string>& lines);
std::vector<std::string> PlotterListLines(const CPlotterList& list);
CPlotterEntry ParsePlotterEntry(std::string_view line);
std::string PlotterEntryLine(const CPlotterEntry& entry);
