// COldPoint: the base of the 48 point kinds of the oldest format. A kind works
// its position out for a size (ComputePosition); the base caches one position
// per size and hands it out through GetPosition, which asks the kind again
// only while the size is dirty.
//
// GetPosition presets the kind's output with the size's cached position, so a
// kind that writes nothing hands out its last one ((0, 0) after reading). A
// position beyond +-50,000,000 is replaced (a coordinate whose top four bits
// are 1000 keeps its low 20 bits, any other becomes 0), shown in colour 13 and
// answered 0. A size being worked out, or a chain nested past kMaxEvalNesting,
// fails as a missing reference: 0, the cached position, the size left dirty.
// A size outside the style changes nothing and answers 0.
#pragma once

#include "legacy/entities/OldElement.h"

#include <cstdint>

class COldLine;
class COldCurve;

// Positions beyond this bound are replaced.
constexpr int kOldPositionBound = 50000000;

// The degrees of the format to radians, with its own value of pi.
inline double OldRadians(double degrees) { return degrees / 180.0 * 3.14159265359; }

class COldPoint : public COldElement {
public:
    // Hidden until its record says otherwise; parametric; (0, 0) in every size.
    COldPoint(COldStyle* style, WORD color, int subKind);

    int GetSubKind() const override { return m_nSubKind; }
    // 1 and the position in that size; 0 when it cannot be worked out.
    int GetPosition(int size, CPoint& out) const;
    // GetPosition without its range check (the offset point's reference):
    // the cached position while clean, else the kind's construction under
    // the same guard.
    int ComputeUnchecked(int size, CPoint& out) const;
    int IsParametric() const { return m_bParametric; }
    // Whether a piece outline keeps the point as a key point of its curve.
    virtual int IsOutlineKeyPoint() const { return 1; }
    void SetParametric(int parametric) { m_bParametric = parametric; }
    // The cached position of a size (ignored outside); the dirty flag stays.
    void SetStoredPosition(int size, int x, int y);
    CPoint GetStoredPosition(int size) const;

    CRect GetBounds(int size) const override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void Recompute() override;
    int HitTest(int x, int y, double tolerance, int size, CPoint* at, double* distance) override;
    int PickAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override;
    int FindAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override;
    int HitTestVisible(int x, int y, double tolerance, int size, CPoint* at, double* distance) override;
    int PickAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override;
    int FindAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at) override;
    // Every kind reads and writes its own record.
    int Load(CArchive&) override { return 0; }
    int Store(CArchive&) const override { return 0; }

    // ---- The point's own operations, in slot order.
    // The kind's construction at a size: 1 and x, y, or 0 (what it wrote is
    // its fall-back). x and y arrive holding the size's cached position.
    virtual int ComputePosition(int size, int& x, int& y) const;
    virtual int LiesOnLine(const COldLine*) const { return 0; }
    virtual int LiesOnCurve(const COldCurve*) const { return 0; }
    // 0 for points that follow the points around them (relative, linked).
    virtual int HasOwnPosition() const { return 1; }
    virtual int IsIntersectionOf(const COldElement*, const COldElement*, int, int) const { return 0; }
    virtual int IsDisplayed() const { return IsVisible(); }

    // ---- The container's questions of the kinds.
    // Files before version 109: points on a curve (sub-kinds 5, 8, 35, 36)
    // derive their direction from the order of their points on the curve.
    virtual void DeriveDirection() {}
    // Derived points (sub-kinds 13, 14, 26, 27, 33, 34): the point they are
    // derived from; sub-kind 33 also its first direction point. None in the base.
    virtual COldElement* GetBasePoint() const { return nullptr; }
    virtual COldElement* GetFirstDirectionPoint() const { return nullptr; }
    // Sub-kinds 1, 20 and 38 move to a drafted position.
    virtual void SetPosition(int, int) {}
    // Sub-kind 13: 1 when e is one of the two points of its mirror axis.
    virtual int UsesAsMirrorAxis(const COldElement*) const { return 0; }
    // Derived points: a position carried back through the point's
    // transformation into its base point's space (1), or 0 (no such kind).
    virtual int CarryBack(int&, int&) const { return 0; }
    // Derived points: the point they are derived from, set anew.
    virtual void SetBasePoint(COldElement*) {}
    // Sub-kind 2: its two offsets moved by (dx, dy).
    virtual void ShiftFormulas(int, int) {}

protected:
    // HasOwnPosition of a point that answers as its source does (mirrored,
    // rotated and moved points): 1 where the chain comes back to this point
    // or runs deeper than kMaxEvalNesting, or there is no source.
    int HasOwnPositionOf(const COldPoint* source) const;
    // A clean size's cached position (the kinds' first step).
    int CachedIfClean(int size, int& x, int& y) const;
    // Caches the position of a size and clears its dirty flag.
    void StoreComputed(int size, int x, int y) const;

private:
    struct SSlot {
        CPoint position;
        std::uint8_t busy = 0;
    };

    int m_nSubKind;
    int m_bParametric = 1;
    mutable std::vector<SSlot> m_aSlots;
    mutable std::uint8_t m_bAskingOwn = 0;
};
