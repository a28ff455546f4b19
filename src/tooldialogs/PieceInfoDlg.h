// CPatternInfoDlg 132 "纸样资料": the piece information a cutting tool asks
// for right after it has cut a piece, so the user names the piece and gives
// its fabrics at once. It edits the piece's name, description, code, knife
// loss, maximum tilt angle, grain direction, fold, positioning, flip
// permission and its fabric lines (a name and the copies to cut, the same
// number in every size).
//
// The name and description lists come from their dictionaries and go back
// to them when the dialog closes either way; fabric names typed anew join the
// fabric dictionary, the style's materials and the material colour file.
//
// CPieceDataFields is the encoding of those piece fields in the dialog's
// controls, kept apart so every dialog that edits them shares it.
#pragma once

#include "platform/Dialog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFabricGrid;
class CGPattern;
class CGridWnd;
struct CFabricLine;

constexpr UINT IDD_PIECE_INFO = 132;
constexpr int IDC_PIECE_NAME = 2109;
constexpr int IDC_PIECE_DESCRIPTION = 2111;
constexpr int IDC_PIECE_CODE = 2117;
constexpr int IDC_PIECE_CUT_LOSS = 2144;
constexpr int IDC_PIECE_TILT = 2143;
constexpr int IDC_PIECE_GRAIN_ONE_WAY = 2127;  // then 2128 two-way, 2130 four-way, 2132 any
constexpr int IDC_PIECE_GRAIN_TWO_WAY = 2128;
constexpr int IDC_PIECE_GRAIN_FOUR_WAY = 2130;
constexpr int IDC_PIECE_GRAIN_ANY = 2132;
constexpr int IDC_PIECE_FOLD_UP_DOWN = 2138;
constexpr int IDC_PIECE_FOLD_LEFT_RIGHT = 2140;
constexpr int IDC_PIECE_POSITION_NONE = 2133;  // then 2134 left, 2136 right
constexpr int IDC_PIECE_POSITION_LEFT = 2134;
constexpr int IDC_PIECE_POSITION_RIGHT = 2136;
constexpr int IDC_PIECE_POSITION_PAIR = 2007;
constexpr int IDC_PIECE_ALLOW_FLIP = 2193;
constexpr int IDC_PIECE_FABRICS = 2063;
constexpr int IDC_PIECE_NAME_DICT = 2419;
constexpr int IDC_PIECE_DESCRIPTION_DICT = 2424;

constexpr int kPieceCodeChars = 20;
constexpr int kPieceCutLossChars = 30;
constexpr int kPieceTiltChars = 10;

// The piece fields as the controls show them.
struct CPieceDataFields {
    std::string m_strName, m_strDescription, m_strCode;
    std::string m_strCutLoss;  // a length in the current unit
    std::string m_strTilt;     // degrees, "%4.2f"
    int m_nGrain = 1;          // radio index: one-way, two-way, four-way, any; -1 none
    int m_nPositioning = -1;   // radio index: none, left, right; -1 none
    int m_bPair = 0, m_bFoldUpDown = 0, m_bFoldLeftRight = 0, m_bAllowFlip = 0;

    // From the piece. Grain codes outside 0..3 show two-way; fold codes
    // outside 0..3 and positioning codes whose low bits are 3 leave the
    // controls as they were.
    void FromPiece(const CGPattern& piece);
    // Into the piece: no grain radio stores two-way, no positioning radio
    // none; a knife loss a design file cannot hold is kept as it was (false).
    bool ToPiece(CGPattern* piece) const;
};

class CPatternInfoDlg : public CDialog {
public:
    explicit CPatternInfoDlg(CGPattern* piece) : CDialog(IDD_PIECE_INFO), m_pPiece(piece) {}

    BOOL OnInitDialog() override;
    // Stays open while the piece has left the current style, and on a fabric
    // name given twice (the other fields and the undo entry are kept then).
    void OnOK() override;
    // Keeps the piece as it was; the two lists go back to their dictionaries.
    void OnCancel() override;
    // The dictionary buttons (2419 names, 2424 descriptions): the typed
    // values are kept, the list is read again from the category the editor
    // left current.
    void OnCommand(UINT id);

    // The fabric lines, made anew at every refresh; null before the first.
    CFabricGrid* GetFabricGrid() const { return m_pFabricGrid.get(); }
    // Its lines as typed.
    std::vector<CFabricLine> FabricLines() const;

    CPieceDataFields m_Fields;
    std::vector<std::string> m_NameEntries;         // the name list, sorted
    std::vector<std::string> m_DescriptionEntries;  // the description list, sorted
    std::vector<std::string> m_OfferedNames;  // the materials, then the fabric dictionary
    CGPattern* m_pPiece;
    // Pushes the undo entry of an OK; the document's own when not set (a
    // tool sets its own, so the entry is the tool document's).
    std::function<void()> m_PushUndo;
    // Set by the view before OnInitDialog: it takes every new fabric grid
    // into its place (the grid's drop-down list offers m_OfferedNames).
    std::function<void(std::shared_ptr<CGridWnd>)> m_fnHostGrid;

protected:
    // For the dialogs that edit the same fields under another template.
    CPatternInfoDlg(UINT id, CGPattern* piece) : CDialog(id), m_pPiece(piece) {}
    // The typed values into the piece after one undo entry: false when the
    // piece has left the style or a field is refused (nothing pushed then),
    // and when a fabric is named twice (the other fields are stored and the
    // undo entry stays; the later line's name is the grid's current cell).
    // hideEditors: the grid's in-place control is closed before its lines are read.
    bool ApplyEdits(bool hideEditors = false);
    void DoDataExchange(CDataExchange* pDX) override;
    void Refresh();
    void LoadOfferedNames();
    void SaveDictionaries();
    void RebuildFabrics();
    // The grid goes with the window.
    void DropFabricGrid();

private:
    std::shared_ptr<CFabricGrid> m_pFabricGrid;
};

// Adds a fabric name (trimmed) to the current fabric dictionary; false when
// it is empty or already there.
bool AddToFabricDictionary(const std::string& name);
