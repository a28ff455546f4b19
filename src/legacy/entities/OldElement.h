// COldElement: the base of every drawing element of the oldest design-file
// format (points 1, lines 2, curves 4, texts 8): id, kind, visible flag, one
// dirty flag per size of its style, owner, palette colour index and three
// bookkeeping lists (dependants, the piece items and the dimensions that refer
// to it), with the base answer of every virtual operation: an element of the
// base refers to nothing, has no bounds, no labels and reads an empty body.
// The kinds (OldPoint.h, OldLine.h, OldCurve.h and the files after them)
// override what they need; the container (COldStyle) talks to this interface.
//
// Derived values (a point's position, a curve's polylines) are caches filled
// by calls that look like reads, so they sit behind const; UI thread only.
//
// NewOldElement makes the element of a record's kind and sub-kind; it answers
// null for a class this version cannot read yet (the reader then refuses the
// file by name), and OldElementClassExists says whether the pair names a class
// of the format at all (else the record is damaged). OldPointAt, OldLineAt and
// OldCurveAt turn a stored list position into an element of that kind, or
// none: a reference of the wrong kind in a damaged file links to nothing.
#pragma once

#include "geometry/ViewTransform.h"
#include "platform/Lists.h"
#include "platform/Types.h"

#include <string>
#include <vector>

class CArchive;
class CDC;
class CPlotJob;
class COldStyle;
class COldDimension;
class COldPiece;
class COldElement;
class COldPoint;
class COldLine;
class COldCurve;
class COldFormula;
class COldLabel;

using COldElementList = CList<COldElement*>;
using COldDimensionList = CList<COldDimension*>;
using COldPieceList = CList<COldPiece*>;

class COldElement : public CObject {
public:
    enum : int { kPoint = 1, kLine = 2, kCurve = 4, kText = 8 };

    // Every dirty flag set, visible, id, tag and state 0.
    COldElement(int kind, COldStyle* style, WORD color);
    ~COldElement() override;
    COldElement(const COldElement&) = delete;
    COldElement& operator=(const COldElement&) = delete;

    COldStyle* GetStyle() const { return m_pStyle; }
    int GetKind() const { return m_nKind; }
    int IsVisible() const { return m_bVisible; }
    void SetColor(WORD color) { m_wColor = color; }
    WORD GetColor() const { return m_wColor; }
    void SetIdValue(int id) { m_nId = id; }
    // The record's second header word, kept and never interpreted.
    void SetTag(int tag) { m_nTag = tag; }
    int GetTag() const { return m_nTag; }
    void SetState(int state) { m_nState = state; }
    int GetState() const { return m_nState; }
    void SetLoadIndex(int index) { m_nLoadIndex = index; }
    int GetLoadIndex() const { return m_nLoadIndex; }
    void SetUsed(int used) { m_bUsed = used; }
    int IsUsed() const { return m_bUsed; }
    // -1: every size. All sizes or the base size also call OnChanged.
    void MarkDirty(int size);
    // A derived value of the size is current again (a cache: callable on a
    // const element).
    void ClearDirty(int size) const;
    // A size outside the flags counts as dirty.
    int IsDirty(int size) const;
    int AllDirty() const;
    int GetSizeSlots() const { return static_cast<int>(m_aDirty.size()); }
    // 1 when size names a size of the style (and of the flags).
    int HasSize(int size) const { return size >= 0 && size < GetSizeSlots(); }

    void AddDependant(COldElement* e) { m_lstDependants.AddTail(e); }
    void AddReferrer(COldPiece* p) { m_lstReferrers.AddTail(p); }
    void AddToThirdList(COldDimension* d) { m_lstDimensions.AddTail(d); }
    void ClearDependants() { m_lstDependants.RemoveAll(); }
    void ClearReferrers() { m_lstReferrers.RemoveAll(); }
    void ClearThirdList() { m_lstDimensions.RemoveAll(); }
    void CopyDependants(COldElementList& out) const { out.RemoveAll(); out.AddTail(m_lstDependants); }
    void CopyReferrers(COldPieceList& out) const { out.RemoveAll(); out.AddTail(m_lstReferrers); }
    void CopyThirdList(COldDimensionList& out) const { out.RemoveAll(); out.AddTail(m_lstDimensions); }
    const COldElementList& Dependants() const { return m_lstDependants; }
    const COldPieceList& Referrers() const { return m_lstReferrers; }
    const COldDimensionList& ThirdList() const { return m_lstDimensions; }

    // Sub-kind of points (1-48) and curves (1-8); 0 for lines and texts.
    virtual int GetSubKind() const { return 0; }

    // ---- The element's operations, in the order of the format's slots.
    virtual int GetId() const { return m_nId; }
    // Hiding re-evaluates the labels and lets the dimensions measuring the
    // element re-decide whether they show.
    virtual void SetVisible(int visible);
    // Through any chain of references, or a formula along it measuring e
    // (UsesInFormulas); each element asked once (a damaged file may hold cycles).
    virtual int DependsOn(const COldElement* e) const;
    virtual CRect GetBounds(int size) const;
    // 0 and the list untouched: the base refers to nothing.
    virtual int GetReferences(COldElementList& out) const;
    virtual void InsertSize(int index);
    virtual void RemoveSize(int index);
    virtual int RefersTo(const COldElement* e) const;
    virtual void ReplaceReference(COldElement* oldElement, COldElement* newElement);
    // Measurements and dimensions by their row index in the style.
    virtual void ReplaceDimension(int oldIndex, int newIndex);
    virtual void ReplaceMeasure(int oldIndex, int newIndex);
    virtual void SetStyle(COldStyle* style) { m_pStyle = style; }
    // Nonzero when a formula of the element used the row.
    virtual int FreezeMeasure(int index, int propagate);
    virtual int MeasureChanged(int index, int propagate);
    virtual int FreezeDimension(int index, int propagate);
    virtual int DimensionChanged(int index, int propagate);
    virtual void Recompute() {}
    virtual int HitTest(int x, int y, double tolerance, int size, CPoint* at, double* distance);
    virtual int PickAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at);
    virtual int FindAt(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at);
    // Only a visible element's drawn geometry (a line between its trim points).
    virtual int HitTestVisible(int x, int y, double tolerance, int size, CPoint* at, double* distance);
    virtual int PickAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at);
    virtual int FindAtVisible(int x, int y, double tolerance, int size, COldElement** hit, CPoint* at);
    virtual void Draw(int size, CDC* dc, const CViewTransform& view);
    virtual void Plot(int size, CPlotJob* job, const CViewTransform& view);
    virtual void DrawMarker(int size, CDC* dc, const CViewTransform& view);
    virtual void DrawHighlighted(int size, CDC* dc, const CViewTransform& view) { DrawMarker(size, dc, view); }
    virtual COldElement* Clone() const { return nullptr; }
    virtual CRect GetLabelBounds() const { return {}; }
    virtual void UpdateLabels(int) {}
    virtual int IsLabelShown() const { return 0; }
    virtual void SetLabelFormula(int label, const COldFormula& formula);
    virtual void SetLabelAngle(int, double) {}
    virtual COldFormula GetLabelFormula(int label) const;
    virtual double GetLabelAngle(int) const { return 0.0; }
    virtual int HitLabel(int, int, int*) { return 0; }
    virtual int HitLabelNear(int, int, double, int*, double*) { return 0; }
    virtual int HitTestAtBase(int, int, double, double*) { return 0; }
    virtual void OnChanged() {}
    // What a label shows, asked of its owner (the label's layout is its own).
    // The label's text and the stretch it measures (base size); an angle's
    // centre and arm ends (answering which arc); a ratio's parts and stretch; a curve
    // length's polyline. Nothing written in the base.
    virtual void GetLabelLengthText(const COldLabel*, std::string&, CPoint&, CPoint&) const {}
    virtual int GetLabelAngleText(const COldLabel*, std::string&, CPoint&, CPoint&, CPoint&) const { return 0; }
    virtual void GetLabelRatioGeometry(const COldLabel*, int&, CPoint&, CPoint&) const {}
    virtual void GetLabelCurveText(const COldLabel*, std::string&, CPointList&) const {}
    virtual void MoveLabels(int, int) {}
    virtual void DrawLabels(CDC*, const CViewTransform&) {}
    virtual void LinkReferences() {}
    virtual int Load(CArchive&) { return 1; }
    virtual int Store(CArchive&) const { return 1; }
    virtual void CopyFrom(const COldElement*) {}
    virtual void MarkReferencedUsed() {}
    virtual void RegisterAsDependant() {}
    virtual void RegisterFormulaUse() {}
    // A formula of this element measures e (through a dimension); 0 here.
    virtual int UsesInFormulas(const COldElement*) const { return 0; }

    // ---- The container's own questions.
    // The style's label switch (COldStyle::ShowPointLabels).
    virtual void SetLabelsVisible(int) {}
    // The elements that belong to this element alone (its own points).
    virtual int GetOwnedElements(COldElementList&) const { return 0; }
    // A point's marker within the tolerance (the part hit, the distance); a
    // text's or point's area at the position (two further ints the kind
    // reads). Nothing answers them in the base.
    virtual int HitMarker(int, int, double, int*, double*) { return 0; }
    virtual int HitArea(int, int, int = 0, int = 0) { return 0; }

    // The flag alone, without the labels and dimensions (a record's read).
    void SetVisibleFlag(int visible) { m_bVisible = visible; }

private:
    int m_nId = 0;
    int m_nReserved = 0;
    int m_nTag = 0;
    int m_nKind;
    int m_bVisible = 1;
    int m_nState = 0;
    mutable std::vector<int> m_aDirty;
    COldStyle* m_pStyle;
    WORD m_wColor;
    int m_nLoadIndex = -1;
    int m_bUsed = 0;
    COldElementList m_lstDependants;
    COldPieceList m_lstReferrers;
    COldDimensionList m_lstDimensions;
};

// The least text until the text kind lands (the reader refuses texts by name).
class COldText : public COldElement {
public:
    COldText(COldStyle* style, WORD color) : COldElement(kText, style, color) {}
    std::string GetText() const { return m_strText; }
    void SetText(std::string text) { m_strText = std::move(text); }

private:
    std::string m_strText;
};

// 1 when (kind, sub-kind) names an element class of the format: points 1-48,
// lines, curves 1-8, texts. The sub-kind of lines and texts is not looked at.
int OldElementClassExists(int kind, int subKind);
// The element of that class, constructed for the style (colour 0; curves pen
// style 0, width 1) and not yet listed; null for a class this version does
// not read yet.
COldElement* NewOldElement(COldStyle* style, int kind, int subKind);

// The element at a stored list position when it is of the kind, else null
// (also for -1 and positions past the end).
COldPoint* OldPointAt(const COldStyle* style, int index);
COldLine* OldLineAt(const COldStyle* style, int index);
COldCurve* OldCurveAt(const COldStyle* style, int index);
// Any kind (links that take any element).
COldElement* OldElementAt(const COldStyle* style, int index);
// The effective end points of a line, the end points of a curve: 1 for
// those kinds (each may be none), 0 and nothing written for another.
int OldEndElements(const COldElement* e, COldElement*& first, COldElement*& last);
// The stored list position of an element, -1 for none.
int OldIndexOf(const COldStyle* style, const COldElement* e);
