// Reading an old design file into a COldStyle. The file is hostile: every
// count is checked against the bytes left before anything is made, sizes x
// (measurements + elements + pieces) are charged against the design readers'
// cell limits, a record's kind must name a class of the format, and a
// refusal ends the read with its text in the result. The load-index mode is
// off however the read ends; the caller discards the container after a
// refusal.
#include "legacy/early/EarlyClone.h"
#include "legacy/style/OldMessages.h"
#include "legacy/style/OldReadCharge.h"
#include "legacy/style/OldStyle.h"

#include "model/file/ReadMessages.h"
#include "model/file/StyleFile.h"
#include "platform/Archive.h"
#include "platform/ResourceStrings.h"

#include <memory>

namespace {

constexpr DWORD kOldMagicEarly1 = 0x55555555;
constexpr DWORD kOldMagicEarly2 = 0xAAAAAAAA;
constexpr DWORD kOldMagicFull = 0xB5686E9D;
constexpr DWORD kOldMagicSkipped1 = 0x99999999;
constexpr DWORD kOldMagicSkipped2 = 0xB5686E99;

// Thrown inside the reader: the read stops with this result.
struct COldRefusal {
    CReadResult result;
};

[[noreturn]] void Refuse(UINT id, std::vector<std::string> args = {}, UINT caption = IDS_FILE_ERROR_CAPTION) {
    throw COldRefusal{CReadResult{0, id, std::move(args), caption}};
}

// The load-index mode lasts for the read only, however it ends.
struct CLoadIndexScope {
    COldStyle& style;
    ~CLoadIndexScope() { style.EndLoadIndex(); }
};

void ReadFont(CArchive& ar, LOGFONT& font) {
    ar >> font.lfHeight >> font.lfWidth >> font.lfEscapement >> font.lfOrientation >> font.lfWeight;
    ar >> font.lfItalic >> font.lfUnderline >> font.lfStrikeOut >> font.lfCharSet >> font.lfOutPrecision >>
        font.lfClipPrecision >> font.lfQuality >> font.lfPitchAndFamily;
    // The face-name field holds 31 bytes: a longer name is cut on a character boundary.
    font.SetFaceName(ar.ReadCString());
}

}  // namespace

int COldStyle::Read(CArchive& ar, int& contentKind, CReadResult* result) {
    CReadResult read{1};
    CLoadIndexScope scope{*this};
    const unsigned long long fileBytes = ar.GetBytesLeft();
    try {
        DWORD magic = 0;
        ar >> magic;
        m_nReadMagic = magic;
        if (magic != kOldMagicEarly1 && magic != kOldMagicEarly2 && magic != kOldMagicFull &&
            magic != kOldMagicSkipped1 && magic != kOldMagicSkipped2) {
            read = CReadResult{0};
        } else {
            // An old file's read starts from an empty early block.
            ResetEarlyBlock();
            int version = 0;
            ar >> version;
            m_nVersion = version;
            m_nLegacy = version >= 150 && version <= 158 ? 1 : 0;
            if (version >= 158) {
                DWORD reserved = 0;
                ar >> reserved;
            }
            if (magic == kOldMagicSkipped1 || magic == kOldMagicSkipped2) {
                read = CReadResult{0};
            } else if (version < 150 && (magic == kOldMagicEarly1 || magic == kOldMagicEarly2)) {
                // An early file holds only early pieces: they become this
                // style's pieces, the early model kept for the conversion.
                ReadEarlyFile(ar, magic, version);
                contentKind = 0;
                m_nVersion = 162;
            } else {
                ReadBody(ar, fileBytes);
                // Versions before 150 hold no early-piece block: their pieces
                // are the container's.
                contentKind = version >= 150 ? 2 : 1;
                m_nVersion = 162;
            }
        }
    } catch (const COldRefusal& refusal) {
        read = refusal.result;
    } catch (const COldPieceRefusal& refusal) {
        read = refusal.result;
    } catch (const CException&) {
        // A short or damaged file.
        read = CReadResult{0, IDS_OLD_DAMAGED, {}, IDS_FILE_ERROR_CAPTION};
    }
    if (result) *result = read;
    return read.code == 1 ? 1 : 0;
}

void COldStyle::ReadBody(CArchive& ar, unsigned long long fileBytes) {
    const int v = m_nVersion;
    int mode = 0, spare = 0, legacyCount = 0;
    WORD legacyWord = 0;
    ar >> mode;
    m_nMode = mode;
    if (v >= 150) ar >> spare;  // ignored: the scale follows below
    ar >> legacyWord;
    for (int i = 0; i < 17; ++i) {
        int ignored = 0;
        ar >> ignored;
    }
    ar >> legacyCount;
    if (legacyCount > 0) {
        ar.CheckCount(legacyCount, 1);
        std::vector<BYTE> skipped(static_cast<std::size_t>(legacyCount));
        ar.ReadFully(skipped.data(), static_cast<UINT>(legacyCount));
    }
    if (v >= 150) {
        DWORD counter = 0;
        ar >> counter;
        m_nIdCounter = static_cast<int>(counter);
    }
    if (v >= 155) {
        DWORD second = 0;
        ar >> second;
        m_nSecondId = static_cast<int>(second);
    }
    if (v >= 150) ar >> m_nReserved1 >> m_nReserved2;
    ar >> m_nScale;
    for (int i = 0; i < 4; ++i) m_strText[i] = ar.ReadCString();
    if (v >= 109) m_strText[4] = ar.ReadCString();
    ReadFont(ar, m_font1);
    if (v >= 105) ReadFont(ar, m_font2);
    else m_font2 = m_font1;

    // Sizes: per-size data is indexed by the base size, and the conversion
    // divides by the scale, so a file without sizes, with its base outside
    // them or a scale not above 0 is refused before anything else is made.
    int sizes = 0, base = 0;
    ar >> sizes;
    if (sizes <= 0) Refuse(IDS_OLD_NO_SIZES);
    if (v >= 164) ar >> base;
    ar.CheckCount(sizes, v == 163 ? 7 : 3);
    for (int i = 0; i < sizes; ++i) {
        const std::string name = ar.ReadCString();
        WORD color = 0;
        ar >> color;
        if (v == 163) {
            int ignored = 0;
            ar >> ignored;
        }
        AddSize(i, name, color, 0);
    }
    if (v < 164) ar >> base;
    if (base < 0 || base >= sizes) Refuse(IDS_OLD_BASE_OUTSIDE, {std::to_string(base), std::to_string(sizes)});
    m_nBaseSize = base;
    GetSizeAt(base)->SetBase(1);
    if (m_nScale <= 0) Refuse(IDS_OLD_SCALE_NOT_POSITIVE, {std::to_string(m_nScale)});

    COldCellCharge cells(sizes, fileBytes);
    int measures = 0;
    ar >> measures;
    if (measures > 0) {
        ar.CheckCount(measures, 1 + 4ULL * static_cast<unsigned long long>(sizes));
        cells.Charge(measures);
        for (int m = 0; m < measures; ++m) {
            COldMeasure* measure = AddMeasure(ar.ReadCString());
            for (int i = 0; i < sizes; ++i) {
                int value = 0;
                ar >> value;
                measure->SetValue(i, value);
            }
        }
    }
    int objects = 0;
    if (v >= 164) {
        for (int i = 0; i < 6; ++i) {
            int ignored = 0;
            ar >> ignored;
        }
        ar >> objects;
        for (int i = 0; i < 15; ++i) {
            int ignored = 0;
            ar >> ignored;
        }
    }
    int dimensions = 0;
    ar >> dimensions;
    if (dimensions > 0) {
        ar.CheckCount(dimensions, v > 101 ? 37 : 17);
        for (int d = 0; d < dimensions; ++d) {
            auto dimension = std::make_unique<COldDimension>(this);
            dimension->Load(ar);
            AddDimension(dimension.release());
        }
    }
    if (v < 164) ar >> objects;
    const long long count = v >= 164 ? static_cast<long long>(objects) - 14 : objects;
    if (count < 0) Refuse(IDS_OLD_DAMAGED);
    const int elements = static_cast<int>(count);
    if (elements > 0) ar.CheckCount(elements, v >= 150 ? 16 : 8);
    cells.Charge(elements);
    BeginLoadIndex(elements);
    for (int i = 0; i < elements; ++i) {
        DWORD id = 0;
        int tag = 0, kind = 0, subKind = 0;
        if (v >= 150) ar >> id >> tag;
        ar >> kind;
        if (kind == 5 && v < 119) kind = COldElement::kText;
        if (kind == COldElement::kPoint || (kind == COldElement::kCurve && v >= 109)) ar >> subKind;
        else if (kind == COldElement::kCurve) subKind = 1;
        // A record carries no length: after an unknown kind nothing can be
        // read. A point or curve of a sub-kind the format has no class for
        // makes no element and reads no body: the records after it are read
        // on from its header, and references to its index name nothing.
        if (!OldElementClassExists(kind, subKind)) {
            if (kind == COldElement::kPoint || kind == COldElement::kCurve) continue;
            Refuse(IDS_OLD_FILE_BAD, {}, IDS_OLD_READ_ERROR_CAPTION);
        }
        // Every class of the format is made: none is refused by name any more.
        std::unique_ptr<COldElement> element(NewOldElement(this, kind, subKind));
        if (!element) Refuse(IDS_OLD_FILE_BAD, {}, IDS_OLD_READ_ERROR_CAPTION);
        if (v >= 150) {
            element->SetIdValue(static_cast<int>(id));
            element->SetTag(tag);
        } else {
            element->SetIdValue(NewElementId());
            element->SetTag(0);
        }
        element->Load(ar);
        COldElement* e = element.release();
        AddElement(e);
        SetLoadIndexEntry(i, e);
    }
    // Lookups by index answer from the load-index array from here on.
    StartLoadIndexMode();
    for (COldElement* e : m_lstElements) e->LinkReferences();
    if (v < 109) {
        for (COldElement* e : m_lstElements) {
            const int s = e->GetSubKind();
            if (e->GetKind() == COldElement::kPoint && (s == 5 || s == 8 || s == 35 || s == 36))
                static_cast<COldPoint*>(e)->DeriveDirection();
        }
    }
    for (COldDimension* d : m_lstDimensions) d->LinkReferences();
    for (COldElement* e : m_lstElements) e->MarkDirty(-1);

    int pieces = 0;
    ar >> pieces;
    if (pieces > 0) {
        ar.CheckCount(pieces, 4);
        cells.Charge(pieces);
        for (int p = 0; p < pieces; ++p) {
            auto piece = std::make_unique<COldPiece>(this);
            piece->Load(ar, [&cells](int items) { cells.Charge(items); });
            AppendPieceAsStored(piece.release());
        }
    }
    Purge();
    EndLoadIndex();
    if (v >= 150) ReadEarlyBlock(ar, v, m_nReadMagic);
    if (m_nLegacy && m_nMode != 1)
        for (COldPiece* p : m_lstPieces) p->SetStoredFlags(0, 0);
}
