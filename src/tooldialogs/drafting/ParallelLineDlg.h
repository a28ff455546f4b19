// The parallel-line dialog (641): the distance to the first parallel, the
// number of parallels and the spacing between them. Every change goes straight
// to the owner tool, whose preview follows; after OK the owner already holds
// the values and finishes, after Cancel it resets.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

constexpr UINT IDD_PARALLEL_LINE = 641;
constexpr int IDC_PARALLEL_DISTANCE = 2481;
constexpr int IDC_PARALLEL_NUMBER = 2482;
constexpr int IDC_PARALLEL_SPACING = 2483;

// What the dialog hands its tool: the distance and number as absolute values,
// the spacing as typed (a negative one counts as not set).
class CParallelLineOwner {
public:
    virtual ~CParallelLineOwner() = default;
    virtual void SetParallelValues(int distance, int number, int spacing) = 0;
};

class CParallelLineDlg : public CCalcCursorDlg {
public:
    explicit CParallelLineDlg(CParallelLineOwner* owner) : CCalcCursorDlg(IDD_PARALLEL_LINE), m_pOwner(owner) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The change notification of the three edits.
    void OnChangeValues();

    int m_nSpacing = 0;
    int m_nDistance = 0;
    std::string m_strDistance;
    int m_nNumber = 0;
    std::string m_strSpacing;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ReadTexts();
    CParallelLineOwner* m_pOwner;
};
