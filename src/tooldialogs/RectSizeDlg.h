// The width and height of a shape a tool drags from a first corner to a
// second (dialog 115 of the rectangle tool, 816 of the horizontal/vertical
// line tool). It returns nothing: every change of either length places the
// tool's second corner, as a mouse move would, so the tool's own preview and
// finishing use it. Lengths are measured along the piece's turned axes when
// the corners lie on a placed piece.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

class CGPattern;

constexpr UINT IDD_RECT_SIZE = 115;
constexpr UINT IDD_HV_LINE_SIZE = 816;
constexpr int IDC_RECT_WIDTH = 2020;
constexpr int IDC_RECT_HEIGHT = 2021;

// The corner a width and height put from the first corner, each negated when
// the second corner lies on its negative side, along the piece's shown axes
// (turned back into its frame) or the model's.
CPoint DraggedCorner(const CGPattern* piece, CPoint first, CPoint second, int width, int height);

class CRectSizeDlg : public CCalcCursorDlg {
public:
    CRectSizeDlg(CPointEntryOwner* tool, UINT id = IDD_RECT_SIZE) : CCalcCursorDlg(id), m_pTool(tool) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The change notification of either edit.
    void OnChangeSize();

    std::string m_strWidth, m_strHeight;
    CPoint m_ptFirst{0, 0}, m_ptSecond{0, 0};  // the piece's frame, or model units
    CGPattern* m_pPiece = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CPointEntryOwner* m_pTool;
};

// The horizontal and vertical line's dialog (816): the same two lengths.
class CHVLineDlg : public CRectSizeDlg {
public:
    explicit CHVLineDlg(CPointEntryOwner* tool) : CRectSizeDlg(tool, IDD_HV_LINE_SIZE) {}
};
