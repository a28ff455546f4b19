// The one-way spread dialog (689, "单向展开或去除余量") of the cut-apart tool:
// the number of cut lines, the spread at each cut line and in total (negative
// takes excess out), and how the spread sections are joined. Every change is
// handed at once to the tool, which spreads its sections again and repaints
// only its own graphics: the style does not change while the dialog is open.
#pragma once

#include "platform/Dialog.h"

#include <string>

constexpr UINT IDD_ONE_WAY_SPREAD = 689;
constexpr int IDC_SPREAD_COUNT = 2560;
constexpr int IDC_SPREAD_TOTAL = 2561;
constexpr int IDC_SPREAD_AVERAGE = 2562;
constexpr int IDC_SPREAD_SPLIT = 2563;
constexpr int IDC_SPREAD_SMOOTH = 2564;
constexpr int IDC_SPREAD_SHAPE = 2565;
// More cut lines than this are held to it: a typed count never makes the
// tool build an unbounded number of sections.
constexpr int kMaxSpreadCutLines = 1000;

// What the dialog asks of the spreading tool.
class COneWaySpreadOwner {
public:
    virtual ~COneWaySpreadOwner() = default;
    // The number of sections the tool holds.
    virtual int GetSectionCount() const = 0;
    // The sections again, evenly spaced between count cut lines.
    virtual void SetDivisionCount(int count) = 0;
    // The sections spread by the amount at every cut line, joined by the mode
    // (0 split, 1 smooth connecting lines, 2 shape-keeping connection), and
    // the tool's graphics repainted.
    virtual void PreviewSpread(int amount, int mode) = 0;
};

class COneWaySpreadDlg : public CDialog {
public:
    explicit COneWaySpreadDlg(COneWaySpreadOwner* owner = nullptr) : CDialog(IDD_ONE_WAY_SPREAD), m_pOwner(owner) {}

    BOOL OnInitDialog() override;
    // The change notifications of the three edits and the mode buttons.
    void OnChangeCount();
    void OnChangeAverage();
    void OnChangeTotal();
    void OnMode();

    COneWaySpreadOwner* m_pOwner;
    // Model units; 0 before the opener sets them.
    int m_nTotal = 0;
    int m_nAverage = 0;
    // Set when a piece is cut: "分割" is not offered there.
    int m_bOnPiece = 0;
    // The number of cut lines the user picked; with any, their count is fixed.
    int m_nPickedCutLines = 0;
    int m_nCount = 0;
    std::string m_strAverage;
    std::string m_strTotal;
    // 0 "分割", 1 "顺滑连线", 2 "保形连接".
    int m_nMode = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The count as the tool takes it: never negative, at most the limit.
    int CutLineCount() const;
    void Preview();
};
