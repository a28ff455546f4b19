// Joining the stretches of a piece outline, in their order, into one list:
// the rule every piece model whose border is a list of stretches along the
// drafting shares (places along the outline, or the drafting points
// themselves).
//
// The first stretch that holds anything starts the list. The second is
// joined by its declared ends (identity tokens: the drafting points it runs
// between) against the first one's: after the first one's end in its own
// order or reversed, else in front of it. From the third on the list grows
// at the side the second chose, by the items at the joint (equal first, then
// equal last, else the nearer end; a tie keeps the stretch's own order at the
// tail and reverses it at the head). An empty stretch adds nothing.
#pragma once

#include "platform/Lists.h"

template <class T, class Distance>
class TOutlineJoin {
public:
    explicit TOutlineJoin(Distance distance) : m_distance(distance) {}

    void Add(const CList<T>& g, const void* start, const void* end) {
        if (m_count == 0) {
            m_joined.AddTail(g);
            if (m_joined.IsEmpty()) return;
            m_count = 1;
            m_start = start;
            m_end = end;
            return;
        }
        if (m_count++ == 1) {
            if (m_end == start) {
                Append(g, false);
            } else if (m_end == end) {
                Append(g, true);
            } else {
                Prepend(g, m_start == start);
                m_head = true;
            }
            return;
        }
        if (g.IsEmpty()) return;
        if (!m_head) {
            const T e = m_joined.GetTail();
            if (g.GetHead() == e) Append(g, false);
            else if (g.GetTail() == e) Append(g, true);
            else Append(g, m_distance(e, g.GetTail()) < m_distance(e, g.GetHead()));
        } else {
            const T h = m_joined.GetHead();
            if (g.GetHead() == h) Prepend(g, true);
            else if (g.GetTail() == h) Prepend(g, false);
            else Prepend(g, !(m_distance(h, g.GetTail()) < m_distance(h, g.GetHead())));
        }
    }

    CList<T>& Joined() { return m_joined; }

private:
    void Append(const CList<T>& g, bool reversed) {
        if (!reversed) {
            m_joined.AddTail(g);
            return;
        }
        for (POSITION p = g.GetTailPosition(); p;) m_joined.AddTail(g.GetPrev(p));
    }
    // g in front of the list: in its own order, or reversed.
    void Prepend(const CList<T>& g, bool reversed) {
        if (reversed) {
            for (POSITION p = g.GetHeadPosition(); p;) m_joined.AddHead(g.GetNext(p));
        } else {
            for (POSITION p = g.GetTailPosition(); p;) m_joined.AddHead(g.GetPrev(p));
        }
    }

    Distance m_distance;
    CList<T> m_joined;
    int m_count = 0;
    bool m_head = false;
    const void* m_start = nullptr;
    const void* m_end = nullptr;
};
