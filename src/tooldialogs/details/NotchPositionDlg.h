// The notch position dialog (134 "剪口"): where the notches the notch tool
// has just placed or picked sit on their piece curve, size by size, shown for
// the first notch and applied to every notch of the list at once: a ratio
// between a front and a back reference control point, or a distance from one
// of them (forward from the front point, backward from the back point), one
// value per size in a per-size grid, optionally as grade steps. It also holds
// the multiple-notch settings, the attributes button and the switch that makes
// control points at the notches on OK.
//
// One notch: the tool shows it modeless and OK applies ("应用(&A)") and keeps
// it open. Several notches: the tool runs it modally and takes its changes
// back with one undo after any result but OK.
#pragma once

#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <string>
#include <vector>

class CGDPPoint;
class CGNotchBase;
class CGPCtrlPoint;
class CGPCurve;
class CSizeValueGrid;

constexpr UINT IDD_NOTCH_POSITION = 134;
constexpr int IDC_NPOS_POSITIONING = 2972;
constexpr int IDC_NPOS_RATIO = 2252;
constexpr int IDC_NPOS_FROM_FRONT = 2974;
constexpr int IDC_NPOS_FROM_BACK = 2975;
constexpr int IDC_NPOS_BY_GRADE_POINTS = 2097;
constexpr int IDC_NPOS_CHANGE_REFERENCE = 2977;
constexpr int IDC_NPOS_OTHER_REFERENCE = 2805;
constexpr int IDC_NPOS_MAKE_CTRL_POINTS = 2982;
// The untitled frames around 2982/2983 and around the multiple notches.
constexpr int IDC_NPOS_CTRL_POINTS_FRAME = 2984;
constexpr int IDC_NPOS_MULTIPLE_FRAME = 2979;
constexpr int IDC_NPOS_CTRL_POINTS_GRADE = 2983;
constexpr int IDC_NPOS_EQUAL_SIZES = 2807;
constexpr int IDC_NPOS_EVEN_GRADE = 2730;
constexpr int IDC_NPOS_GRADE_STEPS = 2100;
constexpr int IDC_NPOS_ALL_GROUPS = 2098;
constexpr int IDC_NPOS_MULTIPLE = 2816;
constexpr int IDC_NPOS_ONE_WAY = 2945;
constexpr int IDC_NPOS_COUNT = 2818;
constexpr int IDC_NPOS_SPACING = 2820;
constexpr int IDC_NPOS_GRID_PLACE = 2131;
constexpr int IDC_NPOS_GRID = 201;
constexpr int IDC_NPOS_ATTRIBUTES = 2806;
// Texts of the string table.
constexpr UINT IDS_NPOS_RATIO_TITLE = 22015;
constexpr UINT IDS_NPOS_OK = 22016;
constexpr UINT IDS_NPOS_APPLY = 22017;
constexpr UINT IDS_NPOS_DISTANCE_TITLE = 20249;
// The view's caption and labels.
constexpr UINT IDS_NPOS_CAPTION = 43000;
constexpr UINT IDS_NPOS_POSITIONING = 43001;
constexpr UINT IDS_NPOS_RATIO = 43002;
constexpr UINT IDS_NPOS_FROM_FRONT = 43003;
constexpr UINT IDS_NPOS_FROM_BACK = 43004;
constexpr UINT IDS_NPOS_BY_GRADE_POINTS = 43005;
constexpr UINT IDS_NPOS_CHANGE_REFERENCE = 43006;
constexpr UINT IDS_NPOS_OTHER_REFERENCE = 43007;
constexpr UINT IDS_NPOS_MAKE_CTRL_POINTS = 43008;
constexpr UINT IDS_NPOS_CTRL_POINTS_GRADE = 43009;
constexpr UINT IDS_NPOS_EQUAL_SIZES = 43010;
constexpr UINT IDS_NPOS_EVEN_GRADE = 43011;
constexpr UINT IDS_NPOS_GRADE_STEPS = 43012;
constexpr UINT IDS_NPOS_ALL_GROUPS = 43013;
constexpr UINT IDS_NPOS_MULTIPLE = 43014;
constexpr UINT IDS_NPOS_ONE_WAY = 43015;
constexpr UINT IDS_NPOS_COUNT = 43016;
constexpr UINT IDS_NPOS_SPACING = 43017;
constexpr UINT IDS_NPOS_ATTRIBUTES = 43018;
constexpr UINT IDS_NPOS_CLOSE = 43019;

// Positioning radios.
enum : int { NPOS_RATIO = 0, NPOS_FROM_FRONT = 1, NPOS_FROM_BACK = 2 };

// What the dialog asks of the notch tool that opened it.
class CNotchPositionOwner {
public:
    virtual ~CNotchPositionOwner() = default;
    // The document's undo entry, before the dialog's first change.
    virtual void PushNotchUndo() = 0;
    // Control points at the notches (grade points when asked).
    virtual void AnchorNotchesOnCtrlPoints(const std::vector<CGNotchBase*>& notches, int gradePoints) = 0;
    // "更换参考点": the tool asks for a point and then calls ChangeReference.
    virtual void AskForReferencePoint() = 0;
    // Close of the modeless dialog: the current tool starts afresh.
    virtual void RestartTool() = 0;
    virtual void RepaintView() = 0;
};

// One code per size of a notch placed by distance: 2 positive, 1 negative,
// 0 zero (or not placed by distance). A common absolute value is written back
// with each notch's own side.
struct CNotchSizeSigns {
    CGNotchBase* notch = nullptr;
    std::vector<int> codes;
};

class CNotchPositionDlg : public CSizeGridDialog, public IGridOwner {
public:
    CNotchPositionDlg();
    ~CNotchPositionDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Re-reads everything from the notch list.
    void Initialise();
    // The modeless window for the notches handed in: opened when there is
    // none, else filled again from them; either way shown in front, active,
    // with the first value's edit open and its text selected, so what is
    // typed next goes there.
    void Present();
    // The modeless window closed and the notches let go (a tool reset: an
    // undo may replace them).
    void CloseWindow();
    // A reference point picked after "更换参考点".
    void ChangeReference(CGNotchBase* notch, CGDPPoint* oldPoint, CGDPPoint* newPoint);

    // Control handlers.
    void OnPositioning();
    void OnGradeSteps();
    void OnEqualSizes();
    void OnEvenGrade();
    void OnMultiple();
    void OnCountChanged();
    void OnSpacingChanged();
    void OnOneWay();
    void OnOtherReference();
    void OnChangeReference();
    void OnMakeCtrlPoints();
    void OnAttributes();
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;

    CSizeValueGrid* GetGrid() const { return m_pGrid; }
    // The OK button's text: "应用(&A)" for one notch in apply mode.
    std::string OkText() const;
    UINT OkTextId() const;
    // Whether the controls that pick the placement take input (one notch).
    bool PlacementEditable() const { return m_Notches.size() <= 1; }

    CNotchPositionOwner* m_pOwner = nullptr;
    std::vector<CGNotchBase*> m_Notches;
    std::vector<CNotchSizeSigns> m_Signs;
    int m_bApplyMode = 1;
    int m_bUndoTaken = 0;
    // Absolute per-size values (distance positioning), their grade steps,
    // and absolute ratios.
    std::vector<int> m_Values;
    std::vector<int> m_Steps;
    std::vector<double> m_Ratios;
    CGPCtrlPoint* m_pFront = nullptr;
    CGPCtrlPoint* m_pBack = nullptr;
    CGPCtrlPoint* m_pCurrent = nullptr;
    int m_nSpacing = 0;

    // Exchanged with the controls.
    int m_nPositioning = -1;
    int m_bByGradePoints = 0;
    int m_bMakeCtrlPoints = 0;
    int m_bCtrlPointsGrade = 0;
    int m_bGradeSteps = 0;
    int m_bAllGroups = 0;
    int m_bMultiple = 0;
    int m_bOneWay = 0;
    int m_nCount = 0;
    std::string m_strSpacing;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void TakeUndo();
    void BuildGrid();
    void FillGrid();
    void ReadGrid();
    void ShowBaseLine();
    void TitleColumn();
    void RebuildSigns();
    // The first notch's values into the dialog (after a conversion).
    void TakeFirstNotch();
    // The dialog's values into every notch.
    void WriteNotches();
    void GradeColumn(bool even);
    void Repaint();
    CGStyle* Style() const;
    int BaseSize() const;
    int SizeCount() const;
    bool IsRatio() const { return m_nPositioning == NPOS_RATIO; }
    // The conversions between placements.
    void ToRatioPlacement(CGNotchBase* notch, bool gradePoints);
    void ReselectRatioReferences(CGNotchBase* notch, bool gradePoints);
    void ToDistancePlacement(CGNotchBase* notch, bool gradePoints, int side);
    std::vector<CGPCtrlPoint*> Candidates(CGNotchBase* notch, bool gradePoints) const;
    // Placed again with its own count, spacing and one-way flag.
    void PlaceByRatio(CGNotchBase* notch, CGDPPoint* front, CGDPPoint* back, const std::vector<double>& ratios);
    void PlaceByDistance(CGNotchBase* notch, CGDPPoint* reference, const std::vector<int>& distances);
    CNotchSizeSigns* SignsOf(CGNotchBase* notch);

    CSizeValueGrid* m_pGrid = nullptr;
};

// ---- Lengths and ratios along a piece curve, size by size.
// The length along the curve in the size from the control point C to the
// point P: forward counter-clockwise (walking the control points after C),
// or backward (negative). A type-32 control point splits the measured part, a
// type-64 point drops what lies before it, so a stretch from a type-32 point
// to the next type-64 point is not counted.
int AlongCurveDistance(int size, CGPCurve* curve, CPoint p, const CGPCtrlPoint* c, bool forward);
// Where P lies between the front F and the back B counter-clockwise: the
// fraction from F (reference F), or minus the fraction from B (reference B).
// A zero measured from B is minus the smallest normal double; a zero-length
// stretch gives 0.
double NotchRatio(int size, CGPCurve* curve, CPoint p, const CGPCtrlPoint* front, const CGPCtrlPoint* back,
                  const CGPCtrlPoint* reference);
