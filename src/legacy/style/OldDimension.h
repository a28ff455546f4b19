// COldDimension: a named distance an old-format style measures between two
// points, straight (type 1) or along a curve (type 2), at the style's base
// size. It is a value for the drafting's formulas (its users register as its
// dependants) and an annotation: a line parallel to what it measures at a
// signed offset (positive: the clockwise side of A->B), with a label
// "name=value" in the style's first font, the line broken where it passes
// through the label box.
//
// References link by kind: A and B only to points, the curve only to a curve;
// anything else (a damaged file's index) links to none and the value is 0.
// Degenerate geometry never divides by zero: with A on B the line lies on the
// points; a curve part that cannot be taken (a point not on the curve) leaves
// the line and label where they were and draws nothing.
#pragma once

#include "legacy/entities/OldElement.h"

#include <string>

class COldStyle;

// The old model's display values shared with its texts. Nothing sets them.
constexpr int kOldLabelUnit = 0;
constexpr int kOldLabelPrecision = 0;
constexpr int kOldMinLabelHeight = 0;   // hundredths of a millimetre
constexpr int kOldFixedTextSize = 0;

class COldDimension : public CObject {
public:
    enum : int { kStraight = 1, kAlongCurve = 2 };

    explicit COldDimension(COldStyle* style);
    COldDimension(COldStyle* style, int type, COldElement* a, COldElement* b, COldElement* curve, std::string name);
    ~COldDimension() override;

    std::string GetName() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }
    int GetType() const { return m_nType; }
    COldStyle* GetStyle() const { return m_pStyle; }
    void SetStyle(COldStyle* style) { m_pStyle = style; }
    void SetElements(COldElement* a, COldElement* b, COldElement* curve);
    void GetElements(COldElement*& a, COldElement*& b, COldElement*& curve) const;
    int RefersTo(const COldElement* e) const;
    // What a formula's term asks: whether the dimension measures the element.
    int MeasuresElement(const COldElement* e) const { return RefersTo(e); }

    int GetValue(int size) const;
    void SetDirty() { m_bDirty = 1; }
    int IsDirty() const { return m_bDirty; }
    int IsValid() const { return m_bValid; }
    void Validate(int flag);
    void GetLabelPlacement(int& orientation, int& offset, CPoint& labelOffset) const;
    void SetLabelPlacement(int orientation, int offset, int dx, int dy);
    int GetOrientation() const { return m_nOrientation; }
    void SetOrientation(int orientation) { m_nOrientation = orientation; m_bDirty = 1; }
    void MoveLabel(int dx, int dy);
    void SetOffsetFromPoint(CPoint p);
    void Update();
    // "name=value": the value at the base size in the old display unit.
    std::string GetLabelText() const;
    CSize MeasureLabel() const;
    void PlaceLabel(int x, int y);
    int HitTestLabel(int x, int y);
    int HitTestLine(int x, int y, double tolerance, double& distance);
    CRect GetBounds();
    CPoint GetLineStart() const { return m_ptStart; }
    CPoint GetLineEnd() const { return m_ptEnd; }
    CRect GetLabelBox() const { return m_rcLabel; }
    double GetLabelScale() const { return m_dLabelScale; }
    void Draw(CDC* dc, const CViewTransform& view);
    void Plot(CPlotJob* job, const CViewTransform& view);

    virtual void LinkReferences();
    // An element being deleted: every link to it becomes none (a damaged
    // file's dimension may hold links it does not keep in use).
    void Forget(const COldElement* e) {
        if (m_pA == e) m_pA = nullptr;
        if (m_pB == e) m_pB = nullptr;
        if (m_pCurve == e) m_pCurve = nullptr;
    }
    virtual int Load(CArchive& ar);
    virtual int Store(CArchive& ar) const;
    virtual void CopyFrom(const COldDimension& other);

    void MarkReferencesUsed();
    void RegisterWithReferences();
    void AddDependant(COldElement* e) { m_lstDependants.AddTail(e); }
    void ClearDependants() { m_lstDependants.RemoveAll(); }
    void CopyDependants(COldElementList& out) const { out.RemoveAll(); out.AddTail(m_lstDependants); }
    const COldElementList& Dependants() const { return m_lstDependants; }

private:
    // Every referenced element that is set (A, B, the curve), whatever the
    // type measures.
    template <class F>
    void ForEachReference(F&& f) const;
    int BasePosition(const COldElement* e, CPoint& out) const;
    // The curve part A..B at the base size, shifted by the offset side vector
    // when `shifted`; 0 when it cannot be taken.
    int CurvePart(CPointList& part, CPoint& head, CPoint& dir) const;
    CSize SideShift(CPoint from, CPoint to) const;

    std::string m_strName;
    COldStyle* m_pStyle;
    int m_nType = 0;
    COldElement* m_pA = nullptr;
    COldElement* m_pB = nullptr;
    COldElement* m_pCurve = nullptr;
    int m_nIndexA = -1;
    int m_nIndexB = -1;
    int m_nIndexCurve = -1;
    int m_bValid = 1;
    int m_bDirty = 1;
    int m_nOrientation = 4;
    CPoint m_ptStart;
    CPoint m_ptEnd;
    int m_nOffset = 0;
    CPoint m_ptLabelOffset;
    CRect m_rcLabel;
    double m_dLabelScale = 1.0;
    COldElementList m_lstDependants;
};
