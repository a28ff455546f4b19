// The quilting tool: fills an area of a piece with bands of quilting lines
// (one primitive of the piece that builds its lines per size). The area is a
// closed chain of ranges picked one after the other: a stretch of the border
// between two of its control points, a stretch of an assistant curve, or a
// straight line between two points; a click on the border, or inside the
// piece, takes the whole border. Two more points give the reference line the
// bands run along; then dialog 755 takes the pattern. A right click on
// existing quilting edits it, or removes it when both patterns are none.
#pragma once

#include "model/kinds/GCurveRange.h"
#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGPattern;
class CGQuiltLines;
class CQuiltDlg;
struct CQuiltParams;

class CTQuilt : public CTKSTool {
public:
    CTQuilt() = default;
    ~CTQuilt() override;

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    // Takes back the last range; with none the view's Undo goes to the document.
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_Ranges.empty() ? 0 : 1; }

    // A range from p1 to p2 (straight without a line; along a border or an
    // assistant curve), or null when none can be made.
    CGCurveRange* MakeRange(int size, CGDPPoint* p1, CGDPPoint* p2, CGPPrimitive* line) const;
    bool IsClosed(int size, const CGCurveRangeList& ranges) const;
    // The stretch of the line from the start point to the end point, as the
    // mouse shows it before the end is clicked.
    void BuildPreview(int size, CGDPPoint* start, CPoint end, CGPPrimitive* line, CPointList* out) const;
    // The values of an accepted dialog 755 (codes from the lists, amounts);
    // false when they make no lines.
    static void ReadDialog(const CQuiltDlg& dlg, CQuiltParams* params);
    static bool CanMakeLines(const CQuiltParams& params);

    CGDPPoint* m_pStart = nullptr;
    CGDPPoint* m_pEnd = nullptr;
    int m_nSize = -1;
    CGPattern* m_pPiece = nullptr;
    CGCurveRangeList m_Ranges;
    CPointList m_Preview;
    std::vector<CPointList> m_Outlines;
    CGPPrimitive* m_pCurrentLine = nullptr;

private:
    void ClearRanges();
    // The whole border of the piece as the first range: step 3.
    bool TakeWholeBorder(CGPattern* piece, int size, CGPPrimitive* border);
    void AppendRange(CGCurveRange* range, const CPointList& outline);
    void EditQuilting(CGQuiltLines* quilt);
    double Tolerance() const;
    CPoint PosOf(const CGDPPoint* point) const;
    CPoint m_ptCursor{0, 0};
};
