// CGElementList: the design-element list of a style or a piece. It owns the
// elements and answers element numbers both ways: by the numbers given before
// a save or copy, and through the load index table while a reader or a copy
// resolves references.
#pragma once

#include "model/elements/GDPPrimitive.h"

#include <vector>

// Zero-based position of a pointer in a list, -1 when absent.
template <class T>
int IndexOfPointer(const CList<T*>& list, const T* item) {
    int i = 0;
    for (const T* v : list) {
        if (v == item) return i;
        ++i;
    }
    return -1;
}

// The copy paired with the element in a clone run's two parallel lists, or
// null when the element has none yet.
inline CGDPPrimitive* MappedCopyOf(const CGDPPrimitiveList* sources, const CGDPPrimitiveList* copies,
                                   const CGDPPrimitive* element) {
    const int k = sources && copies ? IndexOfPointer<CGDPPrimitive>(*sources, element) : -1;
    const POSITION pos = k >= 0 ? copies->FindIndex(k) : nullptr;
    return pos ? copies->GetAt(pos) : nullptr;
}

// True when a copy made in the clone run may name the element: none named,
// a run that keeps the source's elements (flag 0), or one the run has
// already copied. Anything else belongs to the source's owner, which the
// copy may outlive.
inline bool CloneRunHolds(const CGDPPrimitiveList* sources, const CGDPPrimitiveList* copies, int flag,
                          const CGDPPrimitive* element) {
    return !element || flag == 0 || MappedCopyOf(sources, copies, element);
}

// Counts the searches' steps in CGElementList::WalkedSteps for its lifetime.
class CCountedSearches {
public:
    CCountedSearches();
    ~CCountedSearches();
    CCountedSearches(const CCountedSearches&) = delete;
    CCountedSearches& operator=(const CCountedSearches&) = delete;
};

class CGElementList : public COwnedList<CGDPPrimitive> {
public:
    // Every element's number becomes its list position.
    void Number();
    // The same in ranges, on as many threads as there are ranges: where every
    // `every`-th element lies (the head first), NumberRange for each range
    // (numbers from start on, count elements from first), then MarkNumbered.
    std::vector<POSITION> RangeStarts(int every) const;
    void NumberRange(POSITION first, int start, int count) const;
    void MarkNumbered() { m_bNumbered = 1; }
    void ClearNumbers() { m_bNumbered = 0; }
    // Numbered: the element's number; otherwise its position; -1 for none.
    int IndexOf(const CGDPPrimitive* element) const;
    // NULL for a negative or too large index; from the load table while it is
    // active, else by position.
    CGDPPrimitive* At(int index) const;
    // List steps the model's searches have walked, all lists together: the
    // look-ups by position, and while a CCountedSearches lives, the searches
    // of a curve's control points or a line's nodes for a point, of a size's
    // list for a primitive and of the grading fit's runs of points. Tests
    // count them to show an open or an import stays linear.
    static long long WalkedSteps();
    // Adds a search's steps while a CCountedSearches lives; otherwise costs
    // one relaxed load.
    static void CountSearchSteps(long long steps);
    void SetLoadIndexTable(const std::vector<CGDPPrimitive*>& table);
    void ClearLoadIndexTable();
    // Unlinks and deletes every element of the list that is in this one (each
    // once, however often it is listed), then empties the list.
    void DeleteListed(CGDPPrimitiveList* list);
    // Unlinks and deletes a listed element, handing back the elements it
    // referred to (a line's points); false when it is not in the list.
    bool DeleteCollectingReferred(CGDPPrimitive* element, CGDPPrimitiveList* referred);

private:
    int m_bNumbered = 0;
    std::vector<CGDPPrimitive*> m_loadIndex;
    int m_bLoadIndexActive = 0;
};

// The transitive closure of an element's dependants through the design
// elements built on it: those elements, the length records measuring any of
// them and, when asked for, the primitives using any of them; each only once.
void CollectDependantsOf(CGDPPrimitive* element, CGDPPrimitiveList* elements, CGLengthRecordList* records,
                         CGPPrimitiveList* primitives);
