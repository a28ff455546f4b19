// The copy-grade-values tool: the user chooses source grading points, then
// target grading points, and every target takes, in every size but the base
// size, the offset its source has from its base-size position, as the pieces
// are shown (turned pieces copy "to the right on the screen" as such). The
// panel beside the view restricts the copy to X or Y and negates X or Y.
// Each paste is one undo entry; with Ctrl the same sources paste on target
// after target. A click on a grading point of a border or an assistant line
// and another on the same curve take every grading point between them; a
// click inside a piece takes its border's grading points; at the first step a
// crossing of two lines or a notch makes a new point there as the source.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/grading/CopyGradeValueDlg.h"
#include "tools/select/SelectTool.h"

#include <memory>
#include <vector>

class CGAssistantCurve;
class CGNotchBase;

constexpr int IDC_CURSOR_COPY_GRADE_SOURCE = 905;
constexpr int IDC_CURSOR_COPY_GRADE_TARGET = 906;
constexpr UINT IDS_PROMPT_COPY_GRADE_VALUE = 40108;

class CTCopyGradeValue : public CTSelect {
public:
    CTCopyGradeValue() { CTCopyGradeValue::Reset(); }
    ~CTCopyGradeValue() override = default;

    void Reset() override;
    void Activate() override { CTSelect::Activate(); }
    void Deactivate() override;
    int OnCtrlDown() override;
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

    // Target k takes source k's offsets; targets past the last source take
    // the last source's, sources past the last target are left out.
    static void CopyGradeValues(const std::vector<CGDPPoint*>& sources, const std::vector<CGDPPoint*>& targets,
                                int mode, int mirrorX, int mirrorY);
    // One (dx, dy) a size: the source's offset from its base-size position as
    // its piece is shown, restricted and negated by the options; the base
    // size (and every size for a null source) (0, 0).
    static std::vector<CPoint> GetGradeOffsets(const CGDPPoint* source, int mode, int mirrorX, int mirrorY);
    // The target moved in every size but the base size: the copied component
    // (both in mode 0) replaces its own, as its piece is shown.
    static void ApplyGradeOffsets(CGDPPoint* target, const std::vector<CPoint>& offsets, int mode);
    // The grading nodes of the curve's line from the first node to the second.
    static void CollectCurveNodes(CGAssistantCurve* curve, CGDCtrlPoint* first, CGDCtrlPoint* second,
                                  CSelItemList* items);
    // The grading control points of a border running forwards from the first
    // to the second, wrapping past its start.
    static void CollectBorderPoints(CGPCtrlPoint* first, CGPCtrlPoint* second, CSelItemList* items);
    // Every grading control point of the piece's border in the pick size.
    void CollectPieceGradingPoints(CGPattern* piece, CSelItemList* items) const;

    CCopyGradeValueDlg* GetOptions() const { return m_pOptions.get(); }
    const CSelItemList& GetSources() const { return m_Sources; }
    const CSelItemList& GetTargets() const { return m_Targets; }

private:
    // The found items go to the sources (step 0) or the targets (step 1),
    // each point once; targets paste at once.
    void AddToCurrentSide(const CSelItemList& items, UINT flags);
    // The notch under the cursor gets a new hidden point of its piece at the
    // record nearest to the pick point, following the notch in every size.
    CGDPPoint* MakeNotchPoint(CGNotchBase* notch, CGPattern* piece, CPoint at) const;
    int SearchPendingSection(CPoint pt);
    // Any design point of the shown pieces (a dart's tip, a point no curve
    // shows as a node) when the searches for grading points found none.
    int SearchDesignPoint(UINT flags, CPoint pt);
    int SearchNotchOrCrossing(UINT flags, CPoint pt);

    int m_nPickSize = -1;
    std::unique_ptr<CCopyGradeValueDlg> m_pOptions;
    int m_bRepeat = 0;
    CSelItemList m_Sources;
    CSelItemList m_Targets;
};
