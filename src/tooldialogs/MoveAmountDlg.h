// The dialogs in which the user types the displacement a tool is about to
// apply: an X/Y offset, a distance and an angle, or both (templates 153, 788,
// 883, 886, 935). Every change of a field recomputes the others and goes
// straight to the owner's MoveToPoint, so the tool shows the result live.
// The Y field shows the model offset with its sign turned (model y grows
// downwards on screen); the angle runs counter-clockwise from +X on the shown
// values. Lengths are model units of the current style.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

constexpr UINT IDD_MOVE_AMOUNT = 153;
constexpr UINT IDD_OFFSET = 788;
constexpr UINT IDD_OFFSET_POINT = 883;
constexpr UINT IDD_LENGTH_ANGLE = 886;
constexpr UINT IDD_MOVE_AMOUNT_EX = 935;
constexpr int IDC_MOVE_X = 2161;
constexpr int IDC_MOVE_Y = 2163;
constexpr int IDC_MOVE_DISTANCE = 2165;
constexpr int IDC_MOVE_ANGLE = 2089;
constexpr int IDC_MOVE_INNER = 2888;

class CMoveAmountDlg : public CCalcCursorDlg {
public:
    explicit CMoveAmountDlg(CPointEntryOwner* owner, UINT id = IDD_MOVE_AMOUNT) : CCalcCursorDlg(id), m_pOwner(owner) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The change notifications of the X or Y field, and of the distance or angle field.
    void OnChangeXY();
    void OnChangeDistanceAngle();

    int m_nX = 0, m_nY = 0;  // model orientation
    std::string m_strX, m_strY, m_strDistance, m_strAngle;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool HasXY() const { return GetDialogId() != IDD_LENGTH_ANGLE; }
    bool HasDistance() const { return GetDialogId() != IDD_OFFSET && GetDialogId() != IDD_OFFSET_POINT; }
    // X and Y from their texts.
    virtual void ReadXY();
    void FillDistanceAngle();
    void FillXY();
    void Notify();

    CPointEntryOwner* m_pOwner;
};

// The offset between two points shown as sizes only: typed lengths take the
// sign of the direction from A to B.
class COffsetPointDlg : public CMoveAmountDlg {
public:
    explicit COffsetPointDlg(CPointEntryOwner* owner) : CMoveAmountDlg(owner, IDD_OFFSET_POINT) {}
    BOOL OnInitDialog() override;
    CPoint m_ptA{0, 0}, m_ptB{0, 0};

protected:
    void ReadXY() override;
};

// The move amount with "内部图元一起移动".
class CMoveAmountExDlg : public CMoveAmountDlg {
public:
    explicit CMoveAmountExDlg(CPointEntryOwner* owner) : CMoveAmountDlg(owner, IDD_MOVE_AMOUNT_EX) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    int m_bMoveInner = 0;
    int m_bNoInnerElements = 0;
};
