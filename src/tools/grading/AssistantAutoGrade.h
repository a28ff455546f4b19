// The border-follow tool: single ends of assistant lines are set to follow
// the grading of the border they lie on (follow mode), or made independent of
// the borders that share their point (release mode, after Shift). A click
// takes the ends under the cursor, a drag the ends in the band; one undo
// entry covers each application. Ends sharing one point are taken together.
#pragma once

#include "settings/CommandIds.h"
#include "tools/TKSTool.h"

#include <vector>

class CGAssistantCurve;

constexpr int IDC_CURSOR_AUTO_GRADE = 722;
constexpr int IDC_CURSOR_AUTO_GRADE_FOLLOW = 978;
constexpr int IDC_CURSOR_AUTO_GRADE_RELEASE = 979;
constexpr UINT IDS_PROMPT_AUTO_GRADE = 40123;

// One assistant-line end the tool found: the end (0 first node, 1 last), the
// border it lies on and the border's nearest point (follow mode), and the
// size it was found in.
class CAssistEndLink {
public:
    CGAssistantCurve* m_pCurve = nullptr;
    int m_nEnd = 0;
    CGPPrimitive* m_pBorder = nullptr;
    int m_nSize = -1;
    CPoint m_ptFoot{0, 0};
};

class CTAssistantCurveAutoGrade : public CTKSTool {
public:
    CTAssistantCurveAutoGrade() { CTAssistantCurveAutoGrade::Reset(); }

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override {
        Reset();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_bBoxPick || !m_Candidates.empty() ? 1 : 0; }

    // The searches over the shown sizes (base size first) and pieces; 1 when
    // candidates were found. With Ctrl nothing is searched.
    int PickEnds(UINT flags, CPoint pt);
    int PickEndsInBand(UINT flags, CPoint start, CPoint end);
    // One piece in one size, under the cursor or in a band (view pixels).
    void PickEndsInPiece(int size, CGPattern* piece, CPoint pt, std::vector<CAssistEndLink>* out) const;
    void PickEndsInPieceBand(int size, CGPattern* piece, CPoint start, CPoint end,
                             std::vector<CAssistEndLink>* out) const;
    void ApplyFollowBorder();
    void ApplyRelease();

    int m_bFollow = 1;
    std::vector<CAssistEndLink> m_Candidates;
    int m_bShiftHeld = 0;
    int m_bShiftReleased = 1;

private:
    void FollowBorderInPiece(CGPattern* piece, const std::vector<CAssistEndLink>& group);
    void ReleaseInPiece(CGPattern* piece, const std::vector<CAssistEndLink>& group);
    void Apply();
};
