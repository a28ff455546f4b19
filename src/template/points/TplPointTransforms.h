// The points moved rigidly from another point: sub-kinds 26 (turned about a
// centre by an angle), 33 (turned by the angle between two directions), 34
// (carried with a segment laid onto another), 27 (flipped about a centre and
// moved) and 47 (turned about a centre onto a ray). None has a point head or
// a label; the first four grade as their source does.
#pragma once

#include "template/points/TplPointRefs.h"

// Turns its source about a centre by a stored angle, which is a constant of the element and not
// taken from other points.
class CTplPointRotate : public CTplPointFromSource {
public:
    int MapToSource(CPoint& p) override;
    // Leaves the references null and computes nothing, as do the other two-argument constructors
    // here. Such a point gets its content from Load or CopyFrom and its pointers from
    // LinkReferences.
    CTplPointRotate(CTplStyle* style, WORD color) : CTplPointFromSource(26, style, color) {}
    CTplPointRotate(CTplStyle* style, WORD color, CTplPoint* source, CTplPoint* centre, double angle);

    double GetAngle() const { return m_dAngle; }
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    // The source comes from the base class, but its index is kept here. Each pointer must be
    // paired with its own index field, since linking and copying rely on the pairs.
    std::vector<SReference> References() override { return {{&m_pSource, &m_nIdxSource}, {&m_pCentre, &m_nIdxCentre}}; }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplPoint* m_pCentre = nullptr;
    // Goes through TplRadians before it is used, so it is not itself in radians.
    double m_dAngle = 0.0;
    // The index fields matter between Load or CopyFrom and LinkReferences. Store does not read
    // them but asks IndexOf for the current pointers. They start at -1, before any index has been
    // set.
    int m_nIdxSource = -1;
    int m_nIdxCentre = -1;
};

// Turns its source by the angle that two other points span at the centre, so the turn follows when
// those points move.
class CTplPointRotateByAngle : public CTplPointFromSource {
public:
    int MapToSource(CPoint& p) override;
    CTplPointRotateByAngle(CTplStyle* style, WORD color) : CTplPointFromSource(33, style, color) {}
    CTplPointRotateByAngle(CTplStyle* style, WORD color, CTplPoint* source, CTplPoint* centre, CTplPoint* from,
                           CTplPoint* to);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    // This order decides how the references are listed and how a copy's indices pair up. It is not
    // the order of the record, where the centre comes first.
    std::vector<SReference> References() override {
        return {{&m_pSource, &m_nIdxSource}, {&m_pCentre, &m_nIdxCentre}, {&m_pFrom, &m_nIdxFrom}, {&m_pTo, &m_nIdxTo}};
    }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplPoint* m_pCentre = nullptr;
    CTplPoint* m_pFrom = nullptr;
    CTplPoint* m_pTo = nullptr;
    int m_nIdxSource = -1;
    int m_nIdxCentre = -1;
    int m_nIdxFrom = -1;
    int m_nIdxTo = -1;
};

// Carries its source as if it were fixed to the segment from–fromDir, when that segment is laid
// with its start on `to` and pointing at toDir.
class CTplPointMoveRotate : public CTplPointFromSource {
public:
    int MapToSource(CPoint& p) override;
    CTplPointMoveRotate(CTplStyle* style, WORD color) : CTplPointFromSource(34, style, color) {}
    CTplPointMoveRotate(CTplStyle* style, WORD color, CTplPoint* source, CTplPoint* from, CTplPoint* fromDir,
                        CTplPoint* to, CTplPoint* toDir);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    // Here the order agrees with the order of the record in Load and Store.
    std::vector<SReference> References() override {
        return {{&m_pSource, &m_nIdxSource}, {&m_pFrom, &m_nIdxFrom}, {&m_pFromDir, &m_nIdxFromDir},
                {&m_pTo, &m_nIdxTo},         {&m_pToDir, &m_nIdxToDir}};
    }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    // Start of the segment the source is measured against; `to` is where this start lands, and the
    // two direction points supply angles only.
    CTplPoint* m_pFrom = nullptr;
    CTplPoint* m_pFromDir = nullptr;
    CTplPoint* m_pTo = nullptr;
    CTplPoint* m_pToDir = nullptr;
    int m_nIdxSource = -1;
    int m_nIdxFrom = -1;
    int m_nIdxFromDir = -1;
    int m_nIdxTo = -1;
    int m_nIdxToDir = -1;
};

// Mirrors its source about the centre's axes, then shifts it by the vector between two points. The
// mirroring comes first, so the shift itself is not mirrored.
class CTplPointFlipMove : public CTplPointFromSource {
public:
    int MapToSource(CPoint& p) override;
    CTplPointFlipMove(CTplStyle* style, WORD color) : CTplPointFromSource(27, style, color) {}
    // flip 1 mirrors x about the centre's vertical, 2 y about its horizontal,
    // 3 both; the move runs from `from` to `to`.
    CTplPointFlipMove(CTplStyle* style, WORD color, CTplPoint* source, CTplPoint* centre, CTplPoint* from, CTplPoint* to,
                      int flip);

    // A size whose references fail stays dirty: it is asked again next time.
    int ComputePosition(int size, int& x, int& y) override;
    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    std::vector<SReference> References() override {
        return {{&m_pSource, &m_nIdxSource}, {&m_pCentre, &m_nIdxCentre}, {&m_pFrom, &m_nIdxFrom}, {&m_pTo, &m_nIdxTo}};
    }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplPoint* m_pCentre = nullptr;
    CTplPoint* m_pFrom = nullptr;
    CTplPoint* m_pTo = nullptr;
    // The default 0 mirrors nothing, leaving a pure move.
    int m_nFlip = 0;
    int m_nIdxSource = -1;
    int m_nIdxCentre = -1;
    int m_nIdxFrom = -1;
    int m_nIdxTo = -1;
};

// Turns a point about the centre until it lies in the direction of the target. It derives from
// CTplPointConstruction and not from CTplPointFromSource, so it does not take over its source's
// IsFixed and has no MapToSource.
class CTplPointRotateOnto : public CTplPointConstruction {
public:
    CTplPointRotateOnto(CTplStyle* style, WORD color) : CTplPointConstruction(47, style, color) {}
    // sweep 1 turns towards decreasing direction angles, 0 towards increasing ones.
    CTplPointRotateOnto(CTplStyle* style, WORD color, CTplPoint* centre, CTplPoint* rotated, CTplPoint* target,
                        int sweep);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    // The centre comes first here, and the record uses the same order.
    std::vector<SReference> References() override {
        return {{&m_pCentre, &m_nIdxCentre}, {&m_pSource, &m_nIdxSource}, {&m_pTarget, &m_nIdxTarget}};
    }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplPoint* m_pCentre = nullptr;
    // A member of this class, not the base class's m_pSource that the other points use.
    CTplPoint* m_pSource = nullptr;
    CTplPoint* m_pTarget = nullptr;
    int m_nSweep = 1;
    int m_nIdxCentre = -1;
    int m_nIdxSource = -1;
    int m_nIdxTarget = -1;
};
