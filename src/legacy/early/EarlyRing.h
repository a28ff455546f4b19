// TEarlyRing: the circular, doubly linked list every early-model list is made
// of (nodes, curves, pieces, sizes): a first member and a count; members link
// through their own `previous` and `next`. Every walk ends by the count, so a
// ring whose links loop short of the count cannot spin forever: walks stop
// after `count` steps whatever the links say.
#pragma once

template <class T>
struct TEarlyRing {
    T* head = nullptr;
    int count = 0;

    void Init() {
        head = nullptr;
        count = 0;
    }
    bool IsEmpty() const { return count <= 0 || head == nullptr; }
    T* Tail() const { return head ? head->previous : nullptr; }

    // Links n before pos (pos none only when empty: n becomes the only member).
    void LinkBefore(T* pos, T* n) {
        if (!head || !pos) {
            n->previous = n->next = n;
            head = n;
            count = 1;
            return;
        }
        n->previous = pos->previous;
        n->next = pos;
        pos->previous->next = n;
        pos->previous = n;
        ++count;
    }
    void LinkAfter(T* pos, T* n) {
        if (!head || !pos) {
            LinkBefore(nullptr, n);
            return;
        }
        n->previous = pos;
        n->next = pos->next;
        pos->next->previous = n;
        pos->next = n;
        ++count;
    }
    void AddHead(T* n) {
        LinkBefore(head, n);
        head = n;
    }
    void AddTail(T* n) { LinkBefore(head, n); }

    // Unlinks n (the head moves on when n is it); the member after it, or none
    // once the ring is empty. The member itself is not deleted.
    T* Unlink(T* n) {
        if (count <= 1) {
            Init();
            return nullptr;
        }
        T* after = n->next;
        if (n == head) head = after;
        n->previous->next = after;
        after->previous = n->previous;
        n->previous = n->next = nullptr;
        --count;
        return after;
    }

    // 0-based; none when not below the count.
    T* At(int index) const {
        if (index < 0 || index >= count) return nullptr;
        T* p = head;
        for (int i = 0; i < index && p; ++i) p = p->next;
        return p;
    }
    // 0-based index, -1 when not a member.
    int IndexOf(const T* n) const {
        T* p = head;
        for (int i = 0; i < count && p; ++i, p = p->next)
            if (p == n) return i;
        return -1;
    }
    // Deletes at most count members from the head and empties the ring. The
    // ring is opened first, so a count larger than the ring frees nothing twice.
    void DeleteAll() {
        T* p = head;
        if (p && p->previous) p->previous->next = nullptr;
        for (int i = 0; i < count && p; ++i) {
            T* n = p->next;
            delete p;
            p = n;
        }
        Init();
    }
};
