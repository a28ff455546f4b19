// The pleat tool: knife and box pleats put into a piece at pleat lines drawn
// beforehand (assistant curves). A line with both ends on the border gives a
// through pleat that opens the whole piece; a line with one end on it a
// one-sided pleat folded into the border there. The lines are clicked (again
// to take one back), a right click finishes (for through pleats its place is
// the fixed side), the pleat dialog takes the widths per size with a live
// preview, and OK builds the pleats in every size under one undo entry that
// the tool pushed before the dialog; Cancel takes the entry back.
#pragma once

#include "geometry/PleatGeometry.h"
#include "settings/CommandIds.h"
#include "tooldialogs/PleatDlg.h"
#include "tools/TKSTool.h"

#include <map>
#include <vector>

class CGAssistantCurve;
class CGPCurve;
class CGPCtrlPoint;
class CGPattern;
class CGPPrimitive;
class CPleatAttr;

class CTPleat : public CTKSTool, public IPleatDlgOwner {
public:
    static constexpr const char* kClassName = "CTPleat";
    enum { kModeLines = 0, kModeSegments = 1, kModePoints = 2 };
    enum { kSegmentUnknown = 0, kOneSided = 1, kThrough = 2 };

    CTPleat();
    ~CTPleat() override;

    void Reset() override;
    int OnShiftDown() override { return 1; }
    int OnShiftUp() override { return 1; }
    int OnDeleteDown() override { return 1; }
    int OnDeleteUp() override { return 1; }
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // ---- the pleat dialog's owner: the preview in the picking size.
    void SetPreviewType(int type) override { m_nPleatType = type; }
    void UpdatePreview(int singleLength, int halfUpper, int halfLower, int length, int lineOption,
                       int foldOver) override;
    void UpdatePreviewCount(int count, int singleLength, int halfUpper, int halfLower, int length, int lineOption,
                            int foldOver) override;
    int PreviewSize() const override { return m_nSize; }

    // How many ends of the curve's polyline in the picking size lie on the
    // border within 0.1 mm: 0, 1 or 2.
    int CountEndsOnBorder(CGAssistantCurve* curve) const;
    // A finished box: pleat lines join the choice (kBoxLines), pleats go to
    // the pleat adjust tool (kBoxPleats); lines of another form, of another
    // piece, without an end on the border, or lines with pleats: kBoxNothing.
    enum { kBoxNothing = 0, kBoxLines = 1, kBoxPleats = 3 };
    int ClassifyBoxSelection(const std::vector<CGPPrimitive*>& caught);
    // The lower pair's pick: border points first, else assistant-line nodes.
    int PickLowerPoint(UINT flags, CPoint pt);
    int IsOnBorder(int x, int y) const;
    // The segment of the border forward from one control point to another.
    CLineRef BorderRun(CGPCtrlPoint* from, CGPCtrlPoint* to) const;
    // 1 when some size has an upper or lower width.
    int HasAnyAmount() const;

    // ---- the preparations before the dialog and the constructions after OK
    // (PleatBuild.cpp).
    // Through lines ordered from the fixed point outwards and turned alike;
    // m_bUpperFirst from the first line.
    void OrderPleatLines();
    // One-sided lines turned to start on the border.
    void StartLinesOnBorder();
    // The line's nodes in reverse order, each node's tangents swapped once.
    static void ReverseLine(CGDPLine* line);
    // Nodes of the pleat lines on border points get points of their own; a
    // node within 0.1 mm of a border point in the base size takes that
    // point's place in every size.
    void DetachLineEnds();
    // 1 and the first control point of the border, in list order, whose point
    // lies within 0.1 mm of (x, y) in the size; 0 and null when none (or no border).
    int FindBorderPointAt(CGPCurve* border, int size, int x, int y, CGPCtrlPoint** out) const;
    // The piece's other assistant lines that cross pleat lines cut there into
    // parts (each a new line of its own); the part's points are judged by the
    // part's middle when the regions are found: the positions to judge them at.
    std::map<CGDPPoint*, CPoint> SplitCrossingLines(int size);
    void BuildThroughPleats();
    void BuildOneSidedPleats();
    // The new pleats into the piece with their notches and slash lines, the
    // pleat lines' assistant curves deleted, then the hand-over (or a reset).
    void FinishPleats(const std::vector<CGPPrimitive*>& pleats, bool handOver = true);
    // The pleats to the smoothing tool; without it the tool resets.
    void HandToSmoothTool(const std::vector<CGPPrimitive*>& pleats);
    // The pleat lines made on the segments in every size (those made before
    // are deleted): count lines, one-sided ones `length` long (-1: the spacing).
    void BuildPleatLines(int count, int length);
    // The first generated line's length in every size.
    std::vector<int> LineLengths() const;
    // The segments joined end to end along the border into one run (its
    // control points from the first to the last); 0 when they do not join.
    int ChainLineRefs(std::vector<CLineRef> refs, CLineRef* chain);
    // The generated lines' free ends moved to m_PleatLengths from their border ends.
    void SetLineLengths();
    // The four points ordered (the upper pair along the border, the lower pair
    // uncrossed), the third moved to make both sides equal, and the widths and
    // length per size measured from them.
    void InitAmountsFromPoints();
    // The pleat on the four points: no spreading, only the pleat, its line
    // (an assistant curve already there from the first point to the fourth,
    // else a new line) and the border points' types.
    void BuildPleatFromPoints();

    // ---- state.
    std::vector<int> m_TopAmounts, m_BottomAmounts, m_PleatLengths;
    CPleatAttr* m_pPleatAttr = nullptr;
    std::vector<CGAssistantCurve*> m_PleatLines;
    // The pleats a box caught, for the pleat adjust tool.
    std::vector<CGPPrimitive*> m_BoxPleats;
    int m_nPickMode = kModeLines;
    int m_nSegmentMode = kSegmentUnknown;
    int m_nSize = 0;
    CGPattern* m_pPattern = nullptr;
    CGPCurve* m_pBorder = nullptr;
    CPickInfo m_FixedPick;
    int m_nPleatType = 0;
    int m_bUpperFirst = 1;
    int m_bOpensForward = 1;
    int m_bDialogOpen = 0;
    CPointList m_BorderPolyline;
    // Pleats from border segments: the upper (and, through, the lower) segment
    // and the number and length (-1: the spacing) of the lines made on them.
    std::vector<CLineRef> m_Segments;
    // Border segments caught by clicks or boxes, joined at the right click.
    std::vector<CLineRef> m_LineRefs;
    int m_nLineCount = 0;
    int m_nLineLength = -1;
    static constexpr int kFirstLineCount = 2;
    // A pleat drafted between four points: the upper pair on the border, the
    // lower pair on it too (through) or nodes of an assistant curve (one-sided).
    std::vector<CPickElemRef> m_Points;
    // The preview: outlines of the opened piece, the pleats' edges and marks.
    std::vector<CPointList> m_RegionOutlines;
    std::vector<PleatEdges> m_PreviewEdges;
    std::vector<CPointList> m_Marks;

protected:
    // The pleat dialog, modal; IDOK or IDCANCEL.
    virtual int RunPleatDialog(CPleatDlg& dlg) { return static_cast<int>(dlg.DoModal()); }

private:
    // The dialog's preview: one-sided pleats' side lines and marks; through
    // pleats' openings and the parts of the outline between them.
    void DrawOneSidedPreview(CDC* dc) const;
    void DrawThroughPreview(CDC* dc) const;
    // The three marks of a knife pleat, by its index.
    void DrawPleatMarks(CDC* dc, std::size_t pleat) const;
    void SetPiece(CGPattern* piece, int size);
    void StartBox(CPoint pt);
    // The box's border segments of the base size into m_LineRefs.
    void TakeBoxSegments();
    void SetPickFilter();
    void ShowStepPrompt();
    // The right click that ends the picking of pleat lines: the dialog, and
    // on OK the construction.
    void FinishLines(CPoint pt);
    void FinishPoints();
    void ReadDialog(const CPleatDlg& dlg);
    // The point list of a pleat line in a size.
    CPointList LinePolyline(const CGAssistantCurve* curve, int size) const;
    CPointList SegmentPolyline(const CLineRef& segment, int size) const;
    CPoint NearestSegmentEnd(CPoint at) const;
    // Through pleats from drawn lines: the fixed point moved from the right
    // click onto the border of the side it chose (PlaceThroughFixedPoint).
    void PlaceFixedPoint();
    double BorderTolerance() const;

    // Positions of a one-sided pleat's four points where its edges meet the
    // border (the first and third; on an arc segment where they meet the arc)
    // in a size; onBorder, if given, takes the first and third as met on the
    // border's polyline.
    void OneSidedPoints(int size, const CPointList& border, const CPointList& line, int c, int d,
                        CPoint out[4], CPoint onBorder[2] = nullptr) const;
};
