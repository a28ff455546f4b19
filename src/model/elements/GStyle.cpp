// The style: sizes and groups, measurement rows, length records, design
// elements and pieces, and the operations that keep them in step.
#include "model/elements/GStyle.h"

#include "geometry/PointsLines.h"
#include "model/elements/GElementList.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GMeasure.h"
#include "model/piece/GPattern.h"
#include "model/ModelMessages.h"
#include "model/ModelSettings.h"
#include "settings/SettingUnits.h"

#include <atomic>

namespace {

// Each style's counts start 2^32 past the last style's start.
std::atomic<std::uint64_t> s_nextChangeRange{0};
// fetch_add returns the value before the addition, so the first style starts at 1 and the second
// at 4294967297. The atomic keeps two styles constructed at the same time from getting the same
// start.
std::uint64_t FreshChangeRange() { return s_nextChangeRange.fetch_add(std::uint64_t{1} << 32) + 1; }

}  // namespace

// New styles take the size-variable font as their default text font; its
// lengths are setting lengths, the style keeps model units.
CGStyle::CGStyle() : m_nChangeCount(FreshChangeRange()) {
    m_font = g_SizeVariableFont;
    m_font.lfHeight = SettingToUnits(m_font.lfHeight, kDefaultUnitsPerMM);
    m_font.lfWidth = SettingToUnits(m_font.lfWidth, kDefaultUnitsPerMM);
}

CGStyle::CGStyle(std::string orderNo, std::string styleName, std::string customer,
                 std::string description, std::string pictureFile, int version, int unitsPerMM)
    : m_nVersion(version), m_nChangeCount(FreshChangeRange()), m_nUnitsPerMM(unitsPerMM), m_strOrderNo(std::move(orderNo)),
      m_strStyleName(std::move(styleName)), m_strCustomer(std::move(customer)),
      m_strDescription(std::move(description)), m_strPictureFile(std::move(pictureFile)) {
    m_font = g_SizeVariableFont;
    // The lengths convert at the units passed in, not at the default ones, so the font agrees with
    // m_nUnitsPerMM from the start; SetUnitsPerMM later rescales both fields from that state.
    m_font.lfHeight = SettingToUnits(m_font.lfHeight, unitsPerMM);
    m_font.lfWidth = SettingToUnits(m_font.lfWidth, unitsPerMM);
}

// The destroying flag tells the curve primitives that every other primitive is
// going away too, so they skip unlinking their control points from them.
CGStyle::~CGStyle() {
    // Must come before the first DeleteAll, because the primitives look at it while they are being
    // deleted.
    m_bDestroying = 1;
    m_elements.DeleteAll();
    m_patterns.DeleteAll();
    m_measures.DeleteAll();
    m_lengthRecords.DeleteAll();
    m_sizes.clear();
}

// ---- units -----------------------------------------------------------------

void CGStyle::SetUnitsPerMM(int unitsPerMM) {
    // Without a previous unit there is no ratio to scale by, and zero would be the divisor below;
    // in that case the numbers stay as they are and only the unit is recorded.
    if (unitsPerMM == m_nUnitsPerMM || m_nUnitsPerMM == 0) {
        m_nUnitsPerMM = unitsPerMM;
        return;
    }
    // The cast keeps the fraction: going from 10 to 25 units gives 2.5, where integer division
    // would give 2.
    const double f = static_cast<double>(unitsPerMM) / m_nUnitsPerMM;
    // The new units first: what measures itself while it scales (the texts'
    // boxes) measures at the new units.
    m_nUnitsPerMM = unitsPerMM;
    // Lengths are whole model units, so each conversion rounds. A value of 1234 at 100 units per
    // mm becomes 123 at 10 units, and going back gives 1230, not 1234.
    for (CGMeasure* row : m_measures) row->Scale(f);
    for (CGLengthRecord* record : m_lengthRecords) record->Scale(f);
    m_font.lfHeight = RoundClamp(m_font.lfHeight * f);
    m_font.lfWidth = RoundClamp(m_font.lfWidth * f);
    for (CGDPPrimitive* element : m_elements) element->Scale(f);
    for (CGPattern* piece : m_patterns) piece->Scale(f);
    const auto scalePoint = [f](CPoint p) { return CPoint(RoundClamp(p.x * f), RoundClamp(p.y * f)); };
    m_dViewScale *= f;
    m_ptViewOrigin = scalePoint(m_ptViewOrigin);
    m_ptPick = scalePoint(m_ptPick);
    // Every slot is scaled, used or not, and the used flags stay as they are. A slot left out here
    // would bring back a view in the old units.
    for (int i = 0; i < kMemoryCount; ++i) {
        m_memoryScale[i] *= f;
        m_memoryOrigin[i] = scalePoint(m_memoryOrigin[i]);
        m_memoryPick[i] = scalePoint(m_memoryPick[i]);
    }
}

// ---- materials and font ------------------------------------------------------

void CGStyle::AddMaterial(const std::string& name, COLORREF colour) {
    // The name is the key and the first colour wins: adding a known name with another colour
    // changes nothing.
    for (const CMaterialColor& m : m_materials)
        if (m.m_strName == name) return;
    m_materials.AddTail(CMaterialColor{name, colour});
}

void CGStyle::GetMaterials(CMaterialList* list) const {
    list->RemoveAll();
    list->AddTail(m_materials);
}

COLORREF CGStyle::GetMaterialColor(const std::string& name) const {
    for (const CMaterialColor& m : m_materials)
        if (m.m_strName == name) return m.m_crColor;
    // An unknown name gives white, so the result alone does not tell a missing material from a
    // white one.
    return 0xFFFFFF;
}

// Expects height and width as setting lengths and converts them to model units. Passing the
// style's own stored font back in would convert it a second time.
void CGStyle::SetFont(const LOGFONT& font) {
    m_font = font;
    m_font.lfHeight = SettingToUnits(font.lfHeight, m_nUnitsPerMM);
    m_font.lfWidth = SettingToUnits(font.lfWidth, m_nUnitsPerMM);
    UpdateLengthRecords();
}

// ---- view --------------------------------------------------------------------

void CGStyle::SetViewport(const CViewTransform& view) {
    m_dViewScale = view.Scale();
    m_ptViewOrigin = view.Origin();
    // Scale and origin are both stored before the one refresh, so nothing is refreshed against a
    // new scale with an old origin.
    UpdateViewCache(-1);
}

void CGStyle::SetViewOrigin(CPoint origin) {
    m_ptViewOrigin = origin;
    UpdateViewCache(-1);
}

void CGStyle::SetViewScale(double scale) {
    m_dViewScale = scale;
    UpdateViewCache(-1);
}

void CGStyle::ShiftPiecePlacements(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    for (CGPattern* piece : m_patterns) {
        // A shadow takes its placement from its piece, which passes it on.
        if (piece->IsShadow()) continue;
        int shown = 0;
        CPoint offset, centre;
        double angle = 0.0;
        // The placement is read whole and written back whole, with only the offset changed: an
        // offset of (10, 20) shifted by (5, -5) becomes (15, 15), while shown flag, centre and
        // angle go back as they came.
        piece->GetPlacement(&shown, &offset, &centre, &angle);
        piece->SetPlacement(shown, CPoint(offset.x + dx, offset.y + dy), centre, angle);
    }
}

void CGStyle::UpdateViewCache(int size) {
    for (CGDPPrimitive* element : m_elements) element->OnViewChanged(size);
    for (CGPattern* piece : m_patterns) piece->UpdateViewCache(size);
}

CPoint CGStyle::ScreenToModel(CPoint screen) const { return GetViewport().ScreenToModel(screen); }

CPoint CGStyle::ScreenToModelD(CDPoint screen) const { return GetViewport().ScreenToModel(screen); }

CPoint CGStyle::ModelToScreen(CPoint model) const { return GetViewport().ModelToScreen(model); }

void CGStyle::ModelToScreenD(CPoint model, CDPoint* screen) const { *screen = GetViewport().ModelToScreenD(model); }

void CGStyle::SetMemory(int i, const CViewTransform& view, CPoint pick) {
    if (i < 0 || i >= kMemoryCount) return;
    m_memoryUsed[i] = 1;
    m_memoryScale[i] = view.Scale();
    m_memoryOrigin[i] = view.Origin();
    m_memoryPick[i] = pick;
}

// Returns 0 in two cases that differ for the caller: an index out of range leaves view and pick
// untouched, while a slot that was never set still writes its contents to them. Use the outputs
// only after a nonzero result.
int CGStyle::GetMemory(int i, CViewTransform* view, CPoint* pick) const {
    if (i < 0 || i >= kMemoryCount) return 0;
    *view = CViewTransform(m_memoryScale[i], m_memoryOrigin[i]);
    *pick = m_memoryPick[i];
    return m_memoryUsed[i];
}

void CGStyle::SetPreview(COLORREF background, const CPreviewList& list) {
    m_crPreviewBackground = background;
    m_preview = list;
}

void CGStyle::GetPreview(COLORREF* background, CPreviewList* list) const {
    *background = m_crPreviewBackground;
    // AddTail appends, so the caller's list is emptied first and ends up holding just the preview.
    list->RemoveAll();
    list->AddTail(m_preview);
}

// ---- sizes and groups --------------------------------------------------------
// Every group operation scans from size 0: a size whose group name differs from
// the previous one opens the next group.

namespace {
// Calls visit(size index, group number) in size order until it returns false. Only neighbours are
// compared, so the group names A, A, B, A give the numbers 0, 0, 1, 2: a name that comes back
// later opens a new group.
template <class Visit>
void WalkGroups(const CGStyle& style, Visit visit) {
    std::string current;
    int group = -1;
    for (int i = 0; i < style.GetSizeCount(); ++i) {
        const std::string name = style.GetSize(i)->GetGroupName();
        // The test for the first size is needed because current starts out empty: a first size
        // without a group name would otherwise match it and be given group -1.
        if (i == 0 || name != current) {
            ++group;
            current = name;
        }
        if (!visit(i, group)) return;
    }
}
}  // namespace

int CGStyle::GetGroupCount() const {
    int count = 0;
    // Groups are numbered from 0 without gaps, so the last number seen plus one is the count; a
    // style without sizes gives 0.
    WalkGroups(*this, [&](int, int group) { count = group + 1; return true; });
    return count;
}

int CGStyle::GetSizeCountInGroup(int group) const {
    int count = 0;
    WalkGroups(*this, [&](int, int g) {
        if (g == group) ++count;
        // Group numbers never fall along the walk, so it can stop at the first size beyond the
        // wanted group. A group that does not exist counts 0.
        return g <= group;
    });
    return count;
}

// Returns -1 only when there are no sizes. A group number that does not occur gives the last size,
// the value first is preset to, so the result does not prove that the group exists.
int CGStyle::GetGroupFirstSize(int group) const {
    if (m_sizes.empty()) return -1;
    int first = GetSizeCount() - 1;
    WalkGroups(*this, [&](int i, int g) {
        if (g != group) return true;
        first = i;
        return false;
    });
    return first;
}

// Gives the position of the base size within its group, not within the style. Flags 0, 1, 0 give
// 1. A group with no flagged size gives its last position, so 0, 0, 0 gives 2, and a group that
// does not occur gives -1.
int CGStyle::GetGroupBaseOffset(int group) const {
    int offset = -1;
    int position = 0;
    WalkGroups(*this, [&](int i, int g) {
        if (g < group) return true;
        if (g > group) return false;
        offset = position++;
        return !GetSize(i)->IsGroupBase();
    });
    return offset;
}

// Takes the group of the last size visited up to the base index. With groups A, A, B a base index
// of 2 gives 1; a negative index gives 0, and one past the end gives the last group.
int CGStyle::GetBaseSizeGroup() const {
    int result = 0;
    WalkGroups(*this, [&](int i, int g) {
        if (i > m_nBaseSize) return false;
        result = g;
        return true;
    });
    return result;
}

void CGStyle::SetBaseSize(int index) {
    NoteChange();
    m_nBaseSize = index;
    // An index outside the sizes is still stored, as a state without a valid base size, but then
    // no group flag changes.
    if (index >= 0 && index < GetSizeCount()) {
        const std::string group = GetSize(index)->GetGroupName();
        for (int i = 0; i < GetSizeCount(); ++i) {
            // Flags are cleared by group name over the whole style, so each other size with this
            // name loses its flag even if it is not adjacent. Sizes of other groups keep theirs,
            // which lets each group have its own base.
            if (i == index) GetSize(i)->SetGroupBase(1);
            else if (GetSize(i)->GetGroupName() == group) GetSize(i)->SetGroupBase(0);
        }
    }
    UpdateLengthRecords();
}

void CGStyle::InsertSize(int index, const std::string& name, COLORREF colour, int shown,
                         const std::string& groupName, int groupBase) {
    NoteChange();
    // The count before the insertion; the neighbour lookup and the base size test below both
    // depend on the old value.
    const int n = GetSizeCount();
    if (index < 0 || index > n) return;
    m_sizes.insert(m_sizes.begin() + index,
                   std::make_unique<CGSize>(name, colour, shown, groupName, groupBase));
    for (CGMeasure* row : m_measures) {
        int value = 0;
        // The new size starts with the value of the size before it, or of the old first size when
        // it goes in front. A row 10, 20, 30 with an insertion at 1 becomes 10, 10, 20, 30. The
        // value is read before the row grows, while the old indices still hold.
        if (n > 0) value = row->GetValue(index > 0 ? index - 1 : 0);
        row->InsertSize(index, value);
    }
    for (CGDPPrimitive* element : m_elements) element->InsertSize(index);
    for (CGPattern* piece : m_patterns) piece->InsertSize(index);
    // Keeps the same size as base after the shift: base 2 becomes 3 for an insertion at 0, 1 or 2
    // and stays for one at 3. Going through SetBaseSize also clears the base flag of a new size in
    // the same group and recalculates the length records.
    if (m_nBaseSize >= 0 && m_nBaseSize < n && m_nBaseSize >= index) SetBaseSize(m_nBaseSize + 1);
}

// The base size index stays: the callers set it again after a removal.
void CGStyle::RemoveSize(int index) {
    NoteChange();
    if (index < 0 || index >= GetSizeCount()) return;
    m_sizes.erase(m_sizes.begin() + index);
    // Rows, elements and pieces each drop the same index, otherwise their later values would
    // belong to the wrong size. The size itself has already gone, so GetSizeCount gives the new
    // count while they do this.
    for (CGMeasure* row : m_measures) row->RemoveSize(index);
    for (CGDPPrimitive* element : m_elements) element->RemoveSize(index);
    for (CGPattern* piece : m_patterns) piece->RemoveSize(index);
}

// ---- measurement rows --------------------------------------------------------

CGMeasure* CGStyle::AddMeasure(const std::string& name) {
    NoteChange();
    // The row reads the style's size count in its constructor and starts with a zero for each
    // size. The list owns it from here on, and the destructor deletes it.
    auto* row = new CGMeasure(this, name);
    m_measures.AddTail(row);
    return row;
}

CGMeasure* CGStyle::AddMeasureHead(const std::string& name) {
    NoteChange();
    auto* row = new CGMeasure(this, name);
    m_measures.AddHead(row);
    return row;
}

// Takes over a finished row as it is. Neither its style pointer nor its value count is adjusted
// here, so it must already have one value per size: GetValue and SetValue index without a check.
void CGStyle::AddMeasureRow(CGMeasure* row) {
    NoteChange();
    m_measures.AddTail(row);
}

CGMeasure* CGStyle::InsertMeasureBefore(const std::string& existing, const std::string& name) {
    int index = -1;
    FindMeasure(existing, &index);
    NoteChange();
    auto* row = new CGMeasure(this, name);
    // An existing name that is not found is no error: the new row goes to the end, here as in
    // InsertMeasureAfter.
    if (index < 0) m_measures.AddTail(row);
    else m_measures.InsertBefore(m_measures.FindIndex(index), row);
    return row;
}

CGMeasure* CGStyle::InsertMeasureAfter(const std::string& existing, const std::string& name) {
    int index = -1;
    FindMeasure(existing, &index);
    NoteChange();
    auto* row = new CGMeasure(this, name);
    if (index < 0) m_measures.AddTail(row);
    else m_measures.InsertAfter(m_measures.FindIndex(index), row);
    return row;
}

CGMeasure* CGStyle::InsertMeasureAt(int index, const std::string& name) {
    NoteChange();
    auto* row = new CGMeasure(this, name);
    // Only -1 means the front. Any other index that is out of range, negative ones included,
    // appends.
    if (index == -1) m_measures.AddHead(row);
    else if (index >= 0 && index < m_measures.GetCount()) m_measures.InsertBefore(m_measures.FindIndex(index), row);
    else m_measures.AddTail(row);
    return row;
}

void CGStyle::DeleteMeasure(const std::string& name) {
    NoteChange();
    int index = -1;
    // Names need not be unique; of several rows with the same name only the first is deleted.
    if (FindMeasure(name, &index)) m_measures.DeleteAt(m_measures.FindIndex(index));
}

void CGStyle::MoveMeasure(int to, int from) {
    if (to == from) return;
    POSITION pos = m_measures.FindIndex(from);
    if (!pos) return;
    CGMeasure* row = m_measures.GetAt(pos);
    m_measures.RemoveAt(pos);
    // The target is looked up after the row has been taken out, so the index counts the remaining
    // rows. Moving 0 to 2 in A, B, C, D leaves B, C, D, inserts before D and gives B, C, A, D,
    // with A at index 2.
    POSITION target = m_measures.FindIndex(to);
    if (target) m_measures.InsertBefore(target, row);
    else m_measures.AddHead(row);
}

CGMeasure* CGStyle::GetMeasureAt(int i) const {
    POSITION pos = m_measures.FindIndex(i);
    return pos ? m_measures.GetAt(pos) : nullptr;
}

int CGStyle::GetMeasureIndex(const CGMeasure* row) const { return IndexOfPointer<CGMeasure>(m_measures, row); }

int CGStyle::GetMeasureIndexByName(const std::string& name) const {
    int index = -1;
    FindMeasure(name, &index);
    return index;
}

// The first row with the name wins. The index pointer may be null, and otherwise always receives a
// value, -1 when nothing matches.
CGMeasure* CGStyle::FindMeasure(const std::string& name, int* index) const {
    int i = 0;
    for (CGMeasure* row : m_measures) {
        if (row->GetName() == name) {
            if (index) *index = i;
            return row;
        }
        ++i;
    }
    if (index) *index = -1;
    return nullptr;
}

int CGStyle::SetMeasureValue(const std::string& name, int size, int value) {
    NoteChange();
    CGMeasure* row = FindMeasure(name, nullptr);
    if (!row) return FALSE;
    // Only the name is checked. The size must lie within the row, because SetValue indexes the
    // vector directly.
    row->SetValue(size, value);
    return TRUE;
}

int CGStyle::GetMeasureValue(const std::string& name, int size, int* value) const {
    const CGMeasure* row = FindMeasure(name, nullptr);
    if (!row) return FALSE;
    *value = row->GetValue(size);
    return TRUE;
}

// ---- length records -------------------------------------------------------------

void CGStyle::DeleteLengthRecord(CGLengthRecord* record) {
    NoteChange();
    POSITION pos = m_lengthRecords.Find(record);
    if (pos) m_lengthRecords.DeleteAt(pos);
}

void CGStyle::RemoveLengthRecordAt(POSITION pos) {
    NoteChange();
    // Only unlinks the record, whereas DeleteLengthRecord destroys it as well. The caller must
    // hold the pointer beforehand and is responsible for it afterwards.
    if (pos) m_lengthRecords.RemoveAt(pos);
}

void CGStyle::UpdateLengthRecords() {
    for (CGLengthRecord* record : m_lengthRecords) record->Recalculate();
}

int CGStyle::IsElementMeasured(const CGDPPrimitive* element) const {
    for (const CGLengthRecord* record : m_lengthRecords)
        if (record->RefersToElement(element)) return TRUE;
    return FALSE;
}

CGLengthRecord* CGStyle::FindLengthRecord(const std::string& name, int* index) const {
    int i = 0;
    for (CGLengthRecord* record : m_lengthRecords) {
        if (record->GetName() == name) {
            if (index) *index = i;
            return record;
        }
        ++i;
    }
    if (index) *index = -1;
    return nullptr;
}

int CGStyle::GetLengthRecordIndex(const CGLengthRecord* record) const {
    return IndexOfPointer<CGLengthRecord>(m_lengthRecords, record);
}

CGLengthRecord* CGStyle::GetLengthRecordAt(int i) const {
    POSITION pos = m_lengthRecords.FindIndex(i);
    return pos ? m_lengthRecords.GetAt(pos) : nullptr;
}

CRect CGStyle::GetLengthRecordsBounds() const {
    CRect bounds;
    for (CGLengthRecord* record : m_lengthRecords) bounds.UnionRect(bounds, record->GetBounds());
    return bounds;
}

void CGStyle::SetLengthRecordsShown(int shown) {
    for (CGLengthRecord* record : m_lengthRecords) record->SetShown(shown);
}

// ---- design elements -----------------------------------------------------------
// An element handed to the wrong owner is reported and passed on to its real
// owner, so that it is neither lost nor kept in two lists.

bool HandToOwner(CGDPPrimitive* element, bool atHead) {
    // AddCtrlPoint and AddCtrlPointHead come here when the element is not theirs. The add call on
    // the real owner finds itself as owner and inserts at once, so the two do not call each other
    // endlessly. False means that there is no owner, and the caller then adopts the element.
    ReportWrongOwner();
    if (CGStyle* style = element->GetOwnerStyle()) {
        if (!style->FindCtrlPoint(element)) atHead ? style->AddCtrlPointHead(element) : style->AddCtrlPoint(element);
        return true;
    }
    if (CGPattern* piece = element->GetOwnerPattern()) {
        if (!piece->FindCtrlPoint(element)) atHead ? piece->AddCtrlPointHead(element) : piece->AddCtrlPoint(element);
        return true;
    }
    return false;
}

void CGStyle::AddCtrlPoint(CGDPPrimitive* element) {
    NoteChange();
    if (!element) return;
    // The list is not searched for an element that already names this style as owner, so a caller
    // must not add one that is already in it: it would stand there twice.
    if (element->GetOwnerStyle() == this) {
        m_elements.AddTail(element);
        return;
    }
    if (HandToOwner(element, false)) return;
    element->SetOwner(this);
    m_elements.AddTail(element);
}

void CGStyle::AddCtrlPointHead(CGDPPrimitive* element) {
    NoteChange();
    if (!element) return;
    if (element->GetOwnerStyle() == this) {
        m_elements.AddHead(element);
        return;
    }
    if (HandToOwner(element, true)) return;
    element->SetOwner(this);
    m_elements.AddHead(element);
}

POSITION CGStyle::FindCtrlPoint(const CGDPPrimitive* element) const {
    return m_elements.Find(const_cast<CGDPPrimitive*>(element));
}

void CGStyle::GetCtrlPoints(CGDPPrimitiveList* list) const {
    list->RemoveAll();
    list->AddTail(m_elements);
}

void CGStyle::NumberCtrlPoints() { m_elements.Number(); }

int CGStyle::GetCtrlPointIndex(const CGDPPrimitive* element) const { return m_elements.IndexOf(element); }

CGDPPrimitive* CGStyle::GetCtrlPointAt(int index) const { return m_elements.At(index); }

void CGStyle::SetLoadIndexTable(const std::vector<CGDPPrimitive*>& table) { m_elements.SetLoadIndexTable(table); }

void CGStyle::ClearLoadIndexTable() { m_elements.ClearLoadIndexTable(); }

int CGStyle::IsElementUsed(const CGDPPrimitive* element) const {
    return IsElementUsedByOther(nullptr, element);
}

// The except element lets a caller ask whether anything besides itself still needs the element;
// null leaves nobody out.
int CGStyle::IsElementUsedByOther(const CGDPPrimitive* except, const CGDPPrimitive* element) const {
    for (const CGDPPrimitive* e : m_elements)
        if (e != except && e->UsesElement(element)) return TRUE;
    return FALSE;
}

// Takes an element out of the list, deletes it, and then offers the elements
// it referred to (a line's points) for deletion when nothing else needs them.
void CGStyle::Unlink(CGDPPrimitive* element) {
    NoteChange();
    CGDPPrimitiveList referred;
    // The referred elements are offered only after the deletion, so the deleted element no longer
    // counts as a user of its own points.
    if (m_elements.DeleteCollectingReferred(element, &referred) && !referred.IsEmpty()) DeleteCtrlPoints(&referred);
}

void CGStyle::DeleteCtrlPoint(CGDPPrimitive* element) {
    NoteChange();
    if (!element) return;
    // An element that is still in use or measured is only hidden, since others hold pointers to
    // it. Being hidden also makes it a candidate for DeleteCtrlPoints once its last user goes.
    if (IsElementUsed(element) || IsElementMeasured(element)) {
        element->SetVisible(FALSE);
        return;
    }
    Unlink(element);
}

void CGStyle::DeleteCtrlPointIfUnused(const CGDPPrimitive* except, CGDPPrimitive* element) {
    // Unlike DeleteCtrlPoint, this leaves an element that is still needed as it is, without hiding
    // it.
    if (!element || IsElementUsedByOther(except, element) || IsElementMeasured(element)) return;
    Unlink(element);
}

void CGStyle::DeleteCtrlPoints(CGDPPrimitiveList* list) {
    NoteChange();
    // The decisions below rest on the dependants kept in the elements, which must reflect the
    // present list and records.
    RebuildLinks();
    bool removed = true;
    // Reduces the list until each element left in it can go. Dropping one candidate can make
    // another one needed: if a hidden point and a visible line through it are both listed, the
    // line is dropped first, and the point then has a dependant outside the list and is dropped
    // too. Each pass that goes on shortens the list, so the loop ends.
    while (removed) {
        removed = false;
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            POSITION here = pos;
            CGDPPrimitive* candidate = list->GetNext(pos);
            CGLengthRecordList records;
            candidate->GetDependants2(&records);
            // Visible elements and those a length record depends on are kept whatever else is in
            // the list.
            bool keep = candidate->IsVisible() || !records.IsEmpty();
            if (!keep) {
                CGDPPrimitiveList lines;
                candidate->GetDependants(&lines);
                for (CGDPPrimitive* line : lines)
                    if (!list->Find(line)) keep = true;
            }
            if (keep) {
                list->RemoveAt(here);
                removed = true;
                // The scan starts again from the head, because candidates already passed may have
                // relied on the one just dropped.
                break;
            }
        }
    }
    m_elements.DeleteListed(list);
}

void CGStyle::CollectDependants(CGDPPrimitive* element, CGDPPrimitiveList* lines,
                                CGLengthRecordList* records) const {
    CollectDependantsOf(element, lines, records, nullptr);
}

void CGStyle::UpdateCtrlPoint(CGDPPrimitive* element) {
    CGDPPrimitiveList list;
    list.AddTail(element);
    UpdateCtrlPoints(list);
}

void CGStyle::UpdateCtrlPoints(const CGDPPrimitiveList& list) {
    // Links are rebuilt once for the whole list, so one call with many elements is cheaper than
    // UpdateCtrlPoint for each, which rebuilds them every time.
    RebuildLinks();
    for (CGDPPrimitive* element : list) {
        element->MarkChanged(-1);
        CGDPPrimitiveList lines;
        CGLengthRecordList records;
        CollectDependants(element, &lines, &records);
        // Dependent lines are marked before the records recalculate, so that a record does not
        // measure a line that still counts as unchanged.
        for (CGDPPrimitive* line : lines) line->MarkChanged(-1);
        for (CGLengthRecord* record : records) record->Recalculate();
    }
}

void CGStyle::RebuildLinks() {
    // Clearing has to finish for all elements before the first one registers. Registration writes
    // into the elements referred to, so with a single loop a later element's clearing would wipe
    // out links that earlier ones had just entered.
    for (CGDPPrimitive* element : m_elements) {
        element->ClearDependants();
        element->ClearDependants2();
    }
    for (CGDPPrimitive* element : m_elements) element->RegisterWithElements();
    for (CGLengthRecord* record : m_lengthRecords) record->RegisterWithElements();
}

void CGStyle::ReplaceCtrlPoint(CGDPPrimitive* a, CGDPPrimitive* b) {
    NoteChange();
    // Only references change. Neither element enters or leaves the style's list here, and the
    // dependant links are not rebuilt.
    for (CGDPPrimitive* element : m_elements) element->ReplaceElement(a, b);
    for (CGLengthRecord* record : m_lengthRecords) record->ReplaceElement(a, b);
}

CRect CGStyle::GetDesignBounds(int size) const {
    CRect bounds;
    // Hidden elements do not count, so those kept only because something uses them do not enlarge
    // the bounds. With nothing visible the result is the empty starting rectangle.
    for (CGDPPrimitive* element : m_elements)
        if (element->IsVisible()) bounds.UnionRect(bounds, element->GetBounds(size));
    return bounds;
}

// ---- pieces ----------------------------------------------------------------------

void CGStyle::InsertPatternBefore(int listIndex, CGPattern* piece) {
    NoteChange();
    // The index counts shadows too, unlike the piece index of GetPatternByIndex. If it matches no
    // entry, this method inserts at the head and InsertPatternAfter at the tail.
    POSITION pos = m_patterns.FindIndex(listIndex);
    if (pos) m_patterns.InsertBefore(pos, piece);
    else m_patterns.AddHead(piece);
}

void CGStyle::InsertPatternAfter(int listIndex, CGPattern* piece) {
    NoteChange();
    POSITION pos = m_patterns.FindIndex(listIndex);
    if (pos) m_patterns.InsertAfter(pos, piece);
    else m_patterns.AddTail(piece);
}

int CGStyle::DeletePattern(CGPattern* piece) {
    NoteChange();
    POSITION pos = m_patterns.Find(piece);
    if (!pos) return 0;
    // Records that refer to the piece go first, while it still exists; left in place they would
    // point to a deleted piece. A piece that is not in this style has returned above without
    // touching them.
    for (POSITION rpos = m_lengthRecords.GetHeadPosition(); rpos;) {
        // GetNext moves rpos on, so the present position is kept for the deletion and the loop
        // continues from a node that still exists.
        POSITION here = rpos;
        CGLengthRecord* record = m_lengthRecords.GetNext(rpos);
        if (record->RefersToPattern(piece)) m_lengthRecords.DeleteAt(here);
    }
    m_patterns.DeleteAt(pos);
    return 1;
}

void CGStyle::DeletePatternAt(int listIndex) {
    if (CGPattern* piece = GetPatternAt(listIndex)) DeletePattern(piece);
}

// Goes through DeletePattern one piece at a time, so the length records that refer to the pieces
// go with them.
void CGStyle::DeleteAllPatterns() {
    while (!m_patterns.IsEmpty()) DeletePattern(m_patterns.GetHead());
}

int CGStyle::GetPatternCount() const {
    int count = 0;
    for (const CGPattern* piece : m_patterns)
        if (!piece->IsShadow()) ++count;
    return count;
}

const CGPattern* CGStyle::FindUnequalPieceCounts() const {
    const int base = GetBaseSizeIndex();
    const int sizes = GetSizeCount();
    for (const CGPattern* piece : m_patterns) {
        if (piece->IsShadow()) continue;
        // The base size sets the standard: counts of 2, 2, 1 with base 0 report the piece because
        // of its third size. The first such piece is returned, or null if none differs.
        const int baseCount = piece->GetPieceCount(base);
        for (int size = 0; size < sizes; ++size)
            if (piece->GetPieceCount(size) != baseCount) return piece;
    }
    return nullptr;
}

CGPattern* CGStyle::GetPatternAt(int listIndex) const {
    POSITION pos = m_patterns.FindIndex(listIndex);
    return pos ? m_patterns.GetAt(pos) : nullptr;
}

CGPattern* CGStyle::GetPatternByIndex(int pieceIndex) const {
    if (pieceIndex < 0) return nullptr;
    for (CGPattern* piece : m_patterns)
        if (!piece->IsShadow() && pieceIndex-- == 0) return piece;
    return nullptr;
}

int CGStyle::GetPatternListIndex(const CGPattern* piece) const { return IndexOfPointer<CGPattern>(m_patterns, piece); }

// The inverse of GetPatternByIndex for front pieces. A shadow gets the index of the nearest front
// piece before it, or -1 if there is none; a piece not in the list also gives -1.
int CGStyle::GetPatternIndex(const CGPattern* piece) const {
    int count = 0;
    for (const CGPattern* p : m_patterns) {
        if (!p->IsShadow()) ++count;
        if (p == piece) return count - 1;
    }
    return -1;
}

POSITION CGStyle::FindPattern(const CGPattern* piece) const {
    return m_patterns.Find(const_cast<CGPattern*>(piece));
}

CGPattern* CGStyle::GetFirstPattern() const { return m_patterns.IsEmpty() ? nullptr : m_patterns.GetHead(); }
CGPattern* CGStyle::GetLastPattern() const { return m_patterns.IsEmpty() ? nullptr : m_patterns.GetTail(); }

CGPattern* CGStyle::GetFirstFrontPiece() const {
    for (CGPattern* piece : m_patterns)
        if (!piece->IsShadow()) return piece;
    return nullptr;
}

CGPattern* CGStyle::NextPieceCyclic(const CGPattern* piece) const {
    POSITION pos = piece ? m_patterns.Find(const_cast<CGPattern*>(piece)) : nullptr;
    if (!pos) return GetFirstFrontPiece();
    // At most once round the list: a style without front pieces gives null.
    for (int n = m_patterns.GetCount(); n > 0; --n) {
        pos = CList<CGPattern*>::NextPosition(pos);
        if (!pos) pos = m_patterns.GetHeadPosition();
        CGPattern* next = m_patterns.GetAt(pos);
        if (!next->IsShadow()) return next;
    }
    return nullptr;
}

CGPattern* CGStyle::PrevPieceCyclic(const CGPattern* piece) const {
    POSITION pos = piece ? m_patterns.Find(const_cast<CGPattern*>(piece)) : nullptr;
    if (!pos) return GetFirstFrontPiece();
    for (int n = m_patterns.GetCount(); n > 0; --n) {
        // Called only for its effect on pos, which it moves back; the piece it returns is the
        // present one and is not needed.
        m_patterns.GetPrev(pos);
        if (!pos) pos = m_patterns.GetTailPosition();
        CGPattern* prev = m_patterns.GetAt(pos);
        if (!prev->IsShadow()) return prev;
    }
    return nullptr;
}

void CGStyle::MovePatternInList(int a, int b) {
    POSITION pa = m_patterns.FindIndex(a);
    POSITION pb = m_patterns.FindIndex(b);
    if (a == b || !pa || !pb) return;
    CGPattern* piece = m_patterns.GetAt(pa);
    // The second entry is inserted before the old one is removed, so both positions found above
    // stay valid. With A, B, C, D, moving 0 to 2 gives B, C, A, D and moving 3 to 1 gives A, D, B,
    // C: the piece ends at index b either way.
    if (a < b) m_patterns.InsertAfter(pb, piece);
    else m_patterns.InsertBefore(pb, piece);
    m_patterns.RemoveAt(pa);
}

void CGStyle::MovePattern(int a, int b) {
    // Piece indices skip shadows and list indices do not, so they are translated first: in front
    // piece, shadow, front piece, the piece indices 0 and 1 become the list indices 0 and 2.
    MovePatternInList(GetPatternListIndex(GetPatternByIndex(a)), GetPatternListIndex(GetPatternByIndex(b)));
}

int CGStyle::GetShownPatternCount() const {
    int count = 0;
    for (const CGPattern* piece : m_patterns)
        if (!piece->IsShadow() && piece->IsShown()) ++count;
    return count;
}

// Starts a walk that GetNextShownPattern continues; null means that there is nothing to walk.
POSITION CGStyle::GetFirstShownPatternPosition() const {
    for (POSITION pos = m_patterns.GetHeadPosition(); pos; pos = CList<CGPattern*>::NextPosition(pos)) {
        const CGPattern* piece = m_patterns.GetAt(pos);
        if (!piece->IsShadow() && piece->IsShown()) return pos;
    }
    return nullptr;
}

CGPattern* CGStyle::GetNextShownPattern(POSITION& pos) const {
    // Returns the piece at pos and moves pos ahead to the next shown front piece, or to null at
    // the end. pos must not be null on entry. Since it already points to the following piece, a
    // caller must not remove that one during the walk.
    CGPattern* piece = m_patterns.GetNext(pos);
    while (pos) {
        const CGPattern* next = m_patterns.GetAt(pos);
        if (!next->IsShadow() && next->IsShown()) break;
        pos = CList<CGPattern*>::NextPosition(pos);
    }
    return piece;
}
