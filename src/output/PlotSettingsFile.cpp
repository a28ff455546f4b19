// "plotset.ini" and "plotter.lst".
#include "output/PlotSettingsFile.h"

#include "output/PlotFormat.h"
#include "platform/AppFolders.h"
#include "platform/File.h"
#include "platform/ResourceStrings.h"
#include "platform/Text.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {
// Turns the two settings files into structs and back in separate stages, so that parsing and file
// access stay apart. Reading goes from a path through bytes to decoded, trimmed lines, and the
// parsers then work on those lines alone; writing runs the same stages backwards. "plotset.ini" is
// only read here, by line position, while the plotter list is split by ";" and "," and has a
// matching writer. Each parser and its writer must agree on field order and separators, since no
// field names are stored. Nothing is cached: every read opens the file again.
constexpr UINT IDS_CUSTOM_PAPER = 47307;

constexpr std::string_view kSettingsBlanks = " \t\r\n";
constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;

// Only a regular file counts: a folder of the same name in the data root does not hide the program
// folder's copy.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Trimmed(std::string_view s) { return std::string(TrimChars(s, kSettingsBlanks)); }

// Either kind of slash is accepted as the end. An empty name stays empty, as adding a slash would
// turn it into the root folder.
std::string WithFinalSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}
}  // namespace

std::string PlotSettingsReadPath(const char* fileName) {
    const std::string data = GetDataRoot() + fileName;
    if (FileExists(data)) return data;
    return GetProgramFolder() + fileName;
}

std::vector<std::string> ReadSettingsLines(const std::string& path) {
    std::vector<std::string> lines;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return lines;
    // The buffer is made at the size limit, then cut to the count fread returned, so a short file
    // leaves no trailing zeros. A file that cannot be opened gives the same result as an empty
    // one.
    std::string bytes(kMaxSettingsFileBytes, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return SettingsLinesFromBytes(bytes);
}

std::vector<std::string> SettingsLinesFromBytes(std::string_view bytes) {
    std::vector<std::string> lines;
    const std::string text = GbkToUtf8(bytes);
    std::size_t start = 0;
    // Empty lines in the middle are kept, because "plotset.ini" is read by line number. A final
    // line break adds no extra line: "a\n\nb\n" gives "a", "" and "b". The "\r" of a CRLF goes
    // with the trimming.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(Trimmed(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

std::string SettingsBytesFromLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += Utf8ToGbk(line) + "\r\n";
    return text;
}

bool WriteSettingsLines(const std::string& path, const std::vector<std::string>& lines, std::string* error) {
    const std::string text = SettingsBytesFromLines(lines);
    try {
        CAtomicSaveFile file(path);
        file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Commit();
        return true;
    } catch (const CFileException& e) {
        if (error) *error = path + ": " + e.what();
        return false;
    }
}

std::string PlotFolder() { return GetDataRoot() + "Plot/"; }

std::string ResolveOutputFolder(std::string_view line) {
    const std::string plot = PlotFolder();
    // A leading "." covers every relative form, so "./out" and "../out" also mean the plot folder.
    if (line.empty() || line.front() == '.') return plot;
    const std::string folder = WithFinalSlash(std::string(line));
    // Older settings name the plot folder in another letter case: still the one
    // the plot queue scans.
    if (EqualNoCase(folder, plot)) return plot;
    return folder;
}

CPlotSettings PlotSettingsFromLines(const std::vector<std::string>& lines) {
    CPlotSettings s;
    // All or nothing: with 16 lines not one value is taken from the file. The output folder is
    // filled in here because its default in the struct is empty.
    if (static_cast<int>(lines.size()) < kPlotSettingsLines) {
        s.m_strOutputFolder = PlotFolder();
        return s;
    }
    // The first two lines count towards the total but are not used.
    s.m_strDriverName = lines[2];
    s.m_bDriverChosen = true;
    s.m_nPaperWidth = LeadingInt(lines[3]);
    s.m_nPaperLength = LeadingInt(lines[4]);
    s.m_nTopMargin = LeadingInt(lines[5]);
    s.m_nBottomMargin = LeadingInt(lines[6]);
    s.m_nRightMargin = LeadingInt(lines[7]);
    s.m_nJoinMarkSpacing = LeadingInt(lines[8]);
    s.m_nLengthCorrection = LeadingInt(lines[9]);
    s.m_nWidthCorrection = LeadingInt(lines[10]);
    s.m_nOrientation = LeadingInt(lines[11]);
    s.m_strOutputFolder = ResolveOutputFolder(lines[12]);
    s.m_nOutlineText = LeadingInt(lines[13]);
    s.m_nPausePerPage = LeadingInt(lines[14]);
    s.m_nOptimiseOrder = LeadingInt(lines[15]);
    s.m_nQuality = LeadingInt(lines[16]);
    return s;
}

CPlotSettings ReadPlotSettings() {
    return PlotSettingsFromLines(ReadSettingsLines(PlotSettingsReadPath(kPlotSettingsFile)));
}

std::string CustomPaperLabel(int width, int length) {
    return std::string(kCustomPaperLabel) + " " + PlotInt(width) + " x " + PlotInt(length) + " mm";
}

bool IsCustomPaperLabel(std::string_view text) { return text.starts_with(kCustomPaperLabel); }

// For display only: once the label is translated, IsCustomPaperLabel may no longer recognise the
// name, so the stored form has to be kept for parsing.
std::string ShownPaperName(const std::string& stored) {
    if (!IsCustomPaperLabel(stored)) return stored;
    const std::string shown = LoadResString(IDS_CUSTOM_PAPER);
    return (shown.empty() ? std::string(kCustomPaperLabel) : shown) + stored.substr(std::string_view(kCustomPaperLabel).size());
}

// "自定义 890 x 500 mm" gives the words "890", "x", "500" and "mm"; the first and third are used, and
// the second is not checked. The outputs are left untouched when the result is false.
bool ParseCustomPaper(std::string_view text, int* width, int* length) {
    if (!IsCustomPaperLabel(text)) return false;
    std::string_view rest = text.substr(std::string_view(kCustomPaperLabel).size());
    // Words after the label, separated by single spaces: width, "x", length.
    std::vector<std::string_view> words;
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
        const std::size_t end = rest.find(' ');
        words.push_back(rest.substr(0, end));
        // The blank stays at the front of the rest, as the loop goes on only from a blank. Two
        // blanks in a row therefore make an empty word, which shifts the later ones.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    if (words.size() < 3) return false;
    *width = LeadingInt(words[0]);
    *length = LeadingInt(words[2]);
    return true;
}

// Empty names are dropped: "A4, ,A3," gives "A4" and "A3".
std::vector<std::string> CPlotterList::SplitPapers(std::string_view papers) {
    std::vector<std::string> names;
    while (!papers.empty()) {
        const std::size_t comma = papers.find(',');
        const std::string name = Trimmed(papers.substr(0, comma));
        if (!name.empty()) names.push_back(name);
        // Needed before the next line: npos + 1 wraps to 0, so nothing would be removed and the
        // loop would not end.
        if (comma == std::string_view::npos) break;
        papers.remove_prefix(comma + 1);
    }
    return names;
}

// The match is exact, and the first of two equal names wins. The pointer goes into m_papers and
// holds only until that vector changes.
const CPaperEntry* CPlotterList::FindPaper(std::string_view name) const {
    for (const CPaperEntry& p : m_papers)
        if (p.m_strName == name) return &p;
    return nullptr;
}

CPlotterEntry ParsePlotterEntry(std::string_view line) {
    CPlotterEntry e;
    const std::size_t eq = line.find('=');
    // Without "=" the key stays empty and the whole line is read as fields. Only the first "="
    // parts the key, so later ones belong to the values.
    if (eq != std::string_view::npos) {
        e.m_strKey = std::string(line.substr(0, eq));
        line.remove_prefix(eq + 1);
    }
    // Fifteen fields end with ";"; the work folder is the rest of the line. A
    // missing ";" leaves the fields from there empty and the rest to the folder.
    std::string fields[15];
    for (std::string& field : fields) {
        const std::size_t semi = line.find(';');
        if (semi == std::string_view::npos) break;
        field = std::string(line.substr(0, semi));
        line.remove_prefix(semi + 1);
    }
    e.m_strName = fields[0];
    e.m_strDriver = fields[1];
    e.m_strPapers = fields[2];
    e.m_strPaper = fields[3];
    // The order here is the order in the file and must match PlotterEntryLine. Four texts come
    // first, so number i is field 4 + i, up to field 14.
    int* numbers[] = {&e.m_nTopMargin,        &e.m_nBottomMargin,    &e.m_nRightMargin, &e.m_nJoinMarkSpacing,
                      &e.m_nLengthCorrection, &e.m_nWidthCorrection, &e.m_nOrientation, &e.m_nOutlineText,
                      &e.m_nPausePerPage,     &e.m_nOptimiseOrder,   &e.m_nQuality};
    for (int i = 0; i < 11; ++i) *numbers[i] = LeadingInt(fields[4 + i]);
    e.m_strWorkFolder = std::string(line);
    return e;
}

// Nothing is escaped: a ";" in one of the four texts, or a "=" in the key, would move the fields
// when the line is read back.
std::string PlotterEntryLine(const CPlotterEntry& e) {
    std::string s = e.m_strKey + "=" + e.m_strName + ";" + e.m_strDriver + ";" + e.m_strPapers + ";" + e.m_strPaper + ";";
    for (int v : {e.m_nTopMargin, e.m_nBottomMargin, e.m_nRightMargin, e.m_nJoinMarkSpacing, e.m_nLengthCorrection,
                  e.m_nWidthCorrection, e.m_nOrientation, e.m_nOutlineText, e.m_nPausePerPage, e.m_nOptimiseOrder,
                  e.m_nQuality})
        s += PlotInt(v) + ";";
    return s + e.m_strWorkFolder;
}

CPlotterList ParsePlotterList(const std::vector<std::string>& lines) {
    CPlotterList list;
    std::size_t i = 0;
    if (i < lines.size()) list.m_strHeader = lines[i++];
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        if (line.front() == '[') {
            list.m_strPaperHeader = line;
            // The break skips the loop's own increment; without this step the "[" line would be
            // read again as a paper.
            ++i;
            break;
        }
        list.m_plotters.push_back(ParsePlotterEntry(line));
    }
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        CPaperEntry paper;
        // "A4,210,297" gives width 210 and length 297; a missing number stays 0.
        const std::size_t comma = line.find(',');
        paper.m_strName = line.substr(0, comma);
        if (comma != std::string::npos) {
            std::string_view rest = std::string_view(line).substr(comma + 1);
            paper.m_nWidth = LeadingInt(rest);
            const std::size_t second = rest.find(',');
            if (second != std::string_view::npos) paper.m_nLength = LeadingInt(rest.substr(second + 1));
        }
        list.m_papers.push_back(paper);
    }
    return list;
}

std::vector<std::string> PlotterListLines(const CPlotterList& list) {
    std::vector<std::string> lines{list.m_strHeader};
    for (const CPlotterEntry& e : list.m_plotters) lines.push_back(PlotterEntryLine(e));
    // Papers need this line before them, or ParsePlotterList would take them for plotters. Blank
    // lines skipped on reading are not written back.
    if (!list.m_strPaperHeader.empty()) lines.push_back(list.m_strPaperHeader);
    for (const CPaperEntry& p : list.m_papers)
        lines.push_back(p.m_strName + "," + PlotInt(p.m_nWidth) + "," + PlotInt(p.m_nLength));
    return lines;
}
