// The point constructions where elements meet, and the mirrors: sub-kinds 10
// (a crossing of two circles of formula radius), 11 (the n-th crossing of a
// line with a curve), 12 (of two curves), 13 (a point mirrored about the line
// through two points) and 14 (mirrored through a point). Where a crossing
// fails in a size other than the base size the point takes the base size's
// geometry and reports the failure.
#pragma once

#include "template/points/TplPointFormulas.h"

class CTplCurve;
class CTplLine;

// Both radii are formulas, so the class builds on CTplPointFormulas and hands them out through
// Formulas(); the centres go out through References().
class CTplPointCircleCircle : public CTplPointFormulas {
public:
    CTplPointCircleCircle(CTplStyle* style, WORD color);
    CTplPointCircleCircle(CTplStyle* style, WORD color, CTplPoint* centre1, const CTplFormula& radius1,
                          CTplPoint* centre2, const CTplFormula& radius2, int choice);

    void SetConstruction(CTplPoint* centre1, const CTplFormula& radius1, CTplPoint* centre2,
                         const CTplFormula& radius2, int choice);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    // Each pair gives the address of a pointer and of the index that stands for it in a file, so
    // code holding the list can change either in place. The pairs point into this object and must
    // not outlive it.
    std::vector<SReference> References() override { return {{&m_pCentre1, &m_nIdxCentre1}, {&m_pCentre2, &m_nIdxCentre2}}; }
    int ConstructPosition(int size, int& x, int& y) override;
    std::vector<CTplFormula*> Formulas() override { return {&m_radius1, &m_radius2}; }

private:
    CTplPoint* m_pCentre1 = nullptr;
    CTplFormula m_radius1;
    CTplPoint* m_pCentre2 = nullptr;
    CTplFormula m_radius2;
    // Two circles can meet at two places, so centres and radii alone do not fix the point and this
    // value has to be kept with them.
    int m_nChoice = 0;
    int m_nIdxCentre1 = -1;
    int m_nIdxCentre2 = -1;
};

// Sub-kinds 11 and 12: the n-th crossing (from 1; the last when there are fewer).
class CTplPointLineCurve : public CTplPointConstruction {
public:
    // Leaves line and curve null and asks for crossing 1. The references must be set, by
    // SetConstruction or through the References() pairs, before a crossing can exist.
    CTplPointLineCurve(CTplStyle* style, WORD color) : CTplPointConstruction(11, style, color) {}
    CTplPointLineCurve(CTplStyle* style, WORD color, CTplLine* line, CTplCurve* curve, int crossing);

    void SetConstruction(CTplLine* line, CTplCurve* curve, int crossing);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    // Overridden together with IsOnCurve, because a crossing lies on both of its elements.
    int IsOnLine(const CTplElement* line) const override;
    int IsOnCurve(const CTplElement* curve) const override;
    int IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) override;
    int IsShown() const override;

protected:
    std::vector<SReference> References() override { return {{&m_pLine, &m_nIdxLine}, {&m_pCurve, &m_nIdxCurve}}; }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplLine* m_pLine = nullptr;
    CTplCurve* m_pCurve = nullptr;
    int m_nCrossing = 1;
    int m_nIdxLine = -1;
    int m_nIdxCurve = -1;
};

class CTplPointCurveCurve : public CTplPointConstruction {
public:
    CTplPointCurveCurve(CTplStyle* style, WORD color) : CTplPointConstruction(12, style, color) {}
    CTplPointCurveCurve(CTplStyle* style, WORD color, CTplCurve* first, CTplCurve* second, int crossing);

    void SetConstruction(CTplCurve* first, CTplCurve* second, int crossing);

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    // Both references are curves, so there is no IsOnLine override here, unlike sub-kind 11.
    int IsOnCurve(const CTplElement* curve) const override;
    int IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) override;
    int IsShown() const override;

protected:
    // First and second curve have the same type, so the order of the pairs is what tells them
    // apart.
    std::vector<SReference> References() override { return {{&m_pCurve1, &m_nIdxCurve1}, {&m_pCurve2, &m_nIdxCurve2}}; }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplCurve* m_pCurve1 = nullptr;
    CTplCurve* m_pCurve2 = nullptr;
    int m_nCrossing = 1;
    int m_nIdxCurve1 = -1;
    int m_nIdxCurve2 = -1;
};

// Sub-kinds 13 and 14 grade as the point they mirror does (IsFixed); a damaged
// file's chain of mirrors that closes on itself answers as the base does.
class CTplPointMirror : public CTplPointFromSource {
public:
    using CTplPointFromSource::CTplPointFromSource;
};

// The mirrored point lives in the inherited m_pSource; this class adds the two points that span
// the axis.
class CTplPointMirrorLine : public CTplPointMirror {
public:
    CTplPointMirrorLine(CTplStyle* style, WORD color) : CTplPointMirror(13, style, color) {}
    CTplPointMirrorLine(CTplStyle* style, WORD color, CTplPoint* mirrored, CTplPoint* line1, CTplPoint* line2);

    void SetConstruction(CTplPoint* mirrored, CTplPoint* line1, CTplPoint* line2);
    // Changes p in place. A reflection undoes itself: about the vertical axis x = 10, 3 goes to 17
    // and 17 goes back to 3.
    int MapToSource(CPoint& p) override;
    // Answers for the axis points; the mirrored point gives 0 unless it is also one of them.
    int IsMirrorLinePoint(const CTplElement* e) const { return AnyOf(e, m_pLine1, m_pLine2); }

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    std::vector<SReference> References() override { return {{&m_pSource, &m_nIdxMirrored}, {&m_pLine1, &m_nIdxLine1}, {&m_pLine2, &m_nIdxLine2}}; }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    // The test of e comes first because an axis point may still be null: a null e would otherwise
    // equal it and count as a match.
    static int AnyOf(const CTplElement* e, const CTplPoint* a, const CTplPoint* b) { return e && (e == a || e == b) ? 1 : 0; }

    CTplPoint* m_pLine1 = nullptr;
    CTplPoint* m_pLine2 = nullptr;
    // Index for the inherited m_pSource, which References() pairs with it.
    int m_nIdxMirrored = -1;
    int m_nIdxLine1 = -1;
    int m_nIdxLine2 = -1;
};

// A mirror through a point is a half turn, so one centre takes the place of the two axis points.
class CTplPointMirrorPoint : public CTplPointMirror {
public:
    CTplPointMirrorPoint(CTplStyle* style, WORD color) : CTplPointMirror(14, style, color) {}
    CTplPointMirrorPoint(CTplStyle* style, WORD color, CTplPoint* mirrored, CTplPoint* centre);

    void SetConstruction(CTplPoint* mirrored, CTplPoint* centre);
    // A half turn is its own inverse too: about centre (10, 5), (3, 4) goes to (17, 6) and that
    // goes back to (3, 4).
    int MapToSource(CPoint& p) override;

    CTplElement* Clone() const override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;

protected:
    std::vector<SReference> References() override { return {{&m_pSource, &m_nIdxMirrored}, {&m_pCentre, &m_nIdxCentre}}; }
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplPoint* m_pCentre = nullptr;
    int m_nIdxMirrored = -1;
    int m_nIdxCentre = -1;
};
