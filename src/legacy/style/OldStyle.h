// COldStyle: one style read from an oldest-format design file: header values
// (version, mode, scale, five texts, two fonts), sizes and base size,
// measurements, dimensions, drawing elements, pieces and the id counters every
// object of the format draws from. It owns everything it lists except the
// arranged-piece list and the load-index array.
//
// Lists are linked lists walked by position. Two devices keep the read and the
// copy linear: the load-index array answers index -> element while references
// are resolved (load-index mode), and the numbered flag answers element ->
// index from the element while a list is stored or copied. The dependency
// closure walks its lists without recursion and tests membership with hash
// sets, keeping the order the lists grow in.
//
// g_OldStyle names the container being read or converted; COldStyleGuard sets
// it for that span and clears it on every way out. UI thread only.
#pragma once

#include "legacy/style/OldDimension.h"
#include "legacy/entities/OldEntities.h"
#include "legacy/style/OldPiece.h"
#include "legacy/style/OldEarlyConvert.h"
#include "legacy/style/OldSizes.h"

#include "platform/Lists.h"
#include "platform/ReadResult.h"
#include "platform/Types.h"

#include <string>
#include <unordered_map>
#include <vector>

class CArchive;
class COldCellCharge;
class COldEarlyPiece;
class COldEarlyCurve;
class COldPieceBorder;
class COldBorderSegment;
class COldPoint;
class COldCurveNode;

using COldMeasureList = CList<COldMeasure*>;

class COldStyle : public CObject {
public:
    COldStyle(std::string a1, std::string a2, std::string a3, std::string a4, std::string a5, const LOGFONT& font,
              int version, int mode, int scale);
    // Counters, flags and lists as above; texts empty; version, mode, scale
    // and fonts are the caller's to set.
    COldStyle();
    ~COldStyle() override;
    COldStyle(const COldStyle&) = delete;
    COldStyle& operator=(const COldStyle&) = delete;

    // Deletes every owned object; keeps text 5, the fonts, the base size
    // index and both id counters (ids stay unique across a refill).
    void Clear();
    // 1 while Clear takes the pieces apart: their items' hidden points go
    // with the elements then, not back one by one.
    int IsClearing() const { return m_bClearing; }

    // ---- Reading a file (OldStyleRead.cpp). 1 when an early or full file was
    // read, 0 otherwise; a refusal's text is in *result. kind: 0 early file,
    // 1 full file whose pieces are the container's, 2 full file whose pieces
    // come from its early-piece block.
    int Read(CArchive& ar, int& contentKind, CReadResult* result);

    // ---- Header values.
    int GetVersion() const { return m_nVersion; }
    void SetVersion(int v) { m_nVersion = v; }
    int GetMode() const { return m_nMode; }
    void SetMode(int m) { m_nMode = m; }
    int GetScale() const { return m_nScale; }
    void SetScale(int s) { m_nScale = s; }
    std::string GetText1() const { return m_strText[0]; }
    std::string GetText2() const { return m_strText[1]; }
    std::string GetText3() const { return m_strText[2]; }
    std::string GetText4() const { return m_strText[3]; }
    std::string GetText5() const { return m_strText[4]; }
    void SetText1(const std::string& t) { m_strText[0] = t; }
    void SetText2(const std::string& t) { m_strText[1] = t; }
    void SetText3(const std::string& t) { m_strText[2] = t; }
    void SetText4(const std::string& t) { m_strText[3] = t; }
    void SetText5(const std::string& t) { m_strText[4] = t; }
    void SetFont1(LOGFONT font);
    // The first stored font record: the one labels and dimensions measure their texts in.
    void GetLabelFont(LOGFONT& out) const { out = m_font1; }
    void SetFont2(LOGFONT font) { m_font2 = font; }
    void GetFont2(LOGFONT& out) const { out = m_font2; }
    int GetBaseSizeIndex() const { return m_nBaseSize; }
    void SetBaseSizeIndex(int index);
    int GetOnCurvePointFlag() const { return m_bOnCurvePoint; }
    void SetOnCurvePointFlag(int f) { m_bOnCurvePoint = f; }
    int NewElementId() { return ++m_nIdCounter; }
    void SetElementIdCounter(int v) { m_nIdCounter = v; }
    int GetElementIdCounter() const { return m_nIdCounter; }
    int NewSecondId() { return ++m_nSecondId; }
    void SetSecondIdCounter(int v) { m_nSecondId = v; }
    int GetSecondIdCounter() const { return m_nSecondId; }
    int GetLegacyFlag() const { return m_nLegacy; }
    void SetLegacyFlag(int f) { m_nLegacy = f; }
    int GetReserved1() const { return m_nReserved1; }
    int GetReserved2() const { return m_nReserved2; }
    void SetReserved(int r1, int r2) { m_nReserved1 = r1; m_nReserved2 = r2; }
    int IsLoadIndexMode() const { return m_bLoadIndex; }
    int IsNumbered() const { return m_bNumbered; }

    // ---- Sizes. Index arguments are the caller's to keep in range.
    int GetSizeCount() const { return static_cast<int>(m_aSizes.size()); }
    COldSize* GetSizeAt(int index) const { return m_aSizes[static_cast<std::size_t>(index)]; }
    // Measurements take the value of the size before (of the former first at
    // index 0; 0 into an empty table); elements and pieces are not told.
    void AddSize(int index, const std::string& name, WORD color, int base);
    void InsertSizeData(int index);
    // The base size index stays as it is.
    void RemoveSize(int index);

    // ---- Measurements.
    POSITION GetFirstMeasurePosition() const { return m_lstMeasures.GetHeadPosition(); }
    COldMeasure* GetNextMeasure(POSITION& pos) const { return m_lstMeasures.GetNext(pos); }
    COldMeasure* GetPrevMeasure(POSITION& pos) const { return m_lstMeasures.GetPrev(pos); }
    int GetMeasureCount() const { return m_lstMeasures.GetCount(); }
    POSITION GetMeasurePosition(int index) const;
    COldMeasure* GetMeasureAt(int index) const;
    int IndexOfMeasure(const COldMeasure* m) const;
    int FindMeasureIndex(const std::string& name) const;
    COldMeasure* FindMeasure(const std::string& name, int& index) const;
    int GetMeasureValue(const std::string& name, int size, int& value) const;
    int SetMeasureValue(const std::string& name, int size, int value, int notify);
    COldMeasure* AddMeasureFirst(const std::string& name);
    COldMeasure* AddMeasure(const std::string& name);
    void AppendMeasure(COldMeasure* m);
    COldMeasure* InsertMeasureBefore(const std::string& existing, const std::string& name);
    COldMeasure* InsertMeasureAfter(const std::string& existing, const std::string& name);
    COldMeasure* InsertMeasureAt(int index, const std::string& name);
    void RemoveMeasure(const std::string& name, int notify);
    void UnlinkMeasureAt(POSITION pos) { m_lstMeasures.RemoveAt(pos); }
    void MeasureChanged(COldMeasure* m, int notify);
    void ReplaceMeasure(COldMeasure* oldMeasure, COldMeasure* newMeasure);
    void MoveMeasure(int target, int source);

    // ---- Dimensions.
    POSITION GetFirstDimensionPosition() const { return m_lstDimensions.GetHeadPosition(); }
    COldDimension* GetNextDimension(POSITION& pos) const { return m_lstDimensions.GetNext(pos); }
    COldDimension* GetPrevDimension(POSITION& pos) const { return m_lstDimensions.GetPrev(pos); }
    int GetDimensionCount() const { return m_lstDimensions.GetCount(); }
    int IndexOfDimension(const COldDimension* d) const;
    COldDimension* GetDimensionAt(int index) const;
    COldDimension* FindDimension(const std::string& name, int& index) const;
    void AddDimension(COldDimension* d) { m_lstDimensions.AddTail(d); }
    void RemoveDimension(COldDimension* d, int notify);
    void UnlinkDimensionAt(POSITION pos) { m_lstDimensions.RemoveAt(pos); }
    void DimensionChanged(COldDimension* d, int notify);
    void ReplaceDimension(COldDimension* oldDimension, COldDimension* newDimension);
    int IsUsedByDimension(const COldElement* e) const;
    void UpdateDimensionsOf(const COldElement* e);
    void ValidateDimensions(int flag);
    CRect GetDimensionBounds();

    // ---- Elements.
    POSITION GetFirstElementPosition() const { return m_lstElements.GetHeadPosition(); }
    POSITION GetLastElementPosition() const { return m_lstElements.GetTailPosition(); }
    COldElement* GetNextElement(POSITION& pos) const { return m_lstElements.GetNext(pos); }
    COldElement* GetPrevElement(POSITION& pos) const { return m_lstElements.GetPrev(pos); }
    int GetElementCount() const { return m_lstElements.GetCount(); }
    POSITION FindElementPosition(const COldElement* e) const;
    void RemoveElementAt(POSITION pos) { m_lstElements.RemoveAt(pos); }
    void AddElement(COldElement* e);
    void AddElementFirst(COldElement* e);
    int GetElementIndex(const COldElement* e) const;
    void NumberElements();
    void EndNumbering() { m_bNumbered = 0; }
    COldElement* GetElementAt(int index) const;
    int IsReferenced(const COldElement* e) const;
    int IsReferencedByOther(const COldElement* x, const COldElement* e) const;
    void ReplaceReference(COldElement* oldElement, COldElement* newElement);
    int IsPointShown(const COldElement* point) const;
    COldElement* FindPointById(int id) const;
    int FindPointByIdAt(int id, int x, int y, COldElement*& out) const;
    void NotifyElements();
    void ShowPointLabels(int flag);
    CRect GetBounds(int size) const;
    void PropagateChange(COldElement* e, int pieces);
    void RefreshDependants(const COldElementList& elements, const COldDimensionList& dimensions,
                           const COldPieceList& pieces);
    void CollectDependants(COldElement* e, COldElementList& elements, COldDimensionList& dimensions,
                           COldPieceList& pieces);
    void MarkUsed();
    void RebuildDependants();
    void Purge();

    // ---- Editing (OldStyleEdit.cpp): deletion with its clean-up.
    // Deletes e, or only hides it while something still uses it.
    void RemoveElement(COldElement* e);
    // Deletes e unless an element other than x uses it, a derived line or
    // curve other than x stands on it, or a dimension measures it.
    void RemoveElementExcept(const COldElement* x, COldElement* e);
    // Deletes the listed elements that are hidden and unused; empties the list.
    void DeleteElements(COldElementList& list);
    int IsOnlyMirrorAxis(const COldElement* e) const;
    int IsDerivationBase(const COldElement* e) const { return IsDerivationBaseForOther(nullptr, e); }
    int IsDerivationBaseForOther(const COldElement* x, const COldElement* e) const;
    void GetDerivedElements(const COldElement* e, COldElementList& out) const;
    int FindLineReferring(const COldElement* e, COldElement*& out) const;
    // The first point of p's derivation chain that is not derived.
    COldElement* FindBasePoint(COldElement* p) const;
    int IsMovablePoint(COldElement* p) const;
    void MoveBasePoint(COldElement* p, int x, int y, const COldElementList& elements,
                       const COldDimensionList& dimensions, const COldPieceList& pieces);
    // Inserts n after a in c and the matching derived points in every curve
    // derived from c (each a copy of the derived point of a, based on n).
    void InsertCurvePoint(COldElement* c, COldElement* a, COldElement* n);
    // A new relative point at (x, y), carried back to the base of c's
    // derivation, inserted where it lies on that base curve.
    void InsertCurvePointAt(COldElement* c, int x, int y);
    // n after a, or merged into a or the point after a when both lie within
    // the tolerance on both axes: that point is returned (hidden, its users
    // moved to n); none when inserted.
    COldElement* InsertOrMergeCurvePoint(COldElement* c, COldElement* a, COldElement* n, double tolerance);
    // A point at a picked place of the curve: a curve point within the
    // tolerance is reused, else a new one (relative when asked) is inserted.
    COldElement* InsertPickedCurvePoint(COldElement* c, int x, int y, double tolerance, int relative,
                                        COldElement*& point);
    // p inserted and evenly spaced points added on the span it falls in.
    COldElement* DensifyCurve(COldElement* c, COldElement* p);
    // Moves p by moving the base of its derivation chain.
    void MovePoint(COldElement* p, int x, int y);
    // In every line or curve derived from b, its own points refer to
    // newPoint for oldPoint; then the pieces.
    void ReplaceInDerived(COldElement* oldPoint, COldElement* newPoint, COldElement* b);
    // Removes p from c and from every curve derived from c; a curve left with
    // too few points goes.
    void RemoveCurvePoint(COldElement* c, COldElement* p);
    void DrawWithDependants(COldElement* e, int size, CDC* dc, const CViewTransform& view);
    void RefreshCurves();
    int RefitCurves();
    int GetTextsInRect(const CRect& r, COldElementList& out) const;
    // The first text whose area holds the position.
    int PickText(int x, int y, COldElement*& out) const;
    // The first point whose label holds the position, with the label.
    int HitPointLabel(int x, int y, COldElement*& point, int& label) const;
    // The point whose label (marker) lies nearest, below the tolerance.
    int PickPointLabel(int x, int y, double tolerance, COldElement*& point, int& part, double& distance) const;
    int PickPointMarker(int x, int y, double tolerance, COldElement*& point, int& part, double& distance) const;
    // The first point whose area holds the position.
    int HitPointArea(int x, int y, int a, int b, COldElement*& point) const;
    int HitDimensionLabel(int x, int y, COldDimension*& out) const;
    int PickDimension(int x, int y, double tolerance, COldDimension*& out, double& distance) const;
    int FindLineBetween(const COldElement* a, const COldElement* b, COldElement*& out) const;
    // The nearest point at the base size within the tolerance: a later point
    // wins a tie, the search stops at a distance below 0.0001. filter: the
    // point's state must equal it (-1: any).
    int PickPoint(int x, int y, double tolerance, COldElement*& point, CPoint& at, double& distance, int filter) const;
    // The nearest line or curve of the kind mask (2 lines, 4 curves); of
    // equally near lines the shorter wins.
    int PickLineOrCurve(int x, int y, double tolerance, int mask, COldElement*& element, CPoint& at,
                        double& distance) const;
    // The same over the drawn parts (lines between their trim points, curves' visible parts).
    int PickDrawnLineOrCurve(int x, int y, double tolerance, int mask, COldElement*& element, CPoint& at,
                             double& distance) const;
    // The crossing of two shown lines nearest to the position, below the
    // tolerance (lines with curves and curves with curves: their snap
    // switches are off). The second forms take the drawn parts.
    int PickIntersection(int x, int y, double tolerance, COldElement*& first, COldElement*& second, CPoint& at,
                         double& distance) const;
    int PickDrawnIntersection(int x, int y, double tolerance, COldElement*& first, COldElement*& second, CPoint& at,
                              double& distance) const;
    int FindIntersectionWith(const COldElement* e, int x, int y, double tolerance, COldElement*& other, CPoint& at,
                             double& distance) const;
    int FindDrawnIntersectionWith(const COldElement* e, int x, int y, double tolerance, COldElement*& other,
                                  CPoint& at, double& distance) const;
    // The point of a shown element nearest to the position (its own point, a
    // line's end, a curve's control point), below the tolerance. At no smaller
    // a distance a hidden point found first gives way. The drawn form asks
    // shown points first.
    int PickElementPoint(int x, int y, double tolerance, COldElement*& element, COldElement*& point,
                         double& distance) const;
    int PickDrawnElementPoint(int x, int y, double tolerance, COldElement*& element, COldElement*& point,
                              double& distance) const;
    // Points two lines or curves both have (a line: its ends, trims and points
    // on it; a curve: the points it uses).
    int GetCommonPoints(const COldElement* a, const COldElement* b, COldElementList& out) const;
    int FindCommonPoint(const COldElement* a, const COldElement* b, int x, int y, COldElement*& point) const;
    // The nearest point of e below the tolerance that another shown line or curve also has.
    int FindCommonPointNear(const COldElement* e, int x, int y, double tolerance, COldElement*& point,
                            double& distance) const;
    static int HasAsPoint(const COldElement* e, const COldElement* point);

    // ---- Pieces.
    POSITION GetFirstPiecePosition() const { return m_lstPieces.GetHeadPosition(); }
    POSITION GetLastPiecePosition() const { return m_lstPieces.GetTailPosition(); }
    COldPiece* GetNextPiece(POSITION& pos) const { return m_lstPieces.GetNext(pos); }
    COldPiece* GetPrevPiece(POSITION& pos) const { return m_lstPieces.GetPrev(pos); }
    COldPiece* GetFirstPiece() const { return m_lstPieces.GetHead(); }
    COldPiece* GetLastPiece() const { return m_lstPieces.GetTail(); }
    int GetPieceCount() const { return m_lstPieces.GetCount(); }
    COldPiece* GetPieceAt(int index) const;
    int IndexOfPiece(const COldPiece* p) const;
    int FindPieceById(int id, COldPiece*& out) const;
    void AddPiece(COldPiece* p);
    void AddPieceFirst(COldPiece* p);
    void InsertPieceAfter(int index, COldPiece* p);
    void InsertPieceBefore(int index, COldPiece* p);
    // Without the id rule: the reader and the copy keep the stored ids.
    void AppendPieceAsStored(COldPiece* p) { m_lstPieces.AddTail(p); }
    void RemovePieceAt(POSITION pos) { m_lstPieces.RemoveAt(pos); }
    // An early file's piece once it is converted: the piece at pos goes with
    // the elements its upgrade made (its outline's runs and points), which
    // nothing else refers to, so the container shrinks as the style grows.
    void DeleteConvertedEarlyPiece(POSITION pos);
    void RemovePiece(COldPiece* p);
    int DeletePieceAt(int index);
    void DeleteAllPieces();
    void MovePiece(int from, int to);
    void MarkPiecesDirty(int size);
    void MarkPieceItemsDirty(int size);

    // ---- Arranged pieces.
    POSITION GetFirstArrangedPosition() const { return m_lstArranged.GetHeadPosition(); }
    COldPiece* GetNextArranged(POSITION& pos) const { return m_lstArranged.GetNext(pos); }
    COldPiece* GetPrevArranged(POSITION& pos) const { return m_lstArranged.GetPrev(pos); }
    int GetArrangedCount() const { return m_lstArranged.GetCount(); }
    void AddArranged(COldPiece* p) { m_lstArranged.AddTail(p); }
    POSITION FindArranged(const COldPiece* p) const;
    void RemoveArranged(COldPiece* p);
    void ClearArranged() { m_lstArranged.RemoveAll(); }
    void MoveArranged(COldPiece* p, int index);
    void ArrangePieces();

    // Fills this empty container with a deep copy; returns the source.
    const COldStyle& CopyFrom(const COldStyle& source);

    // The per-notch call of the early-block writer: writes nothing.
    int StoreNotchPoint(CArchive&, int, int, int, int, int) { return 0; }

    // The reader's load-index span (OldStyleRead.cpp and CopyFrom).
    void BeginLoadIndex(int count);
    void SetLoadIndexEntry(int index, COldElement* e);
    void StartLoadIndexMode() { m_bLoadIndex = 1; }

    // ---- The early pieces of g_EarlyBlock made into this style's pieces
    // (OldEarlyUpgrade.cpp): merged into a style with content, else built
    // from the block (0 when it holds no piece, the style untouched).
    int UpgradeEarlyPieces();
    int BuildFromEarlyBlock();
    int MergeEarlyPieces();
    // One early piece into the new piece at layout x (raised past it); index
    // -1 appends, else the piece goes before that index.
    int UpgradeEarlyPiece(COldPiece* piece, COldEarlyPiece& early, int& x, int index);
    // The conversions of one early curve into items of the piece and the
    // elements they stand on (OldEarlyConvert.cpp): positions shifted by dx
    // (scaled by f first) raise x. 1, but ConvertDart 0 when it made nothing.
    int ConvertOutline(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f,
                       COldEarlyBorderPoints& border);
    int ConvertGrainLine(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f);
    int ConvertHoles(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f);
    int ConvertButtonholes(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f);
    int ConvertDrillHoles(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f);
    int ConvertLineMarks(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f);
    int ConvertDart(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f, COldEarlyBorderPoints& border);
    int ConvertPleatMarks(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f,
                          COldEarlyBorderPoints& border);
    int ConvertClosedLines(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f);
    int ConvertOpenLines(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f);
    int ConvertCircles(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f);
    int ConvertText(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f);
    int CollectNotches(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f,
                       COldEarlyNotchEntries& notches);
    int ConvertInnerTaperedDart(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f);
    // Once the piece stands in the style: the notches measured along its border.
    void BuildNotches(COldPiece* piece, const COldEarlyNotchEntries& notches, const COldEarlyBorderPoints& border);
    // g_EarlyBlock in the block form of files of versions 162 and 163
    // (OldEarlyStore.cpp); curves with too few points are removed first.
    int StoreEarlyBlock(CArchive& ar);
    // A block StoreEarlyBlock wrote, read back into g_EarlyBlock as a block of
    // version 163 behind 0xAAAAAAAA (the form it writes): 1, or a refusal
    // thrown with the block reset.
    int ReadStoredEarlyBlock(CArchive& ar) { return ReadEarlyBlock(ar, 163, 0xAAAAAAAA); }
    // g_EarlyBlock in the early form from its texts on (the head before them
    // is the caller's), as the oldest programs read it: a piece once per
    // material, the curves by the cut line, the display settings at their
    // defaults. No caller; the grain-line holes are not written.
    int StoreEarlyFile(CArchive& ar);
    // One buttonhole of a kind-3 curve, the pair from `a`, by its style's
    // table: 1 when written, 0 when left out (no length, a style outside the
    // table, styles 16 and 32 wider than their eye).
    int StoreEarlyButtonhole(COldEarlyCurve& curve, const COldCurveNode* a, CArchive& ar);
    void EndLoadIndex();

private:
    void UniquePieceId(COldPiece* p);
    // While the early pieces are linked: the listed pieces by id (the first
    // of an id in list order), so that a new piece's id is made unique and a
    // stored one found without a walk of the list per piece (a file of many
    // pieces would take a time growing with their square). Only pieces are
    // added meanwhile, at the end of the list.
    class CLinkingIds {
    public:
        explicit CLinkingIds(COldStyle& style);
        ~CLinkingIds() { m_style.m_pLinkingIds = nullptr; }
        CLinkingIds(const CLinkingIds&) = delete;
        CLinkingIds& operator=(const CLinkingIds&) = delete;

    private:
        COldStyle& m_style;
        std::unordered_map<int, COldPiece*> m_ids;
    };
    template <class OnElement, class OnPiece>
    void ChangeOf(int removing, int notify, OnElement&& onElement, OnPiece&& onPiece);
    void ReadBody(CArchive& ar, unsigned long long fileBytes);
    void ReadEarlySizes(CArchive& ar, bool counted);
    // The block behind the full content of files from version 150 on, into
    // g_EarlyBlock (OldEarlyRead.cpp): 1, or a refusal thrown with the block
    // reset. magic is the file's first word.
    int ReadEarlyBlock(CArchive& ar, int version, DWORD magic);
    // The whole body of an early file (versions below 150 of 0x55555555 and
    // 0xAAAAAAAA) into g_EarlyBlock, then upgraded into this style: 1, or 0
    // when no piece is left to open; a refusal thrown with the block reset.
    int ReadEarlyFile(CArchive& ar, DWORD magic, int version);
    // Every piece with a grain line gets a hole at the line's middle.
    static void AddGrainLineHoles();
    // A piece's curve records for the early form, counted first.
    void WriteEarlyPieceCurves(COldEarlyPiece& piece, CArchive& out, int& records);
    // The upgrade's loop body for one block piece (or its partner).
    void UpgradeBlockPiece(COldEarlyPiece& early, int& x, int index);
    // The early piece's curves walked once from its outline (the stored
    // family's when it has one), each by its kind's conversion.
    void ConvertEarlyCurves(COldPiece* piece, COldEarlyPiece& early, int& x, int dx, COldEarlyBorderPoints& border,
                            COldEarlyNotchEntries& notches);
    // The conversions' shared steps (OldEarlyConvert.cpp).
    static CPoint ShiftedEarlyPosition(const COldCurveNode& n, int& x, int dx, double f, bool raise);
    COldPoint* AddEarlyPoint(CPoint at, int id, bool following, int visible);
    int EarlyEntryId(COldCurveNode& n);
    COldEarlyRun EarlyPointEntries(COldEarlyCurve& curve, int& x, int dx, double f);
    int ConvertEarlyDrills(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f, bool holes);
    int ConvertEarlyLines(COldPiece* piece, COldEarlyCurve& curve, int& x, int dx, double f, bool closed);
    void EmitBorderRun(COldPiece* piece, COldPieceBorder* item, const COldEarlyRun& run, bool closed,
                       COldEarlyBorderPoints& border, CList<COldBorderSegment*>& segments);
    void EmitLineRun(COldPiece* piece, const COldEarlyRun& run, bool closed, int penStyle);
    // One piece record into a new piece (number counts from 1 for messages);
    // what it makes is charged to cells when given.
    int ReadEarlyPiece(CArchive& ar, COldEarlyPiece& piece, DWORD magic, int version, int number = 1,
                       COldCellCharge* cells = nullptr);
    // The checks of a piece read from the block against its outline: notches
    // revalidated, a hole curve whose first code is above 5 removed.
    static void CheckEarlyOutline(COldEarlyPiece& piece);
    void DeleteElementNow(COldElement* e, POSITION pos);
    // Steps of deleting an element nothing uses (OldStyleEdit.cpp).
    void DeleteUnused(COldElement* e);
    void TakeCurveOffItsPoints(const COldElement* curve);
    void RefreshEnds(const std::vector<COldElement*>& ends);
    int PickLineOrCurveBy(int x, int y, double tolerance, int mask, int drawn, COldElement*& element, CPoint& at,
                          double& distance) const;
    int FindIntersectionBy(const COldElement* e, int x, int y, double tolerance, int drawn, COldElement*& other,
                           CPoint& at, double& distance) const;
    int PickPointPartBy(int x, int y, double tolerance, int marker, COldElement*& point, int& part,
                        double& distance) const;
    int PickElementPointBy(int x, int y, double tolerance, int drawn, COldElement*& element, COldElement*& point,
                           double& distance) const;
    int PickIntersectionBy(int x, int y, double tolerance, int drawn, COldElement*& first, COldElement*& second,
                           CPoint& at, double& distance) const;

    int m_nIdCounter = 1;
    int m_nSecondId = 1;
    int m_nLegacy = 0;
    int m_nVersion = 162;
    DWORD m_nReadMagic = 0;  // the first word of the file being read
    int m_nMode = 1;
    int m_nScale = 100;
    int m_bClearing = 0;
    std::string m_strText[5];
    LOGFONT m_font1;
    LOGFONT m_font2;
    int m_nBaseSize = 0;
    COldMeasureList m_lstMeasures;
    COldDimensionList m_lstDimensions;
    COldElementList m_lstElements;
    COldPieceList m_lstPieces;
    std::unordered_map<int, COldPiece*>* m_pLinkingIds = nullptr;  // CLinkingIds
    // The elements each piece's upgrade from the early block added, by the
    // piece's id: the place of the first in the element list and their count
    // (0: the piece's elements stay to the end).
    struct SUpgradedRun {
        POSITION first = nullptr;
        int count = 0;
    };
    std::unordered_map<int, SUpgradedRun> m_upgradedRuns;
    COldPieceList m_lstArranged;
    std::vector<COldElement*> m_aLoadIndex;
    int m_bLoadIndex = 0;
    int m_bNumbered = 0;
    int m_bOnCurvePoint = 0;
    std::vector<COldSize*> m_aSizes;
    int m_nReserved1 = 0;
    int m_nReserved2 = 0;
};

// The container being read or converted; none outside that span.
extern COldStyle* g_OldStyle;

// Sets g_OldStyle for its lifetime, clears it however the scope ends.
class COldStyleGuard {
public:
    explicit COldStyleGuard(COldStyle* style) { g_OldStyle = style; }
    ~COldStyleGuard() { g_OldStyle = nullptr; }
    COldStyleGuard(const COldStyleGuard&) = delete;
    COldStyleGuard& operator=(const COldStyleGuard&) = delete;
};
