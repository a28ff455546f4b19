/*
 * Works out a symbol's shape for each size from an anchor point, an angle and a row of parameters,
 * and answers bounds, hits and output from the stored result. GetShape is the way in: it runs
 * Recompute for a dirty size and copies the record out. SetAngle, SetParams and ReplaceElement
 * only mark sizes dirty and do no geometry themselves. Draw, Plot and DrawRotated all go through
 * Emit and differ just in device and turn.
 */
#include "legacy/pieces/OldPieceButtonHole.h"

#include "legacy/pieces/OldPiece.h"
#include "legacy/style/OldStyle.h"

#include "geometry/Placement.h"
#include "platform/Archive.h"

#include <cmath>

COldPieceButtonHole::COldPieceButtonHole(COldPiece* piece, int subKind, COldPoint* anchor)
    : COldPieceItem(piece, kButtonHole), m_nSubKind(subKind), m_pAnchor(anchor),
      m_aShapes(static_cast<std::size_t>(GetSizeSlots()), CButtonHoleRecord{}) {
    // The sub-kind fixes the number of parameters here. SetParams and Load fill this row without
    // changing its length.
    m_aParams.assign(static_cast<std::size_t>(ParamCount(subKind)), 0);
}

int COldPieceButtonHole::ParamCount(int subKind) { return ButtonHoleParamCount(subKind); }

void COldPieceButtonHole::SetAngle(double degrees) {
    m_dAngle = degrees;
    MarkDirty(-1);
}

int COldPieceButtonHole::SetParams(const std::vector<int>& params, double angle) {
    // Values too many are ignored and missing ones become 0: with three parameters, {5, 7} is
    // stored as 5, 7, 0.
    for (std::size_t i = 0; i < m_aParams.size(); ++i) m_aParams[i] = i < params.size() ? params[i] : 0;
    m_dAngle = angle;
    m_aShapes.assign(static_cast<std::size_t>(GetSizeSlots()), CButtonHoleRecord{});
    MarkDirty(-1);
    return 1;
}

// A size outside the array returns 1 without reaching the base class. If the anchor has no
// reported position, the record stays as it was, but the base class still runs.
int COldPieceButtonHole::Recompute(int size) {
    CPoint p;
    if (size < 0 || static_cast<std::size_t>(size) >= m_aShapes.size()) return 1;
    if (OldReportedPositionOf(m_pAnchor, size, p)) {
        // Degrees to radians with the sign turned: 90 gives about -1.5708, so a sine of -1 and a
        // cosine of about 0.
        const double theta = -m_dAngle / 180.0 * 3.14159265359;
        CButtonHoleRecord r{};
        BuildButtonHole(m_nSubKind, m_aParams, p, std::sin(theta), std::cos(theta), r);
        m_aShapes[static_cast<std::size_t>(size)] = r;
    }
    return COldPieceItem::Recompute(size);
}

int COldPieceButtonHole::GetShape(int size, CButtonHoleRecord& out) {
    if (!m_pAnchor || size < 0 || static_cast<std::size_t>(size) >= m_aShapes.size()) return 0;
    if (IsDirty(size)) Recompute(size);
    out = m_aShapes[static_cast<std::size_t>(size)];
    return 1;
}

// The shapes and the base class must shift at the same index, or records would answer for the
// wrong size. The new slot holds an empty record until it is recomputed.
void COldPieceButtonHole::InsertSize(int index) {
    OldInsertAt(m_aShapes, index, CButtonHoleRecord{});
    COldPieceItem::InsertSize(index);
}

void COldPieceButtonHole::RemoveSize(int index) {
    OldRemoveAt(m_aShapes, index);
    COldPieceItem::RemoveSize(index);
}

int COldPieceButtonHole::HitTest(CPoint p, double tolerance, double* distance) {
    const COldStyle* style = GetStyle();
    CButtonHoleRecord r{};
    if (!style || !GetShape(style->GetBaseSizeIndex(), r)) return 0;
    return ButtonHoleHit(m_nSubKind, m_aParams, r, p, tolerance, distance);
}

CRect COldPieceButtonHole::GetBounds(int size) {
    CButtonHoleRecord r{};
    if (!GetShape(size, r)) return CRect();
    // No centre, sine 0 and cosine 1: the symbol's bounds without any further turn.
    return ButtonHoleBounds(m_nSubKind, r, nullptr, 0.0, 1.0, false);
}

CRect COldPieceButtonHole::GetRotatedBounds(int size, CPoint centre, double sine, double cosine) {
    CButtonHoleRecord r{};
    if (!GetShape(size, r)) return CRect();
    return ButtonHoleBounds(m_nSubKind, r, &centre, sine, cosine, false);
}

// One body for screen and plotter, so both show the same symbol. A null turn means the piece isn't
// rotated.
template <class Device>
void COldPieceButtonHole::Emit(int size, Device* device, const CViewTransform& view, const CPlacement* turn) {
    CButtonHoleRecord r{};
    if (!device || !GetShape(size, r)) return;
    EmitButtonHole(m_nSubKind, m_aParams, r, device, view, turn);
}

void COldPieceButtonHole::Draw(int size, CDC* dc, const CViewTransform& view) { Emit(size, dc, view, nullptr); }
void COldPieceButtonHole::Plot(int size, CPlotJob* job, const CViewTransform& view) { Emit(size, job, view, nullptr); }
void COldPieceButtonHole::DrawRotated(int size, CDC* dc, const CViewTransform& view) {
    const CPlacement turn = GetPiece() ? GetPiece()->GetTurn() : CPlacement();
    Emit(size, dc, view, &turn);
}

void COldPieceButtonHole::GetParams(COldPoint*& anchor, std::vector<int>& params, double& angle) const {
    anchor = m_pAnchor;
    params = m_aParams;
    angle = m_dAngle;
}

// Tests the anchor point, whereas HitTest tests the symbol itself.
int COldPieceButtonHole::HitTestElement(CPoint p, double tolerance, COldElement** element, double* distance) {
    const COldStyle* style = GetStyle();
    if (!m_pAnchor || !style || !m_pAnchor->HitTest(p.x, p.y, tolerance, style->GetBaseSizeIndex(), nullptr, distance))
        return 0;
    if (element) *element = m_pAnchor;
    return 1;
}

void COldPieceButtonHole::GetElements(std::vector<COldElement*>& out) const {
    out.clear();
    if (m_pAnchor) out.push_back(m_pAnchor);
}

// The check on m_pAnchor keeps a null e from matching a missing anchor.
int COldPieceButtonHole::UsesElement(const COldElement* e) const { return m_pAnchor && e == m_pAnchor ? 1 : 0; }

void COldPieceButtonHole::ReplaceElement(COldElement* oldElement, COldElement* newElement) {
    if (OldReplaceRef(m_pAnchor, oldElement, newElement)) MarkDirty(-1);
}

// Starts at the anchor index, although Store writes the kind and sub-kind before it. The caller
// must have read those two already, as the constructor needs the sub-kind to size the row of
// parameters read here.
int COldPieceButtonHole::Load(CArchive& ar) {
    int anchor = -1;
    ar >> anchor;
    m_pAnchor = OldPointAt(GetStyle(), anchor);
    for (int& p : m_aParams) ar >> p;
    ar >> m_dAngle;
    return 1;
}

int COldPieceButtonHole::Store(CArchive& ar) {
    ar << GetKind() << m_nSubKind << ElementIndex(m_pAnchor);
    for (int p : m_aParams) ar << p;
    ar << m_dAngle;
    return 1;
}

// Another sub-kind leaves this item unchanged, since its parameters don't mean the same. The
// anchor is carried over by index, not by pointer: index 7 in the source's style becomes element 7
// of this item's own style, so both must number their elements alike.
void COldPieceButtonHole::CopyFrom(const COldPieceItem& other) {
    const auto* src = dynamic_cast<const COldPieceButtonHole*>(&other);
    if (!src || src->m_nSubKind != m_nSubKind) return;
    m_aParams = src->m_aParams;
    m_dAngle = src->m_dAngle;
    m_pAnchor = OldPointAt(GetStyle(), src->ElementIndex(src->m_pAnchor));
}

void COldPieceButtonHole::MarkElementsUsed() {
    if (m_pAnchor) m_pAnchor->SetUsed(1);
}

void COldPieceButtonHole::RegisterWithElements() {
    // The referrer recorded is the piece, not this item.
    if (m_pAnchor) m_pAnchor->AddReferrer(GetPiece());
}
