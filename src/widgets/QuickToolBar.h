// The quick toolbar: file, display and grading commands in groups of one,
// and five places for the boxes of the settings of new lines (the number of
// equal parts, the line colour, the line type, the curve shape and the
// assistant-line output). The boxes come from a factory that the settings'
// controls install; without one the places stay empty. The curve-shape and
// output places show only while their boxes exist.
#pragma once

#include "settings/CommandIds.h"
#include "widgets/FlyoutToolBar.h"

#include <functional>

constexpr int kQuickBarControlCount = 5;
constexpr UINT kQuickBarControlIds[kQuickBarControlCount] = {ID_EQUAL_PARTS_BOX, ID_LINE_COLOR_BOX, ID_LINE_TYPE_BOX,
                                                            ID_CURVE_SHAPE_BOX, ID_OUTPUT_TYPE_BOX};

// Makes the box of a place (its command id) as a child of the place; null
// when it makes none.
using QuickBarControlFactory = std::function<QWidget*(UINT id, QWidget* place)>;
void SetQuickBarControlFactory(QuickBarControlFactory factory);

class CQuickToolBar : public CFlyoutToolBar {
public:
    using CFlyoutToolBar::CFlyoutToolBar;

    // The index of a place's command, -1 for any other.
    static int ControlIndex(UINT id);
    QWidget* GetPlace(int i) const;
    QWidget* GetControl(int i) const { return m_pControls[i]; }
    // Makes the box of place i through the factory; one that exists stays.
    // False when there is none afterwards.
    bool CreateControl(int i);
    void RemoveControl(int i);
    // BuildGroups (a switch of language, or the reload after printing) with
    // the boxes that existed made again in the new places, and the places of
    // the boxes that did not hidden as before.
    void RebuildGroupsKeepingControls();

protected:
    QWidget* MakeButton(int group, UINT head) override;

private:
    QWidget* m_pControls[kQuickBarControlCount] = {};
};
