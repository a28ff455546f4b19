// The ellipse dialog (931 "椭圆"), opened by the ellipse tool on its second
// click. In box mode it shows the width and height of the box from the first
// corner to the second and places the tool's second corner as they change;
// in axis mode it shows the first axis's length (not editable) and hands the
// typed second axis to the tool, which redraws its preview.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

class CGPattern;

constexpr UINT IDD_ELLIPSE = 931;
constexpr int IDC_ELLIPSE_FIRST = 2881;
constexpr int IDC_ELLIPSE_SECOND = 2882;

// What the dialog asks of the ellipse tool in axis mode.
class CEllipseAxisOwner {
public:
    virtual ~CEllipseAxisOwner() = default;
    virtual void SetSecondAxis(int length) = 0;
};

class CEllipseDlg : public CCalcCursorDlg {
public:
    CEllipseDlg(CPointEntryOwner* tool, CEllipseAxisOwner* axis)
        : CCalcCursorDlg(IDD_ELLIPSE), m_pTool(tool), m_pAxis(axis) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The change notification of either edit.
    void ApplyValues();

    int m_bBoxMode = 1;
    CPoint m_ptFirst{0, 0}, m_ptSecond{0, 0};  // the piece's frame, or model units
    CGPattern* m_pPiece = nullptr;
    std::string m_strFirst, m_strSecond;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CPointEntryOwner* m_pTool;
    CEllipseAxisOwner* m_pAxis;
};
