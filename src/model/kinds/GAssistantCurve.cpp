// The assistant curve's line, output kind, end ties and references, the
// per-size rebuild of its end notches, its stored body, copies, clones, the
// node picks and the factory row.
#include "model/kinds/GAssistantCurve.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/elements/GStyle.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "model/file/StoredRefs.h"
#include "model/piece/GBorder.h"
#include "model/piece/GPattern.h"
#include "model/piece/SizeSlots.h"
#include "platform/Archive.h"
#include "settings/Settings.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace {
// Files before this version kept no end notches.
constexpr int kVersionEndNotches = 105;

// The tie elements an end refers to, whether its type uses them or not.
auto TieElements(CAssistantEnd& end) { return std::array<CGDPPrimitive**, 2>{&end.m_pElement1, &end.m_pElement2}; }
}  // namespace

// ---- construction and attributes ---------------------------------------------------------

CGAssistantCurve::CGAssistantCurve(CGPattern* piece) : CGPPrimitive(PK_ASSISTANT_CURVE, piece) {
    // The size count is read once here, so each per-size array starts with one entry per size;
    // InsertSize and RemoveSize keep them level afterwards. The valid flags start at 0, so nothing
    // counts as converted to the screen yet.
    const auto n = static_cast<std::size_t>(GetSizeSlotCount());
    m_StartNotches.resize(n);
    m_EndNotches.resize(n);
    m_ScreenValid.assign(n, 0);
    m_ScreenPolylines.resize(n);
    m_ScreenMirroredPolylines.resize(n);
    m_ScreenStrips.resize(n);
}

// The delegated constructor sizes the arrays first; SetLine then calls SetModified, which writes
// into the valid flags.
CGAssistantCurve::CGAssistantCurve(CGPattern* piece, CGDPLine* line) : CGAssistantCurve(piece) { SetLine(line); }

int CGAssistantCurve::UnitsPerMM() const {
    const CGStyle* style = GetStyle();
    return style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

void CGAssistantCurve::SetLine(CGDPLine* line) {
    m_pLine = line;
    SetModified(-1);
}

// The output is emptied before the checks, so a curve without a line or a size outside the line's
// slots gives an empty list. Rebuild relies on that: EndNotchOn refuses a line with fewer than two
// points.
void CGAssistantCurve::GetPolyline(int size, CPointList* out) const {
    out->RemoveAll();
    if (m_pLine && size >= 0 && size < m_pLine->GetPolylineSlotCount()) m_pLine->BuildSizePolyline(size, out);
}

void CGAssistantCurve::GetShownPolyline(int size, CPointList* out) const {
    out->RemoveAll();
    if (!m_pLine || size < 0 || size >= m_pLine->GetPolylineSlotCount()) return;
    // The style is preset to 1, the value that selects the plain polyline below.
    int style = 1, variant = 0, height = 0, step = 0;
    m_pLine->GetDecoration(&style, &variant, &height, &step);
    if (style == 1)
        m_pLine->BuildSizePolyline(size, out);
    else
        m_pLine->GetSizePolyline(size, out);
}

void CGAssistantCurve::GetParams(CAssistantEnd* start, CAssistantEnd* end) const {
    *start = m_ends[0];
    *end = m_ends[1];
}

void CGAssistantCurve::SetParams(const CAssistantEnd& start, const CAssistantEnd& end) {
    m_ends[0] = start;
    m_ends[1] = end;
    SetModified(-1);
}

void CGAssistantCurve::SetNotchParams(const CAssistantNotchParams& params) {
    m_Notch = params;
    SetModified(-1);
}

// HasSize guards the index; a size outside the arrays gets a default record, not an error.
CGNotchGeometry CGAssistantCurve::GetStartNotchGeometry(int size) const {
    return HasSize(size) ? m_StartNotches[static_cast<std::size_t>(size)] : CGNotchGeometry();
}

CGNotchGeometry CGAssistantCurve::GetEndNotchGeometry(int size) const {
    return HasSize(size) ? m_EndNotches[static_cast<std::size_t>(size)] : CGNotchGeometry();
}

bool CGAssistantCurve::IsHidden() const { return m_bTemporary ? !g_ShowTempAssistLines : !g_ShowAssistLines; }

// ---- sizes ------------------------------------------------------------------------------------

void CGAssistantCurve::InsertSize(int index) {
    // Every per-size array must get its slot at the same index, because HasSize looks only at the
    // length of m_ScreenValid and its answer is then used to index the others.
    CGPPrimitive::InsertSize(index);
    InsertSizeSlot(m_StartNotches, index);
    InsertSizeSlot(m_EndNotches, index);
    InsertSizeSlot(m_ScreenValid, index);
    InsertSizeSlot(m_ScreenPolylines, index);
    InsertSizeSlot(m_ScreenMirroredPolylines, index);
    InsertSizeSlot(m_ScreenStrips, index);
    // The new slot is marked stale explicitly, so its screen lists are not used whatever
    // InsertSizeSlot has put there.
    if (HasSize(index)) m_ScreenValid[static_cast<std::size_t>(index)] = 0;
}

void CGAssistantCurve::RemoveSize(int index) {
    CGPPrimitive::RemoveSize(index);
    RemoveSizeSlot(m_StartNotches, index);
    RemoveSizeSlot(m_EndNotches, index);
    RemoveSizeSlot(m_ScreenValid, index);
    RemoveSizeSlot(m_ScreenPolylines, index);
    RemoveSizeSlot(m_ScreenMirroredPolylines, index);
    RemoveSizeSlot(m_ScreenStrips, index);
}

// Only the flag is cleared; the lists and strips themselves stay until they are converted again. A
// size that is neither -1 nor in range is ignored.
void CGAssistantCurve::ForgetScreen(int size) {
    if (size == -1)
        std::fill(m_ScreenValid.begin(), m_ScreenValid.end(), 0);
    else if (HasSize(size))
        m_ScreenValid[static_cast<std::size_t>(size)] = 0;
}

void CGAssistantCurve::SetModified(int size) {
    CGPPrimitive::SetModified(size);
    ForgetScreen(size);
}

// The cache is dropped here as well as in SetModified, so a bare invalidation of a size also makes
// its screen lists stale.
void CGAssistantCurve::InvalidateRect(int size) {
    ForgetScreen(size);
    CGPPrimitive::InvalidateRect(size);
}

// ---- end notches --------------------------------------------------------------------------------

CGNotchGeometry CGAssistantCurve::BuildEndNotch(CPoint q, CPoint e) const {
    const double dx = static_cast<double>(e.x) - q.x, dy = static_cast<double>(e.y) - q.y;
    const double l = std::sqrt(dx * dx + dy * dy);
    // The test is written so that a zero length ends here, before the divisions by l below. Beyond
    // that, only the direction from q to e counts, not its length: with q (0, 0), e (30, 40) and
    // depth 10, l is 50 and the tip is (6, 8).
    if (!(l > 0.0)) return CGNotchGeometry();
    // The depth is rounded as a vector before it is added, so the tip does
    // not depend on where the line lies.
    const CPoint tip = AddClamped(q, RoundClamp(dx / l * m_Notch.depth), RoundClamp(dy / l * m_Notch.depth));
    return CGNotchGeometry::FromBaseAndTip(q, tip, m_Notch.width);
}

// Finds where one end meets the outline and builds the notch there, pointing into the line. An end
// inside is extended to the outline and the line is changed to match; an end outside is traced
// inwards to its first crossing. False means no notch, and the caller then clears the record.
bool CGAssistantCurve::EndNotchOn(CPointList& line, const CPointList& outline, bool start,
                                  CGNotchGeometry* out) const {
    if (line.GetCount() < 2) return false;
    const int u = UnitsPerMM();
    // The sign gives the direction along the line: forwards from the first point, backwards from
    // the last, so that both ends are walked towards the inside of the line.
    const double d = start ? u : -u;
    // The outline does not repeat its first point, so the head is added again; without it a
    // crossing on the closing segment would be missed. The inside tests keep using the open
    // outline.
    CPointList closed = outline;
    closed.AddTail(outline.GetHead());
    const CPoint p = start ? line.GetHead() : line.GetTail();
    CPoint q, e;
    if (IsPointInPolygonOrOn(p.x, p.y, outline)) {
        // Inside: the line's first millimetre carried on straight to the cut line.
        CPoint inner;
        CPointList hits;
        // The ray runs from the point one millimetre in, through the end point, and on to the
        // outline. This gives the direction of the line's last stretch even when its final segment
        // is very short.
        if (!PointAtDistanceOnOpenExtend(u, line, p.x, p.y, d, inner) ||
            !IntersectRayPolyline(inner.x, inner.y, p.x, p.y, closed, hits))
            return false;
        int nearest = 0;
        q = NearestPointInList(p.x, p.y, hits, nearest);
        // The end is moved to q so that the point a millimetre further in is measured from the
        // outline. Rebuild passes the same list for both ends, so the end notch works on a line
        // whose start may already have been moved.
        if (start)
            line.SetAt(line.GetHeadPosition(), q);
        else
            line.SetAt(line.GetTailPosition(), q);
    } else {
        // Outside: the first crossing of the line's start with the cut line,
        // looked for up to a millimetre past the first point inside.
        std::vector<CPoint> points;
        // The points are copied, and reversed for the last end, so that the walk below runs from
        // the chosen end inwards in both cases.
        for (const CPoint& x : line) points.push_back(x);
        if (!start) std::reverse(points.begin(), points.end());
        CPointList t;
        // The index is kept after the loop because the next walk goes on from the first point
        // inside. If no point is inside, i equals the size, the second walk does nothing and t
        // holds the whole line, which may still cross the outline.
        std::size_t i = 0;
        for (; i < points.size(); ++i) {
            t.AddTail(points[i]);
            if (IsPointInPolygonOrOn(points[i].x, points[i].y, outline)) break;
        }
        double walked = 0.0;
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const CPoint a = points[j - 1], b = points[j];
            const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
            const double seg = std::sqrt(dx * dx + dy * dy);
            // Whole segments are taken while they stay under a millimetre in total; the one that
            // reaches it is cut. With u = 100 and segments of 60 and 80, the first is taken, then
            // f = (100 - 60) / 80 = 0.5. A zero-length segment takes this branch, so the division
            // by seg below never sees zero.
            if (walked + seg < u) {
                t.AddTail(b);
                walked += seg;
                continue;
            }
            const double f = (u - walked) / seg;
            t.AddTail(CPoint(RoundClamp(a.x + dx * f), RoundClamp(a.y + dy * f)));
            break;
        }
        // The first crossing along the line: within one segment the
        // crossings come in the outline's order, so the nearest to the
        // segment's start is taken.
        bool crossed = false;
        // The stretch is tested one segment at a time, from the outer end, and stops at the first
        // segment that crosses. Testing it whole would lose the order along the line.
        for (POSITION pos = t.GetHeadPosition(); pos && !crossed;) {
            const CPoint a = t.GetNext(pos);
            if (!pos) break;
            CPointList segment, crossings;
            segment.AddTail(a);
            segment.AddTail(t.GetAt(pos));
            if (!IntersectPolylines(segment, closed, crossings)) continue;
            int nearest = 0;
            q = NearestPointInList(a.x, a.y, crossings, nearest);
            crossed = true;
        }
        if (!crossed) return false;
    }
    // Here q lies on the line in both cases, either as its moved end or as a crossing, so the
    // direction point can be measured from it along the line.
    if (!PointAtDistanceOnOpenExtend(u, line, q.x, q.y, d, e)) return false;
    *out = BuildEndNotch(q, e);
    // When e equals q there is no direction, and BuildEndNotch has already written an all-zero
    // record.
    return e != q;
}

void CGAssistantCurve::Rebuild(int size) {
    if (!HasSize(size)) return;
    const std::size_t s = static_cast<std::size_t>(size);
    CPointList line;
    GetPolyline(size, &line);
    // The bounds are taken from the design line itself, with an empty rectangle when there is no
    // line or no slot for the size. The notches do not enlarge them.
    const CRect bounds = m_pLine && size < m_pLine->GetPolylineSlotCount() ? m_pLine->GetBounds(size) : CRect();
    if (HasEndNotches()) {
        // Both records start out zero, so a piece without a border, or an outline of two points or
        // fewer, stores empty notches and not those of an earlier rebuild.
        CGNotchGeometry records[2];
        CGPPrimitive* found = nullptr;
        CGPattern* piece = GetPattern();
        auto* border = piece && piece->FindInSize(size, PK_BORDER, &found) ? dynamic_cast<CGBorder*>(found) : nullptr;
        if (border) {
            CPointList first, second;
            border->GetOutlines(size, &first, &second);
            // The end notches are set on the outline with the larger area of the two; when the
            // areas are equal the first is used.
            const CPointList& outline = PolygonArea(first) < PolygonArea(second) ? second : first;
            if (outline.GetCount() > 2) {
                if (m_Notch.atStart && !EndNotchOn(line, outline, true, &records[0])) records[0] = CGNotchGeometry();
                if (m_Notch.atEnd && !EndNotchOn(line, outline, false, &records[1])) records[1] = CGNotchGeometry();
            }
        }
        m_StartNotches[s] = records[0];
        m_EndNotches[s] = records[1];
    }
    SetBoundsCache(size, bounds);
    m_ScreenValid[s] = 0;
}

// ---- references -----------------------------------------------------------------------------

// The tie elements follow a replacement too: merging or splitting points
// hands the curve the point that stays, and nothing it points at is freed.
void CGAssistantCurve::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    if (!oldElement) return;
    bool changed = false;
    // A replacement that is not a design line leaves the curve without a line, and HasRequiredRefs
    // then reports 0. Tie elements take the replacement whatever its type, null included.
    if (m_pLine == oldElement) {
        m_pLine = dynamic_cast<CGDPLine*>(newElement);
        changed = true;
    }
    for (CAssistantEnd& end : m_ends) {
        for (CGDPPrimitive** e : TieElements(end)) {
            if (*e == oldElement) {
                *e = newElement;
                changed = true;
            }
        }
    }
    if (changed) SetModified(-1);
}

// Only the line is listed. Tie elements are references and not parts of the curve, so callers that
// need them must use UsesElement or the registration below.
void CGAssistantCurve::GetElements(CGDPPrimitiveList* list) {
    list->RemoveAll();
    if (m_pLine) list->AddTail(m_pLine);
}

int CGAssistantCurve::UsesElement(const CGDPPrimitive* element) {
    if (!element) return FALSE;
    if (element == m_pLine) return TRUE;
    // Use depends on the tie type here: a distance tie counts its first element, a ratio tie its
    // second, and other types neither. That is narrower than MarkElementsUsed and
    // RegisterWithElements, which take both elements for every type.
    for (const CAssistantEnd& end : m_ends)
        if ((end.m_nType == TIE_BY_DISTANCE && element == end.m_pElement1) ||
            (end.m_nType == TIE_BY_RATIO && element == end.m_pElement2))
            return TRUE;
    return FALSE;
}

// A replaced or deleted border leaves no tie pointing at it.
int CGAssistantCurve::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    if (!oldPrimitive) return 0;
    int replaced = 0;
    for (CAssistantEnd& end : m_ends) {
        if (end.m_pPrimitive == oldPrimitive) {
            end.m_pPrimitive = newPrimitive;
            replaced = 1;
        }
    }
    if (replaced) SetModified(-1);
    return replaced;
}

// The tied border is deliberately left out of this list, though UsesPrimitive answers true for it.
void CGAssistantCurve::GetPrimitives(CGPPrimitiveList* list) { list->RemoveAll(); }

int CGAssistantCurve::UsesPrimitive(const CGPPrimitive* primitive) {
    return primitive && (m_ends[0].m_pPrimitive == primitive || m_ends[1].m_pPrimitive == primitive);
}

// Every tie element is kept alive too: the piece's clean-up must not free a
// point the curve still names, whatever its tie type.
void CGAssistantCurve::MarkElementsUsed() {
    if (m_pLine) m_pLine->SetUsed(1);
    for (CAssistantEnd& end : m_ends)
        for (CGDPPrimitive** e : TieElements(end))
            if (*e) (*e)->SetUsed(1);
}

// Registers with the same elements that MarkElementsUsed keeps, so that the curve is a dependant
// of each point it names.
void CGAssistantCurve::RegisterWithElements() {
    if (m_pLine) m_pLine->AddDependant(this);
    for (CAssistantEnd& end : m_ends)
        for (CGDPPrimitive** e : TieElements(end))
            if (*e) (*e)->AddDependant(this);
}

// ---- stored body ------------------------------------------------------------------------------

int CGAssistantCurve::Load(CArchive& ar) {
    // Only numbers are read; the pointers are bound by ResolveRefs once the piece can look them
    // up. The order must match Store: the line, output kind and temporary mark, then for each end
    // the type, primitive, first element and second element, then the notches.
    m_nLineIndex = ReadInt32(ar);
    m_nOutputKind = ReadInt32(ar);
    m_bTemporary = ReadInt32(ar);
    for (int i = 0; i < 2; ++i) {
        m_ends[i] = CAssistantEnd();
        m_ends[i].m_nType = ReadInt32(ar);
        for (int& index : m_nTieIndices[i]) index = ReadInt32(ar);
    }
    // Older files carry no notch fields, so both marks are cleared first; reading on regardless
    // would take the bytes of whatever follows.
    m_Notch.atStart = m_Notch.atEnd = 0;
    if (StoredVersionOf(this) >= kVersionEndNotches) {
        m_Notch.atStart = ReadInt32(ar);
        m_Notch.atEnd = ReadInt32(ar);
        m_Notch.output = ReadInt32(ar);
        m_Notch.type = ReadInt32(ar);
        m_Notch.depth = ReadModelValue(ar);
        m_Notch.width = ReadModelValue(ar);
    }
    SetModified(-1);
    return 1;
}

int CGAssistantCurve::Store(CArchive& ar) {
    CGPPrimitive::Store(ar);
    // References are written as numbers, not pointers, in the order in which Load fills
    // m_nLineIndex and m_nTieIndices.
    ar << StoredElementNumber(m_pLine) << m_nOutputKind << m_bTemporary;
    for (const CAssistantEnd& end : m_ends)
        ar << end.m_nType << StoredPrimitiveIndex(GetPattern(), end.m_pPrimitive) << StoredElementNumber(end.m_pElement1)
           << StoredElementNumber(end.m_pElement2);
    ar << m_Notch.atStart << m_Notch.atEnd << m_Notch.output << m_Notch.type;
    WriteModelValues(ar, {m_Notch.depth, m_Notch.width});
    return 1;
}

// The line must be a design line of the piece; a tie primitive that is no
// curve, or a tie element that is no point, is simply absent.
void CGAssistantCurve::ResolveRefs() {
    CGPattern* piece = GetPattern();
    // The dynamic_cast does the type check: a number that leads to something other than a design
    // line gives null, just like a missing one.
    m_pLine = piece ? dynamic_cast<CGDPLine*>(piece->GetCtrlPointAt(m_nLineIndex)) : nullptr;
    for (int i = 0; i < 2; ++i) {
        const int* stored = m_nTieIndices[i];
        CAssistantEnd& end = m_ends[i];
        end.m_pPrimitive = piece && stored[0] >= 0 ? dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(stored[0])) : nullptr;
        end.m_pElement1 = piece ? dynamic_cast<CGDPPoint*>(piece->GetCtrlPointAt(stored[1])) : nullptr;
        end.m_pElement2 = piece ? dynamic_cast<CGDPPoint*>(piece->GetCtrlPointAt(stored[2])) : nullptr;
    }
    SetModified(-1);
}

// ---- copies, clones and scaling ---------------------------------------------------------------

void CGAssistantCurve::CopyFrom(const CGPPrimitive* other) {
    // A source of another kind leaves this curve untouched.
    const auto* source = dynamic_cast<const CGAssistantCurve*>(other);
    if (!source) return;
    // References are copied as stored numbers, because the source's pointers belong to its own
    // piece. Until ResolveRefs runs, m_pLine keeps its old value and the tie pointers are null;
    // that call also marks the sizes modified.
    m_nLineIndex = StoredElementNumber(source->m_pLine);
    m_nOutputKind = source->m_nOutputKind;
    m_bTemporary = source->m_bTemporary;
    m_Notch = source->m_Notch;
    for (int i = 0; i < 2; ++i) {
        const CAssistantEnd& from = source->m_ends[i];
        m_ends[i] = CAssistantEnd();
        m_ends[i].m_nType = from.m_nType;
        m_nTieIndices[i][0] = StoredPrimitiveIndex(source->GetPattern(), from.m_pPrimitive);
        m_nTieIndices[i][1] = StoredElementNumber(from.m_pElement1);
        m_nTieIndices[i][2] = StoredElementNumber(from.m_pElement2);
    }
}

CGPPrimitive* CGAssistantCurve::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    CGPattern* piece = GetPattern();
    if (!piece || !m_pLine) return nullptr;
    // The shared sources and copies lists are handed to each element's Clone, for the line and the
    // tie elements alike.
    const auto cloned = [&](CGDPPrimitive* e) { return e ? e->Clone(sources, copies, flag) : nullptr; };
    auto* copy = new CGAssistantCurve(piece, dynamic_cast<CGDPLine*>(cloned(m_pLine)));
    copy->SetLineStyle(m_nOutputKind);
    copy->SetTemporary(m_bTemporary);
    // The copied ends keep their type and tied primitive, so the clone follows the same border in
    // the same piece; only the tie elements are exchanged for clones.
    CAssistantEnd ends[2] = {m_ends[0], m_ends[1]};
    for (CAssistantEnd& end : ends)
        for (CGDPPrimitive** e : TieElements(end)) *e = cloned(*e);
    copy->SetParams(ends[0], ends[1]);
    copy->SetNotchParams(m_Notch);
    piece->AddPrimitive(copy);
    return copy;
}

// Only the notch's own dimensions are scaled here; the line's geometry is left alone. Both are
// whole numbers, so each call rounds, and scaling up and back need not restore the old values.
void CGAssistantCurve::Scale(double factor) {
    m_Notch.depth = RoundClamp(m_Notch.depth * factor);
    m_Notch.width = RoundClamp(m_Notch.width * factor);
    SetModified(-1);
}

// ---- node picks -------------------------------------------------------------------------------

int CGAssistantCurve::PickNodeByGrading(int size, int x, int y, double tol, CGDCtrlPoint** node, double* distance,
                                        int wantGrading, int wantOther) const {
    return IsHidden() ? 0 : NearestNodeByGrading(size, x, y, tol, node, distance, wantGrading, wantOther);
}

int CGAssistantCurve::NearestNodeByGrading(int size, int x, int y, double tol, CGDCtrlPoint** node,
                                           double* distance, int wantGrading, int wantOther) const {
    if (!m_pLine) return 0;
    double best = DBL_MAX;
    CGDCtrlPoint* found = nullptr;
    for (POSITION pos = m_pLine->GetFirstNodePosition(); pos;) {
        CGDCtrlPoint* n = m_pLine->GetNextNode(pos);
        // A node must pass two switches, the display setting and the caller's want, each chosen by
        // whether it is a grading node.
        const bool takes = n->m_nGrading ? (g_ShowGradePoints && wantGrading) : (g_ShowNonGradePoints && wantOther);
        if (!takes || !n->m_pPoint || size < 0 || size >= n->m_pPoint->GetPosCount()) continue;
        double d = 0.0;
        PointDistanceEx(n->m_pPoint->GetPos(size), CPoint(x, y), d);
        // The strict comparison keeps the first of several equally near nodes. The tolerance is
        // applied only after the loop, and the outputs are not written when nothing qualifies.
        if (d < best) {
            best = d;
            found = n;
        }
    }
    if (!found || best > tol) return 0;
    *node = found;
    *distance = best;
    return 1;
}

// Each node's label is offered in turn and Take settles the result, so the choice lies in
// CGradeLabelNearest. The search covers the labels of all nodes, without asking whether the line
// is hidden.
int CGAssistantCurve::PickGradeLabel(int x, int y, double tol, CGGradeDataLabel** label, double* distance) const {
    if (!m_pLine) return 0;
    CGradeLabelNearest nearest;
    for (POSITION pos = m_pLine->GetFirstNodePosition(); pos;)
        nearest.Offer(m_pLine->GetNextNode(pos)->GetGradeLabel(), x, y, tol);
    return nearest.Take(tol, label, distance);
}

// ---- factory row ------------------------------------------------------------------------------

void RegisterAssistantCurveKind() {
    // The factory makes a curve without a line; Load or CopyFrom fills in the numbers and
    // ResolveRefs binds them.
    CPrimitiveFactory::Instance().Register(
        PK_ASSISTANT_CURVE, 0, [](CGPattern* piece, int) -> CGPPrimitive* { return new CGAssistantCurve(piece); });
}

namespace {
// The comma expression runs the registration during static initialisation; the constant exists
// only to trigger it.
const bool g_assistantCurveKindRegistered = (RegisterAssistantCurveKind(), true);
}  // namespace
