// Points placed where another point (their source) lands when mirrored in a
// line (13) or through a point (14), turned about a centre by a stored angle
// (26), flipped about a centre and moved (27), turned by the angle between two
// directions (33), carried along with a direction (34), or turned about a
// centre onto the ray through a target (47).
//
// References are asked in order up to the first that gives no position; the
// point is placed only when all gave one (result 1), else it keeps its
// cached position with result 0. Only 13, 14 and 47 keep the positions an
// open spline stored for them away from the base size; 27 stays dirty after
// a failure; 47 in a graded size without its references stands at its base
// size's position. Sums of positions are taken in 64 bits and clamped. A
// point follows its source's HasOwnPosition (but 47, which has its own).
//
// Moving or inserting on a derived point carries the position back through
// the inverse of its construction at the base size (CarryBack): mirrors are
// their own inverse, turns turn back, a flip-and-move moves back then flips
// again, a move-and-turn turns back about its centre before it moves back.
#pragma once

#include "legacy/entities/OldBuiltPoint.h"

class COldPointMoved : public COldPointBuilt {
public:
    COldElement* GetBasePoint() const override { return GetReference(SourceIndex()); }
    int HasOwnPosition() const override { return HasOwnPositionOf(Ref(SourceIndex())); }
    int ComputePosition(int size, int& x, int& y) const override;
    // The position that lands on (x, y): 1, or 0 with (x, y) kept when a
    // reference other than the source gives no base-size position.
    int CarryBack(int& x, int& y) const override;
    // The source set anew (of its kind, else nothing changes); the point and
    // what is built on it follow.
    void SetBasePoint(COldElement* e) override;

protected:
    COldPointMoved(COldStyle* style, WORD color, int subKind, int refs, int honoursFlag);
    int LabelReference() const override { return -1; }
    // The reference that is the source point.
    virtual int SourceIndex() const { return 0; }
    // The position from the references' positions (in GetReferences order).
    virtual CPoint Place(const CPoint* at) const = 0;
    // Place's inverse for p, the other references at `at` (the source's
    // entry unused); 0 for a kind without one.
    virtual int Unplace(const CPoint& p, const CPoint* at, CPoint& out) const = 0;
    // Asked before any reference: 13 and 14 ask none when one is missing.
    virtual int AsksNoneWhenOneIsMissing() const { return 0; }
    virtual int ClearsOnFailure() const { return 1; }
    virtual int FallsBackToBase() const { return 0; }

private:
    int m_bHonoursFlag;
};

class COldPointMirrorLine : public COldPointMoved {
public:
    COldPointMirrorLine(COldStyle* style, WORD color) : COldPointMoved(style, color, 13, 3, 1) {}
    void Record(COldRecordWalk& walk) override;
    int UsesAsMirrorAxis(const COldElement* e) const override { return RefIs(1, e) || RefIs(2, e); }

protected:
    CPoint Place(const CPoint* at) const override;
    int Unplace(const CPoint& p, const CPoint* at, CPoint& out) const override;
    int AsksNoneWhenOneIsMissing() const override { return 1; }
};

class COldPointMirrorPoint : public COldPointMoved {
public:
    COldPointMirrorPoint(COldStyle* style, WORD color) : COldPointMoved(style, color, 14, 2, 1) {}
    void Record(COldRecordWalk& walk) override;

protected:
    CPoint Place(const CPoint* at) const override;
    int Unplace(const CPoint& p, const CPoint* at, CPoint& out) const override;
    int AsksNoneWhenOneIsMissing() const override { return 1; }
};

class COldPointRotate : public COldPointMoved {
public:
    COldPointRotate(COldStyle* style, WORD color) : COldPointMoved(style, color, 26, 2, 0) {}
    double GetAngle() const { return m_dAngle; }
    void SetAngle(double a) { m_dAngle = a, MarkDirty(-1); }
    int IsCentre(const COldElement* e) const { return RefIs(1, e); }
    void Record(COldRecordWalk& walk) override;

protected:
    CPoint Place(const CPoint* at) const override;
    int Unplace(const CPoint& p, const CPoint* at, CPoint& out) const override;
    void CopyValues(const COldPointBuilt& other) override;

private:
    double m_dAngle = 0.0;
};

class COldPointFlipMove : public COldPointMoved {
public:
    COldPointFlipMove(COldStyle* style, WORD color) : COldPointMoved(style, color, 27, 4, 0) {}
    int GetMode() const { return m_nMode; }
    // 1 flips x, 2 y, 3 both about the centre; any other value none.
    void SetMode(int mode) { m_nMode = mode, MarkDirty(-1); }
    int IsCentre(const COldElement* e) const { return RefIs(1, e); }
    void Record(COldRecordWalk& walk) override;

protected:
    CPoint Place(const CPoint* at) const override;
    int Unplace(const CPoint& p, const CPoint* at, CPoint& out) const override;
    int ClearsOnFailure() const override { return 0; }
    void CopyValues(const COldPointBuilt& other) override;

private:
    int m_nMode = 0;
};

class COldPointRotateByAngle : public COldPointMoved {
public:
    COldPointRotateByAngle(COldStyle* style, WORD color) : COldPointMoved(style, color, 33, 4, 0) {}
    COldElement* GetFirstDirectionPoint() const override { return GetReference(2); }
    void Record(COldRecordWalk& walk) override;

protected:
    CPoint Place(const CPoint* at) const override;
    int Unplace(const CPoint& p, const CPoint* at, CPoint& out) const override;
};

class COldPointMoveRotate : public COldPointMoved {
public:
    COldPointMoveRotate(COldStyle* style, WORD color) : COldPointMoved(style, color, 34, 5, 0) {}
    void Record(COldRecordWalk& walk) override;

protected:
    CPoint Place(const CPoint* at) const override;
    int Unplace(const CPoint& p, const CPoint* at, CPoint& out) const override;
};

// References: centre, source, target.
class COldPointRotateOnto : public COldPointMoved {
public:
    COldPointRotateOnto(COldStyle* style, WORD color) : COldPointMoved(style, color, 47, 3, 1) {}
    int GetSweep() const { return m_nSweep; }
    int Load(CArchive& ar) override { return LoadColourAlways(ar); }
    void Record(COldRecordWalk& walk) override;
    int HasOwnPosition() const override { return 1; }
    // Not a derived point: nothing carries back through it.
    COldElement* GetBasePoint() const override { return nullptr; }
    int CarryBack(int&, int&) const override { return 0; }
    void SetBasePoint(COldElement*) override {}

protected:
    int SourceIndex() const override { return 1; }
    CPoint Place(const CPoint* at) const override;
    int Unplace(const CPoint& p, const CPoint* at, CPoint& out) const override;
    int FallsBackToBase() const override { return 1; }
    void CopyValues(const COldPointBuilt& other) override;

private:
    int m_nSweep = 1;
};
