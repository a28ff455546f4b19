// The fabric shrinkage dialog (687, "缩水(单位:%)"): the pieces of a scope in a
// read-only grid, a fabric to work on, and new weft (across the grain) and
// warp (along it) shrinkage, typed as shrinkage or as scaling; OK reshapes
// every piece of the style to its new values, splitting a piece whose
// fabrics now shrink differently. Also the application step it hands the
// pieces to.
#pragma once

#include "platform/Lists.h"
#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <string>
#include <vector>

class CGPattern;
class CGPCurve;
class CGNotchBase;
class CGridWnd;
struct CNotchPlacement;

// A curve's closed outline in one size, kept while the notches on the curve
// are placed: its points in its own order (the first not repeated at the
// end) and its length once round, for the grain's ends it was built for.
struct CReshapedOutline {
    const CGPCurve* m_pCurve = nullptr;
    int m_nSize = -1;
    CPoint m_ptA{0, 0}, m_ptB{0, 0};
    bool m_bUsable = false;
    std::vector<CPoint> m_Ring;
    double m_dPerimeter = 0.0;
};

constexpr UINT IDD_SHRINKAGE = 687;
constexpr int IDC_SHRINKAGE_GRID = 201;
constexpr int IDC_SHRINKAGE_GRID_PLACE = 2553;
constexpr int IDC_SHRINKAGE_SCOPE_PICKED = 2653;
constexpr int IDC_SHRINKAGE_SCOPE_SHOWN = 2654;
constexpr int IDC_SHRINKAGE_SCOPE_ALL = 2655;
constexpr int IDC_SHRINKAGE_FABRIC = 2824;
constexpr int IDC_SHRINKAGE_WEFT = 2831;
constexpr int IDC_SHRINKAGE_WARP = 2185;
constexpr int IDC_SHRINKAGE_WEFT_SCALE = 2832;
constexpr int IDC_SHRINKAGE_WARP_SCALE = 2676;

enum : int { SHRINK_SCOPE_PICKED = 0, SHRINK_SCOPE_SHOWN = 1, SHRINK_SCOPE_ALL = 2 };
// Which value a handler works on.
enum : int { SHRINK_WEFT = 0, SHRINK_WARP = 1 };

// Shrinkage s and scaling k are two views of one enlargement: k = s / (1 - s).
double ShrinkToScale(double shrink);
double ScaleToShrink(double scale);
// A shrinkage held below 100 % and a scaling above -100 % (0.0001 short of
// the pole), so the enlargement 1 / (1 - s) stays finite and positive.
double HeldShrink(double shrink);
double HeldScale(double scale);
// A percentage typed in a value edit as a fraction: text that is no finite
// number (none, or one past the range of a double) reads as 0.
double TypedPercent(const std::string& text);
// The ends of the piece's grain line in a size; false without one there.
bool PieceGrainEnds(CGPattern* piece, int size, CPoint* a, CPoint* b);
// The piece's net extents across and along its grain line in a size: its
// border turned so that the grain line runs along x, the extents reduced by
// its current shrinkage. 0 and 0 without a border or a grain line there.
void GetNetExtents(CGPattern* piece, int size, int* netWeft, int* netWarp);

// The fabric names that share one pair of values while a piece is split.
struct CShrinkageGroup {
    double m_dWeftShrink = 0.0;
    double m_dWarpShrink = 0.0;
    std::vector<std::string> m_Fabrics;
    // Both values within |tolerance| of the pair.
    int IsNear(double weft, double warp, double tolerance) const;
};

// What the dialog asks of the tool that opened it: the undo entry before its
// first change (without an owner the model document takes it).
class CShrinkageOwner {
public:
    virtual ~CShrinkageOwner() = default;
    virtual void BeforeShrinkage() = 0;
};

class CShrinkageDlg : public CSizeGridDialog, public IGridOwner {
public:
    explicit CShrinkageDlg(CShrinkageOwner* owner = nullptr);
    ~CShrinkageDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Edits 2831 / 2185 (shrinkage) and 2832 / 2676 (scaling) changed.
    void OnShrinkChanged(int which);
    void OnScaleChanged(int which);
    void OnScopeClicked();
    void OnFabricChanged();

    CGridWnd* GetGrid() const { return m_pGrid; }
    std::string GetCaption() const;

    // One piece's new values, one pair per fabric record (or one pair for a
    // piece without records): it is reshaped, or split into one piece per
    // distinct pair, each keeping the records of its pair.
    static void ApplyToPiece(CGPattern* piece, const std::vector<double>& weft, const std::vector<double>& warp);
    // The distance-placed notches of the piece follow a reshaping to the values.
    static void ReplaceNotches(CGPattern* piece, double weft, double warp);
    static void ReplaceNotchInSize(int size, CGNotchBase* notch, CPoint a, CPoint b, double weft, double warp);
    // The notch's new distance of one size into the placement; false when
    // the size keeps its distance.
    // outline: a curve's outline and reshaping axis in the size, built at the
    // first notch on that curve and kept for the next ones (null: built for this one).
    static bool NewNotchDistance(int size, const CGNotchBase* notch, CPoint a, CPoint b, double weft, double warp,
                                 CNotchPlacement* placement, CReshapedOutline* outline = nullptr);

    // In: the pieces the tool picked.
    std::vector<CGPattern*> m_ToolPieces;
    int m_nScope = -1;
    int m_nFabric = 0;
    std::string m_strWeft = "0", m_strWarp = "0", m_strWeftScale = "0", m_strWarpScale = "0";

    // Fabric 0 is every fabric; then the names found; a piece list and two
    // value lists in step per fabric.
    std::vector<std::string> m_FabricNames;
    std::vector<std::vector<CGPattern*>> m_FabricPieces;
    std::vector<std::vector<double>> m_NewWeft, m_NewWarp;
    // Parallel to fabric 0's pieces, in the base size.
    std::vector<int> m_NetWeft, m_NetWarp;
    struct CRow {
        CGPattern* m_pPiece = nullptr;
        double m_dWeft = 0.0, m_dWarp = 0.0, m_dWeftScale = 0.0, m_dWarpScale = 0.0;
    };
    std::vector<CRow> m_Rows;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void CollectFabrics();
    void RebuildRows();
    void FillGrid();
    // A value typed for every shown piece: its entry in the chosen fabric,
    // and under every fabric from fabric 0.
    void SetShownValues(int which, double shrink, double scale);
    int IndexInFabric(int fabric, const CGPattern* piece) const;

    CShrinkageOwner* m_pOwner;
    CGridWnd* m_pGrid = nullptr;
    int m_nShownScope = -1;
};
