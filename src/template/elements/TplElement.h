// CTplElement: the base of every drafting element of a template (points 1,
// lines 2, curves 4, texts 8): kind, owner style, visibility, palette colour,
// one dirty flag per size, the used flag of the purge after reading and the
// three back-reference lists the style rebuilds before each propagation.
// Elements never own each other; references are plain pointers, linked by
// kind after reading (an index naming another kind links to none).
#pragma once

#include "template/TplFormula.h"

#include "geometry/ViewTransform.h"
#include "platform/Lists.h"
#include "platform/Types.h"

#include <string>
#include <vector>

class CArchive;
class CDC;
class CPlotJob;
class CTplStyle;
class CTplDimension;
class CTplMeasure;
class CTplPiece;
class CTplLabel;

class CTplElement {
public:
    enum : int { kPoint = 1, kLine = 2, kCurve = 4, kText = 8 };

    CTplElement(int kind, CTplStyle* style, WORD color);
    virtual ~CTplElement() = default;
    CTplElement(const CTplElement&) = delete;
    CTplElement& operator=(const CTplElement&) = delete;

    int GetKind() const { return m_nKind; }
    CTplStyle* GetStyle() const { return m_pStyle; }
    int IsVisible() const { return m_bVisible; }
    void SetColor(WORD color) { m_wColor = color; }
    WORD GetColor() const { return m_wColor; }
    // -1: every size. The base size (or -1) also lets the labels lay out anew.
    void MarkDirty(int size);
    void ClearDirty(int size);
    int IsDirty(int size) const;
    int GetSizeSlots() const { return static_cast<int>(m_aDirty.size()); }
    void SetLoadIndex(int index) { m_nIndex = index; }
    int GetLoadIndex() const { return m_nIndex; }
    void SetUsed(int used) { m_bUsed = used; }
    int IsUsed() const { return m_bUsed; }
    void AddDependant(CTplElement* e) { m_lstDependants.push_back(e); }
    void AddReferrer(CTplPiece* p) { m_lstReferrers.push_back(p); }
    void AddToThirdList(CTplDimension* d) { m_lstDimensions.push_back(d); }
    void ClearDependants() { m_lstDependants.clear(); }
    void ClearReferrers() { m_lstReferrers.clear(); }
    void ClearThirdList() { m_lstDimensions.clear(); }
    void GetDependants(std::vector<CTplElement*>& out) const { out = m_lstDependants; }
    void GetReferrers(std::vector<CTplPiece*>& out) const { out = m_lstReferrers; }
    void GetThirdList(std::vector<CTplDimension*>& out) const { out = m_lstDimensions; }
    const std::vector<CTplElement*>& Dependants() const { return m_lstDependants; }
    const std::vector<CTplPiece*>& Referrers() const { return m_lstReferrers; }
    const std::vector<CTplDimension*>& ThirdList() const { return m_lstDimensions; }

    virtual void SetVisible(int visible);
    // Through any chain of references; each element is asked once (a damaged
    // file may hold cycles).
    virtual int DependsOn(const CTplElement* e) const;
    virtual CRect GetBounds(int size);
    virtual int GetReferences(std::vector<CTplElement*>& out) const;
    virtual void InsertSize(int index);
    virtual void RemoveSize(int index);
    virtual int RefersTo(const CTplElement* e) const;
    virtual void ReplaceReference(CTplElement* oldElement, CTplElement* newElement);
    virtual void ReplaceDimension(CTplDimension* oldDimension, CTplDimension* newDimension);
    virtual void ReplaceMeasure(CTplMeasure* oldMeasure, CTplMeasure* newMeasure);
    virtual void SetStyle(CTplStyle* style) { m_pStyle = style; }
    virtual int FreezeMeasure(CTplMeasure* m, int propagate);
    virtual int MeasureChanged(CTplMeasure* m, int propagate);
    virtual int FreezeDimension(CTplDimension* d, int propagate);
    virtual int DimensionChanged(CTplDimension* d, int propagate);
    virtual void RecomputeAll() {}
    virtual int HitTest(int x, int y, double tolerance, int size, CPoint* nearest, double* distance);
    virtual int PickHandle(int x, int y, double tolerance, int size, CTplElement** point, double* distance);
    virtual int PickDefiningPoint(int x, int y, double tolerance, int size, CTplElement** point, double* distance);
    virtual int HitTestShown(int x, int y, double tolerance, int size, CPoint* nearest, double* distance);
    virtual int PickHandleShown(int x, int y, double tolerance, int size, CTplElement** point, double* distance);
    virtual int PickDefiningPointShown(int x, int y, double tolerance, int size, CTplElement** point, double* distance);
    // Only on a real device context, clipped to its own device rectangle.
    virtual void Draw(int size, CDC* dc, const CViewTransform& view);
    virtual void Plot(int size, CPlotJob* job, const CViewTransform& view);
    virtual void DrawHighlight(int size, CDC* dc, const CViewTransform& view);
    virtual void DrawHighlightAll(int size, CDC* dc, const CViewTransform& view) { DrawHighlight(size, dc, view); }
    virtual CTplElement* Clone() const { return nullptr; }
    virtual CRect GetLabelBounds() { return {}; }
    virtual void ShowLabels(int) {}
    virtual int AreLabelsShown() const { return 0; }
    virtual void SetLabelFormula(const CTplLabel* label, CTplFormula formula);
    virtual void SetLabelValue(const CTplLabel* label, double value);
    virtual CTplFormula GetLabelFormula(const CTplLabel* label) const;
    virtual double GetLabelValue(const CTplLabel* label) const;
    virtual int HitTestLabel(int x, int y, CTplLabel** label);
    virtual int HitTestLabelNear(int x, int y, double tolerance, CTplLabel** label, double* distance);
    virtual int HitTestAtBase(int x, int y, double tolerance, double* distance);
    virtual void OnBaseChanged() {}
    virtual void GetLabelLine(const CTplLabel* label, std::string& text, CPoint& from, CPoint& to);
    virtual void GetLabelAngle(const CTplLabel* label, std::string& text, CPoint& a, CPoint& b, CPoint& c, int& flag);
    // Equal parts: their count and the span's ends at the base size.
    virtual void GetLabelSpan(const CTplLabel*, int&, CPoint&, CPoint&) {}
    // A length along a curve: its text and the stretch of the curve at the base size.
    virtual void GetLabelPath(const CTplLabel*, std::string&, CPointList&) {}
    virtual void DrawLabels(CDC*, const CViewTransform&) {}
    virtual void PlotLabels(CPlotJob*, const CViewTransform&) {}
    virtual void LinkReferences() {}
    virtual int Load(CArchive&) { return 1; }
    // 0: a class without a record of its own writes nothing, and says so.
    virtual int Store(CArchive&) const { return 0; }
    virtual void CopyFrom(const CTplElement*) {}
    virtual void MarkReferencesUsed() {}
    virtual void RegisterWithReferences() {}
    virtual void RegisterWithDimensions() {}

protected:
    // The device rectangle of dc, where drawing is clipped.
    static CRect DeviceRect(const CDC& dc);
    // The head every element record starts with: visible flag, and the colour
    // from version 104 on.
    void LoadHead(CArchive& ar);
    void StoreHead(CArchive& ar) const;
    void SetVisibleFlag(int visible) { m_bVisible = visible; }

    // What this element itself depends on, without following references:
    // its references, and for points with formulas the formulas' dimensions.
    virtual int DirectlyDependsOn(const CTplElement* e) const { return RefersTo(e); }

private:

    int m_nKind;
    int m_bVisible = 1;
    std::vector<int> m_aDirty;
    CTplStyle* m_pStyle;
    WORD m_wColor;
    int m_nIndex = -1;
    int m_bUsed = 0;
    std::vector<CTplElement*> m_lstDependants;
    std::vector<CTplPiece*> m_lstReferrers;
    std::vector<CTplDimension*> m_lstDimensions;
};
