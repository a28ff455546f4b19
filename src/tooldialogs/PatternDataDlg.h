// CPatternDataDlg 180 "纸样资料": the modeless piece data window. It edits the
// same piece fields and fabric lines as the piece information dialog, always
// for the piece of the piece list's current row, and shows that piece's
// perimeter and area in a chosen size, net or gross. Apply stores the edits
// after one undo entry and moves on to the next listed piece, so a user can go
// through all pieces one after the other.
#pragma once

#include "tooldialogs/PieceInfoDlg.h"
#include "widgets/InPlaceComboBox.h"

#include <functional>
#include <string>

class CGPattern;
class CGStyle;

constexpr UINT IDD_PIECE_DATA = 180;
constexpr int IDC_PIECE_DATA_SIZE = 2102;
constexpr int IDC_PIECE_DATA_GROSS = 2142;
constexpr int IDC_PIECE_DATA_PERIMETER = 2119;
constexpr int IDC_PIECE_DATA_LENGTH_UNIT = 2121;
constexpr int IDC_PIECE_DATA_AREA = 2123;
constexpr int IDC_PIECE_DATA_AREA_UNIT = 2125;
constexpr int IDC_PIECE_DATA_MORE = 2464;
constexpr int IDC_PIECE_DATA_APPLY = 2457;
// Hidden marks: the bottom of the compact window (the fields and buttons)
// and of the full one (the size data below them).
constexpr int IDC_PIECE_DATA_COMPACT_END = 2066;
constexpr int IDC_PIECE_DATA_FULL_END = 2067;
// The window's bottom edge this far below a mark.
constexpr int kPieceDataMarkGap = 10;
// A window centred over a tall view comes up no lower than this below its top.
constexpr int kPieceDataMaxDrop = 100;

// What the window asks of the frame.
class CPieceDataHost {
public:
    virtual ~CPieceDataHost() = default;
    // The piece of the piece list's current row; null without one.
    virtual CGPattern* GetListedPiece() const = 0;
    // One undo entry for Apply (a tool's working copies dropped first).
    virtual void PushPieceDataUndo() = 0;
    // While the window shows a piece the view does not take the focus when
    // the mouse moves over it, so typing here is not interrupted.
    virtual void SetViewFocusOnHover(bool on) = 0;
    // The piece list's row follows the selection.
    virtual void SyncPieceList() = 0;
    // The view fitted to the placed pieces (show-one-piece mode).
    virtual void ZoomViewToFit() = 0;
    // The view and the piece list drawn again.
    virtual void RedrawAfterPieceData() = 0;
    // The design view's window on the screen, which the window opens over;
    // false without one.
    virtual bool GetViewScreenRect(CRect* /*rect*/) const { return false; }
};

class CPatternDataDlg : public CPatternInfoDlg {
public:
    explicit CPatternDataDlg(CPieceDataHost* host);
    // An open window is closed first (its view refers to the dialog).
    ~CPatternDataDlg() override;

    // Command ID_PIECE_DATA: opened on first use for the list's current piece, then
    // refreshed and brought to the front every time.
    void Open();
    bool IsCreated() const { return m_bCreated; }
    // The window for the list's current piece again; nothing while it is
    // closed or no row is current (the content stays, Apply does nothing).
    void UpdatePatternFabricGrid();
    void DisableApply();
    // Apply (2457): the edits stored with one undo entry, then the next
    // listed piece. Nothing without a piece or when it has left the style.
    void OnApply();
    // The close button or box: the dictionaries saved, the window gone and
    // the view taking the focus on hover again.
    void OnCancel() override;
    void OnOK() override { OnApply(); }
    // The size (2102) or gross (2142) changed: perimeter and area again.
    void OnSizeOrGrossChange();
    // A press anywhere in the window: the view stops taking the focus on
    // hover, so typing here is not interrupted.
    void OnWindowPressed();
    // The window compact (its bottom just below the fields and buttons),
    // centred over the design view and no more than a little below its top.
    void PlaceWindow();
    // "..." (2464): a compact window grows to show the size data below, a
    // full one becomes compact again.
    void OnMoreOrLess();
    // The window's piece left the style (an undo replaced it, pieces were
    // deleted): forgotten, so nothing refers to a freed piece.
    void ForgetPiece();
    CGPattern* GetPiece() const { return m_pPiece; }

    // The sizes of the piece's style (box 2102), each with its colour.
    CInPlaceComboBox m_SizeCombo{20};
    int m_nSizeIndex = -1;
    int m_bGross = 0;
    std::string m_strPerimeter, m_strLengthUnit, m_strArea, m_strAreaUnit;
    bool m_bApplyEnabled = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The window's bottom this far below a mark; false without a window or mark.
    bool BottomBelowMark(int mark, CRect* window) const;
    void ComputeSizeData();
    void MoveToNextPiece();

    CPieceDataHost* m_pHost;
    bool m_bCreated = false;
};

// The next non-shadow piece after `piece` in the style's list, from the head
// again after the end; the piece itself when it is the only one; null when
// it is not in the style.
CGPattern* NextListedPiece(const CGStyle* style, const CGPattern* piece);
