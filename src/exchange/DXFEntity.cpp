#include "exchange/DXFEntity.h"

#include "exchange/ASTMText.h"
#include "exchange/DXFText.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

using namespace astm;

namespace {

// A code line: an integer with blanks about it; false for anything else.
// Read in place (every line of a file is one of these or a value): at most
// nine characters, so the number always fits.
bool ParseCode(std::string_view line, int* code) {
    std::size_t b = 0, e = line.size();
    while (b < e && IsBlankByte(line[b])) ++b;
    while (e > b && IsBlankByte(line[e - 1])) --e;
    if (b == e || e - b > 9) return false;
    const bool negative = line[b] == '-';
    std::size_t i = line[b] == '-' || line[b] == '+' ? b + 1 : b;
    if (i == e) return false;
    int v = 0;
    for (; i < e; ++i) {
        if (line[i] < '0' || line[i] > '9') return false;
        v = v * 10 + (line[i] - '0');
    }
    *code = negative ? -v : v;
    return true;
}

// A byte of 0x80 and up, or a "\\U+" / "\\u+" escape: one look at each byte
// (every value of a file passes here).
bool HasHighBytesOrEscape(const std::string& s) {
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = s[i];
        if (static_cast<unsigned char>(c) >= 0x80) return true;
        if (c == '\\' && i + 2 < n && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+') return true;
    }
    return false;
}

// The 0 group's value trimmed and in capitals, into *type (its room reused).
void SetType(const std::string& value, std::string* type) {
    std::size_t b = 0, e = value.size();
    while (b < e && IsBlankByte(value[b])) ++b;
    while (e > b && IsBlankByte(value[e - 1])) --e;
    type->assign(value, b, e - b);
    for (char& c : *type)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace

const CDXFGroup* CDXFEntity::Group(int code) const {
    for (const CDXFGroup& g : groups)
        if (g.code == code) return &g;
    return nullptr;
}

const std::string* CDXFEntity::Find(int code) const {
    const CDXFGroup* g = Group(code);
    return g ? &g->value : nullptr;
}

void CDXFEntity::Vertices(int xCode, std::vector<CDXFVertexGroups>* out) const {
    out->clear();
    const CDXFGroup* x = nullptr;
    for (const CDXFGroup& g : groups) {
        if (g.code == xCode) {
            x = &g;
        } else if (g.code == xCode + 10 && x) {
            out->push_back({x, &g, nullptr});
            x = nullptr;
        } else if (g.code == 42 && !out->empty() && !x) {
            out->back().bulge = &g;
        }
    }
}

std::vector<CDXFVertexGroups> CDXFEntity::Vertices(int xCode) const {
    std::vector<CDXFVertexGroups> out;
    Vertices(xCode, &out);
    return out;
}

std::string CDXFEntity::Text(int code) const {
    const std::string* v = Find(code);
    return v ? Trim(*v) : std::string();
}

bool CDXFEntity::Follows(int after, int next) const {
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].code == after) return i + 1 < groups.size() && groups[i + 1].code == next;
    return false;
}

int CDXFEntity::Layer() const {
    const std::string* v = Find(8);
    return v ? DXFLayerNumber(*v) : -1;
}

int DXFLayerNumber(const std::string& raw) {
    const std::string name = Upper(Trim(raw));
    // Pattern systems that name their layers use these words.
    static const struct {
        const char* word;
        int layer;
    } kNames[] = {{"BOUNDARY", 1},       {"CUT", 1},         {"TURN POINTS", 2}, {"TURN", 2},
                  {"CURVE POINTS", 3},   {"CURVE", 3},       {"NOTCHES", 4},     {"NOTCH", 4},
                  {"GRADE REFERENCE", 5}, {"MIRROR", 6},     {"GRAIN", 7},       {"GRAINLINE", 7},
                  {"INTERNAL", 8},       {"STRIPE", 9},      {"PLAID", 10},      {"CUTOUT", 11},
                  {"DRILL", 13},         {"DRILL HOLES", 13}, {"SEW", 14},       {"SEW LINE", 14},
                  {"ANNOTATION", 15},    {"TEXT", 15}};
    for (const auto& n : kNames)
        if (name == n.word) return n.layer;
    std::size_t i = 0;
    if (name.compare(0, 5, "LAYER") == 0) i = 5;
    else if (!name.empty() && name[0] == 'L') i = 1;
    while (i < name.size() && (name[i] == ' ' || name[i] == '_' || name[i] == '-')) ++i;
    if (i >= name.size() || name.size() - i > 6) return -1;
    for (std::size_t k = i; k < name.size(); ++k)
        if (name[k] < '0' || name[k] > '9') return -1;
    return GroupCode(name.substr(i));
}

bool CDXFEntityReader::ReadLine(std::string* line) {
    if (!m_src.ReadRawLine(line)) return false;
    ++m_nLine;
    return true;
}

bool CDXFEntityReader::ReadPair(int* code, std::string* value) {
    // The code lines are only looked at, never kept: read in place.
    std::string_view line;
    // A line that is no code (stray blanks, padding) is passed over.
    for (;;) {
        if (!m_src.ReadRawLineView(&line)) return false;
        ++m_nLine;
        if (ParseCode(line, code)) break;
    }
    if (!ReadLine(value)) value->clear();
    if (value->empty()) SkipBlankBeforeValue(*code, value);
    return true;
}

namespace {
// The codes whose value may be an empty text: the texts themselves, the
// comments and the extended data strings. A name, a handle, a number or a
// flag is never empty.
bool MayBeEmptyText(int code) { return code == 1 || code == 3 || code == 4 || code == 999 || code == 1000; }
}  // namespace

void CDXFEntityReader::SkipBlankBeforeValue(int code, std::string* value) {
    // Some writers put a blank line between a code and its value. Where the
    // value cannot be empty the blank is passed over, and so is every blank
    // after it.
    if (!MayBeEmptyText(code)) {
        m_bBlankAfterCodes = true;
        while (value->empty())
            if (!ReadLine(value)) return;
        return;
    }
    // A text: the blank is the value itself (an empty text) where the line
    // after it is a code, unless the file is known to put blanks so and the
    // line after that is a code too; else the value is the line after the
    // blank, and the file is known to put blanks so. After a blank a second
    // one is an empty value (the code loop passes over blank lines before a
    // code).
    std::string_view next, after;
    if (!m_src.PeekRawLineView(0, &next) || next.empty()) return;
    int peeked = 0;
    const bool nextIsCode = ParseCode(next, &peeked);
    const bool afterIsCode = !m_src.PeekRawLineView(1, &after) || ParseCode(after, &peeked);
    if (nextIsCode && !(m_bBlankAfterCodes && afterIsCode)) return;
    m_bBlankAfterCodes = true;
    if (!ReadLine(value)) value->clear();
}

void CDXFEntityReader::Rewind() {
    const bool replay = m_bKeptWhole && !m_bEncodingLate;
    m_bKeeping = m_bKeptWhole = false;
    m_src.Rewind();
    m_nLine = 0;
    m_bPending = false;
    m_bTooLarge = false;
    m_bBlankAfterCodes = false;
    m_bReplaying = replay;
    m_nReplay = 0;
    if (!replay) StopKeeping();
}

void CDXFEntityReader::StopKeeping() {
    m_bKeeping = false;
    m_kept = std::vector<CKept>();
    m_keptGroups = std::vector<CKeptGroup>();
    m_keptText = std::string();
}

const CDXFEntity* CDXFEntityReader::NextKept() {
    if (!m_bReplaying && !m_bKeeping && !m_bKeptWhole && m_nLine == 0 && !m_bPending) {
        m_bKeeping = true;
        m_bDecodedAny = m_bEncodingLate = false;
        // Room for what a file of this size holds as the imports' files go
        // (a group in about ten bytes, an entity in some forty), so that the
        // lists seldom move what they hold as they grow; never past the bound.
        const std::size_t bytes = m_src.ByteCount();
        m_keptGroups.reserve(std::min(m_nMaxKeptGroups, bytes / 8));
        m_kept.reserve(std::min(m_nMaxKeptGroups, bytes / 32));
        m_keptText.reserve(bytes / 2);
    }
    // Read into the one entity that keeps its room; the groups kept go to one
    // list for all entities, so keeping costs no allocation an entity.
    if (m_bReplaying ? !NextReplayed(&m_unkept) : !Read(&m_unkept)) {
        if (m_bKeeping) {
            // A pass cut short by an entity too large is no whole file.
            if (m_bTooLarge) StopKeeping();
            else m_bKeptWhole = true, m_bKeeping = false, m_nKeptEndLine = m_nLine;
        }
        return nullptr;
    }
    if (!m_bKeeping) return &m_unkept;
    if (m_keptGroups.size() + m_kept.size() + m_unkept.groups.size() + 1 > m_nMaxKeptGroups) {
        StopKeeping();
        return &m_unkept;
    }
    // The values go to one text, so that a group kept costs its bytes and
    // no string of its own.
    for (const CDXFGroup& g : m_unkept.groups) {
        m_keptGroups.push_back({g.code, g.line, static_cast<std::uint32_t>(m_keptText.size()),
                                static_cast<std::uint32_t>(g.value.size())});
        m_keptText += g.value;
    }
    m_kept.push_back({m_unkept.type, m_unkept.line, m_unkept.lostCharacters, m_nLine, m_keptGroups.size()});
    return &m_unkept;
}

bool CDXFEntityReader::NextReplayed(CDXFEntity* entity) {
    if (m_nReplay >= m_kept.size()) {
        // Where a second reading would stand at the end; the kept ones go.
        m_nLine = m_nKeptEndLine;
        m_kept = std::vector<CKept>();
        m_keptGroups = std::vector<CKeptGroup>();
        m_keptText = std::string();
        return false;
    }
    const std::size_t begin = m_nReplay > 0 ? m_kept[m_nReplay - 1].groupsEnd : 0;
    CKept& kept = m_kept[m_nReplay++];
    m_nLine = kept.lineAfter;
    entity->type = std::move(kept.type);
    entity->line = kept.line;
    entity->lostCharacters = kept.lostCharacters;
    // Into the entity's own list, whose groups keep their room from one
    // entity to the next.
    entity->groups.resize(kept.groupsEnd - begin);
    for (std::size_t k = begin; k < kept.groupsEnd; ++k) {
        const CKeptGroup& from = m_keptGroups[k];
        CDXFGroup& to = entity->groups[k - begin];
        to.code = from.code;
        to.line = from.line;
        to.value.assign(m_keptText, from.offset, from.length);
    }
    return true;
}

bool CDXFEntityReader::Next(CDXFEntity* entity) {
    if (m_bReplaying) return NextReplayed(entity);
    // What the caller reads itself is not kept: a replay would lack it (past
    // the end of a whole pass nothing is left to read).
    if (m_bKeeping) StopKeeping();
    return Read(entity);
}

bool CDXFEntityReader::Read(CDXFEntity* entity) {
    entity->type.clear();
    entity->lostCharacters = false;
    // Each value is read straight into the string of the group it becomes;
    // the entity's groups (and their strings' room) stay from one entity to
    // the next, only the ones in use (n) are left at the end. Past
    // kMaxGroups the values go to a scratch string, so the list never grows
    // beyond the bound.
    std::vector<CDXFGroup>& groups = entity->groups;
    std::size_t n = 0;
    auto slot = [&]() -> std::string* {
        if (n >= kMaxGroups) return &m_strScratch;
        if (n == groups.size()) groups.emplace_back();
        return &groups[n].value;
    };
    int code = 0;
    if (!m_bPending) {
        // Whatever stands before the first 0 group (a comment) is no entity.
        std::string* value = slot();
        bool found = false;
        while (!found && ReadPair(&code, value)) found = code == 0;
        if (!found) {
            groups.clear();
            return false;
        }
        m_strPending.swap(*value);
        m_nPendingLine = m_nLine;
    }
    m_bPending = false;
    SetType(m_strPending, &entity->type);
    entity->line = m_nPendingLine;
    int appBlock = 0;
    std::string* value = slot();
    while (ReadPair(&code, value)) {
        if (code == 0) {
            m_bPending = true;
            m_strPending.swap(*value);
            m_nPendingLine = m_nLine;
            break;
        }
        if (code == 102) {
            const std::string t = Trim(*value);
            if (!t.empty() && t[0] == '{') ++appBlock;
            else if (t == "}" && appBlock > 0) --appBlock;
            continue;
        }
        if (appBlock > 0 || code >= 1000) continue;
        if (n >= kMaxGroups) {
            groups.resize(n);
            m_bTooLarge = true;
            return false;
        }
        groups[n].code = code;
        groups[n].line = m_nLine;
        ++n;
        value = slot();
    }
    groups.resize(n);
    // A second reading starts with the encoding this one ends with: a text
    // decoded before the header named it would read otherwise then.
    if (entity->Is("SECTION") && EqualsNoCase(entity->Text(2), "HEADER") && TakeHeader(*entity) && m_bDecodedAny)
        m_bEncodingLate = true;
    if (Decode(entity)) m_bDecodedAny = true;
    return true;
}

bool CDXFEntityReader::TakeHeader(const CDXFEntity& header) {
    const std::vector<CDXFGroup>& g = header.groups;
    bool named = false;
    for (std::size_t i = 0; i + 1 < g.size(); ++i) {
        if (g[i].code != 9) continue;
        const std::string name = Upper(Trim(g[i].value));
        if (name == "$DWGCODEPAGE") m_strCodePage = Trim(g[i + 1].value), named = true;
        else if (name == "$ACADVER") m_strVersion = Trim(g[i + 1].value), named = true;
    }
    return named;
}

std::string CDXFEntityReader::ToUtf8(const std::string& bytes) const {
    return HasHighBytesOrEscape(bytes) ? DXFTextToUtf8(bytes, DXFCharset(m_strCodePage, m_strVersion), nullptr) : bytes;
}

bool CDXFEntityReader::Decode(CDXFEntity* entity) const {
    // The encoding is looked up only for an entity that needs it (few do).
    bool decoded = false;
    std::string charset;
    auto decode = [&](const std::string& text, bool* lost) {
        if (!decoded) charset = DXFCharset(m_strCodePage, m_strVersion);
        decoded = true;
        return DXFTextToUtf8(text, charset, lost);
    };
    for (CDXFGroup& g : entity->groups) {
        if (!HasHighBytesOrEscape(g.value)) continue;
        bool lost = false;
        g.value = decode(g.value, &lost);
        entity->lostCharacters = entity->lostCharacters || lost;
    }
    if (HasHighBytesOrEscape(entity->type)) entity->type = decode(entity->type, nullptr);
    return decoded;
}
