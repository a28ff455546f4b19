// The other two parallel dialogs. CParallelAdjustDlg (844) moves a dragged
// point by Dx and Dy typed as sizes, each keeping the direction of the drag
// (a negative entry turns it round); on a piece along its shown axes. The
// moved point reaches the tool through PlacePickPoint. CParallelMoveDlg (943)
// takes one distance, or the scale amount of the piece-scaling tool, and hands
// every change to its tool.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

class CGPattern;

constexpr UINT IDD_PARALLEL_ADJUST = 844;
constexpr UINT IDD_PARALLEL_MOVE = 943;
constexpr int IDC_ADJUST_DX = 2782;
constexpr int IDC_ADJUST_DY = 2783;
constexpr int IDC_ADJUST_INNER = 2888;
constexpr int IDC_MOVE_AMOUNT_VALUE = 2120;
constexpr int IDC_MOVE_AMOUNT_LABEL = 2936;

class CParallelAdjustDlg : public CCalcCursorDlg {
public:
    explicit CParallelAdjustDlg(CPointEntryOwner* owner) : CCalcCursorDlg(IDD_PARALLEL_ADJUST), m_pOwner(owner) {}

    BOOL OnInitDialog() override;
    // The change notification of Dx or Dy.
    void OnChangeDelta();
    void OnInnerClicked() { UpdateData(TRUE); }
    // The caption's string: "平行调整" (1) or "比例调整" (0).
    UINT CaptionId() const { return m_nParallelMode ? 22013 : 22014; }

    int m_nParallelMode = 1;
    int m_bLockInner = 0;
    CPoint m_ptStart{0, 0}, m_ptEnd{0, 0};
    int m_nDeltaX = 0, m_nDeltaY = 0;
    CGPattern* m_pPiece = nullptr;
    std::string m_strDx, m_strDy;
    int m_bMoveInner = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CPointEntryOwner* m_pOwner;
};

// What the distance dialog hands its tool.
class CParallelMoveOwner {
public:
    virtual ~CParallelMoveOwner() = default;
    // 1: the parallel move's distance; 0: the piece scaling's amount.
    virtual int IsParallelMove() const = 0;
    virtual void SetMoveAmount(int value) = 0;
};

class CParallelMoveDlg : public CCalcCursorDlg {
public:
    explicit CParallelMoveDlg(CParallelMoveOwner* owner) : CCalcCursorDlg(IDD_PARALLEL_MOVE), m_pOwner(owner) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnChangeValue();
    // Caption and label: "距离" and "距离=" for the parallel move, else
    // "放缩量" and "放缩量=".
    UINT CaptionId() const { return m_pOwner && m_pOwner->IsParallelMove() ? 20249 : 20326; }
    UINT LabelId() const { return m_pOwner && m_pOwner->IsParallelMove() ? 22000 : 20325; }

    std::string m_strValue;
    int m_nValue = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CParallelMoveOwner* m_pOwner;
};
