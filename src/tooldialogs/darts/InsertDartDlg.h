// The insert-dart dialogs of the spread-dart tool. Along a segment (736,
// "指定段的插入省"): how many darts or pleats are placed evenly along the cap,
// how far they open, how long their lines are and how far the first and last
// stand from the cap's ends. Every change is handed at once to the tool,
// which places and spreads its elements again and repaints its graphics; the
// style does not change while the dialog is open. OK keeps what the tool
// holds; the tool takes everything back on Cancel.
#pragma once

#include "platform/Dialog.h"
#include "tooldialogs/CursorDlg.h"
#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <string>
#include <vector>

class CSizeValueGrid;

constexpr UINT IDD_INSERT_DART_SEGMENT = 736;
constexpr int IDC_INSERT_DART_COUNT = 2644;
constexpr int IDC_INSERT_DART_AVERAGE = 2650;
constexpr int IDC_INSERT_DART_TOTAL = 2645;
constexpr int IDC_INSERT_DART_LENGTH = 2648;
constexpr int IDC_INSERT_DART_HEAD = 2575;
constexpr int IDC_INSERT_DART_TAIL = 2649;
constexpr int IDC_INSERT_DART_DART = 2646;
constexpr int IDC_INSERT_DART_PLEAT = 2647;
constexpr int IDC_INSERT_DART_SMOOTH = 2652;
// A typed count beyond this is held to it: the tool never places an
// unbounded number of elements.
constexpr int kMaxInsertDarts = 200;

// What the insert-dart dialogs ask of the spreading tool. The placed
// elements are the ones as placed (not opened); the working elements are a
// copy of them opened by their widths, which the tool shows.
class CInsertDartOwner {
public:
    virtual ~CInsertDartOwner() = default;
    virtual int PlacedCount() const = 0;
    // count elements evenly along the cap, head and tail distances off its
    // ends, straight lines of the length; 0 (and no placed element) when
    // they cannot be placed.
    virtual int PlaceElements(int count, int headDistance, int tailDistance, int length) = 0;
    // The working elements anew from the placed ones, every one of the width
    // (setWidth) or as placed, opened by the mode (0 dart, 1 pleat, 2 smooth).
    virtual void SpreadPlaced(int width, bool setWidth, int mode) = 0;
    // The same, every working element keeping the width it had (in order, as
    // far as the old working elements reach).
    virtual void SpreadCarried(int mode) = 0;
    // The placed elements' inner ends moved to the length from their points
    // on the cap, along the lines as they were.
    virtual void SetLineLength(int length) = 0;
};

class CInsertDartSegmentDlg : public CDialog {
public:
    explicit CInsertDartSegmentDlg(CInsertDartOwner* owner = nullptr, int unitsPerMM = 100);

    BOOL OnInitDialog() override;
    void OnChangeCount();
    void OnChangeAverage();
    void OnChangeTotal();
    void OnChangeLength();
    void OnChangeDistance();
    void OnMode();

    CInsertDartOwner* m_pOwner;
    int m_nCount = 5;
    int m_nAverage = 0;  // model units
    int m_nTotal = 0;
    int m_nLength = 0;
    int m_nHead = 0;
    int m_nTail = 0;
    int m_nMode = -1;  // 0 dart, 1 pleat, 2 smooth
    std::string m_strCount, m_strAverage, m_strTotal, m_strLength, m_strHead, m_strTail;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int Mode() const { return m_nMode < 0 ? 0 : m_nMode; }
    void ShowLengths();
    void SpreadAverage();
};

// At the picked lines (735, "指定线的插入省", beside the cursor): darts or
// pleats, opened by a length or an angle, the same at every line (even and
// total amounts) or one each ("各展开量不同", 1004), folded clockwise or
// counter-clockwise.
constexpr UINT IDD_INSERT_DART_LINES = 735;
constexpr int IDC_INSERT_LINES_COUNT = 2644;
constexpr int IDC_INSERT_LINES_TOTAL = 2645;
constexpr int IDC_INSERT_LINES_EVEN = 2650;
constexpr int IDC_INSERT_LINES_BY_LENGTH = 2253;
constexpr int IDC_INSERT_LINES_BY_ANGLE = 2089;
constexpr int IDC_INSERT_LINES_CLOCKWISE = 2181;
constexpr int IDC_INSERT_LINES_COUNTER = 2008;
constexpr int IDC_INSERT_LINES_DART = 2988;
constexpr int IDC_INSERT_LINES_PLEAT = 612;
constexpr int IDC_INSERT_LINES_MOVE = 2989;
constexpr int IDC_INSERT_LINES_JOIN = 2990;
constexpr int IDC_INSERT_LINES_AMOUNTS = 2991;
constexpr UINT IDD_DART_AMOUNTS = 1004;
constexpr int IDC_DART_AMOUNTS_PLACE = 2728;
constexpr int IDC_DART_AMOUNTS_GRID = 201;

// What the at-lines dialogs ask of the spreading tool: its base elements
// (one per line, as built) and the working copy it shows.
class CInsertDartLineOwner {
public:
    virtual ~CInsertDartLineOwner() = default;
    virtual int BaseCount() const = 0;
    virtual int WorkingCount() const = 0;
    // The lines may be moved only where the cap runs on past the first or the last line.
    virtual bool LinesMayMove() const = 0;
    // A piece's cap is never joined into one curve.
    virtual bool OnPiece() const = 0;
    // The first working element's opening: its angle (degrees) and its width.
    virtual double FirstOpeningAngle() const = 0;
    virtual int FirstOpeningWidth() const = 0;
    // The working elements' amounts, in order.
    virtual void WorkingAmounts(std::vector<int>* lengths, std::vector<double>* angles) const = 0;
    // The working elements anew from the base ones, element i opened by
    // lengths[i] (mode 0) or angles[i] (mode 1) as far as they reach.
    virtual void SpreadAmounts(int mode, const std::vector<int>& lengths, const std::vector<double>& angles, int kind,
                               int direction, int moveLines) = 0;
    // The finish done again on the working elements (kind, direction) from the base legs.
    virtual void RebuildFinish(int kind, int direction, int moveLines) = 0;
    // The working elements folded the other way (pleats get their lines again).
    virtual void TurnFold(int kind, int direction, int moveLines) = 0;
    // The working elements kept aside, and put back.
    virtual void KeepWorking() = 0;
    virtual void RestoreWorking() = 0;
};

class CInsertDartLineDlg : public CCursorDlg {
public:
    explicit CInsertDartLineDlg(CInsertDartLineOwner* owner = nullptr) : CCursorDlg(IDD_INSERT_DART_LINES), m_pOwner(owner) {}

    BOOL OnInitDialog() override;
    void OnModeChange();
    void OnChangeEven();
    void OnChangeTotal();
    void OnKindChange();
    void OnMoveLines();
    void OnDirectionChange();
    // "各展开量不同": the per-line amounts; anything but OK puts the spread back.
    void OnAmounts();
    void Respread();

    CInsertDartLineOwner* m_pOwner;
    int m_nCount = 0;
    int m_nEvenLength = 0, m_nTotalLength = 0;  // model units
    double m_dEvenAngle = 0.0, m_dTotalAngle = 0.0;
    std::vector<int> m_Lengths;
    std::vector<double> m_Angles;
    std::string m_strCount, m_strTotal, m_strEven;
    int m_nMode = 0;       // 0 by length, 1 by angle
    int m_nDirection = 0;  // 0 clockwise, 1 counter-clockwise
    int m_nKind = 0;       // 0 dart, 1 pleat
    int m_bMoveLines = 0;
    int m_bJoinCap = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowAmounts();
    void SpreadEven();
    int m_nShownMode = 0;
    int m_nShownKind = 0;
    int m_nShownDirection = 0;
};

// One amount per line (1004): a grid of the lines' lengths or angles, every
// edit spread at once; OK hands them to the at-lines dialog.
class CDartAmountsDlg : public CSizeGridDialog, public IGridOwner {
public:
    explicit CDartAmountsDlg(CInsertDartLineDlg* owner = nullptr);
    ~CDartAmountsDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;
    std::string GetCaption() const;
    CSizeValueGrid* GetGrid() const { return m_pGrid; }

    CInsertDartLineDlg* m_pOwner;
    std::vector<int> m_Lengths;
    std::vector<double> m_Angles;

private:
    void Fill();
    void Read();
    void Apply();
    void Close(int result);
    CSizeValueGrid* m_pGrid = nullptr;
};
