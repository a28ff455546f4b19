// The insert-dart dialogs of the spread-dart tool. Along a segment (736,
// "指定段的插入省"): how many darts or pleats are placed evenly along the cap,
// how far they open, how long their lines are and how far the first and last
// stand from the cap's ends. Every change is handed at once to the tool,
// which places and spreads its elements again and repaints its graphics; the
// style does not change while the dialog is open. OK keeps what the tool
// holds; the tool takes everything back on Cancel.
#pragma once

#include "platform/Dialog.h"

#include <string>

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
