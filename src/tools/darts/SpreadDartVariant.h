// The common base of the spread-dart tool's variants (drafting lines and
// pieces): it answers the insert-dart dialogs from the elements placed on the
// chosen cap (m_Template) and their opened copy (m_Working), the base size
// previewed. A variant fills m_Outline and m_Template and writes the result.
#pragma once

#include "tooldialogs/darts/InsertDartDlg.h"
#include "tools/darts/SpreadDart.h"

#include <vector>

// The prompts of the variants: choose the cap, then the spread lines.
constexpr UINT kPromptChooseCap = 40057;
constexpr UINT kPromptLinesChosen = 40058;
constexpr UINT kPromptNoLines = 40059;

class CTSpreadDartVariant : public CTSpreadDart, public CInsertDartOwner, public CInsertDartLineOwner {
public:
    void Reset() override;

    // ---- the dialog's requests.
    int PlacedCount() const override { return m_Template.GetCount(); }
    int PlaceElements(int count, int headDistance, int tailDistance, int length) override;
    void SpreadPlaced(int width, bool setWidth, int mode) override;
    void SpreadCarried(int mode) override;
    void SetLineLength(int length) override;
    int BaseCount() const override { return m_Template.GetCount(); }
    int WorkingCount() const override { return m_Working.GetCount(); }
    bool LinesMayMove() const override;
    double FirstOpeningAngle() const override;
    int FirstOpeningWidth() const override;
    void WorkingAmounts(std::vector<int>* lengths, std::vector<double>* angles) const override;
    void SpreadAmounts(int mode, const std::vector<int>& lengths, const std::vector<double>& angles, int kind,
                       int direction, int moveLines) override;
    void RebuildFinish(int kind, int direction, int moveLines) override;
    void TurnFold(int kind, int direction, int moveLines) override;
    void KeepWorking() override;
    void RestoreWorking() override;

    // The spread lines chosen, and whether this run pushed its undo entry.
    std::vector<CGDPLine*> m_SpreadLines;
    int m_UndoPushed = 0;

protected:
    void Spread(int mode);
    // The base size's elements built on m_Outline (at the spread lines, else
    // five slashes) and the insert-dart dialog run on them, at the line
    // dialog 735 with lines, else 736; the step is dialogStep while it is
    // open. 1 when OK wrote the spread.
    int BuildAndAskSpread(int dialogStep);
    // The window starts at the point; 1.
    int StartBox(CPoint pt);
    // The run's undo entry taken back (no redo entry left), and a reset.
    void TakeBack();
    virtual int WriteSegmentSpread(CInsertDartSegmentDlg& dlg) = 0;
    virtual int WriteLineSpread(const CInsertDartLineDlg& dlg) = 0;

    int m_nSpreadMode = 0;
    // The amounts the at-lines dialog spread by last, and the working
    // elements with those amounts kept aside while the per-dart amounts are
    // edited: a cancelled edit leaves both as they were.
    int m_nAmountMode = 0;
    std::vector<int> m_AmountLengths;
    std::vector<double> m_AmountAngles;
    CSpreadElementList m_Kept;
    int m_nKeptAmountMode = 0;
    std::vector<int> m_KeptAmountLengths;
    std::vector<double> m_KeptAmountAngles;
};
