// Reading a ".tks" drafting template. The file is hostile: every count is
// checked against the bytes left before anything is made, sizes x elements
// are charged against the design readers' cell limits, and a refusal ends the
// read with its text in the result; the caller discards the style then.
#include "template/TplMessages.h"
#include "template/TplSizes.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurvePolyline.h"
#include "template/curves/TplCurveRound.h"
#include "template/curves/TplCurveSpline.h"
#include "template/elements/TplLine.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceItem.h"
#include "template/elements/TplText.h"
#include "template/points/TplPointConstructions.h"
#include "template/points/TplPointCrossings.h"
#include "template/points/TplPointCurveVertex.h"
#include "template/points/TplPointDivisions.h"
#include "template/points/TplPointPolar.h"
#include "template/points/TplPointTangent.h"
#include "template/points/TplPointLines.h"
#include "template/points/TplPointOnCurves.h"
#include "template/points/TplPointTransforms.h"

#include "model/file/ReadMessages.h"
#include "model/file/StyleFile.h"
#include "platform/Archive.h"

#include <algorithm>
#include <memory>

namespace {

// Thrown inside the reader: the read stops with this result.
struct CTplRefusal {
    // Holds the finished failure result, so the catch in Read can hand it on unchanged.
    CReadResult result;
};

// Throws rather than returns, so a refusal deep inside a nested read needs no checks on the way
// out. Objects held by unique_ptr at that moment are freed by the unwinding. Result code 0 means
// failure; args fill the message text.
[[noreturn]] void Refuse(UINT id, std::vector<std::string> args = {}) {
    throw CTplRefusal{CReadResult{0, id, std::move(args), IDS_FILE_ERROR_CAPTION}};
}

[[noreturn]] void RefuseNotYet(const std::string& what) { Refuse(IDS_TPL_CANNOT_READ_YET, {what}); }

// The smallest element record: kind, and a point's sub-kind and visible flag
// (every record holds more).
constexpr unsigned long long kMinElementBytes = 12;
// A dimension's name (one byte at least), type and three references.
constexpr unsigned long long kMinDimensionBytes = 17;
// A size's name (one byte at least) and colour.
constexpr unsigned long long kMinSizeBytes = 3;
// A piece record without items: four strings of one byte, nine ints and
// three doubles.
constexpr unsigned long long kMinPieceBytes = 4 + 9 * 4 + 3 * 8;

// What a piece item of each kind is called in a refusal.
UINT PieceItemName(int kind) {
    // Consulted just for kinds that CTplPiece::Load reported as notYet. A kind not listed here
    // falls to the default name.
    switch (kind) {
    case CTplPieceItem::kBorder: return IDS_TPL_NAME_BORDERS;
    case CTplPieceItem::kGrainLine: return IDS_TPL_NAME_GRAIN_LINES;
    case CTplPieceItem::kDrill: return IDS_TPL_NAME_DRILLS;
    case CTplPieceItem::kText: return IDS_TPL_NAME_PIECE_TEXTS;
    case CTplPieceItem::kNotch: return IDS_TPL_NAME_NOTCHES;
    case CTplPieceItem::kDart: return IDS_TPL_NAME_DARTS;
    case CTplPieceItem::kPleat: return IDS_TPL_NAME_PLEATS;
    case CTplPieceItem::kPointMark: return IDS_TPL_NAME_POINT_MARKS;
    case CTplPieceItem::kAssistLine: return IDS_TPL_NAME_ASSIST_LINES;
    case CTplPieceItem::kAssistCurve: return IDS_TPL_NAME_ASSIST_CURVES;
    default: return IDS_TPL_NAME_BUTTONHOLES;
    }
}

// The loading flag and load array live for the read only, however it ends.
struct CLoadingScope {
    // References to the style's own members, so the destructor resets them on a normal return and
    // on a throw alike. Clearing the array drops pointers only; the elements stay with the style.
    int& loading;
    std::vector<CTplElement*>& load;
    ~CLoadingScope() {
        loading = 0;
        load.clear();
    }
};

}  // namespace

// Returns 1 on success and 0 on failure; result may be null when the caller wants no text.
// Exceptions of the two caught kinds end here, and whatever was read before one of them stays in
// the style.
int CTplStyle::Read(CArchive& ar, CReadResult* result) {
    CReadResult read{1};
    // Must be taken before the first extraction: ChargeCells measures the claimed cells against
    // the size of the whole input, not against what is left.
    m_nReadBytes = ar.GetBytesLeft();
    CLoadingScope scope{m_bLoading, m_aLoad};
    try {
        DWORD magic = 0;
        ar >> magic;
        if (magic != kTemplateMagic && magic != kTemplateMagicOld) Refuse(IDS_TPL_DAMAGED);
        ar >> m_nVersion;
        if (m_nVersion > kTemplateNewestVersion) Refuse(IDS_READ_NEWER_VERSION, {std::to_string(m_nVersion)});
        ReadBody(ar);
    } catch (const CTplRefusal& refusal) {
        // A refusal carries its own message, while archive exceptions below share one general
        // text.
        read = refusal.result;
    } catch (const CException&) {
        // A short or damaged file.
        read = CReadResult{0, IDS_TPL_DAMAGED, {}, IDS_FILE_ERROR_CAPTION};
    }
    if (result) *result = read;
    return read.code == 1 ? 1 : 0;
}

// Checks cells times sizes against two ceilings, one fixed and one growing with the file's length.
// The limit is divided instead of multiplying the cells, so a huge count cannot overflow. With a
// limit of 100 and 3 sizes, 100 / 3 gives 33, so 33 cells pass (99) and 34 are refused (102). The
// max with 1 avoids a division by zero while no size exists.
void CTplStyle::ChargeCells(unsigned long long cells) const {
    const auto sizes = static_cast<unsigned long long>(std::max(GetSizeCount(), 1));
    if (cells > kMaxReadCells / sizes)
        Refuse(IDS_READ_TOO_MANY_CELLS, {std::to_string(GetSizeCount()), std::to_string(kMaxReadCells)});
    // Ties the claim to the input's length, so a short file cannot ask for large tables even when
    // it stays under the fixed limit.
    if (cells > kReadCellsPerByte * m_nReadBytes / sizes)
        Refuse(IDS_READ_CELLS_PER_BYTE, {std::to_string(GetSizeCount()), std::to_string(kReadCellsPerByte)});
}

// Reads just enough for the mode, scale and texts, and leaves sizes, elements and pieces alone.
// Failures become a plain 0 without a message. m_nVersion keeps the file's own number here,
// because ReadRest, which raises it, is not run.
int CTplStyle::ReadHead(CArchive& ar) {
    CLoadingScope scope{m_bLoading, m_aLoad};
    try {
        DWORD magic = 0;
        ar >> magic;
        // Both words Read opens, so every template it opens names its picture.
        if (magic != kTemplateMagic && magic != kTemplateMagicOld) return 0;
        ar >> m_nVersion;
        if (m_nVersion > kTemplateNewestVersion) return 0;
        ReadHeadFields(ar);
    } catch (const CTplRefusal&) {
        return 0;
    } catch (const CException&) {
        return 0;
    }
    return 1;
}

void CTplStyle::ReadBody(CArchive& ar) {
    ReadHeadFields(ar);
    ReadRest(ar);
}

// Consumes the fields between the version and the first font. Each version branch must take
// exactly the bytes that version holds, since all later reads start where this one stops.
void CTplStyle::ReadHeadFields(CArchive& ar) {
    // Only these two versions have this extra int. It is read to keep the position and then
    // dropped.
    if (m_nVersion == 122 || m_nVersion == 123) {
        int reserved = 0;
        ar >> reserved;
    }
    ar >> m_nMode;
    // Older heads carry a block that is not kept: a short, 17 ints and a length, 2 + 68 + 4 = 74
    // bytes, followed by as many bytes as the length says.
    if (m_nVersion < 122) {
        short first = 0;
        ar >> first;
        for (int i = 0; i < 17; ++i) {
            int value = 0;
            ar >> value;
        }
        int length = 0;
        ar >> length;
        // A negative length would turn into an enormous unsigned number in the cast below.
        if (length < 0) Refuse(IDS_TPL_DAMAGED);
        ar.EnsureBytesLeft(static_cast<ULONGLONG>(length));
        // Skips in pieces so no buffer of the claimed length is needed. For 10000 bytes the reads
        // are 4096, 4096 and 1808; left then drops to -2288 and the loop ends.
        BYTE skipped[4096];
        for (int left = length; left > 0; left -= static_cast<int>(sizeof skipped))
            ar.ReadFully(skipped, static_cast<UINT>(std::min<int>(left, sizeof skipped)));
    }
    ar >> m_nScale;
    // Texts and the conversion divide by the scale.
    if (m_nScale <= 0) Refuse(IDS_TPL_SCALE, {std::to_string(m_nScale)});
    for (int i = 0; i < 4; ++i) ar >> m_strTexts[i];
    // The fifth text exists from version 109 on; for older files the member keeps the value it
    // had.
    if (m_nVersion >= 109) ar >> m_strTexts[4];
}

// The order matters beyond the file layout: ChargeCells and the curves' per-size caches need the
// sizes before any element is made, and AfterLoad needs elements, dimensions and pieces all
// present to tell what is used.
void CTplStyle::ReadRest(CArchive& ar) {
    ar >> m_font1;
    if (m_nVersion >= 105) {
        ar >> m_font2;
    } else {
        m_font2 = m_font1;
    }
    ReadSizes(ar);
    ReadElements(ar);
    AfterLoad();
    // Raised last, since the loaders above choose their fields by the file's version. From here on
    // StoreCurveHead, which asks the style for its version, writes the newest layout.
    m_nVersion = kTemplateNewestVersion;
}

// Reads sizes, base size, measures and dimensions in file order. The size count has to be accepted
// first because it sets the length of every measure record.
void CTplStyle::ReadSizes(CArchive& ar) {
    int sizes = 0;
    ar >> sizes;
    // Per-size data is indexed by the base size.
    if (sizes <= 0) Refuse(IDS_TPL_NO_SIZES);
    ar.CheckCount(sizes, kMinSizeBytes);
    for (int i = 0; i < sizes; ++i) {
        std::string name;
        WORD color = 0;
        ar >> name >> color;
        AddSize(i, name, color, 1);
    }
    // Zero-based: with 5 sizes, 0 to 4 are accepted.
    ar >> m_nBaseSize;
    if (m_nBaseSize < 0 || m_nBaseSize >= sizes)
        Refuse(IDS_TPL_BASE_SIZE, {std::to_string(m_nBaseSize), std::to_string(sizes)});

    int measures = 0;
    ar >> measures;
    if (measures < 0) Refuse(IDS_TPL_DAMAGED);
    // A measure takes at least one byte for its name and four for each size, 21 bytes with 5
    // sizes. The product is formed in unsigned long long so a large size count does not overflow
    // an int.
    ar.CheckCount(measures, 1 + 4ULL * static_cast<unsigned long long>(sizes));
    for (int i = 0; i < measures; ++i) {
        std::string name;
        ar >> name;
        CTplMeasure* m = AddMeasure(name);
        for (int s = 0; s < sizes; ++s) {
            int value = 0;
            ar >> value;
            m->SetValue(s, value);
        }
    }

    int dimensions = 0;
    ar >> dimensions;
    if (dimensions < 0) Refuse(IDS_TPL_DAMAGED);
    ar.CheckCount(dimensions, kMinDimensionBytes);
    for (int i = 0; i < dimensions; ++i) {
        // The unique_ptr owns the dimension until Load has succeeded, so a throw half way through
        // frees it. Only a complete one reaches the style.
        auto d = std::make_unique<CTplDimension>(this);
        d->Load(ar);
        AddDimension(d.release());
    }
}

// Returns a new element the caller owns, or nullptr for an unknown sub-kind. Any kind other than a
// curve is taken as a point, so callers must pass only those two. The numbers are the file's own
// and must not be renumbered.
CTplElement* CTplStyle::MakeElement(int kind, int subKind) {
    if (kind == CTplElement::kCurve) {
        switch (subKind) {
        case 1: return new CTplCurveSpline(this, 0, 0, 1);
        case 2: return new CTplCurveClosedSpline(this, 0, 0, 1);
        case 3: return new CTplCurveArc3P(this, 0, 0, 1);
        case 4: return new CTplCurveCircle3P(this, 0, 0, 1);
        case 5: return new CTplCurvePolyline(this, 0, 0, 1);
        case 6: return new CTplCurvePolygon(this, 0, 0, 1);
        case 7: return new CTplCurveArc(this, 0, 0, 1);
        case 8: return new CTplCurveCircle(this, 0, 0, 1);
        default: return nullptr;
        }
    }
    switch (subKind) {
    case 1: return new CTplPointFree(this, 0);
    case 2: return new CTplPointOffset(this, 0);
    case 3: return new CTplPointRatio(this, 0);
    case 4: return new CTplPointLineRatio(this, 0);
    case 5: return new CTplPointCurveRatio(this, 0);
    case 6: return new CTplPointDistance(this, 0);
    case 7: return new CTplPointLineDistance(this, 0);
    case 8: return new CTplPointCurveDistance(this, 0);
    case 9: return new CTplPointLineLine(this, 0);
    case 10: return new CTplPointCircleCircle(this, 0);
    case 11: return new CTplPointLineCurve(this, 0);
    case 12: return new CTplPointCurveCurve(this, 0);
    case 13: return new CTplPointMirrorLine(this, 0);
    case 14: return new CTplPointMirrorPoint(this, 0);
    case 15: return new CTplPointPolar15(this, 0);
    case 16: return new CTplPointPolar16(this, 0);
    case 17: return new CTplPointPolar17(this, 0);
    case 18: return new CTplPointPolarDir(this, 0);
    case 19: return new CTplPointFoot(this, 0);
    case 20: return new CTplPointRelative(this, 0);
    case 21: return new CTplPointLineCircle(this, 0);
    case 22: return new CTplPointCorner(this, 0);
    // Three sub-kinds share one class, which is told its number.
    case 23:
    case 24:
    case 25: return new CTplPointLinked(subKind, this, 0);
    case 26: return new CTplPointRotate(this, 0);
    case 27: return new CTplPointFlipMove(this, 0);
    case 28: return new CTplPointPerpLine(this, 0);
    case 29: return new CTplPointAngleLine29(this, 0);
    case 30: return new CTplPointAngleLine30(this, 0);
    case 31: return new CTplPointAngleLine31(this, 0);
    case 32: return new CTplPointRotDirLine(this, 0);
    case 33: return new CTplPointRotateByAngle(this, 0);
    case 34: return new CTplPointMoveRotate(this, 0);
    case 35: return new CTplPointCurveRatioEx(this, 0);
    case 36: return new CTplPointCurveDistanceEx(this, 0);
    case 37: return new CTplPointTangentDistance(this, 0);
    case 38: return new CTplPointCurveVertex(this, 0);
    case 39: return new CTplPointPerpCurve(this, 0);
    case 40: return new CTplPointAngleCurve40(this, 0);
    case 41: return new CTplPointAngleCurve41(this, 0);
    case 42: return new CTplPointAngleCurve42(this, 0);
    case 43: return new CTplPointRotDirCurve(this, 0);
    case 44: return new CTplPointCurvePoint44(this, 0);
    case 45: return new CTplPointCurvePoint45(this, 0);
    case 46: return new CTplPointArcDistance(this, 0);
    case 47: return new CTplPointRotateOnto(this, 0);
    case 48: return new CTplPointCircleTangent(this, 0);
    default: break;
    }
    return nullptr;
}

// Works in two phases: all records are loaded first and only then linked, because references are
// stored as indices and may name an element further on in the file. Pieces follow once the
// elements are linked.
void CTplStyle::ReadElements(CArchive& ar) {
    int count = 0;
    ar >> count;
    if (count < 0) Refuse(IDS_TPL_DAMAGED);
    ar.CheckCount(count, kMinElementBytes);
    // Charged before the reserve below, so the allocation is bounded by the limits too.
    ChargeCells(static_cast<unsigned long long>(count));
    m_aLoad.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        int kind = 0;
        int subKind = 0;
        ar >> kind;
        // Files before version 119 may store texts under kind 5, which is mapped to the present
        // number.
        if (m_nVersion < 119 && kind == 5) kind = CTplElement::kText;
        std::unique_ptr<CTplElement> element;
        if (kind == CTplElement::kPoint) {
            ar >> subKind;
            element.reset(MakeElement(kind, subKind));
        } else if (kind == CTplElement::kLine) {
            element = std::make_unique<CTplLine>(this, 0, 0, 1);
        } else if (kind == CTplElement::kCurve) {
            // Every curve of the oldest files is an open spline.
            subKind = 1;
            if (m_nVersion >= 109) ar >> subKind;
            element.reset(MakeElement(kind, subKind));
        } else if (kind == CTplElement::kText) {
            element = std::make_unique<CTplText>(this, 0);
        }
        if (!element)
            Refuse(IDS_TPL_UNKNOWN_KIND, {std::to_string(i + 1), std::to_string(kind), std::to_string(subKind)});
        // Load runs while the unique_ptr still owns the element, so a failing record is freed.
        element->Load(ar);
        // The same pointer goes to the style's list and to the load array, which keeps the order
        // of the file's records.
        CTplElement* e = element.release();
        AddElement(e);
        m_aLoad.push_back(e);
    }
    // Stays set through linking, pieces and AfterLoad, until the CLoadingScope in Read resets it.
    m_bLoading = 1;
    for (CTplElement* e : m_lstElements) e->LinkReferences();
    // Directions along curves of the oldest files come with the curve points.
    if (m_nVersion <= 108)
        for (CTplElement* e : m_lstElements)
            if (e->GetKind() == CTplElement::kPoint) static_cast<CTplPoint*>(e)->ConvertOldDirection();
    for (auto& d : m_lstDimensions) d->LinkReferences();
    // -1 stands for all sizes. Geometry can be computed only now that the references are in place.
    for (CTplElement* e : m_lstElements) e->MarkDirty(-1);

    int pieces = 0;
    ar >> pieces;
    if (pieces < 0) Refuse(IDS_TPL_DAMAGED);
    ar.CheckCount(pieces, kMinPieceBytes);
    ChargeCells(static_cast<unsigned long long>(pieces));
    // Every item keeps per-size data: the items of all pieces share one charge.
    unsigned long long items = 0;
    // Keeps a running total over all pieces, hence the capture of items by reference. With 200
    // elements, a first call for 30 items checks 230 and a second for 50 checks 280.
    const auto charge = [this, &items](unsigned long long more) {
        items += more;
        ChargeCells(static_cast<unsigned long long>(GetElementCount()) + items);
    };
    for (int i = 0; i < pieces; ++i) {
        auto piece = std::make_unique<CTplPiece>(this);
        CTplPieceReadFailure failure;
        // Load reports a bad item by returning false and filling failure, with a separate text for
        // known kinds that cannot be read yet. The piece number in the message counts from 1.
        if (!piece->Load(ar, charge, &failure)) {
            if (failure.notYet) RefuseNotYet(LoadResString(PieceItemName(failure.kind)));
            Refuse(IDS_TPL_UNKNOWN_ITEM, {std::to_string(failure.item), std::to_string(i + 1),
                                          std::to_string(failure.kind), std::to_string(failure.subKind)});
        }
        m_lstPieces.push_back(piece.release());
    }
}

// Relies on fresh used marks, so it belongs after the marking in AfterLoad. The list is replaced
// first, then other holders let go of each removed element before it is deleted.
void CTplStyle::DeleteHiddenUnused() {
    std::vector<CTplElement*> kept;
    kept.reserve(m_lstElements.size());
    std::vector<CTplElement*> gone;
    for (CTplElement* e : m_lstElements) {
        // Texts that are hidden or say nothing go too.
        const bool text = e->GetKind() == CTplElement::kText;
        // A hidden or empty text goes even if marked used. Any other element goes only when both
        // hidden and unused: a visible unused point stays, and so does a hidden point that
        // something visible needs.
        if ((text && (!e->IsVisible() || static_cast<CTplText*>(e)->GetText().empty())) ||
            (!e->IsVisible() && !e->IsUsed())) {
            gone.push_back(e);
        } else {
            kept.push_back(e);
        }
    }
    m_lstElements = std::move(kept);
    ++m_nElementListChanges;
    for (CTplElement* e : gone) {
        // A surviving vertex point can still name the removed curve, and would be left with a
        // pointer to freed memory.
        if (e->GetKind() == CTplElement::kCurve)
            for (CTplElement* k : m_lstElements)
                if (auto* vertex = dynamic_cast<CTplPointCurveVertex*>(k); vertex && vertex->GetCurve() == e)
                    vertex->SetCurve(nullptr);
        for (auto& d : m_lstDimensions) d->ForgetElement(e);
        // Set to null instead of erased, so the remaining entries keep their positions.
        std::replace(m_aLoad.begin(), m_aLoad.end(), e, static_cast<CTplElement*>(nullptr));
        delete e;
    }
}

// Repeats the cleanup because removing one element may leave others unused. Starting prev one
// above cur forces a first pass. A second follows if the first removed anything, and further ones
// only while a pass removes more than 100. From 1000 elements, removing 150 and then 20 stops
// after two passes at 830.
void CTplStyle::AfterLoad() {
    int prev = GetElementCount() + 1;
    int cur = GetElementCount();
    int passes = 0;
    while (prev - cur > 100 || (cur != prev && passes < 2)) {
        prev = cur;
        // Marks from the previous pass must go first, or elements used only by deleted ones would
        // still count as used.
        for (CTplElement* e : m_lstElements) e->SetUsed(0);
        for (CTplElement* e : m_lstElements) e->MarkReferencesUsed();
        for (auto& d : m_lstDimensions) d->MarkReferencesUsed();
        for (CTplPiece* p : m_lstPieces) p->MarkElementsUsed();
        DeleteHiddenUnused();
        cur = GetElementCount();
        ++passes;
    }
}
