// The dart cap tool (command ID_TOOL_DART_LINE): four picked lines around a dart (the
// outline on the side the dart folds to, its leg, the other leg, the other
// outline), all in the drafting area or all assistant curves of one piece.
// The first outline is folded over its leg, cut at the dart's centre line,
// and that piece and its mirror across the centre line become two new lines:
// the outline's peak over the folded dart. One undo entry, pushed only when
// the cap can be built.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

constexpr int kDartLineCursor = 652;
constexpr UINT kPromptDartLineFirstSide = 39019;
constexpr UINT kPromptDartLineOtherSide = 39020;

class CTDartLine : public CTKSTool {
public:
    static constexpr const char* kClassName = "CTDartLine";
    CTDartLine() { CTDartLine::Reset(); }

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }

    // Where curve A (B's side) meets the leg B: X, and S on the leg 2 mm from
    // X into it; past B's ends along its end segments when they do not cross.
    // 0 when they never meet.
    static int FindLegMeeting(const CPointList& curve, const CPointList& leg, int unitsPerMM, CPoint* x, CPoint* s);
    // The two cap pieces from the four polylines; 0 when there is no cap.
    static int BuildCapPieces(const CPointList& a, const CPointList& b, const CPointList& c, const CPointList& d,
                              int unitsPerMM, CPointList* k1, CPointList* k2);
    // A new line through the polyline's fitted key points, reusing (and
    // adding to) the points given where a key lies exactly on one; none for
    // fewer than two keys.
    CGDPLine* MakeCapLine(const CGDPLine* source, std::vector<CGDPPoint*>& reusable, const CPointList& polyline);

    CPickInfo m_EdgePickA;
    CPickInfo m_LegPickA;
    CPickInfo m_LegPickB;
    CPickInfo m_EdgePickB;

private:
    static CGDPLine* LineOf(const CPickInfo& pick);
};
