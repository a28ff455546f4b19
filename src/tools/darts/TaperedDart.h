// The tapered dart tool (command ID_TOOL_TAPERED_DART): a dart that opens on a piece's
// border (or lies inside the piece) and narrows to an apex, with a waist at
// which its width is given. CTFastigiateDart only picks: a left click on a
// usable point hands every later event to the piece variant
// CTFastigiateDart_P, a right click on a tapered, diamond or inner tapered
// dart to the dart adjust tool CTModifyDart. Both are found in the tool
// catalog by class ("Not available yet" while unbuilt).
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"
#include "tools/adjust/ModifyClasses.h"

#include <vector>

constexpr int kTaperedDartCursor = 609;
constexpr UINT kPromptTaperedDart = 40074;
// Shown once the first point is picked: no assistant line can follow.
constexpr UINT kPromptTaperedDartNext = 40075;
inline constexpr const char* kTaperedDartPieceClass = "CTFastigiateDart_P";

class CGDPLine;
class CGPCurve;
class CGDart;

class CTFastigiateDart : public CTKSTool {
public:
    CTFastigiateDart();

    // Takes back the undo entry of an unfinished construction and lets the
    // engaged tool go.
    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT flags, CPoint pt) override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override {}
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;

    // The tool every event goes to, null while this one picks by itself.
    CTKSTool* Delegate() const { return GetHelper(); }
    void SetDelegate(CTKSTool* tool) { SetHelper(tool); }

    // ---- shared with the piece variant.
    CGPattern* m_pPattern = nullptr;
    int m_nSize = -1;
    // 1 while the construction's undo entry is pushed and its dart not yet
    // made: a reset rolls it back (no redo entry is left).
    int m_bEntryPushed = 0;
    CGDPLine* m_pGuideLine = nullptr;

protected:
    // One pick pass with its filter; a miss clears the pick.
    int PickPass(UINT flags, CPoint pt, int detail, int elementKinds, int size, CGPattern* piece);
    // A point on a line counts only on a border.
    int PickPointOnBorder(UINT flags, CPoint pt, int detail, int elementKinds);
    // An assistant curve counts only when its line has two nodes.
    int PickTwoNodeCurve(UINT flags, CPoint pt);
    void DrawPickedCurve(CDC* dc);
    // The first point's prompt, or the next one's once the variant holds it.
    void ShowStepPrompt();
};

// The piece variant: the picking steps (0 nothing, 1 the first point,
// 2 the first point and the apex or an assistant line's two ends, 3 two
// border control points as the opening, 4 the opening and the apex), the
// dialog 812 with its live outline, and the dart built in every size. One
// undo entry, pushed before the first change; Esc or Cancel leave the style
// as it was.
class CTFastigiateDart_P : public CTFastigiateDart {
public:
    static constexpr const char* kClassName = "CTFastigiateDart_P";
    CTFastigiateDart_P();

    void Reset() override;
    int OnMouseMove(UINT flags, CPoint pt) override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT, CPoint) override { return 1; }
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    // After the dart is made: the assistant lines along its legs go, marks
    // come, and a dart on a border goes to the smoothing tool.
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }
    void Draw(CDC* dc) override;

    // The constructions (two or three picks, and opening-apex-waist).
    void MakeDartFromPicks();
    void MakeDartFromFourPoints();
    void DrawDialogPreview(CDC* dc);
    // The position of a pick in a size (kind 2 and 2048 by their points).
    CPoint GetPickPosition(const CPickInfo& pick, int size) const;
    // 1 when the pick lies 0.1 mm or more from every earlier pick.
    int IsNewPointDistinct(const CPickInfo& pick) const;
    // A free apex onto the border's normal at the first point.
    void SnapToBorderNormal(CPickInfo* pick) const;
    // 1 when the point lies on the border in every size that holds it.
    int IsPointOnBorderInAllSizes(CGPCurve* border, const CGDPPoint* point) const;

    CGPCurve* m_pBorder = nullptr;
    std::vector<CPickInfo> m_Picks;
    CPointList m_BorderPolyline;
    std::vector<int> m_W1, m_W2, m_D1, m_D2;
    int m_bPreview = 0;
    CGDart* m_pDart = nullptr;
    CGPPrimitive* m_pGuideCurve = nullptr;

private:
    void TakeBorder(CGPCurve* border);
    void StartFromGuideCurve(const CPickInfo& pick);
    void Accept(const CPickInfo& pick);
    // The step-1 click or release on a point of its own.
    int TakeSecondPoint(const CPickInfo& pick);
    std::vector<CPointList> BorderPolylines() const;
    std::vector<int> BorderSizes() const;
    void HandOverToSmoothing();
};
