// The import flow of the TIIP reader: the comment convention, the first pass
// over the blocks' names and sizes and the header texts, the sizes and the
// scale; the second pass and the finishing steps live beside it.
#include "exchange/TIIPReader.h"
#include "exchange/OneSlotBlocks.h"

#include "exchange/ASTMReader.h"
#include "exchange/ASTMText.h"
#include "exchange/DXFEntity.h"
#include "exchange/DXFLineSource.h"
#include "exchange/ImportRefusal.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "model/piece/PieceLocalMarks.h"
#include "platform/ResourceStrings.h"

#include <algorithm>
#include <cmath>
#include <string_view>

using namespace astm;

namespace {

// The refusal texts of the TIIP import.
constexpr UINT IDS_TIIP_NOT_TIIP = 20277;
constexpr UINT IDS_TIIP_INCOMPLETE = 20275;
constexpr UINT IDS_TIIP_CANNOT_OPEN = 20271;
// Shared with the AAMA/ASTM import: a bad number, a bad scale, beyond the
// limits, too large.
constexpr UINT IDS_TIIP_BAD_NUMBER = 46250;
constexpr UINT IDS_TIIP_BAD_SCALE = 46251;
constexpr UINT IDS_TIIP_LIMITS = 46252;
constexpr UINT IDS_TIIP_TOO_LARGE = 46254;
// The name of the one size of a file that names none.
constexpr UINT IDS_TIIP_BASE_SIZE = 20015;

}  // namespace

CTIIPReader::CTIIPReader() = default;

CTIIPReader::~CTIIPReader() = default;

std::unique_ptr<CGStyle> CTIIPReader::TakeStyle() { return std::move(m_pStyle); }

COLORREF CTIIPReader::SizeColour(int index) {
    // The AAMA/ASTM import's table; every size past it is red.
    return index >= 0 && index < 22 ? ASTMImportSizeColour(index) : RGB(255, 0, 0);
}

CTIIPComment CTIIPReader::ParseComment(const std::string& raw) {
    // Every vertex has one: read in place, trimmed as Trim would.
    std::string_view text = raw;
    while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
    CTIIPComment out;
    int* fields[3] = {&out.a, &out.b, &out.c};
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
        const std::size_t comma = text.find(',', start);
        *fields[k] = GroupCode(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
    out.rest = start < text.size() ? 1 : 0;
    return out;
}

int CTIIPReader::LineTypeOfCode(int code) {
    switch (code) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 3;
    default: return 0;
    }
}

void CTIIPReader::Refuse(UINT id) { throw CRefusal{id, m_nLine}; }

void CTIIPReader::Refuse(UINT id, int line) { throw CRefusal{id, line}; }

const CDXFEntity* CTIIPReader::Arrived(const CDXFEntity* entity) {
    if (entity) {
        m_nLine = entity->line;
        return entity;
    }
    // At the end the refusal points past the last line.
    m_nLine = m_entities->LineNumber() + 1;
    if (m_entities->TooLarge()) Refuse(IDS_TIIP_LIMITS);
    return nullptr;
}

bool CTIIPReader::NextEntity(CDXFEntity* entity) { return Arrived(m_entities->Next(entity) ? entity : nullptr); }

const CDXFEntity* CTIIPReader::FirstPassEntity() { return Arrived(m_entities->NextKept()); }

double CTIIPReader::Number(const CDXFGroup& group) {
    m_nLine = group.line;
    const double v = ParseNumber(group.value);
    if (!std::isfinite(v)) Refuse(IDS_TIIP_BAD_NUMBER);
    return v;
}

double CTIIPReader::NumberOf(const CDXFEntity& entity, int code) {
    const CDXFGroup* g = entity.Group(code);
    return g ? Number(*g) : 0.0;
}

bool CTIIPReader::CommentOf(const CDXFEntity& entity, CTIIPComment* comment) {
    const std::string* text = entity.Find(999);
    if (!text) return false;
    *comment = ParseComment(*text);
    return true;
}

CPoint CTIIPReader::FileToModel(double x, double y) {
    const double mx = x * m_dFactor, my = -y * m_dFactor;
    if (!ImportedCoordinateTaken(mx) || !ImportedCoordinateTaken(my)) Refuse(IDS_TIIP_BAD_NUMBER);
    return CPoint(static_cast<int>(std::trunc(mx)), static_cast<int>(std::trunc(my)));
}

void CTIIPReader::CountPoint() {
    if (++m_nPointsInBlock > CASTMLimits::kMaxPointsPerBlock) Refuse(IDS_TIIP_LIMITS);
}

void CTIIPReader::CountElement() {
    if (++m_nElements > CASTMLimits::kMaxElements) Refuse(IDS_TIIP_LIMITS);
}

int CTIIPReader::Import(const std::string& path) {
    std::vector<BYTE> bytes;
    if (ReadImportFile(path, IDS_TIIP_CANNOT_OPEN, &bytes, &m_result)) return ImportBytes(bytes);
    m_pStyle.reset();
    return 0;
}

int CTIIPReader::ImportBytes(const std::vector<BYTE>& bytes) {
    m_bOneSlotMissed = false;
    m_nSlotBlocksMerged = 0;
    const int ok = ImportOnce(bytes);
    if (!m_bOneSlotMissed) return ok;
    m_nSlotBlocksMerged = 0;
    // A size block the one-slot merge could not take whole: read again with
    // every block in every size, which gives what a first reading would have.
    CTIIPReader whole;
    whole.m_bReadTexts = m_bReadTexts;
    whole.m_strScale = m_strScale;
    whole.m_bOneSlotBlocks = 0;
    const int again = whole.ImportOnce(bytes);
    m_pStyle = std::move(whole.m_pStyle);
    m_result = whole.m_result;
    m_nRefusalLine = whole.m_nRefusalLine;
    m_warnings = std::move(whole.m_warnings);
    m_dFactor = whole.m_dFactor;
    m_nUnitsPerMM = whole.m_nUnitsPerMM;
    return again;
}

int CTIIPReader::ImportOnce(const std::vector<BYTE>& bytes) {
    m_pSlotBlocks = std::make_unique<COneSlotBlocks>();
    m_result = CReadResult{};
    m_nRefusalLine = 0;
    m_LostNames.clear();
    m_warnings.clear();
    if (bytes.size() > CASTMLimits::kMaxFileBytes) {
        m_result.messageId = IDS_TIIP_TOO_LARGE;
        return 0;
    }
    m_src = std::make_unique<CDXFLineSource>(bytes, kLineLength, BYTE(0xFF));
    m_entities = std::make_unique<CDXFEntityReader>(*m_src);
    m_nLine = 0;
    // No seam of the pieces read links to another piece's.
    const CPieceLocalCurveMarks localMarks;
    m_pStyle = std::make_unique<CGStyle>("", "", "", "", "", 112, 100);
    m_nUnitsPerMM = m_pStyle->GetUnitsPerMM();
    m_dFactor = m_nUnitsPerMM;
    m_pStyle->SetPickPoint(0, 0);
    m_pStyle->SetViewScaleValue(m_dFactor);
    m_pStyle->SetViewOriginValue(CPoint(0, 0));
    try {
        Parse();
    } catch (const COneSlotMiss&) {
        m_pSlotBlocks->Clear();
        m_pStyle.reset();
        m_pPiece = m_pBlockOwner = nullptr;
        ReleaseReading();
        m_bOneSlotMissed = true;
        return 0;
    } catch (const CRefusal& refusal) {
        m_pSlotBlocks->Clear();
        m_pStyle.reset();
        m_pPiece = m_pBlockOwner = nullptr;
        SetImportRefusal(&m_result, refusal.id, refusal.line);
        m_nRefusalLine = refusal.line;
        ReleaseReading();
        return 0;
    }
    ReleaseReading();
    if (!LeaveOutPiecesPastRange(*m_pStyle, &m_warnings, &m_result) || RefuseOverReadCells(*m_pStyle, &m_result)) {
        m_pStyle.reset();
        m_warnings.clear();
        return 0;
    }
    m_result.code = 1;
    return 1;
}

void CTIIPReader::ReleaseReading() {
    m_pSlotBlocks.reset();
    m_entities.reset();
    m_src.reset();
    m_pPolylineHead.reset();
    m_Vertices = std::vector<CVertex>();
    m_AnglesPending.clear();
    m_SampleAnglesPending.clear();
}

void CTIIPReader::Parse() {
    PreScan();
    if (m_BlockNames.empty() && m_BlockSizes.empty()) Refuse(IDS_TIIP_NOT_TIIP, 0);
    CreateSizes();
    ApplyScaleText();
    // The first pass kept what it read: the blocks are read from that.
    m_entities->Rewind();
    ReadBlocks();
}

// ---- the first pass ------------------------------------------------------------------

void CTIIPReader::PreScan() {
    auto evenOut = [this] { EvenOutBlockLists(&m_BlockNames, &m_BlockSizes); };
    while (const CDXFEntity* entity = FirstPassEntity()) {
        if (entity->Is("SECTION") && EqualsNoCase(entity->Text(2), "ENTITIES")) {
            evenOut();
            ReadHeaderTexts();
            return;
        }
        if (!entity->Is("BLOCK")) continue;
        if (++m_nBlockCount > CASTMLimits::kMaxBlocks) Refuse(IDS_TIIP_LIMITS);
        evenOut();
        bool ended = false, oneSlot = true;
        while ((entity = FirstPassEntity())) {
            if (entity->Is("ENDBLK")) {
                ended = true;
                break;
            }
            oneSlot = SlotTakes(*entity) && oneSlot;
            if (entity->Is("TEXT")) {
                ReadBlockText(*entity);
            } else if (entity->Is("POLYLINE") && !CommentComesFirst(*entity)) {
                // Every polyline of a TIIP file carries its comment right
                // after its keyword.
                Refuse(IDS_TIIP_NOT_TIIP, entity->line + 1);
            }
        }
        if (!ended) Refuse(IDS_TIIP_INCOMPLETE);
        m_BlockInOneSlot.push_back(oneSlot);
    }
}

bool CTIIPReader::CommentComesFirst(const CDXFEntity& entity) {
    // A handle (group 5), which writers of later DXF versions put right after
    // every entity's type, may stand before it; nothing else may.
    for (const CDXFGroup& group : entity.groups)
        if (group.code != 5) return group.code == 999;
    return false;
}

bool CTIIPReader::SlotTakes(const CDXFEntity& entity) {
    return entity.Is("POLYLINE") || entity.Is("VERTEX") || entity.Is("SEQEND") || entity.Is("LINE") ||
           entity.Is("POINT") || entity.Is("TEXT");
}

void CTIIPReader::ReadBlockText(const CDXFEntity& entity) {
    if (!entity.Has(10) || !entity.Has(1)) return;
    const std::string text = *entity.Find(1);
    const std::size_t colon = text.find(':');    if (colon == std::string::npos) return;
    const std::string key = Upper(text.substr(0, colon));
    const std::string value = Trim(text.substr(colon + 1));
    if (key.find("PIECE") != std::string::npos) {
        if (static_cast<int>(m_BlockNames.size()) >= CASTMLimits::kMaxBlocks) Refuse(IDS_TIIP_LIMITS);
        m_BlockNames.push_back(value);
        if (entity.lostCharacters) m_LostNames.push_back(value);
    }
    if (key.find("SIZE") != std::string::npos) {
        if (static_cast<int>(m_BlockSizes.size()) >= CASTMLimits::kMaxBlocks) Refuse(IDS_TIIP_LIMITS);
        m_BlockSizes.push_back(value);
        // Known in any case of letters: the list's names are kept in capitals
        // beside it, so that a block looks its size up once.
        if (m_SizeKeys.insert(Upper(value)).second) {
            if (static_cast<int>(m_SizeList.size()) >= CASTMLimits::kMaxSizes) Refuse(IDS_TIIP_LIMITS);
            m_SizeList.push_back(value);
        }
    }
}

void CTIIPReader::ReadHeaderTexts() {
    while (const CDXFEntity* entity = FirstPassEntity())
        if (entity->Is("TEXT") && entity->Has(10) && entity->Has(1)) ParseHeaderText(*entity->Find(1));
}

void CTIIPReader::ParseHeaderText(const std::string& raw) {
    const std::string text = Trim(raw);
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return;
    const std::string key = Upper(text.substr(0, colon));
    const std::string value = Trim(text.substr(colon + 1));
    auto has = [&](const char* word) { return key.find(word) != std::string::npos; };
    if (has("DESIGN")) m_pStyle->SetStyleName(value);
    if (has("UNITS")) {
        if (EqualsNoCase(value, "METRIC")) m_dFactor = m_nUnitsPerMM;
        else if (EqualsNoCase(value, "ENGLISH")) m_dFactor = m_nUnitsPerMM * 25.4;
    }
    if (has("SIZE")) {
        for (std::size_t i = 0; i < m_SizeList.size(); ++i)
            if (EqualsNoCase(m_SizeList[i], value)) {
                m_nSampleSize = static_cast<int>(i);
                break;
            }
    }
    // AUTHOR is accepted and changes nothing.
}

void CTIIPReader::CreateSizes() {
    // Blocks that name pieces but no size give the style one size.
    if (m_SizeList.empty()) {
        m_SizeList = {LoadResString(IDS_TIIP_BASE_SIZE)};
        m_nSampleSize = 0;
    }
    for (std::size_t i = 0; i < m_SizeList.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool sample = index == m_nSampleSize;
        m_pStyle->InsertSize(index, m_SizeList[i], sample ? RGB(0, 0, 0) : SizeColour(index), 1, "", sample ? 1 : 0);
    }
    m_pStyle->SetBaseSize(m_nSampleSize);
}

void CTIIPReader::ApplyScaleText() {
    const std::string scale = Trim(m_strScale);
    if (EqualsNoCase(scale, "1.0")) return;
    const double value = ParseRatio(scale);
    // A scale that is no finite number above 0 would give no model at all.
    if (!std::isfinite(value) || value <= 0.0 || !std::isfinite(value * m_nUnitsPerMM)) Refuse(IDS_TIIP_BAD_SCALE, 0);
    m_dFactor = m_nUnitsPerMM * value;
}
