// The rotation dialog (828 "旋转"): a rotation about a centre stated as an
// angle in degrees or as a width, the straight distance the reference point
// travels. An edit of either becomes a new target point that goes straight
// to the owner's preview. The angle shows the rotation's size (0 to 180) and
// turns the way the owner's rotation turns; a negative one the other way.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

constexpr UINT IDD_ROTATE = 828;
constexpr int IDC_ROTATE_BY_ANGLE = 2781;
constexpr int IDC_ROTATE_ANGLE = 2779;
constexpr int IDC_ROTATE_BY_WIDTH = 2778;
constexpr int IDC_ROTATE_WIDTH = 2780;

// What the dialog asks of the tool that opened it.
class CRotateDlgOwner {
public:
    virtual ~CRotateDlgOwner() = default;
    // The preview's end point, in the frame of the points the tool gave.
    virtual void OnDialogEndPoint(int x, int y) = 0;
};

class CRotateDlg : public CCalcCursorDlg {
public:
    CRotateDlg() : CCalcCursorDlg(IDD_ROTATE) {}

    BOOL OnInitDialog() override;
    // The radios (mode 0 angle, 1 width) and the two edits.
    void OnModeChanged();
    void OnChangeAngle();
    void OnChangeWidth();

    int m_nWidth = 0;
    double m_dAngle = 0.0;
    double m_dSine = 0.0, m_dCosine = 1.0;
    CPoint m_ptCentre{0, 0}, m_ptReference{0, 0}, m_ptTarget{0, 0};
    CRotateDlgOwner* m_pOwner = nullptr;
    std::string m_strAngle, m_strWidth;
    // The radios as a check each (DDX_Check); m_nMode follows them.
    int m_bByAngle = 1, m_bByWidth = 0;
    int m_nMode = 0;
    // The end point last handed to the owner (the target until an edit).
    CPoint m_ptLastTarget{0, 0};

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnableByMode();
    void SetAngleText(double sine, double cosine);
    void Hand(CPoint target);
};
