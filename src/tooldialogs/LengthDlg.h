// The dialogs that take one length: the length base CLengthValueDlg (edit
// 2253), CLengthDlg 164 "长度" along a line from a start point towards an end
// point, and CPointPositionDlg 166 "点的位置", which places a point on a
// picked line at a length or a ratio from its reference end. The length and
// position dialogs place their owner's pending point live as the user types;
// CDartWidthPreviewDlg 656 "省宽" repaints a dart preview as the user types.
#pragma once

#include "platform/Lists.h"
#include "tooldialogs/CursorDlg.h"

#include <functional>
#include <string>
#include <utility>

constexpr UINT IDD_LENGTH = 164;
constexpr UINT IDD_POINT_POSITION = 166;
constexpr UINT IDD_DART_WIDTH_PREVIEW = 656;
constexpr int IDC_LENGTH_VALUE = 2253;
constexpr int IDC_POSITION_RATIO = 2252;
constexpr int IDC_POSITION_OTHER_END = 2078;
constexpr int IDC_POSITION_BY_LENGTH = 2076;
constexpr int IDC_POSITION_BY_RATIO = 2077;

class CLengthValueDlg : public CCalcCursorDlg {
public:
    // The length is typed into the edit given (2253 unless another template names it).
    explicit CLengthValueDlg(UINT id, int editId = IDC_LENGTH_VALUE) : CCalcCursorDlg(id), m_nEditId(editId) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The change notification of edit 2253.
    void OnChangeLength();

    int m_nLength = 0;
    std::string m_strLength;

protected:
    int m_nEditId;
    void DoDataExchange(CDataExchange* pDX) override;
    // After every change of the length from the edit.
    virtual void OnValueChanged() {}
};

// The dart width (656): every change of the width runs the hook, which
// repaints the opening tool's preview of the width the dialog holds.
class CDartWidthPreviewDlg : public CLengthValueDlg {
public:
    explicit CDartWidthPreviewDlg(std::function<void()> onChange)
        : CLengthValueDlg(IDD_DART_WIDTH_PREVIEW), m_OnChange(std::move(onChange)) {}

protected:
    void OnValueChanged() override {
        if (m_OnChange) m_OnChange();
    }
    std::function<void()> m_OnChange;
};

class CLengthDlg : public CLengthValueDlg {
public:
    explicit CLengthDlg(CPointEntryOwner* owner) : CLengthValueDlg(IDD_LENGTH), m_pOwner(owner) {}
    BOOL OnInitDialog() override;
    // Runs the dialog for the length from start towards end; IDOK or IDCANCEL.
    static int Run(CPointEntryOwner* owner, CPoint start, CPoint end);
    CPoint m_ptStart{0, 0}, m_ptEnd{0, 0};

protected:
    void OnValueChanged() override;
    CPointEntryOwner* m_pOwner;
};

class CPointPositionDlg : public CLengthValueDlg {
public:
    explicit CPointPositionDlg(CPointEntryOwner* owner, UINT id = IDD_POINT_POSITION)
        : CLengthValueDlg(id), m_pOwner(owner) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnRatioChanged();
    void OnOtherEnd();
    void OnByLength();
    void OnByRatio();
    // The point at the ratio (or the length) from the measuring end; beyond
    // the ends the line goes straight on.
    CPoint PointAtRatio() const;
    CPoint PointAtLength() const;

    std::string m_strRatio;
    int m_nMode = 0;       // 0 length, 1 ratio
    int m_bOtherEnd = 0;   // measure from the other end
    int m_bLengthActive = 1;
    double m_dRatio = 0.0;
    CPoint m_ptPoint{0, 0};  // set by the opener to the picked point
    CPoint m_ptRefEnd{0, 0};
    CPointList m_Line;
    double m_dTotal = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnValueChanged() override;
    // The head when it is the end measured from.
    bool MeasuresFromHead() const;
    void SetMode(int mode);
    CPointEntryOwner* m_pOwner;
};
