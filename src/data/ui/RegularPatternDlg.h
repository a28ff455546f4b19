// The regular piece dialog (111): a new piece of the current style whose
// border is a rectangle of a height and width or a circle of a radius, the
// same in every size, appended to the style's pieces (the piece list shows it
// last). A length below 1 mm or beyond what a design file holds makes no
// piece: the user is told, the style and its modified flag stay as they were.
#pragma once

#include "platform/Dialog.h"

#include <functional>
#include <string>

class CGPattern;
class CGStyle;

constexpr UINT IDD_REGULAR_PATTERN = 111;
constexpr int IDC_REGULAR_RECTANGLE = 2003;
constexpr int IDC_REGULAR_CIRCLE = 2719;
constexpr int IDC_REGULAR_WIDTH = 2226;
constexpr int IDC_REGULAR_RADIUS = 2165;
constexpr int IDC_REGULAR_HEIGHT = 2259;
// Texts of the dialog and its refusal.
constexpr UINT IDS_REGULAR_CAPTION = 47100;
constexpr UINT IDS_REGULAR_RECTANGLE = 47101;
constexpr UINT IDS_REGULAR_CIRCLE = 47102;
constexpr UINT IDS_REGULAR_HEIGHT = 47103;
constexpr UINT IDS_REGULAR_WIDTH = 47104;
constexpr UINT IDS_REGULAR_RADIUS = 47105;
constexpr UINT IDS_REGULAR_TOO_SMALL = 47106;
constexpr UINT IDS_REGULAR_TOO_LARGE = 47107;

// The rectangle with corners (0, 0), (width, 0), (width, height), (0, height)
// or, with shape 1, the circle of the radius about (0, 0) through its three
// arc points; appended to the style with its grain line. Lengths in model
// units, already checked.
CGPattern* MakeRegularPiece(CGStyle* style, int shape, int height, int width, int radius);

class CRegularPatternDlg : public CDialog {
public:
    CRegularPatternDlg() : CDialog(IDD_REGULAR_PATTERN) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Both shape radios.
    void OnShape();

    int m_nShape = 0;  // 0 rectangle, 1 circle
    std::string m_strHeight = "0", m_strWidth = "0", m_strRadius = "0";
    // Runs before the piece is made (the frame: a tool's unfinished step
    // dropped, one undo entry).
    std::function<void()> m_fnBeforeChange;
    // The piece made by OK, null when none.
    CGPattern* GetMadePiece() const { return m_pMade; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowShape();
    CGPattern* m_pMade = nullptr;
};
