// The arrangement dialog (856): the sizes whose outlines must not overlap, in
// a colour list with several rows selected, the gap between pieces (length
// edit 2112) and whether pieces may be turned (check 613). It opens with the
// shown sizes selected; OK with no size selected ends it as cancelled.
// RegisterAutoArrangeView gives the program its Qt view.
#pragma once

#include "platform/Dialog.h"
#include "widgets/OwnerDrawLists.h"

#include <string>
#include <vector>

class CGStyle;

constexpr UINT IDD_AUTO_ARRANGE = 856;
constexpr int IDC_ARRANGE_GAP = 2112;
constexpr int IDC_ARRANGE_SIZES = 2552;
constexpr int IDC_ARRANGE_ROTATE = 613;

class CAutoArrangeDlg : public CDialog {
public:
    // The sizes of the style (null: none), with their colours and names.
    explicit CAutoArrangeDlg(const CGStyle* style);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The list's selection changed: the chosen flags follow it.
    void OnSelChangeSizes();

    CColorListBox m_listSizes;
    std::string m_strGap;        // the gap in the current unit
    int m_nListIndex = -1;       // exchanged with the list, used no further
    int m_bRotate = 1;
    std::vector<int> m_chosenSizes;  // after OK, in size order
    int m_nGap = 0;                  // model units: in before opening, out after OK
    std::vector<CColorItem> m_sizeItems;  // the list's rows point into it
    std::vector<int> m_chosen;            // one flag per size

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const CGStyle* m_pStyle;
};

void RegisterAutoArrangeView();
