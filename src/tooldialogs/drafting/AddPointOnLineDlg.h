// The add-point dialog (914 "线上加点") of the point tool on a piece's line:
// the position controls of the point-position dialog, plus the kind of the
// point to insert and whether it grades ("放码点").
#pragma once

#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/PointAttrDlg.h"

constexpr UINT IDD_ADD_POINT_ON_LINE = 914;

class CAddPointOnLineDlg : public CPointPositionDlg, public CPointKindChoice {
public:
    explicit CAddPointOnLineDlg(CPointEntryOwner* owner) : CPointPositionDlg(owner, IDD_ADD_POINT_ON_LINE) {}
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
