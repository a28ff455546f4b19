// Element numbering and the load index table of a style's or piece's elements.
#include "model/elements/GElementList.h"

#include <algorithm>
#include <atomic>

void CGElementList::Number() {
    NumberRange(GetHeadPosition(), 0, GetCount());
    MarkNumbered();
}

std::vector<POSITION> CGElementList::RangeStarts(int every) const {
    // The list's nodes lie in a few blocks of their own: this walk reads
    // them, not the elements.
    std::vector<POSITION> starts;
    if (every <= 0) return starts;
    starts.reserve(static_cast<std::size_t>(GetCount() / every + 1));
    int i = 0;
    for (POSITION at = GetHeadPosition(); at; at = NextPosition(at), ++i)
        if (i % every == 0) starts.push_back(at);
    return starts;
}

void CGElementList::NumberRange(POSITION first, int start, int count) const {
    // The elements lie apart in memory: each is asked for some elements
    // before its turn (its first two lines hold the number), so that a large
    // list's walk does not wait on memory for every element.
    constexpr int kAhead = 16;
    POSITION ahead = first;
    int asked = 0;
    for (; asked < kAhead && asked < count && ahead; ++asked) ahead = NextPosition(ahead);
    POSITION at = first;
    for (int i = 0; i < count && at; ++i, at = NextPosition(at)) {
        if (ahead && asked < count) {
            const char* next = reinterpret_cast<const char*>(GetAt(ahead));
            __builtin_prefetch(next, 1);
            __builtin_prefetch(next + 64, 1);
            ahead = NextPosition(ahead);
            ++asked;
        }
        GetAt(at)->SetNumber(start + i);
    }
}

int CGElementList::IndexOf(const CGDPPrimitive* element) const {
    if (!element) return -1;
    if (m_bNumbered) return element->GetNumber();
    return IndexOfPointer<CGDPPrimitive>(*this, element);
}

namespace {
std::atomic<long long> s_walkedSteps{0};
std::atomic<int> s_countingSearches{0};
}  // namespace

long long CGElementList::WalkedSteps() { return s_walkedSteps.load(std::memory_order_relaxed); }

void CGElementList::CountSearchSteps(long long steps) {
    if (s_countingSearches.load(std::memory_order_relaxed) > 0)
        s_walkedSteps.fetch_add(steps, std::memory_order_relaxed);
}

CCountedSearches::CCountedSearches() { s_countingSearches.fetch_add(1, std::memory_order_relaxed); }
CCountedSearches::~CCountedSearches() { s_countingSearches.fetch_sub(1, std::memory_order_relaxed); }

CGDPPrimitive* CGElementList::At(int index) const {
    if (index < 0) return nullptr;
    if (m_bLoadIndexActive)
        return index < static_cast<int>(m_loadIndex.size()) ? m_loadIndex[static_cast<std::size_t>(index)] : nullptr;
    s_walkedSteps.fetch_add(std::min(index, GetCount()) + 1, std::memory_order_relaxed);
    POSITION pos = FindIndex(index);
    return pos ? GetAt(pos) : nullptr;
}

void CGElementList::SetLoadIndexTable(const std::vector<CGDPPrimitive*>& table) {
    m_loadIndex = table;
    m_bLoadIndexActive = 1;
}

void CGElementList::ClearLoadIndexTable() {
    m_loadIndex.clear();
    m_bLoadIndexActive = 0;
}

void CGElementList::DeleteListed(CGDPPrimitiveList* list) {
    while (!list->IsEmpty()) {
        CGDPPrimitive* element = list->RemoveHead();
        if (POSITION pos = Find(element)) DeleteAt(pos);
    }
}

bool CGElementList::DeleteCollectingReferred(CGDPPrimitive* element, CGDPPrimitiveList* referred) {
    POSITION pos = Find(element);
    if (!pos) return false;
    RemoveAt(pos);
    element->GetElements(referred);
    delete element;
    return true;
}

namespace {
template <class T>
void AppendNew(CList<T*>* to, const CList<T*>& from) {
    for (T* item : from)
        if (!to->Find(item)) to->AddTail(item);
}
}  // namespace

void CollectDependantsOf(CGDPPrimitive* element, CGDPPrimitiveList* elements, CGLengthRecordList* records,
                         CGPPrimitiveList* primitives) {
    element->GetDependants(elements);
    element->GetDependants2(records);
    if (primitives) element->GetDependants3(primitives);
    // Members appended on the way are walked too: the next position is taken
    // only after this member's dependants are in.
    for (POSITION pos = elements->GetHeadPosition(); pos; elements->GetNext(pos)) {
        CGDPPrimitive* member = elements->GetAt(pos);
        CGDPPrimitiveList moreElements;
        member->GetDependants(&moreElements);
        AppendNew(elements, moreElements);
        CGLengthRecordList moreRecords;
        member->GetDependants2(&moreRecords);
        AppendNew(records, moreRecords);
        if (primitives) {
            CGPPrimitiveList morePrimitives;
            member->GetDependants3(&morePrimitives);
            AppendNew(primitives, morePrimitives);
        }
    }
}
