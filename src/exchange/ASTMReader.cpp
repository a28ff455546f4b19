// The import flow of the AAMA/ASTM reader: the first pass over the blocks and
// the header texts, the grade-rule file, the sizes, the second pass that reads
// every block into a piece, and the finishing order.
#include "exchange/ASTMReader.h"
#include "exchange/OneSlotBlocks.h"
#include "exchange/WaitingSizeBlocks.h"
#include "exchange/DXFText.h"

#include "exchange/ASTMText.h"
#include "exchange/ASTMWriter.h"
#include "exchange/DXFEntity.h"
#include "exchange/DXFLineSource.h"
#include "exchange/ImportRefusal.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "model/piece/PieceLocalMarks.h"
#include "platform/File.h"
#include "platform/ResourceStrings.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <map>
#include <cmath>

using namespace astm;

const char* const g_ASTMProducerNames[13] = {"OPTITEX", "SCANVEC", "PAD",   "ASSYST", "GRAFIS",
                                             "DOCAD",   "ECHO",    "SYSTEMA", "LECTRA", "ET",
                                             "NISSYO",  "SoftFashion", ""};

namespace {

// The one size of a file whose blocks name neither piece nor size.
const char* const kUnlabelledSize = "M";

std::string FolderOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The colour of a new size by its index; the sample size is black.
COLORREF ImportSizeColour(int index) {
    static const COLORREF table[22] = {
        RGB(0, 255, 0),     RGB(255, 0, 0),    RGB(0, 0, 255),    RGB(0, 255, 255),  RGB(128, 0, 128),
        RGB(255, 128, 0),   RGB(128, 128, 128), RGB(128, 128, 0),  RGB(192, 192, 192), RGB(0, 128, 0),
        RGB(0, 0, 128),     RGB(255, 0, 255),  RGB(0, 128, 128),  RGB(128, 0, 0),    RGB(0, 255, 0),
        RGB(49, 65, 206),   RGB(247, 56, 9),   RGB(220, 3, 149),  RGB(220, 151, 35), RGB(131, 193, 13),
        RGB(0, 255, 128),   RGB(255, 0, 255)};
    if (index >= 0 && index < 22) return table[index];
    const int g = ((index + 5) * 30) % 255;
    return RGB((index * 200) % 255, g, 255 - g);
}

}  // namespace

COLORREF ASTMImportSizeColour(int index) { return ImportSizeColour(index); }

CASTMReader::CASTMReader(const std::string& path) : m_strPath(path), m_strRulePath(path) {}

CASTMReader::~CASTMReader() = default;

std::unique_ptr<CGStyle> CASTMReader::TakeStyle() { return std::move(m_pStyle); }

void CASTMReader::Refuse(UINT id) {
    throw CRefusal{id, m_nLine};
}

void CASTMReader::Refuse(UINT id, int line) { throw CRefusal{id, line}; }

void CASTMReader::RefuseInRuleFile(UINT id, int line) { throw CRefusal{id, line, true}; }

int CASTMReader::Import(const std::string& path) {
    m_strPath = m_strRulePath = path;
    std::vector<BYTE> bytes;
    if (!ReadImportFile(path, 20271, &bytes, &m_result)) return 0;
    const std::string folder = FolderOf(path);
    const std::string chosen = m_strRuleFile;
    return ImportBytes(bytes, [folder, chosen](const std::string& name, std::vector<BYTE>* out) {
        bool big = false;
        const std::string file = chosen.empty() ? folder + name : chosen;
        return CDXFLineSource::ReadFile(file, CASTMLimits::kMaxFileBytes, out, &big);
    });
}

int CASTMReader::ImportBytes(const std::vector<BYTE>& dxf, const CRuleFileSource& rules) {
    m_bOneSlotMissed = false;
    m_nSlotBlocksMerged = 0;
    const int ok = ImportOnce(dxf, rules);
    if (!m_bOneSlotMissed) return ok;
    m_nSlotBlocksMerged = 0;
    // A size block the one-slot merge could not take whole: read again with
    // every block in every size, which gives what a first reading would have.
    CASTMReader whole(m_strPath);
    whole.m_strRulePath = m_strRulePath;
    whole.m_bReadTexts = m_bReadTexts;
    whole.m_strScale = m_strScale;
    whole.m_bSeamAllowance = m_bSeamAllowance;
    whole.m_bBaseSizeOnly = m_bBaseSizeOnly;
    whole.m_bOneSlotBlocks = 0;
    whole.m_strRuleFile = m_strRuleFile;
    const int again = whole.ImportOnce(dxf, rules);
    m_pStyle = std::move(whole.m_pStyle);
    m_result = whole.m_result;
    m_nRefusalLine = whole.m_nRefusalLine;
    m_warnings = std::move(whole.m_warnings);
    m_bGraded = whole.m_bGraded;
    m_dFactor = whole.m_dFactor;
    m_nUnitsPerMM = whole.m_nUnitsPerMM;
    return again;
}

int CASTMReader::ImportOnce(const std::vector<BYTE>& dxf, const CRuleFileSource& rules) {
    m_pSlotBlocks = std::make_unique<COneSlotBlocks>();
    m_result = CReadResult{};
    m_nRefusalLine = 0;
    m_warnings.clear();
    m_ruleSource = rules;
    m_FlatOutlinePieces.clear();
    m_eRuleFile = ERuleFile::kNotLooked;
    m_RuleHeaderFault = {};
    m_bNoRuleTable = false;
    m_nLastWholeRule = -1;
    m_bLastRuleCut = false;
    m_nPointsWithoutRule = 0;
    m_bRuleNumbersRead = false;
    if (dxf.size() > CASTMLimits::kMaxFileBytes) {
        m_result.messageId = 46254;
        return 0;
    }
    m_src = std::make_unique<CDXFLineSource>(dxf);
    m_entities = std::make_unique<CDXFEntityReader>(*m_src);
    m_nLine = 0;
    m_PieceNames.clear();
    m_NextNameNumber.clear();
    // No seam of the pieces read links to another piece's.
    const CPieceLocalCurveMarks localMarks;
    m_pStyle = std::make_unique<CGStyle>("", "", "", "", "", 112, 100);
    m_nUnitsPerMM = m_pStyle->GetUnitsPerMM();
    m_dFactor = m_nUnitsPerMM;
    m_pStyle->SetViewScaleValue(m_nUnitsPerMM);
    m_pStyle->SetViewOriginValue(CPoint(0, 0));
    m_pStyle->SetPickPoint(0, 0);
    m_dTolerance = m_nUnitsPerMM * 0.1;
    try {
        Parse();
    } catch (const COneSlotMiss&) {
        m_pSlotBlocks->Clear();
        m_pStyle.reset();
        m_pPiece = m_pBlockOwner = nullptr;
        m_entities.reset();
        m_src.reset();
        m_bOneSlotMissed = true;
        return 0;
    } catch (const CRefusal& refusal) {
        m_pSlotBlocks->Clear();
        m_pStyle.reset();
        m_pPiece = nullptr;
        m_Rules.clear();
        m_warnings.clear();
        // Two files are read: the line says which one it is in.
        SetImportRefusal(&m_result, refusal.id, refusal.line,
                         refusal.ruleFile ? m_strReadingRuleFile : FileNamePart(m_strPath));
        // A file without a single outline says where it looked.
        const bool noOutline = std::all_of(m_BlockBorderCount.begin(), m_BlockBorderCount.end(), [](int n) { return n == 0; }) &&
                               std::all_of(m_BlockASTMCount.begin(), m_BlockASTMCount.end(), [](int n) { return n == 0; });
        if (refusal.id == 46253 && noOutline) m_result.detail = FormatResString(46204, {"1, 84"});
        m_nRefusalLine = refusal.line;
        m_entities.reset();
        m_src.reset();
        return 0;
    }
    m_entities.reset();
    m_src.reset();
    m_pSlotBlocks.reset();
    if (!LeaveOutPiecesPastRange(*m_pStyle, &m_warnings, &m_result) || RefuseOverReadCells(*m_pStyle, &m_result)) {
        m_pStyle.reset();
        m_warnings.clear();
        return 0;
    }
    m_result.code = 1;
    return 1;
}

// ---- the first pass ------------------------------------------------------------------

namespace {

// The blocks a drawing program keeps for its model and paper space hold no piece.
bool IsLayoutBlock(const CDXFEntity& block) {
    std::string name = Upper(block.Text(2));
    if (!name.empty() && (name[0] == '*' || name[0] == '$')) name.erase(0, 1);
    return name.compare(0, 11, "MODEL_SPACE") == 0 || name.compare(0, 11, "PAPER_SPACE") == 0;
}

// A text that says how to cut or of what, not what the piece is.
bool IsCutAnnotation(const std::string& text) {
    for (const char* word : {"FABRIC", "LINING", "INTERFACING", "QUANTITY"})
        if (StartsWithNoCase(text, word)) return true;
    return StartsWithNoCase(text, "CUT") && (text.size() == 3 || text[3] == ' ' || (text[3] >= '0' && text[3] <= '9'));
}

}  // namespace

bool CASTMReader::NextEntity(CDXFEntity* entity) {
    if (m_entities->Next(entity)) {
        m_nLine = entity->line;
        return true;
    }
    // At the end the refusal points past the last line.
    m_nLine = m_entities->LineNumber() + 1;
    if (m_entities->TooLarge()) Refuse(46252);
    return false;
}

void CASTMReader::SkipBlock(CDXFEntity* entity) {
    while (NextEntity(entity))
        if (entity->Is("ENDBLK")) return;
}

void CASTMReader::PreScan() {
    m_bBlockLabelled = false;
    m_SizeList.clear();
    m_SizeKeys.clear();
    m_WrittenSizeNames.clear();
    m_OwnSizeNames.clear();
    m_BlockNames.clear();
    m_BlockSizes.clear();
    m_BlockFallbackNames.clear();
    m_BlockEntityNames.clear();
    m_BlockLostCharacters.clear();
    m_BlockBorderCount.clear();
    m_BlockASTMCount.clear();
    m_nBlockCount = 0;
    CDXFEntity entity;
    while (NextEntity(&entity)) {
        if (entity.Is("SECTION") && EqualsNoCase(entity.Text(2), "ENTITIES")) {
            EvenOutBlockLists(&m_BlockNames, &m_BlockSizes);
            ReadHeaderTexts();
            break;
        }
        if (!entity.Is("BLOCK")) continue;
        if (IsLayoutBlock(entity)) {
            SkipBlock(&entity);
            continue;
        }
        PreScanBlock(entity);
    }
    // Both lists hold one entry per block whatever the texts gave.
    while (static_cast<int>(m_BlockNames.size()) < m_nBlockCount) m_BlockNames.push_back(" ");
    while (static_cast<int>(m_BlockSizes.size()) < m_nBlockCount) m_BlockSizes.push_back(" ");
}

void CASTMReader::PreScanBlock(const CDXFEntity& block) {
    if (++m_nBlockCount > CASTMLimits::kMaxBlocks) Refuse(46252);
    EvenOutBlockLists(&m_BlockNames, &m_BlockSizes);
    const std::size_t namesBefore = m_BlockNames.size();
    const std::string blockName = block.Text(2);
    // As it stands: our own export's block names keep the blanks round a piece's name.
    const std::string* rawName = block.Find(2);
    m_BlockEntityNames.push_back(rawName ? *rawName : std::string());
    std::string plainName;
    bool lost = block.lostCharacters;
    int borders = 0, astmBorders = 0;
    bool ended = false;
    CDXFEntity entity;
    while (NextEntity(&entity)) {
        if (entity.Is("ENDBLK")) {
            ended = true;
            break;
        }
        lost = lost || entity.lostCharacters;
        if (entity.Is("TEXT")) {
            ReadBlockText(entity, &plainName);
        } else if (entity.Is("POLYLINE") || entity.Is("LWPOLYLINE") || entity.Is("LINE")) {
            // A TIIP file comments every polyline right after its keyword; it
            // has a reader of its own. A comment further on is another
            // writer's and tells nothing.
            if (entity.Is("POLYLINE") && !entity.groups.empty() && entity.groups.front().code == 999)
                Refuse(20273, entity.groups.front().line - 1);
            const int layer = entity.Layer();
            if (layer == 1) ++borders;
            else if (layer == 84) ++astmBorders;
        }
    }
    if (!ended) Refuse(20275);
    m_BlockBorderCount.push_back(borders);
    m_BlockASTMCount.push_back(astmBorders);
    m_BlockLostCharacters.push_back(lost);
    // Without a "Piece Name:" text the piece is named by its first plain
    // text, else by the block's name, else by its number.
    std::string fallback = plainName;
    if (m_BlockNames.size() > namesBefore) fallback = m_BlockNames[namesBefore];
    else if (fallback.empty() && !blockName.empty() && blockName[0] != '*') fallback = blockName;
    if (fallback.empty()) fallback = std::to_string(m_nBlockCount - 1);
    m_BlockFallbackNames.push_back(fallback);
}

void CASTMReader::ReadBlockText(const CDXFEntity& entity, std::string* plainName) {
    const std::string text = entity.Text(1);
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        const int layer = entity.Layer();
        if (plainName->empty() && !text.empty() && text[0] != '#' && (layer == 1 || layer == 15) &&
            !IsCutAnnotation(text))
            *plainName = text;
        return;
    }
    const std::string key = Upper(text.substr(0, colon));
    std::string value = Trim(text.substr(colon + 1));
    // The text after the colon and its one blank, as it stands: our own export
    // writes a name there with the blanks round it.
    const std::string* whole = entity.Find(1);
    std::string own = whole ? whole->substr(std::min(whole->size(), whole->find(':') + 1)) : std::string();
    if (!own.empty() && own[0] == ' ') own.erase(0, 1);
    if (key.find("PIECE NAME") != std::string::npos) {
        // A name of blanks only is the piece's name, not a missing one (a
        // missing one names each block apart, splitting the piece's sizes).
        m_BlockNames.push_back(value.empty() && !own.empty() && Trim(own).empty() ? own : value);
        m_bBlockLabelled = true;
    } else if (key.find("SIZE") != std::string::npos) {
        // A size named by blanks only is our own export's: its lists and
        // block names hold it with underscores, which the block is known by.
        if (value.empty() && !own.empty() && Trim(own).empty()) value = FileSizeName(own);
        if (!value.empty()) m_WrittenSizeNames.emplace(value, own);
        m_BlockSizes.push_back(value);
        m_bBlockLabelled = true;
        // Known in any case of letters: the list's names are kept in capitals
        // beside it, so that a block looks its size up once.
        if (m_SizeKeys.insert(Upper(value)).second) {
            const CDXFGroup* g = entity.Group(1);
            m_nLine = g ? g->line : entity.line;
            if (static_cast<int>(m_SizeList.size()) >= CASTMLimits::kMaxSizes) Refuse(46252);
            m_SizeList.push_back(value);
        }
    }
    if (Upper(text).find("SAMPLE SIZE") != std::string::npos && !m_BlockSizes.empty())
        m_strSampleSize = m_BlockSizes.back();
}

void CASTMReader::ReadHeaderTexts() {
    CDXFEntity entity;
    while (NextEntity(&entity))
        if (entity.Is("TEXT") && entity.Has(1)) ParseHeaderText(*entity.Find(1));
}

void CASTMReader::ParseHeaderText(const std::string& raw) {
    std::string key, value;
    if (!SplitKeyValue(raw, &key, &value)) return;
    value = Trim(value);
    if (key.find("NAME") != std::string::npos) {
        m_pStyle->SetStyleName(value);
    } else if (key.find("UNITS") != std::string::npos) {
        if (EqualsNoCase(value, "METRIC")) {
            m_dFactor = m_nUnitsPerMM;
            m_bUnitsGiven = 1;
        } else if (EqualsNoCase(value, "ENGLISH") || value == "INCH") {
            m_dFactor = m_nUnitsPerMM * 25.4;
            m_bUnitsGiven = 1;
        }
    } else if (key.find("TABLE") != std::string::npos) {
        if (!value.empty()) m_strRulePath = value;
        // An empty table name says the file has no rule file (as our own
        // exports of one size or of every size say).
        m_bNoRuleTable = value.empty();
    } else if (key.find("SIZE") != std::string::npos) {
        if (!value.empty()) m_strHeaderSampleSize = value;
        for (std::size_t i = 0; i < m_SizeList.size(); ++i)
            if (EqualsNoCase(m_SizeList[i], value)) {
                m_nSampleSize = static_cast<int>(i);
                m_strSampleSize = value;
                break;
            }
    } else if (key.find("AUTHOR") != std::string::npos) {
        m_strAuthor = value;
    }
}

void CASTMReader::ApplyScaleText() {
    const std::string scale = Trim(m_strScale);
    if (!m_bUnitsGiven || scale != "1.0") {
        const double value = ParseRatio(scale);
        // A scale that is no finite number above 0 would give no model at all.
        if (!std::isfinite(value) || value <= 0.0 || !std::isfinite(value * m_nUnitsPerMM)) Refuse(46251, 0);
        m_dFactor = m_nUnitsPerMM * value;
    }
}

// ---- the whole import ------------------------------------------------------------------

void CASTMReader::Parse() {
    PreScan();
    if (m_nBlockCount == 0) Refuse(20273, 0);
    if (!m_bBlockLabelled) {
        // No block names a piece or a size: the blocks are the pieces "0",
        // "1", ... of the one size "M".
        for (int i = 0; i < m_nBlockCount; ++i) {
            m_BlockNames[static_cast<std::size_t>(i)] = std::to_string(i);
            m_BlockSizes[static_cast<std::size_t>(i)] = kUnlabelledSize;
        }
        m_SizeList = {kUnlabelledSize};
        m_strSampleSize = kUnlabelledSize;
    } else {
        NameUnlabelledBlocks();
    }
    if (m_strAuthor.find("VARNOLITH") != std::string::npos) {
        TakeOwnSizeNames();
        DropOwnRunningNumbers();
    }
    // Blocks that name pieces but no size are the one size of a single-size
    // pattern: the sample size of the header's "Sample Size:" text, else the
    // base size.
    const bool sizeless = m_SizeList.empty();
    if (sizeless) m_strSampleSize = !m_strHeaderSampleSize.empty() ? m_strHeaderSampleSize : LoadResString(20015);
    ApplyScaleText();
    m_BlockSin.assign(static_cast<std::size_t>(m_nBlockCount), 0.0);
    m_BlockCos.assign(static_cast<std::size_t>(m_nBlockCount), 1.0);
    ReadGradeRules();
    if (sizeless)
        for (std::string& size : m_BlockSizes)
            if (Trim(size).empty()) size = m_strSampleSize;
    CreateSizes();
    m_nBlock = -1;
    if (m_bBaseSizeOnly) m_bGraded = 1;
    SecondPass();
    Finish();
}

void CASTMReader::TakeOwnSizeNames() {
    // Our own export writes a size's name in its blocks' texts as it stands,
    // and with its blanks made underscores where the name is one of a list
    // (the rule file's, the header's "Sample Size:") or part of a block's
    // name: the blocks are looked up by the list's form, and the size takes
    // its own name when it is made.
    auto listForm = [this](std::string* size) {
        const auto it = m_WrittenSizeNames.find(*size);
        if (it == m_WrittenSizeNames.end()) return;
        const std::string form = FileSizeName(it->second);
        if (form != it->second) m_OwnSizeNames.emplace(form, it->second);
        *size = form;
    };
    for (std::string& size : m_BlockSizes) listForm(&size);
    for (std::string& size : m_SizeList) listForm(&size);
    listForm(&m_strSampleSize);
}

void CASTMReader::NameUnlabelledBlocks() {
    // Each block's own "Piece Name:", else the name its texts or its block gave.
    std::vector<std::string> names;
    for (int i = 0; i < m_nBlockCount; ++i) {
        const std::size_t b = static_cast<std::size_t>(i);
        names.push_back(b < m_BlockFallbackNames.size() ? m_BlockFallbackNames[b] : std::to_string(i));
    }
    m_BlockNames = names;
}

namespace {

// One of our own block names taken apart: the export names a block
// BlockNameCharacters of "<name>_<size><number>" (a repeat without regard to
// case gets "_2", "_3" ...). The size tail and the number are found from the
// end, where the digits of a size ("_40"), of the number ("1") and of a
// name run together; the number has no leading zero. `name` is the written
// name as the block name holds it: with the blanks round it that the
// "Piece Name:" text lost when it was read; empty where the block's name
// part is not the written name (an earlier version's text carrying the
// number, or the English texts' "Piece<n>").
struct COwnBlockName {
    std::string name;
    int number = 0;
};

bool SplitOwnBlockName(const std::string& entity, const std::string& written, const std::string& size,
                       COwnBlockName* out) {
    const std::string tail = BlockNameCharacters("_" + size);
    const std::string writtenPart = BlockNameCharacters(written);
    std::vector<std::string> candidates = {entity};
    // Without the repeat's "_<n>".
    std::size_t digits = entity.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(entity[digits - 1]))) --digits;
    if (digits < entity.size() && digits > 0 && entity[digits - 1] == '_') candidates.push_back(entity.substr(0, digits - 1));
    bool found = false;
    for (const std::string& e : candidates) {
        std::size_t run = 0;
        while (run < e.size() && std::isdigit(static_cast<unsigned char>(e[e.size() - 1 - run]))) ++run;
        for (std::size_t k = 1; k <= run && k <= 9; ++k) {
            const std::size_t at = e.size() - k;
            if (e[at] == '0') continue;
            if (at < tail.size() || e.compare(at - tail.size(), tail.size(), tail) != 0) continue;
            const std::string part = e.substr(0, at - tail.size());
            const int number = std::stoi(e.substr(at));
            const std::string trimmed = Trim(part);
            if (part == writtenPart || (!trimmed.empty() && trimmed == writtenPart)) {
                // The blanks round the name are the written name's own.
                const std::size_t lead = part.find(trimmed);
                out->name = trimmed.empty() ? written : part.substr(0, lead) + written + part.substr(lead + trimmed.size());
                out->number = number;
                return true;
            }
            // The number alone, where the name part is another's.
            if (!found) {
                out->name.clear();
                out->number = number;
                found = true;
            }
        }
    }
    return found;
}

}  // namespace

void CASTMReader::DropOwnRunningNumbers() {
    // The export numbers the pieces in order and names each block
    // "<name>_<size><number>". Its "Piece Name:" text is the piece's name (in
    // files of earlier versions the name and the number); where the block's
    // name gives no number, the number goes up where the written name changes.
    const std::size_t count = m_BlockNames.size();
    std::vector<std::string> own(count);
    std::vector<int> numbers(count, 0);
    std::map<std::string, std::set<int>> numbersOf;
    int number = 0;
    for (std::size_t b = 0; b < count; ++b) {
        const std::string& written = m_BlockNames[b];
        if (b == 0 || written != m_BlockNames[b - 1]) ++number;
        const std::string& entity = b < m_BlockEntityNames.size() ? m_BlockEntityNames[b] : std::string();
        const std::string size = b < m_BlockSizes.size() ? Trim(m_BlockSizes[b]) : std::string();
        COwnBlockName split;
        const bool numbered = SplitOwnBlockName(entity, written, size, &split);
        if (numbered) number = split.number;
        numbers[b] = number;
        std::string name = split.name;
        if (name.empty()) {
            const std::string suffix = std::to_string(number);
            if (written.size() > suffix.size() &&
                written.compare(written.size() - suffix.size(), suffix.size(), suffix) == 0)
                name = written.substr(0, written.size() - suffix.size());
            if (name == "Piece" && b < m_BlockEntityNames.size() && b < m_BlockSizes.size()) {
                // English texts: the block's name is "<name>_<size><number>".
                const std::string tail = "_" + size + suffix;
                const std::string plain = Trim(entity);
                if (plain.size() > tail.size() && plain.compare(plain.size() - tail.size(), tail.size(), tail) == 0)
                    name = plain.substr(0, plain.size() - tail.size());
            }
        }
        if (Trim(name).empty()) continue;
        own[b] = name;
        numbersOf[name].insert(number);
    }
    // Two pieces of one name keep their numbers: the blocks of a name are
    // taken for the sizes of one piece.
    for (std::size_t b = 0; b < count; ++b)
        if (!own[b].empty())
            m_BlockNames[b] = numbersOf[own[b]].size() == 1 ? own[b] : own[b] + std::to_string(numbers[b]);
}

void CASTMReader::ReadGradeRules() {
    // The rule file is looked for by its file name alone, in the DXF's folder:
    // a TABLE text never reaches another folder.
    auto ruleName = [](const std::string& path) { return StemOf(FileNamePart(path)) + ".rul"; };
    std::vector<std::string> names = {ruleName(m_strRulePath)};
    if (m_strRulePath != m_strPath && ruleName(m_strPath) != names[0]) names.push_back(ruleName(m_strPath));
    // A rule file chosen by path is the one read, by its own name.
    if (!m_strRuleFile.empty()) names = {FileNamePart(m_strRuleFile)};
    std::vector<std::string> ruleSizes;
    bool headerRead = false;
    std::vector<BYTE> bytes;
    m_bRuleFileNamed = m_strRulePath != m_strPath || !m_strRuleFile.empty();
    m_eRuleFile = ERuleFile::kMissing;
    m_strRuleFileName = names[0];
    for (const std::string& name : names) {
        bytes.clear();
        if (!m_ruleSource || !m_ruleSource(name, &bytes)) continue;
        if (bytes.size() > CASTMLimits::kMaxFileBytes) Refuse(46254, 0);
        // The first file found is the one a warning names.
        m_strReadingRuleFile = name;
        if (m_eRuleFile == ERuleFile::kMissing) {
            m_strRuleFileName = name;
            m_eRuleFile = bytes.empty() ? ERuleFile::kEmpty : ERuleFile::kNoRules;
        }
        CDXFLineSource rules(bytes);
        ruleSizes.clear();
        if (ReadRuleHeader(rules, &ruleSizes)) {
            headerRead = true;
            m_strRuleFileName = name;
            m_eRuleFile = ERuleFile::kRead;
            ReadRules(rules, static_cast<int>(ruleSizes.size()));
            break;
        }
        // Its pieces are the DXF's: they come in ungraded, and the warning
        // names the rule file's line.
        if (m_RuleHeaderFault.id != 0) {
            m_strRuleFileName = name;
            m_eRuleFile = ERuleFile::kBadHeader;
            break;
        }
    }
    if (!headerRead) ruleSizes.clear();
    SettleSizes(ruleSizes);
}

void CASTMReader::SettleSizes(const std::vector<std::string>& ruleSizes) {
    if (!m_Rules.empty() || m_bGraded) {
        m_bGraded = 1;
        m_SizeList = ruleSizes;
    } else {
        m_bGraded = 0;
        if (m_SizeList.size() < 2) {
            if (ruleSizes.size() < 2) {
                const std::string sample = Trim(m_strSampleSize);
                if (!sample.empty()) {
                    m_SizeList = {m_strSampleSize};
                    m_nSampleSize = 0;
                } else if (m_SizeList.size() == 1) {
                    m_strSampleSize = m_SizeList[0];
                    m_nSampleSize = 0;
                }
            } else {
                m_SizeList = ruleSizes;
                for (std::string& s : m_SizeList)
                    if (EqualsNoCase(s, m_strSampleSize)) {
                        s = m_strSampleSize;
                        break;
                    }
            }
        }
    }
    // A file whose blocks name no size at all still reads as one size.
    if (m_SizeList.empty()) {
        m_SizeList = {kUnlabelledSize};
        m_strSampleSize = kUnlabelledSize;
        for (std::string& s : m_BlockSizes)
            if (Trim(s).empty()) s = kUnlabelledSize;
    }
    m_nSampleSize = 0;
    bool found = false;
    for (std::size_t i = 0; i < m_SizeList.size(); ++i)
        if (m_SizeList[i] == m_strSampleSize) {
            m_nSampleSize = static_cast<int>(i);
            found = true;
            break;
        }
    // A sample size named in other letter case is the list's size of that
    // name, as the rule file's header and the blocks know it: the first size
    // would leave the sample's blocks unread.
    for (std::size_t i = 0; !found && i < m_SizeList.size(); ++i)
        if (EqualsNoCase(m_SizeList[i], m_strSampleSize)) {
            m_nSampleSize = static_cast<int>(i);
            m_strSampleSize = m_SizeList[i];
            found = true;
        }
    if (!found) {
        m_strSampleSize = m_SizeList[0];
        m_nSampleSize = 0;
    }
}

void CASTMReader::CreateSizes() {
    for (std::size_t i = 0; i < m_SizeList.size(); ++i) {
        const int index = static_cast<int>(i);
        const COLORREF colour = index == m_nSampleSize ? RGB(0, 0, 0) : ImportSizeColour(index);
        const auto own = m_OwnSizeNames.find(m_SizeList[i]);
        m_pStyle->InsertSize(index, own != m_OwnSizeNames.end() ? own->second : m_SizeList[i], colour, 1, "",
                             index == m_nSampleSize ? 1 : 0);
    }
    m_pStyle->SetBaseSize(m_nSampleSize);
    m_MirrorStart.assign(m_SizeList.size(), CPoint());
    m_MirrorEnd.assign(m_SizeList.size(), CPoint());
}

CGPattern* CASTMReader::NewPiece(const std::string& name) {
    auto* piece = new CGPattern(m_pStyle.get());
    // Two blocks of one name stay two pieces: the later ones are numbered.
    std::string unique = name;
    if (m_PieceNames.count(unique) != 0) {
        int& n = m_NextNameNumber[name];
        if (n < 2) n = 2;
        do unique = name + " " + std::to_string(n++);
        while (m_PieceNames.count(unique) != 0);
    }
    m_PieceNames.insert(unique);
    piece->m_strName = unique;
    m_pStyle->AddPattern(piece);
    m_PieceBlock[piece] = m_nBlock;
    m_MirrorStart.assign(m_SizeList.size(), CPoint());
    m_MirrorEnd.assign(m_SizeList.size(), CPoint());
    return piece;
}

void CASTMReader::SecondPass() {
    m_entities->Rewind();
    m_SizeTexts.Clear();
    const bool onePerPiece = m_SizeList.size() < 2 || m_bGraded;
    m_bMergedAsRead = !onePerPiece && BlocksMergeAsRead();
    const bool oneSlot = m_bMergedAsRead && m_bOneSlotBlocks;
    CWaitingSizeBlocks waiting;
    std::string previousSize;
    std::vector<std::string> lostIn;
    // A size name's index: the last one of that name, as a walk of the list would find.
    std::unordered_map<std::string, int> sizeIndex;
    for (std::size_t i = 0; i < m_SizeList.size(); ++i) sizeIndex[m_SizeList[i]] = static_cast<int>(i);
    CDXFEntity entity;
    while (NextEntity(&entity)) {
        if (entity.Is("SECTION") && EqualsNoCase(entity.Text(2), "ENTITIES")) break;
        if (!entity.Is("BLOCK")) continue;
        if (IsLayoutBlock(entity)) {
            SkipBlock(&entity);
            continue;
        }
        ++m_nBlock;
        m_bDefaultGrain = 1;
        m_nQuantity = m_nMaterial = 0;
        const std::size_t b = static_cast<std::size_t>(m_nBlock);
        const std::string size = b < m_BlockSizes.size() ? m_BlockSizes[b] : " ";
        const std::string name = b < m_BlockNames.size() ? m_BlockNames[b] : " ";
        m_pPiece = nullptr;
        if (onePerPiece) {
            if (EqualsNoCase(size, m_strSampleSize)) {
                m_pPiece = NewPiece(name);
                m_nSize = m_nSampleSize;
            }
        } else {
            if (const auto found = sizeIndex.find(size); found != sizeIndex.end()) m_nSize = found->second;
            if (m_nBlock > 0) {
                for (POSITION pos = m_pStyle->GetFirstPatternPosition(); pos;) {
                    CGPattern* piece = m_pStyle->GetNextPattern(pos);
                    if (piece->m_strName != name) continue;
                    if (size == previousSize || !m_pSlotBlocks->SizeHoldsElements(piece, m_nSize)) {
                        m_pPiece = piece;
                        break;
                    }
                }
            }
            if (!m_pPiece) m_pPiece = NewPiece(name);
        }
        previousSize = size;
        if (!m_pPiece) {
            // A block of another size: read past it.
            SkipBlock(&entity);
            continue;
        }
        if (b < m_BlockLostCharacters.size() && m_BlockLostCharacters[b] &&
            std::find(lostIn.begin(), lostIn.end(), m_pPiece->m_strName) == lostIn.end())
            lostIn.push_back(m_pPiece->m_strName);
        m_pBlockOwner = m_pPiece;
        m_nSlot = m_nSize;
        if (oneSlot && m_nSize != m_nSampleSize) {
            m_pPiece = m_pSlotBlocks->NewBlock(m_pBlockOwner);
            m_nSlot = 0;
        }
        ReadBlock();
        if (m_bMergedAsRead) {
            if (!FinishBlockAsRead(&waiting)) Refuse(46252);
        } else {
            if (m_bDefaultGrain) m_pPiece->CreateGrainline(0.0, 0.618);
            // Held until every block is read.
            if (!onePerPiece && m_nSize != m_nSampleSize && !waiting.Wait(m_pPiece, m_nSize, BlockCells()))
                Refuse(46252);
        }
    }
    m_pPiece = m_pBlockOwner = nullptr;
    m_SizeTexts.Clear();
    // A one-slot block whose sample never came stays in its size.
    if (m_pSlotBlocks->AnyWaiting()) throw COneSlotMiss{};
    if (!lostIn.empty()) {
        std::string names;
        for (const std::string& n : lostIn) names += (names.empty() ? "" : ", ") + n;
        m_warnings.push_back(FormatResString(IDS_DXF_LOST_CHARACTERS, {names}));
    }
}
