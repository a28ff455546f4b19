// The dart bases: the element slots and drill distances every dart keeps, the
// border dart's attributes, border, link, notches, leg extension, fold and
// stored forms, and the inner dart's attributes and stored forms.
#include "model/kinds/BorderFold.h"
#include "model/kinds/GDartPleat.h"

#include "geometry/Distances.h"
#include "geometry/Offsets.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "geometry/RectMapping.h"
#include "model/draw/PlotJob.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/file/StoredRefs.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "settings/PlotSettings.h"

// ---- CGDart ----------------------------------------------------------------------------

CGDart::CGDart(int kind, CGPattern* piece, int subKind, std::initializer_list<int> elementKinds, int distances)
    : CGPPrimitive(kind, piece), m_nSubKind(subKind),
      m_elements(elementKinds, static_cast<int>(elementKinds.size())),
      m_distances(static_cast<std::size_t>(distances), 0) {}

int CGDart::UnitsPerMM() const {
    const CGStyle* style = GetStyle();
    return style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

int CGDart::UsesPoint(const CGDPPoint* point) const { return m_elements.UsesPoint(point); }

void CGDart::GetExtraRefs(CGDPPrimitive** first, CGDPPrimitive** second) const {
    *first = *second = nullptr;
    std::vector<int> lines;
    for (int i = 0; i < m_elements.GetCount(); ++i)
        if (m_elements.GetKind(i) == DP_LINE) lines.push_back(i);
    if (lines.size() != 2) return;
    *first = m_elements.Get(lines[0]);
    *second = m_elements.Get(lines[1]);
}

void CGDart::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    if (m_elements.Replace(oldElement, newElement)) SetModified(-1);
}

void CGDart::GetElements(CGDPPrimitiveList* list) { m_elements.List(list); }
int CGDart::UsesElement(const CGDPPrimitive* element) { return m_elements.Uses(element); }
void CGDart::MarkElementsUsed() { m_elements.MarkUsed(); }
void CGDart::RegisterWithElements() { m_elements.Register(this); }

void CGDart::DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                           const CViewTransform& view) {
    if (!HasSize(size)) return;
    RebuildIfChanged(size);
    DrawSize(CItemView{dc, view, placement, colour}, size);
}

void CGDart::PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                           const CViewTransform& view) {
    if (!HasSize(size) || !job) return;
    RebuildIfChanged(size);
    PlotSize(CItemPlot{job, view, placement, colour}, size);
}

void CGDart::ReadElementsAndDistances(CArchive& ar) {
    m_elements.ReadNumbers(ar, 0, m_elements.GetCount());
    for (int& d : m_distances) d = ReadModelValue(ar);
}

void CGDart::WriteElementsAndDistances(CArchive& ar) const {
    m_elements.WriteNumbers(ar, GetPattern(), 0, m_elements.GetCount());
    WriteDistances(ar);
}

void CGDart::CopyElementsAndDistances(const CGDart& other) {
    m_elements.TakeNumbersOf(other.m_elements);
    m_distances = other.m_distances;
}

void CGDart::WriteDistances(CArchive& ar) const {
    for (int d : m_distances) WriteModelValue(ar, d);
}

void CGDart::ScaleDistances(double factor) {
    for (int& d : m_distances) d = RoundClamp(d * factor);
}

void CGDart::AssignParams(std::initializer_list<CGDPPrimitive*> elements, std::initializer_list<int> distances) {
    int i = 0;
    for (CGDPPrimitive* e : elements) m_elements.Set(i++, e);
    m_distances.assign(distances);
    SetModified(-1);
}

CGDart* CGDart::CloneDart(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    CGPPrimitive* made = CPrimitiveFactory::Instance().Create(CPrimitiveFactory::HeaderOf(*this), GetPattern());
    auto* copy = dynamic_cast<CGDart*>(made);
    if (!copy) {
        delete made;
        return nullptr;
    }
    copy->m_nProcessMode = m_nProcessMode;
    copy->CopyAttributes(*this);
    copy->m_elements.CloneOf(m_elements, sources, copies, flag);
    copy->m_distances = m_distances;
    copy->SetModified(-1);
    if (GetPattern()) GetPattern()->AddPrimitive(copy);
    return copy;
}

// ---- CGBorderDart -------------------------------------------------------------------------

void CGBorderDart::GetNotches(int* command, int* type, int* depth, int* width) const {
    *command = m_notch.command;
    *type = m_notch.type;
    *depth = m_notch.depth;
    *width = m_notch.width;
}

bool CGBorderDart::ComputeNotchPoints(CPoint mouth, CPoint inward, CPoint out[6]) const {
    return LegNotchPoints(m_notch, mouth, inward, out);
}

void CGBorderDart::DrawNotches(const CItemView& view, int style, CPoint mouth, CPoint inward,
                               const CMirrorLine& mirror) const {
    if (m_nProcessMode == DART_PROCESS_NONE) return;
    DrawLegNotch(view, style, m_notch, mouth, inward, mirror);
}

void CGBorderDart::PlotNotches(const CItemPlot& plot, CPoint mouth, CPoint inward, const CMirrorLine& mirror) const {
    if (m_nProcessMode == DART_PROCESS_NONE) return;
    PlotLegNotch(plot, m_notch, mouth, inward, mirror);
}

void CGBorderDart::ExtendLegToOutline(const CPointList& outline, CPointList& leg) const {
    ::ExtendLegToOutline(outline, leg, UnitsPerMM());
}

void ExtendLegToOutline(const CPointList& outline, CPointList& leg, int unitsPerMM) {
    if (outline.GetCount() < 3 || leg.IsEmpty()) return;
    CPointList closed = outline;
    closed.AddTail(closed.GetHead());
    const CPoint H = leg.GetHead();
    CPoint Q = H;
    POSITION s = nullptr, v = nullptr, e = nullptr;
    PointAtDistanceFromEnds(leg, unitsPerMM, Q, s, v, e);
    const CPoint R = AddClamped(H, static_cast<double>(H.x) - Q.x, static_cast<double>(H.y) - Q.y);
    CPointList hits;
    if (R != H && IntersectRayPolyline(H.x, H.y, R.x, R.y, closed, hits) > 0) {
        int d = 0;
        leg.AddHead(NearestPointInList(H.x, H.y, hits, d));
        return;
    }
    if (IntersectPolylines(closed, leg, hits) == 0) {
        leg.RemoveAll();
        return;
    }
    int d = 0;
    const CPoint X = NearestPointInList(H.x, H.y, hits, d);
    CPointList rest;
    PolylinePointToEnd(unitsPerMM, leg, X.x, X.y, rest);
    leg = rest;
}

CPoint CGBorderDart::InwardOnLeg(const CPointList& leg, CPoint mouth) const {
    CPoint out = mouth;
    if (leg.IsEmpty()) return out;
    const int u = UnitsPerMM();
    const bool fromHead = PointDistance(mouth, leg.GetHead()) < PointDistance(mouth, leg.GetTail());
    POSITION s = nullptr, v = nullptr, e = nullptr;
    PointAtDistanceFromEnds(leg, fromHead ? u : -u, out, s, v, e);
    return out;
}

void CGBorderDart::FoldCap(int size, CPointList& border) const {
    CPoint P1, P2, A;
    CGDPLine* legLine = nullptr;
    GetFoldPoints(size, &P1, &P2, &A, &legLine);
    const int u = UnitsPerMM();
    CPoint M;
    Midpoint(P1.x, P1.y, P2.x, P2.y, M);
    if (PointDistance(P1, P2) <= u || PointDistance(M, A) <= u || !legLine) return;

    CPointList work = border;
    const double tol = 0.1 * u;
    POSITION n1 = LocateFoldNode(work, P1, tol);
    if (!n1) return;
    POSITION n2 = LocateFoldNode(work, P2, tol);
    if (!n2) {
        border = work;  // P1 lies on the outline: the shape stays
        return;
    }
    // Legs met the other way round would cut away nearly all of the outline.
    if (!IsShortWayForward(work, n1, n2)) return;
    border = work;

    CPointList L;
    legLine->BuildSizePolyline(size, &L);
    if (L.IsEmpty()) return;
    CPoint Q = P1;
    VertexAtDistanceOnOpen(L, P1.x, P1.y, L.GetTail() == P1 ? -u : u, Q);
    if (Q == P1) return;
    const bool clockwise = m_nFoldDirection == DART_FOLD_CLOCKWISE;
    CPoint through = Q, on = P1;
    if (clockwise) {
        MirrorPoint2P(Q, M, A, through);
        on = P2;
    }
    if (through == on) return;
    double a = 0.0, b = 0.0, c = 0.0;
    LineCoefficients(on, through, a, b, c);
    CPoint Mm, Am;
    MirrorPointPt(M, a, b, c, Mm);
    MirrorPointPt(A, a, b, c, Am);
    const CPointList hits = RingCrossings(work, Am, Mm);
    CPointList K = ShortestPartTo(u, work, clockwise ? P2 : P1, hits, clockwise);
    if (K.IsEmpty()) return;
    CPointList Km;
    FoldPartTowards(K, a, b, c, clockwise ? P1 : P2, &Km);
    CPointList cap = clockwise ? K : Km;
    cap.AddTail(Reversed(clockwise ? Km : K));
    OpenGapForward(work, n1, n2);
    InsertSectionAfter(work, n1, cap);
    border = work;
}

void CGBorderDart::CopyAttributes(const CGDart& other) {
    const auto* o = dynamic_cast<const CGBorderDart*>(&other);
    if (!o) return;
    m_nProcessMode = o->m_nProcessMode;
    m_nFoldDirection = o->m_nFoldDirection;
    m_nDrillCommand = o->m_nDrillCommand;
    m_nDrillRadius = o->m_nDrillRadius;
    m_notch = o->m_notch;
}

void CGBorderDart::OnPrimitiveChanged(int size, CGPPrimitive* changed) {
    if (changed && changed == m_pBorder && GetPattern()) GetPattern()->UpdatePrimitiveInSize(size, this, 0);
}

int CGBorderDart::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    if (!oldPrimitive) return 0;
    int changed = 0;
    if (m_pBorder == oldPrimitive) {
        m_pBorder = OutlineCurve(newPrimitive);
        changed = 1;
    }
    if (ReplaceSeamLink(this, &m_link, oldPrimitive, newPrimitive)) changed = 1;
    if (changed) SetModified(-1);
    return changed;
}

void CGBorderDart::GetPrimitives(CGPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pBorder) list->AddTail(m_pBorder);
}

int CGBorderDart::UsesPrimitive(const CGPPrimitive* primitive) { return primitive && primitive == m_pBorder; }

int CGBorderDart::Load(CArchive& ar) {
    CGDart::Load(ar);
    m_nFoldDirection = ReadInt32(ar);
    m_nProcessMode = ReadInt32(ar);
    m_nDrillCommand = ReadInt32(ar);
    m_nDrillRadius = ReadModelValue(ar);
    m_notch.command = ReadInt32(ar);
    m_notch.type = ReadInt32(ar);
    m_notch.depth = ReadModelValue(ar);
    m_notch.width = ReadModelValue(ar);
    m_nBorderIndex = ReadInt32(ar);
    ReadElementsAndDistances(ar);
    ReadSeamLink(ar, this, &m_link);
    return 1;
}

namespace {
void WriteBorderDartAttributes(CArchive& ar, int fold, int process, int drillCommand, int drillRadius,
                               const CLegNotch& notch) {
    ar << static_cast<int>(fold) << static_cast<int>(process) << static_cast<int>(drillCommand);
    WriteModelValue(ar, drillRadius);
    ar << static_cast<int>(notch.command) << static_cast<int>(notch.type);
    WriteModelValue(ar, notch.depth);
    WriteModelValue(ar, notch.width);
}
}  // namespace

int CGBorderDart::StoreSize(int size, CArchive& ar, int mirrored) {
    RebuildIfChanged(size);
    CGDart::StoreSize(size, ar, mirrored);
    ar << static_cast<int>(m_nSubKind);
    WriteBorderDartAttributes(ar, m_nFoldDirection, m_nProcessMode, m_nDrillCommand, m_nDrillRadius, m_notch);
    ar << static_cast<int>(ReducedCurveNumber(m_pBorder, mirrored));
    const CMirrorLine line = mirrored ? PieceMirrorLine(GetPattern(), size) : CMirrorLine();
    int slots[2];
    ChooseShapeSlots(m_pBorder, &slots[0], &slots[1]);
    for (int slot : slots) {
        ar << static_cast<int>(slot ? 1 : 0);
        if (slot) WriteSizeShape(ar, size, slot == 2, line);
    }
    WriteDistances(ar);
    return 1;
}

int CGBorderDart::Store(CArchive& ar) {
    CGDart::Store(ar);
    ar << static_cast<int>(m_nSubKind);
    WriteBorderDartAttributes(ar, m_nFoldDirection, m_nProcessMode, m_nDrillCommand, m_nDrillRadius, m_notch);
    ar << static_cast<int>(StoredPrimitiveIndex(GetPattern(), m_pBorder));
    WriteElementsAndDistances(ar);
    WriteSeamLink(ar, this, m_link);
    return 1;
}

void CGBorderDart::CopyFrom(const CGPPrimitive* other) {
    const auto* o = dynamic_cast<const CGBorderDart*>(other);
    if (!o) return;
    CopyAttributes(*o);
    CopyElementsAndDistances(*o);
    m_nBorderIndex = StoredPrimitiveIndex(o->GetPattern(), o->m_pBorder);
    m_link = SeamLinkIndexOf(o->m_link, o->GetPattern());
}

CGPPrimitive* CGBorderDart::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    auto* copy = static_cast<CGBorderDart*>(CloneDart(sources, copies, flag));
    if (copy) {
        copy->m_pBorder = m_pBorder;
        copy->m_link = CSeamLink{m_link.item, m_link.flag, -1};
    }
    return copy;
}

void CGBorderDart::Scale(double factor) {
    ScaleDistances(factor);
    m_nDrillRadius = RoundClamp(m_nDrillRadius * factor);
    m_notch.depth = RoundClamp(m_notch.depth * factor);
    m_notch.width = RoundClamp(m_notch.width * factor);
    SetModified(-1);
}

void CGBorderDart::ResolveRefs() {
    CGPattern* piece = GetPattern();
    m_pBorder = ItemCurveAt(piece, m_nBorderIndex);
    m_elements.Resolve(piece);
    ResolveSeamLink(this, &m_link);
}

// ---- CGInnerDart ---------------------------------------------------------------------------

void CGInnerDart::CopyAttributes(const CGDart& other) {
    const auto* o = dynamic_cast<const CGInnerDart*>(&other);
    if (!o) return;
    m_nProcessMode = o->m_nProcessMode;
    m_nDrillCommand = o->m_nDrillCommand;
    m_nDrillRadius = o->m_nDrillRadius;
}

int CGInnerDart::Load(CArchive& ar) {
    CGDart::Load(ar);
    m_nProcessMode = ReadInt32(ar);
    m_nDrillCommand = ReadInt32(ar);
    m_nDrillRadius = ReadModelValue(ar);
    ReadElementsAndDistances(ar);
    return 1;
}

int CGInnerDart::StoreSize(int size, CArchive& ar, int mirrored) {
    RebuildIfChanged(size);
    CGDart::StoreSize(size, ar, mirrored);
    ar << static_cast<int>(m_nSubKind) << static_cast<int>(m_nProcessMode) << static_cast<int>(m_nDrillCommand);
    WriteModelValue(ar, m_nDrillRadius);
    WriteSizeShape(ar, size, 0, mirrored ? PieceMirrorLine(GetPattern(), size) : CMirrorLine());
    WriteDistances(ar);
    return 1;
}

int CGInnerDart::Store(CArchive& ar) {
    CGDart::Store(ar);
    ar << static_cast<int>(m_nSubKind) << static_cast<int>(m_nProcessMode) << static_cast<int>(m_nDrillCommand);
    WriteModelValue(ar, m_nDrillRadius);
    WriteElementsAndDistances(ar);
    return 1;
}

void CGInnerDart::CopyFrom(const CGPPrimitive* other) {
    const auto* o = dynamic_cast<const CGInnerDart*>(other);
    if (!o) return;
    CopyAttributes(*o);
    CopyElementsAndDistances(*o);
}

CGPPrimitive* CGInnerDart::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    return CloneDart(sources, copies, flag);
}

void CGInnerDart::Scale(double factor) {
    ScaleDistances(factor);
    m_nDrillRadius = RoundClamp(m_nDrillRadius * factor);
    SetModified(-1);
}

void CGInnerDart::ResolveRefs() { m_elements.Resolve(GetPattern()); }
