// CGPattern: one pattern piece of a style: texts and marker attributes,
// fabrics, the design elements and primitives it owns, the per-size lists of
// the primitives that make it up in each size, reference points, symmetry axis,
// shadow link, work-area placement with its transforms, and per-size bounds.
#pragma once

#include "geometry/ViewTransform.h"
#include "model/elements/GDPPrimitive.h"
#include "model/elements/GElementList.h"
#include "model/piece/GPPrimitive.h"
#include "model/piece/GPieceFabric.h"
#include "platform/Lists.h"
#include "platform/Types.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CArchive;
struct CReadResult;
class CDC;
class CHeldFile;
class CPlotJob;
class CGStyle;
class CGDPPoint;
class CGDPLine;
class CGLengthRecord;
class CGPCtrlPoint;
class CGPCurve;
class CGDCtrlPoint;
class CGGradeDataLabel;

// Invariants: the size element lists and the four cache arrays hold one entry
// per size of the style; every primitive of a size list is in the primitive
// list. Ownership: the piece owns its design elements and primitives; the size
// lists, the six design-point reference fields and the linked piece only refer.
class CGPattern : public CObject {
public:
    static constexpr int kMemoryCount = 5;
    // The grain-line reference points lie this far apart along +y.
    static constexpr int kGrainRefLengthMM = 2000;

    explicit CGPattern(CGStyle* style);
    // An empty piece that a copy fills at once: without the two grain-line
    // reference points, which the copy would only delete for the source's.
    struct CopyTarget {};
    CGPattern(CGStyle* style, CopyTarget);
    ~CGPattern() override;
    CGPattern(const CGPattern&) = delete;
    CGPattern& operator=(const CGPattern&) = delete;

    // A piece given to another style keeps no outline record: it was checked
    // against the records of the style it was read with.
    void SetStyle(CGStyle* style) {
        if (style != m_pStyle) m_pKeptReduced.reset();
        m_pStyle = style;
    }
    CGStyle* GetStyle() const { return m_pStyle; }

    // Texts and marker attributes.
    std::string m_strName;         // label code &P
    std::string m_strDescription;  // label code &C
    std::string m_strCode;         // label code &D
    double m_dShrinkageX = 0.0;    // fraction: 0.02 is 2 %
    double m_dShrinkageY = 0.0;
    int m_nFoldFlags = 0;          // bit 0 left-right, bit 1 up-down
    int m_nGrainDirection = 2;     // 0 any, 1 one-way, 2 two-way, 3 four-way
    int m_bAllowFlip = 0;
    int m_nPositioning = 0;        // 0 undefined, 1 left, 2 right, +4 left-right ticked
    double m_dMaxTilt = 0.0;       // degrees
    int m_nCutLoss = 0;            // knife loss, model units
    int m_nSpareNumber = 0;        // stored and copied only
    int m_nAlignmentMode = 1;      // 1 by a point, 2 by a line

    // Sizes and units, driven by the style.
    void InsertSize(int index);
    void RemoveSize(int index);
    void Scale(double factor);

    // Fabrics.
    CGPieceFabricList& GetFabrics() { return m_fabrics; }
    const CGPieceFabricList& GetFabrics() const { return m_fabrics; }
    int GetPieceCount(int size) const;
    int HasUniformCounts() const;

    // Design elements.
    POSITION GetFirstCtrlPointPosition() const { return m_elements.GetHeadPosition(); }
    POSITION GetLastCtrlPointPosition() const { return m_elements.GetTailPosition(); }
    CGDPPrimitive* GetNextCtrlPoint(POSITION& pos) const { return m_elements.GetNext(pos); }
    CGDPPrimitive* GetPrevCtrlPoint(POSITION& pos) const { return m_elements.GetPrev(pos); }
    POSITION FindCtrlPoint(const CGDPPrimitive* element) const;
    int GetCtrlPointCount() const { return m_elements.GetCount(); }
    void GetCtrlPoints(CGDPPrimitiveList* list) const;
    void RemoveCtrlPointAt(POSITION pos) { m_elements.RemoveAt(pos); }
    void AddCtrlPoint(CGDPPrimitive* element);
    void AddCtrlPointHead(CGDPPrimitive* element);
    void NumberCtrlPoints();
    void ClearCtrlPointNumbers() { m_elements.ClearNumbers(); }
    int GetCtrlPointIndex(const CGDPPrimitive* element) const;
    CGDPPrimitive* GetCtrlPointAt(int index) const;
    void SetLoadIndexTable(const std::vector<CGDPPrimitive*>& table);
    void ClearLoadIndexTable();
    void UpdateCtrlPoint(CGDPPrimitive* element) { UpdateCtrlPointInSize(-1, element); }
    void UpdateCtrlPointInSize(int size, CGDPPrimitive* element);
    void UpdateCtrlPoints(int size, const CGDPPrimitiveList& list);
    void UpdateCtrlPointsAllSizes(const CGDPPrimitiveList& list) { UpdateCtrlPoints(-1, list); }
    void RebuildLinks();
    void ReplaceCtrlPoint(CGDPPrimitive* oldElement, CGDPPrimitive* newElement);
    void CollectDependants(CGDPPrimitive* element, CGDPPrimitiveList* elements,
                           CGPPrimitiveList* primitives, CGLengthRecordList* records) const;
    void DeleteCtrlPoint(CGDPPrimitive* element);
    void DeleteCtrlPointIfUnused(const CGDPPrimitive* ignored, CGDPPrimitive* element);
    void DeleteUnusedCtrlPoints(CGDPPrimitiveList* candidates);
    int IsCtrlPointUsed(const CGDPPrimitive* element) const;
    int IsCtrlPointUsedByOther(const CGDPPrimitive* ignored, const CGDPPrimitive* element) const;

    // Primitives.
    POSITION GetFirstPrimitivePosition() const { return m_primitives.GetHeadPosition(); }
    POSITION GetLastPrimitivePosition() const { return m_primitives.GetTailPosition(); }
    CGPPrimitive* GetNextPrimitive(POSITION& pos) const { return m_primitives.GetNext(pos); }
    CGPPrimitive* GetPrevPrimitive(POSITION& pos) const { return m_primitives.GetPrev(pos); }
    int GetPrimitiveCount() const { return m_primitives.GetCount(); }
    void AddPrimitive(CGPPrimitive* primitive);
    void AddPrimitiveHead(CGPPrimitive* primitive);
    POSITION FindPrimitive(const CGPPrimitive* primitive) const;
    POSITION FindPrimitiveIndex(int index) const { return m_primitives.FindIndex(index); }
    int GetPrimitiveIndex(const CGPPrimitive* primitive) const;
    CGPPrimitive* GetPrimitiveAt(int index) const;
    void MovePrimitiveToHead(CGPPrimitive* primitive);
    void MovePrimitiveToTail(CGPPrimitive* primitive);
    void MovePrimitiveBefore(POSITION pos, CGPPrimitive* primitive);
    void MovePrimitiveAfter(POSITION pos, CGPPrimitive* primitive);
    void UpdatePrimitive(CGPPrimitive* primitive, int restart) { UpdatePrimitiveInSize(-1, primitive, restart); }
    void UpdatePrimitiveInSize(int size, CGPPrimitive* primitive, int restart);
    void ReplacePrimitiveRefs(CGPPrimitive* a, CGPPrimitive* b);
    void DeletePrimitive(int size, CGPPrimitive* primitive);
    // Deletes notches from a size (-1: every size) at once, as DeletePrimitive
    // would one by one, in one pass over the lists.
    void DeleteNotches(int size, const std::vector<CGPPrimitive*>& notches);
    void ClearAssistantEndNotchesOn(const CGPPrimitive* border);
    // A border (or inner border) with a seam-line partner drops the seam-line
    // copies and the seam-line notches, darts and pleats that sit on it.
    void RemoveAttachedItems(CGPCurve* border);
    // When a curve's control point is removed: the notches and quilting lines
    // on its design point go, and assistant-curve ends tied to it are freed.
    void DeleteNotchesUsing(const CGPCtrlPoint* node);
    void DeleteQuiltLinesUsing(const CGPCtrlPoint* node);
    void ClearAssistantEndNotchesAt(const CGPCtrlPoint* node);

    // Size element lists.
    POSITION GetFirstInSize(int size) const { return SizeList(size).GetHeadPosition(); }
    POSITION GetLastInSizePosition(int size) const { return SizeList(size).GetTailPosition(); }
    CGPPrimitive* GetNextInSize(int size, POSITION& pos) const { return SizeList(size).GetNext(pos); }
    CGPPrimitive* GetPrevInSize(int size, POSITION& pos) const { return SizeList(size).GetPrev(pos); }
    CGPPrimitive* GetHeadInSize(int size) const;
    CGPPrimitive* GetTailInSize(int size) const;
    int GetSizeElementCount(int size) const { return SizeList(size).GetCount(); }
    int GetSizeListCount() const { return static_cast<int>(m_sizeLists.size()); }
    int GetBoundsSlotCount() const { return static_cast<int>(m_bounds.size()); }
    void AddToSize(int size, CGPPrimitive* primitive);
    void AddToSizeHead(int size, CGPPrimitive* primitive);
    void RemoveFromSize(int size, CGPPrimitive* primitive);
    int IsInSize(int size, const CGPPrimitive* primitive) const;
    int IsOnlyInSize(int size, const CGPPrimitive* primitive) const;
    // How many size-list entries name the primitive (0: no size shows it).
    int CountSizeListings(const CGPPrimitive* primitive) const;
    // The primitive index and the listing counts say what a walk of the
    // lists would (for tests).
    bool IndexesAgree() const;
    int FindInSize(int size, int mask, CGPPrimitive** element) const;
    // How many elements of the kind (notches, drill holes...) the size holds; 0 for a size out of range.
    int CountElementsOfKind(int size, int kind) const;
    int FindNextInSize(int size, int mask, CGPPrimitive** element) const;
    int FindNextInSizeAt(int size, int mask, POSITION* pos, CGPPrimitive** element) const;
    // Picking in a size (PatternSearch.cpp), in piece coordinates. Most picks
    // first test the piece bounds grown by the tolerance; the nearest answer
    // within the tolerance wins, the first of equals unless said otherwise.
    int PickCurveCrossing(int size, int x, int y, double tol, CPoint* point, double* distance,
                          CGPPrimitive** curveA, CGPPrimitive** curveB);
    int PickCrossingOnCurve(int size, const CPointList& polyline, CGPPrimitive* curve, int x, int y, double tol,
                            CPoint* point, double* distance, CGPPrimitive** other);
    int PickKeyPoint(int size, int x, int y, double tol, int mask, CGDPPrimitive** element,
                     CGPPrimitive** primitive, double* distance);
    int PickKeyPointOn(int size, int x, int y, CGPPrimitive* primitive, double tol, CGDPPrimitive** element,
                       double* distance);
    // The nearest node of the borders, inner borders and assistant curves that
    // pass the mask: a curve's control point comes back as the curve node, an
    // assistant line's node as the line node. The assistant-line display
    // options do not apply.
    int PickNode(int size, int mask, int x, int y, double tol, CGDCtrlPoint** lineNode, CGPCtrlPoint** curveNode,
                 CGPPrimitive** primitive, double* distance, int wantGrading, int wantOther);
    int PickNodeOn(int size, int x, int y, CGPPrimitive* primitive, double tol, CGDCtrlPoint** lineNode,
                   CGPCtrlPoint** curveNode, double* distance, int wantGrading, int wantOther);
    // The nearest grade label of the base size's outlines and assistant lines;
    // the later wins among equal distances; no window test.
    int Pick(int x, int y, double tol, CGGradeDataLabel** label, CGPPrimitive** primitive, double* distance);
    // The later primitive wins among equal distances; no window test.
    int PickPrimitive(int size, int x, int y, double tol, int mask, CGPPrimitive** primitive, CPoint* point,
                      double* distance);
    int ContainsPoint(int size, int x, int y);
    // The section of an assistant curve's design line between the crossings
    // with other assistant lines around a picked point, with the lengths from
    // the section's start to the foot point and from there to its end.
    int GetLineSectionAt(int size, CGDPLine* line, int x, int y, double tol, CPoint* foot, CPointList* section,
                         double* before, double* after);
    int HitTestInSize(int size, int x, int y, double tol, int mask, CGDPPrimitive** point,
                      CGPPrimitive** primitive, double* distance);

    // Bounds.
    CRect GetSizeBounds(int size);
    void MarkSizeBoundsChanged(int size);
    CRect GetPlacedBounds(int size);
    // The placed bounds of the size's elements of one kind only (not kept).
    CRect GetPlacedKindBounds(int size, int kind);
    void MarkBoundsChanged(int size);
    void UpdateViewCache(int size);

    // Placement: θ the angle, C the centre, O the offset, k the style's view scale.
    void SetPlacement(int shown, CPoint offset, CPoint centre, double angle);
    void GetPlacement(int* shown, CPoint* offset, CPoint* centre, double* angle) const;
    // In or out of the work area where it stands; a shadow-linked front piece
    // takes its shadow's placement along, as every placement change does.
    void SetShownInWorkArea(int shown) { SetPlacement(shown, m_ptOffset, m_ptCentre, m_dAngle); }
    // The offset, the centre and the turn by the stored angle.
    CPlacement GetPlacement() const { return CPlacement::FromAngle(m_ptOffset, m_ptCentre, m_dAngle); }
    // The view a placed piece is drawn through: the given scale, the offset as the origin.
    CViewTransform GetPlacedView(double scale) const;
    CPoint GetPlacementOffset() const { return m_ptOffset; }
    double GetRotation() const { return m_dAngle; }
    int IsShown() const { return m_bShown; }
    void SetShown(int shown) { m_bShown = shown; }
    CPoint ScreenToPattern(int x, int y) const;
    CPoint ScreenToPatternD(CDPoint screen) const;
    CPoint PatternToScreen(int x, int y) const;
    CDPoint PatternToScreenD(int x, int y) const;
    void RotateXY(int x, int y, int* outX, int* outY) const;
    CPoint RotatePoint(int x, int y) const;
    void UnrotateXY(int x, int y, int* outX, int* outY) const;
    CPoint UnrotatePoint(int x, int y) const;
    void SetMemory(int i, int shown, CPoint offset, CPoint centre, double angle);
    int GetMemory(int i, int* shown, CPoint* offset, CPoint* centre, double* angle) const;

    // Shadow link.
    void SetShadowLink(int flag, CGPattern* linked);
    void GetShadowLink(int* flag, CGPattern** linked) const;
    int IsShadow() const { return m_bShadow; }
    void SetShadowFlag(int flag) { m_bShadow = flag; }
    void SetShadowShown(int shown) { m_bShadowShown = shown; }
    int IsShadowShown() const { return m_bShadowShown; }
    void SetShadowLinkIndex(int index) { m_nLinkIndex = index; }
    int GetShadowLinkIndex() const { return m_nLinkIndex; }
    void ResolveShadowLink();

    // Symmetry axis and reference points.
    void SetSymmetryAxis(CGDPPoint* a, CGDPPoint* b);
    void GetSymmetryAxis(CGDPPoint** a, CGDPPoint** b) const;
    int HasSymmetryAxis() const { return m_pAxisA && m_pAxisB; }
    CPoint MirrorAcrossAxis(int size, int x, int y) const;
    // The axis' two positions in a size; false without an axis there.
    int GetSymmetryAxisAt(int size, CPoint* a, CPoint* b) const;
    void GetGrainlineRefPoints(CGDPPoint** first, CGDPPoint** second) const;
    // The size alignment and the piece copies install new reference points.
    void SetGrainlineRefPoints(CGDPPoint* first, CGDPPoint* second) {
        m_pRef1 = first;
        m_pRef2 = second;
    }
    void SetAlignmentPoints(CGDPPoint* a, CGDPPoint* b);
    void GetAlignmentPoints(CGDPPoint** a, CGDPPoint** b) const;

    // Piece record of the design file (PatternFile.cpp). ReadCode reads into a
    // piece just made for its style; FALSE after a kind error, whose message
    // it puts into *result. Its elements stay bound by file number (the load
    // index table) until the style reader has resolved the primitives and
    // clears it.
    // WriteCode needs the control points numbered. WriteCompatCode writes the
    // reduced single-size record (nothing for a shadow piece).
    int ReadCode(CArchive& ar, CReadResult* result);
    int WriteCode(CArchive& ar);
    int WriteCompatCode(CArchive& ar);
    // The first bytes WriteCompatCode writes: the piece's head and its item
    // count. A reader finds each piece's reduced record by them. While the
    // kinds of the read are known, a piece without seam lines (or mirrored
    // kinds, if it has an axis) counts every item without walking them.
    std::vector<BYTE> ReducedHeadBytes() const;

    // The piece's reduced record as the file held it, with the length and
    // digest of its stored record as read: while WriteCode writes that same
    // record again, a save writes the reduced record back instead of building
    // every outline of every size (StyleFile.cpp). A copy of the piece keeps
    // nothing. A style read from a disk file keeps where the record lies in
    // the file, held open, and its digest: the save reads it back and writes
    // it only when it is still the record read. One read from memory keeps
    // the bytes.
    struct CKeptReducedRecord {
        unsigned long long storedLength = 0;
        unsigned long long storedDigest = 0;
        std::vector<BYTE> reduced;
        std::shared_ptr<const CHeldFile> file;
        unsigned long long reducedAt = 0, reducedLength = 0, reducedDigest = 0;
    };
    void KeepReducedRecord(std::shared_ptr<const CKeptReducedRecord> record) { m_pKeptReduced = std::move(record); }
    const CKeptReducedRecord* GetKeptReducedRecord() const { return m_pKeptReduced.get(); }
    // After the whole style is read: primitives whose required references
    // did not resolve are deleted (how many went is returned), and so are
    // notches with no group or no per-size data.
    int DeleteUnresolvedPrimitives();
    void DeleteEmptyNotches();
    // Every item binds its stored references. With `unresolved` (a read),
    // the items then without the references they need are gathered, in list
    // order, and the items' kinds are noted for the passes after the read.
    void ResolvePrimitiveRefs(std::vector<CGPPrimitive*>* unresolved);
    // Deletes the items from every size, in order; what a deletion takes with
    // it is skipped when its turn comes. Returns how many were given.
    int DeletePrimitives(const std::vector<CGPPrimitive*>& items);

    // Attachment records and groups store nothing and carry nothing, so the
    // piece keeps only how many there are.
    int GetAttachmentCount() const { return m_nAttachments; }
    int GetAttachmentGroupCount() const { return m_nAttachmentGroups; }
    void SetAttachmentCounts(int records, int groups);

    // Whole-piece operations (PatternCopy.cpp).
    void CopyFrom(const CGPattern* source);
    // CopyFrom leaving the copy's element table bound (as while reading) until
    // the caller's ClearLoadIndexTable: the primitives' ResolveRefs then find
    // their points by number instead of walking the element list for each.
    void CopyKeepingElementTable(const CGPattern* source);
    // The piece's own data without its elements: name, description, code,
    // shrinkage, folds, grain direction, flip, positioning, tilt, cut loss,
    // spare number and fabrics.
    void CopyAttributesFrom(const CGPattern* source);
    double GetArea(int size, int cut);
    double GetPerimeter(int size, int cut);
    // onlySize >= 0: that size alone (an import's block of one size).
    void CreateGrainline(double angle, double fraction, int onlySize = -1);
    void CreateGrainlineAlong(int x1, int y1, int x2, int y2, double fraction);
    void MarkSizeChanged(int size);
    void MarkChanged(int size);
    void RelinkPrimitives();
    void RecomputePrimitives();
    // After a read: the helpers the items need are made. This pass, the
    // notch and the blank-text passes skip a piece with none of their kinds
    // among those ResolvePrimitiveRefs noted. The reader forgets the kinds
    // (ForgetLoadedKinds) once it has found the reduced records, so that a
    // later pass or an edit's save walks the piece in full.
    void EnsureHelpers();
    void DeleteBlankTexts();
    void ForgetLoadedKinds() { m_loadedKinds = ~0; }
    // While held, a deletion leaves the design elements nothing uses any more
    // for one clean-up when the last hold is released, instead of a walk of
    // every element and item per deletion (an import that merges many size
    // blocks into a piece deletes thousands of items). Nothing in between may
    // look design elements up by position (the unused ones are still listed)
    // nor count on a deletion having dropped them: a malformed file's piece
    // keeps other elements when they go later (so a whole file's size merge
    // keeps one clean-up a deletion).
    void HoldElementCleanUp() { ++m_nCleanUpHolds; }
    void ReleaseElementCleanUp();
    // The clean-up run again until nothing more goes: one run takes a design
    // line no item uses but keeps its nodes' points, which the line still
    // marked used. For the callers that drop whole lines and mean their
    // points to go too (the size merge of an import); under a hold it is owed
    // as the single clean-up is and runs at the release.
    void CleanUpElementsUntilSettled();
    // The size's primitives turned by the placement, then mapped by the view.
    void DrawSizeElements(CDC* dc, int size, const CViewTransform& view);
    // Plotting needs the seam sides: the caller runs RefreshSeamSides once
    // for the piece before plotting its sizes (the sides come from the base
    // size, the same for every size).
    void PlotSizeElements(CPlotJob* job, int size, const CViewTransform& view);
    // Every outline (kinds 1, 2, 8192, 0x4000) sets which side its cut line
    // lies on (CGPCurve::SetSeamSideFlags); plotting and the reduced record
    // run it first.
    void RefreshSeamSides();

private:
    // The placed rectangle of the size's elements of the kind (any kind: -1).
    CRect PlacedRectOf(int size, int kind);
    bool ReadElements(CArchive& ar, CReadResult* result);
    bool ReadPrimitives(CArchive& ar, CReadResult* result);
    void ReadSizeLists(CArchive& ar);
    void WriteHead(CArchive& ar) const;
    void ReadHead(CArchive& ar);
    bool InSearchWindow(int size, int x, int y, double tol);
    bool IsShownCurve(CGPPrimitive* primitive) const;
    void CurvePolyline(CGPPrimitive* curve, int size, bool closeBorders, CPointList* out) const;
    using CPrimitiveRefList = CList<CGPPrimitive*>;
    const CPrimitiveRefList& SizeList(int size) const { return m_sizeLists[static_cast<std::size_t>(size)]; }
    CPrimitiveRefList& SizeList(int size) { return m_sizeLists[static_cast<std::size_t>(size)]; }
    bool ValidSize(int size) const { return size >= 0 && size < static_cast<int>(m_sizeLists.size()); }
    bool IsReferenceField(const CGDPPrimitive* element, const CGDPPrimitive* ignored) const;
    void DeleteElementAndReferred(CGDPPrimitive* element);
    void CleanUpElements();
    void CleanUpElementsAmong(const std::vector<CGDPPrimitive*>& candidates);
    void SweepUnusedElements(const std::unordered_set<CGDPPrimitive*>* among);
    void DeleteKindUsing(int kind, const CGDPPrimitive* point);
    void DeleteItemsOn(int size, CGPPrimitive* removed, bool seamLinesOnly);
    // Every change of m_primitives and of the size lists goes through these,
    // so that the index and the counts below stay true.
    void DeletePrimitiveAt(POSITION pos);
    void ReindexPrimitives();
    void RemoveListedAt(CPrimitiveRefList& list, POSITION pos);
    void CountListing(const CGPPrimitive* primitive, int delta);
    void RecountSizeListings();
    template <class AddFn>
    void AddWithOwnerCheck(CGDPPrimitive* element, AddFn add, bool atHead);

    CGStyle* m_pStyle;
    CGPieceFabricList m_fabrics;
    CGElementList m_elements;
    COwnedList<CGPPrimitive> m_primitives;
    // Held by value: a list moves without touching its nodes, so positions in
    // it stay valid when a size is inserted or removed.
    std::vector<CPrimitiveRefList> m_sizeLists;
    // Where each primitive sits in m_primitives and how many size-list
    // entries name it: deleting a size's own copy finds both at once, not by
    // a walk of the piece and a search of every size's list (which made an
    // import's merge of its sizes quadratic in the sizes).
    std::unordered_map<const CGPPrimitive*, POSITION> m_primitivePos;
    std::unordered_map<const CGPPrimitive*, int> m_sizeListings;
    CGDPPoint* m_pAlignA = nullptr;
    CGDPPoint* m_pAlignB = nullptr;
    CGDPPoint* m_pRef1 = nullptr;
    CGDPPoint* m_pRef2 = nullptr;
    CGDPPoint* m_pAxisA = nullptr;
    CGDPPoint* m_pAxisB = nullptr;
    int m_bShadow = 0;
    CGPattern* m_pLinked = nullptr;
    int m_bShadowShown = 0;
    int m_nLinkIndex = -1;
    int m_nAttachments = 0;
    int m_nAttachmentGroups = 0;
    int m_bShown = 0;
    CPoint m_ptOffset;
    CPoint m_ptCentre;
    double m_dAngle = 0.0;
    struct CPlacementMemory {
        int used = 0;
        int shown = 0;
        CPoint offset;
        CPoint centre;
        double angle = 0.0;
    };
    CPlacementMemory m_memories[kMemoryCount];
    struct CSizeBounds {
        int boundsStale = 1;
        CRect bounds;
        int placedStale = 1;
        CRect placed;
    };
    std::vector<CSizeBounds> m_bounds;
    std::shared_ptr<const CKeptReducedRecord> m_pKeptReduced;
    // The items' kinds from the read's ResolvePrimitiveRefs until the read
    // ends (a superset: its passes only delete items); every kind when not
    // known.
    int m_loadedKinds = ~0;
    int m_nCleanUpHolds = 0;
    bool m_bCleanUpOwed = false;
    bool m_bSettleOwed = false;
};

// Holds the piece's element clean-up for a scope (CGPattern::HoldElementCleanUp).
class CElementCleanUpBatch {
public:
    explicit CElementCleanUpBatch(CGPattern* piece) : m_pPiece(piece) { m_pPiece->HoldElementCleanUp(); }
    ~CElementCleanUpBatch() { m_pPiece->ReleaseElementCleanUp(); }
    CElementCleanUpBatch(const CElementCleanUpBatch&) = delete;
    CElementCleanUpBatch& operator=(const CElementCleanUpBatch&) = delete;

private:
    CGPattern* m_pPiece;
};
