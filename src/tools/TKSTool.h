// The base of every interactive tool: the operations through which the design
// view hands a tool its mouse and key input and switches tools, the pick and
// snap engine every mouse move runs, typed values and point entry, prompts,
// cursor texts and the undo hooks into the document; and the narrow host and
// document interfaces through which a tool reaches the view and the document.
// A derived tool overrides what it uses and usually calls the base first.
#pragma once

#include "model/elements/GDPLine.h"
#include "model/kinds/GNotchBase.h"
#include "model/pick/SelItem.h"
#include "platform/Types.h"
#include "tooldialogs/CursorDlg.h"
#include "tools/PickRecords.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// How a part of a line takes a segment it runs along. By default a
// segment is taken whole only when the part runs exactly from its end to
// its end; a line carried into a piece takes it whole when the lengths
// differ by less than a tolerance, or when its ends lie within one of the
// segment's, and its rebuilt nodes keep what the nodes they stand on held.
// A cut arc keeps three key points: by default the first, the last and the
// last inner one (or the point farthest from the chord); with the part's
// own arc keys, of four the one of the shorter end span's inner pair goes,
// of five the second and the fourth, and two take the point at half length.
// A cut curve whose key points cannot be fitted runs through all its points
// as a curve, or as a polygon with corners there. With end handles a cut
// part's end on a node of the segment takes that node's handle on the part's
// side (the node's own handle point), so the part leaves or reaches it as
// the segment did. With end values the ends keep what the nodes they stand
// on held too (the segment's ends, where cut parts of the next segments
// join): a caller that joins parts marks the whole line's ends itself.
struct CLinePartRules {
    double m_dWholeLength = -1.0;  // units; below 0: not by length
    double m_dWholeEnds = 0.0;     // units the ends may lie off the segment's
    bool m_bKeepNodeValues = false;
    bool m_bKeepEndValues = false;  // as m_bKeepNodeValues, the part's ends too
    bool m_bPartArcKeys = false;
    bool m_bCornersIfFitFails = false;
    bool m_bEndHandles = false;
};

class CDC;
class CGStyle;
class CGPattern;
class CGDPPrimitive;
class CGDPPoint;
class CGDPLine;
class CGDCtrlPoint;
class CGPCurve;
class CGPCtrlPoint;
class CTKSTool;

// Key flags of mouse messages.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// The prompt id of the idle prompt ("就绪"), for which the frame shows its piece counts.
constexpr UINT kIdlePromptId = 0xE001;
// "Not available yet": the prompt of a hand-over whose tool is still to come.
constexpr UINT kPromptNotAvailable = 46620;

// What tools need of the design view, implemented by the view. Tools are built
// below the application, so they reach it only through this.
class CToolHost {
public:
    virtual ~CToolHost() = default;
    // Mouse input stops going to the zoom tool that the Space key engaged.
    virtual void DisengageZoom() = 0;
    // Shows a string-table text on the main frame's prompt line.
    virtual void ShowPrompt(UINT id) = 0;
    // The cursor in view pixels, for re-running a mouse move where it rests.
    virtual CPoint GetCursorPos() const { return CPoint(0, 0); }
    // The view's client area in screen pixels (its top-left is view pixel
    // (0, 0)), for placing a dialog beside what it works on; false: unknown.
    virtual bool GetViewScreenRect(CRect* /*rect*/) const { return false; }
    // Repaints the view.
    virtual void InvalidateView() {}
    // Repaints the view when only the tool's own temporary graphics (a rubber
    // band, marks, cursor texts) changed: the style's picture may be kept.
    virtual void InvalidateToolGraphics() { InvalidateView(); }
    // Shows a tool cursor by its resource id.
    virtual void SetToolCursor(int) {}
    // The view's tool object of a tool command (its own, or the one its menu
    // twin selects); null when the view has none.
    virtual CTKSTool* GetToolForCommand(UINT) const { return nullptr; }
    // The view's tool object without a command, by its class name (or the
    // tool of the command row of that class); null when there is none.
    virtual CTKSTool* GetToolByClass(std::string_view) const { return nullptr; }
    // The view's current tool; null when there is none.
    virtual CTKSTool* GetCurrentTool() const { return nullptr; }
    // Another tool takes the input: the current tool (when it is another)
    // stops, the tool starts afresh (deactivated, activated), becomes current
    // with its cursor while the remembered command stays (its button stays
    // checked), and gets a mouse move where the cursor rests.
    virtual void HandOverTo(CTKSTool* /*tool*/, int /*cursorId*/) {}
    // Whether the view has seen the virtual key go down and not up (a tool
    // reads held keys at a click).
    virtual bool IsKeyDown(UINT) const { return false; }
    // Shows the floating tool panel with its top-left corner at a view point
    // and gives it the mouse; the view has none while the panel's list is empty.
    virtual void ShowToolPanel(CPoint) {}
    // Repaints the main frame's bars (the piece list shows a new piece).
    virtual void RedrawBars() {}
    // Repaints the main frame's piece list bar while it is shown (a tool's
    // reset leaves what its step showed there).
    virtual void RepaintPieceListBar() {}
    // The main frame's number-of-parts box shows the count of equal parts.
    virtual void ShowEqualParts(int) {}
    // The reference-line tool takes the mouse as the view's nested tool: the
    // view captures it and sends every mouse message and key character to that
    // tool until it calls EndRefLineInput.
    virtual void BeginRefLineInput() {}
    // The reference-line tool is done with the mouse: the view releases its
    // capture and sends input to the current tool again.
    virtual void EndRefLineInput() {}
    // The piece data window opened (or brought to the front) for the piece
    // list's current row, as command ID_PIECE_DATA does.
    virtual void OpenPieceData() {}
    // The open piece data window shows the list's current piece again.
    virtual void RefreshPieceData() {}
    // The main frame's decoration and output-type boxes appear on its tool
    // bar (or go again) while the line colour and type tool is current.
    virtual void ShowLineStyleCombos(bool) {}
    // A tool's timer: the tick runs with the id every interval (ms) until the
    // id is killed; starting an id again replaces it. The view keeps a timer
    // only while one is started, so an idle program runs none.
    virtual void StartToolTimer(UINT /*id*/, int /*intervalMs*/, std::function<void(UINT)> /*tick*/) {}
    virtual void KillToolTimer(UINT /*id*/) {}
    // Whether a Space tap lets the zoom tool pick a piece up (a tool that
    // moves pieces itself switches it off while it does).
    virtual void EnablePieceGrab(bool /*enable*/) {}
};
// The one view, set while it exists; null in tests that drive a tool alone.
extern CToolHost* g_ToolHost;

// What tools need of the document's undo lists, implemented by the document.
class CToolDocument {
public:
    virtual ~CToolDocument() = default;
    // Pushes a full copy of the style; 1 when pushed.
    virtual int SaveUndo() = 0;
    virtual void DropUndo() = 0;
    virtual void DropRedo() = 0;
    // Takes back the tool's own newest entry and drops the redo entry that
    // made, without resetting the tool that asks: its Cancel runs this.
    virtual int RollBack() = 0;
};
// The caller keeps the document alive while it is installed; null uninstalls.
void SetToolDocument(CToolDocument* document);
CToolDocument* GetToolDocument();

// The tool is the owner of its point-entry dialogs.
class CTKSTool : public CPointEntryOwner {
public:
    CTKSTool();
    ~CTKSTool() override = default;
    CTKSTool(const CTKSTool&) = delete;
    CTKSTool& operator=(const CTKSTool&) = delete;

    // ---- the slots, in table order.
    // Back to the idle state: the piece highlights emptied, the pick state and
    // the owner tool reset (the owner link cleared first), steps, box lists
    // and typed texts cleared, the view's zoom routing released.
    virtual void Reset();
    // The tool becomes current (Reset), stops being current (Reset, idle prompt).
    virtual void Activate();
    virtual void Deactivate();
    virtual int OnShiftDown() { return 0; }
    virtual int OnShiftUp() { return 0; }
    virtual int OnCtrlDown() { return 0; }
    virtual int OnCtrlUp() { return 0; }
    // Non-zero keeps Space for the tool (the view then does not engage the zoom tool).
    virtual int OnSpaceDown() { return 0; }
    virtual int OnSpaceUp() { return 0; }
    virtual int OnEnterDown();
    virtual int OnEnterUp();
    virtual int OnDeleteDown() { return 0; }
    virtual int OnDeleteUp() { return 0; }
    virtual int OnInsertDown() { return 0; }
    virtual int OnInsertUp() { return 0; }
    virtual int OnEndDown() { return 0; }
    virtual int OnEndUp() { return 0; }
    // The view sends the main-row '+' and '-' as characters; only tools call these.
    virtual int OnPlusDown();
    virtual int OnPlusUp() { return 0; }
    virtual int OnMinusDown();
    virtual int OnMinusUp() { return 0; }
    virtual int OnDigitDown(char digit);
    virtual int OnDigitUp(char) { return 1; }
    // 'D' and 'd' are never typed.
    virtual int OnCharDown(char c);
    virtual int OnCharUp(char) { return 0; }
    virtual int OnBackspaceDown();
    virtual int OnBackspaceUp() { return 0; }
    // Enter with no typed value or pick to complete.
    virtual int OnConfirm() { return 1; }
    // Echoes the typed text and re-runs the mouse move where the cursor rests.
    virtual int RefreshTypedInput();
    // Mouse input: key flags (MK_...) and the client point in pixels.
    // OnLButtonDown: 1 when the pick now holds a usable point.
    virtual int OnLButtonDown(UINT flags, CPoint pt);
    virtual int OnLButtonUp(UINT, CPoint) { return 0; }
    virtual int OnLButtonDblClk(UINT, CPoint) { return 0; }
    // The floating tool panel is not built yet: nothing shows; handled.
    // The floating tool panel at the cursor, when its command list has any.
    virtual int OnRButtonDown(UINT flags, CPoint pt);
    virtual int OnRButtonDblClk(UINT flags, CPoint pt) { return OnRButtonDown(flags, pt); }
    virtual int OnRButtonUp(UINT, CPoint) { return 0; }
    // The pick and snap engine; 1 when the pick holds a result.
    virtual int OnMouseMove(UINT flags, CPoint pt);
    // Esc.
    virtual void Cancel();
    // The operation is done: the idle prompt, and the owner reset when this
    // tool works as a helper (not this tool itself).
    virtual void Finish();
    // What a helper picked, for its owner.
    virtual void OnHelperResult(void*) {}
    virtual int UndoStep() { return 0; }
    // Temporary graphics over the drawn style: the box pick, the pick, its
    // marks and previews, the cursor texts. A null DC means the view's OpenGL context.
    virtual void Draw(CDC* dc);
    virtual int CanUndoStep() { return 0; }
    // The base's drawing with the current pick left out (its highlight and
    // marks): a tool that lights only part of what the pick names (one hole
    // of a row, one segment of a border) draws that part itself.
    void DrawWithoutPick(CDC* dc) { DrawBase(dc, false); }
    // Over a border (a kind in `borderKinds`) the pick names the whole closed
    // curve while a click takes one segment of it: the base without the pick,
    // then that segment in the first mark colour at `width`. False, and
    // nothing drawn, for any other pick.
    bool DrawPickedBorderSegment(CDC* dc, int borderKinds, float width);
    // The base's drawing without the cursor texts: a tool whose marks could
    // cover them draws them last itself (DrawCursorTexts).
    void DrawWithoutCursorTexts(CDC* dc) { DrawBase(dc, true, false); }
    // The colour of the equal-division dots on a hovered line: the second
    // mark colour, unless a tool draws all its graphics in the first.
    virtual COLORREF DivisionDotColour() const;
    // 1 when the tool marks a point on a line itself: the base then draws
    // neither the reference end's mark nor the point's.
    virtual int MarksPointOnLineItself() const { return 0; }
    // 0 when the tool's own preview stands in for the hovered line: the base
    // then draws neither the line nor its equal-division dots.
    virtual int ShowsHoveredLine() const { return 1; }
    // 0 while the tool's own marks inside the box being dragged stand for
    // the segments it crosses: the base then leaves those segments out.
    virtual int ShowsBoxSegments() const { return 1; }
    // 1 while the tool's unfinished step keeps working copies as hidden
    // elements of the style: a save resets the tool first, so that the file
    // never holds them.
    virtual int HasWorkingCopies() const { return 0; }
    // Moves the pending offset pick by (dx, dy) model units along the view's axes.
    void MoveToPoint(int dx, int dy) override;
    // Makes the other end of the picked line the reference end.
    void SwapReferenceEnd() override;
    int PointAtPickLength(int length, CPoint* point) const override;

    // ---- operations every tool uses.
    static CGStyle* GetStyle();
    // The current style's units per millimetre (100 without a style) and base size (0).
    static int StyleUnitsPerMM();
    static int StyleBaseSize();
    void SetPrompt(UINT id);
    // Push, drop the newest undo or redo entry, take back this tool's own entry.
    int SaveUndo();
    void DropUndo();
    void DropRedo();
    int RollBack();
    // Adds a primitive to its piece's element list of every size, size 0 first.
    static void AddToAllSizes(CGPPrimitive* primitive);
    // A copy of the text 20 pixels right of the model point.
    void AddCursorText(int x, int y, const CCursorText& text);
    void SetCursorText(int x, int y, const CCursorText& text);
    void SetCursorTexts(int x, int y, const std::vector<CCursorText>& texts);
    void ClearCursorTexts() { m_PickState.m_CursorTexts.clear(); }
    int HasNoCursorTexts() const { return m_PickState.m_CursorTexts.empty(); }
    void SetOwner(CTKSTool* owner) { m_pOwner = owner; }
    CTKSTool* GetOwner() const { return m_pOwner; }
    CTKSTool* GetHelper() const { return m_pHelper; }
    // The view's tool of a class, to hand input over to; when there is none
    // the prompt says the tool is not available yet and the result is null.
    CTKSTool* FindSubTool(std::string_view className);

    // A pick of a whole drill hole or buttonhole becomes a pick of its anchor
    // (kind 2, the hole kept as the picked primitive) when the anchor is a
    // design point, else a free point at the cursor; with othersFree every
    // other whole-primitive pick becomes a free point as well (HoleAnchor.cpp).
    void SnapPickToHoleAnchor(bool othersFree, const CPoint* cursor = nullptr);
    // The cursor, when a view exists.
    static void SetCursorId(int id) {
        if (g_ToolHost) g_ToolHost->SetToolCursor(id);
    }
    // The whole picture again: the step changed the style or what the tool
    // draws inside the view's kept frame (the style's change counter rises).
    static void Redraw();
    static void RedrawToolGraphics() {
        if (g_ToolHost) g_ToolHost->InvalidateToolGraphics();
    }
    // Before a dart or pleat is deleted: the control points of its host
    // curves at its legs become plain points of kind 16 again.
    static void MarkDartPleatPoints(CGPPrimitive* primitive);

    // ---- drawing helpers (ToolDraw.cpp): coordinates in the piece's frame, or
    // the drafting area's for a null piece; a null DC draws through OpenGL.
    // Pen style 0 solid, 1 dash, 2 dot; widths and mark sizes in pixels.
    // On screen a polyline is laid three times: background colour, colour, colour.
    void DrawPointList(CGPattern* piece, CDC* dc, const CPointList& points, int style, float width,
                       COLORREF colour) const;
    void DrawClosedPointList(CGPattern* piece, CDC* dc, const CPointList& points, int style, float width,
                             COLORREF colour) const;
    void DrawFilledPointList(CGPattern* piece, CDC* dc, const CPointList& points, int style, float width,
                             COLORREF pen, COLORREF fill) const;
    void DrawFilledRect(CGPattern* piece, CDC* dc, int x1, int y1, int x2, int y2, int style, float width,
                        COLORREF pen, COLORREF fill) const;
    void DrawXMark(CGPattern* piece, CDC* dc, int x, int y, COLORREF colour, int halfSize) const;
    void DrawDotMark(CGPattern* piece, CDC* dc, int x, int y, COLORREF colour, int radius) const;
    void DrawPointMark(CGPattern* piece, CDC* dc, int x, int y, COLORREF colour, int radius, int halfSize) const;
    void DrawSquareMark(CGPattern* piece, CDC* dc, int x, int y, COLORREF colour, int size) const;
    // In view pixels: a square outline, or a circle round the point.
    void DrawPickMarker(CDC* dc, int x, int y, int square) const;
    void DrawCursorTexts(CDC* dc) const;
    // Where a typed distance puts the pick's point along its line, as the click does.
    int TypedDistancePoint(const std::string& typed, CPoint* point) const;

    // ---- editing helpers (EditHelpers.cpp); none pushes an undo entry.
    // In the base size every size moves along (the grades stay); in another
    // size only that size (its grade changes). The owner updates the point.
    static void MovePoint(CGDPPoint* point, int size, int x, int y);
    static void MovePointsTo(const std::vector<CGDPPoint*>& points, int x, int y, int size);
    // The design points of the piece (or the drafting area) within mm of (x, y) in a size.
    static void CollectPointsNear(CGPattern* piece, int size, int x, int y, double mm, std::vector<CGDPPoint*>* out);
    // The first design point exactly at the position in the size, else a new
    // hidden one there in every size.
    static CGDPPoint* FindOrMakePoint(int size, CGPattern* piece, CPoint position);
    static void CtrlPointsToPoints(int size, const CGDCtrlPointList& nodes, CPointList* out);
    // The first point, the inner points that are keys, the last point; the
    // caller's points lose their repeats.
    static void FilterPolylinePoints(CPointList& points, const CPointList& keys, CPointList* out);
    // The candidate the polyline deviates least from; -1 for none.
    static int FindNearestPolyline(const CPointList& polyline, const CPointListArray& candidates);
    // Copies of the nodes; reversed (tangents swapped) unless forward.
    static void CopyNodes(const CGDCtrlPointList& nodes, CGDCtrlPointList* out, int forward);
    // Nodes standing on the control points' own points and tangent points
    // (curve points as curve nodes, arc points as arc nodes, others corners).
    static void NodesOnCtrlPoints(const std::vector<CGPCtrlPoint*>& points, CGDCtrlPointList* out);
    // The node type that draws a control point's kind of curve in a line:
    // curve, natural curve and arc points take theirs; straight, corner and
    // opening points are corners.
    static int NodeTypeOfCtrlPoint(int ctrlPointType);
    // New nodes on the points (found or made) of a point list of a segment type.
    static void BuildCtrlPoints(int size, CGPattern* piece, const CPointList& points, int type, CGDCtrlPointList* out);
    using CPartRules = CLinePartRules;
    static void BuildSegmentPartNodes(int size, CGPattern* piece, const CPointList& segment,
                                      const CGDCtrlPointList& segmentNodes, int type, const CPointList& part,
                                      CGDCtrlPointList* out, const CPartRules& rules = {});
    // New nodes on the line's own piece (or drafting area), or on another piece given as into.
    static void BuildLinePartNodes(int size, CGDPLine* line, const CPointList& part, CGDCtrlPointList* out,
                                   CGPattern* into = nullptr, const CPartRules& rules = {});
    // Of consecutive nodes on one point one stays (corners before arc nodes
    // before curve nodes); the others are deleted.
    static void MergeDuplicateNodes(CGDCtrlPointList* nodes);
    // A new line (on a piece wrapped in an assistant curve in every size,
    // unless the caller wraps it itself) along part of a line, in the line's
    // colour, pen and decoration; null for fewer than two points or nodes.
    static CGDPLine* NewLineFromPart(int size, CGDPLine* line, const CPointList& part, bool wrapOnPiece = true);
    // The piece's design points (none for the drafting area), taken before a
    // step makes nodes: a node found on one of them stands on another
    // element's point.
    static std::set<const CGDPPrimitive*> PiecePointSet(const CGPattern* piece);
    // The node's point, given a copy of its own first (same positions, added
    // to the piece) when it is one of those: moving it in another size must
    // not move what else stands there.
    static CGDPPoint* PointToMove(CGPattern* piece, CGDCtrlPoint* node, const std::set<const CGDPPrimitive*>& existing);
    // Whether a new point there stays within what a design file can hold.
    static bool InModelRange(CPoint p);
    // A new line on the nodes (taken over) in the new lines' colour and pen
    // style: a shown line of the style, or on a piece a line (shown or not)
    // wrapped in an assistant curve in every size.
    static CGDPLine* AddLineOnNodes(CGPattern* piece, CGDCtrlPointList& nodes, int closed, int visibleOnPiece);
    // A new straight line from a to b on two grading corner nodes in the new
    // lines' colour and pen style: a shown line of the style, or on a piece a
    // line (shown or not) wrapped in an assistant curve in every size.
    static CGDPLine* AddStraightLine(CGPattern* piece, CGDPPoint* a, CGDPPoint* b, int visibleOnPiece);
    // The same for a line of three nodes of the given types and grading
    // flags (an arc, or a closed circle), also in the new lines' width.
    static CGDPLine* AddNodeLine(CGPattern* piece, CGDPPoint* const (&points)[3], const int (&types)[3],
                                 const int (&grading)[3], int closed, int visibleOnPiece);
    // A new node or control point at (x, y) on the segment under it (within
    // the pick radius), graded along the line; 0 and nothing changed on a miss.
    static int InsertPointOnLine(int size, CGDPLine* line, int x, int y, CGDCtrlPoint** node);
    // notify: what the curve passes on when the point joins it (-1: its seam-line flag, which drops
    // the seam-line copy; 0 for an edit that keeps the copy beside the border itself).
    static int InsertPointOnPieceLine(int size, CGPCurve* curve, int x, int y, CGPCtrlPoint** point, int notify = -1);
    // The flag of a border's (or inner border's) seam-line partner, else 0.
    static int GetSeamLineFlag(const CGPPrimitive* primitive);

    // Places the pending pick at a point given in the pick's own frame (the
    // piece's for a piece pick, else the model's): the point is kept, the
    // tool's own mouse move runs at its view position, and the engine takes
    // the kept point unchanged. The point-entry dialogs move the pick this way.
    void PlacePickPoint(CPoint point) override;

    // Where a box drag began, in view pixels, kept in the innermost helper:
    // the view keeps it on its model point across a zoom.
    void SetBoxAnchor(CPoint pt, const CTKSTool* requester);
    CPoint GetBoxAnchor(const CTKSTool* requester) const;

    // ---- the engine's stages (PickEngine.cpp); each 1 when it set the pick.
    int PickDraftPoint(UINT flags, int x, int y);
    int PickPiecePoint(UINT flags, int x, int y);
    int PickFreePoint(UINT flags, int x, int y);
    int PickPiecePointInSize(CGPattern* piece, int size, int x, int y, double* best);
    int PickPieceLine(int size, CGPattern* piece, int x, int y, double radius, CPickInfo* info, double* best);
    // The nearest point dividing the polyline into n equal parts, when it lies
    // within the radius (a distance equal to it counts).
    static int PickDivisionPoint(int x, int y, const CPointList& polyline, int parts, double radius, CPoint* point,
                                 double* distance);
    // The box pick over the box from m_ptBoxStart to m_ptBoxEnd (BoxPick.cpp);
    // each 1 when its list is not empty afterwards.
    int BoxPickDraftElements();
    int BoxPickPieceElements();
    // Border and inner-border segments; with assistantCurves also the line of
    // each shown assistant curve, as one part that names the line.
    int BoxPickPieceSegments(bool assistantCurves = false);
    // Mode -1 grading and other points, 0 other points only, 1 grading points only.
    int BoxPickPiecePoints(int mode);
    // Searches tools call directly (BoxPick.cpp); the nearest within the
    // radius, a later candidate only when strictly nearer.
    // The nearest design point of the visible drafting elements in a size,
    // passing over an element and a point; a line offers the node points its
    // own point pick does (not its hidden curve nodes).
    int PickDraftNodeExcept(int x, int y, double radius, int size, const CGDPPrimitive* skipElement,
                            const CGDPPrimitive* skipPoint, CGDPPoint** point, double* distance);
    // The nearest point of a piece's curves, darts, pleats, point marks and
    // shown assistant curves in a size, passing over a primitive and a point;
    // in piece coordinates. Borders and inner borders offer the points their
    // own point pick does (none of a hidden grading class). The piece's bounds in the size first rule out a
    // far cursor; a piece being edited passes checkBounds 0, since asking for
    // its bounds would rebuild its changed lines (their cut lines too) only to
    // skip a scan that finds the same.
    int PickPieceCtrlPointInPiece(CGPattern* piece, int size, int x, int y, double radius,
                                  const CGPPrimitive* skipPrimitive, const CGDPPrimitive* skipPoint,
                                  CGPPrimitive** primitive, CGDPPoint** point, double* distance, int checkBounds = 1);
    // The same over every shown piece in the base size; x, y in view pixels.
    int PickPieceCtrlPoint(int x, int y, const CGPPrimitive* skipPrimitive, const CGDPPrimitive* skipPoint,
                           CGPattern** piece, CGPPrimitive** primitive, CGDPPoint** point, double* distance);
    // The nearest end notch of a shown assistant curve that carries one (its
    // outline by the notch type within the radius), in piece coordinates: the
    // curve, the end (1 start, 0 end), the notch record and the distance. The
    // piece form tries the base size, then the other shown sizes; the
    // style-wide form every shown piece (x, y in view pixels) and gives the
    // size and piece too.
    struct CNotchPick {
        CGPPrimitive* m_pCurve = nullptr;
        int m_bAtStart = 0;
        CGNotchGeometry m_Notch;
        int m_nSize = -1;
        CGPattern* m_pPiece = nullptr;
        double m_dDistance = 0.0;
    };
    int PickAssistantNotchInSize(CGPattern* piece, int size, int x, int y, double radius, CNotchPick* pick) const;
    int PickAssistantNotchInPiece(CGPattern* piece, int x, int y, double radius, CNotchPick* pick) const;
    int PickAssistantNotch(int x, int y, CNotchPick* pick) const;
    // The shown pieces whose first border crosses the quadrilateral (view pixels) in a shown size.
    void FindPiecesCrossingQuad(const CPoint quad[4], std::vector<CGPattern*>* pieces);
    // The first shown piece containing the view point in a shown size.
    CGPattern* FindPieceAt(int x, int y);

    // The reference-line snaps (RefLineSnap.cpp).
    int SnapToRefLineCrossing(int x, int y, CGPattern* piece, CGDPPrimitive** first, CGDPPrimitive** second,
                              CPoint* point, double* distance);
    int SnapLinePointToRefLine(int x, int y, CPickInfo* pick, double* distance);

    // ---- state (public: the view, helpers and dialogs read it).
    CPickState m_PickState;
    int m_nStep = 0;
    int m_bPicking = 1;
    int m_bEnterHeld = 0;
    int m_bMoveDlgOpen = 0;
    CPoint m_ptMoveRef{0, 0};
    int m_bPosDlgOpen = 0;
    int m_bBoxPick = 0;
    CPoint m_ptAux{0, 0};
    CPoint m_ptBoxStart{0, 0};
    CPoint m_ptBoxEnd{0, 0};
    std::vector<CGDPPrimitive*> m_BoxElements;
    std::vector<CGPPrimitive*> m_BoxPrimitives;
    std::vector<int> m_BoxPrimitiveSizes;
    std::vector<CLineRef> m_BoxSegments;
    std::vector<int> m_BoxSegmentSizes;
    std::vector<CSelItem> m_BoxPoints;
    int m_bTypedInput = 1;
    std::string m_strTyped;
    std::string m_strTypedX;
    std::string m_strTypedY;
    int m_bNextIsX = 1;
    int m_nToolFlag = 0;

protected:
    // The point-entry dialogs, move amount (153) and point position (166),
    // run on this tool; IDOK or IDCANCEL (or -1 when no dialog can run).
    virtual int RunMoveAmountDialog();
    struct CPositionAnswer {
        int m_nLength = 0;
        double m_dRatio = 0.0;
        int m_bByLength = 1;
    };
    virtual int RunPointPositionDialog(CPositionAnswer* answer);
    // A delegating tool sets its helper here (constructors only, by the rule).
    void SetHelper(CTKSTool* helper) { m_pHelper = helper; }
    // A tool that hands its input over lets its helper go: the link cleared
    // on both sides first, then the helper reset.
    void ReleaseHelper();
    // The rubber band off and every box result emptied.
    void ClearBoxPick();
    // The pick point in view pixels.
    CPoint PickToScreen(const CPickInfo& pick) const;
    // An offset typed or entered along the view's axes, in the pick's frame
    // (turned back by a placed piece's turn).
    static CSize OffsetInPickFrame(const CPickInfo& pick, int dx, int dy);

    // A design element in the base size, a piece element in a size (borders
    // as their outline), in the first mark colour through its piece's placement.
    void HighlightDraftElement(CDC* dc, CGDPPrimitive* element) const;
    void HighlightPrimitive(CDC* dc, CGPPrimitive* primitive, int size, bool closeBorder) const;
    // The same in another colour.
    void HighlightDraftElement(CDC* dc, CGDPPrimitive* element, COLORREF colour) const;
    void HighlightPrimitive(CDC* dc, CGPPrimitive* primitive, int size, bool closeBorder, COLORREF colour) const;
    // The box from m_ptBoxStart to m_ptBoxEnd, outlined in view pixels.
    void DrawBoxOutline(CDC* dc, float width, COLORREF colour) const;
    // The width the base draws a box selection's outline at: the tools' line
    // width (ToolLineWidth); a tool whose box is a thin band gives 1.
    virtual float BoxOutlineWidth() const;
    // Draw's body; withPick false leaves the current pick out, withTexts false the cursor texts.
    void DrawBase(CDC* dc, bool withPick, bool withTexts = true);

    CTKSTool* m_pOwner = nullptr;
    CTKSTool* m_pHelper = nullptr;
    CPoint m_ptBoxAnchor{0, 0};
    // Set while PlacePickPoint runs the mouse move: the engine keeps m_ptPlaced.
    int m_bPlacing = 0;
    CPoint m_ptPlaced{0, 0};
    // Guards Reset against re-entry through the owner chain.
    int m_bResetting = 0;

private:
    void ResetBase();
    void FillCursorTexts(CPoint cursor);
    bool PieceSearched(CGPattern* piece) const;
    // Every primitive of every searched piece in every searched size.
    template <class F>
    void ForEachSearchedPrimitive(F visit) const;
    bool SizeSearched(int size) const;
};

// Removes the node of the line that stands on the point, or clears the handle
// that is the point, by the kind of line: an open line keeps two nodes (its new
// ends become corners bounding the refit), a closed spline three, a closed
// polygon four, and any other closed line three (a closed line needs a face).
// A closed line whose first and last node share a point keeps that sharing.
// The design points stay in the style. 1 when the line changed (and is marked).
int DeleteLinePoint(CGDPPrimitive* point, CGDPLine* line);
// The nodes in reverse order, each node's two handles swapped.
void ReverseLine(CGDPLine* line);
