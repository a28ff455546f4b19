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
    COldPoint* GetSourcePoint() const { return Ref(SourceIndex()); }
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
    COldPointMirrorLine(COldStyle* style, WORD color, COldPoint* source, COldPoint* a, COldPoint* b)
        : COldPointMirrorLine(style, color) {
        SetDefinition(source, a, b);
    }
    // The whole definition, in the constructor's order; setting works the point out again.
    void SetDefinition(COldPoint* source, COldPoint* a, COldPoint* b) { Define({source, a, b}); }
    void GetDefinition(COldPoint*& source, COldPoint*& a, COldPoint*& b) const {
        source = Ref(0), a = Ref(1), b = Ref(2);
    }
    void Record(COldRecordWalk& walk) override;
    int UsesAsMirrorAxis(const COldElement* e) const override { return UsesLinePoint(e); }
    int UsesLinePoint(const COldElement* e) const { return RefIs(1, e) || RefIs(2, e); }
    // A new source: the point is worked out again and its dependants follow.
    void ReplaceSourcePoint(COldPoint* source);

protected:
    CPoint Place(const CPoint* at) const override;
    int Unplace(const CPoint& p, const CPoint* at, CPoint& out) const override;
    int AsksNoneWhenOneIsMissing() const override { return 1; }
};

class COldPointMirrorPoint : public COldPointMoved {
public:
    COldPointMirrorPoint(COldStyle* style, WORD color) : COldPointMoved(style, color, 14, 2, 1) {}
    COldPointMirrorPoint(COldStyle* style, WORD color, COldPoint* source, COldPoint* centre)
        : COldPointMirrorPoint(style, color) {
        SetDefinition(source, centre);
    }
    void SetDefinition(COldPoint* source, COldPoint* centre) { Define({source, centre}); }
    void GetDefinition(COldPoint*& source, COldPoint*& centre) const { source = Ref(0), centre = Ref(1); }
    void Record(COldRecordWalk& walk) override;

protected:
    CPoint Place(const CPoint* at) const override;
    int Unplace(const CPoint& p, const CPoint* at, CPoint& out) const override;
    int AsksNoneWhenOneIsMissing() const override { return 1; }
};

class COldPointRotate : public COldPointMoved {
public:
    COldPointRotate(COldStyle* style, WORD color) : COldPointMoved(style, color, 26, 2, 0) {}
    COldPointRotate(COldStyle* style, WORD color, COldPoint* source, COldPoint* centre, double angle)
        : COldPointRotate(style, color) {
        SetDefinition(source, centre, angle);
    }
    void SetDefinition(COldPoint* source, COldPoint* centre, double angle) {
        m_dAngle = angle;
        Define({source, centre});
    }
    void GetDefinition(COldPoint*& source, COldPoint*& centre, double& angle) const {
        source = Ref(0), centre = Ref(1), angle = m_dAngle;
    }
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
    COldPointFlipMove(COldStyle* style, WORD color, COldPoint* source, COldPoint* centre, COldPoint* from,
                      COldPoint* to, int mode)
        : COldPointFlipMove(style, color) {
        SetDefinition(source, centre, from, to, mode);
    }
    void SetDefinition(COldPoint* source, COldPoint* centre, COldPoint* from, COldPoint* to, int mode) {
        m_nMode = mode;
        Define({source, centre, from, to});
    }
    void GetDefinition(COldPoint*& source, COldPoint*& centre, COldPoint*& from, COldPoint*& to, int& mode) const {
        source = Ref(0), centre = Ref(1), from = Ref(2), to = Ref(3), mode = m_nMode;
    }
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
    COldPointRotateByAngle(COldStyle* style, WORD color, COldPoint* source, COldPoint* centre, COldPoint* a,
                           COldPoint* b)
        : COldPointRotateByAngle(style, color) {
        SetDefinition(source, centre, a, b);
    }
    void SetDefinition(COldPoint* source, COldPoint* centre, COldPoint* a, COldPoint* b) {
        Define({source, centre, a, b});
    }
    void GetDefinition(COldPoint*& source, COldPoint*& centre, COldPoint*& a, COldPoint*& b) const {
        source = Ref(0), centre = Ref(1), a = Ref(2), b = Ref(3);
    }
    COldElement* GetFirstDirectionPoint() const override { return GetReference(2); }
    void Record(COldRecordWalk& walk) override;

protected:
    CPoint Place(const CPoint* at) const override;
    int Unplace(const CPoint& p, const CPoint* at, CPoint& out) const override;
};

class COldPointMoveRotate : public COldPointMoved {
public:
    COldPointMoveRotate(COldStyle* style, WORD color) : COldPointMoved(style, color, 34, 5, 0) {}
    // P carried by the move F -> C, then turned about C so that X lands on the ray C -> D.
    COldPointMoveRotate(COldStyle* style, WORD color, COldPoint* p, COldPoint* f, COldPoint* x, COldPoint* c,
                        COldPoint* d)
        : COldPointMoveRotate(style, color) {
        SetDefinition(p, f, x, c, d);
    }
    void SetDefinition(COldPoint* p, COldPoint* f, COldPoint* x, COldPoint* c, COldPoint* d) {
        Define({p, f, x, c, d});
    }
    void GetDefinition(COldPoint*& p, COldPoint*& f, COldPoint*& x, COldPoint*& c, COldPoint*& d) const {
        p = Ref(0), f = Ref(1), x = Ref(2), c = Ref(3), d = Ref(4);
    }
    void Record(COldRecordWalk& walk) override;

protected:
    CPoint Place(const CPoint* at) const override;
    int Unplace(const CPoint& p, const CPoint* at, CPoint& out) const override;
};

// References: centre, source, target.
class COldPointRotateOnto : public COldPointMoved {
public:
    COldPointRotateOnto(COldStyle* style, WORD color) : COldPointMoved(style, color, 47, 3, 1) {}
    COldPointRotateOnto(COldStyle* style, WORD color, COldPoint* centre, COldPoint* source, COldPoint* target,
                        int sweep)
        : COldPointRotateOnto(style, color) {
        SetDefinition(centre, source, target, sweep);
    }
    void SetDefinition(COldPoint* centre, COldPoint* source, COldPoint* target, int sweep) {
        m_nSweep = sweep;
        Define({centre, source, target});
    }
    void GetDefinition(COldPoint*& centre, COldPoint*& source, COldPoint*& target, int& sweep) const {
        centre = Ref(0), source = Ref(1), target = Ref(2), sweep = m_nSweep;
    }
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
