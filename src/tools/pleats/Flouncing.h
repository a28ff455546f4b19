// The flounce tool (command ID_TOOL_FLOUNCE) of the drafting area. The flounce between
// fold lines: the user picks the operation elements (step 0), the upper fold
// lines (1) and the lower fold lines (2), each near its fixed side; the region
// between the two chains is cut into strips and the flounce dialog previews
// their spread (step 3): by cut amounts that grow towards the fixed side, or
// rolled up along a spiral guide. Its OK makes the two edges (and the carried
// operation elements) as drafting lines in place of the picked ones, and on
// request a piece. The entry is pushed before the fold lines are turned; Cancel
// and an OK that makes nothing roll it back.
//
// The round flounce: a click on a key
// point, a crossing or an empty place winds a round flounce about it: a strip
// of constant width whose inner and outer edges are spirals, either of half
// circles about two alternating centres or an even spiral traced degree by
// degree, until the given edge has the given length. The round flounce
// dialog previews every change; its OK makes the two edges and the two lines
// closing their ends as drafting lines, and on request a piece covering the
// flounce, under one undo entry pushed by the commit. Cancel changes nothing.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/pleats/FlounceLengthDlg.h"
#include "tooldialogs/pleats/SpiralFlounceDlg.h"
#include "tools/pleats/PleatSpread.h"
#include "tools/TKSTool.h"

#include <vector>

constexpr int kFlounceCursor = 916;
constexpr UINT kPromptFlounceStart = 40114;
constexpr UINT kPromptFlounceUpper = 40034;
constexpr UINT kPromptFlounceLower = 40035;

class CGPattern;

class CTFlouncing : public CTKSTool, public CFlounceLengthOwner, public CSpiralFlounceOwner {
public:
    static constexpr const char* kClassName = "CTFlouncing";
    // Either spiral stops after this many turns, its length reached written
    // back: a tiny width with a long edge cannot stall the live preview.
    static constexpr int kMaxTurns = 1000;

    CTFlouncing();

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

    // ---- the flounce between fold lines.
    // The end of the polyline nearer the point (the last on a tie).
    static CPoint NearerEnd(CPoint p, const CPointList& polyline);
    // As NearerEnd, from the middle of a band between two view points.
    CPoint NearerEndToBand(CPoint start, CPoint end, const CPointList& polyline) const;
    static int IndexOfLine(const CGDPLine* line, const std::vector<CLineRef>& list);
    // Step 3: the entry, the chains, the strips, the dialog and on OK the commit.
    void SpreadBetweenFoldLines();
    void PreviewFoldFlounce(CSpiralFlounceParams& p) override;
    void SpreadSpiral1(CSpiralFlounceParams& p);
    void SpreadSpiral2(CSpiralFlounceParams& p);
    void SpreadSpiral3(CSpiralFlounceParams& p);
    // Lays the strips one after the other along the guide, each turned about
    // its lower inner corner; when the guide is used up, along the outer edge
    // of the turn laid. Empty when fewer than three fit while strips remain.
    static void WindStripsAlongPath(CPointList path, std::vector<CDesignPleatStrip>& strips, int unitsPerMM);
    // An even spiral of one turn about the centre out to the radius.
    static void SpiralPolyline(CPoint centre, int radius, CPointList& out, int unitsPerMM);
    // The guide bent to pass through P, still ending where it ended.
    static void FitSpiralToStrip(CPointList& path, CPoint p, int unitsPerMM);
    // Sample points of the spread edges for the smoothing.
    static void EdgeSamples(const std::vector<CDesignPleatStrip>& strips, CPointList& upperOut, CPointList& lowerOut,
                            int unitsPerMM);
    bool CommitFoldFlounce(const std::vector<CDesignPleatStrip>& strips, const CPointList& upperCurve,
                           const CPointList& lowerCurve, bool makePiece);
    void NodesFromStrips(const std::vector<CDesignPleatStrip>& strips, CGDCtrlPointList& upperNodes,
                         CGDCtrlPointList& lowerNodes);
    // A copy of a new drafting element in the piece (a point with a point
    // mark, a line as an assistant curve), unless it lies on the border.
    void AddElementToPiece(CGDPPrimitive* element, CGPattern* piece);
    void StripOperationElements(const std::vector<CPleatOperationPart>& parts, std::vector<CGDPPrimitive*>& elements);

    std::vector<CGDPPrimitive*> m_OperationElements;
    std::vector<CLineRef> m_UpperFoldLines;
    std::vector<CLineRef> m_LowerFoldLines;
    std::vector<CDesignPleatStrip> m_Strips;
    std::vector<CDesignPleatStrip> m_SpreadStrips;
    int m_nSide = 0;
    CPointList m_UpperChain;
    CPointList m_LowerChain;
    CPointList m_UpperSamples;
    CPointList m_LowerSamples;
    CPointList m_UpperCurve;
    CPointList m_LowerCurve;
    // 1 while the fold-line flounce's entry is pushed and nothing made yet.
    int m_bEntryPushed = 0;

    // The round flounce about the current pick: the dialog, the preview and
    // on OK the commit.
    void MakeRoundFlounce();

    // ---- the round flounce (model units of the base size).
    void PreviewRoundFlounce(CFlounceLengthParams& p) override;
    void BuildRoundSpiral1(CFlounceLengthParams& p);
    void BuildRoundSpiral2(CFlounceLengthParams& p);
    // The given edge's piece (mode 0 the inner, 1 the outer) cut at the
    // length; the other cut where the ray from O through that end meets it.
    static void TrimToLength(CPointList& inner, CPointList& outer, CPoint o, double length, int mode, int unitsPerMM);
    // First point, the point half way along, last point.
    static void ArcKeyPoints(const CPointList& arc, CPointList& out);

    // ---- the commits: new drafting lines (and a piece); false when nothing
    // was made (no undo entry then).
    bool CommitRoundFlounce(const CPointList& innerKeys, const CPointList& outerKeys, bool makePiece);
    bool CommitSpiralFlounce(const CPointList& inner, const CPointList& outer, bool makePiece);
    void NodesFromArcKeys(const CPointList& keys, CGDCtrlPointList& nodes);
    void NodesFromPolyline(const CPointList& polyline, CGDCtrlPointList& nodes);
    // Inner nodes within 0.1 mm of the last kept one leave the list (and are deleted).
    void DropCloseNodes(CGDCtrlPointList& nodes);
    CGDPLine* NewDraftLine(CGDCtrlPointList& nodes);
    // The new piece bounded by the first line forwards, the second backwards
    // and the lines (or straight closings) between their ends; null when the
    // outline does not close.
    CGPattern* MakeFlouncePiece(CGDPLine* first, CGDPLine* second, CGDPLine* closeEnd, CGDPLine* closeStart);

    CPointList m_RoundInnerKeys;
    CPointList m_RoundOuterKeys;
    CPointList m_RoundInner;
    CPointList m_RoundOuter;
    CPointList m_SpiralInner;
    CPointList m_SpiralOuter;
    int m_nRoundSpiral = 0;
    // The centre of the round flounce, and whether its dialog is open.
    CPoint m_ptCentre{0, 0};
    CFlounceLengthDlg* m_pRoundDialog = nullptr;

private:
    int PickLines(UINT flags, CPoint pt);
    // The strips for the rolled-up forms: 0 when the fixed ends lie under 5 mm apart.
    bool RolledStrips(int count);
    void WriteOpening(CSpiralFlounceParams& p) const;
    void DrawStrip(CDC* dc, const CDesignPleatStrip& strip, COLORREF colour);
    void DrawFoldLines(CDC* dc, const std::vector<CLineRef>& list, COLORREF colour);
    bool CommitRound(const CPointList& inner, const CPointList& outer, bool arcs, bool makePiece);
    void KeyNodes(CPointList keys, CGDCtrlPointList& nodes);
    void StartBand(CPoint pt);
    int PickCentre(UINT flags, CPoint pt, int detail);
};
