// The deep copy of a piece: texts, marker attributes, shrinkage, its design
// points and primitives with every reference mapped to the copy's own.
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/file/PrimitiveFactory.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

void CGPattern::CopyFrom(const CGPattern* source) {
    CopyKeepingElementTable(source);
    ClearLoadIndexTable();
}

void CGPattern::CopyAttributesFrom(const CGPattern* source) {
    m_strName = source->m_strName;
    m_strDescription = source->m_strDescription;
    m_strCode = source->m_strCode;
    m_dShrinkageX = source->m_dShrinkageX;
    m_dShrinkageY = source->m_dShrinkageY;
    m_nFoldFlags = source->m_nFoldFlags;
    m_nGrainDirection = source->m_nGrainDirection;
    m_bAllowFlip = source->m_bAllowFlip;
    m_nPositioning = source->m_nPositioning;
    m_dMaxTilt = source->m_dMaxTilt;
    m_nCutLoss = source->m_nCutLoss;
    m_nSpareNumber = source->m_nSpareNumber;
    m_fabrics.RemoveAll();
    m_fabrics.AddTail(source->m_fabrics);
}

void CGPattern::CopyKeepingElementTable(const CGPattern* source) {
    for (CGDPPoint** ref : {&m_pRef1, &m_pRef2}) {
        if (POSITION pos = *ref ? m_elements.Find(*ref) : nullptr) m_elements.DeleteAt(pos);
        *ref = nullptr;
    }
    CopyAttributesFrom(source);

    // Copied elements keep the source's numbers, which are list positions in
    // this piece too: the index table binds them.
    m_elements.DeleteAll();
    std::vector<CGDPPrimitive*> table;
    table.reserve(static_cast<std::size_t>(source->m_elements.GetCount()));
    for (const CGDPPrimitive* element : source->m_elements) {
        CGDPPrimitive* copy = nullptr;
        if (element->GetKind() == DP_POINT) copy = new CGDPPoint(this, 0xFFFFFF, 1);
        else if (element->GetKind() == DP_LINE) copy = new CGDPLine(this, 0xFFFFFF, 1);
        if (copy) {
            copy->CopyFrom(element);
            m_elements.AddTail(copy);
        }
        table.push_back(copy);
    }
    SetLoadIndexTable(table);
    for (CGDPPrimitive* element : m_elements) element->ResolveRefs();

    m_primitives.DeleteAll();
    m_primitivePos.clear();
    // Each source primitive with its copy (null when its kind cannot be
    // made), sorted by source, so that the size lists map without walking the
    // primitive list for every entry.
    std::vector<std::pair<const CGPPrimitive*, CGPPrimitive*>> copies;
    copies.reserve(static_cast<std::size_t>(source->m_primitives.GetCount()));
    for (CGPPrimitive* from : source->m_primitives) {
        CGPPrimitive* copy = CPrimitiveFactory::Instance().Create(CPrimitiveFactory::HeaderOf(*from), this);
        if (copy) {
            copy->CopyFrom(from);
            m_primitives.AddTail(copy);
        }
        copies.emplace_back(from, copy);
    }
    const auto bySource = [](const auto& entry, const CGPPrimitive* key) {
        return std::less<const CGPPrimitive*>()(entry.first, key);
    };
    std::sort(copies.begin(), copies.end(), [&](const auto& a, const auto& b) { return bySource(a, b.first); });
    for (int s = 0; s < GetSizeListCount() && s < source->GetSizeListCount(); ++s) {
        SizeList(s).RemoveAll();
        for (const CGPPrimitive* p : source->SizeList(s)) {
            const auto it = std::lower_bound(copies.begin(), copies.end(), p, bySource);
            if (it != copies.end() && it->first == p && it->second) SizeList(s).AddTail(it->second);
        }
    }
    ReindexPrimitives();
    RecountSizeListings();
    m_nAttachments = source->m_nAttachments;
    m_nAttachmentGroups = source->m_nAttachmentGroups;

    m_nAlignmentMode = source->m_nAlignmentMode;
    const CGDPPoint* const from[6] = {source->m_pAlignA, source->m_pAlignB, source->m_pRef1,
                                      source->m_pRef2,   source->m_pAxisA,  source->m_pAxisB};
    CGDPPoint** to[6] = {&m_pAlignA, &m_pAlignB, &m_pRef1, &m_pRef2, &m_pAxisA, &m_pAxisB};
    for (int i = 0; i < 6; ++i) *to[i] = dynamic_cast<CGDPPoint*>(GetCtrlPointAt(source->GetCtrlPointIndex(from[i])));

    m_bShadow = source->m_bShadow;
    m_bShadowShown = source->m_bShadowShown;
    m_pLinked = nullptr;
    m_nLinkIndex = source->m_pLinked && m_pStyle && source->m_pStyle
                       ? source->m_pStyle->GetPatternListIndex(source->m_pLinked)
                       : -1;
    m_bShown = source->m_bShown;
    m_ptOffset = source->m_ptOffset;
    m_ptCentre = source->m_ptCentre;
    m_dAngle = source->m_dAngle;
    for (int i = 0; i < kMemoryCount; ++i)
        if (source->m_memories[i].used) m_memories[i] = source->m_memories[i];

    // A piece always has its two reference points (a source without them,
    // which no program makes, gets fresh ones as a read piece does).
    const int unitsPerMM = m_pStyle ? m_pStyle->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
    for (auto [field, y] : {std::pair{&m_pRef1, 0}, std::pair{&m_pRef2, 2000 * unitsPerMM}}) {
        if (*field) continue;
        auto* point = new CGDPPoint(this, 0, 0);
        point->SetPos(-1, 0, y);
        m_elements.AddTail(point);
        *field = point;
    }
    MarkSizeBoundsChanged(-1);
    MarkBoundsChanged(-1);
}

