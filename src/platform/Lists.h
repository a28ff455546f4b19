// Lists and arrays with the class library's shape. A list is doubly linked and
// walked by POSITION; a POSITION names one node and stays valid while other
// elements are inserted or removed. The nodes sit in a few blocks the list
// owns, not one heap allocation each. GetNext/GetPrev return the element at the
// position and move the position on (to null past the end).
#pragma once

#include "platform/Types.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <initializer_list>
#include <utility>
#include <vector>

template <class T>
class CList {
    struct Node : __POSITION {
        Node* prev;
        Node* next;
        union { T value; };
        Node() {}
        ~Node() {}
    };
    // Nodes live in blocks that the list owns, each block at least half as large
    // as all before it (growth by half wastes less of the last block than
    // doubling, which showed in the peak memory of a large first save), so a
    // list of n elements makes O(log n) allocations and a
    // walk reads memory mostly in order. A block never moves: a POSITION and a
    // reference to an element stay valid until that element is removed, as
    // with one heap node per element. Removed nodes go on a free list and are
    // reused before fresh ones. Links stay pointers so that NextPosition and
    // PrevPosition need no list.
    struct alignas(alignof(Node)) Block {
        Block* older;
        std::size_t capacity;
        Node* Nodes() { return reinterpret_cast<Node*>(this + 1); }
    };
    static_assert(alignof(Node) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static constexpr std::size_t kFirstBlock = 4;

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_free = nullptr;   // removed nodes, linked through next
    Node* m_fresh = nullptr;  // next never-used node of the newest block
    Block* m_blocks = nullptr;  // newest first
    std::ptrdiff_t m_count = 0;

    static Node* N(POSITION p) { return static_cast<Node*>(p); }

    std::size_t FreshLeft() const {
        return m_blocks ? static_cast<std::size_t>(m_blocks->Nodes() + m_blocks->capacity - m_fresh) : 0;
    }
    std::size_t Capacity() const {
        std::size_t total = 0;
        for (const Block* b = m_blocks; b; b = b->older) total += b->capacity;
        return total;
    }
    // Makes room for n more elements without another allocation; a list that
    // knows its size from the start (a copy) gets one block of that size.
    void Reserve(std::size_t n, bool exact = true) {
        std::size_t spare = FreshLeft();
        for (const Node* f = m_free; f && spare < n; f = f->next) ++spare;
        if (spare >= n) return;
        std::size_t capacity = std::max(n - spare, std::max(kFirstBlock, Capacity() / 2));
        if (!m_blocks && exact) capacity = n;
        void* raw = ::operator new(sizeof(Block) + capacity * sizeof(Node));
        Block* b = ::new (raw) Block{m_blocks, capacity};
        // Fresh nodes left in the old block go on the free list before the switch.
        for (Node* n0 = m_fresh; m_blocks && n0 != m_blocks->Nodes() + m_blocks->capacity; ++n0) {
            Node* f = ::new (static_cast<void*>(n0)) Node;
            f->next = m_free;
            m_free = f;
        }
        m_blocks = b;
        m_fresh = b->Nodes();
    }
    Node* TakeNode() {
        if (m_free) {
            Node* n = m_free;
            m_free = n->next;
            return n;
        }
        if (FreshLeft() == 0) Reserve(1, false);
        return ::new (static_cast<void*>(m_fresh++)) Node;
    }
    void FreeBlocks() {
        while (m_blocks) {
            Block* older = m_blocks->older;
            ::operator delete(static_cast<void*>(m_blocks));
            m_blocks = older;
        }
        m_free = m_fresh = nullptr;
    }

    template <class U>
    POSITION Link(Node* before, U&& v) {
        Node* n = TakeNode();
        ::new (static_cast<void*>(&n->value)) T(std::forward<U>(v));
        n->next = before;
        n->prev = before ? before->prev : m_tail;
        if (n->prev) n->prev->next = n; else m_head = n;
        if (before) before->prev = n; else m_tail = n;
        ++m_count;
        return n;
    }

public:
    CList() = default;
    CList(const CList& o) { AddTail(o); }
    CList(CList&& o) noexcept { Swap(o); }
    CList(std::initializer_list<T> init) {
        Reserve(init.size());
        for (const T& v : init) AddTail(v);
    }
    CList& operator=(const CList& o) {
        if (this != &o) { CList tmp(o); Swap(tmp); }
        return *this;
    }
    CList& operator=(CList&& o) noexcept {
        if (this != &o) { RemoveAll(); Swap(o); }
        return *this;
    }
    ~CList() { RemoveAll(); }

    void Swap(CList& o) noexcept {
        std::swap(m_head, o.m_head);
        std::swap(m_tail, o.m_tail);
        std::swap(m_free, o.m_free);
        std::swap(m_fresh, o.m_fresh);
        std::swap(m_blocks, o.m_blocks);
        std::swap(m_count, o.m_count);
    }

    int GetCount() const { return static_cast<int>(m_count); }
    int GetSize() const { return static_cast<int>(m_count); }
    bool IsEmpty() const { return m_count == 0; }

    POSITION GetHeadPosition() const { return m_head; }
    POSITION GetTailPosition() const { return m_tail; }

    T& GetNext(POSITION& p) { Node* n = N(p); p = n->next; return n->value; }
    const T& GetNext(POSITION& p) const { Node* n = N(p); p = n->next; return n->value; }
    T& GetPrev(POSITION& p) { Node* n = N(p); p = n->prev; return n->value; }
    const T& GetPrev(POSITION& p) const { Node* n = N(p); p = n->prev; return n->value; }
    // Position after / before p without reading an element (null at the ends).
    static POSITION NextPosition(POSITION p) { return N(p)->next; }
    static POSITION PrevPosition(POSITION p) { return N(p)->prev; }

    T& GetAt(POSITION p) { return N(p)->value; }
    const T& GetAt(POSITION p) const { return N(p)->value; }
    void SetAt(POSITION p, const T& v) { N(p)->value = v; }

    T& GetHead() { return m_head->value; }
    const T& GetHead() const { return m_head->value; }
    T& GetTail() { return m_tail->value; }
    const T& GetTail() const { return m_tail->value; }

    POSITION AddHead(const T& v) { return Link(m_head, v); }
    POSITION AddTail(const T& v) { return Link(nullptr, v); }
    POSITION AddTail(T&& v) { return Link(nullptr, std::move(v)); }
    void AddTail(const CList& o) {
        if (&o == this) { CList copy(o); AddTail(copy); return; }
        Reserve(static_cast<std::size_t>(o.m_count));
        for (Node* n = o.m_head; n; n = n->next) Link(nullptr, n->value);
    }
    void AddHead(const CList& o) {
        if (&o == this) { CList copy(o); AddHead(copy); return; }
        Reserve(static_cast<std::size_t>(o.m_count));
        for (Node* n = o.m_tail; n; n = n->prev) Link(m_head, n->value);
    }
    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION p, const T& v) { return Link(p ? N(p) : m_head, v); }
    POSITION InsertAfter(POSITION p, const T& v) { return Link(p ? N(p)->next : nullptr, v); }

    void RemoveAt(POSITION p) {
        Node* n = N(p);
        if (n->prev) n->prev->next = n->next; else m_head = n->next;
        if (n->next) n->next->prev = n->prev; else m_tail = n->prev;
        --m_count;
        n->value.~T();
        n->next = m_free;
        m_free = n;
    }
    T RemoveHead() { T v = std::move(m_head->value); RemoveAt(m_head); return v; }
    T RemoveTail() { T v = std::move(m_tail->value); RemoveAt(m_tail); return v; }
    void RemoveAll() {
        for (Node* n = m_head; n; n = n->next) n->value.~T();
        m_head = m_tail = nullptr;
        m_count = 0;
        FreeBlocks();
    }

    // Position of the element at a zero-based index, null when out of range.
    POSITION FindIndex(int index) const {
        if (index < 0 || index >= m_count) return nullptr;
        Node* n = m_head;
        while (index-- > 0) n = n->next;
        return n;
    }
    // First position after startAfter (or from the head) holding an equal element.
    POSITION Find(const T& v, POSITION startAfter = nullptr) const {
        for (Node* n = startAfter ? N(startAfter)->next : m_head; n; n = n->next)
            if (n->value == v) return n;
        return nullptr;
    }
    // Zero-based index of a position of this list, -1 when not found.
    int IndexOf(POSITION p) const {
        int i = 0;
        for (Node* n = m_head; n; n = n->next, ++i)
            if (n == p) return i;
        return -1;
    }

    bool operator==(const CList& o) const {
        if (m_count != o.m_count) return false;
        for (Node *a = m_head, *b = o.m_head; a; a = a->next, b = b->next)
            if (!(a->value == b->value)) return false;
        return true;
    }

    // Range-for support (read and write the values in order).
    template <class V, class NodeT>
    struct Iter {
        NodeT* n;
        V& operator*() const { return n->value; }
        Iter& operator++() { n = n->next; return *this; }
        bool operator!=(const Iter& o) const { return n != o.n; }
    };
    Iter<T, Node> begin() { return {m_head}; }
    Iter<T, Node> end() { return {nullptr}; }
    Iter<const T, const Node> begin() const { return {m_head}; }
    Iter<const T, const Node> end() const { return {nullptr}; }
};

// The polyline type of the whole program.
using CPointList = CList<CPoint>;
using CDPointList = CList<CDPoint>;
using CPtrList = CList<void*>;

// The elements of a list in order, for index walks and the standard algorithms.
template <class T>
std::vector<T> ListToVector(const CList<T>& list) {
    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(list.GetCount()));
    for (const T& v : list) out.push_back(v);
    return out;
}

// A list of the elements in order: ListToVector's inverse.
template <class T>
CList<T> VectorToList(const std::vector<T>& v) {
    CList<T> out;
    for (const T& x : v) out.AddTail(x);
    return out;
}

// A list of pointers that owns what it points to: the destructor and
// DeleteAll delete the elements; RemoveAt only unlinks, as its name says.
template <class T>
class COwnedList : public CList<T*> {
public:
    COwnedList() = default;
    COwnedList(const COwnedList&) = delete;
    COwnedList& operator=(const COwnedList&) = delete;
    ~COwnedList() { DeleteAll(); }
    void DeleteAll() {
        while (!this->IsEmpty()) delete this->RemoveHead();
    }
    void DeleteAt(POSITION p) {
        T* v = this->GetAt(p);
        this->RemoveAt(p);
        delete v;
    }
};

// A growable array indexed from 0.
template <class T>
class CArray {
    std::vector<T> m_data;

public:
    CArray() = default;
    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }
    void SetSize(int n) { m_data.resize(n < 0 ? 0 : static_cast<std::size_t>(n)); }
    void RemoveAll() { m_data.clear(); }
    T& operator[](int i) { return m_data[static_cast<std::size_t>(i)]; }
    const T& operator[](int i) const { return m_data[static_cast<std::size_t>(i)]; }
    T& ElementAt(int i) { return m_data[static_cast<std::size_t>(i)]; }
    const T& GetAt(int i) const { return m_data[static_cast<std::size_t>(i)]; }
    void SetAt(int i, const T& v) { m_data[static_cast<std::size_t>(i)] = v; }
    int Add(const T& v) { m_data.push_back(v); return GetSize() - 1; }
    int Add(T&& v) { m_data.push_back(std::move(v)); return GetSize() - 1; }
    void InsertAt(int i, const T& v, int count = 1) {
        m_data.insert(m_data.begin() + i, static_cast<std::size_t>(count), v);
    }
    void RemoveAt(int i, int count = 1) { m_data.erase(m_data.begin() + i, m_data.begin() + i + count); }
    bool operator==(const CArray&) const = default;
    T* GetData() { return m_data.data(); }
    const T* GetData() const { return m_data.data(); }
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }
};

// An array of polylines, indexed from 0: the pieces of a split polyline.
using CPointListArray = CArray<CPointList>;
