// The protractor: measures angles and changes nothing (no element, no undo
// entry). One line gives its angles to the horizontal and the vertical, two
// lines the angle between them in the sector of the right click, two points
// (Shift on the first) the angles of the segment, three points the angle at
// the first swept from the second towards the third on the side the cursor
// first moved to. The values go to the angle-measurement dialog (752), one
// row per size: drafting lines and points in the base size, piece lines and
// points size by size. Lines are picked by click or inside a box.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/drafting/ProtractorDlg.h"
#include "tools/TKSTool.h"

#include <utility>
#include <vector>

class CGPPrimitive;
class CGPCtrlPoint;

constexpr UINT IDS_PROTRACTOR_PROMPT = 38014;
constexpr int kCursorProtractor = 751;

class CTProtractor : public CTKSTool {
public:
    CTProtractor();

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0; }

    // A direction in [0, 2π) as the acute angle to the horizontal, degrees.
    static double Fold(double direction);
    // The angle between two polylines in the sector of r, degrees; with the
    // marker on, its three points (first ray, vertex, last ray) are kept.
    double AngleBetweenLines(CPoint r, const CPointList& a, const CPointList& b, bool marker);
    // The two arcs of an angle marker at v from the ray to a to the ray to b,
    // 20 and 25 pixels out.
    static void BuildAngleArcs(CPoint v, CPoint a, CPoint b, double scale, CPointList* inner, CPointList* outer);

    // The values of the last measurement (what the dialog showed).
    const CProtractorDlg& LastMeasure() const { return m_last; }

    CPointList m_lineA, m_lineB, m_arcPoints;
    CGPPrimitive* m_elemA = nullptr;
    CGPPrimitive* m_elemB = nullptr;
    std::vector<CGPCtrlPoint*> m_ctrlPointsA, m_ctrlPointsB;
    int m_segTypeA = 0, m_segTypeB = 0;
    CGDPPoint* m_points[3] = {nullptr, nullptr, nullptr};
    int m_area = 0;  // 0 nothing, 1 the drafting area, 2 a piece
    int m_lineMode = 1;
    int m_ccwSide = 1;
    int m_sideChosen = 0;
    int m_threePoints = 1;

protected:
    // Runs the dialog; tests answer it.
    virtual int RunDialog(CProtractorDlg& dlg) { return dlg.DoModal(); }

private:
    CGPattern* Piece() const;
    CPoint PointPos(int index, int size) const;
    // The picked part of a piece line in a size.
    bool PieceLinePolyline(int which, int size, CPointList* out) const;
    void SetPieceLine(int which, const CPickInfo& pick);
    int CollectBoxPicks();
    void FillAngleTables(CProtractorDlg* dlg);
    std::pair<double, double> DraftingAngles();
    std::pair<double, double> PieceAngles(int size, bool base);
    std::pair<double, double> PointAngles(int size) const;
    double AngleAtCrossing(CPoint r, CPoint x, const CPointList& a, const CPointList& b, bool marker);
    double AngleAtTwoCrossings(CPoint r, const CPointList& crossings, const CPointList& a, const CPointList& b,
                               bool marker);
    double AngleOfSeparateLines(CPoint r, const CPointList& a, const CPointList& b, bool marker);
    void PlaceReferencePoints(CGDPPoint* t1, CGDPPoint* t2);
    int ShowMeasure(int twoLines);
    void DrawMarker(CDC* dc, CGPattern* piece, CPoint v, CPoint a, CPoint b, float width) const;
    // What a click would take: the lines of the box of the area measured, or
    // the point, line or control point under the cursor, picked in the base size.
    void DrawPickHighlight(CDC* dc) const;

    CPoint m_ptRef{0, 0};   // the reference position R
    int m_nPickSize = 0;    // the size of the last pick that took a line
    CProtractorDlg m_last;
};
