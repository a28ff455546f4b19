// The design line's nodes, element slots, copies and stored body.
#include "model/elements/GDPLine.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GElementList.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/ModelMessages.h"
#include "model/file/StoredForm.h"

#include <cfloat>

namespace {
// Node record: type, point, two tangents, grading, section mode; then the label
// flag when the file version has it.
constexpr int kNodeRecordBytes = 6 * 4;
// From this style version on, a seventh integer in each node record tells whether a grade label
// follows. Load reads it only then; taking it from an older body would swallow the next node's
// type.
constexpr int kLabelVersion = 112;
}  // namespace

// The label goes with the node, while the three design points stay, since the owner's element list
// holds them and other lines may stand on them.
CGDCtrlPoint::~CGDCtrlPoint() { delete m_pLabel; }

void CGDCtrlPoint::SetGradeLabel(CGGradeDataLabel* label) {
    // Setting the label the node already has must end here: the delete below would free it and the
    // node would keep a dangling pointer.
    if (label == m_pLabel) return;
    delete m_pLabel;
    m_pLabel = label;
    if (m_pLabel) m_pLabel->m_pOwner = this;
}

CGDPLine::CGDPLine(CGStyle* owner, COLORREF colour, int visible)
    : CGDPPrimitive(DP_LINE, owner, colour, visible) {
    // Init runs in the constructor body because GetStyle needs the owner that the base constructor
    // has just been given.
    Init();
}

CGDPLine::CGDPLine(CGPattern* owner, COLORREF colour, int visible)
    : CGDPPrimitive(DP_LINE, owner, colour, visible) {
    Init();
}

// Gives the line one empty polyline and one empty decoration per size. Without a style there are
// no sizes, and GetBounds then finds every index out of range and answers with a default
// rectangle.
void CGDPLine::Init() {
    const CGStyle* style = GetStyle();
    const std::size_t n = static_cast<std::size_t>(style ? style->GetSizeCount() : 0);
    m_polylines.resize(n);
    m_decorations.resize(n);
}

// The list holds plain pointers, so emptying it alone would leak the nodes. Each node takes its
// label with it.
CGDPLine::~CGDPLine() {
    while (!m_nodes.IsEmpty()) delete m_nodes.RemoveHead();
}

void CGDPLine::SetClosed(int closed) {
    m_bClosed = closed;
    // The kept polylines were built for the old state: closing adds the section from the last node
    // back to the first.
    MarkChanged(-1);
}

void CGDPLine::SetDecoration(int style, int variant, int height, int step) {
    m_nDecoStyle = style;
    m_nDecoVariant = variant;
    m_nDecoHeight = height;
    m_nDecoStep = step;
    MarkChanged(-1);
}

void CGDPLine::GetDecoration(int* style, int* variant, int* height, int* step) const {
    *style = m_nDecoStyle;
    *variant = m_nDecoVariant;
    *height = m_nDecoHeight;
    *step = m_nDecoStep;
}

CRect CGDPLine::GetBaseRect() {
    const CGStyle* style = GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : 0;
    // Only m_rcBase is wanted here. While the base size is marked changed, its polyline is built
    // first and the points are thrown away, so the rectangle is never read ahead of the rebuild.
    if (IsChanged(base)) {
        CPointList scratch;
        BuildSizePolyline(base, &scratch);
    }
    return m_rcBase;
}

// ---- nodes ------------------------------------------------------------------------

void CGDPLine::GetNodes(CGDCtrlPointList* list) const {
    list->RemoveAll();
    // Only the pointers are copied. The nodes still belong to the line, so a caller may reorder or
    // shorten its list but must not delete nodes that the line keeps.
    list->AddTail(m_nodes);
}

// A line that has a corner begins at a corner: the segment walk starts there.
void CGDPLine::SetNodes(const CGDCtrlPointList& list) {
    // Takes over the nodes of the list. The list must be separate from m_nodes, which is emptied
    // before the new nodes are added.
    bool allCurve = !list.IsEmpty(), allArc = !list.IsEmpty();
    POSITION firstCorner = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos; pos = CGDCtrlPointList::NextPosition(pos)) {
        const int type = list.GetAt(pos)->m_nType;
        if (type != NODE_CURVE && type != NODE_CURVE_NATURAL) allCurve = false;
        if (type != NODE_ARC) allArc = false;
        if (type == NODE_CORNER && !firstCorner) firstCorner = pos;
    }
    while (!m_nodes.IsEmpty()) {
        CGDCtrlPoint* old = m_nodes.RemoveHead();
        // A node that is also in the new list survives. This lets a caller fetch the nodes with
        // GetNodes, edit that list and hand it back; nodes left out of it are deleted here.
        if (!list.Find(old)) delete old;
    }
    if (allCurve || allArc || !firstCorner) {
        m_nodes.AddTail(list);
    } else {
        // The list is turned, not sorted: from the first corner to the tail, then from the head up
        // to that corner. Curve A, corner B, curve C becomes B, C, A, so the neighbours keep their
        // cyclic order.
        for (POSITION pos = firstCorner; pos; pos = CGDCtrlPointList::NextPosition(pos))
            m_nodes.AddTail(list.GetAt(pos));
        for (POSITION pos = list.GetHeadPosition(); pos != firstCorner; pos = CGDCtrlPointList::NextPosition(pos))
            m_nodes.AddTail(list.GetAt(pos));
    }
    MarkChanged(-1);
}

POSITION CGDPLine::FindNode(const CGDCtrlPoint* node) const {
    // The list stores non-const pointers and Find compares addresses only, hence the cast. The
    // result is null for a node that is not in this line.
    return m_nodes.Find(const_cast<CGDCtrlPoint*>(node));
}

// Takes ownership of the node. A null position appends at the tail, not at the head, and the
// corner-first order that SetNodes sets up is not applied again here.
void CGDPLine::InsertNode(POSITION after, CGDCtrlPoint* node) {
    if (after) m_nodes.InsertAfter(after, node);
    else m_nodes.AddTail(node);
    MarkChanged(-1);
}

CGDCtrlPoint* CGDPLine::FindNodeOfPoint(const CGDPPrimitive* point) const {
    long long steps = 0;
    CGDCtrlPoint* found = nullptr;
    for (CGDCtrlPoint* node : m_nodes) {
        ++steps;
        // A node without a point must not match, or asking for a null point would return the first
        // such node. If several nodes stand on the point, the first in line order is found.
        if (node->m_pPoint && node->m_pPoint == point) {
            found = node;
            break;
        }
    }
    // The count covers the nodes looked at, including the match, and is reported for failed
    // searches as well.
    CGElementList::CountSearchSteps(steps);
    return found;
}

namespace {
bool IsCurveType(int type) { return type == NODE_CURVE || type == NODE_CURVE_NATURAL; }
}  // namespace

// Gives two answers: the neighbour in *before, and as the return value whether that neighbour is a
// curve node. FALSE can mean no neighbour or a neighbour of another type, so a caller that must
// tell them apart has to look at *before.
int CGDPLine::GetNodeBefore(const CGDCtrlPoint* node, CGDCtrlPoint** before) const {
    *before = nullptr;
    POSITION pos = FindNode(node);
    if (!pos) return FALSE;
    POSITION prev = CGDCtrlPointList::PrevPosition(pos);
    // On a closed line the node before the first is the last. If the line has a single node, that
    // node is its own neighbour.
    if (!prev && m_bClosed) prev = m_nodes.GetTailPosition();
    if (!prev) return FALSE;
    *before = m_nodes.GetAt(prev);
    return IsCurveType((*before)->m_nType);
}

int CGDPLine::GetNodeAfter(const CGDCtrlPoint* node, CGDCtrlPoint** after) const {
    *after = nullptr;
    POSITION pos = FindNode(node);
    if (!pos) return FALSE;
    POSITION next = CGDCtrlPointList::NextPosition(pos);
    // With nodes A, B, C the node after C is A on a closed line; on an open one there is none,
    // *after stays null and the result is FALSE.
    if (!next && m_bClosed) next = m_nodes.GetHeadPosition();
    if (!next) return FALSE;
    *after = m_nodes.GetAt(next);
    return IsCurveType((*after)->m_nType);
}

// Turns natural curve nodes into ordinary curve nodes, in place, so positions, points and labels
// stay as they were.
void CGDPLine::DemoteNodeType4() {
    bool changed = false;
    for (CGDCtrlPoint* node : m_nodes) {
        if (node->m_nType == NODE_CURVE_NATURAL) {
            node->m_nType = NODE_CURVE;
            changed = true;
        }
    }
    // The owner is told only when a node really changed, so a line without natural curve nodes
    // causes no update.
    if (!changed) return;
    if (CGPattern* piece = GetOwnerPattern()) piece->UpdateCtrlPoint(this);
    else if (CGStyle* style = GetOwnerStyle()) style->UpdateCtrlPoint(this);
}

// ---- element slots -----------------------------------------------------------------

int CGDPLine::UsesElement(const CGDPPrimitive* element) const {
    // Unused tangent slots are null, so without this test a null element would count as used by
    // nearly any line.
    if (!element) return FALSE;
    for (const CGDCtrlPoint* node : m_nodes)
        if (node->m_pPoint == element || node->m_pStartTangent == element || node->m_pEndTangent == element)
            return TRUE;
    return FALSE;
}

void CGDPLine::GetElements(CGDPPrimitiveList* list) const {
    list->RemoveAll();
    // The order is point, start tangent, end tangent, node by node. Empty slots are left out, but
    // a point used in several slots appears once for each.
    for (const CGDCtrlPoint* node : m_nodes)
        for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
            if (p) list->AddTail(p);
}

void CGDPLine::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    // A replacement that is null or not a design point becomes null here, and the matching slots
    // are then emptied rather than left pointing at the old element.
    auto* newPoint = dynamic_cast<CGDPPoint*>(newElement);
    bool changed = false;
    for (CGDCtrlPoint* node : m_nodes) {
        for (CGDPPoint** field : {&node->m_pPoint, &node->m_pStartTangent, &node->m_pEndTangent}) {
            // The field is tested first so that a null oldElement does not fill the empty tangent
            // slots.
            if (*field && *field == oldElement) {
                *field = newPoint;
                changed = true;
            }
        }
    }
    if (changed) MarkChanged(-1);
}

void CGDPLine::MarkElementsUsed() {
    CGDPPrimitiveList list;
    GetElements(&list);
    for (CGDPPrimitive* e : list) e->SetUsed(1);
}

// A point used twice is entered twice: the lists are rebuilt, never searched.
void CGDPLine::RegisterWithElements() {
    CGDPPrimitiveList list;
    GetElements(&list);
    for (CGDPPrimitive* e : list) e->AddDependantElement(this);
}

void CGDPLine::AddDependant(CGPPrimitive* primitive) {
    // The dependant is entered with the line itself and then with each of its points, because
    // moving a point changes the line and so whatever was built on it.
    CGDPPrimitive::AddDependant(primitive);
    CGDPPrimitiveList list;
    GetElements(&list);
    for (CGDPPrimitive* e : list) e->AddDependant(primitive);
}

CRect CGDPLine::GetBounds(int size) {
    const CGStyle* style = GetStyle();
    // The base size has its rectangle kept; for other sizes the bounds come from the polyline on
    // each call.
    if (style && size == style->GetBaseSizeIndex()) return GetBaseRect();
    if (size < 0 || size >= static_cast<int>(m_polylines.size())) return CRect();
    CPointList poly;
    BuildSizePolyline(size, &poly);
    return BoundingRectOfPoints(poly);
}

// The new size's polylines copy a neighbour until its changed mark rebuilds them.
void CGDPLine::InsertSize(int index) {
    CGDPPrimitive::InsertSize(index);
    const int n = static_cast<int>(m_polylines.size());
    if (index < 0 || index > n) return;
    // Inserting in the middle copies the entry now at that index, inserting at the end copies the
    // last one. With 5 sizes, index 2 copies entry 2 and index 5 copies entry 4; with none, from
    // is -1 and the new slots are empty.
    const int from = index < n ? index : n - 1;
    CPointList poly = from >= 0 ? m_polylines[static_cast<std::size_t>(from)] : CPointList();
    CPointList deco = from >= 0 ? m_decorations[static_cast<std::size_t>(from)] : CPointList();
    // Both arrays must grow together, since the range checks look at m_polylines alone and then
    // index m_decorations with the same number.
    m_polylines.insert(m_polylines.begin() + index, std::move(poly));
    m_decorations.insert(m_decorations.begin() + index, std::move(deco));
}

void CGDPLine::RemoveSize(int index) {
    CGDPPrimitive::RemoveSize(index);
    if (index < 0 || index >= static_cast<int>(m_polylines.size())) return;
    m_polylines.erase(m_polylines.begin() + index);
    m_decorations.erase(m_decorations.begin() + index);
}

void CGDPLine::Invalidate() {
    MarkChanged(-1);
    // The screen copies have a valid flag of their own, which is cleared here in addition to the
    // changed marks.
    m_bScreenValid = 0;
}

// Hidden points of curve nodes are not offered; corner nodes always are.
bool CGDPLine::OffersNodePoint(const CGDCtrlPoint* node) {
    return node && node->m_pPoint && (node->m_pPoint->IsVisible() || node->m_nType == NODE_CORNER);
}

int CGDPLine::PickPoint(int x, int y, double radius, int size, CGDPPrimitive** element,
                        double* distance) {
    // The bounds, grown by the radius, turn away a far cursor before any distance is worked out.
    CRect rc = GetBounds(size);
    const int grow = RoundClamp(radius);
    rc.InflateRect(grow, grow);
    if (!rc.PtInRect(CPoint(x, y))) return FALSE;
    double best = DBL_MAX;
    CGDPPoint* found = nullptr;
    for (CGDCtrlPoint* node : m_nodes) {
        CGDPPoint* p = node->m_pPoint;
        // A point may hold fewer positions than the size asked for; such a point is passed over,
        // as GetPos would have no position to give.
        if (!p || size >= p->GetPosCount() || !OffersNodePoint(node)) continue;
        double d = 0.0;
        const CPoint q = p->GetPos(size);
        PointDistanceEx(x, y, q.x, q.y, d);
        // The comparison is strict, so of two points equally far away the one earlier in the line
        // wins.
        if (d < best) {
            best = d;
            found = p;
        }
    }
    // A distance equal to the radius still counts as a hit. The output arguments are optional and
    // stay untouched on a miss.
    if (!found || best > radius) return FALSE;
    if (element) *element = found;
    if (distance) *distance = best;
    return TRUE;
}

void CGDPLine::Scale(double factor) {
    // Only the decoration has measures of its own; the nodes' points are separate elements and are
    // not scaled here. A step of 30 with a factor of 0.01 rounds to 0, and BuildDecorationPolyline
    // then lets the plain line stand in.
    m_nDecoHeight = RoundClamp(m_nDecoHeight * factor);
    m_nDecoStep = RoundClamp(m_nDecoStep * factor);
    MarkChanged(-1);
}

// ---- copies ------------------------------------------------------------------------------

CGDCtrlPoint* CGDCtrlPoint::NewLike() const {
    auto* node = new CGDCtrlPoint();
    node->m_nType = m_nType;
    node->m_nGrading = m_nGrading;
    node->m_nSectionMode = m_nSectionMode;
    // The label is built anew because each node deletes its own; a shared one would be freed
    // twice.
    if (m_pLabel) node->SetGradeLabel(new CGGradeDataLabel(node, m_pLabel->GetOffset()));
    return node;
}

// References stay numbers until ResolveRefs runs in the new owner, whose
// element list the caller has built in the order of the source's numbers.
void CGDPLine::CopyFrom(const CGDPPrimitive* other) {
    const auto* source = dynamic_cast<const CGDPLine*>(other);
    // A source of another type leaves this line as it was.
    if (!source) return;
    SetColor(source->GetColor());
    SetVisible(source->IsVisible());
    m_bClosed = source->m_bClosed;
    m_nLineType = source->m_nLineType;
    m_nLineWidth = source->m_nLineWidth;
    m_nDecoStyle = source->m_nDecoStyle;
    m_nDecoVariant = source->m_nDecoVariant;
    m_nDecoHeight = source->m_nDecoHeight;
    m_nDecoStep = source->m_nDecoStep;
    for (const CGDCtrlPoint* s : source->m_nodes) {
        CGDCtrlPoint* node = s->NewLike();
        // Pointers would lead into the source's owner, so element numbers are taken instead, with
        // -1 for an empty slot.
        node->m_nPointIndex = s->m_pPoint ? s->m_pPoint->GetNumber() : -1;
        node->m_nStartTangentIndex = s->m_pStartTangent ? s->m_pStartTangent->GetNumber() : -1;
        node->m_nEndTangentIndex = s->m_pEndTangent ? s->m_pEndTangent->GetNumber() : -1;
        // Nodes are added to those already present, so the line should have none before the call.
        // SetNodes is not needed: the order is the source's, and ResolveRefs marks the line
        // changed once the points are bound.
        m_nodes.AddTail(node);
    }
}

// Unlike a point, a line always makes a copy; its points are cloned through
// the shared lists so a point shared by several lines is copied once.
CGDPPrimitive* CGDPLine::Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) {
    // A line the map already holds has its copy: an item naming the line
    // (a dart's line) refers to that copy, not to a second one left with the
    // source's owner.
    if (CGDPPrimitive* mapped = MappedCopyOf(sources, copies, this)) return mapped;
    // The copy gets the same kind of owner as this line. The colour and visibility given here are
    // replaced a few lines below.
    CGDPLine* copy = GetOwnerPattern() ? new CGDPLine(GetOwnerPattern(), 0xFFFFFF, 1)
                                       : new CGDPLine(GetOwnerStyle(), 0xFFFFFF, 1);
    AddToOwner(copy);
    copy->SetColor(GetColor());
    copy->SetVisible(IsVisible());
    copy->SetClosed(m_bClosed);
    copy->SetLineType(m_nLineType);
    copy->SetLineWidth(m_nLineWidth);
    copy->SetDecoration(m_nDecoStyle, m_nDecoVariant, m_nDecoHeight, m_nDecoStep);
    const auto clonePoint = [&](CGDPPoint* p) -> CGDPPoint* {
        return p ? dynamic_cast<CGDPPoint*>(p->Clone(sources, copies, flag)) : nullptr;
    };
    CGDCtrlPointList nodes;
    for (const CGDCtrlPoint* s : m_nodes) {
        CGDCtrlPoint* node = s->NewLike();
        node->m_pPoint = clonePoint(s->m_pPoint);
        node->m_pStartTangent = clonePoint(s->m_pStartTangent);
        node->m_pEndTangent = clonePoint(s->m_pEndTangent);
        nodes.AddTail(node);
    }
    // The nodes are collected first and handed over in one go, which makes the copy their owner.
    copy->SetNodes(nodes);
    return copy;
}

// A node whose point is missing or not a point is dropped with a warning; the
// rest of the line is kept.
void CGDPLine::ResolveRefs() {
    const auto pointAt = [this](int number) { return dynamic_cast<CGDPPoint*>(OwnerElementAt(number)); };
    for (POSITION pos = m_nodes.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the node is looked at, so the node at the saved position can
        // be removed without losing the walk.
        POSITION here = pos;
        CGDCtrlPoint* node = m_nodes.GetNext(pos);
        node->m_pPoint = pointAt(node->m_nPointIndex);
        // A tangent that cannot be found just leaves its slot empty. Only a missing point costs
        // the node its place.
        node->m_pStartTangent = pointAt(node->m_nStartTangentIndex);
        node->m_pEndTangent = pointAt(node->m_nEndTangentIndex);
        if (!node->m_pPoint) {
            m_nodes.RemoveAt(here);
            delete node;
            ReportLostLineNode();
        }
    }
    MarkChanged(-1);
}

// ---- stored body -------------------------------------------------------------------------

int CGDPLine::Load(CArchive& ar) {
    // The fields are read in the order Store writes them, so a change to one must be made in the
    // other.
    CGDPPrimitive::Load(ar);
    m_bClosed = ReadInt32(ar);
    m_nLineType = ReadInt32(ar);
    m_nLineWidth = ReadInt32(ar);
    m_nDecoStyle = ReadInt32(ar);
    m_nDecoVariant = ReadInt32(ar);
    m_nDecoHeight = ReadInt32(ar);
    m_nDecoStep = ReadInt32(ar);
    const CGStyle* style = GetStyle();
    const bool hasLabels = style && style->GetVersion() >= kLabelVersion;
    const int count = ReadInt32(ar);
    // The count is checked before any node is allocated, at 24 bytes a node, the least a record
    // can take: 100 nodes need at least 2400 bytes. A count of zero or below reads no nodes.
    if (count > 0) ar.CheckCount(count, kNodeRecordBytes);
    for (int i = 0; i < count; ++i) {
        auto* node = new CGDCtrlPoint();
        // The node enters the list before its fields are read, so if a read throws, the line's
        // destructor still frees it. The label is given to its node before loading for the same
        // reason.
        m_nodes.AddTail(node);
        node->m_nType = ReadInt32(ar);
        node->m_nPointIndex = ReadInt32(ar);
        node->m_nStartTangentIndex = ReadInt32(ar);
        node->m_nEndTangentIndex = ReadInt32(ar);
        node->m_nGrading = ReadInt32(ar);
        node->m_nSectionMode = ReadInt32(ar);
        if (hasLabels && ReadInt32(ar) != 0) {
            auto* label = new CGGradeDataLabel();
            node->SetGradeLabel(label);
            label->Load(ar);
        }
    }
    MarkChanged(-1);
    return 1;
}

int CGDPLine::Store(CArchive& ar) {
    CGDPPrimitive::Store(ar);
    // The fixed fields, and each node's, as one block each.
    const std::int32_t fields[] = {m_bClosed,    m_nLineType,   m_nLineWidth, m_nDecoStyle,
                                   m_nDecoVariant, m_nDecoHeight, m_nDecoStep,  GetNodeCount()};
    ar.WriteInt32s(fields, std::size(fields));
    // Points are written as element numbers, which ResolveRefs looks up again after loading, so
    // the owner's numbering must be current when the line is stored.
    const auto number = [](const CGDPPoint* p) { return p ? p->GetNumber() : -1; };
    for (const CGDCtrlPoint* node : m_nodes) {
        const CGGradeDataLabel* label = node->GetGradeLabel();
        const std::int32_t stored[] = {node->m_nType,       number(node->m_pPoint), number(node->m_pStartTangent),
                                       number(node->m_pEndTangent), node->m_nGrading, node->m_nSectionMode,
                                       label ? 1 : 0};
        // Six node fields and the label flag make 28 bytes; the label's own body, if there is one,
        // follows directly.
        ar.WriteInt32s(stored, std::size(stored));
        if (label) label->Store(ar);
    }
    return 1;
}

void CGDPLine::PrefetchStored(int stage) const {
    POSITION at = m_nodes.GetHeadPosition();
    if (stage == 1) {
        // The list's nodes lie in blocks: the first few share the head's.
        if (at) __builtin_prefetch(at);
        return;
    }
    // This walk itself reads the list's links, which is why stage 1 fetches the head beforehand.
    // Prefetching is only a hint to the processor and changes no data.
    for (; at; at = CGDCtrlPointList::NextPosition(at)) __builtin_prefetch(m_nodes.GetAt(at));
}
