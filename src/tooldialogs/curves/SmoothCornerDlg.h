// The smooth corner dialog (699 "顺滑连角"): where the round corner's
// connection starts on each of its two lines, as a distance along the line
// or a ratio of its length, measured from the line's end at the corner or,
// with "参考另一端", from its other end. Every change moves both points on
// the tool's lines at once; line 2 follows what is typed for line 1.
#pragma once

#include "platform/Lists.h"
#include "platform/Dialog.h"

#include <string>

constexpr UINT IDD_SMOOTH_CORNER = 699;
constexpr int IDC_SMOOTH_LINE1 = 2580;
constexpr int IDC_SMOOTH_LINE2 = 2581;
constexpr int IDC_SMOOTH_BY_DISTANCE = 2582;
constexpr int IDC_SMOOTH_BY_RATIO = 2583;
constexpr int IDC_SMOOTH_OTHER_END = 2584;

// What the dialog asks of the round corner tool.
class CSmoothCornerOwner {
public:
    virtual ~CSmoothCornerOwner() = default;
    // Line 1 (index 0) or line 2 (1), the corner, and where the connection starts on each line.
    virtual const CPointList& SmoothCornerLine(int index) const = 0;
    virtual CPoint SmoothCornerPoint() const = 0;
    virtual CPoint SmoothCornerStart(int index) const = 0;
    // The ends the dialog measures from.
    virtual void SetSmoothCornerEnds(CPoint end1, CPoint end2) = 0;
    // The starts placed onto their lines; the tool rebuilds and redraws its preview.
    virtual void SetSmoothCornerStarts(CPoint start1, CPoint start2) = 0;
};

class CSmoothCornerDlg : public CDialog {
public:
    explicit CSmoothCornerDlg(CSmoothCornerOwner* owner) : CDialog(IDD_SMOOTH_CORNER), m_pOwner(owner) {}
    BOOL OnInitDialog() override;
    // The change notifications of boxes 2580 and 2581.
    void OnLine1Change();
    void OnLine2Change();
    // The mode radios: 0 by ratio, 1 by distance.
    void OnMode(int mode);
    void OnOtherEnd();

    int m_nMode = -1;
    int m_bOtherEnd = 0;
    int m_nDist1 = 0, m_nDist2 = 0;
    double m_dRatio1 = 0.0, m_dRatio2 = 0.0;
    CPoint m_ptEnd1{0, 0}, m_ptEnd2{0, 0};
    std::string m_strLine1, m_strLine2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Apply();
    void ShowTexts();
    // A value for the box in the current mode.
    std::string Text(int distance, double ratio) const;
    // A line's length; ratio and distance read from a box's text and clamped to the line.
    int LineLength(int index) const;
    void ReadBox(int index, std::string* text, int* distance, double* ratio) const;

    CSmoothCornerOwner* m_pOwner;
};
