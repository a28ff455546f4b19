// The assistant-line point grading dialog (846 "辅助线点放码"): a modeless
// window beside the design view while the assistant-line point grading tool
// is current. It grades the end of a piece's assistant line that shares a
// point with the border so that in every size it lies on the border at a
// distance along it from anchor A ("距离某边线点距离") or at a ratio of the way
// from A to anchor B ("两边线点间比例"), values per size or as grade steps.
// "应用" moves the point in every size (one undo entry) and records the
// anchoring in the assistant curve's end parameters. The grid's columns keep
// the widths the user drags them to through every refresh; "各码相等" and
// "均码" act only while a value cell is being edited. The tool owns it.
#pragma once

#include "model/pick/SelItem.h"
#include "platform/Lists.h"
#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <string>
#include <vector>

class CGAssistantCurve;
class CGDCtrlPoint;
class CGDPPoint;
class CGPCurve;
class CGPPrimitive;
class CGStyle;
class CSizeValueGrid;

constexpr UINT IDD_ASSIST_POINT_GRADE = 846;
constexpr int IDC_ASSIST_GRADE_DISTANCE = 2785;
constexpr int IDC_ASSIST_GRADE_RATIO = 2786;
constexpr int IDC_ASSIST_GRADE_CHANGE_ANCHOR = 2787;
constexpr int IDC_ASSIST_GRADE_STEPS = 2098;
constexpr int IDC_ASSIST_GRADE_ALL_GROUPS = 2478;
constexpr int IDC_ASSIST_GRADE_EQUAL = 2788;
constexpr int IDC_ASSIST_GRADE_EVEN = 2789;
constexpr int IDC_ASSIST_GRADE_PLACE = 2790;
constexpr int IDC_ASSIST_GRADE_GRID = 201;
constexpr UINT IDS_ASSIST_GRADE_CAPTION = 54210;
constexpr UINT IDS_ASSIST_GRADE_DISTANCE = 54211;
constexpr UINT IDS_ASSIST_GRADE_RATIO = 54212;
constexpr UINT IDS_ASSIST_GRADE_CHANGE_ANCHOR = 54213;
constexpr UINT IDS_ASSIST_GRADE_ALL_GROUPS = 54214;
constexpr UINT IDS_ASSIST_GRADE_EVEN = 54215;
constexpr UINT IDS_ASSIST_GRADE_MODE = 54216;

// What the dialog asks of its tool.
class CAssistPointGradeOwner {
public:
    virtual ~CAssistPointGradeOwner() = default;
    // The point under the cursor; 0 when there is none.
    virtual int GetPickedItem(CSelItem* item) const = 0;
    // The undo entry before the dialog's first change.
    virtual void PushUndo() = 0;
    virtual void RepaintView(bool erase) = 0;
};

class CAssistPointGradeDlg : public CSizeGridDialog, public IGridOwner {
public:
    CAssistPointGradeDlg();
    ~CAssistPointGradeDlg() override;

    // The window opens (when it is not open), the change-anchor mode off.
    bool Open();
    // "关闭" and the tool's closing: every reference and flag cleared.
    void Close();
    bool IsShown() const { return m_bOpen != 0; }

    // ---- setting up from a pick.
    // 1 when the item is a border point that an end of an assistant line of
    // the same piece shares; the list gets the borders, then the curves.
    int IsBorderPointOfAssistLine(const CSelItem& item, std::vector<CGPPrimitive*>* list) const;
    void SetFromBorderPoint(const CSelItem& item, const std::vector<CGPPrimitive*>& list);
    // 1 when the item is a grading end of an assistant line that lies within
    // 1 mm of the piece's border in the base size: the end is put on the
    // border there (one undo entry), extended along the line's last stretch
    // when it stops short of it or cut back where the line crosses it.
    int SnapLineEndToBorder(const CSelItem& item);
    // The end the owner has picked (after SnapLineEndToBorder): its anchors
    // from its tie, or the nearest grading border points either side of it;
    // every size's end is put on that size's border.
    void SetFromLineEnd();
    // The anchors the tool has just written become the end's.
    void ReplaceAnchors();
    // The point's place in the size: at the base size's share of the way
    // from A to B along the border (the part through the point), or of the
    // border's closing stretch from its first to its last point.
    void PlaceProportionally(int size, CGDPPoint* point, CGDPPoint* a, CGDPPoint* b, CGPCurve* border);
    // 1 with the point where the line's end P (its first or last point) meets
    // the border: from inside along the line's end stretch to the nearest
    // crossing, from outside the crossing nearest to P along the line.
    static int ExtendLineEndToBorder(CPoint p, const CPointList& line, const CPointList& border, int unitsPerMM,
                                     CPoint* out);
    static void CopyPositions(CGDPPoint* target, const CGDPPoint* source);
    static int SamePointLists(const CPointList& a, const CPointList& b);

    // ---- measuring and moving.
    // The length from P forward to Q along the outline made counter-clockwise
    // (0 when P is Q), in whole units; -1 when a point is not on it.
    int ArcDistance(CPoint p, CPoint q, const CPointList& outline) const;
    // The per-size values the grid shows (distances, or ratios in mode 1).
    std::vector<double> MeasureValues() const;
    void ApplyDistances(const std::vector<double>& distances);
    void ApplyRatios(const std::vector<double>& ratios);

    // ---- the window.
    void Refresh();
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { Close(); }
    void OnMode(int mode);
    void OnChangeAnchor();
    void OnGradeSteps();
    void OnAllGroups() { m_bAllGroups = m_bAllGroups ? 0 : 1; }
    void OnEqualSizes() { GradeColumn(false); }
    void OnEvenGrade() { GradeColumn(true); }
    void OnGridCheckChanged(CGridWnd* grid, int row, int line, int state) override;
    void OnGridLineColorChosen(CGridWnd* grid, int row, int line, COLORREF colour) override;

    CSizeValueGrid* GetGrid() const { return m_pGrid; }
    std::vector<double> ReadGrid() const;
    void FillGrid(const std::vector<double>& values);

    int m_nMode = -1;  // 0 distance, 1 ratio
    int m_bOpen = 0;
    int m_bGradeSteps = 0;
    int m_bChangeAnchor = 0;
    int m_bAllGroups = 0;
    std::string m_strSavedBase;
    CAssistPointGradeOwner* m_pOwner = nullptr;
    CGDPPoint* m_pPoint = nullptr;
    CGDPPoint* m_pA = nullptr;
    CGDPPoint* m_pB = nullptr;
    std::vector<CPoint> m_saved;
    CGPCurve* m_pBorder = nullptr;
    CGAssistantCurve* m_pCurve = nullptr;
    CGDCtrlPoint* m_pNode = nullptr;
    int m_bSplit = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void GradeColumn(bool even);
    void ApplyShown();
    void ShowBaseCell();
    // The base size's cell (the base group's row, its current line).
    bool BaseCell(int* row, int* line) const;
    // 0 the first end of the line, 1 the last, -1 neither.
    int EndOfNode() const;
    void SaveLoadedPositions();
    int Units() const;
    CGStyle* Style() const;
    void Repaint(bool erase) const;

    CSizeValueGrid* m_pGrid = nullptr;
};
