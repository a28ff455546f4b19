// COldElement: the base of every drawing element of the oldest design-file
// format (points 1, lines 2, curves 4, texts 8) with the base answers of every
// virtual operation: an element of the base refers to nothing, has no bounds,
// no labels and reads an empty body. The kinds override what they need; the
// container (COldStyle) only ever talks to this interface and to the four
// kind bases below, so it works before any concrete kind exists.
//
// NewOldElement makes the element of a record's kind and sub-kind; it answers
// null for a class this version cannot read yet (the reader then refuses the
// file by name), and OldElementClassExists says whether the pair names a class
// of the format at all (else the record is damaged).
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
    void ClearDirty(int size);
    int IsDirty(int size) const;
    int AllDirty() const;
    int GetSizeSlots() const { return static_cast<int>(m_aDirty.size()); }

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
    virtual int GetId() const { return m_nId; }
    // Hiding lets the dimensions measuring the element re-decide whether they show.
    virtual void SetVisible(int visible);
    // Through any chain of references; each element asked once (a damaged
    // file may hold cycles).
    int DependsOn(const COldElement* e) const;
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
    virtual int HitTest(int x, int y, double tolerance, int size, CPoint* at, double* distance);
    // Only a visible element's drawn geometry (a line between its trim points).
    virtual int HitTestVisible(int x, int y, double tolerance, int size, CPoint* at, double* distance);
    virtual void Draw(int size, CDC* dc, const CViewTransform& view);
    virtual void Plot(int size, CPlotJob* job, const CViewTransform& view);
    virtual CRect GetLabelBounds() const { return {}; }
    virtual void UpdateLabels(int) {}
    virtual int IsLabelShown() const { return 0; }
    // The style's label switch (COldStyle::ShowPointLabels).
    virtual void SetLabelsVisible(int) {}
    virtual void OnChanged() {}
    // The elements that belong to this element alone (its own points).
    virtual int GetOwnedElements(COldElementList&) const { return 0; }
    virtual void LinkReferences() {}
    virtual int Load(CArchive&) { return 1; }
    virtual int Store(CArchive&) const { return 1; }
    virtual void CopyFrom(const COldElement*) {}
    virtual void MarkReferencedUsed() {}
    virtual void RegisterAsDependant() {}
    virtual void RegisterFormulaUse() {}

protected:
    void SetVisibleFlag(int visible) { m_bVisible = visible; }

private:
    int m_nId = 0;
    int m_nReserved = 0;
    int m_nTag = 0;
    int m_nKind;
    int m_bVisible = 1;
    int m_nState = 0;
    std::vector<int> m_aDirty;
    COldStyle* m_pStyle;
    WORD m_wColor;
    int m_nLoadIndex = -1;
    int m_bUsed = 0;
    COldElementList m_lstDependants;
    COldPieceList m_lstReferrers;
    COldDimensionList m_lstDimensions;
};

// The point base: a position per size. The base knows no position (0 and
// (0, 0)).
class COldPoint : public COldElement {
public:
    COldPoint(COldStyle* style, WORD color, int subKind) : COldElement(kPoint, style, color), m_nSubKind(subKind) {
        SetVisibleFlag(0);
    }
    int GetSubKind() const override { return m_nSubKind; }
    // 1 and the position in that size; 0 when it cannot be worked out.
    virtual int GetPosition(int size, CPoint& out) const;
    // Files before version 109: points on a curve (sub-kinds 5, 8, 35, 36)
    // derive their direction from the order of their points on the curve.
    virtual void UpgradeDirection() {}
    // Derived points (sub-kinds 13, 14, 26, 27, 33, 34): the point they are
    // derived from; sub-kind 33 also its first direction point. None in the base.
    virtual COldElement* GetBasePoint() const { return nullptr; }
    virtual COldElement* GetFirstDirectionPoint() const { return nullptr; }
    // Sub-kinds 1, 20 and 38 move to a position (38 onto its curve).
    virtual void SetPosition(int, int) {}
    // Sub-kind 13: 1 when e is one of the two points of its mirror axis.
    virtual int UsesAsMirrorAxis(const COldElement*) const { return 0; }

private:
    int m_nSubKind;
};

// A point of sub-kind 38 that lies on a curve (none allowed). The link does
// not keep the curve: a curve nothing else uses is deleted, and the container
// takes it off its points first (Purge, DeleteElements, RemoveElement).
class COldPointCurveVertex : public COldPoint {
public:
    COldPointCurveVertex(COldStyle* style, WORD color) : COldPoint(style, color, 38) {}
    COldElement* GetCurve() const { return m_pCurve; }
    void SetCurve(COldElement* curve) { m_pCurve = curve; }

private:
    COldElement* m_pCurve = nullptr;
};

class COldLine : public COldElement {
public:
    COldLine(COldStyle* style, WORD color) : COldElement(kLine, style, color) {}
    // The two end-point elements (none in the base).
    virtual void GetEndPoints(COldElement*& first, COldElement*& second) const {
        first = second = nullptr;
    }
    virtual int IsDerived() const { return 0; }
    virtual COldElement* GetBaseLine() const { return nullptr; }
};

class COldCurve : public COldElement {
public:
    COldCurve(COldStyle* style, WORD color, int subKind) : COldElement(kCurve, style, color), m_nSubKind(subKind) {}
    int GetSubKind() const override { return m_nSubKind; }
    // Sub-kinds 2, 4, 6 and 8 are closed.
    int IsClosed() const { return m_nSubKind % 2 == 0; }
    virtual void GetEndPoints(COldElement*& first, COldElement*& last) const { first = last = nullptr; }
    // The ordered points of the curve (copied out / replaced).
    virtual void GetPoints(COldElementList& out) const { out.RemoveAll(); }
    virtual void SetPoints(const COldElementList&) {}
    virtual void BuildPolyline(int, CPointList& out) const { out.RemoveAll(); }
    virtual int GetLengthBetween(int, const COldElement*, const COldElement*, int) const { return 0; }
    virtual int IsDerived() const { return 0; }
    virtual COldElement* GetBaseCurve() const { return nullptr; }
    // Recomputes the derived geometry; re-fits the shape through the points.
    virtual void Rebuild() {}
    virtual void Refit() {}

private:
    int m_nSubKind;
};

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
// The element of that class, constructed for the style and not yet listed;
// null for a class this version does not read yet (every class today).
COldElement* NewOldElement(COldStyle* style, int kind, int subKind);
