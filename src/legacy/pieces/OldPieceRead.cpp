// Reading, storing and copying an old-format piece with its items, and its
// label patterns. A record carries no length: an item of a kind the format
// does not know, or one this version cannot read yet, refuses the file.
#include "legacy/pieces/OldPiece.h"

#include "legacy/pieces/OldPieceAssist.h"
#include "legacy/pieces/OldPieceBorder.h"
#include "legacy/pieces/OldPieceButtonHole.h"
#include "legacy/pieces/OldPieceMarks.h"
#include "legacy/pieces/OldPieceMessages.h"
#include "legacy/pieces/OldPieceNotch.h"
#include "legacy/pieces/OldPiecePleat.h"
#include "legacy/pieces/OldPieceShapes.h"
#include "legacy/style/OldMessages.h"
#include "legacy/style/OldStyle.h"

#include "model/file/ReadMessages.h"
#include "platform/Archive.h"
#include "platform/ResourceStrings.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <memory>

namespace {

[[noreturn]] void RefuseItem(UINT id, std::vector<std::string> args) {
    throw COldPieceRefusal{CReadResult{0, id, std::move(args), IDS_FILE_ERROR_CAPTION}};
}

[[noreturn]] void RefuseNotYet(UINT nameId) {
    RefuseItem(IDS_OLD_CANNOT_READ_YET, {LoadResString(nameId)});
}

// The sub-kinds the format gives a family: bits 1 up to its last.
int IsFamilySubKind(int subKind, int last) {
    return subKind > 0 && subKind <= last && (subKind & (subKind - 1)) == 0 ? 1 : 0;
}

// 1 when the format knows the kind (and sub-kind).
int IsKnownItem(int kind, int subKind) {
    switch (kind) {
    case COldPieceItem::kDart: return IsFamilySubKind(subKind, 512);
    case COldPieceItem::kPleat: return IsFamilySubKind(subKind, 32);
    case COldPieceItem::kButtonHole: return IsFamilySubKind(subKind, 256);
    case COldPieceItem::kBorder:
    case COldPieceItem::kGrainLine:
    case COldPieceItem::kDrill:
    case COldPieceItem::kText:
    case COldPieceItem::kNotch:
    case COldPieceItem::kPointMark:
    case COldPieceItem::kAssistLine:
    case COldPieceItem::kAssistCurve: return 1;
    default: return 0;
    }
}

// The name the refusal gives a known kind this version does not read yet.
UINT NotYetName(int kind) {
    switch (kind) {
    case COldPieceItem::kText: return IDS_OLD_NAME_PIECE_TEXTS;
    case COldPieceItem::kNotch: return IDS_OLD_NAME_NOTCHES;
    case COldPieceItem::kDart: return IDS_OLD_NAME_DARTS;
    case COldPieceItem::kPleat: return IDS_OLD_NAME_PLEATS;
    case COldPieceItem::kPointMark: return IDS_OLD_NAME_POINT_MARKS;
    case COldPieceItem::kAssistLine: return IDS_OLD_NAME_ASSIST_LINES;
    case COldPieceItem::kAssistCurve: return IDS_OLD_NAME_ASSIST_CURVES;
    default: return IDS_OLD_NAME_BUTTONHOLES;
    }
}

int HasSubKind(int kind) {
    return kind == COldPieceItem::kDart || kind == COldPieceItem::kPleat || kind == COldPieceItem::kButtonHole;
}

}  // namespace

COldPieceItem* NewOldPieceItem(COldPiece* piece, int kind, int subKind) {
    switch (kind) {
    case COldPieceItem::kButtonHole:
        return COldPieceButtonHole::ParamCount(subKind) ? new COldPieceButtonHole(piece, subKind) : nullptr;
    case COldPieceItem::kBorder: return new COldPieceBorder(piece);
    case COldPieceItem::kPleat: return NewOldPiecePleat(piece, subKind);
    case COldPieceItem::kNotch: return new COldPieceNotch(piece);
    case COldPieceItem::kGrainLine: return new COldPieceGrainLine(piece);
    case COldPieceItem::kDrill: return new COldPieceDrill(piece);
    case COldPieceItem::kText: return new COldPieceText(piece);
    case COldPieceItem::kPointMark: return new COldPiecePointMark(piece, 0);
    case COldPieceItem::kAssistLine: return new COldPieceAssistLine(piece, 0, 0);
    case COldPieceItem::kAssistCurve: return new COldPieceAssistCurve(piece, 0, 0);
    default: return nullptr;
    }
}

int COldPiece::Load(CArchive& ar) { return Load(ar, {}); }

int COldPiece::Load(CArchive& ar, const std::function<void(int)>& chargeCells) {
    const int v = m_pStyle ? m_pStyle->GetVersion() : 0;
    if (v >= 150) ar >> m_nId;
    else if (m_pStyle) m_nId = m_pStyle->NewElementId();
    if (v >= 152) ar >> m_aNumbers[0] >> m_aNumbers[1];
    if (v >= 153) ar >> m_dArea >> m_dPerimeter >> m_nCachedItems;
    if (v >= 159) ar >> m_aNumbers[2];
    if (v >= 161) ar >> m_aNumbers[3];
    for (std::string& t : m_strText) t = ar.ReadCString();
    if (v >= 162) {
        m_strCount = ar.ReadCString();
    } else {
        int count = 0;
        ar >> count;
        m_strCount = std::to_string(count);
    }
    m_strMaterials = ar.ReadCString();
    ar >> m_dShrinkX >> m_dShrinkY >> m_nAttr1 >> m_nAttr2 >> m_nAttr3 >> m_nAttr4 >> m_dAttr5 >> m_nAttr6;
    if (m_nAttr2 < 0 || m_nAttr2 > 3) m_nAttr2 = 2;
    int reserved = 0, anchor = -1, count = 0;
    ar >> reserved >> anchor >> count;
    // The anchor aligns sizes by a position: only a point can be one.
    m_pAnchor = OldPointAt(m_pStyle, anchor);
    if (count > 0) {
        // An item is its kind at least, and its id and aux from 150.
        ar.CheckCount(count, v >= 150 ? 12 : 4);
        if (chargeCells) chargeCells(count);
        ReadItems(ar, count);
    }
    AddReferenceDrill();
    return 1;
}

void COldPiece::ReadItems(CArchive& ar, int count) {
    const int v = m_pStyle ? m_pStyle->GetVersion() : 0;
    const int pieceNumber = (m_pStyle ? m_pStyle->GetPieceCount() : 0) + 1;
    for (int i = 0; i < count; ++i) {
        int id = 0, aux = 0, kind = 0, subKind = 0;
        if (v >= 150) ar >> id >> aux;
        ar >> kind;
        if (HasSubKind(kind)) ar >> subKind;
        if (!IsKnownItem(kind, subKind))
            RefuseItem(IDS_OLD_ITEM_UNKNOWN_KIND,
                       {std::to_string(i + 1), std::to_string(pieceNumber), std::to_string(kind),
                        std::to_string(subKind)});
        std::unique_ptr<COldPieceItem> item(NewOldPieceItem(this, kind, subKind));
        if (!item) RefuseNotYet(NotYetName(kind));
        if (v < 150 || (kind == COldPieceItem::kNotch && id == 1)) {
            item->SetAux(v < 150 ? 0 : aux);
            item->SetId(m_pStyle ? m_pStyle->NewElementId() : 0);
        } else {
            item->SetId(id);
            item->SetAux(aux);
        }
        item->Load(ar);
        AddItem(item.release());
    }
}

void COldPiece::AddReferenceDrill() {
    for (const COldPieceItem* item : m_lstItems)
        if (item->GetKind() == COldPieceItem::kDrill && static_cast<const COldPieceDrill*>(item)->GetType() == 8)
            return;
    if (!m_pStyle) return;
    CPoint at;
    if (COldPieceGrainLine* grain = GrainLine()) {
        CPoint a, b;
        grain->GetBaseEnds(a, b);
        at = CPoint(OldMiddle(a.x, b.x), OldMiddle(a.y, b.y));
    } else {
        // Without a grain line the hole marks the middle of the outline.
        COldPieceItem* border = nullptr;
        if (FindItem(COldPieceItem::kBorder, border)) {
            const CRect r = border->GetBounds(m_pStyle->GetBaseSizeIndex());
            at = CPoint(OldMiddle(r.left, r.right), OldMiddle(r.top, r.bottom));
        }
    }
    auto* point = new COldPointFree(m_pStyle, 0, at.x, at.y);
    m_pStyle->AddElement(point);
    COldDrillValues values;
    values.type = 8;
    values.radius = values.width = values.height = 200;
    AddItem(new COldPieceDrill(this, point, values));
}

int COldPiece::Store(CArchive& ar) const {
    ar << m_nId << m_aNumbers[0] << m_aNumbers[1] << m_dArea << m_dPerimeter << m_nCachedItems << m_aNumbers[2]
       << m_aNumbers[3];
    for (const std::string& t : m_strText) ar << t;
    ar << m_strCount << m_strMaterials << m_dShrinkX << m_dShrinkY << m_nAttr1 << m_nAttr2 << m_nAttr3 << m_nAttr4
       << m_dAttr5 << m_nAttr6 << 0 << (m_pStyle && m_pAnchor ? m_pStyle->GetElementIndex(m_pAnchor) : -1);
    // The first border leads; every other item follows in list order.
    COldPieceItem* border = nullptr;
    FindItem(COldPieceItem::kBorder, border);
    ar << GetItemCount();
    auto write = [&ar](COldPieceItem* item) {
        ar << item->GetId() << item->GetAux();
        item->Store(ar);
    };
    if (border) write(border);
    for (COldPieceItem* item : m_lstItems)
        if (item != border) write(item);
    return 1;
}

void COldPiece::CopyFrom(const COldPiece& other) {
    m_nId = other.m_nId;
    m_dArea = other.m_dArea;
    m_dPerimeter = other.m_dPerimeter;
    m_nCachedItems = other.m_nCachedItems;
    std::copy(std::begin(other.m_aNumbers), std::end(other.m_aNumbers), std::begin(m_aNumbers));
    for (int i = 0; i < 3; ++i) m_strText[i] = other.m_strText[i];
    m_strCount = other.m_strCount;
    m_strMaterials = other.m_strMaterials;
    m_dShrinkX = other.m_dShrinkX;
    m_dShrinkY = other.m_dShrinkY;
    m_nAttr1 = other.m_nAttr1;
    m_nAttr2 = other.m_nAttr2;
    m_nAttr3 = other.m_nAttr3;
    m_nAttr4 = other.m_nAttr4;
    m_dAttr5 = other.m_dAttr5;
    m_nAttr6 = other.m_nAttr6;
    m_ptPlacement = other.m_ptPlacement;
    m_dRotation = other.m_dRotation;
    m_aBounds = other.m_aBounds;
    m_aBoundsDirty = other.m_aBoundsDirty;
    const int anchor = other.m_pStyle && other.m_pAnchor ? other.m_pStyle->GetElementIndex(other.m_pAnchor) : -1;
    m_pAnchor = OldPointAt(m_pStyle, anchor);
    for (const COldPieceItem* src : other.m_lstItems) {
        COldPieceItem* item = NewOldPieceItem(this, src->GetKind(), src->GetSubKind());
        if (!item) continue;
        // Assistant items take the source's pen style at construction.
        if (auto* line = dynamic_cast<COldPieceAssistLine*>(item))
            line->SetPenStyle(static_cast<const COldPieceAssistLine*>(src)->GetPenStyle());
        if (auto* curve = dynamic_cast<COldPieceAssistCurve*>(item))
            curve->SetPenStyle(static_cast<const COldPieceAssistCurve*>(src)->GetPenStyle());
        item->CopyFrom(*src);
        item->SetId(src->GetId());
        item->SetAux(src->GetAux());
        AddItem(item);
    }
}

// ---- Labels.

void COldPiece::SetDateSource(std::function<void(int&, int&, int&)> source) { DateSourceRef() = std::move(source); }

std::function<void(int&, int&, int&)>& COldPiece::DateSourceRef() {
    static std::function<void(int&, int&, int&)> source;
    return source;
}

namespace {

// The text up to the next '@' (all of it without one); the rest after it.
std::string TakeField(std::string& rest) {
    const auto at = rest.find('@');
    std::string field = rest.substr(0, at);
    rest = at == std::string::npos ? std::string() : rest.substr(at + 1);
    return field;
}

}  // namespace

std::string COldPiece::FormatLabel(int size, const std::string& pattern) const {
    std::string out;
    bool listed = false;
    auto materialList = [&](bool withCount) {
        if (m_strMaterials.find('@') == std::string::npos) {
            out += withCount ? " X " + m_strCount : m_strMaterials;
            return;
        }
        // The list of several materials names their counts too: once.
        if (listed) return;
        listed = true;
        // '@' is one byte in UTF-8 and never inside a character, so the
        // split cannot cut one.
        std::string names = m_strMaterials, left = m_strCount;
        while (names.find('@') != std::string::npos) out += TakeField(names) + " X " + TakeField(left) + ",";
        out += names + " X " + left + " ";
    };
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c != '&' || i + 1 >= pattern.size()) {
            out += c;
            ++i;
            continue;
        }
        const char code = static_cast<char>(std::toupper(static_cast<unsigned char>(pattern[i + 1])));
        i += 2;
        switch (code) {
        case 'S':
            if (m_pStyle && size >= 0 && size < m_pStyle->GetSizeCount()) out += m_pStyle->GetSizeAt(size)->GetName();
            break;
        case 'P': out += m_strText[0]; break;
        case 'C': out += m_strText[1]; break;
        case 'O': out += m_pStyle ? m_pStyle->GetText1() : std::string(); break;
        case 'T': out += m_pStyle ? m_pStyle->GetText2() : std::string(); break;
        case 'U': out += m_pStyle ? m_pStyle->GetText3() : std::string(); break;
        case 'D': {
            int y = 0, m = 0, d = 0;
            if (DateSourceRef()) {
                DateSourceRef()(y, m, d);
            } else {
                const std::time_t now = std::time(nullptr);
                std::tm tm{};
                localtime_r(&now, &tm);
                y = tm.tm_year + 1900;
                m = tm.tm_mon + 1;
                d = tm.tm_mday;
            }
            out += std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d) + " ";
            break;
        }
        case 'M': materialList(false); break;
        case 'N': materialList(true); break;
        case 'R': break;
        default:
            out += '&';
            out += pattern[i - 1];
            break;
        }
    }
    return out;
}
