// Every text the design program shows comes from the language files by its
// string id. The check reads the program's sources (not the plot queue's or
// the bridge's) and fails on a text literal handed to a message, dialog,
// status or reader-result call; comments do not count. Two tables back it:
// every string id the sources name has a text in both shipped files.
#include "app/LanguageLibrary.h"
#include "model/file/ReadMessages.h"
#include "model/piece/GPPrimitive.h"
#include "settings/CommandIds.h"
#include "tools/ToolCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path SourceRoot() {
    const char* data = std::getenv("VL_TEST_DATA");
    return (fs::path(data ? data : "tests/fixtures") / ".." / "..").lexically_normal();
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The source with every comment blanked out (line breaks kept, so line
// numbers stay); string and character literals are kept as they are.
std::string BlankComments(const std::string& src) {
    std::string out = src;
    std::size_t i = 0;
    while (i < out.size()) {
        const char c = out[i];
        if (c == '"' || c == '\'') {
            for (++i; i < out.size() && out[i] != c; ++i)
                if (out[i] == '\\') ++i;
            ++i;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            for (; i < out.size() && !(out[i] == '*' && i + 1 < out.size() && out[i + 1] == '/'); ++i)
                if (out[i] != '\n') out[i] = ' ';
            if (i < out.size()) out[i] = out[i + 1] = ' ';
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

// A literal's text is one the user reads when, escapes taken out, it holds
// a character beyond ASCII or two letters in a row.
bool IsUserText(const std::string& body) {
    std::string plain;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\\') {
            ++i;
            continue;
        }
        plain += body[i];
    }
    if (std::any_of(plain.begin(), plain.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
        return true;
    for (std::size_t i = 0; i + 1 < plain.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(plain[i])) && std::isalpha(static_cast<unsigned char>(plain[i + 1])))
            return true;
    return false;
}

// Calls `fn` with the start and the text of every string literal in code
// [from, to); character literals are stepped over.
template <class Fn>
void ForEachLiteral(const std::string& code, std::size_t from, std::size_t to, Fn fn) {
    for (std::size_t p = from; p < to; ++p) {
        const char quote = code[p];
        if (quote != '"' && quote != '\'') continue;
        const std::size_t start = p + 1;
        for (++p; p < to && code[p] != quote; ++p)
            if (code[p] == '\\') ++p;
        if (quote == '"') fn(start, code.substr(start, p - start));
    }
}

struct CFinding {
    std::string where;  // file:line
    std::string text;
    bool operator==(const CFinding&) const = default;
};

// Calls whose text the user sees: message boxes, data exchange failures,
// reader results, status panes, Qt labels, titles, buttons and menus.
const char* const kWatchedCalls[] = {
    "VLMessageBox(", "MessageBox(",  "FailWith(",        "ReadFailure(",    "DocumentReadFailure(", "CReadResult{",
    "detail =",      "QLabel(",      "setWindowTitle(",  "setText(",        "setToolTip(",          "setStatusTip(",
    "setWhatsThis(", "addAction(",   "addMenu(",         "QPushButton(",    "QCheckBox(",           "QRadioButton(",
    "QGroupBox(",    "QAction(",     "setTitle(",        "SetPaneText(",    "SetStatusText(",       "SetWindowText(",
    "showMessage(",  "QMessageBox",  "setPlaceholderText(", "ChooseSaveFile(", "ChooseOpenFile(",   "m_strNotice =",
    "QStringLiteral(", "tr(",       "addRow("};

// The literals a file hands to the watched calls. A line that says
// "ui-literal-ok" (with its reason) is let through.
std::vector<CFinding> FindUserLiterals(const std::string& name, const std::string& src) {
    std::vector<CFinding> found;
    const std::string code = BlankComments(src);
    auto lineOf = [&](std::size_t pos) { return 1 + std::count(code.begin(), code.begin() + long(pos), '\n'); };
    auto lineText = [&](std::size_t pos) {
        const std::size_t start = src.rfind('\n', pos) == std::string::npos ? 0 : src.rfind('\n', pos) + 1;
        return src.substr(start, src.find('\n', pos) - start);
    };
    auto note = [&](std::size_t start, const std::string& body) {
        CFinding finding{name + ":" + std::to_string(lineOf(start)), body};
        if (std::find(found.begin(), found.end(), finding) == found.end()) found.push_back(finding);
    };
    for (const char* call : kWatchedCalls) {
        const std::string token = call;
        for (std::size_t at = code.find(token); at != std::string::npos; at = code.find(token, at + 1)) {
            if (at > 0 && (std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_') &&
                token.back() == '(' && token != "MessageBox(")
                continue;  // another name that ends the same way
            // The span of the call: to its closing bracket, or for an
            // assignment to the end of the statement.
            std::size_t i = at + token.size();
            int depth = token.back() == '(' || token.back() == '{' ? 1 : 0;
            std::size_t end = i;
            for (; end < code.size(); ++end) {
                const char c = code[end];
                if (c == '"' || c == '\'') {
                    for (++end; end < code.size() && code[end] != c; ++end)
                        if (code[end] == '\\') ++end;
                    continue;
                }
                if (c == '(' || c == '{' || c == '[') ++depth;
                if (c == ')' || c == '}' || c == ']') {
                    if (--depth <= 0) break;
                }
                if (depth == 0 && c == ';') break;
            }
            ForEachLiteral(code, i, end, [&](std::size_t start, const std::string& body) {
                const std::string line = lineText(start);
                // Object names are for finding a widget, not for reading.
                if (!IsUserText(body) || line.find("ui-literal-ok") != std::string::npos ||
                    line.find("setObjectName(") != std::string::npos || line.find("findChild") != std::string::npos)
                    return;
                note(start, body);
            });
        }
    }
    // Beyond the watched calls: a literal with a character outside ASCII is
    // a text for a reader in some language, wherever it goes (an error kept
    // for the caller, a returned message, a table of names).
    ForEachLiteral(code, 0, code.size(), [&](std::size_t start, const std::string& body) {
        if (std::any_of(body.begin(), body.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }) &&
            lineText(start).find("ui-literal-ok") == std::string::npos)
            note(start, body);
    });
    return found;
}

// The design program's sources: src/ without the plot queue and the bridge.
std::vector<fs::path> ProgramSources() {
    std::vector<fs::path> files;
    const fs::path src = SourceRoot() / "src";
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        if (rel.rfind("plotqueue/", 0) == 0 || rel.rfind("automarker/", 0) == 0) continue;
        const std::string ext = entry.path().extension().string();
        if (ext == ".cpp" || ext == ".h" || ext == ".in") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

CLanguageLibrary LoadShipped(const std::string& name) {
    CLanguageLibrary library;
    std::string error;
    EXPECT_TRUE(library.LoadFile((SourceRoot() / "resources" / name).string(), &error)) << name << ": " << error;
    return library;
}

TEST(UiLiteralsTest, ThePlantedFixtureIsCaught) {
    const fs::path fixture = SourceRoot() / "tests" / "app" / "ui-literals" / "Planted.cpp.txt";
    const std::vector<CFinding> found = FindUserLiterals("Planted.cpp", ReadText(fixture));
    const std::vector<CFinding> expected = {
        {"Planted.cpp:11", "Planted text!"},
        {"Planted.cpp:13", "不明文件!"},
        {"Planted.cpp:16", "Another planted text"},
        {"Planted.cpp:19", "the file is damaged"},
        {"Planted.cpp:22", "绘图范围太小!"},
        {"Planted.cpp:23", "未知的驱动程序"},
    };
    EXPECT_EQ(found.size(), expected.size());
    for (const CFinding& f : expected) {
        SCOPED_TRACE(f.where);
        EXPECT_NE(std::find(found.begin(), found.end(), f), found.end()) << f.text;
    }
    for (const CFinding& f : found)
        if (std::find(std::begin(expected), std::end(expected), f) == std::end(expected))
            ADD_FAILURE() << "also found " << f.where << ": " << f.text;
}

TEST(UiLiteralsTest, TheProgramShowsNoLiteralText) {
    const std::vector<fs::path> files = ProgramSources();
    ASSERT_GT(files.size(), 100u);
    for (const fs::path& file : files) {
        const std::string rel = fs::relative(file, SourceRoot()).generic_string();
        for (const CFinding& f : FindUserLiterals(rel, ReadText(file)))
            ADD_FAILURE() << f.where << ": \"" << f.text << "\" is shown to the user: give it a string id in "
                          << "resources/GTZ_Chs.LAN and GTZ_En.LAN";
    }
}

// Every string id the sources declare (IDS_... = n, or a table of them) has a
// text in both shipped files, and the ranges named by a first id have theirs.
TEST(UiLiteralsTest, EveryStringIdHasItsTextInBothFiles) {
    const CLanguageLibrary files[] = {LoadShipped("GTZ_Chs.LAN"), LoadShipped("GTZ_En.LAN")};
    std::vector<std::pair<std::string, UINT>> ids;
    const std::regex one(R"(constexpr\s+UINT\s+(IDS_\w+)\s*=\s*(0x[0-9A-Fa-f]+|\d+))");
    const std::regex byNumber(R"(\b(?:LoadResString|LoadResQString|FormatResString)\(\s*(0x[0-9A-Fa-f]+|\d+)\b)");
    const std::regex table(R"(constexpr\s+UINT\s+(IDS_\w+)\s*\[\s*\d*\s*\]\s*=\s*\{([^}]*)\})");
    for (const fs::path& file : ProgramSources()) {
        const std::string code = BlankComments(ReadText(file));
        for (std::sregex_iterator it(code.begin(), code.end(), one), end; it != end; ++it)
            ids.emplace_back((*it)[1].str(), UINT(std::stoul((*it)[2].str(), nullptr, 0)));
        for (std::sregex_iterator it(code.begin(), code.end(), byNumber), end; it != end; ++it)
            ids.emplace_back("the id in " + file.filename().string(), UINT(std::stoul((*it)[1].str(), nullptr, 0)));
        for (std::sregex_iterator it(code.begin(), code.end(), table), end; it != end; ++it) {
            std::istringstream values((*it)[2].str());
            std::string value;
            while (std::getline(values, value, ','))
                ids.emplace_back((*it)[1].str(), UINT(std::stoul(value, nullptr, 0)));
        }
    }
    ASSERT_GT(ids.size(), 30u);
    // Ranges: the exception causes, the piece kind names.
    for (UINT id = 31002; id <= 31022; ++id) ids.emplace_back("cause", id);
    for (UINT id = 58210; id <= 58230; ++id) ids.emplace_back("cause text", id);
    for (int bit = 0; (1 << bit) <= PK_LASER_TEMPLATE; ++bit) ids.emplace_back("kind name", PieceKindNameId(1 << bit));
    for (const auto& [name, id] : ids) {
        if (name.find("FIRST") != std::string::npos) continue;  // the start of a range, checked above
        for (const CLanguageLibrary& library : files)
            EXPECT_TRUE(library.FindString(id)) << name << " = " << id << " is missing in " << library.GetPath();
    }
}

// The texts the tools and windows name by a constant of their own (a prompt, a
// caption, a message, ...: constexpr UINT kPrompt... = n) and the texts of the
// tool commands are in both shipped files, each command's with a prompt (the
// status text before its name) and a name.
TEST(UiLiteralsTest, EveryNamedTextAndToolCommandHasItsTextInBothFiles) {
    const CLanguageLibrary files[] = {LoadShipped("GTZ_Chs.LAN"), LoadShipped("GTZ_En.LAN")};
    const std::regex named(
        R"(constexpr\s+UINT\s+(k\w*(?:Prompt|Caption|Message|Msg|Text|Title|Ask|Notice|Hint|Warn|Error|Label|Name)\w*)\s*=\s*(0x[0-9A-Fa-f]+|\d+)\s*;)");
    std::vector<std::pair<std::string, UINT>> ids;
    for (const fs::path& file : ProgramSources()) {
        const std::string code = BlankComments(ReadText(file));
        for (std::sregex_iterator it(code.begin(), code.end(), named), end; it != end; ++it)
            ids.emplace_back((*it)[1].str() + " in " + file.filename().string(),
                             UINT(std::stoul((*it)[2].str(), nullptr, 0)));
    }
    ASSERT_GT(ids.size(), 100u);
    for (const CToolCommand& row : GetToolCatalog().Commands())
        ids.emplace_back(std::string("the command of ") + row.m_pszTool, row.m_nId);
    for (const CLanguageLibrary& library : files) {
        for (const auto& [name, id] : ids)
            EXPECT_TRUE(library.FindString(id)) << name << " = " << id << " is missing in " << library.GetPath();
        for (const CToolCommand& row : GetToolCatalog().Commands()) {
            const std::string* text = library.FindString(row.m_nId);
            if (!text) continue;
            const std::size_t br = text->find('\n');
            EXPECT_TRUE(br != std::string::npos && br > 0 && br + 1 < text->size())
                << row.m_pszTool << " = " << row.m_nId << " lacks its prompt or its name in " << library.GetPath();
        }
    }
}

// No text a user reads shows an internal name (a class and member, as
// "CFileException::diskFull" or "GPattern::ReadCode:2"): only the exception
// cause names and the reader's kind-error place hold one, and those go to
// the log, never into a message.
TEST(UiLiteralsTest, OnlyTheLoggedNamesHoldAnInternalName) {
    const std::regex internal(R"(\b[A-Z]\w*::\w+)");
    const auto loggedOnly = [](UINT id) { return (id >= 31002 && id <= 31022) || id == IDS_READ_KIND_ERROR; };
    for (const CLanguageLibrary& library : {LoadShipped("GTZ_Chs.LAN"), LoadShipped("GTZ_En.LAN")}) {
        int logged = 0;
        for (const auto& [id, text] : library.Strings()) {
            if (!std::regex_search(text, internal)) continue;
            if (loggedOnly(id)) ++logged;
            else ADD_FAILURE() << id << " = " << text << " in " << library.GetPath() << " shows an internal name";
        }
        EXPECT_EQ(logged, 22) << library.GetPath();
    }
}

}  // namespace
