// Whole-style copies (undo snapshots, the piece clipboard) and the two passes
// that prepare and tidy a style after it has been read: CGStyle::CopyFrom,
// CopySelectedPatterns, PrepareAfterLoad and CleanUpAfterLoad.
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPRefLine.h"
#include "model/elements/GDPText.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GMeasure.h"
#include "model/piece/GPCurve.h"
#include "model/piece/OutlineBuild.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "geometry/TextMeasure.h"
#include "model/kinds/GDartPleat.h"

namespace {
// The seam records of a piece's outlines forget the links they were copied
// with: those name positions in the source style, where the linked piece may
// not have been copied or now sits elsewhere.
void ForgetSeamLinks(CGPattern* piece) {
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPCurve* curve = OutlineCurve(piece->GetNextPrimitive(pos));
        if (!curve) continue;
        for (POSITION cp = curve->GetFirstCtrlPointPosition(); cp;) {
            CGSeamAllowance* seam = curve->GetNextCtrlPoint(cp)->m_pSeam;
            if (!seam) continue;
            seam->m_nLinkPieceIndex = seam->m_nLinkPrimitiveIndex = seam->m_nLinkPointIndex = -1;
            seam->m_pLink = nullptr;
        }
    }
}

CGDPPrimitive* MakeElementLike(CGStyle* style, const CGDPPrimitive& source) {
    switch (source.GetKind()) {
    case DP_POINT: return new CGDPPoint(style, 0xFFFFFF, 1);
    case DP_LINE: return new CGDPLine(style, 0xFFFFFF, 1);
    case DP_TEXT: return new CGDPText(style, 0xFFFFFF, 1);
    case DP_REFLINE: return new CGDPRefLine(style, 0xFFFFFF, 1);
    default: return nullptr;
    }
}

// Nothing but line breaks: a text that shows nothing and cannot be picked.
bool IsBlankDesignText(const CGDPPrimitive* element) {
    const auto* text = element->GetKind() == DP_TEXT ? dynamic_cast<const CGDPText*>(element) : nullptr;
    return text && TrimTrailingNewlines(TrimLeadingNewlines(text->GetText())).empty();
}
}  // namespace

// A source piece keeps its shadow: the link names a shadow piece from its
// source and the source from the shadow. Any other link (a piece linked to
// itself, two sources linked to each other) would make placement changes
// chase each other without end, so it is dropped.
void CGStyle::ResolvePieceReferences(std::vector<std::vector<CGPPrimitive*>>* unresolved) {
    if (unresolved) unresolved->assign(static_cast<std::size_t>(m_patterns.GetCount()), {});
    std::size_t index = 0;
    for (CGPattern* piece : m_patterns) {
        piece->ResolvePrimitiveRefs(unresolved ? &(*unresolved)[index++] : nullptr);
        piece->ResolveShadowLink();
    }
    for (CGPattern* piece : m_patterns) {
        int shadow = 0;
        CGPattern* linked = nullptr;
        piece->GetShadowLink(&shadow, &linked);
        if (linked && (linked == piece || (linked->IsShadow() != 0) == (shadow != 0)))
            piece->SetShadowLink(shadow, nullptr);
    }
    for (CGLengthRecord* record : m_lengthRecords) record->ResolveRefs();
}

// The style's texts, preview, materials and sizes: what both copies take alike.
void CGStyle::CopyTextsAndSizes(const CGStyle& source) {
    m_nVersion = source.m_nVersion;
    m_nUnitsPerMM = source.m_nUnitsPerMM;
    m_strOrderNo = source.m_strOrderNo;
    m_strStyleName = source.m_strStyleName;
    m_strCustomer = source.m_strCustomer;
    m_strDescription = source.m_strDescription;
    m_strPictureFile = source.m_strPictureFile;
    m_crPreviewBackground = source.m_crPreviewBackground;
    m_preview = source.m_preview;
    m_materials = source.m_materials;
    m_sizes.clear();
    for (const auto& size : source.m_sizes)
        m_sizes.push_back(std::make_unique<CGSize>(size->GetName(), size->GetColor(), size->IsShown(),
                                                   size->GetGroupName(), size->IsGroupBase()));
    m_nBaseSize = source.m_nBaseSize;
}

void CGStyle::CopyFrom(CGStyle* source) {
    source->NumberCtrlPoints();
    for (CGPattern* piece : source->m_patterns) piece->NumberCtrlPoints();

    CopyTextsAndSizes(*source);

    // Sizes first: a new row takes its number of values from the size count.
    m_measures.RemoveAll();
    for (const CGMeasure* row : source->m_measures) {
        auto* copy = new CGMeasure(this, "");
        copy->CopyFrom(*row);
        m_measures.AddTail(copy);
    }
    m_lengthRecords.RemoveAll();
    for (const CGLengthRecord* record : source->m_lengthRecords) {
        auto* copy = new CGLengthRecord(this);
        copy->CopyFrom(*record);
        m_lengthRecords.AddTail(copy);
    }
    m_font = source->m_font;

    m_elements.RemoveAll();
    std::vector<CGDPPrimitive*> table;
    table.reserve(static_cast<std::size_t>(source->m_elements.GetCount()));
    for (const CGDPPrimitive* element : source->m_elements) {
        CGDPPrimitive* copy = MakeElementLike(this, *element);
        if (copy) copy->CopyFrom(element);
        // A kind this build cannot copy keeps its slot so later numbers stay.
        table.push_back(copy);
        if (copy) m_elements.AddTail(copy);
    }
    SetLoadIndexTable(table);
    for (CGDPPrimitive* element : m_elements) element->ResolveRefs();
    for (CGDPPrimitive* element : m_elements) element->MarkChanged(-1);

    m_patterns.RemoveAll();
    for (const CGPattern* piece : source->m_patterns) {
        auto* copy = new CGPattern(this, CGPattern::CopyTarget{});
        copy->CopyKeepingElementTable(piece);
        m_patterns.AddTail(copy);
    }
    ResolvePieceReferences();
    for (CGPattern* piece : m_patterns) piece->ClearLoadIndexTable();

    m_dViewScale = source->m_dViewScale;
    m_ptViewOrigin = source->m_ptViewOrigin;
    m_ptPick = source->m_ptPick;
    for (int i = 0; i < kMemoryCount; ++i)
        if (source->m_memoryUsed[i])
            SetMemory(i, CViewTransform(source->m_memoryScale[i], source->m_memoryOrigin[i]), source->m_memoryPick[i]);
    ClearLoadIndexTable();

    for (CGPattern* piece : source->m_patterns) piece->ClearCtrlPointNumbers();
    source->ClearCtrlPointNumbers();
}

void CGStyle::CopyBuiltOutlinesFrom(const CGStyle& source) {
    if (source.m_patterns.GetCount() != m_patterns.GetCount()) return;
    POSITION from = source.m_patterns.GetHeadPosition();
    for (POSITION to = m_patterns.GetHeadPosition(); from && to;) {
        const CGPattern* a = source.m_patterns.GetNext(from);
        CGPattern* b = m_patterns.GetNext(to);
        if (a->GetPrimitiveCount() != b->GetPrimitiveCount()) continue;
        POSITION pa = a->GetFirstPrimitivePosition();
        for (POSITION pb = b->GetFirstPrimitivePosition(); pa && pb;) {
            const auto* ca = dynamic_cast<const CGPCurve*>(a->GetNextPrimitive(pa));
            auto* cb = dynamic_cast<CGPCurve*>(b->GetNextPrimitive(pb));
            if (ca && cb && ca->GetKind() == cb->GetKind()) cb->CopyBuiltOutlines(*ca);
        }
    }
}

void CGStyle::ForgetBuiltOutlines() {
    for (CGPattern* piece : m_patterns)
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
            if (auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextPrimitive(pos))) curve->ForgetBuiltOutlines();
}

void CGStyle::EnsureOutlinesBuilt() { BuildOutlines(*this, {}); }

void CGStyle::CopySelectedPatterns(CGStyle* source, const CList<CGPattern*>& pieces) {
    CopyTextsAndSizes(*source);
    m_font = source->m_font;

    m_patterns.RemoveAll();
    std::vector<std::pair<CGPattern*, CGPattern*>> copied;  // source piece, its copy
    for (CGPattern* piece : pieces) {
        piece->NumberCtrlPoints();
        auto* copy = new CGPattern(this, CGPattern::CopyTarget{});
        copy->CopyKeepingElementTable(piece);
        m_patterns.AddTail(copy);
        ForgetSeamLinks(copy);
        for (POSITION pos = copy->GetFirstPrimitivePosition(); pos;) copy->GetNextPrimitive(pos)->ResolveRefs();
        copy->ClearLoadIndexTable();
        copied.emplace_back(piece, copy);
        piece->ClearCtrlPointNumbers();
    }
    // A copied link still holds the source style's list position. It is taken
    // over only when its partner was copied too, and then names that copy.
    for (auto& [from, copy] : copied) {
        int flag = 0;
        CGPattern* partner = nullptr;
        from->GetShadowLink(&flag, &partner);
        CGPattern* target = nullptr;
        for (auto& [otherFrom, otherCopy] : copied)
            if (partner && otherFrom == partner) target = otherCopy;
        copy->SetShadowLink(flag, target);
        copy->SetShadowLinkIndex(target ? GetPatternListIndex(target) : -1);
    }

    m_dViewScale = source->m_dViewScale;
    m_ptViewOrigin = source->m_ptViewOrigin;
    m_ptPick = source->m_ptPick;
}

void CGStyle::PrepareAfterLoad() {
    for (CGDPPrimitive* element : m_elements) element->AfterLoad();
    for (CGPattern* piece : m_patterns) piece->EnsureHelpers();
}

void CGStyle::CleanUpAfterLoad() {
    for (POSITION pos = m_elements.GetHeadPosition(); pos;) {
        CGDPPrimitive* element = m_elements.GetNext(pos);
        if (IsBlankDesignText(element)) Unlink(element);
    }
    CGDPPrimitiveList hidden;
    for (CGDPPrimitive* element : m_elements)
        if (!element->IsVisible()) hidden.AddTail(element);
    if (!hidden.IsEmpty()) DeleteCtrlPoints(&hidden);

    for (POSITION pos = m_patterns.GetHeadPosition(); pos;) {
        CGPattern* piece = m_patterns.GetNext(pos);
        int shadow = 0;
        CGPattern* linked = nullptr;
        piece->GetShadowLink(&shadow, &linked);
        if (!shadow || linked) continue;
        // Nothing may keep pointing at the piece that goes.
        for (CGPattern* other : m_patterns) {
            int otherShadow = 0;
            CGPattern* otherLinked = nullptr;
            other->GetShadowLink(&otherShadow, &otherLinked);
            if (otherLinked == piece) other->SetShadowLink(otherShadow, nullptr);
        }
        DeletePattern(piece);
    }
    for (CGPattern* piece : m_patterns) piece->DeleteBlankTexts();
}
