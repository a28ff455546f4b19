// The walk-and-compare tool: a sewer's check that two seams match. A start
// point is picked on the walking piece's seam, then a point on the fixed
// piece's seam; the walking piece is turned and moved (only through its
// placement) so that both points coincide and the seams run along each other,
// and is then walked along the fixed seam by typed distances and by clicks on
// either seam's control points, notches and lines. Esc leaves the
// pieces where the walk put them; the right click ends the walk and, with
// return-to-start set, puts every piece and the view back.
//
// The geometry works on seam records: a border or inner border cut into
// stretches at dart openings and corners, measured in the walk size in the
// piece's own coordinates. Distances are integers in model units.
#pragma once

#include "geometry/Placement.h"
#include "model/piece/GPCurve.h"
#include "settings/CommandIds.h"
#include "tooldialogs/matching/SewUpDlg.h"
#include "tools/TKSTool.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CGNotchBase;
class CGPattern;

constexpr int kCursorSewUp = 722;
constexpr int kCursorSewUpEditLine = 589;
constexpr int kCursorSewUpOverLine = 592;
constexpr UINT kPromptSewUpStart = 40051;
constexpr UINT kPromptSewUpFixed = 40052;
constexpr UINT kPromptSewUpWalk = 40053;
// The tool that takes over when drafting lines are clicked before a walk.
inline constexpr char kMoveRotateModifyClass[] = "CTMoveRotateModify";
// Ctrl toggles the walking mode only this long after a walk began, so that
// the Ctrl held at the click that began it does not toggle it straight back.
constexpr std::uint32_t kSewUpCtrlArmMs = 2000;
// The animation of a walk step: its view timer and the time between frames.
constexpr UINT kSewUpTimerId = 55;
constexpr int kSewUpFrameMs = 20;
constexpr int kSewUpAnimationSteps = 10;

// One piece's seam for the walk.
class CWalkSeam {
public:
    CWalkSeam() = default;
    virtual ~CWalkSeam() = default;
    CWalkSeam(const CWalkSeam&) = default;
    CWalkSeam& operator=(const CWalkSeam&) = default;
    void Clear() { *this = CWalkSeam(); }

    CGPattern* m_pPiece = nullptr;
    CGPPrimitive* m_pCurve = nullptr;
    CPoint m_ptStart{0, 0};     // distance 0 of this record's walk
    CPoint m_ptEnd{0, 0};       // a fixed piece walked past: where the next takes over
    int m_nStretchLength = 0;   // from the start to the end point, walking
    std::vector<CPointList> m_Segments;
    CPointList m_Corners;
    int m_bForward = 1;         // 1: in the order of the segments
    CPoint m_ptCurrent{0, 0};
    CPoint m_ptAhead{0, 0};     // 1 mm on from the current point, walking
};

class CTSewUpPttn : public CTKSTool, public CSewUpOwner {
public:
    CTSewUpPttn();
    ~CTSewUpPttn() override;

    void Reset() override;
    void Deactivate() override;
    // While the move-rotate adjust tool has taken over, it gets every event
    // until it resets itself (which resets this tool).
    int OnShiftDown() override { return GetHelper() ? GetHelper()->OnShiftDown() : 1; }
    int OnShiftUp() override { return GetHelper() ? GetHelper()->OnShiftUp() : 1; }
    int OnCtrlDown() override;
    int OnCtrlUp() override { return 1; }
    int OnConfirm() override;
    int OnDeleteDown() override;
    int OnDeleteUp() override { return GetHelper() ? GetHelper()->OnDeleteUp() : 0; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    // A box over drafting lines in step 0 hands them to the move-rotate tool.
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override { return GetHelper() ? GetHelper()->OnRButtonUp(flags, pt) : 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return GetHelper() ? 1 : m_nStep; }
    int HasWorkingCopies() const override { return GetHelper() ? GetHelper()->HasWorkingCopies() : 0; }

    // ---- seam geometry (scale: model units per mm).
    // The outline with point kinds cut into stretches: kind 2 (second point of
    // a dart opening) begins one, kind 1 (its first) mutes the points up to it.
    static void BuildSeamSegments(const CKindPointList& outline, std::vector<CPointList>& segments);
    // The positions of the straight and corner control points in the size,
    // each once, less those of dart openings.
    static void GetCornerPoints(int size, CGPCurve* curve, CPointList& corners);
    static void SplitAtCorners(std::vector<CPointList>& segments, const CPointList& corners);
    static int FindSegment(int scale, CPoint p, const std::vector<CPointList>& segments);
    static int SeamDistance(int scale, const std::vector<CPointList>& segments, CPoint a, CPoint b, int forward);
    static int SeamLength(const std::vector<CPointList>& segments);
    static int PointAtSeamDistance(int scale, const CWalkSeam& record, int distance, CPoint& out, int& segment);
    // 1 mm on from p in the record's walking sense, along the stretch the walk
    // arrived by (followArrival) or the next one; p on failure.
    int AheadPoint(const CWalkSeam& record, CPoint p, int segment, int followArrival, CPoint& out) const;
    static int PointBeside(int scale, CPoint p, const std::vector<CPointList>& segments, int forward, int distance,
                           CPoint& out);
    // Piece coordinates to the work area and back, through the placement.
    static CPoint PieceToWorkArea(const CGPattern* piece, CPoint p);
    static CPoint WorkAreaToPiece(const CGPattern* piece, CPoint p);
    // Turns and moves the walking piece so that a (ahead b) lies on c (ahead
    // d) and a-b runs along c-d; nothing for coinciding points.
    void AlignWalkingPiece(CWalkSeam& walking, CWalkSeam& fixed, CPoint a, CPoint b, CPoint c, CPoint d);

    // ---- the walk.
    // Both records placed at the walked distance and the walking piece aligned.
    int SetWalkDistance(int distance) override;
    // The point on a record's seam at a distance from its start; 0 when none.
    int GetSeamPointAt(const CWalkSeam* record, int distance, CPoint& out) const;
    // The point at a distance walked along the fixed pieces, each record's
    // stretch passed on to the next; 0 when none.
    int GetChainPointAt(int distance, CPoint* point) const override;
    // The piece of the last chain record whose seam holds the point.
    CGPattern* FindChainPiece(CPoint p) const;

    // ---- what the walk dialog asks.
    int IsWalkReady() const override { return HasWalk() ? 1 : 0; }
    void SetWalkedLength(int length) override;
    void FollowMouse() override { OnMouseMove(0, m_ptLastMouse); }
    int WalkingSeamLength() const override;
    int GetWalkingPointAt(int distance, CPoint* point) const override;
    CPoint WalkingContactPoint() const override;
    CPoint FixedContactPoint() const override;
    void AddNotchPair() override;
    // The walking piece mirrored about the walking seam at the walk point
    // (the same line again to flip it back); the walk goes on from there.
    void FlipWalkingPiece() override;
    void CancelWalk() override { Cancel(); }
    void RepaintView() override { Redraw(); }
    // ---- notch pairs and ease skipping.
    // How a notch of a pair goes onto a record's seam: an existing notch
    // within 0.1 mm taken again (its point then the pair's), or a new one
    // at a distance from a reference point of the seam.
    struct CNotchPlan {
        CWalkSeam* m_pRecord = nullptr;
        CPoint m_pt{0, 0};
        CGNotchBase* m_pReuse = nullptr;
        CGDPPoint* m_pRef = nullptr;
        int m_nDistance = 0;  // below 0 against the curve's order
    };
    int PlanWalkNotch(CWalkSeam& record, CPoint p, CNotchPlan& plan) const;
    CGNotchBase* AddWalkNotch(const CNotchPlan& plan);
    // The point moved onto the notch when one of its drawn records (walk size)
    // starts strictly within 0.1 mm of it.
    int FindNotchPointNear(CGNotchBase* notch, CPoint& point) const;
    // A control point at p (distance 0), else one at the record's start, else
    // a notch within 6 units of the start, else the start of p's stretch (its
    // end walking backward); the distance signed as notches take it.
    int NotchPlacementAt(const CWalkSeam& record, CPoint p, CGDPPoint*& reference, int& distance) const;
    CGPCtrlPoint* CtrlPointAt(CGPPrimitive* curve, CPoint p) const;
    // What marks the record's start on its seam: a control point or a notch.
    int SeamStartReference(const CWalkSeam& record, CGPCtrlPoint*& ctrl, CGNotchBase*& notch) const;
    // The seam distance in another size from the start reference to a point.
    int SeamDistanceInSize(int size, const CWalkSeam& record, CPoint target, int& distance) const;
    void AddWalkPointMark(CWalkSeam& record, CPoint p);
    // The notch of the record's piece nearest along the seam to the point,
    // when nearer than the range.
    int FindEaseNotch(int size, const CWalkSeam& record, CPoint point, CGNotchBase*& notch, CPoint& notchPoint,
                      double range) const;
    int NotchSeamDistance(int size, const CWalkSeam& record, CPoint point, CGNotchBase* notch, CPoint& nearest,
                          int& distance) const;
    // The walk starts again from the two points, on the walking record and
    // the chain's record k, at distance 0.
    // keepLater: the chain list keeps the fixed pieces after record k.
    void ReanchorAt(std::size_t k, CPoint walkingStart, CPoint fixedStart, bool keepLater);

    // The walk dialog, made at the first walk and kept (hidden between walks).
    CSewUpDlg* Dialog() const { return m_pDlg.get(); }
    // The record's current and ahead point at |distance| from its start, moved
    // onto a control point of its curve strictly within 0.1 mm; 0 when there
    // is no point or no direction there.
    int PlaceSeamAt(CWalkSeam& record, int distance);
    // The first control point of the curve strictly nearer than the tolerance.
    static int SnapToCtrlPoint(int size, CGPCurve* curve, CPoint& point, double tolerance);
    // Every record's piece is still in the style.
    int PiecesStillExist() const;
    // A walked piece gone from the style (another command deleted it): the
    // walk ends before anything reads the piece.
    bool EndWalkOnLostPiece();

    // ---- chains of fixed pieces.
    // The fixed distance on the last record: past the stretches before it.
    int FixedChainDistance(int distance) const;
    static CGDPPoint* DesignPointAt(int size, CGPPrimitive* curve, CPoint p);
    // A record for a piece whose border has a control point strictly within
    // the tolerance of a work-area point, starting there.
    int MakeSeamAtPoint(int size, CPoint workArea, CGPattern* piece, double tolerance, CWalkSeam& out) const;
    // A piece outside the chain touching the last record at the design point
    // joins the chain (the chain list and the active chain both take it).
    int ExtendChainAt(int size, std::vector<CWalkSeam>& chain, CGDPPoint* point, double tolerance);
    // A clicked piece touching the last fixed piece at one of its control points.
    int AppendFixedPiece(CGPattern* piece);
    // One tick of the animation timer: the next frame, or a frame dropped
    // when the previous tick is still being applied.
    static void SewUpTimerProc(UINT id);
    CPointList m_WalkingFrames, m_FixedFrames;
    // The clock the Ctrl arming reads; tests set their own.
    std::function<std::uint32_t()> m_Ticks;

    // ---- state (read by tests and the dialog).
    int m_nUnitsPerMM = -1;
    int m_nWalkSize = -1;
    int m_nPrevDistance = 0;
    int m_nWalkDistance = 0;
    int m_nCornerSide = 0;
    int m_nOverlapMode = 0;
    int m_bFlipped = 0;
    int m_bCtrlArmed = 1;
    std::uint32_t m_nWalkStartTime = 0;
    // The active chain: the walking record, then the fixed pieces walked
    // past, the last the one the walk stands on. The chain list holds every
    // record of the walk: pieces waiting beyond a junction and pieces the
    // walk went back from too.
    std::vector<CWalkSeam> m_Chain;
    std::vector<CWalkSeam> m_ChainList;
    int m_bReWalk = 0;
    std::string m_strAppliedTyped;

private:
    struct CWalkPoint {
        CGPattern* m_pPiece = nullptr;
        CGPCurve* m_pCurve = nullptr;
        CGDPPoint* m_pPoint = nullptr;  // a control point's, or null for a notch
        CGPPrimitive* m_pNotch = nullptr;
        int m_nSize = -1;
        CPoint m_pt{0, 0};  // piece coordinates
    };
    struct CSavedPlacement {
        CGPattern* m_pPiece = nullptr;
        int m_bShown = 0;
        CPoint m_ptOffset, m_ptCentre;
        double m_dAngle = 0.0;
    };
    int PickWalkPoint(CPoint pt, CWalkPoint& out) const;
    // The nearest point of a walked seam under the cursor (walk size), else
    // of a border or inner border of another shown piece.
    int PickSeamLine(CPoint pt, CWalkPoint& out) const;
    // A notch of the piece whose point on its seam lies within the radius.
    static int PickNotch(CGPattern* piece, int size, CPoint at, double radius, CWalkPoint& out);
    // The drafting element under the cursor in step 0: a node of a shown
    // drafting line (the first line in style order with one within the
    // radius), else the nearest line or drafting point.
    struct CDraftHover {
        CGDPLine* m_pLine = nullptr;
        CGDCtrlPoint* m_pNode = nullptr;  // a node pick
        CGDPPoint* m_pPoint = nullptr;    // a drafting point pick
        CPoint m_pt{0, 0};                // where the line was hit
    };
    bool PickDrafting(CPoint pt, CDraftHover& out) const;
    void DrawDraftHover(CDC* dc) const;
    CDraftHover m_Draft;
    int m_bOverDraft = 0;
    // The move-rotate adjust tool takes the click and everything after it;
    // "Not available yet" while it is not built.
    int HandOverDrafting(UINT flags, CPoint pt);
    // The move-rotate adjust tool made this tool's helper; null (and the
    // prompt "Not available yet") while it is not built.
    CTKSTool* TakeOverTool();
    // The drafting lines in the box being dragged.
    void BoxPickDrafting();
    int BuildRecord(const CWalkPoint& pick, CWalkSeam& record) const;
    int BeginWalk(std::vector<CWalkSeam>& records) const;
    void DecideDirections(const std::vector<CWalkSeam>& records, int& walkingForward, int& fixedForward) const;
    void SavePlacements();
    void ApplyTypedDistance();
    // The cursor text of the walk: the typed digits or the walked distance;
    // outside the walk the typed text goes.
    void ShowWalkedDistance(CPoint pt);
    void ToggleOverlap();
    // A step-2 click on a border control point, notch or seam line: the walk
    // goes there, turning about when the other way round is the shorter; a
    // piece touching the last fixed one joins the chain.
    void WalkToPick(const CWalkPoint& pick);
    // The click on the walking piece's seam or on a fixed one's; the walk
    // turns about at most twice per click.
    void WalkToWalkingPoint(const CWalkPoint& pick, int turns);
    void WalkToFixedPoint(const CWalkPoint& pick, int turns);
    // The shorter of the two chains takes the longer.
    void SyncChains();
    // The piece joined last waits; the walk stands on the junction.
    void WaitAtJunction();
    // Animated when the chain kept its length, else at once.
    void FinishWalkStep(std::size_t countBefore);
    // Frames towards the records' current points, shown by the view's timer.
    void AnimateWalk();
    // Frames along a record from one distance to another (|a| to |b| in ten
    // steps, then b), two points each: the seam point and the one 1 mm on.
    void QueueFrames(const CWalkSeam& record, int from, int to, CPointList& frames) const;
    void StopAnimation();
    // A Shift-clicked walk point and its partner begin the walk again.
    void ReWalk();
    // With ease skipping ticked, a notch clicked on one seam whose partner on
    // the other lies within the range: the walk starts again from the pair.
    bool SkipEase(bool onWalking, CPoint p);
    void RelinkDialog();
    // A step-2 click on nothing: at a corner, the walking piece follows the
    // stretch ahead instead of the one walked (and back at the next such click).
    void ToggleCornerSide();
    // The fixed walk point at the walked distance, snapped onto a control point.
    void UpdateFixedChain();
    void ApplyCurrentWalk();
    // The walking and the last fixed piece marked, the dialog shown.
    void ShowWalkState();
    bool HasWalk() const { return m_Chain.size() >= 2; }
    double PickTolerance() const;

    // The mark of a walk point: a notch's outline, else a point mark (a dot for the start).
    void DrawWalkPointMark(CDC* dc, const CWalkPoint& at, bool start) const;
    CWalkPoint m_Hover, m_Start;
    int m_bHoverFound = 0;
    CWalkPoint m_SeamPick;  // a point on a walked seam's line, when no walk point is under the cursor
    int m_bOverSeam = 0;
    // ---- an assistant line of a walked piece edited in place (steps 4 and 5).
    // The assistant curve of a walked piece under the cursor (walk size).
    CGPPrimitive* PickAssistantCurve(CPoint pt) const;
    void PickEditedLine(CPoint pt);
    void DragEditedNode(UINT flags, CPoint pt);
    // A point mark, a border control point or another assistant line's node
    // of a piece of the walk under the cursor (base size), in the edited
    // line's piece coordinates; the pieces in style order, the first found.
    bool SnapEditedNode(CPoint pt, CPoint& out) const;
    CGDPLine* EditedLine() const;
    // Back to the walk (step 2), or the dragged node put down (step 4).
    void LeaveLineEdit();
    void PutNodeDown();
    CGPPrimitive* m_pOverCurve = nullptr;
    CGPPrimitive* m_pEditedCurve = nullptr;
    CGDCtrlPoint* m_pEditedNode = nullptr;
    CGDCtrlPoint* m_pLineNode = nullptr;  // the edited line's node under the cursor
    int m_bOnLine = 0;                    // the cursor on the edited line between nodes
    CPoint m_ptOnLine{0, 0};              // where, in the piece's coordinates
    CPoint m_ptLastMouse{0, 0};
    CPoint m_ptFlipStart{0, 0}, m_ptFlipEnd{0, 0};  // walking-piece coordinates
    // The walking piece mirrored back when it is flipped.
    void FlipBack();
    std::vector<CSavedPlacement> m_Saved;
    CViewTransform m_SavedView;
    std::unique_ptr<CSewUpDlg> m_pDlg;
};

// The one walk tool (the timer reaches it through this) and the guard of a
// tick being applied.
extern CTSewUpPttn* g_SewUpTool;
extern int g_SewUpTimerBusy;
