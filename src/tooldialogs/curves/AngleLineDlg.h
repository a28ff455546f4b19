// The angle-line dialog (726 "角度线"): the length and the angle of a line
// from a start point A, the angle counted from the direction A to B, either
// with the typed length or up to a target line (the line under the click).
// Every change computes the end and hands it to the tool, which draws it.
#pragma once

#include "platform/Lists.h"
#include "tooldialogs/CursorDlg.h"

#include <string>

constexpr UINT IDD_ANGLE_LINE = 726;
constexpr int IDC_ANGLE_LINE_LENGTH = 2636;
constexpr int IDC_ANGLE_LINE_ANGLE = 2637;
constexpr int IDC_ANGLE_LINE_REVERSE = 2175;

// What the dialog reads and writes in the angle-line tool.
class CAngleLineOwner {
public:
    virtual ~CAngleLineOwner() = default;
    // The start was picked on a line: angles above 178 degrees show turned over.
    virtual int IsStartOnLine() const = 0;
    // 1: angles count counter-clockwise on the screen's mirror (the other sense).
    virtual int GetReverseAngle() const = 0;
    virtual void SetReverseAngle(int reverse) = 0;
    // A new end, and which end of the target was extended to reach it (0
    // none, 1 the first, 2 the last).
    virtual void SetDialogEnd(CPoint end, int extended) = 0;
};

// The end of a ray from a through p on a target line: the one crossing ahead
// of a (not a itself), of several the one nearest to `near`; when the ray
// misses, the target's end segments extended (a straight target beyond its
// first point first, a curved one along its first segment first). Gives which
// end was extended (0, 1, 2); a when nothing is met. u: units per mm.
int AngleLineEndOnTarget(CPoint a, CPoint p, const CPointList& target, CPoint near, int u, CPoint* end);
// The point of the list nearest to p (exact distances, the first of equals);
// false for an empty list.
bool NearestOfPoints(const CPointList& points, CPoint p, CPoint* out);
// The vertex 1 mm along a polyline from its first point (forward) or from
// its last point (backward); false when there is none.
bool VertexOneMmFromEnd(const CPointList& polyline, bool fromFirst, int u, CPoint* out);

class CAngleLineDlg : public CCalcCursorDlg {
public:
    explicit CAngleLineDlg(CAngleLineOwner* owner) : CCalcCursorDlg(IDD_ANGLE_LINE), m_pOwner(owner) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The change notifications of 2636 and 2637.
    virtual void Recalculate();
    // The click on 2175.
    void OnReverse();

    std::string m_strAngle;
    std::string m_strLength;
    int m_bReverse = 0;
    CPoint m_ptStart{0, 0};      // A
    CPoint m_ptReference{0, 0};  // B: A to B is 0 degrees
    CPoint m_ptCursor{0, 0};     // C: where the click was
    CPointList m_Target;
    int m_bFlipped = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CAngleLineOwner* m_pOwner;
};
