// The cut-apart tool: a run of lines is cut apart along cut lines into
// sections, every section after a cut is turned about the cut's end on the
// non-stretching edge so that the cut opens (or, negative, overlaps) by an
// amount at the stretching edge, and the lines are rebuilt in the spread
// position. CTCutApart looks only at the first pick and hands every further
// event to a variant found in the tool catalog by class: CTCutApart_D for
// drafting lines, CTCutApart_P for the border of a piece.
//
// The base holds what both variants share: the section record, the spreading
// that the one-way spread dialog runs on every change, the splitting of lines
// at the cut lines, the assignment of split pieces to sections and the
// drawing of the spread preview.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/spread/OneWaySpreadDlg.h"
#include "tools/TKSTool.h"

#include <vector>

constexpr int kCursorCutApart = 691;
constexpr UINT kPromptCutApartOperated = 40028;
constexpr UINT kPromptCutApartFixed = 40029;
constexpr UINT kPromptCutApartStretch = 40030;
constexpr UINT kPromptCutApartCuts = 40031;
inline constexpr char kCutApartDraftClass[] = "CTCutApart_D";
inline constexpr char kCutApartPieceClass[] = "CTCutApart_P";
// The cut lines offered when none were picked.
constexpr int kCutApartEvenCuts = 5;

// One section of the region between two cut lines, in the base size. Cut
// lines run from the non-stretching edge (their first point, the hinge) to
// the stretching edge; the edge parts run in the direction of their chains.
// An inner part of a single point stands for a design point.
class CCutApartSection {
public:
    void Clear();
    // Every polyline that holds a point turned about (cx, cy).
    void Rotate(int cx, int cy, double sine, double cosine);

    CLineRef fixedPart;
    CLineRef stretchPart;
    CLineRef startCut;  // empty in the first section
    CLineRef endCut;    // empty in the last section
    std::vector<CLineRef> innerParts;
};

// Whether the part holds a polyline of at least two points.
inline bool HasTwoPoints(const CLineRef& ref) { return ref.m_Polyline.GetCount() >= 2; }

// Sections in order from the fixed side; the startCut of one is a copy of
// the endCut of the one before.
class CCutApartSectionList : public std::vector<CCutApartSection> {
public:
    void AppendList(const CCutApartSectionList& other) { insert(end(), other.begin(), other.end()); }
};

class CTCutApart : public CTKSTool, public COneWaySpreadOwner {
public:
    CTCutApart();

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // The dialog changed the number of cut lines and the sections are not
    // count + 1: a variant spaces count cut lines evenly again.
    virtual void SetCutLineCount(int /*count*/) {}

    // ---- what the spread dialog asks.
    int GetSectionCount() const override { return static_cast<int>(sections.size()); }
    void SetDivisionCount(int count) override { SetCutLineCount(count); }
    void PreviewSpread(int amount, int mode) override;

    // ---- shared operations, on the current style's base size; u is its
    // units per millimetre.
    // dst becomes src spread by amount at every cut; mode and amount are kept.
    void SpreadSections(int amount, int mode, const CCutApartSectionList& src, CCutApartSectionList& dst);
    // The polyline (its repeated points dropped) in pieces that end and start
    // at its crossings with the cutters; empty without cutters, one copy
    // without crossings.
    static void SplitAtCutLines(CPointList& polyline, const CPointListArray& cutters, CPointListArray& out);
    // The section a split piece belongs to, and the section at a point;
    // callers never pass an empty list.
    static int FindSectionOfPart(const CPointList& part, const CCutApartSectionList& list);
    static int FindSectionAtPoint(CPoint point, const CCutApartSectionList& list);
    // The polyline nearest to the point at half the polyline's length; -1
    // when either is empty.
    static int NearestToMidpoint(const CPointList& polyline, const CPointListArray& candidates);
    // The closed rectangle of two view points in model coordinates; empty
    // when the points are equal.
    static void MakeBoxOutline(int x1, int y1, int x2, int y2, CPointList& out);
    // The cut a section moved by between before and after the spread (its
    // start cut, else its end cut), and in *spread where it went; null when
    // neither is there in both.
    static const CPointList* ReferenceCut(const CCutApartSection& before, const CCutApartSection& after,
                                          const CPointList** spread);
    // How sections too short to open are dropped (only those shorter than
    // 1 mm on both edges, so cuts fanning from one point of an edge keep
    // what lies between them on the other): on drafting lines an inner one
    // merges into its neighbour; on a piece any one goes, and so does one
    // with no part on an edge.
    enum class EShortSections { Drafting, Piece };
    // Sections between the cuts (each with its polyline from the fixed edge to
    // the stretching edge), in the order given, short ones dropped by the
    // rule. 0 when a cut has no length.
    static int BuildCutSectionsOn(int u, CPointList fixedEdge, CPointList stretchEdge,
                                  const std::vector<CLineRef>& cuts, CCutApartSectionList& out,
                                  EShortSections rule);
    // A picked cut line fitted between the edges of a size (ends extended
    // along its direction or cut back at a crossing; in the base size
    // reversed when drawn from the stretching edge); size -1 fits it in the
    // base size and moves its points so in every size. 1 when it then runs
    // from edge to edge.
    static int FitCutLine(CGDPLine* cut, const CPointList& fixedEdge, const CPointList& stretchEdge, int size = -1);
    // Where the spread overlapped and cut the stretching part back, the
    // unspread part is cut back to match (the spread part's ends carried back
    // by the section's move).
    static void TrimToSpread(int u, CCutApartSection& before, const CCutApartSection& after);
    // The line's nodes in reverse order, their tangents swapped.
    static void ReverseLine(CGDPLine* line);
    // The part of the remaining edge up to p, the remaining edge from p on.
    static void CutEdgeAt(int u, CPointList& rest, CPoint p, CPointList* part);
    // count cuts spaced evenly along both edges (both running from the fixed
    // side) into out: count + 1 sections; u is the units per millimetre. On
    // a piece a section shorter than 1 mm on both edges is dropped.
    static void BuildEvenSectionsOn(int u, CPointList fixedEdge, CPointList stretchEdge, int count,
                                    CCutApartSectionList& out, EShortSections rule);
    void DrawSection(CDC* dc, CGPattern* piece, const CCutApartSection& section, int cutFlag,
                     COLORREF colour) const;
    void DrawSections(CDC* dc, CGPattern* piece, int cutFlag) const;

    CCutApartSectionList sections;        // as built, before spreading
    CCutApartSectionList spreadSections;  // spread: the preview and the result
    int undoPushed = 0;                   // the run's undo entry is pushed
    int connectMode = 0;                  // 0 split, 1 smooth line, 2 shape-keeping
    int spreadAmount = 0;                 // per cut line; negative overlaps
    CPointList fixedGuidePoints;
    CPointList fixedSmoothLine;
    CPointList stretchGuidePoints;
    CPointList stretchSmoothLine;

protected:
    // The variant linked as sub-tool; null before the first pick.
    CTCutApart* Variant() const { return dynamic_cast<CTCutApart*>(GetHelper()); }
    // The variant of the class takes over, with this tool's box when boxed.
    CTCutApart* TakeOver(const char* className, bool boxed);
    // The style put back as before the run when the run's entry was pushed:
    // no step and no redo entry remain. Every pointer into the style is
    // stale afterwards, so the caller resets next.
    void AbandonRun();
    // AbandonRun, then the tool resets and the view is repainted.
    void EndRun();
    // The prepared sections copied for the preview, one full redraw, then the
    // spread dialog modally: OK runs Finish, Cancel ends the run.
    void RunSpreadDialog(int pickedCutLines, int onPiece);
    // The model's units per millimetre, at least 1.
    static int Units();
};

// The drafting variant: operated elements, non-stretching lines, stretching
// lines and optionally cut lines are picked in four steps; the right click of
// the last step prepares the edges (moving line ends, within the run's one
// undo entry), builds the sections and opens the spread dialog.
class CTCutApart_D : public CTCutApart {
public:
    CTCutApart_D();

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;
    void SetCutLineCount(int count) override;

    // ---- the preparation; each 1 on success.
    // The lines joined end to end in chain order, each running the chain's way.
    static void ChainLines(std::vector<CGDPLine*>& lines);
    static void ReverseLines(std::vector<CGDPLine*>& lines);
    // The edges both start at the fixed side, the point F (model units).
    int OrientEdges(CPoint fixedSide);
    // The cut lines fitted between the edges, ordered along them, edges oriented.
    int FitCutLines(CPoint fixedSide);
    // Both edges reversed when their far ends lie nearer the fixed side; 1 when reversed.
    int FixedSideFirst(const CPointList& fixedEdge, const CPointList& stretchEdge, CPoint fixedSide);
    int BuildEvenSections(int count);
    int BuildCutLineSections();
    void DistributeOperated();
    // The edge polyline of a chain of lines in the base size.
    static void EdgePolyline(const std::vector<CGDPLine*>& lines, CPointList* out);
    // Both edges; 0 when a list is empty or an edge has fewer than 2 points.
    int Edges(CPointList* fixedEdge, CPointList* stretchEdge) const;

    // The run of the right click in step 3; the dialog's answer is scripted
    // in tests through the dialog runner.
    void Run(CPoint fixedSide);

    std::vector<CGDPPrimitive*> operatedElements;
    std::vector<CGDPLine*> fixedLines;
    std::vector<CGDPLine*> stretchLines;
    std::vector<CGDPLine*> cutLines;

private:
    int PickStep(CGDPPrimitive* element, UINT flags);
    void AddBoxed();
};

class CGPCurve;
class CGAssistantCurve;
class CSpreadBuilder;

// The piece variant: segments of one piece border that keep their length,
// segments that stretch and optionally assistant curves as cut lines are
// picked; the right click of the last step builds the sections and opens the
// spread dialog; OK rebuilds the border in every size in place from control
// points fitted along each section, the old control points (and with them
// notches and seam records) taking the places of the nearest new ones; point marks move with their sections, other
// assistant curves are rebuilt piece by piece in their sections and every
// picked cut line is copied to both sides of its opened cut.
class CTCutApart_P : public CTCutApart {
public:
    CTCutApart_P();

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;
    void SetCutLineCount(int count) override;

    // The index of the same segment (same border, same first and last
    // control point) in the list; -1 when absent or not a segment.
    static int FindSegment(const CLineRef& segment, const std::vector<CLineRef>& list);
    // The segments joined end to end from the first one; those that do not
    // join are dropped.
    static void ChainSegments(std::vector<CLineRef>& list);
    // The chain of segments in a size, from the fixed side when reversed is set.
    void ChainPolyline(const std::vector<CLineRef>& list, int size, bool reversed, CPointList* out) const;
    // Both chains in a size, from the fixed side; 0 when either is shorter
    // than two points.
    int Chains(int size, CPointList* fixedChain, CPointList* stretchChain) const;
    // The run of the right click in step 2 at a point in piece coordinates;
    // the dialog's answer is scripted in tests through the dialog runner.
    void StartSpread(CPoint fixedSide);
    // The sections and spread sections of every size; 0 when a size differs
    // from the base size in its number of sections.
    int BuildSizeSections(std::vector<CCutApartSectionList>& built, std::vector<CCutApartSectionList>& spread);
    CGPattern* Piece() const;

    CGPCurve* border = nullptr;
    std::vector<CLineRef> fixedSegments;
    std::vector<CLineRef> stretchSegments;
    std::vector<CGAssistantCurve*> cutLines;
    int fixedChainReversed = 0;  // 1: the fixed chain was turned round, 0: the stretching one

    // ---- the items inside the border, by section index k over the
    // sections of every size (built and spread, indexed by size).
    using SizeSections = std::vector<CCutApartSectionList>;
    // The piece's point marks and the pieces (split at the cuts, at least
    // 1 mm long) of its assistant curves other than the cut lines, as inner
    // parts of the base size's sections.
    void AssignInnerParts(CCutApartSectionList& list) const;
    // The two parts of the border between the chains, each an inner part of
    // the first or the last section (the one at the fixed chain's far end
    // goes last), so the preview moves them with the sections beside them.
    void AddSideParts(CCutApartSectionList& list) const;
    // Point marks of section k moved in every size by that size's move;
    // every assistant-curve piece of it rebuilt as a new assistant curve
    // whose ends stay on the section's cuts in every size. The marks and the
    // new curves go to out.
    void SpreadInnerParts(std::size_t k, const SizeSections& built, const SizeSections& spread,
                          CSpreadBuilder& builder, std::vector<CGPPrimitive*>& out);
    // The picked cut lines around section k copied and moved with it, so
    // that both sides of an opened cut carry a line.
    void CopyCutLines(std::size_t k, const SizeSections& built, const SizeSections& spread, CSpreadBuilder& builder,
                      std::vector<CGPPrimitive*>& out);
    // The nodes of the new assistant curves in the list stand on the
    // nearest border control point, point-mark point or earlier node point
    // within tol (base size); the points given up.
    static std::vector<CGDPPoint*> SharePoints(const std::vector<CGPPrimitive*>& list, double tol);
    // The new line's ends in a size put on the same place on the section's
    // cuts as in the base size.
    static void FitLineInSize(int size, CGDPLine* line, std::size_t k, const SizeSections& built);
    // The line's design points moved in one size by the section's move.
    static void MoveNodesWithSection(int size, const CCutApartSection& before, const CCutApartSection& after,
                                     CGDPLine* line);

    // ---- the border rebuilt in place from new control points fitted along
    // each section's edge parts in every size and moved with it (joining
    // modes 0 and 2: the opened gaps bridged straight between corners), or
    // along smooth curves through the middles of the spread edge parts
    // (mode 1); the old control points then take the places of the nearest
    // new ones, so notches and seam records stay on them. Negative amounts
    // cut the unspread stretching parts back first.
    void RebuildBorder(SizeSections& built, const SizeSections& spread);
    void RebuildBorderSmooth(const SizeSections& built, const SizeSections& spread);
    // The section whose part (fixed or stretching) holds the point as a
    // vertex, else the one nearest to it; -1 when no part has two points.
    static int FindSectionOfPoint(CPoint point, const CCutApartSectionList& list, bool fixedPart);

private:
    int PickSegment(const CLineRef& segment, UINT flags);
    // The side runs, the new list, merging, keeping the old control points
    // and setting the list: shared by both rebuilds.
    // With smooth edges (per size, the fixed and the stretching one), an old
    // control point of an edge that no new one stands in for is put on its
    // edge's smooth curve, so that it does not kink it.
    struct CSmoothEdges {
        std::vector<CPointList> fixed, stretch;
    };
    void FinishBorder(const SizeSections& built, const SizeSections& spread, std::vector<CGPCtrlPoint*> fixedChain,
                      std::vector<CGPCtrlPoint*> stretchChain, std::vector<CGDPPoint*>& made,
                      const CSmoothEdges* smooth = nullptr);
    // The new assistant curve wrapping the line, in the sizes of the source.
    CGAssistantCurve* AddCurve(CGDPLine* line, const CGAssistantCurve* source, int sizes);
};
