// The four curve kinds: partner links, their stored fields, copies and
// resolution, the outlines of a border and the single-size bodies.
#include "model/piece/GBorder.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/file/StoredRefs.h"

namespace {
// The fold ends are located on the outline within this many model units.
constexpr double kFoldEndTolerance = 2.0;

// The count goes ahead of the coordinates, so a reader knows how many points follow; an empty list
// is stored as a bare 0.
void WriteList(CArchive& ar, const CPointList& list) {
    ar << list.GetCount();
    ar.WritePointCoords(list);
}

// Plain and mirrored parts are stored as one list under a joint count: 3 plain and 3 mirrored
// parts give 6, the plain ones first. A null mirrored list stores the plain parts alone. Each part
// is its type followed by its counted points.
void WriteStitchLines(CArchive& ar, const CGPolyPartList& plain, const CGPolyPartList* mirrored) {
    ar << plain.GetCount() + (mirrored ? mirrored->GetCount() : 0);
    auto one = [&](const CGPolyPart& part) {
        ar << part.m_nType;
        WriteList(ar, part.m_points);
    };
    for (const CGPolyPart& part : plain) one(part);
    if (mirrored)
        for (const CGPolyPart& part : *mirrored) one(part);
}

// The outermost crossings of the symmetry axis with the closed outline, put into
// it as vertices; false when the axis does not cross it twice.
bool InsertFoldEnds(const CGPattern* piece, int size, CPointList* outline, CPoint* e1, CPoint* e2) {
    // Every return of false comes before the outline or the end points are touched, so after a
    // failure the caller's outline is still as it was passed in.
    CGDPPoint *a = nullptr, *b = nullptr;
    piece->GetSymmetryAxis(&a, &b);
    if (!a || !b || outline->IsEmpty()) return false;
    const CPoint A = a->GetPos(size), B = b->GetPos(size);
    // The outline does not repeat its first point, so the head is appended to a copy; otherwise
    // crossings on the closing edge would be missed.
    CPointList closed = *outline;
    closed.AddTail(closed.GetHead());
    CPointList hits;
    IntersectLine2PPolyline(A.x, A.y, B.x, B.y, closed, hits);
    if (hits.GetCount() < 2) return false;
    *e1 = hits.RemoveHead();
    *e2 = hits.RemoveTail();
    // The first and last hits are only a starting guess, since hits need not come in order along
    // the axis. Each remaining hit outside the current span widens it. With hits at 10, 40, 0 and
    // 30 along the axis the span starts as 10 to 30; 40 has t = 1.5 and becomes the end, then 0
    // has t = -0.25 and becomes the start, giving 0 to 40.
    for (const CPoint& x : hits) {
        const double t = SegmentParameter(x, *e1, *e2);
        if (t > 1.0)
            *e2 = x;
        else if (t < 0.0)
            *e1 = x;
    }
    // An end that already falls on a vertex is not inserted again, which would double the point.
    // The second end is located on the outline that already holds the first.
    for (const CPoint& e : {*e1, *e2}) {
        CPoint snapped;
        double d = 0.0;
        POSITION start = nullptr, vertex = nullptr, end = nullptr;
        if (LocateOnClosedPolyline(*outline, kFoldEndTolerance, e.x, e.y, snapped, d, start, vertex, end) && !vertex)
            outline->InsertAfter(start, e);
    }
    return true;
}
}  // namespace

// ---- the border kinds ----------------------------------------------------------------

CGPCurve* CGBorderBase::GetPairedCurve() const { return m_pPartner; }

// Returns 0 and changes nothing unless the old primitive is this curve's partner. A null
// replacement, or one of the wrong kind, clears the link, and the call still returns 1.
int CGBorderBase::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    if (!oldPrimitive || m_pPartner != oldPrimitive) return 0;
    m_pPartner = IsPartnerKind(newPrimitive) ? static_cast<CGSeamLineBase*>(newPrimitive) : nullptr;
    SetModified(-1);
    return 1;
}

// Reads only the index of the partner; the pointer is set later by ResolveRefs. Data older than
// kVersionSeamPartners holds no index, so nothing may be read for it and -1 stands for no partner.
int CGBorderBase::Load(CArchive& ar) {
    CGPCurve::Load(ar);
    m_nPartnerIndex = -1;
    if (StoredVersionOf(this) >= kVersionSeamPartners) m_nPartnerIndex = ReadInt32(ar);
    return 1;
}

int CGBorderBase::Store(CArchive& ar) {
    CGPCurve::Store(ar);
    ar << StoredPrimitiveIndex(GetPattern(), m_pPartner);
    return 1;
}

// Takes the partner over as its index in the source's piece, not as a pointer, which would tie the
// copy to the source's piece. ResolveRefs must follow to look that index up in the copy's own
// piece.
void CGBorderBase::CopyFrom(const CGPPrimitive* other) {
    CGPCurve::CopyFrom(other);
    const auto* source = dynamic_cast<const CGBorderBase*>(other);
    m_nPartnerIndex = source ? StoredPrimitiveIndex(source->GetPattern(), source->m_pPartner) : -1;
}

void CGBorderBase::ResolveRefs() {
    CGPCurve::ResolveRefs();
    // A damaged file may name a primitive of another kind: that counts as none.
    CGPPrimitive* p = m_nPartnerIndex >= 0 && GetPattern() ? GetPattern()->GetPrimitiveAt(m_nPartnerIndex) : nullptr;
    m_pPartner = IsPartnerKind(p) ? static_cast<CGSeamLineBase*>(p) : nullptr;
}

// Returns pointers into the curves' built outlines, or to a shared empty list for an invalid size,
// so neither pointer is null. Rebuilding has to come first, as the built lists are read directly.
// A partner's outline takes the place of this curve's own seam outline, whatever
// m_bHasSeamAllowance says.
CGBorderBase::COutlines CGBorderBase::OutlineRefs(int size, bool unfolded) {
    static const CPointList none;
    if (!ValidSize(size)) return {&none, &none};
    RebuildIfChanged(size);
    const CPointList* other = nullptr;
    if (m_pPartner) other = unfolded ? &m_pPartner->UnfoldedPolylineRef(size) : &m_pPartner->PolylineRef(size);
    const std::size_t s = static_cast<std::size_t>(size);
    const CCurveOutlines& built = BuiltAt(s);
    const CPointList* A = unfolded ? &built.unfoldedPolyline : &built.polyline;
    const CPointList* B = unfolded ? &built.unfoldedSeamPolyline : &built.seamPolyline;
    if (other) {
        // The copy stands for the cut line (flag set) or for the net line.
        if (m_pPartner->GetFlag()) {
            B = other;
        } else {
            // Here the partner is the net line and this curve's own outline becomes the cut line,
            // so the roles change over.
            B = A;
            A = other;
        }
    } else if (!m_bHasSeamAllowance) {
        // With neither partner nor allowance both outlines are the same list, not an empty second
        // one.
        return {A, A};
    }
    // A is the net line and B the cut line; an outward seam puts the cut line first, any other the
    // net line.
    return m_bSeamOutward ? COutlines{B, A} : COutlines{A, B};
}

void CGBorderBase::ChooseOutlines(int size, bool unfolded, CPointList* first, CPointList* second) {
    const COutlines o = OutlineRefs(size, unfolded);
    *first = *o.first;
    *second = *o.second;
}

void CGBorderBase::WriteOutlinesAndStitches(int size, CArchive& ar, const CPointList& first,
                                            const CPointList& second, bool mirroredLines, bool withMirrored) {
    // Zero exactly when OutlineRefs gives the same list twice for a valid size; the second outline
    // is then left out of the data.
    const int secondPresent = m_pPartner || m_bHasSeamAllowance ? 1 : 0;
    ar << secondPresent;
    WriteList(ar, first);
    if (secondPresent) WriteList(ar, second);
    // A copy that keeps the net line also keeps the stitch lines.
    CGPCurve* source = this;
    if (m_pPartner && !m_pPartner->GetFlag()) source = m_pPartner;
    // mirroredLines puts the mirrored stitch lines in place of the plain ones, while withMirrored
    // appends them to whichever set was chosen.
    const CGPolyPartList& plain = mirroredLines ? source->MirroredStitchLinesRef(size) : source->StitchLinesRef(size);
    WriteStitchLines(ar, plain, withMirrored ? &source->MirroredStitchLinesRef(size) : nullptr);
}

void CGBorder::SetSeamLinePartner(CGSeamLine* partner) { m_pPartner = partner; }
CGSeamLine* CGBorder::GetSeamLinePartner() const { return static_cast<CGSeamLine*>(m_pPartner); }
bool CGBorder::IsPartnerKind(const CGPPrimitive* p) const { return dynamic_cast<const CGSeamLine*>(p) != nullptr; }

void CGBorder::GetOutlines(int size, CPointList* first, CPointList* second) {
    ChooseOutlines(size, GetPattern() && GetPattern()->HasSymmetryAxis(), first, second);
}

// Writes the base curve's data, the fold flag, four end coordinates only if the flag is 1, then
// the outlines and stitch lines.
int CGBorder::StoreSize(int size, CArchive& ar, int mirrored) {
    // The unfolded outline of the plain pass already holds both halves.
    if (mirrored || !ValidSize(size)) return 1;
    CGPCurve::StoreSize(size, ar, mirrored);
    const CGPattern* piece = GetPattern();
    const bool symmetric = piece && piece->HasSymmetryAxis();
    const COutlines o = OutlineRefs(size, symmetric);
    // Only a folded piece's first outline changes (it gains the fold's ends).
    CPointList folded;
    CPoint e1, e2;
    bool fold = false;
    if (symmetric) {
        // The fold ends go into a copy because o.first points at the curve's built outline, which
        // must not change through storing.
        folded = *o.first;
        fold = InsertFoldEnds(piece, size, &folded, &e1, &e2);
    }
    ar << static_cast<int>(fold);
    if (fold) ar << static_cast<int>(e1.x) << static_cast<int>(e1.y) << static_cast<int>(e2.x) << static_cast<int>(e2.y);
    // When no fold was found, folded is still an unchanged copy, and the mirrored stitch lines are
    // not added.
    WriteOutlinesAndStitches(size, ar, symmetric ? folded : *o.first, *o.second, false, fold);
    return 1;
}

void CGInnerBorder::SetSeamLinePartner(CGInnerSeamLine* partner) { m_pPartner = partner; }
CGInnerSeamLine* CGInnerBorder::GetSeamLinePartner() const { return static_cast<CGInnerSeamLine*>(m_pPartner); }
bool CGInnerBorder::IsPartnerKind(const CGPPrimitive* p) const {
    return dynamic_cast<const CGInnerSeamLine*>(p) != nullptr;
}

void CGInnerBorder::GetOutlines(int size, CPointList* first, CPointList* second, int unfolded) {
    ChooseOutlines(size, unfolded != 0, first, second);
}

// Unlike CGBorder, this kind writes on both passes: the folded outline with plain stitch lines,
// then the unfolded outline with mirrored ones. No fold flag is stored.
int CGInnerBorder::StoreSize(int size, CArchive& ar, int mirrored) {
    if (!ValidSize(size)) return 1;
    CGPCurve::StoreSize(size, ar, mirrored);
    const COutlines o = OutlineRefs(size, mirrored != 0);
    WriteOutlinesAndStitches(size, ar, *o.first, *o.second, mirrored != 0, false);
    return 1;
}

// ---- seam-line copies ------------------------------------------------------------------

void CGSeamLineBase::SetBorderCurve(CGPCurve* border, int flag) {
    // The border must be of the kind IsBorderKind accepts, since GetBorder casts it without a
    // check. A nonzero flag means this copy holds the cut line, zero the net line.
    m_pBorder = border;
    m_bHoldsCutLine = flag;
    SetModified(-1);
}

int CGSeamLineBase::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    if (!oldPrimitive || m_pBorder != oldPrimitive) return 0;
    m_pBorder = IsBorderKind(newPrimitive) ? static_cast<CGPCurve*>(newPrimitive) : nullptr;
    SetModified(-1);
    return 1;
}

void CGSeamLineBase::GetPrimitives(CGPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pBorder) list->AddTail(m_pBorder);
}

// The null test keeps a copy without a border from reporting that it uses a null primitive.
int CGSeamLineBase::UsesPrimitive(const CGPPrimitive* primitive) { return primitive && primitive == m_pBorder; }

int CGSeamLineBase::Load(CArchive& ar) {
    CGPCurve::Load(ar);
    m_bHoldsCutLine = ReadInt32(ar);
    m_nBorderIndex = ReadInt32(ar);
    return 1;
}

int CGSeamLineBase::Store(CArchive& ar) {
    CGPCurve::Store(ar);
    // Load reads these two values in the same order, flag before index.
    ar << m_bHoldsCutLine << StoredPrimitiveIndex(GetPattern(), m_pBorder);
    return 1;
}

void CGSeamLineBase::CopyFrom(const CGPPrimitive* other) {
    CGPCurve::CopyFrom(other);
    const auto* source = dynamic_cast<const CGSeamLineBase*>(other);
    m_nBorderIndex = source ? StoredPrimitiveIndex(source->GetPattern(), source->m_pBorder) : -1;
    m_bHoldsCutLine = source ? source->m_bHoldsCutLine : 0;
}

// Needs the piece's primitives in place, as the index is looked up among them. A missing piece, a
// negative index or a primitive of another kind leaves no border.
void CGSeamLineBase::ResolveRefs() {
    CGPCurve::ResolveRefs();
    CGPPrimitive* p = m_nBorderIndex >= 0 && GetPattern() ? GetPattern()->GetPrimitiveAt(m_nBorderIndex) : nullptr;
    m_pBorder = IsBorderKind(p) ? static_cast<CGPCurve*>(p) : nullptr;
}

CGBorder* CGSeamLine::GetBorder() const { return static_cast<CGBorder*>(m_pBorder); }
bool CGSeamLine::IsBorderKind(const CGPPrimitive* p) const { return dynamic_cast<const CGBorder*>(p) != nullptr; }
CGInnerBorder* CGInnerSeamLine::GetBorder() const { return static_cast<CGInnerBorder*>(m_pBorder); }
bool CGInnerSeamLine::IsBorderKind(const CGPPrimitive* p) const {
    return dynamic_cast<const CGInnerBorder*>(p) != nullptr;
}

// ---- factory rows ----------------------------------------------------------------------

void RegisterCurveKinds() {
    CPrimitiveFactory& f = CPrimitiveFactory::Instance();
    f.Register(PK_BORDER, 0, [](CGPattern* piece, int) -> CGPPrimitive* { return new CGBorder(piece); });
    f.Register(PK_INNER_BORDER, 0, [](CGPattern* piece, int) -> CGPPrimitive* { return new CGInnerBorder(piece); });
    f.Register(PK_SEAM_LINE, 0, [](CGPattern* piece, int) -> CGPPrimitive* { return new CGSeamLine(piece); });
    f.Register(PK_INNER_SEAM_LINE, 0,
               [](CGPattern* piece, int) -> CGPPrimitive* { return new CGInnerSeamLine(piece); });
}

namespace {
// The comma expression runs the registration for its effect and yields true, so the four kinds are
// registered during static initialisation without an explicit call.
const bool g_curveKindsRegistered = (RegisterCurveKinds(), true);
}  // namespace
