// The arc spread tool: the lines of a region, then the non-stretching and the
// stretching line (or, on a piece, border parts), each clicked near the end
// that stays fixed. The last pick opens the length dialog; while it is typed
// in, the region is laid onto a fan whose base keeps the non-stretching
// edge's length while the stretching edge grows by the change, and on OK the
// drafting lines are made again along the fan. A click on empty space opens
// the arc band dialog: a ring sector of given inner and outer lengths and
// width, drawn as four lines and, when asked, cut as a piece.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/spread/ArcSpreadDlgs.h"
#include "tools/TKSTool.h"

#include <vector>

class CGBorder;

// One station of the fan: the copy, through its base point, of the line
// parallel to the offset between the edges, and the move that lays it onto
// its radius.
struct CSpreadStation {
    CPoint centre{0, 0};
    CPoint basePoint{0, 0};
    CPoint shift{0, 0};
    CPoint rotationCentre{0, 0};
    double sine = 0.0, cosine = 1.0;
};

// One sampled point of an element the spread carries, with the index of the
// station that carries it (-1: the point stays).
struct CSpreadPoint {
    CPoint point{0, 0};
    int station = -1;
    CGPPrimitive* element = nullptr;
    CGDPPrimitive* designElement = nullptr;
    int runPosition = 0;
};
using CSpreadPoints = std::vector<CSpreadPoint>;
using CSpreadStations = std::vector<CSpreadStation>;

constexpr int kCursorArcSpread = 949;
constexpr UINT kPromptArcSpreadRegion = 40117;
constexpr UINT kPromptArcSpreadEdges = 40118;
// A press and release closer than this (view pixels) over empty space with
// nothing picked is a click on empty space, not a box.
constexpr int kArcSpreadClickSlack = 30;

class CTArcSpread : public CTKSTool, public CStretchCurveOwner, public CArcBandOwner {
public:
    CTArcSpread();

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

    // The end of the part (in its piece's frame) or of the line (in
    // sizeIndex) that a click at the point is near: the end of the shorter
    // piece when the point is on it, else the nearer end (the first on ties).
    static CPoint FixedEndOfPart(const CPointList& polyline, CPoint point);
    CPoint FixedEndOfLine(CGDPLine* line, CPoint point) const;
    // One fixed end per boxed line or part, the end nearer the box centre.
    void ComputeBoxEnds();
    // The entry of the list with the same first and last control point; -1 for none.
    static int IndexOfPart(const CLineRef& part, const std::vector<CLineRef>& list);

    // ---- the fan (ArcSpreadFan.cpp).
    // A, B, A + v, B + v; 0 when the runs give no frame (u: units per mm).
    static int BuildSpreadFrame(CPointList fixedRun, CPointList stretchRun, CPointList& frame, int u);
    // Fills stations, entries and entryParts for a length change c (model
    // units); all three stay empty for a change below 1 mm.
    void UpdateSpreadPreview(const CPointList& fixedRun, const CPointList& stretchRun, const CPointList& frame,
                             int change);
    // The station whose line is nearest the point, the first on ties; -1 for none.
    static int NearestStation(CPoint point, const CSpreadStations& stations);
    // The polyline's crossings with the stations' lines, then its own points,
    // in run order without repeats.
    static void SampleRun(const CPointList& polyline, const CSpreadStations& stations, CSpreadPoints& out);
    void SampleDraftingElement(int size, CGDPPrimitive* element, const CSpreadStations& stations,
                               CSpreadPoints& out) const;
    void SamplePieceElement(int size, CGPPrimitive* primitive, const CSpreadStations& stations,
                            CSpreadPoints& out) const;
    static void MapSpreadPoints(CSpreadPoints& list, const CSpreadStations& stations);
    // The arc from start about centre, of the length, turning the other way
    // with the flag; points within 0.05 mm of the true arc, cut at the length.
    static void SampleArc(CPoint centre, CPoint start, int flag, double length, CPointList& out, int u);

    // ---- the runs and the drafting result (ArcSpreadRun.cpp).
    // Puts the lines in one chain, reversing lines and moving their joined ends.
    void ChainLines(int size, std::vector<CGDPLine*>& lines);
    // 1 when the parts form one chain (then in chain order); 0 and empty else.
    static int ChainParts(std::vector<CLineRef>& parts);
    // The runs of the picked edges, each starting at its fixed end.
    void BuildRuns(CPointList& fixedRun, CPointList& stretchRun) const;
    // The length dialog's preview: the change is the new length less the old.
    void PreviewStretch(int length) override;
    // Opens the length dialog (step 3) on the preview runs; true on OK.
    bool RunSpreadLengthDialog(int* change);
    // Whether both ends of the frame stand at least t apart from the base.
    static bool FrameIsOpen(const CPointList& frame, double t);
    void SpreadDraftingLines();
    void SpreadPieceParts();
    void RebuildDraftingLines(std::vector<CGDPLine*>& out);
    // The colour, visible flag, decoration and width of the line it came from.
    static void TakeLineLook(CGDPLine* line, const CGDPLine* from);
    static void WeldLineEnds(int size, const std::vector<CGDPLine*>& lines, int u);
    static void SetLineLength(int size, CGDPLine* line, double length, int u);
    void FindSideLines(int size, const std::vector<CGDPLine*>& lines, std::vector<CGDPLine*>& sides,
                       std::vector<CPointList>& sidePoints) const;
    static void FitSideLines(const std::vector<CGDPLine*>& sides, const std::vector<CPointList>& sidePoints,
                             CPoint fixedEnd, CPoint stretchEnd);

    // ---- the piece result (ArcSpreadPiece.cpp).
    void ApplyToPiece(const CPointList& fixedRun, const CPointList& stretchRun, int change);
    void BuildSegmentCtrlPoints(int size, const CLineRef& part, CGDPLine* line, std::vector<CGPCtrlPoint*>& out) const;
    static void FitNeighbourAtStart(int size, const std::vector<CGDPLine*>& lines, CPoint p, CPoint t);
    static void FitNeighbourAtEnd(int size, const std::vector<CGDPLine*>& lines, CPoint p, CPoint t);

    // ---- the band and line making (ArcSpreadBand.cpp).
    void MakeArcBand();
    void UpdateBandPreview() override;
    // A line through the points (on the piece, or in the drafting area for
    // null): straight between two points, else a spline through the fewest
    // equal divisions that follow the points within 0.1 mm.
    static CGDPLine* NewLineFromPoints(CPointList points, CGPattern* onPiece);
    static void ResampleEqual(const CPointList& polyline, int k, CPointList& out);
    static CGDPLine* NewStraightLine(CGDPPoint* p, CGDPPoint* q);
    static CGDPLine* CopyLineToPiece(const CGDPLine* line, CGPattern* onPiece);
    static void AppendLineCtrlPoints(const CGDPLine* line, CGBorder* border, std::vector<CGPCtrlPoint*>& out);

    CGPattern* piece = nullptr;
    int sizeIndex = -1;
    std::vector<CGDPLine*> spreadLines;
    std::vector<CGDPLine*> fixedLines;
    std::vector<CGDPLine*> stretchLines;
    std::vector<CLineRef> fixedParts;
    std::vector<CLineRef> stretchParts;
    CPointList fixedEnds;
    CPointList stretchEnds;
    CPointList hoverEnds;
    CSpreadStations stations;
    std::vector<CSpreadPoints> entries;
    std::vector<CLineRef> entryParts;
    // How many entries, from the first, are border parts (piece mode).
    std::size_t partEntryCount = 0;
    // The runs and frame the length dialog previews with, and its old length.
    CPointList previewFixedRun, previewStretchRun, previewFrame;
    int previewOldLength = 0;
    // The band's preview arcs and its dialog, kept with the tool.
    CPointList innerArc, outerArc;
    CArcSpreadDlg bandDlg{this};
    // The model point of the click that opened the band dialog.
    CPoint bandStart{0, 0};

private:
    int PickDraftLines(UINT flags);
    int PickBorderParts(UINT flags, int area, int detail);
    // A left click on a part in steps 0 and 1: toggles it among the fixed parts.
    int ToggleFixedPart(const CLineRef& part);
    // The box's border parts that pass the filter of the first fixed part.
    bool PassesBorderFilter(const CLineRef& part) const;
};
