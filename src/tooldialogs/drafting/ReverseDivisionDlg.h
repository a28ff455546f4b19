// The reverse-distance dialog (733 "线上反向等分点"): the distance measured
// from a reference point along a line, both ways. It shows the one-way length
// (edit 2642) and the two-way total (edit 2643); one of the two is typed at a
// time (radios 2640 and 2641), the other follows, and every change reaches
// the owner tool at once as a one-way length, so its preview follows the typing.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

constexpr UINT IDD_REVERSE_DIVISION = 733;
constexpr int IDC_REVERSE_ONE_WAY_MODE = 2640;
constexpr int IDC_REVERSE_TWO_WAY_MODE = 2641;
constexpr int IDC_REVERSE_ONE_WAY = 2642;
constexpr int IDC_REVERSE_TWO_WAY = 2643;

// What the dialog asks of the tool that opened it.
class CReverseDivisionOwner {
public:
    virtual ~CReverseDivisionOwner() = default;
    // The one-way length changed (never negative): the owner recomputes its
    // points and repaints its preview.
    virtual void OnReverseLengthChanged(int length) = 0;
};

class CReverseDivisionDlg : public CCalcCursorDlg {
public:
    explicit CReverseDivisionDlg(CReverseDivisionOwner* owner) : CCalcCursorDlg(IDD_REVERSE_DIVISION), m_pOwner(owner) {}
    BOOL OnInitDialog() override;
    // The radios "单向长度" and "双向总长".
    void OnOneWayMode();
    void OnTwoWayMode();
    // The change notifications of edits 2642 and 2643.
    void OnChangeOneWay();
    void OnChangeTwoWay();

    int m_nLength = 0;  // the one-way length, model units; the opener sets it
    int m_nMode = 0;    // 0 one-way length typed, 1 two-way total typed
    std::string m_strOneWay;
    std::string m_strTwoWay;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void SetMode(int mode);
    void HandOver();
    CReverseDivisionOwner* m_pOwner;
};
