// Length records: the lengths of their items, references kept valid across
// edits, and the stored form with references by number and index.
#include "model/elements/GLengthRecord.h"

#include "geometry/Distances.h"
#include "geometry/PointInPolygon.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GElementList.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/file/StoredForm.h"

#include <cmath>

namespace {
// An item without a record, or whose record has no style, still needs a scale; the default one
// serves then.
int UnitsPerMM(const CGStyle* style) {
    return style ? style->GetUnitsPerMM() : CGStyle::kDefaultUnitsPerMM;
}

// A reference resolved from a number counts only when it is of the kind the
// field needs: a damaged file must not turn a line into an item's end point.
CGDPPrimitive* OfKind(CGDPPrimitive* element, int kind) {
    return element && element->GetKind() == kind ? element : nullptr;
}
}  // namespace

// ---- CGLengthItem ---------------------------------------------------------------

CGLengthItem::CGLengthItem(CGLengthRecord* record)
    : m_pRecord(record), m_nOffset(10 * UnitsPerMM(record ? record->GetStyle() : nullptr)) {}

// Delegating first gives the item its default offset of 10 mm in the style's units. The kind stays
// KIND_STRAIGHT unless the line or curve constructor, which both build on this one, changes it.
CGLengthItem::CGLengthItem(CGLengthRecord* record, int sign, CGDPPrimitive* start, CGDPPrimitive* end)
    : CGLengthItem(record) {
    m_nSign = sign;
    m_pStart = start;
    m_pEnd = end;
}

CGLengthItem::CGLengthItem(CGLengthRecord* record, int sign, CGDPPrimitive* start, CGDPPrimitive* end,
                           CGDPPrimitive* line)
    : CGLengthItem(record, sign, start, end) {
    m_nKind = KIND_LINE;
    m_pLine = line;
}

CGLengthItem::CGLengthItem(CGLengthRecord* record, int sign, CGDPPrimitive* start, CGDPPrimitive* end,
                           CGPPrimitive* curve)
    : CGLengthItem(record, sign, start, end) {
    m_nKind = KIND_CURVE;
    m_pCurve = curve;
}

CGStyle* CGLengthItem::GetStyle() const { return m_pRecord ? m_pRecord->GetStyle() : nullptr; }

// Measures afresh on every call from the current positions, with no cached value. The result stays
// 0 when an end is not a point, the size is outside either point's positions, or the line or curve
// is missing or of another type.
int CGLengthItem::GetLength(int size) const {
    const auto* start = dynamic_cast<const CGDPPoint*>(m_pStart);
    const auto* end = dynamic_cast<const CGDPPoint*>(m_pEnd);
    if (!start || !end || size < 0 || size >= start->GetPosCount() || size >= end->GetPosCount())
        return 0;
    const CPoint a = start->GetPos(size);
    const CPoint b = end->GetPos(size);
    int length = 0;
    if (m_nKind == KIND_STRAIGHT) {
        // The coordinates become doubles before the subtraction, so points far apart can't
        // overflow an int. From (0, 0) to (30, 40) the root of 900 + 1600 gives 50.
        const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
        length = RoundClamp(std::sqrt(dx * dx + dy * dy));
    } else if (m_nKind == KIND_LINE) {
        if (auto* line = dynamic_cast<CGDPLine*>(m_pLine))
            length = line->GetLengthBetween(size, start, end, 1);
    } else if (m_nKind == KIND_CURVE) {
        if (auto* curve = dynamic_cast<CGPCurve*>(m_pCurve)) {
            // The piece curve is measured as a polyline in this size: the part between the two end
            // points is cut from the outline and its length taken. When no part can be cut, the
            // length stays 0.
            CPointList outline, part;
            curve->GetPolyline(size, &outline);
            if (ExtractClosedPartCCW(UnitsPerMM(GetStyle()), outline, a.x, a.y, b.x, b.y, part))
                length = PolylineLength(part);
        }
    }
    // The sign works as a flag: nonzero adds the length, zero subtracts it. A measured 50 with
    // sign 0 returns -50.
    return m_nSign ? length : -length;
}

void CGLengthItem::GetLayout(double* textAngle, int* offset, CPoint* textOffset) const {
    *textAngle = m_dTextAngle;
    *offset = m_nOffset;
    *textOffset = m_ptTextOffset;
}

// The changed mark makes the display geometry, which depends on these values, be computed again
// before its next use.
void CGLengthItem::SetLayout(double textAngle, int offset, int dx, int dy) {
    m_dTextAngle = textAngle;
    m_nOffset = offset;
    m_ptTextOffset = CPoint(dx, dy);
    m_bChanged = 1;
}

int CGLengthItem::UsesElement(const CGDPPrimitive* element) const {
    // The null test matters: a straight item has no line, and a null argument would otherwise
    // match that empty field.
    return element && (m_pStart == element || m_pEnd == element || m_pLine == element);
}

int CGLengthItem::UsesPrimitive(const CGPPrimitive* primitive) const {
    return primitive && m_pCurve == primitive;
}

// Any of the references counts: a file may leave the start unresolved while
// the end or the line still stands in the piece.
int CGLengthItem::BelongsToPattern(const CGPattern* piece) const {
    return piece && OwnerPattern() == piece;
}

// Looks at start, end and line in that order and takes the first that has an owner piece; the
// curve decides only when none of them has one.
CGPattern* CGLengthItem::OwnerPattern() const {
    for (const CGDPPrimitive* e : {m_pStart, m_pEnd, m_pLine})
        if (e && e->GetOwnerPattern()) return e->GetOwnerPattern();
    return m_pCurve ? m_pCurve->GetPattern() : nullptr;
}

void CGLengthItem::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    bool changed = false;
    // Each field is tested on its own, so an item that names the old element more than once is
    // moved in all those places. The mark is set only when something was replaced, which spares
    // untouched items a new layout.
    for (CGDPPrimitive** field : {&m_pStart, &m_pEnd, &m_pLine}) {
        if (*field == oldElement) {
            *field = newElement;
            changed = true;
        }
    }
    if (changed) m_bChanged = 1;
}

void CGLengthItem::SetEnds(CGDPPrimitive* start, CGDPPrimitive* end) {
    m_pStart = start;
    m_pEnd = end;
    m_bChanged = 1;
}

// The kind is left as it is: GetLength reads the line only for an item of KIND_LINE.
void CGLengthItem::SetLine(CGDPPrimitive* line) {
    m_pLine = line;
    m_bChanged = 1;
}

void CGLengthItem::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    if (m_pCurve != oldPrimitive) return;
    m_pCurve = newPrimitive;
    m_bChanged = 1;
}

void CGLengthItem::MarkElementsUsed() {
    for (CGDPPrimitive* e : {m_pStart, m_pEnd, m_pLine})
        if (e) e->SetUsed(1);
}

// The elements get the record, not the item, as their dependant, so the record can pass a change
// on to its items. Unresolved references are skipped, so this belongs after ResolveRefs. The curve
// is not registered here.
void CGLengthItem::RegisterWithElements() {
    for (CGDPPrimitive* e : {m_pStart, m_pEnd, m_pLine})
        if (e) e->AddDependantRecord(m_pRecord);
}

void CGLengthItem::Scale(double factor) {
    m_nOffset = RoundClamp(m_nOffset * factor);
    m_ptTextOffset = CPoint(RoundClamp(m_ptTextOffset.x * factor), RoundClamp(m_ptTextOffset.y * factor));
}

// Turns the live pointers into numbers. The elements' numbers are read as they stand, so the lists
// must have been numbered beforehand. A curve's index counts within its piece, so without a piece
// it is -1 too.
CGLengthItem::CRefIndices CGLengthItem::CurrentIndices() const {
    const CGStyle* style = GetStyle();
    CGPattern* piece = OwnerPattern();
    CRefIndices ix;
    ix.piece = piece && style ? style->GetPatternListIndex(piece) : -1;
    ix.start = m_pStart ? m_pStart->GetNumber() : -1;
    ix.end = m_pEnd ? m_pEnd->GetNumber() : -1;
    ix.line = m_pLine ? m_pLine->GetNumber() : -1;
    ix.curve = m_pCurve && piece ? piece->GetPrimitiveIndex(m_pCurve) : -1;
    return ix;
}

void CGLengthItem::SetIndices(const CRefIndices& ix) {
    m_nPieceIndex = ix.piece;
    m_nStartNumber = ix.start;
    m_nEndNumber = ix.end;
    m_nLineNumber = ix.line;
    m_nCurveIndex = ix.curve;
}

// The indices are refreshed from the pointers first, since edits may have moved the references
// after the last load. The order of the fields is the file format and must match Load.
int CGLengthItem::Store(CArchive& ar) {
    SetIndices(CurrentIndices());
    ar << static_cast<int>(m_nSign);
    ar << static_cast<int>(m_nKind);
    ar << static_cast<int>(m_nPieceIndex);
    ar << static_cast<int>(m_nStartNumber);
    ar << static_cast<int>(m_nEndNumber);
    ar << static_cast<int>(m_nLineNumber);
    ar << static_cast<int>(m_nCurveIndex);
    ar << static_cast<int>(m_nOffset);
    ar << static_cast<double>(m_dTextAngle);
    ar << static_cast<int>(m_ptTextOffset.x);
    ar << static_cast<int>(m_ptTextOffset.y);
    return 1;
}

// Reads numbers only; the pointers are bound later by ResolveRefs, once the elements they name can
// be looked up.
int CGLengthItem::Load(CArchive& ar) {
    m_nSign = ReadInt32(ar);
    m_nKind = ReadInt32(ar);
    m_nPieceIndex = ReadInt32(ar);
    m_nStartNumber = ReadInt32(ar);
    m_nEndNumber = ReadInt32(ar);
    m_nLineNumber = ReadInt32(ar);
    m_nCurveIndex = ReadInt32(ar);
    m_nOffset = ReadInt32(ar);
    m_dTextAngle = ReadDouble(ar);
    const int dx = ReadInt32(ar);
    const int dy = ReadInt32(ar);
    m_ptTextOffset = CPoint(dx, dy);
    m_bChanged = 1;
    return 1;
}

// The copy keeps the numbers of the source's references; ResolveRefs binds them
// in the copy's own style, which the source's numbering must match.
void CGLengthItem::CopyFrom(const CGLengthItem& other) {
    m_nSign = other.m_nSign;
    m_nKind = other.m_nKind;
    // Taken from the source's live references, not from its stored numbers, which may date from an
    // earlier load or copy.
    SetIndices(other.CurrentIndices());
    other.GetLayout(&m_dTextAngle, &m_nOffset, &m_ptTextOffset);
    m_bChanged = 1;
}

// Binds the stored numbers to elements of the item's own style. Old pointers are dropped first, so
// a number that finds nothing of the right kind leaves null, and GetLength then gives 0 for a
// missing end.
void CGLengthItem::ResolveRefs() {
    m_pStart = m_pEnd = m_pLine = nullptr;
    m_pCurve = nullptr;
    CGStyle* style = GetStyle();
    if (!style) return;
    // Piece index -1 means the drafting area: the numbers count in the style's own elements.
    // Otherwise they count in the piece's, so number 5 names different elements in the two cases.
    // A curve is looked up only in a piece.
    if (m_nPieceIndex == -1) {
        m_pStart = OfKind(style->GetCtrlPointAt(m_nStartNumber), DP_POINT);
        m_pEnd = OfKind(style->GetCtrlPointAt(m_nEndNumber), DP_POINT);
        if (m_nLineNumber != -1) m_pLine = OfKind(style->GetCtrlPointAt(m_nLineNumber), DP_LINE);
    } else if (CGPattern* piece = style->GetPatternAt(m_nPieceIndex)) {
        m_pStart = OfKind(piece->GetCtrlPointAt(m_nStartNumber), DP_POINT);
        m_pEnd = OfKind(piece->GetCtrlPointAt(m_nEndNumber), DP_POINT);
        if (m_nLineNumber != -1) m_pLine = OfKind(piece->GetCtrlPointAt(m_nLineNumber), DP_LINE);
        if (m_nCurveIndex != -1)
            m_pCurve = dynamic_cast<CGPCurve*>(piece->GetPrimitiveAt(m_nCurveIndex));
    }
    m_bChanged = 1;
}

// ---- CGLengthRecord ----------------------------------------------------------------

CGLengthRecord::CGLengthRecord(CGStyle* style) : m_pStyle(style) {}

// The record takes over the given items as they are. Their own record pointers are not set here,
// and an item finds its style through that pointer.
CGLengthRecord::CGLengthRecord(CGStyle* style, const CGLengthItemList& items, std::string name)
    : m_pStyle(style), m_strName(std::move(name)) {
    for (CGLengthItem* item : items) m_items.AddTail(item);
}

CGLengthRecord::~CGLengthRecord() = default;

// Hands out the record's own pointers, not copies; the items still belong to the record.
void CGLengthRecord::GetItems(CGLengthItemList* list) const {
    list->RemoveAll();
    for (CGLengthItem* item : m_items) list->AddTail(item);
}

// Call GetItems first when the old items are still needed or have to be deleted: after this the
// record no longer knows them.
void CGLengthRecord::SetItems(const CGLengthItemList& list) {
    m_items.RemoveAll();
    for (CGLengthItem* item : list) m_items.AddTail(item);
}

int CGLengthRecord::IndexOfItem(const CGLengthItem* item) const { return IndexOfPointer<CGLengthItem>(m_items, item); }

// The signed lengths are summed in 64 bits and clamped once at the end, so a large intermediate
// sum can't distort the result. Items of 500, 300 and -200 give 600.
int CGLengthRecord::GetTotal(int size) const {
    long long total = 0;
    for (const CGLengthItem* item : m_items) total += item->GetLength(size);
    return RoundClamp(static_cast<double>(total));
}

void CGLengthRecord::SetName(const std::string& name) {
    m_strName = name;
    Recalculate();
}

// Only marks the items; each does the work when its display geometry is next asked for.
void CGLengthRecord::Recalculate() {
    for (CGLengthItem* item : m_items) item->MarkChanged();
}

int CGLengthRecord::RefersToElement(const CGDPPrimitive* element) const {
    for (const CGLengthItem* item : m_items)
        if (item->UsesElement(element)) return 1;
    return 0;
}

int CGLengthRecord::RefersToPrimitive(const CGPPrimitive* primitive) const {
    for (const CGLengthItem* item : m_items)
        if (item->UsesPrimitive(primitive)) return 1;
    return 0;
}

int CGLengthRecord::RefersToPattern(const CGPattern* piece) const {
    for (const CGLengthItem* item : m_items)
        if (item->BelongsToPattern(piece)) return 1;
    return 0;
}

// Every item is offered the exchange, and those that don't name the old element stay unmarked.
void CGLengthRecord::ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) {
    for (CGLengthItem* item : m_items) item->ReplaceElement(oldElement, newElement);
}

void CGLengthRecord::ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) {
    for (CGLengthItem* item : m_items) item->ReplacePrimitive(oldPrimitive, newPrimitive);
}

void CGLengthRecord::OnPrimitiveChanged(const CGPPrimitive* primitive) {
    for (CGLengthItem* item : m_items)
        if (item->UsesPrimitive(primitive)) item->MarkChanged();
}

// Called with an element that moved or changed shape, it marks just the items measuring it, so the
// others keep their layout.
void CGLengthRecord::OnElementChanged(const CGDPPrimitive* element) {
    for (CGLengthItem* item : m_items)
        if (item->UsesElement(element)) item->MarkChanged();
}

void CGLengthRecord::MarkElementsUsed() {
    for (CGLengthItem* item : m_items) item->MarkElementsUsed();
}

void CGLengthRecord::RegisterWithElements() {
    for (CGLengthItem* item : m_items) item->RegisterWithElements();
}

void CGLengthRecord::Scale(double factor) {
    for (CGLengthItem* item : m_items) item->Scale(factor);
}

// The count goes before the items because Load needs it to know how many bodies follow.
int CGLengthRecord::Store(CArchive& ar) {
    ar.WriteCString(m_strName);
    ar << static_cast<int>(m_bShown);
    ar << static_cast<int>(m_items.GetCount());
    for (CGLengthItem* item : m_items) item->Store(ar);
    return 1;
}

// Every item body is 48 bytes, so a count larger than the bytes left is a
// damaged file, not a reason to allocate.
int CGLengthRecord::Load(CArchive& ar) {
    // Ten int32 fields and one double: 10 * 4 + 8 = 48. A field added to CGLengthItem::Store
    // changes this number too.
    constexpr int kItemBytes = 48;
    m_strName = ar.ReadCString();
    m_bShown = ReadInt32(ar);
    const int count = ReadInt32Count(ar, kItemBytes);
    for (int i = 0; i < count; ++i) {
        auto* item = new CGLengthItem(this);
        item->Load(ar);
        // A curve item stored without a curve index has nothing to measure and is dropped. Its
        // body has been read in full by then, so the next item still starts at the right byte; it
        // is not in the list yet, so it is deleted here.
        if (item->GetKind() == CGLengthItem::KIND_CURVE && item->GetStoredCurveIndex() == -1) {
            delete item;
            continue;
        }
        m_items.AddTail(item);
    }
    return 1;
}

// The copies are appended to whatever items the record already has. They belong to this record and
// so to its style, and carry only numbers until ResolveRefs is run.
void CGLengthRecord::CopyFrom(const CGLengthRecord& other) {
    m_strName = other.m_strName;
    m_bShown = other.m_bShown;
    for (const CGLengthItem* source : other.m_items) {
        auto* item = new CGLengthItem(this);
        item->CopyFrom(*source);
        m_items.AddTail(item);
    }
}

// Needed after Load or CopyFrom, when the style's pieces and elements are in place; until then new
// items have null references and measure 0.
void CGLengthRecord::ResolveRefs() {
    for (CGLengthItem* item : m_items) item->ResolveRefs();
}
