// The piece record of the design file: CGPattern::WriteCode and ReadCode
// (texts, attributes, fabrics, design elements, primitives, per-size lists,
// references, shadow link, placement) and the reduced single-size record that
// ends the file for readers outside this program (WriteCompatCode).
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/ReadMessages.h"
#include "model/file/StoredForm.h"
#include "model/file/StoredRefs.h"
#include "model/file/StyleFile.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GNotchBase.h"
#include "platform/Archive.h"
#include "platform/Log.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {
constexpr ULONGLONG kMinFabricBytes = 1 + 4;
// How many primitives ahead the save asks for the next one's memory, and
// how much of each it asks for: the common fields and the references a kind
// writes first lie in an object's first 96 bytes (up to three cache lines).
constexpr int kStoreLookAhead = 8;
constexpr int kStoredFieldBytes = 96;

// An element or primitive of a kind no table holds: no body length is stored,
// so nothing after it can be read. which: 1 elements, 2 primitives. A kind
// this version knows by name but cannot read yet is named to the user in a
// sentence above the plain one; the reader's internal place goes to the log.
bool KindError(CReadResult* result, int which, UINT kindNameId) {
    WriteLogLine(FormatResString(IDS_READ_KIND_ERROR, {std::to_string(which)}));
    const UINT text = which == 1 ? IDS_READ_UNKNOWN_ELEMENT_KIND : IDS_READ_UNKNOWN_PRIMITIVE_KIND;
    *result = ReadFailure(result->code, text);
    if (kindNameId) {
        result->detail = LoadResString(text);
        result->messageId = IDS_READ_UNSUPPORTED_PIECE_KIND;
        result->args = {LoadResString(kindNameId)};
    }
    return false;
}

// Kinds that have a mirrored copy in the reduced record of a piece with a
// symmetry axis; borders, grain lines, texts and seam lines have none.
constexpr int kMirroredKinds = PK_INNER_BORDER | PK_DRILL_HOLE | PK_NOTCH | PK_DART | PK_PLEAT | PK_POINT_MARK |
                               PK_ASSISTANT_CURVE | PK_BUTTONHOLE | PK_CRAFT_PICTURE | PK_QUILT_LINES |
                               PK_SEAM_LINE_NOTCH | PK_SEAM_LINE_DART | PK_SEAM_LINE_PLEAT | PK_LASER_TEMPLATE;
constexpr int kSeamLineKinds = PK_SEAM_LINE | PK_INNER_SEAM_LINE;

// The border (or inner border) a seam-line copy belongs to, among the
// primitives it refers to.
CGPPrimitive* SeamLineBorder(CGPPrimitive* seamLine) {
    CGPPrimitiveList refs;
    seamLine->GetPrimitives(&refs);
    for (CGPPrimitive* p : refs)
        if (p && (p->GetKind() & PK_MASK_BORDERS)) return p;
    return nullptr;
}
}  // namespace

void CGPattern::SetAttachmentCounts(int records, int groups) {
    m_nAttachments = std::max(records, 0);
    m_nAttachmentGroups = std::max(groups, 0);
}

// ---- writing ----------------------------------------------------------------------

void CGPattern::WriteHead(CArchive& ar) const {
    ar.WriteCString(m_strName);
    ar.WriteCString(m_strDescription);
    ar.WriteCString(m_strCode);
    ar << m_dShrinkageX << m_dShrinkageY;
    ar << static_cast<int>(m_nFoldFlags) << static_cast<int>(m_nGrainDirection) << static_cast<int>(m_bAllowFlip)
       << static_cast<int>(m_nPositioning);
    ar << m_dMaxTilt;
    ar << static_cast<int>(m_nCutLoss) << static_cast<int>(m_nSpareNumber);
    ar << static_cast<int>(m_fabrics.GetCount());
    for (const CGPieceFabric& fabric : m_fabrics) {
        ar.WriteCString(fabric.m_strName);
        ar << static_cast<int>(fabric.m_counts.GetSize());
        for (int c : fabric.m_counts) ar << static_cast<int>(c);
    }
}

int CGPattern::WriteCode(CArchive& ar) {
    WriteHead(ar);
    ar << static_cast<int>(m_elements.GetCount());
    StoreElements(ar, m_elements);
    ar << static_cast<int>(m_primitives.GetCount());
    // The primitives lie apart in memory: each is asked for a few steps ahead
    // of its turn, so that a large piece's walk waits on memory less.
    std::vector<const CGPPrimitive*> order;
    order.reserve(static_cast<std::size_t>(m_primitives.GetCount()));
    POSITION ahead = m_primitives.GetHeadPosition();
    for (int i = 0; i < kStoreLookAhead && ahead; ++i) ahead = CGPPrimitiveList::NextPosition(ahead);
    for (CGPPrimitive* primitive : m_primitives) {
        if (ahead) {
            const char* next = reinterpret_cast<const char*>(m_primitives.GetAt(ahead));
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + kStoredFieldBytes - 1);
            ahead = CGPPrimitiveList::NextPosition(ahead);
        }
        primitive->Store(ar);
        order.push_back(primitive);
    }
    // Each size's entries as positions in the primitive list. A size list
    // mostly keeps the primitives' order, so the entry after the last one
    // found is tried first; only an entry out of order goes through an index
    // map, made on the first need (a look-up along the list for each entry
    // would make a large piece's save quadratic, and a map for every entry
    // costs a large piece a cache miss each).
    std::unordered_map<const CGPPrimitive*, int> position;
    const auto positionOf = [&](const CGPPrimitive* primitive) {
        if (position.empty())
            for (std::size_t i = 0; i < order.size(); ++i) position.emplace(order[i], static_cast<int>(i));
        const auto at = position.find(primitive);
        return at == position.end() ? -1 : at->second;
    };
    for (const auto& list : m_sizeLists) {
        ar << static_cast<int>(list.GetCount());
        std::size_t next = 0;
        for (const CGPPrimitive* primitive : list) {
            int index = -1;
            if (next < order.size() && order[next] == primitive) index = static_cast<int>(next);
            else index = positionOf(primitive);
            if (index >= 0) next = static_cast<std::size_t>(index) + 1;
            ar << index;
        }
    }
    ar << static_cast<int>(m_nAttachments) << static_cast<int>(m_nAttachmentGroups);
    ar << static_cast<int>(m_nAlignmentMode);
    for (const CGDPPoint* p : {m_pAlignA, m_pAlignB, m_pRef1, m_pRef2, m_pAxisA, m_pAxisB})
        ar << static_cast<int>(StoredElementNumber(p));
    ar << static_cast<int>(m_bShadow);
    ar << static_cast<int>(m_pLinked && m_pStyle ? m_pStyle->GetPatternListIndex(m_pLinked) : -1);
    ar << static_cast<int>(m_bShadowShown) << static_cast<int>(m_bShown);
    WritePoint(ar, m_ptOffset);
    WritePoint(ar, m_ptCentre);
    ar << m_dAngle;
    for (const CPlacementMemory& m : m_memories) {
        ar << static_cast<int>(m.used) << static_cast<int>(m.shown);
        WritePoint(ar, m.offset);
        WritePoint(ar, m.centre);
        ar << m.angle;
    }
    return TRUE;
}

std::vector<BYTE> CGPattern::ReducedHeadBytes() const {
    int count = 0;
    const bool mirrored = HasSymmetryAxis();
    // Each item counts once unless it is a seam line, and once more if it is
    // mirrored: without either kind that is the item count. The reader asks
    // this for every piece it opens, and a walk of a large piece's items
    // misses the caches on each.
    if (!(m_loadedKinds & kSeamLineKinds) && !(mirrored && (m_loadedKinds & kMirroredKinds))) {
        count = m_primitives.GetCount();
    } else {
        for (const CGPPrimitive* p : m_primitives) {
            const int kind = p->GetKind();
            if ((kind & PK_MASK_BORDERS) || !(kind & kSeamLineKinds)) ++count;
            if (mirrored && (kind & kMirroredKinds)) ++count;
        }
    }
    return ArchiveBytes([&](CArchive& ar) {
        WriteHead(ar);
        ar << count;
    });
}

// The reduced record: every item once per size in which it belongs, as its
// single-size form; seam-line copies are written through their borders.
int CGPattern::WriteCompatCode(CArchive& ar) {
    if (m_bShadow) return TRUE;
    const std::vector<BYTE> head = ReducedHeadBytes();
    ar.Write(head.data(), static_cast<UINT>(head.size()));

    int next = 0;
    for (CGPPrimitive* p : m_primitives)
        if (p->GetKind() & PK_MASK_BORDERS) p->m_nReducedNumber = next++;
    for (CGPPrimitive* p : m_primitives)
        if (!(p->GetKind() & (PK_MASK_BORDERS | kSeamLineKinds))) p->m_nReducedNumber = next++;
    for (CGPPrimitive* p : m_primitives) {
        if (!(p->GetKind() & kSeamLineKinds)) continue;
        CGPPrimitive* border = SeamLineBorder(p);
        p->m_nReducedNumber = border ? border->m_nReducedNumber : -1;
    }
    const bool mirrored = HasSymmetryAxis();
    if (mirrored) {
        int count = next;
        for (CGPPrimitive* p : m_primitives)
            if (p->GetKind() & kMirroredKinds) p->m_nMirrorNumber = count++;
    }
    RefreshSeamSides();

    const int sizes = GetSizeListCount();
    // Which sizes hold each primitive, from one walk of every size list: a
    // look-up along the list for each primitive and size would make a large
    // piece's save quadratic.
    std::unordered_map<const CGPPrimitive*, std::vector<char>> inSizes;
    inSizes.reserve(static_cast<std::size_t>(m_primitives.GetCount()));
    for (int s = 0; s < sizes; ++s)
        for (CGPPrimitive* p : m_sizeLists[static_cast<std::size_t>(s)]) {
            std::vector<char>& flags = inSizes[p];
            flags.resize(static_cast<std::size_t>(sizes));
            flags[static_cast<std::size_t>(s)] = 1;
        }
    const auto isInSize = [&](int s, const CGPPrimitive* p) {
        const auto at = inSizes.find(p);
        return at != inSizes.end() && at->second[static_cast<std::size_t>(s)];
    };
    // sizeTest: a dart or pleat too small in a size to be made is left out there.
    const auto writeItem = [&](CGPPrimitive* p, int mirror, bool sizeTest) {
        for (int s = 0; s < sizes; ++s) {
            const int flag = isInSize(s, p) && (!sizeTest || PassesReducedSizeTest(p, s)) ? 1 : 0;
            ar << flag;
            if (flag) p->StoreSize(s, ar, mirror);
        }
    };
    for (CGPPrimitive* p : m_primitives)
        if (p->GetKind() & PK_MASK_BORDERS) writeItem(p, 0, false);
    for (CGPPrimitive* p : m_primitives)
        if (!(p->GetKind() & (PK_MASK_BORDERS | kSeamLineKinds))) writeItem(p, 0, true);
    if (mirrored) {
        for (CGPPrimitive* p : m_primitives)
            if (p->GetKind() & kMirroredKinds) writeItem(p, 1, true);
    }
    return TRUE;
}

// ---- reading ----------------------------------------------------------------------

void CGPattern::ReadHead(CArchive& ar) {
    m_strName = ar.ReadCString();
    m_strDescription = ar.ReadCString();
    m_strCode = ar.ReadCString();
    m_dShrinkageX = ReadDouble(ar);
    m_dShrinkageY = ReadDouble(ar);
    m_nFoldFlags = ReadInt32(ar);
    m_nGrainDirection = ReadInt32(ar);
    m_bAllowFlip = ReadInt32(ar);
    m_nPositioning = ReadInt32(ar);
    m_dMaxTilt = ReadDouble(ar);
    m_nCutLoss = ReadInt32(ar);
    m_nSpareNumber = ReadInt32(ar);
    m_fabrics.RemoveAll();
    const int fabrics = ReadInt32Count(ar, kMinFabricBytes);
    for (int i = 0; i < fabrics; ++i) {
        CGPieceFabric fabric;
        fabric.m_strName = ar.ReadCString();
        const int n = ReadInt32Count(ar, 4);
        for (int k = 0; k < n; ++k) fabric.m_counts.Add(ReadInt32(ar));
        m_fabrics.AddTail(fabric);
    }
}

bool CGPattern::ReadElements(CArchive& ar, CReadResult* result) {
    m_elements.DeleteAll();
    const int count = ReadInt32Count(ar, MinElementBytes(GetSizeListCount()));
    if (m_pStyle) m_pStyle->ChargeReadCells(count);
    std::vector<CGDPPrimitive*> table;
    table.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int kind = ReadInt32(ar);
        std::unique_ptr<CGDPPrimitive> element;
        if (kind == DP_POINT) element = std::make_unique<CGDPPoint>(this, 0xFFFFFF, 1);
        else if (kind == DP_LINE) element = std::make_unique<CGDPLine>(this, 0xFFFFFF, 1);
        if (!element) return KindError(result, 1, 0);
        element->Load(ar);
        table.push_back(element.get());
        m_elements.AddTail(element.release());
    }
    SetLoadIndexTable(table);
    for (CGDPPrimitive* element : m_elements) element->ResolveRefs();
    return true;
}

bool CGPattern::ReadPrimitives(CArchive& ar, CReadResult* result) {
    m_primitives.DeleteAll();
    m_primitivePos.clear();
    const int count = ReadInt32Count(ar, kMinPrimitiveBytes);
    if (m_pStyle) m_pStyle->ChargeReadCells(count);
    for (int i = 0; i < count; ++i) {
        const CPrimitiveHeader header = CPrimitiveFactory::ReadHeader(ar);
        std::unique_ptr<CGPPrimitive> primitive(CPrimitiveFactory::Instance().Create(header, this));
        if (!primitive) return KindError(result, 2, PieceKindNameId(header.kind));
        if (m_pStyle && OutlineCurve(primitive.get())) m_pStyle->ChargeReadCells(kReadCellsPerCurve - 1);
        primitive->Load(ar);
        AddPrimitive(primitive.release());
    }
    return true;
}

// An entry that names no primitive, or one already in that size's list, is
// skipped: a primitive twice in one list would outlive its deletion there.
void CGPattern::ReadSizeLists(CArchive& ar) {
    std::vector<CGPPrimitive*> byIndex;
    byIndex.reserve(static_cast<std::size_t>(m_primitives.GetCount()));
    for (CGPPrimitive* p : m_primitives) byIndex.push_back(p);
    // Which primitives the list being read holds already, by index: a walk of
    // the list per entry would make a large piece's open quadratic.
    std::vector<char> inList(byIndex.size());
    for (auto& list : m_sizeLists) {
        list.RemoveAll();
        std::fill(inList.begin(), inList.end(), 0);
        const int count = ReadInt32Count(ar, 4);
        for (int i = 0; i < count; ++i) {
            const int index = ReadInt32(ar);
            if (index < 0 || index >= static_cast<int>(byIndex.size())) continue;
            char& seen = inList[static_cast<std::size_t>(index)];
            if (seen) continue;
            seen = 1;
            list.AddTail(byIndex[static_cast<std::size_t>(index)]);
        }
    }
    RecountSizeListings();
}

int CGPattern::ReadCode(CArchive& ar, CReadResult* result) {
    // The file brings its own reference points.
    for (CGDPPoint** ref : {&m_pRef1, &m_pRef2}) {
        if (POSITION pos = *ref ? m_elements.Find(*ref) : nullptr) m_elements.DeleteAt(pos);
        *ref = nullptr;
    }
    ReadHead(ar);
    // Fabric counts are per size; a record of another length is fitted to
    // the sizes so that every per-size lookup stays inside it. A record with
    // no counts stays empty (every reader takes it as none to cut), so the
    // file writes back as it was read.
    const int sizes = GetSizeListCount();
    for (CGPieceFabric& fabric : m_fabrics) {
        if (fabric.m_counts.IsEmpty()) continue;
        while (fabric.m_counts.GetSize() > sizes) fabric.m_counts.RemoveAt(fabric.m_counts.GetSize() - 1);
        while (fabric.m_counts.GetSize() < sizes) fabric.m_counts.Add(fabric.m_counts[fabric.m_counts.GetSize() - 1]);
    }

    if (!ReadElements(ar, result) || !ReadPrimitives(ar, result)) {
        ClearLoadIndexTable();
        return FALSE;
    }
    ReadSizeLists(ar);
    const int attachments = ReadInt32(ar);
    const int groups = ReadInt32(ar);
    SetAttachmentCounts(attachments, groups);
    m_nAlignmentMode = ReadInt32(ar);
    // Each of the six fields holds a design point; a number that names nothing
    // or another kind of element leaves the field empty.
    for (CGDPPoint** field : {&m_pAlignA, &m_pAlignB, &m_pRef1, &m_pRef2, &m_pAxisA, &m_pAxisB})
        *field = dynamic_cast<CGDPPoint*>(GetCtrlPointAt(ReadInt32(ar)));

    m_bShadow = ReadInt32(ar);
    m_nLinkIndex = ReadInt32(ar);
    m_pLinked = nullptr;
    m_bShadowShown = ReadInt32(ar);
    m_bShown = ReadInt32(ar);
    m_ptOffset = ReadPoint(ar);
    m_ptCentre = ReadPoint(ar);
    m_dAngle = ReadFiniteDouble(ar, 0.0);
    for (CPlacementMemory& m : m_memories) {
        m.used = ReadInt32(ar);
        m.shown = ReadInt32(ar);
        m.offset = ReadPoint(ar);
        m.centre = ReadPoint(ar);
        m.angle = ReadFiniteDouble(ar, 0.0);
    }

    const int unitsPerMM = m_pStyle ? m_pStyle->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
    for (auto [field, y] : {std::pair{&m_pRef1, 0}, std::pair{&m_pRef2, kGrainRefLengthMM * unitsPerMM}}) {
        if (*field) continue;
        auto* point = new CGDPPoint(this, 0, 0);
        point->SetPos(-1, 0, y);
        m_elements.AddTail(point);
        *field = point;
    }
    // The numbers stay bound by index, the added points included, until the
    // style reader has resolved every primitive's references and clears the
    // table: a walk of the list for each control point made the open
    // quadratic in a piece's points.
    std::vector<CGDPPrimitive*> bound;
    bound.reserve(static_cast<std::size_t>(m_elements.GetCount()));
    for (CGDPPrimitive* element : m_elements) bound.push_back(element);
    SetLoadIndexTable(bound);
    MarkSizeBoundsChanged(-1);
    MarkBoundsChanged(-1);
    return TRUE;
}

// ---- passes after the whole style is read ------------------------------------------

namespace {
// Deletes from every size the primitives the test picks; what a deletion
// takes with it is gone before its turn comes (DeletePrimitive ignores a
// primitive that is no longer in the piece).
template <class Test>
int DeleteWhere(CGPattern* piece, Test test) {
    std::vector<CGPPrimitive*> doomed;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (test(p)) doomed.push_back(p);
    }
    return piece->DeletePrimitives(doomed);
}
}  // namespace

int CGPattern::DeletePrimitives(const std::vector<CGPPrimitive*>& items) {
    for (CGPPrimitive* p : items) DeletePrimitive(-1, p);
    return static_cast<int>(items.size());
}

// An item's required references are its own fields, set by its own
// ResolveRefs: it can be judged as soon as it is bound, and its kind noted
// while it is in the cache. The passes after a read only delete items, so the
// kinds noted here hold for them.
void CGPattern::ResolvePrimitiveRefs(std::vector<CGPPrimitive*>* unresolved) {
    int kinds = 0;
    for (POSITION pos = m_primitives.GetHeadPosition(); pos;) {
        CGPPrimitive* p = m_primitives.GetNext(pos);
        p->ResolveRefs();
        if (!unresolved) continue;
        if (!p->HasRequiredRefs()) unresolved->push_back(p);
        kinds |= p->GetKind();
    }
    if (unresolved) m_loadedKinds = kinds;
}

int CGPattern::DeleteUnresolvedPrimitives() {
    return DeleteWhere(this, [](const CGPPrimitive* p) { return !p->HasRequiredRefs(); });
}

void CGPattern::DeleteEmptyNotches() {
    if (!(m_loadedKinds & (PK_NOTCH | PK_SEAM_LINE_NOTCH))) return;
    // The kind first: a cast that fails compares the class names, and most
    // items of a large piece are no notch.
    DeleteWhere(this, [](const CGPPrimitive* p) {
        if (p->GetKind() != PK_NOTCH && p->GetKind() != PK_SEAM_LINE_NOTCH) return false;
        const auto* notch = dynamic_cast<const CGNotchBase*>(p);
        return notch && notch->IsEmptyNotch();
    });
}
