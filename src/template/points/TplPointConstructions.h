// The point constructions of sub-kinds 1 (free), 2 (formula offsets from a
// reference point), 9 (crossing of two lines) and 20 (kept relative to a
// segment). Each reads its record after the point head and computes its
// position in the frame of CTplPoint::ComputePosition.
#pragma once

#include "template/elements/TplLabel.h"
#include "template/points/TplPoint.h"

class CTplLine;

class CTplPointFree : public CTplPoint {
public:
    CTplPointFree(CTplStyle* style, WORD color) : CTplPoint(1, style, color) {}
    CTplPointFree(CTplStyle* style, WORD color, CPoint drafted) : CTplPoint(1, style, color), m_ptDrafted(drafted) {}
    CTplPointFree(CTplStyle* style, WORD color, int x, int y) : CTplPointFree(style, color, CPoint(x, y)) {}

    void SetDraftedPosition(int x, int y);
    CPoint GetDraftedPosition() const { return m_ptDrafted; }
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    CTplElement* Clone() const override;

protected:
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CPoint m_ptDrafted;
};

class CTplPointOffset : public CTplPoint {
public:
    CTplPointOffset(CTplStyle* style, WORD color);
    CTplPointOffset(CTplStyle* style, WORD color, CTplPoint* reference, const CTplFormula& fx, const CTplFormula& fy);

    void SetConstruction(CTplPoint* reference, const CTplFormula& fx, const CTplFormula& fy);
    void GetConstruction(CTplPoint*& reference, CTplFormula& fx, CTplFormula& fy) const;
    CTplPoint* GetReference() const { return m_pReference; }
    void SetFormulas(const CTplFormula& fx, const CTplFormula& fy);
    void GetFormulas(CTplFormula& fx, CTplFormula& fy) const;
    void SetXLabel(const CTplLabel& label);
    void SetYLabel(const CTplLabel& label);
    CTplLabel GetXLabel() const { return m_labelX; }
    CTplLabel GetYLabel() const { return m_labelY; }

    int GetReferences(std::vector<CTplElement*>& out) const override;
    int RefersTo(const CTplElement* e) const override;
    void ReplaceReference(CTplElement* oldElement, CTplElement* newElement) override;
    void ReplaceDimension(CTplDimension* oldDimension, CTplDimension* newDimension) override;
    void ReplaceMeasure(CTplMeasure* oldMeasure, CTplMeasure* newMeasure) override;
    void SetStyle(CTplStyle* style) override;
    int FreezeMeasure(CTplMeasure* m, int propagate) override;
    int MeasureChanged(CTplMeasure* m, int propagate) override;
    int FreezeDimension(CTplDimension* d, int propagate) override;
    int DimensionChanged(CTplDimension* d, int propagate) override;
    CTplElement* Clone() const override;
    CRect GetLabelBounds() override;
    void ShowLabels(int show) override;
    int AreLabelsShown() const override { return m_labelX.IsShown(); }
    void SetLabelFormula(const CTplLabel* label, CTplFormula formula) override;
    CTplFormula GetLabelFormula(const CTplLabel* label) const override;
    int HitTestAtBase(int x, int y, double tolerance, double* distance) override;
    void OnBaseChanged() override;
    void GetLabelLine(const CTplLabel* label, std::string& text, CPoint& from, CPoint& to) override;
    int HitTestLabel(int x, int y, CTplLabel** label) override;
    int HitTestLabelNear(int x, int y, double tolerance, CTplLabel** label, double* distance) override;
    void DrawLabels(CDC* dc, const CViewTransform& view) override;
    void PlotLabels(CPlotJob* job, const CViewTransform& view) override;
    void LinkReferences() override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    void MarkReferencesUsed() override;
    void RegisterWithReferences() override;
    void RegisterWithDimensions() override;

protected:
    int ConstructPosition(int size, int& x, int& y) override;
    int DirectlyDependsOn(const CTplElement* e) const override;

private:

    CTplPoint* m_pReference = nullptr;
    CTplFormula m_fx;
    CTplFormula m_fy;
    CTplLabel m_labelX;
    CTplLabel m_labelY;
    int m_nIdxReference = -1;
};

class CTplPointLineLine : public CTplPoint {
public:
    CTplPointLineLine(CTplStyle* style, WORD color) : CTplPoint(9, style, color) {}
    CTplPointLineLine(CTplStyle* style, WORD color, CTplLine* first, CTplLine* second);

    void SetLines(CTplLine* first, CTplLine* second);
    void GetLines(CTplLine*& first, CTplLine*& second) const;

    int GetReferences(std::vector<CTplElement*>& out) const override;
    int RefersTo(const CTplElement* e) const override;
    void ReplaceReference(CTplElement* oldElement, CTplElement* newElement) override;
    CTplElement* Clone() const override;
    void LinkReferences() override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    void MarkReferencesUsed() override;
    void RegisterWithReferences() override;
    int IsOnLine(const CTplElement* line) const override;
    int IsIntersectionOf(const CTplElement* a, const CTplElement* b, int x, int y) override;
    int IsShown() const override;

protected:
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CTplLine* m_pLine1 = nullptr;
    CTplLine* m_pLine2 = nullptr;
    int m_nIdxLine1 = -1;
    int m_nIdxLine2 = -1;
};

class CTplPointRelative : public CTplPoint {
public:
    CTplPointRelative(CTplStyle* style, WORD color) : CTplPoint(20, style, color) {}
    CTplPointRelative(CTplStyle* style, WORD color, int x, int y) : CTplPoint(20, style, color), m_ptDrafted(x, y) {}
    CTplPointRelative(CTplStyle* style, WORD color, int x, int y, int mode, CTplPoint* first, CTplPoint* second);

    void SetDraftedPosition(int x, int y);
    void SetConstruction(int x, int y, int mode, CTplPoint* first, CTplPoint* second);
    CPoint GetDraftedPosition() const { return m_ptDrafted; }
    int GetMode() const { return m_nMode; }
    void GetConstruction(CPoint& drafted, int& mode, CTplPoint*& first, CTplPoint*& second) const;

    int GetReferences(std::vector<CTplElement*>& out) const override;
    int RefersTo(const CTplElement* e) const override;
    void ReplaceReference(CTplElement* oldElement, CTplElement* newElement) override;
    CTplElement* Clone() const override;
    void LinkReferences() override;
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) const override;
    void CopyFrom(const CTplElement* source) override;
    void MarkReferencesUsed() override;
    void RegisterWithReferences() override;
    // Searches that pick through PickHandle pass over relative points.
    int PickHandle(int, int, double, int, CTplElement**, double*) override { return 0; }
    int IsFixed() const override { return 0; }

protected:
    int ConstructPosition(int size, int& x, int& y) override;

private:
    CPoint m_ptDrafted;
    int m_nMode = 0;
    CTplPoint* m_pFirst = nullptr;
    CTplPoint* m_pSecond = nullptr;
    int m_nIdxFirst = -1;
    int m_nIdxSecond = -1;
};
