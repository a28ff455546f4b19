// The grain line: its references to design points, stored forms and copies,
// the per-size layout of its two information texts, the hit test, and its
// drawing and plotting with the arrowheads of the piece's grain direction.
#include "model/piece/GGrainLine.h"
#include "model/edit/PatternLabels.h"

#include "geometry/Distances.h"
#include "geometry/GeomConst.h"
#include "geometry/MarkerText.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineLocate.h"
#include "geometry/TextMeasure.h"
#include "geometry/ViewDraw.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GPattern.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/draw/PlotJob.h"
#include "model/file/PrimitiveFactory.h"
#include "model/file/StoredForm.h"
#include "platform/Archive.h"
#include "settings/SettingUnits.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cmath>

namespace {
// In radians, as Rotated needs. Each arm is turned by plus and minus this angle, so a chevron
// opens by 60 degrees in all.
constexpr double kChevronAngle = 0.523598775;  // 30 degrees either side of the shaft
// Automatic arrowheads: a sixth of the line up to 120 mm, then 20 mm.
constexpr double kAutoArrowMM = 20.0;
// At exactly 120 mm both formulas give 20 mm, so the head does not jump in size as a line grows. A
// 60 mm line gets a 10 mm head.
constexpr double kAutoFullLineMM = 120.0;

// Built on first call, so it can be used even while other static objects are still being set up.
// It starts empty, which ExpandGrainLabel takes as the piece's ordinary expansion.
CGrainLabelExpander& Expander() {
    static CGrainLabelExpander expander;
    return expander;
}

// Settings hold lengths in 1/10000 mm.
double SettingToUnitsUnrounded(int value, int unitsPerMM) { return value / 10000.0 * unitsPerMM; }

CPoint Rounded(double x, double y) { return CPoint(RoundClamp(x), RoundClamp(y)); }

// A text's escapement (tenths of a degree) as the piece lies: along the line
// from its start towards its end, so a line drawn right to left writes its
// texts upside down (the direction it was drawn in stays readable).
int TextEscapement(double rotation, double angle) { return RoundClamp(-(rotation + angle) / kPi * 1800); }

// Works in doubles so that rounding happens once, when the final point is made. (1, 0) turned by
// 90 degrees becomes (0, 1).
CDPoint Rotated(CDPoint v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return CDPoint(v.x * c - v.y * s, v.x * s + v.y * c);
}

CPoint Minus(CPoint a, CPoint b) { return CPoint(a.x - b.x, a.y - b.y); }
}  // namespace

// An empty expander brings back the ordinary expansion. Boxes already laid out stay as they are
// until their size is rebuilt.
void SetGrainLabelExpander(CGrainLabelExpander expander) { Expander() = std::move(expander); }

// Layout, drawing and plotting all expand through here, so the text that is measured is the text
// that is written.
std::string ExpandGrainLabel(CGPattern* piece, const std::string& text, int size) {
    return Expander() ? Expander()(piece, text, size) : ExpandLabelText(piece, size, text);
}

// Scales the line's own vector, so the result keeps its direction. With automatic heads a line of
// no length falls into the short branch and gives a zero vector, without a division by its length.
CDPoint GrainArrowVector(CPoint p1, CPoint p2, int unitsPerMM) {
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (g_GrainLineFixedSize) {
        const double lmax = SettingToUnitsUnrounded(g_GrainLineLength, unitsPerMM);
        const double a = SettingToUnitsUnrounded(g_GrainLineLength2, unitsPerMM);
        // Below the set line length the head shrinks in proportion. With a length of 100 mm and a
        // head of 15 mm, a 50 mm line gets 7.5 mm, and from 100 mm on the head stays at 15 mm.
        if (len < lmax) return CDPoint(dx * a / lmax, dy * a / lmax);
        return CDPoint(dx / len * a, dy / len * a);
    }
    if (len < kAutoFullLineMM * unitsPerMM)
        return CDPoint(dx * kAutoArrowMM / kAutoFullLineMM, dy * kAutoArrowMM / kAutoFullLineMM);
    return CDPoint(dx * kAutoArrowMM * unitsPerMM / len, dy * kAutoArrowMM * unitsPerMM / len);
}

// The entries are made at once because the box getters and Rebuild index m_texts without checking
// its length. It has to keep as many entries as there are size slots.
CGGrainLine::CGGrainLine(CGPattern* piece) : CGPPrimitive(PK_GRAIN_LINE, piece) {
    m_texts.resize(static_cast<std::size_t>(GetSizeSlotCount()));
}

CGGrainLine::CGGrainLine(CGPattern* piece, CGDPPoint* start, CGDPPoint* end) : CGGrainLine(piece) {
    m_pStart = start;
    m_pEnd = end;
}

// The angle, the middle, the room for the texts and the bounds all come from the two ends, so
// every size has to be laid out again.
void CGGrainLine::SetEnds(CGDPPoint* start, CGDPPoint* end) {
    m_pStart = start;
    m_pEnd = end;
    SetModified(-1);
}

// Lends the pointers and passes no ownership. Either may come back null, for example after
// ReplaceElement has put nothing in a point's place.
void CGGrainLine::GetEnds(CGDPPoint** start, CGDPPoint** end) const {
    *start = m_pStart;
    *end = m_pEnd;
}

// Two direction points take over both the angle and the starting place of the texts; the shaft and
// its heads still follow the ends. Null for either argument clears the pair.
void CGGrainLine::SetEndRefs(CGDPPoint* first, CGDPPoint* second) {
    // Both or neither: the layout decides by the first one alone.
    m_pDirStart = first && second ? first : nullptr;
    m_pDirEnd = first && second ? second : nullptr;
    SetModified(-1);
}

void CGGrainLine::GetEndRefs(CGDPPoint** first, CGDPPoint** second) const {
    *first = m_pDirStart;
    *second = m_pDirEnd;
}

// Turns the texts alone by a quarter. It has no effect on the layout while both direction points
// are set, since those are asked first.
void CGGrainLine::SetTextAcross(int across) {
    m_bTextAcross = across;
    SetModified(-1);
}

int CGGrainLine::UnitsPerMM() const {
    const CGStyle* style = GetStyle();
    return style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

// ---- sizes --------------------------------------------------------------------------

void CGGrainLine::InsertSize(int index) {
    // An index equal to the count appends: with three sizes, 3 is accepted and 4 is ignored. The
    // new entry holds no laid-out text until Rebuild fills it.
    CGPPrimitive::InsertSize(index);
    if (index < 0 || index > static_cast<int>(m_texts.size())) return;
    m_texts.insert(m_texts.begin() + index, CSizeTexts());
}

void CGGrainLine::RemoveSize(int index) {
    CGPPrimitive::RemoveSize(index);
    // Stricter than for inserting, because the entry must exist: with three sizes, 3 is already
    // out of range.
    if (index < 0 || index >= static_cast<int>(m_texts.size())) return;
    m_texts.erase(m_texts.begin() + index);
}

// ---- text layout ------------------------------------------------------------------------

double CGGrainLine::TextAngle(int size) const {
    // The direction points win over the line and over the across flag. Without them both ends must
    // be set, which the callers check first.
    if (m_pDirStart && m_pDirEnd) return GetLineAngle(m_pDirStart->GetPos(size), m_pDirEnd->GetPos(size));
    const double a = GetLineAngle(m_pStart->GetPos(size), m_pEnd->GetPos(size));
    return m_bTextAcross ? a + kHalfPi : a;
}

LOGFONT CGGrainLine::ModelFont() const {
    LOGFONT font = g_GrainLineFont;
    // The setting is copied and only the copy is converted, so the shared font keeps its 1/10000
    // mm values. A height of 50000 is 5 mm.
    font.lfHeight = SettingToUnits(font.lfHeight, UnitsPerMM());
    font.lfWidth = SettingToUnits(font.lfWidth, UnitsPerMM());
    return font;
}

// The upper text stands on the line (bottom edge on it), the lower one hangs
// from it (top edge on it); a centred text longer than the room between the
// arrowheads is shrunk to the room about the middle and towards the line.
void CGGrainLine::LayOutText(int size, const std::string& text, bool upper, CPoint mid, double angle,
                             double room, CTextBox* box) const {
    const int u = UnitsPerMM();
    CPoint up, right, far;
    const CSize extent = MeasureTextWithFont(ModelFont(), text, CPoint(0, 0), up, right, far, u / 10.0);
    CPoint o(0, 0);
    // The box is built with its top-left corner o at the origin and turned about it; w, h and wh
    // are the top-right, bottom-left and bottom-right corners. Moving it into place is left to the
    // shift.
    CPoint w(extent.cx, 0), h(0, extent.cy), wh(extent.cx, extent.cy);
    const double sinA = std::sin(angle), cosA = std::cos(angle);
    RotatePointInPlace(w, o, sinA, cosA);
    RotatePointInPlace(h, o, sinA, cosA);
    RotatePointInPlace(wh, o, sinA, cosA);
    box->scale = 1.0;

    CPoint shift;
    if (m_pDirStart && m_pDirEnd) {
        // The text begins at the first direction point. The upper text puts its bottom-left corner
        // there and the lower one its top-left, so the two lie on either side of the same line.
        shift = Minus(m_pDirStart->GetPos(size), upper ? h : o);
    } else if (m_bTextAcross) {
        // Text set across starts at the middle of the line and runs away from it. It is not
        // centred, and it is not shrunk to the room.
        shift = Minus(mid, upper ? h : o);
    } else {
        const CPoint a = upper ? h : o, b = upper ? wh : w;
        // Brings the middle of the edge that touches the line onto the line's middle. For a level
        // line with its middle at (100, 50) and a text of 40 by 10, the upper box runs from (80,
        // 40) to (120, 50) and the lower from (80, 50) to (120, 60).
        shift = Minus(mid, Rounded((a.x + b.x) / 2.0, (a.y + b.y) / 2.0));
        double d = 0.0;
        PointDistanceEx(o, w, d);
        if (g_GrainLineTextScaled && room < d) {
            const double f = room / d;
            box->scale = f;
            // Cuts the same amount off both ends, so the middle stays put and the shift found
            // above still holds. With a width of 100 and a room of 60, k1 is 20 and k2 is 80,
            // which leaves 60 at a scale of 0.6.
            const double k1 = (d - room) / 2, k2 = d - k1;
            const CDPoint e1((w.x - o.x) / d, (w.y - o.y) / d);
            // The old corner is kept because both new corners are measured from it, and o itself
            // is overwritten two lines on.
            const CPoint o0 = o;
            w = o0 + Rounded(e1.x * k2, e1.y * k2);
            o = o0 + Rounded(e1.x * k1, e1.y * k1);
            const CDPoint e2((wh.x - h.x) / d, (wh.y - h.y) / d);
            const CPoint h0 = h;
            wh = h0 + Rounded(e2.x * k2, e2.y * k2);
            h = h0 + Rounded(e2.x * k1, e2.y * k1);
            // The width is done; now the height shrinks by the same factor. The edge on the line
            // stays and the other is drawn towards it: at 0.6 an upper text 10 high keeps its
            // bottom edge and its top comes down to 6.
            if (upper) {
                o = h + Rounded((o.x - h.x) * f, (o.y - h.y) * f);
                w = wh + Rounded((w.x - wh.x) * f, (w.y - wh.y) * f);
            } else {
                h = o + Rounded((h.x - o.x) * f, (h.y - o.y) * f);
                wh = w + Rounded((wh.x - w.x) * f, (wh.y - w.y) * f);
            }
        }
    }
    // The order of the corners matters to the plotting: 0 to 1 gives the text's width, and 0 to 2
    // gives the direction and height over which its lines are spread.
    box->corner[0] = o + shift;
    box->corner[1] = w + shift;
    box->corner[2] = h + shift;
    box->corner[3] = wh + shift;
}

void CGGrainLine::Rebuild(int size) {
    // With an end missing or a size out of range nothing is touched, neither the boxes nor the
    // bounds.
    if (size < 0 || size >= GetSizeSlotCount() || !m_pStart || !m_pEnd) return;
    const CPoint p1 = m_pStart->GetPos(size), p2 = m_pEnd->GetPos(size);
    const CPoint mid = Rounded((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0);
    const double angle = TextAngle(size);
    const CDPoint arrow = GrainArrowVector(p1, p2, UnitsPerMM());
    double len = 0.0;
    PointDistanceEx(p1, p2, len);
    // What is left between the two heads. A line of 3000 units with heads of 200 leaves 2600 for
    // the texts.
    const double room = len - 2.0 * RoundClamp(std::sqrt(arrow.x * arrow.x + arrow.y * arrow.y));
    CTextBox& upper = m_texts[static_cast<std::size_t>(size)].upper;
    CTextBox& lower = m_texts[static_cast<std::size_t>(size)].lower;
    // Expanded anew for each size, since a label may name the size and so differ in width. One
    // size can therefore be shrunk while another is not.
    LayOutText(size, ExpandGrainLabel(GetPattern(), g_GrainLineText1, size), true, mid, angle, room, &upper);
    LayOutText(size, ExpandGrainLabel(GetPattern(), g_GrainLineText2, size), false, mid, angle, room, &lower);

    CPointList all;
    all.AddTail(p1);
    all.AddTail(p2);
    if (m_pDirStart && m_pDirEnd) {
        all.AddTail(m_pDirStart->GetPos(size));
        all.AddTail(m_pDirEnd->GetPos(size));
    }
    for (const CTextBox* box : {&upper, &lower})
        for (int i : {0, 1, 3, 2}) all.AddTail(box->corner[i]);
    // Drawing and plotting ask only whether the bounds are stale before they read the boxes, so
    // boxes and bounds have to be renewed together, as here.
    SetBoundsCache(size, PointListExtent(all));
}

// ---- hit test and references -----------------------------------------------------------

int CGGrainLine::HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) {
    // Reads the points directly and needs no Rebuild, so the limit is the number of positions each
    // point holds. Only the shaft can be hit, not the heads or the texts.
    if (!m_pStart || !m_pEnd || size < 0 || size >= m_pStart->GetPosCount() || size >= m_pEnd->GetPosCount())
        return 0;
    const CPoint a = m_pStart->GetPos(size), b = m_pEnd->GetPos(size);
    CPoint hit;
    double d = 0.0;
    if (!NearestPointOnSegment(a.x, a.y, b.x, b.y, tol, x, y, hit, d)) return 0;
    // Both results are optional, and they are written only on a hit; after a miss the caller's
    // values are unchanged.
    if (nearest) *nearest = hit;
    if (distance) *distance = d;
    return 1;
}

void CGGrainLine::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    // An empty reference would match a null old element, so null is turned away first.
    if (!oldElement) return;
    // A replacement that is null or not a point gives null here, which empties the references that
    // held the old one. All four are checked, because one point may serve in several roles.
    auto* point = dynamic_cast<CGDPPoint*>(newElement);
    bool changed = false;
    for (CGDPPoint** field : {&m_pStart, &m_pEnd, &m_pDirStart, &m_pDirEnd}) {
        if (*field == oldElement) {
            *field = point;
            changed = true;
        }
    }
    if (changed) SetModified(-1);
}

void CGGrainLine::GetElements(CGDPPrimitiveList* list) {
    // The list is filled from nothing, in the order start, end, direction points. A point in two
    // roles appears twice.
    list->RemoveAll();
    for (CGDPPoint* p : {m_pStart, m_pEnd, m_pDirStart, m_pDirEnd})
        if (p) list->AddTail(p);
}

int CGGrainLine::UsesElement(const CGDPPrimitive* element) {
    // Without this test a null element would count as used whenever one of the four references is
    // empty.
    if (!element) return 0;
    return element == m_pStart || element == m_pEnd || element == m_pDirStart || element == m_pDirEnd;
}

void CGGrainLine::MarkElementsUsed() {
    for (CGDPPoint* p : {m_pStart, m_pEnd, m_pDirStart, m_pDirEnd})
        if (p) p->SetUsed(1);
}

void CGGrainLine::RegisterWithElements() {
    for (CGDPPoint* p : {m_pStart, m_pEnd, m_pDirStart, m_pDirEnd})
        if (p) p->AddDependant(this);
}

// ---- stored forms and copies -------------------------------------------------------------

int CGGrainLine::Load(CArchive& ar) {
    // Only numbers are read here; the references themselves are set by ResolveRefs, which needs
    // the piece's points to be there already.
    for (int& index : m_stored) index = ReadInt32(ar);
    m_bTextAcross = ReadInt32(ar);
    return 1;
}

int CGGrainLine::Store(CArchive& ar) {
    CGPPrimitive::Store(ar);
    CGPattern* piece = GetPattern();
    // The four numbers and the flag are written in the order Load reads them, so a change to one
    // side needs the same change to the other.
    ar << static_cast<int>(piece ? piece->GetCtrlPointIndex(m_pStart) : -1);
    ar << static_cast<int>(piece ? piece->GetCtrlPointIndex(m_pEnd) : -1);
    ar << static_cast<int>(m_pDirStart ? m_pDirStart->GetNumber() : -1);
    ar << static_cast<int>(m_pDirEnd ? m_pDirEnd->GetNumber() : -1);
    ar << static_cast<int>(m_bTextAcross);
    return 1;
}

int CGGrainLine::StoreSize(int size, CArchive& ar, int) {
    CGPPrimitive::StoreSize(size, ar, 0);
    const bool withDirection = m_pDirStart && m_pDirEnd;
    // The number of points comes before the coordinates, so a reader knows whether the direction
    // points follow the two ends.
    ar << (withDirection ? 4 : 2);
    for (CGDPPoint* p : {m_pStart, m_pEnd, m_pDirStart, m_pDirEnd}) {
        if (!p) continue;
        const CPoint pos = p->GetPos(size);
        ar << static_cast<int>(pos.x) << static_cast<int>(pos.y);
    }
    ar << static_cast<int>(m_bTextAcross);
    return 1;
}

void CGGrainLine::CopyFrom(const CGPPrimitive* other) {
    const auto* source = dynamic_cast<const CGGrainLine*>(other);
    if (!source) return;
    m_bTextAcross = source->m_bTextAcross;
    const CGDPPoint* refs[4] = {source->m_pStart, source->m_pEnd, source->m_pDirStart, source->m_pDirEnd};
    // Numbers are copied instead of pointers, because the source's points belong to its own piece.
    // This line's references stay as they were until ResolveRefs looks the numbers up in its
    // piece.
    for (int i = 0; i < 4; ++i) m_stored[i] = refs[i] ? refs[i]->GetNumber() : -1;
}

// A stored number that names nothing, or an element that is not a point,
// leaves its reference empty.
void CGGrainLine::ResolveRefs() {
    CGPattern* piece = GetPattern();
    CGDPPoint** fields[4] = {&m_pStart, &m_pEnd, &m_pDirStart, &m_pDirEnd};
    // The kind names the class: only a design point is made with DP_POINT.
    // Asked instead of a cast, it spares a large piece's open two class
    // walks a grain line; a number naming a line or nothing still gives null.
    for (int i = 0; i < 4; ++i) {
        CGDPPrimitive* element = piece ? piece->GetCtrlPointAt(m_stored[i]) : nullptr;
        *fields[i] = element && element->GetKind() == DP_POINT ? static_cast<CGDPPoint*>(element) : nullptr;
    }
    // Keeps the pair whole: if one of the two numbers led to no point, the other is dropped too,
    // and the texts follow the line again.
    if (!m_pDirStart || !m_pDirEnd) m_pDirStart = m_pDirEnd = nullptr;
    SetModified(-1);
}

CGPPrimitive* CGGrainLine::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    CGPattern* piece = GetPattern();
    // Tested before anything is cloned, so a null result leaves no stray points behind.
    if (!piece || !m_pStart || !m_pEnd) return nullptr;
    auto* start = static_cast<CGDPPoint*>(m_pStart->Clone(sources, copies, flag));
    auto* end = static_cast<CGDPPoint*>(m_pEnd->Clone(sources, copies, flag));
    auto* copy = new CGGrainLine(piece, start, end);
    if (m_pDirStart && m_pDirEnd)
        copy->SetEndRefs(static_cast<CGDPPoint*>(m_pDirStart->Clone(sources, copies, flag)),
                         static_cast<CGDPPoint*>(m_pDirEnd->Clone(sources, copies, flag)));
    // The copy joins the same piece, standing on the cloned points. The pointer returned is the
    // one the piece was just given.
    piece->AddPrimitive(copy);
    return copy;
}

// The line holds no lengths of its own, as its places are read from the points. The factor is not
// needed, but the texts and heads must be laid out again.
void CGGrainLine::Scale(double) { SetModified(-1); }

// ---- drawing and plotting ---------------------------------------------------------------------

std::vector<std::vector<CPoint>> CGGrainLine::Chevrons(int size) const {
    const CPoint p1 = m_pStart->GetPos(size), p2 = m_pEnd->GetPos(size);
    const CDPoint v = GrainArrowVector(p1, p2, UnitsPerMM());
    // These lie one head length in from each end, towards the middle. For a line from (0, 0) to
    // (3000, 0) with heads of 200 they are (200, 0) and (2800, 0).
    const CDPoint a1(p1.x + v.x, p1.y + v.y), a2(p2.x - v.x, p2.y - v.y);
    // The arm runs from the tip towards the open side, and each wing is as long as the arm. The
    // points come as wing, tip, wing, so they can be drawn in one stroke.
    const auto chevron = [](CDPoint apex, CDPoint arm) {
        const CPoint x = Rounded(apex.x, apex.y);
        const CDPoint r1 = Rotated(arm, kChevronAngle), r2 = Rotated(arm, -kChevronAngle);
        return std::vector<CPoint>{Rounded(apex.x + r1.x, apex.y + r1.y), x, Rounded(apex.x + r2.x, apex.y + r2.y)};
    };
    // Both vectors point inwards, away from their own end, so a chevron with its tip at an end
    // opens over the shaft.
    const CDPoint d1(a1.x - p1.x, a1.y - p1.y), d2(a2.x - p2.x, a2.y - p2.y);
    const CDPoint q1(p1.x, p1.y), q2(p2.x, p2.y);
    // Without a piece the line gets a head at both ends, as for direction 2. Direction 1 marks the
    // end point alone, 3 adds a second head one length further in at each end, and an unlisted
    // value leaves the bare shaft.
    switch (GetPattern() ? GetPattern()->m_nGrainDirection : 2) {
    // The arms are reversed and the tips set inwards, so these two heads open towards the ends and
    // point at each other.
    case 0: return {chevron(a1, CDPoint(-d1.x, -d1.y)), chevron(a2, CDPoint(-d2.x, -d2.y))};
    case 1: return {chevron(q2, d2)};
    case 2: return {chevron(q1, d1), chevron(q2, d2)};
    case 3: return {chevron(q1, d1), chevron(a1, d1), chevron(q2, d2), chevron(a2, d2)};
    default: return {};
    }
}

void CGGrainLine::DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                                const CViewTransform& view) {
    // This has to come first: the rebuild, the shaft and the chevrons all read both ends.
    if (!m_pStart || !m_pEnd || size < 0 || size >= GetSizeSlotCount()) return;
    if (IsBoundsStale(size)) Rebuild(size);
    CGPattern* piece = GetPattern();
    // A label size of -1 lets every size through; another value keeps the grain line to that one
    // size.
    if ((piece && piece->IsShadow()) || (g_LabelSize != -1 && g_LabelSize != size)) return;
    const float width = 1.0f + g_LineThickness;
    const auto toScreen = [&](const std::vector<CPoint>& points) {
        CDPointList out;
        for (const CPoint& p : points) out.AddTail(view.ModelToScreenD(p, placement));
        return out;
    };
    DrawPolyline(dc, toScreen({m_pStart->GetPos(size), m_pEnd->GetPos(size)}), 0, width, colour);
    for (const auto& chevron : Chevrons(size)) DrawPolyline(dc, toScreen(chevron), 0, width, colour);
    if (!g_GrainLineShowInfo) return;
    const double rotation = piece ? piece->GetRotation() : 0.0;
    const double angle = TextAngle(size);
    for (const bool upper : {true, false}) {
        const CTextBox& box = upper ? GetUpperBox(size) : GetLowerBox(size);
        LOGFONT font = ModelFont();
        // The box's shrink factor is applied again, since the font starts at full size. A height
        // of 50 at a shrink of 0.6 and a view scale of 2 becomes 15.
        font.lfHeight = RoundClamp(font.lfHeight * box.scale / view.Scale());
        font.lfWidth = RoundClamp(font.lfWidth * box.scale / view.Scale());
        // The angle is measured in the piece's own coordinates, so its rotation is added. With no
        // rotation, an angle of 30 degrees gives -300.
        font.lfEscapement = TextEscapement(rotation, angle);
        const std::string text = ExpandGrainLabel(piece, upper ? g_GrainLineText1 : g_GrainLineText2, size);
        // Placed on the screen already: the text goes through the identity view.
        const CPoint at = view.ModelToScreen(box.corner[0], placement);
        DrawMultilineText(dc, at.x, at.y, font, text, colour, CViewTransform());
    }
}

void CGGrainLine::PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                                const CViewTransform& view) {
    if (!m_pStart || !m_pEnd || size < 0 || size >= GetSizeSlotCount()) return;
    if (IsBoundsStale(size)) Rebuild(size);
    CGPattern* piece = GetPattern();
    // The same conditions as on the screen, and the plot setting for grain lines as well.
    if ((piece && piece->IsShadow()) || !g_PlotGrainLine || (g_LabelSize != -1 && g_LabelSize != size)) return;
    const auto toPage = [&](CPoint p) { return view.ModelToScreen(p, placement); };
    const double widthMM = g_PlotLineWidth / 10000.0;
    job->SetPen(1, 0, widthMM, 3.0);
    job->SetPenColor(1, colour);
    CPoint a = toPage(m_pStart->GetPos(size)), b = toPage(m_pEnd->GetPos(size));
    job->MoveTo(a.x, a.y);
    job->LineTo(b.x, b.y);
    for (const auto& chevron : Chevrons(size)) {
        const CPoint c0 = toPage(chevron[0]), c1 = toPage(chevron[1]), c2 = toPage(chevron[2]);
        job->MoveTo(c0.x, c0.y);
        job->LineTo(c1.x, c1.y);
        job->LineTo(c2.x, c2.y);
    }
    if (!g_GrainLineShowInfo) return;
    job->SetPen(1, 0, widthMM, 3.0);
    job->SetPenColor(1, colour);
    const LOGFONT model = ModelFont();
    const double rotation = piece ? piece->GetRotation() : 0.0;
    const double angle = TextAngle(size);
    for (const bool upper : {true, false}) {
        const CTextBox& box = upper ? GetUpperBox(size) : GetLowerBox(size);
        const std::string text = ExpandGrainLabel(piece, upper ? g_GrainLineText1 : g_GrainLineText2, size);
        int lines = CountTextLines(text);
        double f = box.scale;
        if (job->UsesStrokeFonts()) {
            // The plotter's own letters may differ in width from the font the box was measured
            // with, so the factor is corrected to fill the box: 150 wide in a box of 120 gives
            // 0.8. An empty extent leaves it alone.
            const CSize extent = job->GetTextExtent(text, RoundClamp(model.lfHeight * f), &lines);
            double ow = 0.0;
            PointDistanceEx(box.corner[0], box.corner[1], ow);
            if (extent.cx > 0) f = f * ow / extent.cx;
        }
        LOGFONT font = model;
        font.lfHeight = RoundClamp(model.lfHeight * f / view.Scale());
        font.lfWidth = RoundClamp(model.lfWidth * f / view.Scale());
        font.lfEscapement = TextEscapement(rotation, angle);
        job->SetFont(font);
        const CPoint o = box.corner[0], h = box.corner[2];
        // Each line is put out by itself, so the box's side is divided among them. A level box 30
        // high with three lines starts them at 0, 10 and 20; in a turned box the steps turn with
        // it. No lines means no step and no division.
        const double stepX = lines > 0 ? (h.x - o.x) / static_cast<double>(lines) : 0.0;
        const double stepY = lines > 0 ? (h.y - o.y) / static_cast<double>(lines) : 0.0;
        for (int i = 0; i < lines; ++i) {
            const CPoint at = toPage(o + Rounded(i * stepX, i * stepY));
            job->TextOut(at.x, at.y, GetTextLine(text, i));
        }
    }
}

void RegisterGrainLineKind() {
    CPrimitiveFactory::Instance().Register(PK_GRAIN_LINE, 0,
                                           [](CGPattern* piece, int) -> CGPPrimitive* { return new CGGrainLine(piece); });
}

namespace {
// Setting this constant runs the registration while the program starts; the comma expression only
// supplies a value to store.
const bool g_grainLineKindRegistered = (RegisterGrainLineKind(), true);
}  // namespace

void MarkGrainLinesChanged(CGStyle* style) {
    if (!style) return;
    for (int i = 0; i < style->GetPatternCount(); ++i) {
        CGPattern* piece = style->GetPatternAt(i);
        if (!piece) continue;
        // Only marks the lines. The layout itself is done later, when a size is next drawn or
        // plotted.
        for (int j = 0; j < piece->GetPrimitiveCount(); ++j)
            if (CGPPrimitive* p = piece->GetPrimitiveAt(j); p && p->GetKind() == PK_GRAIN_LINE) p->SetModified(-1);
    }
}

int GrainLineDrawSize(CGStyle* style, CGPattern* piece) {
    const int sizes = style->GetSizeCount();
    CGPPrimitive* grain = nullptr;
    for (int s = 0; s < sizes; ++s) {
        CGPPrimitive* found = nullptr;
        // A size without a grain line does not count against the rest. Only two different objects
        // make the answer -1.
        if (!piece->FindInSize(s, PK_GRAIN_LINE, &found)) continue;
        if (grain && found != grain) return -1;
        grain = found;
    }
    // If no size has a grain line the cast gives null, the check for moving ends is skipped, and a
    // size is still chosen below.
    if (auto* line = dynamic_cast<CGGrainLine*>(grain)) {
        CGDPPoint *a = nullptr, *b = nullptr;
        line->GetEnds(&a, &b);
        for (const CGDPPoint* p : {a, b}) {
            if (!p) continue;
            // Each size is compared with the first, and any difference at all counts as moving.
            // The smaller count keeps the index within the point's positions.
            for (int s = 1; s < std::min(sizes, p->GetPosCount()); ++s)
                if (p->GetPos(s) != p->GetPos(0)) return -1;
        }
    }
    const int base = style->GetBaseSizeIndex();
    if (style->GetSize(base)->IsShown()) return base;
    // Larger sizes go before smaller ones. With base 2 hidden and 0, 1 and 4 shown, the result is
    // 4; with only 0 and 1 shown it is 1.
    for (int s = base + 1; s < sizes; ++s)
        if (style->GetSize(s)->IsShown()) return s;
    for (int s = base - 1; s >= 0; --s)
        if (style->GetSize(s)->IsShown()) return s;
    return -1;
}
