// The point attribute dialogs ("点属性"): CPointAttrDlg (129), the modeless
// panel of the selection tool that gives every selected point a kind (corner,
// curve or arc point, and for piece points the border-segment end) and the
// grading flag, under rules that keep curve and arc runs consistent; and
// CPointKindDlg (933), the modal question of the insert-point tool about the
// point it is about to insert.
#pragma once

#include "model/pick/SelItem.h"
#include "tooldialogs/CursorDlg.h"

class CGDCtrlPoint;
class CGDPLine;
class CGPCtrlPoint;
class CGAssistantCurve;

constexpr UINT IDD_POINT_ATTR = 129;
constexpr int IDC_POINT_ATTR_GRADING = 2097;
constexpr int IDC_POINT_ATTR_SEGMENT_END = 2855;
constexpr int IDC_POINT_ATTR_CORNER = 2596;
constexpr int IDC_POINT_ATTR_CURVE = 2099;
constexpr int IDC_POINT_ATTR_ARC = 2597;
constexpr int IDC_POINT_ATTR_CLOSE = 2096;
constexpr int IDC_POINT_ATTR_APPLY = 2457;
constexpr UINT IDD_POINT_KIND = 933;
constexpr int IDC_POINT_KIND_GRADING = 2250;
constexpr int IDC_POINT_KIND_CORNER = 2852;
constexpr int IDC_POINT_KIND_CURVE = 2008;
constexpr int IDC_POINT_KIND_ARC = 2177;

// What the point dialog asks of the selection tool that owns it.
class CPointAttrOwner {
public:
    virtual ~CPointAttrOwner() = default;
    virtual const CSelItemList& GetSelectedItems() const = 0;
    // The runs beside a point that stopped being a grading point follow their
    // line or curve in every size again.
    virtual void DemoteNode(CGPPrimitive* curve, CGDCtrlPoint* node) = 0;
    virtual void DemoteCtrlPoint(CGPCtrlPoint* point) = 0;
    // The grading bar refreshed from the selection, the view repainted.
    virtual void OnPointsApplied() = 0;
};

class CPointAttrDlg : public CCursorDlg {
public:
    CPointAttrDlg() : CCursorDlg(IDD_POINT_ATTR) {}
    ~CPointAttrDlg() override { Close(); }

    void SetOwner(CPointAttrOwner* owner) { m_pOwner = owner; }
    bool IsOpen() const { return m_bOpen != 0; }
    // Creates the window (modeless) and refreshes it; 1 when open.
    int Open();
    // Destroys the window and clears the open flag.
    void Close();
    // The controls from the owner's selection; the selection is read and
    // never kept, so the dialog holds nothing of a replaced style.
    void Refresh();
    // "采用": the chosen kind and grading flag to every selected point.
    void OnApply();
    // A kind radio or the grading check was clicked.
    void OnKindClicked() { m_bKindChanged = 1; }
    void OnGradingClicked() { m_bGradingChanged = 1; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The kind a radio index (0 segment end, 1 corner, 2 curve, 3 arc) gives a
    // piece control point and a line node; -1 none.
    static int CtrlPointKindOfRadio(int radio);
    static int NodeTypeOfRadio(int radio);
    // The type a node takes when t is asked for between its neighbours; the
    // line's node list is written back when both neighbours exist. 1 when the
    // type changed.
    static int ChangeNodeType(CGDPLine* line, CGDCtrlPoint* node, int t);
    // The kind a piece control point takes when k is asked for, wrapping round
    // its closed curve; 1 when the kind changed.
    static int ChangeCtrlPointKind(CGPCtrlPoint* point, int k);

    int m_bOpen = 0;
    int m_bKindChanged = 0;
    int m_bGradingChanged = 0;
    int m_bGrading = 0;
    int m_nKind = -1;
    // Whether "边线段端点" is enabled (a piece control point is selected).
    int m_bSegmentEndEnabled = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CPointAttrOwner* m_pOwner = nullptr;
};

// The kind and grading flag asked for a point about to be inserted: check
// 2250 "放码点" and the radios 2852 "转折点", 2008 "曲线点", 2177 "圆弧点"
// (dialogs 933 and 914).
class CPointKindChoice {
public:
    // The chosen kind for a piece control point or a line node (the same
    // values; any other radio gives a curve point).
    int GetChosenKind() const;
    // The new point takes the answer.
    void ApplyTo(CGPCtrlPoint* point) const;
    void ApplyTo(CGDCtrlPoint* node) const;
    void ExchangeKind(CDataExchange* pDX);

    int m_bGrading = 0;
    int m_nKind = 1;  // 0 corner, 1 curve, 2 arc point, -1 none
};

class CPointKindDlg : public CDialog, public CPointKindChoice {
public:
    CPointKindDlg() : CDialog(IDD_POINT_KIND) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override { ExchangeKind(pDX); }
};
