// The four curve kinds: partner links, their stored fields, copies and
// resolution, the outlines of a border and the single-size bodies.
#include "model/GBorder.h"

#include "geometry/Distances.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/GDPPoint.h"
#include "model/GPattern.h"
#include "model/GStyle.h"
#include "model/PrimitiveFactory.h"
#include "model/StoredForm.h"

namespace {
// Files before this version kept no seam-line partner of a border.
constexpr int kVersionPartner = 104;
// The fold ends are located on the outline within this many model units.
constexpr double kFoldEndTolerance = 2.0;

// A primitive without a style is treated as if it came from the current version, so the version
// tests in the Load methods take the newest layout.
int StyleVersion(const CGPPrimitive* p) {
    const CGStyle* style = p->GetStyle();
    return style ? style->GetVersion() : CGStyle::kCurrentVersion;
}

// Gives -1 when the piece or the primitive is missing. Links are stored and copied as such
// indexes, since a pointer means nothing in a file or in another piece.
int IndexIn(const CGPattern* piece, const CGPPrimitive* p) { return piece && p ? piece->GetPrimitiveIndex(p) : -1; }

// The count goes first so that a reader knows how many coordinate pairs follow; an empty list is a
// lone 0.
void WriteList(CArchive& ar, const CPointList& list) {
    ar << list.GetCount();
    for (const CPoint& p : list) ar << static_cast<int>(p.x) << static_cast<int>(p.y);
}

// One count covers both lists: 3 plain and 2 mirrored parts are written as 5 and then the parts,
// plain ones first. Nothing in the data marks where the mirrored ones begin.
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

// First and second outline of a size from the curve's own lists (A net, B
// cut), a partner's polyline replacing one of them.
void ChooseOutlines(CGPCurve* self, CGPCurve* partner, int partnerFlag, bool unfolded, int size, int hasSeam,
                    int outward, CPointList A, CPointList B, CPointList* first, CPointList* second) {
    first->RemoveAll();
    second->RemoveAll();
    int two = hasSeam;
    if (partner) {
        // The partner supplies the other line of the pair, so there are two outlines even when the
        // border has no seam allowance of its own.
        two = 1;
        CPointList other;
        if (unfolded)
            partner->GetUnfoldedPolyline(size, &other);
        else
            partner->GetPolyline(size, &other);
        if (partnerFlag) {
            B = other;
        } else {
            // With the flag clear the border's own polyline is the cut line, so it has to move to
            // B before the partner's net line overwrites A; the other order would lose it.
            B = A;
            A = other;
        }
    }
    (void)self;
    if (!two) {
        if (!A.IsEmpty()) *first = *second = A;
        return;
    }
    // With net line N and cut line C, outward set gives C first and N second, and clear swaps
    // them. An empty source leaves its result empty, as both were cleared at the start.
    const CPointList& f = outward ? B : A;
    const CPointList& s = outward ? A : B;
    if (!f.IsEmpty()) *first = f;
    if (!s.IsEmpty()) *second = s;
}

// The outermost crossings of the symmetry axis with the closed outline, put into
// it as vertices; false when the axis does not cross it twice.
bool InsertFoldEnds(const CGPattern* piece, int size, CPointList* outline, CPoint* e1, CPoint* e2) {
    CGDPPoint *a = nullptr, *b = nullptr;
    piece->GetSymmetryAxis(&a, &b);
    if (!a || !b || outline->IsEmpty()) return false;
    const CPoint A = a->GetPos(size), B = b->GetPos(size);
    CPointList closed = *outline;
    // The head is repeated at the tail so that the edge from the last vertex back to the first can
    // be crossed too.
    closed.AddTail(closed.GetHead());
    CPointList hits;
    IntersectLine2PPolyline(A.x, A.y, B.x, B.y, closed, hits);
    if (hits.GetCount() < 2) return false;
    *e1 = hits.RemoveHead();
    *e2 = hits.RemoveTail();
    // Stretches the pair until it spans the remaining crossings. Hits at 40, 0, 100 and 60 along
    // the axis start as 40 and 60; 0 has t = -2 and becomes e1, then 100 has t = 1.67 against the
    // new pair and becomes e2.
    for (const CPoint& x : hits) {
        const double t = SegmentParameter(x, *e1, *e2);
        if (t > 1.0)
            *e2 = x;
        else if (t < 0.0)
            *e1 = x;
    }
    // An end that falls on an existing vertex adds none, which avoids a doubled point. The second
    // end is located on the outline that already holds the first, so it finds the right part of an
    // edge they share.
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

// ---- CGBorder ----------------------------------------------------------------------

CGPCurve* CGBorder::GetPairedCurve() const { return m_pSeamLinePartner; }

void CGBorder::GetOutlines(int size, CPointList* first, CPointList* second) {
    first->RemoveAll();
    second->RemoveAll();
    if (!ValidSize(size)) return;
    // The stored polylines are read below, so they have to be brought up to date first.
    RebuildIfChanged(size);
    const bool unfolded = GetPattern() && GetPattern()->HasSymmetryAxis();
    const std::size_t s = static_cast<std::size_t>(size);
    // The lists are passed by value: a partner's polyline replaces a copy, and the border's stored
    // polylines stay as they are.
    ChooseOutlines(this, m_pSeamLinePartner, m_pSeamLinePartner ? m_pSeamLinePartner->GetFlag() : 0, unfolded, size,
                   m_bHasSeamAllowance, m_bSeamOutward, unfolded ? m_UnfoldedPolylines[s] : m_Polylines[s],
                   unfolded ? m_UnfoldedSeamPolylines[s] : m_SeamPolylines[s], first, second);
}

int CGBorder::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    if (!oldPrimitive || m_pSeamLinePartner != oldPrimitive) return 0;
    // A null or a primitive of another kind leaves the border without a partner, because the cast
    // yields null; the result is still 1, as the reference was found.
    m_pSeamLinePartner = dynamic_cast<CGSeamLine*>(newPrimitive);
    SetModified(-1);
    return 1;
}

int CGBorder::Load(CArchive& ar) {
    CGPCurve::Load(ar);
    m_nPartnerIndex = -1;
    // Only the index is kept here, because the partner may not have been read yet; ResolveRefs
    // turns it into the pointer. Version 103 has no such field, so nothing is read and -1 stands.
    if (StyleVersion(this) >= kVersionPartner) m_nPartnerIndex = ReadInt32(ar);
    return 1;
}

int CGBorder::Store(CArchive& ar) {
    CGPCurve::Store(ar);
    ar << IndexIn(GetPattern(), m_pSeamLinePartner);
    return 1;
}

int CGBorder::StoreSize(int size, CArchive& ar, int mirrored) {
    // The unfolded outline of the plain pass already holds both halves.
    if (mirrored || !ValidSize(size)) return 1;
    // The calls from here on fix the stored layout: base body, fold flag, four end coordinates
    // only when that flag is 1, second-outline flag, outlines, stitch lines.
    CGPCurve::StoreSize(size, ar, mirrored);
    CPointList first, second;
    GetOutlines(size, &first, &second);
    CPoint e1, e2;
    const CGPattern* piece = GetPattern();
    // The fold ends must go into the first outline before it is written below. The second outline
    // gets no such vertices.
    const bool fold = piece && piece->HasSymmetryAxis() && InsertFoldEnds(piece, size, &first, &e1, &e2);
    ar << static_cast<int>(fold);
    if (fold) ar << static_cast<int>(e1.x) << static_cast<int>(e1.y) << static_cast<int>(e2.x) << static_cast<int>(e2.y);
    // This is the condition under which ChooseOutlines sees two lines; when it fails, second
    // merely repeats first and is left out.
    const int secondPresent = m_pSeamLinePartner || m_bHasSeamAllowance ? 1 : 0;
    ar << secondPresent;
    WriteList(ar, first);
    if (secondPresent) WriteList(ar, second);
    CGPCurve* source = this;
    // Stitch lines come from the curve that keeps the net line: the partner when its flag is
    // clear, otherwise the border itself.
    if (m_pSeamLinePartner && !m_pSeamLinePartner->GetFlag()) source = m_pSeamLinePartner;
    CGPolyPartList plain, mirror;
    source->GetStitchLines(size, &plain);
    source->GetMirroredStitchLines(size, &mirror);
    WriteStitchLines(ar, plain, fold ? &mirror : nullptr);
    return 1;
}

void CGBorder::CopyFrom(const CGPPrimitive* other) {
    CGPCurve::CopyFrom(other);
    const auto* source = dynamic_cast<const CGBorder*>(other);
    // The index counts in the source's piece, but ResolveRefs looks it up in this one, so both
    // pieces must hold their primitives in the same order. The pointer itself is not touched until
    // then.
    m_nPartnerIndex = source ? IndexIn(source->GetPattern(), source->m_pSeamLinePartner) : -1;
}

void CGBorder::ResolveRefs() {
    CGPCurve::ResolveRefs();
    // A damaged file may name a primitive of another kind: that counts as none.
    m_pSeamLinePartner =
        m_nPartnerIndex >= 0 && GetPattern() ? dynamic_cast<CGSeamLine*>(GetPattern()->GetPrimitiveAt(m_nPartnerIndex))
                                             : nullptr;
}

// ---- CGInnerBorder -------------------------------------------------------------------

CGPCurve* CGInnerBorder::GetPairedCurve() const { return m_pSeamLinePartner; }

// Unlike the border, which asks its piece for a symmetry axis, an inner border leaves the choice
// of folded or unfolded lists to the caller.
void CGInnerBorder::GetOutlines(int size, CPointList* first, CPointList* second, int unfolded) {
    first->RemoveAll();
    second->RemoveAll();
    if (!ValidSize(size)) return;
    RebuildIfChanged(size);
    const std::size_t s = static_cast<std::size_t>(size);
    ChooseOutlines(this, m_pSeamLinePartner, m_pSeamLinePartner ? m_pSeamLinePartner->GetFlag() : 0, unfolded != 0,
                   size, m_bHasSeamAllowance, m_bSeamOutward, unfolded ? m_UnfoldedPolylines[s] : m_Polylines[s],
                   unfolded ? m_UnfoldedSeamPolylines[s] : m_SeamPolylines[s], first, second);
}

int CGInnerBorder::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    if (!oldPrimitive || m_pSeamLinePartner != oldPrimitive) return 0;
    m_pSeamLinePartner = dynamic_cast<CGInnerSeamLine*>(newPrimitive);
    SetModified(-1);
    return 1;
}

int CGInnerBorder::Load(CArchive& ar) {
    CGPCurve::Load(ar);
    m_nPartnerIndex = -1;
    if (StyleVersion(this) >= kVersionPartner) m_nPartnerIndex = ReadInt32(ar);
    return 1;
}

int CGInnerBorder::Store(CArchive& ar) {
    CGPCurve::Store(ar);
    ar << IndexIn(GetPattern(), m_pSeamLinePartner);
    return 1;
}

// Both passes write a body here: the plain one the folded outlines with the plain stitch lines,
// the mirrored one the unfolded outlines with the mirrored stitch lines. No fold ends are written.
int CGInnerBorder::StoreSize(int size, CArchive& ar, int mirrored) {
    if (!ValidSize(size)) return 1;
    CGPCurve::StoreSize(size, ar, mirrored);
    CPointList first, second;
    GetOutlines(size, &first, &second, mirrored);
    const int secondPresent = m_pSeamLinePartner || m_bHasSeamAllowance ? 1 : 0;
    ar << secondPresent;
    WriteList(ar, first);
    if (secondPresent) WriteList(ar, second);
    CGPCurve* source = this;
    if (m_pSeamLinePartner && !m_pSeamLinePartner->GetFlag()) source = m_pSeamLinePartner;
    CGPolyPartList lines;
    if (mirrored)
        source->GetMirroredStitchLines(size, &lines);
    else
        source->GetStitchLines(size, &lines);
    WriteStitchLines(ar, lines, nullptr);
    return 1;
}

void CGInnerBorder::CopyFrom(const CGPPrimitive* other) {
    CGPCurve::CopyFrom(other);
    const auto* source = dynamic_cast<const CGInnerBorder*>(other);
    m_nPartnerIndex = source ? IndexIn(source->GetPattern(), source->m_pSeamLinePartner) : -1;
}

void CGInnerBorder::ResolveRefs() {
    CGPCurve::ResolveRefs();
    m_pSeamLinePartner = m_nPartnerIndex >= 0 && GetPattern()
                             ? dynamic_cast<CGInnerSeamLine*>(GetPattern()->GetPrimitiveAt(m_nPartnerIndex))
                             : nullptr;
}

// ---- seam-line copies ------------------------------------------------------------------

void CGSeamLineBase::SetBorderCurve(CGPCurve* border, int flag) {
    // Sets this side of the link only; the border learns of its copy through its own
    // SetSeamLinePartner.
    m_pBorder = border;
    m_bHoldsCutLine = flag;
    SetModified(-1);
}

int CGSeamLineBase::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    if (!oldPrimitive || m_pBorder != oldPrimitive) return 0;
    // The kind test comes before the static cast and also refuses null, so a replacement by
    // nothing ends the link. The flag keeps its value.
    m_pBorder = IsBorderKind(newPrimitive) ? static_cast<CGPCurve*>(newPrimitive) : nullptr;
    SetModified(-1);
    return 1;
}

// The border is the one primitive a copy reports, and this is how CGPattern::RemoveAttachedItems
// finds the copies to drop with a border.
void CGSeamLineBase::GetPrimitives(CGPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pBorder) list->AddTail(m_pBorder);
}

// Without the null test, a copy that has no border would claim to use a null primitive.
int CGSeamLineBase::UsesPrimitive(const CGPPrimitive* primitive) { return primitive && primitive == m_pBorder; }

int CGSeamLineBase::Load(CArchive& ar) {
    CGPCurve::Load(ar);
    // The flag precedes the index, as in Store; the border pointer waits for ResolveRefs.
    m_bHoldsCutLine = ReadInt32(ar);
    m_nBorderIndex = ReadInt32(ar);
    return 1;
}

int CGSeamLineBase::Store(CArchive& ar) {
    CGPCurve::Store(ar);
    ar << m_bHoldsCutLine << IndexIn(GetPattern(), m_pBorder);
    return 1;
}

void CGSeamLineBase::CopyFrom(const CGPPrimitive* other) {
    CGPCurve::CopyFrom(other);
    const auto* source = dynamic_cast<const CGSeamLineBase*>(other);
    // The cast accepts either seam-line class. If the index then names a border of the wrong kind,
    // IsBorderKind refuses it in ResolveRefs and the link stays null.
    m_nBorderIndex = source ? IndexIn(source->GetPattern(), source->m_pBorder) : -1;
    m_bHoldsCutLine = source ? source->m_bHoldsCutLine : 0;
}

void CGSeamLineBase::ResolveRefs() {
    CGPCurve::ResolveRefs();
    CGPPrimitive* p = m_nBorderIndex >= 0 && GetPattern() ? GetPattern()->GetPrimitiveAt(m_nBorderIndex) : nullptr;
    m_pBorder = IsBorderKind(p) ? static_cast<CGPCurve*>(p) : nullptr;
}

// The unchecked cast holds because SetBorder takes a CGBorder and the other assignments pass
// IsBorderKind first; a new way to set m_pBorder has to keep to that.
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
// The comma expression runs the registration during static initialisation, so the kinds are
// entered without a call from elsewhere.
const bool g_curveKindsRegistered = (RegisterCurveKinds(), true);
}  // namespace
