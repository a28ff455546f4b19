// Lists and arrays with the class library's shape. A list is doubly linked and
// walked by POSITION; a POSITION names one node and stays valid while other
// elements are inserted or removed. GetNext/GetPrev return the element at the
// position and move the position on (to null past the end).
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

template <class T>
class CList {
    struct Node : __POSITION {
        Node* prev = nullptr;
        Node* next = nullptr;
        T value;
        explicit Node(const T& v) : value(v) {}
        explicit Node(T&& v) : value(std::move(v)) {}
    };
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    std::ptrdiff_t m_count = 0;

    static Node* N(POSITION p) { return static_cast<Node*>(p); }

    template <class U>
    POSITION Link(Node* before, U&& v) {
        Node* n = new Node(std::forward<U>(v));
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
    CList(std::initializer_list<T> init) { for (const T& v : init) AddTail(v); }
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
        for (Node* n = o.m_head; n; n = n->next) Link(nullptr, n->value);
    }
    void AddHead(const CList& o) {
        if (&o == this) { CList copy(o); AddHead(copy); return; }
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
        delete n;
    }
    T RemoveHead() { T v = std::move(m_head->value); RemoveAt(m_head); return v; }
    T RemoveTail() { T v = std::move(m_tail->value); RemoveAt(m_tail); return v; }
    void RemoveAll() {
        Node* n = m_head;
        while (n) { Node* next = n->next; delete n; n = next; }
        m_head = m_tail = nullptr;
        m_count = 0;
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
