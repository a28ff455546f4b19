// CTplStyle: the document of a parametric drafting template, read from a
// ".tks" file and then used read only: converted into a style or shown as an
// underlay. It owns sizes, measurements, dimensions, elements and pieces, and
// is the owner through which every element finds its siblings by index, the
// sizes and the base size.
#pragma once

#include "platform/ReadResult.h"
#include "platform/Types.h"

#include <memory>
#include <string>
#include <vector>

class CArchive;
class CTplSize;
class CTplMeasure;
class CTplDimension;
class CTplElement;
class CTplPoint;
class CTplLabel;
class CTplLine;
class CTplPiece;
class CTplCurve;
class CDC;
class CViewTransform;

constexpr DWORD kTemplateMagic = 0xE5686E9D;
constexpr DWORD kTemplateMagicOld = 0xB5686E9D;
constexpr int kTemplateNewestVersion = 123;

class CTplStyle {
public:
    CTplStyle();
    // A new template of the five texts (order number, style name, customer,
    // picture file, description), one font for both, version, mode and scale.
    CTplStyle(const std::string texts[5], const LOGFONT& font, int version, int mode, int scale);
    virtual ~CTplStyle();
    CTplStyle(const CTplStyle&) = delete;
    CTplStyle& operator=(const CTplStyle&) = delete;

    int GetVersion() const { return m_nVersion; }
    void SetVersion(int version) { m_nVersion = version; }
    int GetMode() const { return m_nMode; }
    void SetMode(int mode) { m_nMode = mode; }
    int GetScale() const { return m_nScale; }
    void SetScale(int scale) { m_nScale = scale; }
    // Where labels and dimensions sit from their element until a file says
    // otherwise: ten units of the scale, held within an int for any scale a
    // file may give.
    int GetDefaultOffset() const;
    std::string GetText1() const { return m_strTexts[0]; }
    std::string GetText2() const { return m_strTexts[1]; }
    std::string GetText3() const { return m_strTexts[2]; }
    std::string GetText4() const { return m_strTexts[3]; }
    std::string GetText5() const { return m_strTexts[4]; }
    void SetText1(const std::string& t) { m_strTexts[0] = t; }
    void SetText2(const std::string& t) { m_strTexts[1] = t; }
    void SetText3(const std::string& t) { m_strTexts[2] = t; }
    void SetText4(const std::string& t) { m_strTexts[3] = t; }
    void SetText5(const std::string& t) { m_strTexts[4] = t; }
    void GetFont1(LOGFONT& out) const { out = m_font1; }
    void SetFont1(const LOGFONT& font);
    void GetFont2(LOGFONT& out) const { out = m_font2; }
    void SetFont2(const LOGFONT& font) { m_font2 = font; }
    // Whether an open curve's own vertex points (sub-kind 38) may move when an
    // edit redistributes its points; they stay where they are by default.
    int GetMoveCurveVertices() const { return m_bMoveCurveVertices; }
    void SetMoveCurveVertices(int flag) { m_bMoveCurveVertices = flag; }

    int GetSizeCount() const { return static_cast<int>(m_aSizes.size()); }
    // The index must lie within the sizes.
    CTplSize* GetSizeAt(int index) const { return m_aSizes[static_cast<std::size_t>(index)].get(); }
    int GetBaseSizeIndex() const { return m_nBaseSize; }
    void SetBaseSizeIndex(int index);
    void NotifyElements();
    void AddSize(int index, const std::string& name, int color, int flag);
    void InsertSizeData(int index);
    void RemoveSize(int index);

    int GetMeasureCount() const { return static_cast<int>(m_lstMeasures.size()); }
    CTplMeasure* GetMeasureAt(int index) const;
    int GetMeasureIndex(const CTplMeasure* m) const;
    CTplMeasure* AddMeasure(const std::string& name);
    int GetDimensionCount() const { return static_cast<int>(m_lstDimensions.size()); }
    CTplDimension* GetDimensionAt(int index) const;
    int GetDimensionIndex(const CTplDimension* d) const;
    void AddDimension(CTplDimension* d);

    int GetElementCount() const { return static_cast<int>(m_lstElements.size()); }
    void AddElement(CTplElement* e);
    // Its list position, or -1.
    int FindElement(const CTplElement* e) const;
    // Unlinks the element at the position; the caller takes it.
    CTplElement* RemoveElementAt(int position);
    // Moves the points ahead of every other element, each group in its own
    // order, in one pass over the list.
    void PutPointsFirst();
    int GetElementIndex(const CTplElement* e) const;
    CTplElement* GetElementAt(int index) const;
    // The element at the index when it is of the kind, else none.
    CTplPoint* GetPointAt(int index) const;
    CTplLine* GetLineAt(int index) const;
    CTplElement* GetCurveAt(int index) const;
    const std::vector<CTplElement*>& Elements() const { return m_lstElements; }
    int GetPieceCount() const { return static_cast<int>(m_lstPieces.size()); }
    CTplPiece* GetPieceAt(int index) const;
    CTplPiece* RemovePieceAt(int position);
    void SetIndexed(int indexed) { m_bIndexed = indexed; }

    // In template coordinates: visible elements and the labels that show.
    CRect GetBounds(int size);

    // 1 when read; 0 with the reason in result (when given). The style must
    // be new, and is discarded by the caller when the answer is not 1.
    int Read(CArchive& ar, CReadResult* result = nullptr);
    // The head alone, up to the five texts (the fifth names the preview
    // picture from version 109 on): 1 when it reads as a template's head.
    int ReadHead(CArchive& ar);
    void AfterLoad();

    // Change propagation and removal.
    void PropagateChange(CTplElement* e, int markPieces);
    void CollectDependants(CTplElement* e, std::vector<CTplElement*>& elements, std::vector<CTplDimension*>& dimensions,
                           std::vector<CTplPiece*>& pieces);
    void RebuildDependencies();
    void RemoveElement(CTplElement* e);
    void RemoveOrphans(std::vector<CTplElement*>& candidates);
    int IsElementReferenced(const CTplElement* e) const;
    int HasDerivedCopies(const CTplElement* e) const;
    int IsUsedByDimension(const CTplElement* e) const;
    int IsReferencedOnlyAsMirrorAxis(const CTplElement* e) const;
    int FindLineReferring(const CTplElement* e, CTplLine** line) const;
    int FindLineBetween(const CTplElement* a, const CTplElement* b, CTplLine** line) const;
    int IsPointDisplayed(const CTplPoint* p) const;
    void RefreshDimensionsOf(const CTplElement* e);
    void ReplaceReferences(CTplElement* oldElement, CTplElement* newElement);
    // An empty element of a stored kind and sub-kind, for its record to read
    // into; none for a kind that has no reader.
    CTplElement* MakeElement(int kind, int subKind);

    // ---- Editing the measurements.
    CTplMeasure* AddMeasureAtHead(const std::string& name);
    // Before (after) the first measurement of that name; at the end when none has it.
    CTplMeasure* InsertMeasureBefore(const std::string& existing, const std::string& name);
    CTplMeasure* InsertMeasureAfter(const std::string& existing, const std::string& name);
    // -1: at the front; below the count: before that one; else at the end.
    CTplMeasure* InsertMeasureAt(int index, const std::string& name);
    // Taken out and put before the one at the target (counted after the removal).
    void MoveMeasure(int target, int source);
    CTplMeasure* FindMeasureByName(const std::string& name, int* index = nullptr) const;
    int GetMeasureIndexByName(const std::string& name) const;
    int GetMeasureValueByName(const std::string& name, int size, int& value) const;
    int SetMeasureValueByName(const std::string& name, int size, int value, int notify);
    // Every element and piece that uses the measurement is told; with notify
    // and a change, every piece is marked dirty.
    void OnMeasureChanged(CTplMeasure* m, int notify);
    // The first of that name: its users keep their values, then it goes.
    void RemoveMeasure(const std::string& name, int notify);
    void ReplaceMeasureInElements(CTplMeasure* oldMeasure, CTplMeasure* newMeasure);

    // The crossing of a line or curve with another shown line or curve that is
    // nearest to p, at the base size; 1 when one lies within the tolerance
    // (boxes reject first; curves take part as the two switches of
    // g_TplSettings allow).
    int FindNearestCrossing(CTplElement* e, CPoint p, double tolerance, CTplElement** other, CPoint* crossing,
                            double* distance);
    // The same over what is shown: lines between their trim points, curves
    // through their cut polylines.
    int FindNearestCrossingTrimmed(CTplElement* e, CPoint p, double tolerance, CTplElement** other,
                                   CPoint* crossing, double* distance);

    // ---- Pieces and the piece selection.
    void AddPieceHead(CTplPiece* piece);
    void AddPieceTail(CTplPiece* piece);
    // Before / after the piece at the index (clamped into the list).
    void InsertPieceBefore(int index, CTplPiece* piece);
    void InsertPieceAfter(int index, CTplPiece* piece);
    int GetPieceIndex(const CTplPiece* piece) const;
    // Before the target when moving towards the front, after it towards the end.
    void MovePiece(int from, int to);
    // Out of the selection and the list and deleted, then the hidden elements
    // only that piece used go too.
    void DeletePiece(CTplPiece* piece);
    void DeleteAllPieces();
    // Set while the style tears itself down: items then leave the elements
    // alone, which go with the style anyway.
    int IsBeingDestroyed() const { return m_bDestroying; }
    const std::vector<CTplPiece*>& Selection() const { return m_lstPieceSelection; }
    void AddToSelection(CTplPiece* piece);
    int FindInSelection(const CTplPiece* piece) const;
    void RemoveFromSelection(const CTplPiece* piece);
    void ClearSelection() { m_lstPieceSelection.clear(); }
    // Taken out and put before the entry then at the index (or at the end).
    void MoveSelectionEntry(const CTplPiece* piece, int index);
    // The selection ordered by place: columns from the right, rows from the
    // bottom, 50 mm of the scale apart.
    void SortSelectionByPosition();
    // -1: every size.
    void MarkPiecesDirty(int size);
    void ShowAllLabels(int show);
    // Every element's list position as its load index, found then at once.
    void NumberElements();
    void ClearElementNumbers() { m_bIndexed = 0; }

    // The element and, once each, every element that refers to it, drawn.
    void DrawWithDependants(CTplElement* e, int size, CDC* dc, const CViewTransform& view);
    // As RemoveElement, with the references of `ignored` and copies that are
    // `ignored` not counting; an element still needed is left as it is.
    void RemoveElementIgnoring(const CTplElement* ignored, CTplElement* e);

    // ---- Dimensions.
    CTplDimension* FindDimensionByName(const std::string& name, int* index = nullptr) const;
    // As for measurements: its users are told (with notify and a change every
    // piece marked dirty); a removed one leaves its users their values.
    void OnDimensionChanged(CTplDimension* d, int notify);
    void RemoveDimension(CTplDimension* d, int notify);
    void ReplaceDimensionInElements(CTplDimension* oldDimension, CTplDimension* newDimension);
    void RefreshAllDimensions(int flag);

    // The nearest crossing of any two shown lines or curves near p.
    int FindNearestCrossingAny(CPoint p, double tolerance, CTplElement** first, CTplElement** second, CPoint* crossing,
                               double* distance);
    int FindNearestCrossingAnyTrimmed(CPoint p, double tolerance, CTplElement** first, CTplElement** second,
                                      CPoint* crossing, double* distance);
    // The shown line or curve nearest to p at the base size (kind mask: 1 lines,
    // 2 curves, -1 both); among lines at one rounded distance the shorter.
    int FindNearestLineOrCurve(CPoint p, double tolerance, int kinds, CTplElement** element, CPoint* nearest,
                               double* distance);
    // The same over the shown parts (lines measured between their trim points).
    int FindNearestLineOrCurveVisible(CPoint p, double tolerance, int kinds, CTplElement** element, CPoint* nearest,
                                      double* distance);
    // The grab handle nearest to p among the shown elements' handles, with the
    // element offering it and its place; a hidden handle gives way to any
    // other unless it lies exactly on p.
    int FindNearestPick(CPoint p, double tolerance, CTplElement** element, CTplElement** picked, CPoint* position);
    // The shown point, or the shown handle of a line or curve, nearest to p (a
    // point first at an equal distance).
    int FindNearestPoint(CPoint p, double tolerance, CTplElement** element, CPoint* position);
    // Among the points on e near p (the nearer first), one that also lies on
    // another shown line or curve.
    int FindPointOnNear(const CTplElement* e, CPoint p, double tolerance, CTplPoint** point, CPoint* position);
    // The first point label p hits, and the label nearest to p.
    int FindPointLabelAt(CPoint p, CTplPoint** point, CTplLabel** label);
    int FindNearestPointLabel(CPoint p, double tolerance, CTplPoint** point, CTplLabel** label);
    // The point nearest to p at the base size, within the tolerance.
    CTplPoint* FindNearestPointAtBaseSize(CPoint p, double tolerance);
    // The first point that is the intersection of a and b at p.
    CTplPoint* FindIntersectionPoint(const CTplElement* a, const CTplElement* b, CPoint p);
    // Every point lying on both lines or curves; 1 when there is one.
    int CollectCommonPoints(const CTplElement* a, const CTplElement* b, std::vector<CTplPoint*>& out);
    // The point on both nearest to p (none when they share none).
    CTplPoint* FindCommonPointNear(const CTplElement* a, const CTplElement* b, CPoint p);
    // The first text p hits, and every text whose base-size bounds meet the rectangle.
    CTplElement* FindTextAt(CPoint p);
    int CollectTextsInRect(const CRect& rect, std::vector<CTplElement*>& out);

    // ---- Editing the points of curves. Arcs and circles take none.
    // After `existing` in the curve and, as the same transform of it, in every
    // copy derived from the curve (each curve visited once).
    void InsertCurvePoint(CTplCurve* curve, CTplPoint* existing, CTplPoint* point);
    // From the source curve and, through its images, from every copy; a curve
    // left too short is removed whole.
    void RemoveCurvePoint(CTplCurve* curve, CTplPoint* point);
    // The point moved to a place at the base size: the place is carried back
    // through the moved and mirrored points to their source, which takes it
    // (free, relative and curve-vertex points as their drafted place, an
    // offset point in its formulas' constants); 1 when the source moved.
    int MoveCurvePoint(CTplPoint* point, CPoint position);
    // A relative point made where the position, carried back from a derived
    // copy to its source curve, lies on that curve, and inserted after the
    // point before it (into every copy too); the new point, or none.
    CTplPoint* InsertCurvePointAt(CTplCurve* curve, CPoint position);
    // The new point in place of `existing` or the point after it when it lies
    // within the tolerance (in x and in y) of one of them (the nearer, by x
    // then y): the old one's references go to it and the old one is hidden;
    // else it is inserted after `existing`.
    void MergeOrInsertCurvePoint(CTplCurve* curve, CTplPoint* existing, CTplPoint* point, double tolerance);
    // A control point of the curve at the position (or within the tolerance),
    // else a new relative (or free) point inserted where the position lies on
    // the curve; none when it does not.
    CTplPoint* AddCurvePointNear(CTplCurve* curve, CPoint position, int relative, double tolerance);
    // The point put on the curve where its base-size place projects onto it.
    int AddCurvePointAtPoint(CTplCurve* curve, CTplPoint* point);
    // A free, relative or curve-vertex point to the place; the given elements,
    // dimensions and pieces marked changed.
    // Every curve remembers the base-size places of its points; later every
    // curve refits itself to them and everything drawn from curves is redone.
    void SnapshotCurves();
    void RefitCurves();
    void MovePointAndMark(CTplPoint* point, CPoint position, const std::vector<CTplElement*>& elements,
                          const std::vector<CTplDimension*>& dimensions, const std::vector<CTplPiece*>& pieces);
    // In every copy derived from the source line or curve, then in every piece.
    void ReplaceReferencesInCopies(CTplElement* oldElement, CTplElement* newElement, const CTplElement* source);
    // The point that the moved and mirrored points lead back to (each visited once).
    CTplPoint* FindTransformSource(CTplPoint* point) const;
    int IsMovableThroughTransforms(CTplPoint* point) const;

private:
    // trimmed / shownPart: what is shown (trim points, cut polylines) instead
    // of the whole lines and curves.
    int FindCrossingNear(CTplElement* e, CPoint p, double tolerance, int trimmed, CTplElement** other,
                         CPoint* crossing, double* distance);
    int FindAnyCrossingNear(CPoint p, double tolerance, int trimmed, CTplElement** first, CTplElement** second,
                            CPoint* crossing, double* distance);
    int FindLineOrCurveNear(CPoint p, double tolerance, int kinds, int shownPart, CTplElement** element,
                            CPoint* nearest, double* distance);
    void ReadBody(CArchive& ar);
    void ReadHeadFields(CArchive& ar);
    void ReadRest(CArchive& ar);
    void ReadSizes(CArchive& ar);
    void ReadElements(CArchive& ar);
    void ChargeCells(unsigned long long cells) const;
    // Unlink, clear piece anchors, delete, refresh the ends of a line.
    void DeleteElement(CTplElement* e);
    void DeleteHiddenUnused();

    int m_nVersion = kTemplateNewestVersion;
    int m_nMode = 1;
    int m_nScale = 100;
    std::string m_strTexts[5];
    LOGFONT m_font1;
    LOGFONT m_font2;
    std::vector<std::unique_ptr<CTplSize>> m_aSizes;
    int m_nBaseSize = 0;
    std::vector<std::unique_ptr<CTplMeasure>> m_lstMeasures;
    std::vector<std::unique_ptr<CTplDimension>> m_lstDimensions;
    std::vector<CTplElement*> m_lstElements;
    std::vector<CTplPiece*> m_lstPieces;
    std::vector<CTplPiece*> m_lstPieceSelection;
    std::vector<CTplElement*> m_aLoad;
    int m_bLoading = 0;
    int m_bDestroying = 0;
    int m_bIndexed = 0;
    int m_bMoveCurveVertices = 0;
    unsigned long long m_nReadBytes = 0;
    // The lines and curves, for the crossing searches: kept while the element
    // list has not changed since (points are most of a template).
    unsigned long long m_nElementListChanges = 0;
    unsigned long long m_nCrossableAt = ~0ULL;
    std::vector<CTplElement*> m_aCrossable;
};
