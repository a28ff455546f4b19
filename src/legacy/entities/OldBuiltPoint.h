// COldPointBuilt: the shared frame of the point kinds worked out from other
// elements (offset, ratio, distance and crossing points): their references
// with the load indices they are read as, the formulas and labels they own by
// value, and every operation that only walks those. A kind names its
// references in its GetReferences order with the element kind each must be
// (a reference of another kind links to nothing), reads its record and works
// its position out; the frame does the rest.
//
// Labels: shown only while the point and the reference they measure from are
// shown (COldStyle::IsPointShown); a label whose reference is missing stays
// hidden and contributes no bounds.
#pragma once

#include "legacy/entities/OldFormula.h"
#include "legacy/entities/OldLabel.h"
#include "legacy/entities/OldPoint.h"

#include <initializer_list>
#include <vector>

class COldPointBuilt;

// A record's body after the point's head, read or written field by field in
// one walk: reading asks the version's conditions, writing writes the newest
// form (every field present).
class COldRecordWalk {
public:
    COldRecordWalk(CArchive& ar, int loading, int version) : m_ar(ar), m_bLoading(loading), m_nVersion(version) {}
    int Loading() const { return m_bLoading; }
    // Reading: the condition; writing: always.
    int Present(int condition) const { return !m_bLoading || condition; }
    int Version() const { return m_nVersion; }
    void Int(int& v);
    void Double(double& v);
    void Ref(COldPointBuilt& p, int i);
    void Formula(COldPointBuilt& p, int i);
    void Label(COldPointBuilt& p, int i);

private:
    CArchive& m_ar;
    int m_bLoading;
    int m_nVersion;
};

class COldPointBuilt : public COldPoint {
public:
    // The point's head (visible flag, colour above 103), then Record.
    int Load(CArchive& ar) override;
    // Kind 1, the sub-kind, the head with its colour, then Record.
    int Store(CArchive& ar) const override;
    int GetReferences(COldElementList& out) const override;
    int RefersTo(const COldElement* e) const override;
    void ReplaceReference(COldElement* oldElement, COldElement* newElement) override;
    void ReplaceDimension(int oldIndex, int newIndex) override;
    void ReplaceMeasure(int oldIndex, int newIndex) override;
    void SetStyle(COldStyle* style) override;
    int FreezeMeasure(int index, int propagate) override;
    int MeasureChanged(int index, int propagate) override;
    int FreezeDimension(int index, int propagate) override;
    int DimensionChanged(int index, int propagate) override;
    COldElement* Clone() const override;
    CRect GetLabelBounds() const override;
    void UpdateLabels(int show) override;
    int IsLabelShown() const override;
    void OnChanged() override;
    void SetLabelsVisible(int show) override { UpdateLabels(show); }
    void LinkReferences() override;
    void CopyFrom(const COldElement* other) override;
    void MarkReferencedUsed() override;
    void RegisterAsDependant() override;
    void RegisterFormulaUse() override;
    void SetLabelFormula(int label, const COldFormula& formula) override;
    COldFormula GetLabelFormula(int label) const override;
    int UsesInFormulas(const COldElement* e) const override;
    // The labels in order (a ratio label's text is never hit): which one, and
    // for the near test its distance. HitTestAtBase: the point's own hit at the base size.
    int HitLabel(int x, int y, int* label) override;
    int HitLabelNear(int x, int y, double tolerance, int* label, double* distance) override;
    int HitTestAtBase(int x, int y, double tolerance, double* distance) override;
    void MoveLabels(int dx, int dy) override;
    void DrawLabels(CDC* dc, const CViewTransform& view) override;

    int GetReferenceCount() const { return static_cast<int>(m_aRefs.size()); }
    COldElement* GetReference(int i) const { return m_aRefs[static_cast<std::size_t>(i)].element; }
    int GetReferenceIndex(int i) const { return m_aRefs[static_cast<std::size_t>(i)].index; }
    // 1 when e is set and is reference i (any pointer to an element).
    int RefIs(int i, const void* e) const { return e && static_cast<const void*>(GetReference(i)) == e; }
    // Of the reference's kind, else nothing changes.
    void SetReference(int i, COldElement* e);
    int GetFormulaCount() const { return static_cast<int>(m_aFormulas.size()); }
    const COldFormula& GetFormula(int i) const { return m_aFormulas[static_cast<std::size_t>(i)]; }
    // ---- The definition's set/get pairs (nothing in the program calls them
    // yet). A setter that moves the point marks it and every element built
    // on it dirty (the style's PropagateChange), so they follow.
    // Every reference in GetReferences order; an entry of the wrong kind, or
    // one missing at the end, is none. Then worked out anew.
    void SetDefinition(const std::vector<COldElement*>& refs);
    std::vector<COldElement*> GetDefinition() const;
    // A copy of formula i.
    void SetFormula(int i, const COldFormula& f);
    COldFormula GetFormulaCopy(int i) const { return GetFormula(i); }
    // A copy of label i; the label stays this point's (its style and owner).
    void SetLabelCopy(int i, const COldLabel& label);
    COldLabel GetLabelCopy(int i) const { return GetLabel(i); }
    int GetLabelCount() const { return static_cast<int>(m_aLabels.size()); }
    const COldLabel& GetLabel(int i) const { return m_aLabels[static_cast<std::size_t>(i)]; }
    COldLabel& GetLabel(int i) { return m_aLabels[static_cast<std::size_t>(i)]; }

protected:
    // refKinds: the element kind of each reference in GetReferences order;
    // labelKinds: COldLabel kinds, each initialised for this point.
    COldPointBuilt(COldStyle* style, WORD color, int subKind, std::initializer_list<int> refKinds, int formulas,
                   std::initializer_list<int> labelKinds);

    // The definition constructors' step: the references in GetReferences
    // order (each of its kind, else none), then the positions worked out.
    void Define(std::initializer_list<COldElement*> refs);
    // The style's base size (0 without a style).
    int BaseSize() const;
    template <class T = COldPoint>
    T* Ref(int i) const {
        return static_cast<T*>(GetReference(i));
    }
    // 1 when every reference named is set.
    int HasRefs(std::initializer_list<int> which) const;
    int HasAllRefs() const;
    // The kind's fields after the head, in record order.
    virtual void Record(COldRecordWalk& walk) = 0;
    void ReadRef(CArchive& ar, int i);
    void WriteRef(CArchive& ar, int i) const;
    // Reset to the style, then read.
    void ReadFormula(CArchive& ar, int i);
    COldFormula& Formula(int i) { return m_aFormulas[static_cast<std::size_t>(i)]; }
    // The reference the labels measure from (-1: none, the labels never show)
    // and any further condition of the kind.
    virtual int LabelReference() const { return 0; }
    virtual int LabelsMayShow() const { return 1; }
    // The kind's own values (flags, counts, angles), copied by CopyFrom and Clone.
    virtual void CopyValues(const COldPointBuilt&) {}
    // A formula changed: the point is dirty in every size.
    void FormulasChanged() { MarkDirty(-1); }
    // A setter changed the definition: this point and what is built on it are dirty.
    void DefinitionChanged();
    // Load of the kinds whose head holds the colour word whatever the version.
    int LoadColourAlways(CArchive& ar);
    // A length label at the base size: formula i's text in the label unit,
    // from reference `from` to this point (nothing without that reference).
    void LengthLabel(int formula, int from, std::string& text, CPoint& a, CPoint& b) const;
    // An angle label at the base size: the negated angle's text, the centre
    // (reference `centre`), the first arm along +x as far as this point or,
    // with dirFrom and dirTo 0 or above, along that direction laid at the
    // centre, the second arm to this point; 1 for a positive angle.
    int AngleLabel(double angle, int centre, int dirFrom, int dirTo, std::string& text, CPoint& c, CPoint& arm1,
                   CPoint& arm2) const;
    // This point's position at the base size (a graded size's fall-back).
    void BasePlace(int& x, int& y) const;

private:
    friend class COldRecordWalk;
    template <class Row>
    int FreezeOrChange(const Row* row, int freeze, int propagate);
    struct SRef {
        COldElement* element = nullptr;
        int index = -1;
        int kind = 0;
    };
    std::vector<SRef> m_aRefs;
    std::vector<COldFormula> m_aFormulas;
    std::vector<COldLabel> m_aLabels;
};

// The position of p at size as the kinds take it: GetPosition's result.
int OldPositionOf(const COldPoint* p, int size, CPoint& out);
