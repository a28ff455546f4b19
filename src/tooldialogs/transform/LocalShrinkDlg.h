// The local shrinkage dialog (877, "局部缩水(单位:%)"): weft and warp
// shrinkage for a run of a piece's lines, each also as scaling, and whether
// one end of the run moves (which one, swapped by "移动另一端") or both.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

class CGDPPoint;

constexpr UINT IDD_LOCAL_SHRINK = 877;
constexpr int IDC_LOCAL_WEFT = 2813;
constexpr int IDC_LOCAL_WARP = 2814;
constexpr int IDC_LOCAL_WEFT_SCALE = 2834;
constexpr int IDC_LOCAL_WARP_SCALE = 2835;
constexpr int IDC_LOCAL_ONE_END = 2815;
constexpr int IDC_LOCAL_BOTH_ENDS = 2008;
constexpr int IDC_LOCAL_OTHER_END = 2816;

// What the tool draws while the dialog is open: the moving ends.
class CLocalShrinkOwner {
public:
    virtual ~CLocalShrinkOwner() = default;
    virtual void LocalShrinkEndsChanged() = 0;
};

class CLocalShrinkDlg : public CCursorDlg {
public:
    explicit CLocalShrinkDlg(CLocalShrinkOwner* owner = nullptr) : CCursorDlg(IDD_LOCAL_SHRINK), m_pOwner(owner) {}

    BOOL OnInitDialog() override;
    // Edits 2813 / 2814 (shrinkage) and 2834 / 2835 (scaling) changed; 0 weft, 1 warp.
    void OnShrinkChanged(int which);
    void OnScaleChanged(int which);
    void OnEndsClicked();
    // 2816: the other end moves.
    void OnOtherEnd();
    // The end that stays: none when both move.
    CGDPPoint* FixedEnd() const;

    double m_dWeft = 0.0, m_dWarp = 0.0, m_dWeftScale = 0.0, m_dWarpScale = 0.0;
    CGDPPoint* m_pFirst = nullptr;
    CGDPPoint* m_pSecond = nullptr;
    CGDPPoint* m_pMoving = nullptr;
    int m_nEnds = 0;  // 0 one end moves, 1 both
    std::string m_strWeft = "0.0", m_strWarp = "0.0", m_strWeftScale = "0.0", m_strWarpScale = "0.0";

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CLocalShrinkOwner* m_pOwner;
};
