// The points that carry their position in their record: the free point (1),
// the relative point (20), the three linked points (23-25) and the
// curve-vertex point (38).
//
// Free and relative points hold a drafted position for the base size (and
// every size while parametric); a non-parametric one keeps stored per-size
// positions (mode 2 from version 110; a free point's stored as y then x from
// 164, a relative one's always x then y). The vertex point asks its curve in
// the other sizes and stays dirty there. A linked point records two elements
// and a number and gives no position of its own.
#pragma once

#include "legacy/entities/OldPoint.h"

// The records' common head: visible flag, colour above version 103.
void LoadOldPointHead(COldElement& e, CArchive& ar);

// Free (1) and relative (20) points: one class of two sub-kinds.
class COldPointDrafted : public COldPoint {
public:
    void SetDraftedPosition(int x, int y);
    CPoint GetDraftedPosition() const { return m_drafted; }
    void SetPosition(int x, int y) override { SetDraftedPosition(x, y); }
    int ComputePosition(int size, int& x, int& y) const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const COldElement* other) override;

protected:
    COldPointDrafted(COldStyle* style, WORD color, int subKind) : COldPoint(style, color, subKind) {}
    COldPointDrafted(COldStyle* style, WORD color, int subKind, int x, int y);

private:
    CPoint m_drafted;
};

class COldPointFree : public COldPointDrafted {
public:
    COldPointFree(COldStyle* style, WORD color) : COldPointDrafted(style, color, 1) {}
    COldPointFree(COldStyle* style, WORD color, int x, int y) : COldPointDrafted(style, color, 1, x, y) {}
    COldElement* Clone() const override;
};

class COldPointRelative : public COldPointDrafted {
public:
    COldPointRelative(COldStyle* style, WORD color) : COldPointDrafted(style, color, 20) {}
    COldPointRelative(COldStyle* style, WORD color, int x, int y) : COldPointDrafted(style, color, 20, x, y) {}
    int PickAt(int, int, double, int, COldElement**, CPoint*) override { return 0; }
    int HasOwnPosition() const override { return 0; }
    COldElement* Clone() const override;
};

// Linked to two elements of any kind; never hit, picked or drawn.
class COldPointLinked : public COldPoint {
public:
    void SetLinks(COldElement* a, COldElement* b, int value);
    void GetLinks(COldElement*& a, COldElement*& b, int& value) const;

    int GetReferences(COldElementList& out) const override;
    int RefersTo(const COldElement* e) const override;
    void ReplaceReference(COldElement* oldElement, COldElement* newElement) override;
    int HitTest(int, int, double, int, CPoint*, double*) override { return 0; }
    int PickAt(int, int, double, int, COldElement**, CPoint*) override { return 0; }
    int FindAt(int, int, double, int, COldElement**, CPoint*) override { return 0; }
    COldElement* Clone() const override;
    void LinkReferences() override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const COldElement* other) override;
    void MarkReferencedUsed() override;
    void RegisterAsDependant() override;
    int ComputePosition(int, int&, int&) const override { return 0; }
    int HasOwnPosition() const override { return 0; }

protected:
    COldPointLinked(COldStyle* style, WORD color, int subKind) : COldPoint(style, color, subKind) {}

private:
    COldElement* m_pA = nullptr;
    COldElement* m_pB = nullptr;
    int m_nValue = 0;
    int m_nIndexA = -1;
    int m_nIndexB = -1;
};

template <int SubKind>
class TOldPointLinked : public COldPointLinked {
public:
    TOldPointLinked(COldStyle* style, WORD color) : COldPointLinked(style, color, SubKind) {}
    TOldPointLinked(COldStyle* style, WORD color, COldElement* a, COldElement* b, int value)
        : COldPointLinked(style, color, SubKind) {
        SetLinks(a, b, value);
    }
};
using COldPointLinked23 = TOldPointLinked<23>;
using COldPointLinked24 = TOldPointLinked<24>;
using COldPointLinked25 = TOldPointLinked<25>;

// A point of sub-kind 38 on a curve (none allowed). The link does not keep
// the curve: a curve nothing else uses is deleted, and the container takes it
// off its points first (Purge, DeleteElements, RemoveElement).
class COldPointCurveVertex : public COldPoint {
public:
    COldPointCurveVertex(COldStyle* style, WORD color) : COldPoint(style, color, 38) {}
    COldPointCurveVertex(COldStyle* style, WORD color, int x, int y);
    COldElement* GetCurve() const { return m_pCurve; }
    void SetCurve(COldElement* curve) { m_pCurve = curve; }
    void SetDraftedPosition(int x, int y);
    CPoint GetDraftedPosition() const { return m_drafted; }
    void SetPosition(int x, int y) override { SetDraftedPosition(x, y); }

    void ReplaceReference(COldElement* oldElement, COldElement* newElement) override;
    COldElement* Clone() const override;
    void LinkReferences() override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const COldElement* other) override;
    int ComputePosition(int size, int& x, int& y) const override;

private:
    CPoint m_drafted;
    COldElement* m_pCurve = nullptr;
    int m_nCurveIndex = -1;
};
