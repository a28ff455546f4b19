// The walk dialog (723 "行走比拼"): a tool window without a parent beside the
// design view while two seams are walked together. It shows the length walked
// and takes a typed one, holds an offset on each seam from the walk point
// (each gives a marker point where a notch goes), adds the notch pair, flips
// the walking piece and keeps three options (double notches, skipping the
// ease between notches within a range, and putting every piece back when the
// walk ends, which outlives the program run). The tool owns the dialog and
// reads its members; the dialog reaches the tool through CSewUpOwner, and
// does nothing while no walk is linked.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

constexpr UINT IDD_SEW_UP = 723;
constexpr int IDC_SEW_UP_LENGTH = 2629;
constexpr int IDC_SEW_UP_WALKING_OFFSET = 2630;
constexpr int IDC_SEW_UP_FIXED_OFFSET = 2631;
constexpr int IDC_SEW_UP_ADD_NOTCHES = 2632;
constexpr int IDC_SEW_UP_AUTO_SKIP = 2633;
constexpr int IDC_SEW_UP_SKIP_RANGE = 2634;
constexpr int IDC_SEW_UP_FLIP = 2635;
constexpr int IDC_SEW_UP_RETURN = 2601;
constexpr int IDC_SEW_UP_DOUBLE_NOTCH = 2978;

// What the dialog asks of the walk tool.
class CSewUpOwner {
public:
    virtual ~CSewUpOwner() = default;
    // Two seams are being walked together.
    virtual int IsWalkReady() const = 0;
    // A typed length: the tool's typed input dropped, its walked distances set.
    virtual void SetWalkedLength(int length) = 0;
    // Both pieces placed at the length walked, then the cursor's picks again.
    virtual int SetWalkDistance(int length) = 0;
    virtual void FollowMouse() = 0;
    // The walking piece's whole seam, and its point at a distance from its start.
    virtual int WalkingSeamLength() const = 0;
    virtual int GetWalkingPointAt(int distance, CPoint* point) const = 0;
    // Where the walk stands on the walking piece and on the last fixed piece.
    virtual CPoint WalkingContactPoint() const = 0;
    virtual CPoint FixedContactPoint() const = 0;
    // The point on the fixed pieces' chain at a distance walked; 0 for none.
    virtual int GetChainPointAt(int distance, CPoint* point) const = 0;
    virtual void AddNotchPair() = 0;
    virtual void FlipWalkingPiece() = 0;
    // The dialog was closed: the tool cancels as Esc does.
    virtual void CancelWalk() = 0;
    virtual void RepaintView() = 0;
};

class CSewUpDlg : public CCalcCursorDlg {
public:
    CSewUpDlg();
    ~CSewUpDlg() override { Hide(); }

    // Opens the window (once; later calls refresh it) with the members in it.
    void Show();
    void Hide() { DestroyWindow(); }
    bool IsShown() const { return IsModelessOpen(); }

    // No tool, lengths and markers 0, texts "0", flip off.
    void Reset();
    // The tool walked: the length shows in edit 2629 and the markers are
    // measured from it.
    void ShowWalkLength(int length);
    // Both markers again from the walked length (walking side first).
    void RefreshMarkers();
    bool IsReady() const { return m_pTool && m_pTool->IsWalkReady(); }

    // The change notifications of the edits and the buttons.
    void OnChangeLength();
    void OnChangeWalkingOffset();
    void OnChangeFixedOffset();
    void OnChangeSkipRange();
    void OnAddNotches();
    void OnAutoSkip();
    void OnReturnToStart();
    void OnFlip();
    void OnDoubleNotch() { UpdateData(TRUE); }

    BOOL OnInitDialog() override;
    // Enter never closes the window.
    void OnOK() override {}
    // Cancel, Escape and the close box: the tool cancels (with a tool only).
    // The window is hidden by the tool's reset; the object stays the tool's.
    void OnCancel() override;

    CSewUpOwner* m_pTool = nullptr;
    int m_nWalkLength = 0;
    int m_nWalkingOffset = 0;
    int m_nFixedOffset = 0;
    CPoint m_ptWalkingMarker{0, 0};  // walking-piece coordinates
    CPoint m_ptFixedMarker{0, 0};    // the fixed piece's that holds it
    int m_nSkipRange = 0;
    int m_bAutoSkip = 0;
    int m_bReturnToStart = 0;
    int m_bFlip = 0;
    int m_bDoubleNotch = 0;
    std::string m_strLength;
    std::string m_strWalkingOffset;
    std::string m_strFixedOffset;
    std::string m_strSkipRange;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
