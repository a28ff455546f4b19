// The control point's stored body, copies, reference resolution and marks.
#include "model/piece/GPCtrlPoint.h"

#include "geometry/MarkerText.h"
#include "geometry/ViewDraw.h"
#include "settings/Settings.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"
#include "model/file/StoredRefs.h"

#include <cstdlib>

namespace {
// Stitch records before this version kept five values fewer; grade labels came
// with the later one.
constexpr int kVersionFullStitch = 109;
constexpr int kVersionGradeLabel = 112;

}  // namespace

CGPCtrlPoint::~CGPCtrlPoint() {
    delete m_pSeam;
    delete m_pStitch;
    delete m_pGradeLabel;
}

int CGPCtrlPoint::Load(CArchive& ar) {
    const int version = StoredVersionOf(m_pCurve);
    m_nType = ReadInt32(ar);
    m_nPointIndex = ReadInt32(ar);
    m_nStartTangentIndex = ReadInt32(ar);
    m_nEndTangentIndex = ReadInt32(ar);
    m_bGrading = ReadInt32(ar);
    m_nFlagA = ReadInt32(ar);
    m_nFlagB = ReadInt32(ar);
    if (ReadInt32(ar)) {
        auto* seam = new CGSeamAllowance(this, 0, 0, 1, 0, nullptr);
        delete m_pSeam;
        m_pSeam = seam;
        seam->m_nWidthBefore = ReadModelValue(ar);
        seam->m_nWidthAfter = ReadModelValue(ar);
        seam->m_nCornerType = ReadInt32(ar);
        seam->m_nExtension = ReadModelValue(ar);
        if (ReadInt32(ar)) {
            seam->m_nLinkPieceIndex = ReadInt32(ar);
            seam->m_nLinkPrimitiveIndex = ReadInt32(ar);
            seam->m_nLinkPointIndex = ReadInt32(ar);
        }
    }
    if (ReadInt32(ar)) {
        auto* stitch = new CGSeamParam();
        delete m_pStitch;
        m_pStitch = stitch;
        stitch->m_pOwner = this;
        int values[2 * CGStitchGroup::kValueCount] = {};
        // Read as model values: distances and lengths must be, and a flag or
        // code that large is damage too.
        if (version >= kVersionFullStitch) {
            for (int& v : values) v = ReadModelValue(ar);
            stitch->m_backward.FromArray(values);
            stitch->m_forward.FromArray(values + CGStitchGroup::kValueCount);
        } else {
            // The older backward group kept only enabled, keep ends and the three distances.
            CGStitchGroup& back = stitch->m_backward;
            back.m_bEnabled = ReadInt32(ar);
            back.m_bKeepEnds = ReadInt32(ar);
            back.m_nDistanceA = ReadModelValue(ar);
            back.m_nDistanceB = ReadModelValue(ar);
            back.m_nDistanceC = ReadModelValue(ar);
            for (int i = 0; i < CGStitchGroup::kValueCount; ++i) values[i] = ReadModelValue(ar);
            stitch->m_forward.FromArray(values);
            // A negative forward length meant a line backwards from the point.
            const CGStitchGroup& fwd = stitch->m_forward;
            if (fwd.m_nLength < 0) {
                back.m_bEnabled = 1;
                back.m_nLineType = fwd.m_nLineType;
                back.m_nPatternType = fwd.m_nPatternType;
                back.m_nPatternLength = fwd.m_nPatternLength;
                back.m_nPatternHeight = fwd.m_nPatternHeight;
                back.m_nLength = std::abs(fwd.m_nLength);
            }
        }
    }
    if (version >= kVersionGradeLabel && ReadInt32(ar)) {
        auto* label = new CGGradeDataLabel(this, CPoint());
        delete m_pGradeLabel;
        m_pGradeLabel = label;
        label->Load(ar);
    }
    return 1;
}

int CGPCtrlPoint::Store(CArchive& ar) {
    const CGPattern* piece = m_pCurve ? m_pCurve->GetPattern() : nullptr;
    auto index = [&](const CGDPPoint* p) { return p && piece ? piece->GetCtrlPointIndex(p) : -1; };
    ar << m_nType << index(m_pPoint) << index(m_pStartTangent) << index(m_pEndTangent);
    ar << m_bGrading << m_nFlagA << m_nFlagB;
    ar << static_cast<int>(m_pSeam != nullptr);
    if (m_pSeam) {
        WriteModelValue(ar, m_pSeam->m_nWidthBefore);
        WriteModelValue(ar, m_pSeam->m_nWidthAfter);
        ar << m_pSeam->m_nCornerType;
        WriteModelValue(ar, m_pSeam->m_nExtension);
        const CGSeamAllowance* link = m_pSeam->m_pLink;
        const CGPCtrlPoint* owner = link ? link->m_pOwner : nullptr;
        const CGPCurve* curve = owner ? owner->GetCurve() : nullptr;
        const CGPattern* linkPiece = curve ? curve->GetPattern() : nullptr;
        const CGStyle* style = linkPiece ? linkPiece->GetStyle() : nullptr;
        ar << static_cast<int>(style != nullptr);
        if (style)
            ar << style->GetPatternListIndex(linkPiece) << linkPiece->GetPrimitiveIndex(curve)
               << curve->GetCtrlPointIndex(owner);
    }
    ar << static_cast<int>(m_pStitch != nullptr);
    if (m_pStitch) {
        int values[CGStitchGroup::kValueCount];
        m_pStitch->m_backward.ToArray(values);
        for (int v : values) WriteModelValue(ar, v);
        m_pStitch->m_forward.ToArray(values);
        for (int v : values) WriteModelValue(ar, v);
    }
    ar << static_cast<int>(m_pGradeLabel != nullptr);
    if (m_pGradeLabel) m_pGradeLabel->Store(ar);
    return 1;
}

namespace {
// The link of a record as stored: piece, curve and control-point indices.
void LinkIndices(const CGSeamAllowance* link, int* piece, int* primitive, int* point) {
    *piece = *primitive = *point = -1;
    const CGPCtrlPoint* owner = link ? link->m_pOwner : nullptr;
    const CGPCurve* curve = owner ? owner->GetCurve() : nullptr;
    const CGPattern* linkPiece = curve ? curve->GetPattern() : nullptr;
    const CGStyle* style = linkPiece ? linkPiece->GetStyle() : nullptr;
    if (!style) return;
    *piece = style->GetPatternListIndex(linkPiece);
    *primitive = linkPiece->GetPrimitiveIndex(curve);
    *point = curve->GetCtrlPointIndex(owner);
}
}  // namespace

void CGPCtrlPoint::CopyFrom(const CGPCtrlPoint* other) {
    m_nType = other->m_nType;
    m_bGrading = other->m_bGrading;
    m_nFlagA = other->m_nFlagA;
    m_nFlagB = other->m_nFlagB;
    const CGPattern* source = other->m_pCurve ? other->m_pCurve->GetPattern() : nullptr;
    auto index = [&](const CGDPPoint* p) { return p && source ? source->GetCtrlPointIndex(p) : -1; };
    m_nPointIndex = index(other->m_pPoint);
    m_nStartTangentIndex = index(other->m_pStartTangent);
    m_nEndTangentIndex = index(other->m_pEndTangent);
    delete m_pSeam;
    m_pSeam = nullptr;
    if (const CGSeamAllowance* s = other->m_pSeam) {
        m_pSeam = new CGSeamAllowance(this, s->m_nWidthBefore, s->m_nWidthAfter, s->m_nCornerType, s->m_nExtension,
                                      nullptr);
        LinkIndices(s->m_pLink, &m_pSeam->m_nLinkPieceIndex, &m_pSeam->m_nLinkPrimitiveIndex,
                    &m_pSeam->m_nLinkPointIndex);
    }
    delete m_pStitch;
    m_pStitch = nullptr;
    if (other->m_pStitch) {
        m_pStitch = new CGSeamParam(*other->m_pStitch);
        m_pStitch->m_pOwner = this;
    }
    delete m_pGradeLabel;
    m_pGradeLabel = other->m_pGradeLabel ? new CGGradeDataLabel(this, other->m_pGradeLabel->GetOffset()) : nullptr;
}

CGPCtrlPoint* CGPCtrlPoint::Clone(CGPCurve* curve, CGDPPrimitiveList* sources, CGDPPrimitiveList* copies,
                                  int flag) const {
    auto* point = new CGPCtrlPoint(curve);
    point->m_nType = m_nType;
    point->m_bGrading = m_bGrading;
    point->m_nFlagA = m_nFlagA;
    point->m_nFlagB = m_nFlagB;
    auto clone = [&](CGDPPoint* p) -> CGDPPoint* {
        return p ? dynamic_cast<CGDPPoint*>(p->Clone(sources, copies, flag)) : nullptr;
    };
    point->m_pPoint = clone(m_pPoint);
    point->m_pStartTangent = clone(m_pStartTangent);
    point->m_pEndTangent = clone(m_pEndTangent);
    if (m_pSeam)
        point->m_pSeam = new CGSeamAllowance(point, m_pSeam->m_nWidthBefore, m_pSeam->m_nWidthAfter,
                                             m_pSeam->m_nCornerType, m_pSeam->m_nExtension, nullptr);
    if (m_pStitch) {
        point->m_pStitch = new CGSeamParam(*m_pStitch);
        point->m_pStitch->m_pOwner = point;
    }
    if (m_pGradeLabel) point->m_pGradeLabel = new CGGradeDataLabel(point, m_pGradeLabel->GetOffset());
    return point;
}

void CGPCtrlPoint::ResolveRefs() {
    const CGPattern* piece = m_pCurve ? m_pCurve->GetPattern() : nullptr;
    m_pPoint = StoredPointAt(piece, m_nPointIndex);
    m_pStartTangent = StoredPointAt(piece, m_nStartTangentIndex);
    m_pEndTangent = StoredPointAt(piece, m_nEndTangentIndex);
    if (!m_pSeam || m_pSeam->m_nLinkPieceIndex == -1) return;
    // Every step checks what it finds: an index of a damaged file that names a
    // primitive of another kind, or a point without a record, leaves no link.
    m_pSeam->m_pLink = nullptr;
    const CGStyle* style = piece ? piece->GetStyle() : nullptr;
    const CGPattern* linkPiece = style ? style->GetPatternAt(m_pSeam->m_nLinkPieceIndex) : nullptr;
    const auto* curve = linkPiece ? dynamic_cast<const CGPCurve*>(linkPiece->GetPrimitiveAt(m_pSeam->m_nLinkPrimitiveIndex))
                                  : nullptr;
    const CGPCtrlPoint* target = curve ? curve->GetCtrlPointByIndex(m_pSeam->m_nLinkPointIndex) : nullptr;
    if (target && target->m_pSeam != m_pSeam) m_pSeam->m_pLink = target->m_pSeam;
}

void CGPCtrlPoint::Draw(CDC* dc, int size, const CPlacement& placement, COLORREF colour,
                        const CViewTransform& view) const {
    if (!m_pPoint || size < 0 || size >= m_pPoint->GetPosCount()) return;
    CMarkRun run(dc, colour);
    AddMark(run, size, placement, view);
    run.Flush();
    DrawLabel(dc, size, placement, colour, view);
}

void CGPCtrlPoint::AddMark(CMarkRun& run, int size, const CPlacement& placement, const CViewTransform& view) const {
    if (!m_pPoint || size < 0 || size >= m_pPoint->GetPosCount()) return;
    const CPoint p = m_pPoint->GetPos(size);
    if (m_bGrading)
        run.Square(p.x, p.y, placement, view, g_PointMarkSize3);
    else
        run.DotRotated(p.x, p.y, placement, view, g_PointDotSize);
}

void CGPCtrlPoint::DrawHighlight(CDC* dc, int size, const CPlacement& placement, COLORREF colour,
                                 const CViewTransform& view) const {
    if (!m_pPoint || size < 0 || size >= m_pPoint->GetPosCount()) return;
    const CPoint p = m_pPoint->GetPos(size);
    const CDPoint screen = view.ModelToScreenD(p, placement);
    const float width = g_LineThickness + 1.0f;
    if (m_bGrading)
        DrawSquareOutline(dc, screen, g_PointMarkSize3 + 4, 0, width, colour);
    else
        DrawCircle(dc, screen, g_PointDotSize + 2, 0, width, colour, 0);
    DrawLabel(dc, size, placement, colour, view);
}

bool CGPCtrlPoint::DrawsLabel(int size) const {
    const CGStyle* style = m_pCurve ? m_pCurve->GetStyle() : nullptr;
    return g_ShowGradeNotes && m_pGradeLabel && style && size == style->GetBaseSizeIndex();
}

void CGPCtrlPoint::DrawLabel(CDC* dc, int size, const CPlacement& placement, COLORREF colour,
                             const CViewTransform& view) const {
    if (!DrawsLabel(size)) return;
    m_pGradeLabel->Draw(dc, placement, colour, view);
}
