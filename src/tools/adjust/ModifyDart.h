// The dart sub-tool of the adjust tool (and of the dart tools): a right press
// on a dart of a piece opens the dart's dialog with its measures in every
// size (811 for a V dart, 812 for a tapered, diamond or inner tapered dart);
// OK moves the dart's points size by size to the typed measures and writes its
// marks, all under one undo entry. A dart set to 0 in every size goes (a
// border dart gives its border one control point fewer); a diamond whose base
// size width becomes 0 turns into an inner tapered dart, and back.
#pragma once

#include "tools/TKSTool.h"

#include <vector>

class CGDart;
class CGDiamondDart;
class CGInnerTaperedDart;
class CGTaperedDartBase;
class CGVDartBase;

// A dart's four measures, one entry per size (the dialogs' columns).
struct CDartMeasures {
    std::vector<int> width, waistWidth, waistPos, length;
};

// What the dialogs give back besides the measures.
struct CDartMarks {
    int processMode = 0;  // 0 drill holes and notches, 1 none, 2 cut
    int overlapMode = 0;  // the fold of the closed sides (border darts)
    int drillCommand = 0, drillRadius = 0;
    int tipOffset = 0, waistOffset = 0, baseOffset = 0;
    int notchCommand = 0, notchType = 2, notchDepth = 0, notchWidth = 0;
};

class CTModifyDart : public CTKSTool {
public:
    static constexpr const char* kClassName = "CTModifyDart";

    CTModifyDart();

    int OnShiftDown() override { return 0; }
    int OnShiftUp() override { return 0; }
    int OnCtrlDown() override { return 0; }
    int OnCtrlUp() override { return 0; }
    int OnEnterDown() override { return 0; }
    int OnEnterUp() override { return 0; }
    int OnDeleteDown() override { return 0; }
    int OnDeleteUp() override { return 0; }
    int OnDigitUp(char) override { return 0; }
    int OnLButtonDown(UINT, CPoint) override { return 0; }
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override {
        Cancel();
        return 1;
    }
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return 0; }

    // The measures of a dart in every size of the style (a V dart: width and
    // length only; an inner tapered dart: width 0).
    static CDartMeasures Measure(CGDart* dart, int sizes);
    // The dart's stored marks and drill offsets.
    static CDartMarks MarksOf(CGDart* dart);

    // The adjustments themselves, with an undo entry pushed first when
    // `pushUndo`. 1 when the style changed.
    int ApplyVDart(CGVDartBase* dart, const CDartMeasures& m, const CDartMarks& marks, int pickSize);
    int ApplyTapered(CGTaperedDartBase* dart, const CDartMeasures& m, const CDartMarks& marks);
    int ApplyDiamond(CGDiamondDart* dart, const CDartMeasures& m, const CDartMarks& marks);
    int ApplyInnerTapered(CGInnerTaperedDart* dart, const CDartMeasures& m, const CDartMarks& marks, bool pushUndo);

private:
    void SetPickFilter();
    // The dialog for the dart's kind and, on OK, its adjustment: 1 when
    // confirmed (sub-kind 2 and unknown kinds: 0, nothing opened).
    int EditDart(CGDart* dart, int pickSize);
    int EditVDart(CGVDartBase* dart, int pickSize);
    int EditTapered(CGDart* dart, int pickSize);
    // While 812 is open the dart is previewed in the pick's size from the
    // measures the dialog edits in place.
    void DrawTaperedPreview(CDC* dc) const;

    CGDart* m_pPreviewDart = nullptr;
    const CDartMeasures* m_pPreview = nullptr;
    int m_nPreviewSize = 0;
};
